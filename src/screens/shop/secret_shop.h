#pragma once
// The secret shop (module `gui_randomshop`): the overlay "Gui32.9" over the home scene (tag 666)
// selling the goods of the secret market's tiers "1" to "3", with its goods pop-up "Gui32.95".
// Home's replies 4045 to 4047 open, redraw and close it through the shop's entries.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "screens/shop/secret_goods_view.h"

namespace app {
class App;
}

namespace shop {

inline constexpr std::string_view kSecretShopLayout = "Gui32.9";
inline constexpr std::string_view kSecretGoodsLayout = "Gui32.95";
inline constexpr int kSecretShopTag = 666;
inline constexpr int kSecretShopPriority = -129;
inline constexpr int kSecretMenuPriority = -130;
inline constexpr int kSecretCloseMenuPriority = -131;
inline constexpr int kSecretGoodsPriority = -131;
inline constexpr int kSecretGoodsMenuPriority = -132;
inline constexpr int kSecretSlots = 6;

// "Gui32.9".
inline constexpr std::array<std::string_view, kSecretSlots> kSecretSlotNodes = {
    "goodsSlot1", "goodsSlot2", "goodsSlot3", "goodsSlot4", "goodsSlot5", "goodsSlot6"};
inline constexpr std::string_view kSecretGoodsMenu = "goodsMenu";     // tag 80, the slots' buttons tagged 1 to 6
inline constexpr std::string_view kSecretRefreshMenu = "refreshMenu"; // tag 82
inline constexpr std::string_view kSecretCloseMenu = "closeMenu";     // tag 8
inline constexpr std::string_view kSecretTabMenu = "tabMenu";         // tabs tagged 1 to 3
inline constexpr std::string_view kSecretCountdown = "countdown";
inline constexpr std::string_view kSecretRefreshPrice = "refreshPrice";
inline constexpr std::string_view kSecretCaption = "refreshCaption";
inline constexpr std::array<std::string_view, 4> kSecretPurse = {"purseGold", "purseMoney", "purseSoul", "purseTicket"};
inline constexpr std::string_view kSecretShopMembers[] = {
    kSecretSlotNodes[0], kSecretSlotNodes[1], kSecretSlotNodes[2], kSecretSlotNodes[3], kSecretSlotNodes[4],
    kSecretSlotNodes[5], kSecretGoodsMenu,    kSecretRefreshMenu,  kSecretCloseMenu,    kSecretTabMenu,
    kSecretCountdown,    kSecretRefreshPrice, kSecretCaption,      kSecretPurse[0],     kSecretPurse[1],
    kSecretPurse[2],     kSecretPurse[3]};

// `RandomShopTable`, with `ItemCode` (the pop-up's slot, 1-based) and the module's timers.
struct RandomShopTable {
    std::string markType = "1";
    bool refreshItem = false;
    long long CardPieceNum = 0;
    host::WeakNodePtr RandomShopCCB;
    host::WeakNodePtr goodsCCB;
    int ItemCode = 0;
    std::optional<host::TimerId> countdown;
    RestockGuard restock;
};

void guiRandomShopModule(app::App& app);

// What the overlay shows, for tests: whether it is up, and slot k's goods button (1-based).
bool secretShopShown(app::App& app);

} // namespace shop
