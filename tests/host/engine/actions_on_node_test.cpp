// Actions run through a node and the director's action manager: tags, removal, grid effects.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/actions.h"
#include "actions_test_fixture.h"

namespace host {
namespace {

using ActionsOnNode = action_test::ActionSceneTest;

// Two actions share a node and are told apart by tag alone; stopping one must leave the other
// running.
TEST_F(ActionsOnNode, TagsFindAndStopOneAction)
{
    auto move = MoveBy::create(1, {100, 0});
    move->setTag(5);
    auto fade = FadeOut::create(1);
    fade->setTag(6);
    node->runAction(move);
    node->runAction(fade);
    EXPECT_EQ(node->getActionByTag(5), move.get());
    EXPECT_EQ(node->numberOfRunningActions(), 2u);

    frames(6); // first frame starts the clock, five more make 0.5 s
    EXPECT_NEAR(node->getPositionX(), 50, 1e-9);
    node->stopActionByTag(5);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_EQ(node->getActionByTag(6), fade.get());
    // The fade has now run for 0.8 s of its 1 s, which leaves a fifth of the full 255.
    frames(3);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-9); // stopped where it was
    EXPECT_NEAR(node->getOpacity(), 255 * 0.2, 1e-9);
    frames(5);
    EXPECT_EQ(node->numberOfRunningActions(), 0u); // a finished action leaves the manager
    EXPECT_EQ(node->getActionByTag(6), nullptr);
}

TEST_F(ActionsOnNode, StoppingTheBlinkByTagRestoresTheNode)
{
    auto blink = RepeatForever::create(Sequence::create(FadeIn::create(0.5), FadeOut::create(0.5)));
    blink->setTag(127);
    node->runAction(blink);
    // The first frame starts the clock and three more make 0.3 s, so the fade in stands at 0.6 *
    // 255 = 153.
    frames(4);
    EXPECT_LT(node->getOpacity(), 255);
    ASSERT_NE(node->getActionByTag(127), nullptr); // "unless that bar already runs it"
    node->stopActionByTag(127);
    node->setOpacity(255);
    // Ten frames are a whole 1 s round; a blink still running would have overwritten the 255.
    frames(10);
    EXPECT_DOUBLE_EQ(node->getOpacity(), 255);
}

TEST_F(ActionsOnNode, EndCallBackFiresOnceUnderAHugeFrame)
{
    int calls = 0;
    node->runAction(Sequence::create(MoveTo::create(0.5, {10, 10}), CallFunc::create([&calls] { ++calls; })));
    frames(1);
    // The clock has started in the frame before, so this one passes the end of the move and the
    // call-back together. The three huge frames after it would expose a second firing.
    frames(1, 1000.0);
    frames(3, 1000.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), (Vec2{10, 10}));
    EXPECT_EQ(director.actionManager().actionCount(), 0u);
}

TEST_F(ActionsOnNode, RemovedWithCleanupStopsItsActions)
{
    auto child = Node::create();
    // The child runs an action of its own, to show that the cleanup reaches down the tree.
    node->addChild(child);
    int calls = 0;
    node->runAction(Sequence::create(MoveBy::create(1, {100, 0}), CallFunc::create([&calls] { ++calls; })));
    child->runAction(RotateBy::create(1, 90));
    frames(3);
    node->removeFromParent(true);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    const Vec2 where = node->getPosition();
    scene->addChild(node); // back on stage: nothing left to resume
    // Long enough for the 1 s move to finish, so an action that had merely been paused would
    // change the position and the count.
    frames(20);
    EXPECT_EQ(node->getPosition(), where);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionsOnNode, RemovedWithoutCleanupPausesAndResumes)
{
    node->runAction(MoveBy::create(1, {100, 0}));
    frames(3);
    // Without cleanup the move stays attached but gets no time while the node is off the scene.
    node->removeFromParent(false);
    const double x = node->getPositionX();
    frames(3);
    EXPECT_DOUBLE_EQ(node->getPositionX(), x);
    scene->addChild(node);
    // The move had 0.2 s behind it; two seconds are ample for the remaining 0.8 s. Arriving at 100
    // shows that it went on from its paused state.
    frames(20);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-9);
}

TEST_F(ActionsOnNode, RemoveSelfInsideASequence)
{
    struct Case {
        const char* name;
        double dt;
    };
    // In the huge frame the move, the first call-back, the removal and the last call-back all fall
    // into one step. The sequence must notice in the middle of that step that the cleanup has
    // stopped it.
    for (const Case c : {Case{"frame by frame", 0.1}, Case{"one huge frame", 100}}) {
        SCOPED_TRACE(c.name);
        auto tip = Node::create();
        scene->addChild(tip);
        // Watches the node without keeping it alive.
        WeakNodePtr weak = tip;
        std::vector<std::string> log;
        tip->runAction(Sequence::create(MoveBy::create(0.5, {0, 20}),
                                        CallFunc::create([&log] { log.push_back("before"); }), RemoveSelf::create(),
                                        CallFunc::create([&log] { log.push_back("after"); })));
        // Gives up the test's own reference; while it was held, the weak pointer could not expire.
        tip.reset();
        frames(1);
        frames(10, c.dt);
        EXPECT_EQ(log, (std::vector<std::string>{"before"})); // the cleanup stopped the rest
        EXPECT_TRUE(weak.expired());                          // gone from the scene and freed
        EXPECT_EQ(director.actionManager().actionCount(), 0u);
        EXPECT_EQ(scene->getChildrenCount(), 1u);
    }
}

TEST_F(ActionsOnNode, RemoveSelfWithoutCleanupLetsTheSequenceFinishItsStep)
{
    std::vector<std::string> log;
    // Here the removal does not stop the sequence, so the next instant still runs in the same step
    // although the node has no parent any more.
    node->runAction(Sequence::create(RemoveSelf::create(false), CallFunc::create([&log] { log.push_back("after"); })));
    frames(1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

TEST_F(ActionsOnNode, CallBackThatStopsTheNodesActionsEndsTheSequence)
{
    int later = 0;
    // The call-back stops the very sequence that is calling it. Both parts are instants of the
    // same step, so the sequence has to check that it is still running before it goes on to the
    // second.
    node->runAction(Sequence::create(CallFuncN::create([](Node* n) { n->stopAllActions(); }),
                                     CallFunc::create([&later] { ++later; })));
    frames(3);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsOnNode, CallFuncNReceivesTheTarget)
{
    Node* seen = nullptr;
    node->runAction(CallFuncN::create([&seen](Node* n) { seen = n; }));
    frames(1);
    EXPECT_EQ(seen, node.get());
}

TEST_F(ActionsOnNode, VisibilityInstants)
{
    // Frame 1 hides the node at time 0, frames 2 and 3 reach 0.2 s and show it, and frames 4 and 5
    // reach 0.4 s, where the toggle and the placement happen together.
    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.2), Show::create(), DelayTime::create(0.2),
                                     ToggleVisibility::create(), Place::create({4, 5})));
    frames(1);
    EXPECT_FALSE(node->isVisible());
    frames(2);
    EXPECT_TRUE(node->isVisible());
    frames(2);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), (Vec2{4, 5}));
}

// --- grid effects ------------------------------------------------------------------------------

TEST_F(ActionsOnNode, WavesLiftTheGridAndRestoreItAtTheEnd)
{
    // Values other than the defaults, so that the checks at the end can tell that the effect bent
    // the drawing and left the node's own placement alone.
    node->setPosition(40, 50);
    node->setScale(2);
    // The node has no grid until an effect starts on it.
    EXPECT_EQ(nodeGrid(*node), nullptr);
    bool ended = false;
    auto wave = Sequence::create(Waves3D::create(1, {64, 64}, 8, 8), CallFuncN::create([&ended](Node* n) {
                                     ended = true;
                                     setGridActive(*n, false);
                                 }));
    wave->setTag(4);
    node->runAction(wave);
    frames(1);
    ASSERT_NE(nodeGrid(*node), nullptr);
    EXPECT_TRUE(nodeGrid(*node)->active);
    const Node& drawn = *node; // what a back-end sees while drawing
    ASSERT_NE(nodeGrid(drawn), nullptr);
    EXPECT_EQ(nodeGrid(drawn)->gridSize, (Size{64, 64}));
    double highest = 0;
    // A wave lasts 1/8 s, which is 16 steps of 1/128 s. That step is exact in binary, so samples
    // can fall right on a crest and the highest lift can be checked to within 1e-9 of the
    // amplitude 8.
    for (int i = 0; i < 64; ++i) { // quarter waves: 8 waves in 1 s
        director.mainLoop(1.0 / 128, nullptr);
        // The corner at the origin rises and falls with the wave's phase.
        const double lift = gridShift(nodeGrid(*node)->warp, {}, 0, 0).z;
        highest = std::max(highest, std::abs(lift));
        EXPECT_LE(std::abs(lift), 8 + 1e-9);
    }
    EXPECT_NEAR(highest, 8, 1e-9);
    // The loop covered 0.5 s; six frames of 0.1 s carry the wave past its end at 1 s and on to the
    // call-back.
    frames(6);
    EXPECT_TRUE(ended);
    EXPECT_EQ(nodeGrid(*node)->warp.kind, GridWarp::Kind::Rest);
    EXPECT_FALSE(nodeGrid(*node)->active);
    EXPECT_EQ(node->getPosition(), (Vec2{40, 50}));
    EXPECT_DOUBLE_EQ(node->getScale(), 2);
}

TEST_F(ActionsOnNode, GridStaysOnAfterTheEffectUntilStopGrid)
{
    node->runAction(Sequence::create(Waves3D::create(0.2, {64, 64}, 4, 8), DelayTime::create(0.2), StopGrid::create()));
    // These frames reach 0.3 s, between the end of the wave at 0.2 s and StopGrid at 0.4 s. The
    // grid is flat again there but still switched on, as the two are separate states.
    frames(4);
    ASSERT_NE(nodeGrid(*node), nullptr);
    EXPECT_TRUE(nodeGrid(*node)->active);
    EXPECT_EQ(nodeGrid(*node)->warp.kind, GridWarp::Kind::Rest);
    frames(3);
    EXPECT_FALSE(nodeGrid(*node)->active);
}

TEST_F(ActionsOnNode, StoppingAGridEffectHalfWayRestoresTheDrawing)
{
    // The preloading of a node's grid: start the wave and stop it as the next thing.
    auto wave = Waves3D::create(1, {64, 64}, 4, 8);
    wave->setTag(4);
    node->runAction(wave);
    // The first frame starts the effect and the second gives it 0.1 s, so the stop comes in the
    // middle of a wave.
    frames(2);
    EXPECT_EQ(nodeGrid(*node)->warp.kind, GridWarp::Kind::Waves);
    node->stopActionByTag(4);
    EXPECT_EQ(nodeGrid(*node)->warp.kind, GridWarp::Kind::Rest);
}

TEST_F(ActionsOnNode, ShakeStaysInRangeRepeatsExactlyAndEndsAtRest)
{
    // Does one complete shake on a fresh node and returns the sampled offsets, two for each frame,
    // so that two runs can be compared.
    auto run = [this] {
        auto boss = Node::create();
        scene->addChild(boss);
        boss->runAction(Shaky3D::create(2.5, {64, 64}, 4, false));
        std::vector<GridShift> offsets;
        // The first frame starts the clock, so the samples end at 1.45 s, inside the 2.5 s of the
        // shake.
        for (int i = 0; i < 30; ++i) {
            director.mainLoop(0.05, nullptr);
            // Two neighbouring corners: a mesh of its own moves, not the whole drawing.
            offsets.push_back(gridShift(nodeGrid(*boss)->warp, {}, 3, 5));
            offsets.push_back(gridShift(nodeGrid(*boss)->warp, {}, 4, 5));
        }
        // Passes the end of the shake in one frame; the grid must be back at rest after it.
        director.mainLoop(5, nullptr);
        EXPECT_EQ(nodeGrid(*boss)->warp.kind, GridWarp::Kind::Rest);
        boss->removeFromParent();
        return offsets;
    };
    const auto first = run();
    bool moved = false, apart = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const GridShift& o = first[i];
        EXPECT_LE(std::abs(o.x), 4);
        EXPECT_LE(std::abs(o.y), 4);
        EXPECT_EQ(o.z, 0); // no depth without shakeZ
        moved = moved || o != GridShift{};
        // Odd entries hold corner (4, 5) and the entry before holds corner (3, 5) of the same
        // frame, so just these pairs are compared.
        apart = apart || (i % 2 == 1 && o != first[i - 1]);
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(apart);
    // Compared without a tolerance: the shake must not depend on the node or on how long the
    // director has been running.
    EXPECT_EQ(run(), first);
}

// Uses a director and scene of its own, with the node held in an inner block so that the test
// decides when its last reference goes.
TEST(ActionsGrid, DyingNodeIsNotTouchedByItsStoppingEffects)
{
    Director director;
    auto scene = Scene::create();
    director.runWithScene(scene);
    director.mainLoop(0.1, nullptr);
    {
        auto n = Node::create();
        scene->addChild(n);
        n->runAction(Shaky3D::create(2, {8, 8}, 4));
        n->runAction(Blink::create(2, 4));
        director.mainLoop(0.1, nullptr);
        director.mainLoop(0.1, nullptr);
        // The scene lets go of the node while both effects are in mid-run. The end of the block
        // then destroys it, and the effects must not try to restore its grid or visibility as they
        // stop.
        n->removeFromParent(false); // keeps its actions, then goes away with them
    }
    EXPECT_EQ(director.actionManager().actionCount(), 0u);
    // One more frame shows that the manager can go on without the node.
    director.mainLoop(0.1, nullptr);
}

} // namespace
} // namespace host
