#pragma once
// The activities hub (module `gui32`) on `activityScene` ("Gui32", slot 24): a strip of the running
// activities' icons, one page per activity built the first time it shows, the small currency bar
// and the bottom bar. Each showing of a page asks the server for its state; after a claim the
// page's handler refreshes the red dot of its icon (24059). The level and total login pages
// ("Gui32.7" with rows "Gui32.7.1" and "Gui32.6.1") list the tiers not claimed yet, each with three
// reward slots and a claim button.

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/player_store.h"
#include "data/prompt_flags.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "host/native/wall_clock.h"
#include "screens/shop/activity_hub_rules.h"

namespace app {
class App;
}
namespace host {
class LabelTTF;
class Scene;
} // namespace host

namespace shop {

inline constexpr int kActivitySlot = 24;
inline constexpr std::string_view kActivitySceneKey = "activityScene";

// "Gui32": the frame.
inline constexpr std::string_view kHubStripHolder = "activityStrip";
// The member name of a strip cell's icon, followed by its activity code.
inline constexpr std::string_view kStripIconMember = "activityIcon";
inline constexpr std::string_view kHubPageHolder = "activityPages";
inline constexpr std::string_view kHubTitle = "activityTitle";
inline constexpr std::string_view kHubCurrencyPanel = "currencyPanel";
inline constexpr std::string_view kHubPowerBar = "powerBar";
inline constexpr std::string_view kHubPowerText = "powerText";
inline constexpr std::string_view kHubMoney = "moneyText";
inline constexpr std::string_view kHubGold = "goldText";
inline constexpr std::string_view kActivitySceneMembers[] = {
    kHubStripHolder, kHubPageHolder, kHubTitle, kHubCurrencyPanel, kHubPowerBar, kHubPowerText, kHubMoney, kHubGold};

// "Gui32.7": the level and total login pages (the list is placed by code).
inline constexpr std::string_view kBonusPageLayout = "Gui32.7";
inline constexpr std::string_view kBonusPageEmpty = "bonusEmpty";
inline constexpr std::string_view kBonusPageMembers[] = {kBonusPageEmpty};
// "Gui32.7.1" (a level tier) and "Gui32.6.1" (a total login tier).
inline constexpr std::string_view kLevelRowLayout = "Gui32.7.1";
inline constexpr std::string_view kLoginRowLayout = "Gui32.6.1";
inline constexpr std::string_view kRowThreshold = "thresholdText";
inline constexpr std::string_view kRowBadge = "rowBadge";
inline constexpr std::string_view kRowMenu = "rowMenu";
inline constexpr std::string_view kRowNotReached = "notReached";
inline constexpr std::string_view kRowSlots[] = {"rewardSlot1", "rewardSlot2", "rewardSlot3"};
inline constexpr std::string_view kLevelClaim = "levelBonusClaim";
inline constexpr std::string_view kLoginClaim = "loginBonusClaim"; // the tutorial's hole falls on row 1's
inline constexpr std::string_view kLevelRowMembers[] = {kRowThreshold, kRowBadge,    kRowMenu,     kRowNotReached,
                                                        kRowSlots[0],  kRowSlots[1], kRowSlots[2], kLevelClaim};
inline constexpr std::string_view kLoginRowMembers[] = {kRowThreshold, kRowMenu,     kRowNotReached, kRowSlots[0],
                                                        kRowSlots[1],  kRowSlots[2], kLoginClaim};

// "activity_fund_cell01" (the fund's purchase panel) and "activity_fund_cell02" (a payout).
inline constexpr std::string_view kFundBuyLayout = "activity_fund_cell01";
inline constexpr std::string_view kFundRowLayout = "activity_fund_cell02";
inline constexpr std::string_view kFundStatus = "fundStatus";
inline constexpr std::string_view kFundBuy = "fundBuy";
inline constexpr std::string_view kFundBuyMembers[] = {kFundStatus, kFundBuy};
inline constexpr std::string_view kFundAmount = "fundAmount";
inline constexpr std::string_view kFundLevel = "fundLevel";
inline constexpr std::string_view kFundDesc = "fundDesc";
inline constexpr std::string_view kFundClaim = "fundClaim";
inline constexpr std::string_view kFundRowMembers[] = {kFundAmount, kFundLevel, kFundDesc, kFundClaim};

// "activity_month_main": the month card page; its reward strip's cells are "tower_reward_icon".
inline constexpr std::string_view kMonthPageLayout = "activity_month_main";
inline constexpr std::string_view kMonthDaysTexts[] = {"monthDaysCaption", "monthLeftDays", "monthDaysUnit"};
inline constexpr std::string_view kMonthBuy = "monthBuy";
inline constexpr std::string_view kMonthBuyCaption = "monthBuyCaption";
inline constexpr std::string_view kMonthRenew = "monthRenew";
inline constexpr std::string_view kMonthRenewCaption = "monthRenewCaption";
inline constexpr std::string_view kMonthDraw = "monthDraw";
inline constexpr std::string_view kMonthDrawCaption = "monthDrawCaption";
inline constexpr std::string_view kMonthPageMembers[] = {kMonthDaysTexts[0], kMonthDaysTexts[1], kMonthDaysTexts[2],
                                                         kMonthBuy,          kMonthBuyCaption,   kMonthRenew,
                                                         kMonthRenewCaption, kMonthDraw,         kMonthDrawCaption};

// "Gui32.3": the series login page.
inline constexpr std::string_view kSeriesPageLayout = "Gui32.3";
inline constexpr std::string_view kSeriesProgress = "seriesProgress";
inline constexpr std::string_view kSeriesClaim = "seriesClaim";
inline constexpr std::string_view kSeriesMarks[] = {"seriesMark1", "seriesMark2", "seriesMark3"};
inline constexpr std::string_view kSeriesPageMembers[] = {kSeriesProgress, kSeriesClaim, kSeriesMarks[0],
                                                          kSeriesMarks[1], kSeriesMarks[2]};

// "Gui32.1": the mammon page. Its reel is built by code inside a clipping window.
inline constexpr std::string_view kMammonPageLayout = "Gui32.1";
inline constexpr std::string_view kMammonEnd = "mammonEnd";
inline constexpr std::string_view kMammonPrice = "mammonPrice";
inline constexpr std::string_view kMammonPricePicture = "mammonPricePicture";
inline constexpr std::string_view kMammonPricePanel = "mammonPricePanel";
inline constexpr std::string_view kMammonRange = "mammonRange";
inline constexpr std::string_view kMammonFrame = "mammonFrame";
inline constexpr std::string_view kMammonInvest = "mammonInvest";
inline constexpr std::string_view kMammonPageMembers[] = {
    kMammonEnd, kMammonPrice, kMammonPricePicture, kMammonPricePanel, kMammonRange, kMammonFrame, kMammonInvest};
// "Gui32.2": the total recharge page (the tier list is placed by code); "Gui32.2.1" a tier.
inline constexpr std::string_view kRechargePageLayout = "Gui32.2";
inline constexpr std::string_view kRechargeEnd = "rechargeEnd";
inline constexpr std::string_view kRechargeEndPicture = "rechargeEndPicture";
inline constexpr std::string_view kRechargeTotal = "rechargeTotal";
inline constexpr std::string_view kRechargeHeading = "rechargeHeading";
inline constexpr std::string_view kRechargeShop = "rechargeShop";
inline constexpr std::string_view kRechargePageMembers[] = {kRechargeEnd, kRechargeEndPicture, kRechargeTotal,
                                                            kRechargeHeading, kRechargeShop};
inline constexpr std::string_view kChargeTierLayout = "Gui32.2.1";
inline constexpr std::string_view kRechargeAmount = "chargeAmount";
inline constexpr std::string_view kRechargeStatus = "chargeStatus";
inline constexpr std::string_view kRechargeClaim = "chargeClaim";
inline constexpr std::string_view kChargeTierMembers[] = {
    kRechargeAmount, kRechargeStatus, kRowNotReached, kRowSlots[0], kRowSlots[1], kRowSlots[2], kRechargeClaim};
// "Gui32.8": the first charge page, shown as laid out.
inline constexpr std::string_view kFirstChargePageLayout = "Gui32.8";
// "Gui32.4": free gold; "Gui32.5": money fortune.
inline constexpr std::string_view kFreeGoldPageLayout = "Gui32.4";
inline constexpr std::string_view kFreeGoldLights[] = {"freeGoldLight1", "freeGoldLight2"};
inline constexpr std::string_view kFreeGoldClaim = "freeGoldClaim";
inline constexpr std::string_view kFreeGoldPageMembers[] = {kFreeGoldLights[0], kFreeGoldLights[1], kFreeGoldClaim};
inline constexpr std::string_view kFortunePageLayout = "Gui32.5";
inline constexpr std::string_view kFortuneMoney = "fortuneMoney";
inline constexpr std::string_view kFortunePrice = "fortunePrice";
inline constexpr std::string_view kFortuneLeft = "fortuneLeft";
inline constexpr std::string_view kFortunePicture = "fortunePicture";
inline constexpr std::string_view kFortuneDraw = "fortuneDraw";
inline constexpr std::string_view kFortunePageMembers[] = {kFortuneMoney, kFortunePrice, kFortuneLeft, kFortunePicture,
                                                           kFortuneDraw};

inline constexpr std::string_view kMammonActivity = "QX0001";
inline constexpr std::string_view kFirstChargeActivity = "QX0002";
inline constexpr std::string_view kTotalRechargeActivity = "QX0004";
inline constexpr std::string_view kFreeGoldActivity = "QX0005";
inline constexpr std::string_view kMoneyFortuneActivity = "QX0006";
inline constexpr std::string_view kLevelBonusActivity = "QX0009";
inline constexpr std::string_view kTotalLoginActivity = "QX0007";
inline constexpr std::string_view kFundActivity = "QX0012";
inline constexpr std::string_view kSeriesLoginActivity = "QX0008";
inline constexpr std::string_view kMonthCardActivity = "QX0013";

// --- replies ----------------------------------------------------------------------------------

// `Player.getPrompt`: the red-dot map.
using HubPromptReply = data::PromptInfoReply;
// One claimed tier of the level or total login list.
struct ClaimedTier {
    static constexpr std::string_view kJsonName = "claimedTier";
    std::optional<long long> activityId;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("activityId", s.activityId);
    }
};
struct PackBonusId {
    static constexpr std::string_view kJsonName = "packBonus";
    long long id = 0;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("id");
        v("id", s.id);
    }
};
struct LevelBonusFields {
    static constexpr std::string_view kJsonName = "lvlBonus";
    std::vector<ClaimedTier> canalLvlUpBonusInfo;
    std::optional<std::vector<PackBonusId>> playerPackBonusInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalLvlUpBonusInfo", s.canalLvlUpBonusInfo);
        v("playerPackBonusInfo", s.playerPackBonusInfo);
    }
};
struct LoginBonusFields {
    static constexpr std::string_view kJsonName = "tLoginBonus";
    std::vector<ClaimedTier> canalTLoginBonusInfo;
    std::optional<std::vector<PackBonusId>> playerPackBonusInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalTLoginBonusInfo", s.canalTLoginBonusInfo);
        v("playerPackBonusInfo", s.playerPackBonusInfo);
    }
};
// The growth fund record: bought, and the claimed payouts' ids as text ("3,7").
struct FundRecord {
    static constexpr std::string_view kJsonName = "canalActivityFundInfo";
    bool flag = false;
    std::optional<std::string> code;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("flag", s.flag);
        v("code", s.code);
    }
};
struct FundFields {
    static constexpr std::string_view kJsonName = "fundInfo";
    FundRecord canalActivityFundInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalActivityFundInfo", s.canalActivityFundInfo);
    }
};
using FundPlayerReply = data::WithStore<FundFields, data::PlayerUpdate>;
// The month card record: the days left (0 or less: no card), today's reward taken, its pack item.
struct MonthTicketRecord {
    static constexpr std::string_view kJsonName = "canalActivityMonthTicketInfo";
    long long leftDays = 0;
    bool todayPicked = false;
    long long bonusId = 0;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("leftDays", s.leftDays);
        v("todayPicked", s.todayPicked);
        v("bonusId", s.bonusId);
    }
};
struct MonthTicketFields {
    static constexpr std::string_view kJsonName = "monthTicketInfo";
    MonthTicketRecord canalActivityMonthTicketInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalActivityMonthTicketInfo", s.canalActivityMonthTicketInfo);
    }
};
using MonthTicketReply = data::WithStore<MonthTicketFields, data::PlayerUpdate>;
using FundClaimReply = data::WithStore<FundFields>;
// The series login record: the login days counted and the last claim's time (ms).
struct SeriesLoginRecord {
    static constexpr std::string_view kJsonName = "canalSloginBonusInfo";
    long long sum = 0;
    double commitTime = 0;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("sum", s.sum);
        v("commitTime", s.commitTime);
    }
};
struct SeriesLoginFields {
    static constexpr std::string_view kJsonName = "sLoginBonus";
    SeriesLoginRecord canalSloginBonusInfo;
    std::optional<std::vector<PackBonusId>> playerPackBonusInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalSloginBonusInfo", s.canalSloginBonusInfo);
        v("playerPackBonusInfo", s.playerPackBonusInfo);
    }
};
using SeriesLoginReply = data::WithStore<SeriesLoginFields>;
using LevelBonusReply = data::WithStore<LevelBonusFields>;
using LoginBonusReply = data::WithStore<LoginBonusFields>;

// The mammon page: the next level (0: every level used) and the amount an investment returned.
struct MammonFields {
    static constexpr std::string_view kJsonName = "mammonInfo";
    long long canalMammonInfo = 0;
    std::optional<double> canalMammonResultInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalMammonInfo", s.canalMammonInfo);
        v("canalMammonResultInfo", s.canalMammonResultInfo);
    }
};
using MammonReply = data::WithStore<MammonFields, data::PlayerUpdate>;
// A total recharge tier's state: 1 reached and claimable, 2 claimed, else below its amount.
struct ChargeTierState {
    static constexpr std::string_view kJsonName = "chargeTier";
    long long id = 0;
    long long state = 0;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("id");
        v("id", s.id);
        v("state", s.state);
    }
};
struct SumChargeFields {
    static constexpr std::string_view kJsonName = "sumChargeInfo";
    std::vector<ChargeTierState> canalSumChargeInfo;
    std::optional<std::vector<PackBonusId>> playerPackBonusInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalSumChargeInfo", s.canalSumChargeInfo);
        v("playerPackBonusInfo", s.playerPackBonusInfo);
    }
};
using SumChargeReply = data::WithStore<SumChargeFields>;
// The free gold flag: any value but nothing or false lets the gift be claimed now.
struct BroadGoldFields {
    static constexpr std::string_view kJsonName = "broadGoldInfo";
    data::PresenceFlag canalBroadGoldInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalBroadGoldInfo", s.canalBroadGoldInfo);
    }
};
using BroadGoldReply = data::WithStore<BroadGoldFields, data::PlayerUpdate>;
// The money fortune: the next draw (0: none left) and the money a draw gave.
struct DrawGoldFields {
    static constexpr std::string_view kJsonName = "drawGoldInfo";
    long long canalDrawGoldInfo = 0;
    std::optional<double> canalDrawGoldResultInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalDrawGoldInfo", s.canalDrawGoldInfo);
        v("canalDrawGoldResultInfo", s.canalDrawGoldResultInfo);
    }
};
using DrawGoldReply = data::WithStore<DrawGoldFields, data::PlayerUpdate>;

// --- requests ---------------------------------------------------------------------------------

struct GetLevelBonusInfo {
    static constexpr app::RequestCode code{kActivitySlot, 2};
    using Reply = LevelBonusReply;
    app::GameCall call() const;
};
// The tier id goes out as quoted text of a checked integer.
struct ClaimLevelBonus {
    static constexpr app::RequestCode code{kActivitySlot, 3};
    using Reply = LevelBonusReply;
    long long activityId = 0;
    app::GameCall call() const;
};
struct GetLoginBonusInfo {
    static constexpr app::RequestCode code{kActivitySlot, 4};
    using Reply = LoginBonusReply;
    app::GameCall call() const;
};
struct ClaimLoginBonus {
    static constexpr app::RequestCode code{kActivitySlot, 5};
    using Reply = LoginBonusReply;
    long long activityId = 0;
    app::GameCall call() const;
};
struct GetSeriesLoginInfo {
    static constexpr app::RequestCode code{kActivitySlot, 6};
    using Reply = SeriesLoginReply;
    app::GameCall call() const;
};
struct ClaimSeriesLogin {
    static constexpr app::RequestCode code{kActivitySlot, 7};
    using Reply = SeriesLoginReply;
    app::GameCall call() const;
};
struct GetFundInfo {
    static constexpr app::RequestCode code{kActivitySlot, 52};
    using Reply = FundPlayerReply;
    app::GameCall call() const;
};
struct BuyFund {
    static constexpr app::RequestCode code{kActivitySlot, 53};
    using Reply = FundPlayerReply;
    app::GameCall call() const;
};
// The payout id goes out as a bare checked integer.
struct ClaimFundPayout {
    static constexpr app::RequestCode code{kActivitySlot, 54};
    using Reply = FundClaimReply;
    long long configId = 0;
    app::GameCall call() const;
};
struct GetMonthTicketInfo {
    static constexpr app::RequestCode code{kActivitySlot, 55};
    using Reply = MonthTicketReply;
    app::GameCall call() const;
};
struct PickMonthTicket {
    static constexpr app::RequestCode code{kActivitySlot, 57};
    using Reply = data::StoreUpdate;
    app::GameCall call() const;
};
struct GetMammonInfo {
    static constexpr app::RequestCode code{kActivitySlot, 12};
    using Reply = MammonReply;
    app::GameCall call() const;
};
// The level id goes out as quoted text of a checked integer.
struct InvestMammon {
    static constexpr app::RequestCode code{kActivitySlot, 13};
    using Reply = MammonReply;
    long long activityId = 0;
    app::GameCall call() const;
};
struct GetSumChargeInfo {
    static constexpr app::RequestCode code{kActivitySlot, 16};
    using Reply = SumChargeReply;
    app::GameCall call() const;
};
// The tier id goes out as a bare checked integer.
struct ClaimSumCharge {
    static constexpr app::RequestCode code{kActivitySlot, 17};
    using Reply = SumChargeReply;
    long long activityId = 0;
    app::GameCall call() const;
};
struct GetBroadGoldInfo {
    static constexpr app::RequestCode code{kActivitySlot, 8};
    using Reply = BroadGoldReply;
    app::GameCall call() const;
};
struct ClaimBroadGold {
    static constexpr app::RequestCode code{kActivitySlot, 9};
    using Reply = BroadGoldReply;
    app::GameCall call() const;
};
struct GetDrawGoldInfo {
    static constexpr app::RequestCode code{kActivitySlot, 18};
    using Reply = DrawGoldReply;
    app::GameCall call() const;
};
// The draw id goes out as quoted text of a checked integer.
struct DrawGold {
    static constexpr app::RequestCode code{kActivitySlot, 19};
    using Reply = DrawGoldReply;
    long long activityId = 0;
    app::GameCall call() const;
};
struct GetActivityPrompt {
    static constexpr app::RequestCode code{kActivitySlot, 59};
    using Reply = HubPromptReply;
    std::string rank;
    app::GameCall call() const;
};
struct GetHubMiniInfo {
    static constexpr app::RequestCode code{kActivitySlot, 60};
    using Reply = data::StoreUpdate;
    app::GameCall call() const;
};

// --- state ------------------------------------------------------------------------------------

struct HubPage {
    HubActivity config;
    host::WeakNodePtr rootNode; // the page's layout root once built
};

// The mammon reel: five columns of the digits 0 to 9, each label's y by digit.
inline constexpr std::size_t kReelColumns = 5;
using ReelColumn = std::array<double, 10>;
// A column as built: the label of digit d at y = -31 + 45 d.
ReelColumn reelColumnStart();
// One tick of a rolling column: with `stopDigit`, the column stops when that digit's label stands
// at y 13 to 21 (it goes to 18, its neighbours to 63 and -27, the rest down by 8) and the answer is
// true; otherwise every label moves down by 8 and one below -104 goes 45 above the label of the
// digit before it (in digit order, so 0 meets 9 before 9 has moved).
bool reelColumnTick(ReelColumn& column, std::optional<int> stopDigit);
// The digits the reel stops on: the amount padded to five digits on the left, or the first five
// digits of a longer amount. A negative amount or one beyond a double's whole numbers reads as 0.
std::array<int, kReelColumns> reelDigits(double amount);

struct MammonState {
    long long level = 0;         // the next level to invest in; 0: every level used
    long long investedLevel = 0; // the level of the pending investment
    double result = 0;           // the amount won, once `hasResult`
    bool hasResult = false;
    std::array<int, kReelColumns> digits{};
    std::array<ReelColumn, kReelColumns> columns{};
    std::array<std::array<host::WeakNodePtr, 10>, kReelColumns> labels;
    std::array<host::WeakNodePtr, kReelColumns> columnNodes;
    host::WeakNodePtr window;
    std::size_t nextStop = 1; // 1-based
    bool stopRequested = false;
    bool turning = false;
    std::optional<host::TimerId> ticker;
};

// The total recharge tier row's buttons by the tier's state record.
enum class ChargeTierLook { claim, notReached, claimed };
ChargeTierLook chargeTierLook(const std::vector<ChargeTierState>& states, long long tierId);

// A time (ms) in the device's local time through a strftime pattern (`formatDate`); empty for a
// time the clock cannot tell or that is no number of milliseconds.
std::string localTimeText(const host::native::WallClock& clock, double timeMs, std::string_view pattern);
// Free gold: the hour (0 to 23) of a server time (ms) in the device's local time, -1 when the clock
// cannot tell it; and whether the gift's pictures light at that hour with the flag set (11:00 to
// 12:59 and 17:00 to 18:59).
int serverHour(const host::native::WallClock& clock, double serverTimeMs);
bool freeGoldLit(int hour, bool flag);
// Money fortune: the draws a VIP level allows (the largest `Draw_gold` ID of its rows, 0 when it
// has none), and the money a draw row gives at a player level (paraA L² + paraB L + paraC).
long long drawGoldAllowance(const data::Repository& repository, long long vipLevel);
double drawGoldMoney(const data::Record& row, long long level);

// `gui32Table` and the module's own globals.
struct Gui32Table {
    std::vector<HubPage> activity;
    std::size_t pageIndex = 1; // 1-based
    host::WeakNodePtr pageList, container, activityList;
    bool listInit = false;
    std::string promptInfoKey;
    std::optional<long long> entryMode;
    std::size_t startPage = 0;
    long long switchStamp = 0;   // whole seconds of the monotonic clock, 0 = none
    std::size_t currentPage = 0; // 0-based
    std::map<std::string, host::WeakNodePtr> redDots;
    std::vector<host::WeakNodePtr> marks; // the selection mark of each strip position
    std::optional<host::TimerId> countdown;
    host::WeakNodePtr root;
    // The overlay panel of the page shown when the hub was entered (a page root's child kOverlayTag).
    host::WeakNodePtr overlayPanel;
    // The level and total login pages: the claimed tiers and the unclaimed rows' table ids.
    std::vector<ClaimedTier> levelClaimed, loginClaimed;
    std::vector<long long> levelRows, loginRows;
    host::WeakNodePtr levelList, loginList;
    // The growth fund: the record of the last reply, the payouts not claimed (table ids, by level)
    // and the one whose claim is pending (0: none).
    FundRecord fundInfo;
    std::vector<long long> fundTable;
    long long fundCurDrawId = 0;
    host::WeakNodePtr fundList;
    // The series login record of the last reply; the strip takes no taps while its claim plays.
    SeriesLoginRecord seriesInfo;
    bool stripLocked = false;
    // The month card record of the last reply and its daily pack's entries.
    // The mammon page and its reel.
    MammonState mammon;
    // The total recharge page: its tiers' states and its list.
    std::vector<ChargeTierState> chargeStates;
    host::WeakNodePtr chargeList;
    // The free gold flag and the money fortune's next draw.
    bool broadGold = false;
    long long drawGold = 0;
    MonthTicketRecord monthInfo;
    std::vector<nlohmann::json> monthItemPackData;
    host::WeakNodePtr monthList;
};

void gui32Module(app::App& app);
// `gui32_Init`: the registry's init of `activityScene`; reads home's entry mode and list.
void gui32_Init(app::App& app, host::Scene& scene);
// `swithActivityPage` (0-based position).
void swithActivityPage(app::App& app, std::size_t position);
// After a claim on the page of `code`: `promptInfoKey` and the silent 24059.
void refreshActivityPrompt(app::App& app, std::string_view code);
// Redraws the currency bar from the player record.
void drawHubCurrency(app::App& app);
Gui32Table& gui32Table(app::App& app);

// The level and total login pages (built by the hub, answered by handlers 2 to 5).
void bonusPagesModule(app::App& app);
// The growth fund page (handlers 52 to 54).
void fundPageModule(app::App& app);
// The claimed payouts of the fund record's `code`: its comma-separated strict whole numbers;
// nothing (none claimed) for an absent or empty text, and nothing but the ids that read for a text
// with other pieces (those pieces name no payout).
std::vector<long long> fundClaimedIds(const std::optional<std::string>& code);
// The payouts of `Activity_fund` not claimed, by `lvl` (table order among equal levels).
std::vector<long long> fundPayouts(const data::Repository& repository, const std::vector<long long>& claimed);
enum class FundBuyCheck { ok, vipTooLow, goldShort };
// The purchase's checks: VIP level 4 or more, then 1500 gold or more.
FundBuyCheck fundBuyCheck(long long vipLevel, long long gold);

// The mammon page (handlers 12 and 13, the reel's ticker).
void mammonPageModule(app::App& app);
void showMammonPage(app::App& app);
// Stops the reel's ticker and forgets its columns (the hub's exit).
void stopMammonReel(app::App& app);
// The total recharge and first charge pages (handlers 16 and 17).
void rechargePagesModule(app::App& app);
void showRechargePage(app::App& app);
// The free gold and money fortune pages (handlers 8, 9, 18 and 19).
void goldPagesModule(app::App& app);
void showFreeGoldPage(app::App& app);
void showFortunePage(app::App& app);
// The hub's page root of an activity, once built.
host::NodePtr hubPageRoot(app::App& app, std::string_view code);
// A point of the design frame in the coordinates of a page root.
host::Vec2 hubPageLocal(app::App& app, host::Vec2 designPoint);
// The end countdown of an activity on `label`, each form after `prefix`: starts the hub's one
// countdown timer while less than a day is left. Answers false for an activity without an end.
bool startEndCountdown(app::App& app, host::LabelTTF& label, std::string_view code, const std::string& prefix);

// The month card page (handlers 55 to 58; no request carries 56 or 58).
void monthPageModule(app::App& app);
// The buttons by the days left: buy shown (none left), renew shown (1 to 4), or buy shown but
// disabled with its "bought" caption (5 or more).
struct MonthButtons {
    bool buyShown = false;
    bool buyEnabled = false;
    bool boughtCaption = false;
    bool renewShown = false;
};
MonthButtons monthButtons(long long leftDays);

// Whether the series login may be claimed: the last claim (ms) lies on another local calendar day
// of the device than the server time (ms). Closed when the clock cannot tell the dates.
bool seriesClaimOpen(const host::native::WallClock& clock, double commitTimeMs, double serverTimeMs);

// The tiers of `table` ("Activity_lvlUp", "Total_login") whose ID no claimed record names, in
// table order.
std::vector<long long> unclaimedTiers(const data::Repository& repository, const char* table,
                                      const std::vector<ClaimedTier>& claimed);
// A tier row's three reward slots ("rewardSlot1" to "rewardSlot3") from a reward item's entries;
// slots beyond the entries are hidden.
void fillRewardSlots(app::App& app, host::Node& row, long long itemId);
// A reply's pack list as the reward pop-up takes it ([{id}], empty when absent).
nlohmann::json packBonusIds(const std::optional<std::vector<PackBonusId>>& list);
// The entries of a reward item: a pack's `Item_Pack` rows in table order, else the item itself
// once; nothing for an id without an `Item` row.
std::vector<nlohmann::json> rewardItemEntries(const data::Repository& repository, long long itemId);

} // namespace shop
