/*
 * Files the world's line-up answers in the player's line-up manager and tells the screens about
 * placements. armyMgrModule ties the packet to readArmyInfo, which has to copy the old units
 * before the new record is read, since slotPositionsChanged needs both states.
 */
#include "legacy/net/army_mgr.h"

#include "app/application.h"
#include "app/entry_points.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/packets.h"
#include "legacy/net/record_fields.h"

namespace legacy {

namespace {

constexpr int kSlots = 5;
constexpr const char* kHandler = "HandleArmyInfoEvent";

template <app::EntryPoint E>
void callIfDefined(app::App& app)
{
    if (const auto* fn = app.entries().find<E>(); fn != nullptr && *fn) {
        (*fn)();
    }
}

void readArmyInfo(app::App& app, int result, host::net::ByteStream& in)
{
    LegacyPlayer* player = legacyPlayer(app, kHandler);
    LegacyArmyMgr* army = player != nullptr ? player->armyMgr() : nullptr;
    if (player != nullptr && army == nullptr) {
        traceStop(app, std::string(kHandler) + ": the legacy client has no line-up manager; stopped");
    }
    if (army == nullptr) {
        return;
    }
    if (refusedByWorld(app, kHandler, result)) {
        army->lineupAnswered({});
        return;
    }
    // The operation is read from a copy, so readStream still gets `in` from its start.
    host::net::ByteStream peek = in;
    const std::string op = peek.readText().value_or("");
    const auto before = army->units().units();
    const Unit* after = army->units().readStream(in);
    if (after == nullptr) {
        return;
    }
    bool moved = false;
    for (const auto& [key, old] : before) {
        // The old entry is matched by the address of the unit just filed; a line-up filed for the
        // first time has none, so `moved` stays false.
        if (const Unit* now = army->units().getUnit(key); now == after) {
            moved = slotPositionsChanged(old, *after);
        }
    }
    army->lineupAnswered(op);
    if (op == "setArmy") {
        callIfDefined<SetArmyCallback>(app);
        if (moved) {
            callIfDefined<SetArmyPosCallback>(app);
        }
    }
}

} // namespace

NetMultiUnit makeLineupUnits()
{
    NetMultiUnit units;
    registerFields(units, fields::kLineup);
    units.setPrimaryKey("name");
    return units;
}

bool slotPositionsChanged(const Unit& before, const Unit& after)
{
    for (int from = 1; from <= kSlots; ++from) {
        const double card = before.real("army" + std::to_string(from)).value_or(0);
        // 0 stands for an empty slot or an absent field; without the skip two empty slots would
        // count as a move.
        if (card == 0) {
            continue;
        }
        for (int to = 1; to <= kSlots; ++to) {
            // Slots 7, 9 becoming 9, 7 give true at from 1, to 2; putting card 8 in place of 7
            // gives false, as 7 is nowhere in `after`.
            if (to != from && after.real("army" + std::to_string(to)).value_or(0) == card) {
                return true;
            }
        }
    }
    return false;
}

void armyMgrModule(app::App& app)
{
    app.modules().need({"NetMultiUnit"});
    app::App* a = &app;
    recvPacket(app, packet::armyInfoEvent, kHandler);
    defineHandler(app, kHandler, [a](int result, host::net::ByteStream& in) { readArmyInfo(*a, result, in); });
}

} // namespace legacy
