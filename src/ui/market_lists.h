#pragma once
// The market's lists as the shop's split of `Market.getInfo` leaves them (`win01bData`'s
// `NormalmarketInfo`, `VipmarketInfo` and `VipMarkTable`): one set for the shop, home's VIP button
// and the VIP screen. The home module builds it.

#include <optional>
#include <vector>

#include "data/market_records.h"

namespace ui {

struct MarketLists {
    std::optional<std::vector<data::MarketRow>> NormalmarketInfo; // none until a market reply
    std::vector<data::MarketRow> VipmarketInfo;                   // what the VIP tab lists
    std::vector<data::MarketRow> VipMarkTable;                    // every VIP gift pack, by item code
};

} // namespace ui
