// The shop's rules: the VIP tab's split by level, the draw type each tier offers, the countdowns
// and their texts, the price checks, the draw-again types and the reveal's timing and sounds.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "screens/shop/shop_rules.h"

namespace shop {
namespace {

using Records = std::vector<ui::CardDrawRecord>;

data::MarketRow row(long long id, long long itemCode, long long type, bool limit = false, long long level = 0)
{
    data::MarketRow r;
    r.id = id;
    r.itemCode = itemCode;
    r.itemBuyType = type;
    r.buyLimit = limit;
    r.vipLvlLimit = level;
    return r;
}

std::vector<long long> ids(const std::vector<data::MarketRow>& rows)
{
    std::vector<long long> out;
    for (const auto& r : rows) {
        out.push_back(r.id);
    }
    return out;
}

TEST(ShopMarketSplit, TheVipTabListsWhatCanBeBoughtAndPreviewsTheNextFourLevelsUpTo14)
{
    std::vector<data::MarketRow> rows = {row(1, 2002, 0), row(2, 2001, 0), row(3, 900, 2), row(4, 700, 7)};
    for (long long level = 0; level <= 14; ++level) {
        // Levels 0 and 1 bought already, 2 buyable, the rest locked until reached.
        rows.push_back(row(100 + level, 1000 + level, 1, level != 2, level));
    }
    struct Case {
        long long vip;
        std::vector<long long> listed;
    };
    const Case cases[] = {
        {0, {101, 102, 103, 104}}, // up to level 4; level 0 bought and not listed
        {1, {102, 103, 104, 105}}, // level 1 bought: not listed
        {12, {102, 113, 114}},     // capped at 14
        {14, {102}},               // nothing above 14
    };
    for (const auto& c : cases) {
        const auto lists = splitMarket(rows, c.vip);
        EXPECT_EQ(ids(lists.vipListed), c.listed) << "VIP " << c.vip;
        EXPECT_EQ(ids(lists.normal), (std::vector<long long>{1, 2})) << "reply order, no sort";
        EXPECT_EQ(lists.vipAll.size(), 15u) << "every pack, rows of other kinds in no list";
        EXPECT_EQ(lists.vipAll.front().itemCode, 1000);
    }
    // A locked pack of level L + 5 is not listed.
    const auto atZero = splitMarket(rows, 0).vipListed;
    EXPECT_EQ(std::count_if(atZero.begin(), atZero.end(), [](const data::MarketRow& r) { return r.vipLvlLimit == 5; }),
              0);
}

TEST(ShopDraws, TheSingleDrawTypeOfEachTierFollowsTheRecordsAndTheCountdowns)
{
    struct Case {
        Records records;
        bool tier2Running, tier3Running;
        std::array<long long, 3> types;
    };
    const Case cases[] = {
        {{}, false, false, {1, 3, 6}},                             // no record at all
        {{{1, 0}, {3, 0}, {6, 0}}, false, false, {2, 4, 8}},       // countdowns over: the free draws
        {{{1, 0}, {3, 0}, {6, 0}}, true, true, {2, 5, 7}},         // running, no paid tier-3 draw yet
        {{{1, 0}, {3, 0}, {6, 0}, {7, 0}}, true, true, {2, 5, 9}}, // the first paid one made
        {{{3, 0}}, true, false, {1, 5, 6}},
    };
    for (const auto& c : cases) {
        for (int tier = 1; tier <= 3; ++tier) {
            EXPECT_EQ(singleDrawType(tier, c.records, c.tier2Running, c.tier3Running),
                      c.types[static_cast<std::size_t>(tier - 1)])
                << "tier " << tier << " of case " << (&c - cases);
        }
    }
}

TEST(ShopDraws, CountdownsStartFromTheCommitsWholeSecondAndStopAtExactlyZero)
{
    constexpr double kCd = 86400;
    constexpr long long kNow = 1'000'000;
    const auto at = [](long long elapsed, double ms = 0) {
        return Records{{3, 0}, {4, static_cast<double>(kNow - elapsed) * 1000 + ms}};
    };
    // Elapsed equal to the countdown: over, the free text.
    auto c = countdownOf(at(86400), 3, 4, kCd, kNow);
    EXPECT_FALSE(c.running);
    EXPECT_TRUE(c.freeLabel);
    // One second short: it starts at 1 and the refresh's own step ends it.
    c = countdownOf(at(86399), 3, 4, kCd, kNow);
    ASSERT_TRUE(c.running);
    EXPECT_EQ(c.remaining, 1);
    tick(c);
    EXPECT_FALSE(c.running);
    EXPECT_TRUE(c.freeLabel);
    // Two seconds short: 00:00:01 after the step.
    c = countdownOf(at(86398), 3, 4, kCd, kNow);
    tick(c);
    EXPECT_TRUE(c.running);
    EXPECT_EQ(countdownText(c.remaining), "00:00:01");
    // The commit's milliseconds are dropped before the subtraction: 999 ms later is the same second.
    EXPECT_EQ(elapsedSeconds(kNow, static_cast<double>(kNow - 10) * 1000 + 999), 10);
    // A time no server gave (out of range or not a number) is no undefined cast.
    EXPECT_EQ(elapsedSeconds(kNow, 1.6e96), kNow - 9007199254740992LL);
    EXPECT_EQ(elapsedSeconds(kNow, -1.6e96), kNow + 9007199254740992LL);
    EXPECT_EQ(elapsedSeconds(kNow, std::nan("")), 0);
    c = countdownOf({{3, 0}, {4, 1.6e96}}, 3, 4, kCd, kNow);
    EXPECT_TRUE(c.running);
    // No first draw: free text; a first draw without its timed record: the label keeps its text.
    c = countdownOf({}, 3, 4, kCd, kNow);
    EXPECT_TRUE(c.freeLabel);
    c = countdownOf({{3, 0}}, 3, 4, kCd, kNow);
    EXPECT_FALSE(c.running);
    EXPECT_FALSE(c.freeLabel);
}

TEST(ShopDraws, CountdownTextsDoNotWrapTheHours)
{
    EXPECT_EQ(countdownText(1 * 3600 + 2 * 60 + 5), "01:02:05");
    EXPECT_EQ(countdownText(25 * 3600 + 61), "25:01:01");
    EXPECT_EQ(countdownText(100 * 3600), "100:00:00");
    EXPECT_EQ(countdownText(0), "00:00:00");
}

TEST(ShopDraws, PriceChecksAndTicketsByTier)
{
    // Item 19 held with no gold: the tier-2 single draw goes on the ticket, the ten-draw is refused.
    const Purse ticketOnly{.friendPoints = 0, .gold = 0, .ticketHeld = true};
    auto single = checkSingleDraw(2, ticketOnly, false);
    EXPECT_EQ(single.refusal, Refusal::None);
    EXPECT_TRUE(single.ticket);
    EXPECT_EQ(checkTenDraw(2, ticketOnly), Refusal::Gold);
    struct Case {
        int tier;
        long long friendPoints, gold;
        Refusal ten;
    };
    const Case tens[] = {{1, 949, 10000, Refusal::FriendPoints},
                         {1, 950, 0, Refusal::None},
                         {2, 0, 949, Refusal::Gold},
                         {2, 0, 950, Refusal::None},
                         {3, 0, 2849, Refusal::Gold},
                         {3, 0, 2850, Refusal::None}};
    for (const auto& c : tens) {
        EXPECT_EQ(checkTenDraw(c.tier, {.friendPoints = c.friendPoints, .gold = c.gold}), c.ten) << c.tier;
    }
    EXPECT_EQ(checkSingleDraw(1, {.friendPoints = 99}, false).refusal, Refusal::FriendPoints);
    EXPECT_EQ(checkSingleDraw(3, {.gold = 299}, false).refusal, Refusal::Gold);
    EXPECT_EQ(checkSingleDraw(3, {.gold = 0}, true).refusal, Refusal::None) << "the tutorial's draw is the server's";
    // The pop-up: tickets only for types 5 and 9; type 7 keeps its gold price and shows the badge.
    EXPECT_TRUE(popupButtons(2, 5, true).ticket);
    EXPECT_TRUE(popupButtons(3, 9, true).ticket);
    EXPECT_FALSE(popupButtons(3, 7, true).ticket);
    EXPECT_TRUE(popupButtons(3, 7, true).firstPaidBadge);
    EXPECT_TRUE(popupButtons(3, 6, false).free);
    EXPECT_FALSE(popupButtons(3, 6, false).single);
    // Draw again and the ten-draws send the ordinary types.
    EXPECT_EQ(tierPrices(1).ordinary, 2);
    EXPECT_EQ(tierPrices(2).ordinary, 5);
    EXPECT_EQ(tierPrices(3).ordinary, 9) << "after a first tier-3 draw (type 6) one more is type 9";
    EXPECT_EQ(tierPrices(3).tenType, 9);
}

TEST(ShopReveal, ArrivalsFollowTheStarsAndSoundsTheMaximumStars)
{
    const auto starts = arrivalStarts({1, 2, 3, 4, 5, 1, 1, 1, 1, 1});
    const double expected[] = {0, 1.0 / 2, 4.0 / 3, 5.0 / 2, 4, 43.0 / 6, 23.0 / 3, 49.0 / 6, 26.0 / 3, 55.0 / 6};
    ASSERT_EQ(starts.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(starts[i], expected[i], 1e-9) << i + 1;
    }
    EXPECT_NEAR(arrivalSeconds(3), 7.0 / 6, 1e-9);
    EXPECT_EQ(arrivalSound(5), 14) << "a 3-star card of at most 5 stars";
    EXPECT_EQ(arrivalSound(6), 15);
    EXPECT_EQ(posterSound(4), 19);
    EXPECT_DOUBLE_EQ(posterSoundDelay(4), 0.7);
    EXPECT_DOUBLE_EQ(posterSoundDelay(5), 0.5);
}

} // namespace
} // namespace shop
