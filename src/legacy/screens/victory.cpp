/*
 * Runs the victory settlement as a chain of timers over one shared VictoryState. `win06aInit`
 * fills the state from the client's war balance and builds the widgets, then `changeValue` counts
 * the figures up one after another and hands over to `autoOut`, which reveals the drops and
 * finally enables the menus. Two things interrupt the chain: the level-up pop-up pauses the count
 * until it is closed, and a card's details pause the reveal until the root is entered again or
 * `restartAutoOut` is called. A touch can jump straight to the end. The timers belong to the
 * director's scheduler rather than to the root node, so they must be stopped before the state is
 * reset or the screen is left.
 */
#include "legacy/screens/victory.h"

#include <algorithm>
#include <string>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "data/card_legacy.h"
#include "data/record.h"
#include "data/repository.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"
#include "legacy/net/body_reader.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/packets.h"
#include "legacy/screens/battle_results.h"
#include "legacy/screens/card_detail_push.h"
#include "legacy/screens/layout_text.h"
#include "legacy/screens/stage_map.h"
#include "legacy/screens/support_list.h"
#include "screens/tutorial/guide_mask.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr int kMenuPriority = -132;
constexpr int kTouchPriority = -128;
// The one act for which `win06aInit` sends no map record request.
constexpr std::int64_t kFirstAct = 200001;
// Indexed by figure number, in the same order as `VictoryState::targets`; the empty entry keeps
// index 0 unused.
constexpr std::string_view kFigureLabels[] = {"", "moneyLabel", "expLabel", "percentLabel", "fourthLabel"};

host::Scheduler& scheduler(app::App& app)
{
    return app.director().scheduler();
}

// An empty optional means "not running", and the start functions test exactly that, so the id has
// to be cleared together with the unscheduling. Stopping an idle timer does nothing.
void stop(app::App& app, std::optional<host::TimerId>& timer)
{
    if (timer) {
        scheduler(app).unschedule(*timer);
        timer.reset();
    }
}

void stopTimers(app::App& app)
{
    auto& s = victoryState(app);
    for (auto* t : {&s.g_win06a_valueSchId, &s.g_win06a_showSchId, &s.g_win06a_autoOutSchId, &s.popUpSchId}) {
        stop(app, *t);
    }
}

// Does nothing while a count runs, so repeated calls can't stack timers; the running one then
// keeps its own interval. The figure reached so far lives in the state, so a restart continues
// where the count was stopped.
void startCount(app::App& app, double interval)
{
    auto& s = victoryState(app);
    if (!s.g_win06a_valueSchId) {
        app::App* a = &app;
        s.g_win06a_valueSchId = scheduler(app).schedule([a](double) { changeValue(*a); }, interval);
    }
}

// Null before the first opening and once the node is gone, so callers test it before drawing.
host::NodePtr root(app::App& app)
{
    return victoryState(app).root.lock();
}

void guide(app::App& app, const char* step)
{
    ui::freshGuider(app, "", step, ui::runningScene(app));
}

// Reads a field of the player's basic info; a missing player or field gives 0.
std::int64_t playerValue(app::App& app, const char* field)
{
    LegacyPlayer* player = legacyPlayer(app, "win06a");
    return player != nullptr ? player->basicInfo().unit().integer(field).value_or(0) : 0;
}

// Where the bar ends up: the old percentage plus the gain, at most 100. With 40 before and a gain
// of 60 it gives 100, which `showAllAtOnce` takes as a level-up.
int fullPercent(const VictoryState& s)
{
    return static_cast<int>(std::min<std::int64_t>(s.oldPercent + s.targets[3], 100));
}

// Figure 3 is a gain, not a total: the old percentage is added here and the sum capped at 100, so
// with 40 before, a value of 15 sets the bar to 55 and the label to "(55%)". The other figures are
// written as they are. A figure outside 1 to 4 is ignored.
void showFigure(app::App& app, int figure, std::int64_t value)
{
    auto r = root(app);
    if (!r || figure < 1 || figure > kVictoryFigures) {
        return;
    }
    if (figure != 3) {
        setLabel(app, *r, kFigureLabels[figure], std::to_string(value));
        return;
    }
    auto& s = victoryState(app);
    const auto percent = std::min<std::int64_t>(s.oldPercent + value, 100);
    if (auto bar = s.bar.lock()) {
        bar->setPercentage(static_cast<double>(percent));
    }
    setLabel(app, *r, "percentLabel", "(" + std::to_string(percent) + "%)");
}

void enableButtons(app::App& app, bool on)
{
    if (auto r = root(app)) {
        for (const char* name : {"homeMenu", "nextMenu"}) {
            if (auto menu = app::layoutMember<host::Menu>(app, *r, name)) {
                menu->setEnabled(on);
            }
        }
    }
}

// Builds a layout member's name from a slot number starting at 1: cards, "Head", 3 gives
// "cardHead3".
std::string slotName(bool cards, std::string_view part, std::size_t index)
{
    return std::string(cards ? "card" : "item") + std::string(part) + std::to_string(index);
}

void fillSlot(app::App& app, bool cards, std::size_t index, const WarBalanceCard& entry)
{
    auto r = root(app);
    if (!r) {
        return;
    }
    // The square quality border has no lookup in this client: the layout's border stays.
    auto head = app::layoutMember<host::Sprite>(app, *r, slotName(cards, "Head", index));
    // The picture is looked up only when the head sprite exists; without a picture the sprite
    // stays as the layout made it.
    if (auto picture = head ? goodsPicture(app, cards, entry.id) : nullptr) {
        ui::makeIcon(*head, picture);
    }
    if (auto slot = app::layoutMember<host::Node>(app, *r, slotName(cards, "Slot", index))) {
        slot->setVisible(true);
    }
    if (auto badge = app::layoutMember<host::Node>(app, *r, slotName(cards, "New", index))) {
        badge->setVisible(entry.isNew == 1);
    }
}

// Shows the first `upTo` drops, starting from the first slot each time, so a repeated call only
// redraws slots already shown. `upTo` may exceed the list. An empty list hides the whole group.
void showGroup(app::App& app, bool cards, std::size_t upTo)
{
    auto& s = victoryState(app);
    const auto& drops = cards ? s.cards : s.items;
    auto r = root(app);
    if (auto group = r ? app::layoutMember<host::Node>(app, *r, cards ? "cardGroup" : "itemGroup") : nullptr) {
        group->setVisible(!drops.empty());
    }
    for (std::size_t i = 0; i < std::min(upTo, drops.size()); ++i) {
        fillSlot(app, cards, i + 1, drops[i]);
    }
}

// The skip: ends the count and the reveal and puts the final values in place.
void showAllAtOnce(app::App& app)
{
    auto& s = victoryState(app);
    stop(app, s.g_win06a_valueSchId);
    stop(app, s.g_win06a_showSchId);
    stop(app, s.g_win06a_autoOutSchId);
    for (int figure : {1, 2, 4}) {
        showFigure(app, figure, s.targets[figure]);
    }
    showFigure(app, 3, s.targets[3]);
    showGroup(app, true, s.cards.size());
    showGroup(app, false, s.items.size());
    // Set before the pop-up opens, so that closing the pop-up later doesn't start the count again.
    s.allShown = true;
    // The pop-up opens here only if it hasn't been shown before; status 1 or 2 means the count
    // already reached it.
    if (fullPercent(s) == 100 && s.levelUpLayerStatus == 0) {
        playerLevelUpCallback(app);
        s.levelUpLayerStatus = 1;
    }
    enableButtons(app, true);
}

// Resumes the reveal after a card's details. `autoOut` sets `waiting` before it opens them, so the
// first entry of the root, with the flag still false, starts nothing.
void entered(app::App& app)
{
    auto& s = victoryState(app);
    if (s.waiting) {
        s.waiting = false;
        restartAutoOut(app, kVictoryRevealAgainSeconds);
    }
}

// Needs the state as it was: the timer ids and the root are read from it, so call this before the
// state is overwritten.
void removeSettlement(app::App& app)
{
    stopTimers(app);
    if (auto r = root(app)) {
        r->removeFromParent(true);
    }
    victoryState(app).root.reset();
}

// The screen's widgets: figures, menus, bar, slots, touches and the item row's place.
void buildScreen(app::App& app, host::Node& r, std::int64_t mapId, std::int64_t level)
{
    auto& s = victoryState(app);
    if (auto name = missionMapName(app, mapId)) {
        // The act's number within its stage is the last two digits of its id: 200001 gives 1.
        const std::string title = actTitle(*name, mapId % 100);
        setLabel(app, r, "titleLabel1", title);
        setLabel(app, r, "titleLabel2", title);
        setLabel(app, r, "levelLabel", std::to_string(level));
    }
    for (const char* name : {"homeMenu", "nextMenu"}) {
        if (auto menu = app::layoutMember<host::Menu>(app, r, name)) {
            menu->setTouchPriority(kMenuPriority);
            // Both menus stay disabled until the reveal ends or is skipped; `enableButtons` turns
            // them on.
            menu->setEnabled(false);
        }
    }
    if (auto image = app::layoutMember<host::Node>(app, r, "expBarImage")) {
        if (auto bar = barOverPicture(*image, kVictoryBarScale, 0)) {
            s.bar = bar;
        }
    }
    for (bool cards : {true, false}) {
        const std::size_t slots = cards ? kVictoryCardSlots : kVictoryItemSlots;
        for (std::size_t i = 1; i <= slots; ++i) {
            for (std::string_view part : {"Slot", "New"}) {
                if (auto node = app::layoutMember<host::Node>(app, r, slotName(cards, part, i))) {
                    node->setVisible(false);
                }
            }
        }
        if (auto group = app::layoutMember<host::Node>(app, r, cards ? "cardGroup" : "itemGroup")) {
            group->setVisible(false);
        }
    }
    app::App* a = &app;
    // Touches are hooked up only when the layout's root is a layer; otherwise there is no skipping
    // by touch.
    if (auto* layer = dynamic_cast<host::Layer*>(&r)) {
        layer->enableTouch(kTouchPriority, true, [a](host::Layer::TouchEvent event, const host::Touch&) {
            if (event == host::Layer::TouchEvent::Began) {
                victoryTouched(*a);
            }
            return true;
        });
    }
    r.setOnEnterCallback([a](host::Node&) { entered(*a); });
    auto cardGroup = app::layoutMember<host::Node>(app, r, "cardGroup");
    auto itemGroup = app::layoutMember<host::Node>(app, r, "itemGroup");
    // Places the item row by the number of cards: none puts it 60 above the card group's y, 1 to 5
    // puts it 20 below that y, and 6 or more leaves the layout's position.
    if (cardGroup && itemGroup) {
        const auto at = cardGroup->getPosition();
        if (s.cards.empty()) {
            itemGroup->setPosition({itemGroup->getPositionX(), at.y + kVictoryItemsUp});
        } else if (s.cards.size() <= kVictoryCardSlots / 2) {
            itemGroup->setPosition({itemGroup->getPositionX(), at.y - kVictoryItemsBelowOneRow});
        }
    }
    startCount(app, kVictoryCountSeconds);
}

} // namespace

VictoryState& victoryState(app::App& app)
{
    return app.state<VictoryState>();
}

// Takes the first step whose bound is at least the target, so the table must stay in ascending
// order. 5 gives 0 seconds, 6 gives 0.15, 1000 gives 0.4 and 3001 falls through to 0.6.
double countDuration(std::int64_t target)
{
    struct Step {
        std::int64_t upTo;
        double seconds;
    };
    static constexpr Step kSteps[] = {{5, 0}, {20, 0.15}, {50, 0.2}, {100, 0.25}, {500, 0.3}, {1000, 0.4}, {3000, 0.5}};
    for (const Step& step : kSteps) {
        if (target <= step.upTo) {
            return step.seconds;
        }
    }
    return 0.6;
}

// Only the presence of an id in `held` counts, not its number, and two drops with the same unheld
// id are both new. The partition is stable, so each half keeps its order, and it runs before the
// cut so that new entries survive: 12 drops with 3 new and a limit of 10 leave the 3 new and the
// first 7 others.
std::vector<WarBalanceCard> prepareDrops(std::vector<WarBalanceCard> drops, const std::map<std::int64_t, int>& held,
                                         std::size_t limit)
{
    for (auto& d : drops) {
        d.isNew = held.contains(d.id) ? 0 : 1;
    }
    std::stable_partition(drops.begin(), drops.end(), [](const WarBalanceCard& d) { return d.isNew == 1; });
    if (drops.size() > limit) {
        drops.resize(limit);
    }
    return drops;
}

void win06aInit(app::App& app)
{
    host::NodePtr r = layoutOverRunningScene(app, kVictoryLayout, "win06aInit");
    if (!r) {
        return;
    }
    // Comes after the layout check, so a failed build leaves an earlier settlement alone, and
    // before the reset below, which would lose the ids of timers still running.
    removeSettlement(app);
    auto& s = victoryState(app);
    s = VictoryState{};
    s.root = r;
    app::App* a = &app;
    // Bound before the client data is checked, so the home button has its callback even when the
    // opening stops early.
    if (auto home = app::layoutMember<host::MenuItem>(app, *r, "homeButton")) {
        home->setCallback([a](host::MenuItem&) { victoryHome(*a); });
    }
    for (int figure = 1; figure <= kVictoryFigures; ++figure) {
        setLabel(app, *r, kFigureLabels[figure], "0");
    }
    LegacyPlayer* player = legacyPlayer(app, "win06aInit");
    LegacyClient* client = legacyClient(app);
    WarBalance* balance = client != nullptr ? client->warBalance() : nullptr;
    if (player == nullptr || balance == nullptr || client->mapDrop() == nullptr ||
        client->tempPlayerLevel() == nullptr) {
        if (player != nullptr) {
            traceStop(app, "win06aInit: the client has no warBalance, mapDrop or TempplayerLevel; stopped");
        }
        return;
    }
    *client->mapDrop() = MapDrop{};
    const std::int64_t mapId = player->mapMgr() != nullptr ? player->mapMgr()->unit()->mapId : 0;
    // The null test comes first, so a missing map manager is traced and not called. A request that
    // wasn't sent doesn't stop the settlement.
    if (mapId != kFirstAct && (player->mapMgr() == nullptr || !player->mapMgr()->sendRecordMapRequest(mapId))) {
        traceStop(app, "win06aInit: mapMgr.sendRecordMapRequest is defined nowhere; not sent");
    }
    // The drops, the first two targets, the level and the bar's percentages.
    balance->card = prepareDrops(balance->card, balance->oldCard, kVictoryCardSlots);
    balance->item = prepareDrops(balance->item, balance->oldItem, kVictoryItemSlots);
    // The screen works on its own copies, taken after sorting and cutting.
    s.cards = balance->card;
    s.items = balance->item;
    auto newOnes = [](const std::vector<WarBalanceCard>& d) {
        return static_cast<int>(std::count_if(d.begin(), d.end(), [](const auto& e) { return e.isNew == 1; }));
    };
    // Counted after the cut, so the first `newCards` entries of `cards` are exactly the new ones;
    // `autoOut` indexes the list on that basis. The same holds for the items.
    s.newCards = newOnes(s.cards);
    s.newItems = newOnes(s.items);
    s.targets[1] = balance->Money.value_or(0);
    s.targets[2] = balance->Exp.value_or(0);
    auto& basic = player->basicInfo().unit();
    const std::int64_t level = basic.integer("Level").value_or(0);
    balance->Level = level;
    // The victory reads the entry for level + 2 (the defeat the one for level + 1).
    const std::int64_t need = levelUpExp(app, level + 2).value_or(0);
    s.oldPercent = balance->oldExp ? expPercent(*balance->oldExp, need) : 0;
    const auto before = client->tempPlayerLevel()->currentLevel;
    // A changed level fills the bar: from 40 the gain is 60. With the same level, or no earlier
    // level known, the gain is the difference: 55 now and 40 before give 15. `targets[4]` keeps
    // its initial 0.
    s.targets[3] = before && *before != level ? 100 - s.oldPercent
                                              : expPercent(basic.integer("Exp").value_or(0), need) - s.oldPercent;
    buildScreen(app, *r, mapId, level);
    // True only when the level was already 4 before the battle; an unknown earlier level compares
    // unequal.
    if (level == 4 && before == level) {
        guide(app, "SceneTable.combatScene.jiesuan2.gd");
    }
}

// Each tick adds a fixed share of the target. For 1000 the duration is 0.4, so the step is 1000 /
// 0.4 x 0.05 = 125 and the eighth tick reaches the target. The next tick starts the next figure;
// once figure 4 is done, one more tick switches to the reveal.
void changeValue(app::App& app)
{
    auto& s = victoryState(app);
    if (s.figure > kVictoryFigures) {
        stop(app, s.g_win06a_valueSchId);
        restartAutoOut(app, kVictoryRevealSeconds);
        return;
    }
    const std::int64_t target = s.targets[s.figure];
    const double duration = countDuration(target);
    // A duration of 0 gives no step and avoids the division; such a figure, 5 or less, is finished
    // by its first tick.
    const double step = duration > 0 ? static_cast<double>(target) / duration * kVictoryStepFactor : 0;
    s.shown += static_cast<std::int64_t>(step);
    if (s.shown >= target) {
        s.shown = target;
        // Reaching the target counts as the full duration, so the frame time added next pushes
        // `counted` past it and the figure ends in this tick.
        s.counted = duration;
    }
    s.counted += kVictoryFrameSeconds;
    showFigure(app, s.figure, s.shown);
    if (s.counted <= duration) {
        return;
    }
    showFigure(app, s.figure, target);
    s.counted = 0;
    s.shown = 0;
    const int finished = s.figure++;
    // The bar is full: the count pauses with `figure` already at 4, and closing the pop-up resumes
    // it there. Status 1 is set at once, before the delayed pop-up exists, so a skip can't open a
    // second one.
    if (finished == 3 && s.oldPercent + target == 100) {
        stop(app, s.g_win06a_valueSchId);
        showFigure(app, 3, target);
        app::App* a = &app;
        s.popUpSchId = scheduler(app).scheduleOnce(
            [a](double) {
                // The timer has fired, so its id is cleared before anything else can try to stop
                // it.
                victoryState(*a).popUpSchId.reset();
                playerLevelUpCallback(*a);
            },
            kVictoryPopUpDelay);
        s.levelUpLayerStatus = 1;
    }
}

// Each tick shows one more new entry; when the group has no new ones left, one tick shows the rest
// together. With 3 new cards out of 5, no details to open and no items, ticks 1 to 3 show the new
// cards, tick 4 the other two, and tick 5 ends the reveal and enables the menus.
void autoOut(app::App& app)
{
    auto& s = victoryState(app);
    const bool cards = s.g_win06a_NewIndex == 1;
    const int newInGroup = cards ? s.newCards : s.newItems;
    if (s.g_win06a_NewCount < newInGroup) {
        ++s.g_win06a_NewCount;
        const auto count = static_cast<std::size_t>(s.g_win06a_NewCount);
        showGroup(app, cards, count);
        if (!cards) {
            return;
        }
        const WarBalanceCard& card = s.cards[count - 1];
        auto row = data::getBaseCardDataWithDataId(ui::repository(app), card.id);
        // Details open only for a card whose data row exists with quality 2 or more and which has
        // a uid. The reveal is stopped meanwhile, or it would go on behind the details.
        if (row && row->quality.value_or(0) >= 2 && card.uid != 0) {
            s.waiting = true;
            stop(app, s.g_win06a_autoOutSchId);
            app::App* a = &app;
            // Copied by value because `card` refers into the state's list, which may be replaced
            // before the timer fires.
            const auto uid = static_cast<long long>(card.uid);
            s.g_win06a_showSchId = scheduler(app).scheduleOnce(
                [a, uid](double) {
                    victoryState(*a).g_win06a_showSchId.reset();
                    pushCardDetail(*a, uid, kDetailJustDisplay);
                },
                kVictoryDetailDelay);
        }
        return;
    }
    showGroup(app, cards, (cards ? s.cards : s.items).size());
    // The cards are done: the next tick starts on the items with a fresh count.
    if (cards) {
        s.g_win06a_NewIndex = 2;
        s.g_win06a_NewCount = 0;
        return;
    }
    stop(app, s.g_win06a_autoOutSchId);
    s.allShown = true;
    enableButtons(app, true);
}

void restartAutoOut(app::App& app, double interval)
{
    auto& s = victoryState(app);
    if (!s.g_win06a_autoOutSchId) {
        app::App* a = &app;
        s.g_win06a_autoOutSchId = scheduler(app).schedule([a](double) { autoOut(*a); }, interval);
    }
}

// The callers set the status to 1 themselves, even when this stops early, so the next touch still
// moves on from it.
void playerLevelUpCallback(app::App& app)
{
    host::ScenePtr running = app.director().runningScene();
    auto built = running ? app::buildLayout(app, std::string(kVictoryLevelUpLayout)) : std::nullopt;
    LegacyClient* client = legacyClient(app);
    if (!built || !built->root || client == nullptr || client->warBalance() == nullptr) {
        app.debug().echo("playerLevelUpCallback: no running scene, layout GUIWindow06c or client; stopped");
        return;
    }
    host::NodePtr popUp = built->root;
    popUp->setPosition({0, 0});
    // Added to the scene and not to the settlement's root, so the two closing functions find it
    // there by its tag.
    running->addChild(popUp, 0, kVictoryPopUpTag);
    const WarBalance& balance = *client->warBalance();
    // Stays empty, and so does the label, when the level before the battle isn't known.
    std::string oldLevel;
    if (const TempPlayerLevel* before = client->tempPlayerLevel(); before != nullptr && before->currentLevel) {
        oldLevel = std::to_string(*before->currentLevel);
    }
    const std::int64_t level = playerValue(app, "Level");
    const std::pair<const char*, std::string> texts[] = {
        {"oldLevelLabel", oldLevel},
        {"newLevelLabel", std::to_string(level)},
        {"oldPowerLabel", std::to_string(balance.Physical)},
        {"newPowerLabel", std::to_string(playerValue(app, "MaxPower"))},
        {"oldEnergyLabel", std::to_string(balance.Energy)},
        {"newEnergyLabel", std::to_string(playerValue(app, "MaxEnergy"))},
    };
    for (const auto& [member, text] : texts) {
        setLabel(app, *popUp, member, text);
    }
    if (level == 2) {
        guide(app, "SceneTable.combatScene.jiesuanlevel.gd");
    } else if (level == 10) {
        guide(app, "SceneTable.zhenrongScene.levelUp_level10.gd");
    } else if (level == 20) {
        guide(app, "SceneTable.zhenrongScene.levelUp_level20.gd");
    }
}

// Resumes the count at figure 4 if it was paused for the pop-up; after a skip there is nothing
// left to count.
void victoryLevelUpClosed(app::App& app)
{
    auto& s = victoryState(app);
    if (host::ScenePtr running = app.director().runningScene()) {
        running->removeChildByTag(kVictoryPopUpTag, true);
    }
    s.levelUpLayerStatus = 2;
    if (!s.allShown) {
        startCount(app, kVictoryCountAgainSeconds);
    }
}

// With the pop-up open, or about to open, the touch closes it and resumes the count. Otherwise it
// skips to the end, and once everything is shown it does nothing.
void victoryTouched(app::App& app)
{
    auto& s = victoryState(app);
    if (s.levelUpLayerStatus == 1) {
        if (!s.allShown) {
            startCount(app, kVictoryCountSeconds);
        }
        host::ScenePtr running = app.director().runningScene();
        if (running) {
            running->removeChildByTag(kVictoryPopUpTag, true);
        }
        s.levelUpLayerStatus = 2;
        const std::int64_t level = playerValue(app, "Level");
        if (level >= 2 && level <= 5 && running) {
            // The old mask is taken off before the next guide step is put on the same scene.
            tutorial::removeGuideMask(*running);
            guide(app, "SceneTable.combatScene.jiesuan.gd");
        }
    } else if (!s.allShown) {
        showAllAtOnce(app);
    }
}

void victoryHome(app::App& app)
{
    removeSettlement(app);
    app::switchScene(app, "homeScene");
}

// Removes the settlement first, so it is gone even if the next scene can't be built.
void victoryNext(app::App& app)
{
    removeSettlement(app);
    LegacyPlayer* player = legacyPlayer(app, "menuhomepageSelector06_17");
    const std::int64_t mapId = player != nullptr && player->mapMgr() != nullptr ? player->mapMgr()->unit()->mapId : 0;
    const data::Repository& repo = ui::repository(app);
    const data::Record* current = repo.find("Mission", static_cast<double>(mapId));
    // Whether the stage goes on is tested by number, 200001 looking for 200002, but the act to
    // open is taken from the current record's `NextID`.
    if (repo.find("Mission", static_cast<double>(mapId + 1)) == nullptr) {
        // The act was the stage's last: the stage map, as on the way back from a battle.
        app::switchScene(app, std::string(kStageMapScene));
        return;
    }
    app.modules().exec(std::string(kSupportListModule));
    host::ScenePtr scene = app::createSceneNeeded(app, std::string(kSupportListScene));
    if (!scene) {
        traceStop(app, "menuhomepageSelector06_17: zhuzhanScene could not be built; stopped");
        return;
    }
    app.director().replaceScene(scene);
    app::releaseSceneHold(app, std::string(kSupportListScene));
    const auto nextId = current != nullptr ? static_cast<std::int64_t>(current->numberOr("NextID", 0)) : 0;
    // Called after the scene is built and made the running one, because it fills the list into it.
    // The act id is 0 when the current record or its `NextID` is missing.
    win03a_init(app, {nextId});
    if (playerValue(app, "Level") == 4) {
        ui::freshGuider(app, "", std::string(kSupportGuideStep), scene.get());
    }
}

void win06aModule(app::App& app)
{
    app.modules().need({"NetAbstract"});
    // Creates the state that `victoryState` hands out to the handlers and timers.
    app.makeState<VictoryState>();
    app::App* a = &app;
    ui::setHandler(app, std::string(kVictoryNextHandler), [a](host::Node&) { victoryNext(*a); });
    ui::setHandler(app, std::string(kVictoryLevelUpOkHandler), [a](host::Node&) { victoryLevelUpClosed(*a); });
    // The map record's answer names the furthest act reached.
    recvPacket(app, packet::recordMapResp, "recordMapCallback");
    defineHandler(app, "recordMapCallback", [a](int result, host::net::ByteStream& stream) {
        // A refused answer is dropped before its body is read.
        if (refusedByWorld(*a, "recordMapCallback", result)) {
            return;
        }
        BodyReader in(stream);
        const std::int64_t reached = in.int32("the act reached");
        LegacyPlayer* player = legacyPlayer(*a, "recordMapCallback");
        if (LegacyMapRecord* record =
                player != nullptr && player->mapMgr() != nullptr ? player->mapMgr()->unit() : nullptr) {
            // The record only moves forward: with 200005 stored, an answer of 200003 changes
            // nothing.
            record->recordmapId = std::max(record->recordmapId, reached);
        }
    });
}

} // namespace legacy
