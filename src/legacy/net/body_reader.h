#pragma once
// A strict reader of a legacy packet body for the hand-written readers of the guild, member and
// player modules: every read past the end raises a RecordError naming what was read, and every
// count is bounded by the bytes left (each entry needs at least `entryBytes` of them), so a
// count the body cannot hold ends the packet before anything is kept for it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/net/byte_stream.h"
#include "legacy/net/net_unit.h"
#include "legacy/net/packets.h"

namespace legacy {

class BodyReader {
public:
    explicit BodyReader(host::net::ByteStream& in) : in_(in) {}

    host::net::ByteStream& stream() { return in_; }
    std::int64_t int8(std::string_view what) { return *asInteger(readValue(in_, FieldType::Int8, what)); }
    std::int64_t int16(std::string_view what) { return *asInteger(readValue(in_, FieldType::Int16, what)); }
    std::int64_t int32(std::string_view what) { return *asInteger(readValue(in_, FieldType::Int32, what)); }
    double real64(std::string_view what) { return *asReal(readValue(in_, FieldType::Double, what)); }
    bool flag(std::string_view what) { return std::get<bool>(readValue(in_, FieldType::Flag, what)); }
    std::string text(std::string_view what) { return std::get<std::string>(readValue(in_, FieldType::String, what)); }

    // A count of `bits` (8 bits unsigned, or 32 signed); a negative count, or one whose entries cannot fit in the bytes
    // left, raises.
    std::size_t count(int bits, std::size_t entryBytes, std::string_view what)
    {
        std::int64_t n = 0;
        if (bits == 8) {
            const auto v = in_.readUInt(8);
            if (!v) {
                throw RecordError("readStream error, the packet ends inside " + std::string(what));
            }
            n = static_cast<std::int64_t>(*v);
        } else {
            n = int32(what);
        }
        if (n < 0 || (entryBytes > 0 && static_cast<std::uint64_t>(n) > in_.remaining() / entryBytes)) {
            throw RecordError(std::string(what) + ": a count of " + std::to_string(n) +
                              " is more than the packet holds");
        }
        return static_cast<std::size_t>(n);
    }

private:
    host::net::ByteStream& in_;
};

// One row of a module's packet table: the incoming packet, its handler's name and the handler,
// which reads the body.
struct BodyHandlerRow {
    std::string_view packet;
    std::string_view handler;
    void (*read)(app::App& app, BodyReader& in);
};

// Binds each row's packet to its handler (`RECV_PACKET`); a handler stops at an answer the world
// refused and reads the body of any other.
inline void registerBodyHandlers(app::App& app, std::span<const BodyHandlerRow> rows)
{
    for (const auto& row : rows) {
        recvPacket(app, row.packet, row.handler);
        app::App* a = &app;
        defineHandler(app, row.handler, [a, row](int result, host::net::ByteStream& in) {
            if (refusedByWorld(*a, row.handler, result)) {
                return;
            }
            BodyReader reader(in);
            row.read(*a, reader);
        });
    }
}

} // namespace legacy
