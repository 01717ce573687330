#pragma once
// `armyMgr`: the reader of the line-up manager's answers. The line-ups themselves live in the
// installed client object's line-up manager (`LegacyArmyMgr::units`, the record class
// `fields::kLineup`); the answer to a placement or a worn item is a full record of the line-up
// ("army info event", operation "setArmy" or "equipItem"). After the record is filed the reader
// calls `setArmyCallback` for a placement, `setArmyPosCallback` as well when a card of the line-up
// stands in another slot than before, and the manager's own `lineupAnswered` (which runs a wear
// request's callback). A refused request (result 1) reaches only `lineupAnswered` with no
// operation. The two callbacks are called only where a screen defined them.

#include <string_view>

#include "legacy/net/net_unit.h"

namespace app {
class App;
}

namespace legacy {

inline constexpr std::string_view kArmyMgrModule = "armyMgr";

// `setArmyCallback(new, old)` and `setArmyPosCallback(new, old)`: their arguments are read by no
// screen, so none are passed.
struct SetArmyCallback {
    static constexpr std::string_view name = "setArmyCallback";
    static constexpr std::string_view module = "win07c";
    using Signature = void();
};
struct SetArmyPosCallback {
    static constexpr std::string_view name = "setArmyPosCallback";
    static constexpr std::string_view module = "win07c";
    using Signature = void();
};

// The line-up units of a line-up manager: keyed by `name`, the fields of `fields::kLineup`.
NetMultiUnit makeLineupUnits();
// True when a card of `before` stands in another slot in `after` (the slot positions changed).
bool slotPositionsChanged(const Unit& before, const Unit& after);

void armyMgrModule(app::App& app);

} // namespace legacy
