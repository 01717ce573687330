#include "devserver/activity_ops.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <string>

#include "devserver/context.h"
#include "devserver/envelope.h"
#include "devserver/held_cards.h"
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
constexpr int kGuidedClaimStep = 6;
constexpr long long kGuidedClaimCard = 4015801;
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

// The mammon reel: levels invested in one after another, each for its price in gold from the
// role's purse, each returning an amount drawn between its shown bounds (a fixed draw here, so
// the road is repeatable). `mammonNext` is the next level, 0 once every level is used.
json mammonLevel(json& s, long long id)
{
    for (const auto& level : listIn(s, "mammonLevels")) {
        if (whole(level, "id") == id) {
            return level;
        }
    }
    return nullptr;
}

json getMammonInfo(const GameRequest&, ServerContext&, json& s)
{
    return okEnvelope({{"canalMammonInfo", whole(s, "mammonNext")}, {"playerMiniInfo", purse(s)}});
}

// {activityId:'k'}: level k, the next one, once the purse holds its price.
json mammon(const GameRequest& req, ServerContext&, json& s)
{
    const auto id = wholeParam(req.params, "activityId");
    if (!id) {
        return errorEnvelope(codes::kBadParams, "activityId: a whole number is needed");
    }
    if (whole(s, "mammonNext") == 0) {
        return errorEnvelope(kNotClaimable, "every mammon level is used");
    }
    if (*id != whole(s, "mammonNext")) {
        return errorEnvelope(codes::kBadParams, "level " + std::to_string(*id) + " is not the next level");
    }
    const json level = mammonLevel(s, *id);
    if (level.is_null()) {
        return errorEnvelope(codes::kBadParams, "no mammon level " + std::to_string(*id));
    }
    const long long price = whole(level, "invest");
    if (whole(s, "gold") < price) {
        return errorEnvelope(kNotEnoughGold, "the level costs " + std::to_string(price) + " gold");
    }
    const long long low = whole(level, "low");
    const long long span = std::max(1LL, whole(level, "top") - low + 1);
    const long long won = low + (*id * 37) % span;
    s["gold"] = whole(s, "gold") - price + won;
    const json next = mammonLevel(s, *id + 1);
    s["mammonNext"] = next.is_null() ? 0 : *id + 1;
    return okEnvelope(
        {{"canalMammonInfo", whole(s, "mammonNext")}, {"canalMammonResultInfo", won}, {"playerMiniInfo", purse(s)}});
}

// Total recharge: each tier's state by the gold recharged in total (1 reached, 2 claimed); a tier
// below its amount has no record.
json chargeStates(json& s)
{
    json states = json::array();
    const auto& claimed = listIn(s, "chargeClaimed");
    for (const auto& tier : listIn(s, "chargeTiers")) {
        const long long id = whole(tier, "id");
        if (std::find(claimed.begin(), claimed.end(), json(id)) != claimed.end()) {
            states.push_back({{"id", id}, {"state", 2}});
        } else if (whole(tier, "need") <= whole(s, "totalGold")) {
            states.push_back({{"id", id}, {"state", 1}});
        }
    }
    return states;
}

bool chargeClaimable(json& s)
{
    const auto states = chargeStates(s);
    return std::any_of(states.begin(), states.end(), [](const json& st) { return whole(st, "state") == 1; });
}

json sumChargeInfo(const GameRequest&, ServerContext&, json& s)
{
    return okEnvelope({{"canalSumChargeInfo", chargeStates(s)}});
}

// {activityId:k}: tier k once reached, once.
json sumChargeBonus(const GameRequest& req, ServerContext&, json& s)
{
    const auto id = wholeParam(req.params, "activityId");
    if (!id) {
        return errorEnvelope(codes::kBadParams, "activityId: a whole number is needed");
    }
    const auto& tiers = listIn(s, "chargeTiers");
    const auto tier = std::find_if(tiers.begin(), tiers.end(), [&id](const json& t) { return whole(t, "id") == *id; });
    if (tier == tiers.end()) {
        return errorEnvelope(codes::kBadParams, "no recharge tier " + std::to_string(*id));
    }
    auto& claimed = listIn(s, "chargeClaimed");
    if (std::find(claimed.begin(), claimed.end(), json(*id)) != claimed.end()) {
        return errorEnvelope(kNotClaimable, "recharge tier " + std::to_string(*id) + " already claimed");
    }
    if (whole(*tier, "need") > whole(s, "totalGold")) {
        return errorEnvelope(kNotClaimable, "recharge tier " + std::to_string(*id) + " is not reached");
    }
    json packs = json::array();
    for (const auto& pack : tier->value("packs", json::array())) {
        packs.push_back({{"id", pack}});
    }
    claimed.push_back(*id);
    return okEnvelope({{"canalSumChargeInfo", chargeStates(s)}, {"playerPackBonusInfo", packs}});
}

// Free gold: claimable once in each window (11:00 to 13:00 and 17:00 to 19:00 of the server's
// zone, UTC+8) of a server day; `freeGoldTaken` keeps the window last claimed (day × 2 + window).
constexpr long long kHourMs = 3'600'000;

std::optional<long long> freeGoldWindow(long long nowMs)
{
    const long long local = nowMs + kZoneMs;
    const long long hour = (local % kDayMs + kDayMs) % kDayMs / kHourMs;
    const long long day = local / kDayMs;
    if (hour >= 11 && hour < 13) {
        return day * 2;
    }
    if (hour >= 17 && hour < 19) {
        return day * 2 + 1;
    }
    return std::nullopt;
}

bool freeGoldOpen(json& s, long long nowMs)
{
    const auto window = freeGoldWindow(nowMs);
    return window && (!s.contains("freeGoldTaken") || whole(s, "freeGoldTaken") != *window);
}

json broadGoldInfo(const GameRequest&, ServerContext& ctx, json& s)
{
    return okEnvelope({{"canalBroadGoldInfo", freeGoldOpen(s, ctx.nowMs())}});
}

json broadGold(const GameRequest&, ServerContext& ctx, json& s)
{
    const long long now = ctx.nowMs();
    if (!freeGoldOpen(s, now)) {
        return errorEnvelope(kNotClaimable, "no free gold to take now");
    }
    s["freeGoldTaken"] = *freeGoldWindow(now);
    s["gold"] = whole(s, "gold") + whole(s, "freeGold");
    return okEnvelope({{"canalBroadGoldInfo", false}, {"playerMiniInfo", purse(s)}});
}

// Money fortune: draw k of the `Draw_gold` rows the role's VIP level allows, each for its price in
// gold, giving the money of the row's formula at the role's level. `drawNext` is the next draw,
// 0 once the VIP level's draws are used.
json drawRow(json& s, long long id)
{
    for (const auto& row : listIn(s, "drawRows")) {
        if (whole(row, "id") == id) {
            return row;
        }
    }
    return nullptr;
}

long long drawAllowance(json& s)
{
    long long allowance = 0;
    for (const auto& row : listIn(s, "drawRows")) {
        if (whole(row, "vip") == whole(s, "vipLevel")) {
            allowance = std::max(allowance, whole(row, "id"));
        }
    }
    return allowance;
}

json drawGoldInfo(const GameRequest&, ServerContext&, json& s)
{
    return okEnvelope({{"canalDrawGoldInfo", whole(s, "drawNext")}, {"playerMiniInfo", purse(s)}});
}

// {activityId:'k'}: draw k, the next one, within the VIP level's allowance.
json drawGold(const GameRequest& req, ServerContext&, json& s)
{
    const auto id = wholeParam(req.params, "activityId");
    if (!id) {
        return errorEnvelope(codes::kBadParams, "activityId: a whole number is needed");
    }
    if (whole(s, "drawNext") == 0 || *id > drawAllowance(s)) {
        return errorEnvelope(kNotClaimable, "no money fortune draw left");
    }
    if (*id != whole(s, "drawNext")) {
        return errorEnvelope(codes::kBadParams, "draw " + std::to_string(*id) + " is not the next draw");
    }
    const json row = drawRow(s, *id);
    if (row.is_null()) {
        return errorEnvelope(codes::kBadParams, "no draw " + std::to_string(*id));
    }
    if (whole(s, "gold") < whole(row, "invest")) {
        return errorEnvelope(kNotEnoughGold, "the draw costs " + std::to_string(whole(row, "invest")) + " gold");
    }
    const long long level = whole(s, "level");
    const long long money = whole(row, "a") * level * level + whole(row, "b") * level + whole(row, "c");
    s["gold"] = whole(s, "gold") - whole(row, "invest");
    s["money"] = whole(s, "money") + money;
    s["drawNext"] = *id < drawAllowance(s) ? *id + 1 : 0;
    json mini = purse(s);
    mini["money"] = whole(s, "money");
    return okEnvelope(
        {{"canalDrawGoldInfo", whole(s, "drawNext")}, {"canalDrawGoldResultInfo", money}, {"playerMiniInfo", mini}});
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
    const std::pair<const char*, bool> more[] = {
        {"QX0001", whole(s, "mammonNext") != 0},
        {"QX0004", chargeClaimable(s)},
        {"QX0005", freeGoldOpen(s, ctx.nowMs())},
        {"QX0006", whole(s, "drawNext") != 0 && whole(s, "drawNext") <= drawAllowance(s)},
    };
    for (const auto& [code, on] : more) {
        if (on) {
            prompts[code] = 1;
        } else {
            prompts.erase(code);
        }
    }
    if (fundClaimable(s)) {
        prompts["QX0012"] = 1;
    } else {
        prompts.erase("QX0012");
    }
    return okEnvelope({{"playerPromptInfo", prompts}});
}

// The tutorial's login bonus claim (a fresh role at guide step 6) also hands over the card the
// second line-up lesson places, 4015801.
GameHandler guidedLoginClaim(GameHandler claim)
{
    return [claim = std::move(claim)](const GameRequest& req, ServerContext& ctx) -> json {
        const auto role = ctx.state.role(req.session.userId);
        json answer = claim(req, ctx);
        if (!role || !role->fresh || role->guideStep != kGuidedClaimStep || envelopeCode(answer) != codes::kOk) {
            return answer;
        }
        ctx.state.editProgress(req.session.userId, [&](json& doc) {
            json* held = heldCards(ctx, role, doc);
            if (held == nullptr) {
                return;
            }
            json card = newHeldCard(ctx.gameTables(), nextHeldId(*held, kFirstGivenCardId), kGuidedClaimCard);
            held->push_back(card);
            answer["result"]["playerCardAddInfo"] = json::array({card});
        });
        return answer;
    };
}

} // namespace

void registerActivityOperations(HandlerRegistry& handlers)
{
    const std::string key = "activities";
    handlers.onGame("Canal", "lvlBonusInfo", withSeededProgress(key, kSeed, infoOf(kLevel)));
    handlers.onGame("Canal", "lvlBonus", withSeededProgress(key, kSeed, claimOf(kLevel)));
    handlers.onGame("Canal", "tLoginBonusInfo", withSeededProgress(key, kSeed, infoOf(kLogin)));
    handlers.onGame("Canal", "tLoginBonus", guidedLoginClaim(withSeededProgress(key, kSeed, claimOf(kLogin))));
    handlers.onGame("Canal", "sLoginBonusInfo", withSeededProgress(key, kSeed, sLoginBonusInfo));
    handlers.onGame("Canal", "sLoginBonus", withSeededProgress(key, kSeed, sLoginBonus));
    handlers.onGame("Canal", "getFundInfo", withSeededProgress(key, kSeed, getFundInfo));
    handlers.onGame("Canal", "buyFund", withSeededProgress(key, kSeed, buyFund));
    handlers.onGame("Canal", "getFundBonus", withSeededProgress(key, kSeed, getFundBonus));
    handlers.onGame("Canal", "getMonthTicketInfo", withSeededProgress(key, kSeed, getMonthTicketInfo));
    handlers.onGame("Canal", "pickMonthTicket", withSeededProgress(key, kSeed, pickMonthTicket));
    handlers.onGame("Canal", "payOrder", withSeededProgress(key, kSeed, payOrder));
    handlers.onGame("Canal", "getMammonInfo", withSeededProgress(key, kSeed, getMammonInfo));
    handlers.onGame("Canal", "mammon", withSeededProgress(key, kSeed, mammon));
    handlers.onGame("Canal", "sumChargeInfo", withSeededProgress(key, kSeed, sumChargeInfo));
    handlers.onGame("Canal", "sumChargeBonus", withSeededProgress(key, kSeed, sumChargeBonus));
    handlers.onGame("Canal", "broadGoldInfo", withSeededProgress(key, kSeed, broadGoldInfo));
    handlers.onGame("Canal", "broadGold", withSeededProgress(key, kSeed, broadGold));
    handlers.onGame("Canal", "drawGoldInfo", withSeededProgress(key, kSeed, drawGoldInfo));
    handlers.onGame("Canal", "drawGold", withSeededProgress(key, kSeed, drawGold));
    handlers.onGame("Player", "getPrompt", withSeededProgress(key, kSeed, getPrompt));
}

} // namespace devserver
