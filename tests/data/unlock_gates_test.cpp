/*
 * Checks the gates that decide whether a feature is open to a player, by level, by VIP level or by
 * both. A gate gets all it needs through a context: the unlock table, the texts, the player and a
 * callback for tips. It answers with a bool and, when closed and not called silently, sends one
 * tip saying what is needed. The fixture builds that context from its own members, so a case sets
 * the player with `at` before calling a gate.
 */
#include "data/unlock_gates.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace data {
namespace {

// The level tip is made of these two pieces with the level between them, as in "需要等级达到8级才能开启". The
// fixture puts the same constants into its text table.
constexpr const char* kBefore = "需要等级达到";
constexpr const char* kAfter = "级才能开启";

// A small unlock table, the five `gui_unlock` texts and a player whose level and VIP level a
// case sets.
struct Gates : ::testing::Test {
    Gates()
    {
        // Pairs of row ID and opening level. Row 18 holds its level as text to show that numeric
        // text works. Rows 2, 20 and 21 are absent, and tests below rely on that, so adding them
        // here would change their results.
        for (auto [gate, level] : std::vector<std::pair<double, Value>>{{1, 8.0},
                                                                        {3, 6.0},
                                                                        {6, 14.0},
                                                                        {7, 10.0},
                                                                        {16, 15.0},
                                                                        {17, 4.0},
                                                                        {18, std::string("10")},
                                                                        {22, 7.0},
                                                                        {23, 13.0},
                                                                        {28, 22.0}}) {
            repository.RepositoryInsertData("Openlv", Columns{{"ID", gate}, {"openlv", level}, {"openid", gate}});
        }
        texts = TranslateTable::fromJson(nlohmann::json{{"gui_unlock",
                                                         {kBefore, kAfter, "才能使用该功能", "成为VIP1即可开启自动战斗",
                                                          "等级达到5级即可开启自动战斗"}}},
                                         "t.json")
                    .value();
    }

    // Built anew for each call, so it follows the current `hasPlayer`. It holds pointers into the
    // fixture and must not outlive it.
    GateContext context()
    {
        return GateContext{&repository, &texts, hasPlayer ? &player : nullptr,
                           [this](const std::string& tip) { tips.push_back(tip); }};
    }
    // Clearing the tips keeps a case from seeing those of the one before, so call this ahead of
    // the gate and not between the gate and its checks.
    void at(long long level, long long vip = 0)
    {
        player.level = level;
        player.vipLevel = vip;
        tips.clear();
    }

    Repository repository;
    TranslateTable texts;
    PlayerInfo player;
    bool hasPlayer = true;
    std::vector<std::string> tips;
};

TEST_F(Gates, LevelGatesOpenAtTheirLevelAndTipOneLevelBelow)
{
    struct Case {
        const char* name;
        bool (*gate)(const GateContext&);
        long long level;
    };
    const Case cases[] = {
        {"firstOpenActivity", firstOpenActivity, 8},
        {"firstOpenActivityMission", firstOpenActivityMission, 14},
        {"firstOpenArena (openlv as text)", firstOpenArena, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        at(c.level);
        EXPECT_TRUE(c.gate(context()));
        EXPECT_TRUE(tips.empty());
        at(c.level - 1);
        // One level short is the tightest closed case: for 8 the player has 7, and the tip names
        // 8, the level needed.
        EXPECT_FALSE(c.gate(context()));
        EXPECT_EQ(tips, std::vector<std::string>{kBefore + std::to_string(c.level) + kAfter});
    }
}

TEST_F(Gates, SilentCallsShowNothingButAnswerTheSame)
{
    at(21);
    EXPECT_FALSE(firstOpenTower(context(), true));
    EXPECT_TRUE(tips.empty());
    EXPECT_FALSE(firstOpenTower(context()));
    // The first piece is made a `std::string` because two plain character pointers cannot be
    // joined with +.
    EXPECT_EQ(tips, std::vector<std::string>{std::string(kBefore) + "22" + kAfter});
    at(22);
    EXPECT_TRUE(firstOpenTower(context(), true));
    EXPECT_TRUE(firstOpenEquipment(context(), true));
}

TEST_F(Gates, MissingRowOrPlayerOpensWithoutTip)
{
    at(1);
    EXPECT_TRUE(firstOpenGroupMission(context()));   // no row 20
    EXPECT_TRUE(firstOpenEquipIntensify(context())); // no row 2
    // Without a player there is no level to compare, and the gate answers open, as it does for a
    // missing row.
    hasPlayer = false;
    EXPECT_TRUE(firstOpenActivity(context()));
    EXPECT_TRUE(tips.empty());
    EXPECT_FALSE(isGateLocked(context(), Gate::Tower));
}

TEST_F(Gates, RowWithoutANumberOpens)
{
    // "soon" cannot be read as a number, so `unlockLevel` has no value and the gate is open even
    // at level 1.
    repository.RepositoryInsertData("Openlv", Columns{{"ID", 21.0}, {"openlv", std::string("soon")}});
    at(1);
    EXPECT_FALSE(unlockLevel(repository, Gate::RandomStore));
    EXPECT_TRUE(firstOpenRandomStore(context()));
}

TEST_F(Gates, VipGates)
{
    struct Case {
        const char* name;
        bool (*gate)(const GateContext&);
        long long vip;
    };
    const Case cases[] = {
        {"arenaSkipFightByVIP", arenaSkipFightByVIP, 6},
        {"firstOpenWorldBOSSAutofight", firstOpenWorldBOSSAutofight, 3},
        {"firstOpenWorldBOSSRelive", firstOpenWorldBOSSRelive, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Level and VIP are set against each other: level 50 does not make up for one missing VIP
        // level, and level 1 does no harm once the VIP level is reached.
        at(50, c.vip - 1);
        EXPECT_FALSE(c.gate(context()));
        EXPECT_EQ(tips, std::vector<std::string>{"VIP" + std::to_string(c.vip) + "才能使用该功能"});
        at(1, c.vip);
        EXPECT_TRUE(c.gate(context()));
        EXPECT_TRUE(tips.empty());
    }
}

TEST_F(Gates, StageAutoFightNeedsVipOneAndLevelFive)
{
    struct Case {
        long long vip, level;
        bool open;
        std::vector<std::string> tips;
    };
    // VIP is tested before level. With both too low, as for VIP 0 and level 3, the VIP tip alone
    // appears.
    const Case cases[] = {
        {0, 10, false, {"成为VIP1即可开启自动战斗"}},
        {2, 3, false, {"等级达到5级即可开启自动战斗"}},
        {0, 3, false, {"成为VIP1即可开启自动战斗"}},
        {1, 5, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("vip " + std::to_string(c.vip) + " level " + std::to_string(c.level));
        at(c.level, c.vip);
        EXPECT_EQ(firstOpenTollgateAutofight(context()), c.open);
        EXPECT_EQ(tips, c.tips);
    }
}

TEST_F(Gates, PartnerBadgeNeedsOneReachedPartnerGate)
{
    // Level 3 lies below the partner gates present in the table; gate 17 is reached first, at 4,
    // and one reached gate is enough.
    at(3);
    EXPECT_FALSE(haveOpenTypeOfAllParter(context()));
    at(4); // gate 17 (level-up) opens at 4
    EXPECT_TRUE(haveOpenTypeOfAllParter(context()));
    EXPECT_TRUE(tips.empty());

    // The badge treats missing data the other way round from the gates: with no rows, even level
    // 99 gives false, and so does a missing player. It needs a gate that is really reached.
    Repository empty;
    GateContext without{&empty, &texts, &player, {}};
    at(99);
    EXPECT_FALSE(haveOpenTypeOfAllParter(without));
    hasPlayer = false;
    EXPECT_FALSE(haveOpenTypeOfAllParter(context()));
}

} // namespace
} // namespace data
