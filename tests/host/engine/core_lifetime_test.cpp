// Scenes and nodes going away while their own callbacks run, and scenes that must not outlive the
// director's hold on them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "host/engine/layout_types.h"
#include "host/engine/menu.h"

using namespace host;

namespace {

// Holds a strong pointer to its first scene, so a test that waits for that scene to expire has to
// reset the member first.
struct SceneLifetime : ::testing::Test {
    // Declared first and so destroyed last: the scene pointer, services and handlers below go
    // while the director still exists.
    Director director;
    ScenePtr scene = Scene::create();
    std::filesystem::path dir;
    EngineServices services;
    HandlerRegistry handlers;

    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("lifetime-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // The services are constructed before the folder is known, so they get their root here,
        // ahead of the first reader.
        services.setResourceRoot(dir);
        director.runWithScene(scene);
        frame();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void frame(double dt = 1.0 / 60) { director.mainLoop(dt, nullptr); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".json")) << text; }
    LayoutReader reader()
    {
        LayoutReader r(dir, &services);
        registerStandardLayoutTypes(r, services);
        return r;
    }
};

// A screen: a label animated by a chained, looping timeline with call-backs, a menu, and a menu
// inside a scroll view.
constexpr const char* kScreen = R"({
  "root": {"type": "Layer", "size": [320, 480], "children": [
    {"type": "LabelTTF", "id": "title", "tag": 1, "text": "开始", "member": "title"},
    {"type": "Menu", "tag": 2, "children": [
      {"type": "MenuItemImage", "tag": 1, "normal": "b.png", "size": [60, 40], "pos": [100, 100],
       "handler": "onGo", "member": "go"}
    ]},
    {"type": "ScrollView", "tag": 3, "viewSize": [100, 100], "pos": [200, 0], "children": [
      {"type": "Menu", "children": [{"type": "MenuItemLabel", "text": "x", "pos": [50, 50], "handler": "onGo"}]}
    ]}
  ]},
  "timelines": [
    {"name": "Default Timeline", "duration": 0.2,
     "tracks": [{"node": "title", "property": "opacity", "keys": [{"t": 0, "v": 0}, {"t": 0.2, "v": 255}]}],
     "callbacks": [{"t": 0.1, "name": "onTick"}], "next": "loop"},
    {"name": "loop", "duration": 0.1, "callbacks": [{"t": 0.05, "name": "onTick"}], "next": "loop"}
  ],
  "autoPlay": "Default Timeline"
})";

} // namespace

// A built layout must not own itself in a circle through its handlers, timelines or menus. The
// test keeps weak pointers, and they must expire once the director lets the scene go.
TEST_F(SceneLifetime, DroppedLayoutScenesWithTimelinesAndMenusGo)
{
    write("Screen", kScreen);
    auto r = reader();
    int ticks = 0;
    handlers.set("onTick", [&](Node&) { ++ticks; });
    handlers.set("onGo", [&](Node&) {});
    std::weak_ptr<Scene> shown, neverShown;
    WeakNodePtr root;
    std::weak_ptr<LayoutAnimationManager> manager;
    {
        // The strong pointers to both scenes and their layouts live in this block. After it the
        // director alone keeps the first scene, and nothing keeps the second.
        RegistryBinder binder(handlers);
        auto a = Scene::create();
        auto inst = r.build("Screen", nullptr, binder);
        ASSERT_TRUE(inst);
        a->addChild(inst->root);
        inst->animationManager->setCompletedCallback([](const std::string&) {});
        shown = a;
        root = inst->root;
        manager = inst->animationManager;
        director.replaceScene(a);

        auto b = Scene::create();
        auto other = r.build("Screen", nullptr, binder);
        ASSERT_TRUE(other);
        b->addChild(other->root);
        neverShown = b;
    }
    frames(30);
    // In half a second onTick comes about four times: near 0.1 s from the first timeline, then
    // near 0.25, 0.35 and 0.45 s from the loop. More than two means that the loop has followed
    // itself.
    EXPECT_GT(ticks, 2); // the timelines run
    EXPECT_TRUE(neverShown.expired());
    ASSERT_FALSE(shown.expired());

    // Replaced while a button is held down.
    director.touchDispatcher().touchBegan({100, 100});
    // The touch above is on the button placed at 100,100 and has not ended. A held touch must not
    // keep the menu or its scene alive.
    director.replaceScene(Scene::create());
    frames(2);
    EXPECT_TRUE(shown.expired());
    EXPECT_TRUE(root.expired());
    EXPECT_TRUE(manager.expired());
    // The finger lifts after the menu is gone, so the dispatcher must not reach for the node that
    // took the touch.
    director.touchDispatcher().touchEnded({100, 100});
}

// A timeline call-back that removes the layout's root, and an end call-back that leaves the last
// scene, take effect without touching what is gone.
TEST_F(SceneLifetime, TimelineCallBacksMayRemoveTheRootAndLeaveTheScene)
{
    write("Screen", kScreen);
    write("Fade", R"({"root": {"type": "Node", "id": "me"}, "autoPlay": "in", "timelines": [{"name": "in",
        "duration": 0.3, "tracks": [{"node": "me", "property": "opacity", "keys": [{"t": 0, "v": 0}, {"t": 0.3, "v": 255}]}]}]})");
    auto r = reader();
    std::weak_ptr<Scene> weakScene = scene;
    WeakNodePtr root;
    int ended = 0;
    // The sender here is the layout's root, so this removes the tree while its own timeline is
    // being stepped.
    handlers.set("onTick", [](Node& sender) { sender.removeFromParent(); });
    // onGo has no handler in this test; the binder records the name and the layout still builds.
    RegistryBinder binder(handlers);
    {
        auto inst = r.build("Screen", nullptr, binder);
        ASSERT_TRUE(inst);
        scene->addChild(inst->root);
        root = inst->root;
        auto fade = r.build("Fade", nullptr, binder);
        ASSERT_TRUE(fade);
        scene->addChild(fade->root);
        fade->animationManager->setCompletedCallback([this, &ended](const std::string&) {
            ++ended;
            director.popScene(); // the last scene: the director ends at once
        });
    }
    // Drops the fixture's own hold, or weakScene could not expire at the end.
    scene.reset();
    // Nine frames are 0.15 s, past the onTick at 0.1 s and short of the fade's end at 0.3 s: the
    // root is gone while the scene still runs.
    frames(9);
    EXPECT_TRUE(root.expired()); // removed by its own call-back at 0.1 s
    EXPECT_FALSE(weakScene.expired());
    frames(30);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(weakScene.expired());
}

// Leaving the last scene from an action, a timer or a button tears it down at once; what runs
// after that in the same frame finds nothing left to touch.
TEST_F(SceneLifetime, LeavingTheLastSceneFromItsOwnCallbacks)
{
    // Each way leaves something pending after the pop: the rest of a sequence and a second action,
    // another timer and an update, or the menu still handling the tap.
    const std::vector<std::pair<const char*, std::function<void(Director&, Scene&)>>> ways = {
        {"action",
         [](Director& d, Scene& s) {
             auto n = Node::create();
             s.addChild(n);
             n->runAction(Sequence::create(CallFunc::create([&d] { d.popScene(); }), MoveBy::create(1, {1, 1})));
             n->runAction(MoveBy::create(1, {1, 1}));
         }},
        {"timer",
         [](Director& d, Scene& s) {
             auto n = Node::create();
             s.addChild(n);
             n->scheduleOnce([&d](double) { d.popScene(); }, 0);
             n->schedule([](double) {}, 0);
             s.scheduleUpdate([](double) {});
         }},
        {"button",
         [](Director& d, Scene& s) {
             auto item = MenuItem::create([&d](MenuItem&) { d.popScene(); });
             item->setContentSize({50, 50});
             item->setPosition(100, 100);
             s.addChild(Menu::create({item}));
             d.touchDispatcher().touchBegan({100, 100});
             d.touchDispatcher().touchEnded({100, 100});
         }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        auto s = Scene::create();
        // Replacing keeps a single scene on the director, so the pop inside leave takes the last
        // one. The frame below makes s the running scene first.
        director.replaceScene(s);
        frame();
        ASSERT_EQ(director.runningScene(), s);
        const std::weak_ptr<Scene> weak = s;
        leave(director, *s);
        s.reset();
        frames(2);
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(director.runningScene(), nullptr);
        // Zero counts show that the teardown also took the leftover actions and timers out of the
        // director's managers.
        EXPECT_EQ(director.actionManager().actionCount(), 0u);
        EXPECT_EQ(director.scheduler().timerCount(), 0u);
        // Puts a scene back for the next way to replace.
        director.runWithScene(Scene::create());
        frame();
    }
}
