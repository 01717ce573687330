// The activities hub's rules on hand-made activity lists: what shows and in what order, entry
// modes, the strip's scroll target, the switch gate, the end countdown and the currency figures.

#include <gtest/gtest.h>

#include <stdexcept>

#include "host/native/data_file.h"
#include "screens/shop/activity_hub_rules.h"

namespace shop {
namespace {

void addActivities(data::Repository& repo)
{
    auto table = host::native::parseDataFile(std::string("ID\tname\ticon\tifShow\n"
                                                         "QX0001\ta\tactivity_01\t1\n"
                                                         "QX0003\tb\tactivity_03\t1\n"
                                                         "QX0005\tc\tactivity_05\t1\n"
                                                         "QX0006\td\tactivity_06\t1\n"
                                                         "QX0010\te\tactivity_10\t0\n"
                                                         "QX0013\tf\tactivity_13\t2\n"),
                                             "data/activity.dat");
    if (!table) {
        throw std::runtime_error(table.error().text());
    }
    repo.insertRows("Activity", std::move(table).value());
}

std::vector<std::string> codes(const std::vector<HubActivity>& list)
{
    std::vector<std::string> out;
    for (const auto& a : list) {
        out.push_back(a.code);
    }
    return out;
}

TEST(ActivityHub, ShowsOnlyListedActivitiesWithAShownRowInSortOrder)
{
    data::Repository repo;
    addActivities(repo);
    const std::vector<HubActivity> listed = {{"QX0006", 3}, {"QX0010", 0}, {"QX0001", 2}, {"QX0099", 1},
                                             {"QX0013", 0}, {"QX0005", 2}, {"QX0003", 1}};
    // No row (QX0099), ifShow 0 or 2: no icon, no page; equal sorts keep the reply's order.
    EXPECT_EQ(codes(shownActivities(listed, repo)), (std::vector<std::string>{"QX0003", "QX0001", "QX0005", "QX0006"}));
    EXPECT_TRUE(shownActivities({}, repo).empty());
}

TEST(ActivityHub, EntryModesOpenTheirActivitysPageElseTheFirst)
{
    const std::vector<HubActivity> shown = {{"QX0001"}, {"QX0003"}, {"QX0005"}, {"QX0006"}, {"QX0013"}};
    struct Case {
        std::optional<long long> mode;
        std::size_t page;
    };
    const Case cases[] = {{std::nullopt, 1},        {10, 2}, {20, 3}, {30, 4}, {50, 5}, {40, 1} /* not listed */,
                          {60, 1} /* not listed */, {7, 1},  {0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(firstPageForMode(c.mode, shown), c.page) << c.mode.value_or(-1);
    }
    EXPECT_EQ(firstPageForMode(30, {}), 1U);
}

TEST(ActivityHub, StripTargetStaysWithinTheStrip)
{
    struct Case {
        std::size_t page, count, first;
    };
    // Eight activities: the eighth page shows icons 3 to 7. Fewer than five: the strip stays put.
    const Case cases[] = {{7, 8, 3}, {2, 8, 2}, {0, 8, 0}, {4, 5, 0}, {2, 3, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(stripFirstIcon(c.page, c.count), c.first) << c.page << " of " << c.count;
    }
}

TEST(ActivityHub, SwitchesOncePerSecondAndNotToThePageShownExceptTheFirst)
{
    struct Case {
        long long previous, stamp;
        std::size_t position, current;
        bool goes;
    };
    const Case cases[] = {
        {0, 100, 2, 1, true},                            // the first switch of a visit
        {100, 100, 3, 2, false},                         // a second tap within the same second
        {100, 101, 3, 2, true},  {100, 99, 3, 2, false}, // a stamp not after the last one
        {100, 101, 2, 2, false},                         // the page shown
        {100, 101, 0, 0, true},                          // the first page shown: runs again
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mayShowPage(c.previous, c.stamp, c.position, c.current), c.goes)
            << c.previous << " " << c.stamp << " " << c.position << " " << c.current;
    }
}

TEST(ActivityHub, EndCountdownByDaysThenAClockThenEnded)
{
    struct Case {
        long long remaining;
        const char* text;
        bool ticks;
    };
    const Case cases[] = {
        {86'400'000, "2天", false},    {86'399'999, "23:59:59", true}, {3 * 86'400'000 + 5, "4天", false},
        {3'723'000, "01:02:03", true}, {999, "00:00:00", true},        {0, "00:00:00", true},
        {-1, "活动已结束", false},
    };
    for (const auto& c : cases) {
        const auto got = hubCountdown(c.remaining, "天", "活动已结束");
        EXPECT_EQ(got.text, c.text) << c.remaining;
        EXPECT_EQ(got.ticks, c.ticks) << c.remaining;
    }
    // Registered at 0 ms, ending after 2 days; the server at 1 day and 1 s.
    EXPECT_EQ(activityRemainingMs(2, 0, 86'401), 86'399'000);
    EXPECT_EQ(activityRemainingMs(-1, 0, 86'401), std::nullopt) << "no end";
    EXPECT_EQ(activityRemainingMs(1e300, 0, 0), std::nullopt) << "no time the server meant";
}

TEST(ActivityHub, CurrencyAndLineupLetter)
{
    EXPECT_EQ(hubCurrency(100000), "100000");
    EXPECT_EQ(hubCurrency(100001), "10w");
    EXPECT_EQ(hubCurrency(1234567), "123w");
    EXPECT_EQ(hubCurrency(0), "0");
    EXPECT_EQ(promptLineupLetter(1), "a");
    EXPECT_EQ(promptLineupLetter(5), "e");
    EXPECT_EQ(promptLineupLetter(0), std::nullopt);
    EXPECT_EQ(promptLineupLetter(6), std::nullopt);
}

} // namespace
} // namespace shop
