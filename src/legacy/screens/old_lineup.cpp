/*
 * Runs the line-up screen: five card slots, shown as a button bar and as a sideways carousel, with
 * four equipment positions and growth buttons for the slot in the middle. `win07bModule` creates
 * the states and handlers first; `zhengrongSceneInit` then leads to `win07b_init`, which reads the
 * "default" line-up record into `Win07bData` before the carousel draws from it. `lineupEnter`
 * starts a per-frame update that turns the carousel's offset into cell scales and the current slot
 * and refreshes the equipment. `lineupExit` stops the timers and also runs at the start of an
 * entry, so none is doubled.
 */
#include "legacy/screens/old_lineup.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/open_screen.h"
#include "app/scene_id_stack.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "data/card_images.h"
#include "data/card_levels.h"
#include "data/item_icons.h"
#include "data/json_record.h"
#include "data/win01b_data.h"
#include "host/engine/director.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/scheduler.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "legacy/net/army_mgr.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_batch_aptitude.h"
#include "legacy/screens/card_detail_push.h"
#include "legacy/screens/old_card.h"
#include "legacy/screens/old_growth.h"
#include "legacy/screens/old_strengthen.h"
#include "screens/cards/cards_entries.h"
#include "screens/cards/evolve_legacy.h"
#include "ui/icon_tips.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr const char* kLineup = "default";
constexpr int kSlots = 5;
constexpr int kPositions = 4;
constexpr int kTouchPriority = -130;
constexpr double kLongPressSeconds = 1.0;
// The scale of a cell away from the middle. `carouselAt` has the same 0.8, and the 0.2 up to full
// size, written out; change them together, or a new cell jumps in size at its first update.
constexpr double kCellScale = 0.8;
// Three cells wide, so with the offset on a cell border one slot sits in the middle between two
// neighbours. `centreSlot` relies on this.
constexpr double kCarouselWidth = 3 * kCarouselCell;
// The carousel is drawn in its own units (three cells of 226 across) inside its holder.
constexpr double kCarouselDrawScale = 0.47;
constexpr double kButtonsLevel = 60;

// The scene owns the nodes, so they are held weakly here and each user locks them and gives up
// when they are gone. A timer id of 0 means no timer; code that stops one, or whose timer has
// fired, writes 0 back so that a spent id is not unscheduled later.
struct Win07bModuleState {
    OwnHandlers own;
    std::weak_ptr<host::Node> root;
    std::weak_ptr<host::TableView> carousel;
    host::TimerId longPress = 0;
    host::TimerId update = 0;
    host::TimerId ticker = 0; // the welcome ticker, 0 when none
    int pressedSlot = 0;
};

Win07bModuleState& moduleState(app::App& app)
{
    return app.state<Win07bModuleState>();
}

LegacyPlayer* player(app::App& app, std::string_view user)
{
    return legacyPlayer(app, user);
}

// Null when the player, the army manager or the "default" unit is absent; callers then read its
// figures as 0, which leaves slots and equipment empty. The pointer is borrowed from the manager,
// so it is fetched again for each use and not stored.
const Unit* lineupRecord(app::App& app)
{
    LegacyPlayer* p = player(app, "win07b");
    LegacyArmyMgr* army = p != nullptr ? p->armyMgr() : nullptr;
    return army != nullptr ? army->units().getUnit(FieldValue{std::string(kLineup)}) : nullptr;
}

void guide(app::App& app, std::string_view step)
{
    ui::freshGuider(app, "", std::string(step), app.director().runningScene().get());
}

void pushSceneId(app::App& app, const char* id)
{
    auto& stack = app.state<app::SceneIdStack>();
    stack.push(std::string(id), app.debug());
    stack.print(app.debug());
}

void openPicker(app::App& app)
{
    openOldCardPicker(app, "win07b");
}

// Widget and field numbers start at 1, so slot 3 gives "imgLock3", while the arrays of
// `Win07bData` are indexed with the number minus 1.
std::string slotName(std::string_view base, int i)
{
    return std::string(base) + std::to_string(i);
}

// The equipment positions' widgets: an icon and its square frame, hidden when nothing is worn.
void showEquipment(app::App& app)
{
    auto r = moduleState(app).root.lock();
    if (!r) {
        return;
    }
    const auto trace = ui::viewTrace(app);
    for (int pos = 1; pos <= kPositions; ++pos) {
        const auto& e = win07bData(app).equipment[static_cast<std::size_t>(pos - 1)];
        auto icon = memberOf<host::Sprite>(*r, slotName("imgEquipIcon", pos));
        auto frame = memberOf<host::Sprite>(*r, slotName("imgEquipFrame", pos));
        if (icon) {
            icon->setVisible(e.item > 0);
            if (e.item > 0) {
                ui::makeIcon(*icon, data::getItemSpriteFrame(ui::engine(app).textures, e.icon, trace));
            }
        }
        if (frame) {
            frame->setVisible(e.item > 0);
            // The frame picture is looked up for a worn item only. If the lookup finds none, the
            // sprite keeps the picture it already has.
            if (auto q = e.item > 0 ? data::getQualitySpriteFrame(ui::engine(app).spriteFrames, e.quality) : nullptr) {
                frame->setSpriteFrame(q);
            }
        }
    }
}

// Lights at most one of the five marks; a number outside 1 to 5 would turn them all off.
void highlight(app::App& app, int current)
{
    if (auto r = moduleState(app).root.lock()) {
        for (int s = 1; s <= kSlots; ++s) {
            showMember(*r, slotName("imgHighlight", s), s == current);
        }
    }
}

// The detail cell of a slot (Cell07j), at the carousel's scale.
void fillDetailCell(app::App& app, host::Node& cell, int slot)
{
    const auto& d = win07bData(app);
    const auto& held = d.inCombatCards[static_cast<std::size_t>(slot - 1)];
    const bool open = d.isOpenSlotTable[static_cast<std::size_t>(slot - 1)];
    const auto& c = held.card;
    for (const char* name :
         {"imgCard", "pnlInfo", "imgName", "imgEvolve", "imgProf", "imgLook", "pnlBtns", "pnlBtnsBeyond60"}) {
        showMember(cell, name, held.isExist);
    }
    for (int r = 1; r <= 6; ++r) {
        // Quality counts from 0 and the star panels from 1, so quality 2 shows "pnlStar3" and
        // hides the other five.
        showMember(cell, slotName("pnlStar", r), held.isExist && r == static_cast<int>(c.quality.value_or(0)) + 1);
    }
    // A slot is in one of three states: it holds a card, it is open and empty, or it is locked. A
    // held card wins over the lock, so neither tip shows over a card.
    showMember(cell, "pnlEmptyTip", !held.isExist && open);
    showMember(cell, "pnlLockTip", !held.isExist && !open);
    // Without a card the record is a default one, so the texts are blanked and the rest is
    // skipped. The lock text is filled in for open slots too, where its panel stays hidden.
    if (!held.isExist) {
        for (const char* name : {"lblLevel", "lblExp", "lblBetter", "lblStrength", "lblHp", "lblAtk", "lblDef"}) {
            setMemberText(cell, name, "");
        }
        setMemberText(cell, "lblLockTip", wholeText(kSlotOpenLevels[static_cast<std::size_t>(slot - 1)]) + "级开启");
        return;
    }
    const auto trace = ui::viewTrace(app);
    const std::string pic = c.avatarPic.value_or("");
    if (auto img = memberOf<host::Sprite>(cell, "imgCard")) {
        // The kind "all" is none the lookup knows: the card's picture is shown.
        ui::makeIcon(*img, data::getCardSpriteFrame(ui::engine(app).textures, pic, "pic", trace));
    }
    if (auto img = memberOf<host::Sprite>(cell, "imgName")) {
        ui::makeIcon(*img, data::getCardSpriteFrame(ui::engine(app).textures, pic, "name", trace));
    }
    // Shown while the card's quality is still below the highest one its `maxLevel` allows.
    showMember(cell, "imgEvolve", c.quality.value_or(0) < data::getCurrMaxQuality(c.maxLevel.value_or(0)));
    if (auto img = memberOf<host::Sprite>(cell, "imgProf")) {
        ui::makeIcon(*img, data::getAttackTypeSpriteFrame(ui::engine(app).textures, c.prof.value_or(0)));
    }
    const double maxExp = c.maxExp.value_or(0);
    setMemberText(cell, "lblLevel", wholeText(c.level.value_or(0)));
    // Exp as a share of the level's need: 150 of 600 gives "25%". A missing or zero `maxExp` gives
    // "0%" and avoids a division by zero.
    setMemberText(cell, "lblExp", wholeText(maxExp > 0 ? c.Exp.value_or(0) / maxExp * 100 : 0) + "%");
    setMemberText(cell, "lblBetter", "+" + wholeText(c.better.value_or(0)));
    const auto [title, colour] = oldCardRules(app).getStrengthTitleAndColorWithLevel(c.strength.value_or(0));
    // The title's colour is a quality index; one without a colour falls back to white.
    setMemberText(cell, "lblStrength", title, data::qualityColor(colour).value_or(host::Color3B{255, 255, 255}));
    const HpAtkDef f = finalHpAtkDef(c);
    setMemberText(cell, "lblHp", wholeText(f.hp));
    setMemberText(cell, "lblAtk", wholeText(f.atk));
    setMemberText(cell, "lblDef", wholeText(f.def));
    const bool beyond = c.level.value_or(0) >= kButtonsLevel;
    showMember(cell, "pnlBtns", beyond);
    showMember(cell, "pnlBtnsBeyond60", !beyond);
}

// The first and last cells stay blank: they are the padding that lets slots 1 and 5 reach the
// middle of the three-cell view. In between, the cell index is the slot number itself. If the
// layout can't be read, the cell is left blank but keeps its size, so the offsets still hold.
host::NodePtr buildCarouselCell(app::App& app, std::size_t index)
{
    auto cell = host::Node::create();
    cell->setContentSize({kCarouselCell, kCarouselHeight});
    if (index == 0 || index + 1 >= static_cast<std::size_t>(kCarouselCells)) {
        return cell;
    }
    const int slot = static_cast<int>(index);
    auto built = ui::readLayout(app, std::string(kLineupCellLayout));
    if (!built) {
        return cell;
    }
    auto detail = built->root;
    detail->ignoreAnchorPointForPosition(false);
    // Anchored at its centre, the detail shrinks and grows about the middle of its cell when
    // `carouselUpdate` rescales it.
    detail->setAnchorPoint({0.5, 0.5});
    detail->setPosition({kCarouselCell / 2, kCarouselHeight / 2});
    detail->setScale(slot == 1 ? 1 : kCellScale);
    // `detailOf` finds the detail by this tag, so it must stay equal to the slot number.
    detail->setTag(slot);
    fillDetailCell(app, *detail, slot);
    // Cells are built while the list runs, after the root layer was bound, so the buttons of each
    // new cell need their own binding.
    moduleState(app).own.bind(*detail);
    cell->addChild(detail);
    return cell;
}

// The detail cell of a slot in the carousel, or null when it is out of view.
host::NodePtr detailOf(const host::TableView& list, int slot)
{
    auto cell = list.cellAtIndex(static_cast<std::size_t>(slot));
    return cell != nullptr ? cell->getChildByTag(slot) : nullptr;
}

// Runs once per frame and after a jump. It derives everything from the list's offset, so dragging,
// an animated move and a jump all end in the same scales, highlight and indices without code of
// their own.
void carouselUpdate(app::App& app)
{
    auto list = moduleState(app).carousel.lock();
    if (!list) {
        return;
    }
    const double x = list->getContentOffset().x;
    const auto c = carouselAt(x);
    for (int s = 1; s <= kSlots; ++s) {
        if (auto detail = detailOf(*list, s)) {
            detail->setScale(c.scales[static_cast<std::size_t>(s - 1)]);
        }
    }
    highlight(app, c.current);
    carouselScrolled(app, x);
}

// The holder is emptied first, so a second call replaces the list instead of stacking another on
// it. The cells read `Win07bData` as they are built, so the slots must be filled before
// `reloadData`.
void buildCarousel(app::App& app, host::Node& holder)
{
    holder.removeAllChildren();
    holder.setScale(kCarouselDrawScale);
    app::App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [](host::TableView&) { return static_cast<std::size_t>(kCarouselCells); };
    source.cellAtIndex = [a](host::TableView&, std::size_t index) { return buildCarouselCell(*a, index); };
    auto list = ui::createListView(app, {kCarouselWidth, kCarouselHeight}, host::ScrollDirection::Horizontal, source,
                                   {kCarouselCell, kCarouselHeight});

    list->setTapCallback(
        [a](host::TableView&, std::size_t index, host::Node&) { carouselCellTapped(*a, static_cast<int>(index) + 1); });
    holder.addChild(list);
    list->reloadData();
    moduleState(app).carousel = list;
}

// Does nothing when no press is pending, so it can be called for any touch event.
void stopLongPress(app::App& app)
{
    auto& m = moduleState(app);
    if (m.longPress != 0) {
        app.director().scheduler().unschedule(m.longPress);
        m.longPress = 0;
    }
}

// Safe to repeat, since each id is zeroed once stopped. It runs on leaving the root layer, before
// a new set-up and at the start of each entry.
void lineupExit(app::App& app)
{
    auto& m = moduleState(app);
    stopLongPress(app);
    for (host::TimerId* timer : {&m.update, &m.ticker}) {
        if (*timer != 0) {
            app.director().scheduler().unschedule(*timer);
            *timer = 0;
        }
    }
}

// Entering: the bar, the carousel on the chosen slot and the per-frame update.
void lineupEnter(app::App& app)
{
    auto& m = moduleState(app);
    auto r = m.root.lock();
    if (!r) {
        return;
    }
    // Stops what an earlier entry started; otherwise a return to the screen would leave two
    // updates and two tickers running.
    lineupExit(app);
    refreshBar(app);
    // The jump is not animated, so it also brings scales, indices and equipment in line before the
    // first scheduled update.
    centreSlot(app, win07bData(app).touchButtonIndex, false);
    if (auto strip = memberOf<host::Node>(*r, "scvWelcome")) {
        m.ticker = app::setbuttomscrollview(app, *strip, std::string(kWelcomeTips), kWelcomeTipsInterval).value_or(0);
    }
    app::App* a = &app;
    m.update = app.director().scheduler().scheduleUpdate([a](double) { carouselUpdate(*a); }, r.get());
}

} // namespace

Win07bData& win07bData(app::App& app)
{
    return app.state<Win07bData>();
}

// The range test comes first and guards the array read. The level bound is inclusive: a player
// exactly at a slot's opening level has it open.
bool slotOpen(double level, int slot)
{
    return slot >= 1 && slot <= kSlots && level >= kSlotOpenLevels[static_cast<std::size_t>(slot - 1)];
}

CarouselState carouselAt(double x)
{
    CarouselState c;
    c.scales.fill(0.8);
    const double ax = std::abs(x);
    const int k = static_cast<int>(data::wholeNumberClamped(std::floor(ax / kCarouselCell), {0, 4}));
    const double f = std::fmod(ax, kCarouselCell) / kCarouselCell;
    c.scales[static_cast<std::size_t>(k)] = 1 - 0.2 * f;
    // When slot 5 is the one leaving the middle there is no slot after it to grow.
    if (k + 1 < kSlots) {
        c.scales[static_cast<std::size_t>(k + 1)] = 1 - 0.2 * (1 - f);
    }
    // The half-cell shift moves the change of slot to halfway between two cells: x = -112 still
    // gives slot 1, x = -113 gives slot 2. A small pull past the front edge, such as x = 50, stays
    // at slot 1.
    c.current = static_cast<int>(
                    data::wholeNumberClamped(std::floor(std::abs(x - kCarouselCell / 2) / kCarouselCell), {0, 4})) +
                1;
    return c;
}

// Both indices take the middle slot, so the growth buttons, which read `currIndex`, and the
// equipment positions, which read `touchButtonIndex`, act on the same card. During an animated
// move they pass through the slots in between.
void carouselScrolled(app::App& app, double x)
{
    auto& d = win07bData(app);
    const auto c = carouselAt(x);
    d.currIndex = c.current;
    d.touchButtonIndex = c.current;
    refreshEquipment(app);
}

// Reads the worn items of the chosen slot afresh from the line-up record and then redraws. As the
// per-frame update comes through here, a change in the record shows without a separate notice.
void refreshEquipment(app::App& app)
{
    auto& d = win07bData(app);
    const int t = d.touchButtonIndex <= 0 ? 1 : d.touchButtonIndex;
    const Unit* record = lineupRecord(app);
    LegacyPlayer* p = player(app, "win07b");
    LegacyItemOps* items = p != nullptr ? p->itemOps() : nullptr;
    for (int pos = 1; pos <= kPositions; ++pos) {
        auto& e = d.equipment[static_cast<std::size_t>(pos - 1)];
        // The field joins slot and position: slot 3, position 2 is "equip3_2". A missing field or
        // a figure of 0 or less counts as nothing worn and clears the entry.
        const std::string field = "equip" + std::to_string(t) + "_" + std::to_string(pos);
        const double u = record != nullptr ? record->real(field).value_or(0) : 0;
        if (u <= 0) {
            e = {};
            continue;
        }
        if (auto dat = items != nullptr ? items->getDatByunitId(u) : std::nullopt) {
            e.item = u;
            e.icon = dat->value("Icon", std::string());
            // The item table counts quality from 1 and the frames from 0; an item without the
            // field gets the lowest frame.
            e.quality = dat->value("Quality", 1) - 1;
        }
    }
    showEquipment(app);
}

// Fills the data without building any widgets. The root must already be stored, since
// `refreshEquipment` draws into it, and the carousel must come after, since its cells show what is
// read here. The chosen slot is clamped to 1 to 5, while the guide choice below looks at the
// argument as it was passed.
void win07b_init(app::App& app, int slot, double item, bool marker)
{
    auto& d = win07bData(app);
    d.touchButtonIndex = std::clamp(slot, 1, kSlots);
    d.currIndex = d.touchButtonIndex;
    d.pendingItem = item;
    d.itemMarker = marker;
    const double level = legacyLevel(app);
    const Unit* record = lineupRecord(app);
    for (int s = 1; s <= kSlots; ++s) {
        auto& held = d.inCombatCards[static_cast<std::size_t>(s - 1)];
        // Reset first, so that a slot emptied since the last visit, or one whose card id has no
        // record, does not keep its old card.
        held = {};
        const double uid = record != nullptr ? record->real("army" + std::to_string(s)).value_or(0) : 0;
        if (auto card = uid != 0 ? oldCardRecord(app, wholeFigure(uid)) : std::nullopt) {
            held.card = *card;
            held.isExist = true;
        }
        d.isOpenSlotTable[static_cast<std::size_t>(s - 1)] = slotOpen(level, s);
    }
    const double cp = record != nullptr ? record->real("totalCP").value_or(0) : 0;
    // Shown as a tenth, rounded down: 12345 becomes "1234".
    d.totalCP = std::to_string(data::wholeNumberClamped(std::floor(cp / 10)));
    refreshEquipment(app);
    if (level == 3) {
        guide(app, slot == 3 ? "SceneTable.qujingScene.zhenrong_level3_finshed.gd"
                             : "SceneTable.qujingScene.zhenrong_level3_1.gd");
    } else if (level == 4) {
        guide(app, slot == 1 && marker ? "SceneTable.zhenrongScene_level4_finshed.gd"
                                       : "SceneTable.zhenrongScene._level4_1.gd");
    } else if (level == 5) {
        guide(app, "SceneTable.zhenrongScene_level5_card.gd");
    } else if (level == 20) {
        guide(app, "SceneTable.zhenrongScene_level20_card.gd");
    }
}

// An empty slot opens the picker for it; a card opens its details (`win08a_init(uid, kReplace /
// kDisbaord)`): the card detail knows neither handling, so it shows the card and its back comes
// back here.
void slotAction(app::App& app, int slot)
{
    if (slot < 1 || slot > kSlots) {
        return;
    }
    auto& d = win07bData(app);
    if (!d.inCombatCards[static_cast<std::size_t>(slot - 1)].isExist) {
        openPicker(app);
        return;
    }
    const long long uid = d.inCombatCards[static_cast<std::size_t>(slot - 1)].card.UID.value_or(0);
    app.debug().echo("win07b: card detail " + std::to_string(uid) + " (" + (slot == 1 ? "kReplace" : "kDisbaord") +
                     ")");
    pushCardDetail(app, uid, ui::kJustTose);
}

// Steps from the slot in the middle and stops at slot 1 without wrapping round. Locked slots are
// not skipped here or in `nextSlot`, so their opening level can be looked at.
void previousSlot(app::App& app)
{
    auto& d = win07bData(app);
    if (d.currIndex - 1 >= 1) {
        d.touchButtonIndex = d.currIndex - 1;
        d.currIndex = d.touchButtonIndex;
        refreshEquipment(app);
        centreSlot(app, d.touchButtonIndex, true);
    }
}

void nextSlot(app::App& app)
{
    auto& d = win07bData(app);
    if (d.currIndex + 1 <= kSlots) {
        d.touchButtonIndex = d.currIndex + 1;
        d.currIndex = d.touchButtonIndex;
        refreshEquipment(app);
        centreSlot(app, d.touchButtonIndex, true);
    }
}

// Slot 3 means an offset of -452, two cells of 226, which puts cells 2 to 4 in view. `clampOffset`
// keeps the target within the list's range.
void centreSlot(app::App& app, int slot, bool animated)
{
    auto list = moduleState(app).carousel.lock();
    if (!list || slot < 1 || slot > kSlots) {
        return;
    }
    // Cell `slot` (the one before the slot's own) at the front edge.
    list->setContentOffset(list->clampOffset({-(slot - 1) * kCarouselCell, 0}), animated);
    // An animated move is followed by the per-frame update; a jump has to apply its result here.
    if (!animated) {
        carouselUpdate(app);
    }
}

// Draws the bar from the records `win07b_init` stored; it does not read the line-up again.
void refreshBar(app::App& app)
{
    auto r = moduleState(app).root.lock();
    if (!r) {
        return;
    }
    const auto& d = win07bData(app);
    const auto trace = ui::viewTrace(app);
    for (int s = 1; s <= kSlots; ++s) {
        const auto& held = d.inCombatCards[static_cast<std::size_t>(s - 1)];
        if (auto button = memberOf<host::MenuItemSprite>(*r, slotName("btnSlot", s))) {
            // An empty slot's button is made transparent and not hidden, because a tap or long
            // press on it is still wanted for choosing a card.
            button->setOpacity(held.isExist ? 255 : 0);
            if (held.isExist) {
                // The kind "head" is none the lookup knows: the card's icon is shown.
                const auto head =
                    data::getCardSpriteFrame(ui::engine(app).textures, held.card.avatarPic.value_or(""), "icon", trace);
                if (head) {
                    // Each state gets a sprite of its own, since one node can't be a child twice.
                    button->setNormalImage(host::Sprite::createWithTexture(head));
                    button->setSelectedImage(host::Sprite::createWithTexture(head));
                }
            }
        }
        showMember(*r, slotName("imgQuality", s), held.isExist);
        if (auto frame = held.isExist ? memberOf<host::Sprite>(*r, slotName("imgQuality", s)) : nullptr) {
            if (auto q = data::getQualitySpriteFrame(ui::engine(app).spriteFrames, held.card.quality.value_or(0))) {
                frame->setSpriteFrame(q);
            }
        }
        showMember(*r, slotName("imgLevelBg", s), held.isExist);
        setMemberText(*r, slotName("lblLevel", s), held.isExist ? wholeText(held.card.level.value_or(0)) : "");
        showMember(*r, slotName("imgLock", s), !d.isOpenSlotTable[static_cast<std::size_t>(s - 1)]);
    }
    setMemberText(*r, "lblTotalCP", d.totalCP);
    highlight(app, d.currIndex);
}

// Arms the click flag and, over an open slot's button, a one-second timer. If the finger rests
// until it fires, the slot's action runs and the flag is cleared, so the tap reported on release
// is ignored. A locked slot takes the touch but starts no timer.
bool lineupTouchBegan(app::App& app, host::Vec2 world)
{
    auto& d = win07bData(app);
    auto& m = moduleState(app);
    d.isExecuteMenuClick = true;
    auto r = m.root.lock();
    if (!r) {
        return false;
    }
    for (int s = 1; s <= kSlots; ++s) {
        if (!memberContainsWorld(*r, slotName("btnSlot", s), world)) {
            continue;
        }
        if (!d.isOpenSlotTable[static_cast<std::size_t>(s - 1)]) {
            return true;
        }
        stopLongPress(app);
        m.pressedSlot = s;
        app::App* a = &app;
        m.longPress = app.director().scheduler().scheduleOnce(
            [a](double) {
                auto& ms = moduleState(*a);
                // The timer has fired, so its id is dropped before `slotAction`, which may leave
                // the screen and run `lineupExit`.
                ms.longPress = 0;
                win07bData(*a).isExecuteMenuClick = false;
                slotAction(*a, ms.pressedSlot);
            },
            kLongPressSeconds);
        return true;
    }
    return false;
}

// Called for each touch event other than the beginning, so moving the finger ends a long press
// just as lifting it does.
void lineupTouchStopped(app::App& app)
{
    stopLongPress(app);
}

// The flag is used up by one tap, and the next touch arms it again. After a long press it is
// already false, so the tap does not scroll the carousel on top of the action.
void slotButtonTap(app::App& app, int slot)
{
    auto& d = win07bData(app);
    d.touchButtonIndex = std::clamp(slot, 1, kSlots);
    if (!d.isExecuteMenuClick) {
        return;
    }
    d.isExecuteMenuClick = false;
    refreshEquipment(app);
    centreSlot(app, d.touchButtonIndex, true);
    if (legacyLevel(app) == 3 && d.touchButtonIndex == 3) {
        if (auto r = moduleState(app).root.lock()) {
            if (auto list = moduleState(app).carousel.lock()) {
                r->setMember("Guide01", list);
            }
        }
        guide(app, "SceneTable.qujingScene.zhenrong_level3_chooseCard.gd");
    }
}

// The padding cells give slots outside 1 to 5 and are dropped here, as are locked slots.
void carouselCellTapped(app::App& app, int cell)
{
    const int slot = cell - 1;
    auto& d = win07bData(app);
    if (slot < 1 || slot > kSlots || !d.isOpenSlotTable[static_cast<std::size_t>(slot - 1)]) {
        return;
    }
    d.touchButtonIndex = slot;
    slotAction(app, slot);
}

void win07b_init(app::App& app, host::Scene& scene, const LineupArguments& args)
{
    host::NodePtr r = app::rootLayerOf(scene);
    if (!r) {
        traceStop(app, "win07b_init: zhengrongScene has no layout; stopped");
        return;
    }
    auto& m = moduleState(app);
    // The old timers go before the new root is stored, as they may still belong to the scene of an
    // earlier visit.
    lineupExit(app);
    m.root = r;
    m.own.bind(*r);
    app::App* a = &app;
    r->setOnExitCallback([a](host::Node&) { lineupExit(*a); });
    if (auto* layer = dynamic_cast<host::Layer*>(r.get())) {
        layer->enableTouch(kTouchPriority, false, [a](host::Layer::TouchEvent event, const host::Touch& touch) {
            if (event == host::Layer::TouchEvent::Began) {
                return lineupTouchBegan(*a, touch.location);
            }
            lineupTouchStopped(*a);
            return true;
        });
    }
    win07b_init(app, args.slot, args.item, args.marker);
    if (auto holder = memberOf<host::Node>(*r, "nodCarousel")) {
        buildCarousel(app, *holder);
    }
    // Every entry (also the return from a screen pushed over this one) runs the entering again.
    r->setOnEnterCallback([a](host::Node&) { lineupEnter(*a); });
    // A layer that is already running has had its enter event, so the callback just set would not
    // fire for this visit.
    if (r->isRunning()) {
        lineupEnter(app);
    }
}

void zhengrongSceneInit(app::App& app, host::Scene& scene)
{
    win07b_init(app, scene, app::takeScreenArguments(app, kLineupScene).value_or(LineupArguments{}));
}

// Needs a position from 1 to 4, which also indexes `equipment`. An item brought along to be put on
// comes first; without one, a worn item shows its detail and an empty position opens the picker.
// An item whose data can't be found is given up.
void equipButton(app::App& app, int position)
{
    auto& d = win07bData(app);
    if (d.touchButtonIndex <= 0) {
        return;
    }
    LegacyPlayer* p = player(app, "win07b");
    LegacyItemOps* items = p != nullptr ? p->itemOps() : nullptr;
    if (d.pendingItem > 0) {
        auto dat = items != nullptr ? items->getDatByunitId(d.pendingItem) : std::nullopt;
        if (!dat) {
            d.pendingItem = 0;
            return;
        }
        // The item's type must equal the position number. On a mismatch the item stays pending, so
        // the player can still tap the right position.
        if (dat->value("Type", 0) != position) {
            app.debug().echo("tip: 道具类型不匹配");
            app::showTips(app, nullptr, std::string("道具类型不匹配"));
            return;
        }
        // `p` can't be null here: `dat` was found through `items`, which came from it.
        LegacyArmyMgr* army = p->armyMgr();
        if (army == nullptr) {
            traceStop(app, "win07b: the legacy client has no line-up manager; stopped");
            return;
        }
        // Copied and cleared before sending, so a second tap does not send the same item again.
        const double item = d.pendingItem;
        d.pendingItem = 0;
        app::App* a = &app;
        army->sendEquipItemRequest(kLineup, d.touchButtonIndex, position, item, [a] { ItemEquipEventCallBack(*a); });
        return;
    }
    if (const double worn = d.equipment[static_cast<std::size_t>(position - 1)].item; worn > 0) {
        // `win08b_init(layer, unit, 1)`: the module is not part of this client; the current item
        // detail shows the held item's row over the screen.
        const Unit* unit = p != nullptr ? p->itemMgr().getUnit(FieldValue{worn}) : nullptr;
        const auto dataId = unit != nullptr ? unit->integer("DataId") : std::nullopt;
        if (!dataId) {
            traceStop(app, "win07b: item " + wholeText(worn) + " is not held; no detail");
            return;
        }
        ui::showItemDetail(app, *dataId);
        return;
    }
    openPicker(app);
}

void ItemEquipEventCallBack(app::App& app)
{
    refreshEquipment(app);
}

// Acts on the card in the middle of the carousel. An empty slot passes card id 0 on to the
// strengthening and batch screens, while handler 33 needs a card and returns without one.
void growthButton(app::App& app, int handler)
{
    auto& d = win07bData(app);
    const auto& slot = d.inCombatCards[static_cast<std::size_t>(std::clamp(d.currIndex, 1, kSlots) - 1)];
    const long long uid = slot.isExist ? slot.card.UID.value_or(0) : 0;
    switch (handler) {
    case 33:
        if (!slot.isExist) {
            return;
        }
        // A result of 0 leads to the evolution screen; any other result leads to the level-up
        // screen with no materials chosen yet.
        if (data::isCanAdvance(slot.card) == 0) {
            app.modules().exec(cards::kEarlierEvolutionModule);
            app::callEntry<cards::Win07gOpen>(app, uid);
            pushSceneId(app, "win07g");
        } else {
            app.modules().exec("win07d");
            app::callEntry<cards::Win07dInit>(app, uid, std::vector<long long>{});
            pushSceneId(app, "win07d");
        }
        return;
    case 34:
        app.modules().exec(std::string(kStrengthenModule));
        app::openScreen(app, kStrengthScene, {uid});
        pushSceneId(app, "win07e");
        return;
    case 32:
        // The scene list keeps no layout for the batch re-roll's key: the switch does nothing.
        app.modules().exec(std::string(kBatchAptitudeModule));
        app::openScreen(app, kBatchXiLianScene, {uid});
        pushSceneId(app, "win07l");
        return;
    default:
        openPicker(app);
    }
}

// Must run before the scene opens, since it creates the state the other functions use. Loop
// variables are captured by value, so each handler keeps its own number: 57 to 61 are slots 1 to
// 5, 50 to 53 are positions 1 to 4, and 35 falls to the picker in `growthButton`.
void win07bModule(app::App& app)
{
    app.makeState<Win07bData>();
    oldCardModule(app);
    app.modules().need({kArmyMgrModule});
    auto& m = app.makeState<Win07bModuleState>();
    app::App* a = &app;
    for (int s = 1; s <= kSlots; ++s) {
        m.own.set("menuhomepageSelector07_" + std::to_string(56 + s), [a, s](host::Node&) { slotButtonTap(*a, s); });
    }
    for (int p = 1; p <= kPositions; ++p) {
        m.own.set("menuhomepageSelector07_" + std::to_string(49 + p), [a, p](host::Node&) { equipButton(*a, p); });
    }
    for (int h = 32; h <= 35; ++h) {
        m.own.set("menuhomepageSelector07_" + std::to_string(h), [a, h](host::Node&) { growthButton(*a, h); });
    }
    m.own.set("menuhomepageSelector07_55", [](host::Node&) {});
    m.own.set("menuhomepageSelector07_56", [](host::Node&) {});
    m.own.set("menuhomepageSelector08_20", [a](host::Node&) { previousSlot(*a); });
    m.own.set("menuhomepageSelector08_21", [a](host::Node&) { nextSlot(*a); });
    m.own.defineMissing(app);
}

} // namespace legacy
