#pragma once
// `gui17`: the old item bag on `cailiaoScene` (layout "Gui17", slot 44, tiles "Gui17.1"): every
// held item as a grid of five tiles a row, sorted by count or by type, the bag's fill against its
// room, an item's information pop-up ("Gui31.5", filled by the shop's contents list) and one pack
// opened from it. Nothing in the game switches to the scene.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "data/item_view.h"
#include "data/player_store.h"
#include "host/engine/node.h"

namespace app {
class App;
}
namespace host {
class Scene;
class TableView;
} // namespace host

namespace legacy {

inline constexpr std::string_view kOldItemBagModule = "gui17";
inline constexpr std::string_view kOldItemBagScene = "cailiaoScene";
inline constexpr std::string_view kOldItemTileLayout = "Gui17.1";
inline constexpr std::string_view kItemInfoPopupLayout = "Gui31.5";
inline constexpr int kOldItemBagSlot = 44;
inline constexpr int kItemInfoPopupTag = 908;
inline constexpr std::size_t kItemsPerRow = 5;
inline constexpr double kItemTileSide = 62;

// Members of "Gui17" and "Gui17.1".
inline constexpr std::string_view kItemSortButton = "btnSort";
inline constexpr std::string_view kItemSortLabel = "lblSortCdt";
inline constexpr std::string_view kItemCapacityLabel = "lblCapacity";
inline constexpr std::string_view kItemPanel = "pnlItems";
inline constexpr std::string_view kOldItemBagMembers[] = {kItemSortButton, kItemSortLabel, kItemCapacityLabel,
                                                          kItemPanel};
inline constexpr std::string_view kItemTileIcon = "imgIcon";
inline constexpr std::string_view kItemTileFrame = "imgFrame";
inline constexpr std::string_view kItemTileCount = "lblNum";
inline constexpr std::string_view kItemTileButton = "btnItem";
inline constexpr std::string_view kOldItemTileMembers[] = {kItemTileIcon, kItemTileFrame, kItemTileCount,
                                                           kItemTileButton};

// The names this screen binds with its own functions.
inline constexpr std::string_view kItemSortHandler = "TTmenuhomepageSelector17_10";
inline constexpr std::string_view kItemTileHandler = "TTmenuhomepageSelector17_11";
inline constexpr std::string_view kItemPopupCloseHandler = "TTmenuhomepageSelector17_31";
inline constexpr std::string_view kItemPopupOpenHandler = "TTmenuhomepageSelector17_32";
inline constexpr std::string_view kOldItemBagHandlers[] = {kItemSortHandler};
inline constexpr std::string_view kOldItemTileHandlers[] = {kItemTileHandler};

// `gui17Model`.
enum class Gui17Model : int {
    kNormal = 0,
    kLevelUpItemSelect = 1,
    kLevelUpMaterialsSelect = 2,
    kAdvanceMaterialsSelect = 3,
    kItemList = 4,
};

// 44001: the held items, merged into the store.
struct GetHeldItems {
    static constexpr app::RequestCode code{kOldItemBagSlot, 1};
    using Reply = data::StoreUpdate;
    app::GameCall call() const { return app::GameCall::of("Player", "getItemInfo"); }
};

// `gui17Data`.
struct Gui17Data {
    int sortCdt = 1;
    std::vector<data::ItemView> allItems;
    std::vector<data::ItemView> currAllItems;
    std::optional<data::ItemView> currItemData;
    std::optional<data::ItemView> targetItem;
};

// `gui17Table`.
struct Gui17Table {
    host::WeakNodePtr root;
    host::WeakNodePtr btnSort;
    host::WeakNodePtr lblSortCdt;
    host::WeakNodePtr lblCapacity;
    host::WeakNodePtr pnlItems;
    std::weak_ptr<host::TableView> lvItems;
};

// The two orders, both descending: 1 by count, then type; 2 by type, then count. Items equal in
// both keys keep their order.
void sortItems(std::vector<data::ItemView>& items, int sortCdt);
// The next order of the sort button: 1, 2, 1, ...
int nextItemOrder(int sortCdt);
// The rows of n items, five a row, and the places (from 0) of row r's items (r from 1).
std::size_t itemRowCount(std::size_t n);
std::vector<std::size_t> itemRow(std::size_t row, std::size_t n);

void gui17Module(app::App& app);
// The registry's init of `cailiaoScene`.
void gui17_init(app::App& app, host::Scene& scene);
// `sellItemCallback`: the grid reloaded from the store after a sale (the room label stays).
void gui17SellItemCallback(app::App& app);
// The list view while the screen is built, and the information pop-up while it is up.
std::shared_ptr<host::TableView> oldItemList(app::App& app);
host::NodePtr oldItemPopup(app::App& app);

} // namespace legacy
