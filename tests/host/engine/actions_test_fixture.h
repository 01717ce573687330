#pragma once
// Shared set-up of the action tests: a running scene on a director advanced by hand.

#include <gtest/gtest.h>

#include "host/engine/director.h"
#include "host/engine/node.h"

namespace host::action_test {

class ActionSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        director.runWithScene(scene);
        director.mainLoop(1.0 / 60, nullptr);
        scene->addChild(node);
    }

    // Advances `count` frames of `dt` seconds.
    void frames(int count, double dt = 0.1)
    {
        for (int i = 0; i < count; ++i) {
            director.mainLoop(dt, nullptr);
        }
    }

    Director director;
    ScenePtr scene = Scene::create();
    NodePtr node = Node::create();
};

// Starts `action` on `node` by hand and gives it its first step (elapsed 0).
inline void startOn(Action& action, Node& node)
{
    action.startWithTarget(&node);
    action.step(0.0);
}

} // namespace host::action_test
