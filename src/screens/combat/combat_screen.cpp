/*
 * Connects the battle to the application: the module start creates the shared state and registers
 * reply handlers, buttons and entry points, then the scene init builds a context from that state
 * and starts the battle with it. The battle calls back through hooks for sound, tips, screens and
 * requests. The finish reply updates stars, rewards and the player store before a result screen
 * opens. The module must have run before the scene init, which runs it itself when the state is
 * absent. Hooks and handlers look the running battle up when they fire, since it can end between
 * two calls.
 */
#include "screens/combat/combat_screen.h"

#include <array>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "screens/campaign/campaign_entries.h"
#include "app/core_globals.h"
#include "app/data_modules.h"
#include "app/error_hook.h"
#include "app/globals.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "app/script_run.h"
#include "app/entry_points.h"
#include "app/team_mode_state.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "combat/combat_begin.h"
#include "combat/combat_init.h"
#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "combat/tutorial_board.h"
#include "data/card_images.h"
#include "screens/combat/result_failure.h"
#include "screens/login/login_entries.h"
#include "screens/tutorial/tutorial_entries.h"
#include "ui/equipment_images.h"
#include "data/json_record.h"
#include "data/translate.h"
#include "data/view_trace.h"
#include "host/engine/actions.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "legacy/net/combat_mgr.h"
#include "host/engine/engine_services.h"
#include "host/engine/layout.h"
#include "ui/guide_step.h"
#include "ui/links.h"

namespace app {

namespace {

// Where the combat screen's guide-step updates are answered.
constexpr const char* kCombatKey = "combatScene";

// Null covers three cases: the module has not run, no battle record exists, or the record has no
// procedure. The pointer is borrowed from the record, so callers test it and do not keep it past
// the record's release.
combat::CombatProcedure* runningProcedure(App& app)
{
    auto* state = app.findState<CombatAppState>();
    if (state == nullptr || !state->globals.gCombat) {
        return nullptr;
    }
    return state->globals.gCombat->Procedure.get();
}

// A group and index without a path in the table are skipped silently, so a missing entry costs
// only the sound.
void playTable(App& app, const std::string& group, int index, bool music)
{
    auto path = app.state<Win01bData>().Music_Table.path(group, static_cast<std::size_t>(index));
    if (!path) {
        return;
    }
    if (music) {
        app.audio().playBackgroundMusic(*path, true);
    } else {
        app.audio().playEffect(*path);
    }
}

// Starts from the previous battle's facts, so a value the store does not hold, such as the
// speed-up level, carries over. Without player info the level, guide step and VIP level carry over
// as well.
combat::PlayerFacts playerFacts(App& app, const combat::PlayerFacts& before)
{
    const Win01bData& store = app.state<Win01bData>();
    combat::PlayerFacts facts = before;
    if (store.playerInfo) {
        facts.level = static_cast<int>(store.playerInfo->level);
        facts.guideStep = static_cast<int>(store.playerInfo->guideStep);
        // The same VIP level the VIP screen and the top bar show; without it the auto-fight and
        // speed-up gates treat every player as VIP 0.
        facts.vipLevel = static_cast<int>(store.playerInfo->vipLevel);
    }
    // Read from the store even without player info, which is why makeBattleContext writes the last
    // battle's choice back to the store before it calls this.
    facts.isautoFight = store.isautoFight;
    return facts;
}

// The tutorial's first two walls, on the running battle's field.
void placeFirstWalls(App& app, combat::CombatRecord* rec)
{
    auto* p = runningProcedure(app);
    // The walls need both the layer that shows them and the physics space that collides them, so
    // nothing is placed when either is absent.
    if (rec == nullptr || p == nullptr || !rec->gameLayer || !rec->tempPhySpace) {
        return;
    }
    combat::CombatInit init(*p);
    const std::pair<combat::TutorialWall*, host::Vec2> walls[] = {{&rec->yindao1, {170, 250}},
                                                                  {&rec->yindao2, {100, 280}}};
    // The slots run on in array order, yindao1 first. The counter advances even when a wall cannot
    // be built, so the second wall keeps its own slot.
    int slot = combat::CombatSlot::kFirstTutorialWall;
    for (const auto& [wall, at] : walls) {
        auto built = init.addWall(slot++, *rec->gameLayer, *rec->tempPhySpace, at.x, at.y);
        if (!built) {
            app.debug().echo("placeFirstWalls: " + built.error());
            // The failed wall's field in the record keeps its former value, and the next wall is
            // still tried.
            continue;
        }
        *wall = combat::TutorialWall{built->node, built->shape, built->body};
    }
}

// Can run twice on one record: the node pointer and the shape handle are cleared at the end, so a
// later pass does not detach or free them again. The map entries themselves stay.
void removeGuidedWalls(combat::CombatRecord* rec)
{
    if (rec == nullptr) {
        return;
    }
    for (auto& [slot, wall] : rec->isYindaoarmy) {
        (void)slot;
        // A handle can be valid in itself while its body is no longer in the space, so membership
        // is asked before the body is touched.
        if (rec->tempPhySpace && wall.body.valid() && rec->tempPhySpace->contains(wall.body)) {
            (void)rec->tempPhySpace->resetForces(wall.body);
        }
        if (wall.rootNode) {
            wall.rootNode->removeFromParent(true);
            wall.rootNode.reset();
        }
        if (rec->tempPhySpace && wall.shape.valid() && rec->tempPhySpace->contains(wall.shape)) {
            (void)rec->tempPhySpace->freeShape(wall.shape);
        }
        wall.shape = {};
    }
}

void endFirstBattle(App& app, combat::CombatRecord* rec)
{
    if (rec != nullptr) {
        // The cast gives null both for an absent game layer and for a node that is not a layer; in
        // either case there is no touch to turn off. This precedes the release, because the layer
        // is reached through the record.
        if (auto* field = dynamic_cast<host::Layer*>(rec->gameLayer.get())) {
            field->disableTouch();
        }
    }
    // The other moves find no record from now on; the hooks go with the next battle's.
    if (auto* state = app.findState<CombatAppState>()) {
        // The record may be gone after this call, so rec must not be used below it.
        state->globals.releaseGcombat();
    }
}

// What the guide's battle steps do to the battle; lent while a battle runs, taken back when it goes.
void lendGuideHooks(App& app, bool lend)
{
    // The guide's state is looked up and not created here: without a guide the battle simply runs
    // with no hooks lent.
    auto* guider = app.findState<tutorial::FreshGuiderState>();
    if (guider == nullptr) {
        return;
    }
    if (!lend) {
        // One assignment of an empty set drops all the hooks together, so the guide cannot call
        // into a battle that has ended.
        guider->battle = {};
        return;
    }
    // The hooks outlive this function, so they hold the App by pointer and fetch the record at
    // each call. One that fires between two battles finds null and does nothing.
    App* a = &app;
    auto record = [a]() -> combat::CombatRecord* {
        auto* state = a->findState<CombatAppState>();
        return state != nullptr ? state->globals.gCombat.get() : nullptr;
    };
    auto& hooks = guider->battle;
    // Pausing the scheduler target holds back only what is scheduled for the physics layer, so the
    // rest of the scene, such as the guide's own animation, is not stopped by it.
    hooks.pausePhysics = [a, record] {
        if (auto* rec = record(); rec != nullptr && rec->tempPhyLayer) {
            a->director().scheduler().pauseTarget(rec->tempPhyLayer.get());
        }
    };
    hooks.resumePhysics = [a, record] {
        if (auto* rec = record(); rec != nullptr && rec->tempPhyLayer) {
            a->director().scheduler().resumeTarget(rec->tempPhyLayer.get());
        }
    };
    hooks.continueTurn = [a] {
        if (auto* p = runningProcedure(*a)) {
            p->doAutoCombat(7);
        }
    };
    hooks.missionBoard = [a](const std::string& text) {
        if (auto* p = runningProcedure(*a)) {
            // The text goes to the child with tag 2 of the returned part; when no part comes back,
            // the text is dropped.
            if (host::NodePtr part = combat::createyindaoTagSpr(*p, 1)) {
                combat::setLabelText(part->getChildByTag(2).get(), text);
            }
        }
    };
    hooks.placeFirstWalls = [a, record] { placeFirstWalls(*a, record()); };
    hooks.removeGuidedWalls = [record] { removeGuidedWalls(record()); };
    hooks.setFirstYinDao = [record](int state) {
        if (auto* rec = record()) {
            rec->isFirstYinDao = state;
        }
    };
    hooks.setYindao = [record](int state) {
        if (auto* rec = record()) {
            rec->isYindao = state;
        }
    };
    hooks.endFirstBattle = [a, record] { endFirstBattle(*a, record()); };
    hooks.rootLayer = [record]() -> host::Node* {
        auto* rec = record();
        return rec != nullptr ? rec->rootLayer.get() : nullptr;
    };
    // The aim handler measures the hint's age on the battle's clock, not the wall clock.
    hooks.setClickTime = [a](double) {
        if (auto* state = a->findState<CombatAppState>()) {
            if (auto* p = runningProcedure(*a)) {
                // The cast comes before the division, so fractions of a second survive: 2500 ms
                // gives 2.5. The time passed in by the guide is ignored.
                state->globals.freshGuiderClickTime = static_cast<double>(p->clock().millis()) / 1000;
            }
        }
    };
}

combat::CombatHooks battleHooks(App& app)
{
    // The hooks are stored in the battle's context and run long after this function returns, so
    // they capture this pointer by value and not the local reference.
    App* a = &app;
    combat::CombatHooks hooks;
    hooks.echo = [a](const std::string& line) { a->debug().echo(line); };
    hooks.playEffect = [a](const std::string& file) { a->audio().playEffect(file); };
    hooks.playTableSound = [a](const std::string& group, int index) { playTable(*a, group, index, false); };
    hooks.getCardSpriteFrame = [a](const std::string& name, const std::string& kind) {
        return data::getCardSpriteFrame(a->engine().textures, name, kind, data::ViewTrace{});
    };
    hooks.showTips = [a](const std::string& text) { showTips(*a, nullptr, text); };
    hooks.translate = [a](const std::string& section, int index) {
        return a->state<data::TranslateTable>().textOrEmpty(section, static_cast<std::size_t>(index));
    };
    hooks.compose = [a](const std::string& section, int index, const std::vector<std::string>& figures) {
        // A text that cannot be composed becomes an empty string, so the battle needs no case for
        // a missing translation.
        return a->state<data::TranslateTable>().compose(section, static_cast<std::size_t>(index), figures).value_or("");
    };
    hooks.playMusic = [a](const std::string& file) { a->audio().playBackgroundMusic(file, true); };
    hooks.playTableMusic = [a](const std::string& group, int index) { playTable(*a, group, index, true); };
    hooks.isMusicPlaying = [a] { return a->audio().isBackgroundMusicPlaying(); };
    // The warning is written before the procedure is looked up, so the failed value is on record
    // even when no battle is left to end.
    hooks.protectionBroken = [a](const std::string& value) {
        warning(*a, "battle value " + value + " failed its check: the battle ends");
        if (auto* p = runningProcedure(*a)) {
            p->selfKicked();
        }
    };
    hooks.scriptError = [a](const std::string& message) { errorHook(*a, message); };
    hooks.sendResult = [a](const combat::CombatResult& result) { sendMissionResult(*a, result); };
    // The revive view inside the battle and the layout's button share one handler, so the price
    // check and the request are the same for both.
    hooks.reviveTapped = [a] { menuhomepageSelector07_12(*a); };
    hooks.switchScene = [a](const std::string& key) { openScreen(*a, key); };
    hooks.linkToPage = [a](int id) { ui::linkToPage(*a, id); };
    // ExactFit stretches the design size over the whole screen, so width and height may scale by
    // different factors.
    hooks.setDesignSize = [a](double w, double h) {
        a->director().setDesignResolutionSize({w, h}, host::ResolutionPolicy::ExactFit);
    };
    // The tracker is optional: without its state a failed mission goes unreported and the battle
    // carries on.
    hooks.missionFailed = [a](const std::string& reason) {
        if (auto* tracker = a->findState<AnalyticsTracker>()) {
            tracker->MissionFailed(*a, reason);
        }
    };
    hooks.missionCompleted = [a](const std::string&) {
        if (auto* tracker = a->findState<AnalyticsTracker>()) {
            tracker->MissionCompleted(*a);
        }
    };
    hooks.released = [a] {
        // The battle's random source is reused from one battle to the next and was given the
        // address of netCRD, so a pointer left here would reach the next battle.
        a->state<TeamModeState>().netCRD = nullptr;
        lendGuideHooks(*a, false);
    };
    hooks.freshGuider = [a](const std::string& step, host::Node* scene,
                            const std::string& guide) -> std::optional<bool> {
        if (a->findState<tutorial::FreshGuiderState>() == nullptr) {
            // An empty result says that there is no guide at all, which the battle can tell apart
            // from the guide's own true or false. checkFreshGuider below has no such third answer
            // and gives false.
            return std::nullopt;
        }
        return tutorial::freshGuider(*a, step, scene, guide);
    };
    hooks.checkFreshGuider = [a](const std::string& step) {
        return a->findState<tutorial::FreshGuiderState>() != nullptr && tutorial::checkFreshGuider(*a, step);
    };
    hooks.pauseMusic = [a] { a->audio().pauseBackgroundMusic(); };
    hooks.resumeMusic = [a] { a->audio().resumeBackgroundMusic(); };
    hooks.stopAllEffects = [a] { a->audio().stopAllEffects(); };
    hooks.updateGuideStep = [a](int step) { ui::updateGuideStep(*a, step, kCombatKey); };
    hooks.freshDataReset = [a] { a->state<CoreGlobals>().freshData.reset(true); };
    hooks.markGuideRequest = [a] {
        // The request is marked only while the running scene has a child with tag 88; without a
        // scene or that child the flag keeps its value.
        if (auto scene = a->director().runningScene(); scene && scene->getChildByTag(88)) {
            a->state<ReplyRouterState>().YDconnect = true;
        }
    };
    return hooks;
}

// The stars of a won stage into the cached stage list of its chapter.
void recordStars(App& app, long long code, int stars)
{
    // The chapter key is the stage code without its last two digits: 10203 % 100 is 3, and (10203
    // - 3) / 100 is 102, so the list is looked up under "102". A chapter that has no list yet
    // starts with an empty one.
    auto& group = app.state<CoreGlobals>().freshData.info22010[std::to_string((code - code % 100) / 100)];
    for (auto& entry : group) {
        if (entry.missionCode == code) {
            // The better result stays: one star in a replay of a three-star stage leaves three.
            entry.state = std::max<long long>(entry.state, stars);
            return;
        }
    }
    // A stage not yet in the list is added at its end with only the code and the stars filled in.
    data::StageRecord won;
    won.missionCode = code;
    won.state = stars;
    group.push_back(won);
}

// A missing guide step reads as 0, which matches none of the steps tested in these functions.
long long guideStepOf(App& app)
{
    return app.state<Win01bData>().guideStep().value_or(0);
}

void openResultScreen(App& app)
{
    App* a = &app;
    app.audio().pauseBackgroundMusic();
    // The switch runs as an action of the running scene and not inside the caller, so the reply
    // handler that asked for it can finish before its scene is replaced.
    app.director().runningScene()->runAction(host::CallFunc::create([a] {
        playTable(*a, "music", 8, true);
        // Set before a result screen opens, so that the screen is not built under the battle's own
        // design size.
        a->director().setDesignResolutionSize({320, 480}, host::ResolutionPolicy::ExactFit);
        const BattleInputs& inputs = a->state<BattleInputs>();
        if (inputs.preparationRecord != nullptr) {
            // A fight the campaign launched: its result screens read the campaign's own records.
            campaign::showFightResult(*a);
            return;
        }
        // With no supporters on offer there is no friend screen to choose, so the rewards open
        // directly.
        if (inputs.missionFriendCardInfo.empty()) {
            openScreen(*a, "rewardScene");
            return;
        }
        for (const auto& offer : inputs.missionFriendCardInfo) {
            // The first offer with the chosen supporter's id decides. With npcFlag false and
            // friendFlag true the result is "overScene"; either flag the other way gives
            // "overfriendScene".
            if (offer.friendId == inputs.support.friendId) {
                openScreen(*a, inputs.support.npcFlag || !offer.friendFlag ? "overfriendScene" : "overScene");
                return;
            }
        }
        // Reached when the chosen supporter is not among the offers.
        openScreen(*a, "overfriendScene");
    }));
}

// The family's mission info into the player store: the top campaign mission, the elite records,
// the activity records. A value of another shape changes nothing.
void storeMissionInfo(App& app, combat::MissionFamily family, const MissionFinishResult& reply)
{
    Win01bData& store = app.state<Win01bData>();
    auto& progress = campaign::campaignProgress(app);
    switch (family) {
    case combat::MissionFamily::Elite:
        if (reply.missionEssenceInfo.value) {
            // The records are replaced as a whole, so a mission absent from the reply disappears
            // here. If a code comes twice, the later entry wins.
            progress.missionEssenceInfo.clear();
            for (const auto& e : *reply.missionEssenceInfo.value) {
                progress.missionEssenceInfo[e.code] = e;
            }
        }
        return;
    case combat::MissionFamily::Activity:
        if (reply.missionActivityInfo.value) {
            campaign::handover(app).missionActivityInfo = *reply.missionActivityInfo.value;
        }
        return;
    case combat::MissionFamily::Campaign:
        // A value that is absent or could not be read leaves the stored mission info as it was,
        // the same rule as in the two cases above.
        if (reply.missionInfo.value) {
            store.missionInfo = *reply.missionInfo.value;
        }
        return;
    default:
        return;
    }
}

// The order matters in this handler: the old figures are saved first, then the reply changes the
// store, and only after that may a result screen open and read both.
void onMissionFinish(App& app, const MissionFinishReply& reply)
{
    missionResultConfirmed(app);
    BattleInputs& inputs = app.state<BattleInputs>();
    // The stage comes from the inputs the fight was started with, as this handler does not take it
    // from the reply.
    const long long code = inputs.mission.curGkID;
    recordStars(app, code, inputs.prep().combatStar);
    if (guideStepOf(app) == 11) {
        ui::updateGuideStep(app, 12, kCombatKey);
    }
    Win01bData& store = app.state<Win01bData>();
    auto& progress = campaign::campaignProgress(app);
    if (store.playerInfo && store.playerInfo->level == 4 && guideStepOf(app) == 12) {
        ui::updateGuideStep(app, 13, kCombatKey);
    }
    // The clock belongs to the stage list, so it is stopped only when that list's state exists; a
    // battle begun without it has no clock.
    if (app.findState<campaign::Gui04Table>() != nullptr) {
        campaign::stopFightClock(app);
    }
    if (auto* p = runningProcedure(app)) {
        p->combatEndRelease();
    }
    // The figures from before the reply, for the result screens' before and after.
    BattleResults& results = app.state<BattleResults>();
    // These copies must precede updateDataCache below. After it the store holds the new values,
    // and the result screens would find no difference between before and after. Without player
    // info the progress keeps its former figures, and those are copied on to the results.
    if (store.playerInfo) {
        progress.NowExp = store.playerInfo->exp;
        progress.NowLevel = store.playerInfo->level;
        progress.NowPower = store.playerInfo->power;
    }
    results.NowExp = progress.NowExp;
    results.NowLevel = progress.NowLevel;
    results.NowPower = progress.NowPower;
    const combat::MissionFamily family = inputs.mission.family();
    const MissionFinishResult& fields = reply.fields;
    // One of three reply fields is used: activity and elite missions have their own, and any other
    // family falls back to the campaign's.
    const auto& bonus = family == combat::MissionFamily::Activity ? fields.missionActivityEndBonusInfo
                        : family == combat::MissionFamily::Elite  ? fields.missionEssenceEndBonusInfo
                                                                  : fields.missionEndBonusInfo;
    // A reply without this bonus gives an empty list, so rewards of the last battle do not linger.
    results.missionEndBonusInfo = bonus.value.value_or(FlatRewards{});
    // The progress keeps the end rewards as the result screens read them: reward entries.
    progress.missionEndBonusInfo = nlohmann::json::array();
    for (const auto& r : results.missionEndBonusInfo) {
        // An empty entry is kept as JSON null, so both lists have the same length and the same
        // positions.
        progress.missionEndBonusInfo.push_back(r ? data::toJson(*r) : nlohmann::json());
    }
    storeMissionInfo(app, family, fields);
    if (inputs.preparationRecord != nullptr) {
        // The end bonus joins the fight's tally that the result screens count up.
        if (bonus.value) {
            getMissionBonusInfo(campaign::gui06Table(app), *bonus.value);
        } else if (bonus.error) {
            // Only a bonus that carries an error is reported; one with neither value nor error
            // passes silently. In both cases the rest of the reply is still applied.
            warning(app, "reply 7001: the end bonus is not a reward list");
        }
    }
    updateDataCache(app, reply.update);
    // The chapter number is optional in the reply, and the former one stays when it is absent.
    if (fields.missionChapNum) {
        results.missionChapNum = fields.missionChapNum;
        progress.missionChapNum = *fields.missionChapNum;
    }
    // Raised only after the store has been updated, because scriptBattleOutcome takes a count
    // above 0 as the sign that the player's new figures can be read.
    results.replies += 1;
    // At step 5 the handler ends without a result screen: onCombatGuideStep opens
    // "overfriendScene" once the step reads 6, and opening one here as well would switch scenes
    // twice. Step 8 below has no such follow-up and goes on to the result.
    if (guideStepOf(app) == 5) {
        ui::updateGuideStep(app, 6, kCombatKey);
        return;
    }
    if (guideStepOf(app) == 8) {
        ui::updateGuideStep(app, 9, kCombatKey);
    }
    openResultScreen(app);
}

void onRevive(App& app, const data::StoreUpdate& update)
{
    // The store takes the reply first, so the figures are current when the battle resumes.
    updateDataCache(app, update);
    if (auto* p = runningProcedure(app)) {
        p->reviveSucceeded();
    }
    // A success is reported only for a request still marked as pending by
    // menuhomepageSelector07_12.
    if (auto* tracker = app.findState<AnalyticsTracker>();
        tracker != nullptr && app.state<CombatAppState>().reviveAnalyticsPending) {
        tracker->ItemSuc(app);
    }
    // Cleared even when there is no tracker, so an old request cannot be counted with a later
    // reply.
    app.state<CombatAppState>().reviveAnalyticsPending = false;
}

void onCombatGuideStep(App& app, const data::StoreUpdate& update)
{
    updateDataCache(app, update);
    // Tested after the update, since the new step may arrive with this very reply. Any other step
    // leaves the screen as it is, but the music below changes for all of them.
    if (guideStepOf(app) == 6) {
        app.director().setDesignResolutionSize({320, 480}, host::ResolutionPolicy::ExactFit);
        openScreen(app, "overfriendScene");
    }
    app.audio().pauseBackgroundMusic();
    playTable(app, "music", 8, true);
}

void onTutorialResultFailure(App& app)
{
    // These pairs are the moves a successful finish makes, so a failed one does not hold the guide
    // back. No target (12, 6, 9) is the start of another pair, so one failure advances the guide
    // by one pair at most.
    for (const auto& [from, to] : {std::pair{11, 12}, std::pair{5, 6}, std::pair{8, 9}}) {
        if (guideStepOf(app) == from) {
            ui::updateGuideStep(app, to, kCombatKey);
            openScreen(app, "homeScene");
        }
    }
    app.audio().pauseBackgroundMusic();
    playTable(app, "music", 8, true);
}

// The stage list's entry of a campaign stage (22001), sent by the scripted battle in its place.
struct ScriptedMissionEnter {
    static constexpr RequestCode code{22, 1};
    struct Reply {
        static constexpr std::string_view kJsonName = "missionEnter";
        std::string missionFightKey;
        nlohmann::json extra = nlohmann::json::object();
        template <class Self, class V>
        static void visit(Self& s, V& v)
        {
            v.require("missionFightKey");
            v("missionFightKey", s.missionFightKey);
        }
    };
    long long missionCode = 0;
    GameCall call() const { return GameCall::of("Mission", "enter", Params().number("missionCode", missionCode)); }
};

// A battle of a campaign mission, with automatic shots or by hand, for scripted runs: the player's line-up
// "a" (the sample cards when the store holds none), entered as the stage list enters it.
void setAutoShots(App& app, bool automatic)
{
    // The choice goes to the store and to the current context. With the store alone,
    // makeBattleContext would overwrite it with the old context's value before the next battle.
    app.state<Win01bData>().isautoFight = automatic;
    if (auto* state = app.findState<CombatAppState>(); state != nullptr && state->context) {
        state->context->player.isautoFight = automatic;
    }
}

void scriptBattle(App& app, long long mission, bool automatic)
{
    // Much of what follows clears leftovers: supporters, tally, results and line-up of an earlier
    // fight would otherwise shape this one or its result screens.
    BattleInputs& inputs = app.state<BattleInputs>();
    inputs.mission = {0, mission};
    // Entered as a campaign stage without supporters: the campaign's records carry the fight, so
    // that its result screens show this fight.
    auto& globals = campaign::globals(app);
    globals.activityAble = 0;
    globals.curGkID = mission;
    globals.curSweepType = 0;
    auto& tally = campaign::gui06Table(app);
    tally = Gui06Table{};
    tally.index = 1;
    // The pointer refers to App state and not to a local, so it stays good after this function
    // returns. Being set, it also makes openResultScreen take the campaign's path and
    // onMissionFinish add the end bonus to this tally.
    inputs.preparationRecord = &tally;
    inputs.lineupChoice.rank = "a";
    inputs.support = {};
    inputs.support.npcFlag = true;
    auto& fight = campaign::handover(app);
    fight.gui05Data = {};
    fight.gui05Data.npcFlag = true;
    fight.gui05Data.friendId = "0";
    inputs.missionFriendCardInfo.clear();
    campaign::campaignProgress(app).missionFriendCardInfo.clear();
    // Back to 0, or scriptBattleOutcome would report the previous win as this battle's outcome.
    app.state<BattleResults>().replies = 0;
    auto& lineup = inputs.army.ranks[0];
    lineup.clear();
    Win01bData& store = app.state<Win01bData>();
    if (auto it = store.TempplayerHoldFateCardInfo.find("a"); it != store.TempplayerHoldFateCardInfo.end()) {
        for (const data::LineupCard& held : it->second) {
            combat::LineupCard card = combat::battleCardOf(held);
            // A card stored without a position takes the next place: with two cards already in the
            // line-up it gets 2 + 1 = 3.
            card.position = static_cast<int>(held.position.value_or(static_cast<long long>(lineup.size()) + 1));
            lineup.push_back(card);
        }
    }
    if (lineup.empty()) {
        const auto& repo = app.state<RepositoryState>().repository;
        for (long long code : {4004001LL, 4004101LL}) {
            // A sample code missing from the table is skipped. As the position follows the
            // line-up's size, the next card then moves up and leaves no gap.
            if (const data::Record* row = repo.find("Card", static_cast<double>(code))) {
                combat::LineupCard card;
                card.cardCode = code;
                card.position = static_cast<int>(lineup.size()) + 1;
                card.hp = row->numberOr("baseHp", 0);
                card.attack = row->numberOr("baseAttack", 0);
                card.speed = row->numberOr("baseSpeed", 0);
                lineup.push_back(card);
            }
        }
    }
    setAutoShots(app, automatic);
    App* a = &app;
    app.state<SceneTable>().set("stageScene", app.director().runningScene());
    // The handler is registered before the request is sent, so the reply finds it. The loading
    // scene opens only from the reply, because the fight key has to be in the preparation record
    // before the battle starts.
    app.state<SceneFuc>().on<ScriptedMissionEnter>([a](const ScriptedMissionEnter::Reply& reply) {
        a->state<BattleInputs>().prep().missionFightKey = reply.missionFightKey;
        openScreen(*a, "LoadFlashScene");
    });
    send(app, ScriptedMissionEnter{mission});
}

// The script's wait-turn: whether a team or arena battle is fought and this phone's ball is up.
int scriptTurnUp(App& app)
{
    const auto* state = app.findState<CombatAppState>();
    // The conditional yields its own copy of the owning pointer, and the reference extends that
    // copy's life, so the record stays alive until this function returns.
    const auto& record = state != nullptr ? state->globals.gCombat : nullptr;
    // The answer -1 means that there is no such battle to wait for: no record, one with combatType
    // 1, or a procedure that is absent or already released.
    if (!record || record->combatType == 1 || !record->Procedure || record->Procedure->released()) {
        return -1;
    }
    combat::CombatProcedure& p = *record->Procedure;
    const combat::CombatRecord* rec = p.record();
    // State 1 is the player's turn, as in traceTurnHashes. The touch is asked for separately,
    // because the turn can have begun while a shot is still held back; that case gives 0.
    return rec != nullptr && rec->combatState == 1 && p.touchAllowed() ? 1 : 0;
}

// Pulled 120 points away from the target, from the middle of the battle's screen: the boss in slot
// 12 (the first enemy placed when a stage has none there), or the partner ball the guided stage
// marks (slot 3; slot 2 when slot 3 is the shooter).
std::optional<std::array<double, 4>> scriptAimAt(App& app, gamescript::AimTarget target)
{
    const auto* state = app.findState<CombatAppState>();
    const auto& record = state != nullptr ? state->globals.gCombat : nullptr;
    // The opposite test to scriptTurnUp: only combatType 1 is aimed here, and any other battle
    // gives no aim.
    if (!record || record->combatType != 1 || !record->Procedure || record->Procedure->released()) {
        return std::nullopt;
    }
    combat::CombatProcedure& p = *record->Procedure;
    const combat::CombatRecord* rec = p.record();
    // A drag the tutorial's hint still holds back would not shoot.
    if (rec == nullptr || rec->combatState != 1 || !p.touchAllowed() || p.hintHoldsAim()) {
        return std::nullopt;
    }
    // A unit counts as placed only when its node has a parent, because the positions below are
    // read from that parent.
    const auto placed = [&](int slot) -> const combat::CombatUnit* {
        const combat::CombatUnit* u = record->unit(slot);
        return u != nullptr && u->rootNode && u->rootNode->getParent() != nullptr ? u : nullptr;
    };
    const combat::CombatUnit* shooter = placed(p.nowAvailableTarget);
    const combat::CombatUnit* aimed = nullptr;
    if (target == gamescript::AimTarget::Partner) {
        // The shooter cannot be its own partner, so slot 2 stands in when slot 3 has the turn.
        aimed = placed(p.nowAvailableTarget == 3 ? 2 : 3);
    } else {
        for (const int slot : {12, 11, 13, 14, 15, 16, 17, 18, 19}) {
            if ((aimed = placed(slot)) != nullptr) {
                break;
            }
        }
    }
    if (shooter == nullptr || aimed == nullptr) {
        return std::nullopt;
    }
    const host::Vec2 from = shooter->rootNode->getParent()->getPosition();
    const host::Vec2 to = aimed->rootNode->getParent()->getPosition();
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // Kept at 1 or more, so two balls on the same spot do not lead to a division by zero.
    const double d = std::max(1.0, std::hypot(dx, dy));
    // The first pair is where the drag starts, the second where it ends. For a target 30 right and
    // 40 up, d is 50, so the end is 320 - 120 * 30 / 50 = 248 and 300 - 120 * 40 / 50 = 204:
    // opposite to the target and 120 away.
    return std::array<double, 4>{320, 300, 320 - 120 * dx / d, 300 - 120 * dy / d};
}

std::string scriptBattleOutcome(App& app)
{
    const BattleResults& results = app.state<BattleResults>();
    const Win01bData& store = app.state<Win01bData>();
    // A win counts only once the server's reply has been applied, not when the last enemy falls.
    if (results.replies > 0) {
        return "won with " + std::to_string(app.state<BattleInputs>().prep().combatStar) +
               " stars; the result reply is in the player store (exp " +
               std::to_string(store.playerInfo ? store.playerInfo->exp : 0) + ", before " +
               std::to_string(results.NowExp) + ")";
    }
    const auto& globals = app.state<CombatAppState>().globals;
    if (globals.gCombat && globals.gCombat->Procedure && globals.gCombat->Procedure->deadModel) {
        return "lost: the revive view is open";
    }
    // An empty text means that the battle is not decided yet, so the script can ask again.
    return {};
}

} // namespace

CombatAppState::CombatAppState(App& app) : binder(app) {}

GameCall MissionFinish::call() const
{
    Params params;
    params.number("missionCode", result.missionCode);
    // The parameter changes its type with the case: the supporter's id goes as text, while no
    // supporter goes as the number 0.
    if (result.friendId) {
        params.text("friendId", *result.friendId);
    } else {
        params.number("friendId", 0LL);
    }
    params.number("costTime", result.costTime);
    params.text("rank", result.rank);
    // Without a star count the parameter is left out altogether and not sent as 0.
    if (result.star) {
        params.number("star", static_cast<long long>(*result.star));
    }
    params.text("missionFightKey", result.missionFightKey);
    // The method name comes with the result, so this one request type can serve different finish
    // calls.
    return GameCall::of("Mission", result.method, std::move(params));
}

// Builds a fresh context for each battle from the inputs filled beforehand. The returned reference
// belongs to CombatAppState and holds until a later call replaces or retires the context.
combat::CombatContext& makeBattleContext(App& app)
{
    CombatAppState& state = app.state<CombatAppState>();
    BattleInputs& inputs = app.state<BattleInputs>();
    combat::PlayerFacts before;
    if (state.context) {
        before = state.context->player; // the speed-up level of the last battle
        // The player may have switched automatic shots during the last battle. The switch is
        // written back here because playerFacts below reads it from the store.
        app.state<Win01bData>().isautoFight = state.context->player.isautoFight;
    }
    // Made once and then shared by later battles. It receives the address of the netCRD pointer
    // and not its present value, so a generator set or removed later can take effect.
    if (!state.random) {
        state.random =
            std::make_unique<combat::BattleRandom>(app.state<CoreGlobals>().random, &app.state<TeamModeState>().netCRD);
    }
    // The battle's procedure holds its context by reference, and its timers run on: a context
    // the running battle still uses is kept until the battle lets go of it, never freed under it.
    const auto inUse = [&state](const combat::CombatContext* held) {
        // Compares addresses: a context is in use only while the current record's procedure refers
        // to that very object.
        const auto& rec = state.globals.gCombat;
        return rec && rec->Procedure && &rec->Procedure->context() == held;
    };
    // Contexts retired earlier are freed here once their battle has let go, so the list does not
    // grow from battle to battle.
    std::erase_if(state.retired, [&inUse](const auto& held) { return !inUse(held.get()); });
    if (state.context && inUse(state.context.get())) {
        // Only the owning pointer moves into the list. The context keeps its address, so the
        // procedure's reference stays good.
        state.retired.push_back(std::move(state.context));
    }
    state.context = std::make_unique<combat::CombatContext>(
        combat::CombatContext{app.state<RepositoryState>().repository, app.director(), app.engine(), app.layouts(),
                              state.binder, *state.random, state.globals});
    combat::CombatContext& ctx = *state.context;
    ctx.hooks = battleHooks(app);
    ctx.player = playerFacts(app, before);
    ctx.mission = inputs.mission;
    // The line-up, choice, support and preparation are lent by address, so they must live in App
    // state for the whole battle, and changes made to them meanwhile are visible to it.
    ctx.army = &inputs.army;
    ctx.lineupChoice = &inputs.lineupChoice;
    ctx.support = &inputs.support;
    ctx.preparation = &inputs.prep();
    // The stage list's clock, the one its ticker advances; without the stage list no clock runs.
    auto* stageList = app.findState<campaign::Gui04Table>();
    ctx.fightClock = stageList != nullptr ? &stageList->clock : nullptr;
    return ctx;
}

// A debug run traces the battle's state hash at the start of every turn: two runs (or two peers)
// that part show it at the first turn they differ.
void traceTurnHashes(App& app)
{
    combat::CombatProcedure* p = runningProcedure(app);
    if (p == nullptr) {
        return;
    }
    App* a = &app;
    // Shared, so copies of the callback go on with the same last state. It starts at -1, the value
    // that also stands for an absent record.
    auto last = std::make_shared<int>(-1);
    // The callback is stored in the procedure it points to, so the captured pointer is not called
    // after that procedure is gone.
    p->afterTick = [a, p, last](long long tick) {
        const combat::CombatRecord* rec = p->record();
        const int state = rec != nullptr ? rec->combatState : -1;
        // Prints only on the tick that enters state 1 or 4; a turn that stays in state 1 for 300
        // ticks gives one line.
        if (state != *last && (state == 1 || state == 4)) {
            // Sixteen hex digits of a 64-bit hash and the closing zero.
            char hash[17];
            std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(p->stateHash()));
            a->debug().echo("battle tick " + std::to_string(tick) + (state == 1 ? " player" : " enemy") +
                            " turn, state " + hash);
        }
        *last = state;
    };
}

void combatScene_init(App& app, host::Scene& scene)
{
    if (app.findState<CombatAppState>() == nullptr) {
        app.modules().exec("combatProcedure"); // the intro's battle comes before the deferred list
    }
    combat::CombatContext& ctx = makeBattleContext(app);
    BattleInputs& inputs = app.state<BattleInputs>();
    const bool first = inputs.firstTutorial;
    // Cleared as soon as it is read, so the flag serves one battle only, even if the start below
    // fails.
    inputs.firstTutorial = false;
    if (const auto* login = app.findState<LoginGlobals>()) {
        // Set on the new context after the build and before combatBegin, so the battle starts with
        // it. Without a login state the value carried over remains.
        ctx.player.loginCardCode = login->loginCardCode;
    }
    // Lent before the battle begins, so guide steps raised during its start already find the hooks
    // in place.
    lendGuideHooks(app, true);
    const host::Status started = combat::combatBegin(ctx, scene, "UI_ZD01", false, inputs.isYindao, first);
    if (!started.ok()) {
        warning(app, started.error());
        return;
    }
    // Must follow a successful start, as the trace attaches itself to the running procedure.
    if (app.options().debug != 0) {
        traceTurnHashes(app);
    }
}

void menuhomepageSelector07_12(App& app)
{
    const Win01bData& store = app.state<Win01bData>();
    // Gold equal to the price is enough. Nothing is deducted here: the new amount comes with the
    // reply, which onRevive puts into the store.
    if (store.playerInfo && store.playerInfo->gold >= kRevivePrice) {
        send(app, MissionRevive{app.state<BattleInputs>().mission.curGkID});
        if (auto* tracker = app.findState<AnalyticsTracker>()) {
            tracker->ItemReq(app.state<data::TranslateTable>().textOrEmpty("combat", 3), 1, kRevivePrice);
        }
        // Lets onRevive match the coming reply to this request when it reports the purchase.
        app.state<CombatAppState>().reviveAnalyticsPending = true;
        return;
    }
    // Shown for too little gold and also when no player info is loaded.
    showTips(app, nullptr, app.state<data::TranslateTable>().textOrEmpty("combat", 11));
}

void menuhomepageSelector07_15(App& app)
{
    // A tap that comes after the battle has ended finds no procedure and does nothing.
    if (auto* p = runningProcedure(app)) {
        p->giveUp();
    }
}

void combatProcedureModule(App& app)
{
    // The battle reads and writes the campaign's mission, tally and hand-over.
    app.modules().need({campaign::kCampaignStateModule});
    // The three states are created before anything is registered, because the handlers below ask
    // for them without checking that they exist.
    app.makeState<BattleInputs>();
    app.makeState<BattleResults>();
    app.makeState<CombatAppState>(app);
    CombatAppState& state = app.state<CombatAppState>();
    App* a = &app;
    auto& fuc = app.state<SceneFuc>();
    fuc.ensureSlot(7);
    fuc.on<MissionFinish>([a](const MissionFinishReply& reply) { onMissionFinish(*a, reply); });
    fuc.on<MissionRevive>([a](const data::StoreUpdate& update) { onRevive(*a, update); });
    fuc.on<CombatGuideStep>([a](const data::StoreUpdate& update) { onCombatGuideStep(*a, update); });
    fuc.onTutorialFailure(7, [a](const ErrorReply&) { onTutorialResultFailure(*a); });
    resultFailureModule(app);

    auto& handlers = app.handlers();
    combat::registerUltimateButtons(handlers, state.globals, false);
    // Points into the App's own state and not to a local, so the handlers registered here may keep
    // it.
    combat::CombatGlobals* g = &state.globals;
    handlers.set("TT_Test05", [g](host::Node& sender) { combat::TT_Test05(*g, &sender); });
    handlers.set("TTmenumailPageSelectorTarget", [g](host::Node& sender) {
        // The button can be tapped with no battle running, so both the record and its procedure
        // are tested before use.
        if (g->gCombat && g->gCombat->Procedure) {
            combat::TTmenumailPageSelectorTarget(*g->gCombat->Procedure, sender);
        }
    });
    // The battle's layout cache, which screens that build many rows of one layout use too.
    app.entries().define<CachedLayoutNode>([a, g](const std::string& layout) {
        // A new binder is made for each call, since the declared handlers depend on the layout;
        // only the parsed layout is shared through the cache.
        GameLayoutBinder binder(*a, declaredHandlers(layout));
        host::NodePtr node =
            combat::getCCBINode(combat::LayoutCacheReach{g->nodeDataTable, a->layouts(), binder,
                                                         [a](const std::string& line) { a->debug().echo(line); }},
                                layout);
        // Comes after the build, when the binder has met the layout's handlers and there is
        // something to report.
        reportBinding(*a, layout, binder);
        return node;
    });
    app.entries().define<ClearNodeDataTable>([g] { return combat::clearNodeDataTable(*g); });
    app.entries().define<ReleaseGcombat>([g] { g->releaseGcombat(); });
    app.entries().define<gamescript::ScriptBattle>(
        [a](long long mission, bool automatic) { scriptBattle(*a, mission, automatic); });
    app.entries().define<gamescript::ScriptBattleOutcome>([a] { return scriptBattleOutcome(*a); });
    app.entries().define<gamescript::ScriptAutoShots>([a](bool on) { setAutoShots(*a, on); });
    app.entries().define<gamescript::ScriptTurnUp>([a] { return scriptTurnUp(*a); });
    app.entries().define<gamescript::ScriptAimAt>(
        [a](gamescript::AimTarget target) { return scriptAimAt(*a, target); });
    handlers.set("menuhomepageSelector07_12", [a](host::Node&) { menuhomepageSelector07_12(*a); });
    handlers.set("menuhomepageSelector07_15", [a](host::Node&) { menuhomepageSelector07_15(*a); });
    // A leftover end button: hides itself and asks the legacy combat manager's end request, which
    // stops at the absent client object with a trace.
    handlers.set("menuhomepageSelector06_11", [a](host::Node& button) {
        button.setVisible(false);
        legacy::sendCombatEndRequest(*a);
    });
}

} // namespace app
