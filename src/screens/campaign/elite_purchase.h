#pragma once
// The elite challenge purchase: the price ladder of the daily purchases (`purchaseLadder` of the
// elite pool), the count box's buy button, the confirmation pop-up and request 31011.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/mission_records.h"
#include "data/repository.h"
#include "host/engine/node.h"
#include "screens/campaign/campaign_entries.h"

namespace app {

class App;

inline constexpr int kMaxHeldChallenges = 5;
inline constexpr const char* kElitePoolKey = "2";
inline constexpr const char* kEliteBuyHandler = "buyMissionEssenceChallengeNum";
inline constexpr const char* kPurchaseLayout = "popSweepCost";
inline constexpr int kPurchasePriority = -132;

// `buildEliteLadder`: the ladder of type 2 (`buildPurchaseLadder` is in campaign_entries.h).
inline std::vector<LadderStep> buildEliteLadder(const data::Repository& repo)
{
    return buildPurchaseLadder(repo, 2);
}

// Why the count box's buy button refuses: the `gui_mission_activity` entry of its tip (17 five or
// more held, 12 the day's purchases used up, 13 VIP too low); nothing when the pop-up may open.
std::optional<int> eliteBuyRefusal(const data::MissionPool& pool, const std::vector<LadderStep>& ladder,
                                   long long vipLevel);
// The same check from the fight and sweep buttons on an empty pool: 15 used up, 16 VIP too low.
std::optional<int> emptyPoolRefusal(const data::MissionPool& pool, const std::vector<LadderStep>& ladder,
                                    long long vipLevel);
// The next purchase's step, or nothing when the day's are used up.
std::optional<LadderStep> nextStep(const data::MissionPool& pool, const std::vector<LadderStep>& ladder);

// The run's ladder, rebuilt at every entry of the map.
struct ElitePurchaseState {
    std::vector<LadderStep> purchaseLadder;
    host::WeakNodePtr popup;
};

struct ChapNumReply {
    static constexpr std::string_view kJsonName = "buyChapNum";
    std::map<std::string, data::MissionPool> missionChapNum;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionChapNum", s.missionChapNum);
    }
};
struct BuyChapNum {
    static constexpr RequestCode code{31, 11};
    using Reply = ChapNumReply;
    long long type = 2;
    GameCall call() const { return GameCall::of("Mission", "buyChapNum", Params().number("type", type)); }
};

// The elite pool of the store (an empty one when the server sent none).
data::MissionPool elitePool(App& app);
// `popEliteCountPurchase`: the confirmation pop-up on the map's root layer.
void popEliteCountPurchase(App& app, int tag);
// Writes the available count into the box's label.
void showEliteCount(App& app);

void elitePurchaseModule(App& app);

} // namespace app
