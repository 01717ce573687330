// The pictures of equipment cells: frames, backgrounds, stars, the corner flags, the attribute
// labels, and icon names from the tables that never become a path.

#include <gtest/gtest.h>

#include "data/equipment_view.h"
#include "data/item_icons.h"
#include "data/view_test_support.h"
#include "data/win01b_data.h"
#include "host/engine/engine_services.h"
#include "host/engine/label.h"
#include "host/engine/sprites_test_support.h"
#include "ui/equipment_images.h"

namespace ui {
namespace {

using namespace data;

// Adds nothing to PictureTest, whose dir, engine, lines and trace() the test uses; the subclass
// only gives these tests a suite name of their own.
class EquipmentIconTest : public data::testing::PictureTest {};

// A table field that is not a plain file name never becomes a path, even where a file lies there.
TEST_F(EquipmentIconTest, TableNamesThatAreNoFileNamesGetThePlaceholder)
{
    // This picture makes the refusal provable: the path built from "../itemicon/equip_1" would
    // lead to a real file, so a placeholder for it cannot be put down to a missing picture.
    dir.write("ccb/ccbResources/itemicon/equip_1.png", sprites_test::pngHeader(20, 30));
    // Covers steps to a parent directory, a separator, non-ASCII letters, the bare prefix with no
    // name after it, and a space.
    for (const char* bad : {"../secret", "../../ccbResources/secret", "a/b", "名字", "", "a b"}) {
        // Without this, a trace left by an earlier name would satisfy the check below.
        lines.clear();
        EXPECT_EQ(getEquipSpriteFrame(engine.textures, std::string("../itemicon/") + bad, trace())->key(),
                  kBallPlaceholder)
            << bad;
        EXPECT_FALSE(lines.empty()) << "the refusal is traced: " << bad;
    }
    // The same picture is refused with the directory prefix and found by its plain name, so the
    // name's form alone decides.
    EXPECT_EQ(getEquipSpriteFrame(engine.textures, "../itemicon/equip_1", trace())->key(), kBallPlaceholder);
    EXPECT_EQ(getEquipSpriteFrame(engine.textures, "equip_1", trace())->key(), "ccb/ccbResources/itemicon/equip_1.png");
}

TEST(EquipmentImages, SetEquipAttacksShowsTheFirstThree)
{
    auto node = host::Node::create();
    // Tags 1 to 3 take the attribute names and 4 to 6 their values. The old text lets a label that
    // was not rewritten be told apart.
    for (int tag = 1; tag <= 6; ++tag) {
        node->addChild(host::LabelTTF::create("old"), 0, tag);
    }
    // Of four names the fourth is dropped. The single value lands in tag 4, and tags 5 and 6, left
    // without a value, are hidden.
    setEquipAttacks(*node, {"a", "b", "c", "d"}, {"1"}, 3, true);
    // The static cast holds because the children with these tags were all created as LabelTTF
    // above.
    const auto text = [&node](int tag) {
        return std::static_pointer_cast<host::LabelTTF>(node->getChildByTag(tag))->getString();
    };
    for (int tag = 1; tag <= 3; ++tag) {
        EXPECT_TRUE(node->getChildByTag(tag)->isVisible()) << tag;
        EXPECT_EQ(node->getChildByTag(tag)->getColor(), *qualityColor(3)) << tag;
    }
    EXPECT_EQ(text(3), "c");
    EXPECT_TRUE(node->getChildByTag(4)->isVisible());
    EXPECT_EQ(text(4), "1");
    EXPECT_FALSE(node->getChildByTag(5)->isVisible());
    EXPECT_FALSE(node->getChildByTag(6)->isVisible());
}

TEST(EquipmentImages, FramesBackgroundsStarsAndFlags)
{
    // Tone 9 lies outside 1 to 6 and still gets a frame, the one of tones 1 and 2. Backgrounds
    // have no such fallback: tones 0 and 7 give no name.
    const std::pair<double, const char*> borders[] = {{1, "pnl_656.png"}, {2, "pnl_656.png"}, {3, "pnl_650.png"},
                                                      {4, "pnl_647.png"}, {5, "pnl_648.png"}, {6, "pnl_649.png"},
                                                      {9, "pnl_656.png"}};
    for (const auto& [tone, name] : borders) {
        EXPECT_EQ(equipBorderName(tone), name) << tone;
    }
    EXPECT_EQ(equipBgName(2), "pnl_657.png");
    EXPECT_EQ(equipBgName(6), "pnl_658.png");
    EXPECT_FALSE(equipBgName(0));
    EXPECT_FALSE(equipBgName(7));
    // For type 4 the second argument picks the flag: 3 and 4 have one each, 1 has none.
    EXPECT_EQ(getItemTypeFlagIconName(10, 0), "font_799.png");
    EXPECT_EQ(getItemTypeFlagIconName(4, 3), "font_801.png");
    EXPECT_EQ(getItemTypeFlagIconName(4, 4), "font_800.png");
    EXPECT_FALSE(getItemTypeFlagIconName(4, 1));
    // Positions 1 and 6 name a cost column; 7 gives no name, so a caller must check the result
    // before using it.
    EXPECT_EQ(intensifyCostColumn(1), "armConCost");
    EXPECT_EQ(intensifyCostColumn(6), "shoesConCost");
    EXPECT_FALSE(intensifyCostColumn(7));

    data::testing::ScratchDir dir;
    host::EngineServices engine(dir.path());
    std::vector<std::string> lines;
    const ViewTrace trace{[&lines](const std::string& l) { lines.push_back(l); }, false};
    // A tone without a background gives a null result and exactly one trace line, not a
    // placeholder as a missing icon does.
    EXPECT_FALSE(getEquipBg(engine.textures, 8, trace));
    EXPECT_EQ(lines.size(), 1u);
    // The name is well formed, but no picture was written to this scratch directory.
    EXPECT_EQ(getEquipSpriteFrame(engine.textures, "equip_8101", trace)->key(), kBallPlaceholder);

    auto node = host::Node::create();
    node->setContentSize({100, 40});
    // This child must be gone afterwards: with it kept, three stars would make four children.
    node->addChild(host::Node::create());
    showEquipStars(engine.textures, *node, 3);
    ASSERT_EQ(node->getChildrenCount(), 3u);
    // In a node 100 wide the first and last of three stars sit 12 from either edge, at 12 and 100
    // - 12 = 88.
    EXPECT_DOUBLE_EQ(node->getChildren()[0]->getPositionX(), 12);
    EXPECT_DOUBLE_EQ(node->getChildren()[2]->getPositionX(), 88);

    auto parent = host::Node::create();
    auto frame = host::Node::create();
    frame->setContentSize({80, 80});
    // The flag is attached to the frame's parent, not to the frame, so the frame needs a parent
    // before the call.
    parent->addChild(frame);
    EXPECT_FALSE(setItemTypeFlagByBar(engine.textures, *frame, 4, 1));
    const auto flag = setItemTypeFlagByBar(engine.textures, *frame, 10, 0);
    ASSERT_TRUE(flag);
    EXPECT_EQ(parent->getChildByTag(kItemTypeFlagTag), flag);
    EXPECT_EQ(flag->getChildrenCount(), 2u);
}

} // namespace
} // namespace ui
