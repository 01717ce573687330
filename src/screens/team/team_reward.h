#pragma once
// The team battle's reward screen (module `multiModelReward`, scene `multiModelRewardScene`, slot
// 53): the coins and the experience of the won battle count up, then up to six reward icons
// show; the return fetches the player anew (53001) and goes home.

#include <optional>
#include <string_view>

#include "app/request.h"
#include "data/player_store.h"
#include "host/engine/scheduler.h"
#include "screens/team/team_rules.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace team {

inline constexpr int kRewardSlot = 53;
inline constexpr std::size_t kRewardSlots = 6;

// Layout "MultiModel_reward".
inline constexpr std::string_view kCoinLabel = "coinLabel";
inline constexpr std::string_view kExpLabel = "expLabel";
inline constexpr std::string_view kRewardIcon[] = {"rewardIcon1", "rewardIcon2", "rewardIcon3",
                                                   "rewardIcon4", "rewardIcon5", "rewardIcon6"};
inline constexpr std::string_view kRewardMembers[] = {kCoinLabel,    kExpLabel,     "rewardIcon1", "rewardIcon2",
                                                      "rewardIcon3", "rewardIcon4", "rewardIcon5", "rewardIcon6"};
inline constexpr const char* kRewardReturnHandler = "menuhomepageSelector07_15";
// The tag of an icon's two-line label beside it.
inline constexpr int kRewardLabelTag = 7;

struct RewardGetInfo {
    static constexpr app::RequestCode code{kRewardSlot, 1};
    using Reply = data::StoreUpdate;
    app::GameCall call() const { return app::GameCall::of("Player", "getInfo"); }
};

// The screen's values, set anew at each opening.
struct RewardScreenState {
    RewardSummary summary;
    long long coinCounter = 0;
    long long expCounter = 0;
    std::optional<host::TimerId> coinTimer;
    std::optional<host::TimerId> expTimer;
    bool iconsShown = false;
};
RewardScreenState& rewardScreen(app::App& app);

void multiModelRewardModule(app::App& app);
void multiModelReward_Init(app::App& app, host::Scene& scene);
// The return action: the sound and 53001.
void rewardReturn(app::App& app);

} // namespace team
