/*
 * Drives two parts of CombatInit on a running one-card battle: the enlarged grid that a hit enemy
 * is shown on, and the speed-up button. The grid tests compare the holder's position and scale
 * before, during and after the nudge. The button tests press the real menu item and read the speed
 * back from the procedure, the physics space and the scheduler.
 */
#include "battle_fixture.h"
#include "host/engine/menu.h"

namespace combat::test {
namespace {

class GridAndSpeedTest : public BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        startOneCardBattle();
    }
    // Finds the button by its tags in the scene, so addSUSprite must have run first.
    host::MenuItem& speedButton()
    {
        auto* menu = rec().rootLayer->getChildByTag(256)->getChildByTag(1008).get();
        return dynamic_cast<host::MenuItem&>(*menu->getChildren().front());
    }
};

TEST_F(GridAndSpeedTest, AHitNudgesTheEnemyByAtMost40)
{
    CombatInit init(proc());
    host::Node* holder = rec().gameLayer->getChildByTag(12).get(); // at (160, 400)
    // The offset (4000, 3000) has length 5000 and is shortened to 40 along its direction, giving
    // (32, 24). Added to the doubled position (320, 800), that makes the peak (352, 824).
    init.gridPrepared(holder, Point{4000, 3000});
    EXPECT_EQ(holder->getPosition(), (host::Vec2{320, 800}));
    EXPECT_EQ(holder->getScaleX(), 2);
    frame(0.1); // the nudge out: 12 ticks, the first of which starts it
    frame(1.0 / 120);
    EXPECT_NEAR(holder->getPositionX(), 352, 0.5);
    EXPECT_NEAR(holder->getPositionY(), 824, 0.5);
    frame(0.1);
    frame(0.1);
    EXPECT_NEAR(holder->getPositionX(), 320, 1e-6);
    init.disActiveGrid(holder);
    EXPECT_EQ(holder->getPosition(), (host::Vec2{160, 400}));
    EXPECT_EQ(holder->getScaleX(), 1);
}

TEST_F(GridAndSpeedTest, AWiderScreenStretchesTheGridAroundTheMiddle)
{
    ctx->screen = ScreenShape{false, 1.5, false};
    CombatInit init(proc());
    host::Node* holder = rec().gameLayer->getChildByTag(12).get();
    // Only the unit's stored position changes, not the node's, and the result follows it: 160 - 60
    // * 1.5 = 70, doubled to 140.
    rec().army.at(12).pos = {100, 400};
    init.gridPrepared(holder);
    EXPECT_EQ(holder->getPosition(), (host::Vec2{2 * (160 - 60 * 1.5), 800}));
    EXPECT_EQ(holder->getScaleX(), 3);
    EXPECT_EQ(holder->getScaleY(), 2);
}

TEST_F(GridAndSpeedTest, SpeedUpCyclesWithinTheCap)
{
    ctx->player.vipLevel = 5;
    ctx->player.level = 3;
    CombatInit init(proc());
    init.addSUSprite(2);
    EXPECT_EQ(rec().rootLayer->getChildByTag(256)->getPosition(), (host::Vec2{20, 112}));
    speedButton().activate();
    EXPECT_EQ(proc().getNumSUN(), 4);
    EXPECT_EQ(rec().tempPhySpace->stepsPerFrame(), 4);
    // The time scale is the step count divided by the normal 2.
    EXPECT_EQ(director.scheduler().timeScale(), 2);
    speedButton().activate();
    EXPECT_EQ(proc().getNumSUN(), 2);
    // The cap is read at each press, so the new VIP level counts without rebuilding the button.
    ctx->player.vipLevel = 7;
    for (int expected : {4, 6, 2}) {
        speedButton().activate();
        EXPECT_EQ(proc().getNumSUN(), expected);
    }
    EXPECT_TRUE(tips.empty());
}

TEST_F(GridAndSpeedTest, SpeedUpBelowTheThresholdsShowsATip)
{
    ctx->player.vipLevel = 0;
    ctx->player.level = 9;
    CombatInit init(proc());
    init.addSUSprite(2);
    speedButton().activate();
    EXPECT_EQ(proc().getNumSUN(), 2);
    EXPECT_EQ(tips, std::vector<std::string>{"combat 18"});
}

} // namespace
} // namespace combat::test
