/*
 * Builds the reply envelopes and reads their code back. A refusal is answered with the player's
 * text from codeText where the code has one, and the server time is filled in as a separate step
 * on the finished envelope.
 */
#include "devserver/envelope.h"

#include <charconv>

namespace devserver {

nlohmann::json okEnvelope(nlohmann::json result)
{
    return {{"errorCode", codes::kOk}, {"result", std::move(result)}};
}

nlohmann::json errorEnvelope(int code, const std::string& text)
{
    return {{"errorCode", code}, {"result", text}};
}

nlohmann::json refusalEnvelope(const Refusal& refusal)
{
    std::string text = codeText(refusal.code);
    // A code without a text, such as kBadParams, puts the developer's reason in `result` as well,
    // so that field is not left empty by a missing text.
    return {{"errorCode", refusal.code}, {"result", text.empty() ? refusal.reason : text}, {"message", refusal.reason}};
}

std::string codeText(int code)
{
    switch (code) {
    case codes::kUnknownUser:
        return "用户不存在";
    case codes::kWrongPassword:
        return "登录密码错误";
    case codes::kPlatformCheck:
        return "登录平台验证错误";
    case codes::kAreaNotOpen:
        return "服务器未开启";
    case codes::kBadRequest:
        return "请求错误，请再试一次";
    case codes::kSystemError:
        return "系统错误";
    case codes::kSessionExpired:
        return "会话已过期";
    default:
        return {};
    }
}

int envelopeCode(const nlohmann::json& envelope)
{
    if (!envelope.is_object() || !envelope.contains("errorCode")) {
        return -1;
    }
    const auto& c = envelope["errorCode"];
    if (c.is_number_integer()) {
        return c.get<int>();
    }
    if (c.is_string()) {
        const auto& s = c.get_ref<const std::string&>();
        int v = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text must be the number: "23" gives 23, while "23x" and an empty text fall
        // through to -1.
        if (ec == std::errc() && p == s.data() + s.size()) {
            return v;
        }
    }
    return -1;
}

void fillServerTime(nlohmann::json& envelope, std::int64_t nowMs)
{
    if (envelope.is_object() && !envelope.contains("serverTime")) {
        envelope["serverTime"] = nowMs;
    }
}

} // namespace devserver
