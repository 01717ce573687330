// The scheduler's timers and per-frame updates, alone, through nodes, and as several independent
// scheduler + action manager pairs advanced by hand (the battle's own pair).

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/scheduler.h"

namespace host {
namespace {

// Runs `frames` updates of `dt` and gives how often the timer fired.
int countFires(double interval, unsigned repeat, double delay, int frames, double dt)
{
    Scheduler s;
    int fired = 0;
    s.schedule([&fired](double) { ++fired; }, interval, repeat, delay);
    for (int i = 0; i < frames; ++i) {
        s.update(dt);
    }
    return fired;
}

TEST(SchedulerTimers, RepeatNFiresNPlusOneTimes)
{
    struct Case {
        const char* name;
        double interval;
        unsigned repeat;
        double delay;
        int expected;
    };
    const std::vector<Case> cases = {
        {"once", 0.1, 0, 0, 1},
        {"repeat 1", 0.1, 1, 0, 2},
        {"repeat 3", 0.1, 3, 0, 4},
        {"repeat 3 after a delay", 0.1, 3, 0.5, 4},
        {"every frame, repeat 4", 0.0, 4, 0, 5},
        {"for ever", 0.1, kRepeatForever, 0, 50}, // 100 frames of 0.05 s: one fire per 0.1 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(countFires(c.interval, c.repeat, c.delay, 100, 0.05), c.expected);
    }
}

TEST(SchedulerTimers, IntervalAndDelayTiming)
{
    Scheduler s;
    std::vector<int> at;
    int frame = 0;
    s.schedule([&](double) { at.push_back(frame); }, 0.3, 2, 0.5);
    for (frame = 1; frame <= 20; ++frame) {
        s.update(0.1);
    }
    // Delay 0.5 s, then every 0.3 s: 0.5, 0.8, 1.1.
    EXPECT_EQ(at, (std::vector<int>{5, 8, 11}));
    EXPECT_EQ(s.timerCount(), 0u);
}

TEST(SchedulerTimers, FiresAtMostOnceAFrame)
{
    // A tick of 0.01 s runs once a frame at 60 frames a second, and a long frame does not queue a burst.
    EXPECT_EQ(countFires(0.01, kRepeatForever, 0, 60, 1.0 / 60), 60);
    EXPECT_EQ(countFires(0.1, kRepeatForever, 0, 1, 5.0), 1);
    EXPECT_EQ(countFires(0.1, kRepeatForever, 0, 3, 5.0), 3);
}

TEST(SchedulerTimers, OneShots)
{
    Scheduler s;
    int now = 0, later = 0;
    s.scheduleOnce([&now](double) { ++now; }, 0);
    s.scheduleOnce([&later](double) { ++later; }, 0.2);
    s.update(0.1);
    EXPECT_EQ(now, 1);
    EXPECT_EQ(later, 0);
    s.update(0.1);
    s.update(0.1);
    s.update(0.1);
    EXPECT_EQ(now, 1);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(s.timerCount(), 0u);
}

TEST(SchedulerTimers, TimeScaleSpeedsTimersAndActions)
{
    auto s = std::make_shared<Scheduler>();
    auto m = std::make_shared<ActionManager>();
    s->setActionManager(m.get());
    s->setTimeScale(2.0);
    Director d;
    auto scene = Scene::create();
    d.runWithScene(scene);
    d.mainLoop(0.1, nullptr);
    auto layer = Node::create();
    layer->setTimers(s, m);
    scene->addChild(layer);
    int fired = 0;
    layer->schedule([&fired](double) { ++fired; }, 1.0);
    layer->runAction(MoveBy::create(2, {100, 0}));
    s->update(0.1); // the move's first step
    for (int i = 0; i < 5; ++i) {
        s->update(0.1);
    }
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(layer->getPositionX(), 50, 1e-9);
    s->setTimeScale(0.5);
    for (int i = 0; i < 10; ++i) {
        s->update(0.1);
    }
    EXPECT_EQ(fired, 1); // 0.2 + 0.5 s since the last fire
    EXPECT_NEAR(layer->getPositionX(), 75, 1e-9);
}

TEST(SchedulerTimers, PauseAndResumeATarget)
{
    Scheduler s;
    auto owner = Node::create();
    auto other = Node::create();
    int mine = 0, theirs = 0, updates = 0;
    s.schedule([&mine](double) { ++mine; }, 0.1, kRepeatForever, 0, owner.get());
    s.scheduleUpdate([&updates](double) { ++updates; }, owner.get());
    s.schedule([&theirs](double) { ++theirs; }, 0.1, kRepeatForever, 0, other.get());
    s.update(0.1);
    s.pauseTarget(owner.get());
    EXPECT_TRUE(s.isTargetPaused(owner.get()));
    for (int i = 0; i < 5; ++i) {
        s.update(0.1);
    }
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(theirs, 6);
    s.resumeTarget(owner.get());
    s.update(0.1);
    EXPECT_EQ(mine, 2); // paused time does not count
    EXPECT_EQ(updates, 2);
    s.unscheduleAllForTarget(owner.get());
    s.update(0.1);
    EXPECT_EQ(mine, 2);
    EXPECT_EQ(theirs, 8);
}

TEST(SchedulerTimers, PausedAtScheduleTimeRunsOnResume)
{
    Scheduler s;
    auto owner = Node::create();
    int timer = 0, updates = 0;
    s.schedule([&timer](double) { ++timer; }, 0.1, kRepeatForever, 0, owner.get(), true);
    s.scheduleUpdate([&updates](double) { ++updates; }, owner.get(), true);
    s.update(0.1);
    EXPECT_EQ(timer + updates, 0);
    s.resumeTarget(owner.get());
    s.update(0.1);
    EXPECT_EQ(timer, 1);
    EXPECT_EQ(updates, 1);
}

TEST(SchedulerTimers, UnscheduleByIdFromItsOwnCallback)
{
    Scheduler s;
    int fired = 0, neighbour = 0;
    TimerId id = 0;
    id = s.schedule(
        [&](double) {
            ++fired;
            s.unschedule(id);
            EXPECT_FALSE(s.isScheduled(id));
        },
        0.1);
    s.schedule([&neighbour](double) { ++neighbour; }, 0.1);
    for (int i = 0; i < 5; ++i) {
        s.update(0.5);
    }
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(neighbour, 5);
    EXPECT_EQ(s.timerCount(), 1u);
}

TEST(SchedulerTimers, ScheduledInsideACallbackWaitsForTheNextFrame)
{
    Scheduler s;
    int inner = 0;
    s.scheduleOnce([&](double) { s.schedule([&inner](double) { ++inner; }); }, 0);
    s.update(0.1);
    EXPECT_EQ(inner, 0);
    s.update(0.1);
    EXPECT_EQ(inner, 1);
}

TEST(SchedulerTimers, NodeUpdateScheduledBeforeEnteringRuns)
{
    Director d;
    auto scene = Scene::create();
    d.runWithScene(scene);
    d.mainLoop(0.1, nullptr);
    auto n = Node::create();
    int updates = 0, timer = 0;
    n->scheduleUpdate([&updates](double) { ++updates; });
    n->schedule([&timer](double) { ++timer; }, 0.1);
    scene->addChild(n);
    d.mainLoop(0.1, nullptr);
    d.mainLoop(0.1, nullptr);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(timer, 2);
}

// A timer or update whose callback removes its own node (held by its parent alone) may still use
// the node until the callback returns; the node goes afterwards.
TEST(SchedulerTimers, CallbackRemovingItsOwnNodeKeepsItUntilItReturns)
{
    Director d;
    auto scene = Scene::create();
    d.runWithScene(scene);
    d.mainLoop(0.1, nullptr);
    for (const bool update : {false, true}) {
        auto n = Node::create();
        n->setTag(7);
        scene->addChild(n);
        const WeakNodePtr weak = n;
        Node* raw = n.get();
        bool aliveAfterRemoval = false;
        auto cb = [raw, weak, &aliveAfterRemoval](double) {
            raw->removeFromParent();
            aliveAfterRemoval = !weak.expired() && raw->getTag() == 7;
        };
        if (update) {
            n->scheduleUpdate(cb);
        } else {
            n->scheduleOnce(cb, 0.0);
        }
        n.reset();
        d.mainLoop(0.1, nullptr);
        EXPECT_TRUE(aliveAfterRemoval) << (update ? "update" : "timer");
        EXPECT_TRUE(weak.expired()) << (update ? "update" : "timer");
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
}

// Two battles' worth of own scheduler + action manager next to the director's, each stepped alone.
TEST(SchedulerTimers, IndependentPairsDoNotAffectEachOther)
{
    Director d;
    auto scene = Scene::create();
    d.runWithScene(scene);
    d.mainLoop(1.0 / 60, nullptr);

    struct Pair {
        std::shared_ptr<Scheduler> scheduler = std::make_shared<Scheduler>();
        std::shared_ptr<ActionManager> actions = std::make_shared<ActionManager>();
        NodePtr layer = Node::create();
        NodePtr unit = Node::create();
        int ticks = 0;
    };
    Pair battle, other;
    for (Pair* p : {&battle, &other}) {
        p->scheduler->setActionManager(p->actions.get());
        p->layer->setTimers(p->scheduler, p->actions);
        p->layer->addChild(p->unit); // children enter under the layer's pair
        scene->addChild(p->layer);
        p->unit->runAction(MoveBy::create(0.32, {32, 0}));
        p->unit->schedule([p](double) { ++p->ticks; }, 0.1);
    }
    auto onDirector = Node::create();
    scene->addChild(onDirector);
    onDirector->runAction(MoveBy::create(1, {10, 0}));

    // The physics step advances the battle's scheduler by 0.032 s; the director runs at 60 fps.
    for (int i = 0; i < 11; ++i) {
        battle.scheduler->update(0.032);
        d.mainLoop(1.0 / 60, nullptr);
    }
    EXPECT_NEAR(battle.unit->getPositionX(), 32, 1e-9); // first step + 10 × 0.032 s
    EXPECT_EQ(battle.actions->actionCount(), 0u);
    EXPECT_EQ(battle.ticks, 3);
    EXPECT_DOUBLE_EQ(other.unit->getPositionX(), 0); // never advanced
    EXPECT_EQ(other.ticks, 0);
    EXPECT_EQ(other.actions->actionCount(), 1u);
    EXPECT_NEAR(onDirector->getPositionX(), 10 * 10.0 / 60, 1e-9);

    // Pausing the battle's unit leaves the other pair and the director's nodes alone.
    battle.unit->runAction(MoveBy::create(0.32, {32, 0}));
    battle.unit->pauseSchedulerAndActions();
    for (int i = 0; i < 5; ++i) {
        battle.scheduler->update(0.032);
        other.scheduler->update(0.032);
    }
    EXPECT_NEAR(battle.unit->getPositionX(), 32, 1e-9);
    EXPECT_EQ(battle.ticks, 3);
    EXPECT_NEAR(other.unit->getPositionX(), 12.8, 1e-9); // first step + 4 × 0.032 s of 0.32 s
    EXPECT_EQ(other.ticks, 1);

    // Dropping one pair's nodes clears only that pair.
    other.layer->removeFromParent();
    EXPECT_EQ(other.actions->actionCount(), 0u);
    EXPECT_EQ(other.scheduler->timerCount(), 0u);
    EXPECT_EQ(battle.actions->actionCount(), 1u);
}

} // namespace
} // namespace host
