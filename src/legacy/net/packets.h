#pragma once
// The legacy packet registry (`RECV_PACKET`): incoming packet names bound to handler names at
// load, handlers defined by name, the handler resolved by name when a packet arrives. A handler
// gets the packet's result code and its body stream. A packet whose handler fails (a record
// error, a count the body cannot hold) fails alone: the error goes to the error hook and the next
// packet is handled as usual.
//
// The senders write their body into the core's shared `SendPacket` and hand it to the world-send
// of the client object's player (`worldSend`); without a client object they stop with a trace.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/net/byte_stream.h"

namespace app {
class App;
}

namespace legacy {

using PacketHandler = std::function<void(int result, host::net::ByteStream& stream)>;

struct LegacyPackets {
    std::map<std::string, std::string, std::less<>> recv;       // packet name -> handler name
    std::map<std::string, PacketHandler, std::less<>> handlers; // handler name -> handler
    std::vector<std::string> stops;                             // every trace of a stopped path
};

// `RECV_PACKET` (packet name, handler name).
void recvPacket(app::App& app, std::string_view packet, std::string_view handler);
void defineHandler(app::App& app, std::string_view name, PacketHandler handler);

// Hands an incoming packet to its handler. False when the packet has no handler (traced) or the
// handler failed (reported through the error hook).
bool deliverPacket(app::App& app, std::string_view packet, int result, std::string body);

// A path that stops where the Parts say it does (no client object, a name defined nowhere): a
// debug line, kept in `stops` for the tests.
void traceStop(app::App& app, std::string text);

// True (with a trace) for a packet the world answered with a non-zero result code: such an
// answer carries no body, and the handler stops.
bool refusedByWorld(app::App& app, std::string_view handler, int result);

// The shared send packet, cleared for the next body.
host::net::ByteStream& clearedSendPacket(app::App& app);
// Sends the shared send packet under `packet` through the client object's player; false (and a
// trace naming `sender`) when there is none.
bool worldSend(app::App& app, std::string_view sender, std::string_view packet);

} // namespace legacy
