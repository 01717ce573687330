#pragma once
// The honour shop (module `gui3703`) on `honourShopScene` ("Gui37.3", slot 46): the arena's shop of
// the secret market's type "4", paid with honour, with its goods pop-up "Gui37.35", two refreshes,
// the restock countdown, the line-up power panel and the way back to the arena.

#include <array>
#include <optional>
#include <string_view>

#include "app/request.h"
#include "data/market_records.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "screens/shop/secret_goods_view.h"
#include "screens/shop/shop_entries.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace shop {

inline constexpr int kHonourSlot = 46;
inline constexpr std::string_view kHonourGoodsLayout = "Gui37.35";
inline constexpr int kHonourSlots = 6;
inline constexpr int kHonourPopupTag = 50;

// "Gui37.3".
inline constexpr std::array<std::string_view, kHonourSlots> kHonourSlotNodes = {
    "honourSlot1", "honourSlot2", "honourSlot3", "honourSlot4", "honourSlot5", "honourSlot6"};
inline constexpr std::string_view kHonourGoodsMenu = "honourGoodsMenu";
inline constexpr std::string_view kHonourTitle = "honourTitle";
inline constexpr std::string_view kHonourCountdown = "honourCountdown";
inline constexpr std::string_view kHonourRefreshPrice = "honourRefreshPrice";
inline constexpr std::string_view kHonourCaption = "honourCaption";
inline constexpr std::string_view kHonourHolder = "honourHolder";
inline constexpr std::string_view kHonourGold = "honourGold";
inline constexpr std::string_view kHonourPowerHolder = "honourPowerHolder";
inline constexpr std::string_view kHonourPowerReference = "honourPowerReference";
inline constexpr std::string_view kHonourTopNode = "honourTopNode";
inline constexpr std::string_view kHonourSceneMembers[] = {
    kHonourSlotNodes[0], kHonourSlotNodes[1], kHonourSlotNodes[2],   kHonourSlotNodes[3],
    kHonourSlotNodes[4], kHonourSlotNodes[5], kHonourGoodsMenu,      kHonourTitle,
    kHonourCountdown,    kHonourRefreshPrice, kHonourCaption,        kHonourHolder,
    kHonourGold,         kHonourPowerHolder,  kHonourPowerReference, kHonourTopNode};

// Its requests, all of market type 4.
struct HonourRestock {
    static constexpr app::RequestCode code{kHonourSlot, 20};
    using Reply = data::SecretRefreshReply;
    app::GameCall call() const { return app::GameCall::of("Market", "getSecretInfo"); }
};
using HonourRefresh = SecretRefreshRequest<kHonourSlot, 21>;
using HonourBuy = SecretBuyRequest<kHonourSlot, 22>;

// `gui3703Table`, with the pop-up's slot (1-based) and the countdown.
struct Gui3703Table {
    bool refreshItem = false;
    long long CardPieceNum = 0;
    host::WeakNodePtr root;
    host::WeakNodePtr topNode;
    host::WeakNodePtr honourTTF;
    host::WeakNodePtr popup;
    int slot = 0;
    std::optional<host::TimerId> countdown;
    RestockGuard restock;
};

void gui3703_Init(app::App& app, host::Scene& scene);
void gui3703Module(app::App& app);

} // namespace shop
