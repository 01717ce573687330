/*
 * Decodes the world's two swallow answers and encodes two swallow requests. cardSwallowPackets
 * ties each packet to a handler name and each name to a reader, which runs only when the result
 * was not a refusal. The trials answer goes straight on to a notice slot, while the state answer
 * first writes the held card unit and then reports the change with the old values beside it. Both
 * senders fill the one shared send packet, so a body must be written and handed over before
 * another sender starts.
 */
#include "legacy/net/card_swallow.h"

#include <string>
#include <vector>

#include "app/application.h"
#include "legacy/net/body_reader.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/net/card_mgr.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/notice_slots.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/packets.h"

namespace legacy {

namespace {

// Twenty bytes, the stream size of a row of five 32-bit values; it goes to the count reader
// together with the count's own width of 8 bits.
constexpr std::size_t kTrialBytes = 5 * 4;
// The largest count an unsigned 8-bit field can hold; 256 would need a ninth bit.
constexpr std::size_t kMaxByteCount = 255;

// The reads must keep the stream's order: card id, count, then the rows. A count of 0 still calls
// the slot, with an empty list.
void readTrials(app::App& app, host::net::ByteStream& in)
{
    BodyReader body(in);
    const double id = body.real64("the card id");
    const std::size_t count = body.count(8, kTrialBytes, "the trial count");
    std::vector<XiLianRow> trials;
    for (std::size_t i = 0; i < count; ++i) {
        XiLianRow row{};
        std::string line = std::to_string(i + 1);
        for (auto& v : row) {
            v = static_cast<std::int32_t>(body.int32("a trial"));
            // The traced line starts with the trial's number counted from 1, so the second row
            // reads "2" followed by its values.
            line += " " + std::to_string(v);
        }
        app.debug().echo(line);
        trials.push_back(row);
    }
    callSlot<SwallowInfoCardCallback>(app, id, static_cast<int>(count), trials);
}

// The whole body is read and both the operation and the card are checked before the unit is
// touched, so a throw for either leaves the card as it was.
void readState(app::App& app, host::net::ByteStream& in)
{
    BodyReader body(in);
    const std::string op = body.text("the operation name");
    const double id = body.real64("the card id");
    std::array<std::int64_t, kSwallowStateFields.size()> values{};
    for (auto& v : values) {
        v = body.int32("a swallow value");
    }
    const bool swallow = op == "swallow";
    const bool reset = op == "swallowReset";
    const bool save = op == "swallowSave";
    const bool gaveUp = op == "giveUpSwallow";
    if (!swallow && !reset && !save && !gaveUp) {
        throw RecordError("HandleCardSwallowState: no notice for the operation " + op);
    }
    LegacyPlayer* player = legacyPlayer(app, "HandleCardSwallowState");
    if (player == nullptr) {
        return;
    }
    Unit* unit = player->cardMgr().getUnit(FieldValue{id});
    if (unit == nullptr) {
        throw RecordError("HandleCardSwallowState: no card " + describe(FieldValue{id}) + " is held");
    }
    OldView old(*unit);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string name(kSwallowStateFields[i]);
        // The old value has to be kept before the set below overwrites it, as the notice receives
        // both the unit and this view.
        old.keep(name, unit->find(name));
        unit->set(name, values[i]);
    }
    app.debug().echo(op + "_mod " + describe(FieldValue{id}) + " TunShiCiShu=" + std::to_string(values.back()));
    // The swallow and the reset change the line-up card's stats, as the card manager's notices do.
    if (swallow || reset) {
        LegacyArmyMgr* army = player->armyMgr();
        if (army == nullptr) {
            traceStop(app, op + "_mod: GetArmyMgr is defined nowhere; stopped");
            // This return also skips the notice, though the unit already holds its new values.
            return;
        }
        army->updateArmyCardStat(id);
    }
    if (swallow) {
        callSlot<SwallowCardCallback>(app, *unit, old);
    } else if (reset) {
        callSlot<SwallowResetCardCallback>(app, *unit, old);
    } else {
        // One slot serves both endings: gaveUp is true for giveUpSwallow and false for
        // swallowSave.
        callSlot<SwallowSaveCardCallback>(app, gaveUp, *unit, old);
    }
}

} // namespace

void cardSwallowPackets(app::App& app)
{
    // The handlers copy this pointer and use it when packets arrive, long after this function has
    // returned, so the app must outlive them.
    app::App* a = &app;
    recvPacket(app, packet::cardSwallowInfo, "HandleCardSwallowInfo");
    recvPacket(app, packet::cardSwallowState, "HandleCardSwallowState");
    defineHandler(app, "HandleCardSwallowInfo", [a](int result, host::net::ByteStream& in) {
        if (!refusedByWorld(*a, "HandleCardSwallowInfo", result)) {
            readTrials(*a, in);
        }
    });
    defineHandler(app, "HandleCardSwallowState", [a](int result, host::net::ByteStream& in) {
        if (!refusedByWorld(*a, "HandleCardSwallowState", result)) {
            readState(*a, in);
        }
    });
    declareEmptySlot<SwallowInfoCardCallback>(app);
    declareEmptySlot<SwallowSaveCardCallback>(app);
}

bool sendCardSwallowBatchRequest(app::App& app, double cardId, int count, int mode, double costId)
{
    // The sign is tested first because a negative count cast to size_t would turn into a huge
    // number. A refused count returns before the shared packet is cleared.
    if (count < 0 || static_cast<std::size_t>(count) > kMaxByteCount) {
        traceStop(app, "sendCardSwallowBatchRequest: a count of " + std::to_string(count) + " does not fit 8 bits");
        return false;
    }
    auto& out = clearedSendPacket(app);
    const auto& mgr = cardMgr(app);
    // Both card ids go through the card manager's registered UId field, so their form on the
    // stream follows that registration.
    mgr.writeField(out, "UId", cardId);
    out.writeUInt(static_cast<std::uint64_t>(count), 8);
    out.writeInt8(static_cast<std::int8_t>(mode));
    mgr.writeField(out, "UId", costId);
    return worldSend(app, "sendCardSwallowBatchRequest", packet::cardSwallowBatch);
}

bool sendCardSwallowSaveRequest(app::App& app, double cardId, int choice)
{
    auto& out = clearedSendPacket(app);
    cardMgr(app).writeField(out, "UId", cardId);
    out.writeInt8(static_cast<std::int8_t>(choice));
    return worldSend(app, "sendCardSwallowSaveRequest", packet::cardSwallowSave);
}

} // namespace legacy
