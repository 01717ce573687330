#pragma once
// `popLimitPacketDiamond`: the card capacity pop-up ("popLimitPacket"), opened instead of going on
// when the card bag is full. Feeds cards in the level-up list, buys capacity (`buyLimit`, 4101,
// answered in the home screen's slot) or opens the bag.

#include <string>
#include <string_view>

#include "app/request.h"
#include "data/player_store.h"
#include "host/engine/node.h"

namespace app {
class App;
}

namespace campaign {

inline constexpr std::string_view kLimitPacketLayout = "popLimitPacket";
inline constexpr std::string_view kSweepCostLayout = "popSweepCost";
inline constexpr std::string_view kLimitTitle = "titleLabel";
inline constexpr std::string_view kLimitSubtitle = "subtitleLabel";
inline constexpr std::string_view kLimitCount = "countLabel";
inline constexpr std::string_view kLimitFeed = "feedButton";
inline constexpr std::string_view kLimitBuy = "buyButton";
inline constexpr std::string_view kLimitClose = "closeButton";
inline constexpr std::string_view kLimitBag = "bagButton";
inline constexpr std::string_view kLimitPacketMembers[] = {kLimitTitle, kLimitSubtitle, kLimitCount, kLimitFeed,
                                                           kLimitBuy,   kLimitClose,    kLimitBag};
inline constexpr long long kCapacityPurchaseGold = 50;
inline constexpr long long kCapacityCeiling = 300;

// "（" held "/" capacity "）".
std::string capacityText(const data::Win01bData& store);

enum class CapacityDecision { NeedRecharge, AtCeiling, Send };
CapacityDecision decideCapacityPurchase(const data::PlayerInfo& player);

struct BuyLimit {
    static constexpr app::RequestCode code{4, 101};
    using Reply = data::StoreUpdate;
    app::GameCall call() const { return app::GameCall::of("Player", "buyLimit", app::Params().number("type", 1LL)); }
};

// The open pop-up's count label, kept for the purchase reply.
struct CardCapacityState {
    host::WeakNodePtr countLabel;
};

void popLimitPacketDiamond(app::App& app);
void cardCapacityModule(app::App& app);

} // namespace campaign
