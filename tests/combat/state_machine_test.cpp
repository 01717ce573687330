// Battles of the sample data driven by the state machine alone: the states of a shot and of the
// enemies' turn, the turn rotation over an empty position, the wave change and its healing.

#include <cmath>
#include <map>
#include <optional>

#include "battle_run_test_support.h"
#include "combat/node_cache.h"
#include "host/engine/layout_animation.h"

namespace combat::test {
namespace {

class StateMachineTest : public BattleRunFixture {
protected:
    // Shoots the ball in play straight down, away from the enemies, and waits for the next
    // player turn; false when the battle did not come back to it.
    bool missAndWait()
    {
        const CombatUnit* ball = rec().unit(proc().nowAvailableTarget);
        if (ball == nullptr) {
            return false;
        }
        const auto at = rec().tempPhySpace->position(ball->body);
        shootToward({at.value().x, 0});
        if (!inState(2)) {
            return false;
        }
        return runUntil([this] { return inState(1); });
    }
    // The living enemy of the lowest slot, or null.
    const CombatUnit* firstLivingEnemy()
    {
        for (int slot = 11; slot <= 22; ++slot) {
            if (globals.alive(slot)) {
                return rec().unit(slot);
            }
        }
        return nullptr;
    }
};

TEST_F(StateMachineTest, AShotThenTheEnemiesTurn)
{
    ASSERT_TRUE(begin(200101, lineup({4004001, 4004101, 4004701, 4004201})));
    ASSERT_TRUE(runUntil([this] { return inState(1); }));
    EXPECT_EQ(states, (std::vector<int>{0, 8, 1})); // set-up in state 0, then the intro
    EXPECT_EQ(proc().nowAvailableTarget, 2);
    // The wave stands: its enemies are in the space, their countdowns set from the skill rows.
    ASSERT_NE(rec().unit(12), nullptr);
    EXPECT_TRUE(rec().tempPhySpace->inSpace(rec().unit(12)->shape));
    EXPECT_EQ(proc().juejiEnemycomPoint.at(12), 1);
    // The ball in play glows under its picture; the glow's own timeline plays.
    const auto glowOf = [this](int slot) {
        const host::NodePtr holder = rec().unit(slot)->rootNode->parentPtr();
        return holder ? holder->getChildByTag(60) : nullptr;
    };
    const host::NodePtr glow = glowOf(2);
    ASSERT_TRUE(glow);
    ASSERT_NE(animationManagerOf(glow.get()), nullptr);
    EXPECT_TRUE(animationManagerOf(glow.get())->hasSequence("2"));

    const std::size_t mark = states.size();
    ASSERT_TRUE(missAndWait());
    EXPECT_EQ(statesSince(mark), (std::vector<int>{2, 0, 4, 5, 1}));
    EXPECT_EQ(proc().nowAvailableTarget, 3);
    EXPECT_FALSE(glowOf(2)) << "the glow leaves the ball whose turn ended";
    EXPECT_TRUE(glowOf(3));
    EXPECT_EQ(rec().lastMyTurn, 3);
    // Each enemy cast its due common skill, which starts again at its cold time.
    EXPECT_EQ(proc().juejiEnemycomPoint.at(12), 2);
    EXPECT_EQ(rec().verifyTable.size(), 1u);
    EXPECT_FALSE(rec().tempPhySpace->running());
}

// The first guided stage leads the player to hit the ball of slot 3: it wears a mark to hit.
TEST_F(StateMachineTest, TheFirstGuidedStageMarksTheBallToHit)
{
    ASSERT_TRUE(begin(200101, lineup({4004001, 4004101, 4004701, 4004201})));
    rec().isYindao = 2;
    ASSERT_TRUE(runUntil([this] { return inState(1); }));
    const CombatUnit* three = rec().unit(3);
    ASSERT_NE(three, nullptr);
    const host::NodePtr mark = three->rootNode->getChildByTag(888);
    ASSERT_TRUE(mark) << "the layout of the mark is missing";
    EXPECT_FALSE(mark->getChildren().empty()) << "the mark shows a picture";
}

TEST_F(StateMachineTest, AnEmptyPositionGivesTheEnemiesAnotherTurn)
{
    // Three cards: positions 2, 3 and 4 shoot; position 5 is empty.
    ASSERT_TRUE(begin(200101, lineup({4004001, 4004101, 4004701})));
    ASSERT_TRUE(runUntil([this] { return inState(1); }));
    std::vector<std::size_t> marks;
    for (int shot = 0; shot < 4; ++shot) {
        marks.push_back(states.size());
        ASSERT_TRUE(missAndWait()) << "shot " << shot;
    }
    EXPECT_EQ(shooters, (std::vector<int>{2, 3, 4, 2, 3}));
    // After the card of position 4 the enemies act twice before position 2 shoots again.
    const std::vector<int> afterFour(states.begin() + static_cast<std::ptrdiff_t>(marks[2]),
                                     states.begin() + static_cast<std::ptrdiff_t>(marks[3]));
    EXPECT_EQ(afterFour, (std::vector<int>{2, 0, 4, 5, 4, 5, 1}));
    EXPECT_EQ(rec().lastMyTurn, 3);
}

TEST_F(StateMachineTest, AWaveChangeHealsHalfTheMissingHealth)
{
    ASSERT_TRUE(begin(200102, lineup({4004001})));
    ASSERT_TRUE(runUntil([this] { return inState(1); }));
    const auto [hp, maxHp] = proc().getDecryptHP();
    EXPECT_EQ(hp, maxHp); // the first wave does not heal
    proc().addHp(-400);
    ASSERT_EQ(proc().getDecryptHP().first, maxHp - 400);
    for (int slot = 11; slot <= 22; ++slot) {
        if (CombatUnit* enemy = rec().unit(slot)) {
            enemy->isDead = true;
            enemy->HP = 0;
            globals.cardLivable[slot] = false;
        }
    }
    proc().doAutoCombat(0);
    ASSERT_TRUE(runUntil([this] { return rec().lastCombatTimes == 1 && inState(1); }));
    EXPECT_EQ(proc().getDecryptHP().first, maxHp - 200);
    EXPECT_EQ(rec().currentWave(), 2);
    ASSERT_NE(rec().unit(12), nullptr);
    EXPECT_EQ(rec().unit(12)->CardID, 5100301);
    EXPECT_TRUE(globals.alive(12));
    EXPECT_EQ(rec().unit(11), nullptr);
}

// A whole battle of two waves, from the start to the last wave's end, on shots alone.
TEST_F(StateMachineTest, ABattleRunsThroughTurnsAndAWaveChange)
{
    auto cards = lineup({4004001, 4004101});
    for (LineupCard& card : cards) {
        card.attack = 5000; // every hit kills
    }
    ASSERT_TRUE(begin(200102, cards));
    ASSERT_TRUE(runUntil([this] { return inState(1); }));
    ASSERT_TRUE(missAndWait());
    ASSERT_TRUE(missAndWait());
    int enemyTurns = 0;
    for (int state : states) {
        enemyTurns += state == 4 ? 1 : 0;
    }
    EXPECT_GE(enemyTurns, 2);
    // Now aim at the enemies until the first wave falls.
    for (int shot = 0; shot < 20 && rec().lastCombatTimes == 2; ++shot) {
        const CombatUnit* target = firstLivingEnemy();
        ASSERT_NE(target, nullptr);
        shootToward(target->pos);
        ASSERT_TRUE(runUntil([this] { return inState(1) || rec().combatState >= 7; }));
        ASSERT_TRUE(runUntil([this] { return inState(1); }));
    }
    EXPECT_EQ(rec().currentWave(), 2);
    EXPECT_NE(std::find(states.begin(), states.end(), 7), states.end());
    EXPECT_EQ(labelText(childByTags(rec().rootLayer.get(), {3, 15, 1})), "2/2");
    EXPECT_TRUE(echoedLine("sharedBegin: wave 2"));
    // The last wave: its enemy falls and the battle goes on to the coins and its end.
    for (int shot = 0; shot < 20 && globals.alive(12); ++shot) {
        shootToward(rec().unit(12)->pos);
        ASSERT_TRUE(runUntil([this] { return inState(1) || rec().combatState == 3; }));
    }
    EXPECT_EQ(rec().combatState, 3);
    EXPECT_EQ(globals.coinTarget, 400); // the mission's money went into the coins
    EXPECT_FALSE(proc().bCanSpeedUp);
}

// The effects of a shot (wall sparks, hit flashes, rings, the shot's streak) are added untagged
// and leave when their timelines end: shot after shot, the field and the screen hold no more of
// them than after the first.
TEST_F(StateMachineTest, ShotEffectsLeaveTheFieldWhenTheirTimelinesEnd)
{
    auto cards = lineup({4004001, 4004101});
    for (LineupCard& card : cards) {
        card.attack = 1; // the enemies stand: every shot hits them
        card.hp = 1000000;
    }
    ASSERT_TRUE(begin(200102, cards));
    ASSERT_TRUE(runUntil([this] { return inState(1); }));
    const auto settle = [this] { (void)runUntil([] { return false; }, 180); };
    const auto hitAndWait = [this] {
        const CombatUnit* target = firstLivingEnemy();
        ASSERT_NE(target, nullptr);
        shootToward(target->pos);
        ASSERT_TRUE(runUntil([this] { return inState(1); }));
    };
    const auto untagged = [](const host::Node& parent) {
        std::size_t n = 0;
        for (const auto& child : parent.getChildren()) {
            n += child->getTag() == -1 ? 1 : 0;
        }
        return n;
    };
    ASSERT_NO_FATAL_FAILURE(hitAndWait());
    settle();
    const std::size_t field = untagged(*rec().gameLayer);
    const std::size_t screen = untagged(*rec().rootLayer);
    for (int shot = 0; shot < 6; ++shot) {
        ASSERT_NO_FATAL_FAILURE(hitAndWait());
    }
    settle();
    EXPECT_EQ(untagged(*rec().gameLayer), field);
    EXPECT_EQ(untagged(*rec().rootLayer), screen);
}

// The soul skill's cooldown effect sets the ultimate countdown at every wave's set-up; a card
// without a soul level keeps its own.
TEST_F(StateMachineTest, TheWaveSetUpAppliesTheSoulSkills)
{
    struct Case {
        std::optional<int> soulLvl;
        int countdown; // after the set-up, from 5
    };
    for (const Case& c : {Case{1, 2}, Case{std::nullopt, 5}}) {
        SCOPED_TRACE(c.soulLvl.value_or(0));
        auto cards = lineup({4004001}); // soul line 1: level 1 sets the countdown to 2
        cards[0].soulLvl = c.soulLvl;
        ASSERT_TRUE(begin(200101, cards));
        proc().juejiSelfPoint[2] = 5; // the wave set-up has not run yet
        ASSERT_TRUE(runUntil([this] { return inState(1); }));
        EXPECT_EQ(proc().juejiSelfPoint.at(2), c.countdown);
        EXPECT_EQ(rec().gearsBuff.count(2), c.soulLvl ? 1u : 0u);
    }
}

// The set-up starts the gravity timer with the wave's gravity monster; a ball shot into its field
// is braked by that timer alone.
TEST_F(StateMachineTest, AGravityMonsterBrakesTheBallThroughTheSetUpTimer)
{
    ASSERT_TRUE(begin(400003, lineup({4004001}), 1)); // one wave: monster 5109001 in slot 15
    ASSERT_TRUE(runUntil([this] { return inState(1); }));
    EXPECT_EQ(rec().gravityTabel, (std::vector<int>{15}));
    EXPECT_GE(proc().gravityHandle, 0);
    ASSERT_NE(rec().unit(15), nullptr);
    EXPECT_NE(rec().unit(15)->rootNode->getChildByTag(120), nullptr);

    shootToward(rec().unit(15)->pos);
    ASSERT_TRUE(inState(2));
    double before = 0;
    ASSERT_TRUE(runUntil(
        [this, &before] {
            const CombatUnit* ball = rec().unit(2);
            const auto v = rec().tempPhySpace->velocity(ball->body);
            if (!ball->gravityHit) {
                before = std::hypot(v->x, v->y);
            }
            return ball->gravityHit;
        },
        200));
    const auto v = rec().tempPhySpace->velocity(rec().unit(2)->body);
    EXPECT_LT(std::hypot(v->x, v->y), before * 0.75);
}

// A player's mist strikes every enemy at the end of each shot the state machine runs, and is
// armed again for the next one.
TEST_F(StateMachineTest, APlayersMistStrikesAtTheEndOfEveryShot)
{
    ASSERT_TRUE(begin(200101, lineup({4004001, 4004101})));
    ASSERT_TRUE(runUntil([this] { return inState(1); }));
    rec().mist = AcidMist{nullptr, 5, 2, true};
    for (int shot = 0; shot < 2; ++shot) {
        SCOPED_TRACE(shot);
        std::map<int, double> hp;
        for (int slot = 11; slot <= 22; ++slot) {
            if (globals.alive(slot)) {
                hp[slot] = rec().unit(slot)->HP;
            }
        }
        ASSERT_FALSE(hp.empty());
        ASSERT_TRUE(missAndWait());
        for (const auto& [slot, before] : hp) {
            EXPECT_LT(rec().unit(slot) != nullptr ? rec().unit(slot)->HP : 0, before) << slot;
        }
        ASSERT_TRUE(rec().mist);
        EXPECT_TRUE(rec().mist->flag);
        EXPECT_EQ(rec().mist->CdNum, 4 - shot); // one turn less at each player turn
    }
}

} // namespace
} // namespace combat::test
