// The level-up screen: the grants of the new level, the limits' growth from the old level's row,
// the unlock slots, the guide steps and the way out.

#include <gtest/gtest.h>

#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "campaign_test_support.h"
#include "host/engine/director.h"
#include "screens/campaign/level_up.h"
#include "screens/campaign/mission_results.h"

namespace {

class LevelUp : public campaigntest::CampaignTest {
protected:
    LevelUp()
    {
        player().level = 10;
        player().exp = 1500;
        player().power = 35;
        player().bagsBuyLimit = 5;
        player().cardsBuyLimit = 10;
    }
};

TEST_F(LevelUp, OneLevelShowsTheNewGrantsAndTheGrowthFromTheOldRow)
{
    const auto panel = campaign::levelUpPanel(repo(), store(), 9);
    ASSERT_TRUE(panel.filled);
    EXPECT_EQ(panel.moneyBonus, 10000);
    EXPECT_EQ(panel.goldBonus, 10);
    EXPECT_EQ(panel.powerBefore, 25);
    EXPECT_EQ(panel.powerGrant, "+10");
    EXPECT_EQ(panel.oldPowerMax, 59);
    EXPECT_EQ(panel.powerMaxGrowth, "+1");
    EXPECT_EQ(panel.oldBags, 59 + 5);
    EXPECT_EQ(panel.oldCards, 59 + 10);
    EXPECT_DOUBLE_EQ(panel.expFill, 50);
    ASSERT_TRUE(panel.unlockShown);
    EXPECT_EQ(panel.slots[0].link, 7);
    EXPECT_EQ(panel.slots[1].link, 3);
    EXPECT_EQ(panel.slots[2].link, 0);
}

TEST_F(LevelUp, SeveralLevelsMeasureGrowthFromTheOldLevelAndAMissingRowLeavesThePanel)
{
    const auto panel = campaign::levelUpPanel(repo(), store(), 7);
    EXPECT_EQ(panel.moneyBonus, 10000);
    EXPECT_EQ(panel.powerMaxGrowth, "+3");
    EXPECT_FALSE(campaign::levelUpPanel(repo(), store(), 999).filled);
    player().level = 9;
    EXPECT_FALSE(campaign::levelUpPanel(repo(), store(), 8).unlockShown);
    // A growth of 0 leaves its label empty.
    EXPECT_EQ(campaign::levelUpPanel(repo(), store(), 9).powerMaxGrowth, "");
}

TEST_F(LevelUp, GuideSteps)
{
    EXPECT_TRUE(campaign::levelUpGuides(6, 2).homeStep);
    EXPECT_TRUE(campaign::levelUpGuides(12, 4).homeStep);
    EXPECT_FALSE(campaign::levelUpGuides(12, 5).homeStep);
    EXPECT_TRUE(campaign::levelUpGuides(20, 7).goToStep);
    EXPECT_FALSE(campaign::levelUpGuides(20, 11).goToStep);
}

TEST_F(LevelUp, AResultWithALevelRiseLeadsHereAndATutorialFightLeavesForHome)
{
    globals().curGkID = 200101;
    store().missionFriendCardInfo = {campaigntest::candidate("11", "甲", 4004001, 10, false, true)};
    fight().gui05Data.friendId = "11";
    tally().combatStar = 3;
    store().NowLevel = 9;
    store().NowExp = 100;
    campaign::showFightResult(app());
    harness.frames(130);
    ASSERT_EQ(harness.director().runningScene()->getName(), "overScene");
    auto root = app::rootLayerOf(*harness.director().runningScene());
    auto button = root->getMember("continueButton");
    ASSERT_TRUE(button && button->isVisible());
    ASSERT_TRUE(driver.tapNode(*button));
    harness.frames(60);
    ASSERT_EQ(harness.director().runningScene()->getName(), "levelupScene");
    EXPECT_TRUE(fight().combatAlive); // the level-up screen ends the battle state
    EXPECT_TRUE(driver.showsText("开启伙伴进化"));

    fight().isYindao = 8;
    root = app::rootLayerOf(*harness.director().runningScene());
    ASSERT_TRUE(driver.tapNode(*root->getMember("continueButton")));
    harness.frames(5);
    EXPECT_FALSE(fight().combatAlive);
    EXPECT_TRUE(harness.runUntil([this] { return harness.director().runningScene()->getName() == "homeScene"; }, 600));
}

} // namespace
