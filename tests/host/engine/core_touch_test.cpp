/*
 * Drives the director's touch dispatcher by hand and checks the order of calls through a log that
 * the handlers write to. Handlers hang on nodes of a running scene, and a touch goes through them
 * by priority until one claims and swallows it. The cases cover that order, ties between equal
 * priorities, switched-off dispatch, and handlers that leave in the middle of a touch.
 */
#include <gtest/gtest.h>

#include "host/engine/director.h"
#include "host/engine/touch.h"

using namespace host;

namespace {

struct TouchFixture : ::testing::Test {
    Director director;
    ScenePtr scene = Scene::create();
    std::vector<std::string> log;

    void SetUp() override
    {
        // One frame is stepped before a test adds its nodes, so handlers join a scene the director
        // is already running.
        director.runWithScene(scene);
        director.mainLoop(1.0 / 60, nullptr);
    }

    // `claims` is what began returns: a handler that answers false logs its began and hears
    // nothing more of that touch. The node joins the scene last, with its handler set and enabled,
    // so among equal priorities the call order decides who is newest.
    NodePtr handlerNode(const std::string& name, int priority, bool swallow, bool claims = true)
    {
        auto node = Node::create();
        auto h = std::make_shared<TouchHandler>();
        h->priority = priority;
        h->swallow = swallow;
        h->began = [this, name, claims](const Touch&) {
            log.push_back(name + " began");
            return claims;
        };
        h->moved = [this, name](const Touch&) { log.push_back(name + " moved"); };
        h->ended = [this, name](const Touch&) { log.push_back(name + " ended"); };
        node->setTouchHandler(h);
        node->setTouchEnabled(true);
        scene->addChild(node);
        return node;
    }
};

} // namespace

TEST_F(TouchFixture, LowerPriorityFirstAndSwallowingStopsTheRest)
{
    handlerNode("screen", 0, false);
    handlerNode("menu", kMenuTouchPriority, true);
    // The mask hears the touch first but does not claim it, so the touch goes on to the menu. The
    // menu claims and swallows it, which leaves "screen" without a single call.
    handlerNode("mask", -255, false, false);
    auto& touch = director.touchDispatcher();
    touch.touchBegan({1, 1});
    touch.touchMoved({2, 2});
    touch.touchEnded({2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"mask began", "menu began", "menu moved", "menu ended"}));
}

TEST_F(TouchFixture, NewestFirstAmongEqualPriorities)
{
    handlerNode("old", -128, true);
    // Same priority as "old" but added later, so it is asked first, and its swallowing keeps "old"
    // out of the log.
    handlerNode("popup", -128, true);
    director.touchDispatcher().touchBegan({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"popup began"}));
}

TEST_F(TouchFixture, HandlersLeaveWithTheirNodeAndDisabledDispatchDropsTouches)
{
    auto node = handlerNode("a", 0, true);
    auto& touch = director.touchDispatcher();
    touch.setEnabled(false);
    touch.touchBegan({0, 0});
    EXPECT_TRUE(log.empty());
    touch.setEnabled(true);
    // Dispatch is on again by now, so the log can stay empty only because the node has left.
    node->removeFromParent();
    touch.touchBegan({0, 0});
    touch.touchEnded({0, 0});
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchFixture, HandlerRemovingItselfDuringBeganIsSafe)
{
    auto node = Node::create();
    auto h = std::make_shared<TouchHandler>();
    h->swallow = true;
    // The test's own `node` pointer keeps the node alive through the removal. Returning true
    // claims the touch for a handler that has just left, so the touchEnded below arrives with that
    // handler already gone.
    h->began = [&](const Touch&) {
        node->removeFromParent();
        log.push_back("gone");
        return true;
    };
    node->setTouchHandler(h);
    node->setTouchEnabled(true);
    scene->addChild(node);
    director.touchDispatcher().touchBegan({0, 0});
    director.touchDispatcher().touchEnded({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"gone"}));
}

// A handler that leaves while it holds the touch (its node exits, touch is turned off, or it
// registers again under another priority) hears the touch cancelled and gets nothing more of it.
TEST_F(TouchFixture, HandlerLeavingWhileItHoldsTheTouchHearsItCancelled)
{
    // The third way hands the node its own handler back unchanged, so registering is enough by
    // itself to give up the touch.
    const std::vector<std::pair<const char*, std::function<void(Node&)>>> ways = {
        {"removed", [](Node& n) { n.removeFromParent(false); }},
        {"touch off", [](Node& n) { n.setTouchEnabled(false); }},
        {"registered again", [](Node& n) { n.setTouchHandler(n.touchHandler()); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        log.clear();
        // Nodes of an earlier round must not listen in on this one.
        scene->removeAllChildren();
        auto node = handlerNode("a", 0, true);
        node->touchHandler()->cancelled = [this](const Touch&) { log.push_back("a cancelled"); };
        auto& touch = director.touchDispatcher();
        touch.touchBegan({0, 0});
        leave(*node);
        touch.touchMoved({1, 1});
        touch.touchEnded({1, 1});
        EXPECT_EQ(log, (std::vector<std::string>{"a began", "a cancelled"}));
    }
    // Registering again from its own end: the touch is over, nothing is cancelled.
    log.clear();
    scene->removeAllChildren();
    auto node = handlerNode("b", 0, true);
    node->touchHandler()->cancelled = [this](const Touch&) { log.push_back("b cancelled"); };
    // A raw pointer is captured because the node holds the handler and the handler holds this
    // callback; a shared pointer here would close a cycle and the node would never be freed.
    node->touchHandler()->ended = [this, raw = node.get()](const Touch&) {
        log.push_back("b ended");
        raw->setTouchHandler(raw->touchHandler());
    };
    director.touchDispatcher().touchBegan({0, 0});
    director.touchDispatcher().touchEnded({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"b began", "b ended"}));
}
