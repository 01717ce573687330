#pragma once
// A whole solo battle of the sample data, headless, with nothing around it: the three-wave
// campaign mission 200103 with a line-up of four cards and automatic shots, started as the combat
// screen starts it. The battle and draw benchmarks and the determinism test drive it by frames or by
// ticks.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "combat/combat_begin.h"
#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "data/data_test_support.h"
#include "data/record.h"
#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "host/engine/layout.h"
#include "host/engine/layout_types.h"

namespace combat::test {

inline const data::Repository& sampleRepository()
{
    static const auto* set = data::testing::loadSample().release();
    return *set->repository;
}

class SoloBattleRun {
public:
    static constexpr long long kMission = 200103;

    // `speedUp` is the level the battle starts at (the player's cap is the top one).
    explicit SoloBattleRun(unsigned seed, int speedUp = 2)
        : engine_(data::testing::resDir()), layouts_(data::testing::resDir() / "layouts", &engine_), binder_(handlers_),
          ordinary_(seed), random_(ordinary_, &shared_),
          ctx_{sampleRepository(), director_, engine_, layouts_, binder_, random_, globals_}
    {
        host::registerStandardLayoutTypes(layouts_, engine_);
        ctx_.player.level = 60;
        ctx_.player.vipLevel = 7;
        ctx_.player.isautoFight = true;
        ctx_.player.speedUpNum = speedUp;
        ctx_.mission = {0, kMission};
        for (long long code : {4004001LL, 4004101LL, 4004201LL, 4004301LL}) {
            const data::Record* row = sampleRepository().find("Card", static_cast<double>(code));
            LineupCard card;
            card.cardCode = code;
            card.position = static_cast<int>(army_.ranks[0].size()) + 1;
            card.hp = row != nullptr ? row->numberOr("baseHp", 0) * 10 : 1000;
            card.attack = row != nullptr ? row->numberOr("baseAttack", 0) * 5 : 100;
            card.speed = row != nullptr ? row->numberOr("baseSpeed", 0) : 300;
            army_.ranks[0].push_back(card);
        }
        ctx_.army = &army_;
        ctx_.lineupChoice = &choice_;
        ctx_.preparation = &preparation_;
        registerUltimateButtons(handlers_, globals_, false);
    }
    ~SoloBattleRun()
    {
        globals_.releaseGcombat();
        director_.end();
    }
    SoloBattleRun(const SoloBattleRun&) = delete;
    SoloBattleRun& operator=(const SoloBattleRun&) = delete;

    // The battle scene on screen, then the battle's start; false when it did not start.
    bool begin()
    {
        scene_ = host::Scene::create();
        if (host::NodePtr root = getCCBINode(ctx_, std::string("UI_ZD01"), false, false)) {
            scene_->addChild(root);
        }
        director_.runWithScene(scene_);
        director_.mainLoop(1.0 / 60, nullptr);
        return combatBegin(ctx_, *scene_, "UI_ZD01", false, false, false).ok();
    }

    // The battle is over: won (state 3), lost (11) or released.
    bool over() const
    {
        const CombatRecord* rec = globals_.gCombat.get();
        return rec == nullptr || rec->combatState == 3 || rec->combatState == 11;
    }
    bool won() const { return globals_.gCombat && globals_.gCombat->combatState == 3; }

    void frame(double dt) { director_.mainLoop(dt, nullptr); }

    CombatProcedure& procedure() { return *globals_.gCombat->procedure; }
    CombatRecord& record() { return *globals_.gCombat; }
    CombatContext& context() { return ctx_; }
    host::Director& director() { return director_; }
    host::EngineServices& engine() { return engine_; }
    CombatGlobals& globals() { return globals_; }
    host::Scene& scene() { return *scene_; }

private:
    host::Director director_;
    host::EngineServices engine_;
    host::LayoutReader layouts_;
    host::HandlerRegistry handlers_;
    host::RegistryBinder binder_;
    std::mt19937 ordinary_;
    SharedDraw shared_;
    BattleRandom random_;
    CombatGlobals globals_;
    CombatContext ctx_;
    ArmyMgr army_;
    LineupChoice choice_;
    BattlePreparation preparation_;
    host::ScenePtr scene_;
};

} // namespace combat::test
