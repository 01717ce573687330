/*
 * Lets the player exchange the cards in the line-up's five slots for cards from a sorted, paged
 * list. Opening the scene loads the slots and the remaining cards; a touch on a slot chooses the
 * target, and a tap on a list row asks the line-up manager to place that card there. The swap is
 * applied to the local state when the manager answers, and the bar and list are then redrawn from
 * it. Slots and list positions count from 1 in the state and from 0 in arrays and list rows.
 * win07cModule must run first, since it creates the state that the other functions read.
 */
#include "legacy/screens/old_replace_card.h"

#include <algorithm>
#include <string>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/scene_table.h"
#include "data/card_images.h"
#include "data/card_legacy.h"
#include "data/win01b_data.h"
#include "host/engine/actions_interval.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/scheduler.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "legacy/net/army_mgr.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/screens/card_detail_push.h"
#include "legacy/screens/old_card.h"
#include "legacy/screens/old_growth.h"
#include "ui/icon_tips.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr const char* kLineup = "default";
constexpr int kSlots = 5;
constexpr int kTouchPriority = -130;
constexpr double kLongPressSeconds = 1.0;
constexpr double kSlotLow = -10;
constexpr double kRaiseSeconds = 0.1;
constexpr host::Size kListSize{305, 235};
constexpr host::Size kRowSize{299, 60};
constexpr int kStars = 6;

struct Win07cModuleState {
    OwnHandlers own;
    int placementsAsked = 0; // placements this screen asked for and not yet answered
    std::weak_ptr<host::Node> root;
    std::weak_ptr<host::TableView> list;
    // The height of each slot node as the layout placed it, read once per scene before any slot is
    // moved.
    std::array<double, 5> slotBaseY{};
    // The pending long-press timer; 0 means none is running.
    host::TimerId longPress = 0;
};

Win07cModuleState& moduleState(app::App& app)
{
    return app.state<Win07cModuleState>();
}

std::string slotName(std::string_view base, int i)
{
    return std::string(base) + std::to_string(i);
}

// Can be called at any time: without a timer it does nothing, and clearing the id keeps a second
// call from unscheduling the same timer again.
void stopLongPress(app::App& app)
{
    auto& m = moduleState(app);
    if (m.longPress != 0) {
        app.director().scheduler().unschedule(m.longPress);
        m.longPress = 0;
    }
}

// Null when the scene is closed or the layout lacks the node, so callers test the result.
host::NodePtr slotNode(app::App& app, int slot)
{
    auto r = moduleState(app).root.lock();
    return r ? memberOf<host::Node>(*r, slotName("nodSlot", slot)) : nullptr;
}

// At once: every slot node low, the chosen one 15 higher.
void raiseAtOnce(app::App& app)
{
    auto& d = win07cData(app);
    const auto& m = moduleState(app);
    for (int s = 1; s <= kSlots; ++s) {
        if (auto n = slotNode(app, s)) {
            // Worked out from the stored layout height and not from the present position, so
            // repeated calls do not add up. With a base of 40 and a moveDistance of 15, a resting
            // slot stands at 30 and the chosen one at 45.
            const double y = m.slotBaseY[static_cast<std::size_t>(s - 1)] + kSlotLow +
                             (s == d.touchButtonIndex ? d.moveDistance : 0);
            n->setPosition({n->getPosition().x, y});
        }
    }
    d.oldTouchButtonIndex = d.touchButtonIndex;
}

// Moves by relative steps, so it relies on oldTouchButtonIndex naming the slot that is raised now.
// raiseAtOnce sets that starting point when the scene opens.
void raiseAnimated(app::App& app)
{
    auto& d = win07cData(app);
    // A tap on the slot already raised changes nothing; otherwise the same node would get a
    // downward and an upward move together.
    if (d.touchButtonIndex == d.oldTouchButtonIndex) {
        return;
    }
    if (auto n = slotNode(app, d.oldTouchButtonIndex)) {
        n->runAction(host::MoveBy::create(kRaiseSeconds, {0, -d.moveDistance}));
    }
    if (auto n = slotNode(app, d.touchButtonIndex)) {
        n->runAction(host::MoveBy::create(kRaiseSeconds, {0, d.moveDistance}));
    }
    d.oldTouchButtonIndex = d.touchButtonIndex;
}

// A long press on a slot's card: `win08a_init(uid, kReplaceCaptain / kDisbaord)`. The card detail
// knows neither handling (replace the captain, take the card out): it shows the card and its back
// comes back here.
void cardDetails(app::App& app, long long uid, std::string_view handling)
{
    app.debug().echo("win07c: card detail " + std::to_string(uid) + " (" + std::string(handling) + ")");
    pushCardDetail(app, uid, ui::kJustTose);
}

// Builds the row at a position counted from 0. Positions below showCardsNum are cards, and the one
// after them is the row that shows more.
host::NodePtr buildRow(app::App& app, std::size_t index)
{
    auto cell = host::Node::create();
    cell->setContentSize(kRowSize);
    auto& d = win07cData(app);
    app::App* a = &app;
    if (index >= static_cast<std::size_t>(d.showCardsNum)) {
        auto text = host::LabelTTF::create(std::string(kClickShowMore), "Helvetica", 16);
        auto item = host::MenuItemLabel::create(text, [a](host::MenuItem&) { showMoreTapped(*a); });
        item->setPosition({kRowSize.width / 2, kRowSize.height / 2});
        auto menu = host::Menu::create();
        menu->setPosition({0, 0});
        menu->addChild(item);
        cell->addChild(menu);
        return cell;
    }
    auto built = ui::readLayout(app, std::string(kReplaceCardRowLayout));
    // An unreadable layout or a position past the cards gives a blank cell of the normal size, so
    // the list still gets a node.
    if (!built || index >= d.cards.size()) {
        return cell;
    }
    auto row = built->root;
    // With the anchor respected, the position set next places the row by its anchor point within
    // the cell.
    row->ignoreAnchorPointForPosition(false);
    row->setPosition({kRowSize.width / 2, kRowSize.height / 2});
    cell->addChild(row);
    const auto& c = d.cards[index];
    const int quality = static_cast<int>(c.quality.value_or(0));
    const auto trace = ui::viewTrace(app);
    showMember(*row, "imgLock", c.IsLocked.value_or(false));
    if (auto head = memberOf<host::MenuItemSprite>(*row, "btnAvatar")) {
        // The kind "head" is none the lookup knows: the card's icon is shown.
        if (auto tex = data::getCardSpriteFrame(ui::engine(app).textures, c.avatarPic.value_or(""), "icon", trace)) {
            head->setNormalImage(host::Sprite::createWithTexture(tex));
        }
        // The tag carries the card's position counted from 1. The callback looks the card up at
        // tap time and checks the range again, because the list may have been sorted or shortened
        // since the row was built.
        head->setTag(static_cast<int>(index) + 1);
        // `win08a_init(uid, kNoneHandle)` for the card at the button's position: the card detail
        // only shows the card.
        head->setCallback([a](host::MenuItem& item) {
            const auto& cards = win07cData(*a).cards;
            const int n = item.getTag();
            if (n >= 1 && n <= static_cast<int>(cards.size())) {
                pushCardDetail(*a, cards[static_cast<std::size_t>(n - 1)].UID.value_or(0), ui::kJustTose);
            }
        });
    }
    if (auto frame = memberOf<host::Sprite>(*row, "imgQuality")) {
        if (auto q = data::getQualitySpriteFrame(ui::engine(app).spriteFrames, quality)) {
            frame->setSpriteFrame(q);
        }
    }
    setMemberText(*row, "lblName", c.Name.value_or(""), data::qualityColor(quality + 1));
    setMemberText(*row, "lblLevel", wholeText(c.level.value_or(0)));
    setMemberText(*row, "lblBetter", wholeText(c.better.value_or(0)));
    // The sheet is added before the star frames are looked up by name below.
    ui::addPlist(app, "GUIWindow05.plist");
    for (int star = 1; star <= kStars; ++star) {
        if (auto img = memberOf<host::Sprite>(*row, slotName("imgStar", star))) {
            // Quality counts from 0, so a quality of 2 lights stars 1 to 3 and leaves 4 to 6
            // unlit.
            const char* frame = star <= quality + 1 ? "GUIWindow05_016.png" : "GUIWindow05_017.png";
            if (auto f = ui::engine(app).spriteFrames.spriteFrameByName(frame)) {
                img->setSpriteFrame(f);
            } else {
                // Without the sheet the layout's star shows, greyed beyond the count.
                img->setColor(star <= quality + 1 ? host::Color3B{255, 255, 255} : host::Color3B{90, 90, 90});
            }
        }
    }
    for (const char* hidden : {"pnlMenu", "pnlStats", "imgSelected", "imgNew", "imgMax"}) {
        showMember(*row, hidden, false);
    }
    return cell;
}

// Returns null when there is no player or no manager, and callers must handle both. Only a player
// without a manager is traced here, with the caller's name.
LegacyArmyMgr* armyMgr(app::App& app, std::string_view user)
{
    LegacyPlayer* player = legacyPlayer(app, user);
    LegacyArmyMgr* army = player != nullptr ? player->armyMgr() : nullptr;
    if (player != nullptr && army == nullptr) {
        traceStop(app, std::string(user) + ": the legacy client has no line-up manager; stopped");
    }
    return army;
}

Win07cSlot& slotOf(Win07cData& d, int slot)
{
    // Out-of-range slots are pulled to the nearest end: 0 gives the first slot and 9 the fifth.
    return d.slots[static_cast<std::size_t>(std::clamp(slot, 1, kSlots) - 1)];
}

} // namespace

Win07cData& win07cData(app::App& app)
{
    return app.state<Win07cData>();
}

// A strict order, as the sort requires: cards equal in both figures give false either way round.
// Missing figures count as 0.
bool cardSortsBefore(CardSortCondition order, const data::OlderCardRecord& a, const data::OlderCardRecord& b)
{
    const double la = a.level.value_or(0), lb = b.level.value_or(0);
    const double qa = a.quality.value_or(0), qb = b.quality.value_or(0);
    switch (order) {
    case CardSortCondition::kLevelH2L:
        // Equal levels fall back to the higher quality, in the ascending order too: at level 10,
        // quality 3 comes before quality 2 in both level orders. The quality orders break ties by
        // the higher level in the same way.
        return la != lb ? la > lb : qa > qb;
    case CardSortCondition::kLevelL2H:
        return la != lb ? la < lb : qa > qb;
    case CardSortCondition::kQualityH2L:
        return qa != qb ? qa > qb : la > lb;
    case CardSortCondition::kQualityL2H:
        return qa != qb ? qa < qb : la > lb;
    }
    return false;
}

void nextOrder(app::App& app)
{
    auto& d = win07cData(app);
    // Steps through the four orders and wraps from 3 to 0. The step comes before the sort, and
    // loadReplaceCard calls this as well, so a load also moves on to the next order.
    d.sortCdt = (d.sortCdt + 1) % 4;
    const auto order = static_cast<CardSortCondition>(d.sortCdt);
    // The stable sort keeps cards that tie on level and quality in the sequence they had before.
    std::stable_sort(d.cards.begin(), d.cards.end(),
                     [order](const auto& a, const auto& b) { return cardSortsBefore(order, a, b); });
    d.sortLabel = std::string(CardSortConditionString[d.sortCdt]);
}

// Adds one page, or shows everything when a full page no longer fits. With 25 cards, a page of 10
// and 10 shown, the count goes to 20 and then to 25. A count left over from a longer list is
// brought down to the present size.
void showMorePage(Win07cData& d)
{
    const int n = static_cast<int>(d.cards.size());
    if (n <= d.defaultShowCardNum || d.showCardsNum + d.defaultShowCardNum > n) {
        d.showCardsNum = n;
    } else {
        d.showCardsNum += d.defaultShowCardNum;
    }
}

bool hasShowMoreRow(const Win07cData& d)
{
    return static_cast<int>(d.cards.size()) > d.showCardsNum;
}

// Rebuilds the slots and the list from the line-up manager and the player's cards. Without a
// manager all slots are empty and no card is held back from the list.
void loadReplaceCard(app::App& app)
{
    auto& d = win07cData(app);
    LegacyArmyMgr* army = armyMgr(app, "win07c");
    std::vector<long long> inLineup;
    for (int s = 1; s <= kSlots; ++s) {
        Win07cSlot& slot = slotOf(d, s);
        // Cleared first, so a slot with no uid, or with a uid that has no record, ends up empty
        // and does not keep its former card.
        slot = {};
        const auto uid = army != nullptr ? army->getCardUIdByPos(kLineup, s) : std::nullopt;
        if (auto card = uid ? oldCardRecord(app, static_cast<long long>(*uid)) : std::nullopt) {
            slot.card = *card;
            slot.isExist = true;
            inLineup.push_back(card->UID.value_or(0));
        }
    }
    d.cards.clear();
    for (auto& c : getAllCardsDataWithExceptedUids(app, 0)) {
        if (std::find(inLineup.begin(), inLineup.end(), c.UID.value_or(0)) == inLineup.end()) {
            d.cards.push_back(std::move(c));
        }
    }
    nextOrder(app);
    d.countLabel = std::to_string(d.cards.size()) + "/" + std::to_string(kLineupSize);
    // Must follow the filling of the list, because the page count is limited by the number of
    // cards.
    showMorePage(d);
}

void win07c_init(app::App& app, int slot)
{
    moduleState(app).placementsAsked = 0; // a refused placement gets no answer
    auto& d = win07cData(app);
    // The chosen and the raised slot start out equal, so the first raiseAnimated has a correct
    // slot to lower.
    d.touchButtonIndex = std::clamp(slot, 1, kSlots);
    d.oldTouchButtonIndex = d.touchButtonIndex;
    loadReplaceCard(app);
}

// Asks for card n of the list, counted from 1, to go into the chosen slot. Only rows on show
// qualify, and neither the slot nor the list changes until the answer arrives.
void chooseListCard(app::App& app, int n)
{
    auto& d = win07cData(app);
    if (n < 1 || n > d.showCardsNum || n > static_cast<int>(d.cards.size())) {
        return;
    }
    LegacyArmyMgr* army = armyMgr(app, "sendSetArmyRequest");
    if (army == nullptr) {
        return;
    }
    // The choice and the count are recorded before sending, so that an answer delivered during the
    // call would already find them.
    d.selectedIndex = n;
    ++moduleState(app).placementsAsked;
    army->sendSetArmyRequest(kLineup, d.touchButtonIndex,
                             static_cast<double>(d.cards[static_cast<std::size_t>(n - 1)].UID.value_or(0)));
    // The line-up manager's answer calls setArmyCallback.
    refreshReplaceBar(app);
}

void setArmyPosCallback(app::App& app)
{
    refreshReplaceBar(app);
}

void setArmyCallback(app::App& app)
{
    auto& d = win07cData(app);
    // When disboardArmySlot names a slot, nothing is swapped: the whole screen is loaded again and
    // the marker goes back to -1, so the next answer is treated as a placement.
    if (d.disboardArmySlot != -1) {
        loadReplaceCard(app);
        refreshReplaceBar(app);
        raiseAtOnce(app);
        rebuildReplaceList(app);
        d.disboardArmySlot = -1;
        return;
    }
    if (d.selectedIndex < 1 || d.selectedIndex > static_cast<int>(d.cards.size())) {
        return;
    }
    Win07cSlot& slot = slotOf(d, d.touchButtonIndex);
    const auto chosen = d.cards.begin() + (d.selectedIndex - 1);
    // Copied out before the erase, which invalidates the iterator and removes the card it points
    // to.
    const data::OlderCardRecord card = *chosen;
    d.cards.erase(chosen);
    if (slot.isExist) {
        // The replaced card goes to the front of the list whatever the current order; the next
        // change of order sorts it in.
        d.cards.insert(d.cards.begin(), slot.card);
    }
    slot.card = card;
    slot.isExist = true;
    // Filling an empty slot shortens the list by one. With 12 cards all shown, 11 remain, and the
    // count must follow or the list would ask for a row without a card.
    d.showCardsNum = std::min(d.showCardsNum, static_cast<int>(d.cards.size()));
    refreshReplaceBar(app);
    rebuildReplaceList(app);
}

// Redraws the slots and the two labels from the state alone. It does nothing when the scene is
// closed, so answers that arrive late may still call it.
void refreshReplaceBar(app::App& app)
{
    auto r = moduleState(app).root.lock();
    if (!r) {
        return;
    }
    const auto& d = win07cData(app);
    const auto trace = ui::viewTrace(app);
    for (int s = 1; s <= kSlots; ++s) {
        const auto& held = d.slots[static_cast<std::size_t>(s - 1)];
        if (auto button = memberOf<host::MenuItemSprite>(*r, slotName("btnSlot", s))) {
            // An empty slot's button becomes transparent and is not hidden; the picture it had
            // before stays on it unseen.
            button->setOpacity(held.isExist ? 255 : 0);
            // The kind "bust" is none the lookup knows: the card's icon is shown.
            const auto tex = held.isExist ? data::getCardSpriteFrame(ui::engine(app).textures,
                                                                     held.card.avatarPic.value_or(""), "icon", trace)
                                          : nullptr;
            if (tex) {
                button->setNormalImage(host::Sprite::createWithTexture(tex));
                button->setSelectedImage(host::Sprite::createWithTexture(tex));
            }
        }
        if (auto frame = held.isExist ? memberOf<host::Sprite>(*r, slotName("imgQuality", s)) : nullptr) {
            if (auto q = data::getQualitySpriteFrame(ui::engine(app).spriteFrames, held.card.quality.value_or(0))) {
                frame->setSpriteFrame(q);
            }
        }
        showMember(*r, slotName("imgQuality", s), held.isExist);
        // The profession badge is given no picture: hidden.
        showMember(*r, slotName("imgProf", s), false);
        showMember(*r, slotName("imgLevelBg", s), held.isExist);
        setMemberText(*r, slotName("lblLevel", s), held.isExist ? wholeText(held.card.level.value_or(0)) : "");
    }
    setMemberText(*r, "lblCount", d.countLabel);
    setMemberText(*r, "lblSort", d.sortLabel);
}

void rebuildReplaceList(app::App& app)
{
    if (auto list = moduleState(app).list.lock()) {
        list->reloadData();
    }
}

// Shows the next page and scrolls so that the player goes on reading from the first new card.
void showMoreTapped(app::App& app)
{
    auto& d = win07cData(app);
    const int before = d.showCardsNum;
    showMorePage(d);
    auto list = moduleState(app).list.lock();
    if (!list) {
        return;
    }
    // Reloaded before the offset is worked out, because the content height must already include
    // the new rows.
    list->reloadData();
    // The first newly shown card at the bottom edge.
    const double rowTop = list->getContainerSize().height - (before + 1) * kRowSize.height;
    list->setContentOffset(list->clampOffset({0, -rowTop}));
}

bool replaceTouchBegan(app::App& app, host::Vec2 world)
{
    auto& d = win07cData(app);
    // Set on each touch, wherever it lands, so that a long press or tap from an earlier touch does
    // not block this one.
    d.isExecuteMenuClick = true;
    auto r = moduleState(app).root.lock();
    if (!r) {
        return false;
    }
    for (int s = 1; s <= kSlots; ++s) {
        if (!memberContainsWorld(*r, slotName("btnSlot", s), world)) {
            continue;
        }
        // The tap handler is not told which slot was tapped; it relies on the index stored here
        // when the touch began.
        d.touchButtonIndex = s;
        stopLongPress(app);
        app::App* a = &app;
        moduleState(app).longPress = app.director().scheduler().scheduleOnce(
            [a](double) {
                // The timer has fired, so its id is dropped and stopLongPress will not try to
                // cancel it.
                moduleState(*a).longPress = 0;
                auto& dd = win07cData(*a);
                // Keeps the tap that follows when the finger lifts from also raising the slot,
                // even if the slot is empty.
                dd.isExecuteMenuClick = false;
                if (const auto& held = slotOf(dd, dd.touchButtonIndex); held.isExist) {
                    cardDetails(*a, held.card.UID.value_or(0),
                                dd.touchButtonIndex == 1 ? "kReplaceCaptain" : "kDisbaord");
                }
            },
            kLongPressSeconds);
        return true;
    }
    return false;
}

void replaceTouchStopped(app::App& app)
{
    stopLongPress(app);
}

// Raises the slot chosen by replaceTouchBegan, unless the long press has used up this touch.
// Clearing the flag limits each touch to one tap.
void replaceSlotTap(app::App& app)
{
    auto& d = win07cData(app);
    if (!d.isExecuteMenuClick) {
        return;
    }
    d.isExecuteMenuClick = false;
    raiseAnimated(app);
}

void win07c_init(app::App& app, host::Scene& scene, int slot)
{
    host::NodePtr r = app::rootLayerOf(scene);
    if (!r) {
        traceStop(app, "win07c_init: genghuanScene has no layout; stopped");
        return;
    }
    auto& m = moduleState(app);
    // A timer left from an earlier visit is cancelled before the new root takes over.
    stopLongPress(app);
    m.root = r;
    m.own.bind(*r);
    for (int s = 1; s <= kSlots; ++s) {
        auto n = memberOf<host::Node>(*r, slotName("nodSlot", s));
        // Read before raiseAtOnce shifts the nodes; a height taken afterwards would include that
        // shift. A missing node counts as 0.
        m.slotBaseY[static_cast<std::size_t>(s - 1)] = n ? n->getPosition().y : 0;
    }
    app::App* a = &app;
    if (auto holder = memberOf<host::Node>(*r, "nodList")) {
        host::TableView::DataSource source;
        source.numberOfCells = [a](host::TableView&) {
            const auto& d = win07cData(*a);
            // One extra row while some cards are still held back.
            return static_cast<std::size_t>(d.showCardsNum + (hasShowMoreRow(d) ? 1 : 0));
        };
        source.cellAtIndex = [a](host::TableView&, std::size_t index) { return buildRow(*a, index); };
        auto list = ui::createListView(app, kListSize, host::ScrollDirection::Vertical, source, kRowSize);
        ui::addScrollIndicator(app, *list, kRowSize);
        list->setTapCallback([a](host::TableView&, std::size_t index, host::Node&) {
            // The extra row is left out here because its own menu item handles the tap.
            if (index < static_cast<std::size_t>(win07cData(*a).showCardsNum)) {
                chooseListCard(*a, static_cast<int>(index) + 1);
            }
        });
        // Children already in the holder are removed so that only the new list remains. The holder
        // owns the list, and the module keeps a weak reference to it.
        holder->removeAllChildren();
        holder->addChild(list);
        m.list = list;
    }
    if (auto* layer = dynamic_cast<host::Layer*>(r.get())) {
        layer->enableTouch(kTouchPriority, false, [a](host::Layer::TouchEvent event, const host::Touch& touch) {
            if (event == host::Layer::TouchEvent::Began) {
                return replaceTouchBegan(*a, touch.location);
            }
            // Any event other than the start of the touch cancels the long press, so the finger
            // must stay still for the full second.
            replaceTouchStopped(*a);
            return true;
        });
    }
    // Without this the timer could fire after the scene has been left and open a card's details
    // from there.
    r->setOnExitCallback([a](host::Node&) { stopLongPress(*a); });
    // The state is loaded before the three redraws that read it. The list was created earlier, so
    // the last call makes it fetch its rows again from the loaded cards.
    win07c_init(app, slot);
    refreshReplaceBar(app);
    raiseAtOnce(app);
    rebuildReplaceList(app);
}

void genghuanSceneInit(app::App& app, host::Scene& scene)
{
    win07c_init(app, scene, app::takeScreenArguments(app, kReplaceCardScene).value_or(ReplaceCardArguments{}).slot);
}

void win07cModule(app::App& app)
{
    app.makeState<Win07cData>();
    oldCardModule(app);
    auto& m = app.makeState<Win07cModuleState>();
    app::App* a = &app;
    // Changing the order keeps the number of rows shown, so other cards may come into view.
    m.own.set("menuhomepageSelector07_06", [a](host::Node&) {
        nextOrder(*a);
        refreshReplaceBar(*a);
        rebuildReplaceList(*a);
    });
    for (int s = 1; s <= kSlots; ++s) {
        // Slots 1 to 5 take the handlers ending in 57 to 61. All five share one action, since the
        // touch has already recorded the slot.
        m.own.set("menuhomepageSelector07_" + std::to_string(56 + s), [a](host::Node&) { replaceSlotTap(*a); });
    }
    m.own.defineMissing(app);
    // The line-up manager's answers: the placement applied, and the bar when slots moved.
    app.modules().need({kArmyMgrModule});
    // Only the answer to a placement this screen asked for changes its slot and list.
    app.entries().define<SetArmyCallback>([a] {
        auto& asked = moduleState(*a).placementsAsked;
        if (asked > 0) {
            --asked;
            setArmyCallback(*a);
        }
    });
    // Not tied to a placement from this screen, because it only redraws the bar from the present
    // state.
    app.entries().define<SetArmyPosCallback>([a] { setArmyPosCallback(*a); });
}

} // namespace legacy
