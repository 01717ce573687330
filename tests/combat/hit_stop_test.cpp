#include "battle_fixture.h"

namespace combat::test {
namespace {

class HitStopTest : public BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        startBattle(200101);
        placeLineup(lineup({4004001, 4004101}));
        proc().nowAvailableTarget = 2;
    }
    void moveAt(double speed) { ASSERT_TRUE(rec().tempPhySpace->setVelocity(rec().army.at(2).body, {0, speed})); }
};

TEST_F(HitStopTest, StopLengthsBySpeedKindAndHitCount)
{
    struct Case {
        int kind;
        double speed;
        int hits;
        int stepsPerFrame;
        int steps;
    };
    const Case cases[] = {
        {1, 800, 1, 2, 24}, // first enemy hit at speed: 0.2 s
        {1, 800, 2, 2, 12}, // second: 0.1 s
        {1, 800, 3, 2, 6},  // third: 0.05 s
        {1, 800, 5, 2, 0},  // fifth: below 0.02 s, no stop
        {1, 800, 0, 2, 24}, // a count of 0 gives 0.4, limited to 0.2
        {1, 200, 1, 2, 3},  // slow: 0.2 * 200 / 400 / 4 = 0.025 s
        {1, 120, 1, 2, 0},  // 0.015 s: no stop
        {4, 200, 0, 2, 6},  // entering a gravity field at 200: 0.05 s
        {4, 800, 0, 2, 12}, // at speed: 0.1 s
        {2, 800, 1, 4, 48}, // a pick-up at double speed
        {3, 800, 1, 6, 73}, // 0.2 * 6 * 60 comes out a little above 72 in doubles
        {9, 800, 1, 2, 0},  // another kind has no base
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.speed << " " << c.hits);
        ASSERT_TRUE(rec().tempPhySpace->hitStop(0));
        ASSERT_TRUE(rec().tempPhySpace->setStepsPerFrame(c.stepsPerFrame));
        moveAt(c.speed);
        proc().collisionCounter = {c.hits, c.hits, c.hits};
        proc().hitAutoPause(c.kind);
        EXPECT_EQ(rec().tempPhySpace->hitStopRemaining(), c.steps);
    }
}

TEST_F(HitStopTest, APassiveFiresAtOnceWhenTheStopIsTooShortElseAtItsEnd)
{
    moveAt(120);
    proc().collisionCounter.friendTime = 1;
    proc().hitAutoPause(3, false, 3);
    EXPECT_EQ(rec().tempPhySpace->hitStopRemaining(), 0);
    EXPECT_TRUE(echoedLine("Error!No skill"));

    echoed.clear();
    moveAt(800);
    proc().hitAutoPause(3, false, 3);
    EXPECT_EQ(rec().tempPhySpace->hitStopRemaining(), 24);
    EXPECT_FALSE(echoedLine("Error!No skill"));
    for (int i = 0; i < 24; ++i) {
        ASSERT_TRUE(rec().tempPhySpace->step());
    }
    EXPECT_TRUE(echoedLine("Error!No skill"));
}

TEST_F(HitStopTest, OnlyAPlayerBallsTurnStops)
{
    moveAt(800);
    proc().collisionCounter.enemyTime = 1;
    proc().nowAvailableTarget = 12;
    proc().hitAutoPause(1);
    EXPECT_EQ(rec().tempPhySpace->hitStopRemaining(), 0);
}

} // namespace
} // namespace combat::test
