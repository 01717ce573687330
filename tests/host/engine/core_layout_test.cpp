/*
 * Writes small JSON layouts, builds them with a LayoutReader and checks the nodes, timelines and
 * errors that come out. A text is parsed into a document, and a build turns the document into an
 * instance with a root node and an animation manager; handler names are looked up through a
 * RegistryBinder on the way. Timelines advance when the root is in the running scene and the test
 * steps the director. A failed build gives an empty result and leaves its reason in lastError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/engine/director.h"
#include "host/engine/layout.h"
#include "host/engine/engine_services.h"
#include "host/engine/layout_animation.h"
#include "host/engine/layout_types.h"
#include "host/engine/menu.h"
#include "host/engine/progress_timer.h"

using namespace host;

namespace {

// A node that can be tapped, standing in for a menu item.
class TapNode : public Node {
public:
    // Keeps the handler and its name instead of waiting for touches, so a test taps the node by
    // calling tap itself.
    bool bindTapHandler(std::function<void(Node&)> fn, const std::string& name) override
    {
        tap = std::move(fn);
        handlerName = name;
        return true;
    }
    std::function<void(Node&)> tap;
    std::string handlerName;
};

// Gives each test its own folder for layout files and a director whose scene is already running.
// The test name in the path keeps the tests of one run from seeing each other's files.
struct LayoutFixture : ::testing::Test {
    std::filesystem::path dir;
    Director director;
    ScenePtr scene = Scene::create();
    HandlerRegistry handlers;

    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("layout-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        director.runWithScene(scene);
        // runWithScene only queues the scene; this frame makes it the running one, so nodes added
        // later join a scene that has been entered.
        director.mainLoop(1.0 / 60, nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The stream is a temporary, closed at the end of the statement, so the text is written out
    // before a reader opens the file.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".json")) << text; }
    LayoutReader reader()
    {
        LayoutReader r(dir);
        r.registerType("Tap", [](const nlohmann::json&, NodeBuildContext&) -> std::variant<NodePtr, LayoutError> {
            return std::make_shared<TapNode>();
        });
        return r;
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            director.mainLoop(1.0 / 60, nullptr);
        }
    }
};

// The title is found in three ways: by id from the track, by tag from the tests and by member name
// from getMember. Its track moves y from 400 to 300 in 0.5 s, and onHalf falls midway at 0.25 s.
// The close timeline has no tracks and just lasts 0.2 s, enough to test its end call-back.
constexpr const char* kPanel = R"({
  "root": {"type": "Node", "size": [320, 480], "children": [
    {"type": "Node", "id": "title", "tag": 1, "pos": [160, 400], "member": "title"},
    {"type": "Tap", "tag": 2, "pos": [160, 100], "handler": "onStart"}
  ]},
  "timelines": [
    {"name": "Default Timeline", "duration": 0.5,
     "tracks": [{"node": "title", "property": "position", "keys": [{"t": 0, "v": [160, 400]}, {"t": 0.5, "v": [160, 300]}]}],
     "callbacks": [{"t": 0.25, "name": "onHalf"}]},
    {"name": "close", "duration": 0.2}
  ],
  "autoPlay": "Default Timeline"
})";

} // namespace

TEST_F(LayoutFixture, BindsMembersHandlersAndTimelineCallbacks)
{
    write("Panel", kPanel);
    auto r = reader();
    std::vector<std::string> calls;
    handlers.set("onStart", [&](Node& sender) { calls.push_back("start " + std::to_string(sender.getTag())); });
    handlers.set("onHalf", [&](Node&) { calls.push_back("half"); });
    RegistryBinder binder(handlers);
    auto inst = r.build("Panel", nullptr, binder);
    ASSERT_TRUE(inst);
    // Re-binding the name after the layout was built doesn't change the built button.
    handlers.set("onStart", [&](Node&) { calls.push_back("later"); });

    EXPECT_EQ(inst->root->getMember("title"), inst->root->getChildByTag(1));
    auto button = std::dynamic_pointer_cast<TapNode>(inst->root->getChildByTag(2));
    ASSERT_TRUE(button && button->tap);
    button->tap(*button);
    EXPECT_EQ(calls, (std::vector<std::string>{"start 2"}));

    std::vector<std::string> ended;
    inst->animationManager->setCompletedCallback([&](const std::string& name) { ended.push_back(name); });
    scene->addChild(inst->root);
    // Twenty frames are about 0.33 s, past the call-back at 0.25 s and short of the end at 0.5 s;
    // the next twenty reach about 0.67 s and pass the end.
    frames(20);
    EXPECT_EQ(calls.back(), "half");
    EXPECT_TRUE(ended.empty());
    frames(20);
    EXPECT_EQ(ended, (std::vector<std::string>{"Default Timeline"}));
    EXPECT_DOUBLE_EQ(inst->root->getChildByTag(1)->getPositionY(), 300);

    // One replaceable end call-back per layout root.
    std::vector<std::string> second;
    inst->animationManager->setCompletedCallback([&](const std::string& name) { second.push_back(name); });
    inst->animationManager->runAnimationsForSequenceNamed("close");
    frames(20);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(second, (std::vector<std::string>{"close"}));
}

// Two builds share one parsed document but make separate node trees. No handlers are registered
// and the builds still succeed: the binder just records the names it can't resolve.
TEST_F(LayoutFixture, ParseOnceBuildMany)
{
    write("Panel", kPanel);
    auto r = reader();
    RegistryBinder binder(handlers);
    auto a = r.build("Panel", nullptr, binder);
    auto b = r.build("Panel", nullptr, binder);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->root, b->root);
    EXPECT_EQ(std::get<std::shared_ptr<const LayoutDocument>>(r.document("Panel")).get(),
              std::get<std::shared_ptr<const LayoutDocument>>(r.document("Panel")).get());
    // Unknown handler names are reported for the layout sweep.
    EXPECT_EQ(binder.unknownNames().size(), 4u); // onStart and onHalf, twice
    // A released document is read again from its file; a built instance keeps its nodes.
    const auto held = std::get<std::shared_ptr<const LayoutDocument>>(r.document("Panel"));
    EXPECT_TRUE(r.release("Panel"));
    EXPECT_FALSE(r.release("Panel"));
    // held keeps the old document alive, so its address can't be given to the new one; without
    // that the pointers could match even after a fresh read.
    EXPECT_NE(std::get<std::shared_ptr<const LayoutDocument>>(r.document("Panel")).get(), held.get());
    EXPECT_TRUE(a->root);
}

TEST_F(LayoutFixture, MissingLayoutGivesNoNode)
{
    auto r = reader();
    RegistryBinder binder(handlers);
    EXPECT_FALSE(r.build("Nope", nullptr, binder));
    ASSERT_TRUE(r.lastError());
    EXPECT_EQ(r.lastError()->message, "no such layout");
}

// nodePath is the place of the object holding the bad field, written from the root with child
// indexes, and field is the key at fault. Timeline errors have a path of their own, such as
// timelines[0]/tracks[0] for the unknown property wobble.
TEST_F(LayoutFixture, MalformedLayoutNamesFileNodePathAndField)
{
    struct Case {
        const char* text;
        const char* path;
        const char* field;
    };
    const Case cases[] = {
        {R"({"root": {"type": "Node", "children": [{"type": "Node", "pos": [1]}]}})", "root/children[0]", "pos"},
        {R"({"root": {"type": "Node", "children": [{"type": "Sprocket"}]}})", "root/children[0]", "type"},
        {R"({"root": {"type": "Node", "tag": "x"}})", "root", "tag"},
        {R"({"root": {"type": "Node"}, "timelines": [{"name": "a", "duration": 1,
            "tracks": [{"node": "n", "property": "wobble", "keys": [{"t": 0, "v": 1}]}]}]})",
         "timelines[0]/tracks[0]", "property"},
        // Lists of the wrong type are errors, not thrown exceptions.
        {R"({"root": {"type": "Node"}, "timelines": [{"name": "a", "duration": 1, "tracks": 5}]})", "timelines[0]",
         "tracks"},
        {R"({"root": {"type": "Node"}, "timelines": [{"name": "a", "duration": 1, "tracks": {"k": 1}}]})",
         "timelines[0]", "tracks"},
        {R"({"root": {"type": "Node"}, "timelines": [{"name": "a", "duration": 1, "callbacks": "x"}]})", "timelines[0]",
         "callbacks"},
        {R"({"nodes": []})", "", "root"},
    };
    RegistryBinder binder(handlers);
    for (const auto& c : cases) {
        write("Bad", c.text);
        // A fresh reader for each case: all cases use the same layout name, and a reader that had
        // kept an earlier document could build that one again.
        auto r = reader();
        EXPECT_FALSE(r.build("Bad", nullptr, binder)) << c.text;
        ASSERT_TRUE(r.lastError()) << c.text;
        EXPECT_EQ(r.lastError()->nodePath, c.path) << c.text;
        EXPECT_EQ(r.lastError()->field, c.field) << c.text;
        EXPECT_NE(r.lastError()->text().find("Bad.json"), std::string::npos);
    }
    // Two hundred nested arrays check that very deep input ends in an empty result.
    write("Deep", std::string(200, '[') + std::string(200, ']'));
    auto r = reader();
    EXPECT_FALSE(r.build("Deep", nullptr, binder));
}

// Numbers that no integer field can hold are errors naming the field, not undefined conversions.
TEST_F(LayoutFixture, NumbersBeyondAnIntegerFieldAreErrors)
{
    EngineServices services(dir);
    LayoutReader r(dir, &services);
    registerStandardLayoutTypes(r, services);
    RegistryBinder binder(handlers);
    struct Case {
        const char* text;
        const char* field;
    };
    const Case cases[] = {
        {R"({"root": {"type": "Menu", "priority": 1e300}})", "priority"},
        {R"({"root": {"type": "Menu", "priority": -3e9}})", "priority"},
        {R"({"root": {"type": "TextField", "maxLength": 1e300}})", "maxLength"},
    };
    LayoutError parseError;
    for (const auto& c : cases) {
        // Parsing accepts these texts, since 1e300 and -3e9 are valid JSON numbers; the range
        // error comes from the build, when the field is read. -3e9 lies below -2147483648, the
        // least value of a 32-bit int.
        auto doc = r.parse("Big", c.text, parseError);
        ASSERT_TRUE(doc) << c.text;
        EXPECT_FALSE(r.build(*doc, nullptr, binder)) << c.text;
        ASSERT_TRUE(r.lastError()) << c.text;
        EXPECT_EQ(r.lastError()->field, c.field) << c.text;
    }
    auto doc = r.parse("Fine", R"({"root": {"type": "Menu", "priority": -1024}})", parseError);
    ASSERT_TRUE(doc);
    auto inst = r.build(*doc, nullptr, binder);
    ASSERT_TRUE(inst);
    EXPECT_EQ(std::dynamic_pointer_cast<Menu>(inst->root)->touchPriority(), -1024);
}

// A frame whose sheet is not loaded is a missing picture, not a crash: the nine-slice box falls
// back to its file as a sprite does. A type that makes no node is an error naming it.
TEST_F(LayoutFixture, MissingFramesFallBackAndATypeMakingNoNodeIsAnError)
{
    EngineServices services(dir);
    LayoutReader r(dir, &services);
    registerStandardLayoutTypes(r, services);
    RegistryBinder binder(handlers);
    LayoutError parseError;
    auto doc = r.parse("Panel", R"({"root": {"type": "Node", "children": [
        {"type": "Scale9Sprite", "tag": 1, "frame": "pnl_141.png", "file": "ui/pnl_141.png", "size": [80, 40]},
        {"type": "Scale9Sprite", "tag": 2, "frame": "pnl_142.png"},
        {"type": "Sprite", "tag": 3, "frame": "icon.png"}]}})",
                       parseError);
    ASSERT_TRUE(doc);
    auto inst = r.build(*doc, nullptr, binder);
    ASSERT_TRUE(inst) << (r.lastError() ? r.lastError()->text() : "");
    // The size comes from the layout, so the box is 80 by 40 even though its picture is missing.
    EXPECT_EQ(inst->root->getChildByTag(1)->getContentSize(), (Size{80, 40}));
    EXPECT_NE(inst->root->getChildByTag(1)->describe().find("ui/pnl_141.png"), std::string::npos);
    // This box has no file to fall back to either, yet its node must still be in the tree.
    ASSERT_NE(inst->root->getChildByTag(2), nullptr);

    // The builder returns a null node as its success value, not an error; the reader has to turn
    // that into an error itself, or a null would go into the tree.
    r.registerType("Nothing", [](const nlohmann::json&, NodeBuildContext&) -> std::variant<NodePtr, LayoutError> {
        return NodePtr{};
    });
    doc = r.parse("Panel", R"({"root": {"type": "Node", "children": [{"type": "Nothing"}]}})", parseError);
    ASSERT_TRUE(doc);
    EXPECT_FALSE(r.build(*doc, nullptr, binder));
    ASSERT_TRUE(r.lastError());
    EXPECT_EQ(r.lastError()->nodePath, "root/children[0]");
    EXPECT_EQ(r.lastError()->field, "type");
}

// barType may be left out and then gives a bar; an unknown word fails the build instead of falling
// back to that default.
TEST_F(LayoutFixture, ProgressTimerTakesItsBarType)
{
    EngineServices services(dir);
    LayoutReader r(dir, &services);
    registerStandardLayoutTypes(r, services);
    RegistryBinder binder(handlers);
    LayoutError parseError;
    auto doc = r.parse("Timers", R"({"root": {"type": "Node", "children": [
        {"type": "ProgressTimer", "tag": 1, "file": "ui/ring.png", "barType": "radial", "percent": 40},
        {"type": "ProgressTimer", "tag": 2, "file": "ui/bar.png"}]}})",
                       parseError);
    ASSERT_TRUE(doc);
    auto inst = r.build(*doc, nullptr, binder);
    ASSERT_TRUE(inst) << (r.lastError() ? r.lastError()->text() : "");
    auto ring = std::dynamic_pointer_cast<ProgressTimer>(inst->root->getChildByTag(1));
    auto bar = std::dynamic_pointer_cast<ProgressTimer>(inst->root->getChildByTag(2));
    ASSERT_TRUE(ring && bar);
    EXPECT_EQ(ring->getType(), ProgressTimerType::Radial);
    EXPECT_EQ(bar->getType(), ProgressTimerType::Bar);

    doc = r.parse("Timers", R"({"root": {"type": "ProgressTimer", "file": "ui/ring.png", "barType": "pie"}})",
                  parseError);
    ASSERT_TRUE(doc);
    EXPECT_FALSE(r.build(*doc, nullptr, binder));
    ASSERT_TRUE(r.lastError());
    EXPECT_EQ(r.lastError()->field, "barType");
}

// A call-back that starts its own timeline again starts it afresh: the run goes on from the start
// on the next frames instead of firing its call-backs again at once.
TEST_F(LayoutFixture, CallBackRestartingItsOwnTimelineStartsItAfresh)
{
    write("Panel", kPanel);
    auto r = reader();
    // Declared ahead of the handler, which captures it by reference, and filled after the build.
    // The handler first runs during frames, when the pointer is set.
    std::shared_ptr<LayoutAnimationManager> manager;
    int halves = 0, ended = 0;
    handlers.set("onHalf", [&](Node&) {
        ++halves;
        manager->runAnimationsForSequenceNamed("Default Timeline");
    });
    RegistryBinder binder(handlers);
    auto inst = r.build("Panel", nullptr, binder);
    ASSERT_TRUE(inst);
    manager = inst->animationManager;
    manager->setCompletedCallback([&](const std::string&) { ++ended; });
    scene->addChild(inst->root);
    // Sixty frames make one second. Each run restarts itself at 0.25 s, which gives four
    // call-backs, the fourth on the last frame, and no run reaches its end at 0.5 s.
    frames(60); // the call-back comes 0.25 s into each run
    EXPECT_EQ(halves, 4);
    EXPECT_EQ(ended, 0);
    EXPECT_DOUBLE_EQ(inst->root->getChildByTag(1)->getPositionY(), 400); // just restarted
}
