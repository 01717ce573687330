/*
 * Builds a small screen from a JSON layout, runs it on the headless back-end and drives it with
 * scripted taps and drags. The fixture writes the layout to a scratch folder and wires the
 * director, services, back-end and driver together. A test sets its handlers, builds the layout,
 * runs the scene and steps one frame before it sends input. The last test uses the back-end
 * without a layout, to check its drawing, statistics and error hooks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/backend/headless/headless_backend.h"
#include "host/backend/headless/test_driver.h"
#include "host/engine/engine_services.h"
#include "host/engine/label.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "host/engine/layout_types.h"

using namespace host;

namespace {

// The tests depend on these names and numbers: the tags form the path 1/3/7, the timeline finds
// the button by its id, and the 0.3 second length decides when its end is reported.
constexpr const char* kScreen = R"({
  "root": {"type": "Layer", "tag": 1, "size": [320, 480], "children": [
    {"type": "LayerColor", "fill": [20, 30, 40, 255], "size": [320, 480]},
    {"type": "LabelTTF", "tag": 5, "text": "开始游戏", "fontSize": 16, "pos": [160, 300], "member": "title"},
    {"type": "Menu", "tag": 3, "children": [
      {"type": "MenuItemImage", "tag": 7, "id": "start", "normal": "ui/btn_start.png", "size": [100, 40],
       "pos": [160, 100], "handler": "onStart"}
    ]}
  ]},
  "timelines": [
    {"name": "close", "duration": 0.3,
     "tracks": [{"node": "start", "property": "scale", "keys": [{"t": 0, "v": 1}, {"t": 0.3, "v": 0}]}]}
  ]
})";

// The order of the members matters: services needs dir, backend needs director and driver needs
// backend. Each is built after what it uses and destroyed before it.
struct DriverFixture : ::testing::Test {
    // The test's name in the path keeps the tests of this fixture out of each other's folders.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("driver-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Director director;
    EngineServices services{dir};
    HeadlessBackend backend{director};
    TestDriver driver{backend};
    HandlerRegistry handlers;

    void SetUp() override
    {
        std::filesystem::create_directories(dir / "layouts");
        // The stream is a temporary that closes at the end of the statement, so the layout is
        // fully written before a test reads it.
        std::ofstream(dir / "layouts" / "Start.json") << kScreen;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

} // namespace

TEST_F(DriverFixture, TapsABoundButtonAndSeesTheTimelineEnd)
{
    LayoutReader reader(dir / "layouts", &services);
    registerStandardLayoutTypes(reader, services);

    std::vector<std::string> events;
    std::shared_ptr<LayoutAnimationManager> manager;
    // manager is still null here. It is captured by reference and set after the build, before any
    // tap can run the handler.
    handlers.set("onStart", [&](Node& sender) {
        events.push_back("tap " + std::to_string(sender.getTag()));
        manager->runAnimationsForSequenceNamed("close");
    });
    RegistryBinder binder(handlers);
    auto inst = reader.build("Start", nullptr, binder);
    ASSERT_TRUE(inst) << (reader.lastError() ? reader.lastError()->text() : "");
    EXPECT_TRUE(binder.unknownNames().empty());
    manager = inst->animationManager;
    manager->setCompletedCallback([&](const std::string& name) { events.push_back("end " + name); });

    auto scene = Scene::create();
    scene->addChild(inst->root);
    director.runWithScene(scene);
    driver.frames(1);

    EXPECT_TRUE(driver.showsText("开始游戏"));
    EXPECT_EQ(inst->root->getMember("title"), inst->root->getChildByTag(5));
    ASSERT_TRUE(driver.tapHandler("onStart"));
    EXPECT_EQ(events, (std::vector<std::string>{"tap 7"}));
    // The tap only starts the timeline, so its end is not yet among the events. Half a second
    // carries it past 0.3, and the end must be reported exactly once.
    driver.advance(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"tap 7", "end close"}));

    const std::string listing = driver.listNodes();
    EXPECT_NE(listing.find("MenuItemImage tag=7"), std::string::npos) << listing;
    EXPECT_EQ(driver.findByTagPath("1/3/7"), driver.findByHandler("onStart"));
}

TEST_F(DriverFixture, TapOutsideTheButtonRunsNothing)
{
    LayoutReader reader(dir / "layouts", &services);
    registerStandardLayoutTypes(reader, services);
    int taps = 0;
    handlers.set("onStart", [&](Node&) { ++taps; });
    RegistryBinder binder(handlers);
    auto inst = reader.build("Start", nullptr, binder);
    ASSERT_TRUE(inst);
    auto scene = Scene::create();
    scene->addChild(inst->root);
    director.runWithScene(scene);
    driver.frames(1);
    driver.tapAt({10, 470});
    driver.drag({160, 100}, {300, 400}); // pressed on the button, lifted far away
    EXPECT_EQ(taps, 0);
    // A plain tap at the point where the drag began does count, which shows that the zero above is
    // not due to a dead button.
    driver.tapAt({160, 100});
    EXPECT_EQ(taps, 1);
}

// The drawing hook (a scripted run drawn offscreen) comes after each frame's update, and what it
// throws is reported like any callback's, the next frame going on.
TEST(HeadlessBackendDraw, DrawsAfterEachUpdateAndReportsWhatItThrows)
{
    Director director;
    // Each frame advances the clock by 0.5, so drawing after the update sees 0.5 first; drawing
    // before it would see 0. These steps are exact in binary, so the times can be compared for
    // equality.
    HeadlessBackend backend{director, 0.5};
    FrameStats stats;
    backend.setFrameStats(&stats);
    std::vector<double> drawnAt;
    backend.setDraw([&] {
        // The time is noted before the throw, so the failing second frame still leaves its entry.
        // The statistics count that draw too, giving three.
        drawnAt.push_back(director.totalTime());
        if (drawnAt.size() == 2) {
            throw std::runtime_error("no renderer");
        }
    });
    std::vector<std::string> errors;
    backend.setErrorHandler([&](const std::exception& e) { errors.emplace_back(e.what()); });
    backend.frames(3);
    EXPECT_EQ(drawnAt, (std::vector<double>{0.5, 1.0, 1.5}));
    EXPECT_EQ(errors, std::vector<std::string>{"no renderer"});
    EXPECT_EQ(stats.draw().size(), 3u);
}
