// A guide chain across screens on the virtual clock: home's bubble, the hole over the bottom bar's
// recruit button, the shop's steps behind their blockers, and home again at the next guide step.
// Home is built from its layout with a stand-in init; the shop is a small stand-in; the bar is
// the shared one.

#include <gtest/gtest.h>

#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "host/engine/director.h"
#include "screens/tutorial/tutorial_fixture.h"
#include "ui/shared_bars_app.h"

namespace tutorialtest {
namespace {

using nlohmann::json;

json button(const char* handler, host::Vec2 at, host::Size size)
{
    return {
        {"type", "MenuItemImage"}, {"handler", handler}, {"pos", {at.x, at.y}}, {"size", {size.width, size.height}}};
}

// A screen layer with the bars' holders (children 1 and 3) and its own buttons.
json screenLayout(json buttons = json::array())
{
    return apptest::plainLayout(json::array({
        {{"type", "Node"}, {"tag", 1}, {"pos", {160, 465}}},
        {{"type", "Node"}, {"tag", 3}},
        {{"type", "Menu"}, {"tag", 5}, {"pos", {0, 0}}, {"children", std::move(buttons)}},
    }));
}

std::map<std::string, json> stand_inLayouts()
{
    return {
        {"Gui31", screenLayout(json::array({button("testRecruitOffer", {268, 82}, {60, 60}),
                                            button("testDrawButton", {95, 140}, {70, 70})}))},
    };
}

class GuideChainTest : public TutorialTest {
protected:
    GuideChainTest() : TutorialTest(stand_inLayouts()) {}

    long long& guideStep() { return app().state<app::Win01bData>().playerInfo->guideStep; }
    std::string running() { return harness.director().runningScene()->getName(); }

    // The stand-in screens show the steps of their moments as the catalogue names them.
    void registerScreens()
    {
        app().modules().exec("win02a"); // the top bar's player panel
        auto& screens = app().state<app::ScreenRegistry>();
        screens.setInit("homeScene", [this](app::App& a, host::Scene& scene) {
            ui::addTopAndDownCCB(a, *app::rootLayerOf(scene));
            if (guideStep() == 2) {
                tutorial::freshGuider(a, "1", &scene, "gongneng_yindao");
            } else if (guideStep() == 3) {
                tutorial::freshGuider(a, "5", &scene, "gongneng_yindao");
            }
        });
        screens.setInit("shopScene", [this](app::App& a, host::Scene& scene) {
            ui::addTopAndDownCCB(a, *app::rootLayerOf(scene));
            if (guideStep() == 2) {
                showAfterBlocker(a, scene, "2", 0.2);
            }
        });
        app::App* a = &app();
        app().handlers().set("TTmenuhomepageSelector01_05", [a](host::Node&) { app::switchScene(*a, "shopScene"); });
        app().handlers().set("TTmenuhomepageSelector01_02", [this](host::Node&) { ++partnerTaps; });
        app().handlers().set("testRecruitOffer", [this, a](host::Node&) {
            ++offerTaps;
            showAfterBlocker(*a, *harness.director().runningScene(), "3", 0.2);
        });
        app().handlers().set("testDrawButton", [this, a](host::Node&) {
            ++drawTaps;
            guideStep() = 3;
            app::switchScene(*a, "homeScene");
        });
    }

    static void showAfterBlocker(app::App& a, host::Scene& scene, const std::string& step, double delay)
    {
        tutorial::freshGuider(a, std::nullopt, &scene, "zhezhao");
        app::App* ap = &a;
        scene.scheduleOnce([ap, step](double) { tutorial::freshGuider(*ap, step, nullptr, "gongneng_yindao"); }, delay);
    }

    std::shared_ptr<tutorial::GuideMask> runningMask()
    {
        return tutorial::guideMaskOf(*harness.director().runningScene());
    }

    int partnerTaps = 0;
    int offerTaps = 0;
    int drawTaps = 0;
};

TEST_F(GuideChainTest, TheMaskLetsOnlyTheGuidedTapsThroughFromHomeToTheShopAndBack)
{
    registerScreens();
    guideStep() = 2;
    app::switchScene(app(), "homeScene");
    harness.advance(1.0);
    ASSERT_EQ(running(), "homeScene");
    ASSERT_TRUE(runningMask());
    EXPECT_TRUE(runningMask()->holes().empty()); // bubble 23

    tap({160, 300}); // any tap: records "1" and shows the hole over the recruit button
    EXPECT_TRUE(flag("1"));
    ASSERT_TRUE(runningMask());
    EXPECT_EQ(runningMask()->holes().front(), (host::Rect{216, 5, 50, 50}));
    ASSERT_TRUE(driver.tapHandler("TTmenuhomepageSelector01_02")); // the partner button: outside
    harness.frames(1);
    EXPECT_EQ(partnerTaps, 0);
    EXPECT_EQ(running(), "homeScene");

    ASSERT_TRUE(driver.tapHandler("TTmenuhomepageSelector01_05")); // the recruit button, in the hole
    harness.advance(1.0);
    ASSERT_EQ(running(), "shopScene");
    ASSERT_TRUE(runningMask());
    EXPECT_EQ(runningMask()->holes().front(), (host::Rect{238, 52, 60, 60}));
    ASSERT_TRUE(driver.tapHandler("testDrawButton")); // not guided yet: swallowed, though it records
    harness.frames(1);
    EXPECT_EQ(drawTaps, 0);
    EXPECT_TRUE(flag("2"));
    ASSERT_TRUE(runningMask());

    ASSERT_TRUE(driver.tapHandler("testRecruitOffer"));
    EXPECT_EQ(offerTaps, 1);
    // The blocker holds every touch until the draw step shows 0.2 s later.
    ASSERT_TRUE(runningMask());
    EXPECT_TRUE(runningMask()->holes().empty());
    ASSERT_TRUE(driver.tapHandler("testDrawButton"));
    EXPECT_EQ(drawTaps, 0);
    harness.advance(0.25);
    ASSERT_TRUE(runningMask());
    EXPECT_EQ(runningMask()->holes().front(), (host::Rect{60, 105, 70, 70}));

    ASSERT_TRUE(driver.tapHandler("testDrawButton"));
    EXPECT_EQ(drawTaps, 1);
    EXPECT_TRUE(flag("3"));
    harness.advance(1.0);
    ASSERT_EQ(running(), "homeScene");
    ASSERT_TRUE(runningMask());
    EXPECT_EQ(guider().curStep, std::optional<std::string>("5"));
    harness.advance(0.6); // the bubble's entrance: no freeze outside battle
    EXPECT_EQ(harness.director().scheduler().timeScale(), 1);
    tap({160, 300});
    EXPECT_TRUE(flag("5"));
    ASSERT_TRUE(driver.tapHandler("TTmenuhomepageSelector01_05")); // now outside the hole
    harness.frames(1);
    EXPECT_EQ(running(), "homeScene");
    ASSERT_TRUE(driver.tapHandler("TTmenuhomepageSelector01_02"));
    EXPECT_EQ(partnerTaps, 1);
    EXPECT_FALSE(flag("1.5"));
    EXPECT_FALSE(flag("5.5"));
}

} // namespace
} // namespace tutorialtest
