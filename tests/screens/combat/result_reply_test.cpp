// The result reply of a won campaign fight (7001) on the headless client with a scripted server:
// the player's figures from before it, the merge, the end bonus in the fight's tally, the
// challenge pools, and the result screen the supporter decides.

#include <gtest/gtest.h>

#include "app/core_globals.h"
#include "app/data_modules.h"
#include "app/request_test_support.h"
#include "app/win01b_data.h"
#include "host/engine/director.h"
#include "screens/campaign/fight_handover.h"
#include "screens/combat/combat_screen.h"

namespace {

using nlohmann::json;

constexpr long long kMission = 200102;

struct ResultReply : apptest::RequestTest {
    ResultReply() : RequestTest(apptest::debugHarnessOptions()) {}

    void SetUp() override
    {
        RequestTest::SetUp();
        for (const char* module : {"utils", "combatProcedure", "gui07", "gui0701"}) {
            app().modules().exec(module);
        }
        auto& repo = app().state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(h.runUntil([&repo] { return repo.loadFinished(); }, 500));
        data::PlayerInfo p;
        p.level = 5;
        p.exp = 40;
        p.power = 20;
        p.powerMax = 60;
        app().state<app::Win01bData>().playerInfo = p;
        // As the line-up's launch leaves it: a campaign fight on the campaign's tally.
        auto& g = campaign::globals(app());
        g.activityAble = 0;
        g.curGkID = kMission;
        auto& tally = campaign::gui06Table(app());
        tally.fighterMoney = 30; // the waves' drops
        tally.combatStar = 2;
        auto& inputs = app().state<app::BattleInputs>();
        inputs.mission = {0, kMission};
        inputs.preparationRecord = &tally;
        showScreen("combatScene");
    }

    void finish(const json& result)
    {
        combat::CombatResult sent;
        sent.missionCode = kMission;
        sent.method = "finish";
        sent.rank = "a";
        sent.star = 2;
        app::send(app(), app::MissionFinish{sent});
        answer(7001, apptest::ok(result));
        h.frames(3);
    }
};

TEST_F(ResultReply, TheFiguresBeforeTheMergeTheEndBonusAndThePoolsAreKept)
{
    finish({{"playerInfo", {{"level", 6}, {"exp", 15}, {"power", 18}}},
            {"missionInfo", kMission},
            {"missionEndBonusInfo", {{{"type", 1}, {"code", 1}, {"num", 100}}, nullptr, {{"type", 8}, {"num", 7}}}},
            {"missionChapNum", {{"3", {{"sysNum", 2}, {"buyedAllNum", 1}}}}}});
    const auto& store = app().state<app::Win01bData>();
    EXPECT_EQ(store.NowExp, 40);
    EXPECT_EQ(store.NowLevel, 5);
    EXPECT_EQ(store.NowPower, 20);
    EXPECT_EQ(store.playerInfo->level, 6);
    EXPECT_EQ(store.playerInfo->exp, 15);
    EXPECT_EQ(store.missionInfo, kMission);
    EXPECT_EQ(store.missionEndBonusInfo.size(), 3u);
    ASSERT_EQ(store.missionChapNum.count("3"), 1u) << "the pools of the reply";
    EXPECT_EQ(store.missionChapNum.at("3").available(), 3);
    const auto& tally = campaign::gui06Table(app());
    EXPECT_EQ(tally.fighterMoney, 130);
    EXPECT_EQ(tally.fighterExp, 7);
    EXPECT_EQ(app().state<app::CoreGlobals>().freshData.info22010.at("2001")["missionSpInfo"][0]["state"], 2);
    // No supporter was offered: the reward screen comes first.
    ASSERT_TRUE(h.runUntil([this] { return running()->getName() == "rewardScene"; }, 60)) << running()->getName();
    EXPECT_TRUE(campaign::handover(app()).combatAlive);
}

TEST_F(ResultReply, TheChosenSupporterDecidesTheFirstResultScreen)
{
    struct Case {
        const char* friendId;
        bool npcFlag;
        bool friendFlag;
        const char* screen;
    };
    for (const Case& c : {Case{"20001", false, true, "overScene"}, Case{"30003", false, false, "overfriendScene"},
                          Case{"npc1", true, false, "overfriendScene"}}) {
        SCOPED_TRACE(c.friendId);
        showScreen("combatScene");
        data::SupportCandidate offered;
        offered.friendId = c.friendId;
        offered.npcFlag = c.npcFlag;
        offered.friendFlag = c.friendFlag;
        app().state<app::Win01bData>().missionFriendCardInfo = {offered};
        auto& pick = campaign::handover(app()).gui05Data;
        pick.friendId = c.friendId;
        pick.npcFlag = c.npcFlag;
        finish({{"missionInfo", kMission}, {"missionEndBonusInfo", json::array()}});
        EXPECT_TRUE(h.runUntil([this, &c] { return running()->getName() == c.screen; }, 60)) << running()->getName();
    }
}

} // namespace
