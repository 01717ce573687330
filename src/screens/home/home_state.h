#pragma once
// The home hub's run-long records and the rules it computes without touching the screen: the
// home table `win02aTable`, the hub's own state and globals, the replies it keeps, the power
// figure, the purchases left, the ticker's next line, the evolvable line-up cards, the badges of
// the prompt reply and the back rule.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/market_records.h"
#include "data/player_store_records.h"
#include "screens/home/home_entries.h"
#include "screens/arena/arena_entries.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "screens/cards/cards_entries.h"
#include "screens/social/social_entries.h"

namespace data {
class Repository;
struct Win01bData;
} // namespace data
namespace campaign {
struct PowerPurchase;
} // namespace campaign

namespace home {

inline constexpr int kLineupSlots = 4;

// One entry of `hasAdcanceCardList`.
struct EvolvableCard {
    long long id = 0;
    long long cardCode = 0;
    bool operator==(const EvolvableCard&) const = default;
};

// `win02aTable`: the home state many screens read and write. The bars, their tap guard and the
// ticker and notice lists are SharedBarsState (ui/shared_bars.h), the fields of those names.
struct Win02aTable {
    int index = 1;   // current line-up 1..5, "a".."e"
    int selFlag = 1; // front slot remembered when a card's details opened
    std::array<std::optional<long long>, kLineupSlots> UID{};
    std::array<std::optional<int>, kLineupSlots> PassSkill{};
    std::array<double, kLineupSlots> HpNUM{};
    std::array<double, kLineupSlots> AttackNUM{};
    std::array<double, kLineupSlots> SpeedNUM{};
    long long lastPower = -1;
    bool BuyGold_Flag = false;
    long long guideStep = 0; // the level-guide flag
    std::vector<EvolvableCard> hasAdcanceCardList;
    long long TimeNum = 0;
    bool arenaFightFailedFlag = false;
    std::optional<arena::ArenaInfoReply> resultTable; // the Arena.getInfo reply the arena opens with
    std::optional<int> scrollivewIndex;
    std::optional<int> activeModel;
    host::WeakNodePtr flashNodeSevenDay;
    host::WeakNodePtr menuList;
};

struct ActivityListReply {
    static constexpr std::string_view kJsonName = "getActivityList";
    std::optional<std::vector<ActivityListRow>> canalActivityInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalActivityInfo", s.canalActivityInfo);
    }
};

// "Friend.requestList" (4014): the pending requests, which the side menu counts.
struct FriendRequestsReply {
    static constexpr std::string_view kJsonName = "requestList";
    std::vector<social::FriendRecord> playerFriendRequestInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerFriendRequestInfo", s.playerFriendRequestInfo);
    }
};

// What the home replies keep of the player's data that the player store does not hold.
// Today's stamina purchases, the elite stages and the free sweeps are the campaign's (the fight
// hand-over, the player store).
struct HomeData {
    bool canalFirstChargeInfo = false; // the first recharge was made: its pack can be claimed
    std::optional<std::vector<data::HeldCardPiece>> playerHoldCardPieceInfo;
    long long piecesize = 0;
    data::SecretRefreshSteps marketSecretRefreshInfo;
    double marketSecretRefreshTimeInfo = 0; // milliseconds
    data::SecretGoodsLists marketSecretInfo;
    std::vector<data::ParkourEntry> canalActivityParkourInfo;
    std::vector<data::ParkourDayClaimed> canalActivityParkourEndBonusInfo;
    std::optional<std::vector<ActivityListRow>> canalActivityInfo; // none before the first list
    std::optional<data::PromptFlags> playerPromptInfo;             // none before the first prompt reply
};

// The globals the home module declares.
struct HomeGlobals {
    int drawRewardOfTaskType = 0;
    std::optional<host::TimerId> moveButtomTipActionTime; // the screen-message ticker
    int curCanDrawActivityAwardType = -1;
    bool isFromeHomeScene = false;
    // The running screen's power and energy refresher, which nothing calls; home clears it.
    std::function<void()> timeCallback;
};

// The home module's own state for the whole run.
struct HomeModuleState {
    bool openSecretShopOnEnter = false;
    bool firstHomeEnter = true;
    bool worldBossRunning = false;
    host::WeakNodePtr reenterPopup;
    std::optional<host::TimerId> homeDelayTimer;
    int homeLineupFront = 1;
    std::optional<host::TimerId> longPressTimer;
    host::WeakNodePtr firstRechargePopup;
};

// The mode fields the back rule reads; the screens that own them write them when they open.
struct BackModes {
    std::optional<int> win08aMode; // card detail (`win08aMode`)
    std::optional<int> vipMode;    // `guiVipModel`: 1 shopToVip, 2 homeToVip
    std::string gui13Model;        // card list mode
    std::size_t gui13SelectedCount = 0;
    std::optional<std::string> gui12Model; // formation screen: nothing or the scene it came from
    std::optional<int> activityAble;
    bool cardInfoSceneOpen = false; // the first-design new-card pop-up
};

// `win08aMode`: the card detail's modes, the card area's.
using cards::Win08aMode;
using enum cards::Win08aMode;

// --- the power figure -------------------------------------------------------------------------

// Speed as it enters the figure: rounded to two decimals.
double roundSpeed(double speed);
// `cardPower`: floor(hp × 1.5 + attack + attack / 150 × speed + 0.5).
long long cardPower(double hp, double attack, double speed);

// The line-up letter of an index 1..5 ("a" for anything else).
std::string lineupLetter(int index);
// The slot 1..4 a card stands at in a line-up; nothing outside 1..4.
std::optional<int> slotIn(const data::HeldCard& card, const std::string& letter);

// `refreshTotalPower`'s sum: the figures of the current line-up written into the table (empty
// slots 0) and their total.
long long fillLineupFigures(Win02aTable& table, const data::Win01bData& store);

// --- the stamina purchases --------------------------------------------------------------------

struct PurchasesLeft {
    long long left = 0;
    long long highest = 0; // the largest `configId` bought today, 0 when none
};
// `remainingPowerPurchases`: price rows (from row 1 while they exist) with `vipLimit` ≤ the VIP
// level, minus today's purchases.
PurchasesLeft remainingPowerPurchases(const data::Repository& repository, long long vipLevel,
                                      const std::vector<campaign::PowerPurchase>& bought);

// --- the screen-message ticker ----------------------------------------------------------------

// The texts of a ticker: a list of strings or one string; anything else gives none.
std::vector<std::string> tickerTexts(const nlohmann::json& texts);
// The line after `shown` (1-based position k of its last occurrence: entry k − 1, or the last
// entry when k is 1 or it is not in the list). Nothing for an empty list.
std::optional<int> nextTickerIndex(const std::vector<std::string>& list, const std::string& shown);

// --- the evolvable line-up cards --------------------------------------------------------------

// `checkEvolvableCards` without its gate: one entry per line-up membership whose card can evolve
// with the money and items held. Nothing when the store has no memberships or no items.
std::optional<std::vector<EvolvableCard>> evolvableCards(const data::Win01bData& store,
                                                         const data::Repository& repository);

// --- badges -----------------------------------------------------------------------------------

// A prompt key counts as set when present and not false.
bool promptSet(const std::optional<data::PromptFlags>& prompts, const std::string& key);
// The activity code of a row number: "QX000" then i below 10, else "QX00" then i.
std::string activityCode(int i);

struct PromptGates {
    bool equipment = false; // `firstOpenEquipment`, asked quietly
    bool dailyTask = false; // `firstOpenDailyTask`, asked quietly
    bool partner = false;   // `haveOpenTypeOfAllParter`
};

// What the prompt reply marks on home.
struct PromptMarks {
    bool partner = false;
    bool sideMenu = false;
    bool equipment = false;
    bool tasks = false;
    bool activities = false;
    bool sevenDay = false;
    bool cumulative = false; // QX0013
    bool firstRecharge = false;
    int drawRewardOfTaskType = 0;
};
// Handler 100's walk over the keys "1".."11" and the activity codes of the `Activity` rows
// (`activityRows` of them; `shown` tells whether a code's row exists with `ifShow` 1).
PromptMarks promptMarks(const std::optional<data::PromptFlags>& prompts, const PromptGates& gates, int activityRows,
                        const std::function<bool(const std::string&)>& shown, int drawRewardOfTaskType);

// Whether a list of activity rows holds a row of that code.
bool hasActivity(const std::optional<std::vector<ActivityListRow>>& rows, const std::string& code);
// The levels at which the lower group shows its alternative node in place of its sixth button.
bool showsAlternativeNode(long long level);

// --- the back rule ----------------------------------------------------------------------------

struct BackInput {
    std::string scene; // the running scene's key
    BackModes modes;
    bool isFromeHomeScene = false;
    long long guideStep = 0; // of the player record
};

enum class BackKind {
    Nothing,
    CloseCardInfo, // the new-card pop-up plays "close" and goes
    Switch,        // switchScene to `key` (home: win02aInit)
    PopAndAttach,  // pop; detach the bars; attach them to `key`'s layout (after rebuilding its list)
    PopAndRestore, // pop; detach; 0.01 s later the restore step
    PushLevelUp,   // a new level-up scene pushed over the card list
    RequestArena,  // getInfo of Arena, 4019
    PopTasks,      // pop the task screen pushed over another
};

struct BackAction {
    BackKind kind = BackKind::Nothing;
    std::string key;    // the scene switched to or attached to
    std::string mode;   // the init's mode where it takes one (card list, packet tab...)
    bool close = false; // the running layout plays "close" first
    double delay = 0;   // the switch's delay
    bool resetSceneIds = false;
    bool operator==(const BackAction&) const = default;
};

// `TTmenuhomepageSelector01_13`'s table over the running scene and the mode fields.
BackAction backRule(const BackInput& in);

} // namespace home
