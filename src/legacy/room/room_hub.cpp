/*
 * Runs the hub of the old team rooms: it turns the team server's messages into changes of the held
 * team and into screen changes. guiRoomModule creates the state and registers one handler per
 * message type, each acting only while a room-flow scene is running. The handlers keep the team in
 * TeamModeState, and seatTeamMembers derives from it the four battle cards and the player's own
 * positions, so it has to run after the team is stored or its members change. A start notice for
 * the held team then opens the battle, while failed replies go through showRoomError.
 */
#include "legacy/room/room_hub.h"

#include <algorithm>
#include <functional>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/long_connection.h"
#include "app/module_registry.h"
#include "app/node_utils.h"
#include "app/open_screen.h"
#include "app/scene_table.h"
#include "app/team_messages.h"
#include "app/team_mode_state.h"
#include "app/tips.h"
#include "combat/seeded_random.h"
#include "data/translate.h"
#include "data/win01b_data.h"
#include "legacy/room/room_flow.h"
#include "screens/combat/combat_entries.h"
#include "screens/home/home_entries.h"
#include "screens/login/login_entries.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"

namespace legacy {

namespace {

// Success is 1, not 0: a reply code of 0 is a failure and has its own entry in errorCases.
constexpr int kSuccess = 1;

// The debug line of each room result code the error display knows.
const std::map<long long, std::string_view>& errorCases()
{
    // Built once on first use. A code that is absent here gets neither a trace nor a tip, because
    // showRoomError returns early on it.
    static const std::map<long long, std::string_view> cases = {
        {0, "未知错误"},
        {1001, "gui_room已经在队伍中了，无法创建或加入新队伍"},
        {1002, "密码错误"},
        {1003, "队伍不存在"},
        {1004, "当前不在任何队伍内"},
        {1005, "密码只能是6位以内的数字"},
        {1006, "该队伍已经开始游戏了,无法加入"},
        {1007, "只有队长才能宣布开始战斗"},
        {1008, "当前队伍只有你一人,无法开始战斗"},
        {1009, "战斗已开始，不能退出队伍"},
        {1010, "还没轮到你出手哦"},
        {1011, "还没轮到这张卡牌"},
        {1012, "战斗已开始，不能踢人"},
    };
    return cases;
}

// A member's two cards by their position: the first listed stands first when its position is 1.
std::array<const pb::CardDTO*, 2> orderedCards(const pb::MemberDTO& member)
{
    // Both indexes must exist; seatTeam checks the card count of each member before it comes here.
    // The second card's position is not read, so any first position other than 1 swaps the pair.
    const pb::CardDTO& first = member.carddto(0);
    const pb::CardDTO& second = member.carddto(1);
    if (first.position() == 1) {
        return {&first, &second};
    }
    return {&second, &first};
}

// The module runs before its scene is opened, the same order the hub uses for its other screens.
// The held team should be stored by then.
void openTeamInfo(app::App& app)
{
    app.modules().exec(std::string(kTeamInfoModule));
    app::openScreen(app, kTeamInfoScene);
}

// The hub's handler of one message type: in force while the flow runs; otherwise the handler that
// stood before it answers, or the message is dropped with a trace.
template <class Msg>
void registerRoomHandler(app::App& app, std::function<void(app::App&, const Msg&)> fn)
{
    app::LongConnection& connection = app.longConnection();
    // The dictionary is keyed by the bare message name, so the 8 characters of "_S2C_Msg" are cut
    // off: JoinTeam_S2C_Msg is looked up as JoinTeam. A message class without that suffix would
    // lose part of its real name.
    const std::string name = Msg::descriptor()->name().substr(0, Msg::descriptor()->name().size() - 8);
    const auto type = connection.dictionaries().s2c(name);
    if (!type) {
        app.debug().echo("gui_room: no message type for " + name);
        return;
    }
    // The earlier entry is copied, not pointed to, because the registration below puts a new
    // handler under the same type number.
    std::optional<app::LongFuc::Entry> before;
    if (const app::LongFuc::Entry* found = connection.longFuc().find(*type)) {
        before = *found;
    }
    app::App* a = &app;
    connection.longFuc().on<Msg>(*type, [a, fn, before, name](const Msg& msg) {
        // Checked for each message, not at registration, so the same handler gives way as soon as
        // the player leaves the room scenes and takes over again on return.
        if (roomFlowRunning(*a)) {
            fn(*a, msg);
        } else if (before && before->messageType == Msg::descriptor()) {
            // Reached only when the earlier handler was registered for the same message class; one
            // expecting another class must not be given this message.
            before->handler(msg);
        } else {
            a->debug().echo("gui_room: " + name + " outside the old room flow dropped");
        }
    });
}

void removeSharedBars(app::App& app)
{
    auto& bars = app.state<ui::SharedBarsState>();
    for (host::NodePtr* bar : {&bars.TopTipsCCB, &bars.DownMenuCCB}) {
        // A bar that was never built or is already gone is skipped, so a repeated call does no
        // harm.
        if (*bar) {
            (*bar)->removeFromParent();
            // Dropping the shared pointer as well keeps the state from holding on to a bar that is
            // no longer on a scene.
            bar->reset();
        }
    }
}

// The battle start of a start notice: the team, the seats, the shared generator from the notice's
// seed, the team battle on its scene.
void startRoomBattle(app::App& app, const pb::TeamDTO& team, long long random, bool removeBars)
{
    auto& teamState = app.state<app::TeamModeState>();
    // Stored first, since seatTeamMembers reads the team from the state. If the seating is
    // refused, no battle starts but the notice's team stays held.
    teamState.TeamInfo = team;
    if (!seatTeamMembers(app)) {
        return;
    }
    teamState.netCRD = combat::GetRandomLCG(random);
    auto& inputs = app.state<app::BattleInputs>();
    // The notice's mission is not used: the group comes from RoomFlowState, so curGroupGkID must
    // be set before a start notice arrives.
    inputs.mission = {kMissionGroupFamily, app.state<RoomFlowState>().curGroupGkID};
    app::openScreen(app, app::kNetCombatSceneKey);
    app::callEntry<app::NetCbtBegin>(app, false);
    if (removeBars) {
        removeSharedBars(app);
    }
    // The ticker belongs to another screen's module and is stopped only when that module has been
    // loaded.
    if (app.modules().isLoaded("win02a")) {
        home::stopScreenTicker(app);
    }
}

// A start notice counts for the held team only.
bool isHeldTeam(app::App& app, const pb::TeamDTO& team)
{
    const auto& held = app.state<app::TeamModeState>().TeamInfo;
    // With no team held, any start notice is turned down, so a late notice cannot pull a player
    // who has left into a battle.
    if (!held || held->id() != team.id()) {
        app.debug().echo("gui_room: a start notice of team " + std::to_string(team.id()) + " is not the held team's");
        return false;
    }
    return true;
}

void refreshTeamInfo(app::App& app)
{
    // Notices can arrive before the team-info module has been run; there is nothing to refresh
    // then.
    if (app.modules().isLoaded(std::string(kTeamInfoModule))) {
        updateTeamInfoCallback(app);
    }
}

template <class Msg>
long long replyCode(const Msg& msg)
{
    // A missing code is not read as the default 0, which would pass for the unknown error. The
    // exception ends the handler before it changes any team state.
    if (!msg.has_retcode()) {
        throw app::ScriptError("no code");
    }
    return msg.retcode();
}

void removeMember(app::App& app, long long userId)
{
    // Edits the held team in place and leaves the seats as they are, so callers run
    // seatTeamMembers afterwards. No held team or an unknown user id changes nothing.
    auto& held = app.state<app::TeamModeState>().TeamInfo;
    if (!held) {
        return;
    }
    auto* members = held->mutable_memberdto();
    const auto at = std::find_if(members->begin(), members->end(),
                                 [userId](const pb::MemberDTO& m) { return m.userid() == userId; });
    if (at != members->end()) {
        members->erase(at);
    }
}

} // namespace

// Works on the given team alone and changes no app state. The result holds either a seating or an
// error text. A seating can come back with seated false, as for a lone member: then only myIDPos
// and myPos1 carry meaning and the cards are not filled.
SeatingResult seatTeam(const pb::TeamDTO& team, long long userId)
{
    SeatingResult result;
    const auto& members = team.memberdto();
    const int n = members.size();
    if (n > kMaxMembers) {
        result.error = "a team of " + std::to_string(n) + " members is not seated";
        return result;
    }
    // Every member is checked before any card is read, since the code below takes cards 0 and 1 by
    // index without further tests.
    for (const pb::MemberDTO& m : members) {
        if (m.carddto_size() != kCardsPerMember) {
            result.error = "member " + std::to_string(m.userid()) + " brings " + std::to_string(m.carddto_size()) +
                           " cards, not 2: the team is not seated";
            return result;
        }
    }
    int own = -1;
    for (int i = 0; i < n; ++i) {
        if (members[i].userid() == userId) {
            own = i;
            break;
        }
    }
    // An empty team ends here as well, because the search finds nobody.
    if (own < 0) {
        result.error = "No me!";
        return result;
    }
    Seating s;
    s.myIDPos = members[own].position();
    // This value stays only for a team size none of the branches below handles; a lone member gets
    // 1.
    s.myPos1 = own + 1;
    // Writes the card and its owner's position and status under one index, so that the three
    // arrays stay parallel.
    auto seat = [&s](int index, const pb::CardDTO& card, const pb::MemberDTO& member) {
        s.cards[static_cast<std::size_t>(index)] = card;
        s.memPos[static_cast<std::size_t>(index)] = member.position();
        s.status[static_cast<std::size_t>(index)] = member.status();
    };
    // With four members each one brings only the first listed card, in list order; the second card
    // is left out.
    if (n == 4) {
        for (int i = 0; i < 4; ++i) {
            seat(i, members[i].carddto(0), members[i]);
        }
        // Own positions are the seat index plus 2: the member listed third sits at index 2 and
        // gets position 4. A myPos2 of 0 means the player has no second card in the battle.
        s.myPos1 = own + 2;
        s.myPos2 = 0;
        s.seated = true;
    } else if (n == 3) {
        // Three members fill four seats by letting the first listed one bring both cards. The
        // cards go in listed order here; their own positions are not consulted.
        seat(0, members[0].carddto(0), members[0]);
        seat(1, members[0].carddto(1), members[0]);
        seat(2, members[1].carddto(0), members[1]);
        seat(3, members[2].carddto(0), members[2]);
        // One row per member in list order, again seat index plus 2: the first member holds seats
        // 0 and 1, hence 2 and 3, and the others hold one seat each, 4 and 5.
        constexpr std::array<std::array<long long, 2>, 3> slots = {{{2, 3}, {4, 0}, {5, 0}}};
        s.myPos1 = slots[static_cast<std::size_t>(own)][0];
        s.myPos2 = slots[static_cast<std::size_t>(own)][1];
        s.seated = true;
    } else if (n == 2) {
        // The lower position leads; on equal positions the second listed member.
        const int lead = members[0].position() < members[1].position() ? 0 : 1;
        // With positions 3 and 1 in list order, lead is 1 and other is 0, so the member listed
        // second takes seats 0 and 1.
        const int other = 1 - lead;
        const auto leadCards = orderedCards(members[lead]);
        const auto otherCards = orderedCards(members[other]);
        seat(0, *leadCards[0], members[lead]);
        seat(1, *leadCards[1], members[lead]);
        seat(2, *otherCards[0], members[other]);
        seat(3, *otherCards[1], members[other]);
        // The leader's seats 0 and 1 become positions 2 and 3, the other member's seats 2 and 3
        // become 4 and 5.
        s.myPos1 = own == lead ? 2 : 4;
        s.myPos2 = own == lead ? 3 : 5;
        s.seated = true;
    }
    result.seating = s;
    return result;
}

bool roomFlowRunning(app::App& app)
{
    const host::ScenePtr running = app.director().runningScene();
    // Must come before the comparison: a null running scene would equal any null the table might
    // give for a room scene.
    if (!running) {
        return false;
    }
    auto& table = app.state<app::SceneTable>();
    // Scenes are matched by identity, so a room scene that exists but is not the one on display
    // does not count.
    return std::any_of(kRoomFlowScenes.begin(), kRoomFlowScenes.end(),
                       [&](std::string_view key) { return table.scene(std::string(key)) == running; });
}

// Returns a reference into one of two states, so callers can both read and set the choice. The
// login state wins once it exists; an id written to the fallback before that is not carried over.
long long& curSelectTeamId(app::App& app)
{
    if (auto* login = app.findState<app::LoginGlobals>()) {
        return login->curSelectTeamId;
    }
    return app.state<RoomFlowState>().curSelectTeamId;
}

long long ownUserId(app::App& app)
{
    // Gives 0 while no player data is loaded, and the membership tests then look for user 0.
    const auto& info = app.state<data::Win01bData>().playerInfo;
    return info ? info->userId : 0;
}

bool isInCurrentTeam(app::App& app)
{
    const auto& held = app.state<app::TeamModeState>().TeamInfo;
    if (!held) {
        return false;
    }
    const long long me = ownUserId(app);
    return std::any_of(held->memberdto().begin(), held->memberdto().end(),
                       [me](const pb::MemberDTO& m) { return m.userid() == me; });
}

// Turns the held team into battle input. It returns false and leaves positions, army and team list
// as they were when no team is held or seatTeam refuses it; callers use that to skip the refresh
// or the battle.
bool seatTeamMembers(app::App& app)
{
    auto& teamState = app.state<app::TeamModeState>();
    if (!teamState.TeamInfo) {
        return false;
    }
    const pb::TeamDTO& team = *teamState.TeamInfo;
    for (const pb::MemberDTO& m : team.memberdto()) {
        app.debug().echo("member " + std::to_string(m.userid()) + " position " + std::to_string(m.position()));
        for (const pb::CardDTO& c : m.carddto()) {
            app.debug().echo("  card " + std::to_string(c.cardcode()) + " position " + std::to_string(c.position()));
        }
    }
    const SeatingResult result = seatTeam(team, ownUserId(app));
    // The reason is traced only, so the player sees no message about it.
    if (!result.seating) {
        app.debug().echo(result.error);
        return false;
    }
    const Seating& s = *result.seating;
    teamState.myIDPos = s.myIDPos;
    teamState.myPos1 = s.myPos1;
    // For a seating without cards, myPos2 and the army keep their earlier values; only the two
    // fields above are updated.
    if (s.seated) {
        teamState.myPos2 = s.myPos2;
        auto& army = app.state<app::BattleInputs>().army;
        auto& rankA = army.ranks[0];
        // The rank is rebuilt at exactly four cards, so nothing from an earlier seating remains in
        // it.
        rankA.assign(4, combat::LineupCard{});
        for (std::size_t i = 0; i < 4; ++i) {
            rankA[i] = app::battleCardOf(s.cards[i]);
        }
        army.memPos = s.memPos;
        army.status = s.status;
    }
    auto& flow = app.state<RoomFlowState>();
    // The team list holds its own copies of the teams. The entry with the same id is overwritten
    // so the list and the search in showRoomError see the current members.
    if (flow.TeamList) {
        for (pb::TeamDTO& listed : flow.TeamList->teamDTO) {
            if (listed.id() == team.id()) {
                listed = team;
            }
        }
    }
    return true;
}

// Undoes what seatTeamMembers sets in the team state and the army. The entry in TeamList is not
// touched.
void clearHeldTeam(app::App& app)
{
    auto& teamState = app.state<app::TeamModeState>();
    teamState.TeamInfo.reset();
    teamState.myIDPos.reset();
    teamState.myPos1.reset();
    teamState.myPos2.reset();
    auto& army = app.state<app::BattleInputs>().army;
    army.ranks[0].clear();
    army.memPos = {};
    army.status = {};
}

void showRoomError(app::App& app, long long code)
{
    const auto found = errorCases().find(code);
    // Unlisted codes are dropped without any trace.
    if (found == errorCases().end()) {
        return;
    }
    app.debug().echo(std::string(found->second));
    app::showRoomErrorTip(app, code);
    // Code 1001 says the player is already in a team, so besides the tip the screen moves to that
    // team; the other codes end here.
    if (code != 1001) {
        return;
    }
    auto& teamState = app.state<app::TeamModeState>();
    const auto& flow = app.state<RoomFlowState>();
    // Without a list there is nowhere to look the team up, and the screen opens with whatever team
    // is held.
    if (!flow.TeamList) {
        openTeamInfo(app);
        return;
    }
    const long long me = ownUserId(app);
    for (const pb::TeamDTO& team : flow.TeamList->teamDTO) {
        if (std::any_of(team.memberdto().begin(), team.memberdto().end(),
                        [me](const pb::MemberDTO& m) { return m.userid() == me; })) {
            // The loop runs on after a hit, so if several listed teams contain the player the last
            // one is kept.
            teamState.TeamInfo = team;
        }
    }
    // If the list has no match, a team held from before still opens the screen; with none, the
    // player stays where they are.
    if (teamState.TeamInfo) {
        openTeamInfo(app);
    }
}

void onRoomLoginGame(app::App& app, const pb::LoginGame_S2C_Msg& msg)
{
    const long long code = replyCode(msg);
    if (code == kSuccess) {
        // The hub's buttons test the connection's account flag before they act, which is why login
        // success is recorded on the connection itself.
        app.longConnection().setAccountConnect(true);
    } else {
        showRoomError(app, code);
    }
}

void onRoomCreateTeam(app::App& app, const pb::CreateTeam_S2C_Msg& msg)
{
    const long long code = replyCode(msg);
    if (code != kSuccess) {
        showRoomError(app, code);
        return;
    }
    // The new team is stored but not seated here; seats are worked out when a join, leave or start
    // notice comes in.
    app.state<app::TeamModeState>().TeamInfo = msg.teamdto();
    openTeamInfo(app);
}

void onRoomJoinTeam(app::App& app, const pb::JoinTeam_S2C_Msg& msg)
{
    const long long code = replyCode(msg);
    if (code != kSuccess) {
        showRoomError(app, code);
        return;
    }
    app.state<app::TeamModeState>().TeamInfo = msg.teamdto();
    // The result is ignored on purpose of flow: the team is already stored, so its screen opens
    // even when the cards could not be seated.
    seatTeamMembers(app);
    openTeamInfo(app);
}

void onRoomChangeCaptain(app::App& app, const pb::ChangeCaptainNotice_S2C_Msg& msg)
{
    auto& held = app.state<app::TeamModeState>().TeamInfo;
    if (!held) {
        return;
    }
    // The new captain is named captain, and its own member entry takes the notice's values: no
    // other member's entry is overwritten, and none is added twice.
    const pb::MemberDTO& fresh = msg.newcaptaindto();
    held->set_captain(fresh.userid());
    for (pb::MemberDTO& m : *held->mutable_memberdto()) {
        if (m.userid() != fresh.userid()) {
            continue;
        }
        m.set_name(fresh.name());
        m.set_level(fresh.level());
        m.set_position(fresh.position());
        // Only card codes are copied, for as many cards as both lists have; the other fields of
        // the held cards stay.
        for (int i = 0; i < m.carddto_size() && i < fresh.carddto_size(); ++i) {
            m.mutable_carddto(i)->set_cardcode(fresh.carddto(i).cardcode());
        }
        break;
    }
}

void onRoomJoinNotice(app::App& app, const pb::JoinTeamNotice_S2C_Msg& msg)
{
    auto& held = app.state<app::TeamModeState>().TeamInfo;
    if (!held) {
        return;
    }
    // The member is added to the held team first, because the seating depends on the member count:
    // going from two to three members changes who brings two cards.
    app::seatJoinedMember(*held, msg.memberdto());
    if (seatTeamMembers(app)) {
        refreshTeamInfo(app);
    }
}

void onRoomLeaveTeam(app::App& app, const pb::LeaveTeam_S2C_Msg& msg)
{
    const long long code = replyCode(msg);
    if (code != kSuccess) {
        showRoomError(app, code);
        return;
    }
    // Cleared before the hub opens, so the next screen does not start with the team just left.
    clearHeldTeam(app);
    app::openScreen(app, kRoomHubScene);
}

void onRoomLeaveNotice(app::App& app, const pb::LeaveTeamNotice_S2C_Msg& msg)
{
    removeMember(app, msg.memberdto().userid());
    // Also false when no team is held, so a stray notice causes no refresh.
    if (seatTeamMembers(app)) {
        refreshTeamInfo(app);
    }
}

void onRoomBeTicked(app::App& app, const pb::BeTickedNotice_S2C_Msg& msg)
{
    // The same notice goes out for any removed member. Someone else's removal only shrinks the
    // team; the player's own takes them off the team screen.
    if (msg.memberdto().userid() != ownUserId(app)) {
        removeMember(app, msg.memberdto().userid());
        if (seatTeamMembers(app)) {
            refreshTeamInfo(app);
        }
        return;
    }
    // This player was removed: no stale team stays, and the player is shown where it can go on.
    clearHeldTeam(app);
    // A value of 2 sends the player back to the team list; anything else, including the 0 set by
    // gui_room_init, leads to the hub.
    if (app.state<RoomFlowState>().curTeamIs_createOrJoin == 2) {
        app.modules().exec(std::string(kTeamListModule));
        app::openScreen(app, kTeamListScene);
    } else {
        app::openScreen(app, kRoomHubScene);
    }
    // The tip goes on the screen the player lands on.
    const host::ScenePtr landed = app.state<app::SceneTable>().scene(
        std::string(app.state<RoomFlowState>().curTeamIs_createOrJoin == 2 ? kTeamListScene : kRoomHubScene));
    app::showTips(app, landed.get(), app.state<data::TranslateTable>().text(kRoomTexts, kKickedText));
}

void onRoomStartGame(app::App& app, const pb::StartGame_S2C_Msg& msg)
{
    const long long code = replyCode(msg);
    // Success needs no action: the battle is started by the start notice, which carries the team
    // and the seed, and not by this reply.
    if (code != kSuccess) {
        showRoomError(app, code);
    }
}

void onRoomStartNotice(app::App& app, const pb::StartNotice_S2C_Msg& msg)
{
    if (isHeldTeam(app, msg.teamdto())) {
        // The last argument removes the shared top and bottom bars; an automatic start passes
        // false and leaves them.
        startRoomBattle(app, msg.teamdto(), msg.random(), true);
    }
}

void onRoomAutoStart(app::App& app, const pb::AutoStartNotice_S2C_Msg& msg)
{
    if (isHeldTeam(app, msg.teamdto())) {
        startRoomBattle(app, msg.teamdto(), msg.random(), false);
    }
}

void createRoomMedelSelectorCallback(app::App& app, int tag, host::Node* button)
{
    // The cast yields null when the sender is not a menu item.
    app::menuItemScale(dynamic_cast<host::MenuItem*>(button));
    app::LongConnection& connection = app.longConnection();
    // Before login no button does its work. The player gets the connecting tip, the login message
    // type goes to TestInfo, and the press is not remembered, so it has to be repeated.
    if (!connection.g_isAccountConnect()) {
        app::showTips(app, nullptr, app.state<data::TranslateTable>().text(kRoomTexts, kConnectingText));
        connection.TestInfo(connection.dictionaries().c2s(app::kLoginGameName), false);
        return;
    }
    // The tag comes from the pressed node: 1 opens the mission groups, 2 the team list, 3 leaves
    // the team. Other tags do nothing.
    switch (tag) {
    case 1:
        app.modules().exec(std::string(kMissionGroupModule));
        app::openScreen(app, kMissionGroupScene, {.delay = 0.2});
        break;
    case 2:
        app.modules().exec(std::string(kTeamListModule));
        app::openScreen(app, kTeamListScene, {.delay = 0.2});
        break;
    case 3:
        app::onLongConLeaveTeamCallBack(app);
        break;
    default:
        break;
    }
}

void gui_room_init(app::App& app, host::Scene& scene)
{
    auto& flow = app.state<RoomFlowState>();
    // Both choices are reset on each run of this init, so an earlier create or join does not steer
    // a later removal from a team.
    flow.curTeamIs_createOrJoin = 0;
    flow.curTeamIs_StoryOrActivity = 0;
    if (auto root = app::rootLayerOf(scene)) {
        ui::addTopAndDownCCB(app, *root);
    }
}

// Both states are made before the handlers are registered, as those read them when a message
// arrives. The lambdas keep a pointer to the app, which must outlive them.
void guiRoomModule(app::App& app)
{
    app.modules().need({"netCbtProcedure"});
    app.makeState<GuiRoomTable>();
    app.makeState<RoomFlowState>();
    app::loadErrorCodeDes(app);
    app::App* a = &app;
    app.handlers().set(std::string(kRoomHubHandler),
                       [a](host::Node& sender) { createRoomMedelSelectorCallback(*a, sender.getTag(), &sender); });
    registerRoomHandler<pb::LoginGame_S2C_Msg>(app, onRoomLoginGame);
    registerRoomHandler<pb::CreateTeam_S2C_Msg>(app, onRoomCreateTeam);
    registerRoomHandler<pb::JoinTeam_S2C_Msg>(app, onRoomJoinTeam);
    registerRoomHandler<pb::ChangeCaptainNotice_S2C_Msg>(app, onRoomChangeCaptain);
    registerRoomHandler<pb::JoinTeamNotice_S2C_Msg>(app, onRoomJoinNotice);
    registerRoomHandler<pb::LeaveTeam_S2C_Msg>(app, onRoomLeaveTeam);
    registerRoomHandler<pb::LeaveTeamNotice_S2C_Msg>(app, onRoomLeaveNotice);
    registerRoomHandler<pb::BeTickedNotice_S2C_Msg>(app, onRoomBeTicked);
    registerRoomHandler<pb::StartGame_S2C_Msg>(app, onRoomStartGame);
    registerRoomHandler<pb::StartNotice_S2C_Msg>(app, onRoomStartNotice);
    registerRoomHandler<pb::AutoStartNotice_S2C_Msg>(app, onRoomAutoStart);
    // Deliberately empty: within the room flow the message is accepted without effect, while
    // outside it an earlier handler still gets it through registerRoomHandler.
    registerRoomHandler<pb::CancalStart_S2C_Msg>(app, [](app::App&, const pb::CancalStart_S2C_Msg&) {});
}

} // namespace legacy
