// The older card operations: copies that keep absent fields absent, and the growth checks.

#include <gtest/gtest.h>

#include <stdexcept>

#include "data/card_legacy.h"
#include "view_test_support.h"

namespace data {
namespace {

// Exercises the older card record, whose fields may each be absent, in copying, in lookups from
// the sample tables and in the growth checks. The growth checks answer with small number codes and
// need no tables, so they run without the fixture. They work on one record that is changed step by
// step, so each expectation depends on the assignments before it.
class CardLegacyTest : public testing::SampleViewTest {};

TEST_F(CardLegacyTest, CopiesCarryAbsentFieldsAsAbsent)
{
    OlderCardRecord src;
    src.UID = 5;
    src.Level = 12;
    src.Name = "x";
    OlderCardRecord dst;
    // HP is filled in first so that the copy has something to erase: an absent source field must
    // overwrite, not be skipped.
    dst.HP = 100;
    dst.ID = 9;
    copyCardData(dst, src);
    EXPECT_EQ(dst.UID, 5);
    EXPECT_EQ(dst.Level, 12.0);
    EXPECT_FALSE(dst.HP);
    EXPECT_EQ(dst.ID, 9); // not among the copied fields

    const auto base = getBaseCardDataWithDataId(repo(), 4004001);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->avatarPic, "card_4004001");
    EXPECT_EQ(base->maxLevel, 30.0);
    EXPECT_EQ(base->quality, 3.0);
    EXPECT_EQ(base->advanceID, 4004002);
    EXPECT_EQ(base->prof, 40040.0);
    EXPECT_FALSE(getBaseCardDataWithDataId(repo(), 9999901));
    OlderCardRecord into;
    // Unlike copyCardData, this copy does carry the ID.
    copyCardBaseData(into, *base);
    EXPECT_EQ(into.ID, 4004001);
    EXPECT_EQ(into.Name, "炎之剑士");
}

TEST(CardLegacy, GrowthChecks)
{
    OlderCardRecord card;
    card.quality = 1; // cap 40
    card.maxLevel = 40;
    card.level = 40;
    // The codes have no common meaning: below the maximum level isCanLevelup gives 0 while
    // isCanAdvance gives 1, and at the maximum they give 1 and 2.
    EXPECT_EQ(isCanLevelup(card), 1);
    EXPECT_EQ(isCanAdvance(card), 2);
    card.level = 30;
    EXPECT_EQ(isCanLevelup(card), 0);
    EXPECT_EQ(isCanAdvance(card), 1);

    // At level 30 the answer changes between strength 49 and 50.
    card.strength = 49;
    EXPECT_EQ(isCanStrength(card), (std::pair<int, double>{0, 1}));
    card.strength = 50;
    EXPECT_EQ(isCanStrength(card).first, 2);
    card.level = 200;
    card.strength = 120;
    EXPECT_EQ(isCanStrength(card).first, 1);

    // Quality is still 1 here. With quality 3 the answer turns from 0 to 2 when better goes from 9
    // to 10.
    EXPECT_EQ(isCanBetter(card), 1);
    card.quality = 3;
    card.better = 9;
    EXPECT_EQ(isCanBetter(card), 0);
    card.better = 10;
    EXPECT_EQ(isCanBetter(card), 2);

    // Stars come from maxLevel, as (80 - 20) / 20 = 3. The quality field stays 3 in both checks,
    // so maxLevel alone changes the answer.
    card.maxLevel = 80; // three stars
    EXPECT_EQ(isCanXiLian(card), 0);
    card.maxLevel = 50; // 1.5
    EXPECT_EQ(isCanXiLian(card), 1);

    EXPECT_EQ(getItemDataIdsAndQuantitysWithQuality(2), std::make_tuple(3, 107210001LL, 1));
    EXPECT_EQ(getItemDataIdsAndQuantitysWithQuality(3), std::make_tuple(3, 107210001LL, 2));
    // The item id is filled in even when both numbers are 0.
    EXPECT_EQ(getItemDataIdsAndQuantitysWithQuality(4), std::make_tuple(0, 107210001LL, 0));
    EXPECT_EQ(qualityFrameName(0), "8.PNG");
    EXPECT_EQ(qualityFrameName(4), "9.PNG");
    EXPECT_EQ(qualityFrameName(7), "8.PNG");
    EXPECT_THROW(getUI1SpriteFrame(), std::runtime_error);

    std::vector<OlderCardRecord> list(2);
    EXPECT_TRUE(removeLockedAndArmyCardFromCommonCardDataTable(list));
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(CardLegacyTest, SkillData)
{
    const auto skill = getSkillCommonDataWithDataID(repo(), 1001);
    EXPECT_EQ(skill.ID, 1001);
    EXPECT_EQ(skill.Name, "烈焰直射");
    EXPECT_EQ(skill.SkillType, 1);
    // An unknown skill gives a record without an ID, not an empty result, so callers have to test
    // the ID.
    EXPECT_FALSE(getSkillCommonDataWithDataID(repo(), 5).ID);
}

} // namespace
} // namespace data
