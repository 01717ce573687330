#pragma once
// The login module `win01b` as far as start-up needs it, until the login screens are built. It is
// the worked example of a screen (docs/screens.md):
// - its registry entry (screen_list.cpp): "loadScene", layout "Mainpage_Login", slot 1, init
//   win01b_init, the layout members below;
// - its run-long state, built in its module body: the player store's first declaration and
//   LoginGlobals;
// - its per-visit state, LoginVisit, made by its init on the scene;
// - its entry points for the start-up (startup_entries.h): updateLoadingProgress, LoginToGame,
//   EnterGameScene.

#include <string_view>

#include "host/engine/node.h"

namespace app {

class App;

// The loading bar's label text before the percentage.
inline constexpr std::string_view kLoadingLabelPrefix = "数据加载中(不消耗流量)...";

// The layout members the login screen's code asks for; the layout sweep fails when
// "Mainpage_Login" lacks one.
inline constexpr std::string_view kVersionLabel = "versionLabel";
inline constexpr std::string_view kLoadSceneMembers[] = {kVersionLabel};
// A member of the loading layer, whose layout comes with the login screens (declare it with that
// layout then).
inline constexpr std::string_view kPercentLabel = "percentLabel";

// Globals the login module declares.
struct LoginGlobals {
    long long curSelectTeamId = 0;
    long long loginCardCode = 0;
    long long chargeCallbackType = 0; // 0 none, 1 recharge, 2 month card
};

// One visit of the login screen: its layer, the loading layer while it is up, the loading bar.
struct LoginVisit {
    host::WeakNodePtr tempgameLayer;
    host::WeakNodePtr loading;
    double loadpro = 0;
    double loadTotal = 0;
};

// The login screen's init: sound switches from the settings, the version label, the campaign
// refresh on entry.
void win01b_init(App& app, host::Scene& scene);

void win01bStandInModule(App& app);

} // namespace app
