#pragma once
// Entry points of the campaign's neighbours that the world map calls: the stamina purchase and
// card capacity pop-ups (defined by their modules, stamina_purchase_popup.h and
// card_capacity_popup.h) and the sweep cost confirmation of the stage list's sweeps. A module runs
// before its entry is called; an entry nobody defined is traced and nothing opens. Also the
// campaign's shared state (campaign_state.h), which the battle and home read and write.

#include <string>
#include <string_view>

#include "app/application.h"
#include "app/entry_points.h"
#include "screens/campaign/campaign_state.h"

namespace app {

struct PopBuyPowerDiamond {
    static constexpr std::string_view name = "popBuyPowerDiamond";
    static constexpr std::string_view module = "popBuyPowerDiamond";
    using Signature = void(bool fromTopBar);
};
struct PopLimitPacketDiamond {
    static constexpr std::string_view name = "popLimitPacketDiamond";
    static constexpr std::string_view module = "popLimitPacketDiamond";
    using Signature = void();
};
// (sweep type, sweep count, mission code); the elite sweep passes (2, 1, code).
struct PopSweepCostDiamond {
    static constexpr std::string_view name = "popSweepCostDiamond";
    static constexpr std::string_view module = "gui0401";
    using Signature = void(int sweepType, int sweepNum, long long code);
};

// Calls the entry point when its owner defined it; otherwise a debug line says it is not built.
template <EntryPoint E, class... Args>
void callWhenBuilt(App& app, Args&&... args)
{
    if (const auto* fn = app.entries().find<E>()) {
        (*fn)(std::forward<Args>(args)...);
        return;
    }
    app.debug().echo(std::string(E::name) + " is not built yet; skipped");
}

// The pop-ups above, their module loaded first (as on first use).
inline void openBuyPowerPopup(App& app, bool fromTopBar = false)
{
    app.modules().exec(std::string(PopBuyPowerDiamond::module));
    callWhenBuilt<PopBuyPowerDiamond>(app, fromTopBar);
}
inline void openCardCapacityPopup(App& app)
{
    app.modules().exec(std::string(PopLimitPacketDiamond::module));
    callWhenBuilt<PopLimitPacketDiamond>(app);
}

} // namespace app
