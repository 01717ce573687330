#include "devserver/game_server.h"

#include <optional>
#include <string_view>

#include "devserver/envelope.h"
#include "devserver/form.h"
#include "devserver/http_common.h"
#include "devserver/object_literal.h"
#include "devserver/player_ops.h"
#include "devserver/role_figures.h"

namespace devserver {
namespace {

using nlohmann::json;

// Fixture replies are written for any player; the reply filter on the client drops a reply whose
// player record names someone else, so the record is made to name the session's role.
// A fixture's `recentRisePower` of "now" is the server's clock, so that the client's stamina
// refresh waits its 300 s instead of asking again at once.
void stampRise(json& record, std::int64_t nowMs)
{
    if (record.is_object() && record.contains("recentRisePower") && record["recentRisePower"] == "now") {
        record["recentRisePower"] = nowMs;
    }
}

// The fate slots the role's level gives and the ones it bought, in its player records.
void reportFateSlots(const json& progress, json& result, std::optional<long long> fateLimit)
{
    const auto slots = progress.find("fateSlots");
    for (const char* name : {"playerInfo", "playerMiniInfo"}) {
        const auto record = result.find(name);
        if (record == result.end() || !record->is_object()) {
            continue;
        }
        const bool all = std::string_view(name) == "playerInfo";
        if (fateLimit && (all || record->contains("fateLimit"))) {
            (*record)["fateLimit"] = *fateLimit;
        }
        if (slots != progress.end() && slots->is_object() && slots->contains("fateBuyLimit") &&
            (all || record->contains("fateBuyLimit"))) {
            (*record)["fateBuyLimit"] = (*slots)["fateBuyLimit"];
        }
    }
}

// The player records report the role's own figures, whatever a fixture or an area's part said.
void personalise(json& env, const Session& session, std::int64_t nowMs, const json& progress, long long powerMax,
                 std::optional<long long> fateLimit)
{
    if (envelopeCode(env) != codes::kOk || !env.contains("result") || !env["result"].is_object()) {
        return;
    }
    auto& result = env["result"];
    reportRoleFigures(progress, result, powerMax);
    reportFateSlots(progress, result, fateLimit);
    if (result.contains("playerInfo") && result["playerInfo"].is_object()) {
        result["playerInfo"]["userId"] = session.userId;
        result["playerInfo"]["userId_Str"] = std::to_string(session.userId);
    }
    if (result.contains("playerMiniInfo") && result["playerMiniInfo"].is_object()) {
        result["playerMiniInfo"]["userId"] = std::to_string(session.userId);
    }
    for (const char* name : {"playerInfo", "playerMiniInfo"}) {
        if (result.contains(name)) {
            stampRise(result[name], nowMs);
        }
    }
}

// The seeded player's name in its fixture's record (empty without one).
json seededNickName(ServerContext& ctx)
{
    const std::string file = "game/Player.getInfo.json";
    if (!ctx.fixtures.exists(file)) {
        return "";
    }
    auto env = ctx.fixtures.envelope(file);
    if (!env || !env.value()["result"].is_object()) {
        return "";
    }
    return env.value()["result"].value("playerInfo", json::object()).value("nickName", json(""));
}

} // namespace

GameServer::GameServer(ServerContext& ctx) : ctx_(ctx)
{
    auto route = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    auto& s = runner_.server();
    s.Get(std::string(kGameApiPath), route);
    s.Post(std::string(kGameApiPath), route);
    answerUnknownPaths(s, ctx_, "game");
}

Result<int> GameServer::start(const std::string& host, int port)
{
    return runner_.start(host, port);
}

json GameServer::answer(const Form& form, ServerContext& ctx)
{
    GameRequest req;
    req.c = formValue(form, "c").value_or("");
    req.m = formValue(form, "m").value_or("");
    if (req.c.empty() || req.m.empty()) {
        return errorEnvelope(codes::kBadRequest, "a game request needs c and m");
    }
    auto key = formValue(form, "k");
    std::optional<Session> session;
    if (key && !key->empty()) {
        session = ctx.state.session(*key);
    }
    if (!session) {
        return refusalEnvelope(
            {codes::kSessionExpired, key && !key->empty() ? "unknown or expired login key" : "no login key (k)"});
    }
    req.session = *session;
    auto paramsText = formValue(form, "params");
    if (!paramsText || paramsText->empty()) {
        req.params = json::object();
    } else {
        auto params = parseObjectLiteral(*paramsText);
        if (!params) {
            return errorEnvelope(codes::kBadParams, "params: " + params.error());
        }
        req.params = std::move(params.value());
    }
    req.form = form;

    json env;
    if (auto handler = ctx.handlers.game(req.c, req.m)) {
        env = (*handler)(req, ctx);
    } else {
        std::string file = "game/" + req.c + "." + req.m + ".json";
        if (!isFixtureName(req.c) || !isFixtureName(req.m) || !ctx.fixtures.exists(file)) {
            return errorEnvelope(codes::kBadRequest, "unknown request " + req.c + "." + req.m);
        }
        auto fixture = ctx.fixtures.envelope(file);
        if (!fixture) {
            return errorEnvelope(codes::kSystemError, fixture.error());
        }
        env = std::move(fixture.value());
    }
    if (envelopeCode(env) == codes::kOk) {
        keepHighestPower(ctx, req.session.userId);
    }
    const json progress = ctx.state.progress(req.session.userId);
    const long long level = progress.value("level", 1LL);
    personalise(env, req.session, ctx.nowMs(), progress, powerMaxOf(ctx.gameTables(), level),
                fateLimitOf(ctx.gameTables(), level));
    // A player record taken from the seeded player's fixture (a battle's result, say) names the
    // role as it is called, not the seeded player.
    if (const auto role = ctx.state.role(req.session.userId); role && !role->nickName.empty()) {
        if (envelopeCode(env) == codes::kOk && env["result"].is_object()) {
            if (auto info = env["result"].find("playerInfo"); info != env["result"].end() && info->is_object()) {
                if (info->contains("nickName") && (*info)["nickName"] == seededNickName(ctx)) {
                    (*info)["nickName"] = role->nickName;
                }
            }
        }
    }
    return env;
}

void GameServer::handle(const httplib::Request& httpReq, httplib::Response& res)
{
    const Form form = parseForm(requestText(httpReq));
    LogEntry e;
    e.server = "game";
    e.path = std::string(kGameApiPath);
    e.c = formValue(form, "c").value_or("");
    e.m = formValue(form, "m").value_or("");
    respond(ctx_, httpReq, res, std::move(e), [&] { return answer(form, ctx_); });
}

} // namespace devserver
