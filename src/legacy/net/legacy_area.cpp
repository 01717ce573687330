#include "legacy/net/legacy_area.h"

#include "app/application.h"
#include "legacy/net/combat_mgr.h"
#include "legacy/net/item_mgr.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"

namespace legacy {

namespace {

// The field and notification registries are C++ classes (net_unit.h); the module builds the
// packet registry and the (empty) slot of the client object.
void netAbstractModule(app::App& app)
{
    app.makeState<LegacyPackets>();
    app.makeState<LegacyClientSlot>();
}

void netUnitModule(app::App& app)
{
    app.modules().need({"NetAbstract"});
}

constexpr app::ModuleEntry kModules[] = {
    {"NetAbstract", netAbstractModule}, {"NetMultiUnit", netUnitModule},    {"NetSingleUnit", netUnitModule},
    {"combat", combatModule},           {"combatUnion", combatUnionModule}, {"item", itemModule},
};

} // namespace

app::ScreenArea legacyNetArea()
{
    return {"legacy", {}, kModules, {}};
}

} // namespace legacy
