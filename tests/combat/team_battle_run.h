#pragma once
// A whole team battle of the sample data, headless: the two-wave team mission 500001 with the
// shared line-up of a room of two (member 1 owns slots 2 and 3, member 2 slots 4 and 5), started
// by netCbtBegin from a start notice's seed. Two of them stand for two members' phones.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "combat/net_cbt_procedure.h"
#include "combat/node_cache.h"
#include "combat/seeded_random.h"
#include "solo_battle_run.h"

namespace combat::test {

class TeamBattleRun {
public:
    static constexpr long long kMission = 500001;
    static constexpr unsigned kOrdinarySeed = 7;

    // `member` 1 or 2: whose phone this is. `seed`: the start notice's `random`.
    TeamBattleRun(int member, long long seed)
        : engine_(data::testing::resDir()), layouts_(data::testing::resDir() / "layouts", &engine_), binder_(handlers_),
          ordinary_(kOrdinarySeed), shared_(GetRandomLCG(seed)), random_(ordinary_, &shared_),
          ctx_{sampleRepository(), director_, engine_, layouts_, binder_, random_, globals_}, member_(member)
    {
        host::registerStandardLayoutTypes(layouts_, engine_);
        ctx_.player.level = 30;
        ctx_.player.isautoFight = false;
        ctx_.mission = {3, kMission};
        const long long codes[] = {4004001, 4004101, 4004201, 4004301};
        for (int i = 0; i < 4; ++i) {
            const data::Record* row = sampleRepository().find("Card", static_cast<double>(codes[i]));
            LineupCard card;
            card.cardCode = codes[i];
            card.position = i % 2 + 1; // the card's place in its owner's line-up
            card.hp = row != nullptr ? row->numberOr("baseHp", 0) * 10 : 1000;
            card.attack = row != nullptr ? row->numberOr("baseAttack", 0) * 5 : 100;
            card.speed = row != nullptr ? row->numberOr("baseSpeed", 0) : 300;
            army_.ranks[0].push_back(card);
            army_.memPos[static_cast<std::size_t>(i)] = i / 2 + 1;
            army_.status[static_cast<std::size_t>(i)] = 1;
        }
        ctx_.army = &army_;
        ctx_.lineupChoice = &choice_;
        ctx_.preparation = &preparation_;
        ctx_.hooks.echo = [this](const std::string& line) { echoed_.push_back(line); };
        registerUltimateButtons(handlers_, globals_, false);
    }
    ~TeamBattleRun()
    {
        globals_.releaseGcombat();
        director_.end();
    }
    TeamBattleRun(const TeamBattleRun&) = delete;
    TeamBattleRun& operator=(const TeamBattleRun&) = delete;

    bool begin(std::optional<ShotSnapshot> rejoin = std::nullopt, std::vector<TeamBonus> bonuses = {})
    {
        scene_ = host::Scene::create();
        if (host::NodePtr root = getCCBINode(ctx_, std::string("UI_ZD01"), false, false)) {
            scene_->addChild(root);
        }
        director_.runWithScene(scene_);
        director_.mainLoop(1.0 / 60, nullptr);
        TeamBattleStart start;
        start.myIDPos = member_;
        start.myPos1 = member_ == 1 ? 2 : 4;
        start.myPos2 = member_ == 1 ? 3 : 5;
        start.netCRD = &shared_;
        start.rejoin = std::move(rejoin);
        start.bonuses = std::move(bonuses);
        const host::Status started = netCbtBegin(ctx_, *scene_, start);
        EXPECT_TRUE(started.ok()) << started.error();
        if (started.ok()) {
            // The state after every tick, by tick: two phones agree when they agree tick by tick.
            NetCbtProcedure* p = runningNetCbt(globals_);
            p->afterTick = [this, p](long long tick) {
                if (static_cast<long long>(tickHashes_.size()) < tick) {
                    tickHashes_.resize(static_cast<std::size_t>(tick));
                }
                tickHashes_[static_cast<std::size_t>(tick - 1)] = p->teamStateHash();
            };
        }
        return started.ok();
    }
    // The hash after each tick run (index tick - 1).
    const std::vector<std::uint64_t>& tickHashes() const { return tickHashes_; }
    // The link timers (replay pump, idle counter) by `seconds` of frame time, in frame steps.
    void runLink(double seconds)
    {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
            procedure().linkScheduler().update(std::min(1.0 / 60, seconds - t));
        }
    }

    void frame(double dt = 1.0 / 60) { director_.mainLoop(dt, nullptr); }
    int state() const { return globals_.gCombat ? globals_.gCombat->combatState : -100; }
    // Frames until the battle stands in a team turn (state 1), at most `limit`.
    void toTeamTurn(int limit = 4000)
    {
        for (int i = 0; i < limit && state() != 1; ++i) {
            frame();
        }
    }

    NetCbtProcedure& procedure() { return *runningNetCbt(globals_); }
    CombatRecord& record() { return *globals_.gCombat; }
    CombatContext& context() { return ctx_; }
    SharedDraw& netCRD() { return shared_; }
    ArmyMgr& army() { return army_; }
    host::Scene& scene() { return *scene_; }
    const std::vector<std::string>& echoed() const { return echoed_; }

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
    int member_;
    std::vector<std::string> echoed_;
    std::vector<std::uint64_t> tickHashes_;
};

} // namespace combat::test
