// The legacy world peer's answers to the packets of the client's never-loaded legacy modules
// (other players' line-ups, guilds, guild members, elite maps), from the fixtures under legacy/.

#include <algorithm>
#include <set>
#include <span>
#include <string>

#include "devserver/legacy_world.h"
#include "host/net/byte_stream.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/record_fields.h"

namespace devserver {

namespace {

using json = nlohmann::json;
using host::net::ByteStream;
using legacy::WorldFrame;
namespace fields = legacy::fields;

constexpr const char* kParty = "legacy/party.json";
constexpr const char* kPlayers = "legacy/players.json";
constexpr const char* kEliteMaps = "legacy/eliteMaps.json";
constexpr int kRefused = 1;

// Thrown by the readers and answer functions here and caught in answerLegacyModulePacket, which
// turns it into the refusal frame.
struct Refused {};

// Reads a request field by field and throws Refused as soon as one is cut short, so callers need
// no checks of their own. They call end after the last field to refuse trailing bytes.
class Body {
public:
    explicit Body(const std::string& bytes) : in_(bytes) {}
    std::int32_t int32()
    {
        const auto v = in_.readInt32();
        if (!v) {
            throw Refused{};
        }
        return *v;
    }
    // Count of a list of 32-bit ids. It is held against the bytes left before anything is read:
    // with 11 bytes left, a count of 3 is refused because only two ids fit.
    std::size_t count8()
    {
        const auto v = in_.readUInt(8);
        if (!v || *v > in_.remaining() / 4) {
            throw Refused{};
        }
        return static_cast<std::size_t>(*v);
    }
    std::string text()
    {
        auto v = in_.readText();
        if (!v) {
            throw Refused{};
        }
        return std::move(*v);
    }
    void end() const
    {
        if (in_.remaining() != 0) {
            throw Refused{};
        }
    }

private:
    ByteStream in_;
};

// Gives an empty array when the document cannot be had, is not an object, or holds something else
// under the key, so callers can loop without checking. The result is a copy and must be kept in a
// local if a pointer into it is to be used later.
json list(ServerContext& ctx, const char* file, const char* key)
{
    auto doc = ctx.fixtures.document(file);
    if (!doc || !doc.value().is_object()) {
        return json::array();
    }
    const json v = doc.value().value(key, json::array());
    return v.is_array() ? v : json::array();
}

// A value that is absent or of the wrong kind is written as zero or empty text instead of being
// left out, since the fields carry no names and a gap would shift all that follow.
void writeField(ByteStream& out, const fields::Field& f, const json& record)
{
    const json v = record.value(std::string(f.name), json());
    switch (f.kind) {
    case fields::Kind::Int8:
        out.writeInt8(static_cast<std::int8_t>(v.is_number() ? v.get<long long>() : 0));
        break;
    case fields::Kind::Int32:
        out.writeInt32(static_cast<std::int32_t>(v.is_number() ? v.get<long long>() : 0));
        break;
    case fields::Kind::Double:
        out.writeDouble(v.is_number() ? v.get<double>() : 0.0);
        break;
    case fields::Kind::String:
        out.writeText(v.is_string() ? v.get<std::string>() : std::string());
        break;
    }
}

// A full multi-unit record of `record` by the class's fields.
void writeRecord(ByteStream& out, std::span<const fields::Field> cls, const std::string& op, const json& record)
{
    out.writeText(op);
    // The first flag set would make this a delete record, as answerPlayerList writes for a player
    // it does not know.
    out.writeFlag(false);
    out.writeFlag(false);
    for (const auto& f : cls) {
        writeField(out, f, record);
    }
}

// Points at the first match inside arr, so arr has to outlive the use of the pointer. Some callers
// pass the temporary from list, and those only compare the result with null.
const json* byId(const json& arr, const char* key, long long id)
{
    for (const auto& e : arr) {
        if (e.is_object() && e.value(key, 0LL) == id) {
            return &e;
        }
    }
    return nullptr;
}

// Result 0 marks an answered request; the refusal frame is built separately with result 1.
WorldFrame reply(std::string_view name, const ByteStream& out)
{
    return WorldFrame{std::string(name), 0, out.bytes()};
}

// Each branch reads its whole body and calls end before it adds a frame, so a malformed request
// never leaves a partial answer. The names handled here have to match the set in
// answerLegacyModulePacket; a name without a branch would return no frames and no refusal.
LegacyAnswer answerParty(ServerContext& ctx, const WorldFrame& packet)
{
    LegacyAnswer a;
    Body body(packet.body);
    const json guilds = list(ctx, kParty, "guilds");
    ByteStream out;
    if (packet.name == "download all party") {
        // The number must be present but does not affect the answer.
        body.int32();
        body.end();
        out.writeInt32(static_cast<std::int32_t>(guilds.size()));
        for (const auto& g : guilds) {
            writeRecord(out, fields::kPartyBase, "list", g);
        }
        a.frames.push_back(reply("QueryAllPartyData", out));
    } else if (packet.name == "see the party") {
        const json* g = byId(guilds, "PId", body.int32());
        body.end();
        if (g == nullptr) {
            throw Refused{};
        }
        writeRecord(out, fields::kPartyBase, "see", *g);
        a.frames.push_back(reply("QueryPartyData", out));
    } else if (packet.name == "i want join the party") {
        const json* g = byId(guilds, "PId", body.int32());
        body.end();
        // Joining an unknown guild is an ordinary answer, not a refusal: 0 followed by a 1. A
        // known guild gets a single 1, and nothing is recorded about the join.
        out.writeInt32(g != nullptr ? 1 : 0);
        if (g == nullptr) {
            out.writeInt32(1);
        }
        a.frames.push_back(reply("HandleJoinParty OK", out));
    } else if (packet.name == "download party user") {
        const long long party = body.int32();
        body.int32(); // the client's counter
        body.end();
        if (byId(guilds, "PId", party) == nullptr) {
            throw Refused{};
        }
        // Collected first because the count goes out ahead of the members, and only those of the
        // asked guild count.
        std::vector<json> members;
        for (const auto& m : list(ctx, kParty, "members")) {
            if (m.is_object() && m.value("PId", 0LL) == party) {
                members.push_back(m);
            }
        }
        out.writeInt32(static_cast<std::int32_t>(members.size()));
        for (const auto& m : members) {
            // The id stands before the record, and the values after it are written one by one
            // because they follow the record instead of being part of it.
            out.writeInt32(static_cast<std::int32_t>(m.value("UId", 0LL)));
            writeRecord(out, fields::kPartyMember, "member", m);
            out.writeText(m.value("playerName", std::string()));
            out.writeInt32(static_cast<std::int32_t>(m.value("fighting", 0LL)));
            out.writeInt32(static_cast<std::int32_t>(m.value("ranking", 0LL)));
            out.writeInt32(static_cast<std::int32_t>(m.value("lv", 0LL)));
            out.writeFlag(m.value("isFriend", false));
        }
        a.frames.push_back(reply("QueryPartyMember", out));
    } else if (packet.name == "query apply party") {
        body.end();
        const json requests = list(ctx, kParty, "requests");
        out.writeInt32(static_cast<std::int32_t>(requests.size()));
        for (const auto& r : requests) {
            out.writeInt32(static_cast<std::int32_t>(r.value("pId", 0LL)));
            out.writeText(r.value("playerName", std::string()));
            // The order of this list is the order on the wire, and it differs from that of the
            // player search below, which puts the face image before the name.
            for (const char* f : {"fighting", "ranking", "faceImage", "lv"}) {
                out.writeInt32(static_cast<std::int32_t>(r.value(f, 0LL)));
            }
        }
        a.frames.push_back(reply("query apply party resp", out));
    } else if (packet.name == "Query Player for Party") {
        const std::string name = body.text();
        body.int32();
        body.end();
        std::vector<json> found;
        for (const auto& p : list(ctx, kParty, "search")) {
            // Matches any part of the name, with case counting; an empty search text matches every
            // entry that is an object.
            if (p.is_object() && p.value("playerName", std::string()).find(name) != std::string::npos) {
                found.push_back(p);
            }
        }
        out.writeInt32(static_cast<std::int32_t>(found.size()));
        for (const auto& p : found) {
            out.writeInt32(static_cast<std::int32_t>(p.value("pId", 0LL)));
            out.writeInt32(static_cast<std::int32_t>(p.value("faceImage", 0LL)));
            out.writeText(p.value("playerName", std::string()));
            for (const char* f : {"lv", "fighting", "ranking"}) {
                out.writeInt32(static_cast<std::int32_t>(p.value(f, 0LL)));
            }
        }
        a.frames.push_back(reply("Query Player for Party resp", out));
    }
    return a;
}

// Answers with one entry per id asked for, in the order asked and with repeats kept, so the count
// written first is the number of ids and not the number of players found.
LegacyAnswer answerPlayerList(ServerContext& ctx, const WorldFrame& packet)
{
    Body body(packet.body);
    const std::size_t count = body.count8();
    std::vector<long long> ids;
    for (std::size_t i = 0; i < count; ++i) {
        ids.push_back(body.int32());
    }
    body.end();
    const json players = list(ctx, kPlayers, "players");
    ByteStream out;
    out.writeUInt(ids.size(), 8);
    // Each entry starts with its id, then a line-up record, then the cards that line-up names.
    for (const long long id : ids) {
        out.writeInt32(static_cast<std::int32_t>(id));
        const json* p = byId(players, "playerId", id);
        if (p == nullptr) {
            // An unknown player: a delete record of its line-up, and so no cards.
            out.writeText("query");
            out.writeFlag(true);
            out.writeText("default");
            continue;
        }
        const json army = p->value("army", json::object());
        writeRecord(out, fields::kArmy, "query", army);
        const json cards = p->value("cards", json::array());
        for (int slot = 1; slot <= 5; ++slot) {
            const double uid = army.value("army" + std::to_string(slot), 0.0);
            // Nothing is written for an empty slot and no card count is sent, so the number of
            // card records equals the number of filled slots in the line-up record before them.
            if (uid <= 0) {
                continue;
            }
            const auto card =
                std::find_if(cards.begin(), cards.end(), [&](const json& c) { return c.value("UId", 0.0) == uid; });
            // A card the line-up names but the player's list lacks still gets a record, with data
            // id 0, level 1 and no experience; skipping it would break the match between filled
            // slots and card records.
            json held = card != cards.end() ? *card : json{{"UId", uid}};
            out.writeText("query");
            out.writeFlag(false);
            out.writeFlag(false);
            out.writeDouble(uid);
            out.writeInt32(static_cast<std::int32_t>(held.value("DataId", 0LL)));
            out.writeInt8(static_cast<std::int8_t>(held.value("Level", 1LL)));
            out.writeInt32(static_cast<std::int32_t>(held.value("Exp", 0LL)));
            out.writeInt8(static_cast<std::int8_t>(held.value("IsLocked", 0LL)));
        }
    }
    LegacyAnswer a;
    a.frames.push_back(reply(app::C_W_QUERY_PLAYERLIST_INFO_RESP, out));
    return a;
}

// The support list: the players of `support`, each entry as the client's support-player reader
// takes it. The team event and the act entry are read and logged; they have no answer.
LegacyAnswer answerTeam(ServerContext& ctx, const WorldFrame& packet)
{
    Body body(packet.body);
    LegacyAnswer a;
    if (packet.name == "team list request") {
        body.end();
        const json support = list(ctx, kPlayers, "support");
        ByteStream out;
        // The count has 8 bits, so it is capped at 255 and the loop stops at the same figure. With
        // 300 players, 255 is written and 255 entries follow.
        out.writeUInt(std::min<std::size_t>(support.size(), 255), 8);
        for (std::size_t i = 0; i < support.size() && i < 255; ++i) {
            const json& p = support[i];
            out.writeInt32(static_cast<std::int32_t>(p.value("playerId", 0LL)));
            out.writeText(p.value("playerName", std::string()));
            out.writeInt16(static_cast<std::int16_t>(p.value("Level", 0LL)));
            out.writeInt32(static_cast<std::int32_t>(p.value("FaceImage", 0LL)));
            out.writeInt32(static_cast<std::int32_t>(p.value("CaptainDataId", 0LL)));
            out.writeInt8(static_cast<std::int8_t>(p.value("CaptainLevel", 0LL)));
            out.writeFlag(p.value("friend", false));
        }
        a.frames.push_back(reply("team list resp", out));
    } else if (packet.name == "team event request") {
        // Read from a stream of its own because the kind is an unsigned 8-bit value, which Body
        // has no reader for.
        ByteStream in(packet.body);
        const auto kind = in.readUInt(8);
        const auto id = in.readInt32();
        // Kind 1 must name a player of the support list, while kind 5 is accepted with any id.
        // Other kinds are refused.
        if (!kind || !id || in.remaining() != 0 || (*kind != 1 && *kind != 5) ||
            (*kind == 1 && byId(list(ctx, kPlayers, "support"), "playerId", *id) == nullptr)) {
            throw Refused{};
        }
    } else {
        // This branch takes whatever else the team set lets through, at present "enter map
        // request". The returned answer has no frames, which differs from a refusal.
        body.int32();
        body.end();
    }
    return a;
}

// The earlier stage map's gift claim: a stage of 1 to 63 (the two 32-bit gift masks) is granted
// and named in the answer; the peer keeps no record of claims.
LegacyAnswer answerStagePrize(const WorldFrame& packet)
{
    ByteStream in(packet.body);
    const auto stage = in.readInt16();
    // The test for a missing value comes first, because the comparisons after it read the value.
    if (!stage || *stage < 1 || *stage > 63 || in.remaining() != 0) {
        throw Refused{};
    }
    ByteStream out;
    out.writeInt16(*stage);
    LegacyAnswer a;
    a.frames.push_back(reply(legacy::packet::claimStagePrizeResp, out));
    return a;
}

// The earlier victory settlement's record of the act won: a mission code above 0 is taken as the
// furthest act reached and named in the answer; the peer keeps no record of it.
LegacyAnswer answerRecordMap(const WorldFrame& packet)
{
    ByteStream in(packet.body);
    const auto mapId = in.readInt32();
    if (!mapId || *mapId < 1 || in.remaining() != 0) {
        throw Refused{};
    }
    ByteStream out;
    out.writeInt32(*mapId);
    LegacyAnswer a;
    a.frames.push_back(reply(legacy::packet::recordMapResp, out));
    return a;
}

// The formation array: the fixture's eight ids with the asked one levelled or advanced.
LegacyAnswer answerZhenFa(ServerContext& ctx, const WorldFrame& packet)
{
    ByteStream in(packet.body);
    const auto index = in.readInt8();
    auto doc = ctx.fixtures.document(kPlayers);
    // A fixture that cannot be read becomes an empty array here, and the size check below then
    // refuses the request.
    const json ids = doc && doc.value().is_object() ? doc.value().value("zhenFa", json::array()) : json::array();
    if (!index || *index < 1 || *index > 8 || in.remaining() != 0 || !ids.is_array() || ids.size() != 8) {
        throw Refused{};
    }
    ByteStream out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        std::int64_t id = ids[i].is_number_integer() ? ids[i].get<std::int64_t>() : 0;
        if (static_cast<int>(i) + 1 == *index) {
            // The last two digits act as the level and the rest as the grade: levelling turns 203
            // into 204, advancing turns it into 301. The change exists only in this answer, so the
            // next request starts from the fixture's ids again.
            id = packet.name == legacy::packet::zhenFaAdvanceRequest ? (id / 100 + 1) * 100 + 1 : id + 1;
        }
        out.writeInt32(static_cast<std::int32_t>(id));
    }
    LegacyAnswer a;
    a.frames.push_back(reply(legacy::packet::zhenFaInfoResp, out));
    return a;
}

// A social show record: id, name, level, online flag, card data id and level, two strengths.
void writeShowRecord(ByteStream& out, const json& p)
{
    out.writeInt32(static_cast<std::int32_t>(p.value("playerId", 0LL)));
    out.writeText(p.value("playerName", std::string()));
    out.writeInt16(static_cast<std::int16_t>(p.value("Level", 0LL)));
    out.writeFlag(p.value("online", false));
    out.writeInt32(static_cast<std::int32_t>(p.value("cardDataId", 0LL)));
    out.writeInt8(static_cast<std::int8_t>(p.value("cardLevel", 0LL)));
    out.writeInt32(static_cast<std::int32_t>(p.value("TotalCP", 0LL)));
    out.writeInt32(static_cast<std::int32_t>(p.value("CaptainCP", 0LL)));
}

// The earlier add-friend screen: the answer to a pending request (refused for a player who sent
// none) and the search by id (kind 1) or name (kind 0) over the fixture's friends and requests.
LegacyAnswer answerFriendSearch(ServerContext& ctx, const WorldFrame& packet)
{
    ByteStream in(packet.body);
    LegacyAnswer a;
    ByteStream out;
    if (packet.name == "social apply request") {
        const auto id = in.readInt32();
        const auto accept = in.readFlag();
        // The id must be among the pending requests. The request stays in the fixture after it is
        // answered, so the same answer can be given again.
        if (!id || !accept || in.remaining() != 0 ||
            byId(list(ctx, kPlayers, "requests"), "playerId", *id) == nullptr) {
            throw Refused{};
        }
        out.writeInt32(*id);
        out.writeFlag(*accept);
        a.frames.push_back(reply("social apply resp", out));
        return a;
    }
    const auto kind = in.readUInt(8);
    // At most one of the two is set, according to the kind. An unknown kind or a short body leaves
    // both empty, which the check below refuses.
    std::optional<std::int32_t> id;
    std::optional<std::string> name;
    if (kind && *kind == 1) {
        id = in.readInt32();
    } else if (kind && *kind == 0) {
        name = in.readText();
    }
    if ((!id && !name) || in.remaining() != 0) {
        throw Refused{};
    }
    // Holds a copy, because the list each round goes through is a temporary that is gone when its
    // loop ends. The first match is kept, so a player in both lists is taken from the friends.
    std::optional<json> found;
    for (const char* key : {"friends", "requests"}) {
        for (const json& p : list(ctx, kPlayers, key)) {
            if (!found && p.is_object() &&
                (id ? p.value("playerId", 0LL) == *id : p.value("playerName", std::string()) == *name)) {
                found = p;
            }
        }
    }
    // The kind has a value here, since neither id nor name can be set without it. The search is
    // echoed back ahead of the result.
    out.writeUInt(*kind, 8);
    if (id) {
        out.writeInt32(*id);
    } else {
        out.writeText(*name);
    }
    // Finding nobody is a normal answer: the flag is false and no show record follows.
    out.writeFlag(found.has_value());
    if (found) {
        writeShowRecord(out, *found);
    }
    a.frames.push_back(reply("social search resp", out));
    return a;
}

// The earlier friend list's social store: friends (kind 1) and pending requests (kind 2) from the
// fixture. A delete of a player the kind does not hold is refused.
LegacyAnswer answerSocial(ServerContext& ctx, const WorldFrame& packet)
{
    ByteStream in(packet.body);
    LegacyAnswer a;
    // Kinds other than 1 and 2 look under the key "none", so a delete with such a kind is refused
    // unless the fixture has a list of that name.
    auto players = [&](std::uint64_t kind) {
        return list(ctx, kPlayers, kind == 1 ? "friends" : kind == 2 ? "requests" : "none");
    };
    if (packet.name == "social list request") {
        const auto kind = in.readUInt(8);
        if (!kind || in.remaining() != 0 || (*kind != 1 && *kind != 2)) {
            throw Refused{};
        }
        const json held = players(*kind);
        ByteStream out;
        out.writeUInt(*kind, 8);
        // Capped like the support list, so that the 8-bit count and the entries written agree.
        out.writeUInt(std::min<std::size_t>(held.size(), 255), 8);
        for (std::size_t i = 0; i < held.size() && i < 255; ++i) {
            writeShowRecord(out, held[i]);
        }
        a.frames.push_back(reply("social list resp", out));
        return a;
    }
    // The delete body has the id first and the kind second. The player is looked up and echoed
    // back but not removed, so a later list request still shows the entry.
    const auto id = in.readInt32();
    const auto kind = in.readUInt(8);
    if (!id || !kind || in.remaining() != 0 || byId(players(*kind), "playerId", *id) == nullptr) {
        throw Refused{};
    }
    ByteStream out;
    out.writeInt32(*id);
    out.writeUInt(*kind, 8);
    a.frames.push_back(reply("social delete resp", out));
    return a;
}

// The earlier formation screen: a swap of two positions (1 to 6, distinct) of "default" gets an
// empty answer; a way point (8 bits) is read and has none.
LegacyAnswer answerFormation(const WorldFrame& packet)
{
    ByteStream in(packet.body);
    LegacyAnswer a;
    if (packet.name == legacy::packet::arrivedWayPointRequest) {
        // The value itself is not examined; only the length of the body matters.
        if (!in.readInt8() || in.remaining() != 0) {
            throw Refused{};
        }
        return a;
    }
    const auto army = in.readText();
    const auto first = in.readInt8();
    const auto second = in.readInt8();
    // An absent value fails the test as well, so both positions are known to exist when they are
    // compared with each other below.
    auto inSix = [](const std::optional<std::int8_t>& v) { return v && *v >= 1 && *v <= 6; };
    if (!army || *army != "default" || !inSix(first) || !inSix(second) || *first == *second || in.remaining() != 0) {
        throw Refused{};
    }
    // The frame's name and its result of 0 are the whole answer, and the new order is not kept.
    a.frames.push_back(reply(legacy::packet::setArmyPosResp, ByteStream{}));
    return a;
}

// Gives the name a refusal goes out under, the same as that of the successful answer. Null leaves
// the choice to the caller, which appends " resp" to the request's name: "query apply party"
// becomes "query apply party resp". The names returned through data() must end in a zero byte,
// because the caller builds a string from the bare pointer.
const char* refusalName(const std::string& packet)
{
    if (packet == "see the party") {
        return "QueryPartyData";
    }
    if (packet == "download party user") {
        return "QueryPartyMember";
    }
    if (packet == app::C_W_QUERY_PLAYERLIST_INFO) {
        return app::C_W_QUERY_PLAYERLIST_INFO_RESP.data();
    }
    if (packet == "team list request") {
        return "team list resp";
    }
    if (packet == legacy::packet::claimStagePrizeRequest) {
        return legacy::packet::claimStagePrizeResp.data();
    }
    if (packet == legacy::packet::recordMapRequest) {
        return legacy::packet::recordMapResp.data();
    }
    if (packet == legacy::packet::zhenFaLevelUpRequest || packet == legacy::packet::zhenFaAdvanceRequest) {
        return legacy::packet::zhenFaInfoResp.data();
    }
    if (packet == "social list request") {
        return "social list resp";
    }
    if (packet == "social delete request") {
        return "social delete resp";
    }
    if (packet == "social apply request") {
        return "social apply resp";
    }
    if (packet == "social search request") {
        return "social search resp";
    }
    if (packet == legacy::packet::setArmyPosRequest) {
        return legacy::packet::setArmyPosResp.data();
    }
    return nullptr;
}

} // namespace

// Picks the answering function by packet name. Nothing is returned for a name that belongs to none
// of them, whereas an accepted packet without a reply returns an answer with no frames.
std::optional<LegacyAnswer> answerLegacyModulePacket(ServerContext& ctx, const WorldFrame& packet)
{
    // Inside this function the name hides the fixture path kParty declared above.
    static const std::set<std::string_view> kParty{"download all party",    "see the party",
                                                   "i want join the party", "download party user",
                                                   "query apply party",     "Query Player for Party"};
    // answerTeam treats every name but the first two as an act entry, so a name added here needs a
    // branch there too.
    static const std::set<std::string_view> kTeam{"team list request", "team event request", "enter map request"};
    try {
        if (packet.name == app::C_W_QUERY_PLAYERLIST_INFO) {
            return answerPlayerList(ctx, packet);
        }
        if (kParty.contains(packet.name)) {
            return answerParty(ctx, packet);
        }
        if (kTeam.contains(packet.name)) {
            return answerTeam(ctx, packet);
        }
        if (packet.name == legacy::packet::claimStagePrizeRequest) {
            return answerStagePrize(packet);
        }
        if (packet.name == legacy::packet::recordMapRequest) {
            return answerRecordMap(packet);
        }
        // Both requests share one body form and one answer; answerZhenFa looks at the name again
        // to choose between them.
        if (packet.name == legacy::packet::zhenFaLevelUpRequest ||
            packet.name == legacy::packet::zhenFaAdvanceRequest) {
            return answerZhenFa(ctx, packet);
        }
        if (packet.name == "social list request" || packet.name == "social delete request") {
            return answerSocial(ctx, packet);
        }
        if (packet.name == "social apply request" || packet.name == "social search request") {
            return answerFriendSearch(ctx, packet);
        }
        if (packet.name == legacy::packet::setArmyPosRequest || packet.name == legacy::packet::arrivedWayPointRequest) {
            return answerFormation(packet);
        }
    } catch (const Refused&) {
        // Built from scratch, so a frame prepared before the refusal is not sent. The result of 1
        // and the empty body are the same for every packet handled here.
        LegacyAnswer a{kRefused, {}};
        a.frames.push_back(
            WorldFrame{refusalName(packet.name) != nullptr ? refusalName(packet.name) : packet.name + " resp", 1, {}});
        return a;
    }
    return std::nullopt;
}

// Gives one record frame for each map and then a frame naming them all. The closing list has no
// count: each id follows a true flag and a false flag ends it, so two maps give "list", true, id,
// true, id, false. Without maps only that list frame is returned.
std::vector<WorldFrame> eliteMapFrames(ServerContext& ctx)
{
    std::vector<WorldFrame> out;
    ByteStream names;
    names.writeText("list");
    for (const auto& m : list(ctx, kEliteMaps, "eliteMaps")) {
        // A new stream for each map, since each record travels in a frame of its own while names
        // gathers ids across the whole loop.
        ByteStream rec;
        writeRecord(rec, fields::kEliteMap, "init", m);
        out.push_back(reply(app::W_C_ELITEMAP_INFO_EVENT, rec));
        names.writeFlag(true);
        names.writeInt32(static_cast<std::int32_t>(m.value("UId", 0LL)));
    }
    names.writeFlag(false);
    out.push_back(reply(app::W_C_ELITEMAP_UNIT_LIST, names));
    return out;
}

} // namespace devserver
