#include "devserver/team_rooms.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/handlers.h"
#include "devserver/held_items.h"
#include "devserver/json_util.h"
#include "devserver/role_level.h"
#include "proto/team_msg.pb.h"

namespace devserver {

namespace pb = com::vekt::velin::network::proto;

namespace {

constexpr int kOk = 1;
constexpr int kNoCause = 0;
constexpr int kNoRoom = 1003;
constexpr int kInNoRoom = 1004;
constexpr int kAlreadyStarted = 1006;
constexpr int kNotCaptain = 1007;
constexpr int kAlone = 1008;
constexpr int kCannotLeave = 1009;
constexpr int kCannotRemove = 1012;
constexpr long long kTeamTicket = 21;
constexpr int kMaxMembers = 4;
constexpr int kStarted = 2;
constexpr int kOnline = 1;
constexpr int kOffline = 2;
constexpr int kFirstRoomId = 1001;
// The angle of the team server's own shot for a member who let its turn stall: the impulse points
// against it, so straight up the field, towards the enemies.
constexpr int kStalledShotAngle = 270;
// The idle syncs of one stalled turn come from every waiting phone within moments; a sync this
// long after the turn was settled, with no shot since, is the next ball's own stall.
constexpr std::int64_t kSameStallMs = 8000;

struct Room {
    pb::TeamDTO team;                        // members in seat order
    std::int64_t shots = 0;                  // the last timstamp relayed
    int pushedTo = 1;                        // the highest wave a push was relayed for
    bool ended = false;                      // the end notice went out
    std::optional<pb::ScrollInfoDTO> latest; // the last shot relayed, for a member who returns
    std::int64_t settled = -1;               // the shot count when a stalled turn was last settled
    std::int64_t settledMs = 0;              // and when
    std::int64_t startAt = 0;                // a pending start's time for the start notice; 0: none
    // Members who logged in again during the battle: offline still, their phones follow it and
    // reach the wave ends and the end like the others'.
    std::set<std::int64_t> watching;
    // Members told they were dropped (their turn stalled): out of the room, though their balls
    // stay in the battle's order. No notice of the room reaches them, and their logins no longer
    // find it.
    std::set<std::int64_t> dismissed;
};

// The balls of the battle in shooting order as (member position, card position): the members by
// seat; four members one ball each (their first card), three the first member's two then one
// each, two members two each.
std::vector<std::pair<int, int>> battleBalls(const pb::TeamDTO& team)
{
    std::vector<const pb::MemberDTO*> members;
    for (const pb::MemberDTO& m : team.memberdto()) {
        members.push_back(&m);
    }
    std::stable_sort(members.begin(), members.end(),
                     [](const pb::MemberDTO* a, const pb::MemberDTO* b) { return a->position() < b->position(); });
    std::vector<std::pair<std::size_t, int>> cards;
    switch (members.size()) {
    case 4:
        cards = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
        break;
    case 3:
        cards = {{0, 0}, {0, 1}, {1, 0}, {2, 0}};
        break;
    case 2:
        cards = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        break;
    default:
        return {};
    }
    std::vector<std::pair<int, int>> balls;
    for (const auto& [m, c] : cards) {
        const pb::MemberDTO& member = *members[m];
        const int card =
            c < member.carddto_size() && member.carddto(c).has_position() ? member.carddto(c).position() : c + 1;
        balls.emplace_back(member.position(), card);
    }
    return balls;
}

std::string hexOf(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace

class TeamRooms {
public:
    explicit TeamRooms(const TeamTypes& types) : types_(types) {}

    void create(TeamConnection& conn, const GameMsg& msg, ServerContext& ctx);
    void join(TeamConnection& conn, const GameMsg& msg, ServerContext& ctx);
    void leave(TeamConnection& conn);
    void tick(TeamConnection& conn, const GameMsg& msg);
    void start(TeamConnection& conn, ServerContext& ctx);
    void scroll(TeamConnection& conn, const GameMsg& msg, ServerContext& ctx);
    void pushScreen(TeamConnection& conn, const GameMsg& msg, ServerContext& ctx);
    void autoScrollEnd(TeamConnection& conn);
    // An idle sync: the turn of the ball in play has stalled. Its owner is dropped from the room.
    void synAutoScroll(TeamConnection& conn, const GameMsg& msg, ServerContext& ctx);
    int waiting(std::int64_t instanceId);
    void aim(TeamConnection& conn, const GameMsg& msg, ServerContext& ctx);
    void dropped(TeamConnection& conn, ServerContext& ctx);
    // A member logged in again while the room holds it: ReEnterTeam with the room and the last
    // shot relayed, the member online again. False when no room holds it.
    bool returned(TeamConnection& conn, ServerContext& ctx);
    bool holds(std::int64_t userId);
    void due(TeamConnection& conn, ServerContext& ctx);

private:
    // `tell`, and a "notice" log line with the message's name and bytes (hex), which a replay
    // feeds to a client in order.
    void tellLogged(TeamConnection& conn, const Room& room, const char* name, const google::protobuf::Message& body,
                    std::int64_t except, ServerContext& ctx) const;
    // The end notice once per battle: lost at team HP 0, won at the last wave's final sync with
    // every enemy dead.
    void checkEnd(TeamConnection& conn, Room& room, const pb::Scroll_C2S_Msg& body, ServerContext& ctx);
    int s2c(const char* name) const { return types_.s2c(name).value_or(0); }
    void answer(TeamConnection& conn, const char* name, int code) const;
    Room* roomOf(std::int64_t userId);
    static const pb::MemberDTO* memberOf(const Room& room, std::int64_t userId);
    // A member dropped from the battle (its turn stalled, or its connection went): what it still
    // sends is not relayed, since every phone shoots its balls without it now.
    static bool isDropped(const Room& room, std::int64_t userId)
    {
        const pb::MemberDTO* m = memberOf(room, userId);
        return m == nullptr || m->status() == kOffline;
    }
    // Whether the member's state reports and pushes steer the battle: a member still playing, or a
    // watcher when no member plays on (every connection of the room was lost, and the members came
    // back to watch: someone must move the waves and end the battle).
    static bool steers(const Room& room, std::int64_t userId)
    {
        if (!isDropped(room, userId)) {
            return true;
        }
        if (room.watching.count(userId) == 0) {
            return false;
        }
        return std::none_of(room.team.memberdto().begin(), room.team.memberdto().end(),
                            [](const pb::MemberDTO& m) { return m.status() != kOffline; });
    }
    // Sends to every member of the room but `except` (0: to all).
    void tell(TeamConnection& conn, const Room& room, const char* name, const google::protobuf::Message& body,
              std::int64_t except) const;
    void removeMember(TeamConnection& conn, Room& room, std::int64_t userId);
    // The member count changed while a start was pending: CancalStart to every member.
    void cancelStart(TeamConnection& conn, Room& room);
    // The battle begins: status 2, the drops, and the start notice of that name to every member.
    void beginBattle(TeamConnection& conn, Room& room, const char* noticeName, ServerContext& ctx);
    static pb::MemberDTO memberFrom(std::int64_t userId, const pb::JoinTeam_C2S_Msg& body, int position);

    const TeamTypes& types_;
    std::mutex mutex_;
    std::map<int, Room> rooms_;
    std::map<std::int64_t, int> roomOfUser_;
    int nextId_ = kFirstRoomId;
};

namespace {
using Rooms = TeamRooms;
} // namespace

void TeamRooms::answer(TeamConnection& conn, const char* name, int code) const
{
    // Every answer of these messages is one field, retCode (field 1).
    pb::LeaveTeam_S2C_Msg reply;
    reply.set_retcode(code);
    conn.send(s2c(name), reply.SerializeAsString());
}

Room* TeamRooms::roomOf(std::int64_t userId)
{
    const auto at = roomOfUser_.find(userId);
    if (at == roomOfUser_.end()) {
        return nullptr;
    }
    const auto room = rooms_.find(at->second);
    return room != rooms_.end() ? &room->second : nullptr;
}

const pb::MemberDTO* TeamRooms::memberOf(const Room& room, std::int64_t userId)
{
    for (const pb::MemberDTO& m : room.team.memberdto()) {
        if (m.userid() == userId) {
            return &m;
        }
    }
    return nullptr;
}

void TeamRooms::tell(TeamConnection& conn, const Room& room, const char* name, const google::protobuf::Message& body,
                     std::int64_t except) const
{
    const std::string bytes = body.SerializeAsString();
    for (const pb::MemberDTO& m : room.team.memberdto()) {
        if (m.userid() != except && room.dismissed.count(m.userid()) == 0) {
            conn.sendToUser(m.userid(), s2c(name), bytes);
        }
    }
}

pb::MemberDTO TeamRooms::memberFrom(std::int64_t userId, const pb::JoinTeam_C2S_Msg& body, int position)
{
    pb::MemberDTO m;
    m.set_userid(userId);
    m.set_name(body.name());
    m.set_level(body.level());
    m.set_position(position);
    m.set_status(kOnline);
    // Exactly two cards, whatever the client sent.
    for (int i = 0; i < 2; ++i) {
        pb::CardDTO* card = m.add_carddto();
        if (i < body.carddto_size()) {
            *card = body.carddto(i);
        }
    }
    return m;
}

void TeamRooms::removeMember(TeamConnection& conn, Room& room, std::int64_t userId)
{
    auto* members = room.team.mutable_memberdto();
    const auto gone = std::find_if(members->begin(), members->end(),
                                   [userId](const pb::MemberDTO& m) { return m.userid() == userId; });
    if (gone == members->end()) {
        return;
    }
    const pb::MemberDTO left = *gone;
    members->erase(gone);
    roomOfUser_.erase(userId);
    if (members->empty()) {
        rooms_.erase(room.team.id());
        return;
    }
    cancelStart(conn, room);
    if (room.team.captain() == userId) {
        pb::ChangeCaptainNotice_S2C_Msg change;
        *change.mutable_oldcaptaindto() = left;
        *change.mutable_newcaptaindto() = members->Get(0);
        room.team.set_captain(members->Get(0).userid());
        tell(conn, room, "ChangeCaptainNotice", change, 0);
    }
}

void TeamRooms::cancelStart(TeamConnection& conn, Room& room)
{
    if (room.startAt == 0) {
        return;
    }
    room.startAt = 0;
    tell(conn, room, "CancalStart", pb::CancalStart_S2C_Msg{}, 0);
}

void TeamRooms::due(TeamConnection& conn, ServerContext& ctx)
{
    const std::lock_guard lock(mutex_);
    const std::int64_t now = ctx.nowMs();
    for (auto& [id, room] : rooms_) {
        if (room.startAt != 0 && now >= room.startAt && room.team.status() != kStarted) {
            room.startAt = 0;
            beginBattle(conn, room, "StartNotice", ctx);
        }
    }
}

void teamRoomsDue(ServerContext& ctx, TeamConnection& conn)
{
    if (ctx.teamRooms) {
        ctx.teamRooms->due(conn, ctx);
    }
}

void TeamRooms::create(TeamConnection& conn, const GameMsg& msg, ServerContext& ctx)
{
    pb::CreateTeam_C2S_Msg body;
    pb::CreateTeam_S2C_Msg reply;
    const std::lock_guard lock(mutex_);
    if (conn.userId() == 0 || !body.ParseFromString(msg.content())) {
        reply.set_retcode(kNoCause);
        conn.send(s2c("CreateTeam"), reply.SerializeAsString());
        return;
    }
    if (Room* old = roomOf(conn.userId()); old != nullptr && !old->ended) {
        if (old->team.status() == kStarted) {
            reply.set_retcode(kCannotLeave);
            conn.send(s2c("CreateTeam"), reply.SerializeAsString());
            return;
        }
        removeMember(conn, *old, conn.userId());
    }
    Room room;
    pb::TeamDTO& team = room.team;
    team.set_serverid(1);
    team.set_host(ctx.options.host);
    team.set_port(ctx.teamPort.load());
    team.set_id(nextId_++);
    team.set_password(body.password());
    team.set_autostart(false);
    team.set_instanceid(body.instanceid());
    team.set_creator(conn.userId());
    team.set_createtime(ctx.nowMs());
    team.set_captain(conn.userId());
    team.set_status(1);
    pb::JoinTeam_C2S_Msg asJoin;
    asJoin.set_name(body.name());
    asJoin.set_level(body.level());
    *asJoin.mutable_carddto() = body.carddto();
    *team.add_memberdto() = memberFrom(conn.userId(), asJoin, 1);
    roomOfUser_[conn.userId()] = team.id();
    reply.set_retcode(kOk);
    *reply.mutable_teamdto() = team;
    rooms_.emplace(team.id(), std::move(room));
    conn.send(s2c("CreateTeam"), reply.SerializeAsString());
}

void TeamRooms::join(TeamConnection& conn, const GameMsg& msg, ServerContext& ctx)
{
    pb::JoinTeam_C2S_Msg body;
    pb::JoinTeam_S2C_Msg reply;
    const std::lock_guard lock(mutex_);
    auto refuse = [&](int code) {
        reply.set_retcode(code);
        conn.send(s2c("JoinTeam"), reply.SerializeAsString());
    };
    if (conn.userId() == 0 || !body.ParseFromString(msg.content())) {
        return refuse(kNoCause);
    }
    Room* room = nullptr;
    if (body.teamid() == 0) {
        // Quick join: the oldest room still waiting with a free seat; 0 when none is.
        for (auto& [id, r] : rooms_) {
            if (r.team.status() != kStarted && r.team.memberdto_size() < kMaxMembers &&
                memberOf(r, conn.userId()) == nullptr) {
                room = &r;
                break;
            }
        }
        if (room == nullptr) {
            return refuse(kNoCause);
        }
    } else {
        const auto found = rooms_.find(body.teamid());
        if (found == rooms_.end()) {
            return refuse(kNoRoom);
        }
        room = &found->second;
    }
    if (room->team.status() == kStarted) {
        return refuse(kAlreadyStarted);
    }
    bool joinedNow = false;
    if (memberOf(*room, conn.userId()) == nullptr) {
        if (room->team.memberdto_size() >= kMaxMembers) {
            return refuse(kNoCause);
        }
        if (Room* old = roomOf(conn.userId()); old != nullptr && !old->ended) {
            if (old->team.status() == kStarted) {
                return refuse(kCannotLeave);
            }
            removeMember(conn, *old, conn.userId());
        }
        // The lowest free seat; members stay in seat order.
        int seat = 1;
        for (const pb::MemberDTO& m : room->team.memberdto()) {
            if (m.position() == seat) {
                ++seat;
            }
        }
        auto* members = room->team.mutable_memberdto();
        *members->Add() = memberFrom(conn.userId(), body, seat);
        std::sort(members->begin(), members->end(),
                  [](const pb::MemberDTO& a, const pb::MemberDTO& b) { return a.position() < b.position(); });
        roomOfUser_[conn.userId()] = room->team.id();
        pb::JoinTeamNotice_S2C_Msg notice;
        *notice.mutable_memberdto() = *memberOf(*room, conn.userId());
        tell(conn, *room, "JoinTeamNotice", notice, conn.userId());
        joinedNow = true;
    }
    reply.set_retcode(kOk);
    *reply.mutable_teamdto() = room->team;
    conn.send(s2c("JoinTeam"), reply.SerializeAsString());
    if (joinedNow) {
        cancelStart(conn, *room);
    }
    if (ctx.options.teamAutoStart && room->team.memberdto_size() >= kMaxMembers) {
        beginBattle(conn, *room, "AutoStartNotice", ctx);
    }
}

void TeamRooms::leave(TeamConnection& conn)
{
    const std::lock_guard lock(mutex_);
    Room* room = roomOf(conn.userId());
    if (room == nullptr) {
        return answer(conn, "LeaveTeam", kInNoRoom);
    }
    if (room->team.status() == kStarted) {
        return answer(conn, "LeaveTeam", kCannotLeave);
    }
    pb::LeaveTeamNotice_S2C_Msg notice;
    *notice.mutable_memberdto() = *memberOf(*room, conn.userId());
    tell(conn, *room, "LeaveTeamNotice", notice, conn.userId());
    removeMember(conn, *room, conn.userId());
    answer(conn, "LeaveTeam", kOk);
}

void TeamRooms::tick(TeamConnection& conn, const GameMsg& msg)
{
    pb::JoinTeam_C2S_Msg body;
    const std::lock_guard lock(mutex_);
    Room* room = roomOf(conn.userId());
    const int answerType = s2c("TickMember");
    auto refuse = [&](int code) {
        if (answerType != 0) {
            answer(conn, "TickMember", code);
        }
    };
    if (room == nullptr || !body.ParseFromString(msg.content())) {
        return refuse(kInNoRoom);
    }
    if (room->team.captain() != conn.userId()) {
        return refuse(kNotCaptain);
    }
    if (room->team.status() == kStarted) {
        return refuse(kCannotRemove);
    }
    const pb::MemberDTO* target = memberOf(*room, body.userid());
    if (target == nullptr || body.userid() == conn.userId()) {
        return refuse(kNoCause);
    }
    pb::BeTickedNotice_S2C_Msg notice;
    *notice.mutable_memberdto() = *target;
    tell(conn, *room, "BeTickedNotice", notice, 0);
    removeMember(conn, *room, body.userid());
    if (answerType != 0) {
        answer(conn, "TickMember", kOk);
    }
}

void TeamRooms::start(TeamConnection& conn, ServerContext& ctx)
{
    const std::lock_guard lock(mutex_);
    Room* room = roomOf(conn.userId());
    if (room == nullptr) {
        return answer(conn, "StartGame", kInNoRoom);
    }
    if (room->team.status() == kStarted) {
        return answer(conn, "StartGame", kAlreadyStarted);
    }
    if (room->team.captain() != conn.userId()) {
        return answer(conn, "StartGame", kNotCaptain);
    }
    if (room->team.memberdto_size() < 2) {
        return answer(conn, "StartGame", kAlone);
    }
    answer(conn, "StartGame", kOk);
    if (room->startAt != 0) {
        return; // a start already pending
    }
    tell(conn, *room, "PreStartNotice", pb::PreStartNotice_S2C_Msg{}, 0);
    if (ctx.options.teamStartDelayMs > 0) {
        room->startAt = ctx.nowMs() + ctx.options.teamStartDelayMs;
        return;
    }
    beginBattle(conn, *room, "StartNotice", ctx);
}

template <class Notice>
Notice startNoticeOf(const pb::TeamDTO& team)
{
    Notice notice;
    *notice.mutable_teamdto() = team;
    // Listed from the last seat to the first: members are placed by position, never by order.
    auto* listed = notice.mutable_teamdto()->mutable_memberdto();
    std::reverse(listed->begin(), listed->end());
    // A seed from 1 to 1000000, the same for every member; fixed by the room so runs repeat.
    notice.set_random(static_cast<google::protobuf::int32>(1 + (static_cast<long long>(team.id()) * 7919) % 1000000));
    return notice;
}

namespace {

// Each member pays the team mission's entry: its spirit, or its team tickets (item 21) when the
// spirit is short, as the mission list lets it enter.
void payEntries(ServerContext& ctx, const pb::TeamDTO& team)
{
    const data::Record* row = ctx.gameTables().find("Mission_group", static_cast<double>(team.instanceid()));
    if (row == nullptr) {
        return;
    }
    const auto spirit = static_cast<long long>(row->numberOr("spiritCost", 0));
    const auto tickets = static_cast<long long>(row->numberOr("itemCost", 0));
    for (const auto& member : team.memberdto()) {
        if (!ctx.state.role(member.userid())) {
            continue;
        }
        ctx.state.editProgress(member.userid(), [&](nlohmann::json& doc) {
            if (whole(doc, "spirit") >= spirit) {
                doc["spirit"] = whole(doc, "spirit") - spirit;
                return;
            }
            for (auto& item : heldItems(ctx.fixtures, doc)) {
                if (tickets > 0 && whole(item, "itemCode") == kTeamTicket && whole(item, "num") >= tickets) {
                    item["num"] = whole(item, "num") - tickets;
                    return;
                }
            }
        });
    }
}

// A won battle pays each member's role what the reward screen shows: the team mission's
// `totalMoney` and `totalExpBonus` and the waves' drops (money, experience, items).
void payDrops(ServerContext& ctx, const pb::TeamDTO& team)
{
    const data::Repository& tables = ctx.gameTables();
    const data::Record* row = tables.find("Mission_group", static_cast<double>(team.instanceid()));
    const auto base = [&](const char* name) {
        return row == nullptr ? 0LL : static_cast<long long>(row->numberOr(name, 0));
    };
    long long money = base("totalMoney");
    long long exp = base("totalExpBonus");
    std::map<long long, long long> items;
    for (const auto& wave : team.teambonusdto()) {
        for (const auto& drop : wave.missionbonusdto()) {
            if (drop.type() == 1) {
                money += drop.num();
            } else if (drop.type() == 8) {
                exp += drop.num();
            } else if (drop.type() == 4) {
                items[drop.code()] += drop.num();
            }
        }
    }
    for (const auto& member : team.memberdto()) {
        if (!ctx.state.role(member.userid())) {
            continue;
        }
        ctx.state.editProgress(member.userid(), [&](nlohmann::json& doc) {
            doc["money"] = whole(doc, "money") + money;
            const RoleLevel now = gainRoleExp(tables, {whole(doc, "level"), whole(doc, "exp")}, exp);
            doc["level"] = now.level;
            doc["exp"] = now.exp;
            for (const auto& [code, num] : items) {
                addHeldItem(heldItems(ctx.fixtures, doc), code, num);
            }
        });
    }
}

} // namespace

void TeamRooms::beginBattle(TeamConnection& conn, Room& roomRef, const char* noticeName, ServerContext& ctx)
{
    Room* room = &roomRef;
    room->team.set_status(kStarted);
    payEntries(ctx, room->team);
    // The drops of each of three waves: money and experience (the server does not read missions).
    room->team.clear_teambonusdto();
    for (int wave = 1; wave <= 3; ++wave) {
        pb::TeamBonusDTO* bonus = room->team.add_teambonusdto();
        bonus->set_type(wave);
        pb::MissionBonusDTO* money = bonus->add_missionbonusdto();
        money->set_type(1);
        money->set_code(0);
        money->set_num(100 * wave);
        pb::MissionBonusDTO* exp = bonus->add_missionbonusdto();
        exp->set_type(8);
        exp->set_code(0);
        exp->set_num(50 * wave);
    }
    if (std::string_view(noticeName) == "AutoStartNotice") {
        tell(conn, *room, noticeName, startNoticeOf<pb::AutoStartNotice_S2C_Msg>(room->team), 0);
    } else {
        tell(conn, *room, noticeName, startNoticeOf<pb::StartNotice_S2C_Msg>(room->team), 0);
    }
}

void TeamRooms::scroll(TeamConnection& conn, const GameMsg& msg, ServerContext& ctx)
{
    pb::Scroll_C2S_Msg body;
    const std::lock_guard lock(mutex_);
    Room* room = roomOf(conn.userId());
    if (room == nullptr || room->team.status() != kStarted || !body.ParseFromString(msg.content())) {
        return answer(conn, "Scroll", kInNoRoom);
    }
    const pb::MemberDTO* shooter = memberOf(*room, conn.userId());
    const bool sync = body.x() == 0 && body.y() == 0;
    if (!steers(*room, conn.userId())) {
        // A watcher's state sync is taken, not weighed: its phone does not decide the end.
        return answer(conn, "Scroll", sync && room->watching.count(conn.userId()) != 0 ? kOk : kInNoRoom);
    }
    // A ball is named by its owner's position and the card's place in that owner's line-up; a
    // shot of a ball the sender does not shoot in this battle is not relayed, so the turn order
    // and the blame for a stalled turn keep to the balls the battle has.
    const auto balls = battleBalls(room->team);
    const auto shot = std::find(balls.begin(), balls.end(), std::pair{shooter->position(), body.cardposition()});
    if (!sync && shot == balls.end()) {
        return answer(conn, "Scroll", kNoCause);
    }
    answer(conn, "Scroll", kOk);
    if (sync) {
        // A zero-impulse Scroll reports the state: not relayed; it may end the battle.
        checkEnd(conn, *room, body, ctx);
        return;
    }
    pb::ScrollNotice_S2C_Msg notice;
    pb::ScrollInfoDTO& info = *notice.mutable_scrollinfodto();
    info.set_memberposition(shooter->position());
    info.set_cardposition(body.cardposition());
    info.set_x(body.x());
    info.set_y(body.y());
    info.set_ourhp(body.ourhp());
    info.set_random(body.random());
    info.set_auto_(false);
    info.set_screenno(body.screenno());
    info.set_timstamp(++room->shots);
    info.set_bossround(body.bossround());
    if (body.has_bigskill()) {
        info.set_bigskill(body.bigskill());
    }
    if (body.has_tick()) {
        info.set_tick(body.tick());
    }
    *info.mutable_postiondto() = body.postiondto();
    *info.mutable_monsterdto() = body.monsterdto();
    tellLogged(conn, *room, "ScrollNotice", notice, conn.userId(), ctx);
    room->latest = info;

    LogEntry e;
    e.timeMs = ctx.nowMs();
    e.server = "team";
    e.path = "relay";
    e.type = s2c("ScrollNotice");
    e.body = "room " + std::to_string(room->team.id()) + " member " + std::to_string(info.memberposition()) + " card " +
             std::to_string(info.cardposition()) + " x " + std::to_string(info.x()) + " y " + std::to_string(info.y()) +
             " random " + std::to_string(info.random()) + " timstamp " + std::to_string(info.timstamp()) + " to " +
             std::to_string(room->team.memberdto_size() - 1);
    ctx.log.add(std::move(e));

    // The next ball in the battle's shooting order, for the others.
    const auto& following = balls[static_cast<std::size_t>(shot - balls.begin() + 1) % balls.size()];
    pb::NextMemberNotice_S2C_Msg next;
    next.set_nextmemberposition(following.first);
    next.set_nextcardposition(following.second);
    tell(conn, *room, "NextMemberNotice", next, conn.userId());
}

void TeamRooms::tellLogged(TeamConnection& conn, const Room& room, const char* name,
                           const google::protobuf::Message& body, std::int64_t except, ServerContext& ctx) const
{
    tell(conn, room, name, body, except);
    LogEntry e;
    e.timeMs = ctx.nowMs();
    e.server = "team";
    e.path = "notice";
    e.type = s2c(name);
    e.body = std::string(name) + " " + hexOf(body.SerializeAsString());
    ctx.log.add(std::move(e));
}

void TeamRooms::checkEnd(TeamConnection& conn, Room& room, const pb::Scroll_C2S_Msg& body, ServerContext& ctx)
{
    if (room.ended) {
        return;
    }
    const bool allDead = body.monsterdto_size() > 0 && std::all_of(body.monsterdto().begin(), body.monsterdto().end(),
                                                                   [](const pb::MonsterDTO& m) { return m.hp() <= 0; });
    if (body.ourhp() > 0 && !(body.screenno() == 1 && allDead)) {
        return;
    }
    room.ended = true;
    pb::EndNotice_S2C_Msg end;
    end.set_win(body.ourhp() > 0);
    if (end.win()) {
        payDrops(ctx, room.team);
    }
    tellLogged(conn, room, "EndNotice", end, 0, ctx);
}

void TeamRooms::aim(TeamConnection& conn, const GameMsg& msg, ServerContext& ctx)
{
    pb::Aim_C2S_Msg body;
    const std::lock_guard lock(mutex_);
    Room* room = roomOf(conn.userId());
    if (room == nullptr || room->team.status() != kStarted || isDropped(*room, conn.userId()) ||
        !body.ParseFromString(msg.content())) {
        return answer(conn, "Aim", kInNoRoom);
    }
    const pb::MemberDTO* aimer = memberOf(*room, conn.userId());
    pb::AimNotice_S2C_Msg notice;
    notice.set_x(body.x());
    notice.set_y(body.y());
    if (body.has_send()) {
        notice.set_send(body.send());
    }
    notice.set_memberposition(aimer->position());
    tellLogged(conn, *room, "AimNotice", notice, conn.userId(), ctx);
}

void TeamRooms::dropped(TeamConnection& conn, ServerContext& ctx)
{
    const std::lock_guard lock(mutex_);
    Room* room = roomOf(conn.userId());
    // After the end notice the phones leave by themselves: their connections close unremarked.
    if (room == nullptr || room->team.status() != kStarted || room->ended) {
        return;
    }
    for (pb::MemberDTO& m : *room->team.mutable_memberdto()) {
        if (m.userid() == conn.userId() && m.status() != kOffline) {
            m.set_status(kOffline);
            pb::OfflineNotice_S2C_Msg notice;
            *notice.mutable_memberdto() = m;
            tellLogged(conn, *room, "OfflineNotice", notice, conn.userId(), ctx);
        }
    }
}

bool TeamRooms::holds(std::int64_t userId)
{
    const std::lock_guard lock(mutex_);
    const Room* room = roomOf(userId);
    return room != nullptr && !room->ended;
}

bool TeamRooms::returned(TeamConnection& conn, ServerContext& ctx)
{
    const std::lock_guard lock(mutex_);
    Room* room = roomOf(conn.userId());
    if (room == nullptr || room->ended) {
        return false;
    }
    // Once the battle runs, a member who dropped out stays offline for the rest of it: the others
    // shoot its balls and no notice brings them back into their turn order, so its own phone
    // shoots them alike (the room record it gets says so). It watches: its phone follows the
    // waves the room reached and the end the others' phones decide.
    if (room->team.status() != kStarted) {
        for (pb::MemberDTO& m : *room->team.mutable_memberdto()) {
            if (m.userid() == conn.userId()) {
                m.set_status(kOnline);
            }
        }
    } else if (isDropped(*room, conn.userId())) {
        room->watching.insert(conn.userId());
    }
    pb::ReEnterTeam_S2C_Msg reEnter;
    *reEnter.mutable_teamdto() = room->team;
    if (room->latest && room->team.status() == kStarted) {
        *reEnter.mutable_scrollinfodto() = *room->latest;
    }
    conn.send(s2c("ReEnterTeam"), reEnter.SerializeAsString());
    LogEntry e;
    e.timeMs = ctx.nowMs();
    e.server = "team";
    e.path = "reenter";
    e.type = s2c("ReEnterTeam");
    e.body = "room " + std::to_string(room->team.id()) + " user " + std::to_string(conn.userId()) +
             (reEnter.has_scrollinfodto() ? " timstamp " + std::to_string(reEnter.scrollinfodto().timstamp()) : "");
    ctx.log.add(std::move(e));
    return true;
}

bool teamRoomHolds(ServerContext& ctx, std::int64_t userId)
{
    return ctx.teamRooms && ctx.teamRooms->holds(userId);
}

void teamMemberReturned(ServerContext& ctx, TeamConnection& conn)
{
    if (ctx.teamRooms) {
        (void)ctx.teamRooms->returned(conn, ctx);
    }
}

void teamMemberDropped(ServerContext& ctx, TeamConnection& conn)
{
    if (ctx.teamRooms) {
        ctx.teamRooms->dropped(conn, ctx);
    }
}

void TeamRooms::pushScreen(TeamConnection& conn, const GameMsg& msg, ServerContext& ctx)
{
    pb::PushScreen_C2S_Msg body;
    const std::lock_guard lock(mutex_);
    Room* room = roomOf(conn.userId());
    if (room == nullptr || room->team.status() != kStarted ||
        (isDropped(*room, conn.userId()) && room->watching.count(conn.userId()) == 0) ||
        !body.ParseFromString(msg.content())) {
        return answer(conn, "PushScreen", kInNoRoom);
    }
    if (!steers(*room, conn.userId())) {
        // A watcher follows the room: a wave the room has reached is allowed, a later one waits
        // for the push notice of a member still playing.
        return answer(conn, "PushScreen", body.sreenno() <= room->pushedTo ? kOk : kNoCause);
    }
    answer(conn, "PushScreen", kOk);
    if (body.sreenno() <= room->pushedTo) {
        return; // a later push to the same wave: answered, not relayed
    }
    room->pushedTo = body.sreenno();
    pb::PushScreenNotice_S2C_Msg notice;
    notice.set_sreenno(body.sreenno());
    tellLogged(conn, *room, "PushScreenNotice", notice, conn.userId(), ctx);
}

void TeamRooms::autoScrollEnd(TeamConnection& conn)
{
    const std::lock_guard lock(mutex_);
    Room* room = roomOf(conn.userId());
    answer(conn, "AutoScrollEnd", room != nullptr && room->team.status() == kStarted ? kOk : kInNoRoom);
}

void TeamRooms::synAutoScroll(TeamConnection& conn, const GameMsg& msg, ServerContext& ctx)
{
    pb::SynAutoScroll_C2S_Msg body;
    const std::lock_guard lock(mutex_);
    Room* room = roomOf(conn.userId());
    // Every waiting phone sends the sync of one stalled turn: the first settles it.
    const bool sameStall =
        room != nullptr && room->settled == room->shots && ctx.nowMs() - room->settledMs < kSameStallMs;
    if (room == nullptr || room->team.status() != kStarted || room->ended || sameStall ||
        isDropped(*room, conn.userId()) || !body.ParseFromString(msg.content())) {
        return;
    }
    // The ball in play: the one after the last shot relayed (the first before any), passing the
    // balls of members already offline, which every phone shoots by itself.
    const auto balls = battleBalls(room->team);
    std::size_t at = 0;
    if (room->latest) {
        const auto last = std::find(balls.begin(), balls.end(),
                                    std::pair{room->latest->memberposition(), room->latest->cardposition()});
        at = last != balls.end() ? static_cast<std::size_t>(last - balls.begin() + 1) : 0;
    }
    pb::MemberDTO* idle = nullptr;
    std::pair<int, int> ball;
    for (std::size_t k = 0; k < balls.size() && idle == nullptr; ++k) {
        ball = balls[(at + k) % balls.size()];
        for (pb::MemberDTO& m : *room->team.mutable_memberdto()) {
            if (m.position() == ball.first && m.status() != kOffline) {
                idle = &m;
            }
        }
    }
    if (idle == nullptr) {
        return;
    }
    // The team server's own shot for that ball, by angle, from the sync's state, at the start of
    // the turn (where every waiting phone stands); then the member is dropped.
    pb::ScrollNotice_S2C_Msg notice;
    pb::ScrollInfoDTO& info = *notice.mutable_scrollinfodto();
    info.set_memberposition(ball.first);
    info.set_cardposition(ball.second);
    info.set_auto_(true);
    info.set_angle(kStalledShotAngle);
    info.set_ourhp(body.ourhp());
    info.set_random(static_cast<google::protobuf::int32>(1 + ((room->shots + 1) * 104729) % 1000000));
    info.set_screenno(body.screenno());
    info.set_bossround(body.bossround());
    info.set_timstamp(++room->shots);
    info.set_tick(0);
    *info.mutable_postiondto() = body.postiondto();
    *info.mutable_monsterdto() = body.monsterdto();
    room->settled = room->shots;
    room->settledMs = ctx.nowMs();
    room->latest = info;
    const std::int64_t idleUser = idle->userid();
    tellLogged(conn, *room, "ScrollNotice", notice, idleUser, ctx);
    idle->set_status(kOffline);
    pb::OfflineNotice_S2C_Msg offline;
    *offline.mutable_memberdto() = *idle;
    tellLogged(conn, *room, "OfflineNotice", offline, idleUser, ctx);
    conn.sendToUser(idleUser, s2c("OfflineTip"), pb::OfflineTip_S2C_Msg{}.SerializeAsString());
    room->dismissed.insert(idleUser);
    roomOfUser_.erase(idleUser);
    LogEntry e;
    e.timeMs = ctx.nowMs();
    e.server = "team";
    e.path = "stalled";
    e.type = s2c("OfflineTip");
    e.body = "room " + std::to_string(room->team.id()) + " member " + std::to_string(ball.first) + " card " +
             std::to_string(ball.second) + " timstamp " + std::to_string(info.timstamp()) + " dropped";
    ctx.log.add(std::move(e));
}

int TeamRooms::waiting(std::int64_t instanceId)
{
    const std::lock_guard lock(mutex_);
    for (const auto& [id, room] : rooms_) {
        const pb::TeamDTO& team = room.team;
        if (team.instanceid() == instanceId && team.status() != kStarted && team.memberdto_size() < kMaxMembers &&
            team.password().empty()) {
            return id;
        }
    }
    return 0;
}

int waitingRoom(ServerContext& ctx, std::int64_t instanceId)
{
    return ctx.teamRooms ? ctx.teamRooms->waiting(instanceId) : 0;
}

void registerTeamRooms(ServerContext& ctx)
{
    if (!ctx.teamRooms) {
        ctx.teamRooms = std::make_shared<TeamRooms>(ctx.teamTypes);
    }
    std::shared_ptr<TeamRooms> rooms = ctx.teamRooms;
    using Handler = std::function<void(Rooms&, TeamConnection&, const GameMsg&, ServerContext&)>;
    const std::pair<const char*, Handler> table[] = {
        {"CreateTeam", [](Rooms& r, TeamConnection& c, const GameMsg& m, ServerContext& x) { r.create(c, m, x); }},
        {"JoinTeam", [](Rooms& r, TeamConnection& c, const GameMsg& m, ServerContext& x) { r.join(c, m, x); }},
        {"LeaveTeam", [](Rooms& r, TeamConnection& c, const GameMsg&, ServerContext&) { r.leave(c); }},
        {"TickMember", [](Rooms& r, TeamConnection& c, const GameMsg& m, ServerContext&) { r.tick(c, m); }},
        {"StartGame", [](Rooms& r, TeamConnection& c, const GameMsg&, ServerContext& x) { r.start(c, x); }},
        {"Scroll", [](Rooms& r, TeamConnection& c, const GameMsg& m, ServerContext& x) { r.scroll(c, m, x); }},
        {"PushScreen", [](Rooms& r, TeamConnection& c, const GameMsg& m, ServerContext& x) { r.pushScreen(c, m, x); }},
        {"Aim", [](Rooms& r, TeamConnection& c, const GameMsg& m, ServerContext& x) { r.aim(c, m, x); }},
        {"AutoScrollEnd", [](Rooms& r, TeamConnection& c, const GameMsg&, ServerContext&) { r.autoScrollEnd(c); }},
        {"SynAutoScroll",
         [](Rooms& r, TeamConnection& c, const GameMsg& m, ServerContext& x) { r.synAutoScroll(c, m, x); }},
    };
    for (const auto& entry : table) {
        const char* name = entry.first;
        const Handler handler = entry.second;
        const auto type = ctx.teamTypes.c2s(name);
        if (!type || ctx.handlers.team(*type) || ctx.fixtures.exists("team/" + std::to_string(*type) + ".json") ||
            ctx.fixtures.exists("team/" + std::string(name) + ".json")) {
            continue;
        }
        ctx.handlers.onTeam(*type, [rooms, handler](TeamConnection& c, const GameMsg& m, ServerContext& x) {
            handler(*rooms, c, m, x);
        });
    }
}

} // namespace devserver
