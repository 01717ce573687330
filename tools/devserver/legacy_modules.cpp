// The legacy world peer's answers to the packets of the client's never-loaded legacy modules
// (other players' line-ups), from the fixtures under legacy/.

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

constexpr const char* kPlayers = "legacy/players.json";
constexpr int kRefused = 1;

struct Refused {};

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

json list(ServerContext& ctx, const char* file, const char* key)
{
    auto doc = ctx.fixtures.document(file);
    if (!doc || !doc.value().is_object()) {
        return json::array();
    }
    const json v = doc.value().value(key, json::array());
    return v.is_array() ? v : json::array();
}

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
    out.writeFlag(false);
    out.writeFlag(false);
    for (const auto& f : cls) {
        writeField(out, f, record);
    }
}

const json* byId(const json& arr, const char* key, long long id)
{
    for (const auto& e : arr) {
        if (e.is_object() && e.value(key, 0LL) == id) {
            return &e;
        }
    }
    return nullptr;
}

WorldFrame reply(std::string_view name, const ByteStream& out)
{
    return WorldFrame{std::string(name), 0, out.bytes()};
}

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
            if (uid <= 0) {
                continue;
            }
            const auto card =
                std::find_if(cards.begin(), cards.end(), [&](const json& c) { return c.value("UId", 0.0) == uid; });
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

const char* refusalName(const std::string& packet)
{
    if (packet == app::C_W_QUERY_PLAYERLIST_INFO) {
        return app::C_W_QUERY_PLAYERLIST_INFO_RESP.data();
    }
    return nullptr;
}

} // namespace

std::optional<LegacyAnswer> answerLegacyModulePacket(ServerContext& ctx, const WorldFrame& packet)
{
    try {
        if (packet.name == app::C_W_QUERY_PLAYERLIST_INFO) {
            return answerPlayerList(ctx, packet);
        }
    } catch (const Refused&) {
        LegacyAnswer a{kRefused, {}};
        a.frames.push_back(
            WorldFrame{refusalName(packet.name) != nullptr ? refusalName(packet.name) : packet.name + " resp", 1, {}});
        return a;
    }
    return std::nullopt;
}

} // namespace devserver
