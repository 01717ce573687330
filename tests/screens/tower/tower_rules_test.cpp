// The tower's rules without a screen: the number formats of its digit sheets, the duel counts and
// bars of the playback, the restraint codes, the reset ladder's refusals by VIP and the
// confirmation's price, the sweep window's pages and the claim order of the rewards window.

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "screens/tower/tower_rules.h"
#include "screens/tower/tower_views.h"
#include "ui/reward_look.h"
#include "ui/ui_fixture.h"
#include "ui/ui_services.h"

namespace {

using namespace tower;

TEST(TowerNumbers, PowerFiguresShortenOnlyAboveOneHundredThousand)
{
    EXPECT_EQ(powerFigureText(0), "0");
    EXPECT_EQ(powerFigureText(99999), "99999");
    EXPECT_EQ(powerFigureText(100000), "100000");
    EXPECT_EQ(powerFigureText(100001), "10:");
    EXPECT_EQ(powerFigureText(129999), "12:");
}

TEST(TowerNumbers, RewardCountsTakeTheColonAndFromOneHundredThousandTheSemicolon)
{
    // The tower's reward cells draw their counts with the shared reward look.
    EXPECT_EQ(ui::rewardCountText(0), std::nullopt);
    EXPECT_EQ(ui::rewardCountText(-3), std::nullopt);
    EXPECT_EQ(ui::rewardCountText(99999), ":99999");
    EXPECT_EQ(ui::rewardCountText(100000), ":10;");
    EXPECT_EQ(ui::rewardCountText(100001), ":11;");
    EXPECT_EQ(ui::rewardCountText(120000), ":12;");
}

TEST(TowerPlayback, DuelTicksAndBarsComeOutExactly)
{
    struct Case {
        double a, b;
        int ticks;
        double aBar, bBar; // after the last tick
    };
    for (const Case c : {
             Case{300, 100, 34, 65.99, 0}, // step 3: the 100 side falls after 34 ticks (1.02 s)
             Case{100, 100, 100, 0, 0},    // both fall after 3 s
             Case{0, 250, 1, 0, 98.99},    // a zero side: the first tick ends it
             Case{0, 0, 1, 0, 0},
             Case{7, 3, 43, 56.99, 0},
         }) {
        const Countdown d{c.a, c.b};
        EXPECT_EQ(d.ticks(), c.ticks) << c.a << " / " << c.b;
        EXPECT_NEAR(d.barAfter(c.a, c.ticks), c.aBar, 1e-9) << c.a << " / " << c.b;
        EXPECT_NEAR(d.barAfter(c.b, c.ticks), c.bBar, 1e-9) << c.a << " / " << c.b;
    }
    // Large whole values keep the exact count that floating steps would miss.
    EXPECT_EQ((Countdown{3e12, 1e12}.ticks()), 34);
    EXPECT_EQ((Countdown{1000000007, 1000000007}.ticks()), 100);
}

TEST(TowerPlayback, KeptBarsBetweenTheRounds)
{
    EXPECT_DOUBLE_EQ(keptBar(100, 150), 99.9); // below its kept part: full
    EXPECT_DOUBLE_EQ(keptBar(200, 50), 24.99);
    EXPECT_DOUBLE_EQ(keptBar(0, 0), 99.9);
}

TEST(TowerPlayback, RestraintCodesAndTheirArrows)
{
    struct Case {
        long long monster, card;
        int code;
        const char* arrow;
    };
    for (const Case c :
         {Case{4, 5, 3, "up_down"}, Case{5, 4, 3, "up_down"}, Case{1, 3, 1, "down"}, Case{3, 1, 2, "up"},
          Case{2, 1, 1, "down"}, Case{1, 1, 0, ""}, Case{0, 3, 0, ""}, Case{6, 4, 0, ""}, Case{1, 2, 2, "up"}}) {
        EXPECT_EQ(restraintCode(c.monster, c.card), c.code) << c.monster << " against " << c.card;
        EXPECT_STREQ(restraintTimeline(c.code), c.arrow);
    }
}

TEST(TowerPlayback, RoundTwoPicturePlaces)
{
    ASSERT_EQ(picturePlaces(1).size(), 1u);
    EXPECT_EQ(picturePlaces(1)[0].place, 1);
    const auto two = picturePlaces(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].place, 0);
    EXPECT_EQ(two[1].place, 2);
    EXPECT_EQ(two[0].shift, 40);
    EXPECT_EQ(picturePlaces(3).size(), 3u);
    EXPECT_TRUE(picturePlaces(0).empty());
}

TEST(TowerSweepPages, EightIconsAPageInTwoRowsOfFour)
{
    EXPECT_EQ(sweepIconPlace(1).x, 0);
    EXPECT_EQ(sweepIconPlace(1).row, 0);
    EXPECT_EQ(sweepIconPlace(4).x, 168);
    EXPECT_EQ(sweepIconPlace(5).x, 0);
    EXPECT_EQ(sweepIconPlace(5).row, 1);
    EXPECT_EQ(sweepIconPlace(9).x, 224); // the ninth starts the second page
    EXPECT_EQ(sweepIconPlace(9).row, 0);
    EXPECT_EQ(sweepContentWidth(0), 0);
    EXPECT_EQ(sweepContentWidth(8), 225);
    EXPECT_EQ(sweepContentWidth(9), 450);
    EXPECT_EQ(sweepContentWidth(17), 675);
}

TEST(TowerFloors, FloorsTextsAndScenery)
{
    EXPECT_EQ(currentFloor(0, 12), 1);
    EXPECT_EQ(currentFloor(11, 12), 12);
    EXPECT_EQ(currentFloor(12, 12), 12); // the top floor stays on show once cleared
    EXPECT_EQ(specialWordShift(5), 5);
    EXPECT_EQ(specialWordShift(6), 10);
    EXPECT_EQ(specialWordShift(90), 10);
    EXPECT_EQ(specialWordShift(91), 15);
    EXPECT_EQ(sceneryBand(39), 0);
    EXPECT_EQ(sceneryBand(40), 1);
    EXPECT_EQ(sceneryBand(79), 1);
    EXPECT_EQ(sceneryBand(80), 2);
    EXPECT_TRUE(isLineupLetter("e"));
    EXPECT_FALSE(isLineupLetter("f"));
    EXPECT_FALSE(isLineupLetter("a'}"));
    EXPECT_FALSE(isLineupLetter(""));
}

class TowerTables : public uitest::UiTest {};

TEST_F(TowerTables, TheResetLadderByVipAndItsConfirmationNamesEveryPrice)
{
    const auto ladder = app::buildPurchaseLadder(ui::repository(app()), 1);
    ASSERT_EQ(ladder.size(), 3u); // 50 gold from VIP 0, then twice 100 gold from VIP 3
    EXPECT_EQ(ladder[0].gold, 50);
    EXPECT_EQ(ladder[2].vipLimit, 3);
    struct Case {
        long long layerNow, used, vip;
        std::optional<int> refusal;
    };
    for (const Case c : {Case{0, 0, 9, 13}, // nothing to reset, resets left or not
                         Case{4, 3, 9, 12}, Case{4, 5, 9, 12}, Case{4, 1, 2, 11},
                         Case{4, 1, 3, std::nullopt}, // a VIP level equal to the limit passes
                         Case{4, 0, 0, std::nullopt}}) {
        EXPECT_EQ(resetRefusal(c.layerNow, c.used, ladder, c.vip), c.refusal)
            << c.layerNow << " " << c.used << " " << c.vip;
    }
    const auto& texts = ui::texts(app());
    const std::string warning = texts.textOrEmpty("tower", 8);
    // The first reset names no price, though it costs 50 gold; a later one names its own.
    EXPECT_EQ(resetConfirmText(texts, 0, ladder[0].gold), warning + texts.textOrEmpty("tower", 9));
    EXPECT_EQ(resetConfirmText(texts, 2, ladder[2].gold),
              warning + texts.part("tower", 10, 1).value_or("") + "100" + texts.part("tower", 10, 2).value_or(""));
}

TEST_F(TowerTables, FirstClearRewardsAreClaimedInFloorOrder)
{
    const auto& repo = ui::repository(app());
    auto rows = firstClearRows(repo, 0);
    ASSERT_FALSE(rows.empty());
    std::vector<long long> floors;
    for (const auto* r : rows) {
        floors.push_back(static_cast<long long>(r->numberOr("layer", 0)));
    }
    EXPECT_EQ(floors.front(), 1);
    EXPECT_EQ(std::count(floors.begin(), floors.end(), 2), 0) << "floor 2 has no first-clear reward";
    EXPECT_TRUE(std::is_sorted(floors.begin(), floors.end()));
    EXPECT_TRUE(claimableInOrder(rows, 1));
    EXPECT_FALSE(claimableInOrder(rows, 3));
    rows = firstClearRows(repo, 1);
    EXPECT_EQ(static_cast<long long>(rows.front()->numberOr("layer", 0)), 3);
    EXPECT_TRUE(claimableInOrder(rows, 3));
    EXPECT_FALSE(claimableInOrder(firstClearRows(repo, 12), 12)); // all claimed
    EXPECT_EQ(topFloor(repo), 12);
}

} // namespace
