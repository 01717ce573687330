// The seven-day goals' rules: the day shown by the day count, the done count and the day claim,
// the row selected, the progress text capped at its target, the due days and getTaskDrawState.

#include "screens/shop/seven_day_rules.h"

#include <gtest/gtest.h>

#include "data/repository.h"
#include "host/native/data_file.h"

namespace shop {
namespace {

using nlohmann::json;

void insert(data::Repository& repo, const char* name, std::string text)
{
    auto table = host::native::parseDataFile(std::move(text), "data/t.dat");
    if (!table) {
        throw std::runtime_error(table.error().text());
    }
    repo.insertRows(name, std::move(table).value());
}

void fill(data::Repository& repo)
{
    // Day 1's four tasks listed out of turn order, one row of day 9 (not shown).
    insert(repo, "Activity_parkour",
           "ID\tday\tturn\tdemandCode\tbonusCode\tendBonus\tlinkid\tdesc\n"
           "11\t1\t3\t11\t501\t900\t2\tc\n"
           "12\t1\t1\t12\t502\t901\t2\ta\n"
           "13\t1\t2\t13\t503\t902\t9\tb\n"
           "14\t1\t4\t14\t504\t903\t7\td\n"
           "21\t2\t1\t21\t505\t910\t2\te\n"
           "99\t9\t1\t99\t506\t0\t2\tnever\n");
    insert(repo, "Task_demand",
           "ID\tdemandAType\tdemandAParaA\tdemandAParaB\tdemandBType\tdemandBParaA\tdemandBParaB\n"
           "11\t1\t0\t5\t0\t0\t0\n"
           "12\t5\t20\t0\t0\t0\t0\n"
           "13\t29\t3000\t0\t2\t0\t8\n"
           "14\t0\t0\t0\t3\t0\t10\n");
}

json entry(long long code, long long state)
{
    return {{"taskCode", code}, {"demandCode", code}, {"state", state}, {"demandAType", 1}};
}

// The lists as the replies' records read them.
std::vector<ParkourEntry> entries(const json& list)
{
    auto read = data::listFromJson<ParkourEntry>(list, "canalActivityParkourInfo");
    EXPECT_TRUE(read) << list.dump();
    return read ? *read : std::vector<ParkourEntry>{};
}
std::vector<data::ParkourDayClaimed> claimedDays(const json& list)
{
    auto read = data::listFromJson<data::ParkourDayClaimed>(list, "canalActivityParkourEndBonusInfo");
    EXPECT_TRUE(read) << list.dump();
    return read ? *read : std::vector<data::ParkourDayClaimed>{};
}

TEST(SevenDay, TheDayShownFollowsTheDayCount)
{
    const std::pair<long long, int> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {6, 6}, {7, 7}, {9, 7}};
    for (const auto& [count, day] : cases) {
        EXPECT_EQ(parkourInitialDay(count), day) << count;
    }
}

TEST(SevenDay, TasksAreGroupedByDayInTurnOrder)
{
    data::Repository repo;
    fill(repo);
    const auto days = groupParkourTasks(repo);
    ASSERT_EQ(days[0].size(), 4u);
    EXPECT_EQ(days[0][0].id, 12);
    EXPECT_EQ(days[0][3].id, 14);
    EXPECT_EQ(days[1].size(), 1u);
    for (int d = 2; d < kSevenDays; ++d) {
        EXPECT_TRUE(days[static_cast<std::size_t>(d)].empty());
    }
}

TEST(SevenDay, DoneCountDayClaimAndSelection)
{
    data::Repository repo;
    fill(repo);
    const auto day = groupParkourTasks(repo)[0]; // tasks 12, 13, 11, 14
    struct Case {
        json progress;
        json endBonus;
        int done;
        DayClaim claim;
        int selected;
        bool due;
    } cases[] = {
        // Nothing done: the claim is disabled, row 1 in progress selected.
        {json::array({entry(12, 0), entry(13, 0), entry(11, 0), entry(14, 0)}), nullptr, 0, DayClaim::Disabled, 0,
         false},
        // One claimable in the middle: it is selected, the day is due.
        {json::array({entry(12, 2), entry(13, 0), entry(11, 1), entry(14, 0)}), nullptr, 2, DayClaim::Disabled, 2,
         true},
        // All done, some not claimed yet: the day claim is already enabled.
        {json::array({entry(12, 2), entry(13, 1), entry(11, 2), entry(14, 2)}), json::array(), 4, DayClaim::Enabled, 1,
         true},
        // All claimed, the day reward not: enabled and due, row 1 selected.
        {json::array({entry(12, 2), entry(13, 2), entry(11, 2), entry(14, 2)}), json::array(), 4, DayClaim::Enabled, 0,
         true},
        // All claimed and the day reward too: claimed look, not due.
        {json::array({entry(12, 2), entry(13, 2), entry(11, 2), entry(14, 2)}), json::array({{{"day", "1"}}}), 4,
         DayClaim::Claimed, 0, false},
        // A task without an entry counts as neither done nor in progress.
        {json::array({entry(12, 2), entry(13, 2), entry(11, 2)}), nullptr, 3, DayClaim::Disabled, 0, false},
    };
    for (const auto& c : cases) {
        const auto progress = entries(c.progress);
        const auto endBonus = claimedDays(c.endBonus);
        const int done = parkourDoneCount(day, progress);
        EXPECT_EQ(done, c.done) << c.progress.dump();
        EXPECT_EQ(parkourDayClaim(done, static_cast<int>(day.size()), parkourDayClaimed(endBonus, 1)), c.claim)
            << c.progress.dump();
        EXPECT_EQ(parkourSelectedRow(day, progress), c.selected) << c.progress.dump();
        EXPECT_EQ(parkourDayDue(1, 3, day, progress, endBonus), c.due) << c.progress.dump();
        EXPECT_FALSE(parkourDayDue(1, 0, day, progress, endBonus)) << "a day not reached is never due";
    }
}

// A figure no whole number can hold, or a text where a figure belongs, makes the list unreadable
// (the reply is refused with the tip) rather than a guess.
TEST(SevenDay, AFigureNoWholeNumberCanHoldMakesTheListUnreadable)
{
    for (const char* list : {R"([{"taskCode": 101, "demandCode": 101, "state": 2, "demandAParaB": 1e121}])",
                             R"([{"taskCode": 101, "state": "p"}])", R"([7])"}) {
        EXPECT_FALSE(data::listFromJson<ParkourEntry>(json::parse(list), "canalActivityParkourInfo")) << list;
    }
    const auto progress = entries(json::parse(R"([{"taskCode": "101", "demandCode": 101.0, "state": 2}])"));
    const auto entry = parkourEntry(progress, 101, true);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->state, 2);
}

TEST(SevenDay, ProgressTextIsCappedAtItsTarget)
{
    data::Repository repo;
    fill(repo);
    auto e = [](long long code, long long aType, long long a, long long b) {
        return ParkourEntry{
            .taskCode = code, .demandCode = code, .demandAType = aType, .demandAParaB = a, .demandBParaB = b};
    };
    EXPECT_EQ(parkourProgressText(repo, e(11, 1, 3, 0), 11, 30, 0), "3/5");
    EXPECT_EQ(parkourProgressText(repo, e(11, 1, 9, 0), 11, 30, 0), "5/5") << "above the target";
    EXPECT_EQ(parkourProgressText(repo, e(12, 1, 0, 0), 12, 14, 0), "14/20") << "the player's level";
    EXPECT_EQ(parkourProgressText(repo, e(12, 1, 0, 0), 12, 25, 0), "20/20");
    EXPECT_EQ(parkourProgressText(repo, e(13, 1, 0, 0), 13, 1, 2500), "2500/3000") << "fcEver";
    EXPECT_EQ(parkourProgressText(repo, e(13, 0, 0, 4), 13, 1, 2500), "4/8") << "condition B";
    EXPECT_EQ(parkourProgressText(repo, e(14, 0, 0, 12), 14, 1, 0), "10/10");
    EXPECT_EQ(parkourProgressText(repo, e(77, 1, 0, 0), 77, 1, 0), "") << "no demand row";
}

TEST(SevenDay, TheMarkerFollowsClaimableTasksOfReachedDaysOnly)
{
    data::Repository repo;
    fill(repo);
    const auto days = groupParkourTasks(repo);
    const auto day2Claimable = entries(json::array({entry(21, 1), entry(12, 2)}));
    EXPECT_TRUE(getTaskDrawState(days, 2, day2Claimable));
    EXPECT_FALSE(getTaskDrawState(days, 1, day2Claimable)) << "day 2 is not reached yet";
    EXPECT_FALSE(getTaskDrawState(days, 7, entries(json::array({entry(12, 2), entry(13, 0)}))));
    EXPECT_FALSE(getTaskDrawState(days, 7, entries(nullptr)));
    // Text codes read as numbers.
    EXPECT_TRUE(getTaskDrawState(days, 1, entries(json::array({{{"demandCode", "13"}, {"state", "1"}}}))));
}

} // namespace
} // namespace shop
