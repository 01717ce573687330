#pragma once
// The legacy combat manager `combatMgr`: the combat cards of a battle of the earlier framework as
// units keyed by `Pos` (1-6 the player's, 7-12 the enemy's), each with its own attribute set and
// seeded generator, the fate-set bonuses, the battle's requests over the byte stream and the
// world's battle events. The union module (`combatUnion_getStatId`) and the combat module load at
// start-up; the manager's instance belongs to the client object's player, which the shipped game
// never has, so every sender stops with a trace.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/native/lcg.h"
#include "legacy/net/net_unit.h"
#include "legacy/net/stat_set.h"

namespace app {
class App;
}

namespace legacy {

class LegacyPlayer;

enum class CombatMode { Normal = 0, PvP = 1, Hero = 2 };
// `enumSyn`; NeedSyn is also the bit of `SynStatSet` saying the card's derived values follow.
inline constexpr int kSynNo = 0;
inline constexpr int kSynYes = 1;
inline constexpr int kSynNeedSyn = 2;

// What the client adds to a combat card in memory.
struct CombatCardExtras {
    std::optional<host::native::LcgGenerator> random;
    StatSet combatStat;
    std::optional<double> HPMAX;
};

class CombatMgr : public NetMultiUnit {
public:
    CombatMgr() = default;
    // A per-player instance: `player` set, `sessionId` -1, `combatMode` unset, no records.
    CombatMgr create(LegacyPlayer* owner) const;

    // Stores the record under its position without notification, gives it a generator from its
    // `RandomSeed` and an attribute set (`addCombatStat`); null for a record without Pos or DataId.
    Unit* addCombatCard(app::App& app, Unit record, const StatSet* given);
    void addCombatStat(app::App& app, Unit& record, const StatSet* given);
    // The fate-set bonuses of both sides.
    void addUnionStat(app::App& app);
    // A derived value of the card's attribute set for a name the record does not hold.
    std::optional<double> read(const Unit& record, std::string_view name) const;
    CombatCardExtras* extras(std::int64_t pos);
    // Drops the records of positions 1 to 12 without notification; `sessionId` back to -1.
    void clearBattle();

    LegacyPlayer* player = nullptr;
    int sessionId = -1;
    std::optional<CombatMode> combatMode;

private:
    explicit CombatMgr(const CombatMgr& manager, LegacyPlayer* owner);
    std::map<std::int64_t, CombatCardExtras> extras_;
};

struct CombatMgrState {
    CombatMgr combatMgr;
    bool HaveCardMgr = false;
};

// The ultimate-skill maximum `juejiMaxPoint`, defined by no module: our value.
inline constexpr double kJuejiMaxPoint = 100;

// How a battle-begin event opens the battle: the scene to switch to (empty: no switch, start on
// the running scene), the layout and the flag handed to the battle start.
struct BattleOpening {
    std::string scene;
    std::string layout;
    bool flag = true;
};
// The opening for the mode, the map record's id and way point; nothing for a combination that
// opens no battle. `runningIsCombatScene`: the running scene is the live "combatScene".
std::optional<BattleOpening> battleOpening(CombatMode mode, std::int64_t mapId, const std::string& wayPoint,
                                           bool runningIsCombatScene);

// The slots the battle code would fill: opening a legacy battle, its end callback and its reset
// routine. No screen fills them; an event that reaches an empty one stops with a trace.
struct LegacyBattleOpen {
    static constexpr std::string_view name = "combatBegin.legacy";
    static constexpr std::string_view module = "combat";
    using Signature = void(const BattleOpening& opening);
};
struct CombatEndCallback {
    static constexpr std::string_view name = "combatEndCallback";
    static constexpr std::string_view module = "combat";
    using Signature = void();
};
struct ResetCombatState {
    static constexpr std::string_view name = "resetCombatState";
    static constexpr std::string_view module = "combat";
    using Signature = void();
};

// A drop of a hit or of the battle's pending drops.
struct CombatDrop {
    int ItemType = 0;
    int Count = 0;
    std::int64_t ItemID = 0;
};
// A target's pending drops in the battle's `Drops` table: a number, or a list of drops.
struct PendingDrops {
    std::optional<int> number;
    std::vector<CombatDrop> drops;
};
struct CombatHit {
    int target = 0;
    std::int32_t damage = 0;
    std::vector<CombatDrop> bDropOrDropsTable;
    bool readyToSend = false;
};

// The senders (on the client object's player's combat manager); false when nothing was sent.
bool sendCombatEndRequest(app::App& app);
bool sendCombatEndLoseRequest(app::App& app);
bool sendCombatOverRequest(app::App& app);
bool sendCombatCastSpellRequest(app::App& app, int first, int second, int third, std::vector<CombatHit>& hits,
                                std::map<int, PendingDrops>& battleDrops);
bool sendCombatStarLevelRequest(app::App& app, int starLevel, int second);
bool sendCombatResetRequest(app::App& app);
bool sendCombatDropRequest(app::App& app, const std::vector<CombatDrop>& drops);

// A card data id's family: the id divided by 100, rounded down.
inline std::int64_t cardFamily(std::int64_t dataId)
{
    return dataId / 100;
}

// `combatUnion_getStatId`: positions 1 to 6 (0: empty) -> complete fate sets, set id -> the
// positions holding a member, in position order.
std::map<std::int64_t, std::vector<int>> combatUnion_getStatId(app::App& app,
                                                               const std::map<int, std::int64_t>& cardIds);

void combatUnionModule(app::App& app);
void combatModule(app::App& app);
CombatMgr& combatMgr(app::App& app);

} // namespace legacy
