#pragma once
// What the other screen areas use of the login module `win01b`, without its screens: the login
// globals, the login texts and interface sounds, and the entry points between the login, the intro
// and the battle. login_screen.h, intro.h and game_start.h hold the rest.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/engine/scheduler.h"

namespace app {

class App;

// Interface sounds (positions in the `interface` list).
inline constexpr std::size_t kLogoSound = 9;
inline constexpr std::size_t kConfirmSound = 11;

// Globals the login module declares; they survive a logout except the two card and team ids.
struct LoginGlobals {
    long long curSelectTeamId = 0;
    long long loginCardCode = 0;
    long long chargeCallbackType = 0; // 0 none, 1 recharge, 2 month card
    bool openChargeSwitch = true;
    bool openingPending = true;               // the opening sequence (notice, automatic login) has not run
    std::optional<host::TimerId> relogin;     // the 10 s role-login repeat, while one is in flight
    std::optional<host::TimerId> infoTimeout; // the wait for the player information
};

// `gui31Data`: the shop's state as far as the payment and the bag read it; the login module
// declares it and the shop module declares it again.
struct Gui31Data {
    std::optional<long long> Index;       // the row last acted on; the recharge row, 1 to 8 (8 the month card)
    std::optional<long long> TagitemCode; // the item whose pack contents were opened last
};

// Text `index` of the `login` section of the texts.
std::string loginText(App& app, std::size_t index);

// Plays a sound of the `interface` list.
void playInterfaceSound(App& app, std::size_t position);

// The `PlaycombatEffect` entry point (intro.h), called by the first-card screen.
struct PlaycombatEffectEntry {
    static constexpr std::string_view name = "PlaycombatEffect";
    static constexpr std::string_view module = "win01b";
    using Signature = void();
};

// `buyAsyn` (payment.h): the payment order of a recharge row, for the screens that sell them.
struct BuyAsynEntry {
    static constexpr std::string_view name = "buyAsyn";
    static constexpr std::string_view module = "win01b";
    using Signature = void(long long rechargeId, long long cost, long long normal, long long bonus, long long code);
};

// Defined by the battle module: a battle result the server never confirmed goes again once a new
// role login has the player's information.
struct PostKeptResultAgain {
    static constexpr std::string_view name = "PostKeptResultAgain";
    static constexpr std::string_view module = "combatProcedure";
    using Signature = void();
};

// The month card's `buyAsynMonthEndCallback`, a page of the activities hub: called after a paid
// month card, it asks for the card's record and the player again.
struct BuyAsynMonthEndCallback {
    static constexpr std::string_view name = "buyAsynMonthEndCallback";
    static constexpr std::string_view module = "gui32";
    using Signature = void();
};

} // namespace app
