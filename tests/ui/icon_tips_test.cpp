/*
 * Exercises the touch targets laid over icons and the details they lead to. A test puts an icon on
 * the running scene, lets addItemMenu cover it and taps the target through the driver. A handler
 * given to the target is called on the tap; without one the tap starts a change to the card
 * detail, whose opener runs at a later tick. Item and gem details are popups instead. The flag
 * bChanging in SceneTable is shared by these paths: while it is set, neither a card detail nor an
 * item popup opens.
 */
#include "ui/icon_tips.h"

#include "app/scene_table.h"
#include "host/engine/sprite.h"
#include "ui/reward_cells.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"
#include "ui_fixture.h"

namespace {

using nlohmann::json;

// One label is enough: its text is what showsText looks for to tell that the card detail is on
// screen.
json cardDetailLayout()
{
    return apptest::plainLayout(json::array({{{"type", "LabelTTF"}, {"tag", 1}, {"text", "card detail"}}}));
}

class IconTipsTest : public uitest::UiTest {
protected:
    IconTipsTest() : UiTest({{"Gui18", cardDetailLayout()}}) {}

    // An icon on the running scene at a known place, with a target over it.
    std::shared_ptr<host::Menu> iconWithTarget(long long id, ui::TipHandler handler = {})
    {
        // Kept in a member as well as in the scene, because addItemMenu gets only a raw pointer to
        // it.
        icon = host::Sprite::create(app().engine().textures, "ccb/ccbResources/itemicon/icon_1.png", {40, 40});
        icon->setPosition(60, 60);
        scene->addChild(icon);
        auto menu = ui::addItemMenu(app(), icon.get(), id, 2, std::move(handler));
        harness.frames(1);
        return menu;
    }
    // The menu must hold at least one item, since front() on an empty list is undefined.
    host::MenuItem& target(host::Menu& menu) { return *menu.items().front(); }

    host::SpritePtr icon;
};

TEST_F(IconTipsTest, TargetCoversTheIconAndCarriesTheId)
{
    auto menu = iconWithTarget(4004001);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->getTag(), ui::kItemMenuTag);
    EXPECT_EQ(menu->touchPriority(), ui::kItemMenuPriority);
    // The tag carries the id that a tap later hands to the opener.
    EXPECT_EQ(target(*menu).getTag(), 4004001);
    EXPECT_DOUBLE_EQ(target(*menu).getScale(), 108);
    // A null icon gives no menu.
    EXPECT_FALSE(ui::addItemMenu(app(), nullptr, 1, 2));
}

TEST_F(IconTipsTest, TargetWithoutHandlerOpensTheCardDetailAtTheNextTick)
{
    std::vector<std::pair<long long, int>> opened;
    // Replaces the opener with one that records its arguments. It also clears bChanging, because
    // the tap sets the flag and the opener has to end the change; otherwise later openings would
    // be refused. It refers to the local vector, so it may run only within this test.
    app().entries().define<ui::Win08aInit>([this, &opened](long long id, int mode, const std::optional<json>& extra) {
        opened.emplace_back(id, mode);
        EXPECT_EQ(extra, json(0));
        app().state<app::SceneTable>().bChanging = false;
    });
    auto menu = iconWithTarget(4004001);
    ASSERT_TRUE(driver.tapNode(target(*menu)));
    // The tap itself only raises the flag and registers the scene. The opener has not run yet,
    // which the empty list below confirms, and the frames that follow let it run.
    EXPECT_TRUE(app().state<app::SceneTable>().bChanging);
    EXPECT_TRUE(app().state<app::SceneTable>().has("liebiaoScene"));
    EXPECT_TRUE(opened.empty());
    harness.frames(2);
    EXPECT_EQ(opened, (std::vector<std::pair<long long, int>>{{4004001, ui::kJustTose}}));
    EXPECT_TRUE(driver.showsText("card detail"));
    // Taps while a change runs are refused.
    app().state<app::SceneTable>().bChanging = true;
    ui::showCardDetail(app(), 4004001, json(0));
    harness.frames(2);
    // Still the one entry from the tap: the direct call was dropped, not queued for later.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(IconTipsTest, TheCardScreensOpenerClearsTheChangeFlag)
{
    for (const char* module : {"utils", "win02a", "win08a"}) { // the detail carries home's top bar
        app().modules().exec(module);
    }
    auto menu = iconWithTarget(4004001);
    ASSERT_TRUE(driver.tapNode(target(*menu)));
    harness.frames(2);
    // The scene registered by the tap must be the very one that is running, not merely one of the
    // same kind.
    EXPECT_EQ(harness.director().runningScene(), app().state<app::SceneTable>().scene("liebiaoScene"));
    EXPECT_EQ(app().state<app::SceneTable>().bChanging, false);
}

TEST_F(IconTipsTest, FragmentCellTargetOpensItsCard)
{
    auto cell = ui::readLayout(app(), "tower_reward_icon");
    ASSERT_TRUE(cell);
    cell->root->setPosition(100, 100);
    scene->addChild(cell->root);
    // The cell shows fragment 9001, but the target must carry the id of the card it belongs to,
    // 4004001, since that is what the detail opens.
    ui::showItemPackData_itemType(app(), *cell->root, json{{"itemType", 10}, {"itemCode", 9001}, {"num", 5}}, true,
                                  host::Color3B{0, 0, 0}, std::nullopt);
    harness.frames(1);
    // The target hangs on the icon, the cell's child with tag 2, and not on the cell's root.
    auto icon = cell->root->getChildByTag(2);
    auto menu = std::dynamic_pointer_cast<host::Menu>(icon->getChildByTag(ui::kItemMenuTag));
    ASSERT_TRUE(menu);
    EXPECT_EQ(target(*menu).getTag(), 4004001);
}

TEST_F(IconTipsTest, ItemDetailShowsTheRowAndSwallowsTouches)
{
    int opened = 0;
    // The handler counts taps, which shows below whether a tap got through the popup to the icon.
    auto menu = iconWithTarget(1, [&opened](int, host::MenuItem&) { ++opened; });
    ASSERT_TRUE(driver.tapNode(target(*menu)));
    EXPECT_EQ(opened, 1);

    auto popup = ui::showItemDetail(app(), 1);
    ASSERT_TRUE(popup);
    harness.frames(1);
    EXPECT_EQ(popup->getTag(), ui::kItemDetailTag);
    EXPECT_EQ(popup->getZOrder(), ui::kItemDetailTag);
    EXPECT_TRUE(driver.showsText("体力药水"));
    EXPECT_TRUE(driver.showsText("使用后恢复20点体力"));
    // The icon beneath no longer opens anything.
    ASSERT_TRUE(driver.tapNode(target(*menu)));
    EXPECT_EQ(opened, 1);
    // Its close button does.
    auto close = driver.findByTagPath("64/1/7/1");
    ASSERT_TRUE(close);
    ASSERT_TRUE(driver.tapNode(*close));
    harness.frames(1);
    // Closing detaches the popup from the scene; the shared pointer held here keeps the node
    // alive, so its parent can still be read.
    EXPECT_EQ(popup->getParent(), nullptr);
    ASSERT_TRUE(driver.tapNode(target(*menu)));
    EXPECT_EQ(opened, 2);
}

TEST_F(IconTipsTest, GemDetailFramesByToneAndMissingRowsOpenNothing)
{
    auto gem = ui::showStoneDetail(app(), 7001);
    ASSERT_TRUE(gem);
    harness.frames(1);
    EXPECT_TRUE(driver.showsText("1级红宝石"));
    auto frame = std::dynamic_pointer_cast<host::Sprite>(driver.findByTagPath("64/1/1/1"));
    ASSERT_TRUE(frame);
    // The key is searched for the file name only, so the directory in front of it does not matter.
    EXPECT_NE(frame->getTexture()->key().find("pnl_656.png"), std::string::npos); // tone 2
    gem->removeFromParent();

    // An id without a row gives null. Id 1 exists as an item but not as a gem, so the gem call
    // fails too. With bChanging set even the existing item is refused.
    EXPECT_FALSE(ui::showItemDetail(app(), 999999));
    EXPECT_FALSE(ui::showStoneDetail(app(), 1));
    app().state<app::SceneTable>().bChanging = true;
    EXPECT_FALSE(ui::showItemDetail(app(), 1));
}

} // namespace
