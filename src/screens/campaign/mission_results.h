#pragma once
// The mission result screens: the result screen (`overScene`, "GUI07", `gui07_init`) with its
// stars, counters, exp bar and drops; the friend offer (`overfriendScene`, "GUI07.3",
// `gui07003_init`) with the friend list (26002) and request (26001); and the reward screen
// (`rewardScene`, "GUI07.1", `gui0701_init`). Each can be entered from the fight's hand-over
// state alone, as the battle's result reply leaves it.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/friend_record.h"
#include "data/player_store.h"
#include "data/repository.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/campaign/fight_handover.h"
#include "screens/campaign/campaign_state.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace campaign {

inline constexpr std::string_view kResultName = "dgName";
inline constexpr std::string_view kResultSubName = "xgName";
inline constexpr std::string_view kResultMoney = "getMoneyNum";
inline constexpr std::string_view kResultExp = "getExpNum";
inline constexpr std::string_view kResultLevel = "levelLabel";
inline constexpr std::string_view kResultExpBar = "expBar";
inline constexpr std::string_view kResultHint = "starHint";
inline constexpr std::string_view kResultContinue = "continueButton";
inline constexpr std::string_view kResultMembers[] = {
    kResultName, kResultSubName, kResultMoney, kResultExp, kResultLevel, kResultExpBar, kResultHint, kResultContinue,
    "star1",     "star2",        "star3",      "drop1",    "drop2",      "drop3",       "drop4",     "drop5",
    "item1",     "item2",        "item3",      "item4",    "item5",      "item6"};
inline constexpr std::string_view kOfferPoints = "pointsLabel";
inline constexpr std::string_view kOfferName = "nameLabel";
inline constexpr std::string_view kOfferLevel = "levelLabel";
inline constexpr std::string_view kOfferFrame = "cardFrame";
inline constexpr std::string_view kOfferSend = "sendButton";
inline constexpr std::string_view kOfferSkip = "skipButton";
inline constexpr std::string_view kOfferMembers[] = {kOfferPoints, kOfferName, kOfferLevel,
                                                     kOfferFrame,  kOfferSend, kOfferSkip};
inline constexpr std::string_view kRewardContinue = "continueButton";
inline constexpr std::string_view kRewardMembers[] = {kRewardContinue};
// The buttons' handler names: the result's continue, the friend offer's send and skip, the
// reward screen's continue.
inline constexpr const char* kResultContinueHandler = "TTmenuhomepageSelector07_033";
inline constexpr const char* kOfferSendHandler = "TTmenuhomepageSelector11_017";
inline constexpr const char* kOfferSkipHandler = "TTmenuhomepageSelector07_017";
inline constexpr const char* kRewardContinueHandler = "TTmenuhomepageSelector07_032";
inline constexpr std::string_view kStarLayout = "Finish_ratestar";

// One star place: when it plays and which timeline ("1".."3" won, "4" not won).
struct StarShow {
    double delay = 0;
    std::string timeline;
};
std::array<StarShow, 3> starShows(int combatStar);

// Per frame, a counter adds its step without passing the total.
long long counterStep(long long total, long long divisor);
long long nextCounterValue(long long value, long long step, long long total);

// What the counters run up to (ten times the stage's base after a ten-times sweep).
struct ResultTotals {
    long long money = 0;
    long long exp = 0;
};
ResultTotals resultTotals(const app::Gui06Table& tally, const app::CampaignGlobals& g, const data::Repository& repo);

// The exp bar's sequence: fill segments (percent) with a pause after each full bar.
struct BarSegment {
    double from = 0;
    double to = 0;
    double seconds = 0;
    double pauseAfter = 0;
};
// From fill a (before) to b (after) with n levels gained; the fills together last 1 s.
std::vector<BarSegment> expBarSegments(double a, double b, long long n);
// A fill in percent of a level's `levelMaxExp`; a level without a positive maximum (the top
// level, a missing row) counts as full.
double levelFill(const data::Repository& repo, long long level, long long exp);

// When drop i (from 1) arrives and opens, counted from the first arrival and the last one.
double dropDelay(std::size_t i);

// Where the result screen's continue button leads.
enum class ResultNext { LevelUp, ActivityBoard, EliteMap, WorldMap, StageList };
ResultNext resultNext(const app::CampaignGlobals& g, const data::Win01bData& store, const CampaignProgress& progress);
// The same road without the level-up screen (the level-up screen's continue).
ResultNext backToMissions(const app::CampaignGlobals& g, const data::Win01bData& store);
// Switches to the screen of a road ("combatBack" for the stage list, the elite page of the map).
void goTo(app::App& app, ResultNext next);

// Which screen the fight's reply opens first.
enum class FirstResultScreen { Reward, FriendOffer, Result };
// From the support candidates of the campaign's progress and the pick.
FirstResultScreen firstResultScreen(const CampaignProgress& progress, const SupportPick& pick);

// The friend list (with the store's changes) and the friend request of the offer; the offer counts
// the friends.
using FriendListReply = data::WithStore<data::FriendList>;
struct GetFriendList {
    static constexpr app::RequestCode code{26, 2};
    using Reply = FriendListReply;
    app::GameCall call() const { return app::GameCall::of("Friend", "friendList"); }
};
// Error 3002 (already friends) is no failure to the player: the offer goes on as on success,
// without a tip.
inline constexpr long long kErrorAlreadyFriends = 3002;
struct SendFriendRequest {
    static constexpr app::RequestCode code{26, 1};
    using Reply = data::StoreUpdate;
    static constexpr long long kErrorsWithoutTip[] = {kErrorAlreadyFriends};
    std::string friendName; // a player's name: written and escaped by the request builder
    app::GameCall call() const
    {
        return app::GameCall::of("Friend", "request", app::Params().text("friendName", friendName));
    }
};

// The friends of the last friend result, for its friend offer.
struct ResultRoad {
    std::vector<data::FriendRecord> playerHoldFriendInfo;
};

void gui07_init(app::App& app, host::Scene& scene);
void gui07003_init(app::App& app, host::Scene& scene);
void gui0701_init(app::App& app, host::Scene& scene);
// `outPage`: shows the closing controls; harmless twice.
void outPage(app::App& app);
void gui07Module(app::App& app);
void gui0701Module(app::App& app);

} // namespace campaign
