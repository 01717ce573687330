#include "devserver/activity_ops.h"

#include <algorithm>
#include <string>

#include "devserver/context.h"
#include "devserver/envelope.h"
#include "devserver/seeded_progress.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/activity_state.json";
constexpr const char* kPromptFixture = "game/Player.getPrompt.json";
constexpr int kNotClaimable = 4005; // "already claimed" or not reached
constexpr int kUnreadable = codes::kSystemError;

long long whole(const json& object, const char* key)
{
    return object.is_object() && object.contains(key) && object[key].is_number() ? object.value(key, 0LL) : 0;
}

// One tier list: its reply field, the role's figure it is measured by, its tiers and the claimed.
struct TierList {
    const char* field;   // the reply's list of claimed tiers
    const char* figure;  // "level" or "cumulative"
    const char* tiers;   // the seed's tiers: [{id, need, packs}]
    const char* claimed; // the seed's claimed ids
    const char* activity;
};
constexpr TierList kLevel{"canalLvlUpBonusInfo", "level", "levelTiers", "levelClaimed", "QX0009"};
constexpr TierList kLogin{"canalTLoginBonusInfo", "cumulative", "loginTiers", "loginClaimed", "QX0007"};

json& listIn(json& s, const char* key)
{
    if (!s[key].is_array()) {
        s[key] = json::array();
    }
    return s[key];
}

bool isClaimed(json& s, const TierList& list, long long id)
{
    const auto& claimed = listIn(s, list.claimed);
    return std::find(claimed.begin(), claimed.end(), json(id)) != claimed.end();
}

json claimedRecords(json& s, const TierList& list)
{
    json records = json::array();
    for (const auto& id : listIn(s, list.claimed)) {
        records.push_back({{"activityId", id}});
    }
    return records;
}

// Whether some tier is reached and not claimed yet.
bool claimable(json& s, const TierList& list)
{
    const long long figure = whole(s, list.figure);
    for (const auto& tier : listIn(s, list.tiers)) {
        if (whole(tier, "need") <= figure && !isClaimed(s, list, whole(tier, "id"))) {
            return true;
        }
    }
    return false;
}

SeededBody infoOf(const TierList& list)
{
    return [&list](const GameRequest&, ServerContext&, json& s) {
        return okEnvelope({{list.field, claimedRecords(s, list)}});
    };
}

// {activityId:'k'}: tier k once the role reached it, once.
SeededBody claimOf(const TierList& list)
{
    return [&list](const GameRequest& req, ServerContext&, json& s) {
        const auto id = wholeParam(req.params, "activityId");
        if (!id) {
            return errorEnvelope(codes::kBadParams, "activityId: a whole number is needed");
        }
        const auto& tiers = listIn(s, list.tiers);
        const auto tier =
            std::find_if(tiers.begin(), tiers.end(), [&id](const json& t) { return whole(t, "id") == *id; });
        if (tier == tiers.end()) {
            return errorEnvelope(codes::kBadParams, "no tier " + std::to_string(*id));
        }
        if (isClaimed(s, list, *id)) {
            return errorEnvelope(kNotClaimable, "tier " + std::to_string(*id) + " already claimed");
        }
        if (whole(*tier, "need") > whole(s, list.figure)) {
            return errorEnvelope(kNotClaimable, "tier " + std::to_string(*id) + " is not reached");
        }
        json packs = json::array();
        for (const auto& pack : tier->value("packs", json::array())) {
            packs.push_back({{"id", pack}});
        }
        listIn(s, list.claimed).push_back(*id);
        return okEnvelope({{list.field, claimedRecords(s, list)}, {"playerPackBonusInfo", packs}});
    };
}

// The growth fund: bought once by a VIP 4 role for 1500 gold, then each payout once its level is
// reached. The record's `code` lists the claimed payouts as the game writes them ("3,7").
constexpr long long kFundVip = 4;
constexpr long long kFundPrice = 1500;
constexpr int kNotEnoughGold = 2007;
constexpr int kVipTooLow = 2008;
constexpr int kFundNotBought = 4011;

json fundRecord(json& s)
{
    std::string code;
    for (const auto& id : listIn(s, "fundClaimed")) {
        code += (code.empty() ? "" : ",") + std::to_string(id.get<long long>());
    }
    return {{"flag", s.value("fundBought", false)}, {"code", code}};
}

json purse(json& s)
{
    return {{"gold", whole(s, "gold")}, {"vipLevel", whole(s, "vipLevel")}};
}

json getFundInfo(const GameRequest&, ServerContext&, json& s)
{
    return okEnvelope({{"canalActivityFundInfo", fundRecord(s)}, {"playerMiniInfo", purse(s)}});
}

json buyFund(const GameRequest&, ServerContext&, json& s)
{
    if (s.value("fundBought", false)) {
        return errorEnvelope(kNotClaimable, "the fund is bought already");
    }
    if (whole(s, "vipLevel") < kFundVip) {
        return errorEnvelope(kVipTooLow, "the fund needs VIP level 4");
    }
    if (whole(s, "gold") < kFundPrice) {
        return errorEnvelope(kNotEnoughGold, "the fund costs 1500 gold");
    }
    s["gold"] = whole(s, "gold") - kFundPrice;
    s["fundBought"] = true;
    return okEnvelope({{"canalActivityFundInfo", fundRecord(s)}, {"playerMiniInfo", purse(s)}});
}

// {configId:k}: payout k once the fund is bought and its level reached, once.
json getFundBonus(const GameRequest& req, ServerContext&, json& s)
{
    const auto id = wholeParam(req.params, "configId");
    if (!id) {
        return errorEnvelope(codes::kBadParams, "configId: a whole number is needed");
    }
    if (!s.value("fundBought", false)) {
        return errorEnvelope(kFundNotBought, "the fund is not bought");
    }
    const auto& payouts = listIn(s, "fundPayouts");
    const auto payout =
        std::find_if(payouts.begin(), payouts.end(), [&id](const json& p) { return whole(p, "id") == *id; });
    if (payout == payouts.end()) {
        return errorEnvelope(codes::kBadParams, "no payout " + std::to_string(*id));
    }
    auto& claimed = listIn(s, "fundClaimed");
    if (std::find(claimed.begin(), claimed.end(), json(*id)) != claimed.end()) {
        return errorEnvelope(kNotClaimable, "payout " + std::to_string(*id) + " already claimed");
    }
    if (whole(*payout, "lvl") > whole(s, "level")) {
        return errorEnvelope(kNotClaimable, "payout " + std::to_string(*id) + " is not reached");
    }
    s["gold"] = whole(s, "gold") + whole(*payout, "gold");
    claimed.push_back(*id);
    return okEnvelope({{"canalActivityFundInfo", fundRecord(s)}, {"playerMiniInfo", purse(s)}});
}

bool fundClaimable(json& s)
{
    if (!s.value("fundBought", false)) {
        return false;
    }
    const auto& claimed = listIn(s, "fundClaimed");
    for (const auto& p : listIn(s, "fundPayouts")) {
        if (whole(p, "lvl") <= whole(s, "level") &&
            std::find(claimed.begin(), claimed.end(), json(whole(p, "id"))) == claimed.end()) {
            return true;
        }
    }
    return false;
}

// The month card: the days left and whether today's reward was taken. Only a paid order gives
// days: the dev server takes every order it placed as paid (the client's purchase stand-in always
// pays), so an order of the month card's row (code 0: its code in the shipped table is text) adds
// 30 days when the card's record is next asked for. No request of the page sets the days.
constexpr long long kMonthOrderCode = 0;
constexpr long long kMonthDays = 30;
constexpr int kNoMonthCard = 4012;
constexpr const char* kPayOrderFixture = "game/Canal.payOrder.json";

json payOrder(const GameRequest& req, ServerContext& ctx, json& s)
{
    auto fixture = ctx.fixtures.document(kPayOrderFixture);
    if (!fixture) {
        return errorEnvelope(kUnreadable, std::string("the order fixture ") + kPayOrderFixture + " cannot be read");
    }
    if (wholeParam(req.params, "code") == kMonthOrderCode) {
        s["monthOrders"] = whole(s, "monthOrders") + 1;
    }
    return *fixture;
}

json pickMonthTicket(const GameRequest&, ServerContext&, json& s)
{
    if (whole(s, "monthLeftDays") <= 0) {
        return errorEnvelope(kNoMonthCard, "no month card");
    }
    if (s.value("monthPicked", false)) {
        return errorEnvelope(kNotClaimable, "today's month card reward is taken");
    }
    s["monthPicked"] = true;
    return okEnvelope({{"playerMiniInfo", purse(s)}});
}

json getMonthTicketInfo(const GameRequest&, ServerContext&, json& s)
{
    if (whole(s, "monthOrders") > 0) {
        s["monthLeftDays"] = whole(s, "monthLeftDays") + kMonthDays * whole(s, "monthOrders");
        s["monthOrders"] = 0;
    }
    return okEnvelope({{"canalActivityMonthTicketInfo",
                        {{"leftDays", whole(s, "monthLeftDays")},
                         {"todayPicked", s.value("monthPicked", false)},
                         {"bonusId", whole(s, "monthBonusId")}}},
                       {"playerMiniInfo", purse(s)}});
}

// The series login: one claim a calendar day of the server's zone (UTC+8); each claim counts a
// day and grants the pack of the tier of that count, if any.
constexpr long long kZoneMs = 8LL * 3600 * 1000;
constexpr long long kDayMs = 86'400'000;

bool sameServerDay(long long aMs, long long bMs)
{
    return (aMs + kZoneMs) / kDayMs == (bMs + kZoneMs) / kDayMs;
}

json seriesRecord(json& s)
{
    return {{"sum", whole(s, "seriesSum")}, {"commitTime", whole(s, "seriesCommit")}};
}

json sLoginBonusInfo(const GameRequest&, ServerContext&, json& s)
{
    return okEnvelope({{"canalSloginBonusInfo", seriesRecord(s)}});
}

json sLoginBonus(const GameRequest&, ServerContext& ctx, json& s)
{
    const long long now = ctx.nowMs();
    if (whole(s, "seriesCommit") > 0 && sameServerDay(whole(s, "seriesCommit"), now)) {
        return errorEnvelope(kNotClaimable, "the series login was claimed today");
    }
    s["seriesSum"] = whole(s, "seriesSum") + 1;
    s["seriesCommit"] = now;
    json packs = json::array();
    for (const auto& tier : listIn(s, "seriesTiers")) {
        if (whole(tier, "days") == whole(s, "seriesSum")) {
            for (const auto& pack : tier.value("packs", json::array())) {
                packs.push_back({{"id", pack}});
            }
        }
    }
    return okEnvelope({{"canalSloginBonusInfo", seriesRecord(s)}, {"playerPackBonusInfo", packs}});
}

json getPrompt(const GameRequest& req, ServerContext& ctx, json& s)
{
    const auto rank = req.params.find("rank");
    static const std::string kLetters = "abcde";
    if (rank == req.params.end() || !rank->is_string() || rank->get<std::string>().size() != 1 ||
        kLetters.find(rank->get<std::string>()) == std::string::npos) {
        return errorEnvelope(codes::kBadParams, "rank: a line-up letter a to e is needed");
    }
    auto fixture = ctx.fixtures.document(kPromptFixture);
    if (!fixture || !fixture->contains("result")) {
        return errorEnvelope(kUnreadable, std::string("the prompt fixture ") + kPromptFixture + " cannot be read");
    }
    json prompts = (*fixture)["result"].value("playerPromptInfo", json::object());
    for (const TierList* list : {&kLevel, &kLogin}) {
        // The client counts any value but false as a dot: a flag without a claim is left out.
        if (claimable(s, *list)) {
            prompts[list->activity] = 1;
        } else {
            prompts.erase(list->activity);
        }
    }
    if (whole(s, "monthLeftDays") > 0 && !s.value("monthPicked", false)) {
        prompts["QX0013"] = 1;
    } else {
        prompts.erase("QX0013");
    }
    if (fundClaimable(s)) {
        prompts["QX0012"] = 1;
    } else {
        prompts.erase("QX0012");
    }
    return okEnvelope({{"playerPromptInfo", prompts}});
}

} // namespace

void registerActivityOperations(HandlerRegistry& handlers)
{
    const std::string key = "activities";
    handlers.onGame("Canal", "lvlBonusInfo", withSeededProgress(key, kSeed, infoOf(kLevel)));
    handlers.onGame("Canal", "lvlBonus", withSeededProgress(key, kSeed, claimOf(kLevel)));
    handlers.onGame("Canal", "tLoginBonusInfo", withSeededProgress(key, kSeed, infoOf(kLogin)));
    handlers.onGame("Canal", "tLoginBonus", withSeededProgress(key, kSeed, claimOf(kLogin)));
    handlers.onGame("Canal", "sLoginBonusInfo", withSeededProgress(key, kSeed, sLoginBonusInfo));
    handlers.onGame("Canal", "sLoginBonus", withSeededProgress(key, kSeed, sLoginBonus));
    handlers.onGame("Canal", "getFundInfo", withSeededProgress(key, kSeed, getFundInfo));
    handlers.onGame("Canal", "buyFund", withSeededProgress(key, kSeed, buyFund));
    handlers.onGame("Canal", "getFundBonus", withSeededProgress(key, kSeed, getFundBonus));
    handlers.onGame("Canal", "getMonthTicketInfo", withSeededProgress(key, kSeed, getMonthTicketInfo));
    handlers.onGame("Canal", "pickMonthTicket", withSeededProgress(key, kSeed, pickMonthTicket));
    handlers.onGame("Canal", "payOrder", withSeededProgress(key, kSeed, payOrder));
    handlers.onGame("Player", "getPrompt", withSeededProgress(key, kSeed, getPrompt));
}

} // namespace devserver
