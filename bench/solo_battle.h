#pragma once
// A solo battle of the sample data without the application, as the benchmarks run it: the engine,
// the layouts of res/, the battle's context with a player allowed the top speed-up level (6) on
// automatic shots, and a line-up of four cards whose HP and attack are raised over the sample's
// base figures so that it wins the three waves of mission 200103 every time.

#include <memory>
#include <random>
#include <string>

#include "combat/combat_begin.h"
#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "data/data_test_support.h"
#include "data/record.h"
#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "host/engine/layout.h"
#include "host/engine/layout_types.h"

namespace bench {

inline const data::Repository& sample()
{
    static const auto* set = data::testing::loadSample().release();
    return *set->repository;
}

struct SoloBattle {
    static constexpr double kFrame = 1.0 / 60;

    SoloBattle(long long mission, unsigned seed)
        : engine(data::testing::resDir()), layouts(data::testing::resDir() / "layouts", &engine), binder(handlers),
          ordinary(seed), random(ordinary, &shared), ctx{sample(), director, engine, layouts, binder, random, globals}
    {
        host::registerStandardLayoutTypes(layouts, engine);
        ctx.player.level = 60;
        ctx.player.vipLevel = 7; // the top speed-up is allowed
        ctx.player.isautoFight = true;
        ctx.player.speedUpNum = 6;
        ctx.mission = {0, mission};
        for (long long code : {4004001LL, 4004101LL, 4004201LL, 4004301LL}) {
            const data::Record* row = sample().find("Card", static_cast<double>(code));
            combat::LineupCard card;
            card.cardCode = code;
            card.position = static_cast<int>(army.ranks[0].size()) + 1;
            card.hp = row != nullptr ? row->numberOr("baseHp", 0) * 10 : 1000;
            card.attack = row != nullptr ? row->numberOr("baseAttack", 0) * 5 : 100;
            card.speed = row != nullptr ? row->numberOr("baseSpeed", 0) : 300;
            army.ranks[0].push_back(card);
        }
        ctx.army = &army;
        ctx.lineupChoice = &choice;
        ctx.preparation = &preparation;
        combat::registerUltimateButtons(handlers, globals, false);
    }
    ~SoloBattle()
    {
        globals.releaseGcombat();
        director.end();
    }
    SoloBattle(const SoloBattle&) = delete;
    SoloBattle& operator=(const SoloBattle&) = delete;

    // The battle layout on a scene of its own, one frame, then the battle's start; false when it
    // does not start.
    bool begin()
    {
        scene = host::Scene::create();
        if (host::NodePtr root = combat::getCCBINode(ctx, std::string("UI_ZD01"), false, false)) {
            scene->addChild(root);
        }
        director.runWithScene(scene);
        director.mainLoop(kFrame, nullptr);
        return combat::combatBegin(ctx, *scene, "UI_ZD01", false, false, false).ok();
    }

    host::Director director;
    host::EngineServices engine;
    host::LayoutReader layouts;
    host::HandlerRegistry handlers;
    host::RegistryBinder binder;
    std::mt19937 ordinary;
    combat::SharedDraw shared;
    combat::BattleRandom random;
    combat::CombatGlobals globals;
    combat::CombatContext ctx;
    combat::ArmyMgr army;
    combat::LineupChoice choice;
    combat::BattlePreparation preparation;
    host::ScenePtr scene;
};

} // namespace bench
