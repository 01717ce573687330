#pragma once
// The records of the home hub's replies that carry more than a store part. The mission replies are
// the campaign's own records (one record per server call).

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "screens/campaign/fight_handover.h"

namespace home {

// "Player.buyPowerInfo" (4008): today's stamina purchases, which the purchase pop-up counts.
struct PowerPurchasesReply {
    static constexpr std::string_view kJsonName = "buyPowerInfo";
    std::optional<std::vector<campaign::PowerPurchase>> playerBuyPowerInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerBuyPowerInfo", s.playerBuyPowerInfo);
    }
};

// "Boss.status" (4077): whether a world boss runs now (status 2).
struct BossStatusReply {
    static constexpr std::string_view kJsonName = "bossStatus";
    std::optional<std::vector<campaign::BossStatus>> bossStatus;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("bossStatus", s.bossStatus);
    }
};

} // namespace home
