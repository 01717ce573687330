// The level-up screen: the grants of the new level, the limits' growth from the old level's row,
// the unlock slots, the guide steps over them and the way out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/http_request.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "campaign_test_support.h"
#include "data/unlock_gates.h"
#include "host/engine/director.h"
#include "screens/campaign/level_up.h"
#include "screens/campaign/mission_results.h"
#include "screens/tutorial/fresh_guider.h"
#include "screens/tutorial/guide_mask.h"
#include "ui/unlock_module.h"

namespace {

host::Rect worldBox(const host::Node& node)
{
    const host::Size s = node.getContentSize();
    const host::Vec2 a = node.convertToWorldSpace({0, 0});
    const host::Vec2 b = node.convertToWorldSpace({s.width, s.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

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
    EXPECT_EQ(panel.slots[0].link, 19);
    EXPECT_EQ(panel.slots[1].link, 10);
    EXPECT_EQ(panel.slots[2].link, 0);
}

TEST_F(LevelUp, SeveralLevelsMeasureGrowthFromTheOldLevelAndAMissingRowLeavesThePanel)
{
    const auto panel = campaign::levelUpPanel(repo(), store(), 7);
    EXPECT_EQ(panel.moneyBonus, 10000);
    EXPECT_EQ(panel.powerMaxGrowth, "+3");
    EXPECT_FALSE(campaign::levelUpPanel(repo(), store(), 999).filled);
    player().level = 12;
    EXPECT_FALSE(campaign::levelUpPanel(repo(), store(), 11).unlockShown);
    // A growth of 0 leaves its label empty.
    EXPECT_EQ(campaign::levelUpPanel(repo(), store(), 12).powerMaxGrowth, "");
}

TEST_F(LevelUp, GuideSteps)
{
    EXPECT_TRUE(campaign::levelUpGuides(6, 2).homeStep);
    EXPECT_TRUE(campaign::levelUpGuides(12, 4).homeStep);
    EXPECT_FALSE(campaign::levelUpGuides(12, 5).homeStep);
    EXPECT_TRUE(campaign::levelUpGuides(20, 7).goToStep);
    EXPECT_FALSE(campaign::levelUpGuides(20, 11).goToStep);
}

// A feature guide's mask takes every tap but those in its one hole over the first link, so a
// guide level without that link leaves the player with no way off the screen.
TEST_F(LevelUp, EveryFeatureGuideLevelShowsTheFirstLinkUnderTheGuidesHole)
{
    app().modules().exec("win02a"); // the level-guide flag
    app().modules().exec("freshGuider");
    app().modules().exec("gui0703");
    player().userId = 10086; // the guide shows nothing without a player
    for (const long long level : {7, 8, 9, 10, 13, 14, 18, 20, 22, 23}) {
        ASSERT_TRUE(campaign::levelUpGuides(0, level).goToStep) << level;
        auto& guider = app().state<tutorial::FreshGuiderState>();
        guider.curStep.reset();
        player().level = level;
        progress().NowLevel = level - 1;
        app::switchScene(app(), "levelupScene");
        harness.frames(30);
        auto scene = harness.director().runningScene();
        ASSERT_EQ(scene->getName(), "levelupScene") << level;
        EXPECT_EQ(guider.curStep.value_or(""), "QWYD") << level;
        auto mask = tutorial::guideMaskOf(*scene);
        ASSERT_TRUE(mask) << level;
        ASSERT_EQ(mask->holes().size(), 1u) << level;
        auto link = app::rootLayerOf(*scene)->getMember("link1");
        ASSERT_TRUE(link) << level;
        EXPECT_TRUE(link->isVisibleInTree()) << level << ": the first unlock link is hidden";
        const host::Rect& hole = mask->holes().front();
        EXPECT_TRUE(worldBox(*link).containsPoint({hole.midX(), hole.midY()})) << level << ": the hole misses link1";
    }
}

// The guide's first step waits on the screen it walks to; link 1 must get there at that level,
// not stop at a closed gate's tip with the player still under the mask.
TEST_F(LevelUp, EveryFeatureGuideLevelsFirstLinkReachesTheGuidesScreen)
{
    app().modules().exec("win02a");
    app().modules().exec("freshGuider");
    app().modules().exec("gui0703");
    player().userId = 10086;
    struct Case {
        long long level;
        data::Gate feature;  // what the guide introduces
        const char* scene;   // the screen the link opens, or
        const char* request; // the code of the home action's request that opens it
    };
    using data::Gate;
    const Case cases[] = {
        {7, Gate::EssenceMission, "mapScene", nullptr},
        {8, Gate::ActivityMission, nullptr, "4073"},
        {9, Gate::EquipIntensify, "PacketScene", nullptr},
        {10, Gate::Arena, nullptr, "4019"},
        {13, Gate::Evolution, "bagScene", nullptr},
        {14, Gate::Fate, "FateScene", nullptr},
        {18, Gate::Upshift, "bagScene", nullptr},
        {20, Gate::InlayStone, "equipmentScene", nullptr},
        {22, Gate::Tower, nullptr, "4073"},
        {23, Gate::GroupMission, "multiModelListScene", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        player().level = c.level;
        progress().NowLevel = c.level - 1;
        EXPECT_FALSE(data::isGateLocked(ui::gates(app()), c.feature)) << "the guide's feature opens later";
        app::switchScene(app(), "levelupScene");
        harness.frames(30);
        auto scene = harness.director().runningScene();
        ASSERT_EQ(scene->getName(), "levelupScene");
        ASSERT_TRUE(tutorial::guideMaskOf(*scene));
        auto link = app::rootLayerOf(*scene)->getMember("link1");
        ASSERT_TRUE(link && link->isVisibleInTree());
        harness.http().clearPosts();
        const std::size_t unbuiltMark = app().state<app::SceneSwitchState>().unbuiltAsked.size();
        ASSERT_TRUE(driver.tapNode(*link));
        harness.frames(60);
        EXPECT_FALSE(driver.showsText("级才能开启")) << "the guide's feature is still closed";
        EXPECT_FALSE(driver.showsText("功能暂未开启"));
        if (c.scene != nullptr) {
            // A screen this build does not have yet is the one the switch records as asked for.
            const auto& asked = app().state<app::SceneSwitchState>().unbuiltAsked;
            const bool named = std::find(asked.begin() + static_cast<std::ptrdiff_t>(unbuiltMark), asked.end(),
                                         std::string(c.scene)) != asked.end();
            EXPECT_TRUE(named || harness.director().runningScene()->getName() == c.scene)
                << "link 1 does not lead to " << c.scene;
        } else {
            const auto& posts = harness.http().posts();
            EXPECT_TRUE(
                std::any_of(posts.begin(), posts.end(), [&c](const auto& p) { return p.requestCode == c.request; }))
                << "no request " << c.request;
            // Unanswered, it would hold back the next link's request of the same code.
            app::clearPendingRequests(app());
        }
    }
}

TEST_F(LevelUp, AResultWithALevelRiseLeadsHereAndATutorialFightLeavesForHome)
{
    globals().curGkID = 200101;
    progress().missionFriendCardInfo = {campaigntest::candidate("11", "甲", 4004001, 10, false, true)};
    fight().gui05Data.friendId = "11";
    tally().combatStar = 3;
    progress().NowLevel = 9;
    progress().NowExp = 100;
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
