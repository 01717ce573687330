/*
 * Answers one decoded team message and writes one log entry for it. A registered handler comes
 * first; without one, a JSON fixture found by type number or by name supplies the replies, and
 * with neither nothing is sent. Fixture replies are built in full before the first is sent, either
 * from raw hex or by filling a schema message from JSON. Failures travel back as text and end up
 * in the log entry, not in an answer to the client.
 */
#include "devserver/team_dispatch.h"

#include <exception>
#include <memory>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>

#include "devserver/envelope.h"
#include "devserver/frame.h"
#include "devserver/team_login.h"
#include "proto/team_msg.pb.h"

namespace devserver {
namespace {

constexpr int kHandled = 0;
constexpr int kNoHandler = 1;

// The serialised NAME_S2C_Msg written in the fixture as JSON (the schema's field names).
Result<std::string> serverMessage(const std::string& name, const nlohmann::json& content)
{
    // Any generated message of the schema would do here: it only leads to the pool that holds its
    // siblings. The generated factory below can build only types from that pool.
    const auto* pool = com::vekt::velin::network::proto::LoginGame_S2C_Msg::descriptor()->file()->pool();
    // "CreateTeam" becomes com.vekt.velin.network.proto.CreateTeam_S2C_Msg, so a fixture gives the
    // bare name without the suffix.
    const auto* cls = pool->FindMessageTypeByName("com.vekt.velin.network.proto." + name + "_S2C_Msg");
    if (cls == nullptr) {
        return Failure{"replies: the schema has no " + name + "_S2C_Msg"};
    }
    std::unique_ptr<google::protobuf::Message> msg(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(cls)->New());
    // Parsing is strict: a field the schema doesn't know fails the fixture instead of being
    // dropped.
    auto status = google::protobuf::util::JsonStringToMessage(content.dump(), msg.get());
    if (!status.ok()) {
        return Failure{"replies: " + name + ": " + std::string(status.message())};
    }
    std::string out;
    if (!msg->SerializeToString(&out)) {
        return Failure{"replies: " + name + ": a required field is missing"};
    }
    return out;
}

// One reply of a fixture: {"type": 10008, "contentHex": "08 01"} or
// {"name": "CreateTeam", "content": {"retCode": 1}}.
Result<std::pair<int, std::string>> fixtureReply(const nlohmann::json& r, const TeamTypes& types)
{
    if (!r.is_object()) {
        return Failure{"replies: each needs a numeric type or a name"};
    }
    // A name wins over a type when a reply has both; the numeric type and contentHex are then
    // ignored.
    if (r.contains("name")) {
        if (!r["name"].is_string()) {
            return Failure{"replies: name must be text"};
        }
        const std::string name = r["name"].get<std::string>();
        auto type = types.s2c(name);
        if (!type) {
            return Failure{"replies: the type table has no server-to-client " + name};
        }
        // Without "content" the message is built from an empty object, which works only if the
        // schema requires no field.
        auto content = serverMessage(name, r.contains("content") ? r["content"] : nlohmann::json::object());
        if (!content) {
            return Failure{content.error()};
        }
        return std::make_pair(*type, content.value());
    }
    // Only a JSON integer passes: 10008 is accepted, "10008" and 10008.5 are not.
    if (!r.contains("type") || !r["type"].is_number_integer()) {
        return Failure{"replies: each needs a numeric type or a name"};
    }
    std::string content;
    if (r.contains("contentHex")) {
        if (!r["contentHex"].is_string()) {
            return Failure{"replies: contentHex must be text"};
        }
        auto bytes = fromHex(r["contentHex"].get<std::string>());
        if (!bytes) {
            return Failure{"replies: contentHex: " + bytes.error()};
        }
        content = std::move(bytes.value());
    }
    return std::make_pair(r["type"].get<int>(), std::move(content));
}

// Applies a fixture; its failure reason, or nothing when it was applied.
std::optional<std::string> applyFixture(TeamConnection& conn, const GameMsg& msg, const nlohmann::json& doc,
                                        const TeamTypes& types)
{
    if (!doc.is_object()) {
        return "expected an object";
    }
    std::vector<std::pair<int, std::string>> replies;
    if (doc.contains("replies")) {
        if (!doc["replies"].is_array()) {
            return "replies: expected a list";
        }
        // Replies are collected before any goes out, so if the second of two is malformed, the
        // first isn't sent either.
        for (const auto& r : doc["replies"]) {
            auto reply = fixtureReply(r, types);
            if (!reply) {
                return reply.error();
            }
            replies.push_back(reply.value());
        }
    }
    // Checked before the send loop for the same reason: a bad forwardType must stop the whole
    // fixture.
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
        // The room gets the inbound content byte for byte under the new type, after the sender's
        // own replies.
        conn.sendToRoom(*forwardType, msg.content());
    }
    return std::nullopt;
}

// team/<type>.json, else team/<NAME>.json for the name of that client-to-server type.
std::optional<std::string> fixtureFor(const GameMsg& msg, ServerContext& ctx)
{
    std::string byNumber = "team/" + std::to_string(msg.type()) + ".json";
    // The numbered file is tried first and hides a named one for the same type.
    if (ctx.fixtures.exists(byNumber)) {
        return byNumber;
    }
    if (auto name = ctx.teamTypes.nameOfC2s(msg.type()); name && isFixtureName(*name)) {
        std::string byName = "team/" + *name + ".json";
        if (ctx.fixtures.exists(byName)) {
            return byName;
        }
    }
    return std::nullopt;
}

// The content as logged: never the login's, and nothing at all while the type table is missing
// (the login could not be told apart).
std::string loggedContent(const GameMsg& msg, const ServerContext& ctx)
{
    // The login type is looked up on every call, as its number comes from the type table rather
    // than a constant.
    const auto loginType = ctx.teamTypes.c2s(kTeamLoginName);
    if (!loginType || msg.type() == *loginType) {
        return "content=***";
    }
    return "content=" + toHex(msg.content());
}

} // namespace

void dispatchTeamMessage(TeamConnection& conn, const GameMsg& msg, ServerContext& ctx)
{
    LogEntry e;
    e.timeMs = ctx.nowMs();
    e.server = "team";
    e.path = "frame";
    e.type = msg.type();
    // Taken before dispatch, so that failure text below is appended to the content.
    e.body = loggedContent(msg, ctx);

    if (auto handler = ctx.handlers.team(msg.type())) {
        try {
            (*handler)(conn, msg, ctx);
            e.code = kHandled;
        } catch (const std::exception& ex) {
            e.code = codes::kSystemError;
            e.body += " handler failed: " + std::string(ex.what());
        }
    } else if (auto file = fixtureFor(msg, ctx)) {
        auto doc = ctx.fixtures.document(*file);
        // An unreadable document and a fixture that can't be applied end in the same optional:
        // text means failure, nullopt success.
        auto failed = doc ? applyFixture(conn, msg, *doc, ctx.teamTypes) : std::optional<std::string>(doc.error());
        if (failed) {
            e.code = codes::kSystemError;
            e.body += " fixture " + *file + ": " + *failed;
        } else {
            e.code = kHandled;
        }
    } else {
        e.code = kNoHandler;
    }
    ctx.log.add(std::move(e));
}

} // namespace devserver
