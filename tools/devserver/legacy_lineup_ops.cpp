/*
 * Turns a placement or wear packet into a change of the player's kept line-up and answers with the
 * line-up as it then stands. answerLineupPacket tells the two apart by name and has readRequest
 * decode the body before the player's document is opened for editing. Inside the edit it checks
 * the id, lets place or wear change the object under kState, and has record write it out. That
 * object is flat, one number per slot or position, with 0 or an absent key for empty. A Refused
 * thrown at any of these steps ends in one catch, which replaces the answer.
 */
#include "devserver/legacy_lineup_ops.h"

#include <cmath>
#include <string>

#include "host/net/byte_stream.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/record_fields.h"

namespace devserver {

namespace {

using json = nlohmann::json;
using host::net::ByteStream;
using legacy::WorldFrame;

constexpr int kRefused = 1;
constexpr int kSlots = 5;
constexpr int kPositions = 4;
constexpr const char* kLineup = "default";
constexpr const char* kState = "legacyLineup";

struct Refused {};

struct Request {
    int slot = 0;
    int position = 0; // 0 for a placement
    double uid = 0;
};

Request readRequest(const WorldFrame& packet, bool wear)
{
    ByteStream in(packet.body);
    const auto army = in.readText();
    const auto slot = in.readInt8();
    // A placement body carries no position byte, so nothing is read for it and 0 stands in; the
    // range check below applies to wearing alone.
    const auto position = wear ? in.readInt8() : std::optional<std::int8_t>(0);
    const auto uid = in.readDouble();
    if (!army || *army != kLineup || !slot || *slot < 1 || *slot > kSlots || !position || !uid || in.remaining() != 0) {
        throw Refused{};
    }
    if (wear && (*position < 1 || *position > kPositions)) {
        throw Refused{};
    }
    return {*slot, *position, *uid};
}

std::string armyField(int slot)
{
    return "army" + std::to_string(slot);
}

// Slot 2, position 3 is kept under "equip2_3".
std::string equipField(int slot, int position)
{
    return "equip" + std::to_string(slot) + "_" + std::to_string(position);
}

bool holdsCard(const json& doc, double uid)
{
    if (!doc.contains("cards") || !doc["cards"].is_array()) {
        return false;
    }
    for (const auto& c : doc["cards"]) {
        if (c.is_object() && c.value("id", 0.0) == uid) {
            return true;
        }
    }
    return false;
}

double valueOf(const json& lineup, const std::string& field)
{
    const auto it = lineup.find(field);
    return it != lineup.end() && it->is_number() ? it->get<double>() : 0.0;
}

// With 7 in slot 1 and 9 in slot 2, placing 9 in slot 1 leaves 9 and 7. A card that was in no slot
// simply replaces the one in the target.
void place(json& lineup, const Request& r)
{
    const std::string target = armyField(r.slot);
    for (int s = 1; s <= kSlots; ++s) {
        if (s != r.slot && valueOf(lineup, armyField(s)) == r.uid) {
            // The target's old card is read here, so this loop has to run before the target is
            // overwritten.
            lineup[armyField(s)] = valueOf(lineup, target);
        }
    }
    lineup[target] = r.uid;
}

// Clears the item from every place first, so it is never worn twice. An item it displaces is not
// moved elsewhere.
void wear(json& lineup, const Request& r)
{
    for (int s = 1; s <= kSlots; ++s) {
        for (int p = 1; p <= kPositions; ++p) {
            if (valueOf(lineup, equipField(s, p)) == r.uid) {
                lineup[equipField(s, p)] = 0.0;
            }
        }
    }
    lineup[equipField(r.slot, r.position)] = r.uid;
}

WorldFrame record(const std::string& op, const json& lineup)
{
    ByteStream out;
    out.writeText(op);
    out.writeFlag(false);
    out.writeFlag(false);
    // The field table fixes the order and number of values, and places never set go out as 0.
    for (const auto& f : legacy::fields::kLineup) {
        if (f.kind == legacy::fields::Kind::String) {
            out.writeText(kLineup);
        } else {
            out.writeDouble(valueOf(lineup, std::string(f.name)));
        }
    }
    return WorldFrame{std::string(legacy::packet::armyInfoEvent), 0, out.bytes()};
}

} // namespace

std::optional<LegacyAnswer> answerLineupPacket(ServerContext& ctx, const WorldFrame& packet)
{
    const bool wearing = packet.name == legacy::packet::equipItemRequest;
    if (!wearing && packet.name != legacy::packet::setArmyRequest) {
        return std::nullopt;
    }
    LegacyAnswer answer;
    try {
        const Request r = readRequest(packet, wearing);
        ctx.state.editProgress(packet.number, [&](json& doc) {
            // An item id is checked only for its form, while a card must be among the role's
            // cards. Comparing with the floor also refuses NaN, which equals nothing.
            if (wearing ? (r.uid <= 0 || r.uid != std::floor(r.uid)) : !holdsCard(doc, r.uid)) {
                throw Refused{};
            }
            // The key is created as null on first use, and the check below turns that into an
            // empty object.
            json& lineup = doc[kState];
            if (!lineup.is_object()) {
                lineup = json::object();
            }
            if (wearing) {
                wear(lineup, r);
            } else {
                place(lineup, r);
            }
            answer.frames.push_back(record(wearing ? "equipItem" : "setArmy", lineup));
        });
    } catch (const Refused&) {
        answer = LegacyAnswer{kRefused, {WorldFrame{std::string(legacy::packet::armyInfoEvent), 1, {}}}};
    }
    return answer;
}

} // namespace devserver
