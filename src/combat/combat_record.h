#pragma once
// The battle record `gCombat` (everything that lives for one battle) and the battle-wide values
// that live for the whole run, declared before any battle.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/combat_slot.h"
#include "combat/combat_unit.h"
#include "host/engine/layout.h"
#include "host/engine/node.h"
#include "host/physics/physics_world.h"

namespace combat {

class CombatProcedure;

// The physics tuning values, shared by every battle class; the tuning panel changes them in place.
struct TableTemp {
    // Entries 1..9 (entry 10 is `buttonsFireUltimates`).
    std::array<double, 9> values{180, 3, 0.88, 3.5, 0.8, 300, 0.8, 200, 0.5};
    bool buttonsFireUltimates = true;
    // The target's and the own ball's positions the automatic shot aims with.
    Point startPos;
    Point endPos;

    double entry(int n) const { return values.at(static_cast<std::size_t>(n - 1)); }
    double& entry(int n) { return values.at(static_cast<std::size_t>(n - 1)); }
};

// Element -> the element strong against it (1 fire, 2 water, 3 wood, 4 light, 5 dark).
inline constexpr std::array<int, 5> kRestrainTable{2, 3, 1, 5, 4};
inline int restrainOf(int element)
{
    return element >= 1 && element <= 5 ? kRestrainTable[static_cast<std::size_t>(element - 1)] : 0;
}

// A tutorial wall (slots 33..35).
struct TutorialWall {
    host::NodePtr rootNode;
    host::physics::ShapeId shape;
    host::physics::BodyId body;
};

// The coin burst of the last wave (`jumpCoinInfo`): kinds still to spawn (1 small coin, 2 big
// coin, 0 bag), the direction of the last spawn in degrees, spawns so far and the spawn tick.
struct JumpCoinInfo {
    std::vector<int> jumpTable;
    double nowDegree = 0;
    int outCount = 0;
    std::optional<host::TimerId> normalHandle;
    int normalWaveCount = 0;
    int waveCount = 0;
    double lastTouchCoin = -1; // ms of the last coin a sweep collected
};

struct CombatRecord {
    CombatRecord();
    ~CombatRecord();
    CombatRecord(const CombatRecord&) = delete;
    CombatRecord& operator=(const CombatRecord&) = delete;

    std::unique_ptr<CombatProcedure> procedure;
    int combatType = 1; // 1 solo, 0 arena, 2 team
    int combatState = 0;
    host::NodePtr rootLayer;
    host::NodePtr gameLayer;
    host::NodePtr topLayer;
    host::NodePtr mapccb;
    host::NodePtr tempPhyLayer;
    std::unique_ptr<host::physics::PhysicsWorld> tempPhySpace;
    host::NodePtr skillNode;
    int maxCombatTimes = 1;
    int lastCombatTimes = 1;
    std::map<int, CombatUnit> army; // slot -> unit
    std::vector<LineupCard> selfarmy;
    // The team HP lives with the battle class, in protected form (getDecryptHP).
    int verifyCollision = 0; // enemy damage events of the shot
    double verifyDamage = 0;
    int lastMyTurn = 0;
    bool juejiAble = false;
    bool isFight = false;
    bool autoFightFlag = true;
    bool youbaoThisTurn = false;
    bool roundWait = false;
    long long reduceHandle = -1;
    bool cheerFlag = false;
    double bossHpPer = 100;
    double bossOverHP = 0;
    std::map<int, CombatBullet> bullet;                // index -> bullet
    std::map<int, std::optional<BuffPickUp>> buffItem; // index -> pick-up; empty once taken
    std::map<int, Trap> trap;
    std::optional<AcidMist> mist;
    std::map<int, std::optional<FireWall>> fireWall; // 1 left, 2 right, 3 bottom, 4 top
    std::vector<int> gravityTabel;
    std::map<int, std::vector<const data::Record*>> gearsBuff;
    // The trigger kind a soul effect was recorded with (5 shot on an enemy, 6 friend contact).
    std::map<const data::Record*, int> gearsKind;
    std::map<int, bool> friendCollisionFlag;
    std::map<int, long long> wall; // tutorial wall slot -> monster id
    std::optional<int> isFirstYinDao;
    std::optional<int> isYindao;
    std::map<int, TutorialWall> isYindaoarmy;
    std::vector<long long> isYindaoItem;
    TutorialWall yindao1;
    TutorialWall yindao2;
    // A finished shot: enemy contacts, damage (rounded down) and the shooter's card id.
    struct ShotVerify {
        int collisions = 0;
        long long damage = 0;
        std::string cardId;
    };
    std::vector<ShotVerify> verifyTable;
    bool isAccount = false;
    double costTime = 0;
    host::NodePtr coinNode;
    JumpCoinInfo jumpCoinInfo;

    // The current wave, 1 for the first.
    int currentWave() const { return maxCombatTimes - lastCombatTimes + 1; }
    CombatUnit* unit(int slot);
};

// Parsed layouts that battles instantiate many times, by layout name. Absent until declared.
using NodeDataTable = std::map<std::string, std::shared_ptr<const host::LayoutDocument>>;

// The battle-wide values, declared when the battle module loads and kept for the run.
struct CombatGlobals {
    // The running battle's record: an empty one at load, none ("false") once released.
    std::shared_ptr<CombatRecord> gCombat = std::make_shared<CombatRecord>();
    SlotCounts counts; // myCombatCards, enemyCombatCards
    int enemyDefendCards = 0;
    std::map<int, bool> cardLivable; // slot -> alive
    double touchClickTime = 0;       // whole seconds of the last aiming move
    double freshGuiderClickTime = 0; // when the combat tutorial showed its aiming hint
    std::optional<NodeDataTable> nodeDataTable = NodeDataTable{};
    int fireWallScheduler = 0;
    TableTemp tableTemp;
    // The money total the coin burst counts up to.
    double coinTarget = 0;
    // Monster id -> its decoded collision outline.
    std::map<long long, std::vector<Point>> tablePhyMod;

    bool alive(int slot) const
    {
        auto it = cardLivable.find(slot);
        return it != cardLivable.end() && it->second;
    }
    // The result screens are done with the battle, or a screen drops it.
    void releaseGcombat() { gCombat.reset(); }
};

} // namespace combat
