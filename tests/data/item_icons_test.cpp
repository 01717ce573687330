// Icon lookups: the folder by the name's first six characters, the placeholders of missing
// pictures, and the small lookups beside them.

#include <gtest/gtest.h>

#include "data/item_icons.h"
#include "host/engine/engine_services.h"
#include "host/engine/sprites_test_support.h"
#include "view_test_support.h"

namespace data {
namespace {

class ItemIconsTest : public testing::PictureTest {};

TEST_F(ItemIconsTest, TheFolderAndPlaceholderFollowTheNamesPrefix)
{
    struct Case {
        const char* name;
        const char* path;
        std::string_view placeholder;
    };
    const Case cases[] = {
        {"icon40_1", "ccb/ccbResources/icon/icon40_1.png", kHeadPlaceholder},
        {"icon61_2", "ccb/ccbResources/itemicon/icon61_2.png", kBallPlaceholder},
        {"icon_797", "ccb/ccbResources/itemicon/icon_797.png", kBallPlaceholder},
        {"icon4", "ccb/ccbResources/itemicon/icon4.png", kBallPlaceholder},
        {"Icon40_1", "ccb/ccbResources/itemicon/Icon40_1.png", kBallPlaceholder},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(itemIconPath(c.name), c.path);
        lines.clear();
        const auto texture = getItemSpriteFrame(engine.textures, c.name, trace());
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->key(), c.placeholder) << c.name;
        EXPECT_EQ(lines.back(), std::string("error!No spriteFrame  :") + c.path);
    }
    dir.write("ccb/ccbResources/itemicon/icon_friendship.png", sprites_test::pngHeader(8, 8));
    EXPECT_EQ(getItemSpriteFrame(engine.textures, "icon_friendship", trace())->key(),
              "ccb/ccbResources/itemicon/icon_friendship.png");
    dir.write("ccb/ccbResources/itemicon/521.png", sprites_test::pngHeader(8, 8));
    EXPECT_FALSE(getItemSpriteFrame(engine.textures, 521, trace())->isPlaceholder());
}

TEST_F(ItemIconsTest, GiftLockCountAndWornLookups)
{
    EXPECT_EQ(giftPictureName(0), "login_bonus_gold.png");
    EXPECT_EQ(giftPictureName(1), "login_bonus_stone.png");
    EXPECT_EQ(giftPictureName(4), "login_bonus_Bronze.png");
    EXPECT_EQ(giftPictureName(5), "login_bonus_gold.png");
    const auto gift = getGiftSpriteFrame(engine.textures, 2);
    EXPECT_EQ(gift->getRect().size.width, 250);

    EXPECT_EQ(getLockSpriteFrame(engine.textures, 0)->getTexture()->key(), "unlockBtn.png");
    for (long long locked : {1, 2, -1}) {
        EXPECT_EQ(getLockSpriteFrame(engine.textures, locked)->getTexture()->key(), "lockBtn.png") << locked;
    }
    EXPECT_EQ(getLockSpriteFrame(engine.textures, 1)->getRect().size.height, 54);

    EXPECT_EQ(getItemsQuantity({}), 0u);
    EXPECT_EQ(getItemsQuantity({{1, HeldItem{}}, {5, HeldItem{}}}), 2u);

    EXPECT_FALSE(getIsInEquip(nullptr, 3));
    const LegacyEquipUnit unit{{"equip2_5", 3}, {"equip6_1", 4}};
    EXPECT_TRUE(getIsInEquip(&unit, 3));
    EXPECT_FALSE(getIsInEquip(&unit, 4)); // outside the 5 × 5 fields
}

} // namespace
} // namespace data
