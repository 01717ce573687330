/*
 * Keeps the handlers in three maps, keyed by request, by platform operation and by message type,
 * behind one mutex. Registering assigns into a map, and looking up hands back a copy, so a handler
 * runs after the lock is released and may itself use the registry.
 */
#include "devserver/handlers.h"

namespace devserver {
namespace {

// Returns the handler by value: a reference into the map could change under a caller once the lock
// is gone.
template <class Map, class Key>
auto lookup(const Map& map, const Key& key) -> std::optional<typename Map::mapped_type>
{
    auto it = map.find(key);
    if (it == map.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace

void HandlerRegistry::onGame(const std::string& c, const std::string& m, GameHandler handler)
{
    std::lock_guard lock(mutex_);
    game_[{c, m}] = std::move(handler);
}

void HandlerRegistry::onPlatform(const std::string& path, const std::string& op, PlatformHandler handler)
{
    std::lock_guard lock(mutex_);
    platform_[{path, op}] = std::move(handler);
}

void HandlerRegistry::onTeam(int type, TeamHandler handler)
{
    std::lock_guard lock(mutex_);
    team_[type] = std::move(handler);
}

std::optional<GameHandler> HandlerRegistry::game(const std::string& c, const std::string& m) const
{
    std::lock_guard lock(mutex_);
    return lookup(game_, std::make_pair(c, m));
}

std::optional<PlatformHandler> HandlerRegistry::platform(const std::string& path, const std::string& op) const
{
    std::lock_guard lock(mutex_);
    return lookup(platform_, std::make_pair(path, op));
}

std::optional<TeamHandler> HandlerRegistry::team(int type) const
{
    std::lock_guard lock(mutex_);
    return lookup(team_, type);
}

TeamHandler teamEcho()
{
    return [](TeamConnection& conn, const GameMsg& msg, ServerContext&) { conn.send(msg.type(), msg.content()); };
}

TeamHandler teamForward(int s2cType)
{
    // s2cType is captured by value because the handler outlives this call. The count sendToRoom
    // returns is dropped, so an empty room goes unnoticed.
    return [s2cType](TeamConnection& conn, const GameMsg& msg, ServerContext&) {
        conn.sendToRoom(s2cType, msg.content());
    };
}

} // namespace devserver
