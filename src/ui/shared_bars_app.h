#pragma once
// The shared bars, the stamina refresh and the badges as screens call them: the bars of this run,
// built with the game's binder, and the player store, the data tables and the server clock.

#include <optional>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/player_store.h"
#include "ui/shared_bars.h"
#include "ui/stamina_timer.h"

namespace app {
class App;
}

namespace ui {

struct StaminaState {
    StaminaTimer timer;
};

// The silent stamina refresh; the home screen's handler 90 merges its reply.
struct GetMiniInfo {
    static constexpr app::RequestCode code{4, 90};
    using Reply = data::StoreUpdate;
    app::GameCall call() const { return app::GameCall::of("Player", "getMiniInfo"); }
};

// `addTopAndDownCCB` on a screen layer.
void addTopAndDownCCB(app::App& app, host::Node& layer, BarChoice choice = {});
// The bottom bar's menus paused for `seconds` at a screen's entry (`MenuDisableSec`), their
// touch priority set first when one is given.
void pauseBottomMenu(app::App& app, double seconds, std::optional<int> priority = std::nullopt);
// `RecentRisePower`: one refresh timer at most, and none at full stamina.
void RecentRisePower(app::App& app);
// `MakeshopTips` over `cardDrawInfo` (or the records given), on the bottom bar while it exists.
void MakeshopTips(app::App& app);
void MakeshopTips(app::App& app, const std::vector<CardDrawRecord>& records);
// `MakeEquipmentTips`: the equipment badge follows the red-dot prompt "8".
void MakeEquipmentTips(app::App& app);

} // namespace ui
