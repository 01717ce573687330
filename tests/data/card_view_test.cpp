// Card views over the sample tables: the power figure, held and not-held views, the missing row.

#include <gtest/gtest.h>

#include <limits>

#include "data/card_view.h"
#include "view_test_support.h"

namespace data {
namespace {

using testing::heldCard;

// Checks how a held card, a line-up card or a bare card code is joined with its table row into one
// view. The power figure is tested alone first, since the view tests reuse its results. Held views
// are found by the id in the given map, and not-held views by the card code itself. A missing
// table row leaves a trace line, so the tests look at the collected lines as well as at the view.
class CardViewTest : public testing::SampleViewTest {};

TEST(CardPower, RoundsHalfUpInTheGivenOrder)
{
    struct Case {
        double hp, attack, speed;
        long long power;
    };
    // The sum gets 0.5 added and is then cut to a whole number, so 1 hp gives 1.5 + 0.5 = 2.
    // Converting a double that is out of range or not a number to an integer is undefined in C++,
    // which is why infinity must end at the 2^53 limit and NaN at 0.
    const Case cases[] = {
        {100, 50, 3, 201},       // 150 + 50 + 1 + 0.5
        {800, 150, 100.5, 1451}, // 1200 + 150 + 100.5 + 0.5
        {0, 0, 0, 0},
        {1, 0, 0, 2},   // 1.5 + 0.5
        {0, 75, 1, 76}, // 75 + 0.5 + 0.5: a half rounds up
        // A reply's figures beyond what counts exactly are held at 2^53.
        {1e308, -4, 1.456, 9007199254740992},
        {-1e308, 0, 0, -9007199254740992},
        {std::numeric_limits<double>::infinity(), 0, 0, 9007199254740992},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cardPower(c.hp, c.attack, c.speed), c.power) << c.hp << " " << c.attack << " " << c.speed;
    }
}

TEST_F(CardViewTest, AHeldCardJoinsItsRow)
{
    HeldCard card = heldCard(11, 4004002, 5);
    card.exp = 40;
    card.hp = 100;
    card.attack = 50;
    card.speed = 3;
    card.IsLocked = true;
    card.fateFlag = true;
    card.equipMap["a"]["a"] = 901;
    card.rankMap["a"] = 2;
    const std::map<long long, HeldCard> held{{11, card}};

    const auto view = getCommonCardDataWithUId(repo(), 11, held, trace());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->UID, 11);
    EXPECT_EQ(view->Id, 4004002);
    EXPECT_EQ(view->Level, 5);
    EXPECT_EQ(view->Exp, 40);
    EXPECT_TRUE(view->IsLocked);
    EXPECT_TRUE(view->FateFlag);
    // The same three figures as the first CardPower case.
    EXPECT_EQ(view->fc, 201);
    EXPECT_EQ(view->Name, "炎之剑豪");
    EXPECT_EQ(view->NowQuality, 4);
    EXPECT_EQ(view->MaxStar, 5);
    EXPECT_EQ(view->MAXLv, 40);
    EXPECT_EQ(view->AttackAttribute, 1);
    EXPECT_EQ(view->Money, 400);
    // Four stars at level 5: fourStarLvlExp of row 5.
    ASSERT_TRUE(view->maxExp);
    EXPECT_EQ(*view->maxExp, 440);
    // Its own description is empty: the family's first form lends its own.
    EXPECT_EQ(view->Desc, "擅长火焰剑术的少年剑士。");
    ASSERT_TRUE(view->equipMap);
    EXPECT_EQ(view->equipMap->at("a").at("a"), 901);
    ASSERT_TRUE(view->rankMap);
    EXPECT_EQ(view->rankMap->at("a"), 2);
    EXPECT_FALSE(view->IsSelected);
    // A complete join must leave no trace line.
    EXPECT_TRUE(lines.empty());
}

TEST_F(CardViewTest, AMissingRowOrEntryGivesNoView)
{
    const std::map<long long, HeldCard> held{{1, heldCard(1, 9999901)}};
    EXPECT_FALSE(getCommonCardDataWithUId(repo(), 1, held, trace()));
    EXPECT_TRUE(traced("9999901"));
    // Cleared so that the next check can show that an id not held is passed over silently, unlike
    // a held card without its row.
    lines.clear();
    EXPECT_FALSE(getCommonCardDataWithUId(repo(), 2, held, trace()));
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(getShowDataWithUId(repo(), 9999901, std::nullopt, trace()));
}

TEST_F(CardViewTest, ALineupMapShowsThatLineupsFigures)
{
    LineupCard card;
    // Assigning through the base reference fills the HeldCard part and leaves the members that
    // LineupCard adds as they are.
    static_cast<HeldCard&>(card) = heldCard(3, 4004101, 7);
    card.hp = 1000;
    card.attack = 300;
    card.speed = 50;
    const std::map<long long, LineupCard> lineup{{3, card}};
    const auto view = getCommonCardDataWithUId(repo(), 3, lineup, trace());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->HP, 1000);
    EXPECT_EQ(view->fc, cardPower(1000, 300, 50));
}

TEST_F(CardViewTest, ALevelWithoutExpRowHasNoMaxExp)
{
    // Level 99 has no experience row. That costs the view its maxExp, but not the view itself.
    const std::map<long long, HeldCard> held{{1, heldCard(1, 4004001, 99)}};
    const auto view = getCommonCardDataWithUId(repo(), 1, held, trace());
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->maxExp);
}

TEST_F(CardViewTest, ANotHeldCardTakesOverridesButKeepsTheBasePower)
{
    const auto base = getShowDataWithUId(repo(), 4004001, std::nullopt, trace());
    ASSERT_TRUE(base);
    // Here the card code stands in UID and Id is 0, whereas a held view has its own id in UID and
    // the code in Id.
    EXPECT_EQ(base->UID, 4004001);
    EXPECT_EQ(base->Id, 0);
    EXPECT_EQ(base->Level, 1);
    EXPECT_EQ(base->HP, 800);
    EXPECT_EQ(base->fc, 1451);
    EXPECT_EQ(base->Desc, "");
    EXPECT_FALSE(base->equipMap);
    ASSERT_TRUE(base->maxExp);
    EXPECT_EQ(*base->maxExp, 90); // threeStarLvlExp of level 1

    // Overrides replace just the fields that are set, so HP keeps the row's 800. Power and maxExp
    // are still those of the base card at level 1: attack 500 leaves fc at 1451.
    CardOverrides overrides;
    overrides.lvl = 30;
    overrides.attack = 500;
    const auto shown = getShowDataWithUId(repo(), 4004001, overrides, trace());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Level, 30);
    EXPECT_EQ(shown->Attack, 500);
    EXPECT_EQ(shown->HP, 800);
    EXPECT_EQ(shown->fc, 1451);
    EXPECT_EQ(*shown->maxExp, 90); // still level 1's
}

} // namespace
} // namespace data
