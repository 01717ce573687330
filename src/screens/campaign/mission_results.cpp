/*
 * Takes the player from the end of a fight to the next screen. `showFightResult` opens the reward,
 * friend offer or result page, and the first two lead on to the result page. That page counts
 * money and experience up, fills the bar and plays stars and drops until `outPage` shows the
 * continue button; `onContinue` then picks the destination. The page's running values sit in a
 * `ResultVisit` kept with its scene, which timers and handlers look up afresh through
 * `resultVisit`. The two module functions register the handlers the buttons depend on.
 */
#include "screens/campaign/mission_results.h"

#include <algorithm>
#include <cmath>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/progress_actions.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"
#include "screens/campaign/stage_list.h"
#include "screens/campaign/world_map.h"
#include "screens/campaign/campaign_state.h"
#include "ui/link_screens.h"
#include "ui/links.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace campaign {

namespace {

constexpr double kNoDropsSeconds = 1.0;
constexpr double kEggOpenSeconds = 0.3;

// State of one showing of the result page. `money` and `exp` are the values on display, climbing
// towards `totals`; a timer id is set only while its counter runs. The layer is held weakly, so
// this state does not keep it alive and each user has to lock it first.
struct ResultVisit {
    host::WeakNodePtr layer;
    ResultTotals totals;
    long long money = 0;
    long long exp = 0;
    long long moneyStep = 1;
    long long expStep = 1;
    std::optional<host::TimerId> moneyTimer;
    std::optional<host::TimerId> expTimer;
    double finalFill = 0;
    bool closingShown = false;
};

// Null when the running scene has no visit of this type, for instance while another screen is on
// top, so each caller tests the result.
ResultVisit* resultVisit(app::App& app)
{
    return app::visitState<ResultVisit>(app.director().runningScene().get());
}

// A label the layout lacks is skipped. Setting a text also makes the label visible, so this cannot
// be used to fill one that should stay hidden.
void setText(app::App& app, const host::Node& owner, std::string_view name, const std::string& text)
{
    if (auto label = app::layoutMember<host::LabelTTF>(app, owner, name)) {
        label->setString(text);
        label->setVisible(true);
    }
}

// Ends both counters early. With `showTotals` the labels jump to the final sums, otherwise they
// keep the value they had reached. Resetting each id after unscheduling makes a second call
// harmless to the timers.
void stopCounters(app::App& app, ResultVisit& visit, bool showTotals)
{
    auto layer = visit.layer.lock();
    if (layer) {
        for (auto* timer : {&visit.moneyTimer, &visit.expTimer}) {
            if (*timer) {
                layer->unschedule(**timer);
                timer->reset();
            }
        }
        if (showTotals) {
            setText(app, *layer, kResultMoney, std::to_string(visit.totals.money));
            setText(app, *layer, kResultExp, std::to_string(visit.totals.exp));
        }
    }
    // Done even when the layer is gone, so that the sweep type does not carry over into the next
    // result.
    globals(app).curSweepType = 0;
}

// One update of either counter, `money` choosing which set of fields is used. A total of 0 is
// written and stopped on the first update.
void tick(app::App& app, bool money)
{
    auto* visit = resultVisit(app);
    if (visit == nullptr) {
        return; // not the running scene: the counters wait
    }
    auto layer = visit->layer.lock();
    if (!layer) {
        return;
    }
    auto& value = money ? visit->money : visit->exp;
    const long long total = money ? visit->totals.money : visit->totals.exp;
    const long long step = money ? visit->moneyStep : visit->expStep;
    auto& timer = money ? visit->moneyTimer : visit->expTimer;
    // The value reaches the total in one update and the timer is removed in the next, so the last
    // number is written twice.
    if (value >= total) {
        setText(app, *layer, money ? kResultMoney : kResultExp, std::to_string(total));
        if (timer) {
            layer->unschedule(*timer);
            timer.reset();
        }
        // Experience alone clears the sweep type when it finishes; the money counter ending first
        // leaves it in place.
        if (!money) {
            globals(app).curSweepType = 0;
        }
        return;
    }
    value = nextCounterValue(value, step, total);
    setText(app, *layer, money ? kResultMoney : kResultExp, std::to_string(value));
}

// Plays the bar from fill `a` to fill `b` over `n` level gains, one action for each segment of
// `expBarSegments`. The bar is set to `a` first so that it does not show the layout's own fill
// before the actions start.
void runExpBar(app::App& app, host::Node& layer, double a, double b, long long n)
{
    auto bar = app::layoutMember<host::ProgressTimer>(app, layer, kResultExpBar);
    if (!bar) {
        return;
    }
    bar->setPercentage(a);
    std::vector<host::FiniteTimeActionPtr> steps;
    for (const auto& s : expBarSegments(a, b, n)) {
        steps.push_back(host::ProgressFromTo::create(s.seconds, s.from, s.to));
        if (s.pauseAfter > 0) {
            steps.push_back(host::DelayTime::create(s.pauseAfter));
        }
    }
    if (!steps.empty()) {
        auto seq = host::Sequence::create(std::move(steps));
        seq->setTag(1);
        bar->runAction(seq);
    }
}

// Jumps to the end of the counting on a touch: final sums and final bar fill. The actions are
// stopped before the fill is set, since a running one would overwrite it. Stars, drops and the
// continue button keep their own timing.
void quickSettle(app::App& app)
{
    auto* visit = resultVisit(app);
    if (visit == nullptr) {
        return;
    }
    stopCounters(app, *visit, true);
    if (auto layer = visit->layer.lock()) {
        if (auto bar = app::layoutMember<host::ProgressTimer>(app, *layer, kResultExpBar)) {
            bar->stopAllActions();
            bar->setPercentage(visit->finalFill);
        }
    }
}

// Sets the three-star hint and schedules the star animations. Activity fights have no stars: all
// three places are hidden and the continue button appears without waiting for an animation.
void showStars(app::App& app, host::Node& layer, long long combatStar, int activityAble, const data::Record* row)
{
    const bool activity = activityAble == static_cast<int>(app::MissionFamily::Activity);
    if (auto hint = app::layoutMember<host::LabelTTF>(app, layer, kResultHint)) {
        // The hint is for fights that missed the third star, so it stays hidden at three stars and
        // in activity fights, though its text is still filled in.
        hint->setVisible(combatStar < 3 && !activity);
        if (row != nullptr) {
            hint->setString(row->textOr("threestarrequireturn", "") + ui::texts(app).part("gui07", 1, 2).value_or(""));
        }
    }
    if (activity) {
        for (int i = 1; i <= 3; ++i) {
            if (auto star = app::layoutMember<host::Node>(app, layer, "star" + std::to_string(i))) {
                star->setVisible(false);
            }
        }
        if (auto button = layer.getMember(std::string(kResultContinue))) {
            button->setVisible(true); // activity fights: the closing controls at once
        }
        return;
    }
    const auto shows = starShows(static_cast<int>(combatStar));
    app::App* a = &app;
    // The callbacks run later and lock this weak pointer, so a layer that has gone in the meantime
    // is skipped and not kept alive by its own timers.
    host::WeakNodePtr weak = layer.shared_from_this();
    for (int i = 1; i <= 3; ++i) {
        const auto show = shows[static_cast<std::size_t>(i - 1)];
        layer.scheduleOnce(
            [a, weak, i, show](double) {
                auto layer = weak.lock();
                if (!layer) {
                    return;
                }
                auto place = app::layoutMember<host::Node>(*a, *layer, "star" + std::to_string(i));
                auto built = ui::readLayout(*a, std::string(kStarLayout));
                // A missing star layout or place must not leave the player without a way on, so
                // the last star still calls `outPage`.
                if (!built || !place) {
                    if (i == 3) {
                        outPage(*a);
                    }
                    return;
                }
                built->root->setPosition(place->getPosition());
                place->setVisible(false);
                layer->addChild(built->root, 5);
                auto manager = host::layoutAnimationManager(*built->root);
                if (!manager) {
                    return;
                }
                // Only the third star ends the show, and the callback is set before the animation
                // starts so that its completion is not missed.
                if (i == 3) {
                    manager->setCompletedCallback([a](const std::string&) { outPage(*a); });
                }
                manager->runAnimationsForSequenceNamed(show.timeline);
            },
            show.delay);
    }
}

// Shows whole cards first, then pieces, in the slots `drop1` onwards, and calls `outPage` when the
// last one is through. With no drops it waits one second instead. Stars and drops can both reach
// `outPage`; showing the button twice does no harm.
void revealDrops(app::App& app, host::Node& layer, const app::Gui06Table& tally)
{
    std::vector<std::pair<long long, bool>> drops; // card code, piece
    for (const auto id : tally.fighterCard) {
        drops.emplace_back(id, false);
    }
    for (const auto id : tally.fighterCardpiece) {
        drops.emplace_back(id, true);
    }
    app::App* a = &app;
    if (drops.empty()) {
        layer.scheduleOnce([a](double) { outPage(*a); }, kNoDropsSeconds);
        return;
    }
    host::WeakNodePtr weak = layer.shared_from_this();
    const double lastArrival = dropDelay(drops.size());
    for (std::size_t i = 1; i <= drops.size(); ++i) {
        const auto [code, piece] = drops[i - 1];
        layer.scheduleOnce(
            [a, weak, i, code = code, piece = piece](double) {
                auto layer = weak.lock();
                auto slot = layer ? app::layoutMember<host::Sprite>(*a, *layer, "drop" + std::to_string(i)) : nullptr;
                if (!slot) {
                    return;
                }
                slot->setVisible(true);
                long long cardCode = code;
                // A piece is drawn as the card it belongs to, so its code is first translated
                // through `CardPiece`. Without a row there the piece's own code is used.
                if (piece) {
                    if (const auto* row = ui::repository(*a).find("CardPiece", static_cast<double>(code))) {
                        cardCode = static_cast<long long>(row->numberOr("cardCode", 0));
                    }
                }
                fillCardFrame(*a, *slot, cardCode);
            },
            dropDelay(i));
        // The second phase starts after the last arrival and repeats the same spacing. With three
        // drops they arrive at 0, 0.4 and 0.6 seconds, the last opens at 0.6 + 0.6 = 1.2, and the
        // button follows at 1.5.
        const double opens = lastArrival + dropDelay(i);
        if (i == drops.size()) {
            layer.scheduleOnce([a](double) { outPage(*a); }, opens + kEggOpenSeconds);
        }
    }
}

// Lists items, then equipment, in six labels; entries past the sixth are not shown. The codes and
// their amounts are parallel lists, and a code without an amount counts as 0.
void fillItems(app::App& app, host::Node& layer, const app::Gui06Table& tally)
{
    std::vector<std::pair<std::string, long long>> cells;
    const auto& repo = ui::repository(app);
    for (std::size_t i = 0; i < tally.fighterItem.size(); ++i) {
        const auto* row = repo.find("Item", static_cast<double>(tally.fighterItem[i]));
        cells.emplace_back(row ? row->textOr("name", "") : "",
                           i < tally.fighterItemnum.size() ? static_cast<long long>(tally.fighterItemnum[i]) : 0);
        if (!row) {
            cells.back().first.clear();
        }
    }
    for (std::size_t i = 0; i < tally.fighterEquipment.size(); ++i) {
        const auto* row = repo.find("Equipment", static_cast<double>(tally.fighterEquipment[i]));
        cells.emplace_back(row ? row->textOr("name", "") : "",
                           i < tally.fighterEquipmentnum.size() ? static_cast<long long>(tally.fighterEquipmentnum[i])
                                                                : 0);
    }
    for (std::size_t c = 1; c <= 6; ++c) {
        auto label = app::layoutMember<host::LabelTTF>(app, layer, "item" + std::to_string(c));
        if (!label) {
            continue;
        }
        // An entry with no name hides its label but keeps its place, so later entries do not move
        // up.
        const bool shown = c <= cells.size() && !cells[c - 1].first.empty();
        label->setVisible(shown);
        if (shown) {
            label->setString(cells[c - 1].first + ":x" + std::to_string(cells[c - 1].second));
        }
    }
}

// Leaves the result page. The button is disabled first so that a second tap cannot open the next
// screen again.
void onContinue(app::App& app, host::MenuItem& item)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    item.setEnabled(false);
    if (auto* visit = resultVisit(app)) {
        stopCounters(app, *visit, false);
    }
    // Only guide steps 6, 9, 12 and 13 report a milestone, begun and completed at once; step 9
    // gives the guide text followed by "22". No guide step counts as 0 and reports nothing.
    const auto step = ui::store(app).guideStep().value_or(0);
    const char* milestone = step == 6 ? "17" : step == 9 ? "22" : step == 12 ? "27" : step == 13 ? "31" : nullptr;
    if (milestone != nullptr) {
        auto& tracker = app.state<app::AnalyticsTracker>();
        tracker.MissionBegin(app, ui::texts(app).textOrEmpty("freshGuider", 46) + milestone);
        tracker.MissionCompleted(app);
    }
    // The level gain is judged here, by comparing the store with the campaign progress, before
    // `goTo` opens anything.
    const auto next = resultNext(globals(app), ui::store(app), campaign::campaignProgress(app));
    goTo(app, next);
    // When the level-up screen comes next the fight is not released at this point.
    if (next != ResultNext::LevelUp) {
        releaseGcombat(app);
    }
}

// Second step of sending a friend request: the fresh list decides whether there is room. The cache
// is updated first, so that the limit read below is the current one.
void onFriendList(app::App& app, const FriendListReply& reply)
{
    app::updateDataCache(app, reply.update);
    const auto& friends = reply.fields.playerHoldFriendInfo;
    app.state<ResultRoad>().playerHoldFriendInfo = friends;
    const auto& store = ui::store(app);
    const long long max = store.playerInfo ? store.playerInfo->friendMax : 0;
    // A list exactly at the limit is already full. Without player info the limit is 0, so the tip
    // appears and no request goes out.
    if (static_cast<long long>(friends.size()) >= max) {
        ui::tip(app, ui::texts(app).textOrEmpty("gui07", 6));
        return;
    }
    app::send(app, SendFriendRequest{handover(app).gui05Data.friendName.value_or("")});
}

} // namespace

// Earned stars play their own timeline ("1" to "3") a third of a second apart; the others play "4"
// at half that spacing. One star gives delays of 0.33, 0.67 and 0.83 seconds.
std::array<StarShow, 3> starShows(int combatStar)
{
    std::array<StarShow, 3> out;
    for (int i = 1; i <= 3; ++i) {
        auto& s = out[static_cast<std::size_t>(i - 1)];
        if (i <= combatStar) {
            s = {i / 3.0, std::to_string(i)};
        } else {
            s = {combatStar / 3.0 + i / 6.0, "4"};
        }
    }
    return out;
}

// Amount added per update so that a count takes roughly `divisor` updates. A total of 1000 with
// divisor 30 gives 33, reaching 990 after 30 updates and 1000 on the 31st. The minimum of 1 keeps
// small totals moving, as 20 / 30 would give 0.
long long counterStep(long long total, long long divisor)
{
    return std::max<long long>(1, divisor > 0 ? total / divisor : 1);
}

// Capped at the total, so the last step may be shorter and the label never overshoots.
long long nextCounterValue(long long value, long long step, long long total)
{
    return std::min(value + step, total);
}

// Adds the mission's base reward to what the fight tallied; without a mission row only the tally
// counts. It reads the sweep type, so it has to run before the counters or the exit callback clear
// that.
ResultTotals resultTotals(const app::Gui06Table& tally, const app::CampaignGlobals& g, const data::Repository& repo)
{
    ResultTotals t;
    const auto* row = missionRow(repo, g);
    const double baseExp = row != nullptr ? row->numberOr("totalExpBonus", 0) : 0;
    const double baseMoney = row != nullptr ? row->numberOr("totalMoney", 0) : 0;
    t.exp = static_cast<long long>(baseExp + tally.fighterExp);
    t.money = static_cast<long long>(baseMoney + tally.fighterMoney);
    // The sums are cut to whole numbers before the times ten, so 12.5 becomes 120 and not 125.
    if (g.curSweepType == 2) {
        t.exp *= 10;
        t.money *= 10;
    }
    return t;
}

// Splits the bar's way into one run per level. Without a level gain it is a single one-second run;
// otherwise there are n + 1 runs, with a 0.1 second pause at each full bar.
std::vector<BarSegment> expBarSegments(double a, double b, long long n)
{
    if (n <= 0) {
        return {{a, b, 1.0, 0}};
    }
    // All runs share one second in proportion to their length. From 40 to 30 over one level the
    // span is 60 + 0 + 30 = 90, so the runs take 0.67 and 0.33 seconds. A span of 0 gives zero
    // durations instead of a division by zero.
    const double span = (100 - a) + 100.0 * static_cast<double>(n - 1) + b;
    const double u = span > 0 ? 1.0 / span : 0;
    std::vector<BarSegment> out;
    out.push_back({a, 100, (100 - a) * u, 0.1});
    for (long long i = 1; i < n; ++i) {
        out.push_back({0, 100, 100 * u, 0.1});
    }
    out.push_back({0, b, b * u, 0});
    return out;
}

// Percentage of the level's experience, kept within 0 to 100: 150 of 600 gives 25. A level with no
// row or no maximum shows a full bar, which also avoids dividing by zero.
double levelFill(const data::Repository& repo, long long level, long long exp)
{
    const auto* row = repo.find("Player", static_cast<double>(level));
    const double max = row != nullptr ? row->numberOr("levelMaxExp", 0) : 0;
    if (max <= 0) {
        return 100;
    }
    return std::clamp(static_cast<double>(exp) / max * 100, 0.0, 100.0);
}

// Counts from 1. The first drop comes at once and the second at 0.4 seconds, so the first gap is
// twice the later ones.
double dropDelay(std::size_t i)
{
    return i <= 1 ? 0.0 : 0.2 * static_cast<double>(i);
}

// Chooses the screen the fight was started from, by mission family.
ResultNext backToMissions(const app::CampaignGlobals& g, const data::Win01bData& store)
{
    if (g.activityAble == 1) {
        return ResultNext::ActivityBoard;
    }
    if (g.activityAble == 2) {
        return ResultNext::EliteMap;
    }
    // A mission number ending in 01 returns to the world map, so 301 goes there and 302 to the
    // stage list. With no mission number the stage list is used as well.
    if (g.activityAble == 0 && store.missionInfo && *store.missionInfo % 100 == 1) {
        return ResultNext::WorldMap;
    }
    return ResultNext::StageList;
}

// `NowLevel` still holds the level the bar starts from, so a higher level in the store means one
// was gained, and that screen goes before the others.
ResultNext resultNext(const app::CampaignGlobals& g, const data::Win01bData& store, const CampaignProgress& progress)
{
    if (store.playerInfo && store.playerInfo->level > progress.NowLevel) {
        return ResultNext::LevelUp;
    }
    return backToMissions(g, store);
}

void goTo(app::App& app, ResultNext next)
{
    switch (next) {
    case ResultNext::LevelUp:
        app::openScreen(app, "levelupScene");
        return;
    case ResultNext::ActivityBoard:
        app::openScreen(app, "missionActivityScene");
        return;
    case ResultNext::EliteMap:
        app::openScreen(app, ui::kMapScene, {.elite = true});
        return;
    case ResultNext::WorldMap:
        app::openScreen(app, ui::kMapScene, {});
        return;
    // The `gui04` module is run before its list is opened.
    case ResultNext::StageList:
        app.modules().exec("gui04");
        openStageList(app, "combatBack");
        return;
    }
}

// No supporter cards means the reward page. A computer-controlled supporter gets the offer page,
// and so does a listed player who is not yet a friend; a friend, or a supporter missing from the
// list, goes straight to the result.
FirstResultScreen firstResultScreen(const CampaignProgress& progress, const SupportPick& pick)
{
    if (progress.missionFriendCardInfo.empty()) {
        return FirstResultScreen::Reward;
    }
    if (pick.npcFlag) {
        return FirstResultScreen::FriendOffer;
    }
    for (const auto& c : progress.missionFriendCardInfo) {
        if (c.friendId == pick.friendId) {
            return c.friendFlag ? FirstResultScreen::Result : FirstResultScreen::FriendOffer;
        }
    }
    return FirstResultScreen::Result;
}

void showFightResult(app::App& app)
{
    auto& fight = handover(app);
    fight.combatAlive = true;
    switch (firstResultScreen(campaign::campaignProgress(app), fight.gui05Data)) {
    case FirstResultScreen::Reward:
        app::openScreen(app, "rewardScene");
        return;
    case FirstResultScreen::FriendOffer:
        app::openScreen(app, "overfriendScene");
        return;
    case FirstResultScreen::Result:
        app::openScreen(app, "overScene");
        return;
    }
}

// Shows the continue button. Timers and animations may call it after the screen has changed, in
// which case there is no visit and nothing happens.
void outPage(app::App& app)
{
    auto* visit = resultVisit(app);
    if (visit == nullptr) {
        return;
    }
    visit->closingShown = true;
    if (auto layer = visit->layer.lock()) {
        if (auto button = layer->getMember(std::string(kResultContinue))) {
            button->setVisible(true);
        }
    }
}

// Fills the result page and starts its timers. The visit has to exist before anything is
// scheduled, because each callback finds its values there, and the totals have to be set before
// the steps derived from them.
void gui07_init(app::App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    const auto& g = globals(app);
    const auto& tally = gui06Table(app);
    const auto& store = ui::store(app);
    const auto& progress = campaign::campaignProgress(app);
    const auto& repo = ui::repository(app);
    auto& visit = app::startVisit<ResultVisit>(scene);
    visit.layer = layer;
    const long long level = store.playerInfo ? store.playerInfo->level : 0;
    const long long exp = store.playerInfo ? store.playerInfo->exp : 0;
    setText(app, *layer, kResultLevel, std::to_string(level));
    if (const auto* row = missionRow(repo, g)) {
        setText(app, *layer, kResultName, row->textOr("name", ""));
        setText(app, *layer, kResultSubName, row->textOr("subName", ""));
    }
    visit.totals = resultTotals(tally, g, repo);
    visit.moneyStep = counterStep(visit.totals.money, 30);
    visit.expStep = counterStep(visit.totals.exp, 48);
    if (auto button = layer->getMember(std::string(kResultContinue))) {
        button->setVisible(false);
    }
    showStars(app, *layer, tally.combatStar, g.activityAble, missionRow(repo, g));
    app::App* a = &app;
    visit.moneyTimer = layer->scheduleUpdate([a](double) { tick(*a, true); });
    visit.expTimer = layer->scheduleUpdate([a](double) { tick(*a, false); });
    fillItems(app, *layer, tally);
    revealDrops(app, *layer, tally);
    // The bar runs from the progress record's level and experience to the store's. Going from
    // level 5 to 7 passes 2 as the number of gains, which makes three runs.
    const double a0 = levelFill(repo, progress.NowLevel, progress.NowExp);
    visit.finalFill = levelFill(repo, level, exp);
    runExpBar(app, *layer, a0, visit.finalFill, level - progress.NowLevel);
    ui::playInterfaceSound(app, 13);
    layer->setOnEnterCallback([a](host::Node&) {
        const auto& player = ui::store(*a).playerInfo;
        if (player && player->power < player->powerMax) {
            ui::RecentRisePower(*a);
        }
    });
    // Pending stars, drops and counters end with the page. The experience counter can then no
    // longer clear the sweep type, so it is cleared here.
    layer->setOnExitCallback([a](host::Node& node) {
        node.unscheduleAllCallbacks();
        globals(*a).curSweepType = 0;
    });
    if (auto* touch = dynamic_cast<host::Layer*>(layer.get())) {
        touch->enableTouch(-128, false, [a](host::Layer::TouchEvent e, const host::Touch&) {
            if (e == host::Layer::TouchEvent::Began) {
                quickSettle(*a);
            }
            return false;
        });
    }
}

// Fills the friend offer with the supporter's card, found by friend id; the first match is used.
// If none matches, the name, level and frame stay as the layout has them.
void gui07003_init(app::App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    const auto& store = ui::store(app);
    const auto& progress = campaign::campaignProgress(app);
    auto& fight = handover(app);
    setText(app, *layer, kOfferPoints, std::to_string(store.playerInfo ? store.playerInfo->friendPoint : 0));
    for (const auto& c : progress.missionFriendCardInfo) {
        if (c.friendId != fight.gui05Data.friendId) {
            continue;
        }
        setText(app, *layer, kOfferName, c.friendName);
        setText(app, *layer, kOfferLevel, "LV." + std::to_string(c.lvl));
        if (auto frame = app::layoutMember<host::Sprite>(app, *layer, kOfferFrame)) {
            fillCardFrame(app, *frame, c.cardCode);
        }
        break;
    }
    if (store.guideStep() == 6) {
        ui::freshGuider(app, "gongneng_yindao1", "bagview_9", &scene);
        fight.isYindao = 8;
    }
}

namespace {

// A computer-controlled supporter cannot be befriended, so the tap just moves on. For a player the
// friend list is fetched first, and `onFriendList` sends the request itself.
void sendFriendOffer(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (handover(app).gui05Data.npcFlag) {
        app::openScreen(app, "overScene");
        return;
    }
    if (auto running = app.director().runningScene()) {
        if (auto mask = running->getChildByTag(88)) {
            mask->removeFromParent(true);
        }
    }
    app::send(app, GetFriendList{});
}

void skipFriendOffer(app::App& app, host::Node& button)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (auto* item = dynamic_cast<host::MenuItem*>(&button)) {
        item->setEnabled(false);
    }
    app::openScreen(app, "overScene");
}

void continueFromRewards(app::App& app, host::Node& button)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (auto* item = dynamic_cast<host::MenuItem*>(&button)) {
        item->setEnabled(false);
    }
    app::openScreen(app, "overScene");
}

} // namespace

// Holds the continue button back until the reward animation has finished. Without that animation
// the button shows at once, as nothing else on this page would reveal it.
void gui0701_init(app::App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    auto button = app::layoutMember<host::MenuItem>(app, *layer, kRewardContinue);
    if (!button) {
        return;
    }
    button->setVisible(false);
    host::WeakNodePtr weak = button;
    auto manager = host::layoutAnimationManager(*layer);
    if (manager && manager->hasSequence("onCaculate")) {
        manager->setCompletedCallback([weak](const std::string&) {
            if (auto b = weak.lock()) {
                b->setVisible(true);
            }
        });
        manager->runAnimationsForSequenceNamed("onCaculate");
    } else {
        button->setVisible(true);
    }
}

// Registers the result and friend offer handlers. The campaign state module is required first, and
// `ResultRoad` is created here because the friend list reply is stored in it.
void gui07Module(app::App& app)
{
    app.modules().need({kCampaignStateModule});
    app.makeState<ResultRoad>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(26);
    app::App* a = &app;
    fuc.on<GetFriendList>([a](const FriendListReply& reply) { onFriendList(*a, reply); });
    // A successful request updates the cache before the result page opens. Being friends already
    // counts as done too; after other errors this handler leaves the offer page open.
    fuc.on<SendFriendRequest>([a](const app::ReplyOf<SendFriendRequest>& reply) {
        if (const auto* update = std::get_if<data::StoreUpdate>(&reply)) {
            app::updateDataCache(*a, *update);
            app::openScreen(*a, "overScene");
        } else if (std::get<app::ErrorReply>(reply).errorCode == kErrorAlreadyFriends) {
            app::openScreen(*a, "overScene");
        }
    });
    ui::setHandler(app, kResultContinueHandler, [a](host::Node& sender) {
        if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
            onContinue(*a, *item);
        }
    });
    ui::setHandler(app, kOfferSendHandler, [a](host::Node&) { sendFriendOffer(*a); });
    ui::setHandler(app, kOfferSkipHandler, [a](host::Node& sender) { skipFriendOffer(*a, sender); });
}

void gui0701Module(app::App& app)
{
    app.modules().need({kCampaignStateModule});
    app::App* a = &app;
    ui::setHandler(app, kRewardContinueHandler, [a](host::Node& sender) { continueFromRewards(*a, sender); });
}

} // namespace campaign
