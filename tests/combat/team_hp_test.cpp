/*
 * Drives the team's shared HP through addHp in a started battle and reads the result back from the
 * interface panel's progress bars and labels. Bar 23 moves with each change, while trail bar 22
 * stays behind on damage and follows later. Frames must run between a change and a check, because
 * the bars move by timed actions. The last two tests cover the power figure of a lineup position
 * and the damage numbers that add up over an enemy.
 */
#include "battle_fixture.h"
#include "combat/node_helpers.h"
#include "host/engine/progress_timer.h"

namespace combat::test {
namespace {

class TeamHpTest : public BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        startBattle(200101);
        placeLineup(lineup({4004001, 4004101})); // 800 + 900
    }
    host::ProgressTimer* bar(int tag)
    {
        return dynamic_cast<host::ProgressTimer*>(childByTags(proc().interfacePanel(), {0, tag}));
    }
    void settle()
    {
        for (int i = 0; i < 80; ++i) {
            frame();
        }
    }
    bool blinking() { return bar(23)->getActionByTag(127) != nullptr; }
};

TEST_F(TeamHpTest, DamageRoundsUpAndHealingToFullShows999)
{
    EXPECT_EQ(proc().addHp(-100.5), 1600); // ceil(1700 - 100.5)
    settle();
    EXPECT_NEAR(bar(23)->getPercentage(), 1600.0 / 1700 * 100, 1e-9);
    // The trail bar waits for the end of the turn on damage.
    EXPECT_NEAR(bar(22)->getPercentage(), 99.99, 1e-9);
    EXPECT_FALSE(bar(20)->isVisible());
    EXPECT_FALSE(bar(21)->isVisible());

    // Healing is capped: 1600 + 5000 gives 1700. A bar healed to full stands at 99.9, while an
    // untouched one stands at 99.99, so these checks also prove that both bars moved.
    EXPECT_EQ(proc().addHp(5000), 1700);
    settle();
    EXPECT_NEAR(bar(23)->getPercentage(), 99.9, 1e-9);
    EXPECT_NEAR(bar(22)->getPercentage(), 99.9, 1e-9);
    EXPECT_EQ(labelText(childByTags(proc().interfacePanel(), {24})), "1700/1700");
    EXPECT_EQ(labelText(childByTags(proc().interfacePanel(), {25})), "1700/1700");
}

TEST_F(TeamHpTest, LowHpBlinksOnceAndStopsWhenHealed)
{
    proc().addHp(-1200); // 500 of 1700: 29.4 %
    EXPECT_TRUE(blinking());
    // No frame runs between the two hits, so the first move is still counted here; a second blink
    // would make the difference 2.
    const std::size_t actions = bar(23)->numberOfRunningActions();
    proc().addHp(-10);
    EXPECT_TRUE(blinking());
    // No second blink: only the new move joined.
    EXPECT_EQ(bar(23)->numberOfRunningActions(), actions + 1);
    frame(0.7);
    // 490 + 600 = 1090 of 1700, about 64 %, which ends the blink. Opacity must return to 255, or
    // the bar would stay half faded.
    proc().addHp(600);
    EXPECT_FALSE(blinking());
    EXPECT_EQ(bar(23)->getOpacity(), 255);
}

TEST_F(TeamHpTest, DefeatRunsTheTrailBarDownLater)
{
    EXPECT_EQ(proc().addHp(-5000), 0);
    frame(0.5);
    EXPECT_NEAR(bar(22)->getPercentage(), 99.99, 1e-9);
    settle();
    EXPECT_EQ(bar(22)->getPercentage(), 0);
    EXPECT_FALSE(blinking());
}

TEST_F(TeamHpTest, PowerFigureOfALineupPosition)
{
    LineupCard card;
    card.hp = 1000;
    card.attack = 500;
    card.speed = 300;
    rec().selfarmy = {card};
    // 2.7e10 / 6.4e9 = 4.22, rounded up to 5. Positions count from 1, and one without a card gives
    // 0.
    EXPECT_EQ(proc().getBallet(1), 5); // ceil(3000^3 / 6.4e9)
    EXPECT_EQ(proc().getBallet(2), 0);
}

TEST_F(TeamHpTest, DamageNumbersCountUpToTheirTotal)
{
    placeWave();
    proc().damageEfc(12, 90);
    proc().damageEfc(12, 30);
    for (int i = 0; i < 200; ++i) {
        frame();
    }
    // Both hits share the entry of slot 12, 90 + 30 = 120. This is a reference into the table, so
    // it must not be read after closeDamegeFont empties it.
    const DamageLabel& number = proc().damageLabelTable.at(12);
    EXPECT_EQ(number.shown, 120);
    EXPECT_EQ(labelText(number.label.get()), "120");
    EXPECT_EQ(number.label->getTag(), 122);
    EXPECT_EQ(number.label->getParent(), rec().gameLayer.get());
    proc().closeDamegeFont();
    EXPECT_TRUE(proc().damageLabelTable.empty());
}

} // namespace
} // namespace combat::test
