/*
 * Binds packet names to handler names and handler names to functions, and joins the two only when
 * a packet is delivered, so bindings and definitions may be registered in either order. Sending
 * runs through one shared buffer: a sender clears it, writes its body and calls `worldSend`, with
 * no other sender in between.
 */
#include "legacy/net/packets.h"

#include "app/application.h"
#include "app/core_globals.h"
#include "app/error_hook.h"
#include "legacy/net/legacy_client.h"

namespace legacy {

void recvPacket(app::App& app, std::string_view packet, std::string_view handler)
{
    // Binding a packet name a second time replaces its earlier handler name.
    app.state<LegacyPackets>().recv[std::string(packet)] = std::string(handler);
}

void defineHandler(app::App& app, std::string_view name, PacketHandler handler)
{
    app.state<LegacyPackets>().handlers[std::string(name)] = std::move(handler);
}

bool deliverPacket(app::App& app, std::string_view packet, int result, std::string body)
{
    auto& p = app.state<LegacyPackets>();
    const auto bound = p.recv.find(packet);
    if (bound == p.recv.end()) {
        traceStop(app, "legacy packet " + std::string(packet) + ": no handler registered");
        return false;
    }
    const auto handler = p.handlers.find(bound->second);
    // An empty function counts as undefined, since calling it would throw
    // `std::bad_function_call`.
    if (handler == p.handlers.end() || !handler->second) {
        traceStop(app, "legacy packet " + std::string(packet) + ": handler " + bound->second + " is defined nowhere");
        return false;
    }
    // Copied: a handler may define handlers again.
    const PacketHandler fn = handler->second;
    host::net::ByteStream stream(std::move(body));
    return app::underErrorHook(app, [&] { fn(result, stream); });
}

void traceStop(app::App& app, std::string text)
{
    // The echo has to come before the move into `stops`, which gives the text away.
    app.debug().echo(text);
    if (auto* p = app.findState<LegacyPackets>()) {
        p->stops.push_back(std::move(text));
    }
}

bool refusedByWorld(app::App& app, std::string_view handler, int result)
{
    if (result == 0) {
        return false;
    }
    traceStop(app, std::string(handler) + ": the world refused the request (result " + std::to_string(result) + ")");
    return true;
}

host::net::ByteStream& clearedSendPacket(app::App& app)
{
    // This is the shared buffer itself, not a copy, so a second call wipes a body that has not
    // been sent yet.
    auto& packet = app.state<app::CoreGlobals>().SendPacket;
    packet.clear();
    return packet;
}

bool worldSend(app::App& app, std::string_view sender, std::string_view packet)
{
    LegacyPlayer* player = legacyPlayer(app, sender);
    if (player == nullptr) {
        return false;
    }
    if (!player->sendWorld(packet, app.state<app::CoreGlobals>().SendPacket)) {
        traceStop(app, std::string(sender) + ": the legacy world connection is down; nothing sent");
        return false;
    }
    return true;
}

} // namespace legacy
