/*
 * Runs the buttons, row taps and replies around the card list: sorting, choosing materials,
 * selling, the five-star warning, card pieces and the way on to other screens. The handlers share
 * one Gui13Data record, where selected.uids holds the choice by held id and selectIndex the
 * matching row positions. Pop-ups are remembered in Gui13Table without being owned there, so a
 * later reply can take them down. A sale goes from sellButton through a pop-up to sendSale, and
 * its reply updates the data cache before sellCardCallback rebuilds the list. cardListLeftovers
 * connects the sale, piece and pop-up handlers, so it has to run before any of those can fire.
 */
#include <algorithm>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/open_screen.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_id_stack.h"
#include "app/scene_table.h"
#include "data/card_images.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "screens/cards/card_list.h"

#include "screens/cards/soul_screen.h"
#include "screens/cards/card_list_parts.h"
#include "screens/cards/cards_entries.h"
#include "ui/home_hub_entries.h"
#include "ui/button_guards.h"
#include "ui/icons.h"
#include "ui/link_entries.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"
#include "ui/warning_strip.h"

namespace cards {

namespace {

constexpr int kWarningTag = 997;
constexpr int kInfoPopupTag = 100;
constexpr int kPopupPriority = -128;

Gui13Data& data13(app::App& app)
{
    return app.state<Gui13Data>();
}

host::Menu* menuOf(host::Node& sender)
{
    return dynamic_cast<host::Menu*>(sender.getParent());
}

// Hands the sender's whole menu to the guard, so the neighbouring buttons are covered along with
// the pressed one. A sender whose parent is not a Menu is left as it is.
void guard(host::Node& sender)
{
    if (auto* menu = menuOf(sender)) {
        ui::MenuDisableSec(*menu, 0.5);
    }
}

// Gives the list's scene while it is the current one, otherwise null. Replies and callbacks can
// run after the player has moved to another screen, and the pop-up and label code takes null to
// mean there is nothing to draw on.
host::ScenePtr runningList(app::App& app)
{
    auto scene = app.state<app::SceneTable>().scene(kCardListKey);
    return scene && scene == app::currentScene(app) ? scene : nullptr;
}

void setText(app::App& app, const host::Node& owner, std::string_view name, const std::string& text)
{
    if (auto label = app::layoutMember<host::LabelTTF>(app, owner, name)) {
        label->setString(text);
    }
}

// Builds fresh views for the chosen ids, in the order they were chosen. An id that no longer
// yields a view is left out, so the result can be shorter than selected.uids.
std::vector<data::CardView> chosenViews(app::App& app)
{
    std::vector<data::CardView> out;
    for (long long uid : data13(app).selected.uids) {
        if (auto v = data::getCommonCardDataWithUId(ui::repository(app), uid, ui::store(app).playerHoldCardInfo,
                                                    ui::viewTrace(app))) {
            out.push_back(*v);
        }
    }
    return out;
}

// Takes the warning down and empties the five-star list with it, so that after a cancel the next
// press gathers its cards from an empty list. With no warning on screen it still resets both,
// which lets sellCardCallback call it unconditionally.
void removeWarning(app::App& app)
{
    if (auto warning = app.state<Gui13Table>().warning.lock()) {
        warning->removeFromParent();
    }
    app.state<Gui13Table>().warning.reset();
    data13(app).select5starCard.clear();
}

// The warning over the list for the chosen cards of five stars or more; OK goes on.
void showFiveStarWarning(app::App& app, std::size_t textEntry, std::function<void()> onOk)
{
    auto scene = runningList(app);
    auto built = ui::readLayout(app, std::string(kWarningLayout));
    // Without the running list or the layout nothing appears and onOk is not called, so the sale
    // or the return to the level-up screen does not go ahead.
    if (!scene || !built) {
        return;
    }
    auto layer = host::Layer::create();
    layer->enableTouch(kPopupPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    auto root = built->root;
    root->setPosition(160, 240);
    layer->addChild(root);
    scene->addChild(layer, 100, kWarningTag);
    // This is how removeWarning finds the layer again from the cancel button, from the materials'
    // OK or from the sale's reply.
    app.state<Gui13Table>().warning = layer;
    setText(app, *root, kWarningText, ui::texts(app).textOrEmpty("gui13", textEntry));
    const auto& d = data13(app);
    if (auto holder = app::layoutMember<host::Node>(app, *root, kWarningCards)) {
        auto& textures = ui::engine(app).textures;
        const auto trace = ui::viewTrace(app);
        std::vector<ui::WarningStripCell> cells;
        // The strip shows select5starCard, so the caller has to fill that list before asking for
        // the warning.
        for (long long uid : d.select5starCard) {
            if (auto view = data::getCommonCardDataWithUId(ui::repository(app), uid, ui::store(app).playerHoldCardInfo,
                                                           trace)) {
                cells.push_back({data::getBarSpriteFrame(textures, view->NowQuality, trace),
                                 data::getCardSpriteFrame(textures, view->Icon, "icon", trace), view->Level});
            }
        }
        ui::addWarningStrip(app, *holder, cells);
    }
    // The button callbacks run long after this call has returned, so they hold a pointer to the
    // application, which must outlive the layer.
    app::App* a = &app;
    if (auto ok = app::layoutMember<host::MenuItem>(app, *root, kWarningOk)) {
        // OK does not close the warning by itself; that is up to onOk. confirmMaterials removes it
        // at once, while the sale leaves it up until the reply arrives.
        ok->setCallback([a, onOk = std::move(onOk)](host::MenuItem&) {
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            onOk();
        });
    }
    if (auto cancel = app::layoutMember<host::MenuItem>(app, *root, kWarningCancel)) {
        cancel->setCallback([a](host::MenuItem&) {
            ui::playInterfaceSound(*a, ui::kCancelSound);
            removeWarning(*a);
        });
    }
}

// Goes back without naming a card: uid is 0, and the chosen materials are not passed along but
// stay in data13(app).selected. The module is run before its scene is opened, as in infoPopupGoOn.
void backToLevelUp(app::App& app)
{
    app.modules().exec(kLevelUpModule);
    app::openScreen(app, kLevelUpScene, {.uid = 0});
}

// --- the sale ---------------------------------------------------------------------------------

void sendSale(app::App& app)
{
    // The choice is sent but not cleared here. sellCardCallback clears it once the reply is in.
    app::send(app, SellCards{.cards = data13(app).selected.uids});
}

// Shows text number entry of the "gui13" group with two buttons. With sells false, as for an empty
// choice, the first button closes the pop-up; with sells true it sends the sale and leaves the
// pop-up standing.
void showConfirm(app::App& app, std::size_t entry, bool sells)
{
    auto scene = runningList(app);
    if (!scene) {
        return;
    }
    // The shared confirm pop-up: its first button sells (or only closes), the second closes.
    auto layer = host::Layer::create();
    layer->enableTouch(kPopupPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    auto label = host::LabelTTF::create(ui::texts(app).textOrEmpty("gui13", entry), "", 13);
    label->setPosition(160, 260);
    layer->addChild(label);
    auto menu = host::Menu::create();
    menu->setPosition(0, 0);
    app::App* a = &app;
    // The layer owns the menu, which owns the buttons and their callbacks. A shared pointer
    // captured in those callbacks would close that ring and keep the layer alive after its
    // removal, hence the weak one.
    std::weak_ptr<host::Layer> weak = layer;
    auto first = host::MenuItemLabel::create(host::LabelTTF::create("确定", "", 14), [a, weak, sells](host::MenuItem&) {
        if (sells) {
            // Recorded at the moment the sale is sent, so that sellCardCallback can remove the
            // pop-up when the reply comes. Until then the second button can still close it.
            a->state<Gui13Table>().confirmPopup = weak.lock();
            sendSale(*a);
        } else if (auto l = weak.lock()) {
            l->removeFromParent();
        }
    });
    first->setPosition(110, 210);
    auto second = host::MenuItemLabel::create(host::LabelTTF::create("取消", "", 14), [weak](host::MenuItem&) {
        if (auto l = weak.lock()) {
            l->removeFromParent();
        }
    });
    second->setPosition(210, 210);
    menu->addChild(first);
    menu->addChild(second);
    layer->addChild(menu);
    scene->addChild(layer, 100);
}

// Picks one of three ways on: an empty choice gets a notice that sells nothing, a choice with a
// card of quality 5 or more gets the five-star warning, and any other gets the plain confirm. The
// warning stands in for the confirm, so its OK sends the sale directly.
void sellButton(app::App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    guard(sender);
    auto& d = data13(app);
    if (d.selected.uids.empty()) {
        showConfirm(app, 10, false);
        return;
    }
    for (const auto& v : chosenViews(app)) {
        if (v.NowQuality >= 5) {
            d.select5starCard.push_back(v.UID);
        }
    }
    if (!d.select5starCard.empty()) {
        // The warning stays until the sale's answer takes it down.
        app::App* a = &app;
        showFiveStarWarning(app, 15, [a] { sendSale(*a); });
        return;
    }
    showConfirm(app, 11, true);
}

void showSellPanel(app::App& app)
{
    // The sell mode has no panel of its own: its figures go to the material panel's labels.
    auto scene = runningList(app);
    auto root = scene ? app::rootLayerOf(*scene) : nullptr;
    if (root) {
        // The cast cuts off any fraction: a value of 1250.7 is shown as 1250.
        setText(app, *root, kExpLabel, std::to_string(static_cast<long long>(data13(app).getMoney)));
        setText(app, *root, kCountLabel, std::to_string(data13(app).selected.uids.size()) + "/10");
    }
}

// Brings the list back to an unchosen state after a sale. The choice is cleared in every mode, but
// the records are rebuilt from the store just in the sell mode, so the store must already hold the
// reply's changes when this runs.
void sellCardCallback(app::App& app)
{
    auto& d = data13(app);
    d.selected.uids.clear();
    d.selectIndex.clear();
    d.select5starCard.clear();
    d.getMoney = 0;
    if (d.model == Gui13Model::kCardsell) {
        d.currAllCards.clear();
        for (const auto& v : data::getAllCardsWithSellFunc(ui::repository(app), ui::store(app).playerHoldCardInfo,
                                                           ui::viewTrace(app))) {
            d.currAllCards.emplace_back(v);
        }
        sortCardList(d.currAllCards, d.sortCdt);
        // Comes after the resets above, so the labels fall back to "0" and "0/10".
        showSellPanel(app);
        auto& bars = app.state<ui::SharedBarsState>();
        // The top bar may be absent, and it is refreshed just when it is there, since the sale can
        // change the player figures it shows.
        if (bars.TopTipsCCB) {
            app::callEntry<ui::links::RefreshPlayerInfo>(app, *bars.TopTipsCCB);
        }
    }
    reloadCardList(app);
    removeWarning(app);
    // Filled in just when a sale was sent from the confirm pop-up. After a sale by way of the
    // five-star warning it is empty and removeWarning has done the work.
    if (auto popup = app.state<Gui13Table>().confirmPopup.lock()) {
        popup->removeFromParent();
    }
    app.state<Gui13Table>().confirmPopup.reset();
}

// A clear button's press: the click, the guard, and no card chosen.
Gui13Data& clearChoice(app::App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    guard(sender);
    auto& d = data13(app);
    // The choice is held in three places: the flag on each card record, the ids and the row
    // positions. All three are reset together so that the rows and the sums agree. Records that
    // are not cards have no such flag and are skipped.
    for (auto& r : d.currAllCards) {
        if (auto* c = cardOf(r)) {
            c->IsSelected = false;
        }
    }
    d.selected.uids.clear();
    d.selectIndex.clear();
    return d;
}

void clearSale(app::App& app, host::Node& sender)
{
    // The sum is set to zero before showSellPanel reads it; otherwise the label would keep the old
    // value beside a count of 0.
    clearChoice(app, sender).getMoney = 0;
    reloadCardList(app);
    showSellPanel(app);
    // The pressed button greys itself out, as there is nothing left to clear.
    if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
        item->setEnabled(false);
        item->setColor({100, 100, 100});
    }
}

void applyPieces(app::App& app, const data::HeldCardPieceList& list)
{
    data13(app).allCardPieces = pieceViews(ui::repository(app), list, ui::viewTrace(app));
    reloadCardList(app);
}

// --- the card-info pop-up and the leftovers -----------------------------------------------------

void infoPopupGoOn(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& d = data13(app);
    // currCardData may be unset or hold a soul item instead of a card. Both give null here, and
    // the press then does nothing beyond the sound.
    const auto* card = d.currCardData ? cardOf(*d.currCardData) : nullptr;
    if (card == nullptr) {
        return;
    }
    if (d.model == Gui13Model::kCardlinghun) {
        app.modules().exec(kSoulModule);
        app::openScreen(app, kSoulScene, {.uid = card->UID});
    } else if (d.model == Gui13Model::kCardlinghunSelect) {
        // The selection mode was opened over another screen, so it pops the list and hands the
        // whole record to Gui34InitP, where the other modes open a new scene with the card's id.
        app.director().popScene();
        app::callEntry<Gui34InitP>(app, *d.currCardData);
    } else {
        app.modules().exec(kLevelUpModule);
        app::openScreen(app, kLevelUpScene, {.uid = card->UID});
    }
}

// Reloads the rows and scrolls back to the one last noted in listIndex. That index counts from 1,
// with 0 for no row, while the table counts from 0: row 5 asks for cell 4, and if that cell starts
// at y 240 the offset becomes -240.
void refreshCardsList(app::App& app)
{
    auto* view = cardListView(app);
    const auto row = data13(app).listIndex;
    if (view == nullptr || row == 0) {
        return;
    }
    // Reload first, so that the rectangle below is measured on the new rows.
    view->reloadData();
    const auto rect = view->cellRect(row - 1);
    view->setContentOffset({0, -rect.origin.y}, false);
}

} // namespace

void sortButton(app::App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    guard(sender);
    auto& d = data13(app);
    d.sortCdt = nextSortKey(d.sortCdt);
    sortCardList(d.currAllCards, d.sortCdt);
    // The choice is kept by held id, so a re-sort leaves it naming the same cards.
    d.selectIndex = positionsOf(d.selected, d.currAllCards);
    reloadCardList(app);
}

// Empties the material choice and writes the zeros to the panel directly. The data and the rows
// are reset even when the list is not on screen; the labels and the greyed button are touched just
// when it is.
void clearMaterials(app::App& app, host::Node& sender)
{
    auto& d = clearChoice(app, sender);
    d.getExp = 0;
    recomputeChoice(app);
    reloadCardList(app);
    if (auto scene = runningList(app)) {
        auto root = app::rootLayerOf(*scene);
        setText(app, *root, kExpLabel, "0");
        setText(app, *root, kLevelLabel, "0");
        setText(app, *root, kCountLabel, "0/10");
        if (auto clear = app::layoutMember<host::MenuItem>(app, *root, kClearButton)) {
            clear->setEnabled(false);
            clear->setColor({100, 100, 100});
        }
        if (auto picture = app::layoutMember<host::Sprite>(app, *root, kClearPicture)) {
            picture->setColor({100, 100, 100});
        }
    }
    // The entry is optional: when nobody has defined it, this step is skipped.
    if (const auto* fn = app.entries().find<home::CardListBackModes>()) {
        (*fn)(std::string(modelName(d.model)), 0);
    }
}

void confirmMaterials(app::App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    guard(sender);
    auto& d = data13(app);
    // Starts from an empty list so that cards from an earlier press do not show up in the warning.
    d.select5starCard.clear();
    for (const auto& v : chosenViews(app)) {
        if (v.NowQuality >= 5) {
            d.select5starCard.push_back(v.UID);
        }
    }
    if (d.select5starCard.empty()) {
        backToLevelUp(app);
        return;
    }
    app::App* a = &app;
    showFiveStarWarning(app, 3, [a] {
        // The warning must go before the scene changes, because removeWarning also empties the
        // five-star list.
        removeWarning(*a);
        backToLevelUp(*a);
    });
}

void openCardDetail(app::App& app, std::size_t n)
{
    auto& d = data13(app);
    // Rows count from 1, so 0 is refused as well as anything past the end; the index below would
    // otherwise run outside the list.
    if (n < 1 || n > d.currAllCards.size()) {
        return;
    }
    const auto* card = cardOf(d.currAllCards[n - 1]);
    if (card == nullptr) {
        return;
    }
    // The id is copied because card points into currAllCards and would dangle if the list were
    // rebuilt while the detail opens.
    const long long uid = card->UID;
    app.modules().exec("win08a");
    // The detail's own scene over the list; while its layout is not written the entry traces.
    if (ui::pushLayoutScene(app, "Gui18", "liebiaoScene")) {
        auto& bars = app.state<ui::SharedBarsState>();
        app::removeTopDown(app, bars.DownMenuCCB, bars.TopTipsCCB);
    }
    // Called whether or not a scene was pushed, with the id as its link to the card.
    app::callEntry<ui::Win08aInit>(app, uid, kJustDisplay, std::nullopt);
}

void fillPieceRow(app::App& app, host::Node& row, const data::FragmentView& piece, std::size_t n)
{
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    if (auto bar = app::layoutMember<host::Sprite>(app, row, kRowQualityBar)) {
        if (auto frame = data::getBarSpriteFrame(textures, piece.NowQuality, trace)) {
            bar->setTexture(frame);
        }
        ui::makeIcon(*bar, data::getCardSpriteFrame(textures, piece.localData.textOr("icon", ""), "icon", trace));
    }
    // These parts belong to full cards. A piece has no use for them, so they are hidden one by
    // one, and a layout lacking one of them is fine.
    for (auto name : {kRowIcon, kRowLineupMark, kRowNewMark, kRowTargetMark, kRowCheck, kRowStarCount}) {
        if (auto node = app::layoutMember<host::Node>(app, row, name)) {
            node->setVisible(false);
        }
    }
    if (auto level = app::layoutMember<host::LabelTTF>(app, row, kRowLevel)) {
        // Held count over the count the data row asks for: 3 held with a "num" of 10 reads "3/10".
        // A row without "num" reads as 0.
        level->setString(std::to_string(piece.num) + "/" +
                         std::to_string(static_cast<long long>(piece.localData.numberOr("num", 0))));
        level->setAnchorPoint({1, 0.5});
        // The shift is relative to where the label stands, so it is meant for a row node that has
        // not been filled before.
        level->setPositionX(level->getPositionX() + 14);
    }
    setText(app, row, kRowName, piece.desc);
    setText(app, row, kRowBadge, "");
    if (auto select = app::layoutMember<host::MenuItem>(app, row, kRowSelect)) {
        // The tag carries the row's number, counted from 1, to whoever handles the tap.
        select->setTag(static_cast<int>(n));
    }
}

void otherModeSelected(app::App& app, std::size_t n)
{
    auto& d = data13(app);
    switch (d.model) {
    case Gui13Model::kNormal:
    case Gui13Model::kLevelUpCardSelect:
    case Gui13Model::kLevelUpMaterialsSelect:
        if (ui::store(app).guideStep().value_or(0) == 4) {
            ui::freshGuider(app, "gongneng_yindao1", "bagview_2.34", runningList(app).get());
        }
        toggleMaterial(app, n);
        return;
    case Gui13Model::kCardsell:
        toggleMaterial(app, n);
        // Summed again from the whole choice instead of adjusted by one card, so a deselected or
        // refused card needs no case of its own.
        d.getMoney = saleValue(chosenViews(app));
        showSellPanel(app);
        return;
    case Gui13Model::kAdvanceMaterialsSelect: {
        const auto* card = cardOf(d.currAllCards[n - 1]);
        if (card == nullptr || card->IsLocked) {
            return;
        }
        // modelData is free-form JSON. It is forced into an array whose first element is the
        // picked card, and a second pick replaces the first instead of joining it.
        if (!d.modelData || !d.modelData->is_array()) {
            d.modelData = nlohmann::json::array();
        }
        if (d.modelData->empty()) {
            d.modelData->push_back(card->UID);
        } else {
            (*d.modelData)[0] = card->UID;
        }
        sortCardList(d.currAllCards, d.sortCdt);
        d.getMoney = saleValue(chosenViews(app));
        reloadCardList(app);
        return;
    }
    case Gui13Model::kCardList:
        openCardDetail(app, n);
        return;
    default:
        return;
    }
}

std::vector<data::FragmentView> pieceViews(const data::Repository& repository, const data::HeldCardPieceList& list,
                                           const data::ViewTrace& trace)
{
    auto views = data::getAllCardPieceData(repository, list.playerHoldCardPieceInfo, trace);
    sortPieces(views);
    return views;
}

void cardListLeftovers(app::App& app)
{
    app::App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    // The order matters: the cache takes in the reply first, because sellCardCallback rebuilds the
    // list from the stored cards. The callback is reached through its entry, so the definition in
    // force at that moment is the one that runs.
    fuc.on<SellCards>([a](const data::StoreUpdate& update) {
        app::updateDataCache(*a, update);
        data13(*a).select5starCard.clear();
        app::callEntry<SellCardCallback>(*a);
    });
    fuc.on<GetCardPieces>([a](const data::HeldCardPieceList& list) { applyPieces(*a, list); });
    fuc.on<ComposeCardPiece>([a](const data::WithStore<data::HeldCardPieceList>& reply) {
        // Pieces and cache are both brought up to date before PieceComposed runs and before the
        // rows are redrawn, so neither sees the old counts.
        data13(*a).allCardPieces = pieceViews(ui::repository(*a), reply.fields, ui::viewTrace(*a));
        app::updateDataCache(*a, reply.update);
        app::callEntry<PieceComposed>(*a);
        reloadCardList(*a);
    });
    // Loaded after the line-up slot picker's module: the list's after-sale refresh holds the name.
    app.entries().define<SellCardCallback>([a] { sellCardCallback(*a); });
    ui::setHandler(app, "TTmenuhomepageSelector11_13", [a](host::Node& sender) { sellButton(*a, sender); });
    ui::setHandler(app, "TTmenuhomepageSelector11_14", [a](host::Node& sender) { clearSale(*a, sender); });
    ui::setHandler(app, "TTmenuhomepageSelector11_08", [a](host::Node&) { infoPopupGoOn(*a); });
    ui::setHandler(app, "TTmenuhomepageSelector11_09", [a](host::Node&) {
        if (auto panel = a->state<Gui13Table>().pnlCards.lock()) {
            if (auto popup = panel->getChildByTag(kInfoPopupTag)) {
                popup->removeFromParent();
            }
        }
    });
    ui::setHandler(app, "menuhomepageSelectorZB_27", [a](host::Node&) {
        auto& d = data13(*a);
        a->state<app::SceneIdStack>().pop();
        // Each test protects the next: the type before empty(), the size before element 0, and the
        // number check before the conversion, which throws on other JSON types.
        if (!d.modelData || !d.modelData->is_array() || d.modelData->empty() || !(*d.modelData)[0].is_number()) {
            a->debug().echo("gui13: the older level-up screen has no card to take");
            return;
        }
        a->modules().exec(std::string(Win07dInit::module));
        app::callEntry<Win07dInit>(*a, (*d.modelData)[0].get<long long>(), d.selected.uids);
    });
    app.entries().define<RefreshCardsList>([a] { refreshCardsList(*a); });
}

} // namespace cards
