/*
 * Builds the engine objects a battle runs on, then lets a test set up a battle in them step by
 * step. startBattle puts a new record into globals with its procedure, scene, layers and physics
 * space; placeLineup and placeWave then add balls and enemies to that record. startBattle
 * therefore has to come first, and rec() and proc() can be used only after it. The sample data is
 * loaded once per suite and shared by its tests, while the other members are new for each test.
 * The hooks write what the battle echoes and plays into vectors that the tests read back.
 */
#pragma once
// A battle on the sample data without the application: the engine, the layouts of res/, the
// data tables, a running scene with the battle layout, a physics field with the battle's limits,
// the line-up's balls and a wave's enemies standing in it, as the battle start and the wave
// set-up leave them.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "combat/combat_begin.h"
#include "combat/combat_init.h"
#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "data/data_test_support.h"
#include "data/record.h"
#include "host/engine/layout_types.h"
#include "host/native/lcg.h"

namespace combat::test {

class BattleFixture : public ::testing::Test {
protected:
    // release() hands the loaded set to a raw static pointer, so it lives until TearDownTestSuite
    // deletes it.
    static void SetUpTestSuite() { sample_ = data::testing::loadSample().release(); }
    static void TearDownTestSuite()
    {
        // The pointer is shared by the suites derived from this class. It is cleared after the
        // delete so that it does not dangle between one suite's end and the next one's load.
        delete sample_;
        sample_ = nullptr;
    }
    // Valid from SetUpTestSuite to TearDownTestSuite, because it dereferences the shared pointer
    // without a check.
    static const data::Repository& repo() { return *sample_->repository; }

    void SetUp() override
    {
        // The order follows the dependencies: the layout reader takes the engine's pointer, the
        // standard types are registered before startBattle reads a layout, and the context comes
        // last because it is built from all the others.
        engine = std::make_unique<host::EngineServices>(data::testing::resDir());
        layouts = std::make_unique<host::LayoutReader>(data::testing::resDir() / "layouts", engine.get());
        host::registerStandardLayoutTypes(*layouts, *engine);
        binder = std::make_unique<host::RegistryBinder>(handlers);
        random = std::make_unique<BattleRandom>(ordinary, &shared);
        ctx = std::make_unique<CombatContext>(
            CombatContext{repo(), director, *engine, *layouts, *binder, *random, globals});
        ctx->hooks.echo = [this](const std::string& line) { echoed.push_back(line); };
        ctx->hooks.playEffect = [this](const std::string& file) { sounds.push_back(file); };
        ctx->hooks.playTableSound = [this](const std::string& group, int index) {
            // Group and index become one text, so index 23 of group "fight" is stored as "fight
            // 23" in the same list as the effect files.
            sounds.push_back(group + " " + std::to_string(index));
        };
    }

    void TearDown() override
    {
        // The battle record is released first, while the director has not yet ended.
        globals.releaseGcombat();
        director.end();
    }

    // A line-up of cards by code, positions 1.. in order.
    static std::vector<LineupCard> lineup(const std::vector<long long>& codes)
    {
        std::vector<LineupCard> cards;
        for (long long code : codes) {
            // The tables are searched by a double key, hence the cast of the card code.
            const data::Record* row = repo().find("Card", static_cast<double>(code));
            LineupCard card;
            card.cardCode = code;
            // The size is read before the card is added, so the first card gets position 1 and the
            // fourth position 4.
            card.position = static_cast<int>(cards.size()) + 1;
            // An unknown code still gives a card, with zero values; placeLineup then fails on it
            // when it finds no row.
            card.hp = row != nullptr ? row->numberOr("baseHp", 0) : 0;
            card.attack = row != nullptr ? row->numberOr("baseAttack", 0) : 0;
            card.speed = row != nullptr ? row->numberOr("baseSpeed", 0) : 0;
            cards.push_back(card);
        }
        return cards;
    }

    // The record, instance, battle scene and physics field of a campaign battle of `mission`.
    CombatRecord& startBattle(long long mission, int activityAble = 0)
    {
        // The mission is set before CombatProcedure::make, which is given nothing but the context.
        ctx->mission = MissionChoice{activityAble, mission};
        globals.gCombat = std::make_shared<CombatRecord>();
        CombatRecord& rec = *globals.gCombat;
        rec.procedure = CombatProcedure::make(*ctx);
        scene = host::Scene::create();
        // The scale makes one field unit two screen units, which is where the factor 2 in
        // dragToward comes from.
        scene->setScale(2);
        scene->setPosition(160, 240);
        rec.rootLayer = getCCBINode(*ctx, std::string("UI_ZD01"), false, false);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
        // has to return a reference.
        EXPECT_TRUE(rec.rootLayer);
        scene->addChild(rec.rootLayer);
        rec.topLayer = rec.rootLayer->getChildByTag(1);
        rec.gameLayer = rec.rootLayer->getChildByTag(2);
        attachBattleClock(globals, *scene);
        director.runWithScene(scene);
        frame();
        // Without a mission row maxCombatTimes keeps the value the new record came with; with a
        // row that has no fightNum it becomes 1.
        if (const data::Record* row = rec.procedure->missionRow()) {
            rec.maxCombatTimes = static_cast<int>(row->numberOr("fightNum", 1));
        }
        rec.lastCombatTimes = rec.maxCombatTimes;
        // The step callback keeps the address of globals and not of the record, so it stays valid
        // when globals.gCombat is replaced.
        CombatGlobals* g = &globals;
        auto world =
            host::physics::PhysicsWorld::create(host::physics::WorldConfig{}, [g](double dt) { updatePhy(*g, dt); });
        EXPECT_TRUE(world.ok());
        rec.tempPhySpace = std::move(world).value();
        rec.tempPhyLayer = host::Node::create();
        rec.gameLayer->addChild(rec.tempPhyLayer, 0, 100);
        rec.skillNode = host::Node::create();
        // From here to the end of the method this local hides the fixture's SharedDraw member of
        // the same name.
        auto shared = rec.procedure->getSharedAM();
        rec.skillNode->setTimers(rec.procedure->sharedScheduler(), shared);
        rec.gameLayer->addChild(rec.skillNode);
        rec.procedure->createMap();
        return rec;
    }

    // The line-up's balls at their start places, the team HP and its bars.
    void placeLineup(const std::vector<LineupCard>& cards)
    {
        CombatRecord& rec = *globals.gCombat;
        rec.selfarmy = cards;
        CombatInit init(*rec.procedure);
        double teamHp = 0;
        // Slots 2 to 5 take the cards at index 0 to 3. A slot without a card is marked as not
        // livable, and a card after the fourth stays in selfarmy without a ball.
        for (int slot = 2; slot <= 5; ++slot) {
            const std::size_t position = static_cast<std::size_t>(slot - 2);
            if (position >= cards.size()) {
                globals.cardLivable[slot] = false;
                continue;
            }
            const data::Record* row = repo().find("Card", static_cast<double>(cards[position].cardCode));
            // A fatal assertion returns from this method only; the calling test goes on.
            ASSERT_NE(row, nullptr);
            CombatUnit& unit = rec.army[slot];
            // The unit gets its card before addSelf, which is given the slot and not the card.
            unit.cardId = cards[position].cardCode;
            unit.attackType = static_cast<int>(row->numberOr("attackType", 1));
            auto ball = init.addSelf(slot, *rec.gameLayer, *rec.tempPhySpace, 60.0 * (slot - 1), 180,
                                     row->numberOr("heavy", 1));
            ASSERT_TRUE(ball.ok()) << ball.error();
            unit.rootNode = ball->node;
            unit.body = ball->body;
            unit.shape = ball->shape;
            unit.ballRadius = ball->halfSide;
            (void)rec.tempPhySpace->setElasticity(unit.shape, (10000 - row->numberOr("naturalSpeeddown", 0)) / 10000);
            globals.cardLivable[slot] = true;
            // Just the cards that got a ball count towards the team HP.
            teamHp += cards[position].hp;
        }
        // Set after the loop, when the total is complete, and before the bars, because
        // myHPbarScale is given a bar's tag and no HP. The two equal values mean a team at full
        // HP.
        rec.procedure->setEncryptHP(teamHp, teamHp);
        for (int tag : {20, 21, 22, 23}) {
            rec.procedure->myHPbarScale(tag);
        }
    }

    // The current wave's enemies, built and standing as static shapes, as the wave intro leaves them.
    void placeWave()
    {
        CombatRecord& rec = *globals.gCombat;
        // Clears the enemy slots so that a second call does not keep units of the wave before. The
        // balls in slots 2 to 5 stay.
        for (int slot = 11; slot <= 22; ++slot) {
            rec.army.erase(slot);
        }
        rec.procedure->createMonster();
        CombatInit init(*rec.procedure);
        for (int slot = 11; slot <= 22; ++slot) {
            CombatUnit* unit = rec.unit(slot);
            // createMonster fills just the slots the wave uses; the others are marked as not
            // livable.
            if (unit == nullptr) {
                globals.cardLivable[slot] = false;
                continue;
            }
            const data::Record* row = repo().find("Monster", static_cast<double>(unit->cardId));
            ASSERT_NE(row, nullptr);
            const double type = row->numberOr("type", 0);
            // Types below 3 are nKind 0, the rest nKind 1. Type 3 gives nType 3 without a weak
            // point set here, type 4 gives nType 3 with one, and type 5 gives nType 5 with one.
            unit->nKind = type < 3 ? 0 : 1;
            if (unit->nKind == 1) {
                unit->nType = type < 5 ? 3 : 5;
                if (type > 3) {
                    unit->weakPointNum = 1;
                }
            }
            unit->pronhp = static_cast<int>(row->numberOr("pronhp", 1));
            unit->MaxHP = row->numberOr("baseHp", 0);
            unit->HP = unit->MaxHP;
            // The table holds a percentage: 150 becomes a scale of 1.5, and a missing value a
            // scale of 1.
            unit->scale = row->numberOr("ModelStyle", 100) / 100;
            auto enemy = init.addEnemy(slot, *rec.gameLayer, *rec.tempPhySpace, unit->pos.x, unit->pos.y, unit->nKind,
                                       unit->weakPointNum);
            ASSERT_TRUE(enemy.ok()) << enemy.error();
            unit->rootNode = enemy->node;
            unit->shape = enemy->shape;
            unit->body = enemy->body;
            unit->tempNodeWP = enemy->weakPoint;
            unit->tempKindTable = enemy->outline;
            globals.cardLivable[slot] = true;
        }
        // addEnemy leaves the shapes outside the space and the holders hidden. This second pass
        // brings them in once the whole wave is built.
        for (int slot = 11; slot <= 22; ++slot) {
            if (CombatUnit* unit = rec.unit(slot)) {
                ASSERT_TRUE(rec.tempPhySpace->addStaticShape(unit->shape));
                if (host::NodePtr holder = rec.gameLayer->getChildByTag(slot)) {
                    holder->setVisible(true);
                }
            }
        }
        frame(); // each enemy's grid is built and its node put back in place
    }

    // A battle of mission 200101 with one card and the first wave; tips are collected with their
    // section and number as text.
    void startOneCardBattle()
    {
        startBattle(200101);
        placeLineup(lineup({4004001}));
        placeWave();
        // Set after the battle is built, so tips shown during the set-up are not collected.
        ctx->hooks.showTips = [this](const std::string& text) { tips.push_back(text); };
        ctx->hooks.translate = [](const std::string& section, int index) {
            return section + " " + std::to_string(index);
        };
    }

    void frame(double dt = 1.0 / 60) { director.mainLoop(dt, nullptr); }

    // A drag on the screen from `start` (screen units) that shoots the ball standing at `from`
    // toward `target` (field units): released 60 field units the other way.
    void dragToward(Point from, Point target, host::Vec2 start = {320, 480})
    {
        // From (60, 180) toward (60, 280) the direction is (0, 1), so a drag from (320, 480) is
        // released at (320, 360), 120 screen units the other way. The two points must differ,
        // because the direction is divided by their distance.
        const double dx = target.x - from.x;
        const double dy = target.y - from.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        const host::Vec2 release{start.x - 2 * 60 * dx / length, start.y - 2 * 60 * dy / length};
        auto& touch = director.touchDispatcher();
        touch.touchBegan(start);
        touch.touchMoved(release);
        touch.touchEnded(release);
    }

    bool echoedLine(const std::string& part) const
    {
        for (const auto& line : echoed) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    CombatProcedure& proc() { return *globals.gCombat->procedure; }
    CombatRecord& rec() { return *globals.gCombat; }

    host::Director director;
    std::unique_ptr<host::EngineServices> engine;
    std::unique_ptr<host::LayoutReader> layouts;
    host::HandlerRegistry handlers;
    std::unique_ptr<host::RegistryBinder> binder;
    // A fixed seed, so the ordinary draws are the same in each run.
    std::mt19937 ordinary{7};
    SharedDraw shared;
    std::unique_ptr<BattleRandom> random;
    CombatGlobals globals;
    std::unique_ptr<CombatContext> ctx;
    host::ScenePtr scene;
    std::vector<std::string> echoed;
    std::vector<std::string> sounds;
    std::vector<std::string> tips;

private:
    // inline gives the pointer one definition however many test files include this header.
    static inline data::testing::LoadedSet* sample_ = nullptr;
};

} // namespace combat::test
