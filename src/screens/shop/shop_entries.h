#pragma once
// What the other screen areas use of the shop (module `gui31`), without its screen or state.

#include <optional>
#include <string_view>

#include "app/entry_points.h"
#include "data/market_records.h"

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

// The three bags one `Player.buyLimit` widens, by its `type`, and the gold each expansion costs;
// the bag screen buys room the same way.
enum class BagKind : long long { Cards = 1, Items = 2, Equipment = 3 };
inline constexpr long long kBagExpansionGold = 50;

} // namespace shop
