/*
 * Runs the fate screen: a pager of five line-ups, a pane with the selected card's fates and a grid
 * of fate slots, which can also show partners. `Gui33Table` keeps the nodes and lists of one
 * opening, and `FateScreenState` keeps the mode, the letter, the fighting cards and the tapped
 * slot. When the pager settles, the line-up changes and the grid and pane follow. Taps change the
 * mode or send a request, and the reply is merged into the store before the views are rebuilt from
 * it. The mode must be set before `rebuildGrid`, which picks its content by it.
 */
#include "screens/cards/fate_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "app/shown_cards.h"
#include "app/win01b_data.h"
#include "data/card_images.h"
#include "data/card_view.h"
#include "data/json_record.h"
#include "data/unlock_gates.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "screens/cards/card_faces.h"
#include "screens/cards/card_growth_state.h"
#include "screens/cards/card_list.h"
#include "screens/cards/cards_entries.h"
#include "screens/cards/page_view.h"
#include "ui/home_hub_entries.h"
#include "ui/button_guards.h"
#include "ui/card_badges.h"
#include "ui/icons.h"
#include "ui/link_entries.h"
#include "ui/link_screens.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace cards {

namespace {

constexpr int kFriendSound = 7;
constexpr int kBackMenuTag = 8;
constexpr int kGuideLevel = 14;
constexpr int kRootTouchPriority = -125;
constexpr int kBadgeTag = 1603;
// The tags below are paths into the layouts and must match them. A number has meaning just under
// its own parent: `kNamesTag` and `kPlaceNameTag` are both 2 but belong to different layouts.
constexpr int kMenuTag = 80;
constexpr int kEffectScrollTag = 1;
constexpr int kNamesTag = 2;
constexpr int kMarksTag = 4;
constexpr int kHeadTag = 1;
constexpr int kPlaceNameTag = 2;
constexpr int kFramesTag = 0;
constexpr int kHeadFrame = 0;
constexpr int kHeadLevel = 2;
constexpr int kHeadStar = 9;
constexpr int kRowMarks = 2;
constexpr int kRowFaces = 3;
constexpr int kRowLabels = 4;
constexpr int kRowHighlight = 5;
constexpr int kRowBarLeft = 6;
constexpr int kRowBarRight = 7;
// The row's menu holds the five slot buttons under tags 1 to 5, so the two bar buttons follow at 6
// and 7.
constexpr int kChangeButton = 6;
constexpr int kRemoveButton = 7;
constexpr double kLineStep = 12;
constexpr double kBarHalf = 58;
constexpr host::Size kPagerSize{300, 100};
constexpr host::Vec2 kPagerPlace{10, 322};
constexpr host::Size kGridSize{320, 100};
// The view size while the bar is open, 40 higher than the closed one; the cells themselves keep
// `kGridSize`.
constexpr host::Size kGridOpenSize{320, 140};
constexpr host::Vec2 kGridPlace{0, 72};
constexpr host::Color3B kWhite{255, 255, 255};
constexpr host::Color3B kGrey{80, 80, 80};
constexpr host::Color3B kActive{255, 253, 84};
constexpr host::Color3B kInactive{165, 142, 99};
constexpr host::Color3B kDetailActive{255, 203, 103};
constexpr host::Color3B kDetailInactive{110, 110, 110};
constexpr host::Color3B kMarkDim{90, 90, 90};
constexpr const char* kGuide = "yuanfen_yindao";

Gui33Table& table(app::App& app)
{
    return app.state<Gui33Table>();
}

FateScreenState& state(app::App& app)
{
    return app.state<FateScreenState>();
}

// The table holds weak pointers, so this is null once the screen is gone. The raw pointer does not
// keep the node alive: use it at once and don't store it.
host::Node* content(app::App& app)
{
    return table(app).topNode.lock().get();
}

// A null start or a missing child gives null, so paths can be followed without a check at each
// step.
host::Node* at(host::Node* from, std::initializer_list<int> tags)
{
    return from ? host::childByTags(from, tags) : nullptr;
}

void setText(host::Node* node, const std::string& text)
{
    // The cast gives null for a missing node as well as for one that is not a label, and both are
    // passed over.
    if (auto* label = dynamic_cast<host::LabelTTF*>(node)) {
        label->setString(text);
    }
}

void setShown(host::Node* node, bool on)
{
    if (node != nullptr) {
        node->setVisible(on);
    }
}

void tint(host::Node* node, host::Color3B color)
{
    if (node != nullptr) {
        node->setColor(color);
    }
}

std::string whole(double v)
{
    // Floors before converting, so 59.9 reads "59" and the screen does not show a figure the card
    // has not reached.
    return std::to_string(data::wholeNumberClamped(std::floor(v)));
}

std::string texts(app::App& app, std::size_t index)
{
    return ui::texts(app).textOrEmpty(kFateSection, index);
}

BonusWords bonusWords(app::App& app)
{
    const auto& t = ui::texts(app);
    return {t.textOrEmpty(kFateSection, 1), t.textOrEmpty(kFateSection, 2), t.textOrEmpty(kFateSection, 3)};
}

const data::PlayerInfo* player(app::App& app)
{
    const auto& info = ui::store(app).playerInfo;
    // Points into the store, so fetch it again after a merge instead of keeping it across one.
    return info ? &*info : nullptr;
}

// The card head of a page or the detail pane: quality frame with the icon made on it, the badge
// beside it, "Lv " and the level.
void fillHead(app::App& app, host::Node& head, const data::HeldCard& card)
{
    const auto* row = cardRow(ui::repository(app), card.cardCode);
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    // These parts of the head layout are not used on this screen; the frame, level and badge are
    // filled in below.
    for (int tag = 3; tag <= 8; ++tag) {
        setShown(head.getChildByTag(tag).get(), false);
    }
    // With its own menu off, the head does not react to taps itself.
    if (auto* menu = dynamic_cast<host::Menu*>(head.getChildByTag(kMenuTag).get())) {
        menu->setEnabled(false);
    }
    const double star = numberOf(row, "star");
    if (auto* frame = dynamic_cast<host::Sprite*>(head.getChildByTag(kHeadFrame).get())) {
        if (auto bar = data::getBarSpriteFrame(textures, star, trace)) {
            frame->setTexture(bar);
        }
        ui::makeIcon(*frame, data::getCardSpriteFrame(textures, textOf(row, "icon"), "icon", trace));
        // The detail pane's head is filled again for each card shown, so the last card's badge has
        // to go before a new one takes the tag.
        if (auto old = head.getChildByTag(kBadgeTag)) {
            old->removeFromParent();
        }
        if (auto badge =
                ui::setHeadAttackNatureByBar(textures, *frame, data::attackNatureOf(*row).value_or(0), false, trace)) {
            badge->setTag(kBadgeTag);
        }
    }
    setText(head.getChildByTag(kHeadLevel).get(), "Lv " + std::to_string(card.lvl));
    // Ties the label to the card's id and the kind of figure it shows, as the detail pane does for
    // hp, attack and speed.
    app::noteCardFigure(app, head.getChildByTag(kHeadLevel).get(), card.id, app::CardFigure::Level);
    auto* starLabel = head.getChildByTag(kHeadStar).get();
    setText(starLabel, whole(star));
    setShown(starLabel, false);
}

// --- effect lines and the fate pane --------------------------------------------------------------

host::ScrollView* effectView(app::App& app, bool detail)
{
    // Each pane has its own scroll view under a different tag; the result is null when the content
    // or the view is not there.
    return dynamic_cast<host::ScrollView*>(
        at(content(app), {detail ? kDetailPaneTag : kFatePaneTag, detail ? 6 : kEffectScrollTag}));
}

// Effect line i (1 to 5 in the fate pane, 6 to 10 in the detail pane), built once per opening.
void placeLine(app::App& app, int line, const std::string& text, host::Color3B color)
{
    auto* view = effectView(app, line > kFatePlaces);
    if (view == nullptr) {
        return;
    }
    // A reference into the table, so the weak pointer stored further down is found by the next
    // call. While the node lives, a new card changes just its text and colour.
    auto& cached = table(app).descList[line];
    auto node = cached.lock();
    if (!node) {
        auto built = ui::readLayout(app, std::string(kEffectLineLayout));
        if (!built) {
            return;
        }
        node = built->root;
        // Top to bottom in the visible area of the view (the container starts at its bottom).
        const double top = view->getViewSize().height;
        node->setPosition(0, top - kLineStep / 2 - kLineStep * static_cast<double>((line - 1) % kFatePlaces));
        view->getContainer()->addChild(node);
        cached = host::WeakNodePtr(node);
    }
    if (auto* label = dynamic_cast<host::LabelTTF*>(node->getChildByTag(1).get())) {
        label->setString(text);
        label->setColor(color);
        const auto size = view->getContainerSize();
        // Half the label's width, as the game widens it: a long text scrolls sideways.
        view->setContainerSize({std::max(size.width, label->getContentSize().width / 2), size.height});
    }
}

// `placeLine` can widen the container but not narrow it. Without this reset before a new card's
// lines, a long text of the last card would leave empty room to scroll into.
void resetEffects(host::ScrollView* view)
{
    if (view != nullptr) {
        view->setContainerSize({100, 90});
        view->setContentOffset({0, 0});
    }
}

std::map<long long, data::HeldCard> lineupRecords(app::App& app)
{
    const auto& store = ui::store(app);
    const auto it = store.playerHoldEquipCardInfo.find(state(app).letter);
    // A letter without records gives an empty map. Fates can still be active then, but they bring
    // just their base values.
    return it == store.playerHoldEquipCardInfo.end() ? std::map<long long, data::HeldCard>{} : it->second;
}

// Takes codes and records from the same letter, as the rules need. Without a card the row is null
// and the result is five hidden places.
std::vector<FatePlace> placesOf(app::App& app, const std::optional<data::HeldCard>& card)
{
    const auto& repo = ui::repository(app);
    const auto lineup = lineupCards(ui::store(app), state(app).letter);
    return fatePlaces(repo, card ? cardRow(repo, card->cardCode) : nullptr, lineup.codes(), lineupRecords(app),
                      bonusWords(app));
}

void showFatePane(app::App& app, const std::optional<data::HeldCard>& card)
{
    auto* pane = at(content(app), {kFatePaneTag});
    if (pane == nullptr) {
        return;
    }
    resetEffects(effectView(app, false));
    const auto places = placesOf(app, card);
    // Places count from 0 in the vector and from 1 in the layout tags. A hidden place still gets
    // an empty name and effect, so nothing of the last card stays on screen.
    for (int i = 1; i <= kFatePlaces; ++i) {
        const auto& p = places[static_cast<std::size_t>(i - 1)];
        auto* name = at(pane, {kNamesTag, i});
        const auto color = p.active ? kActive : kInactive;
        setText(name, p.shown ? p.name : "");
        tint(name, color);
        placeLine(app, i, p.shown ? p.effect : "", color);
        setShown(at(pane, {kMarksTag, i}), p.shown);
        // Marks 1 to 5 stand for an existing fate, marks 6 to 10 for an active one: an active
        // third fate shows marks 3 and 8.
        setShown(at(pane, {kMarksTag, i + kFatePlaces}), p.shown && p.active);
    }
    setPowerDigits(app, *pane, {262, 209}, kPowerTag, std::string(data::NUM_SOURCE_PATH) + "font_753.png", {27, 43},
                   card ? fatePower(places) : 0);
    // The digits are looked up and scaled after `setPowerDigits`, which is given the tag they are
    // found by.
    if (auto* power = dynamic_cast<host::LabelAtlas*>(pane->getChildByTag(kPowerTag).get())) {
        power->setScale(0.3);
    }
}

// --- the pager ------------------------------------------------------------------------------------

std::optional<data::HeldCard> selectedCard(app::App& app)
{
    // The selected place may be empty in the line-up now shown, so a miss is a normal answer and
    // callers have to handle it.
    const auto& fighting = state(app).fighting;
    const auto it = fighting.find(table(app).posIndex);
    return it == fighting.end() ? std::nullopt : std::optional<data::HeldCard>(it->second);
}

host::NodePtr buildPage(app::App& app, std::size_t index)
{
    auto cell = host::Node::create();
    cell->setContentSize(kPagerSize);
    auto built = ui::readLayout(app, std::string(kFatePageLayout));
    // Without the layout the cell stays blank but keeps its size, so the pager still has its five
    // pages.
    if (!built) {
        return cell;
    }
    // Tag 1 is the way back to the layout root: `settleOnPage` looks it up to find the current
    // page.
    cell->addChild(built->root, 0, 1);
    // The letter comes from the page's own index, not from the state, because pages of other
    // line-ups are built while one is current.
    const auto letter = letterOfPage(static_cast<int>(index) + 1);
    // All four places start blank, so a place without a card shows no head, name or frame.
    for (int p = 1; p <= 4; ++p) {
        setShown(at(built->root.get(), {p, kHeadTag}), false);
        setText(at(built->root.get(), {p, kPlaceNameTag}), "");
        setShown(at(built->root.get(), {kFramesTag, p}), false);
    }
    const auto lineup = lineupCards(ui::store(app), letter);
    for (const auto& [position, card] : lineup.byPosition) {
        // The line-up also holds the cards in fate slots, from position 5 on; a page draws just
        // the four fighting places.
        if (position < 1 || position > 4) {
            continue;
        }
        auto* head = at(built->root.get(), {static_cast<int>(position), kHeadTag});
        if (head == nullptr) {
            continue;
        }
        head->setVisible(true);
        fillHead(app, *head, card);
        if (auto* name = dynamic_cast<host::LabelTTF*>(at(built->root.get(), {static_cast<int>(position), 2}))) {
            name->setString(textOf(cardRow(ui::repository(app), card.cardCode), "name"));
            const double width = name->getContentSize().width;
            name->setScale(width > 120 ? 60 / width : 1);
        }
    }
    return cell;
}

host::Node* currentPage(app::App& app)
{
    return table(app).upNode.lock().get();
}

// Lights the mark of the given page and dims the other four.
void lightMark(app::App& app, int page)
{
    auto* marks = at(fateRoot(app), {kTopHolderTag, kIndicatorTag});
    for (int i = 1; i <= 5; ++i) {
        tint(at(marks, {i}), i == page ? kWhite : kMarkDim);
    }
}

void rebuildGrid(app::App& app);

// The page the pager came to rest on becomes the current line-up.
void settleOnPage(app::App& app, int page)
{
    auto& s = state(app);
    auto& t = table(app);
    // The pager's settled callback compares against this, so coming to rest on the same page again
    // rebuilds nothing.
    s.lastPage = page;
    s.letter = letterOfPage(page);
    t.rankIndex = page;
    // `selectFatePosition` draws frames on the page kept in `upNode`, so it has to be set before
    // the selection below.
    if (auto pager = std::dynamic_pointer_cast<PageView>(t.rankList.lock())) {
        if (auto cell = pager->cellAtIndex(static_cast<std::size_t>(page - 1))) {
            t.upNode = host::WeakNodePtr(cell->getChildByTag(1));
        }
    }
    // Filled from the store again for the new letter; without the clear, cards of the last line-up
    // would stay at places that are empty in this one.
    s.fighting.clear();
    for (const auto& [position, card] : lineupCards(ui::store(app), s.letter).byPosition) {
        if (position >= 1 && position <= 4) {
            s.fighting[position] = card;
        }
    }
    lightMark(app, page);
    if (s.mode == FateMode::kSlots) {
        rebuildGrid(app);
    }
    // Each change of line-up selects the first place. It has to come last, since it reads the
    // fighting cards and the page set above.
    selectFatePosition(app, 1);
}

// --- the grid -------------------------------------------------------------------------------------

PageView* grid(app::App& app)
{
    return dynamic_cast<PageView*>(table(app).fateList.lock().get());
}

// Fills one cell: `n` is the slot number counted through the whole grid, `c` the column from 1
// that gives the tags.
void fillCell(app::App& app, host::Node& row, long long n, int c)
{
    const auto& t = table(app);
    const auto& s = state(app);
    const auto* info = player(app);
    // Paired parts share a parent, with the second kind five tags further on: in column 2 the lock
    // is tag 2 and the plus is tag 7.
    auto* lock = at(&row, {kRowMarks, c});
    auto* plus = at(&row, {kRowMarks, c + kGridColumns});
    auto* frame = dynamic_cast<host::Sprite*>(at(&row, {kRowFaces, c}));
    auto* icon = dynamic_cast<host::Sprite*>(at(&row, {kRowFaces, c + kGridColumns}));
    auto* label = at(&row, {kRowLabels, c});
    auto* button = dynamic_cast<host::MenuItem*>(at(&row, {kMenuTag, c}));
    // Holds the slot cards or the partners, depending on the mode, so both views draw a filled
    // cell in the same way.
    const auto found = t.floorFadeList.find(n);
    if (found != t.floorFadeList.end()) {
        const auto* cardRowOf = cardRow(ui::repository(app), found->second);
        auto& textures = ui::engine(app).textures;
        const auto trace = ui::viewTrace(app);
        setShown(lock, false);
        setShown(plus, false);
        setShown(label, false);
        setShown(frame, true);
        setShown(icon, true);
        if (frame != nullptr) {
            if (auto bar = data::getBarSpriteFrame(textures, numberOf(cardRowOf, "star"), trace)) {
                frame->setTexture(bar);
            }
        }
        if (icon != nullptr) {
            icon->setTexture(data::getCardSpriteFrame(textures, textOf(cardRowOf, "icon"), "icon", trace));
        }
        if (button != nullptr) {
            button->setEnabled(true);
        }
        // Present partners come first in the list, so one count splits it: with 2 of 3 present,
        // cell 3 is grey. In the slots view no card is dimmed.
        const auto color = s.mode == FateMode::kPartners && n > t.activityNum ? kGrey : kWhite;
        tint(frame, color);
        tint(icon, color);
        return;
    }
    setShown(frame, false);
    setShown(icon, false);
    tint(frame, kWhite);
    tint(icon, kWhite);
    // An empty partner cell means there is no partner there, so it has no lock, plus or text and
    // can't be tapped.
    if (s.mode == FateMode::kPartners) {
        setShown(lock, false);
        setShown(plus, false);
        setShown(label, false);
        if (button != nullptr) {
            button->setEnabled(false);
        }
        return;
    }
    // Without player info the fate limit and the VIP level count as 0.
    const auto cell = emptyCell(ui::repository(app), n, t.fateGridNum, info ? info->fateLimit : 0,
                                levelMap(ui::repository(app), info ? info->fateLimit : 0), info ? info->vipLevel : 0);
    const bool open = cell.kind == CellKind::kOpen;
    setShown(lock, !open);
    setShown(plus, open);
    setShown(label, !open);
    if (button != nullptr) {
        // A cell for sale stays tappable, because the tap starts the purchase; one that opens by
        // level has nothing to do.
        button->setEnabled(cell.kind != CellKind::kByLevel);
    }
    if (cell.kind == CellKind::kByLevel) {
        setText(label, std::to_string(cell.level) + texts(app, 4));
    } else if (cell.kind == CellKind::kForSale) {
        // No `Player_Fate` row: the cell reads as for sale without a VIP level; the server's
        // purchase step decides.
        setText(label, cell.vipNeeded ? texts(app, 5) + std::to_string(*cell.vipNeeded) + texts(app, 12)
                                      : texts(app, 13) + texts(app, 12));
    }
}

// Builds a grid row from its index: row 0 holds slots 1 to 5, row 1 slots 6 to 10. `fateGridRow`
// later finds the layout under tag 1.
host::NodePtr buildRow(app::App& app, std::size_t index)
{
    auto cell = host::Node::create();
    cell->setContentSize(kGridSize);
    auto built = ui::readLayout(app, std::string(kFateRowLayout));
    if (!built) {
        return cell;
    }
    cell->addChild(built->root, 0, 1);
    auto* row = built->root.get();
    setShown(at(row, {kRowHighlight}), false);
    for (int c = 1; c <= kGridColumns; ++c) {
        fillCell(app, *row, static_cast<long long>(index) * kGridColumns + c, c);
    }
    return cell;
}

void setGridHeight(app::App& app, host::Size size)
{
    if (auto* g = grid(app)) {
        // The same factors size the view when it is created, so opening and closing the bar keeps
        // to the adapted screen size.
        const host::Vec2 f = app::listViewFactors(app.state<app::ScreenAdaptTable>());
        g->setViewSize({size.width * f.x, size.height * f.y});
    }
}

void runRowTimeline(host::Node* row, const char* name)
{
    if (row == nullptr) {
        return;
    }
    if (auto manager = host::layoutAnimationManager(*row)) {
        // A row without the named sequence is left as it is.
        if (manager->hasSequence(name)) {
            manager->runAnimationsForSequenceNamed(name);
        }
    }
}

// Finds the open row through `gridRow`, so call it before that value changes or the grid is
// reloaded.
void closeBar(app::App& app)
{
    auto& t = table(app);
    // The root listens for touches just to close the bar, so listening stops here in every case.
    if (auto root = std::dynamic_pointer_cast<host::Layer>(t.topNode1.lock())) {
        root->setTouchEnabled(false);
    }
    // With no bar open there is no closing animation to play, which lets callers use this without
    // asking first.
    if (!t.barOpen) {
        return;
    }
    t.barOpen = false;
    setGridHeight(app, kGridSize);
    runRowTimeline(fateGridRow(app, state(app).gridRow - 1), "guanbi");
}

// Opens the bar with its change and remove buttons at the tapped slot of the front row. `x` is the
// slot button's position within the row.
void openBar(app::App& app, double x)
{
    auto* row = fateGridRow(app, state(app).gridRow - 1);
    if (row == nullptr) {
        return;
    }
    auto& t = table(app);
    // Keeps the bar 4 inside the row's edges: an `x` of 40 moves to 62 and one of 300 to 258. The
    // highlight keeps the unclamped `x`, so it still marks the tapped slot.
    const double barX = std::clamp(x, kBarHalf + 4, kGridSize.width - kBarHalf - 4);
    for (int tag : {kRowHighlight}) {
        if (auto* n = at(row, {tag})) {
            n->setPositionX(x);
        }
    }
    for (int tag : {kRowBarLeft, kRowBarRight}) {
        if (auto* n = at(row, {tag})) {
            // The halves are centred 29 to each side of the bar's middle, and the two buttons sit
            // at the same places.
            n->setPositionX(barX + (tag == kRowBarLeft ? -kBarHalf / 2 : kBarHalf / 2));
        }
    }
    if (auto* n = at(row, {kMenuTag, kChangeButton})) {
        n->setPositionX(barX - kBarHalf / 2);
    }
    if (auto* n = at(row, {kMenuTag, kRemoveButton})) {
        n->setPositionX(barX + kBarHalf / 2);
    }
    if (auto root = std::dynamic_pointer_cast<host::Layer>(t.topNode1.lock())) {
        root->setTouchEnabled(true);
    }
    // While this is set, the grid's settled callback leaves `gridRow` alone, so change and remove
    // act on the row where the bar was opened.
    t.barOpen = true;
    setGridHeight(app, kGridOpenSize);
    runRowTimeline(row, "dakai");
}

// Rebuilds the rows and brings `frontRow`, counted from 0, to the front. `numRows` must be up to
// date first, since the data source reads it during the reload.
void reloadGrid(app::App& app, long long frontRow)
{
    auto* g = grid(app);
    if (g == nullptr) {
        return;
    }
    g->reloadData();
    const auto pages = pagesShown(table(app).numRows);
    // Limits the row to the pages that exist: with 6 rows 4 pages are shown, so row 5 becomes 3
    // and `gridRow` becomes 4.
    const auto row = std::clamp<long long>(frontRow, 0, std::max<long long>(0, pages - 1));
    state(app).gridRow = row + 1;
    g->scrollToPage(static_cast<std::size_t>(row), false);
}

// The line-up's fate cards by slot number (placement position − 4).
std::map<long long, long long> fateSlots(app::App& app)
{
    std::map<long long, long long> out;
    for (const auto& [position, card] : lineupCards(ui::store(app), state(app).letter).byPosition) {
        // Leaves out the fighting cards, so position 5 becomes key 1 and matches the numbers of
        // the grid cells.
        if (position > 4) {
            out[position - 4] = card.cardCode;
        }
    }
    return out;
}

void openPicker(app::App& app);
void fillPartners(app::App& app);

void rebuildGrid(app::App& app)
{
    auto& t = table(app);
    const auto mode = state(app).mode;
    // Picking happens in a scene of its own, so the grid is left untouched and the open bar is not
    // closed here.
    if (mode == FateMode::kPicking) {
        openPicker(app);
        return;
    }
    if (mode == FateMode::kPartners) {
        fillPartners(app);
    } else {
        // Taps look up `hsFateList` and drawing uses `floorFadeList`. They are equal in the slots
        // view but differ in the partners view.
        t.hsFateList = fateSlots(app);
        t.floorFadeList = t.hsFateList;
        const auto* info = player(app);
        const auto levels = levelMap(ui::repository(app), info ? info->fateLimit : 0);
        t.numRows = gridRows(slotCount(t.fateGridNum, levels));
    }
    // Closed before the reload, while the row that carries the bar can still be found.
    closeBar(app);
    reloadGrid(app, state(app).gridRow - 1);
}

// --- modes ----------------------------------------------------------------------------------------

void setMode(app::App& app, FateMode mode)
{
    state(app).mode = mode;
    // The card list comes up as a separate scene, so the panes beneath keep the look of the mode
    // they were in.
    if (mode == FateMode::kPicking) {
        return;
    }
    const bool slots = mode == FateMode::kSlots;
    auto* top = content(app);
    setShown(at(top, {kDetailPaneTag}), !slots);
    setShown(at(top, {kFatePaneTag}), slots);
    // The pointer marks a card, so it stays hidden when the selected place is empty.
    setShown(at(top, {kPointerTag}), slots && selectedCard(app).has_value());
    if (auto pager = table(app).rankList.lock()) {
        pager->setVisible(slots);
    }
    // The pager's marks go with it (they would show through the detail pane).
    setShown(at(fateRoot(app), {kTopHolderTag, kIndicatorTag}), slots);
    // These bottom parts belong to the slots view and come back with it.
    for (int tag : {5, 6, 7}) {
        setShown(at(fateRoot(app), {kBottomHolderTag, tag}), slots);
    }
    // The pane that comes into view starts with its effect text scrolled back to the start.
    if (slots) {
        if (auto* view = effectView(app, false)) {
            view->setContentOffset({0, 0});
        }
    } else {
        closeBar(app);
        if (auto* view = effectView(app, true)) {
            view->setContentOffset({0, 0});
        }
    }
}

// --- the picker -----------------------------------------------------------------------------------

void openPicker(app::App& app)
{
    // Works out who may go into the slot, hands the list over to the card list and pushes that
    // scene. The choice comes back through `addFadeCard`.
    auto& t = table(app);
    const auto lineup = lineupCards(ui::store(app), state(app).letter);
    t.bagList = fateCandidates(ui::repository(app), ui::store(app), lineup);
    t.totalFateList = lineup.codes();
    // The card list's module runs before its hand-over state is filled and its scene set up.
    app.modules().exec(kCardListModule);
    auto& handOver = app.state<CardHandOvers>();
    handOver.fateBagList = t.bagList;
    handOver.totalFateList = t.totalFateList;
    // The code of the card being replaced, or empty when an empty slot was tapped.
    handOver.changeDataId = t.changeData;
    if (auto scene = ui::pushLayoutScene(app, "GUI13", kCardListKey)) {
        scene->setName(kCardListKey);
        gui13_init(app, *scene, Gui13Model::kCardyuanfen, std::nullopt, false, std::nullopt);
    }
}

// --- the partners view ----------------------------------------------------------------------------

void fillPartners(app::App& app)
{
    auto& t = table(app);
    const auto& repo = ui::repository(app);
    const auto lineup = lineupCards(ui::store(app), state(app).letter);
    // Keyed by line-up position here, not by slot number as in the slots view. Taps don't read it
    // in this mode, and `rebuildGrid` fills it anew for the slots view.
    t.hsFateList.clear();
    for (const auto& [position, card] : lineup.byPosition) {
        t.hsFateList[position] = card.cardCode;
    }
    const auto card = selectedCard(app);
    const auto rows = partnerRows(repo, card ? cardRow(repo, card->cardCode) : nullptr, lineup.codes());
    t.floorFadeList.clear();
    t.activityNum = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Keys count from 1 to match the cell numbers that `fillCell` looks up.
        t.floorFadeList[static_cast<long long>(i) + 1] = rows[i].cardCode;
        // Also the number of the last cell drawn in full colour, since the present partners lead
        // the list.
        t.activityNum += rows[i].present ? 1 : 0;
    }
    t.numRows = gridRows(static_cast<long long>(rows.size()));
}

// Gives the text of a gain: blank for 0, otherwise a plus sign with a floored number or two
// decimals, so 12.7 reads "+12" and a speed gain of 0.5 reads "+0.50".
std::string increase(double value, bool decimals)
{
    if (value == 0) {
        return "";
    }
    if (!decimals) {
        return "+" + whole(value);
    }
    char text[48];
    std::snprintf(text, sizeof text, "+%.2f", value);
    return text;
}

void fillDetailPane(app::App& app, const data::HeldCard& card)
{
    auto* pane = at(content(app), {kDetailPaneTag});
    if (pane == nullptr) {
        return;
    }
    const auto* row = cardRow(ui::repository(app), card.cardCode);
    if (auto* head = at(pane, {kHeadTag})) {
        fillHead(app, *head, card);
    }
    const double maxStar = numberOf(row, "maxStar");
    const double star = numberOf(row, "star");
    // Marks 1 to 6 show up to the highest star the card can reach, and marks 7 to 12 show for
    // those not reached yet. With 3 of 5 stars, marks 1 to 5 show, and so do 10 and 11.
    for (int i = 1; i <= 6; ++i) {
        setShown(at(pane, {2, i}), i <= maxStar);
        setShown(at(pane, {2, i + 6}), i <= maxStar && i > star);
    }
    setText(at(pane, {4, 7}), textOf(row, "name"));
    if (auto* type = dynamic_cast<host::Sprite*>(at(pane, {3}))) {
        if (auto texture = data::getAttackTypeSpriteFrame(ui::engine(app).textures, numberOf(row, "attackType"))) {
            type->setTexture(texture);
        }
    }
    char speed[48];
    std::snprintf(speed, sizeof speed, "%.2f", card.speed);
    setText(at(pane, {4, 1}), whole(card.hp));
    setText(at(pane, {4, 2}), whole(card.attack));
    setText(at(pane, {4, 3}), speed);
    app::noteCardFigure(app, at(pane, {4, 1}), card.id, app::CardFigure::Hp);
    app::noteCardFigure(app, at(pane, {4, 2}), card.id, app::CardFigure::Attack);
    app::noteCardFigure(app, at(pane, {4, 3}), card.id, app::CardFigure::Speed);
    const auto& temp = ui::store(app).TempplayerHoldFateCardInfo;
    const data::LineupCard* figures = nullptr;
    // The store keeps a second set of figures per letter. The fields below show how far those lie
    // above the card's own, and stay blank when the card has no entry there.
    if (auto it = temp.find(state(app).letter); it != temp.end()) {
        for (const auto& c : it->second) {
            if (c.id == card.id) {
                figures = &c;
            }
        }
    }
    setText(at(pane, {4, 4}), figures ? increase(figures->hp - card.hp, false) : "");
    setText(at(pane, {4, 5}), figures ? increase(figures->attack - card.attack, false) : "");
    setText(at(pane, {4, 6}), figures ? increase(figures->speed - card.speed, true) : "");
    // Has to come before the lines are placed, as they widen the container again.
    resetEffects(effectView(app, true));
    const auto places = placesOf(app, card);
    for (int i = 1; i <= kFatePlaces; ++i) {
        const auto& p = places[static_cast<std::size_t>(i - 1)];
        const auto color = p.active ? kDetailActive : kDetailInactive;
        auto* name = at(pane, {5, i});
        setText(name, p.shown ? p.name : "");
        tint(name, color);
        // The shift by 5 selects the detail pane's own lines, so the fate pane's texts stay as
        // they are beneath.
        placeLine(app, i + kFatePlaces, p.shown ? p.effect : "", color);
    }
}

// --- the purchase ---------------------------------------------------------------------------------

// A pop-up over the content, built once per opening; `centred` puts a layout drawn round its
// origin in the middle of the screen (a full-screen layout stays at the origin).
host::Node* panelOf(app::App& app, std::string_view layout, int tag, host::WeakNodePtr& slot, bool centred)
{
    // The slot is weak and the content owns the layer, so a panel is reused during one opening and
    // built again in the next.
    if (auto existing = slot.lock()) {
        return existing.get();
    }
    auto* top = content(app);
    auto built = ui::readLayout(app, std::string(layout));
    // Without the content or the layout nothing is added and the slot stays empty, so a later call
    // tries again.
    if (top == nullptr || !built) {
        return nullptr;
    }
    auto layer = host::Layer::create();
    // The handler claims the touches that reach the layer, which keeps them from the screen
    // beneath the panel.
    layer->enableTouch(-128, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    if (centred) {
        const auto size = app.director().getWinSize();
        // The layer hangs under the content node, so the screen's middle has to be turned into
        // that node's coordinates.
        built->root->setPosition(top->convertToNodeSpace({size.width / 2, size.height / 2}));
    }
    // The layout must stay the layer's first child, because the callers take the front child as
    // the root of their tag paths.
    layer->addChild(built->root);
    top->addChild(layer, 100, tag);
    slot = host::WeakNodePtr(layer);
    return layer.get();
}

// A panel shown or hidden takes or leaves the touches with it.
void showPanel(host::Node* panel, bool on)
{
    if (auto* layer = dynamic_cast<host::Layer*>(panel)) {
        layer->setVisible(on);
        layer->setTouchEnabled(on);
    }
}

// Shows the price of the purchase step kept in `buyInfo`; without a step or its row, no panel is
// shown.
void showConfirmPanel(app::App& app)
{
    auto& t = table(app);
    auto* panel = panelOf(app, kFateConfirmLayout, kConfirmPanelTag, t.confirmPanel, true);
    const auto* row = t.buyInfo ? ui::repository(app).find("Player_Fate", static_cast<double>(*t.buyInfo)) : nullptr;
    if (panel == nullptr || row == nullptr) {
        return;
    }
    showPanel(panel, true);
    const auto& tx = ui::texts(app);
    auto* root = panel->getChildren().empty() ? nullptr : panel->getChildren().front().get();
    // The text is stored in two parts with the price put between them.
    setText(at(root, {0, 1}), tx.part(kFateSection, 6, 1).value_or("") + whole(row->numberOr("investGold", 0)) +
                                  tx.part(kFateSection, 6, 2).value_or(""));
}

void showGoldShortPanel(app::App& app)
{
    auto& t = table(app);
    auto* panel = panelOf(app, kFateGoldShortLayout, kGoldPanelTag, t.chargePanel, false);
    if (panel == nullptr) {
        return;
    }
    showPanel(panel, true);
    auto* root = panel->getChildren().empty() ? nullptr : panel->getChildren().front().get();
    app::App* a = &app;
    if (auto* cancel = dynamic_cast<host::MenuItem*>(at(root, {0, 2, 1}))) {
        cancel->setCallback([a](host::MenuItem&) {
            ui::playInterfaceSound(*a, ui::kCancelSound);
            // Looks the panel up at the moment of the tap, so the callback does not hold on to the
            // node it belongs to.
            showPanel(table(*a).chargePanel.lock().get(), false);
        });
    }
    if (auto* charge = dynamic_cast<host::MenuItem*>(at(root, {0, 3, 1}))) {
        // Charging is not offered here; the button just shows a tip that says so.
        charge->setCallback([a](host::MenuItem&) { ui::tip(*a, "此功能暂未开放"); });
    }
}

// Handles the answer to the purchase question. An unknown step or too low a VIP level ends in a
// tip; otherwise the confirm panel opens. Gold is checked later, when the player confirms.
void onPurchaseInfo(app::App& app, const FatePurchaseInfo& info)
{
    const auto* row = info.playerBuyFateInfo
                          ? ui::repository(app).find("Player_Fate", static_cast<double>(*info.playerBuyFateInfo))
                          : nullptr;
    if (row == nullptr) {
        ui::tip(app, texts(app, 8));
        return;
    }
    const auto* p = player(app);
    const auto needed = static_cast<long long>(row->numberOr("vipLvlLimit", 0));
    if ((p ? p->vipLevel : 0) < needed) {
        ui::tip(app, texts(app, 9) + std::to_string(needed) + texts(app, 10));
        return;
    }
    // Kept so that the confirm step reads the same row again and sends its ID as the request's
    // `configId`.
    table(app).buyInfo = static_cast<long long>(row->numberOr("ID", 0));
    showConfirmPanel(app);
}

// Hides the panel but keeps it built, so the next purchase in this opening shows it again.
void cancelPurchase(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    showPanel(table(app).confirmPanel.lock().get(), false);
}

void confirmPurchase(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& t = table(app);
    // Hidden first, so it is gone whether the request goes out, the gold is short or the row can't
    // be found.
    showPanel(t.confirmPanel.lock().get(), false);
    const auto* row = t.buyInfo ? ui::repository(app).find("Player_Fate", static_cast<double>(*t.buyInfo)) : nullptr;
    if (row == nullptr) {
        return;
    }
    const auto* p = player(app);
    // Gold equal to the price is enough. Without player info it counts as 0.
    if (static_cast<double>(p ? p->gold : 0) < row->numberOr("investGold", 0)) {
        showGoldShortPanel(app);
        return;
    }
    app::send(app, BuyFateSlot{.configId = *t.buyInfo});
}

void onBought(app::App& app, const data::StoreUpdate& update)
{
    // Merged first, since the open slots and the level map below come from the new player info.
    app::updateDataCache(app, update);
    auto& t = table(app);
    const auto* info = player(app);
    // Open slots are those given by level plus those bought: a limit of 5 and 2 bought give 7.
    t.fateGridNum = info ? info->fateLimit + info->fateBuyLimit : 0;
    t.numRows = gridRows(slotCount(t.fateGridNum, levelMap(ui::repository(app), info ? info->fateLimit : 0)));
    closeBar(app);
    // Moves on to where the new slots are: with 10 open slots the row is 1, so the grid starts at
    // slots 6 to 10.
    reloadGrid(app, rowAfterPurchase(t.fateGridNum));
    auto& bars = app.state<ui::SharedBarsState>();
    // The player figures in the top bar are refreshed when that bar exists.
    if (bars.TopTipsCCB) {
        app::callEntry<ui::links::RefreshPlayerInfo>(app, *bars.TopTipsCCB);
    }
}

// Handles the reply for both placing and removing a card. The merge comes first because the grid,
// the pane and the fighting cards are read from the store.
void onFateChanged(app::App& app, const data::StoreUpdate& update)
{
    app::updateDataCache(app, update);
    auto& s = state(app);
    // The fighting cards' records follow the merged store too.
    s.fighting.clear();
    for (const auto& [position, card] : lineupCards(ui::store(app), s.letter).byPosition) {
        if (position >= 1 && position <= 4) {
            s.fighting[position] = card;
        }
    }
    // Set before the rebuild: in picking mode `rebuildGrid` would open the card list again.
    s.mode = FateMode::kSlots;
    rebuildGrid(app);
    // The changed slot may have completed or broken a fate, so names, effects and power are worked
    // out again.
    showFatePane(app, selectedCard(app));
    ui::playInterfaceSound(app, kFriendSound);
    home::refreshTopBarPower(app);
}

void sendPlacement(app::App& app, bool remove, long long position, long long cardId)
{
    const auto letter = lineupLetter(state(app).letter);
    // Sends nothing when the letter is not "a" to "e" or when no card was picked, which shows as
    // id 0.
    if (!letter || cardId == 0) {
        return;
    }
    app::send(app, PutFateCard{.remove = remove, .position = position, .viceCardId = cardId, .rank = *letter});
}

// Replaces the card in the slot whose bar is open; the tap that opened the bar has already stored
// its column and the card to be replaced.
void changeSlot(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    state(app).mode = FateMode::kPicking;
    // Needed here because `rebuildGrid` leaves for the card list in picking mode before it gets to
    // closing the bar.
    closeBar(app);
    rebuildGrid(app);
}

void removeSlot(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const auto& s = state(app);
    // Row and column were fixed when the bar opened: row 1, column 2 is position 6.
    const auto position = slotPosition(s.gridRow, s.column);
    std::optional<long long> hid;
    // The request needs the card's id, and the grid lists hold just codes, so the id is looked up
    // among the placements of this letter.
    for (const auto& p : ui::store(app).playerHoldCardHsingInfo) {
        if (p.rank == s.letter && p.position == position) {
            hid = p.hid;
        }
    }
    closeBar(app);
    if (hid) {
        sendPlacement(app, true, position, *hid);
    }
}

// Runs on each entry of the scene, so it puts the slots view in place and leaves the building of
// nodes to `gui33_Init`.
void enterScreen(app::App& app, host::Scene& scene)
{
    const auto* info = player(app);
    const auto* step = ui::homeGuideStep(app);
    // The guide starts just for a player exactly at the guide level whose guide stands at step 1.
    if (info != nullptr && info->level == kGuideLevel && step != nullptr && *step == 1) {
        ui::freshGuider(app, kGuide, "YFYD_03", &scene);
    }
    auto& s = state(app);
    setMode(app, FateMode::kSlots);
    if (s.askedLetter) {
        const int page = lineupPage(*s.askedLetter);
        // Used up once, so a later entry does not pull the pager away from the page the player has
        // chosen.
        s.askedLetter.reset();
        if (auto pager = std::dynamic_pointer_cast<PageView>(table(app).rankList.lock())) {
            // This just moves the pager; the line-up itself changes in the settled callback,
            // through `settleOnPage`.
            pager->scrollToPage(static_cast<std::size_t>(page - 1), false);
        }
    }
}

} // namespace

// The root layer, which carries the bars, the page marks and the touch listener; the panes, pager
// and grid hang under the content node instead.
host::Node* fateRoot(app::App& app)
{
    return table(app).topNode1.lock().get();
}

// `row` counts from 0 while the state's `gridRow` counts from 1, so callers pass `gridRow - 1`.
// Null when the grid, the cell or its layout is not there.
host::Node* fateGridRow(app::App& app, long long row)
{
    auto* g = grid(app);
    if (g == nullptr || row < 0) {
        return nullptr;
    }
    auto cell = g->cellAtIndex(static_cast<std::size_t>(row));
    return cell ? cell->getChildByTag(1).get() : nullptr;
}

void scrollFateGrid(app::App& app, long long row)
{
    if (auto* g = grid(app)) {
        g->scrollToPage(static_cast<std::size_t>(std::max<long long>(0, row)), false);
        // Stores the row itself, so slot positions are right without waiting for the settled
        // callback.
        state(app).gridRow = std::max<long long>(0, row) + 1;
    }
}

host::Node* currentFatePage(app::App& app)
{
    return currentPage(app);
}

// Selects a fighting place: the page's frame, the pointer and the fate pane all follow it. An
// empty place blanks the pane and hides the pointer and frames.
void selectFatePosition(app::App& app, int position)
{
    auto& t = table(app);
    const auto& fighting = state(app).fighting;
    auto* page = currentPage(app);
    auto* pointer = at(content(app), {kPointerTag});
    if (fighting.count(position) == 0) {
        showFatePane(app, std::nullopt);
        setShown(pointer, false);
        for (int p = 1; p <= 4; ++p) {
            setShown(at(page, {kFramesTag, p}), false);
        }
        return;
    }
    t.posIndex = position;
    for (int p = 1; p <= 4; ++p) {
        setShown(at(page, {kFramesTag, p}), p == position);
    }
    if (auto* head = at(page, {position, kHeadTag}); head != nullptr && pointer != nullptr) {
        auto* place = head->getParent();
        // The pointer is a child of the content, so the offsets of pager, place and head are added
        // up: 10 + 75 + 5 puts it at 90.
        const auto x = kPagerPlace.x + (place ? place->getPositionX() : 0) + head->getPositionX();
        pointer->setPositionX(x);
        // In the partners view the pager is hidden, so a pointer would mark nothing.
        pointer->setVisible(state(app).mode == FateMode::kSlots);
        // Above the pager, which is added at order 5.
        pointer->setZOrder(50);
    }
    showFatePane(app, fighting.at(position));
}

// Handles a tap on a grid column. A filled slot opens the bar, a slot beyond the open ones asks
// for a purchase, and an open empty slot goes to the card list.
void tapFateSlot(app::App& app, int column)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& s = state(app);
    auto& t = table(app);
    if (s.mode == FateMode::kPartners || column < 1 || column > kGridColumns) {
        return;
    }
    // Column 3 with row 2 in front is slot 1 * 5 + 3 = 8.
    const long long n = (s.gridRow - 1) * kGridColumns + column;
    // Cleared first, so an empty slot does not hand over the card of an earlier tap as the one to
    // replace.
    t.changeData.reset();
    if (auto it = t.hsFateList.find(n); it != t.hsFateList.end()) {
        t.changeData = it->second;
        // Remembered together with `gridRow`, as change and remove work out the position from both
        // once the bar is open.
        s.column = column;
        auto* row = fateGridRow(app, s.gridRow - 1);
        auto* button = at(row, {kMenuTag, column});
        openBar(app, button ? button->getPositionX() : 0);
        return;
    }
    if (n > t.fateGridNum) {
        // No slot is remembered, since the server names the next purchase step whichever closed
        // cell was tapped.
        app::send(app, AskFatePurchase{});
        return;
    }
    s.column = column;
    s.mode = FateMode::kPicking;
    rebuildGrid(app);
}

// Called by way of the `AddFadeCard` entry once a card is picked: it sends the placement for the
// remembered slot and returns to this screen.
void addFadeCard(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& s = state(app);
    const long long picked = app.state<CardHandOvers>().selectedFateCard;
    table(app).selectedCard = picked;
    sendPlacement(app, false, slotPosition(s.gridRow, s.column), picked);
    // Back to the slots view before the scene is popped, so nothing that runs on return finds the
    // picking mode.
    s.mode = FateMode::kSlots;
    auto& bars = app.state<ui::SharedBarsState>();
    app.director().popScene();
    // The bars sit in a state shared between screens, so they are taken down and added again to
    // this screen's root after the pop.
    app::removeTopDown(app, bars.DownMenuCCB, bars.TopTipsCCB);
    if (auto* root = fateRoot(app)) {
        ui::addTopAndDownCCB(app, *root);
    }
}

void openFatePartners(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const auto card = selectedCard(app);
    if (!card) {
        return;
    }
    // The mode decides which lists the rebuild fills, and it brings up the detail pane that is
    // filled last.
    setMode(app, FateMode::kPartners);
    rebuildGrid(app);
    fillDetailPane(app, *card);
}

void fateBack(app::App& app, int tag)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    // From the partners view, back leads to the slots of the same line-up and doesn't leave the
    // screen.
    if (state(app).mode != FateMode::kSlots) {
        setMode(app, FateMode::kSlots);
        rebuildGrid(app);
        // Brings back the pointer and the fate pane for the card that was selected before.
        selectFatePosition(app, table(app).posIndex);
        return;
    }
    app::App* a = &app;
    // Read at the tap, so the line-up handed to the next screen doesn't depend on what happens
    // during the delay.
    const int lineup = table(app).rankIndex;
    auto* root = fateRoot(app);
    if (root == nullptr) {
        return;
    }
    root->scheduleOnce(
        [a, tag, lineup](double) {
            // Tag 1 leads to the "wujianScene" screen; the other tag goes back to the formation,
            // opened on the current line-up.
            if (tag == 1) {
                app::openScreen(*a, "wujianScene");
                return;
            }
            a->modules().exec("gui12");
            app::openScreen(*a, ui::kBuzhenScene, {.model = std::nullopt, .lineup = lineup});
        },
        0.2);
}

void gui33_Init(app::App& app, host::Scene& scene, std::optional<std::string> letter)
{
    // A fresh table drops the weak pointers, lists and open-bar mark of the last opening, so lines
    // and panels are built anew for this scene.
    app.state<Gui33Table>() = Gui33Table{};
    auto& s = state(app);
    s.mode = FateMode::kSlots;
    // A letter outside "a" to "e" counts as none given, and the screen stays on the first line-up.
    s.askedLetter = letter ? lineupLetter(*letter) : std::nullopt;
    auto root = std::dynamic_pointer_cast<host::Layer>(app::rootLayerOf(scene));
    if (!root) {
        return;
    }
    auto& t = table(app);
    auto* top = root->getChildByTag(kContentTag).get();
    t.topNode = host::WeakNodePtr(top ? top->shared_from_this() : nullptr);
    ui::addTopAndDownCCB(app, *root);
    setShown(at(top, {kDetailPaneTag}), false);
    setShown(at(top, {kFatePaneTag}), true);
    setText(at(top, {kDetailPaneTag, 7}), texts(app, 11));
    if (auto* menu = dynamic_cast<host::Menu*>(at(top, {kFatePaneTag, kMenuTag}))) {
        menu->setTouchPriority(0);
    }
    // One back button in our layout: opened from the formation (with its letter) it leads back there.
    if (auto* back = at(top, {kBackMenuTag, 1})) {
        // `fateBack` reads this tag from the tapped button to choose where to go. Afterwards the
        // button may no longer be found under 1, so this is done once per scene.
        back->setTag(s.askedLetter ? 2 : 1);
    }
    const auto* info = player(app);
    t.fateGridNum = info ? info->fateLimit + info->fateBuyLimit : 0;
    // A placeholder until `settleOnPage` rebuilds the grid and works out the real number of rows.
    t.numRows = 1;
    app::App* a = &app;
    const host::Vec2 f = app::listViewFactors(app.state<app::ScreenAdaptTable>());
    host::TableView::DataSource rows;
    // Reads the table at each call instead of keeping a copy, so a changed `numRows` takes effect
    // with the next reload.
    rows.numberOfCells = [a](host::TableView&) { return static_cast<std::size_t>(pagesShown(table(*a).numRows)); };
    rows.cellAtIndex = [a](host::TableView&, std::size_t i) { return buildRow(*a, i); };
    auto gridView = PageView::create({kGridSize.width * f.x, kGridSize.height * f.y}, std::move(rows), kGridSize);
    gridView->setPosition(kGridPlace);
    gridView->setSettledCallback([a](PageView&, std::size_t page) {
        if (!table(*a).barOpen) {
            state(*a).gridRow = static_cast<long long>(page) + 1;
        }
    });
    if (top != nullptr) {
        top->addChild(gridView, 5, kGridTag);
    }
    t.fateList = host::WeakNodePtr(gridView);
    host::TableView::DataSource pages;
    pages.numberOfCells = [](host::TableView&) { return std::size_t{5}; };
    pages.cellAtIndex = [a](host::TableView&, std::size_t i) { return buildPage(*a, i); };
    auto pager = PageView::create({kPagerSize.width * f.x, kPagerSize.height * f.y}, std::move(pages), kPagerSize);
    pager->setPosition(kPagerPlace);
    pager->setSettledCallback([a](PageView&, std::size_t page) {
        // Skips the page that is already current, so the grid and the selection are not reset for
        // nothing.
        if (state(*a).lastPage != static_cast<int>(page) + 1) {
            settleOnPage(*a, static_cast<int>(page) + 1);
        }
    });
    if (top != nullptr) {
        top->addChild(pager, 5, kPagerTag);
    }
    t.rankList = host::WeakNodePtr(pager);
    t.hsFateList.clear();
    t.floorFadeList.clear();
    t.rankIndex = 1;
    // The state outlives a scene, so the last page of an earlier opening must not count as the
    // current one.
    s.lastPage.reset();
    scene.setOnEnterCallback([a](host::Node& node) {
        if (auto* sc = dynamic_cast<host::Scene*>(&node)) {
            enterScreen(*a, *sc);
        }
    });
    // Has to be set before `settleOnPage`, which reaches the page marks through this pointer.
    t.topNode1 = host::WeakNodePtr(root);
    root->enableTouch(kRootTouchPriority, false, [a](host::Layer::TouchEvent e, const host::Touch&) {
        if (e == host::Layer::TouchEvent::Began) {
            // A touch while the bar is open closes it; returning false leaves the touch unclaimed,
            // so it can still act on what lies there.
            closeBar(*a);
        }
        return false;
    });
    // Off until `openBar` turns it on.
    root->setTouchEnabled(false);
    // The cells must exist before `settleOnPage` asks the pager for the first one.
    pager->reloadData();
    settleOnPage(app, 1);
}

// Opens the screen with the letter passed by the caller, or with none when it was opened without
// arguments.
void gui33Init(app::App& app, host::Scene& scene)
{
    auto args = app::takeScreenArguments(app, kFateScene);
    gui33_Init(app, scene, args ? std::optional<std::string>(args->letter) : std::nullopt);
}

void gui33Module(app::App& app)
{
    // The picker's list and the pick pass through the card list's hand-over state.
    app.modules().need({kCardListModule});
    // Both states are made before the handlers, which look them up each time they run.
    app.makeState<Gui33Table>();
    app.makeState<FateScreenState>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kFateSlot);
    app::App* a = &app;
    // Placing and removing share this reply type, so one handler serves both.
    fuc.on<PutFateCard>([a](const data::StoreUpdate& update) { onFateChanged(*a, update); });
    fuc.on<AskFatePurchase>([a](const FatePurchaseInfo& info) { onPurchaseInfo(*a, info); });
    fuc.on<BuyFateSlot>([a](const data::StoreUpdate& update) { onBought(*a, update); });
    // Handler 4 stands registered and does nothing; no request uses its code.
    fuc.set({kFateSlot, 4}, [](const app::IncomingReply&) -> data::Result<app::Delivery> { return app::Delivery{}; });
    ui::setHandler(app, std::string(kFateDetailsHandler), [a](host::Node&) { openFatePartners(*a); });
    ui::setHandler(app, std::string(kFatePlaceHandler), [a](host::Node& sender) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        selectFatePosition(*a, sender.getTag());
    });
    ui::setHandler(app, std::string(kFateBackHandler), [a](host::Node& sender) {
        fateBack(*a, sender.getTag());
        if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
            // Turned off for a second, longer than the 0.2 before the screen is left, so a double
            // tap does not leave twice.
            ui::MenuItemDisableSec(item, 1.0);
        }
    });
    // The slot buttons carry their column, 1 to 5, as their tag.
    ui::setHandler(app, std::string(kFateSlotHandler), [a](host::Node& sender) { tapFateSlot(*a, sender.getTag()); });
    ui::setHandler(app, std::string(kFateChangeHandler), [a](host::Node&) { changeSlot(*a); });
    ui::setHandler(app, std::string(kFateRemoveHandler), [a](host::Node&) { removeSlot(*a); });
    ui::setHandler(app, std::string(kFateCancelHandler), [a](host::Node&) { cancelPurchase(*a); });
    ui::setHandler(app, std::string(kFateConfirmHandler), [a](host::Node&) { confirmPurchase(*a); });
    // The way back from the card list: this entry runs `addFadeCard` without the list having to
    // know this screen.
    app.entries().define<AddFadeCard>([a] { addFadeCard(*a); });
}

} // namespace cards
