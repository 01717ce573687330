/*
 * Runs the team room from opening to battle: it logs in to the team server, draws the four seats
 * and turns the server's notices into a battle start or a return to the list. multiModelRoom_init
 * fills the room state and logs in; the login's answer leads to creating a room, joining one or
 * re-entering the former one. Later messages change the held TeamInfo, from which refreshRoomView
 * draws and assignRoomSeats fills the battle's army. The handlers are registered by the module and
 * not by the screen, so messages can also arrive over home or the battle, and the login and
 * re-entry handlers branch on the running scene. A progress value saved under kMModelState tells a
 * first login from a return.
 */
#include "screens/team/team_room.h"

#include <algorithm>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/error_hook.h"
#include "app/http_request.h"
#include "app/layout_binding.h"
#include "app/long_connection.h"
#include "app/node_utils.h"
#include "app/open_screen.h"
#include "app/scene_table.h"
#include "app/team_messages.h"
#include "app/team_mode_state.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/card_images.h"
#include "ui/card_badges.h"
#include "data/data_files.h"
#include "data/settings_keys.h"
#include "host/engine/actions_composite.h"
#include "host/engine/actions_interval.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"
#include "host/net/tcp_client.h"
#include "combat/seeded_random.h"
#include "screens/combat/combat_entries.h"
#include "ui/home_hub_entries.h"
#include "screens/team/room_rules.h"
#include "screens/team/team_entries.h"
#include "screens/team/team_rules.h"
#include "ui/button_guards.h"
#include "ui/icons.h"
#include "ui/services_app.h"
#include "ui/shared_bars.h"
#include "ui/ui_services.h"

namespace team {

namespace {

using app::App;

// Values saved under kMModelState. 0 is written whenever the room is given up, 11 while waiting in
// a room and 21 from the start countdown on; onLoginGame and onReEnterTeam choose their path by
// them.
constexpr long long kInRoom = 11;
constexpr long long kInBattle = 21;
constexpr long long kBattleStarted = 2; // the room's status once its battle runs
constexpr int kMemberOffline = 2;       // a member's status once the team server dropped it
constexpr double kPopupSeconds = 0.2;
constexpr double kStartGuardSeconds = 1.0;
constexpr int kOverlayZ = 400;
constexpr int kPopupZ = 300;
constexpr const char* kTeamArt = "ccb/ccbResources/teammode/";
constexpr const char* kCrown = "icon_1211.png";
constexpr const char* kListScene = "multiModelListScene";
constexpr const char* kBattleScene = "netCombatScene";

// The test for a non-null scene matters: without it a key with no scene would compare equal to a
// director that has no running scene.
bool running(App& app, const char* key)
{
    auto scene = app.state<app::SceneTable>().scene(key);
    return scene && app.director().runningScene() == scene;
}

long long myUserId(App& app)
{
    const auto& info = ui::store(app).playerInfo;
    return info ? info->userId : 0;
}

app::TeamModeState& teamState(App& app)
{
    return app.state<app::TeamModeState>();
}

// The room holds its layer weakly, so this is null once the layer is destroyed. Message handlers
// can run at such a time, which is why the drawing functions return early on null.
host::NodePtr roomLayer(App& app)
{
    return multiModelRoom(app).layer.lock();
}

void tip(App& app, const std::string& text, double seconds)
{
    app::showTips(app, nullptr, text, seconds);
}

void closeConnection(App& app)
{
    app.tcp().disconnect();
}

void backToList(App& app)
{
    app::openScreen(app, kListScene);
}

// When the picture does not load, the sprite keeps the texture it had.
void setPicture(App& app, host::Sprite& sprite, const std::string& file)
{
    if (auto t = ui::engine(app).textures.addImage(file)) {
        sprite.setTexture(t);
    }
}

void setText(App& app, const host::Node& owner, std::string_view name, const std::string& value)
{
    if (auto label = app::layoutMember<host::LabelTTF>(app, owner, name)) {
        label->setString(value);
    }
}

// --- the header and the player panel ---------------------------------------------------------

void showRoomMission(App& app)
{
    auto layer = roomLayer(app);
    const auto& row = multiModelRoom(app).missionRow;
    if (!layer || !row) {
        return;
    }
    if (auto badge = app::layoutMember<host::Sprite>(app, *layer, kTypeBadge)) {
        const int type = missionTypeBadge(static_cast<long long>(row->numberOr("type", 0)));
        setPicture(app, *badge, std::string(kTeamArt) + "badge_type" + std::to_string(type) + ".png");
    }
    if (auto badge = app::layoutMember<host::Sprite>(app, *layer, kTurnBadge)) {
        const int turn = turnBadge(static_cast<long long>(row->numberOr("turn", 1)));
        setPicture(app, *badge, std::string(kTeamArt) + "badge_turn" + std::to_string(turn) + ".png");
    }
    setText(app, *layer, kMissionName, row->textOr("subName", ""));
}

void showPlayerPanel(App& app, host::Node& layer, long long power)
{
    if (auto label = app::layoutMember<host::LabelAtlas>(app, layer, kPowerLabel)) {
        label->setString(std::to_string(power));
    }
    const auto& info = ui::store(app).playerInfo;
    if (!info) {
        return;
    }
    setText(app, layer, kRoomSpiritText, std::to_string(info->spirit) + "/" + std::to_string(info->spiritMax));
    if (auto bar = app::layoutMember<host::ProgressTimer>(app, layer, kRoomSpiritBar)) {
        // The share is capped for the bar but not for the text: spirit 150 of 120 gives 1.25, so
        // the bar stands at 100 percent while the text reads 150/120. A maximum of 0 gives an
        // empty bar instead of a division by zero.
        const double part =
            info->spiritMax > 0 ? static_cast<double>(info->spirit) / static_cast<double>(info->spiritMax) : 0;
        bar->setPercentage(std::min(1.0, part) * 100);
    }
    setText(app, layer, kTicketText, "x" + std::to_string(teamTickets(ui::store(app))));
}

// --- the seats ---------------------------------------------------------------------------------

void addCardIcon(App& app, host::Node& seat, const pb::CardDTO& card, bool big)
{
    const auto* row = ui::repository(app).find("Card", static_cast<double>(card.cardcode()));
    if (row == nullptr) {
        return;
    }
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    auto frame = host::Sprite::create();
    if (auto bar = data::getBarSpriteFrame(textures, row->numberOr("star", 1), trace)) {
        frame->setTexture(bar);
    }
    frame->setScale(big ? 0.6 : 0.45);
    frame->setPosition(big ? 40 : 100, 44);
    seat.addChild(frame, 1);
    ui::makeIcon(*frame, data::getCardSpriteFrame(textures, row->textOr("icon", ""), "icon", trace));
    ui::setHeadAttackNatureByBar(textures, *frame, row->numberOr("attackNature", 1), false, trace);
    auto level = host::LabelTTF::create("LV." + std::to_string(card.cardlevel()), "", 9);
    level->setPosition(big ? 40 : 100, big ? 14 : 22);
    seat.addChild(level, 2);
}

// Everything drawn for a seat goes under one content node with a known tag, so refreshRoomView can
// clear the seat by removing that node and leave the authored parts alone. The index counts from
// 1. A null member gives the waiting animation and text.
void fillSeat(App& app, host::Node& seat, int index, const pb::MemberDTO* member, long long captain)
{
    auto content = host::Node::create();
    seat.addChild(content, 1, kSeatContentTag);
    if (member == nullptr) {
        if (auto effect = app::buildLayout(app, std::string(kWaitingEffect))) {
            effect->root->setPosition(74, 66);
            content->addChild(effect->root);
            if (effect->animationManager) {
                effect->animationManager->runAnimationsForSequenceNamed("Default Timeline");
            }
        }
        auto wait = host::LabelTTF::create("等待玩家进入...", "", 10);
        wait->setColor({150, 150, 150});
        wait->setPosition(74, 28);
        content->addChild(wait, 1, kSeatWaitingTag);
        return;
    }
    // Read from "/": the text seat - 1 draws the seat's own number, and the ":" past the sheet's
    // last glyph draws nothing.
    auto badge = host::LabelAtlas::create(ui::engine(app).textures, seatBadge(index),
                                          std::string(data::NUM_SOURCE_PATH) + "font_1214.png", 27, 34, '/');
    if (badge) {
        badge->setScale(0.5);
        badge->setAnchorPoint({0, 1});
        badge->setPosition(6, 112);
        content->addChild(badge, 3, kSeatBadgeTag);
    }
    auto name = host::LabelTTF::create(member->name(), "", 11);
    name->setAnchorPoint({0, 0.5});
    name->setPosition(34, 102);
    content->addChild(name, 3, kSeatNameTag);
    // The captain is recognised by user id, so a change of captain needs no more than a new id in
    // the team and a redraw.
    if (captain == member->userid()) {
        auto crown = host::Sprite::create();
        setPicture(app, *crown, std::string(kTeamArt) + kCrown);
        crown->setPosition(128, 102);
        content->addChild(crown, 3, kSeatCrownTag);
    }
    for (const auto& [file, x] : {std::pair{"seat_deco1.png", 12}, std::pair{"seat_deco2.png", 136}}) {
        auto deco = host::Sprite::create();
        setPicture(app, *deco, std::string(kTeamArt) + file);
        deco->setPosition(x, 10);
        content->addChild(deco, 1);
    }
    // At most two cards are shown, the first of them big. A member with a single card leaves the
    // right side empty.
    for (int c = 0; c < std::min(2, member->carddto_size()); ++c) {
        addCardIcon(app, *content, member->carddto(c), c == 0);
    }
}

// --- the battle's inputs -------------------------------------------------------------------------

void putSeats(App& app, const TeamSeats& seats)
{
    auto& state = teamState(app);
    state.myIDPos = seats.myIDPos;
    state.myPos1 = seats.myPos1;
    if (seats.myPos2) {
        state.myPos2 = *seats.myPos2;
    }
    auto& army = app.state<app::BattleInputs>().army;
    // Positions and statuses are cleared first because the loop below writes just as many entries
    // as there are cards; leftovers of a larger team would otherwise remain behind them.
    army.memPos.fill(0);
    army.status.fill(0);
    if (!seats.cardsSet) {
        return;
    }
    army.ranks[0].clear();
    // The index k ties the three lists together: card k of the rank belongs to memPos[k] and
    // status[k], so they have to be filled in the same order.
    for (std::size_t k = 0; k < seats.rankA.size(); ++k) {
        army.ranks[0].push_back(app::battleCardOf(seats.rankA[k]));
        army.memPos[k] = seats.memPos[k];
        army.status[k] = seats.status[k];
    }
}

void takeTeam(App& app, const pb::TeamDTO& team)
{
    teamState(app).TeamInfo = team;
}

// Common path of both start notices. The team is stored first because assignRoomSeats reads it
// from the state. If the player is not in that team, nothing starts and the overlay stays. The
// generator is seeded from the server's number before loading begins.
void startFrom(App& app, const pb::TeamDTO& team, long long random)
{
    takeTeam(app, team);
    if (!assignRoomSeats(app)) {
        return;
    }
    removePreStartOverlay(app);
    teamState(app).netCRD = combat::GetRandomLCG(static_cast<double>(random));
    startTeamBattleLoading(app);
}

// The code is taken over even when the table has no row for it; the row held so far then stays.
void setMission(App& app, long long code)
{
    auto& room = multiModelRoom(app);
    room.curGroupGkID = code;
    if (const auto* row = ui::repository(app).find("Mission_group", static_cast<double>(code))) {
        room.missionRow = *row;
    }
}

// Straight into the running battle (a rejoin): no loading scene, no new seed; the battle starts
// from the server's latest snapshot when there is one.
void rejoinBattle(App& app, const pb::TeamDTO& team, std::optional<combat::ShotSnapshot> snapshot)
{
    // The mission and the held team are set before the seats are assigned, and the battle scene
    // opens only once the player has a seat in that team.
    removePreStartOverlay(app);
    app.state<app::BattleInputs>().mission = {3, team.instanceid()};
    takeTeam(app, team);
    setMission(app, team.instanceid());
    if (!assignRoomSeats(app)) {
        return;
    }
    app::openScreen(app, kBattleScene);
    app::callEntry<app::NetCbtRejoin>(app, std::move(snapshot));
}

// A room whose battle has not begun, found from home (our choice): the room screen opens on the
// same team server, waiting in that room with its members.
void openWaitingRoom(App& app, const pb::TeamDTO& team)
{
    // Coming from home there are no screen arguments, so the address is rebuilt from the one the
    // connection holds. Address and mission row are both checked before anything is stored, so a
    // failure leaves the held team and the saved progress untouched.
    const auto& connection = app.longConnection();
    auto address = app::TeamServerAddress::fromPlatformReply(connection.g_accountIP(), connection.g_accountPort());
    const auto* row = ui::repository(app).find("Mission_group", static_cast<double>(team.instanceid()));
    if (!address || row == nullptr) {
        app::warning(app, "ReEnterTeam: no room to return to");
        return;
    }
    takeTeam(app, team);
    ui::saveMultiModelData(app, data::kMModelState, kInRoom);
    // Passing the team's id makes multiModelRoom_init choose joining over creating. The room then
    // logs in again: if the server still has the player in a team, ReEnterTeam redraws it; if not,
    // the 11 just saved sends the player back to the list.
    app::openScreen(app, kMultiModelRoomScene, MultiModelRoomArguments{*address, *row, team.id()});
}

// --- the long connection's handlers --------------------------------------------------------------

void onLoginGame(App& app, const pb::LoginGame_S2C_Msg& m)
{
    if (!m.has_retcode()) {
        app::warning(app, "LoginGame: no retCode");
        return;
    }
    if (m.retcode() != 1) {
        app::showRoomErrorTip(app, m.retcode());
        return;
    }
    app.longConnection().setAccountConnect(true);
    if (m.inteam()) {
        return; // ReEnterTeam follows
    }
    const long long saved = ui::loadMultiModelInteger(app, data::kMModelState);
    auto& room = multiModelRoom(app);
    if (running(app, "multiModelRoomScene")) {
        // A saved value other than 0 although the server knows no team means that the former room
        // is gone. The value is cleared, the connection closed and the list shown. With 0 this is
        // a fresh opening, and the room is created or joined below.
        if (saved != 0) {
            ui::saveMultiModelData(app, data::kMModelState, 0LL);
            closeConnection(app);
            backToList(app);
            return;
        }
        ui::saveMultiModelData(app, data::kMModelState, kInRoom);
        const long long code = room.missionRow ? static_cast<long long>(room.missionRow->numberOr("ID", 0)) : 0;
        room.curGroupGkID = code;
        app.debug().echo("multiModelRoom: mission " + std::to_string(code));
        if (room.create) {
            app::onLongConCreateTeamCallBack(app, code, std::nullopt);
        } else {
            app::onLongConJoinTeamCallBack(app, room.teamId.value_or(0));
        }
    } else if (running(app, "homeScene")) {
        tip(app, "挑战的关卡已结束", 1);
        ui::saveMultiModelData(app, data::kMModelState, 0LL);
        closeConnection(app);
    } else if (running(app, kBattleScene)) {
        // The server holds no team for this player any more, so the battle is told with neither a
        // snapshot nor a list of offline members.
        app::callEntry<app::NetCbtReEnter>(app, std::nullopt, std::vector<int>{});
    }
}

// Brings a returning player back to where the team stands now. The room, home and battle scenes
// each have their own branch; in any other scene only the connection mask is removed.
void onReEnterTeam(App& app, const pb::ReEnterTeam_S2C_Msg& m)
{
    app::delConnectionMask(app);
    const pb::TeamDTO& team = m.teamdto();
    const long long saved = ui::loadMultiModelInteger(app, data::kMModelState);
    // Position 0 stands for "no snapshot", whether the message lacks the scroll info or carries it
    // with a zero position.
    const int memberPosition = m.has_scrollinfodto() ? m.scrollinfodto().memberposition() : 0;
    std::optional<combat::ShotSnapshot> snapshot;
    if (memberPosition != 0) {
        snapshot = app::shotOf(m.scrollinfodto());
    }
    if (running(app, "multiModelRoomScene")) {
        setMission(app, team.instanceid());
        // The room is shown as waiting only if both sources agree that no battle runs. Saved 11
        // with status 2 goes on to the battle, and so does saved 21 with any status.
        if (saved != kInBattle && team.status() != kBattleStarted) {
            ui::saveMultiModelData(app, data::kMModelState, kInRoom);
            takeTeam(app, team);
            refreshRoomView(app);
            showRoomMission(app);
            tip(app, "返回您所在的房间", 2);
            return;
        }
        ui::saveMultiModelData(app, data::kMModelState, kInBattle);
        // Without a snapshot the battle begins through the usual loading scene; with one the
        // player goes straight into the running battle.
        if (memberPosition == 0) {
            takeTeam(app, team);
            if (assignRoomSeats(app)) {
                removePreStartOverlay(app);
                startTeamBattleLoading(app);
            }
        } else {
            rejoinBattle(app, team, snapshot);
        }
    } else if (running(app, "homeScene")) {
        setMission(app, team.instanceid());
        // From home the server's status alone decides and the saved value is not consulted:
        // anything but 2 reopens the waiting room.
        if (team.status() != kBattleStarted) {
            openWaitingRoom(app, team);
            return;
        }
        rejoinBattle(app, team, snapshot);
    } else if (running(app, kBattleScene)) {
        // The range takes 21 to 29 as "in battle". Saved 21 with a snapshot resumes from it and
        // names the dropped members; saved 0 re-enters with nothing; other combinations, such as
        // 21 without a snapshot, do nothing here.
        if (saved > 20 && saved < 30 && snapshot) {
            std::vector<int> offline;
            for (const auto& member : team.memberdto()) {
                if (member.status() == kMemberOffline) {
                    offline.push_back(member.position());
                }
            }
            app::callEntry<app::NetCbtReEnter>(app, snapshot, std::move(offline));
        } else if (saved == 0) {
            app::callEntry<app::NetCbtReEnter>(app, std::nullopt, std::vector<int>{});
        }
    }
}

void onJoinTeam(App& app, const pb::JoinTeam_S2C_Msg& m)
{
    if (m.retcode() == 1) {
        takeTeam(app, m.teamdto());
        // While the room's layer exists, the redraw also sorts the held members, so the seats
        // assigned next come from the sorted list.
        refreshRoomView(app);
        assignRoomSeats(app);
    } else if (m.retcode() == 0) {
        tip(app, "没有等待的队伍", 1);
        // The progress has to go back to 0 before the next room is opened. A leftover 11 would
        // make that room's login look like a return to an ended room and send the player back to
        // the list.
        ui::saveMultiModelData(app, data::kMModelState, 0LL);
        closeConnection(app);
        backToList(app);
    } else {
        app::showRoomErrorTip(app, m.retcode());
    }
}

// Serves both a member who left and one who was removed. The member is found by user id, because
// the held list gets sorted and an index would not stay valid. The loop ends right after the
// erase, which invalidates its iterators. An unknown id only causes a redraw.
void removeMember(App& app, const pb::MemberDTO& gone)
{
    auto& info = teamState(app).TeamInfo;
    if (!info) {
        return;
    }
    auto* members = info->mutable_memberdto();
    for (auto it = members->begin(); it != members->end(); ++it) {
        if (it->userid() == gone.userid()) {
            members->erase(it);
            break;
        }
    }
    refreshRoomView(app);
}

// Connects each server message to its effect on the held team. The handlers keep just the App
// pointer and look the state up on each call, so none of them holds on to a layer or team that may
// be replaced.
void registerHandlers(App& app)
{
    App* a = &app;
    auto& c = app.longConnection();
    c.onMessage<pb::InMaintenanceNotice_S2C_Msg>(
        [a](const pb::InMaintenanceNotice_S2C_Msg&) { tip(*a, "服务器维护中", 2); });
    c.onMessage<pb::LoginGame_S2C_Msg>([a](const pb::LoginGame_S2C_Msg& m) { onLoginGame(*a, m); });
    c.onMessage<pb::ReEnterTeam_S2C_Msg>([a](const pb::ReEnterTeam_S2C_Msg& m) { onReEnterTeam(*a, m); });
    c.onMessage<pb::CreateTeam_S2C_Msg>([a](const pb::CreateTeam_S2C_Msg& m) {
        if (m.retcode() == 1) {
            takeTeam(*a, m.teamdto());
            refreshRoomView(*a);
        } else {
            app::showRoomErrorTip(*a, m.retcode());
        }
    });
    c.onMessage<pb::ChangeCaptainNotice_S2C_Msg>([a](const pb::ChangeCaptainNotice_S2C_Msg& m) {
        if (auto& info = teamState(*a).TeamInfo) {
            info->set_captain(m.newcaptaindto().userid());
            refreshRoomView(*a);
        }
    });
    c.onMessage<pb::JoinTeam_S2C_Msg>([a](const pb::JoinTeam_S2C_Msg& m) { onJoinTeam(*a, m); });
    c.onMessage<pb::JoinTeamNotice_S2C_Msg>([a](const pb::JoinTeamNotice_S2C_Msg& m) {
        // A join notice changes the held team in place and is ignored when none is held. The seats
        // are assigned again because the battle's army depends on who is in the team.
        if (auto& info = teamState(*a).TeamInfo) {
            app::seatJoinedMember(*info, m.memberdto());
            refreshRoomView(*a);
            assignRoomSeats(*a);
        }
    });
    // The answers to leaving and starting matter only as errors: code 1 changes nothing here, and
    // a start arrives as a notice of its own. The lambda is captured by value because the handlers
    // outlive this function.
    const auto answered = [a](long long code) {
        if (code != 1) {
            app::showRoomErrorTip(*a, code);
        }
    };
    c.onMessage<pb::LeaveTeam_S2C_Msg>([answered](const pb::LeaveTeam_S2C_Msg& m) { answered(m.retcode()); });
    c.onMessage<pb::StartGame_S2C_Msg>([answered](const pb::StartGame_S2C_Msg& m) { answered(m.retcode()); });
    c.onMessage<pb::LeaveTeamNotice_S2C_Msg>(
        [a](const pb::LeaveTeamNotice_S2C_Msg& m) { removeMember(*a, m.memberdto()); });
    c.onMessage<pb::BeTickedNotice_S2C_Msg>(
        [a](const pb::BeTickedNotice_S2C_Msg& m) { removeMember(*a, m.memberdto()); });
    c.onMessage<pb::PreStartNotice_S2C_Msg>([a](const pb::PreStartNotice_S2C_Msg&) {
        // Saved at the countdown already, not first at the battle: if the connection drops now, a
        // re-entry in the room scene takes the battle path whatever status the team reports.
        ui::saveMultiModelData(*a, data::kMModelState, kInBattle);
        showPreStartOverlay(*a);
    });
    c.onMessage<pb::CancalStart_S2C_Msg>([a](const pb::CancalStart_S2C_Msg&) { removePreStartOverlay(*a); });
    c.onMessage<pb::AutoStartNotice_S2C_Msg>([a](const pb::AutoStartNotice_S2C_Msg& m) {
        // Unlike StartNotice below, an automatic start brings its own team and needs none held
        // before. The redraw shows the final members before the loading begins.
        takeTeam(*a, m.teamdto());
        refreshRoomView(*a);
        startFrom(*a, m.teamdto(), m.random());
    });
    c.onMessage<pb::StartNotice_S2C_Msg>([a](const pb::StartNotice_S2C_Msg& m) {
        if (!teamState(*a).TeamInfo) {
            a->debug().echo("StartNotice: no room is held; ignored");
            return;
        }
        startFrom(*a, m.teamdto(), m.random());
        auto& bars = a->state<ui::SharedBarsState>();
        // Either bar alone is enough to run the removal. Both references are cleared afterwards so
        // that the shared state does not go on pointing to removed bars.
        if (bars.TopTipsCCB || bars.DownMenuCCB) {
            app::removeTopDown(*a, bars.DownMenuCCB, bars.TopTipsCCB);
            bars.TopTipsCCB.reset();
            bars.DownMenuCCB.reset();
        }
    });
}

// --- the buttons -----------------------------------------------------------------------------

void closeExitPopup(App& app)
{
    if (auto popup = multiModelRoom(app).exitPopup.lock()) {
        popup->removeFromParent();
    }
    // Cleared explicitly because openExitPopup asks whether this reference has expired; if
    // something else still held the removed node, the popup could not be opened again.
    multiModelRoom(app).exitPopup.reset();
}

void confirmLeave(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    closeExitPopup(app);
    removePreStartOverlay(app);
    // The leave message has to go out before the connection is closed, since it travels over that
    // connection.
    app::onLongConLeaveTeamCallBack(app);
    closeConnection(app);
    ui::saveMultiModelData(app, data::kMModelState, 0LL);
    backToList(app);
}

} // namespace

MultiModelRoom& multiModelRoom(App& app)
{
    return app.state<MultiModelRoom>();
}

// The address is set before the login, which connects to it. Both the opening of the room and
// home, through the LoginLongConnect entry, come this way.
void loginLongConnect(App& app, const app::TeamServerAddress& address)
{
    auto& connection = app.longConnection();
    connection.SetAccountAddr(address);
    connection.LongConLogin(connection.dictionaries().c2s(app::kLoginGameName), false);
}

// Works out the battle seats from the held team. It returns false, with the army left as it was,
// when no team is held or the player is not among its members; callers that start a battle stop on
// that.
bool assignRoomSeats(App& app)
{
    auto& info = teamState(app).TeamInfo;
    if (!info) {
        return false;
    }
    auto seats = assignTeamSeats(*info, myUserId(app));
    if (!seats) {
        app::warning(app, "No me!");
        return false;
    }
    putSeats(app, *seats);
    return true;
}

// Redraws the whole room from the held team. The start overlay is removed first, even when there
// is no layer, so any change of members or captain also takes the countdown off the screen.
void refreshRoomView(App& app)
{
    removePreStartOverlay(app);
    auto& info = teamState(app).TeamInfo;
    auto layer = roomLayer(app);
    if (!layer) {
        return;
    }
    // Before the team server's answer every seat waits.
    if (info) {
        setText(app, *layer, kRoomNumber, ui::texts(app).textOrEmpty("multiModelRoom", 1) + std::to_string(info->id()));
        sortMembers(*info);
    }
    for (int i = 0; i < 4; ++i) {
        auto seat = app::layoutMember<host::Node>(app, *layer, kSeat[i]);
        if (!seat) {
            continue;
        }
        while (auto old = seat->getChildByTag(kSeatContentTag)) {
            old->removeFromParent();
        }
        // Seat i shows the member at place i of the sorted list. With two members, seats 1 and 2
        // are filled and seats 3 and 4 get null and wait; with no team held, all four wait.
        const pb::MemberDTO* member = info && i < info->memberdto_size() ? &info->memberdto(i) : nullptr;
        fillSeat(app, *seat, i + 1, member, info ? info->captain() : 0);
    }
}

void showPreStartOverlay(App& app)
{
    auto& room = multiModelRoom(app);
    auto scene = app.director().runningScene();
    auto layer = roomLayer(app);
    // Nothing is shown while the connection mask is up, and a second notice does not stack a
    // second effect on a living one.
    if (!scene || !layer || scene->getChildByTag(app::kConnectionMaskTag) || !room.preStartEffect.expired()) {
        return;
    }
    if (auto effect = app::buildLayout(app, std::string(kPreStartEffect))) {
        effect->root->setPosition(160, 240);
        layer->addChild(effect->root, kOverlayZ);
        if (effect->animationManager) {
            effect->animationManager->runAnimationsForSequenceNamed("Default Timeline");
        }
        room.preStartEffect = effect->root;
    }
    auto blocker = host::Layer::create();
    app::setModeView(app, *blocker);
    // The input blocker hangs on the scene while the effect hangs on the room's layer. Removing
    // one does not remove the other, so the room state keeps a reference to each.
    scene->addChild(blocker, kOverlayZ);
    room.preStartBlocker = blocker;
}

void removePreStartOverlay(App& app)
{
    auto& room = multiModelRoom(app);
    for (auto* weak : {&room.preStartEffect, &room.preStartBlocker}) {
        if (auto node = weak->lock()) {
            node->removeFromParent();
        }
        weak->reset();
    }
}

// Builds the loading scene, equips it and opens it. Background, loader and mission are all in
// place before openScreen, so the scene has what it needs when it starts.
void startTeamBattleLoading(App& app)
{
    ui::saveMultiModelData(app, data::kMModelState, kInBattle);
    app.modules().exec("combatProcedure"); // the battle's inputs the loading reads
    auto scene = app::createSceneNeeded(app, "LoadFlashScene");
    if (!scene) {
        app::warning(app, "multiModelRoom: the loading scene did not build");
        return;
    }
    if (auto layer = roomLayer(app)) {
        if (auto bg = app::layoutMember<host::Node>(app, *layer, kRoomBg)) {
            // The room's background moves over to the loading scene, so the picture stays the same
            // across the change. The local pointer keeps the node alive between leaving one parent
            // and joining the other; -100 puts it behind everything else there.
            bg->removeFromParent();
            scene->addChild(bg, -100);
        }
    }
    scene->setAttachment(app::kCreatedMark, true);
    auto loader = std::make_shared<app::LoadFlash>();
    loader->cbtBeginFucType = 1;
    scene->setAttachment(std::string(app::kLoadFlashAttachment), loader);
    auto& room = multiModelRoom(app);
    app.state<app::BattleInputs>().mission = {3, room.curGroupGkID};
    app::openScreen(app, "LoadFlashScene");
}

void openExitPopup(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& room = multiModelRoom(app);
    auto layer = roomLayer(app);
    // One popup at a time: another tap while it is open plays the sound and does nothing more.
    if (!layer || !room.exitPopup.expired()) {
        return;
    }
    auto built = app::buildLayout(app, std::string(kExitLayout));
    if (!built) {
        return;
    }
    auto popup = std::dynamic_pointer_cast<host::Layer>(built->root);
    if (popup) {
        app::setModeView(app, *popup);
    }
    layer->addChild(built->root, kPopupZ);
    room.exitPopup = built->root;
    if (auto panel = app::layoutMember<host::Node>(app, *built->root, kExitPanel)) {
        // The authored position is read before the panel is moved, because it is the target of the
        // animation: the panel starts at scale 0 on height 0 and reaches full size at its place in
        // 0.2 seconds.
        const host::Vec2 centre = panel->getPosition();
        panel->setScale(0);
        panel->setPosition(centre.x, 0);
        panel->runAction(
            host::Spawn::create(host::ScaleTo::create(kPopupSeconds, 1), host::MoveTo::create(kPopupSeconds, centre)));
    }
}

// Only asks the server to start; the battle begins when a start notice arrives. The button is
// disabled for a second so that quick taps do not send the request repeatedly.
void askStart(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (auto layer = roomLayer(app)) {
        ui::MenuItemDisableSec(app::layoutMember<host::MenuItem>(app, *layer, kStartButton).get(), kStartGuardSeconds);
    }
    app::onLongConStartGameCallBack(app);
}

void multiModelRoom_init(App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    auto& room = multiModelRoom(app);
    // The state is replaced as a whole so that nothing of a former room remains, and the layer is
    // stored after that because the drawing below finds it there.
    room = MultiModelRoom{};
    room.layer = layer;
    app.state<app::BattleInputs>().mission.activityAble = 3;
    auto args = app::takeScreenArguments(app, kMultiModelRoomScene);
    if (!args) {
        app::warning(app, "multiModelRoom: opened without a team server");
        return;
    }
    room.missionRow = args->missionRow;
    room.teamId = args->teamId;
    // The absence of a team id is the sole sign for creating a room. Home's way back passes an id
    // and therefore joins.
    room.create = !args->teamId;
    showRoomMission(app);
    refreshRoomView(app);
    const home::LineupFigures figures = home::lineupFigures(app);
    showPlayerPanel(app, *layer, teamPower(figures.hp, figures.attack, figures.speed));
    // The login comes last because its answer is handled from the room state: the mission row, the
    // team id and the create flag must be set by then.
    loginLongConnect(app, args->address);
}

// The connection module is needed first because handlers and a hook are put on it here, and the
// room state is made before any of them can run. Home reaches the login through the entry defined
// here without calling this screen's code directly.
void multiModelRoomModule(App& app)
{
    app.modules().need({"connection", "combatProcedure"}); // the battle inputs the room fills
    app.makeState<MultiModelRoom>();
    app::loadErrorCodeDes(app);
    registerHandlers(app);
    App* a = &app;
    app.entries().define<LoginLongConnect>(
        [a](const app::TeamServerAddress& address) { loginLongConnect(*a, address); });
    ui::setHandler(app, kExitHandler, [a](host::Node&) { openExitPopup(*a); });
    ui::setHandler(app, kStartHandler, [a](host::Node&) { askStart(*a); });
    ui::setHandler(app, kCancelHandler, [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kCancelSound);
        closeExitPopup(*a);
    });
    ui::setHandler(app, kConfirmHandler, [a](host::Node&) { confirmLeave(*a); });
    ui::setHandler(app, kAvatarHandler, [](host::Node&) {});
    // The team server went silent: the room is left as the leave button leaves it, but home.
    app.longConnection().hooks().leaveRoomHome = [a] {
        closeExitPopup(*a);
        removePreStartOverlay(*a);
        app::onLongConLeaveTeamCallBack(*a);
        closeConnection(*a);
        ui::saveMultiModelData(*a, data::kMModelState, 0LL);
        app::openScreen(*a, "homeScene");
    };
}

} // namespace team
