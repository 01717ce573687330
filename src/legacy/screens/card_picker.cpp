/*
 * Runs a card grid on the bag scene whose mode decides what a tap does: show a card's detail, mark
 * it for sale or as material, or name it as the main card. `Win07aState` holds the records, the
 * selected ids, the order and weak references to the widgets; taps, touches and server notices
 * change that state and then redraw from it. `win07a_init` has to run before the other operations
 * have widgets to work on, and it sets the mode before it looks for them. Places and rows count
 * from 1, while table view cell indexes count from 0.
 */
#include "legacy/screens/card_picker.h"

#include <algorithm>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/layout_binding.h"
#include "app/module_list.h"
#include "app/scene_id_stack.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/actions_interval.h"
#include "host/engine/layout.h"
#include "host/engine/menu.h"
#include "host/engine/rich_text.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/net/card_mgr.h"
#include "legacy/net/net_unit.h"
#include "legacy/net/packets.h"
#include "legacy/screens/card_detail_push.h"
#include "legacy/screens/old_fate.h"
#include "screens/cards/cards_entries.h"
#include "screens/cards/evolve_legacy.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr const char* kSheet = "ccbResources/partner/partner_font.plist";
constexpr int kTouchPriority = -129;
// One table cell is a whole row of cards, so its width spans all the columns.
constexpr host::Size kRowSize{kCardsPerRow * kPickerCellSide, kPickerCellSide};
constexpr double kListRows = 3.3;
constexpr double kCardListRows = 4.3;
constexpr host::Vec2 kListPlace{0, 153};
constexpr host::Vec2 kCardListPlace{0, 88};
constexpr double kSlide = 100;
constexpr double kSlideSeconds = 0.33;
constexpr host::Size kScrollBarSize{8, 30};
// Indexed by `sortCdt - 1`, so the order must match the cases of `sortPickerCards`: 1 level, 2
// attribute, 3 attack power.
constexpr const char* kOrderNames[] = {"等级高低", "属性排序", "攻击力"};
constexpr const char* kNothingSelected = "{cw/您没有选中任何物品}";
constexpr const char* kSellAsk = "{cw/您确定要出售选中的物品吗？}";
constexpr host::Vec2 kPopupLinePlace{-110, 50};
constexpr double kPopupLineSize = 12;
constexpr int kSellButtonTag = 1;

bool inMode(const Win07aState& s, Win07aModel m)
{
    return s.data.model == m;
}

// Takes a snapshot in the store's own order; a held card without a full record is left out, so the
// list can be shorter than the store.
std::vector<data::CardView> heldCardRecords(app::App& app)
{
    std::vector<data::CardView> out;
    const auto& held = ui::store(app).playerHoldCardInfo;
    for (const auto& [uid, card] : held) {
        if (auto v = data::getCommonCardDataWithUId(ui::repository(app), uid, held, ui::viewTrace(app))) {
            out.push_back(*v);
        }
    }
    return out;
}

// Place 0 and places past the end give null. The pointer goes into the vector, so it must not be
// kept across a rebuild, and after a sort it may point at another card.
data::CardView* recordAt(Win07aState& s, std::size_t place)
{
    return place >= 1 && place <= s.data.allCards.size() ? &s.data.allCards[place - 1] : nullptr;
}

void setText(const host::NodePtr& node, const std::string& text)
{
    if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(node)) {
        label->setString(text);
    }
}

void setPanelText(Win07aState& s, int tag, const std::string& text)
{
    // In card-list mode no panel is set, so the write is silently dropped.
    if (auto panel = s.panel.lock()) {
        setText(panel->getChildByTag(tag), text);
    }
}

void setValueLabels(Win07aState& s)
{
    const auto& d = s.data;
    setPanelText(s, kPanelMoneyNum, std::to_string(d.getMoney));
    setPanelText(s, kPanelQuantityNum,
                 std::to_string(d.selectedCardUIDs.size()) + "/" + std::to_string(d.cardMaxSelect));
    setPanelText(s, kPanelCardNum, std::to_string(d.allCards.size()) + "/" + std::to_string(d.cardMaxNum));
}

void refreshView(app::App& app)
{
    auto& s = cardPickerState(app);
    // `sortCdt` must stay between 1 and 3 here, as the index is not checked.
    setText(s.lblSortCdt.lock(), kOrderNames[s.data.sortCdt - 1]);
    if (auto list = s.lvCards.lock()) {
        list->reloadData();
    }
    if (inMode(s, Win07aModel::kNormal)) {
        setValueLabels(s);
    }
}

void rebuildList(app::App& app)
{
    auto& d = cardPickerState(app).data;
    if (d.model == Win07aModel::kNormal || d.model == Win07aModel::kCardList) {
        // Both modes start from fresh records, so a change in the store reaches this list only
        // through a rebuild.
        d.allCards = heldCardRecords(app);
        // In the code here this limit is only the right-hand number of the card count label; a
        // longer list is still shown whole.
        d.cardMaxNum = 40;
        if (d.model == Win07aModel::kNormal) {
            d.cardMaxSelect = 5;
        }
    }
    // The other modes show the records of the previous opening, with the marks they carry.
}

// Drops the selection, rebuilds the list where the mode allows it, and sorts by the order already
// chosen, so that order outlives a reset. The widgets are not touched; callers follow it with
// `refreshView`.
void resetList(app::App& app)
{
    auto& d = cardPickerState(app).data;
    d.selectedCardUIDs.clear();
    d.getMoney = 0;
    rebuildList(app);
    sortPickerCards(d.allCards, d.sortCdt);
    d.getMoney = pickerSaleValue(app);
}

// The card node of place p in its row's cell, found by its button's tag.
host::Node* cardNodeAt(app::App& app, std::size_t place)
{
    auto list = cardPickerState(app).lvCards.lock();
    // The row count for `place` cards is also the number of the row holding that place: were there
    // 4 to a row, place 5 would give row 2.
    return list ? oldCardCell(*list, pickerRowCount(place), place) : nullptr;
}

void showSelectMark(app::App& app, host::Node& card, bool selected)
{
    if (auto mark = app::layoutMember<host::Node>(app, card, "selectMark")) {
        mark->setVisible(selected);
    }
}

// Keeps three things in step: the id in `selectedCardUIDs`, the record's `IsSelected` flag and the
// visible mark. The sale value and the labels are recomputed afterwards, in that order, since the
// labels print the stored value.
void toggle(app::App& app, std::size_t place)
{
    auto& s = cardPickerState(app);
    auto& d = s.data;
    data::CardView* card = recordAt(s, place);
    if (card == nullptr) {
        return;
    }
    if (card->IsSelected) {
        if (auto it = std::find(d.selectedCardUIDs.begin(), d.selectedCardUIDs.end(), card->UID);
            it != d.selectedCardUIDs.end()) {
            d.selectedCardUIDs.erase(it);
        }
        card->IsSelected = false;
    } else {
        // Only normal mode is limited here; `tapPickerCard` checks the limit of level-up materials
        // before it calls. Deselecting takes the other branch, so a full selection can still be
        // reduced.
        if (d.model == Win07aModel::kNormal && d.selectedCardUIDs.size() >= d.cardMaxSelect) {
            return;
        }
        d.selectedCardUIDs.push_back(card->UID);
        card->IsSelected = true;
    }
    d.getMoney = pickerSaleValue(app);
    // Only this card's mark is changed, without reloading the list. When its node is not found,
    // the flag on the record is enough for the next time the row is built.
    if (host::Node* node = cardNodeAt(app, place)) {
        showSelectMark(app, *node, card->IsSelected);
    }
    setValueLabels(s);
}

// The row's cells as the older card screens draw theirs; each mark's label reads "1".
host::NodePtr buildRow(app::App& app, std::size_t row)
{
    // The tap handler outlives this call, so it captures the application by pointer and looks the
    // state up again on each tap.
    app::App* a = &app;
    auto cell = oldCardRow(app, cardPickerState(app).data.allCards, row, kCardsPerRow, kRowSize,
                           [a](std::size_t place) { tapPickerCard(*a, place); });
    for (const auto& node : cell->getChildren()) {
        setMemberText(*node, "selectLabel", "1");
    }
    return cell;
}

// Does nothing beyond the reset when no confirmation is open, so both the popup's own button and
// the sale notice may call it.
void closeSellConfirm(Win07aState& s)
{
    if (auto confirm = s.sellConfirm.lock()) {
        confirm->removeFromParent(true);
    }
    s.sellConfirm.reset();
}

host::NodePtr popupWithLine(app::App& app, const char* line, app::PopupHandler handler)
{
    // The popup needs the built bag scene; without it the result is null and `handler` is never
    // called.
    auto scene = app.state<app::SceneTable>().scene(std::string(kCardPickerScene));
    if (!scene) {
        return nullptr;
    }
    auto popup = app::PopupTips(app, *scene, "", std::move(handler), true);
    if (popup) {
        auto rich = host::RichText::create(line, 0, "Arial", kPopupLineSize);
        rich->setPosition(kPopupLinePlace);
        popup->addChild(rich);
    }
    return popup;
}

// `sellCardCallback` of the picker, in force only while the picker is shown; the name's holder
// (the current card list, or the one loaded last) keeps it for every other screen.
struct PickerSellNotice {
    app::App* app;
    std::function<void()> previous;
    void operator()() const
    {
        // Decided at each call, not when the notice is installed, so the same object serves both
        // while the picker is shown and after it is left.
        if (cardPickerShown(*app)) {
            pickerSellNotice(*app);
        } else if (previous) {
            previous();
        }
    }
};

// Wraps whatever callback is defined now. The type test keeps a second opening from wrapping the
// picker's own notice in another one; if another screen has redefined the name since, the next
// opening wraps that newer callback.
void holdSellNotice(app::App& app)
{
    const auto* current = app.entries().find<SellCardCallback>();
    if (current != nullptr && current->target<PickerSellNotice>() != nullptr) {
        return;
    }
    PickerSellNotice notice{&app, current != nullptr ? *current : std::function<void()>{}};
    app.entries().define<SellCardCallback>(std::move(notice));
}

void watchTouches(app::App& app, host::Node& root)
{
    auto* layer = dynamic_cast<host::Layer*>(&root);
    if (layer == nullptr) {
        return;
    }
    app::App* a = &app;
    layer->enableTouch(kTouchPriority, false, [a](host::Layer::TouchEvent event, const host::Touch& touch) {
        // The mode is read on every touch because the root may be opened again in another mode.
        // Card-list mode declines the touch, so no long-press timer starts there.
        if (inMode(cardPickerState(*a), Win07aModel::kCardList)) {
            return false;
        }
        if (event == host::Layer::TouchEvent::Began) {
            pickerTouchBegan(*a, touch.location);
        } else {
            // Every event other than `Began` cancels the timer, so a long press counts only while
            // nothing further happens to the touch.
            pickerTouchStopped(*a);
        }
        return true;
    });
}

// Finds the widgets of the mode on the bag layout: both panels and the count label hidden, the
// panel of the mode (or, in card-list mode, the count label) shown.
bool findWidgets(app::App& app, host::Node& root)
{
    auto& s = cardPickerState(app);
    auto group = app::layoutMember<host::Node>(app, root, kPickerGroup);
    auto pnl1 = app::layoutMember<host::Node>(app, root, "pnl1");
    auto pnl2 = app::layoutMember<host::Node>(app, root, "pnl2");
    auto count = app::layoutMember<host::Node>(app, root, "lbl3lblQuantityNum");
    // All four widgets are checked before any visibility changes, so a layout that lacks one is
    // left as it was.
    if (!group || !pnl1 || !pnl2 || !count) {
        return false;
    }
    // The current card list's own parts of the shared layout give way to the picker's.
    for (const char* member : {"sortGroup", "quantityLabel", "bottomPanel", "cardsPanel", "cardRow1"}) {
        if (auto n = root.getMember(std::string(member))) {
            n->setVisible(false);
        }
    }
    group->setVisible(true);
    pnl1->setVisible(false);
    pnl2->setVisible(false);
    count->setVisible(false);
    s.lblSortCdt = app::layoutMember<host::Node>(app, root, "lblSortCdt");
    // Cleared first so that card-list mode, which returns early, does not keep the panel of an
    // earlier opening.
    s.panel.reset();
    if (inMode(s, Win07aModel::kCardList)) {
        count->setVisible(true);
        return true;
    }
    // Level-up materials use `pnl1`; normal, level-up card and advance modes share `pnl2`.
    auto panel = inMode(s, Win07aModel::kLevelUpMaterialsSelect) ? pnl1 : pnl2;
    panel->setVisible(true);
    s.panel = panel;
    app::App* a = &app;
    auto* menu = panel->getChildByTag(kPanelMenu).get();
    if (auto cancel = menu ? std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(kPanelCancel)) : nullptr) {
        // Our choice: the cancel button empties the selection.
        cancel->setCallback([a](host::MenuItem&) {
            resetList(*a);
            refreshView(*a);
            // `refreshView` writes these labels only in normal mode, so the other panel modes need
            // this separate call.
            setValueLabels(cardPickerState(*a));
        });
    }
    if (panel == pnl1) {
        if (auto ok = menu ? std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(kPanelOK)) : nullptr) {
            ok->setCallback([a](host::MenuItem&) { handPickerToLevelUp(*a); });
        }
    }
    return true;
}

} // namespace

Win07aState& cardPickerState(app::App& app)
{
    return app.state<Win07aState>();
}

// Rounds up, so a partly filled last row counts: at 4 to a row, 9 cards would give (9 + 3) / 4 = 3
// rows. No cards give 0 rows.
std::size_t pickerRowCount(std::size_t n)
{
    return (n + kCardsPerRow - 1) / kCardsPerRow;
}

// Level and attack power sort from high to low, the attribute from low to high, and ties fall back
// to the higher `NowQuality`. For order 1, cards of level 10 quality 2, level 10 quality 5 and
// level 12 quality 1 come out as the third, the second, the first. The stable sort leaves full
// ties in their former order.
void sortPickerCards(std::vector<data::CardView>& cards, int sortCdt)
{
    auto byKey = [sortCdt](const data::CardView& x, const data::CardView& y) {
        switch (sortCdt) {
        case 2:
            if (x.AttackAttribute != y.AttackAttribute) {
                return x.AttackAttribute < y.AttackAttribute;
            }
            break;
        case 3:
            if (x.AttackPower != y.AttackPower) {
                return x.AttackPower > y.AttackPower;
            }
            break;
        default:
            if (x.Level != y.Level) {
                return x.Level > y.Level;
            }
        }
        return x.NowQuality > y.NowQuality;
    };
    std::stable_sort(cards.begin(), cards.end(), byKey);
}

// The value is the sum of the levels, so selected cards of levels 5, 7 and 1 give 13. Levels are
// read from the store by id, not from the shown records, and an id without a record adds nothing.
long long pickerSaleValue(app::App& app)
{
    const auto& held = ui::store(app).playerHoldCardInfo;
    long long sum = 0;
    for (long long uid : cardPickerState(app).data.selectedCardUIDs) {
        if (auto v = data::getCommonCardDataWithUId(ui::repository(app), uid, held, ui::viewTrace(app))) {
            sum += v->Level;
        }
    }
    return sum;
}

bool cardPickerShown(app::App& app)
{
    auto& s = cardPickerState(app);
    auto root = s.root.lock();
    auto scene = app.state<app::SceneTable>().scene(std::string(kCardPickerScene));
    // `opened` alone is not enough: the bag scene must be the running one, so the picker does not
    // count as shown under a pushed detail, and its root must still belong to that scene.
    return s.opened && root && scene && app.director().runningScene() == scene && root->getParent() == scene.get();
}

void nextPickerOrder(app::App& app)
{
    auto& d = cardPickerState(app).data;
    // Steps 1 to 2, 2 to 3, and 3 back to 1, since 3 % 3 + 1 = 1.
    d.sortCdt = d.sortCdt % 3 + 1;
    // The selection survives the new order because the marks move with their records and the
    // chosen ids do not depend on places.
    sortPickerCards(d.allCards, d.sortCdt);
    auto& s = cardPickerState(app);
    setText(s.lblSortCdt.lock(), kOrderNames[d.sortCdt - 1]);
    if (auto list = s.lvCards.lock()) {
        list->reloadData();
    }
}

// The mode decides the outcome, but two checks come first: the tap must not be the tail of a long
// press, and the place must hold a record. The sound plays before the mode's own conditions, so a
// refused card still clicks.
void tapPickerCard(app::App& app, std::size_t place)
{
    auto& s = cardPickerState(app);
    if (!s.tapFlag) {
        return;
    }
    data::CardView* card = recordAt(s, place);
    if (card == nullptr) {
        return;
    }
    ui::playInterfaceSound(app, ui::kConfirmSound);
    switch (s.data.model) {
    case Win07aModel::kCardList:
        pushCardDetail(app, card->UID, kDetailJustDisplay);
        return;
    case Win07aModel::kLevelUpCardSelect:
        pushCardDetail(app, card->UID, kDetailSelect);
        return;
    case Win07aModel::kLevelUpMaterialsSelect: {
        const auto& sel = s.data.selectedCardUIDs;
        const bool chosen = std::find(sel.begin(), sel.end(), card->UID) != sel.end();
        // Five materials is the limit for new cards only; with five chosen, a tap on one of them
        // still gets through and deselects it.
        if (card->IsInEquip || card->IsLocked || (sel.size() >= 5 && !chosen)) {
            return;
        }
        toggle(app, place);
        return;
    }
    case Win07aModel::kAdvanceMaterialsSelect:
        if (card->IsInEquip || card->IsLocked) {
            return;
        }
        // Our choice for later taps: the first tap names the main card, and later taps choose it
        // again (the material step that follows is never reached in this design).
        s.data.modelData = std::vector<long long>{card->UID};
        sortPickerCards(s.data.allCards, s.data.sortCdt);
        s.data.getMoney = pickerSaleValue(app);
        refreshView(app);
        return;
    case Win07aModel::kNormal:
        if (card->IsInEquip) {
            return;
        }
        toggle(app, place);
        return;
    }
}

// An empty selection gets a notice instead of a question. Otherwise the request goes out from the
// confirmation's button, and the popup stays open until another button closes it or
// `pickerSellNotice` does.
void sellPickerSelection(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& s = cardPickerState(app);
    if (s.data.selectedCardUIDs.empty()) {
        popupWithLine(app, kNothingSelected, {});
        return;
    }
    app::App* a = &app;
    auto popup = popupWithLine(app, kSellAsk, [a](int tag, host::MenuItem& button) {
        auto& st = cardPickerState(*a);
        // Any button other than the sell button counts as a refusal and leaves the selection as it
        // is.
        if (tag != kSellButtonTag) {
            closeSellConfirm(st);
            return;
        }
        (void)button;
        // The ids are read when the button is pressed, not when the question opens, and converted
        // to the number type that the request takes.
        std::vector<double> ids(st.data.selectedCardUIDs.begin(), st.data.selectedCardUIDs.end());
        // Without the legacy client object nothing is sent: the confirmation stays until closed.
        sendCardSellRequest(*a, ids);
    });
    s.sellConfirm = popup;
}

// Rebuilds before redrawing, so in normal mode the list shows the cards held now with nothing
// selected, and only then removes the confirmation.
void pickerSellNotice(app::App& app)
{
    auto& s = cardPickerState(app);
    resetList(app);
    refreshView(app);
    closeSellConfirm(s);
}

void handPickerToLevelUp(app::App& app)
{
    auto& s = cardPickerState(app);
    app.state<app::SceneIdStack>().pop();
    // What is handed over is the card the picker was opened with, not the materials in
    // `selectedCardUIDs`.
    if (!s.data.modelData || s.data.modelData->empty()) {
        traceStop(app, "menuhomepageSelectorZB_27: the earlier level-up screen has no card to take; stopped");
        return;
    }
    // Only the first entry: the earlier level-up screen takes the card alone.
    app.modules().exec(std::string(cards::Win07dInit::module));
    app::callEntry<cards::Win07dInit>(app, s.data.modelData->front(), std::vector<long long>{});
}

// Updates one record in place instead of rebuilding, which keeps the order, the selection and the
// other rows untouched. A unit without `UId` or with an id not in the list changes nothing.
void refreshPickerLock(app::App& app, const Unit& unit)
{
    auto& s = cardPickerState(app);
    const auto uid = unit.integer("UId");
    if (!uid) {
        return;
    }
    for (std::size_t place = 1; place <= s.data.allCards.size(); ++place) {
        auto& card = s.data.allCards[place - 1];
        if (card.UID == *uid) {
            // A missing `IsLocked` field reads as 0, so the card becomes unlocked.
            card.IsLocked = unit.integer("IsLocked").value_or(0) == 1;
            if (auto list = s.lvCards.lock()) {
                // Turns a place from 1 into a row index from 0: at 4 to a row, place 5 would give
                // (5 - 1) / 4 = 1, the second row.
                list->updateCellAtIndex((place - 1) / kCardsPerRow);
            }
            return;
        }
    }
}

void pickerTouchBegan(app::App& app, host::Vec2 point)
{
    auto& s = cardPickerState(app);
    // Re-arms tapping after a long press has switched it off.
    s.tapFlag = true;
    s.touchBegan = point;
    // A timer left from an earlier touch is cancelled before the new one is stored; otherwise its
    // id would be lost and it would still fire.
    pickerTouchStopped(app);
    app::App* a = &app;
    s.longPressTimer =
        app.director().scheduler().scheduleOnce([a](double) { pickerLongPressFired(*a); }, kLongPressSeconds);
}

void pickerTouchStopped(app::App& app)
{
    auto& s = cardPickerState(app);
    // An id of 0 means that no timer is pending, which makes repeated stops harmless.
    if (s.longPressTimer != 0) {
        app.director().scheduler().unschedule(s.longPressTimer);
        s.longPressTimer = 0;
    }
}

// Finds the card under the point where the touch began and opens its detail. It walks the rows
// from the first scrolled one and compares in world coordinates, because each button's box is
// relative to its own parent.
void pickerLongPressFired(app::App& app)
{
    auto& s = cardPickerState(app);
    // The one-shot timer has already fired, so its id is forgotten before a later stop can try to
    // cancel it.
    s.longPressTimer = 0;
    auto list = s.lvCards.lock();
    if (!list) {
        return;
    }
    const std::size_t rows = pickerRowCount(s.data.allCards.size());
    for (std::size_t row = s.scrollStartRow > 0 ? s.scrollStartRow : 1; row <= rows; ++row) {
        auto cell = list->cellAtIndex(row - 1);
        if (!cell) {
            // A row may have no cell at the moment; the search goes on, since later rows can still
            // have one.
            continue;
        }
        for (const auto& node : cell->getChildren()) {
            auto button = node->getMember(std::string("cardButton"));
            if (!button) {
                continue;
            }
            const host::Rect box = button->boundingBox();
            const host::Vec2 low = button->getParent()->convertToWorldSpace(box.origin);
            const host::Vec2 high = button->getParent()->convertToWorldSpace(
                {box.origin.x + box.size.width, box.origin.y + box.size.height});
            const host::Vec2 p = s.touchBegan;
            if (p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y) {
                // The button's tag is the card's place, counted from 1 as `recordAt` expects.
                auto* card = recordAt(s, static_cast<std::size_t>(button->getTag()));
                if (card != nullptr) {
                    // Makes `tapPickerCard` ignore the tap that may follow when the finger lifts,
                    // so the card is not also selected.
                    s.tapFlag = false;
                    pushCardDetail(app, card->UID, kDetailJustDisplay);
                }
                return;
            }
        }
    }
}

// Without `model` the picker opens in normal mode and any `modelData` passed is ignored. An
// opening that stops early has already stored the new mode.
void win07a_init(app::App& app, std::optional<Win07aModel> model, std::optional<std::vector<long long>> modelData)
{
    auto& s = cardPickerState(app);
    app::addPlistByName(app, kSheet);
    auto scene = app.state<app::SceneTable>().scene(std::string(kCardPickerScene));
    host::NodePtr root = scene ? app::rootLayerOf(*scene) : nullptr;
    if (!root) {
        traceStop(app, "win07a_init: bagScene is not built; stopped");
        return;
    }
    if (model) {
        s.data.model = *model;
        s.data.modelData = std::move(modelData);
    } else {
        s.data.model = Win07aModel::kNormal;
        s.data.modelData.reset();
    }
    if (!findWidgets(app, *root)) {
        traceStop(app, "win07a_init: the bag layout holds no picker widgets; stopped");
        return;
    }
    app::App* a = &app;
    if (auto group = root->getMember(std::string(kPickerGroup))) {
        // Entering again, as after a pushed detail is closed, redraws the list from the current
        // records.
        group->setOnEnterCallback([a](host::Node&) { refreshView(*a); });
    }
    watchTouches(app, *root);
    if (auto manager = host::layoutAnimationManager(*root)) {
        manager->runAnimationsForSequenceNamed("open");
    }
    resetList(app);
    // Modes that keep the previous records would otherwise show old marks while `selectedCardUIDs`
    // is empty.
    for (auto& card : s.data.allCards) {
        card.IsSelected = false;
    }
    auto holder = app::layoutMember<host::Node>(app, *root, "pnlCards");
    // Each opening makes a new list, so the old one has to leave the panel or both would be drawn.
    if (auto old = s.lvCards.lock()) {
        old->removeFromParent();
    }
    const bool cardList = inMode(s, Win07aModel::kCardList);
    const host::Size viewSize{kRowSize.width, kPickerCellSide * (cardList ? kCardListRows : kListRows)};
    host::TableView::DataSource source;
    // Both callbacks read the state at call time, so a sort or rebuild needs only `reloadData` and
    // no new source.
    source.numberOfCells = [a](host::TableView&) { return pickerRowCount(cardPickerState(*a).data.allCards.size()); };
    source.cellAtIndex = [a](host::TableView&, std::size_t index) { return buildRow(*a, index + 1); };
    auto list = ui::createListView(app, viewSize, host::ScrollDirection::Vertical, source, kRowSize);
    list->setPosition(cardList ? kCardListPlace : kListPlace);
    ui::addScrollIndicator(app, *list, kScrollBarSize);
    holder->addChild(list);
    list->reloadData();
    if (const auto& content = list->getContainer()) {
        // The content starts 100 points to the left and moves 100 back in 0.33 seconds, so it ends
        // where the reload put it.
        content->setPositionX(content->getPositionX() - kSlide);
        content->runAction(host::MoveBy::create(kSlideSeconds, {kSlide, 0}));
    }
    s.lvCards = list;
    s.root = root;
    s.opened = true;
    holdSellNotice(app);
    refreshView(app);
}

void win07aModule(app::App& app)
{
    app.modules().need({"card", "utils"});
    // The state must exist before a handler or entry runs, as they all reach it through
    // `cardPickerState`.
    app.makeState<Win07aState>();
    app::App* a = &app;
    ui::setHandler(app, std::string(kPickerSortHandler), [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        nextPickerOrder(*a);
    });
    ui::setHandler(app, std::string(kPickerSellHandler), [a](host::Node&) { sellPickerSelection(*a); });
    // The three-value form (mode, a member of `Win07aFilterCondition`, a card id): the filter
    // enumeration is defined nowhere, so the call stops here, before any scene is touched.
    app.entries().define<cards::Win07aInit>([a](int, int, long long) {
        traceStop(*a, "win07a_init: Win07aFilterCondition is defined nowhere; stopped before the picker opens");
    });
}

} // namespace legacy
