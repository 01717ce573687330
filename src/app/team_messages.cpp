/*
 * Translates between the game's own records and the team server's protobuf messages. The senders
 * build a message body from the player store and pass it to `sendRoomMessage`, which checks the
 * login, looks up the message number and sends. In the other direction, `battleCardOf` and
 * `shotOf` turn received records into battle values, and `scrollOf` packs an own shot. The result
 * texts are loaded by `loadErrorCodeDes` into `TeamModeState`, where `showRoomErrorTip` looks them
 * up, so loading has to come first for a tip to appear.
 */
#include "app/team_messages.h"

#include <fstream>
#include <sstream>

#include "app/application.h"
#include "app/long_connection.h"
#include "app/team_mode_state.h"
#include "app/tips.h"
#include "host/util/json_parse.h"

namespace app {

namespace pb = com::vekt::velin::network::proto;

namespace {

// Frames one room message under its client-to-server number; nothing while not logged in.
void sendRoomMessage(App& app, std::string_view name, const google::protobuf::Message& body, std::string_view label)
{
    LongConnection& connection = app.longConnection();
    // This check comes before the lookup, so an unknown message name raises its error only while
    // logged in. The senders build their bodies before calling here, and a body is simply dropped
    // when there is no login.
    if (!connection.g_isAccountConnect()) {
        return;
    }
    const auto type = connection.dictionaries().c2s(name);
    if (!type) {
        throw ScriptError("msg name not found");
    }
    connection.sendEnvelope(*type, body, label);
}

// Writes the name straight into the message's own string, while the level goes through a local of
// the caller, as protobuf gives no mutable pointer to a number field. Without a player record the
// name is empty and the level 0.
void fillMember(App& app, std::string* name, google::protobuf::int32* level)
{
    const auto& info = app.state<Win01bData>().playerInfo;
    *name = info ? info->nickName : std::string();
    *level = info ? static_cast<google::protobuf::int32>(info->level) : 0;
}

} // namespace

std::vector<pb::CardDTO> teamCardPair(const Win01bData& store)
{
    // Both entries exist from the start, so the result has two cards whatever the line-up holds,
    // and a lone card at position 2 still lands at index 1.
    std::vector<pb::CardDTO> pair(2);
    for (const data::LineupPlacement& placement : store.playerHoldCardHsingInfo) {
        // Besides choosing the line-up, this keeps the index `position - 1` below within 0 and 1.
        if (placement.rank != "a" || (placement.position != 1 && placement.position != 2)) {
            continue;
        }
        const auto held = store.playerHoldCardInfo.find(placement.hid);
        // A placement whose card is no longer among the held cards leaves its entry empty instead
        // of failing.
        if (held == store.playerHoldCardInfo.end()) {
            continue;
        }
        const data::HeldCard& card = held->second;
        // If two placements name the same position, the later one overwrites the fields of the
        // earlier.
        pb::CardDTO& entry = pair[static_cast<std::size_t>(placement.position - 1)];
        entry.set_cardcode(static_cast<google::protobuf::int32>(card.cardCode));
        entry.set_cardlevel(static_cast<google::protobuf::int32>(card.lvl));
        entry.set_speed(card.speed);
        entry.set_attack(card.attack);
        entry.set_hp(card.hp);
        entry.set_soullvl(static_cast<google::protobuf::int32>(card.soulLvl));
        entry.set_position(static_cast<google::protobuf::int32>(placement.position));
    }
    return pair;
}

void onLongConCreateTeamCallBack(App& app, long long instanceId, const std::optional<std::string>& password)
{
    pb::CreateTeam_C2S_Msg msg;
    google::protobuf::int32 level = 0;
    fillMember(app, msg.mutable_name(), &level);
    msg.set_level(level);
    for (const pb::CardDTO& card : teamCardPair(app.state<Win01bData>())) {
        *msg.add_carddto() = card;
    }
    msg.set_instanceid(static_cast<google::protobuf::int32>(instanceId));
    // No password leaves the field unset, which protobuf can tell from an empty password that was
    // set.
    if (password) {
        msg.set_password(*password);
    }
    msg.set_autostart(false);
    sendRoomMessage(app, "CreateTeam", msg, kCreateTeamLabel);
}

void onLongConJoinTeamCallBack(App& app, long long teamId)
{
    pb::JoinTeam_C2S_Msg msg;
    google::protobuf::int32 level = 0;
    fillMember(app, msg.mutable_name(), &level);
    msg.set_level(level);
    for (const pb::CardDTO& card : teamCardPair(app.state<Win01bData>())) {
        *msg.add_carddto() = card;
    }
    msg.set_teamid(static_cast<google::protobuf::int32>(teamId));
    sendRoomMessage(app, "JoinTeam", msg, "");
}

void onLongConLeaveTeamCallBack(App& app)
{
    sendRoomMessage(app, "LeaveTeam", pb::LeaveTeam_C2S_Msg{}, "");
}

void onLongConTickMemberCallBack(App& app, long long userId)
{
    pb::JoinTeam_C2S_Msg msg;
    msg.set_userid(userId);
    msg.add_carddto();
    sendRoomMessage(app, "TickMember", msg, "");
}

void onLongConStartGameCallBack(App& app)
{
    sendRoomMessage(app, "StartGame", pb::StartGame_C2S_Msg{}, "");
}

std::map<long long, std::string> parseErrorCodes(std::string_view text,
                                                 const std::function<void(const std::string&)>& log)
{
    std::map<long long, std::string> table;
    nlohmann::json doc;
    // `parseJsonLimited` gives a true value on failure, so the array test runs only on a document
    // that was parsed.
    if (host::parseJsonLimited(text, doc) || !doc.is_array()) {
        log(std::string(kErrorCodeFile) + ": not a JSON array");
        return table;
    }
    for (const auto& entry : doc) {
        // The order matters: the keys are looked up only on an object, and the comment's type is
        // tested only once the key is known to exist.
        if (!entry.is_object() || !entry.contains("@id") || !entry.contains("@comment") ||
            !entry["@comment"].is_string()) {
            log(std::string(kErrorCodeFile) + ": an entry without @id and @comment skipped");
            continue;
        }
        const auto& id = entry["@id"];
        std::optional<long long> code;
        // A JSON number with a fraction part, such as 1001.0, is not an integer to the parser and
        // is skipped.
        if (id.is_number_integer()) {
            code = id.get<long long>();
        } else if (id.is_string()) {
            const std::string digits = id.get<std::string>();
            // At most 17 digits pass, which fits a `long long`, so `stoll` cannot throw. Signs and
            // blanks are refused: the text "0012" gives 12, but "-5" is skipped, although the
            // plain number -5 is taken above.
            if (!digits.empty() && digits.size() < 18 && digits.find_first_not_of("0123456789") == std::string::npos) {
                code = std::stoll(digits);
            }
        }
        if (!code) {
            log(std::string(kErrorCodeFile) + ": an @id that is no whole number skipped");
            continue;
        }
        table[*code] = entry["@comment"].get<std::string>();
    }
    return table;
}

void loadErrorCodeDes(App& app)
{
    auto& table = app.state<TeamModeState>().errorCodeDes;
    // Cleared before the file is opened, so a missing file leaves no texts from an earlier load.
    table.clear();
    std::ifstream in(app.options().resDir / std::string(kErrorCodeFile), std::ios::binary);
    if (!in) {
        app.debug().echo("No  file");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    table = parseErrorCodes(text.str(), [&app](const std::string& line) { app.debug().echo(line); });
}

void showRoomErrorTip(App& app, long long code)
{
    // The range is tested before the table, so code 1013 shows nothing even if the file has a text
    // for it.
    if (code != 0 && (code < 1001 || code > 1012)) {
        return;
    }
    const auto& table = app.state<TeamModeState>().errorCodeDes;
    if (const auto text = table.find(code); text != table.end()) {
        showTips(app, nullptr, text->second);
    }
}

void seatJoinedMember(pb::TeamDTO& team, const pb::MemberDTO& member)
{
    for (pb::MemberDTO& held : *team.mutable_memberdto()) {
        if (held.userid() == member.userid()) {
            // Overwriting in place keeps the order of the member list; the search stops at the
            // first entry with this user id.
            held = member;
            return;
        }
    }
    *team.add_memberdto() = member;
}

combat::LineupCard battleCardOf(const pb::CardDTO& dto)
{
    combat::LineupCard card;
    card.cardCode = dto.cardcode();
    card.lvl = dto.cardlevel();
    card.hp = dto.hp();
    card.attack = dto.attack();
    card.speed = dto.speed();
    // When the sender left the field out, the card keeps the default of `LineupCard` rather than
    // protobuf's default.
    if (dto.has_soullvl()) {
        card.soulLvl = dto.soullvl();
    }
    card.position = dto.position();
    return card;
}

combat::ShotSnapshot shotOf(const pb::ScrollInfoDTO& info)
{
    combat::ShotSnapshot shot;
    shot.memberPosition = info.memberposition();
    shot.cardPosition = info.cardposition();
    shot.x = info.x();
    shot.y = info.y();
    shot.ourHp = info.ourhp();
    shot.random = info.random();
    shot.screenNo = info.screenno();
    shot.bossRound = info.bossround();
    shot.timstamp = info.timstamp();
    // `bigSkill` and `tick` are copied only when present, so the battle can tell a missing value
    // from a zero one. `scrollOf` keeps the same distinction when sending.
    if (info.has_bigskill()) {
        shot.bigSkill = info.bigskill();
    }
    if (info.has_tick()) {
        shot.tick = info.tick();
    }
    // The underscore comes from protobuf's generator, because `auto` is a C++ keyword.
    shot.automatic = info.auto_();
    shot.angle = info.angle();
    for (const pb::PostionDTO& p : info.postiondto()) {
        // The braces fill the ball by position, so this order must follow the declaration of
        // `SnapshotBall`; two swapped numbers of the same type would still compile. The same goes
        // for the monsters below.
        shot.balls.push_back({p.memberposition(), p.cardposition(), p.x(), p.y(), p.playerskillpoint()});
    }
    for (const pb::MonsterDTO& m : info.monsterdto()) {
        shot.monsters.push_back({m.n(), m.hp(), m.monsterskillpoint()});
    }
    return shot;
}

// Not the full reverse of `shotOf`: the member position, the time stamp, the automatic flag and
// the angle of the shot are not written to the message.
pb::Scroll_C2S_Msg scrollOf(const combat::ShotSnapshot& shot)
{
    pb::Scroll_C2S_Msg msg;
    msg.set_cardposition(shot.cardPosition);
    msg.set_ourhp(shot.ourHp);
    msg.set_random(shot.random);
    msg.set_screenno(shot.screenNo);
    msg.set_bossround(shot.bossRound);
    for (const combat::SnapshotBall& ball : shot.balls) {
        pb::PostionDTO* p = msg.add_postiondto();
        p->set_memberposition(ball.memberPosition);
        p->set_cardposition(ball.cardPosition);
        p->set_x(ball.x);
        p->set_y(ball.y);
        p->set_playerskillpoint(ball.playerSkillPoint);
    }
    for (const combat::SnapshotMonster& monster : shot.monsters) {
        pb::MonsterDTO* m = msg.add_monsterdto();
        m->set_n(monster.n);
        m->set_hp(monster.hp);
        m->set_monsterskillpoint(monster.monsterSkillPoint);
    }
    msg.set_x(shot.x);
    msg.set_y(shot.y);
    if (shot.bigSkill) {
        msg.set_bigskill(*shot.bigSkill);
    }
    if (shot.tick) {
        msg.set_tick(*shot.tick);
    }
    return msg;
}

} // namespace app
