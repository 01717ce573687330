#pragma once
// The tower fight's playback (module `tower_fight`): the restraint between each slot's monster and
// card, round 1's duels on 0.03 s ticks, the optional round 2 of team against team, then the
// victory window (`tower_settlement`) or the defeat window (`tower_battleFailed`). Every figure
// comes from the fight record the server computed (`towerFightInfo`).

#include <optional>
#include <string_view>
#include <vector>

#include "data/record.h"
#include "data/repository.h"
#include "host/engine/audio.h"
#include "host/engine/node.h"

namespace app {
class App;
}

namespace tower {

inline constexpr std::string_view kFightModule = "tower_fight";
inline constexpr std::string_view kSettlementModule = "tower_settlement";
inline constexpr std::string_view kFailedModule = "tower_battleFailed";
inline constexpr double kTick = 0.03;

inline constexpr const char* kArrowLayout = "tower_arrow";
inline constexpr const char* kRoundLayout = "tower_huihe";
inline constexpr const char* kHitLayout = "tower_hit";
inline constexpr const char* kSecondLayout = "tower_second";
inline constexpr const char* kSettlementLayout = "tower_settlement";
inline constexpr const char* kFailedLayout = "strengthen_battleFailed";

// `towerBattleTable`: the round-2 layer while it exists.
struct TowerBattleTable {
    host::WeakNodePtr secondFightRootLayer;
    std::optional<host::SoundId> skillSound;
    int duelsSetUp = 0;
    int duelsFinished = 0;
};

void towerFightModule(app::App& app);
void towerSettlementModule(app::App& app);
void towerFailedModule(app::App& app);

void tower_enter_fight(app::App& app);
void popTowerSettlementWindow(app::App& app);
void popTowerBattleFailedWindow(app::App& app);

// The `Bepower` rows of a level, by `typeID`, at most six.
std::vector<const data::Record*> powerUpRows(const data::Repository& repo, long long level);

// Closing the windows (their close buttons).
void closeSettlementWindow(app::App& app);
void closeFailedWindow(app::App& app);

} // namespace tower
