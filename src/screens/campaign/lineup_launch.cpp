/*
 * Shows the player's five line-ups page by page and starts the battle with the one on screen.
 * `showPage` draws what `lineupPage` computes and then calls `comeToRest`, which records the page
 * in the handover and copies its cards into the army. Launching relies on that record:
 * `checkLaunch` tests the line-up at rest, and `handToBattle` copies the handover into the
 * battle's inputs before the loading scene opens. The visit state ties the drawn page to its
 * scene, so `gui06_init` has to start it before the first page is shown.
 */
#include "screens/campaign/lineup_launch.h"

#include <cmath>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/core_globals.h"
#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "app/shown_cards.h"
#include "app/tips.h"
#include "data/json_record.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "screens/campaign/card_capacity_popup.h"
#include "screens/campaign/map_backdrop.h"
#include "screens/campaign/campaign_state.h"
#include "combat/battle_handover.h"
#include "ui/button_guards.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace campaign {

namespace {

constexpr int kPages = 5;

// Pages count from 1, so 1 gives "a" and 5 gives "e". Numbers outside are pulled to the nearest
// end: 0 gives "a" and 7 gives "e".
std::string letterOf(int page)
{
    return std::string(1, static_cast<char>('a' + std::clamp(page, 1, kPages) - 1));
}

// 0 means the card has no place in this line-up. A card has one entry per letter, so it can stand
// in slot 2 of "a" and slot 4 of "b".
int slotOf(const data::HeldCard& card, const std::string& letter)
{
    auto it = card.rankMap.find(letter);
    return it == card.rankMap.end() ? 0 : static_cast<int>(it->second);
}

// The pointer leads into the store itself, so it must not be kept across a change of the store.
// Null means that the letter has no entry.
const std::map<long long, data::LineupCard>* cardsOf(const data::Win01bData& store, const std::string& letter)
{
    auto it = store.playerHoldFateCardInfo.find(letter);
    return it == store.playerHoldFateCardInfo.end() ? nullptr : &it->second;
}

// `position` is the slot in the line-up asked for, while `rankMap` still carries the card's places
// in the others.
combat::LineupCard forBattle(const data::LineupCard& card, const std::string& letter)
{
    combat::LineupCard out = combat::battleCardOf(card);
    out.position = slotOf(card, letter);
    for (const auto& [rank, position] : card.rankMap) {
        out.rankMap[rank] = static_cast<int>(position);
    }
    return out;
}

void setText(app::App& app, const host::Node& owner, const std::string& name, const std::string& text)
{
    if (auto label = app::layoutMember<host::LabelTTF>(app, owner, name)) {
        label->setString(text);
    }
}

// Weak handles, so the visit does not keep nodes alive after the scene has dropped them. `page` is
// what lets the next `showPage` find and remove the page before it.
struct LineupVisit {
    host::WeakNodePtr layer;
    host::WeakNodePtr page;
};

void showPage(app::App& app, host::Node& layer, int page)
{
    // The visit hangs on the scene, the layer's parent. Without it there is no record of the page
    // on show, so nothing is drawn.
    auto* visit = app::visitState<LineupVisit>(layer.getParent());
    auto holder = app::layoutMember<host::Node>(app, layer, kLineupPageHolder);
    if (visit == nullptr || !holder) {
        return;
    }
    if (auto old = visit->page.lock()) {
        old->removeFromParent(true);
    }
    auto built = ui::readLayout(app, std::string(kLineupPageLayout));
    if (!built) {
        return;
    }
    auto root = built->root;
    root->setPosition(160, 150);
    holder->addChild(root, 100);
    visit->page = root;
    auto& fight = handover(app);
    const auto shown = lineupPage(ui::store(app), ui::repository(app), ui::texts(app), fight.gui05Data, letterOf(page));
    for (int s = 1; s <= 4; ++s) {
        const auto& slot = shown.slots[static_cast<std::size_t>(s - 1)];
        const std::string prefix = "slot" + std::to_string(s);
        // An empty slot is left as the freshly read layout has it, which works because a new page
        // is built each time rather than the old one refilled.
        if (!slot.filled) {
            continue;
        }
        setText(app, *root, prefix + "Name", slot.name);
        setText(app, *root, prefix + "Level", slot.level);
        app::noteCardFigure(app, app::layoutMember<host::Node>(app, *root, prefix + "Level"), slot.id,
                            app::CardFigure::Level);
        if (auto frame = app::layoutMember<host::Sprite>(app, *root, prefix + "Frame")) {
            fillCardFrame(app, *frame, slot.cardCode);
        }
    }
    // Goes through all four rows, not just the used ones, so that rows without an element are
    // hidden. With two elements, rows 3 and 4 disappear.
    for (std::size_t i = 0; i < 4; ++i) {
        auto row = app::layoutMember<host::LabelTTF>(app, *root, "summary" + std::to_string(i + 1));
        if (!row) {
            continue;
        }
        row->setVisible(i < shown.summary.size());
        if (i < shown.summary.size()) {
            const auto& e = shown.summary[i];
            row->setString(e.name + " " + std::to_string(e.attack) +
                           (e.bonus ? " +" + std::to_string(*e.bonus) : std::string()));
            row->setColor(elementColour(e.element));
        }
    }
    setText(app, *root, std::string(kPagePower), shown.powerText());
    setText(app, *root, std::string(kPageHp), shown.hpText());
    setText(app, *root, std::string(kPageMark), std::to_string(page) + "/5");
    // Makes the drawn page the one that the arrows count from and the launch uses.
    comeToRest(fight, gui06Table(app), ui::store(app), page);
    // The page at rest is the current line-up of home and the formation too.
    if (int* current = ui::currentLineupIndex(app)) {
        *current = std::clamp(page, 1, kPages);
    }
}

// One page on from the page at rest. The in-page arrows wrap (after "e" comes "a", before "a"
// comes "e"); the screen's own arrows stop at the first and the last line-up.
void turnPage(app::App& app, int delta, bool wrap)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    // `nRow` counts from 0 and pages from 1. On "e" it is 4, so one step forward gives 6: with
    // `wrap` that becomes page 1, without it the page stays.
    int next = handover(app).nRow + 1 + delta;
    if (next < 1 || next > kPages) {
        if (!wrap) {
            return;
        }
        next = next < 1 ? kPages : 1;
    }
    if (auto running = app.director().runningScene()) {
        if (auto root = app::rootLayerOf(*running)) {
            showPage(app, *root, next);
        }
    }
}

// The steps depend on each other: the check may still refuse, the tutorial mark must be set before
// `handToBattle` reads it, and the inputs must be complete before the loading scene opens.
void launchFight(app::App& app, host::MenuItem& item)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (auto* menu = dynamic_cast<host::Menu*>(item.getParent())) {
        // Stops the whole menu for a moment, not just this button, so a quick second tap cannot
        // launch again.
        ui::MenuDisableSec(*menu, 0.5);
    }
    auto& f = handover(app);
    switch (checkLaunch(f, ui::store(app))) {
    case LaunchCheck::ItemBagFull:
        ui::tip(app, "道具包裹已满");
        return;
    case LaunchCheck::CardBagFull:
        app.modules().exec("popLimitPacketDiamond");
        popLimitPacketDiamond(app);
        return;
    case LaunchCheck::NoFightingCard:
        ui::tip(app, ui::texts(app).textOrEmpty("gui06", 1));
        return;
    case LaunchCheck::Launch:
        break;
    }
    auto& launch = app.state<LaunchState>();
    launch.launched = true;
    const auto step = ui::store(app).guideStep().value_or(0);
    launch.tutorial = isTutorialLaunch(ui::store(app), app.state<app::CoreGlobals>().block_one);
    const std::string prefix = ui::texts(app).textOrEmpty("freshGuider", 46);
    const char* milestone = nullptr;
    if (launch.tutorial) {
        // The same guide steps mean different things by launch kind: steps 5 and 8 count in a
        // tutorial launch, 11 and 12 in an ordinary one. Other steps leave the pointer null and
        // record nothing.
        milestone = step == 5 ? "16" : step == 8 ? "21" : nullptr;
    } else {
        milestone = step == 11 ? "26" : step == 12 ? "30" : nullptr;
    }
    if (milestone != nullptr) {
        auto& tracker = app.state<app::AnalyticsTracker>();
        // Begun and completed at once, so the milestone is recorded as a single moment; the
        // battle's outcome plays no part in it.
        tracker.MissionBegin(app, prefix + milestone);
        tracker.MissionCompleted(app);
    }
    handToBattle(app);
    app::SwitchOptions options;
    if (auto running = app.director().runningScene()) {
        options.sequenceManager = host::layoutAnimationManager(*app::rootLayerOf(*running));
        options.sequence = "close";
    }
    app::openScreen(app, "LoadFlashScene", options);
}

} // namespace

// Works in two passes. The first fills the slots and sums the attack per element; the second adds
// what the support card brings, which needs the count of fighters sharing its element. Nothing is
// changed in the store, so it can be called for any letter.
LineupPage lineupPage(const data::Win01bData& store, const data::Repository& repo, const data::TranslateTable& texts,
                      const SupportPick& support, const std::string& letter)
{
    LineupPage page;
    // Six entries let elements 1 to 5 serve as the index directly; entry 0 stays unused.
    std::array<double, 6> sums{};
    // The whole cards are kept beside the slots because the support calculation below needs their
    // speed, which a slot does not carry.
    std::array<data::LineupCard, 4> cards{};
    if (const auto* held = cardsOf(store, letter)) {
        for (const auto& [id, card] : *held) {
            const int s = slotOf(card, letter);
            // Cards held under this letter without a slot from 1 to 4 take no part in the page.
            if (s < 1 || s > 4) {
                continue;
            }
            auto& slot = page.slots[static_cast<std::size_t>(s - 1)];
            const auto* row = repo.find("Card", static_cast<double>(card.cardCode));
            slot.filled = true;
            slot.id = card.id;
            slot.cardCode = card.cardCode;
            // A card without a `Card` row still fills its slot, but with element 0 and no name,
            // and its attack enters no element's sum.
            slot.element = row != nullptr ? static_cast<int>(row->numberOr("attackNature", 0)) : 0;
            slot.name = row != nullptr ? row->textOr("name", "") : "";
            slot.level = "LV." + std::to_string(card.lvl);
            slot.attack = card.attack;
            slot.hp = card.hp;
            slot.power = cardPower(card.hp, card.attack, card.speed);
            cards[static_cast<std::size_t>(s - 1)] = card;
            if (slot.element >= 1 && slot.element <= 5) {
                sums[static_cast<std::size_t>(slot.element)] += card.attack;
            }
        }
    }
    const int supportElement = support.friendCardAttackNature;
    int sameElement = 0;
    for (const auto& slot : page.slots) {
        // The `filled` test matters: an empty slot must not count as a fighter of the support's
        // element.
        sameElement += slot.filled && slot.element == supportElement ? 1 : 0;
    }
    // Rows come in element order, and elements without attack are left out. Four slots can hold at
    // most four elements, so the limit of four rows cuts nothing off.
    for (int e = 1; e <= 5 && page.summary.size() < 4; ++e) {
        if (sums[static_cast<std::size_t>(e)] == 0) {
            continue;
        }
        ElementSummary row{.element = e,
                           .attack = data::wholeNumberClamped(std::floor(sums[static_cast<std::size_t>(e)])),
                           .name = texts.textOrEmpty("gui06", static_cast<std::size_t>(e) + 1)};
        if (e == supportElement) {
            // Each fighter of the support's element brings 5 percent of the support's attack. With
            // an attack of 2000 and three such fighters the row shows "+300".
            row.bonus = data::wholeNumberClamped(std::floor(0.05 * support.friendCardAttack * sameElement));
        }
        page.summary.push_back(row);
    }
    double hp = 0;
    for (std::size_t s = 0; s < 4; ++s) {
        auto& slot = page.slots[s];
        if (!slot.filled) {
            continue;
        }
        if (slot.element == supportElement) {
            const auto& card = cards[s];
            const double bonus = 0.05 * support.friendCardAttack * 2;
            // Replaces the slot's plain power; the 0.5 turns the floor into rounding. With 1000
            // health, 300 attack, 100 speed and a support attack of 3000, the bonus is 300, and
            // 1500 + 300 + 600 / 150 * 100 gives 2200.
            slot.power = data::wholeNumberClamped(
                std::floor(card.hp * 1.5 + card.attack + (bonus + card.attack) / 150 * card.speed + 0.5));
        }
        page.power += slot.power;
        hp += slot.hp;
    }
    // Rounded down once, after the sum.
    page.hp = data::wholeNumberClamped(std::floor(hp));
    return page;
}

// Writes the same page in three forms that have to agree: page 3 becomes `nRow` 2, `index` 3 and
// `rank` "c". These are set even when the army has no line-up for the letter.
void comeToRest(FightHandover& fight, app::Gui06Table& tally, const data::Win01bData& store, int page)
{
    page = std::clamp(page, 1, kPages);
    const auto letter = letterOf(page);
    fight.nRow = page - 1;
    tally.index = page;
    fight.rank = letter;
    auto* army = fight.gArmyMgr.rank(letter);
    if (army == nullptr) {
        return;
    }
    // Five blank entries let slots 1 to 4 serve as the index, with entry 0 unused. The refill also
    // removes cards that have left the line-up since the last time.
    army->assign(5, combat::LineupCard{});
    if (const auto* held = cardsOf(store, letter)) {
        for (const auto& [id, card] : *held) {
            const int s = slotOf(card, letter);
            if (s >= 1 && s <= 4) {
                (*army)[static_cast<std::size_t>(s)] = forBattle(card, letter);
            }
        }
    }
}

void handToBattle(app::App& app)
{
    // Runs before the inputs are fetched on the next line; keep this order.
    app.modules().exec("combatProcedure"); // the battle's inputs
    auto& inputs = app.state<app::BattleInputs>();
    auto& fight = handover(app);
    const auto& progress = campaign::campaignProgress(app);
    inputs.mission = missionChoice(globals(app));
    // `gArmyMgr` keeps a line-up by slot with the empty slots in place; the battle takes the
    // fighting cards, each with its slot as its position.
    inputs.army = fight.gArmyMgr;
    // Works on the copy, so the handover keeps its blanks. With slots 1 and 3 filled, five entries
    // shrink to two whose positions are still 1 and 3. From here on the index no longer tells the
    // slot. All line-ups are thinned, not just the chosen one.
    for (auto& lineup : inputs.army.ranks) {
        std::erase_if(lineup, [](const combat::LineupCard& c) { return c.cardCode == 0 || c.position < 1; });
    }
    inputs.lineupChoice.rank = fight.rank;
    inputs.support = fight.gui05Data.forBattle();
    // Emptied first, or the friends of an earlier launch would remain in the list.
    inputs.missionFriendCardInfo.clear();
    for (const auto& c : progress.missionFriendCardInfo) {
        inputs.missionFriendCardInfo.push_back({.friendId = c.friendId, .friendFlag = c.friendFlag});
    }
    inputs.isYindao = app.state<LaunchState>().tutorial;
    inputs.firstTutorial = false;
    // A pointer, not a copy: what the battle writes lands in the tally itself, so that record must
    // outlive the battle.
    inputs.preparationRecord = &gui06Table(app);
    // Marks the battle state as live; the level-up screen's continue button tests it together with
    // the tutorial flag.
    fight.combatAlive = true;
}

// The first failing check decides, in the order items, cards, line-up. Missing player data is
// answered like an empty line-up. The line-up tested is the one `comeToRest` last recorded.
LaunchCheck checkLaunch(const FightHandover& fight, const data::Win01bData& store)
{
    if (!store.playerInfo) {
        return LaunchCheck::NoFightingCard;
    }
    const auto& p = *store.playerInfo;
    // Reaching the limit already counts as full: with 50 places and 10 bought, 60 items refuse the
    // launch and 59 do not.
    if (store.itemsize >= p.bagsLimit + p.bagsBuyLimit) {
        return LaunchCheck::ItemBagFull;
    }
    if (store.cardsize >= p.cardsLimit + p.cardsBuyLimit) {
        return LaunchCheck::CardBagFull;
    }
    int fighting = 0;
    if (const auto* held = cardsOf(store, fight.rank)) {
        for (const auto& [id, card] : *held) {
            fighting += slotOf(card, fight.rank) > 0 ? 1 : 0;
        }
    }
    return fighting == 0 ? LaunchCheck::NoFightingCard : LaunchCheck::Launch;
}

// All conditions must hold: level 2 with step 11 is a tutorial launch, while level 3 or step 12 is
// not.
bool isTutorialLaunch(const data::Win01bData& store, bool blockOne)
{
    if (!store.playerInfo || blockOne) {
        return false;
    }
    return store.playerInfo->level <= 2 && store.playerInfo->guideStep < 12;
}

void gui06_init(app::App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    auto& fight = handover(app);
    app.state<LaunchState>() = {};
    // Starts every opening with a clean army. Showing a page fills that page's line-up and no
    // other, so line-ups not looked at during this visit are not filled here.
    fight.gArmyMgr = {};
    // Has to precede the `showPage` call at the end, which draws nothing without a visit.
    app::startVisit<LineupVisit>(scene).layer = layer;
    const auto& store = ui::store(app);
    const auto guide = store.guideStep().value_or(0);
    const auto level = store.playerInfo ? store.playerInfo->level : 0;
    // At most one guide appears. Step 12 needs level 4 as well; at other levels it shows none.
    if (guide == 5) {
        ui::freshGuider(app, "gongneng_yindao1", "bagview_7", &scene);
    } else if (guide == 8) {
        ui::freshGuider(app, "gongneng_yindao2", "state3_14", &scene);
    } else if (guide == 11) {
        ui::freshGuider(app, "gongneng_yindao4", "YDfour_11", &scene);
    } else if (guide == 12 && level == 4) {
        ui::freshGuider(app, "gongneng_yindao5", "NextYD_07", &scene);
    }
    // Without a chosen stage, or without its row, the title keeps the layout's text.
    if (const auto& g = globals(app); g.curGkID > 0) {
        if (const auto* row = missionRow(ui::repository(app), g)) {
            setText(app, *layer, std::string(kLineupTitle), row->textOr("name", "") + " " + row->textOr("subName", ""));
        }
    }
    app::App* a = &app;
    // On the scene, as the screens that show the shared bars do: the bars attach on its entry.
    std::weak_ptr<host::Node> weakLayer = layer;
    // The callback holds the layer weakly, so it does not prolong the layer's life and does
    // nothing once the layer has gone.
    scene.setOnEnterCallback([a, weakLayer](host::Node&) {
        if (auto l = weakLayer.lock()) {
            ui::addTopAndDownCCB(*a, *l);
            attachMapBackdrop(*a, *l, std::nullopt); // it keeps the place it was attached at
        }
    });
    // The battle start lets the map node go, launched or not: kept, its chapter buttons would stay
    // disabled on the world map after the battle. The loading screen shows no map behind it.
    scene.setOnExitCallback([a](host::Node&) { releaseMapBackdrop(*a); });
    const int* current = ui::currentLineupIndex(app);
    // Opens on the line-up last at rest. Without a stored number it is page 1, and a stored 9
    // would open page 5.
    showPage(app, *layer, std::clamp(current != nullptr ? *current : 1, 1, kPages));
}

void gui06Module(app::App& app)
{
    app.modules().need({kCampaignStateModule});
    // Must exist before the first opening, which resets it, and before a launch, which writes it.
    app.makeState<LaunchState>();
    app::App* a = &app;
    ui::setHandler(app, kFightHandler, [a](host::Node& sender) {
        if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
            launchFight(*a, *item);
        }
    });
    // Both pairs of arrows share `turnPage` and differ in the last argument: on page 5 the in-page
    // arrow goes on to page 1, while the screen's own arrow stays.
    ui::setHandler(app, kPageNextHandler, [a](host::Node&) { turnPage(*a, 1, true); });
    ui::setHandler(app, kPagePreviousHandler, [a](host::Node&) { turnPage(*a, -1, true); });
    ui::setHandler(app, kLineupLeftHandler, [a](host::Node&) { turnPage(*a, -1, false); });
    ui::setHandler(app, kLineupRightHandler, [a](host::Node&) { turnPage(*a, 1, false); });
}

} // namespace campaign
