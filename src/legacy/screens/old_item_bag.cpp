/*
 * Shows the player's held items as a sortable grid of tiles and opens a pop-up for the tapped one,
 * from which a pack can be opened. gui17Module has to run first, as it creates the state the other
 * functions share and registers the handlers and replies. gui17_init then ties that state to a
 * scene's layout and either builds the grid at once or requests the items and lets the reply build
 * it. Rows, tile tags and the pop-up all refer to places in currAllItems, so the list view must be
 * reloaded whenever that vector is refilled or sorted.
 */
#include "legacy/screens/old_item_bag.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/http_request.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "host/engine/actions_composite.h"
#include "host/engine/actions_instant.h"
#include "host/engine/actions_interval.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "legacy/net/item_mgr.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_growth.h"
#include "screens/gear/gear_entries.h"
#include "screens/login/login_entries.h"
#include "screens/shop/shop_entries.h"
#include "ui/equipment_images.h"
#include "ui/pop_award.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr const char* kPartnerSheet = "ccbResources/partner/partner_font.plist";
constexpr int kBottomBarButton = 4;
constexpr double kBarGuardSeconds = 0.2;
constexpr double kListWidthTiles = 5.15;
// The list view is 4.3 tile sides high, so with enough items part of a fifth row shows at its
// edge.
constexpr double kListHeightTiles = 4.3;
constexpr double kTileScale = 0.9;
constexpr host::Vec2 kTileOffset{-5, -27};
constexpr double kSlide = 100;
constexpr double kSlideSeconds = 0.33;
constexpr int kPopupPriority = -128;
constexpr int kPopupDepth = 10;
constexpr double kFlagShift = 5;

struct Gui17ModuleState {
    OwnHandlers own;
    // Created in gui17Module and installed again by each gui17_init.
    std::unique_ptr<OpenScreenHook<SellItemCallback>> saleHook;
    // Tiles waiting for their icon, by the picture asked for.
    std::multimap<std::string, host::WeakNodePtr> pendingIcons;
    // Weak, because the scene tree owns the pop-up; it expires by itself when the scene goes.
    host::WeakNodePtr popup;
    bool sliding = false; // the grid's slide-in runs: its tiles take no taps yet
};

Gui17ModuleState& moduleState(app::App& app)
{
    return app.state<Gui17ModuleState>();
}
Gui17Data& data17(app::App& app)
{
    return app.state<Gui17Data>();
}
Gui17Table& table17(app::App& app)
{
    return app.state<Gui17Table>();
}

// An expired node and a node that is no text label both end as null in the cast, so callers need
// no check of their own.
void setText(const host::WeakNodePtr& node, const std::string& text)
{
    if (auto* label = dynamic_cast<host::LabelTTF*>(node.lock().get())) {
        label->setString(text);
    }
}

void reloadItems(app::App& app)
{
    const auto& store = ui::store(app);
    auto& d = data17(app);
    // Both lists are refilled from the store, and the new order is not yet the chosen one. The
    // list view is not told either, so showOrder has to follow.
    d.allItems =
        data::getAllItemsDataWithExceptedUids(ui::repository(app), store.playerHoldItemInfo, ui::viewTrace(app));
    d.currAllItems = d.allItems;
}

// Sorts, writes the sort label and reloads the list.
void showOrder(app::App& app)
{
    auto& d = data17(app);
    sortItems(d.currAllItems, d.sortCdt);
    // The sort value is also the index of its label text.
    setText(table17(app).lblSortCdt, ui::texts(app).textOrEmpty("gui17", static_cast<std::size_t>(d.sortCdt)));
    if (auto list = table17(app).lvItems.lock()) {
        list->reloadData();
    }
}

void askIcon(app::App& app, host::Sprite& icon, const std::string& path)
{
    auto& m = moduleState(app);
    // Recorded before the load starts, so that a callback arriving at once would still find its
    // tile. A multimap is used because several tiles can wait for the same picture.
    m.pendingIcons.emplace(path, icon.shared_from_this());
    auto& loader = ui::engine(app).imageLoader;
    app::App* a = &app;
    // The callback captures only the app and finds the waiting tiles by the path it is handed, so
    // one set for a later tile serves earlier requests as well.
    loader.setCallback([a](const std::string& asked, const host::TexturePtr& texture) {
        auto& pending = moduleState(*a).pendingIcons;
        auto [from, to] = pending.equal_range(asked);
        for (auto it = from; it != to; ++it) {
            auto* sprite = dynamic_cast<host::Sprite*>(it->second.lock().get());
            // The tile was dropped while its picture loaded, for instance by a reload of the list.
            if (sprite == nullptr) {
                continue;
            }
            if (texture) {
                sprite->setTexture(texture);
                sprite->setVisible(true);
            } else {
                a->debug().echo("gui17: no icon " + asked);
            }
        }
        // Entries go whether the load worked or not; left in place, they would be handled again at
        // the next answer for the same path.
        pending.erase(from, to);
    });
    loader.addImageAsync(path);
}

void fillTile(app::App& app, host::Node& tile, const data::ItemView& item, std::size_t place)
{
    auto& textures = ui::engine(app).textures;
    if (auto icon = app::layoutMember<host::Sprite>(app, tile, kItemTileIcon)) {
        // Hidden until its own picture arrives, so the layout's placeholder does not show; after a
        // failed load it stays hidden.
        icon->setVisible(false);
        askIcon(app, *icon, std::string(data::ITEMICON_SOURCE_PATH) + item.Icon + ".png");
    }
    if (auto frame = app::layoutMember<host::Sprite>(app, tile, kItemTileFrame)) {
        frame->setTexture(ui::getEquipBorder(textures, item.quality));
        if (auto flag = ui::setItemTypeFlagByBar(textures, *frame, static_cast<long long>(item.Type),
                                                 static_cast<long long>(item.subType))) {
            const auto at = flag->getPosition();
            // Shifts the flag from where it was put, so (50, 50) becomes (45, 45). Tiles are built
            // anew for each row, so the shift is applied once per flag.
            flag->setPosition(at.x - kFlagShift, at.y - kFlagShift);
        }
    }
    if (auto count = app::layoutMember<host::LabelTTF>(app, tile, kItemTileCount)) {
        count->setString(std::to_string(item.Num));
    }
    if (auto button = app::layoutMember<host::MenuItem>(app, tile, kItemTileButton)) {
        // The tap handler receives only the tapped node, so the tag is what leads openPopup to the
        // item.
        button->setTag(static_cast<int>(place));
    }
}

// `row` counts from 1. The last row may hold fewer tiles, but the cell keeps its full width.
host::NodePtr buildRow(app::App& app, std::size_t row)
{
    auto cell = host::Node::create();
    cell->setContentSize({kItemsPerRow * kItemTileSide, kItemTileSide});
    const auto& items = data17(app).currAllItems;
    const auto places = itemRow(row, items.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        auto built = ui::readLayout(app, std::string(kOldItemTileLayout));
        if (!built) {
            break;
        }
        auto tile = built->root;
        // Tiles come into being after the screen's root was bound, so each needs its own binding.
        moduleState(app).own.bind(*tile);
        tile->setScale(kTileScale);
        tile->setPosition(static_cast<double>(i) * kItemTileSide + kTileOffset.x, kTileOffset.y);
        cell->addChild(tile);
        // A tile's tag is its item's place in the list, from 1.
        fillTile(app, *tile, items[places[i]], places[i] + 1);
    }
    return cell;
}

// Builds the grid: the list view (once per build), the room label, the order.
void buildGrid(app::App& app)
{
    auto& t = table17(app);
    auto panel = t.pnlItems.lock();
    // The reply with the items can arrive after the screen has closed; the panel has expired then
    // and nothing is built.
    if (!panel) {
        return;
    }
    reloadItems(app);
    // Without this, a second build on the same panel would lay a new list over the old one.
    if (auto old = t.lvItems.lock()) {
        old->removeFromParent();
    }
    app::App* a = &app;
    host::TableView::DataSource source;
    // The source reads currAllItems at each call instead of keeping a copy, so reloadData is
    // enough to show a changed or sorted list.
    source.numberOfCells = [a](host::TableView&) { return itemRowCount(data17(*a).currAllItems.size()); };
    // The table counts rows from 0 and buildRow from 1.
    source.cellAtIndex = [a](host::TableView&, std::size_t index) { return buildRow(*a, index + 1); };
    const host::Size viewSize{kListWidthTiles * kItemTileSide, kListHeightTiles * kItemTileSide};
    auto list = ui::createListView(app, viewSize, host::ScrollDirection::Vertical, std::move(source),
                                   {kItemsPerRow * kItemTileSide, kItemTileSide});
    ui::addScrollIndicator(app, *list, {8, 30});
    panel->addChild(list);
    t.lvItems = list;
    const auto& store = ui::store(app);
    // The room is the sum of the two limits, or 0 without player info. The label counts entries
    // and not the pieces in each: 37 entries with limits of 40 and 10 read 37/50.
    long long room = 0;
    if (store.playerInfo) {
        room = static_cast<long long>(store.playerInfo->bagsLimit + store.playerInfo->bagsBuyLimit);
    }
    setText(t.lblCapacity, std::to_string(data17(app).allItems.size()) + "/" + std::to_string(room));
    showOrder(app);
    if (const auto& content = list->getContainer()) {
        // The content starts 100 units to the left and moves by the same distance, so it ends
        // exactly where the list view had put it. Taps on tiles are ignored until the closing
        // callback clears the flag.
        content->setPositionX(content->getPositionX() - kSlide);
        moduleState(app).sliding = true;
        content->runAction(host::Sequence::create(host::MoveBy::create(kSlideSeconds, {kSlide, 0}),
                                                  host::CallFunc::create([a] { moduleState(*a).sliding = false; })));
    }
}

// On every entry: the shared bars, bottom button 4 marked, the bottom menu held for 0.2 s.
void attachBars(app::App& app, host::Node& root)
{
    ui::addTopAndDownCCB(app, root);
    ui::RunButtonActCallBack(root, kBottomBarButton);
    ui::pauseBottomMenu(app, kBarGuardSeconds);
}

void closePopup(app::App& app)
{
    // The contents are cleared while the pop-up still exists, and only if a module has defined
    // that entry. With no pop-up open the rest of the function has no effect.
    if (const auto* clear = app.entries().find<shop::ClearPackContents>()) {
        (*clear)();
    }
    if (auto popup = moduleState(app).popup.lock()) {
        popup->removeFromParent(true);
    }
    moduleState(app).popup.reset();
}

void openPopup(app::App& app, int index)
{
    if (moduleState(app).sliding) {
        return;
    }
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& d = data17(app);
    auto root = table17(app).root.lock();
    // The index comes from a tile's tag and counts from 1: tag 3 picks element 2, while 0 or a
    // place beyond the list is refused.
    if (!root || index < 1 || static_cast<std::size_t>(index) > d.currAllItems.size()) {
        return;
    }
    // The item is copied, so it stays valid when a sale or a new order rearranges the list under
    // the open pop-up.
    d.currItemData = d.currAllItems[static_cast<std::size_t>(index - 1)];
    d.targetItem = data::getCommonItemDataWithUId(ui::repository(app), d.currItemData->UID,
                                                  ui::store(app).playerHoldItemInfo, ui::viewTrace(app));
    // The contents list reads the shop's module state; its buttons keep their own handlers.
    app.modules().exec("gui3105");
    // openOnePack sends this code later, when the pop-up's open button is tapped.
    app.state<app::Gui31Data>().TagitemCode = d.currItemData->Id;
    // Takes away a pop-up that is still open, so there is one at a time.
    closePopup(app);
    auto built = ui::readLayout(app, std::string(kItemInfoPopupLayout));
    if (!built) {
        return;
    }
    auto popup = built->root;
    moduleState(app).own.bind(*popup);
    popup->setPosition(0, 0);
    if (auto* layer = dynamic_cast<host::Layer*>(popup.get())) {
        // The function answers true to every touch, so the layer claims touches while the pop-up
        // is up.
        layer->enableTouch(kPopupPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    root->addChild(popup, kPopupDepth, kItemInfoPopupTag);
    moduleState(app).popup = popup;
    const auto mode = d.currItemData->Type == 5 ? Gui17Model::kItemList : Gui17Model::kNormal;
    app::callEntry<shop::Gui3105Init>(app, *popup, static_cast<int>(mode));
}

void openOnePack(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    closePopup(app);
    // Closing the pop-up does not reset the code, so it can still be read here. Without a code
    // nothing is sent.
    const auto& code = app.state<app::Gui31Data>().TagitemCode;
    if (code) {
        app::send(app, gear::OpenOnePack{*code});
    }
}

void onPackOpened(app::App& app, const data::WithStore<gear::OpenOnePackFields>& reply)
{
    if (const auto* clear = app.entries().find<shop::ClearPackContents>()) {
        (*clear)();
    }
    // The store is merged before the bonus check, so a reply without bonuses still updates the
    // held items.
    app::updateDataCache(app, reply.update);
    if (reply.fields.playerPackBonusInfo.empty()) {
        return;
    }
    // The award pop-up takes JSON records that carry just an id: bonuses a and b become two
    // objects in one array.
    nlohmann::json records = nlohmann::json::array();
    for (const auto& b : reply.fields.playerPackBonusInfo) {
        records.push_back({{"id", b.id}});
    }
    ui::showPopAwardByPackIds(app, records);
}

} // namespace

// Both orders run from high to low: 2 compares Type first and then Num, any other value Num first
// and then Type. Given Type 5 with Num 1 and Type 2 with Num 9, order 2 puts the first in front
// and order 1 the second. Items equal in both keep their relative places.
void sortItems(std::vector<data::ItemView>& items, int sortCdt)
{
    std::stable_sort(items.begin(), items.end(), [sortCdt](const data::ItemView& x, const data::ItemView& y) {
        if (sortCdt == 2) {
            return x.Type != y.Type ? x.Type > y.Type : x.Num > y.Num;
        }
        return x.Num != y.Num ? x.Num > y.Num : x.Type > y.Type;
    });
}

// Switches between 1 and 2: 1 gives 2, 2 gives 1, and a starting 0 gives 1.
int nextItemOrder(int sortCdt)
{
    return (sortCdt % 2) + 1;
}

// Rounds up, so one item more than a full row makes two rows, and no items make none.
std::size_t itemRowCount(std::size_t n)
{
    return (n + kItemsPerRow - 1) / kItemsPerRow;
}

std::vector<std::size_t> itemRow(std::size_t row, std::size_t n)
{
    std::vector<std::size_t> out;
    // Row 0 has to be caught here, since row - 1 would wrap round in unsigned arithmetic.
    if (row < 1) {
        return out;
    }
    // The places returned count from 0. If a row held 5, row 2 of 7 items would give 5 and 6; a
    // row past the end gives an empty result.
    for (std::size_t i = (row - 1) * kItemsPerRow; i < std::min(row * kItemsPerRow, n); ++i) {
        out.push_back(i);
    }
    return out;
}

// Null before the first build and once the list's scene is gone.
std::shared_ptr<host::TableView> oldItemList(app::App& app)
{
    return table17(app).lvItems.lock();
}

host::NodePtr oldItemPopup(app::App& app)
{
    return moduleState(app).popup.lock();
}

// Refreshes the existing list in place, so a sale does not set off the slide-in that buildGrid
// starts.
void gui17SellItemCallback(app::App& app)
{
    reloadItems(app);
    showOrder(app);
}

void gui17_init(app::App& app, host::Scene& scene)
{
    app::addPlistByName(app, kPartnerSheet);
    auto root = app::rootLayerOf(scene);
    if (!root) {
        traceStop(app, "gui17_init: cailiaoScene has no layout; stopped");
        return;
    }
    auto& t = table17(app);
    // Drops the nodes of an earlier opening before any new one is stored.
    t = Gui17Table{};
    t.root = root;
    moduleState(app).own.bind(*root);
    attachBars(app, *root);
    app::App* a = &app;
    root->setOnEnterCallback([a](host::Node& entered) { attachBars(*a, entered); });
    if (auto manager = host::layoutAnimationManager(*root)) {
        manager->runAnimationsForSequenceNamed("open");
    }
    // These have to be filled before buildGrid, which gives up without the panel and writes to
    // both labels.
    t.btnSort = app::layoutMember<host::Node>(app, *root, kItemSortButton);
    t.lblSortCdt = app::layoutMember<host::Node>(app, *root, kItemSortLabel);
    t.lblCapacity = app::layoutMember<host::Node>(app, *root, kItemCapacityLabel);
    t.pnlItems = app::layoutMember<host::Node>(app, *root, kItemPanel);
    // Another module may have redefined the callback since the last opening. Installing again puts
    // the hook back in front, or does nothing when it is still in the chain.
    moduleState(app).saleHook->install(app);
    // An empty store means the items must be requested, and the reply's handler builds the grid; a
    // filled one is used as it stands.
    if (ui::store(app).playerHoldItemInfo.empty()) {
        app::send(app, GetHeldItems{});
    } else {
        buildGrid(app);
    }
}

void gui17Module(app::App& app)
{
    app.modules().need({"item"});
    app.makeState<Gui17Data>();
    app.makeState<Gui17Table>();
    auto& m = app.makeState<Gui17ModuleState>();
    // The lambdas below keep this raw pointer, so the app must outlive the handlers and the hook.
    app::App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kOldItemBagSlot);
    fuc.ensureSlot(gear::kItemInfoSlot);
    fuc.on<GetHeldItems>([a](const data::StoreUpdate& update) {
        // The store has to be merged first, because buildGrid reads the items from it.
        app::updateDataCache(*a, update);
        buildGrid(*a);
    });
    // The reply of 29001 is this screen's, also for the current bag's open: it merges the store.
    fuc.on<gear::OpenOnePack>([a](const data::WithStore<gear::OpenOnePackFields>& r) { onPackOpened(*a, r); });
    m.own.set(std::string(kItemSortHandler), [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        auto& d = data17(*a);
        d.sortCdt = nextItemOrder(d.sortCdt);
        showOrder(*a);
    });
    m.own.set(std::string(kItemTileHandler), [a](host::Node& sender) { openPopup(*a, sender.getTag()); });
    m.own.set(std::string(kItemPopupCloseHandler), [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kCancelSound);
        closePopup(*a);
    });
    m.own.set(std::string(kItemPopupOpenHandler), [a](host::Node&) { openOnePack(*a); });
    // Comes after the last set, since it goes through the names collected so far.
    m.own.defineMissing(app);
    m.saleHook = std::make_unique<OpenScreenHook<SellItemCallback>>(
        [a] { return shownOnRunningScene(*a, table17(*a).root.lock()); },
        [a](const Unit&) { gui17SellItemCallback(*a); });
    m.saleHook->install(app);
}

} // namespace legacy
