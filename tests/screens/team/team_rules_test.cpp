// The team list's and the reward screen's rules without a screen: the boards and their lock
// levels from a mission-list reply, the spirit-or-tickets rule, the difficulty toggle's choices,
// the count-up's steps by total, and the reward totals and merged icons of a room record.

#include <gtest/gtest.h>

#include "host/native/data_loader.h"
#include "screens/team/team_rules.h"

namespace {

using namespace team;
namespace pb = com::vekt::velin::network::proto;

host::native::DataTable parsed(std::string_view bytes)
{
    auto table = host::native::parseDataFile(std::string(bytes), "data/t.dat");
    if (!table) {
        throw std::runtime_error(table.error().text());
    }
    return std::move(table).value();
}

const data::Repository& groups()
{
    static data::Repository repo;
    if (repo.find("Mission_group", 500001.0) != nullptr) {
        return repo;
    }
    repo.insertRows("Mission_group",
                    parsed("ID\tmissiontype\tlvlLimit\tspiritCost\titemCost\ttotalMoney\ttotalExpBonus\n"
                           "500001\t1\t15\t2\t1\t1000\t300\n"
                           "500002\t1\t20\t2\t1\t1000\t300\n"
                           "500003\t1\t60\t2\t1\t1000\t300\n"
                           "500011\t5\t40\t3\t2\t800\t200\n"
                           "500012\t5\t30\t3\t2\t800\t200\n"
                           "500021\t2\t10\t3\t2\t800\t200\n"
                           "500031\t6\t10\t3\t2\t800\t200\n"));
    return repo;
}

std::vector<GroupEntry> entries(std::initializer_list<long long> codes)
{
    std::vector<GroupEntry> out;
    for (auto c : codes) {
        out.push_back({.code = c});
    }
    return out;
}

TEST(TeamBoards, OrderLockLevelsAndLeftOutCodes)
{
    const auto& repo = groups();
    const auto sorted = sortBoards(entries({500001, 500012, 500011, 500021, 599991, 500031, 500003}), repo);
    EXPECT_EQ(sorted.allMissionType, (std::vector<int>{5, 6, 1}));       // the board order 5, 6, 7, 4, ..., 1
    EXPECT_EQ(sorted.skipped, (std::vector<long long>{500021, 599991})); // no board, no row
    EXPECT_EQ(sorted.datas.size(), 9U);                                  // types 1 and 4..11, empty or not
    EXPECT_EQ(lockLevel(sorted.datas, 5, repo), 30);                     // the lowest of the listed rows
    EXPECT_EQ(lockLevel(sorted.datas, 1, repo), 15);                     // 500002 is not listed
    EXPECT_EQ(lockLevel(sorted.datas, 7, repo), std::nullopt);
    EXPECT_EQ(boardGroup(sorted.datas, 5), 50001);
    // No entries, or only codes without rows: no board.
    EXPECT_TRUE(sortBoards({}, repo).allMissionType.empty());
    EXPECT_TRUE(sortBoards(entries({1, 2}), repo).allMissionType.empty());
}

TEST(TeamBoards, ArtDifficultyFramesAndTheToggle)
{
    EXPECT_STREQ(boardArt(5).background, "pnl_1457.png");
    EXPECT_STREQ(boardArt(10).secondFrame, "font_1366.png");
    EXPECT_STREQ(difficultyFrame(500011), "font_1360.png");
    EXPECT_STREQ(difficultyFrame(500012), "font_1356.png");
    EXPECT_STREQ(difficultyFrame(500013), "font_1359.png");
    EXPECT_EQ(otherDifficulties(1), (std::vector<int>{2, 3}));
    EXPECT_EQ(otherDifficulties(2), (std::vector<int>{1, 3}));
    EXPECT_EQ(otherDifficulties(3), (std::vector<int>{1, 2}));
}

TEST(TeamEntry, SpiritOrTickets)
{
    const auto& repo = groups();
    const auto& row = *repo.find("Mission_group", 500011.0); // 3 spirit or 2 tickets
    struct Case {
        long long spirit;
        long long tickets;
        bool enters;
    } cases[] = {{3, 0, true}, {4, 0, true}, {2, 2, true}, {2, 3, true}, {2, 1, false}, {0, 0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(checkCondition(row, c.spirit, c.tickets), c.enters) << c.spirit << " " << c.tickets;
    }
    data::Win01bData store;
    store.playerHoldItemInfo[1] = {.id = 1, .itemCode = 21, .num = 2};
    store.playerHoldItemInfo[2] = {.id = 2, .itemCode = 20, .num = 9};
    store.playerHoldItemInfo[3] = {.id = 3, .itemCode = 21, .num = 1};
    EXPECT_EQ(teamTickets(store), 3);
}

// Runs a count-up to its end: the values shown, frame by frame.
std::vector<long long> countUp(long long total)
{
    std::vector<long long> shown;
    long long counter = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        const auto f = countFrame(counter, total);
        shown.push_back(f.shown);
        counter = f.counter;
        if (f.done) {
            EXPECT_EQ(counter, 0);
            return shown;
        }
    }
    ADD_FAILURE() << "no end for " << total;
    return shown;
}

TEST(TeamReward, CountUpStepsByTotal)
{
    EXPECT_EQ(countUp(0), std::vector<long long>{0}); // ends at once
    const auto ninety = countUp(90);                  // one a frame
    EXPECT_EQ(ninety.size(), 91U);
    EXPECT_EQ(ninety[0], 1);
    EXPECT_EQ(countStep(600), 5);
    EXPECT_EQ(countUp(600)[0], 5);
    // 601 counts 5 a frame; the frame past the total shows the total, not 605.
    const auto odd = countUp(601);
    EXPECT_EQ(odd[odd.size() - 2], 601);
    EXPECT_EQ(odd.back(), 601);
    for (auto v : odd) {
        EXPECT_LE(v, 601);
    }
}

pb::TeamDTO roomWith(const std::vector<std::vector<std::tuple<int, int, int>>>& waves, bool untyped = false)
{
    pb::TeamDTO team;
    for (const auto& w : waves) {
        auto* wave = team.add_teambonusdto();
        for (const auto& [type, code, num] : w) {
            auto* b = wave->add_missionbonusdto();
            b->set_type(type);
            b->set_code(code);
            b->set_num(num);
        }
    }
    if (untyped) {
        auto* b = team.add_teambonusdto()->add_missionbonusdto();
        b->set_code(9);
        b->set_num(9);
    }
    return team;
}

TEST(TeamReward, TotalsMergedIconsKindsOrderAndLeftOutTypes)
{
    const auto& repo = groups();
    const auto* row = repo.find("Mission_group", 500011.0);
    // Without drops: the mission's base only.
    const auto bare = gatherRewards(roomWith({}), row);
    EXPECT_EQ(bare.coins, 800);
    EXPECT_EQ(bare.exp, 200);
    EXPECT_TRUE(bare.icons.empty());
    // Items first listed, then cards across two waves, pieces, equipment; 2, 3 and 9 and an
    // entry without a type change nothing.
    const auto r = gatherRewards(roomWith({{{4, 1, 2}, {6, 4004001, 1}, {1, 0, 50}, {2, 0, 7}, {10, 9001, 1}},
                                           {{6, 4004001, 2}, {7, 8101, 1}, {8, 0, 30}, {3, 0, 5}, {9, 0, 5}}},
                                          true),
                                 row);
    EXPECT_EQ(r.coins, 850);
    EXPECT_EQ(r.exp, 230);
    ASSERT_EQ(r.icons.size(), 4U);
    EXPECT_EQ(r.icons[0].kind, 6);
    EXPECT_EQ(r.icons[0].num, 3); // one icon, the counts added
    EXPECT_EQ(r.icons[1].kind, 10);
    EXPECT_EQ(r.icons[2].kind, 7);
    EXPECT_EQ(r.icons[3].kind, 4);
    // No mission row: the drops only.
    EXPECT_EQ(gatherRewards(roomWith({{{1, 0, 5}}}), nullptr).coins, 5);
}

} // namespace
