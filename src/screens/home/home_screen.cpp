/*
 * Runs the home hub: it keeps the hub's shared state, handles the server replies that arrive for
 * it and fills its scene. win02aModule makes the state and registers reply handlers, entries and
 * logout steps; win02aInit then prepares a scene, whose enter callback sends the quiet requests
 * and shows the guide steps. Reply handlers store their data first and then redraw, open a screen
 * or send the next request. A reply may land after home was left, so drawing code looks up the
 * running scene or its top bar again. Other modules reach this state through the entries defined
 * near the end.
 */
#include "screens/home/home_screen.h"

#include <cmath>

#include "app/application.h"
#include "app/back_to_loading_scene.h"
#include "app/data_modules.h"
#include "app/error_hook.h"
#include "app/extra_resources.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/script_run.h"
#include "app/server_time.h"
#include "app/win01b_data.h"
#include "data/market_records.h"
#include "data/player_store.h"
#include "data/translate.h"
#include "data/unlock_gates.h"
#include "data/word_filter.h"
#include "host/engine/actions.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/node_path.h"
#include "host/engine/scroll_view.h"
#include "host/native/native_services.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/gear/gear_entries.h"
#include "ui/announcement_ticker.h"
#include "ui/guide_step.h"
#include "ui/link_entries.h"
#include "ui/links.h"
#include "ui/market_lists.h"
#include "ui/notice_popup.h"
#include "ui/player_info_popup.h"
#include "ui/pop_award.h"
#include "ui/services_app.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"
#include "ui/unlock_module.h"

namespace home {

namespace {

constexpr double kTickerInterval = 0.05;
// guideAtStep4or5 accepts any of these three codes as a starter card and tests kExperienceCard
// before them.
constexpr int kStarterCards[] = {4004001, 4004101, 4004701};
constexpr long long kExperienceCard = 4022301;
constexpr const char* kWorldBossSoon = "世界BOSS活动，即将开启，大家准备抢铜珀了！~";
constexpr const char* kWorldBossOpen = "世界BOSS活动正在进行中，海量铜珀、神装等你来拿！";

using Json = nlohmann::json;

// playerInfo inside this store is optional, so code that can run before the player's record has
// arrived must test it.
data::Win01bData& store(app::App& app)
{
    return app.state<app::Win01bData>();
}

Win02aTable& table(app::App& app)
{
    return app.state<Win02aTable>();
}

HomeData& homeData(app::App& app)
{
    return app.state<HomeData>();
}

std::string text(app::App& app, const char* section, int id)
{
    return ui::texts(app).textOrEmpty(section, id);
}

// The bar held in the shared state, which can be null. runningTopBar instead searches the scene
// that runs now, so the two need not give the same node.
host::Node* topBar(app::App& app)
{
    return app.state<ui::SharedBarsState>().TopTipsCCB.get();
}

// The equipment module's snapshot of the held pieces, which its queries read.
void rebuildAllEquips(app::App& app)
{
    // The snapshot does not follow the store by itself: each handler here that merges equipment
    // calls this afterwards, or the module's queries would go on reading the earlier pieces.
    app.modules().exec("gui_equipment");
    app::callEntry<gear::RebuildAllEquips>(app);
}

// The top bar as the running screen carries it: child 0 of child 1 of its root layer.
host::Node* runningTopBar(app::App& app)
{
    auto scene = app::currentScene(app);
    auto root = scene ? app::rootLayerOf(*scene) : nullptr;
    // The shared pointers end with this call, so the raw result is good only while the scene
    // lives. Use it at once and do not store it.
    return root ? host::childByTags(root.get(), {1, 0}) : nullptr;
}

} // namespace

// Names the running scene's "close" sequence for the switch when its animation manager has one.
// With no scene, no manager or no such sequence, the options stay at their defaults.
app::SwitchOptions closingSwitch(app::App& app)
{
    app::SwitchOptions options;
    auto scene = app::currentScene(app);
    if (auto manager = scene ? app::animationManagerOf(scene.get()) : nullptr;
        manager && manager->hasSequence("close")) {
        options.sequenceManager = manager;
        options.sequence = "close";
    }
    return options;
}

namespace {

// --- the guide steps of an entry --------------------------------------------------------------

void guide(app::App& app, host::Scene& scene, const char* step, const char* name)
{
    // The argument order turns round here: guide takes the step before the layout name,
    // freshGuider takes the name first. Swapping the two strings at a call would still compile.
    ui::freshGuider(app, name, step, &scene);
}

void guideAtStep4or5(app::App& app, host::Scene& scene)
{
    // Dereferenced without a test: entryGuides returns early when there is no player record, and
    // any other caller would have to check as well.
    auto& player = *store(app).playerInfo;
    // The first experience or starter card met in the map's order decides, and the search ends
    // there. With neither kind held, no guide is shown.
    for (const auto& [id, card] : store(app).playerHoldCardInfo) {
        (void)id;
        const bool starter =
            std::find(std::begin(kStarterCards), std::end(kStarterCards), card.cardCode) != std::end(kStarterCards);
        if (card.cardCode == kExperienceCard) {
            guide(app, scene, "bagview_2", "gongneng_yindao1");
            return;
        }
        if (starter) {
            // A starter at level 2 moves the guide on to step 5 and shows bagview_2.4; one still
            // at level 1 shows bagview_2 and leaves the step alone.
            if (card.lvl > 1) {
                // Set locally as well as sent, so code that reads the step before the server's
                // reply already sees 5.
                player.guideStep = 5;
                ui::updateGuideStep(app, 5, "homeScene");
                app.debug().echo("win02a: analytics mission " + text(app, "freshGuider", 46) + "13");
                guide(app, scene, "bagview_2.4", "gongneng_yindao1");
            } else {
                guide(app, scene, "bagview_2", "gongneng_yindao1");
            }
            return;
        }
    }
}

void entryGuides(app::App& app, host::Scene& scene)
{
    const auto& player = store(app).playerInfo;
    if (!player) {
        return;
    }
    // Copied before the loop, so a change that guideAtStep4or5 makes to the player's step does not
    // alter which rows match in this pass.
    const long long step = player->guideStep;
    const long long level = player->level;
    struct Row {
        long long step;
        const char* name;
        const char* guide;
    };
    // Steps 4, 5 and 12 have no row because their guide depends on more than the step number. The
    // loop below handles them when it reaches rows 6 and 11.
    static constexpr Row kSteps[] = {{2, "1", "gongneng_yindao"},
                                     {3, "5", "gongneng_yindao"},
                                     {6, "state3_1", "gongneng_yindao2"},
                                     {7, "state3_3", "gongneng_yindao2"},
                                     {8, "state3_7", "gongneng_yindao2"},
                                     {9, "YDfour_0.1", "gongneng_yindao4"},
                                     {10, "YDfour_1.5", "gongneng_yindao4"},
                                     {11, "YDfour_5", "gongneng_yindao4"},
                                     {13, "NextYD_08", "gongneng_yindao5"}};
    for (const auto& row : kSteps) {
        if (row.step == 6 && (step == 4 || step == 5)) {
            guideAtStep4or5(app, scene);
        }
        if (step == row.step) {
            // The row's name is passed as the step and its guide as the layout name, so step 2
            // gives step "1" of "gongneng_yindao".
            guide(app, scene, row.name, row.guide);
        }
        // At step 12 no row matches, so NextYD_01 appears through this test alone, and only at
        // level 4; at level 5 the same step shows nothing.
        if (row.step == 11 && level == 4 && step == 12) {
            guide(app, scene, "NextYD_01", "gongneng_yindao5");
        }
    }
    struct LevelRow {
        long long level;
        const char* name;
        const char* guide;
    };
    static constexpr LevelRow kLevels[] = {{8, "HDYD_01", "huodong_yindao"},  {9, "QHYD_01", "qianghua_yindao"},
                                           {10, "DZYD_01", "duizhan_yindao"}, {13, "JHYD_01", "jinhua_yindao"},
                                           {14, "YFYD_01", "yuanfen_yindao"}, {18, "SDYD_01", "shengdang_yindao"},
                                           {22, "PTYD_01", "pata_yindao"},    {23, "ZDYD_01", "zudui_yindao"}};
    // This is the guideStep of Win02aTable, not the player's own step used above. While it is 1,
    // level 9 shows QHYD_01 and level 11, which has no row, shows nothing.
    if (table(app).guideStep == 1) {
        for (const auto& row : kLevels) {
            if (level == row.level) {
                guide(app, scene, row.name, row.guide);
            }
        }
    }
}

// --- entry and exit ---------------------------------------------------------------------------

void hideTickerLabel(app::App& app)
{
    if (auto* label = tickerLabel(topBar(app))) {
        label->setVisible(false);
    }
}

void onEnter(app::App& app, host::Scene& scene)
{
    // Stops the scrolling left from before, so it does not run on while the bars are added again.
    // Scrolling restarts when the reply to GetScreenInfo reaches onScreenInfo.
    held::stopScreenTicker(app);
    auto root = app::rootLayerOf(scene);
    if (!root) {
        return;
    }
    ui::addTopAndDownCCB(app, *root);
    ui::RunButtonActCallBack(*root, 1);
    hideTickerLabel(app);
    if (auto* menu = dynamic_cast<host::Menu*>(host::childByTags(root.get(), {3, 0, 0, 1}))) {
        ui::disableMenuFor(*menu, 0.2);
    }
    const app::SendOptions quiet{.silent = true};
    // Nothing here waits for these requests. Their replies go to onScreenInfo,
    // onGetAnnouncementInfo, onActivityList, onPrompt and onGetDrawInfo, and may arrive after home
    // has been left.
    app::send(app, GetScreenInfo{}, quiet);
    app::send(app, GetAnnouncementInfo{}, quiet);
    app::send(app, GetActivityList{}, quiet);
    // The request carries the letter of the current line-up; win02aInit has already put an index
    // whose line-up is empty back to 1.
    app::send(app, GetPrompt{.rank = lineupLetter(table(app).index)}, quiet);
    app::send(app, GetDrawInfo{}, quiet);
    checkEvolvableCards(app);
    entryGuides(app, scene);
    app::checkOtherRes(app);
    auto& state = app.state<HomeModuleState>();
    bool skipNotice = false;
    if (state.openSecretShopOnEnter) {
        // Cleared before use, so one request to open the secret shop counts for one entry only.
        state.openSecretShopOnEnter = false;
        if (!data::firstOpenRandomStore(ui::gates(app))) {
            // When firstOpenRandomStore answers false, no shop data is requested and the notice is
            // held back for this entry. firstHomeEnter stays true, so the notice can still come at
            // a later one.
            skipNotice = true;
        } else {
            requestSecretShopInfo(app);
        }
    }
    if (!skipNotice && state.firstHomeEnter) {
        // Spent even if the mask node keeps the notice from opening, so a blocked notice is not
        // tried again at the next entry.
        state.firstHomeEnter = false;
        if (!scene.getChildByTag(kMaskTag)) {
            app.modules().exec("gui_notice");
            ui::noticeInit(app);
        }
    }
    reenterCheck(app, scene);
}

void onExit(app::App& app)
{
    app.audio().stopAllEffects();
    // Dropped on leaving, so a callback set while home was running is not called after its scene
    // has gone.
    app.state<HomeGlobals>().timeCallback = nullptr;
}

} // namespace

namespace held {

void setPlayerPrompts(app::App& app, const data::PromptFlags& prompts)
{
    // findState lets this and the similar accessors below be called before win02aModule has made
    // the state: a setter then changes nothing and a getter gives an empty answer.
    if (auto* data = app.findState<HomeData>()) {
        data->playerPromptInfo = prompts;
    }
}

std::optional<int> activityEntryMode(app::App& app)
{
    const auto* t = app.findState<Win02aTable>();
    return t != nullptr ? t->activeModel : std::nullopt;
}

void clearActivityEntryMode(app::App& app)
{
    if (auto* t = app.findState<Win02aTable>()) {
        t->activeModel.reset();
    }
}

// Returns a copy. A list that has not arrived yet and a list that arrived empty look the same to
// the caller.
std::vector<ActivityListRow> activityList(app::App& app)
{
    const auto* data = app.findState<HomeData>();
    return data != nullptr ? data->canalActivityInfo.value_or(std::vector<ActivityListRow>{})
                           : std::vector<ActivityListRow>{};
}

void setFormationReturn(app::App& app, std::optional<std::string> scene)
{
    if (auto* modes = app.findState<BackModes>()) {
        modes->gui12Model = std::move(scene);
    }
}

std::optional<std::string> formationReturn(app::App& app)
{
    const auto* modes = app.findState<BackModes>();
    return modes ? modes->gui12Model : std::nullopt;
}

void rebuildEvolvableCards(app::App& app)
{
    if (auto* t = app.findState<Win02aTable>()) {
        const auto& repository = app.state<app::RepositoryState>().repository;
        // The list is replaced whole, and when evolvableCards yields no value it becomes empty
        // instead of keeping old cards. evolvableCardIds reads this list without recomputing it,
        // so rebuild after the held cards change.
        t->hasAdcanceCardList = evolvableCards(store(app), repository).value_or(std::vector<EvolvableCard>{});
    }
}

std::vector<long long> evolvableCardIds(app::App& app)
{
    std::vector<long long> ids;
    if (const auto* t = app.findState<Win02aTable>()) {
        for (const auto& card : t->hasAdcanceCardList) {
            ids.push_back(card.id);
        }
    }
    return ids;
}

void refreshHomeTopBarTexts(app::App& app)
{
    auto scene = app::currentScene(app);
    // Goes by the scene's name, so a call made while another screen runs leaves that screen's bar
    // alone.
    if (scene == nullptr || scene->getName() != "homeScene") {
        return;
    }
    if (auto* bar = runningTopBar(app)) {
        refreshPlayerInfoTTF(app, *bar);
    }
}

// Unlike refreshHomeTopBarTexts, this is not tied to home: it works on the bar of whichever screen
// is running, provided the home table exists.
void refreshTopBarPower(app::App& app)
{
    if (app.findState<Win02aTable>() != nullptr) {
        refreshTotalPower(app, runningTopBar(app));
    }
}

} // namespace held

namespace {

// --- the world-boss button --------------------------------------------------------------------

void worldBossStep(app::App& app)
{
    // The button belongs to home, so a reply that arrives on another screen ends here, before a
    // boss text is added to the ticker.
    host::Scene* home = runningHome(app);
    if (home == nullptr) {
        return;
    }
    // The flag is raised by onBossStatus. This step runs only from onScreenInfo, so it uses the
    // flag as it stands when the ticker texts arrive.
    const auto state = ui::checkWorldBossOpenState(app, app.state<HomeModuleState>().worldBossRunning);
    if (state == ui::WorldBossState::Closed) {
        return;
    }
    auto& bars = app.state<ui::SharedBarsState>();
    if (!bars.msgScreenInfo || !bars.msgScreenInfo->is_array()) {
        // The held value may be absent or a single string, and push_back on a JSON string throws.
        // Such a string is given up for a new list, while a list ["a", "b"] keeps both texts and
        // gains the boss line as its third.
        bars.msgScreenInfo = Json::array();
    }
    bars.msgScreenInfo->push_back(state == ui::WorldBossState::AboutToOpen ? kWorldBossSoon : kWorldBossOpen);
    if (bars.TopTipsCCB) {
        scrollviewbuttomTips(app, *bars.msgScreenInfo, kTickerInterval, bars.TopTipsCCB.get());
    }
    auto root = app::rootLayerOf(*home);
    auto button = root ? app::layoutMember<host::MenuItem>(app, *root, kWorldBossButton) : nullptr;
    if (!button) {
        return;
    }
    app::App* a = &app;
    // The button owns the action, so a strong reference in the callback would make the button keep
    // itself alive. The weak one also lets the callback stop if the button has gone.
    host::WeakNodePtr weak = button;
    // win02aInit left the button disabled and at opacity 0. It moves 10 to the right, returns
    // while fading in, and accepts taps only after the full 0.4, so it ends where the layout
    // placed it.
    button->runAction(host::Sequence::create(
        host::MoveBy::create(0.1, {10, 0}),
        host::Spawn::create(host::MoveBy::create(0.3, {-10, 0}), host::FadeIn::create(0.3)),
        host::CallFunc::create([a, weak] {
            auto b = std::dynamic_pointer_cast<host::MenuItem>(weak.lock());
            if (!b) {
                return;
            }
            b->setEnabled(true);
            // The caption carries tag 1, so a second run of this step on the same button does not
            // add another caption over the first.
            if (!b->getChildByTag(1)) {
                auto caption =
                    host::Sprite::create(ui::engine(*a).textures, "ccb/ccbResources/mainIterface/font_1628.png");
                caption->setPosition(b->getContentSize().width / 2, -6);
                b->addChild(caption, 1, 1);
            }
        })));
}

// --- the stamina refresh ----------------------------------------------------------------------

void onMiniInfo(app::App& app, const data::StoreUpdate& reply)
{
    // Merged before anything else, because the bar, the label and the timer below all work from
    // the stored record.
    app::updateDataCache(app, reply);
    const auto& player = store(app).playerInfo;
    if (!player) {
        return;
    }
    // The bar is redrawn only while stamina is below its maximum. The label of the open player
    // pop-up is updated in either case, for example to "60/60".
    if (auto* bar = topBar(app); bar != nullptr && player->power < player->powerMax) {
        refreshPlayerInfo(app, *bar);
    }
    if (auto* gui36 = app.findState<ui::Gui36Table>()) {
        if (auto label = gui36->tiliLabel.lock()) {
            label->setString(std::to_string(player->power) + "/" + std::to_string(player->powerMax));
        }
    }
    // The one stamina timer: it re-arms itself from the new record, replacing the pending one.
    ui::RecentRisePower(app);
}

// --- reply handlers ---------------------------------------------------------------------------

void onScreenInfo(app::App& app, const ScreenInfoReply& reply)
{
    auto& bars = app.state<ui::SharedBarsState>();
    if (reply.msgScreenInfo) {
        // A text, a list of texts or an empty list from the reply replaces the held value, so boss
        // lines added after an earlier reply go with it.
        bars.msgScreenInfo = reply.msgScreenInfo->texts;
        if (bars.TopTipsCCB) {
            scrollviewbuttomTips(app, *bars.msgScreenInfo, kTickerInterval, bars.TopTipsCCB.get());
        }
    } else if (bars.TopTipsCCB) {
        // Without the field, a default text scrolls but is not stored; the held ticker value stays
        // as it was.
        scrollviewbuttomTips(app, Json(text(app, "gui01", 6)), kTickerInterval, bars.TopTipsCCB.get());
    }
    // Must come last: the boss line is appended to the list stored above, and storing the reply
    // afterwards would wipe it out.
    worldBossStep(app);
}

// The restock countdown starts from the time a reply carries (the secret shop counts it down).
void takeRestockTime(app::App& app, const std::optional<double>& ms)
{
    const auto seconds = ms ? data::restockSeconds(*ms) : std::nullopt;
    if (seconds) {
        homeData(app).marketSecretRefreshTimeInfo = *ms;
        // The reply gives a point in time, and TimeNum is what remains of it: if restockSeconds
        // yields 5000 and the server time is 4400, TimeNum becomes 600. A missing or unusable time
        // leaves the earlier countdown as it is.
        table(app).TimeNum = *seconds - app::getServerTime(app);
    }
}

// A field missing from the reply keeps its held value, so a partial answer does not empty the
// shop. Both the first load and the restock go through here.
void takeSecretMarket(app::App& app, const data::SecretMarket& reply)
{
    auto& d = homeData(app);
    if (reply.marketSecretRefreshInfo) {
        d.marketSecretRefreshInfo = *reply.marketSecretRefreshInfo;
    }
    if (reply.marketSecretInfo) {
        d.marketSecretInfo = *reply.marketSecretInfo;
    }
    takeRestockTime(app, reply.marketSecretRefreshTimeInfo);
}

void onPrompt(app::App& app, const PromptInfoReply& reply)
{
    homeData(app).playerPromptInfo = reply.playerPromptInfo;
    applyPromptMarks(app);
}

void onActivityList(app::App& app, const ActivityListReply& reply)
{
    homeData(app).canalActivityInfo = reply.canalActivityInfo.value_or(std::vector<ActivityListRow>{});
    // The list is stored on any screen, but the icons exist only on home. A reply that comes late
    // is therefore kept, and win02aInit applies it when home is built again.
    if (runningHome(app) != nullptr) {
        applyActivityIcons(app, false);
    }
}

void onGrowInfo(app::App& app, const social::GrowInfoReply& reply)
{
    // The flag tells the two routes apart: from home the tasks are stored and the scene is opened
    // after a delay, otherwise pushTaskScreen receives the tasks itself.
    if (app.state<HomeGlobals>().isFromeHomeScene) {
        social::storeGrowTasks(app, reply.taskGrowInfo);
        app::openScreen(app, "renwuScene", {.delay = 0.2});
    } else {
        social::pushTaskScreen(app, reply.taskGrowInfo);
    }
}

void onGuideStep(app::App& app, const data::PlayerUpdate& reply)
{
    app.debug().echo("win02a: analytics mission completed");
    app::updatePlayerCache(app, reply);
    // Step 14 has no row in entryGuides, so its guide is shown here, once the update is in the
    // store and only if home is running.
    if (store(app).guideStep() == 14) {
        if (auto* home = runningHome(app)) {
            guide(app, *home, "NextYD_11", "gongneng_yindao5");
        }
    }
}

void onClaimFirstCharge(app::App& app, const FirstChargeBonusReply& reply)
{
    // Taken from the reply rather than assumed, so the next opening of the pop-up offers go or
    // claim as the server sees it.
    homeData(app).canalFirstChargeInfo = reply.fields.canalFirstChargeInfo.made;
    app::updateDataCache(app, reply.update);
    if (auto popup = app.state<HomeModuleState>().firstRechargePopup.lock()) {
        // The path 0, 80, 3 repeats the content, menu and claim tags of home_popups.cpp; a change
        // to the tags there must be made here too.
        if (auto* claim = dynamic_cast<host::MenuItem*>(host::childByTags(popup.get(), {0, 80, 3}))) {
            claim->setEnabled(false);
        }
    }
    // The reply only decides whether an award is shown. The rows themselves come from Item_Pack,
    // picked by the same reward number as the cells of the pop-up.
    if (const auto& packs = reply.fields.playerPackBonusInfo.value; packs && !packs->empty()) {
        app.modules().exec("popAward");
        Json rows = Json::array();
        if (const auto* pack = ui::repository(app).table("Item_Pack")) {
            for (const auto& row : pack->records()) {
                if (row.numberOr("reward", 0) == kFirstRechargePack) {
                    rows.push_back({{"itemType", row.numberOr("itemType", 0)},
                                    {"itemCode", row.numberOr("itemCode", 0)},
                                    {"num", row.numberOr("num", 0)}});
                }
            }
        }
        ui::showPopAward(app, rows);
    }
    if (auto* bar = runningTopBar(app)) {
        refreshPlayerInfoTTF(app, *bar);
    }
    // Asks for the activity list anew, so that onActivityList redraws the icons after the claim.
    app::send(app, GetActivityList{}, {.silent = true});
}

// Binds the reply of request R to `handle`.
template <app::Request R>
void onReply(app::App& app, void (*handle)(app::App& app, const typename R::Reply& reply))
{
    // The handler outlives this call, so it captures a pointer to the app and the plain function
    // pointer, never the local references.
    app::App* a = &app;
    app.state<app::SceneFuc>().on<R>([a, handle](const typename R::Reply& reply) { handle(*a, reply); });
}

void onShopPower(app::App& app, const data::PlayerUpdate& reply)
{
    app::updatePlayerCache(app, reply);
    app::openScreen(app, "shopScene", {.delay = 0.2});
}

void onShopPowerAgain(app::App& app, const data::PlayerUpdate& reply)
{
    // The item at path 0, 1, 5 of the bottom bar is switched back on before the shared work of
    // onShopPower, just as onGetEquipInfo does for the item at 0, 1, 3.
    if (auto* item = dynamic_cast<host::MenuItem*>(
            host::childByTags(app.state<ui::SharedBarsState>().DownMenuCCB.get(), {0, 1, 5}))) {
        item->setEnabled(true);
    }
    onShopPower(app, reply);
}

void onPlayerMerge(app::App& app, const data::PlayerUpdate& reply)
{
    app::updatePlayerCache(app, reply);
    if (auto* bar = runningTopBar(app); bar != nullptr && store(app).playerInfo) {
        const auto& p = *store(app).playerInfo;
        const auto* row = ui::repository(app).find("Player", static_cast<double>(p.level));
        app::RefreshPowerAndEnergy(*bar,
                                   {p.nickName, static_cast<double>(p.money), static_cast<double>(p.gold),
                                    static_cast<double>(p.exp), row != nullptr ? row->numberOr("levelMaxExp", 0) : 0,
                                    static_cast<double>(p.power), static_cast<double>(p.powerMax)});
    }
}

void onGetMailInfo(app::App& app, const social::MailListReply& reply)
{
    social::storeMailList(app, reply.msgMailInfo);
    app::openScreen(app, "mailScene", {.delay = 0.2});
}

// Slot 4's replies that nothing reads.
void onNoReply4(app::App&, const data::Unread&) {}

void onEquipMerge(app::App& app, const data::EquipUpdate& reply)
{
    app::mergeStorePart(app, reply);
    rebuildAllEquips(app);
}

void onBuyPowerInfo(app::App& app, const PowerPurchasesReply& reply)
{
    // A reply without the field is stored as an empty list, meaning that no purchase was reported,
    // and it replaces whatever was held.
    campaign::handover(app).playerBuyPowerInfo =
        reply.playerBuyPowerInfo.value_or(std::vector<campaign::PowerPurchase>{});
}

void onBuyPower(app::App& app, const campaign::BuyPowerReply& reply)
{
    app::updateDataCache(app, reply.store);
    // A reference into the campaign's own state: the assignment below updates what other screens
    // read, and it makes sure *bought holds a value when the count is worked out.
    auto& bought = campaign::handover(app).playerBuyPowerInfo;
    bought = reply.playerBuyPowerInfo.value_or(std::vector<campaign::PowerPurchase>{});
    auto scene = app::currentScene(app);
    // This tag is also used by the first-recharge pop-up, so the count label is looked up and
    // tested before it is written.
    if (auto popup = scene ? scene->getChildByTag(kPopupTag) : nullptr) {
        const auto p = store(app).playerInfo;
        // Worked out from the VIP level and purchase list just stored, so the pop-up shows the
        // number left after this purchase. Without a player record, VIP level 0 is used.
        const auto left = remainingPowerPurchases(ui::repository(app), p ? p->vipLevel : 0, *bought);
        if (auto label = app::layoutMember<host::LabelTTF>(app, *popup, campaign::kCountLabel)) {
            label->setString(std::to_string(left.left) + text(app, "gui01", 18));
        }
    }
    if (auto* bar = runningTopBar(app)) {
        refreshPlayerInfo(app, *bar);
    }
    app::refreshMapPowerNode(app); // the map's or the stage list's own stamina bar
}

void onGetCardInfo(app::App& app, const data::StoreUpdate& reply)
{
    app::updateDataCache(app, reply);
}

void onFriendRequestList(app::App& app, const FriendRequestsReply& reply)
{
    social::friendsTable(app).playerFriendRequestInfo = reply.playerFriendRequestInfo;
}

void onActivityListForView(app::App& app, const ActivityListReply& reply)
{
    // Stores the list just as onActivityList does, but then opens the activity screen instead of
    // redrawing home's icons.
    homeData(app).canalActivityInfo = reply.canalActivityInfo.value_or(std::vector<ActivityListRow>{});
    app::openScreen(app, "activityScene");
}

void onGetArenaInfo(app::App& app, const ArenaInfoAtHome& reply)
{
    app::mergeStorePart(app, reply.update);
    // The store part is merged and the remaining fields are kept in resultTable before the arena
    // is opened, so both are in place for it.
    table(app).resultTable = reply.fields;
    app::openScreen(app, "arenaScene");
}

void onGetItemInfo(app::App& app, const data::StoreUpdate& reply)
{
    app::updateDataCache(app, reply);
}

void onGetEquipInfo(app::App& app, const data::EquipUpdate& reply)
{
    if (auto* item = dynamic_cast<host::MenuItem*>(
            host::childByTags(app.state<ui::SharedBarsState>().DownMenuCCB.get(), {0, 1, 3}))) {
        item->setEnabled(true);
    }
    app::mergeStorePart(app, reply);
    rebuildAllEquips(app);
    app::openScreen(app, "equipmentScene", {.delay = 0.2});
}

void onStoneMerge(app::App& app, const data::StoneUpdate& reply)
{
    app::mergeStorePart(app, reply);
}

void onFirstChargeInfo(app::App& app, const FirstChargeInfoReply& reply)
{
    // Stored first, because the pop-up opened next chooses its go or claim form from this flag.
    homeData(app).canalFirstChargeInfo = reply.canalFirstChargeInfo.made;
    popActivityFirstRechargeWindow(app);
}

void onGetDrawInfo(app::App& app, const DrawInfoReply& reply)
{
    app.state<ui::SharedBarsState>().cardDrawInfo = reply.list;
    ui::MakeshopTips(app);
}

void onGetShopInfo(app::App& app, const data::MarketInfoReply& reply)
{
    app.modules().exec("gui31");
    app::callEntry<ShopInfoHandle>(app, reply);
    // The shop is not opened yet: the reply to this second request goes to onShopPower, which
    // updates the player and then opens shopScene.
    app::send(app, ShopBuyPowerInfo{});
}

void onGetPieceInfo(app::App& app, const data::HeldCardPieceList& reply)
{
    homeData(app).playerHoldCardPieceInfo = reply.playerHoldCardPieceInfo;
}

void onGetRankInfo(app::App& app, const data::WithStore<social::RankBoard, data::PlayerUpdate>& reply)
{
    app::updatePlayerCache(app, reply.update);
    social::storeRankBoard(app, reply.fields);
    app::openScreen(app, "RankScene", {.delay = 0.2});
}

void onPacketPieces(app::App& app, const data::HeldCardPieceList& reply)
{
    auto& d = homeData(app);
    d.playerHoldCardPieceInfo = reply.playerHoldCardPieceInfo;
    // Counts the entries of the list, not the pieces: two entries of 30 and 5 pieces give 2.
    d.piecesize = static_cast<long long>(reply.playerHoldCardPieceInfo.size());
    app::openScreen(app, "PacketScene", {.delay = 0.2});
}

void onGetMarketInfo(app::App& app, const data::MarketInfoReply& reply)
{
    app::updatePlayerCache(app, reply.update);
    auto& d = app.state<ui::MarketLists>();
    // Leaves the normal list present but empty, which is not the same as never loaded. The VIP
    // table is cleared as well, so rows of an earlier reply do not pile up.
    d.NormalmarketInfo.emplace();
    d.VipMarkTable.clear();
    for (const auto& row : reply.fields.marketInfo) {
        if (row.itemBuyType == 1) {
            d.VipMarkTable.push_back(row);
        }
    }
    // Sorted by item code, with equal codes kept in the order of the reply. Rows of code 30 and 10
    // with buy type 1 and code 20 with type 2 end up as 10, 30.
    std::stable_sort(d.VipMarkTable.begin(), d.VipMarkTable.end(),
                     [](const data::MarketRow& x, const data::MarketRow& y) { return x.itemCode < y.itemCode; });
    app::openScreen(app, "VipScene", {.delay = 0.2});
}

void onGetSecretInfo(app::App& app, const data::SecretInfoReply& reply)
{
    takeSecretMarket(app, reply);
    // The data is kept whichever screen is running, but the shop is laid over home only, so a late
    // reply does not open it elsewhere.
    if (runningHome(app) != nullptr) {
        app.modules().exec("gui_randomshop");
        app::callEntry<AddRandomShopScene>(app);
    }
}

void onRefreshSecret(app::App& app, const data::SecretRefreshReply& reply)
{
    takeSecretMarket(app, reply.fields);
    app::updateDataCache(app, reply.update);
    if (auto* bar = runningTopBar(app)) {
        refreshPlayerInfo(app, *bar);
    }
    // Called last, after the market and player data have been stored, so the shop is set up again
    // with the new stock and balances.
    app::callEntry<RandomShopInit>(app);
}

void onBuySecret(app::App& app, const data::SecretBuyReply& reply)
{
    app::updateDataCache(app, reply.update);
    auto& d = homeData(app);
    if (reply.fields.marketSecretInfo) {
        d.marketSecretInfo = *reply.fields.marketSecretInfo;
    }
    if (reply.fields.playerHoldCardPieceInfo) {
        d.playerHoldCardPieceInfo = *reply.fields.playerHoldCardPieceInfo;
    }
    takeRestockTime(app, reply.fields.marketSecretRefreshTimeInfo);
    auto& packs = store(app).playerPackBonusInfo;
    // Replaced on each purchase, and emptied when the reply names no packs, so the packs of an
    // earlier purchase are not passed to RandomShopBought again.
    packs = data::packBonusList(reply.fields.playerPackBonusInfo.value_or(std::vector<data::PackBonus>{}));
    app::callEntry<RandomShopBought>(app, packs);
    if (auto* bar = runningTopBar(app)) {
        refreshPlayerInfo(app, *bar);
    }
}

void onGetMissionActivityInfo(app::App& app, const MissionActivityReply& reply)
{
    if (reply.missionActivityInfo) {
        campaign::handover(app).missionActivityInfo = *reply.missionActivityInfo;
    }
    if (reply.missionChapNum) {
        campaign::campaignProgress(app).missionChapNum = *reply.missionChapNum;
    }
    app::App* a = &app;
    // Both calls wait inside the delay, so closingSwitch looks up the close animation of the scene
    // that runs when the timer fires, not when the reply came.
    delayed(app, [a] {
        held::stopScreenTicker(*a);
        app::openScreen(*a, "missionActivityScene", closingSwitch(*a));
    });
}

// First link of the activity route: this reply asks for the bosses, onBossStatusForBoard asks for
// the activity stages, and onGetMissionActivityInfo opens the screen. Each handler stores its part
// before sending on, so the board finds all three.
void onGetTowerInfo(app::App& app, const TowerInfoReply& reply)
{
    auto& tower = campaign::handover(app).tower;
    if (reply.towerInfo) {
        tower.towerInfo = *reply.towerInfo;
    }
    if (reply.towerResetInfo) {
        tower.towerResetInfo = *reply.towerResetInfo;
    }
    app::send(app, BossStatusForBoard{});
}

void onBossStatusForBoard(app::App& app, const BossStatusReply& reply)
{
    campaign::handover(app).openBossData = reply.bossStatus.value_or(std::vector<campaign::BossStatus>{});
    app::send(app, GetMissionActivityInfo{});
}

void onBossStatus(app::App& app, const BossStatusReply& reply)
{
    for (const auto& boss : reply.bossStatus.value_or(std::vector<campaign::BossStatus>{})) {
        // Status 2 on a single boss is enough. The flag is only raised here; win02aInit lowers it
        // before it asks again.
        if (boss.status == 2) {
            app.state<HomeModuleState>().worldBossRunning = true;
        }
    }
}

void onGetNoticeInfo(app::App& app, const NoticeInfoReply& reply)
{
    app.state<ui::SharedBarsState>().msgNoticeInfo = reply.list;
    app.modules().exec("gui_notice");
    ui::noticeInit(app);
}

void onGetParkourInfo(app::App& app, const ParkourInfoReply& reply)
{
    app::updatePlayerCache(app, reply.update);
    homeData(app).canalActivityParkourInfo = reply.fields.canalActivityParkourInfo;
    if (reply.fields.canalActivityParkourEndBonusInfo) {
        homeData(app).canalActivityParkourEndBonusInfo = *reply.fields.canalActivityParkourEndBonusInfo;
    }
    if (store(app).guideStep() == 12) {
        app.debug().echo("win02a: analytics mission " + text(app, "freshGuider", 46) + "28");
    }
    app.modules().exec("gui38");
    app::callEntry<shop::Gui38Init>(app);
}

void onGetAnnouncementInfo(app::App& app, const AnnouncementInfoReply& reply)
{
    auto& bars = app.state<ui::SharedBarsState>();
    bars.msgAnnouncementInfo = reply.list;
    // An unreadable list arrives here as an empty one, so it clears the held announcements and
    // shows nothing.
    if (bars.TopTipsCCB && !bars.msgAnnouncementInfo.empty()) {
        app.modules().exec("gui_notice");
        ui::showGMNoticeTips_top(app, bars.msgAnnouncementInfo);
    }
}

void onGetPlayerInfo(app::App& app, const data::PlayerUpdate& reply)
{
    app::updatePlayerCache(app, reply);
    if (auto* bar = runningTopBar(app)) {
        refreshPlayerInfoTTF(app, *bar);
    }
    app.modules().exec("gui36");
    ui::gui36_init(app);
}

// A request whose reply home must handle needs a line here. onReply ties the handler's parameter
// to the request's own reply type, so a wrong pairing does not compile.
void registerReplies(app::App& app)
{
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kSlot);
    fuc.ensureSlot(5);
    onReply<PlayerMerge>(app, onPlayerMerge);
    onReply<GetMailInfo>(app, onGetMailInfo);
    onReply<NoReply4>(app, onNoReply4);
    onReply<GetScreenInfo>(app, onScreenInfo);
    onReply<EquipMerge>(app, onEquipMerge);
    // Today's stamina purchases are the purchase pop-up's, so that it shows the step it buys.
    onReply<BuyPowerInfo>(app, onBuyPowerInfo);
    onReply<campaign::BuyPower>(app, onBuyPower);
    onReply<GetCardInfo>(app, onGetCardInfo);
    // The elite stages' states and the free sweeps are the campaign's, in the player store.
    onReply<GetEssenceInfo>(app, app::takeEssenceInfo);
    onReply<GetMissionInfo>(app, app::takeMapInfo);
    onReply<GetMissionInfoForMap>(app, app::takeMapInfo);
    onReply<FriendRequestList>(app, onFriendRequestList);
    onReply<ActivityListForView>(app, onActivityListForView);
    onReply<GetArenaInfo>(app, onGetArenaInfo);
    onReply<GetItemInfo>(app, onGetItemInfo);
    onReply<GetGrowInfo>(app, onGrowInfo);
    onReply<GetEquipInfo>(app, onGetEquipInfo);
    onReply<StoneMerge>(app, onStoneMerge);
    onReply<FirstChargeInfo>(app, onFirstChargeInfo);
    onReply<FirstChargeBonus>(app, onClaimFirstCharge);
    onReply<GetDrawInfo>(app, onGetDrawInfo);
    onReply<GetShopInfo>(app, onGetShopInfo);
    onReply<ShopBuyPowerInfo>(app, onShopPower);
    onReply<ShopBuyPowerInfoAgain>(app, onShopPowerAgain);
    onReply<GetPieceInfo>(app, onGetPieceInfo);
    onReply<GetRankInfo>(app, onGetRankInfo);
    onReply<PacketPieces>(app, onPacketPieces);
    onReply<ui::GetMarketInfo>(app, onGetMarketInfo);
    onReply<ui::GetSecretInfo>(app, onGetSecretInfo);
    onReply<RefreshSecret>(app, onRefreshSecret);
    // A purchase leaves the ladder steps as they are.
    onReply<BuySecret>(app, onBuySecret);
    onReply<ui::UpdateGuideStep<kSlot>>(app, onGuideStep);
    // The activity route loads what the activity board reads: the tower floor, the bosses, the
    // activity stages and the pools.
    onReply<GetMissionActivityInfo>(app, onGetMissionActivityInfo);
    onReply<GetTowerInfo>(app, onGetTowerInfo);
    onReply<BossStatusForBoard>(app, onBossStatusForBoard);
    onReply<BossStatus>(app, onBossStatus);
    onReply<ui::GetMiniInfo>(app, onMiniInfo);
    onReply<GetNoticeInfo>(app, onGetNoticeInfo);
    onReply<GetParkourInfo>(app, onGetParkourInfo);
    onReply<GetAnnouncementInfo>(app, onGetAnnouncementInfo);
    onReply<GetPlayerInfo>(app, onGetPlayerInfo);
    onReply<GetActivityList>(app, onActivityList);
    onReply<GetPrompt>(app, onPrompt);
}

// What the areas below home reach of it (ui/home_hub_entries.h).
void defineHeldEntries(app::App& app)
{
    app::App* a = &app;
    auto& entries = app.entries();
    entries.define<ActivityEntryModeEntry>([a] { return held::activityEntryMode(*a); });
    entries.define<ClearActivityEntryModeEntry>([a] { held::clearActivityEntryMode(*a); });
    entries.define<ActivityListEntry>([a] { return held::activityList(*a); });
    entries.define<SetPlayerPromptsEntry>(
        [a](const data::PromptFlags& prompts) { held::setPlayerPrompts(*a, prompts); });
    entries.define<SetFormationReturnEntry>(
        [a](std::optional<std::string> scene) { held::setFormationReturn(*a, std::move(scene)); });
    entries.define<FormationReturnEntry>([a] { return held::formationReturn(*a); });
    entries.define<RebuildEvolvableCardsEntry>([a] { held::rebuildEvolvableCards(*a); });
    entries.define<EvolvableCardIdsEntry>([a] { return held::evolvableCardIds(*a); });
    entries.define<RefreshTopBarPowerEntry>([a] { held::refreshTopBarPower(*a); });
    entries.define<NoteCardDetailModeEntry>([a](int mode) { held::noteCardDetailMode(*a, mode); });
    entries.define<NoteVipModeEntry>([a](int mode) { held::noteVipMode(*a, mode); });
    entries.define<ForgetCardInfoSceneEntry>([a] { held::forgetCardInfoScene(*a); });
    // The written return type keeps this a reference; without it the lambda would return a copy of
    // the whole optional.
    entries.define<arena::ArenaEntryReplyEntry>(
        [a]() -> const std::optional<arena::ArenaInfoReply>& { return held::arenaEntryReply(*a); });
    entries.define<TakeArenaFightFailedEntry>([a] { return held::takeArenaFightFailed(*a); });
    entries.define<SetArenaFightFailedEntry>([a](bool failed) { held::setArenaFightFailed(*a, failed); });
    entries.define<StopScreenTickerEntry>([a] { held::stopScreenTicker(*a); });
    entries.define<KeepSecretMarketEntry>([a](const data::SecretMarket& reply) { held::keepSecretMarket(*a, reply); });
    entries.define<HeldSecretMarketEntry>([a] { return held::heldSecretMarket(*a); });
    entries.define<HeldParkourEntry>([a] { return held::heldParkour(*a); });
    entries.define<SevenDayMarkerEntry>([a] { return held::sevenDayMarker(*a); });
    entries.define<RefreshHomeTopBarTextsEntry>([a] { held::refreshHomeTopBarTexts(*a); });
    entries.define<LineupFiguresEntry>([a] { return held::lineupFigures(*a); });
}

void defineEntries(app::App& app)
{
    app::App* a = &app;
    auto& entries = app.entries();
    entries.define<ui::links::OpenActivityView>([a](std::optional<int> tab) { openActivityView(*a, tab); });
    // The number the link passes is ignored, here and in the two actions below; only the sender is
    // handed on.
    entries.define<ui::links::ActivityMissionAction>(
        [a](int, host::MenuItem* sender) { activityMissionAction(*a, sender); });
    entries.define<ui::links::ArenaAction>([a](int, host::MenuItem* sender) { arenaAction(*a, sender); });
    entries.define<ui::links::TaskAction>([a](int, host::MenuItem* sender) { taskAction(*a, sender); });
    entries.define<ui::links::RefreshPlayerInfo>([a](host::Node& bar) { refreshPlayerInfo(*a, bar); });
    entries.define<gamescript::ScriptCheckBars>([a] { return topBarDisagreement(*a); });
    entries.define<ui::links::ScrollviewbuttomTips>(
        [a](const Json& texts, double interval, host::Node& bar) { scrollviewbuttomTips(*a, texts, interval, &bar); });
    entries.define<ui::links::GetPlayerPromptInfoTips>(
        [a](const std::string& key) { return getPlayerPromptInfoTips(*a, key); });
    entries.define<ui::SetBuyGoldFlag>([a] { table(*a).BuyGold_Flag = true; });
    // Hands out the address of a field, so the caller writes straight into home's table. The
    // pointer stays valid only while that same Win02aTable object is kept, as for the guide step
    // and line-up index below.
    entries.define<ui::BuyGoldFlag>([a] { return &table(*a).BuyGold_Flag; });
    entries.define<ui::HomeGuideStep>([a] { return &table(*a).guideStep; });
    entries.define<social::TaskRewardFlag>([a] { return &a->state<HomeGlobals>().drawRewardOfTaskType; });
    entries.define<ui::CurrentLineupLetter>([a] { return lineupLetter(table(*a).index); });
    entries.define<ui::CurrentLineupIndex>([a] { return &table(*a).index; });
    entries.define<CardListBackModes>([a](const std::string& model, std::size_t selected) {
        auto& modes = a->state<BackModes>();
        modes.gui13Model = model;
        modes.gui13SelectedCount = selected;
    });
    defineHeldEntries(app);
    entries.define<ui::ActivityCodes>([a] {
        std::vector<std::string> codes;
        for (const auto& row : homeData(*a).canalActivityInfo.value_or(std::vector<ActivityListRow>{})) {
            // Rows without a code are skipped, so the result may be shorter than the activity list
            // and its positions do not match the list's.
            if (row.code) {
                codes.push_back(*row.code);
            }
        }
        return codes;
    });
}

} // namespace

host::Scene* runningHome(app::App& app)
{
    auto running = app::currentScene(app);
    auto home = app.state<app::SceneTable>().scene("homeScene");
    // Compares the scene objects themselves. The test on running comes first, so that two null
    // pointers do not count as home. The raw pointer is meant for immediate use.
    return running && running == home ? running.get() : nullptr;
}

void delayed(app::App& app, std::function<void()> fn)
{
    auto& state = app.state<HomeModuleState>();
    auto& scheduler = app.director().scheduler();
    // One timer serves all callers: a second call within 0.2 cancels the first, whose function
    // then never runs.
    if (state.homeDelayTimer) {
        scheduler.unschedule(*state.homeDelayTimer);
    }
    app::App* a = &app;
    state.homeDelayTimer = scheduler.scheduleOnce(
        [a, fn = std::move(fn)](double) {
            // Cleared before fn runs, so fn may call delayed itself. Clearing it afterwards would
            // wipe the number of the timer that fn had just set.
            a->state<HomeModuleState>().homeDelayTimer.reset();
            fn();
        },
        0.2);
}

void win02aModule(app::App& app)
{
    // Home's replies write the campaign's own records (today's stamina purchases).
    app.modules().need({"campaignState"});
    // The states are made before the handlers and entries are registered, because those reach them
    // through the app whenever they are called.
    app.makeState<Win02aTable>();
    app.makeState<HomeData>();
    social::ensureFriendsTable(app);
    app.makeState<ui::MarketLists>();
    app.makeState<HomeGlobals>();
    app.makeState<HomeModuleState>();
    app.makeState<BackModes>();
    homeLineupModule(app);
    app.modules().exec("otherRes");
    registerReplies(app);
    defineEntries(app);
    registerPanelHandlers(app);
    registerNavigationHandlers(app);
    registerPopupHandlers(app);
    gui02Module(app);
    app::App* a = &app;
    auto& steps = app.state<app::LogoutSteps>();
    steps.add("stopBottomTicker", app::LogoutPhase::StopTimers, [a] { held::stopScreenTicker(*a); });
    // Assigned in place rather than made anew, so the field addresses given out by the entries
    // still point at the live table after a logout.
    steps.add("rebuildHomeHub", app::LogoutPhase::ResetState, [a] { a->state<Win02aTable>() = Win02aTable{}; });
    steps.add("resetTaskRewardType", app::LogoutPhase::ResetState,
              [a] { a->state<HomeGlobals>().drawRewardOfTaskType = 0; });
}

void win02aInit(app::App& app, host::Scene& scene)
{
    app.modules().exec("win02a"); // loaded by the start of play; at most once
    auto& repository = app.state<app::RepositoryState>().repository;
    // The nickname checks work from the filter's copy; a run that reaches home before any
    // nickname screen keeps the rows there, or a later nickname screen would pass every word.
    if (auto& filter = app.state<data::WordFilter>(); filter.WordfilterTable().empty()) {
        filter.getWordfilterTable(repository);
    }
    // Must follow the copy above. On a later visit the rows are no longer in the repository, and
    // the filled filter is what keeps the copy from being tried again.
    repository.removeWordfilterTable();
    auto& player = store(app).playerInfo;
    if (player && player->power < player->powerMax) {
        ui::RecentRisePower(app);
    }
    // Closes the guide for players who have outgrown it: step 13 at level 6 is sent as 15, while
    // step 13 at level 5 and step 11 at any level are left alone.
    if (player && player->guideStep >= 12 && player->level > 5 && player->guideStep != 15) {
        ui::updateGuideStep(app, 15, "homeScene");
    }
    app.native().channel().PStartplay();
    app.state<HomeModuleState>().homeLineupFront = 1;
    rebuildAllEquips(app);
    auto& t = table(app);
    const auto lineup = store(app).playerHoldFateCardInfo.find(lineupLetter(t.index));
    if (lineup == store(app).playerHoldFateCardInfo.end() || lineup->second.empty()) {
        // An index whose line-up is missing or empty falls back to 1. This comes before the
        // figures are built and before onEnter sends the line-up's letter.
        t.index = 1;
    }
    auto root = app::rootLayerOf(scene);
    // Without a root layer the function ends here, so neither the enter and exit callbacks nor the
    // requests below are set up for this scene.
    if (!root) {
        return;
    }
    if (auto list = app::layoutMember<host::Node>(app, *root, kSideMenuList)) {
        t.menuList = list;
    }
    if (auto l = app::layoutMember<host::LabelTTF>(app, *root, kFirstRechargeLabel)) {
        l->setString(text(app, "gui32", 52));
    }
    if (auto l = app::layoutMember<host::LabelTTF>(app, *root, kSevenDayLabel)) {
        l->setString(text(app, "gui32", 53));
    }
    applyActivityIcons(app, true);
    const app::SendOptions quiet{.silent = true};
    if (store(app).playerHoldCardInfo.empty()) {
        app::send(app, GetCardInfo{}, quiet);
    }
    // This tests whether the list has ever arrived, not whether it has entries: a player with no
    // pieces is not asked for again, unlike the held cards above, where an empty store sends the
    // request.
    if (!homeData(app).playerHoldCardPieceInfo) {
        app::send(app, GetPieceInfo{}, quiet);
    }
    if (!store(app).missionInfo) {
        app::send(app, GetMissionInfo{}, quiet);
        app::send(app, GetEssenceInfo{}, quiet);
    }
    // The three arrays are zeroed ahead of buildHomeLineup, so figures from an earlier visit do
    // not carry over.
    t.HpNUM.fill(0);
    t.AttackNUM.fill(0);
    t.SpeedNUM.fill(0);
    addHeadLayer(scene);
    buildHomeLineup(app, *root);
    app::App* a = &app;
    // The scene comes in as the callback's argument instead of being captured, so the callback
    // does not keep its own scene alive. onEnter runs at each entry, while the rest of this
    // function runs once per call.
    scene.setOnEnterCallback([a](host::Node& node) {
        if (auto* s = dynamic_cast<host::Scene*>(&node)) {
            onEnter(*a, *s);
        }
    });
    scene.setOnExitCallback([a](host::Node&) { onExit(*a); });
    ui::mainInterfaceAddLock(app);
    app::send(app, FriendRequestList{}, quiet);
    if (auto boss = app::layoutMember<host::MenuItem>(app, *root, kWorldBossButton)) {
        // Disabled as well as transparent, because an item at opacity 0 could still take taps.
        // worldBossStep fades it in and enables it.
        boss->setEnabled(false);
        boss->setOpacity(0);
    }
    // Lowered before the request, since onBossStatus can only raise it; otherwise a boss seen on
    // an earlier visit would still count as running.
    app.state<HomeModuleState>().worldBossRunning = false;
    app::send(app, BossStatus{}, quiet);
    app::send(app, BuyPowerInfo{}, quiet);
}

} // namespace home
