#include "legacy/net/legacy_area.h"

#include "app/application.h"
#include "app/define.h"
#include "app/old_login_chain.h"
#include "legacy/net/army_mgr.h"
#include "legacy/net/combat_mgr.h"
#include "legacy/net/drop_generator.h"
#include "legacy/net/elite_map_mgr.h"
#include "legacy/net/format_strs.h"
#include "legacy/net/item_mgr.h"
#include "legacy/net/leftover_modules.h"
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
    // The connection layer's string-code handler, for a string code that comes over the stream.
    app::App* a = &app;
    recvPacket(app, app::W_C_STRING_CODE, "On_StringCode");
    defineHandler(app, "On_StringCode", [a](int result, host::net::ByteStream& in) {
        if (!refusedByWorld(*a, "On_StringCode", result)) {
            app::On_StringCode(*a, in);
        }
    });
}

void netUnitModule(app::App& app)
{
    app.modules().need({"NetAbstract"});
}

// The earlier notice and invitation screens' keys: no operation switches to them.
constexpr app::ScreenEntry kScreens[] = {
    {.key = "notifyScene", .layout = "Gui27", .slot = 42},
    {.key = "yaoqingInputScene", .layout = "Gui28.1"},
    {.key = "yaoqingListScene", .layout = "Gui28.2"},
    {.key = "yaoqingScene", .layout = "Gui28"},
};

// Sorted by name. `formatStr` runs in the entry module's core list and `LoginErrorInforTable`
// from the login module; the modules no list names (`armyMgr`, `clientPlayerRepository`, `drop`,
// `eliteMapMgr`, `gui27`, `gui28`, `party`, `partyMember`) run only when something asks for them,
// which nothing in the game does.
// clang-format off
constexpr app::ModuleEntry kModules[] = {
    {"LoginErrorInforTable", loginErrorInforTableModule},
    {"NetAbstract", netAbstractModule},
    {"NetMultiUnit", netUnitModule},
    {"NetSingleUnit", netUnitModule},
    {"armyMgr", armyMgrModule},
    {"clientPlayerRepository", clientPlayerRepositoryModule},
    {"combat", combatModule},
    {"combatUnion", combatUnionModule},
    {"drop", dropModule},
    {"eliteMapMgr", eliteMapMgrModule},
    {"formatStr", formatStrModule},
    {"gui27", gui27Module},
    {"gui28", gui28Module},
    {"item", itemModule},
    {"party", partyModule},
    {"partyMember", partyMemberModule},
};
// clang-format on

} // namespace

app::ScreenArea legacyNetArea()
{
    return {"legacy", kScreens, kModules, {}};
}

} // namespace legacy
