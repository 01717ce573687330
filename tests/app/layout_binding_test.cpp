/*
 * Builds one small layout through the game's binder and checks when the names in it become
 * callbacks. Button handler names and timeline callback names are looked up among the app's
 * handlers during the build, so a test defines its handlers first and builds second. The tests
 * then tap a menu item or run the timeline by advancing the harness, and read the effects from
 * counters, the node tree and the written lines. Each test makes its own harness, so handlers do
 * not carry over.
 */
#include <gtest/gtest.h>

#include "app/layout_binding.h"
#include "app_fixture.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"

namespace {

using apptest::AppHarness;
using nlohmann::json;

json bindingLayout()
{
    json menu = {{"type", "Menu"},
                 {"tag", 3},
                 {"children",
                  {{{"type", "MenuItemImage"}, {"tag", 1}, {"member", "okButton"}, {"handler", "onOk"}},
                   {{"type", "MenuItemImage"}, {"tag", 2}, {"handler", "nobodyDefinesThis"}}}}};
    json doc = apptest::plainLayout({menu, {{"type", "Node"}, {"tag", 12}, {"member", "maskTarget"}}});
    // nlohmann::json reads a brace list as an object when every item is a pair led by a string,
    // and as an array otherwise, so the extra outer braces make an array of one timeline. The
    // callbacks lie between 0.2 and 0.6 s, inside the 1 s length, which lets a test stop after the
    // last callback and before the end. Tag 12 is the mask target above; no node given here has
    // tag 99.
    doc["timelines"] = {{{"name", "Default Timeline"},
                         {"duration", 1.0},
                         {"callbacks",
                          {{{"t", 0.2}, {"name", "&reset"}},
                           {{"t", 0.3}, {"name", "@hit"}},
                           {{"t", 0.4}, {"name", "$12Zmask"}},
                           {{"t", 0.5}, {"name", "$99Zmask"}},
                           {{"t", 0.6}, {"name", "playSomething"}}}}}};
    return doc;
}

struct BindingHarness : AppHarness {
    BindingHarness() : AppHarness(options()) {}
    // Static because it supplies the base constructor's argument, when no member of this object
    // exists yet.
    static apptest::HarnessOptions options()
    {
        apptest::HarnessOptions o;
        o.debug = 1;
        o.extraLayouts["Binding"] = bindingLayout();
        return o;
    }
};

TEST(LayoutBinding, MembersAndButtonsBindWhenTheLayoutIsBuilt)
{
    BindingHarness h;
    int firstTaps = 0;
    int laterTaps = 0;
    h.app().handlers().set("onOk", [&](host::Node&) { ++firstTaps; });
    auto inst = app::buildLayout(h.app(), "Binding");
    ASSERT_TRUE(inst);
    // A later definition of the name reaches only layouts built after it.
    h.app().handlers().set("onOk", [&](host::Node&) { ++laterTaps; });
    auto ok = std::dynamic_pointer_cast<host::MenuItem>(inst->root->getMember("okButton"));
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->activate());
    EXPECT_EQ(firstTaps, 1);
    EXPECT_EQ(laterTaps, 0);
    // A name nothing defines binds nothing; the item keeps the name.
    auto menu = inst->root->getChildByTag(3);
    auto unbound = std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(2));
    ASSERT_TRUE(unbound);
    EXPECT_FALSE(unbound->hasCallback());
    EXPECT_EQ(unbound->handlerName(), "nobodyDefinesThis");
    EXPECT_FALSE(unbound->activate());
}

TEST(LayoutBinding, TimelineCallbacksByTheirFirstCharacter)
{
    BindingHarness h;
    // Without this definition "onOk" would also be a name nothing defines, and unknownNames()
    // below expects one name only.
    h.app().handlers().set("onOk", [](host::Node&) {});
    app::GameLayoutBinder binder(h.app());
    auto inst = h.app().layouts().build("Binding", nullptr, binder);
    ASSERT_TRUE(inst);
    auto& m = *inst->animationManager;
    EXPECT_FALSE(m.hasCallback("&reset"));   // resets, binds nothing
    EXPECT_FALSE(m.hasCallback("@hit"));     // `doHit` is defined by no module
    EXPECT_FALSE(m.hasCallback("$12Zmask")); // `moveMask` neither
    EXPECT_FALSE(m.hasCallback("$99Zmask"));
    EXPECT_TRUE(m.hasCallback("playSomething"));
    EXPECT_EQ(h.countLines("unKnown mask error 0!"), 1u);
    // Only the button's name is reported; the timeline names left without a handler are absent
    // from this list.
    EXPECT_EQ(binder.unknownNames(), std::vector<std::string>{"nobodyDefinesThis"});

    // A defined `doHit` is bound under the full name.
    int hits = 0;
    h.app().handlers().set("doHit", [&](host::Node&) { ++hits; });
    app::GameLayoutBinder again(h.app());
    auto second = h.app().layouts().build("Binding", nullptr, again);
    EXPECT_TRUE(second->animationManager->hasCallback("@hit"));

    // Running the timeline: the "$12" child goes once "Default Timeline" has run its length;
    // "runAnimations" only writes a line.
    auto scene = host::Scene::create();
    scene->addChild(second->root);
    h.director().runWithScene(scene);
    h.frames(1);
    second->animationManager->runAnimationsForSequenceNamed("Default Timeline");
    // 0.8 s passes the last callback at 0.6 but not the end at 1.0, so the tag 12 child is still
    // there; 0.3 s more makes 1.1 and it is gone.
    h.advance(0.8);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(h.countLines("runAnimations playSomething"), 1u);
    EXPECT_TRUE(second->root->getChildByTag(12));
    h.advance(0.3);
    EXPECT_FALSE(second->root->getChildByTag(12));
}

TEST(LayoutBinding, AHandlerThatRaisesGoesToTheErrorHook)
{
    BindingHarness h;
    h.app().handlers().set("onOk", [](host::Node&) { throw app::ScriptError("tap broke"); });
    h.app().handlers().set("doHit", [](host::Node&) { throw app::ScriptError("hit broke"); });
    auto inst = app::buildLayout(h.app(), "Binding");
    ASSERT_TRUE(inst);
    auto ok = std::dynamic_pointer_cast<host::MenuItem>(inst->root->getMember("okButton"));
    ASSERT_TRUE(ok);
    // The exception has to be caught between the handler and activate(), with its message written
    // once.
    EXPECT_NO_THROW(ok->activate());
    EXPECT_EQ(h.countLines("tap broke"), 1u);

    auto scene = host::Scene::create();
    scene->addChild(inst->root);
    h.director().runWithScene(scene);
    h.frames(1);
    inst->animationManager->runAnimationsForSequenceNamed("Default Timeline");
    EXPECT_NO_THROW(h.advance(1.2));
    EXPECT_EQ(h.countLines("hit broke"), 1u);
}

} // namespace
