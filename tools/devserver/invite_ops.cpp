// The game server's invitation requests (controller Canal) over the role's own invitation state,
// seeded from game/invite_state.json: the lists, a tier's reward, the rebate and entering another
// player's code, each with its refusals.

#include <algorithm>

#include "devserver/envelope.h"
#include "devserver/game_server.h"
#include "devserver/seeded_section.h"

namespace devserver {
namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/invite_state.json";
// The game's own codes (the client's error texts); the rebate's has none, so it is the dev server's.
constexpr int kNoSuchCode = 4006;
constexpr int kOwnCode = 4007;
constexpr int kCodeEntered = 4008;
constexpr int kTierShort = 4009;
constexpr int kTierClaimed = 4010;
constexpr int kNoRebate = 3103;

json refuse(int code, const std::string& text, const std::string& reason)
{
    return {{"errorCode", code}, {"result", text}, {"message", reason}};
}

json lists(const json& s)
{
    json claimed = json::array();
    for (const auto& k : s["claimed"]) {
        claimed.push_back({{"rewardCode", k}});
    }
    return {{"playerInviteInfo", s["invited"]}, {"playerInviteRewardInfo", claimed}};
}

template <class F>
GameHandler withInvites(F body)
{
    return [body](const GameRequest& req, ServerContext& ctx) -> json {
        auto answer = inSeededSection(ctx, req.session.userId, "invite", kSeed, [&](json& s) { return body(req, s); });
        if (!answer) {
            return errorEnvelope(codes::kSystemError, std::string("the invitation seed ") + kSeed + " cannot be read");
        }
        return *answer;
    };
}

json getInviteInfo(const GameRequest&, json& s)
{
    return okEnvelope(lists(s));
}

// {code:k}: tier k (1 to 4) once it has enough invited players, once.
json inviteReward(const GameRequest& req, json& s)
{
    const auto it = req.params.find("code");
    if (it == req.params.end() || !it->is_number_integer() || it->get<std::int64_t>() < 1 ||
        it->get<std::int64_t>() > static_cast<std::int64_t>(s["tiers"].size())) {
        return refuse(codes::kBadParams, "参数错误", "code is no tier");
    }
    const auto k = it->get<std::int64_t>();
    auto& claimed = s["claimed"];
    if (std::find(claimed.begin(), claimed.end(), json(k)) != claimed.end()) {
        return refuse(kTierClaimed, "邀请奖励已领取", "tier already claimed");
    }
    if (static_cast<std::int64_t>(s["invited"].size()) <
        s["tiers"][static_cast<std::size_t>(k - 1)].get<std::int64_t>()) {
        return refuse(kTierShort, "邀请人数未达到要求", "too few invited players");
    }
    claimed.push_back(k);
    return okEnvelope(lists(s));
}

// The rebates waiting (state 1) become claimed (state 2).
json invitePay(const GameRequest&, json& s)
{
    double sum = 0;
    for (auto& p : s["invited"]) {
        if (p.value("firstPayState", 0) == 1) {
            sum += p.value("firstPay", 0.0);
        }
    }
    if (sum <= 0) {
        return refuse(kNoRebate, "没有可领取的返利", "no rebate waiting");
    }
    for (auto& p : s["invited"]) {
        if (p.value("firstPayState", 0) == 1) {
            p["firstPayState"] = 2;
        }
    }
    return okEnvelope(lists(s));
}

// {inviteCode:'...'}: another player's code, once per role.
json invite(const GameRequest& req, json& s)
{
    const auto it = req.params.find("inviteCode");
    if (it == req.params.end() || !it->is_string() || it->get<std::string>().empty()) {
        return refuse(codes::kBadParams, "请输入邀请码", "no inviteCode");
    }
    const auto code = it->get<std::string>();
    if (code == s.value("ownCode", "")) {
        return refuse(kOwnCode, "不能填写自己的邀请码", "own code");
    }
    if (!s["entered"].is_null()) {
        return refuse(kCodeEntered, "已填写过邀请码", "a code was entered before");
    }
    const auto& known = s["codes"];
    if (std::find(known.begin(), known.end(), json(code)) == known.end()) {
        return refuse(kNoSuchCode, "邀请码不存在", "no such code");
    }
    s["entered"] = code;
    return okEnvelope({{"rewardInfo", s.value("codeReward", json::array())}});
}

} // namespace

void registerInviteOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Canal", "getInviteInfo", withInvites(getInviteInfo));
    handlers.onGame("Canal", "inviteReward", withInvites(inviteReward));
    handlers.onGame("Canal", "invitePay", withInvites(invitePay));
    handlers.onGame("Canal", "invite", withInvites(invite));
}

} // namespace devserver
