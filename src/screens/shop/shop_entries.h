#pragma once
// What the other screen areas use of the shop (module `gui31`), without its screen or state.

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/entry_points.h"
#include "app/request.h"
#include "data/market_records.h"
#include "host/engine/node.h"

namespace shop {

// `shopInfoHandle`: the market split of a `Market.getInfo` reply into the market lists (home's shop
// button answers 4032 with it).
struct ShopInfoHandle {
    static constexpr std::string_view name = "shopInfoHandle";
    static constexpr std::string_view module = "gui31";
    using Signature = void(const data::MarketInfoReply& reply);
};
// The recharge tab (`TTmenuhomepageSelector31_12` with neither tag nor button), which the top
// bar's gold button calls while the shop runs.
struct ShopRechargeTab {
    static constexpr std::string_view name = "TTmenuhomepageSelector31_12";
    static constexpr std::string_view module = "gui31";
    using Signature = void();
};

// The bag's card reveal after a piece compose (`guiPacketTable.cardshow`): while it is up, the
// unique id of the first card the compose added (`pieceTable[1].id`); nothing otherwise. The
// shop's card tap reads it; the bag defines it.
struct PacketCardShow {
    static constexpr std::string_view name = "guiPacketTable.cardshow";
    static constexpr std::string_view module = "gui_packet";
    using Signature = std::optional<long long>();
};

// `getcardNum` of `gui31Table`, the single-card reveal's step: 0 while it plays, 10 once its
// button bar shows, when the card tap acts. The bag's compose reveal sets it as the draws do.
struct DrawRevealStep {
    static constexpr std::string_view name = "gui31Table.getcardNum";
    static constexpr std::string_view module = "gui31";
    using Signature = void(int step);
};
// Fills the single-card poster (layout "wanted_icon_sub2") with the `Card` row of `cardCode` as
// the single draw does: the name, the element timeline, the picture and its additive glow, and the
// element icon. The bag's compose reveal uses it.
struct FillCardPoster {
    static constexpr std::string_view name = "posterFill";
    static constexpr std::string_view module = "gui31";
    using Signature = void(host::Node& poster, long long cardCode);
};
// Closes the bag's compose reveal; the shop's card tap calls it while `cardshow` is set.
struct PacketRevealClose {
    static constexpr std::string_view name = "guiPacketTable.revealLayer";
    static constexpr std::string_view module = "gui_packet";
    using Signature = void();
};
// Empties `itemPackData` of `gui3105Data`, the rows of the pack-contents pop-up.
struct ClearPackContents {
    static constexpr std::string_view name = "gui3105Data.itemPackData";
    static constexpr std::string_view module = "gui3105";
    using Signature = void();
};
// `gui3105_init(mode)` on a pop-up of the layout "Gui31.5" that another screen laid over itself:
// 4 (`kItemList`, a pack from an item list) or 0 (`kNormal`, one item), for the item code in
// `TagitemCode` of `gui31Data`. The old item bag uses it.
struct Gui3105Init {
    static constexpr std::string_view name = "gui3105_init";
    static constexpr std::string_view module = "gui3105";
    using Signature = void(host::Node& popup, int mode);
};
// The secret shop over home (module `gui_randomshop`): home's 4045 reply opens it (or redraws it when
// shown), the 4046 reply redraws it, and the 4047 reply closes its goods pop-up, redraws it and shows
// what the purchase gave (the reply's packs, else the goods bought).
struct AddRandomShopScene {
    static constexpr std::string_view name = "addRandomShopScene";
    static constexpr std::string_view module = "gui_randomshop";
    using Signature = void();
};
struct RandomShopInit {
    static constexpr std::string_view name = "RandomShop_Init";
    static constexpr std::string_view module = "gui_randomshop";
    using Signature = void();
};
struct RandomShopBought {
    static constexpr std::string_view name = "RandomShopTable.goodsCCB";
    static constexpr std::string_view module = "gui_randomshop";
    using Signature = void(const nlohmann::json& packs);
};

// The seven-day goals pop-up (module `gui38`) over the running scene: home's reply 4096 stores the
// progress and the day-reward records and opens it.
struct Gui38Init {
    static constexpr std::string_view name = "gui38_init";
    static constexpr std::string_view module = "gui38";
    using Signature = void();
};

// The secret market's refresh and purchase, with the code of the screen that sends them (home's
// slot 4 for the secret shop, 46 for the honour shop): the market type goes out as a number.
template <int Slot, int Number>
struct SecretRefreshRequest {
    static constexpr app::RequestCode code{Slot, Number};
    using Reply = data::SecretRefreshReply;
    long long costType = 2; // 2 gold, 4 one refresh ticket
    long long type = 1;
    app::GameCall call() const
    {
        return app::GameCall::of("Market", "refreshSecret",
                                 app::Params().number("costType", costType).number("type", type));
    }
};
template <int Slot, int Number>
struct SecretBuyRequest {
    static constexpr app::RequestCode code{Slot, Number};
    using Reply = data::SecretBuyReply;
    long long goods = 0; // the entry's `id`
    long long type = 1;
    app::GameCall call() const
    {
        return app::GameCall::of("Market", "buySecret", app::Params().number("code", goods).number("type", type));
    }
};
using RefreshSecret = SecretRefreshRequest<4, 46>;
using BuySecret = SecretBuyRequest<4, 47>;

// The three bags one `Player.buyLimit` widens, by its `type`, and the gold each expansion costs;
// the bag screen buys room the same way.
enum class BagKind : long long { Cards = 1, Items = 2, Equipment = 3 };
inline constexpr long long kBagExpansionGold = 50;

} // namespace shop
