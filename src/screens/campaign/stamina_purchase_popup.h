#pragma once
// `popBuyPowerDiamond`: the stamina purchase pop-up ("popBuyPower"). Offers the next step of the
// day's stamina ladder (the `Playerpower` rows from 1) with its price, the stamina it gives and the
// purchases left; buying sends `buyPower` (4009), answered in the home screen's slot.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "data/player_store.h"
#include "data/repository.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/campaign/fight_handover.h"

namespace app {
class App;
}

namespace campaign {

inline constexpr std::string_view kBuyPowerLayout = "popBuyPower";
// The tag of the open purchase pop-up (or its recharge offer) on the running scene.
inline constexpr int kBuyPowerPopupTag = 998;
inline constexpr std::string_view kRechargeLayout = "popSweepRecharge";
inline constexpr std::string_view kOfferLabel = "offerLabel";
inline constexpr std::string_view kCaptionLabel = "captionLabel";
inline constexpr std::string_view kNoteLabel = "noteLabel";
inline constexpr std::string_view kFirstButton = "firstButton";
inline constexpr std::string_view kSecondButton = "secondButton";
inline constexpr std::string_view kTextLabel = "textLabel";
inline constexpr std::string_view kBuyPowerMembers[] = {kOfferLabel, kCaptionLabel, kCountLabel,
                                                        kNoteLabel,  kFirstButton,  kSecondButton};
inline constexpr std::string_view kTwoButtonMembers[] = {kTextLabel, kFirstButton, kSecondButton};
inline constexpr int kLastStaminaStep = 24;

// The next step on offer, computed afresh at each opening, tap and reply.
struct StaminaOffer {
    long long allowance = 0; // ladder rows whose vipLimit the player's VIP level reaches
    long long bought = 0;
    long long remaining = 0; // may be 0 or below
    long long highest = 0;   // highest step bought today
    // The step on offer (highest + 1) with its row; nothing past the ladder.
    std::optional<long long> step;
    long long price = 0;
    long long power = 0;
};
StaminaOffer staminaOffer(const data::Repository& repo, const data::PlayerInfo& player,
                          const std::optional<std::vector<PowerPurchase>>& bought);
// The offer label: the question from the top bar, "体力不足，" in front from a stage screen.
std::string offerText(const StaminaOffer& offer, bool fromTopBar);

enum class BuyPowerDecision { AtCap, NoPurchaseLeft, NeedRecharge, Send };
BuyPowerDecision decideBuyPower(const StaminaOffer& offer, const data::PlayerInfo& player);

// The open pop-up's wording, kept so that a reply can render the offer again.
struct StaminaPopupState {
    bool fromTopBar = false;
};

// The purchase reply: merges it and renders the open pop-up's offer and count again.
void onBuyPower(app::App& app, const BuyPowerReply& reply);
// Today's purchases from a reply's `playerBuyPowerInfo` (the home screen's 4008 and 4009): the
// offer counts from them. A list that does not read leaves the purchases unknown.
void takePowerPurchases(app::App& app, const nlohmann::json& list);
void staminaPopupModule(app::App& app);

} // namespace campaign
