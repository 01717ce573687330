#pragma once
// The player info pop-up ("Gui36", tag 998): nickname, invitation code, level, VIP badge,
// experience, five currencies, stamina and three countdowns; buttons to the recharge page, the
// invitation and free-meal activities, and close.

#include <optional>

#include "host/engine/label.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "ui/player_info_figures.h"

namespace app {
class App;
}

namespace ui {

inline constexpr int kPlayerInfoTag = 998;

// `gui36Table` and the module's timers. `tiliLabel` set means the pop-up is open.
struct Gui36Table {
    std::weak_ptr<host::Node> popup;
    std::weak_ptr<host::LabelTTF> playerName, playerId, playerLV, playerEXPNum;
    std::weak_ptr<host::Node> playerVIP, playerEXPBg, playerEXPImg;
    std::weak_ptr<host::LabelTTF> linghunLabel, zuanshiLabel, youqingLabel, rongyuLabel, tongpoLabel, tiliLabel;
    std::weak_ptr<host::LabelTTF> tiliResetOne, tiliResetAll, tiliUnPay;
    std::optional<host::TimerId> staminaTimer;
    std::optional<host::TimerId> mealTimer;
    StaminaCountdown stamina;
    long long mealSeconds = 0;
};

// Opens the pop-up on the running scene, fills it and starts its countdowns.
host::NodePtr gui36_init(app::App& app);
// The module body: the pop-up's table.
void gui36Module(app::App& app);
// Stops both timers and clears `tiliLabel` (every way the pop-up goes).
void stopPlayerInfoTimers(app::App& app);

} // namespace ui
