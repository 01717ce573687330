#pragma once
// The arena battle in the application: the module `arenaProcedure` with its entry `arenaBegin`
// (the loading step's hand-over), the battle screen "arenaCombatScene" (slot 38), the time
// limit's countdown on the host clock, the report `Arena.finish` (38001) and its reply, the skip
// button, and the result screen "arenaComitScene" (module `gui3701`) with its continue back to
// the arena.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "combat/arena_procedure.h"
#include "data/json_record.h"
#include "data/player_store.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "screens/arena/arena_entries.h"

namespace app {

class App;

inline constexpr int kArenaBattleSlot = 38;

// The `arenaFinishInfo` of the reply: each field may be absent.
struct ArenaFinishInfo {
    static constexpr std::string_view kJsonName = "arenaFinishInfo";
    std::optional<long long> lastRank;
    std::optional<long long> newRank;
    std::optional<long long> gold;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("lastRank", s.lastRank);
        v("newRank", s.newRank);
        v("gold", s.gold);
    }
};
struct ArenaFinishFields {
    static constexpr std::string_view kJsonName = "arenaFinish";
    std::vector<arena::ArenaEntry> arenaInfo;
    std::optional<ArenaFinishInfo> arenaFinishInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("arenaInfo");
        v("arenaInfo", s.arenaInfo);
        v("arenaFinishInfo", s.arenaFinishInfo);
    }
};
using ArenaFinishReply = data::WithStore<ArenaFinishFields>;

// `Arena.finish` (38001): the seconds taken, the opponent's id as quoted text, the outcome.
struct ArenaFinish {
    static constexpr RequestCode code{kArenaBattleSlot, 1};
    using Reply = ArenaFinishReply;
    long long costTime = 0;
    std::string targetId;
    int success = 0;
    GameCall call() const
    {
        return GameCall::of("Arena", "finish",
                            Params()
                                .number("costTime", costTime)
                                .text("targetId", targetId)
                                .number("success", static_cast<long long>(success)));
    }
};

// The module's run-long state: the sides handed over by the loading step, the countdown's timer,
// the last reply (the result screen's) and the reports sent.
struct ArenaBattleState {
    std::optional<combat::ArenaSide> mine;
    std::optional<combat::ArenaSide> enemy;
    std::optional<host::TimerId> countdown;
    std::optional<ArenaFinishFields> reply;
    unsigned long long reports = 0;
};

// An arena participant as the battle reads it.
combat::ArenaSide sideOf(const arena::ArenaFighter& fighter);

// --- the result screen ---------------------------------------------------------------------------

// One damage row: the damage and the card's seat 1 to 4.
struct DamageRow {
    double num = 0;
    int index = 0;
};
struct DamageRows {
    std::vector<DamageRow> mine;
    std::vector<DamageRow> enemy;
    double maxDamage = 0;
};
// The rows of both sides from the damage per slot of the slots that hold a card, largest first.
DamageRows damageRows(const std::map<int, double>& damage, const std::set<int>& mySlots,
                      const std::set<int>& enemySlots);

// The own record of the reply's `arenaInfo` (status 2): its rank; -1 without one.
long long ownRankOf(const std::vector<arena::ArenaEntry>& arenaInfo);

inline constexpr std::string_view kResultWinTitle = "resultWinTitle";
inline constexpr std::string_view kResultLossTitle = "resultLossTitle";
inline constexpr std::string_view kResultWinBlock = "resultWinBlock";
inline constexpr std::string_view kResultLossBlock = "resultLossBlock";
inline constexpr std::string_view kResultRankBefore = "resultRankBefore";
inline constexpr std::string_view kResultRankAfter = "resultRankAfter";
inline constexpr std::string_view kResultRankKept = "resultRankKept";
inline constexpr std::string_view kResultMyLeader = "resultMyLeader";
inline constexpr std::string_view kResultEnemyLeader = "resultEnemyLeader";
inline constexpr std::string_view kResultMyName = "resultMyName";
inline constexpr std::string_view kResultEnemyName = "resultEnemyName";
inline constexpr std::string_view kResultMyRows[] = {"resultMyRow1", "resultMyRow2", "resultMyRow3", "resultMyRow4"};
inline constexpr std::string_view kResultEnemyRows[] = {"resultEnemyRow1", "resultEnemyRow2", "resultEnemyRow3",
                                                        "resultEnemyRow4"};
inline constexpr std::string_view kArenaResultMembers[] = {
    kResultWinTitle,     kResultLossTitle,    kResultWinBlock,     kResultLossBlock,   kResultRankBefore,
    kResultRankAfter,    kResultRankKept,     kResultMyLeader,     kResultEnemyLeader, kResultMyName,
    kResultEnemyName,    kResultMyRows[0],    kResultMyRows[1],    kResultMyRows[2],   kResultMyRows[3],
    kResultEnemyRows[0], kResultEnemyRows[1], kResultEnemyRows[2], kResultEnemyRows[3]};
// Inside a row: the card's frame (tag 1), the bar's holder (2) and the damage label (3).
inline constexpr int kRowFrameTag = 1;
inline constexpr int kRowBarTag = 2;
inline constexpr int kRowNumberTag = 3;

// `gui3701Table`.
struct Gui3701Table {
    nlohmann::json result = nlohmann::json::object();
    long long myIndex = -1;
    std::optional<long long> lastRank;
    std::optional<long long> newRank;
    std::optional<long long> gold;
    DamageRows rows;
    bool lost = false;
};

void arenaCombatScene_init(App& app, host::Scene& scene);
void gui3701_Init(App& app, host::Scene& scene);
void TTmenuhomepageSelector372_01(App& app);
// The skip button.
void TT_Test06(App& app, host::Node* sender);

void arenaProcedureModule(App& app);
void gui3701Module(App& app);

} // namespace app
