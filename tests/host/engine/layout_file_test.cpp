// A layout built inside another: its own animation manager, the outer node's fields and children.

#include <gtest/gtest.h>

#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "host/engine/layout_types.h"
#include "host/engine/engine_services.h"
#include "support/temp_dir.h"

namespace host {
namespace {

// Accepts whatever handler or callback a layout names, so binding is never why a build fails.
// Method names are kept in the order they arrive; callback names are dropped.
struct NoHandlers : LayoutBinder {
    bool registMethod(Node&, const std::string& name) override
    {
        names.push_back(name);
        return true;
    }
    bool registCallBack(Node&, const std::string&, LayoutAnimationManager&) override { return true; }
    std::vector<std::string> names;
};

struct LayoutFile : ::testing::Test {
    // The layout types must be registered before a build can resolve names such as "LayoutFile".
    // The reader keeps to the fixture's directory and services, which outlive a reader local to a
    // test.
    LayoutReader reader()
    {
        LayoutReader r(dir.path(), &services);
        registerStandardLayoutTypes(r, services);
        return r;
    }
    testsupport::TempDir dir{"layout-file"};
    EngineServices services;
    NoHandlers binder;
};

// "glow" starts hidden and the "active" timeline turns it visible with a key at time 0, so its
// visibility tells whether the timeline has run.
constexpr const char* kButton = R"({
  "root": {"type": "Node", "children": [{"type": "Node", "id": "glow", "tag": 1, "visible": false}]},
  "timelines": [{"name": "active", "duration": 0.1,
                 "tracks": [{"node": "glow", "property": "visible", "keys": [{"t": 0, "v": 1}]}]}]
})";

TEST_F(LayoutFile, NestedLayoutKeepsItsTimelinesAndTakesTheOuterFields)
{
    dir.write("Button.json", kButton);
    // Button is nested twice: once with a position, a handler and an extra child, once with a tag
    // alone.
    dir.write("Bar.json", R"({"root": {"type": "Node", "children": [
        {"type": "LayoutFile", "layout": "Button", "tag": 4, "pos": [10, 20], "handler": "onTap",
         "children": [{"type": "Node", "tag": 7}]},
        {"type": "LayoutFile", "layout": "Button", "tag": 5}
    ]}})");
    auto r = reader();
    auto bar = r.build("Bar", nullptr, binder);
    ASSERT_TRUE(bar) << (r.lastError() ? r.lastError()->text() : "");
    // Tags 4 and 5 stand in Bar, not in Button, so finding the nodes by them shows that the outer
    // fields reached the nested roots. The child with tag 7 joins Button's own child, which has
    // tag 1.
    auto first = bar->root->getChildByTag(4);
    auto second = bar->root->getChildByTag(5);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getPosition(), (Vec2{10, 20}));
    EXPECT_NE(first->getChildByTag(7), nullptr);
    EXPECT_EQ(binder.names, std::vector<std::string>{"onTap"});

    auto manager = layoutAnimationManager(*first);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->runAnimationsForSequenceNamed("active"));
    // Half of the 0.1 s timeline, well past the key at 0.
    manager->update(0.05);
    EXPECT_TRUE(first->getChildByTag(1)->isVisible());
    EXPECT_FALSE(second->getChildByTag(1)->isVisible()); // each instance animates on its own
}

TEST_F(LayoutFile, MissingOrSelfNestedLayoutsAreErrorsNamingTheField)
{
    // Three ways to fail on the same field: a layout that names itself, one that names a file
    // never written, and one without the field at all.
    dir.write("Loop.json", R"({"root": {"type": "LayoutFile", "layout": "Loop"}})");
    dir.write("Lost.json", R"({"root": {"type": "Node", "children": [{"type": "LayoutFile", "layout": "Nowhere"}]}})");
    dir.write("Nameless.json", R"({"root": {"type": "LayoutFile"}})");
    auto r = reader();
    for (const char* name : {"Loop", "Lost", "Nameless"}) {
        EXPECT_FALSE(r.build(name, nullptr, binder)) << name;
        ASSERT_TRUE(r.lastError()) << name;
        EXPECT_EQ(r.lastError()->field, "layout") << name;
    }
}

} // namespace
} // namespace host
