#pragma once
// `win07n`: the batch swallow screen, built from our layout "GUIWindow07N", kept under
// `batchSwallowScene` and pushed over the running scene. Nothing in the game calls `win07n_init`.
// It asks for five trial swallows of the cost card by the main card, shows each trial's
// inheritance rate and the best, and saves the outcome, after which the swallow screen is opened
// anew for the main card.

#include <array>
#include <string_view>
#include <vector>

#include "legacy/net/card_callbacks.h"
#include "legacy/screens/old_swallow.h"

namespace app {
class App;
}

namespace legacy {

inline constexpr std::string_view kBatchSwallowModule = "win07n";
inline constexpr std::string_view kBatchSwallowSceneKey = "batchSwallowScene";
inline constexpr std::string_view kBatchSwallowLayout = "GUIWindow07N";
inline constexpr std::string_view kBatchSwallowMembers[] = {
    "lblHaveMoney",   "lblHaveGold",       "lblSwallowPerNum",   "imgName",
    "imgAvatar",      "imgAvatarCostCard", "imgQualityCostCard", "imgLvLabel",
    "lblLevelPerNum", "lblRateRange",      "lblCostGold",        "lblTips",
    "pnlInit",        "pnlResult",         "pnlHandle",          "lblRates",
    "lblHighRate"};
inline constexpr std::string_view kBatchSwallowHandlers[] = {"menuhomepageSelector07_100", "menuhomepageSelector07_102",
                                                             "menuhomepageSelector07_105", "popopWinButtonClick"};
inline constexpr int kBatchSwallowTrials = 5;

// A trial's rate in whole percent, rounded down: (trial HP - main card's inherited HP) / cost
// card's inherited HP x 100; 0 when the cost card has none (no division by zero).
int batchSwallowRate(double trialHp, double mainHp, double costHp);
// The best of the rates, or 0 when none is above 0.
int bestSwallowRate(const std::array<int, kBatchSwallowTrials>& rates);

struct Win07nData {
    double costGold = 0;
    double haveGold = 150;
    double haveMoney = 100;
    bool isMaxLv = false;
    int maxSwallowCount = 5;
    std::array<int, kBatchSwallowTrials> rates{};
    SwallowCard currCard;
    SwallowCard costCard; // UID 0: none
};

void win07nModule(app::App& app);
Win07nData& win07nData(app::App& app);
// `win07n_init`: without the legacy client object it stops at reading the money.
void win07n_init(app::App& app, long long mainUid, long long costUid);

void batchSwallowTap(app::App& app);  // `menuhomepageSelector07_105`
void batchSwallowSave(app::App& app); // `menuhomepageSelector07_100`
// `swallowInfoCardCallback` of this screen.
void swallowInfoAnswer(app::App& app, double cardId, int count, const std::vector<XiLianRow>& trials);

} // namespace legacy
