#pragma once
// The tower's two windows over its screen: the sweep window (module `tower_sweep`), which sweeps
// the next floor every 3 s while the best floor stands more than five above the current one and
// shows the gathered rewards in pages of 8; and the rewards window (module `tower_reward`), which
// lists today's reward and the first-clear rewards and claims them in floor order.

#include <optional>
#include <string_view>

#include "host/engine/node.h"
#include "host/engine/scheduler.h"

namespace app {
class App;
}

namespace tower {

inline constexpr std::string_view kSweepModule = "tower_sweep";
inline constexpr std::string_view kRewardModule = "tower_reward";
inline constexpr const char* kSweepLayout = "tower_sweep";
inline constexpr const char* kRewardLayout = "tower_reward";
inline constexpr const char* kDailyCellLayout = "tower_reward_cell01";
inline constexpr const char* kFirstCellLayout = "tower_reward_cell02";
inline constexpr double kSweepPeriod = 3.0;
inline constexpr double kSweepStart = 0.2;

// The sweep window while open.
struct SweepWindowState {
    host::WeakNodePtr window;
    host::WeakNodePtr list; // the scroll view of the icons
    host::WeakNodePtr floorLabel;
    std::optional<host::TimerId> timer;
    bool finished = false;
};

// The rewards window while open.
struct RewardWindowState {
    host::WeakNodePtr window;
    host::WeakNodePtr list;
};

void towerSweepModule(app::App& app);
void towerRewardModule(app::App& app);

void popTowerSweepWindow(app::App& app);
void popTowerRewardWindow(app::App& app);

// The sweep window's buttons (stop while running, confirm once finished): both close it.
void closeSweepWindow(app::App& app);
// One tick of the run: sends the next floor while the gap allows, else finishes.
void sweepTick(app::App& app);

// The rewards window's claims.
void claimDaily(app::App& app);
void claimFirst(app::App& app, long long floor);

} // namespace tower
