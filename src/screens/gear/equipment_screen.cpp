/*
 * Runs the equipment screen: a row of the line-up's cards, a panel with the chosen card and its
 * six slots, and a package list that slides in to pick a piece. The module function installs state
 * and handlers; `gui_equipment_Init` then fills a scene, and taps either redraw from state or send
 * a request. A reply is merged into the store first, then the lists it affects are rebuilt, then
 * widgets are redrawn from them. Widgets are held weakly, so a reply that arrives after the screen
 * has gone finds no root and skips the drawing.
 */
#include "screens/gear/equipment_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/back_to_loading_scene.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/open_screen.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/shown_cards.h"
#include "app/tips.h"
#include "data/card_images.h"
#include "data/unlock_gates.h"
#include "data/value.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "screens/gear/equipment_details.h"
#include "screens/gear/equipment_intensify.h"
#include "screens/gear/equipment_rules.h"
#include "screens/gear/gear_entries.h"
#include "ui/card_badges.h"
#include "ui/equipment_images.h"
#include "ui/guide_step.h"
#include "ui/icons.h"
#include "ui/link_entries.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"
#include "ui/unlock_module.h"

namespace gear {

namespace {

constexpr const char* kSection = "gui_equipment";
constexpr const char* kWearGuide = "gongneng_yindao4";
constexpr const char* kGemGuide = "baoshi_yindao";
// The tutorial's full mask: a guide of its own, without steps.
constexpr const char* kBlockerGuide = "zhezhao";
// The player's guide step at which the wear tutorial runs. Both a successful wear and a tutorial
// failure move it on to 11, which switches off the branches below that test for 10.
constexpr long long kWearGuideStep = 10;
constexpr long long kGemGuideLevel = 20;
// Tags of the root layer's children. Panel widgets are reached by paths that start here: {4, 5, n,
// 1} is the piece widget of slot n, {4, 7, n} its free-piece mark.
constexpr int kPanelTag = 4;
constexpr int kTopHolderTag = 1;
constexpr int kBadgeLayerTag = 2;
constexpr int kBottomHolderTag = 3;
constexpr int kHolderZ = 50;
constexpr host::Size kCardCellSize{60, 55};
// Taller than a cell, and the icons a little smaller and higher in theirs, so that neither the
// raised icon nor the level label below it is clipped.
constexpr host::Size kCardRowSize{300, 70};
// The row starts below its place and rises: y -46 plus `kCardRowRise` 100 ends at 54. A rebuild
// without the slide puts it at 54 directly, so both ways must keep using the same two constants.
constexpr host::Vec2 kCardRowPosition{10, -46};
constexpr double kCardIconScale = 0.85;
constexpr double kCardIconLift = 4;
constexpr double kCardRowRise = 100;
constexpr double kSlideSeconds = 0.4;
constexpr double kRaised = 10;
constexpr host::Size kPackageRowSize{300, 78};
constexpr host::Size kPackageListSize{300, 300};
constexpr host::Vec2 kPackageListPosition{10, 60};
constexpr double kPackageSlide = 300;
// Lower numbers get a touch first: buttons at -130, the list at -129, the layer that swallows the
// remaining touches at -128. Raising the layer above the others would leave the list and its
// buttons dead.
constexpr int kPackagePriority = -128;
constexpr int kPackageButtonPriority = kPackagePriority - 2;
constexpr const char* kLevelFont = "number/font_669.png";
// The tag under which `pulse` finds its own running action on a mark.
constexpr int kMarkAction = 7;

using data::CardView;
using data::EquipView;

EquipmentScreenState& screen(app::App& app)
{
    return app.state<EquipmentScreenState>();
}

GuiEquipmentTable& table(app::App& app)
{
    return app.state<GuiEquipmentTable>();
}

std::string text(app::App& app, std::size_t index)
{
    return ui::texts(app).textOrEmpty(kSection, index);
}

host::TextureCache& textures(app::App& app)
{
    return ui::engine(app).textures;
}

long long playerGuideStep(app::App& app)
{
    return ui::store(app).guideStep().value_or(0);
}

// The level must be exactly 20, so the guide stops applying at 21 even if the flag still reads 1.
// No stored flag counts as not running.
bool gemGuideRuns(app::App& app)
{
    const long long* flag = ui::homeGuideStep(app);
    return playerLevel(app) == kGemGuideLevel && flag != nullptr && *flag == 1;
}

// Null comes back for a null root, a missing child along the path and a node of another type
// alike, so one null test at the call site covers the three cases.
template <class T>
std::shared_ptr<T> at(const host::NodePtr& root, std::initializer_list<int> tags)
{
    if (!root) {
        return nullptr;
    }
    host::Node* node = host::childByTags(root.get(), tags);
    return node != nullptr ? std::dynamic_pointer_cast<T>(node->shared_from_this()) : nullptr;
}

void setText(const host::NodePtr& node, const std::string& value)
{
    if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(node)) {
        label->setString(value);
    }
}

void setTexture(const host::NodePtr& node, const host::TexturePtr& texture)
{
    // A null texture keeps the picture the sprite already has, so a failed image load does not
    // blank the widget.
    if (auto sprite = std::dynamic_pointer_cast<host::Sprite>(node); sprite && texture) {
        sprite->setTexture(texture);
    }
}

void showFirst(host::Node* stars, int count)
{
    if (stars == nullptr) {
        return;
    }
    // Both shows and hides, so a reused widget needs no reset first: a count of 4 shows stars 1 to
    // 4 and hides 5 and 6; a count above 6 shows the six there are.
    for (int i = 1; i <= kSlotCount; ++i) {
        if (auto star = stars->getChildByTag(i)) {
            star->setVisible(i <= count);
        }
    }
}

host::NodePtr makeBadge(app::App& app)
{
    auto built = app::buildLayout(app, std::string(kBadgeLayout));
    if (!built) {
        return nullptr;
    }
    if (auto manager = host::layoutAnimationManager(*built->root)) {
        manager->runAnimationsForSequenceNamed("Default Timeline");
    }
    return built->root;
}

// The badge 15 points right of and above a point.
host::NodePtr addBadge(app::App& app, host::Node& parent, host::Vec2 point)
{
    auto badge = makeBadge(app);
    if (badge) {
        badge->setPosition(point.x + 15, point.y + 15);
        parent.addChild(badge, kBadgeTag, kBadgeTag);
    }
    return badge;
}

std::shared_ptr<host::TableView> cardRow(app::App& app)
{
    // Looked up by tag at each use instead of being kept, because `buildCardRow` replaces the node
    // and a stored pointer would then refer to the old row.
    auto root = screenRoot(app);
    return root ? std::dynamic_pointer_cast<host::TableView>(root->getChildByTag(kCardRowTag)) : nullptr;
}

host::NodePtr packageLayer(app::App& app)
{
    auto root = screenRoot(app);
    return root ? root->getChildByTag(kPackageTag) : nullptr;
}

std::shared_ptr<host::TableView> packageList(app::App& app)
{
    auto layer = packageLayer(app);
    return layer ? std::dynamic_pointer_cast<host::TableView>(layer->getChildByTag(kPackageListTag)) : nullptr;
}

// The slot menu is off while the package list is open, so slots beneath it do not react.
// `closePackageList` does not turn it back on; its callers do, directly or through `refreshPanel`.
void setSlotMenuEnabled(app::App& app, bool on)
{
    if (auto menu = std::dynamic_pointer_cast<host::Menu>(table(app).equipmentMenu.lock())) {
        menu->setEnabled(on);
    }
}

std::optional<long long> selectedPosition(app::App& app)
{
    const auto* card = selectedCard(app);
    return card != nullptr ? positionIn(*card, screenLetter(app)) : std::nullopt;
}

// --- card row ---------------------------------------------------------------------------------

host::NodePtr buildCardCell(app::App& app, std::size_t index)
{
    auto cell = host::Node::create();
    cell->setContentSize(kCardCellSize);
    const auto& cards = app.state<CardsData>().currChuZhenCards;
    // An index past the end gives an empty cell of the right size, so the table still has
    // something to lay out.
    if (index >= cards.size()) {
        return cell;
    }
    const auto& card = cards[index];
    auto built = ui::readLayout(app, std::string(kCardIconLayout));
    if (!built) {
        return cell;
    }
    auto icon = built->root;
    auto& scratch = app.state<MaterialCardTable>().widgets;
    scratch.clear();
    icon->setScale(kCardIconScale);
    icon->setPosition(kCardCellSize.width / 2, kCardCellSize.height / 2 + kCardIconLift);
    // Places count from 1 and cell indexes from 0, so index 0 is the selected card when `selected`
    // is 1; a `selected` of 0 would match no cell.
    const bool chosen = static_cast<int>(index) + 1 == screen(app).selected;
    if (chosen) {
        icon->setPositionY(icon->getPositionY() + kRaised);
    }
    cell->addChild(icon, 0, 1);
    auto bar = std::dynamic_pointer_cast<host::Sprite>(icon->getChildByTag(0));
    if (bar) {
        scratch.push_back(bar);
        setTexture(bar, data::getBarSpriteFrame(textures(app), card.NowQuality, ui::viewTrace(app)));
        ui::makeIcon(*bar, data::getCardSpriteFrame(textures(app), card.Icon, "icon", ui::viewTrace(app)));
        ui::setHeadAttackNatureByBar(textures(app), *bar, card.AttackAttribute, false, ui::viewTrace(app));
    }
    setText(icon->getChildByTag(2), "Lv " + std::to_string(card.Level));
    if (auto mark = icon->getChildByTag(6)) {
        setText(mark->getChildByTag(1), "");
    }
    // The layout brings these marks with it; they are hidden here so that the icon, the level and
    // perhaps the badge are what remains.
    for (int tag : {3, 4, 5, 6, 7, 8, 9}) {
        if (auto mark = icon->getChildByTag(tag)) {
            mark->setVisible(false);
        }
    }
    if (bar && cardCanWearOrCompound(app, card, screenLetter(app))) {
        const auto p = bar->getPosition();
        const auto s = bar->getContentSize();
        // `addBadge` adds 15 in each direction, so the badge ends half the bar's size less 5
        // points from the bar's position: a 60 point wide bar gives 30 - 20 + 15 = 25 to the
        // right.
        addBadge(app, *icon, {p.x + s.width / 2 - 20, p.y + s.height / 2 - 20});
    }
    scratch.clear();
    return cell;
}

void raiseSelectedIcon(app::App& app)
{
    auto row = cardRow(app);
    if (!row) {
        return;
    }
    // Cells out of view need no change here, since `buildCardCell` works out the same height when
    // it builds them. The height is set absolutely, 55 / 2 + 4 = 31.5 or 41.5 when chosen, so
    // repeated calls do not add up.
    for (const auto& [index, cell] : row->visibleCells()) {
        if (auto icon = cell->getChildByTag(1)) {
            const bool chosen = static_cast<int>(index) + 1 == screen(app).selected;
            icon->setPositionY(kCardCellSize.height / 2 + kCardIconLift + (chosen ? kRaised : 0));
        }
    }
}

void selectCard(app::App& app, int place, bool moveIcons)
{
    // The selection is stored before anything is redrawn, because both the icon heights and the
    // panel read it back from the state.
    screen(app).selected = place;
    if (moveIcons) {
        raiseSelectedIcon(app);
    }
    refreshPanel(app);
}

void buildCardRow(app::App& app, bool slide)
{
    auto root = screenRoot(app);
    if (!root) {
        return;
    }
    // The old row goes first: two children with the same tag would make `cardRow` find whichever
    // comes first.
    if (auto old = root->getChildByTag(kCardRowTag)) {
        old->removeFromParent();
    }
    app::App* a = &app;
    host::TableView::DataSource source;
    // The source reads the card list from app state at each call and keeps no copy, so the table
    // follows a rebuilt list once it is reloaded or replaced.
    source.numberOfCells = [a](host::TableView&) { return a->state<CardsData>().currChuZhenCards.size(); };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return buildCardCell(*a, i); };
    auto list =
        ui::createListView(app, kCardRowSize, host::ScrollDirection::Horizontal, std::move(source), kCardCellSize);
    list->setPosition(kCardRowPosition.x, kCardRowPosition.y + (slide ? 0 : kCardRowRise));
    list->setTapCallback([a](host::TableView&, std::size_t i, host::Node&) {
        const int place = static_cast<int>(i) + 1;
        // A tap on the chosen card does nothing, not even play the sound; this row has no way to
        // deselect a card.
        if (place == screen(*a).selected) {
            return;
        }
        ui::playInterfaceSound(*a, 11);
        selectCard(*a, place, true);
    });
    root->addChild(list, kHolderZ - 1, kCardRowTag);
    list->reloadData();
    if (slide) {
        list->runAction(host::MoveBy::create(kSlideSeconds, {0, kCardRowRise}));
    }
}

// The selected card at the front of the row.
void scrollToSelected(app::App& app)
{
    auto row = cardRow(app);
    if (!row) {
        return;
    }
    // Offsets run from 0 down to `least`. With 8 cards `least` is 300 - 480 = -180, so card 3
    // scrolls to -120, but card 6 would want -300 and stops at -180, which keeps the row's end at
    // the right edge. With 5 cards or fewer `least` is 0 and the row stays put.
    const double offset = -(screen(app).selected - 1) * kCardCellSize.width;
    const double least =
        std::min(0.0, kCardRowSize.width - static_cast<double>(row->numberOfCells()) * kCardCellSize.width);
    row->setContentOffset({std::max(offset, least), 0});
}

// --- panel ------------------------------------------------------------------------------------

void hidePanel(app::App& app)
{
    auto& t = table(app);
    // Mirrors the list in `refreshPanel`, which shows the same widgets again; a widget added to
    // one has to be added to the other, or it stays hidden or stays on without a card.
    for (const auto* weak : {&t.cardBody, &t.lblName, &t.cardAttackAttribute, &t.cardAttackType, &t.starts,
                             &t.lblAbility, &t.lblHp, &t.lblAttack, &t.lblSpeed}) {
        if (auto node = weak->lock()) {
            node->setVisible(false);
        }
    }
    setSlotMenuEnabled(app, false);
}

void pulse(const host::NodePtr& mark)
{
    // A mark that is already pulsing is left alone; a second endless action on the same node would
    // fight the first over its scale. One pulse takes a second, half up and half down.
    if (mark->getActionByTag(kMarkAction) != nullptr) {
        return;
    }
    auto action = host::RepeatForever::create(
        host::Sequence::create({host::ScaleTo::create(0.5, 0.375, 0.33), host::ScaleTo::create(0.5, 0.35, 0.3)}));
    action->setTag(kMarkAction);
    mark->runAction(action);
}

void showSlots(app::App& app, const CardView& card)
{
    auto root = screenRoot(app);
    auto* slots = root ? host::childByTags(root.get(), {kPanelTag, 5}) : nullptr;
    auto* marks = root ? host::childByTags(root.get(), {kPanelTag, 7}) : nullptr;
    if (slots == nullptr) {
        return;
    }
    const std::string letter = screenLetter(app);
    std::map<std::string, long long> worn;
    if (card.equipMap) {
        if (auto it = card.equipMap->find(letter); it != card.equipMap->end()) {
            worn = it->second;
        }
    }
    const auto& held = app.state<data::EquipsDataInDb>().list;
    // The first pass clears what the previous card left: piece widgets, marks and their running
    // pulses. The second pass then turns on just what this card needs, so a slot it skips ends up
    // blank.
    for (int n = 1; n <= kSlotCount; ++n) {
        auto slot = slots->getChildByTag(n);
        auto widget = slot ? slot->getChildByTag(1) : nullptr;
        if (widget) {
            widget->setVisible(false);
        }
        if (auto mark = marks != nullptr ? marks->getChildByTag(n) : nullptr) {
            mark->setVisible(false);
            mark->stopAllActions();
        }
    }
    for (int n = 1; n <= kSlotCount; ++n) {
        auto slot = slots->getChildByTag(n);
        auto widget = slot ? slot->getChildByTag(1) : nullptr;
        // The worn map is keyed by the slot's letter, not its number, so the table translates n
        // before the lookup.
        const auto it = worn.find(std::string(euipTypeChangTable[static_cast<std::size_t>(n - 1)]));
        std::optional<EquipView> piece;
        if (it != worn.end()) {
            piece = data::getEquipmentDataWithID(ui::repository(app), held, it->second, ui::viewTrace(app));
        }
        if (piece && widget) {
            // A worn id the held list lacks shows as an empty slot.
            widget->setVisible(true);
            setTexture(widget->getChildByTag(1),
                       ui::getEquipSpriteFrame(textures(app), piece->localData.textOr("icon", ""), ui::viewTrace(app)));
            setTexture(widget->getChildByTag(2), ui::getEquipBorder(textures(app), piece->tone));
            if (auto badge = widget->getChildByTag(3)) {
                badge->setVisible(piece->Level > 0);
                auto number = std::dynamic_pointer_cast<host::LabelAtlas>(badge->getChildByTag(1));
                // The number label is made the first time a badge has a level to show and found
                // again by tag 1 on later refreshes. Creating it on each refresh would stack
                // labels on the badge.
                if (!number && piece->Level > 0) {
                    number = host::LabelAtlas::create(textures(app), "", kLevelFont, 22, 26, '0');
                    number->setScale(0.5);
                    number->setAnchorPoint({0.5, 0.5});
                    number->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
                    badge->addChild(number, 1, 1);
                }
                if (number) {
                    number->setString(std::to_string(piece->Level));
                }
            }
            if (auto compose = widget->getChildByTag(4)) {
                // A piece without `nextCode` passes no code, which `isEquipmentCanCompound`
                // answers with false, so the compose mark stays hidden for it.
                const auto next = piece->localData.optionalNumber("nextCode");
                compose->setVisible(isEquipmentCanCompound(
                    app, next ? std::optional<long long>(static_cast<long long>(*next)) : std::nullopt));
            }
            showFirst(widget->getChildByTag(5).get(), static_cast<int>(piece->tone));
            continue;
        }
        // Reached for an empty slot, and for one whose worn id is not in the held list. The mark
        // appears when the slot is open and the snapshot holds a free piece of that type.
        if (haveEquipmentCanWear(app, n)) {
            if (auto mark = marks != nullptr ? marks->getChildByTag(n) : nullptr) {
                mark->setVisible(true);
                pulse(mark);
            }
        }
    }
}

// --- package list -----------------------------------------------------------------------------

void showRowCheck(const host::NodePtr& cell, bool on)
{
    auto row = cell ? cell->getChildByTag(1) : nullptr;
    auto frame = row ? row->getChildByTag(7) : nullptr;
    auto check = frame ? frame->getChildByTag(1) : nullptr;
    if (check) {
        check->setVisible(on);
    }
}

bool rowCheckShown(const host::NodePtr& cell)
{
    auto row = cell ? cell->getChildByTag(1) : nullptr;
    auto frame = row ? row->getChildByTag(7) : nullptr;
    auto check = frame ? frame->getChildByTag(1) : nullptr;
    // A missing row, frame or check reads as not checked, so a null cell can be passed in.
    return check && check->isVisible();
}

host::NodePtr buildPackageCell(app::App& app, std::size_t index)
{
    auto cell = host::Node::create();
    cell->setContentSize(kPackageRowSize);
    auto& state = screen(app);
    if (index >= state.package.size()) {
        return cell;
    }
    const auto& piece = state.package[index];
    auto built = ui::readLayout(app, std::string(kPackageCellLayout));
    if (!built) {
        return cell;
    }
    auto row = built->root;
    cell->addChild(row, 0, 1);
    auto trace = ui::viewTrace(app);
    setTexture(at<host::Node>(row, {1, 1}), ui::getEquipBorder(textures(app), piece.tone));
    if (auto icon = at<host::Sprite>(row, {1, 2})) {
        // Loaded through the cache: headless it is ready at once, in a window the next frame.
        setTexture(icon, ui::getEquipSpriteFrame(textures(app), piece.localData.textOr("icon", ""), trace));
    }
    showFirst(host::childByTags(row.get(), {1, 3}), static_cast<int>(piece.tone));
    auto name = at<host::LabelTTF>(row, {8});
    if (name) {
        name->setString(piece.localData.textOr("name", ""));
    }
    if (auto level = at<host::LabelTTF>(row, {3})) {
        level->setVisible(piece.Level > 0);
        level->setString("+" + std::to_string(piece.Level));
        // The level label follows the name's width, so the name has to be set before this point. A
        // level of 0 is hidden, not shown as +0.
        if (name) {
            level->setPositionX(name->getPositionX() + name->getContentSize().width + 4);
        }
    }
    if (auto block = row->getChildByTag(2)) {
        const auto lines = data::getAttributeAttack(ui::repository(app), ui::texts(app), &piece.localData, piece.Level);
        ui::setEquipAttacks(*block, lines ? lines->labels : std::vector<std::string>{},
                            lines ? lines->values : std::vector<std::string>{}, 0, false);
    }
    // The wearer is sought among the cards of the current row, by the position the piece carries;
    // a position that none of them holds shows no wearer line and no badge.
    const auto wearer = isEquipWeared(piece.position, app.state<CardsData>().currChuZhenCards, screenLetter(app));
    if (auto label = at<host::LabelTTF>(row, {9})) {
        label->setVisible(wearer.has_value());
        if (wearer) {
            label->setString(text(app, 10) + *wearer);
        }
    }
    if (wearer) {
        if (auto frame = at<host::Node>(row, {1, 1})) {
            const auto p = frame->getPosition();
            if (auto badge = makeBadge(app)) {
                badge->setScale(0.6);
                badge->setPosition(p.x - 20, p.y + 20);
                row->addChild(badge, kBadgeTag, kBadgeTag);
            }
        }
    }
    if (auto button = at<host::MenuItem>(row, {5, 1})) {
        // The row's button carries its place, counted from 1, which the row handlers read back
        // from the sender to index `package`. The lookup by tag 1 has to come before the
        // renumbering.
        button->setTag(static_cast<int>(index) + 1);
    }
    if (auto menu = at<host::Menu>(row, {5})) {
        menu->setTouchPriority(kPackageButtonPriority);
    }
    bool checked = static_cast<int>(index) + 1 == state.packageSelected;
    const auto* card = selectedCard(app);
    if (state.changeMode && card != nullptr && piece.HoldCardId == card->UID) {
        checked = true;
        state.packageSelected = static_cast<int>(index) + 1;
    }
    showRowCheck(cell, checked);
    return cell;
}

void onPackageRowTap(app::App& app, std::size_t index)
{
    auto list = packageList(app);
    if (!list) {
        return;
    }
    ui::playInterfaceSound(app, 11);
    auto& state = screen(app);
    const auto cell = list->cellAtIndex(index);
    // A tap toggles: the second tap on a checked row clears it and leaves `packageSelected` at 0,
    // which the confirm button takes as no choice.
    const bool shown = !rowCheckShown(cell);
    showRowCheck(cell, shown);
    state.packageSelected = shown ? static_cast<int>(index) + 1 : 0;
    // At most one row may be checked, so the other visible ones are cleared. Rows out of view take
    // their mark from the state when their cell is built.
    for (const auto& [i, other] : list->visibleCells()) {
        if (i != index) {
            showRowCheck(other, false);
        }
    }
    if (playerGuideStep(app) == kWearGuideStep) {
        ui::freshGuider(app, kWearGuide, "YDfour_4", nullptr);
    }
}

// --- buttons ----------------------------------------------------------------------------------

void onSlot(app::App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, 11);
    const int slot = sender.getTag();
    // The range test comes first because `slotLockedAt` gives nothing for an unknown slot, which
    // `checkSlotUnlocked` would pass as open. For a locked slot that call also shows the tip.
    if (slot < 1 || slot > kSlotCount || !checkSlotUnlocked(app, slot)) {
        return;
    }
    auto root = screenRoot(app);
    auto* widget = root ? host::childByTags(root.get(), {kPanelTag, 5, slot, 1}) : nullptr;
    auto& state = screen(app);
    const auto* card = selectedCard(app);
    // A visible widget means `showSlots` found the worn piece in the held list. A slot whose worn
    // id is not held has it hidden, so the tap goes on to the package list and offers a
    // replacement.
    if (widget != nullptr && widget->isVisible() && card != nullptr && card->equipMap) {
        // The slot's letter: the hexadecimal digit of slot + 9.
        const std::string letter(1, static_cast<char>('a' + slot - 1));
        const auto line = card->equipMap->find(screenLetter(app));
        if (line != card->equipMap->end() && line->second.count(letter) != 0) {
            state.current = data::getEquipmentDataWithID(ui::repository(app), app.state<data::EquipsDataInDb>().list,
                                                         line->second.at(letter), ui::viewTrace(app));
            state.rowMode = false;
            if (state.current) {
                showDetailsLayer(app, *state.current, false);
            }
            return;
        }
    }
    state.changeMode = false;
    // The list is filled and sorted before the layer opens, because `openPackageList` reloads the
    // table at once and the cells read `package`.
    state.package = piecesOfType(app, slot, std::nullopt);
    sortPackage(app, state.package);
    openPackageList(app);
}

void onAutoEquip(app::App& app)
{
    auto& state = screen(app);
    if (state.oneTapBusy || selectedCard(app) == nullptr) {
        return;
    }
    // Set before the request goes out, so that a second tap cannot send it twice. `autoEquipment`
    // releases it itself when there is nothing to send, since no reply would follow.
    state.oneTapBusy = true;
    autoEquipment(app);
}

void onStone(app::App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, 10);
    const auto* card = selectedCard(app);
    if (card == nullptr) {
        return;
    }
    // The gem screen takes the card's fighting position; a card at a fate slot has none.
    const auto position = positionIn(*card, screenLetter(app));
    if (!position || *position < 1 || *position > 4) {
        // The tapped button is switched off for this card; `refreshPanel` works out its state
        // again when another card is chosen, so the change is not lasting.
        if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
            item->setEnabled(false);
        }
        return;
    }
    if (!data::firstOpenInlayStone(ui::gates(app))) {
        return;
    }
    app.modules().exec("stoneMain");
    app::callEntry<StoneMainSceneInit>(app, *card, *position);
}

void onGoBack(app::App& app)
{
    ui::playInterfaceSound(app, 10);
    app::openScreen(app, "homeScene");
}

void onPackageBack(app::App& app)
{
    ui::playInterfaceSound(app, 10);
    closePackageList(app);
    refreshPanel(app);
    setSlotMenuEnabled(app, true);
}

bool tutorialMaskUp(app::App& app)
{
    // Asks the running scene, not this screen's root, because the mask is a child of the scene.
    host::Scene* scene = ui::runningScene(app);
    return scene != nullptr && scene->getChildByTag(kTutorialMaskTag) != nullptr;
}

void onTutorialFailure(app::App& app)
{
    // Does nothing outside the wear step. Inside it, the guide moves on to step 11 and the player
    // goes home, so the tutorial is not left waiting on a wear that failed.
    if (playerGuideStep(app) == kWearGuideStep) {
        ui::updateGuideStep(app, kWearGuideStep + 1, std::string(kEquipmentSceneKey));
        app::openScreen(app, "homeScene");
    }
}

void onPackageConfirm(app::App& app)
{
    ui::playInterfaceSound(app, 11);
    auto& state = screen(app);
    const auto* card = selectedCard(app);
    const int row = state.packageSelected;
    const bool chosen = row >= 1 && row <= static_cast<int>(state.package.size());
    // A piece the selected card already holds is not sent again; the tap then just closes the
    // list, as with no choice. With row 0 `chosen` is false, which also keeps `row - 1` from being
    // used as an index.
    if (chosen && card != nullptr && state.package[static_cast<std::size_t>(row - 1)].HoldCardId != card->UID) {
        const auto position = positionIn(*card, screenLetter(app));
        // The list stays open until the reply arrives; `onWearReply` closes it as part of the
        // redraw.
        app::send(app, WearEquip{state.package[static_cast<std::size_t>(row - 1)].ID, position.value_or(0)});
        if (tutorialMaskUp(app)) {
            app.state<app::ReplyRouterState>().YDconnect = true;
        }
    } else {
        closePackageList(app);
        // Confirming without a piece to send while the mask is up ends the wear guide, since no
        // reply will come to carry it further.
        if (tutorialMaskUp(app)) {
            onTutorialFailure(app);
        }
    }
    setSlotMenuEnabled(app, true);
}

void onShowEqDetail(app::App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, 11);
    auto& state = screen(app);
    const int row = sender.getTag();
    if (row < 1 || row > static_cast<int>(state.package.size())) {
        return;
    }
    // `current` takes a copy of the view, so the details keep their piece when `package` is
    // refilled or sorted again.
    state.current = state.package[static_cast<std::size_t>(row - 1)];
    state.rowMode = true;
    showDetailsLayer(app, *state.current, false);
}

void onPackageIntensify(app::App& app, host::Node& sender)
{
    auto& state = screen(app);
    const int row = sender.getTag();
    if (row < 1 || row > static_cast<int>(state.package.size())) {
        return;
    }
    // The details pop-up is taken down first, so the strengthen pop-up does not open on top of it.
    if (auto root = screenRoot(app); root && root->getChildByTag(kDetailsTag)) {
        root->getChildByTag(kDetailsTag)->removeFromParent();
    }
    state.current = state.package[static_cast<std::size_t>(row - 1)];
    addIntensifyToScreen(app, *state.current);
}

// --- replies ----------------------------------------------------------------------------------

// What handlers 4 and 5 share after the merge: false when the wear guide took over.
bool afterWear(app::App& app, const char* analyticsSuffix)
{
    // The snapshot and card list are rebuilt before the badge is judged. `selectedCard` must also
    // be asked after the rebuild, because the list it points into has just been replaced.
    rebuildCurrAllEquips(app);
    rebuildCardList(app);
    if (auto badge = table(app).identifer.lock()) {
        const auto* card = selectedCard(app);
        // Sets the badge either way. `cardCanWearOrCompound` can just raise it, so this is where
        // it goes out once the selected card wears the best pieces.
        badge->setVisible(card != nullptr && checkEquipmentIdentifer(rulesOf(app, screenLetter(app)), *card));
    }
    if (playerGuideStep(app) == kWearGuideStep) {
        ui::updateGuideStep(app, kWearGuideStep + 1, std::string(kEquipmentSceneKey));
        app.state<app::AnalyticsTracker>().MissionBegin(app, ui::texts(app).textOrEmpty("freshGuider", 46) +
                                                                 analyticsSuffix);
        // The redraw is left to `onGuideStepReply`, which closes the list and rebuilds the row
        // when the server has taken the new step.
        return false;
    }
    return true;
}

void redrawAfterWear(app::App& app)
{
    closePackageList(app);
    // The order matters: the new row starts at its first card, so it is scrolled after it is
    // built, and the panel is drawn from the card list rebuilt in `afterWear`.
    buildCardRow(app, false);
    scrollToSelected(app);
    refreshPanel(app);
    refreshTopBar(app);
}

void onWearReply(app::App& app, const data::StoreUpdate& update)
{
    app::updateDataCache(app, update);
    // The player may have left before the reply came. The store is already merged, and the
    // snapshot is still rebuilt because queries outside this screen read it too.
    if (!screenRoot(app)) {
        rebuildCurrAllEquips(app);
        return;
    }
    if (afterWear(app, "24")) {
        redrawAfterWear(app);
    }
}

void onOcWearReply(app::App& app, const data::StoreUpdate& update)
{
    app::updateDataCache(app, update);
    app::showTips(app, nullptr, text(app, 25));
    if (!screenRoot(app)) {
        rebuildCurrAllEquips(app);
        screen(app).oneTapBusy = false;
        return;
    }
    if (!afterWear(app, "11")) {
        return;
    }
    if (gemGuideRuns(app)) {
        ui::freshGuider(app, kGemGuide, "BSYD_01", nullptr);
    }
    redrawAfterWear(app);
    app::App* a = &app;
    // The one-tap button stays blocked for half a second after the redraw, so quick taps do not
    // start another round at once. The callback touches app state and no widget, so it may run
    // after the screen has gone.
    app.director().scheduler().scheduleOnce([a](double) { screen(*a).oneTapBusy = false; }, 0.5);
}

void onGuideStepReply(app::App& app, const data::PlayerUpdate& update)
{
    app.state<app::AnalyticsTracker>().MissionCompleted(app);
    app::updatePlayerCache(app, update);
    auto root = screenRoot(app);
    if (!root) {
        return;
    }
    closePackageList(app);
    // Does the redraw that `afterWear` left out when it handed over to the guide, then shows the
    // guide's next step on the finished screen.
    buildCardRow(app, false);
    scrollToSelected(app);
    if (auto layer = root->getChildByTag(kBadgeLayerTag)) {
        layer->setVisible(true);
    }
    refreshPanel(app);
    refreshTopBar(app);
    ui::freshGuider(app, kWearGuide, "YDfour_4.5", nullptr);
}

void onEquipListReply(app::App& app, const data::EquipUpdate& update)
{
    app::mergeStorePart(app, update);
    rebuildCurrAllEquips(app);
    screen(app).selected = 1;
    if (screenRoot(app)) {
        refreshPanel(app);
    }
}

void onComposeReply(app::App& app, const ComposeEquip::Reply& reply)
{
    app::updateDataCache(app, reply.update);
    const auto* card = selectedCard(app);
    // The UID is taken from the old list before the rebuild replaces it. Passing it on keeps the
    // same card selected even when its place in the row has changed.
    rebuildCardList(app, card != nullptr ? std::optional<long long>(card->UID) : std::nullopt);
    auto& state = screen(app);
    // A reply that names a piece makes it the current one, read from the held list just merged;
    // without one, the piece opened before stays current and the pop-up is refreshed with that.
    if (reply.fields.equipComposeInfo) {
        state.current = data::getEquipmentDataWithID(ui::repository(app), app.state<data::EquipsDataInDb>().list,
                                                     *reply.fields.equipComposeInfo, ui::viewTrace(app));
    }
    rebuildCurrAllEquips(app);
    app::showTips(app, nullptr, text(app, 19));
    if (state.current) {
        updateEquipsIntensifyLayer(app, *state.current);
    }
    if (screenRoot(app)) {
        buildCardRow(app, false);
        scrollToSelected(app);
        refreshTopBar(app);
    }
}

// --- start ------------------------------------------------------------------------------------

void onEnter(app::App& app)
{
    auto root = screenRoot(app);
    if (!root) {
        return;
    }
    // The flag is cleared as it is read, so the blocker goes up once even if the scene enters
    // again.
    if (std::exchange(screen(app).blockerDue, false)) {
        ui::freshGuider(app, kBlockerGuide, "", nullptr);
    }
    ui::addTopAndDownCCB(app, *root);
    ui::RunButtonActCallBack(*root, 3);
    ui::pauseBottomMenu(app, 0.2);
    if (!gemGuideRuns(app)) {
        return;
    }
    // The guide needs a type 1 piece at position 1. The first one found decides the step: a tone
    // of 3 or more starts at BSYD_01, a lower one at BSYD_02. Without such a piece, or before the
    // snapshot is built, no step is shown.
    for (const auto& piece : app.state<EquipsData>().currAllEquips.value_or(std::vector<EquipView>{})) {
        if (piece.position == 1 && piece.localData.numberOr("type", 0) == 1) {
            ui::freshGuider(app, kGemGuide, piece.tone >= 3 ? "BSYD_01" : "BSYD_02", nullptr);
            return;
        }
    }
}

void keepPanelWidgets(app::App& app, const host::NodePtr& root)
{
    // A path the layout lacks leaves an empty weak pointer, and the panel code tests each one
    // after locking it, so a missing widget is skipped instead of failing the screen.
    auto& t = table(app);
    t.cardBody = at<host::Node>(root, {kPanelTag, 1, 1});
    t.equipmentMenu = at<host::Node>(root, {kPanelTag, 2});
    t.starts = at<host::Node>(root, {kPanelTag, 3});
    t.lblName = at<host::Node>(root, {kPanelTag, 4});
    t.lblAbility = at<host::Node>(root, {kPanelTag, 6, 1});
    t.lblHp = at<host::Node>(root, {kPanelTag, 6, 2});
    t.lblAttack = at<host::Node>(root, {kPanelTag, 6, 3});
    t.lblSpeed = at<host::Node>(root, {kPanelTag, 6, 4});
    t.cardAttackAttribute = at<host::Node>(root, {kPanelTag, 8, 1});
    t.cardAttackType = at<host::Node>(root, {kPanelTag, 8, 2});
}

void showLockLabels(app::App& app, const host::NodePtr& root)
{
    auto* slots = host::childByTags(root.get(), {kPanelTag, 5});
    if (slots == nullptr) {
        return;
    }
    const auto second = ui::texts(app).part(kSection, 2, 2).value_or("");
    for (int n = 1; n <= kSlotCount; ++n) {
        // The slots' lock labels are tagged 11 times the slot number and their markers 111 times:
        // slot 3 has label 33 and marker 333. For an open slot the label is hidden and the marker
        // stays as the layout has it.
        auto lock = std::dynamic_pointer_cast<host::LabelTTF>(slots->getChildByTag(11 * n));
        const auto level = slotLockedAt(ui::repository(app), n, playerLevel(app));
        if (lock) {
            lock->setVisible(level.has_value());
            if (level) {
                lock->setString(std::to_string(*level) + second);
            }
        }
        if (auto marker = slots->getChildByTag(111 * n); marker && level) {
            marker->setVisible(false);
        }
    }
}

} // namespace

// --- shared with the pop-ups ------------------------------------------------------------------

void refreshTopBar(app::App& app)
{
    auto root = screenRoot(app);
    auto* holder = root ? root->getChildByTag(kTopHolderTag).get() : nullptr;
    auto bar = holder != nullptr ? holder->getChildByTag(0) : nullptr;
    if (!bar) {
        return;
    }
    // The refresh is an optional entry; when nobody has defined it, the bar keeps its present
    // figures.
    if (const auto* refresh = app.entries().find<ui::links::RefreshPlayerInfo>()) {
        (*refresh)(*bar);
    }
}

// Null once the scene's root is destroyed or has left the stage. Reply handlers use this as their
// test for whether there is anything to draw on.
host::NodePtr screenRoot(app::App& app)
{
    return table(app).topNode.lock();
}

std::string screenLetter(app::App& app)
{
    // The line-up chosen when the screen opened wins, and the App's current letter serves as a
    // fallback. Use this instead of `currentLetter` within the screen, or the gem guide would mix
    // two line-ups.
    return letterOf(screen(app).lineupIndex).value_or(currentLetter(app));
}

// The pointer leads into `currChuZhenCards` and dies with the next `rebuildCardList`, so fetch it
// again afterwards. Null covers an empty list and a place beyond the end, for instance after the
// list has shrunk.
const CardView* selectedCard(app::App& app)
{
    const auto& cards = app.state<CardsData>().currChuZhenCards;
    const int place = screen(app).selected;
    if (place < 1 || place > static_cast<int>(cards.size())) {
        return nullptr;
    }
    return &cards[static_cast<std::size_t>(place - 1)];
}

void rebuildCardList(app::App& app, std::optional<long long> keepUid)
{
    auto& cards = app.state<CardsData>().currChuZhenCards;
    cards = getCurrChuZhenCards(app, screen(app).lineupIndex);
    sortByPosition(cards, screenLetter(app));
    // Without a UID the place number stays as it was, though another card may now stand there.
    // With one, the selection follows the card: found at index 2 it becomes 3, and a card no
    // longer listed falls back to 1.
    if (!keepUid) {
        return;
    }
    screen(app).selected = 1;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (cards[i].UID == *keepUid) {
            screen(app).selected = static_cast<int>(i) + 1;
        }
    }
}

void refreshPanel(app::App& app)
{
    const auto* card = selectedCard(app);
    if (card == nullptr) {
        hidePanel(app);
        return;
    }
    auto& t = table(app);
    auto trace = ui::viewTrace(app);
    for (const auto* weak : {&t.cardBody, &t.lblName, &t.cardAttackAttribute, &t.cardAttackType, &t.starts,
                             &t.lblAbility, &t.lblHp, &t.lblAttack, &t.lblSpeed}) {
        if (auto node = weak->lock()) {
            node->setVisible(true);
        }
    }
    setSlotMenuEnabled(app, true);
    setTexture(t.cardBody.lock(), data::getCardSpriteFrame(textures(app), card->Picture, "pic", trace));
    setTexture(t.cardAttackAttribute.lock(), data::getAttackAttributeSpriteFrame(textures(app), card->AttackAttribute));
    setTexture(t.cardAttackType.lock(), data::getAttackTypeSpriteFrame(textures(app), card->AttackType));
    if (auto name = std::dynamic_pointer_cast<host::LabelTTF>(t.lblName.lock())) {
        name->setString(card->Name);
        if (auto colour = data::qualityColor(static_cast<int>(card->NowQuality))) {
            name->setColor(*colour);
        }
    }
    if (auto stars = t.starts.lock()) {
        // Tags 1 to 6 are the outlines and 7 to 12 the filled stars above them. With `MaxStar` 5
        // and `NowQuality` 3, tags 1 to 5 and 7 to 9 are shown.
        for (int i = 1; i <= 2 * kSlotCount; ++i) {
            if (auto star = stars->getChildByTag(i)) {
                const bool outline = i <= kSlotCount;
                const int n = outline ? i : i - kSlotCount;
                star->setVisible(outline ? n <= card->MaxStar : n <= card->NowQuality);
            }
        }
    }
    setText(t.lblAbility.lock(), text(app, 11) + "???");
    // Health and attack are rounded up, so 120.2 reads 121 and a fraction above zero does not read
    // 0.
    setText(t.lblHp.lock(), "HP：  " + data::formatNumber(std::ceil(card->HP)));
    setText(t.lblAttack.lock(), text(app, 12) + data::formatNumber(std::ceil(card->Attack)));
    std::array<char, 32> speed{};
    std::snprintf(speed.data(), speed.size(), "%.2f", card->Speed);
    setText(t.lblSpeed.lock(), text(app, 13) + speed.data());
    app::noteCardFigure(app, t.lblHp.lock(), card->UID, app::CardFigure::Hp);
    app::noteCardFigure(app, t.lblAttack.lock(), card->UID, app::CardFigure::Attack);
    app::noteCardFigure(app, t.lblSpeed.lock(), card->UID, app::CardFigure::Speed);
    showSlots(app, *card);
    if (auto root = screenRoot(app)) {
        if (auto gem = app::layoutMember<host::MenuItem>(app, *root, kGemEntry)) {
            const auto position = positionIn(*card, screenLetter(app));
            // Positions 1 to 4 are the fighting ones that the gem screen accepts; `onStone`
            // applies the same range, so the two have to change together.
            gem->setEnabled(position && *position >= 1 && *position <= 4);
        }
    }
}

std::vector<EquipView> piecesOfType(app::App& app, long long type, std::optional<long long> without)
{
    auto pieces = data::getAllEquipmentByType(ui::repository(app), app.state<data::EquipsDataInDb>().list, type,
                                              ui::viewTrace(app));
    if (without) {
        data::filterHoldedEquip(*without, pieces);
    }
    return pieces;
}

void sortPackage(app::App& app, std::vector<EquipView>& pieces)
{
    const auto& cards = app.state<CardsData>().currChuZhenCards;
    const std::string letter = screenLetter(app);
    // Pieces no card in the row wears come first, then higher ability, then higher tone. A free
    // piece of ability 50, a worn one of 90 and a free one of 80 come out as 80, 50, 90. Full ties
    // keep their order.
    std::stable_sort(pieces.begin(), pieces.end(), [&](const EquipView& a, const EquipView& b) {
        const bool wa = isEquipWeared(a.position, cards, letter).has_value();
        const bool wb = isEquipWeared(b.position, cards, letter).has_value();
        if (wa != wb) {
            return !wa;
        }
        if (a.ability != b.ability) {
            return a.ability > b.ability;
        }
        return a.tone > b.tone;
    });
}

void openPackageList(app::App& app)
{
    auto root = screenRoot(app);
    if (!root) {
        return;
    }
    if (auto old = root->getChildByTag(kPackageTag)) {
        old->removeFromParent();
    }
    auto built = ui::readLayout(app, std::string(kPackageLayout), root.get());
    if (!built) {
        return;
    }
    auto layer = built->root;
    if (auto* l = dynamic_cast<host::Layer*>(layer.get())) {
        // The callback claims each touch that no button or row took, so nothing under the list
        // reacts while it is open.
        l->enableTouch(kPackagePriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    host::forEachDescendant(*layer, [](host::Node& n) {
        if (auto* menu = dynamic_cast<host::Menu*>(&n)) {
            menu->setTouchPriority(kPackageButtonPriority);
        }
    });
    root->addChild(layer, kHolderZ - 2, kPackageTag);
    setSlotMenuEnabled(app, false);
    // The choice of an earlier opening is dropped before the reload below, because the cells read
    // it to set their check.
    screen(app).packageSelected = 0;
    app::App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [a](host::TableView&) { return screen(*a).package.size(); };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return buildPackageCell(*a, i); };
    auto list =
        ui::createListView(app, kPackageListSize, host::ScrollDirection::Vertical, std::move(source), kPackageRowSize);
    // Starts 300 points left of its place, at x -290, and the move at the end brings it to 10.
    list->setPosition(kPackageListPosition.x - kPackageSlide, kPackageListPosition.y);
    list->setTapCallback([a](host::TableView&, std::size_t i, host::Node&) { onPackageRowTap(*a, i); });
    list->setTouchPriority(kPackagePriority - 1); // above the layer that swallows the rest
    ui::addScrollIndicator(app, *list, {8, 30});
    layer->addChild(list, 1, kPackageListTag);
    list->reloadData();
    list->runAction(host::MoveBy::create(kSlideSeconds, {kPackageSlide, 0}));
    if (playerGuideStep(app) == kWearGuideStep) {
        ui::freshGuider(app, kWearGuide, "YDfour_3.5", nullptr);
    }
}

void closePackageList(app::App& app)
{
    // With no list open this does nothing, so the reply handlers call it without asking first.
    if (auto layer = packageLayer(app)) {
        layer->removeFromParent();
    }
}

bool reloadPackageList(app::App& app)
{
    // The result tells the caller whether a list was open to reload; the rows themselves come from
    // `package`, which has to be updated before the call.
    auto list = packageList(app);
    if (!list) {
        return false;
    }
    list->reloadData();
    return true;
}

void autoEquipment(app::App& app)
{
    // A card without a position asks for position 0. The same value goes into the search and the
    // request, so the pieces sent are those chosen for that position.
    const auto position = selectedPosition(app).value_or(0);
    const auto ids = oneTapList(rulesOf(app, screenLetter(app)), position);
    if (ids.empty()) {
        screen(app).oneTapBusy = false;
        app::showTips(app, nullptr, text(app, 26));
        return;
    }
    app::send(app, OcWearEquip{ids, position});
}

void gui_equipment_Init(app::App& app, host::Scene& scene)
{
    auto root = app::rootLayerOf(scene);
    if (!root) {
        return;
    }
    auto& state = screen(app);
    auto& t = table(app);
    state.oneTapBusy = false;
    // Comes before the building steps below, since `buildCardRow` and the panel find the root
    // through `screenRoot`.
    t.topNode = root;
    if (auto layer = root->getChildByTag(kBadgeLayerTag)) {
        auto badge = addBadge(app, *layer, {290, 370});
        if (badge) {
            badge->setVisible(false);
        }
        t.identifer = badge;
    }
    setText(at<host::Node>(root, {6, 1}), text(app, 24));
    setText(at<host::Node>(root, {kPanelTag, 6, 1}), text(app, 11));
    setText(at<host::Node>(root, {kPanelTag, 6, 3}), text(app, 12));
    setText(at<host::Node>(root, {kPanelTag, 6, 4}), text(app, 13));
    for (int tag : {kTopHolderTag, kBottomHolderTag}) {
        if (auto holder = root->getChildByTag(tag)) {
            // The top and bottom holders go to z 50, above the card row at 49 and the package list
            // at 48, so the bars cover both.
            root->reorderChild(holder.get(), kHolderZ);
        }
    }
    // The gem guide takes line-up 1; the screen then reads that line-up's letter throughout.
    const int* index = ui::currentLineupIndex(app);
    state.lineupIndex = gemGuideRuns(app) ? 1 : (index != nullptr ? *index : 1);
    rebuildCardList(app);
    state.selected = 1;
    // A caller may hand over a card to open with. The list is built again with its UID, which
    // moves the selection from the first card to that one, or leaves it at 1 if the card is not in
    // this line-up.
    if (auto handed = app::takeScreenArguments(app, kEquipmentScene)) {
        rebuildCardList(app, handed->card.UID);
    }
    keepPanelWidgets(app, root);
    buildCardRow(app, true);
    showLockLabels(app, root);
    rebuildCurrAllEquips(app);
    refreshPanel(app);
    app::App* a = &app;
    std::weak_ptr<host::Node> weakRoot = root;
    scene.setOnEnterCallback([a](host::Node&) { onEnter(*a); });
    scene.setOnExitCallback([a, weakRoot](host::Node&) {
        auto& top = table(*a).topNode;
        // A new equipment scene may already have stored its own root when the old one exits.
        // Comparing the two keeps the old scene from clearing the new root.
        if (top.lock() == weakRoot.lock()) {
            top.reset();
        }
    });
    if (playerGuideStep(app) == kWearGuideStep) {
        // The blocker goes up as the scene enters: until then home is running, which it leaves bare.
        state.blockerDue = true;
        app.director().scheduler().scheduleOnce(
            [a, weakRoot](double) {
                // The player can leave within the 0.2 seconds, so the weak root is tested before
                // the guide is shown.
                if (weakRoot.lock()) {
                    ui::freshGuider(*a, kWearGuide, "YDfour_3", nullptr);
                }
            },
            0.2);
    }
}

void guiEquipmentModule(app::App& app)
{
    app.modules().need({"equipment"});
    app.makeState<EquipsData>();
    app.makeState<CardsData>();
    app.makeState<MaterialCardTable>();
    app.makeState<GuiEquipmentTable>();
    app.makeState<EquipmentScreenState>();
    app::App* a = &app;
    // Logging out drops the kept widget pointers, so a later session does not start with those of
    // the last one.
    app.state<app::LogoutSteps>().add("resetEquipmentScreen", app::LogoutPhase::ResetState,
                                      [a] { a->state<GuiEquipmentTable>() = GuiEquipmentTable{}; });
    auto& fuc = app.state<app::SceneFuc>();
    // The slot's existence marks the replies as registered, so running the module again does not
    // add them a second time. The guide step handler and the failure handler sit outside this test
    // and are set on each run.
    if (!fuc.hasSlot(kEquipmentSlot)) {
        fuc.ensureSlot(kEquipmentSlot);
        fuc.on<EquipListOnScreen>([a](const data::EquipUpdate& r) { onEquipListReply(*a, r); });
        fuc.on<ComposeEquip>([a](const ComposeEquip::Reply& r) { onComposeReply(*a, r); });
        fuc.on<WearEquip>([a](const data::StoreUpdate& r) { onWearReply(*a, r); });
        fuc.on<OcWearEquip>([a](const data::StoreUpdate& r) { onOcWearReply(*a, r); });
        registerStrengthenReply(app);
    }
    fuc.on<ui::UpdateGuideStep<kEquipmentSlot>>([a](const data::PlayerUpdate& r) { onGuideStepReply(*a, r); });
    fuc.onTutorialFailure(kEquipmentSlot, [a](const app::ErrorReply&) { onTutorialFailure(*a); });

    ui::setHandler(app, kGoBackHandler, [a](host::Node&) { onGoBack(*a); });
    ui::setHandler(app, kAutoEquipHandler, [a](host::Node&) { onAutoEquip(*a); });
    ui::setHandler(app, kSlotHandler, [a](host::Node& sender) { onSlot(*a, sender); });
    ui::setHandler(app, kStoneHandler, [a](host::Node& sender) { onStone(*a, sender); });
    ui::setHandler(app, kPackageBackHandler, [a](host::Node&) { onPackageBack(*a); });
    ui::setHandler(app, kPackageConfirmHandler, [a](host::Node&) { onPackageConfirm(*a); });
    ui::setHandler(app, kShowDetailHandler, [a](host::Node& sender) { onShowEqDetail(*a, sender); });
    ui::setHandler(app, kPackageIntensifyHandler, [a](host::Node& sender) { onPackageIntensify(*a, sender); });
    // Does nothing on purpose of its own accord: the check is toggled by the list's tap callback,
    // `onPackageRowTap`.
    ui::setHandler(app, kCheckEqHandler, [](host::Node&) {});
    ui::setHandler(app, kCardIconHandler, [a](host::Node& sender) {
        const int place = sender.getTag();
        // The place comes from a widget's tag, so it is checked against the list before it is
        // stored. The icons are not moved here, just the panel is redrawn.
        if (place >= 1 && place <= static_cast<int>(a->state<CardsData>().currChuZhenCards.size())) {
            selectCard(*a, place, false);
        }
    });
    app.entries().define<RebuildAllEquips>([a] { rebuildCurrAllEquips(*a); });
    equipmentDetailsModule(app);
    equipmentIntensifyModule(app);
}

} // namespace gear
