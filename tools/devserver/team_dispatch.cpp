#include "devserver/team_dispatch.h"

#include <exception>

#include "devserver/envelope.h"
#include "devserver/frame.h"

namespace devserver {
namespace {

constexpr int kHandled = 0;
constexpr int kNoHandler = 1;

// Applies a fixture; its failure reason, or nothing when it was applied.
std::optional<std::string> applyFixture(TeamConnection& conn, const GameMsg& msg, const nlohmann::json& doc)
{
    if (!doc.is_object()) {
        return "expected an object";
    }
    std::vector<std::pair<int, std::string>> replies;
    if (doc.contains("replies")) {
        if (!doc["replies"].is_array()) {
            return "replies: expected a list";
        }
        for (const auto& r : doc["replies"]) {
            if (!r.is_object() || !r.contains("type") || !r["type"].is_number_integer()) {
                return "replies: each needs a numeric type";
            }
            std::string content;
            if (r.contains("contentHex")) {
                if (!r["contentHex"].is_string()) {
                    return "replies: contentHex must be text";
                }
                auto bytes = fromHex(r["contentHex"].get<std::string>());
                if (!bytes) {
                    return "replies: contentHex: " + bytes.error();
                }
                content = std::move(bytes.value());
            }
            replies.emplace_back(r["type"].get<int>(), std::move(content));
        }
    }
    std::optional<int> forwardType;
    if (doc.contains("forwardType")) {
        if (!doc["forwardType"].is_number_integer()) {
            return "forwardType: expected a number";
        }
        forwardType = doc["forwardType"].get<int>();
    }
    for (const auto& [type, content] : replies) {
        conn.send(type, content);
    }
    if (forwardType) {
        conn.sendToRoom(*forwardType, msg.content());
    }
    return std::nullopt;
}

} // namespace

void dispatchTeamMessage(TeamConnection& conn, const GameMsg& msg, ServerContext& ctx)
{
    LogEntry e;
    e.timeMs = ctx.nowMs();
    e.server = "team";
    e.path = "frame";
    e.type = msg.type();
    e.body = msg.type() == ctx.options.teamLoginType ? "content=***" : "content=" + toHex(msg.content());

    if (auto handler = ctx.handlers.team(msg.type())) {
        try {
            (*handler)(conn, msg, ctx);
            e.code = kHandled;
        } catch (const std::exception& ex) {
            e.code = codes::kSystemError;
            e.body += " handler failed: " + std::string(ex.what());
        }
    } else {
        std::string file = "team/" + std::to_string(msg.type()) + ".json";
        if (!ctx.fixtures.exists(file)) {
            e.code = kNoHandler;
        } else {
            auto doc = ctx.fixtures.document(file);
            auto failed = doc ? applyFixture(conn, msg, *doc) : std::optional<std::string>(doc.error());
            if (failed) {
                e.code = codes::kSystemError;
                e.body += " fixture " + file + ": " + *failed;
            } else {
                e.code = kHandled;
            }
        }
    }
    ctx.log.add(std::move(e));
}

} // namespace devserver
