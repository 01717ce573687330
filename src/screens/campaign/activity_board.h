#pragma once
// The activity-mission board's rules (`missionActivityScene`): which rows show and in what order,
// a row's gate level and challenge pool, the tower floor, the purchase ladders and the purchase
// checks, and its two requests, `enterActivity` (47002) and `buyChapNum` (47005).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/player_store.h"
#include "data/repository.h"
#include "screens/campaign/elite_purchase.h"
#include "screens/campaign/fight_handover.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace campaign {

inline constexpr int kWorldBossRow = 15;
inline constexpr int kTowerRow = 16;
inline constexpr int kActivityRowOrder[] = {15, 16, 3, 2, 4, 8, 9, 10, 11, 1};

// The pool key of an activity type ("6", "3", "4", "5"); nothing for a type without one.
std::optional<std::string> activityChallengePool(int type);

// `filterMissionDatas`: type -> code -> the player's record.
using FilteredMissions = std::map<int, std::map<long long, ActivityRecord>>;
// Records whose code has no `Mission_activity` row are left out (and named in `skipped`).
FilteredMissions filterMissions(const std::vector<ActivityRecord>& records, const data::Repository& repo,
                                std::vector<long long>* skipped = nullptr);
// The row types shown, in the board's order: the world boss, the tower, then the held types.
std::vector<int> shownRows(const FilteredMissions& filtered);
// The smallest `lvlLimit` among a type's codes (9999 without any).
long long gateLevel(const FilteredMissions& filtered, int type, const data::Repository& repo);
// The floor the tower row shows.
long long towerFloor(const data::Repository& repo, long long layerNow);

// The purchase ladders are the elite purchase's (`buildPurchaseLadder` of elite_purchase.h).
using app::LadderStep;

enum class ChallengePurchase { PoolFull, TodayUsedUp, VipTooLow, Offer };
// The buy button (with the full-pool check) or the way in from entering (without it).
ChallengePurchase checkChallengePurchase(const data::MissionPool& pool, const std::vector<LadderStep>& ladder,
                                         long long vipLevel, bool fromBuyButton);

enum class ActivityEntry { StageUsedUp, NoChallenge, NoStamina, Enter };
ActivityEntry checkActivityEntry(const data::Record& row, const std::optional<ActivityRecord>& record,
                                 const data::MissionPool& pool, const data::PlayerInfo& player);

struct EnterActivityReply {
    static constexpr std::string_view kJsonName = "enterActivityReply";
    app::WaveRewards missionActivityBonusInfo;
    std::string missionFightKey;
    std::vector<SupportCandidate> missionFriendCardInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionActivityBonusInfo", s.missionActivityBonusInfo);
        v("missionFightKey", s.missionFightKey);
        v("missionFriendCardInfo", s.missionFriendCardInfo);
    }
};
struct EnterActivity {
    static constexpr app::RequestCode code{47, 2};
    using Reply = EnterActivityReply;
    long long missionCode = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Mission", "enterActivity", app::Params().number("missionCode", missionCode));
    }
};

struct BuyChapNumReply {
    data::StoreUpdate store;
    std::map<std::string, data::MissionPool> missionChapNum;
    static data::Result<BuyChapNumReply> fromJsonValue(const nlohmann::json& result, const std::string& path);
};
struct BuyChapNum {
    static constexpr app::RequestCode code{47, 5};
    using Reply = BuyChapNumReply;
    long long type = 0; // the pool's key as a number
    app::GameCall call() const
    {
        return app::GameCall::of("Mission", "buyChapNum", app::Params().number("type", type));
    }
};

inline constexpr std::string_view kBoardMoney = "moneyLabel";
inline constexpr std::string_view kBoardGold = "goldLabel";
inline constexpr std::string_view kBoardBack = "backButton";
// A script opens a row by its activity type ("activityRow16", the tower's), through the row's touch.
inline constexpr std::string_view kBoardRowMember = "activityRow";
inline constexpr std::string_view kBoardMembers[] = {kBoardMoney, kBoardGold, kBoardBack};
inline constexpr std::string_view kBoardRowMembers[] = {"rowBack", "rowTitle1",   "rowTitle2", "rowCount",
                                                        "rowLock", "rowLockMark", "buyButton"};
// The world-boss and tower panel: a caption, the drop strip and the button.
inline constexpr std::string_view kBoardPanelMembers[] = {"panelInfo", "panelDrops", "enterButton"};
// The activity panel: the stage details at the chosen difficulty.
inline constexpr std::string_view kActivityPanelMembers[] = {
    "panelDifficulty", "panelStamina", "panelCaption1", "panelRecommend", "panelCaption2", "panelAttr",
    "panelDrops",      "enterButton",  "diff1",         "diff2",          "diff3"};
inline constexpr std::string_view kBoardRowLayouts[] = {"misssionWorldBossBoard", "misssionTowerBoard",
                                                        "misssionActivityBoard"};
inline constexpr std::string_view kBoardPanelLayouts[] = {"misssionWorldBossBoardChild", "misssionActivityBoardChild"};
inline constexpr int kBoardListTag = 800;
inline constexpr int kChallengePopupTag = 211;

// Whether the world-boss row may open the fight: a boss at status 2, or an opening close.
bool worldBossOpenable(const std::vector<BossStatus>& bosses, bool aboutToOpen);

// `gui_mission_activity_init`: builds the board from the held activity records.
void gui_mission_activity_init(app::App& app, host::Scene& scene);

// The entry reply: the fight's rewards and key, the support candidates, then the support pick.
void onEnterActivity(app::App& app, const EnterActivityReply& reply);
void onBuyChapNum(app::App& app, const BuyChapNumReply& reply);
void activityBoardModule(app::App& app);

} // namespace campaign
