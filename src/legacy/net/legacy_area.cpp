#include "legacy/net/legacy_area.h"

#include "app/application.h"
#include "legacy/net/combat_mgr.h"
#include "legacy/net/drop_generator.h"
#include "legacy/net/elite_map_mgr.h"
#include "legacy/net/item_mgr.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/net/party_member_mgr.h"
#include "legacy/net/party_mgr.h"
#include "legacy/net/player_repository.h"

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

// Sorted by name. The modules after the start-up's own (`clientPlayerRepository` and the rest
// that no list names) run only when something asks for them: nothing in the game does.
// clang-format off
constexpr app::ModuleEntry kModules[] = {
    {"NetAbstract", netAbstractModule},
    {"NetMultiUnit", netUnitModule},
    {"NetSingleUnit", netUnitModule},
    {"clientPlayerRepository", clientPlayerRepositoryModule},
    {"combat", combatModule},
    {"combatUnion", combatUnionModule},
    {"drop", dropModule},
    {"eliteMapMgr", eliteMapMgrModule},
    {"item", itemModule},
    {"party", partyModule},
    {"partyMember", partyMemberModule},
};
// clang-format on

} // namespace

app::ScreenArea legacyNetArea()
{
    return {"legacy", {}, kModules, {}};
}

} // namespace legacy
