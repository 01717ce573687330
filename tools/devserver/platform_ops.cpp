// The platform server's own operations. Field names are those the client reads: the login
// replies carry the role records in `result`, the area list in `serverInfo` and, for channel
// logins, `platform`; the role login's `result` is the login key.

#include <charconv>

#include "devserver/envelope.h"
#include "devserver/platform_server.h"
#include "devserver/team_rooms.h"

namespace devserver {
namespace {

using nlohmann::json;

// Succeeds only when the whole text is one decimal int. Absent or empty text gives nullopt, and
// callers choose their own fallback: loginPlatform takes 2, checkArea refuses, quickJoin takes
// room 0.
std::optional<int> toInt(const std::optional<std::string>& text)
{
    if (!text || text->empty()) {
        return std::nullopt;
    }
    int v = 0;
    auto [p, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    // from_chars stops at the first character it cannot use, so the end pointer must be compared
    // too: "12x" parses 12 but stops before the x and is refused. A number too large for int sets
    // ec, and a leading space or plus sign fails as well.
    if (ec != std::errc() || p != text->data() + text->size()) {
        return std::nullopt;
    }
    return v;
}

json roleRecords(const std::vector<Role>& roles)
{
    // Starting from an explicit array makes an account without roles answer [] rather than null.
    json list = json::array();
    for (const auto& r : roles) {
        list.push_back(r.toRecord());
    }
    return list;
}

json loginPlatform(const PlatformRequest& req, ServerContext& ctx)
{
    // The area list is read before any login call, so an unreadable list refuses the request
    // before ctx.state is asked for a login.
    auto areas = areaList(ctx);
    if (!areas) {
        return errorEnvelope(codes::kSystemError, areas.error());
    }
    // The presence of a name field picks the path: with it an account login by name and pass,
    // without it a channel login by pType and p1. Only the channel reply carries `platform`.
    auto name = formValue(req.form, "name");
    if (name) {
        auto roles = ctx.state.loginPlatform(*name, formValue(req.form, "pass").value_or(""));
        if (!roles) {
            return refusalEnvelope(roles.failure());
        }
        json env = okEnvelope(roleRecords(*roles));
        env["serverInfo"] = *areas;
        return env;
    }
    int pType = toInt(formValue(req.form, "pType")).value_or(2);
    auto login = ctx.state.loginChannel(pType, formValue(req.form, "p1").value_or(""));
    if (!login) {
        return refusalEnvelope(login.failure());
    }
    json env = okEnvelope(roleRecords(login->roles));
    env["serverInfo"] = *areas;
    env["platform"] = {{"username", login->username}, {"userid", login->userid}, {"accessToken", login->accessToken}};
    return env;
}

// The area named by serverId must be listed and open (state below 3).
std::optional<Refusal> checkArea(const ServerContext& ctx, std::optional<int> serverId)
{
    if (!serverId) {
        return Refusal{codes::kAreaNotOpen, "role login without a numeric serverId"};
    }
    auto areas = areaList(ctx);
    if (!areas) {
        return Refusal{codes::kSystemError, areas.error()};
    }
    for (const auto& a : *areas) {
        // The get<int> relies on areaList, which has already refused any list holding an entry
        // without an integer areaId.
        if (a["areaId"].get<int>() == *serverId) {
            // Only an integer state of 3 or more closes an area, so 2 is open and 3 is closed. A
            // state of another type passes as open.
            if (a["areaState"].is_number_integer() && a["areaState"].get<int>() >= 3) {
                return Refusal{codes::kAreaNotOpen, "area " + std::to_string(*serverId) + " is closed"};
            }
            return std::nullopt;
        }
    }
    return Refusal{codes::kAreaNotOpen, "no area " + std::to_string(*serverId)};
}

json roleLogin(const PlatformRequest& req, ServerContext& ctx, bool registering)
{
    // The area is checked before name and pass are looked at, so registering on a closed or
    // unlisted area never reaches registerRole.
    auto serverId = toInt(formValue(req.form, "serverId"));
    if (auto refused = checkArea(ctx, serverId)) {
        return refusalEnvelope(*refused);
    }
    std::string name = formValue(req.form, "name").value_or("");
    std::string pass = formValue(req.form, "pass").value_or("");
    auto session =
        registering ? ctx.state.registerRole(name, pass, *serverId) : ctx.state.loginRole(name, pass, *serverId);
    if (!session) {
        return refusalEnvelope(session.failure());
    }
    // The result is the bare key, not an object. The client sends it back as the form field `k`,
    // which keySession looks up.
    return okEnvelope(session->key);
}

// A missing key, an empty key and a key without a session all end as nullopt, so callers answer
// expired() for each of them.
std::optional<Session> keySession(const PlatformRequest& req, ServerContext& ctx)
{
    auto key = formValue(req.form, "k");
    if (!key || key->empty()) {
        return std::nullopt;
    }
    return ctx.state.session(*key);
}

json expired()
{
    return refusalEnvelope({codes::kSessionExpired, "missing or unknown login key"});
}

json mostIdleServer(const PlatformRequest& req, ServerContext& ctx)
{
    if (!keySession(req, ctx)) {
        return expired();
    }
    // The port is loaded at each request rather than kept from registration, so the reply follows
    // the value teamPort holds now.
    return okEnvelope({{"host", ctx.options.host}, {"port", ctx.teamPort.load()}});
}

// A waiting room of the asked mission on the team server, or teamId 0, which makes the client
// create a room on that server.
json quickJoin(const PlatformRequest& req, ServerContext& ctx)
{
    if (!keySession(req, ctx)) {
        return expired();
    }
    const auto mission = toInt(formValue(req.form, "instanceId"));
    // A missing or non-numeric instanceId is no error here: it gives room 0, the same answer as
    // when no room is waiting.
    const int room = mission ? waitingRoom(ctx, *mission) : 0;
    return okEnvelope({{"host", ctx.options.host}, {"port", ctx.teamPort.load()}, {"teamId", room}});
}

// Any receipt counts as paid (verdict 0); an empty one fails (verdict 1).
json receiptCheck(const PlatformRequest& req, ServerContext&)
{
    auto receipt = formValue(req.form, "receipt");
    // The verdict travels in `result` as a bare number, and the envelope itself is an ok one in
    // both cases.
    return okEnvelope(receipt && !receipt->empty() ? 0 : 1);
}

} // namespace

void registerPlatformOperations(HandlerRegistry& handlers)
{
    // An empty op matches requests that send no op field, since PlatformServer::handle turns an
    // absent op into "".
    handlers.onPlatform("AsPayCallBack", "", receiptCheck);
    handlers.onPlatform("getMostIdleServer", "", mostIdleServer);
    handlers.onPlatform("index", "loginPlatform", loginPlatform);
    handlers.onPlatform("index", "loginPlayer",
                        [](const PlatformRequest& r, ServerContext& c) { return roleLogin(r, c, false); });
    handlers.onPlatform("index", "registerPlayer",
                        [](const PlatformRequest& r, ServerContext& c) { return roleLogin(r, c, true); });
    handlers.onPlatform("quikJoin", "", quickJoin);
}

} // namespace devserver
