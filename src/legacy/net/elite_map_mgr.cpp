/*
 * Keeps a player's remaining elite map entries in step with world messages and works out how many
 * are left once the cooldown is considered. Loading the module registers the record fields, the
 * debug notices and two packet handlers; the handlers check the result code, find the player's own
 * manager and let it read the stream. getRemainingTimes then combines the stored record with the
 * player's cooldown manager. Records and cooldowns meet through a key made from one fixed type
 * name and the map id.
 */
#include "legacy/net/elite_map_mgr.h"

#include "app/application.h"
#include "app/define.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/net/player_repository.h"
#include "legacy/net/record_fields.h"

namespace legacy {

namespace {

constexpr std::string_view kName = "mEliteMapMgr";
constexpr std::string_view kCooldownKeyType = "eliteMap";

std::string describeField(const Unit& unit, std::string_view name)
{
    const FieldValue* v = unit.find(name);
    return v != nullptr ? describe(*v) : "nil";
}

std::string remainingText(app::App& app, const Unit& unit)
{
    // The cooldown is taken from the client's current player, not from an owner of the unit. If
    // the client, the player or its cooldown manager is missing, the text is "nil", so a notice
    // can be written at any stage.
    LegacyClient* client = legacyClient(app);
    LegacyPlayer* player = client != nullptr ? client->player() : nullptr;
    LegacyCooldownMgr* cooldowns = player != nullptr ? player->cooldownMgr() : nullptr;
    if (cooldowns == nullptr) {
        return "nil";
    }
    // The key must be built from the same type name and map id as in getRemainingTimes, or the
    // notice would show a different cooldown. A unit without UId is looked up as map 0.
    return std::to_string(
        cooldowns->getRemainingTime(cooldowns->calcUId(kCooldownKeyType, unit.integer("UId").value_or(0))));
}

void echoUnit(app::App& app, const std::string& title, const Unit& unit, bool withCooldown)
{
    std::string line = title + " UId=" + describeField(unit, "UId") + " times=" + describeField(unit, "times");
    if (withCooldown) {
        line += " cooldown=" + remainingText(app, unit);
    }
    app.debug().echo(line);
}

NetMultiUnit* playerEliteMaps(app::App& app, const char* handler)
{
    // The handler's name goes along to the player lookup; a null result makes the handlers leave
    // the stream unread.
    LegacyPlayer* player = legacyPlayer(app, handler);
    return player != nullptr ? &eliteMapMgrOf(app, *player) : nullptr;
}

} // namespace

NetMultiUnit& eliteMapMgr(app::App& app)
{
    return app.state<EliteMapMgrState>().eliteMapMgr;
}

NetMultiUnit& eliteMapMgrOf(app::App& app, LegacyPlayer& player)
{
    return player.managerFor(kName, eliteMapMgr(app));
}

std::optional<std::int64_t> getRemainingTimes(app::App& app, LegacyPlayer& player, std::int64_t mapId)
{
    // The default may itself be empty. An empty result therefore means either that no default was
    // set or that the record has no times field.
    const auto fallback = app.state<EliteMapMgrState>().enumDefaultTimes;
    const Unit* record = eliteMapMgrOf(app, player).getUnit(FieldValue{mapId});
    if (record == nullptr) {
        return fallback;
    }
    const std::optional<std::int64_t> times = record->integer("times");
    LegacyCooldownMgr* cooldowns = player.cooldownMgr();
    if (cooldowns == nullptr) {
        traceStop(app, "getRemainingTimes: the player has no cooldown manager; the record's times stand");
        return times;
    }
    // With a default of 3 and a record saying 1, the answer is 1 while the cooldown runs and 3
    // once it has run out. The record itself is not changed here.
    if (cooldowns->isTimeout(cooldowns->calcUId(kCooldownKeyType, mapId))) {
        return fallback;
    }
    return times;
}

NetMultiUnit* GetEliteMapMgr(app::App& app, std::int64_t playerId)
{
    // The result of the lookup is not used, and the answer is null whether or not the repository
    // state exists.
    if (app.findState<PlayerRepositoryState>() != nullptr) {
        getPlayer(app, playerId);
    }
    return nullptr;
}

NetMultiUnit* GetEliteMapMgrByAccount(app::App& app, std::int64_t accountId)
{
    traceStop(app, "GetEliteMapMgrByAccount " + std::to_string(accountId) + ": getAccount is defined nowhere; stopped");
    return nullptr;
}

void eliteMapMgrModule(app::App& app)
{
    app.modules().need({"NetMultiUnit"});
    auto& mgr = app.makeState<EliteMapMgrState>().eliteMapMgr;
    // The fields are registered before the packet handlers are defined, so the manager knows its
    // record layout by the time a stream can arrive.
    registerFields(mgr, fields::kEliteMap);
    // The callbacks below outlive this function, so they hold a copy of this pointer; the
    // application must exist for as long as they can be called.
    app::App* a = &app;
    mgr.registerNotify(
        "init", [a](NetMultiUnit&, const std::string&, Unit& u) { echoUnit(*a, "eliteMap init_add", u, true); },
        nullptr, nullptr);
    // The three callbacks stand for added, deleted and modified units, in that order. The deletion
    // notice leaves out the cooldown.
    mgr.registerNotify(
        "enter", [a](NetMultiUnit&, const std::string&, Unit& u) { echoUnit(*a, "eliteMap enter_add", u, true); },
        [a](NetMultiUnit&, const std::string&, Unit& u) { echoUnit(*a, "eliteMap enter_del", u, false); },
        [a](NetMultiUnit&, const std::string&, Unit& u, const OldView&) {
            echoUnit(*a, "eliteMap enter_mod", u, true);
        });
    recvPacket(app, app::W_C_ELITEMAP_INFO_EVENT, "HandleEliteMapInfoEvent");
    // The handler name is the link between the packet number and the function defined below, so
    // the two strings must match exactly.
    recvPacket(app, app::W_C_ELITEMAP_UNIT_LIST, "HandleEliteMapUnitList");
    defineHandler(app, "HandleEliteMapInfoEvent", [a](int result, host::net::ByteStream& in) {
        // The result code is checked before anything is read, so a refused reply leaves the stored
        // records as they were.
        if (refusedByWorld(*a, "HandleEliteMapInfoEvent", result)) {
            return;
        }
        if (auto* maps = playerEliteMaps(*a, "HandleEliteMapInfoEvent")) {
            maps->readStream(in);
        }
    });
    defineHandler(app, "HandleEliteMapUnitList", [a](int result, host::net::ByteStream& in) {
        if (refusedByWorld(*a, "HandleEliteMapUnitList", result)) {
            return;
        }
        if (auto* maps = playerEliteMaps(*a, "HandleEliteMapUnitList")) {
            maps->readUnitList(in);
        }
    });
}

} // namespace legacy
