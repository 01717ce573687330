/*
 * Checks actions that combine or drive other actions: in sequence, side by side, repeated and at a
 * scaled speed. The tests drive an action by hand on a bare node, without a scene or a frame loop.
 * startOn brings the action to time 0, where leading instants already run, and the step calls
 * after it supply the time. Node properties show how far the inner actions got, while call-back
 * logs and counters show order and number of firings. The sizes of the steps matter: they are
 * chosen to land on part boundaries, to cross them, or to jump over the whole action.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/actions_composite.h"
#include "host/engine/actions_instant.h"
#include "host/engine/actions_interval.h"
#include "host/engine/node.h"
#include "actions_test_fixture.h"

namespace host {
namespace {

using action_test::startOn;

// Records call-backs by name with the time they fired at.
struct Log {
    std::vector<std::string> names;
    std::vector<double> times;
    // Moves on only through step() below; time given to an action directly is not seen here.
    double now = 0.0;

    // The call-back captures this and a copy of the name, so the Log must outlive the action. The
    // tests declare the Log first, which destroys it last.
    FiniteTimeActionPtr call(std::string name)
    {
        return CallFunc::create([this, name] {
            names.push_back(name);
            times.push_back(now);
        });
    }
    void step(Action& a, double dt)
    {
        // The clock moves before the action does, so a call-back records the end of the step it
        // fires in. The step from 0.75 to 1.0 logs "b" at 1.0.
        now += dt;
        a.step(dt);
    }
};

TEST(ActionsSequence, CallBacksFireInOrderAtTheirMoment)
{
    auto node = Node::create();
    Log log;
    // Instants add no length, so the total is the delay of 1 plus the move of 1.
    auto seq =
        Sequence::create(log.call("a"), DelayTime::create(1), log.call("b"), MoveBy::create(1, {10, 0}), log.call("c"));
    EXPECT_DOUBLE_EQ(seq->duration(), 2);
    startOn(*seq, *node);
    // "a" sits at time 0 and has fired before the first log.step, hence its recorded time of 0.0.
    EXPECT_EQ(log.names, (std::vector<std::string>{"a"}));
    while (!seq->isDone()) {
        log.step(*seq, 0.25);
    }
    EXPECT_EQ(log.names, (std::vector<std::string>{"a", "b", "c"}));
    // 0.25 is exact in binary, so the summed times can be compared without a tolerance.
    EXPECT_EQ(log.times, (std::vector<double>{0.0, 1.0, 2.0}));
    EXPECT_DOUBLE_EQ(node->getPositionX(), 10);
}

TEST(ActionsSequence, LargeStepFiresEveryCallBackExactlyOnce)
{
    auto node = Node::create();
    Log log;
    auto seq = Sequence::create(DelayTime::create(1), log.call("a"), MoveBy::create(1, {0, 10}), log.call("end"));
    startOn(*seq, *node);
    // One step spans all four parts. The sequence must still bring the move to its end value and
    // run both instants on the way.
    seq->step(100);
    EXPECT_EQ(log.names, (std::vector<std::string>{"a", "end"}));
    EXPECT_DOUBLE_EQ(node->getPositionY(), 10);
    EXPECT_TRUE(seq->isDone());
    seq->step(1);
    seq->update(1.0); // a parent repeating the end value does not fire again
    EXPECT_EQ(log.names.size(), 2u);
}

TEST(ActionsSequence, CrossingABoundaryFinishesThePartBefore)
{
    auto node = Node::create();
    auto seq = Sequence::create(MoveBy::create(1, {10, 0}), MoveBy::create(1, {0, 10}));
    startOn(*seq, *node);
    seq->step(0.4);
    // Total time is 1.5. The first move had reached only 4 of 10, so it must be driven to its end
    // before the remaining 0.5 takes the second move to 5.
    seq->step(1.1);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 10);
    EXPECT_NEAR(node->getPositionY(), 5, 1e-9);
}

TEST(ActionsSequence, InstantsOnlyRunAllOnTheFirstStep)
{
    auto node = Node::create();
    Log log;
    auto seq = Sequence::create(log.call("a"), Hide::create(), log.call("b"));
    EXPECT_DOUBLE_EQ(seq->duration(), 0);
    startOn(*seq, *node);
    // With a total length of 0 the sequence is finished without a further step.
    EXPECT_TRUE(seq->isDone());
    EXPECT_EQ(log.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(node->isVisible());
}

TEST(ActionsSequence, NestedAndEmptyAndNullParts)
{
    auto node = Node::create();
    Log log;
    auto inner1 = Sequence::create(log.call("a"), DelayTime::create(0.5));
    auto inner2 = Sequence::create(DelayTime::create(0.5), log.call("b"));
    // The null entry and the empty sequence are passed over and add no time, which leaves 0.5 +
    // 0.5 = 1.
    auto seq = Sequence::create(std::vector<FiniteTimeActionPtr>{inner1, nullptr, Sequence::create({}), inner2});
    EXPECT_DOUBLE_EQ(seq->duration(), 1);
    startOn(*seq, *node);
    // The second step, from 0.3 to 0.6, crosses the join at 0.5. Ten steps run to about 3 s, well
    // past the end, so a repeated call-back would show in the log.
    for (int i = 0; i < 10; ++i) {
        log.step(*seq, 0.3);
    }
    EXPECT_EQ(log.names, (std::vector<std::string>{"a", "b"}));
}

TEST(ActionsSequence, StoppedHalfWayLeavesTheRestUnrun)
{
    auto node = Node::create();
    Log log;
    auto seq = Sequence::create(MoveBy::create(1, {10, 0}), log.call("a"));
    startOn(*seq, *node);
    seq->step(0.5);
    // Stopping is not a jump to the end: the call-back still waiting is dropped and the target is
    // cleared.
    seq->stop();
    EXPECT_TRUE(log.names.empty());
    EXPECT_EQ(seq->target(), nullptr);
}

TEST(ActionsSpawn, PartsRunTogetherAndShortOnesEndEarly)
{
    auto node = Node::create();
    Log log;
    // The length is that of the longest part: the largest of 2, 1, 0 and 0.5.
    auto spawn = Spawn::create(MoveBy::create(2, {100, 0}), FadeOut::create(1), log.call("now"),
                               Sequence::create(DelayTime::create(0.5), log.call("half")));
    EXPECT_DOUBLE_EQ(spawn->duration(), 2);
    startOn(*spawn, *node);
    EXPECT_EQ(log.names, (std::vector<std::string>{"now"}));
    // This single step finishes the fade exactly, passes the nested call-back at 0.5 and takes the
    // move half way, to 100 * 1 / 2 = 50.
    log.step(*spawn, 1);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 50);
    EXPECT_DOUBLE_EQ(node->getOpacity(), 0);
    // The spawn runs on to 2 s for the move alone; parts already finished must not fire again.
    for (int i = 0; i < 4; ++i) {
        log.step(*spawn, 0.25);
    }
    EXPECT_TRUE(spawn->isDone());
    EXPECT_DOUBLE_EQ(node->getPositionX(), 100);
    EXPECT_EQ(log.names, (std::vector<std::string>{"now", "half"}));
}

TEST(ActionsRepeat, RoundsRestartTheInnerActionAndCount)
{
    struct Case {
        const char* name;
        double dt; // step size after the first step
    };
    // Small steps meet the round ends closely, 0.7 crosses them in mid-step (0.7 to 1.4), and 50
    // covers all three rounds at once.
    for (const Case c : {Case{"small steps", 0.1}, Case{"uneven steps", 0.7}, Case{"one large step", 50}}) {
        SCOPED_TRACE(c.name);
        auto node = Node::create();
        int count = 0;
        auto rep =
            Repeat::create(Sequence::create(MoveBy::create(1, {10, 0}), CallFunc::create([&count] { ++count; })), 3);
        EXPECT_DOUBLE_EQ(rep->duration(), 3);
        startOn(*rep, *node);
        // The guard makes a repeat that does not finish fail the checks below instead of hanging
        // the run.
        for (int guard = 0; !rep->isDone() && guard < 1000; ++guard) {
            rep->step(c.dt);
        }
        EXPECT_EQ(count, 3);
        EXPECT_EQ(rep->timesDone(), 3u);
        EXPECT_NEAR(node->getPositionX(), 30, 1e-9);
    }
}

TEST(ActionsRepeat, LeftOverTimeCarriesIntoTheNextRound)
{
    auto node = Node::create();
    auto rep = Repeat::create(MoveBy::create(1, {10, 0}), 3);
    startOn(*rep, *node);
    // The first round uses 1 s and ends at 10; the other 0.25 s moves the second round by 2.5.
    // timesDone counts completed rounds, so it stays at 1.
    rep->step(1.25);
    EXPECT_NEAR(node->getPositionX(), 12.5, 1e-9);
    EXPECT_EQ(rep->timesDone(), 1u);
}

TEST(ActionsRepeat, InstantInnerRunsAllRoundsAtOnceAndZeroRoundsNothing)
{
    auto node = Node::create();
    int count = 0;
    auto rep = Repeat::create(CallFunc::create([&count] { ++count; }), 4);
    startOn(*rep, *node);
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(rep->isDone());

    // With zero rounds the inner action is not run at all, so the count stays at 4.
    auto none = Repeat::create(CallFunc::create([&count] { ++count; }), 0);
    startOn(*none, *node);
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(none->isDone());
}

TEST(ActionsRepeatForever, KeepsGoingAndCatchesUpOnLongSteps)
{
    auto node = Node::create();
    int count = 0;
    auto forever =
        RepeatForever::create(Sequence::create(DelayTime::create(1), CallFunc::create([&count] { ++count; })));
    startOn(*forever, *node);
    for (int i = 0; i < 40; ++i) {
        forever->step(0.25);
    }
    EXPECT_EQ(count, 10);
    EXPECT_EQ(forever->rounds(), 10u);
    EXPECT_FALSE(forever->isDone());
    // The 3.5 s complete rounds 11 to 13 and leave 0.5 s over, which the next step of 0.5 fills up
    // to round 14.
    forever->step(3.5);
    EXPECT_EQ(count, 13);
    forever->step(0.5);
    EXPECT_EQ(count, 14);
}

TEST(ActionsRepeatForever, RoundsStartWithTheirFirstValues)
{
    // The low-HP blink: fade in, fade out, for ever.
    auto node = Node::create();
    auto blink = RepeatForever::create(Sequence::create(FadeIn::create(0.5), FadeOut::create(0.5)));
    startOn(*blink, *node);
    EXPECT_DOUBLE_EQ(node->getOpacity(), 0);
    // Pairs of quarter seconds elapsed and opacity. Quarter 4 is both the end of one round and the
    // start of the next, and both give 0.
    const std::vector<std::pair<int, double>> expected = {{1, 127.5}, {2, 255},   {3, 127.5},
                                                          {4, 0},     {5, 127.5}, {6, 255}};
    for (const auto& [quarter, opacity] : expected) {
        blink->step(0.25);
        EXPECT_NEAR(node->getOpacity(), opacity, 1e-9) << "after " << quarter << " quarters";
    }
}

TEST(ActionsRepeatForever, InstantRoundRunsOncePerStep)
{
    auto node = Node::create();
    int count = 0;
    auto forever = RepeatForever::create(Sequence::create(CallFunc::create([&count] { ++count; })));
    startOn(*forever, *node);
    forever->step(0.1);
    forever->step(5.0);
    // One run comes from startOn and one from each step, whatever its length. A round without
    // length uses up no time, so trying to fill the 5 s with rounds would not end.
    EXPECT_EQ(count, 3);
}

TEST(ActionsSpeed, ScalesTheInnerActionsTime)
{
    auto node = Node::create();
    auto fast = Speed::create(MoveBy::create(2, {100, 0}), 2);
    startOn(*fast, *node);
    // At speed 2 the half second counts as 1 s of the 2 s move, so the whole takes 1 s.
    fast->step(0.5);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 50);
    EXPECT_FALSE(fast->isDone());
    fast->step(0.5);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 100);
    EXPECT_TRUE(fast->isDone());
}

} // namespace
} // namespace host
