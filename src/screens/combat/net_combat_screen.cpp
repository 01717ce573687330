/*
 * Connects the battle procedure on this phone with the team server's long connection. The module
 * body defines the entries that start, rejoin or re-enter a team battle and registers the message
 * handlers and connection hooks. Starting a battle fills the procedure's callbacks, so that what
 * happens here leaves as messages, while messages from the server come back as calls on the
 * procedure. The message handlers and hooks look the battle up through runningTeamBattle when they
 * fire, because it may have ended since they were registered. The saved kMModelState goes along
 * with this: 21 from the start, 0 once the battle reports its end or an OfflineTip arrives.
 */
#include "screens/combat/net_combat_screen.h"

#include <cstdio>
#include <functional>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/error_hook.h"
#include "app/long_connection.h"
#include "app/open_screen.h"
#include "app/player_store_app.h"
#include "app/request.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "app/team_messages.h"
#include "app/team_mode_state.h"
#include "screens/combat/combat_entries.h"
#include "screens/combat/combat_screen.h"
#include "data/settings_keys.h"
#include "host/engine/audio.h"
#include "host/net/tcp_client.h"
#include "host/native/native_services.h"
#include "proto/team_msg.pb.h"
#include "ui/services_app.h"

namespace app {

namespace pb = com::vekt::velin::network::proto;

namespace {

constexpr long long kTeamBattleRunning = 21;
constexpr int kBattleSlot = 34;

// The player's figures after a battle found over on the team server (sent silently).
struct BattleGetInfo {
    // Built from the battle's slot, so the module body makes sure of that slot before it registers
    // the reply handler.
    static constexpr RequestCode code{kBattleSlot, 1};
    using Reply = data::StoreUpdate;
    GameCall call() const { return GameCall::of("Player", "getInfo"); }
};

// The room record's rewards by wave, as the battle drops them.
std::vector<combat::TeamBonus> bonusesOf(const pb::TeamDTO& team)
{
    // One entry per wave, in the record's order. A wave without rewards still gets its entry with
    // an empty list, so positions stay in step: three waves of which the second is bare give three
    // entries, not two.
    std::vector<combat::TeamBonus> out;
    for (const pb::TeamBonusDTO& wave : team.teambonusdto()) {
        combat::TeamBonus bonus;
        bonus.type = wave.type();
        for (const pb::MissionBonusDTO& reward : wave.missionbonusdto()) {
            bonus.rewards.push_back({reward.code(), reward.type()});
        }
        out.push_back(std::move(bonus));
    }
    return out;
}

// The victory's way out: the long connection closed, the battle released, the reward screen.
void toRewardScreen(App& app)
{
    App* a = &app;
    // Not inside the battle's own timeline callback: the release takes its action manager.
    app.director().scheduler().scheduleOnce(
        [a](double) {
            // The battle is looked up only when this callback fires, as it may be gone by then.
            // The release comes before the reward module runs and its screen opens.
            a->tcp().disconnect();
            if (combat::NetCbtProcedure* p = runningTeamBattle(*a)) {
                p->combatEndRelease();
            }
            a->modules().exec("multiModelReward");
            openScreen(*a, "multiModelRewardScene");
        },
        0);
}

// Narrows a seat to the battle's int and keeps an unset seat unset, so that "no seat" can't be
// mistaken for seat 0.
std::optional<int> seat(const std::optional<long long>& value)
{
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

// A debug run traces the team battle's state hash at the start of every turn, so that two
// members' logs show the first turn at which their phones part.
void traceTeamHashes(App& app, combat::NetCbtProcedure& p)
{
    App* a = &app;
    // Shared, so that copies of the callback keep one memory of the last state. It starts at -1,
    // the value also used while there is no record, so nothing is traced before a record exists.
    auto last = std::make_shared<int>(-1);
    // The callback is stored in p itself, which is why it may hold a reference to p.
    p.afterTick = [a, &p, last](long long tick) {
        const combat::CombatRecord* rec = p.record();
        const int state = rec != nullptr ? rec->combatState : -1;
        // Only a change into state 1 or 4 is traced, not every tick spent in it: the states 1, 1,
        // 4, 4 on four ticks give lines at the first and the third.
        if (state != *last && (state == 1 || state == 4)) {
            // The state as a whole, and without the ticks run (a phone that came back from the
            // background may have run other ticks to the same state).
            char hash[48];
            // Two hashes of 16 digits and the 9 characters between them make 41, which with the
            // terminator fits the 48 bytes.
            std::snprintf(hash, sizeof hash, "%016llx, shared %016llx",
                          static_cast<unsigned long long>(p.teamStateHash()),
                          static_cast<unsigned long long>(p.teamStateHash(false)));
            a->debug().echo("team battle tick " + std::to_string(tick) + (state == 1 ? " player" : " enemy") +
                            " turn, state " + hash);
            a->debug().echo("team battle parts: " + p.teamStateParts());
        }
        *last = state;
    };
    // What no message carries, as each shot fires: where two phones start one shot with it the
    // same, they must reach the next turn in the same state.
    p.onShotFired = [a, &p] {
        const combat::CombatRecord* rec = p.record();
        char line[120];
        // The fixed text and the hash take 67 characters and three ints at most 11 each, so the
        // line stays within 100 plus the terminator. The parts text has no fixed length and is
        // appended as a string outside the buffer.
        std::snprintf(line, sizeof line, "team battle shot in wave %d round %d ball %d, unshared %016llx (",
                      rec != nullptr ? rec->lastCombatTimes : 0, p.type5BossRound, p.nowAvailableTarget,
                      static_cast<unsigned long long>(p.unsharedStateHash()));
        a->debug().echo(line + p.unsharedStateParts() + ")");
    };
}

// Another member's shot. It has a handler of its own because the message must also carry its shot
// record; one without it is dropped with the same trace line as one that finds no battle.
void onScrollNotice(App& app, const pb::ScrollNotice_S2C_Msg& notice)
{
    combat::NetCbtProcedure* p = runningTeamBattle(app);
    if (p == nullptr || p->released() || !notice.has_scrollinfodto()) {
        app.debug().echo("ScrollNotice: no team battle runs");
        return;
    }
    p->scrollNotice(shotOf(notice.scrollinfodto()), false);
}

// A battle notice for the running team battle; without one it is dropped with a line.
template <class Msg>
void onBattleNotice(App& app, const char* name, std::function<void(combat::NetCbtProcedure&, const Msg&)> act)
{
    // The handler keeps the name as a bare pointer, so callers must pass a string literal or other
    // text that lasts as long as the registration. The message type has to be written out at the
    // call, since it can't be deduced from a lambda given for a std::function.
    App* a = &app;
    app.longConnection().onMessage<Msg>([a, name, act](const Msg& m) {
        // A battle left (released) takes no more notices: its units are gone.
        if (combat::NetCbtProcedure* p = runningTeamBattle(*a); p != nullptr && !p->released()) {
            act(*p, m);
        } else {
            a->debug().echo(std::string(name) + ": no team battle runs");
        }
    });
}

void registerBattleNotices(App& app)
{
    using P = combat::NetCbtProcedure;
    onBattleNotice<pb::Scroll_S2C_Msg>(app, "Scroll",
                                       [](P& p, const pb::Scroll_S2C_Msg& m) { p.scrollReply(m.retcode()); });
    onBattleNotice<pb::AutoScrollEnd_S2C_Msg>(
        app, "AutoScrollEnd", [](P& p, const pb::AutoScrollEnd_S2C_Msg& m) { p.checkNoticEnd(m.retcode()); });
    onBattleNotice<pb::NextMemberNotice_S2C_Msg>(app, "NextMemberNotice",
                                                 [](P& p, const pb::NextMemberNotice_S2C_Msg& m) {
                                                     p.nextMemberNotice(m.nextmemberposition(), m.nextcardposition());
                                                 });
    onBattleNotice<pb::OfflineNotice_S2C_Msg>(app, "OfflineNotice", [](P& p, const pb::OfflineNotice_S2C_Msg& m) {
        p.offlineNotice(m.memberdto().position(), m.memberdto().name());
    });
    onBattleNotice<pb::EndNotice_S2C_Msg>(app, "EndNotice", [](P& p, const pb::EndNotice_S2C_Msg& m) {
        // A missing result is passed on as empty rather than as the field's default, so the
        // procedure can tell "not stated" from a lost battle.
        p.endNotice(m.has_win() ? std::optional<bool>(m.win()) : std::nullopt, false);
    });
    onBattleNotice<pb::PushScreen_S2C_Msg>(
        app, "PushScreen", [](P& p, const pb::PushScreen_S2C_Msg& m) { p.pushScreenReply(m.retcode(), false); });
    onBattleNotice<pb::PushScreenNotice_S2C_Msg>(
        app, "PushScreenNotice",
        [](P& p, const pb::PushScreenNotice_S2C_Msg& m) { p.pushScreenNotice(m.sreenno(), false); });
    onBattleNotice<pb::AimNotice_S2C_Msg>(
        app, "AimNotice", [](P& p, const pb::AimNotice_S2C_Msg& m) { p.aimNotice(m.x(), m.y(), m.send(), false); });
    // The answer to an own aim message needs no action. With this handler it is still a known
    // message, and is traced when no battle runs.
    onBattleNotice<pb::Aim_S2C_Msg>(app, "Aim", [](P&, const pb::Aim_S2C_Msg&) {});
    App* a = &app;
    // Registered directly and not through onBattleNotice, because the saved state must go back to
    // 0 even when no battle is running.
    app.longConnection().onMessage<pb::OfflineTip_S2C_Msg>([a](const pb::OfflineTip_S2C_Msg&) {
        ui::saveMultiModelData(*a, data::kMModelState, 0);
        if (combat::NetCbtProcedure* p = runningTeamBattle(*a)) {
            p->offlineTip();
        }
    });
}

} // namespace

// Null both when there is no CombatAppState yet and when its globals hold no running team battle,
// so callers need just one test.
combat::NetCbtProcedure* runningTeamBattle(App& app)
{
    auto* state = app.findState<CombatAppState>();
    return state != nullptr ? combat::runningNetCbt(state->globals) : nullptr;
}

// Nothing is built here: startTeamBattle puts the battle on this scene.
void netCombatScene_init(App&, host::Scene&) {}

host::Status startTeamBattle(App& app, std::optional<combat::ShotSnapshot> rejoin)
{
    // Checked first, so that a missing scene returns before the saved state, the music or the
    // battle context is touched.
    host::ScenePtr scene = app.state<SceneTable>().scene("netCombatScene");
    if (!scene) {
        return host::fail("netCbtBegin: the team battle scene is not built");
    }
    // A team battle runs: the home screen offers re-entry while this is saved.
    ui::saveMultiModelData(app, data::kMModelState, kTeamBattleRunning);
    app.audio().pauseBackgroundMusic();
    combat::CombatContext& ctx = makeBattleContext(app);
    ctx.player.isautoFight = false; // a team battle has no automatic battle
    TeamModeState& team = app.state<TeamModeState>();
    combat::TeamBattleStart start;
    start.myPos1 = seat(team.myPos1);
    start.myPos2 = seat(team.myPos2);
    start.myIDPos = seat(team.myIDPos);
    start.rejoin = std::move(rejoin);
    // Passed by address, not copied: battle and team state then refer to one generator, and the
    // field must stay in place for as long as the battle uses it.
    start.netCRD = &team.netCRD;
    // Without a room record the bonus list stays empty and the battle starts all the same.
    if (team.TeamInfo) {
        start.bonuses = bonusesOf(*team.TeamInfo);
    }
    if (host::Status started = combat::netCbtBegin(ctx, *scene, start); !started.ok()) {
        return started;
    }
    // The lookup relies on netCbtBegin having registered the battle, so it must stay behind the
    // status check above. The callbacks that follow are set on a battle that has already begun.
    combat::NetCbtProcedure* p = runningTeamBattle(app);
    App* a = &app;
    p->sendShot = [a](const combat::ShotSnapshot& shot) {
        const pb::Scroll_C2S_Msg msg = scrollOf(shot);
        a->longConnection().sendInfoWithMSG(&msg, "Scroll");
    };
    p->sendAutoScrollEnd = [a](int memberPosition, int cardPosition) {
        pb::AutoScrollEnd_C2S_Msg msg;
        msg.set_cardposition(cardPosition);
        msg.set_memberposition(memberPosition);
        a->longConnection().sendInfoWithMSG(&msg, "AutoScrollEnd");
    };
    p->sendPushScreenMessage = [a](int wave) {
        pb::PushScreen_C2S_Msg msg;
        msg.set_sreenno(wave);
        a->longConnection().sendInfoWithMSG(&msg, "PushScreen");
    };
    // Goes through scrollOf like an ordinary shot and copies from its result, so that both
    // messages convert a snapshot in the same way. A change to that conversion reaches both.
    p->sendSynAutoScroll = [a](const combat::ShotSnapshot& shot) {
        const pb::Scroll_C2S_Msg scroll = scrollOf(shot);
        pb::SynAutoScroll_C2S_Msg msg;
        msg.set_ourhp(scroll.ourhp());
        msg.set_screenno(scroll.screenno());
        msg.set_bossround(scroll.bossround());
        *msg.mutable_postiondto() = scroll.postiondto();
        *msg.mutable_monsterdto() = scroll.monsterdto();
        a->longConnection().sendInfoWithMSG(&msg, "SynAutoScroll");
    };
    p->showTip = [a](const std::string& text) { showTips2(*a, text); };
    p->saveEnded = [a] { ui::saveMultiModelData(*a, data::kMModelState, 0); };
    p->toReward = [a] { toRewardScreen(*a); };
    p->dropTeamInfo = [a] { a->state<TeamModeState>().TeamInfo.reset(); };
    p->disconnect = [a] { a->tcp().disconnect(); };
    // The reply doesn't come back to this callback: the BattleGetInfo handler in the module body
    // merges it and ends the battle.
    p->requestPlayerInfo = [a] { send(*a, BattleGetInfo{}, {.silent = true}); };
    // The test for an empty scene matters: without it, two null pointers would compare equal and a
    // battle would seem to be on screen.
    p->battleSceneRunning = [a] {
        host::ScenePtr scene = a->state<SceneTable>().scene("netCombatScene");
        return scene && a->director().runningScene() == scene;
    };
    // A monotonic clock doesn't jump when the device's time is changed, so differences between two
    // readings can be relied on. The value is no time of day.
    p->hostMillis = [a] { return static_cast<long long>(a->native().clock().monotonicMilliseconds()); };
    p->sendAim = [a](int cardPosition, int x, int y, bool final) {
        pb::Aim_C2S_Msg msg;
        msg.set_cardposition(cardPosition);
        msg.set_x(x);
        msg.set_y(y);
        msg.set_send(final);
        a->longConnection().sendInfoWithMSG(&msg, "Aim");
    };
    traceTeamHashes(app, *p);
    return {};
}

void netCbtProcedureModule(App& app)
{
    app.modules().need({"combatProcedure", "connection"});
    App* a = &app;
    // The entry's flag is not used. A fresh start differs from a rejoin in its empty snapshot, and
    // in both a failure is shown as a warning instead of being returned to the caller.
    app.entries().define<NetCbtBegin>([a](bool) {
        if (host::Status started = startTeamBattle(*a, std::nullopt); !started.ok()) {
            warning(*a, started.error());
        }
    });
    app.entries().define<NetCbtRejoin>([a](std::optional<combat::ShotSnapshot> snapshot) {
        if (host::Status started = startTeamBattle(*a, std::move(snapshot)); !started.ok()) {
            warning(*a, started.error());
        }
    });
    // Unlike NetCbtRejoin, which builds the battle anew, this continues the one still in memory
    // and does nothing without one. A snapshot is checked against the battle before it is applied;
    // without a snapshot the procedure takes its own way back.
    app.entries().define<NetCbtReEnter>(
        [a](std::optional<combat::ShotSnapshot> snapshot, const std::vector<int>& offlineMembers) {
            combat::NetCbtProcedure* p = runningTeamBattle(*a);
            if (p == nullptr) {
                return;
            }
            if (snapshot) {
                p->checkSnapshot(*snapshot);
                p->reEnterScrollInfo(*snapshot, offlineMembers);
            } else {
                p->reEnterLoginGame();
            }
        });
    LongConnection& connection = app.longConnection();
    connection.onMessage<pb::ScrollNotice_S2C_Msg>([a](const pb::ScrollNotice_S2C_Msg& m) { onScrollNotice(*a, m); });
    registerBattleNotices(app);
    // A battle whose end state is set no longer counts as running, even while its procedure still
    // exists.
    connection.hooks().teamBattleRunning = [a] {
        const combat::NetCbtProcedure* p = runningTeamBattle(*a);
        return p != nullptr && !p->combatEndState;
    };
    connection.hooks().dealJueji = [a] {
        if (combat::NetCbtProcedure* p = runningTeamBattle(*a)) {
            p->dealJueji();
        }
    };
    // The team server went silent: the battle's own way out (connection closed, state 0, home).
    connection.hooks().leaveBattleHome = [a] {
        if (combat::NetCbtProcedure* p = runningTeamBattle(*a)) {
            p->doEnd();
        }
    };
    auto& fuc = app.state<SceneFuc>();
    fuc.ensureSlot(kBattleSlot);
    // The new figures are merged before the battle ends, so that whatever doEnd leads to already
    // finds them in the store.
    fuc.on<BattleGetInfo>([a](const data::StoreUpdate& update) {
        updateDataCache(*a, update);
        if (combat::NetCbtProcedure* p = runningTeamBattle(*a)) {
            p->doEnd();
        }
    });
}

} // namespace app
