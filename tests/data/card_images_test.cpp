// Card pictures, badges and texts: paths by kind, placeholders for missing pictures, badges that
// add nothing without their picture, the type names and the line breaking.

#include <gtest/gtest.h>

#include <stdexcept>

#include "data/card_images.h"
#include "data/item_icons.h"
#include "host/engine/sprites_test_support.h"
#include "view_test_support.h"

namespace data {
namespace {

// Drives table names through the picture code: a name check, then a path chosen by kind, then a
// texture, with a placeholder where the path or picture is lacking. The fixture tests share a
// scratch folder, the engine's texture cache and the collected trace lines. Pictures must be
// written to the folder before they are first asked for, because a miss is remembered. The text
// helpers need none of this and run as plain tests.
class CardImagesTest : public testing::PictureTest {};

TEST(CardPictureNames, OnlyPlainFileNamesReachAPath)
{
    for (const char* good : {"card_4004001", "skill_1001.png", "a-b.c", "X9"}) {
        EXPECT_TRUE(isPictureName(good)) << good;
    }
    // Dots, dashes and underscores are fine inside a name, but a leading dot, two dots in a row,
    // separators, spaces, percent signs, control characters and non-ASCII letters are refused.
    for (const char* bad : {"", "../etc/passwd", "a/b", ".hidden", "a..b", "a b", "名字.png", "a\\b", "a%2e", "x\ny"}) {
        EXPECT_FALSE(isPictureName(bad)) << bad;
    }
    // 64 characters is the longest name accepted; one more is refused.
    EXPECT_TRUE(isPictureName(std::string(64, 'a')));
    EXPECT_FALSE(isPictureName(std::string(65, 'a')));
}

TEST_F(CardImagesTest, PathsByKind)
{
    struct Case {
        const char* name;
        const char* kind;
        const char* path;
    };
    // Kind icon picks its folder from the name: icon40_1 goes to icon, head_1 to itemicon. Kind
    // name ignores the name given and leads to one fixed picture.
    const Case cases[] = {
        {"card_1", "pic", "ccb/ccbResources/card/card_1.png"},
        {"ball_1", "model", "ccb/ccbResources/ball/ball_1.png"},
        {"icon40_1", "icon", "ccb/ccbResources/icon/icon40_1.png"},
        {"head_1", "icon", "ccb/ccbResources/itemicon/head_1.png"},
        {"anything", "name", "GUI20_021.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getCardSpriteName(c.name, c.kind, trace()), c.path) << c.kind;
    }
    EXPECT_FALSE(getCardSpriteName("x", "badge", trace()));
    // The lines have gathered since the test began, so a single entry also shows that the known
    // kinds above traced nothing.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "typeName  error  <badge>");
    EXPECT_THROW(getCardSpriteName("x", "badge", trace(true)), std::runtime_error);
}

TEST_F(CardImagesTest, MissingPicturesFallBackByKind)
{
    struct Case {
        const char* name;
        const char* kind;
        std::string_view placeholder;
    };
    // The placeholder depends on the name as well for icons: head_1 gets the ball, icon40_1 the
    // head. An unknown kind still gets a texture, although it has no path.
    const Case cases[] = {
        {"card_1", "pic", kCharPlaceholder},     {"ball_1", "model", kBallPlaceholder},
        {"head_1", "icon", kBallPlaceholder},    {"icon40_1", "icon", kHeadPlaceholder},
        {"anything", "badge", kHeadPlaceholder},
    };
    for (const auto& c : cases) {
        const auto texture = getCardSpriteFrame(engine.textures, c.name, c.kind, trace());
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->key(), c.placeholder) << c.name << " " << c.kind;
    }
    // A new name is needed here, since card_1 was already looked up and its miss is cached.
    dir.write("ccb/ccbResources/card/card_2.png", sprites_test::pngHeader(20, 30));
    EXPECT_EQ(getCardSpriteFrame(engine.textures, "card_2", "pic", trace())->key(), "ccb/ccbResources/card/card_2.png");
}

// A table field that is not a plain file name never becomes a path, even where a file lies there.
TEST_F(CardImagesTest, TableNamesThatAreNoFileNamesGetThePlaceholder)
{
    // From the card folder, both ../ names below would resolve to this very file, so getting the
    // placeholder proves a refusal and not just a missing picture.
    dir.write("ccb/ccbResources/secret.png", sprites_test::pngHeader(20, 30));
    for (const char* bad : {"../secret", "../../ccbResources/secret", "a/b", "名字", "", "a b"}) {
        // Cleared for each name, so that the last check sees this name's own trace lines.
        lines.clear();
        EXPECT_FALSE(getCardSpriteName(bad, "pic", trace())) << bad;
        EXPECT_FALSE(getCardSpriteName(bad, "icon", trace())) << bad;
        EXPECT_EQ(getCardSpriteFrame(engine.textures, bad, "pic", trace())->key(), kCharPlaceholder) << bad;
        EXPECT_FALSE(lines.empty()) << "the refusal is traced: " << bad;
    }
}

TEST_F(CardImagesTest, FramesAndElementsNeedTheirPictures)
{
    // (A picture found missing stays missing for the run: the cache keeps its stand-in.)
    EXPECT_FALSE(getBarSpriteFrame(engine.textures, 2, trace()));
    EXPECT_FALSE(getAttackTypeSpriteFrame(engine.textures, 1));
    EXPECT_FALSE(getAttackAttributeSpriteFrame(engine.textures, 1));

    // The lookups after these writes ask for other numbers (3, 2, 2) than the misses above (2, 1,
    // 1), which would stay missing even with the files in place.
    dir.write("ccb/ccbResources/common_notplist/UI2_2.png", sprites_test::pngHeader(40, 40));
    dir.write("ccb/ccbResources/common_notplist/bg_03.png", sprites_test::pngHeader(40, 40));
    dir.write("ccb/ccbResources/common_notplist/guantong.png", sprites_test::pngHeader(40, 40));
    EXPECT_TRUE(getBarSpriteFrame(engine.textures, 3, trace()));
    EXPECT_TRUE(getAttackTypeSpriteFrame(engine.textures, 2));

    Record row(Columns{{"AttackAttribute", 2.0}});
    EXPECT_TRUE(getAttackNatureSpriteFrame(engine.textures, row));
}

TEST(CardTexts, AttributeTypeNamesClampToFour)
{
    // Numbers outside 1 to 4 take the nearest end: 0 reads as 1 and 9 as 4.
    const std::pair<double, const char*> cases[] = {{0, "速度型"}, {1, "速度型"}, {2, "攻击型"},
                                                    {3, "耐久型"}, {4, "平衡型"}, {9, "平衡型"}};
    for (const auto& [n, name] : cases) {
        EXPECT_EQ(getAttributeTypeName(n), name) << n;
    }
}

TEST(CardTexts, LineBreaking)
{
    struct Case {
        const char* text;
        double width;
        const char* broken;
        long long count;
    };
    // An ASCII letter counts half a unit and a Chinese character one, and a break follows once the
    // width is reached: a速 at width 1 goes from 0.5 to 1.5 and breaks after 速. The count covers
    // source characters, including a newline already there, but not the breaks added: ab, newline,
    // cd gives 5.
    const Case cases[] = {
        {"abcd", 2, "abcd\n", 4}, {"速度型", 2, "速度\n型", 3}, {"ab\ncd", 1, "ab\n\ncd\n", 5}, {"a速", 1, "a速\n", 2},
        {"", 2, "", 0},
    };
    for (const auto& c : cases) {
        const auto got = getAdaptStringWithLineWidth(std::string_view(c.text), c.width);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->text, c.broken) << c.text;
        EXPECT_EQ(got->count, c.count) << c.text;
    }
    EXPECT_FALSE(getAdaptStringWithLineWidth(std::nullopt, 2));
    // A character cut short at the end is copied as it stands.
    EXPECT_EQ(getAdaptStringWithLineWidth(std::string_view("a\xe9"), 9)->text, "a\xe9");
}

} // namespace
} // namespace data
