/*
 * Builds node trees from JSON layout files and checks what comes out: bound members and handlers,
 * timelines that play, and errors that say where a file is wrong. A test writes a layout to a
 * temporary folder, makes a reader for that folder and builds through a binder that looks handler
 * names up in the registry. Time moves only when the fixture runs director frames of 1/60 second,
 * so timeline checks are exact frame counts and don't depend on the clock.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/engine/director.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"

using namespace host;

namespace {

// A node that can be tapped, standing in for a menu item.
class TapNode : public Node {
public:
    // Stores the handler instead of connecting it to touch input, so a test can press the button
    // by calling `tap` itself.
    bool bindTapHandler(std::function<void(Node&)> fn, const std::string& name) override
    {
        tap = std::move(fn);
        handlerName = name;
        return true;
    }
    std::function<void(Node&)> tap;
    std::string handlerName;
};

struct LayoutFixture : ::testing::Test {
    std::filesystem::path dir;
    Director director;
    ScenePtr scene = Scene::create();
    HandlerRegistry handlers;

    // The folder is named after the running test, so tests don't see one another's layouts. One
    // frame is run after the scene is handed over, before the test body starts.
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("layout-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        director.runWithScene(scene);
        director.mainLoop(1.0 / 60, nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Adds the ".json" ending, so callers pass the bare layout name that build also takes. The
    // temporary stream closes at the end of the statement, so the file is complete before it is
    // read.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".json")) << text; }
    // Gives a new reader with the extra "Tap" type registered. A reader keeps the documents it has
    // parsed, so a test that rewrites a file under the same name needs a new one.
    LayoutReader reader()
    {
        LayoutReader r(dir);
        r.registerType("Tap", [](const nlohmann::json&, NodeBuildContext&) -> std::variant<NodePtr, LayoutError> {
            return std::make_shared<TapNode>();
        });
        return r;
    }
    // Advances time by n / 60 seconds; 20 frames are about 0.33 s.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            director.mainLoop(1.0 / 60, nullptr);
        }
    }
};

// The default timeline plays by itself: the title moves from y = 400 to 300 in 0.5 s, with a
// callback at 0.25 s. The "close" timeline has no tracks, just a length of 0.2 s, which is enough
// to test its end callback.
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
    // Has to be registered before the build, because the button gets its function at that point.
    handlers.set("onStart", [&](Node& sender) { calls.push_back("start " + std::to_string(sender.getTag())); });
    handlers.set("onHalf", [&](Node&) { calls.push_back("half"); });
    RegistryBinder binder(handlers);
    auto inst = r.build("Panel", nullptr, binder);
    ASSERT_TRUE(inst);
    // Re-binding the name after the layout was built doesn't change the built button.
    handlers.set("onStart", [&](Node&) { calls.push_back("later"); });

    // The "member" name in the layout makes the node reachable from the root; it is the same node
    // as the child with tag 1.
    EXPECT_EQ(inst->root->getMember("title"), inst->root->getChildByTag(1));
    auto button = std::dynamic_pointer_cast<TapNode>(inst->root->getChildByTag(2));
    ASSERT_TRUE(button && button->tap);
    button->tap(*button);
    // "start 2" proves two things: the sender is the button with tag 2, and the function in use is
    // the one registered before the build.
    EXPECT_EQ(calls, (std::vector<std::string>{"start 2"}));

    std::vector<std::string> ended;
    inst->animationManager->setCompletedCallback([&](const std::string& name) { ended.push_back(name); });
    scene->addChild(inst->root);
    // After about 0.33 s the timeline is past its callback at 0.25 but short of its end at 0.5.
    frames(20);
    EXPECT_EQ(calls.back(), "half");
    EXPECT_TRUE(ended.empty());
    // 40 frames in total, about 0.67 s, so the end has passed and is reported once.
    frames(20);
    EXPECT_EQ(ended, (std::vector<std::string>{"Default Timeline"}));
    // The last key's value is reached exactly, with no remainder from frame steps that don't fall
    // on 0.5 s.
    EXPECT_DOUBLE_EQ(inst->root->getChildByTag(1)->getPositionY(), 300);

    // One replaceable end call-back per layout root.
    std::vector<std::string> second;
    inst->animationManager->setCompletedCallback([&](const std::string& name) { second.push_back(name); });
    inst->animationManager->runAnimationsForSequenceNamed("close");
    frames(20);
    // The first callback was replaced, not added to, so the end of "close" doesn't reach it.
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(second, (std::vector<std::string>{"close"}));
}

TEST_F(LayoutFixture, ParseOnceBuildMany)
{
    write("Panel", kPanel);
    auto r = reader();
    RegistryBinder binder(handlers);
    // No handlers are registered in this test. Unknown names don't stop a build; the binder notes
    // them instead.
    auto a = r.build("Panel", nullptr, binder);
    auto b = r.build("Panel", nullptr, binder);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->root, b->root);
    // Equal addresses show that the second request returned the stored document and did not parse
    // the file again, while the two roots above are separate trees.
    EXPECT_EQ(std::get<std::shared_ptr<const LayoutDocument>>(r.document("Panel")).get(),
              std::get<std::shared_ptr<const LayoutDocument>>(r.document("Panel")).get());
    // Unknown handler names are reported for the layout sweep.
    EXPECT_EQ(binder.unknownNames().size(), 4u); // onStart and onHalf, twice
}

TEST_F(LayoutFixture, MissingLayoutGivesNoNode)
{
    auto r = reader();
    RegistryBinder binder(handlers);
    EXPECT_FALSE(r.build("Nope", nullptr, binder));
    // Stops the test here if there is no error, since the next line dereferences it.
    ASSERT_TRUE(r.lastError());
    EXPECT_EQ(r.lastError()->message, "no such layout");
}

TEST_F(LayoutFixture, MalformedLayoutNamesFileNodePathAndField)
{
    struct Case {
        const char* text;
        const char* path;
        const char* field;
    };
    // Paths count children, timelines and tracks from 0. A problem with the file as a whole, such
    // as a missing root, has an empty path and just the field name.
    const Case cases[] = {
        {R"({"root": {"type": "Node", "children": [{"type": "Node", "pos": [1]}]}})", "root/children[0]", "pos"},
        {R"({"root": {"type": "Node", "children": [{"type": "Sprocket"}]}})", "root/children[0]", "type"},
        {R"({"root": {"type": "Node", "tag": "x"}})", "root", "tag"},
        {R"({"root": {"type": "Node"}, "timelines": [{"name": "a", "duration": 1,
            "tracks": [{"node": "n", "property": "wobble", "keys": [{"t": 0, "v": 1}]}]}]})",
         "timelines[0]/tracks[0]", "property"},
        {R"({"nodes": []})", "", "root"},
    };
    RegistryBinder binder(handlers);
    for (const auto& c : cases) {
        write("Bad", c.text);
        // A new reader per case, because "Bad" is overwritten each time and a reader that had
        // already parsed it could answer from its stored copy.
        auto r = reader();
        EXPECT_FALSE(r.build("Bad", nullptr, binder)) << c.text;
        ASSERT_TRUE(r.lastError()) << c.text;
        EXPECT_EQ(r.lastError()->nodePath, c.path) << c.text;
        EXPECT_EQ(r.lastError()->field, c.field) << c.text;
        EXPECT_NE(r.lastError()->text().find("Bad.json"), std::string::npos);
    }
    // 200 nested arrays with matching brackets: well-formed JSON, but it must still give no
    // layout.
    write("Deep", std::string(200, '[') + std::string(200, ']'));
    auto r = reader();
    EXPECT_FALSE(r.build("Deep", nullptr, binder));
}
