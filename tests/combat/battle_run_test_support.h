#pragma once
// A solo battle of the sample data started as the combat screen starts it (combatBegin on a
// running scene of the battle layout) and then driven by its state machine on the virtual clock:
// frames, scripted drags, and the states the battle went through.

#include <functional>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "combat/combat_begin.h"
#include "combat/node_helpers.h"

namespace combat::test {

class BattleRunFixture : public BattleFixture {
protected:
    // Starts mission `mission` (of the table `activityAble` picks) with line-up "a" of `cards`;
    // false when the start failed.
    bool begin(long long mission, const std::vector<LineupCard>& cards, int activityAble = 0)
    {
        ctx->mission = MissionChoice{activityAble, mission};
        army.ranks[0] = cards;
        ctx->army = &army;
        ctx->lineupChoice = &choice;
        ctx->preparation = &preparation;
        ctx->hooks.translate = [](const std::string& section, int index) {
            return section + " " + std::to_string(index);
        };
        const host::Status started = combatBegin(*ctx, makeCombatScene(), "UI_ZD01", false, false, false);
        EXPECT_TRUE(started.ok()) << started.error();
        return started.ok();
    }

    // A new running scene holding the battle layout, as the combat screen's switch leaves it.
    host::Scene& makeCombatScene()
    {
        scene = host::Scene::create();
        if (host::NodePtr root = getCCBINode(*ctx, std::string("UI_ZD01"), false, false)) {
            scene->addChild(root);
        }
        if (director.runningScene()) {
            director.replaceScene(scene);
        } else {
            director.runWithScene(scene);
        }
        frame();
        return *scene;
    }

    // Runs frames, noting every state the battle enters, until `done` holds; false when it did
    // not within `limit` frames.
    bool runUntil(const std::function<bool()>& done, int limit = 6000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            frame();
            noteState();
        }
        return done();
    }

    void noteState()
    {
        if (!globals.gCombat) {
            return;
        }
        const int state = rec().combatState;
        if (states.empty() || states.back() != state) {
            states.push_back(state);
            if (state == 1) {
                shooters.push_back(proc().nowAvailableTarget);
            }
        }
    }

    bool inState(int state) const { return globals.gCombat && globals.gCombat->combatState == state; }

    // A drag on the screen that shoots the ball in play toward `target` (field units).
    void shootToward(Point target)
    {
        const CombatUnit* ball = rec().unit(proc().nowAvailableTarget);
        ASSERT_NE(ball, nullptr);
        const auto at = rec().tempPhySpace->position(ball->body);
        ASSERT_TRUE(at.ok());
        dragToward(at.value(), target);
    }

    // The states entered from `from` on, in order.
    std::vector<int> statesSince(std::size_t from) const
    {
        return {states.begin() + static_cast<std::ptrdiff_t>(std::min(from, states.size())), states.end()};
    }

    ArmyMgr army;
    LineupChoice choice;
    BattlePreparation preparation;
    std::vector<int> states;
    std::vector<int> shooters; // nowAvailableTarget at each player turn
};

} // namespace combat::test
