/*
 * Runs the soul screen, where cards are marked in a sliding list as material for a main card.
 * Marks live in selectedCardUIDs and markNumbers, keyed by UID; the IsSelected flags in allCards
 * and in the displayed copy currAllCards follow them. gui24_init loads the main card and the
 * candidates, openSoulCandidates shows the list, markSoulCard toggles entries, and
 * confirmSoulMarks returns to the main panels with the marks kept. Places and rows count from 1
 * here, while the table view counts from 0.
 */
#include "legacy/screens/old_soul.h"

#include <algorithm>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "data/card_lists.h"
#include "host/engine/actions_interval.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_level_up.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

// A row is as large as the list's own view, five cells by two, so one table cell fills the visible
// area.
constexpr host::Size kSoulRowSize{5 * kOldCellPitch, 2 * kOldCellPitch};
constexpr host::Size kSoulListSize{5 * kOldCellPitch, 2 * kOldCellPitch};
constexpr double kListStart = 100;
// Relative to where the content has been placed: from x 0 it is first set to -100 and the action
// then carries it by 200 to 100.
constexpr double kListSlide = 200;
constexpr double kListSlideSeconds = 0.5;
constexpr const char* kNoMarks = "你未选择需要吞噬的卡牌";

// A type of its own, because the app looks up states by type; using OldCardScreenParts directly
// would not keep this screen's parts apart.
struct Gui24ModuleState : OldCardScreenParts {};

// Valid only while the scene holds the node, and null once it is gone; fetch it anew for each use.
host::Node* rootOf(app::App& app)
{
    return gui24Table(app).root.lock().get();
}

void showPart(app::App& app, std::string_view member, bool shown)
{
    if (host::Node* root = rootOf(app)) {
        showMember(*root, member, shown);
    }
}

// Decides by UID, not by IsSelected, because the card records are rebuilt on each opening while
// the list of UIDs persists.
bool marked(const Gui24Data& d, long long uid)
{
    return std::find(d.selectedCardUIDs.begin(), d.selectedCardUIDs.end(), uid) != d.selectedCardUIDs.end();
}

// The candidates with the marks set before this list was built (a rebuilt list shows them, so a
// marked card is never appended twice).
void restoreMarks(Gui24Data& d)
{
    for (auto& card : d.allCards) {
        card.IsSelected = marked(d, card.UID);
    }
}

// Updates tick and number of one cell in place, without reloading the list and losing its scroll
// position. The caller must pass a place of at least 1, since only the upper bound is checked
// here.
void showMarkNumber(app::App& app, std::size_t place)
{
    auto& d = gui24Data(app);
    auto list = gui24Table(app).list.lock();
    host::Node* cell = list ? oldCardCell(*list, oldCardRowCount(place, kSoulPerRow), place) : nullptr;
    if (cell == nullptr || place > d.currAllCards.size()) {
        return;
    }
    const auto& card = d.currAllCards[place - 1];
    showMember(*cell, "selectMark", card.IsSelected);
    const auto number = d.markNumbers.find(card.UID);
    // Looked up with find, not operator[], so that drawing an unmarked card does not add an entry
    // for it.
    setMemberText(*cell, "selectLabel",
                  card.IsSelected && number != d.markNumbers.end() ? std::to_string(number->second) : "");
}

// Builds one row for the table and then writes the mark numbers on it, so marks made earlier show
// up when a row is created again.
std::shared_ptr<host::Node> soulRow(app::App& app, std::size_t row)
{
    app::App* a = &app;
    auto cell = oldCardRow(app, gui24Data(app).currAllCards, row, kSoulPerRow, kSoulRowSize,
                           [a](std::size_t place) { markSoulCard(*a, place); });
    // The numbers of the marks this row shows.
    const auto& d = gui24Data(app);
    for (const auto& node : cell->getChildren()) {
        auto button = node->getMember(std::string("cardButton"));
        // The button's tag is the card's place. A negative tag is raised to 0 before the cast,
        // which would otherwise turn it into a huge unsigned number; 0 then means no card and is
        // skipped.
        const auto place = button ? static_cast<std::size_t>(std::max(button->getTag(), 0)) : 0;
        if (place >= 1 && place <= d.currAllCards.size()) {
            const auto number = d.markNumbers.find(d.currAllCards[place - 1].UID);
            setMemberText(*node, "selectLabel", number != d.markNumbers.end() ? std::to_string(number->second) : "");
        }
    }
    return cell;
}

// Binds this screen's buttons and hands the shared level-up handlers a set of closures. These read
// gui24Data when pressed, so they follow a main card chosen after the module was loaded.
void defineHandlers(app::App& app, OwnHandlers& own)
{
    app::App* a = &app;
    own.set(std::string(kOldSoulListHandler), [a](host::Node& sender) {
        gui24Data(*a).pressedTag = std::to_string(sender.getTag());
        openSoulCandidates(*a);
    });
    own.set(std::string(kOldSoulConfirmHandler), [a](host::Node&) { confirmSoulMarks(*a); });
    own.set(std::string(kOldSoulReopenHandler), [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        // `gui24Model.kCardlevelup` is defined nowhere: the reopening stops before any switch.
        traceStop(*a, "TTmenuhomepageSelector11_18: gui24Model is defined nowhere; the soul screen stays");
    });
    defineLevelUpHandlers(
        app, own,
        {.screen = std::string(kOldSoulModule),
         .exit = [a] { gui24Exit(*a); },
         .mainUid = [a] { return gui24Data(*a).targetCard ? gui24Data(*a).targetCard->UID : 0; },
         .levelUp = [a] { carriedLevelUpButton(*a, rootOf(*a), gui24Data(*a).targetCard.has_value()); },
         .closePanel = [] {}});
}

} // namespace

Gui24Data& gui24Data(app::App& app)
{
    return app.state<Gui24Data>();
}

Gui24Table& gui24Table(app::App& app)
{
    return app.state<Gui24Table>();
}

// Opens the candidate panel and swaps the main panels for the list's buttons. Nothing happens
// beyond the sound when there is no root or no panel.
void openSoulCandidates(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    host::Node* root = rootOf(app);
    auto panel = root != nullptr ? memberOf<host::Node>(*root, "pnlCards") : nullptr;
    if (!panel) {
        return;
    }
    app::App* a = &app;
    host::TableView::DataSource source;
    // The row count and the rows both read currAllCards at call time, so that list must be filled
    // before reloadData runs.
    source.numberOfCells = [a](host::TableView&) {
        return oldCardRowCount(gui24Data(*a).currAllCards.size(), kSoulPerRow);
    };
    // The table's index starts at 0 and soulRow's at 1, hence the shift.
    source.cellAtIndex = [a](host::TableView&, std::size_t index) { return soulRow(*a, index + 1); };
    auto list = ui::createListView(app, kSoulListSize, host::ScrollDirection::Horizontal, source, kSoulRowSize);
    ui::addScrollIndicator(app, *list, kSoulListSize);
    if (!panel->isVisible()) {
        // Shown again; the list built now is not attached (one attached before stays).
        panel->setVisible(true);
    } else {
        // Takes the earlier list out of the panel so that two lists don't lie over each other.
        if (auto old = gui24Table(app).list.lock()) {
            old->removeFromParent();
        }
        auto& d = gui24Data(app);
        // Carries the marks along, because markSoulCard writes each change to allCards as well.
        d.currAllCards = d.allCards;
        panel->addChild(list);
        list->reloadData();
        if (const auto& content = list->getContainer()) {
            content->setPositionX(content->getPositionX() - kListStart);
            content->runAction(host::MoveBy::create(kListSlideSeconds, {kListSlide, 0}));
        }
        // The panel owns the list; this link only lets later calls find it, and is empty once the
        // list has been removed and released.
        gui24Table(app).list = list;
    }
    showPart(app, "pnlMainPart1", false);
    showPart(app, "pnlMainPart2", false);
    showPart(app, "pnlButtons1", false);
    showPart(app, "pnlButtons2", true);
}

// Toggles the mark on the card at a place. The card's flag, the UID list, the number map and the
// matching record in allCards have to change together, or a list built later would show something
// else than what is selected.
void markSoulCard(app::App& app, std::size_t place)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& d = gui24Data(app);
    if (place < 1 || place > d.currAllCards.size()) {
        return;
    }
    auto& card = d.currAllCards[place - 1];
    // Equipped and locked cards can't be used as material, so a tap leaves them as they are.
    if (card.IsInEquip || card.IsLocked) {
        return;
    }
    // Either sign of a mark is enough to take it off, so a UID can't be added to the list a second
    // time.
    if (card.IsSelected || marked(d, card.UID)) {
        card.IsSelected = false;
        std::erase(d.selectedCardUIDs, card.UID);
        d.markNumbers.erase(card.UID);
    } else {
        // The limit is tested only when adding, so with a full selection marks can still be
        // removed.
        if (d.selectedCardUIDs.size() >= d.cardMaxSelect) {
            return;
        }
        card.IsSelected = true;
        d.selectedCardUIDs.push_back(card.UID);
        // Read after the push, so the first marked card gets number 1 and not 0.
        d.markNumbers[card.UID] = d.selectedCardUIDs.size();
    }
    // currAllCards is a separate copy, so the change is repeated in allCards, from which the next
    // opening takes its cards.
    for (auto& record : d.allCards) {
        if (record.UID == card.UID) {
            record.IsSelected = card.IsSelected;
        }
    }
    showMarkNumber(app, place);
}

// Closes the list and brings back the main panels; it sends nothing and leaves the marks in place.
// With nothing marked it shows a tip and the list stays open.
void confirmSoulMarks(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& d = gui24Data(app);
    if (d.selectedCardUIDs.empty()) {
        app.debug().echo(std::string("tip: ") + kNoMarks);
        app::showTips(app, app.director().runningScene().get(), std::string(kNoMarks));
        return;
    }
    showPart(app, "pnlCards", false);
    showPart(app, "pnlMainPart1", true);
    showPart(app, "pnlMainPart2", true);
    showPart(app, "pnlButtons1", true);
    showPart(app, "pnlButtons2", false);
}

// Stops the level-up run but leaves the marks, which restoreMarks applies again at the next
// opening.
void gui24Exit(app::App& app)
{
    gui24Data(app).levelUp.running = false;
}

void gui24_init(app::App& app, long long uid)
{
    app::App* a = &app;
    auto root =
        openOldCardRoot(app, kOldSoulScene, "gui24_init", app.state<Gui24ModuleState>(), [a] { gui24Exit(*a); });
    if (!root) {
        return;
    }
    auto& t = gui24Table(app);
    // Drops the links to the previous scene's root and list before the new root is stored, so
    // later calls can't reach the old list.
    t = {};
    t.root = root;
    auto& d = gui24Data(app);
    if (uid != 0) {
        d.targetCard = data::getCommonCardDataWithUId(ui::repository(app), uid, ui::store(app).playerHoldCardInfo,
                                                      ui::viewTrace(app));
        d.predictCard = d.targetCard;
        // The figures need the main card's Stats row. Without the card or the row, opening ends
        // here, before the candidates are read.
        const data::Record* stats = d.targetCard ? ui::repository(app).find("Stats", d.targetCard->StatsID) : nullptr;
        if (stats == nullptr) {
            traceStop(app, "gui24_init: no Stats row for the main card; stopped at the stats");
            return;
        }
        showOldCardFigures(app, *root, stats->numberOr("MaxHP", 0), stats->numberOr("LightDamage", 0),
                           stats->numberOr("Lmpulse", 0), *d.targetCard);
    }
    d.allCards =
        data::getAllCardsWithjinhuaFunc(ui::repository(app), ui::store(app).playerHoldCardInfo, ui::viewTrace(app));
    // The marks go onto allCards before it is copied, so the displayed list starts with them too.
    restoreMarks(d);
    d.currAllCards = d.allCards;
    d.levelUp.running = false;
    parkMaterialPanel(*root);
}

// Without arguments for this screen a default set is used, and its uid is passed on.
void linghunSceneInit(app::App& app, host::Scene& /*scene*/)
{
    gui24_init(app, app::takeScreenArguments(app, kOldSoulKey).value_or(OldCardScreenArguments{}).uid);
}

void gui24Module(app::App& app)
{
    app.makeState<Gui24Data>();
    app.makeState<Gui24Table>();
    auto& m = app.makeState<Gui24ModuleState>();
    defineHandlers(app, m.own);
    app::App* a = &app;
    // The root is passed as a function, not as a pointer, because each gui24_init replaces it
    // while the module stays loaded.
    holdOldCardParts(
        app, m, [a] { return gui24Table(*a).root.lock(); }, gui24Data(app).levelUp);
}

} // namespace legacy
