#pragma once
// Entry points of the campaign's neighbours that the world map calls: the stamina purchase and
// card capacity pop-ups and the sweep cost confirmation. Their owners define them when they land;
// until then a call is traced and nothing opens.

#include <string>
#include <string_view>

#include "app/application.h"
#include "app/entry_points.h"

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

} // namespace app
