// The chapter list from the top mission, and the activity list's filter.

#include "screens/campaign/chapter_lists.h"

#include <gtest/gtest.h>

#include "campaign_test_support.h"

namespace app {
namespace {

// Keeps the entries' order, so one comparison checks length, members and order together.
std::vector<long long> ids(const std::vector<StageEntry>& stages)
{
    std::vector<long long> out;
    for (const auto& s : stages) {
        out.push_back(s.id);
    }
    return out;
}

// The top mission is 200205. Chapter 1 lies before it and counts as reached in full, ten stages;
// chapter 2 gives xg the five codes down from 200205, while its Subxg runs upwards from 200201 to
// 200210, past what has been reached.
TEST(ChapterLists, ReachedStagesNewestFirstAndAllStagesInOrder)
{
    data::Repository repo;
    repo.insertRows("Mission", campaigntest::parsed(campaigntest::missionRows({{1, 10}, {2, 10}})));
    const auto list = parseChapterList(repo, missionCode(2, 5));
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0].xg.size(), 10U);
    EXPECT_EQ(list[0].Subxg.size(), 10U);
    EXPECT_EQ(ids(list[1].xg), (std::vector<long long>{200205, 200204, 200203, 200202, 200201}));
    EXPECT_EQ(list[1].Subxg.front().id, 200201);
    EXPECT_EQ(list[1].Subxg.back().id, 200210);
    EXPECT_EQ(list[1].dgId, 2);
    EXPECT_EQ(list[1].dgName, "第2章");
    EXPECT_EQ(list[1].xg.front().xgName, "关5");
    EXPECT_EQ(list[1].xg.front().minLev, 5);
}

// Row 200104 is missing. The reached stages end at the gap, so 200105 and 200106 stay out of xg
// though the top mission is 200106; Subxg steps over the gap and keeps them.
TEST(ChapterLists, AGapEndsTheReachedStagesButNotTheChaptersStages)
{
    data::Repository repo;
    repo.insertRows("Mission", campaigntest::parsed(campaigntest::missionRows({{1, 6}}, missionCode(1, 4))));
    const auto list = parseChapterList(repo, missionCode(1, 6));
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(ids(list[0].xg), (std::vector<long long>{200103, 200102, 200101}));
    EXPECT_EQ(ids(list[0].Subxg), (std::vector<long long>{200101, 200102, 200103, 200105, 200106}));
}

TEST(ChapterLists, AChapterWithoutAFirstStageIsLeftOutAndTheNextMovesUp)
{
    data::Repository repo;
    repo.insertRows("Mission",
                    campaigntest::parsed(campaigntest::missionRows({{1, 3}, {2, 3}, {3, 3}}, missionCode(2, 1))));
    const auto list = parseChapterList(repo, missionCode(3, 2));
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0].dgId, 1);
    // A position in the list does not give the chapter number: with 200201 missing, index 1 holds
    // chapter 3, and only dgId tells.
    EXPECT_EQ(list[1].dgId, 3);
    EXPECT_EQ(ids(list[1].xg), (std::vector<long long>{200302, 200301}));
}

TEST(ChapterLists, CodesSplitIntoChapterStageAndGroup)
{
    EXPECT_EQ(missionCode(3, 5), 200305);
    // 201207 reads as 200000 + 12 * 100 + 7. The group drops just the last two digits, so it still
    // carries the leading 20.
    EXPECT_EQ(chapterOf(201207), 12);
    EXPECT_EQ(stageOf(201207), 7);
    EXPECT_EQ(groupOf(201207), 2012);
}

TEST(ChapterLists, TheActivityFilterKeepsDifficultyOneInOrderAndRowsSortByCode)
{
    std::vector<ActivityEntry> rows(4);
    rows[0].id = 5011;
    rows[1].id = 5012;
    rows[2].id = 5013;
    rows[3].id = 4021;
    // The last digit decides: 5011 and 4021 end in 1 and stay, 5012 and 5013 go.
    const auto kept = filtrateActivityData(rows);
    ASSERT_EQ(kept.size(), 2U);
    EXPECT_EQ(kept[0].id, 5011);
    EXPECT_EQ(kept[1].id, 4021);
    EXPECT_TRUE(filtrateActivityData({}).empty());

    std::vector<ActivityRow> server(3);
    server[0].code = 4011;
    server[1].code = 5011;
    server[2].code = 4021;
    // Highest code first: 4011, 5011, 4021 becomes 5011, 4021, 4011.
    sortActivityRows(server, 1);
    EXPECT_EQ(server[0].code, 5011);
    EXPECT_EQ(server[2].code, 4011);
    data::Repository repo;
    repo.insertRows("Mission_activity", campaigntest::parsed("ID\tdesc\n5011\t火之试炼\n"));
    // 4021, second after the sort, has no table row and still gets an entry, with the text "0" as
    // its description.
    const auto list = parseActivityList(repo, server);
    EXPECT_EQ(list[0].desc, "火之试炼");
    EXPECT_EQ(list[1].desc, "0"); // no row
}

} // namespace
} // namespace app
