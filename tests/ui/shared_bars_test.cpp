#include "ui/shared_bars.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "host/engine/layout_types.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "source_dir.h"

namespace ui {
namespace {

struct AnyHandler : host::LayoutBinder {
    bool registMethod(host::Node&, const std::string&) override { return true; }
    bool registCallBack(host::Node&, const std::string&, host::LayoutAnimationManager&) override { return true; }
};

// The shipped bar layouts, a running scene and two screen layers with their bar areas.
struct SharedBars : ::testing::Test {
    SharedBars() : reader(std::filesystem::path(BALL_SOURCE_DIR) / "res" / "layouts", &services)
    {
        host::registerStandardLayoutTypes(reader, services);
        director.runWithScene(scene);
        director.mainLoop(1.0 / 60, nullptr);
        hooks.buildLayout = [this](const std::string& name) -> host::NodePtr {
            ++built[name];
            auto inst = reader.build(name, nullptr, binder);
            return inst ? inst->root : nullptr;
        };
        hooks.refreshPlayerInfo = [this](host::Node&) { ++refreshes; };
        hooks.startTickers = [this](host::Node&) { ++tickerStarts; };
        hooks.makeShopTips = [this](host::Node&) { ++shopTips; };
        hooks.makeEquipmentTips = [this](host::Node&) { ++equipmentTips; };
    }
    host::NodePtr screen()
    {
        auto layer = host::Node::create();
        for (int tag : {kTopAreaTag, 2, kBottomAreaTag}) {
            auto area = host::Node::create();
            area->setPosition(5, 5);
            layer->addChild(area, 0, tag);
        }
        scene->addChild(layer);
        return layer;
    }
    host::NodePtr topOn(const host::NodePtr& layer) { return layer->getChildByTag(kTopAreaTag)->getChildByTag(0); }
    host::NodePtr bottomOn(const host::NodePtr& layer)
    {
        return layer->getChildByTag(kBottomAreaTag)->getChildByTag(0);
    }
    host::Node* picture(const host::NodePtr& layer, int entry)
    {
        return host::childByTags(layer.get(), {kBottomAreaTag, 0, 0, 0, entry});
    }
    std::string running(const host::NodePtr& layer, int entry)
    {
        auto manager = host::layoutAnimationManager(*picture(layer, entry));
        return manager ? manager->runningSequenceName() : "";
    }

    host::EngineServices services;
    host::LayoutReader reader;
    AnyHandler binder;
    host::Director director;
    host::ScenePtr scene = host::Scene::create();
    SharedBarsState bars;
    SharedBarsHooks hooks;
    std::map<std::string, int> built;
    int refreshes = 0, tickerStarts = 0, shopTips = 0, equipmentTips = 0;
};

TEST_F(SharedBars, FirstAttachBuildsBothAndLaterAttachesMoveThem)
{
    auto first = screen();
    addTopAndDownCCB(bars, hooks, *first);
    ASSERT_NE(topOn(first), nullptr);
    ASSERT_NE(bottomOn(first), nullptr);
    EXPECT_EQ(topOn(first), bars.TopTipsCCB);
    EXPECT_EQ(topOn(first)->getPosition(), (host::Vec2{160, 465}));
    EXPECT_EQ(first->getChildByTag(kTopAreaTag)->getPosition(), (host::Vec2{0, 0}));
    EXPECT_EQ(first->getChildByTag(kBottomAreaTag)->getPosition(), (host::Vec2{0, 0}));
    EXPECT_EQ(tickerStarts, 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(shopTips, 1);
    EXPECT_EQ(equipmentTips, 1);

    // A screen without the top bar, then one with it: the same bar comes back, filled afresh.
    auto second = screen();
    addTopAndDownCCB(bars, hooks, *second, {.noTop = true});
    EXPECT_EQ(topOn(first), nullptr);
    EXPECT_EQ(topOn(second), nullptr);
    EXPECT_EQ(bottomOn(second), bars.DownMenuCCB);
    auto third = screen();
    const host::NodePtr keptTop = bars.TopTipsCCB;
    keptTop->addChild(host::Node::create(), 0, kPowerChangeTag);
    addTopAndDownCCB(bars, hooks, *third);
    EXPECT_EQ(topOn(third), keptTop);
    EXPECT_EQ(keptTop->getChildByTag(kPowerChangeTag), nullptr);
    EXPECT_EQ(bottomOn(third), bars.DownMenuCCB);
    EXPECT_EQ(built[kTopBarLayout], 1);
    EXPECT_EQ(built[kBottomBarLayout], 1);
    EXPECT_EQ(tickerStarts, 1); // the tickers start at the first build only
    EXPECT_EQ(refreshes, 2);
    auto* menu = dynamic_cast<host::Menu*>(host::childByTags(bottomOn(third).get(), {0, 1}));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isEnabled()); // for half a second
    EXPECT_EQ(menu->touchPriority(), -128);
}

TEST_F(SharedBars, KeepDownLeavesTheBottomBarWhereItWas)
{
    auto first = screen();
    addTopAndDownCCB(bars, hooks, *first);
    auto second = screen();
    addTopAndDownCCB(bars, hooks, *second, {.keepDown = true});
    EXPECT_EQ(topOn(second), bars.TopTipsCCB);
    EXPECT_EQ(bottomOn(first), bars.DownMenuCCB);
    EXPECT_EQ(bottomOn(second), nullptr);
}

TEST_F(SharedBars, OneNavigationTapPerAttach)
{
    auto layer = screen();
    addTopAndDownCCB(bars, hooks, *layer);
    EXPECT_TRUE(acceptBottomBarTap(bars, 1'000'000));
    EXPECT_FALSE(acceptBottomBarTap(bars, 1'000'000.5));
    EXPECT_FALSE(acceptBottomBarTap(bars, 1'000'100));
    addTopAndDownCCB(bars, hooks, *screen());
    EXPECT_TRUE(acceptBottomBarTap(bars, 1'000'200));
}

TEST_F(SharedBars, RunButtonActCallBackHighlightsOneEntryOrNone)
{
    auto layer = screen();
    addTopAndDownCCB(bars, hooks, *layer);
    RunButtonActCallBack(*layer, 4);
    for (int entry = 1; entry <= kBottomEntries; ++entry) {
        EXPECT_EQ(running(layer, entry), entry == 4 ? "active" : "Untitled Timeline") << entry;
    }
    RunButtonActCallBack(*layer, 4, false);
    for (int entry = 1; entry <= kBottomEntries; ++entry) {
        EXPECT_EQ(running(layer, entry), "Untitled Timeline") << entry;
    }
    RunButtonActCallBack(*layer, 2);
    RunButtonActCallBack(*layer);
    EXPECT_EQ(running(layer, 2), "Untitled Timeline");
}

TEST_F(SharedBars, TimelinesStillRunAfterTheBarsMoved)
{
    addTopAndDownCCB(bars, hooks, *screen());
    auto next = screen();
    addTopAndDownCCB(bars, hooks, *next);
    RunButtonActCallBack(*next, 3);
    for (int i = 0; i < 30; ++i) {
        director.mainLoop(1.0 / 60, nullptr);
    }
    auto icon = picture(next, 3)->getChildByTag(2);
    ASSERT_TRUE(icon);
    EXPECT_NEAR(icon->getScaleX(), 1.1, 1e-9); // the highlight grew to its end
    EXPECT_TRUE(picture(next, 3)->getChildByTag(1)->isVisible());
    EXPECT_FALSE(picture(next, 2)->getChildByTag(1)->isVisible());
}

} // namespace
} // namespace ui
