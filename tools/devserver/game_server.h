#pragma once
// The game server: "/ZUDudIzozev/api" with the form fields c, m, params and k (POST body, or the
// query of a GET). The login key is checked first; then a handler registered for (c, m) answers,
// else the fixture game/<c>.<m>.json, else an error envelope.

#include <string_view>

#include <nlohmann/json.hpp>

#include "devserver/context.h"
#include "devserver/http_common.h"

namespace devserver {

inline constexpr std::string_view kGameApiPath = "/ZUDudIzozev/api";

// The new player's road on the game server: the starter card, the nickname, the tutorial step
// and the player information of roles made by a role registration (player_ops.cpp).
void registerPlayerOperations(HandlerRegistry& handlers);
// The friend lists, requests and deletes over the role's own friends (friend_ops.cpp).
void registerFriendOperations(HandlerRegistry& handlers);
// The invitation lists, tier rewards, rebates and codes over the role's own invitation (invite_ops.cpp).
void registerInviteOperations(HandlerRegistry& handlers);
// The tasks, mails and boards over the role's own state (info_ops.cpp).
void registerInfoOperations(HandlerRegistry& handlers);
// The fixture answers whose figures the role pays or gets: the gift code, the stamina purchase,
// the recharge confirmation (paid_fixture_ops.cpp).
void registerPaidFixtureOperations(HandlerRegistry& handlers);

class GameServer {
public:
    explicit GameServer(ServerContext& ctx);

    Result<int> start(const std::string& host, int port);
    void stop() { runner_.stop(); }

    // The reply to one request text, serverTime not yet filled.
    static nlohmann::json answer(const Form& form, ServerContext& ctx);

private:
    void handle(const httplib::Request& req, httplib::Response& res);

    ServerContext& ctx_;
    HttpRunner runner_;
};

} // namespace devserver
