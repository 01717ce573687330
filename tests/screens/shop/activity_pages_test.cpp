// The activity pages' rules on hand-made tables: the tiers a level or total login list still
// shows, a reward item's entries, the growth fund's claimed ids (split, not parsed as JSON), its
// payouts by level and its purchase checks; and the requests' bodies, every id a checked integer.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "host/native/data_file.h"
#include "host/native/wall_clock.h"
#include "screens/shop/activity_hub.h"

namespace shop {
namespace {

void addTable(data::Repository& repo, const char* name, const std::string& text)
{
    auto table = host::native::parseDataFile(text, std::string("data/") + name + ".dat");
    if (!table) {
        throw std::runtime_error(table.error().text());
    }
    repo.insertRows(name, std::move(table).value());
}

ClaimedTier claimed(long long id)
{
    ClaimedTier c;
    c.activityId = id;
    return c;
}

// The repository holds a table's rows by key: its order is the ids' order.
TEST(ActivityPages, TheListsShowTheTiersNoClaimNamesInTableOrder)
{
    data::Repository repo;
    addTable(repo, "Activity_lvlUp", "ID\tlevel\tbonusCode\n4\t20\t102\n1\t5\t102\n2\t10\t102\n3\t15\t102\n");
    EXPECT_EQ(unclaimedTiers(repo, "Activity_lvlUp", {}), (std::vector<long long>{1, 2, 3, 4}));
    // A claim of an id the table lacks hides nothing; one claimed id leaves the others in order.
    EXPECT_EQ(unclaimedTiers(repo, "Activity_lvlUp", {claimed(2), claimed(9), ClaimedTier{}}),
              (std::vector<long long>{1, 3, 4}));
    EXPECT_TRUE(unclaimedTiers(repo, "Total_login", {}).empty()) << "no table, no rows";
}

TEST(ActivityPages, APackGivesItsRowsInTableOrderAnythingElseItselfOnce)
{
    data::Repository repo;
    addTable(repo, "Item", "ID\tname\ttype\ticon\tquality\n102\tpack\t5\ti\t1\n7\tpotion\t4\ti\t2\n");
    addTable(repo, "Item_Pack",
             "ID\treward\titemType\titemCode\tnum\n1\t102\t1\t0\t100\n2\t7\t2\t0\t5\n3\t102\t2\t0\t20\n"
             "4\t102\t6\t4004101\t1\n5\t102\t4\t7\t2\n6\t102\t4\t7\t3\n");
    const auto pack = rewardItemEntries(repo, 102);
    ASSERT_EQ(pack.size(), 5u) << "every row of the pack; the row shows the first three";
    EXPECT_EQ(pack[0].value("num", 0.0), 100);
    EXPECT_EQ(pack[1].value("num", 0.0), 20);
    EXPECT_EQ(pack[2].value("itemType", 0.0), 6);
    const auto item = rewardItemEntries(repo, 7);
    ASSERT_EQ(item.size(), 1u);
    EXPECT_EQ(item[0], (nlohmann::json{{"itemType", 4.0}, {"itemCode", 7}, {"num", 1}}));
    EXPECT_TRUE(rewardItemEntries(repo, 999).empty());
}

TEST(ActivityPages, TheFundsClaimedIdsAreStrictWholeNumbersBetweenCommas)
{
    struct Case {
        std::optional<std::string> code;
        std::vector<long long> ids;
    };
    const Case cases[] = {
        {std::nullopt, {}},
        {"", {}},
        {"3,7", {3, 7}},
        {"5", {5}},
        // Pieces that are no whole number name no payout: nothing of them is read as JSON.
        {"3,x,7", {3, 7}},
        {"3, 7", {3}},
        {"[1],2", {2}},
        {"1.5,2", {2}},
        {",,4,", {4}},
        {"99999999999999999999,1", {1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fundClaimedIds(c.code), c.ids) << c.code.value_or("<none>");
    }
}

TEST(ActivityPages, TheFundsPayoutsLeaveTheClaimedOnesAndGoByLevel)
{
    data::Repository repo;
    addTable(repo, "Activity_fund",
             "ID\tlvl\tgold\tdesc\n3\t30\t1000\tc\n7\t15\t300\td\n1\t10\t200\ta\n2\t20\t500\tb\n");
    EXPECT_EQ(fundPayouts(repo, {}), (std::vector<long long>{1, 7, 2, 3}));
    EXPECT_EQ(fundPayouts(repo, fundClaimedIds("3,7")), (std::vector<long long>{1, 2}));
}

TEST(ActivityPages, TheFundSellsToVipFourWithFifteenHundredGold)
{
    struct Case {
        long long vip, gold;
        FundBuyCheck check;
    };
    const Case cases[] = {
        {4, 1500, FundBuyCheck::ok},     {4, 1499, FundBuyCheck::goldShort}, {3, 99999, FundBuyCheck::vipTooLow},
        {3, 0, FundBuyCheck::vipTooLow}, {12, 1500, FundBuyCheck::ok},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fundBuyCheck(c.vip, c.gold), c.check) << c.vip << " " << c.gold;
    }
}

TEST(ActivityPages, TheMonthCardsButtonsFollowTheDaysLeft)
{
    struct Case {
        long long leftDays;
        bool buyShown, buyEnabled, boughtCaption, renewShown;
    };
    const Case cases[] = {
        {-2, true, true, false, false}, {0, true, true, false, false}, {1, false, true, false, true},
        {4, false, true, false, true},  {5, true, false, true, false}, {30, true, false, true, false},
    };
    for (const auto& c : cases) {
        const auto b = monthButtons(c.leftDays);
        EXPECT_EQ(b.buyShown, c.buyShown) << c.leftDays;
        EXPECT_EQ(b.buyShown && b.buyEnabled, c.buyShown && c.buyEnabled) << c.leftDays;
        EXPECT_EQ(b.boughtCaption, c.boughtCaption) << c.leftDays;
        EXPECT_EQ(b.renewShown, c.renewShown) << c.leftDays;
    }
}

// Device zones the date and hour cases run in: UTC, UTC+8 and UTC-5.
constexpr int kZones[] = {0, 8 * 60, -5 * 60};
constexpr double kMinuteMs = 60'000;
constexpr double kHourMs = 60 * kMinuteMs;
// 2026-01-01 00:00 UTC, in ms.
constexpr double kUtcMidnight = 1'767'225'600'000;

// Calendar days of the device's local zone.
TEST(ActivityPages, TheSeriesLoginOpensOnAnotherLocalDay)
{
    struct Case {
        double commit, now; // from the local midnight
        bool open;
    };
    const Case cases[] = {
        {-1, 1, true},              // 23:59:59.999 and 00:00:00.001: less than a day apart
        {0, 23.9 * kHourMs, false}, // the same day
        {20 * kHourMs, 25 * kHourMs, true},
        {-20 * 24 * kHourMs, 0, true},
    };
    for (const int zone : kZones) {
        const host::native::FakeWallClock clock(0, zone);
        const double midnight = kUtcMidnight - zone * kMinuteMs;
        for (const auto& c : cases) {
            EXPECT_EQ(seriesClaimOpen(clock, midnight + c.commit, midnight + c.now), c.open)
                << "zone " << zone << ": " << c.commit << " " << c.now;
        }
        EXPECT_TRUE(seriesClaimOpen(clock, 0, midnight)) << "never claimed";
    }
    // 15:00 and 17:00 UTC: one day at UTC and UTC-5, 23:00 and 01:00 of the next at UTC+8.
    const double commit = kUtcMidnight + 15 * kHourMs;
    const double now = kUtcMidnight + 17 * kHourMs;
    for (const auto& [zone, open] : {std::pair{0, false}, std::pair{8 * 60, true}, std::pair{-5 * 60, false}}) {
        EXPECT_EQ(seriesClaimOpen(host::native::FakeWallClock(0, zone), commit, now), open) << zone;
    }
    host::native::FakeWallClock broken;
    broken.setLocalTimeUnavailable(true);
    EXPECT_FALSE(seriesClaimOpen(broken, 0, now)) << "no dates, no claim";
}

std::string params(const app::GameCall& call)
{
    return std::get<app::Params>(call.params).literal();
}

TEST(ActivityPages, EveryIdGoesOutAsACheckedInteger)
{
    EXPECT_EQ(params(ClaimLevelBonus{.activityId = 3}.call()), "{activityId:'3'}");
    EXPECT_EQ(params(ClaimLoginBonus{.activityId = 12}.call()), "{activityId:'12'}");
    EXPECT_EQ(params(ClaimFundPayout{.configId = 2}.call()), "{configId:2}");
    EXPECT_EQ(params(GetActivityPrompt{.rank = "b"}.call()), "{rank:'b'}");
    EXPECT_EQ(params(InvestMammon{.activityId = 2}.call()), "{activityId:'2'}");
    EXPECT_EQ(params(ClaimSumCharge{.activityId = 3}.call()), "{activityId:3}");
    EXPECT_EQ(params(DrawGold{.activityId = 4}.call()), "{activityId:'4'}");
}

TEST(ActivityPages, TheReelShowsFiveDigitsOfTheAmount)
{
    using Digits = std::array<int, kReelColumns>;
    const std::pair<double, Digits> cases[] = {
        {7, {0, 0, 0, 0, 7}},
        {0, {0, 0, 0, 0, 0}},
        {97, {0, 0, 0, 9, 7}},
        {60150, {6, 0, 1, 5, 0}},
        // More than five digits: the first five (the tip names the whole amount).
        {1234567, {1, 2, 3, 4, 5}},
        // No amount a reel can show reads as 0.
        {-3, {0, 0, 0, 0, 0}},
        {1e300, {0, 0, 0, 0, 0}},
    };
    for (const auto& [amount, digits] : cases) {
        EXPECT_EQ(reelDigits(amount), digits) << amount;
    }
}

// Every digit is reached from the built column within one turn of the ten labels, and stops with
// its neighbours around it; a column that is not asked to stop keeps the digits in cyclic order.
TEST(ActivityPages, AReelColumnStopsOnEveryDigitWithinOneTurn)
{
    for (int digit = 0; digit < 10; ++digit) {
        auto column = reelColumnStart();
        int ticks = 0;
        while (!reelColumnTick(column, digit) && ticks < 1000) {
            ++ticks;
        }
        EXPECT_LE(ticks, 450 / 8 + 1) << digit;
        const auto d = static_cast<std::size_t>(digit);
        EXPECT_EQ(column[d], 18) << digit;
        EXPECT_EQ(column[(d + 1) % 10], 63) << digit;
        EXPECT_EQ(column[(d + 9) % 10], -27) << digit;
    }
    auto column = reelColumnStart();
    for (int tick = 0; tick < 777; ++tick) {
        EXPECT_FALSE(reelColumnTick(column, std::nullopt));
    }
    for (std::size_t d = 0; d < 10; ++d) {
        // The label of 0 wraps against the label of 9 before 9 has moved: that gap is 8 wider and
        // one other 8 narrower, never more, so the digits keep their order.
        const double gap = std::fmod(column[(d + 1) % 10] - column[d] + 450, 450);
        EXPECT_GE(gap, 45 - 8) << "after digit " << d;
        EXPECT_LE(gap, 45 + 8) << "after digit " << d;
        EXPECT_GE(column[d], -104 - 8);
    }
    // A digit outside 0 to 9 stops nothing.
    auto other = reelColumnStart();
    for (int tick = 0; tick < 100; ++tick) {
        EXPECT_FALSE(reelColumnTick(other, 12));
    }
}

TEST(ActivityPages, OnlyTheServersStateOpensARechargeClaim)
{
    const std::vector<ChargeTierState> states = {{1, 1}, {2, 2}, {3, 7}};
    EXPECT_EQ(chargeTierLook(states, 1), ChargeTierLook::claim);
    EXPECT_EQ(chargeTierLook(states, 2), ChargeTierLook::claimed);
    EXPECT_EQ(chargeTierLook(states, 3), ChargeTierLook::notReached) << "any other state";
    EXPECT_EQ(chargeTierLook(states, 4), ChargeTierLook::notReached) << "no record, whatever the total";
    EXPECT_EQ(chargeTierLook({}, 1), ChargeTierLook::notReached);
}

// The hours are the device's local ones: 12:59 and 17:00 light in every zone.
TEST(ActivityPages, FreeGoldLightsInItsTwoWindowsOfTheLocalDay)
{
    const std::tuple<double, int, bool> cases[] = {
        {10 * 60 + 59, 10, false}, {11 * 60, 11, true},           {12 * 60 + 59, 12, true}, {13 * 60, 13, false},
        {16 * 60 + 59, 16, false}, {17 * 60, 17, true},           {18 * 60 + 59, 18, true}, {19 * 60, 19, false},
        {23 * 60 + 59, 23, false}, {24 * 60 + 11 * 60, 11, true}, {-1, 23, false},
    };
    for (const int zone : kZones) {
        const host::native::FakeWallClock clock(0, zone);
        const double midnight = kUtcMidnight - zone * kMinuteMs;
        for (const auto& [minutes, hour, lit] : cases) {
            const int h = serverHour(clock, midnight + minutes * kMinuteMs);
            EXPECT_EQ(h, hour) << "zone " << zone << ": " << minutes;
            EXPECT_EQ(freeGoldLit(h, true), lit) << "zone " << zone << ": " << minutes;
            EXPECT_FALSE(freeGoldLit(h, false)) << "no gift, no light";
        }
    }
    // One moment, 04:59 UTC: 12:59 at UTC+8, dark at UTC and UTC-5.
    const double moment = kUtcMidnight + 4 * kHourMs + 59 * kMinuteMs;
    EXPECT_EQ(serverHour(host::native::FakeWallClock(0, 8 * 60), moment), 12);
    EXPECT_EQ(serverHour(host::native::FakeWallClock(0, 0), moment), 4);
    EXPECT_EQ(serverHour(host::native::FakeWallClock(0, -5 * 60), moment), 23);
    host::native::FakeWallClock broken;
    broken.setLocalTimeUnavailable(true);
    EXPECT_EQ(serverHour(broken, moment), -1);
    EXPECT_EQ(serverHour(host::native::FakeWallClock(), std::nan("")), -1);
    EXPECT_FALSE(freeGoldLit(-1, true)) << "no hour, no light";
}

TEST(ActivityPages, MoneyFortuneDrawsByVipAndPaysByLevel)
{
    data::Repository repo;
    addTable(repo, "Draw_gold",
             "ID\tvipLvlLimit\tinvestGold\tparaA\tparaB\tparaC\n1\t0\t100\t1\t10\t100\n2\t4\t200\t1\t20\t200\n"
             "3\t4\t300\t2\t3\t5\n5\t0\t100\t0\t0\t1\n");
    EXPECT_EQ(drawGoldAllowance(repo, 4), 3);
    EXPECT_EQ(drawGoldAllowance(repo, 0), 5) << "the largest id of the level's rows";
    EXPECT_EQ(drawGoldAllowance(repo, 7), 0) << "a level without rows";
    EXPECT_EQ(drawGoldAllowance(data::Repository{}, 4), 0);
    const auto* row = repo.find("Draw_gold", 3.0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(drawGoldMoney(*row, 10), 235);
    EXPECT_EQ(drawGoldMoney(*row, 0), 5);
}

} // namespace
} // namespace shop
