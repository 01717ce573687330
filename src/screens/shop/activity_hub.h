#pragma once
// The activities hub (module `gui32`) on `activityScene` ("Gui32", slot 24): a strip of the running
// activities' icons, one page per activity built the first time it shows, the small currency bar
// and the bottom bar. Each showing of a page asks the server for its state; after a claim the
// page's handler refreshes the red dot of its icon (24059). The level and total login pages
// ("Gui32.7" with rows "Gui32.7.1" and "Gui32.6.1") list the tiers not claimed yet, each with three
// reward slots and a claim button.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/player_store.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "screens/shop/activity_hub_rules.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace shop {

inline constexpr int kActivitySlot = 24;
inline constexpr std::string_view kActivitySceneKey = "activityScene";

// "Gui32": the frame.
inline constexpr std::string_view kHubStripHolder = "activityStrip";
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

inline constexpr std::string_view kLevelBonusActivity = "QX0009";
inline constexpr std::string_view kTotalLoginActivity = "QX0007";
inline constexpr std::string_view kFundActivity = "QX0012";
inline constexpr std::string_view kSeriesLoginActivity = "QX0008";
inline constexpr std::string_view kMonthCardActivity = "QX0013";

// --- replies ----------------------------------------------------------------------------------

// `Player.getPrompt`: the red-dot map.
struct HubPromptReply {
    static constexpr std::string_view kJsonName = "getPrompt";
    nlohmann::json playerPromptInfo = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerPromptInfo", s.playerPromptInfo);
    }
};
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

// The game server's zone for calendar days (the series login's "claimed today"): UTC+8.
inline constexpr int kServerUtcOffsetMinutes = 8 * 60;
// Whether the series login may be claimed: the last claim (ms) lies on another calendar day of
// the server's zone than the server time (ms).
bool seriesClaimOpen(double commitTimeMs, double serverTimeMs, int utcOffsetMinutes = kServerUtcOffsetMinutes);

// The tiers of `table` ("Activity_lvlUp", "Total_login") whose ID no claimed record names, in
// table order.
std::vector<long long> unclaimedTiers(const data::Repository& repository, const char* table,
                                      const std::vector<ClaimedTier>& claimed);
// The entries of a reward item: a pack's `Item_Pack` rows in table order, else the item itself
// once; nothing for an id without an `Item` row.
std::vector<nlohmann::json> rewardItemEntries(const data::Repository& repository, long long itemId);

} // namespace shop
