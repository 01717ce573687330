/*
 * Assembles the engine, layouts, random source and combat context for one battle, then starts it
 * and lets the caller step it. The constructor prepares both sides and the hooks, begin() hands
 * them to arenaBegin, and frame() advances the director until over() is true. Changes to me, them
 * or the player settings that should shape the start belong between construction and begin().
 * Frames do not move hostNow, so a caller that wants host time to pass adds to it as well.
 */
#pragma once
// A whole arena battle of the sample data, headless, with nothing around it: four of the
// player's cards against a line-up of three (seat 4 empty), automatic shots, the host clock a
// number the test moves. The determinism test and the arena battle tests drive it.

#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "combat/arena_procedure.h"
#include "solo_battle_run.h"

namespace combat::test {

// Members are initialised in the order they are declared, so ctx_ must stay below the objects it
// is built from, and random_ below ordinary_ and shared_.
class ArenaBattleRun {
public:
    // `enemyHp` sets the opponent's cards' HP (a weak line-up loses within a few shots).
    explicit ArenaBattleRun(unsigned seed, double enemyHp = 900, double myHp = 4000)
        : engine_(data::testing::resDir()), layouts_(data::testing::resDir() / "layouts", &engine_), binder_(handlers_),
          ordinary_(seed), random_(ordinary_, &shared_),
          ctx_{sampleRepository(), director_, engine_, layouts_, binder_, random_, globals_}
    {
        host::registerStandardLayoutTypes(layouts_, engine_);
        ctx_.player.level = 60;
        ctx_.player.vipLevel = 7;
        // Makes the player's cards shoot without touches; a test of dragging clears it before
        // begin().
        ctx_.player.isautoFight = true;
        ctx_.player.speedUpNum = 2;
        ctx_.player.nickname = "me";
        // Reads hostNow at the time of the call, so a test changes the battle's host time by
        // assigning to it.
        ctx_.hooks.hostSeconds = [this] { return hostNow; };
        ctx_.hooks.echo = [this](const std::string& line) { echoed.push_back(line); };
        const long long mine[] = {4004001, 4004101, 4004201, 4004301};
        for (int i = 0; i < 4; ++i) {
            me.cards.push_back(lineupCard(mine[i], i + 1, myHp, 120));
        }
        me.ballet = 3000;
        me.index = 120;
        const long long theirs[] = {4004001, 4004101, 4004701};
        for (int i = 0; i < 3; ++i) {
            // The opponent's cards carry position 0, unlike the player's 1 to 4; the battle seats
            // these three in slots 11 to 13.
            them.cards.push_back(lineupCard(theirs[i], 0, enemyHp, 50));
        }
        them.id = "812";
        them.nickname = "them";
        them.ballet = 2000;
        registerUltimateButtons(handlers_, globals_, true);
    }
    ~ArenaBattleRun()
    {
        // Lets the battle go while the director, context and scene still exist; left to the member
        // destructors, globals_ would outlive ctx_ and scene_.
        globals_.releaseGcombat();
        director_.end();
    }
    // The hooks capture this, so a copy would go on reading the hostNow of the object it was
    // copied from.
    ArenaBattleRun(const ArenaBattleRun&) = delete;
    ArenaBattleRun& operator=(const ArenaBattleRun&) = delete;

    static LineupCard lineupCard(long long code, int position, double hp, double attack)
    {
        // The lookup takes a double, which holds codes of this size exactly. A card without a row,
        // or a row without baseSpeed, gets speed 100.
        const data::Record* row = sampleRepository().find("Card", static_cast<double>(code));
        LineupCard card;
        card.cardCode = code;
        card.position = position;
        card.lvl = 10;
        card.hp = hp;
        card.attack = attack;
        card.speed = row != nullptr ? row->numberOr("baseSpeed", 100) : 100;
        return card;
    }

    bool begin()
    {
        scene_ = host::Scene::create();
        // A layout that cannot be built is skipped; the result of begin() depends on arenaBegin
        // alone.
        if (host::NodePtr root = getCCBINode(ctx_, std::string("UI_ZD03"), false, false)) {
            scene_->addChild(root);
        }
        director_.runWithScene(scene_);
        director_.mainLoop(1.0 / 60, nullptr);
        return arenaBegin(ctx_, *scene_, me, them, [this](ArenaProcedure& p) { reports.push_back(p.fightParam); }).ok();
    }

    // Also true before begin(), when there is no combat record yet.
    bool over() const { return !globals_.gCombat || !reports.empty(); }
    void frame(double dt) { director_.mainLoop(dt, nullptr); }
    // Needs a live combat record, so call it after begin() has succeeded. The reference cast
    // throws if the procedure is of another type.
    ArenaProcedure& procedure() { return dynamic_cast<ArenaProcedure&>(*globals_.gCombat->Procedure); }
    CombatRecord& record() { return *globals_.gCombat; }
    CombatGlobals& globals() { return globals_; }
    CombatContext& context() { return ctx_; }
    host::EngineServices& engine() { return engine_; }
    host::Director& director() { return director_; }
    host::Scene& scene() { return *scene_; }

    ArenaSide me;
    ArenaSide them;
    double hostNow = 1000;
    // The tests expect 1 for a win and 0 for a loss.
    std::vector<int> reports; // fightParam of each report
    std::vector<std::string> echoed;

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
    host::ScenePtr scene_;
};

} // namespace combat::test
