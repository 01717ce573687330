/*
 * Fills the tower_reward_icon layout from single JSON rewards and checks the name, picture, count
 * and touch target that result. The cell helper loads the layout, puts it in the scene, fills it
 * and runs a frame, so that drawn pictures can be looked up by name through traced. Two fillers
 * are covered: one reads the kind from itemType and may add a touch target, the other reads it
 * from type and adds none. In the layout, tag 2 holds the icon with its target, tag 3 the name and
 * tag 4 the count.
 */
#include "ui/reward_cells.h"

#include "data/translate.h"
#include "host/engine/sprite.h"
#include "ui/icon_tips.h"
#include "ui/ui_services.h"
#include "ui_fixture.h"

namespace {

using nlohmann::json;

class RewardCellsTest : public uitest::UiTest {
protected:
    host::NodePtr cell(const json& reward, bool showCount = true)
    {
        auto built = ui::readLayout(app(), "tower_reward_icon");
        EXPECT_TRUE(built);
        // The cell joins the scene before it is filled, as the frame that follows must draw it for
        // its pictures to be traced.
        scene->addChild(built->root);
        ui::showItemPackData_itemType(app(), *built->root, reward, showCount, host::Color3B{0, 0, 0}, std::nullopt);
        harness.frames(1);
        return built->root;
    }
    // The target is a menu placed under the icon, so the icon itself must be there for the lookup.
    bool hasTarget(host::Node& c) { return c.getChildByTag(2)->getChildByTag(ui::kItemMenuTag) != nullptr; }
};

TEST_F(RewardCellsTest, KindTwelveTakesTheShopTextAndTheMoneyIcon)
{
    auto c = cell(json{{"itemType", 12}, {"itemCode", 0}, {"num", 20}});
    const auto& t = app().state<data::TranslateTable>();
    EXPECT_TRUE(has(labelTexts(*c), t.textOrEmpty("gui31", 27)));
    EXPECT_TRUE(traced("icon_797.png"));
    EXPECT_TRUE(has(labelTexts(*c), ":20"));
    // Kind 12 has a name and a picture but no details to open.
    EXPECT_FALSE(hasTarget(*c));
}

TEST_F(RewardCellsTest, KindsNineAndElevenAreItems)
{
    // Item 19 of the sample is the item behind kind 9 here.
    auto c = cell(json{{"itemType", 9}, {"itemCode", 1}, {"num", 3}});
    EXPECT_TRUE(has(labelTexts(*c), "体力药水"));
    EXPECT_TRUE(hasTarget(*c));
    // No item has this code. The name stays empty and no target is added, so a tap cannot ask for
    // the details of an item that does not exist.
    auto none = cell(json{{"itemType", 11}, {"itemCode", 424242}, {"num", 3}});
    EXPECT_EQ(labelTexts(*none).front(), "");
    EXPECT_FALSE(hasTarget(*none));
}

TEST_F(RewardCellsTest, FragmentFrameFollowsItsCardsStar)
{
    // Fragment 9001 has star 3, as its card 4004001; the frame is the card frame of that star.
    auto c = cell(json{{"itemType", 10}, {"itemCode", 9001}, {"num", 5}});
    EXPECT_TRUE(has(labelTexts(*c), "炎之剑士碎片"));
    EXPECT_TRUE(traced("bg_03.png"));
}

TEST_F(RewardCellsTest, CountFlagAndLargeCounts)
{
    auto hidden = cell(json{{"itemType", 1}, {"itemCode", 0}, {"num", 5}}, false);
    EXPECT_FALSE(has(labelTexts(*hidden), ":5"));
    // With the flag off the count label is hidden as well as left without the text.
    EXPECT_FALSE(hidden->getChildByTag(4)->isVisible());
    auto large = cell(json{{"itemType", 2}, {"itemCode", 0}, {"num", 123456}});
    // 123456 is 12.3 ten thousands, which is rounded up to 13.
    EXPECT_TRUE(has(labelTexts(*large), ":13;"));
}

TEST_F(RewardCellsTest, GemFromAPackRowShowsThatGem)
{
    const auto* row = ui::repository(app()).find("Item_Pack", 18);
    ASSERT_NE(row, nullptr);
    // The table row is passed on as JSON, so its column names have to match the field names the
    // filler reads.
    auto c = cell(row->toJson());
    EXPECT_TRUE(has(labelTexts(*c), "1级红宝石"));
    // Its target opens the gem details.
    auto menu = std::dynamic_pointer_cast<host::Menu>(c->getChildByTag(2)->getChildByTag(ui::kItemMenuTag));
    ASSERT_TRUE(menu);
    // The item is activated directly, without a tap position, so this checks what the target does
    // and not where it lies.
    menu->items().front()->activate();
    harness.frames(1);
    EXPECT_TRUE(driver.showsText("攻击+15"));
}

TEST_F(RewardCellsTest, AbsentRewardSetsOnlyTheColours)
{
    auto built = ui::readLayout(app(), "tower_reward_icon");
    ASSERT_TRUE(built);
    // Without a reward the given colour goes to the name alone. The count keeps its own colour and
    // stays visible, even though the count flag is on.
    ui::showItemPackData_itemType(app(), *built->root, std::nullopt, true, host::Color3B{1, 2, 3}, std::nullopt);
    EXPECT_EQ(built->root->getChildByTag(3)->getColor().r, 1);
    EXPECT_EQ(built->root->getChildByTag(4)->getColor().r, 255);
    EXPECT_TRUE(built->root->getChildByTag(4)->isVisible());
}

TEST_F(RewardCellsTest, TypeFillerReadsTypeAndAddsNoTarget)
{
    auto built = ui::readLayout(app(), "tower_reward_icon");
    ASSERT_TRUE(built);
    scene->addChild(built->root);
    // The kind stands under "type" here. The equipment name appearing shows that the filler read
    // that field.
    ui::showItemPackData_type(app(), *built->root, json{{"type", 7}, {"itemCode", 8101}, {"num", 1}}, true,
                              std::nullopt, std::nullopt);
    EXPECT_TRUE(has(labelTexts(*built->root), "铁剑"));
    EXPECT_FALSE(hasTarget(*built->root));
}

} // namespace
