#pragma once
// The login module `win01b` as far as start-up needs it, until the login screens are built: it
// declares the player store with its boot defaults and the login flow's globals, and defines
// `win01b_init`, `updateLoadingProgress`, `LoginToGame` and `EnterGameScene`.

#include <string_view>

namespace app {

class App;

// The loading bar's label text before the percentage.
inline constexpr std::string_view kLoadingLabelPrefix = "数据加载中(不消耗流量)...";

// Globals the login module declares.
struct LoginGlobals {
    long long curSelectTeamId = 0;
    long long loginCardCode = 0;
    long long chargeCallbackType = 0; // 0 none, 1 recharge, 2 month card
};

void win01bStandInModule(App& app);

} // namespace app
