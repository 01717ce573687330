#include "devserver/team_login.h"

#include <google/protobuf/unknown_field_set.h>

#include "devserver/context.h"

namespace devserver {
namespace {

using google::protobuf::UnknownField;
using google::protobuf::UnknownFieldSet;

constexpr int kSessionKeyField = 1;
constexpr int kRetCodeField = 1;
constexpr int kInTeamField = 2;

} // namespace

std::string encodeLoginRequest(const std::string& sessionKey)
{
    UnknownFieldSet fields;
    fields.AddLengthDelimited(kSessionKeyField, sessionKey);
    std::string out;
    fields.SerializeToString(&out);
    return out;
}

Result<std::string> decodeLoginRequest(const std::string& content)
{
    UnknownFieldSet fields;
    if (!fields.ParseFromString(content)) {
        return Failure{"LoginGame: content is not a protobuf message"};
    }
    for (int i = 0; i < fields.field_count(); ++i) {
        const UnknownField& f = fields.field(i);
        if (f.number() == kSessionKeyField && f.type() == UnknownField::TYPE_LENGTH_DELIMITED) {
            return f.length_delimited();
        }
    }
    return Failure{"LoginGame: no sessionKey"};
}

std::string encodeLoginReply(const LoginReply& reply)
{
    UnknownFieldSet fields;
    fields.AddVarint(kRetCodeField, static_cast<std::uint64_t>(static_cast<std::int64_t>(reply.retCode)));
    fields.AddVarint(kInTeamField, reply.inTeam ? 1 : 0);
    std::string out;
    fields.SerializeToString(&out);
    return out;
}

Result<LoginReply> decodeLoginReply(const std::string& content)
{
    UnknownFieldSet fields;
    if (!fields.ParseFromString(content)) {
        return Failure{"LoginGame reply: content is not a protobuf message"};
    }
    LoginReply reply;
    bool haveCode = false;
    for (int i = 0; i < fields.field_count(); ++i) {
        const UnknownField& f = fields.field(i);
        if (f.type() != UnknownField::TYPE_VARINT) {
            continue;
        }
        if (f.number() == kRetCodeField) {
            reply.retCode = static_cast<int>(static_cast<std::int64_t>(f.varint()));
            haveCode = true;
        } else if (f.number() == kInTeamField) {
            reply.inTeam = f.varint() != 0;
        }
    }
    if (!haveCode) {
        return Failure{"LoginGame reply: no retCode"};
    }
    return reply;
}

TeamHandler teamLogin(int replyType)
{
    return [replyType](TeamConnection& conn, const GameMsg& msg, ServerContext& ctx) {
        LoginReply reply;
        auto key = decodeLoginRequest(msg.content());
        if (key) {
            if (auto session = ctx.state.session(*key)) {
                conn.setUserId(session->userId);
                reply.retCode = 1;
            }
        }
        conn.send(replyType, encodeLoginReply(reply));
    };
}

} // namespace devserver
