/*
 * Answers the Tower requests from the role's JSON state s, which withTower hands to each handler.
 * layerNow is the floor reached in this climb and layerEver the best so far: fight can raise both,
 * sweep only the first, and reset sets only the first back to 0. Claims are judged by layerEver,
 * so a reset does not take them away. Handlers check the request before they change floors, gold
 * or claims, then answer with towerInfo built from the changed state.
 */
#include "devserver/tower_ops.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "devserver/context.h"
#include "devserver/envelope.h"
#include "devserver/json_util.h"
#include "devserver/seeded_progress.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/tower_progress.json";
constexpr int kNotNextFloor = 5601;
constexpr int kAboveTop = 5602;
constexpr int kSweepGap = 5603;
constexpr int kNothingToReset = 5604;
constexpr int kNoResetLeft = 5605;
constexpr int kVipTooLow = 5606;
constexpr int kNoGold = 2007;
constexpr int kNoClear = 5607;
constexpr int kDailyClaimed = 5608;
constexpr int kNotInOrder = 5609;
constexpr long long kSweepSpacing = 5;

// Runs `body` over the role's tower state, seeded on first use.
template <class F>
GameHandler withTower(F body)
{
    return withSeededProgress("tower", kSeed,
                              [body](const GameRequest& req, ServerContext&, json& s) { return body(req, s); });
}

long long topFloor(const json& s)
{
    long long top = 0;
    // The keys are strings and iterate in text order, "10" before "2", so the top is found by
    // number. An empty object gives 0; a key that does not start with a number makes stoll throw.
    for (const auto& [floor, monsters] : s["floors"].items()) {
        top = std::max(top, std::stoll(floor));
    }
    return top;
}

json towerInfo(const json& s)
{
    return {{"layerNow", whole(s, "layerNow")},
            {"layerEver", whole(s, "layerEver")},
            {"dailyBonus", whole(s, "dailyBonus")},
            {"firstBonus", whole(s, "firstBonus")}};
}

json money(const json& s)
{
    return {{"gold", whole(s, "gold")}, {"money", whole(s, "money")}};
}

json reward(long long type, long long num)
{
    return {{"type", type}, {"code", 0}, {"num", num}};
}

// Grants the rewards of a floor: money by the floor, and 5 gold.
json grant(json& s, long long floor, long long extraMoney = 0)
{
    // Floor 3 gives 300 money; floor 10 with its extra 120000 gives 121000. The same m goes into
    // the state and the reply, so the two agree.
    const long long m = 100 * floor + extraMoney;
    s["money"] = whole(s, "money") + m;
    s["gold"] = whole(s, "gold") + 5;
    return json::array({reward(1, m), reward(2, 5)});
}

// The two sides' duel values by position.
std::map<int, long long> side(const json& values)
{
    std::map<int, long long> out;
    if (values.is_object()) {
        for (const auto& [pos, v] : values.items()) {
            const int p = std::stoi(pos);
            // Positions outside 1 to 4 and values that are no numbers are left out, as if the
            // position were empty.
            if (p >= 1 && p <= 4 && v.is_number()) {
                out[p] = v.get<long long>();
            }
        }
    }
    return out;
}

json unit(long long hurt, long long fc, int position)
{
    // hurt is the value the unit brings into the round, fc what is left of it afterwards.
    return {{"hurt", hurt}, {"fc", fc}, {"position", position}};
}

// The floor's fight: each position with a monster and a card is a duel the larger value wins,
// keeping the difference; unmatched units stand; the survivors of both sides fight round 2 with
// their sums. The record as the client plays it back.
json fightRecord(const json& s, long long floor, bool& success)
{
    // The state is const here, so the key must exist: fight has checked the floor against the top,
    // and the floors must run up to it without gaps.
    const auto monsters = side(s["floors"][std::to_string(floor)]);
    const auto cards = side(s["lineup"]);
    json round1 = {{"round", 1}, {"monsterMap", json::object()}, {"userCardMap", json::object()}};
    std::map<int, long long> leftM;
    std::map<int, long long> leftC;
    for (const auto& [p, m] : monsters) {
        auto c = cards.find(p);
        // Monsters {1: 50, 2: 30} against cards {1: 70, 3: 20}: at 1 the monster keeps 0 and the
        // card 20, the other two stand whole. Round 2 is then 30 against 40 and the cards win.
        // Equal values at a position remove both.
        const long long keep = c == cards.end() ? m : std::max(0LL, m - c->second);
        round1["monsterMap"][std::to_string(p)] = unit(m, keep, p);
        if (keep > 0) {
            leftM[p] = keep;
        }
    }
    for (const auto& [p, c] : cards) {
        auto m = monsters.find(p);
        const long long keep = m == monsters.end() ? c : std::max(0LL, c - m->second);
        round1["userCardMap"][std::to_string(p)] = unit(c, keep, p);
        if (keep > 0) {
            leftC[p] = keep;
        }
    }
    json tsl = json::array({round1});
    if (!leftM.empty() && !leftC.empty()) {
        json round2 = {{"round", 2}, {"monsterMap", json::object()}, {"userCardMap", json::object()}};
        long long totalM = 0;
        long long totalU = 0;
        for (const auto& [p, v] : leftM) {
            round2["monsterMap"][std::to_string(p)] = unit(v, 0, p);
            totalM += v;
        }
        for (const auto& [p, v] : leftC) {
            round2["userCardMap"][std::to_string(p)] = unit(v, 0, p);
            totalU += v;
        }
        round2["totalHurt_m"] = totalM;
        round2["totalHurt_u"] = totalU;
        tsl.push_back(round2);
        // A tie in round 2 is a loss.
        success = totalU > totalM;
    } else {
        // With one side gone there is no round 2. If both are gone, or no card was set, the fight
        // is lost.
        success = leftM.empty() && !leftC.empty();
    }
    return tsl;
}

json getInfo(const GameRequest&, json& s)
{
    return okEnvelope({{"towerInfo", towerInfo(s)}, {"towerResetInfo", whole(s, "resetsUsed")}});
}

json fight(const GameRequest& req, json& s)
{
    const auto layer = wholeParam(req.params, "layer");
    const auto rank = req.params.find("rank");
    static const char* kLetters[] = {"a", "b", "c", "d", "e"};
    // The rank is only checked for its form; the outcome comes from the duel values.
    const bool letter = rank != req.params.end() && rank->is_string() &&
                        std::any_of(std::begin(kLetters), std::end(kLetters),
                                    [&](const char* l) { return rank->get_ref<const std::string&>() == l; });
    if (!layer || !letter) {
        return errorEnvelope(codes::kBadParams, "fight needs a whole layer and a rank from 'a' to 'e'");
    }
    const long long now = whole(s, "layerNow");
    // Tested before the next-floor rule, so that a role standing on the top floor gets kAboveTop
    // for the floor after it.
    if (*layer > topFloor(s)) {
        return errorEnvelope(kAboveTop, "no floor " + std::to_string(*layer));
    }
    if (*layer != now + 1) {
        return errorEnvelope(kNotNextFloor, "the next floor is " + std::to_string(now + 1));
    }
    bool success = false;
    json tsl = fightRecord(s, *layer, success);
    json bl = json::array();
    if (success) {
        s["layerNow"] = *layer;
        // After a reset, lower floors are won again and pay again, but must not lower the best.
        s["layerEver"] = std::max(whole(s, "layerEver"), *layer);
        // The tenth floor's money reaches the short form of the counts.
        bl = grant(s, *layer, *layer == 10 ? 120000 : 0);
    }
    // Built after grant, so the money and gold shown include the reward; a lost fight sends an
    // empty bl.
    return okEnvelope({{"towerInfo", towerInfo(s)},
                       {"towerFightInfo", {{"success", success}, {"tsl", tsl}, {"bl", bl}}},
                       {"playerMiniInfo", money(s)}});
}

json sweep(const GameRequest& req, json& s)
{
    const auto layer = wholeParam(req.params, "layer");
    if (!layer) {
        return errorEnvelope(codes::kBadParams, "sweep needs a whole layer");
    }
    const long long now = whole(s, "layerNow");
    if (*layer != now + 1) {
        return errorEnvelope(kNotNextFloor, "the next floor is " + std::to_string(now + 1));
    }
    // With a best of 20, a role on 14 may sweep 15 (20 - 14 = 6), but on 15 the gap is 5 and floor
    // 16 must be fought. layerEver needs no update, since a swept floor lies below it.
    if (whole(s, "layerEver") - now <= kSweepSpacing) {
        return errorEnvelope(kSweepGap, "the last five floors below the best are fought, not swept");
    }
    s["layerNow"] = *layer;
    json bl = grant(s, *layer);
    return okEnvelope({{"towerInfo", towerInfo(s)}, {"towerSweepInfo", {{"bl", bl}}}, {"playerMiniInfo", money(s)}});
}

json reset(const GameRequest&, json& s)
{
    if (whole(s, "layerNow") == 0) {
        return errorEnvelope(kNothingToReset, "nothing to reset");
    }
    const long long used = whole(s, "resetsUsed");
    const auto& ladder = s["resetLadder"];
    // resetsUsed is also the index of the next step: the first reset takes step 0, and with three
    // steps a fourth is refused.
    if (!ladder.is_array() || used < 0 || used >= static_cast<long long>(ladder.size())) {
        return errorEnvelope(kNoResetLeft, "no reset left today");
    }
    const auto& step = ladder[static_cast<std::size_t>(used)];
    if (whole(step, "vipLimit") > whole(s, "vipLevel")) {
        return errorEnvelope(kVipTooLow, "VIP level too low");
    }
    const long long price = whole(step, "gold");
    if (whole(s, "gold") < price) {
        return errorEnvelope(kNoGold, "gold");
    }
    s["gold"] = whole(s, "gold") - price;
    s["resetsUsed"] = used + 1;
    s["layerNow"] = 0;
    return okEnvelope(
        {{"towerInfo", towerInfo(s)}, {"towerResetInfo", whole(s, "resetsUsed")}, {"playerMiniInfo", money(s)}});
}

json packIds(long long pack)
{
    return json::array({{{"id", pack}}});
}

json dailyBonus(const GameRequest&, json& s)
{
    if (whole(s, "layerEver") == 0) {
        return errorEnvelope(kNoClear, "no floor cleared yet");
    }
    if (whole(s, "dailyBonus") > 0) {
        return errorEnvelope(kDailyClaimed, "today's reward is claimed");
    }
    s["dailyBonus"] = 1;
    return okEnvelope({{"towerInfo", towerInfo(s)}, {"playerPackBonusInfo", packIds(whole(s, "dailyReward"))}});
}

json firstBonus(const GameRequest& req, json& s)
{
    const auto layer = wholeParam(req.params, "layer");
    if (!layer) {
        return errorEnvelope(codes::kBadParams, "firstBonus needs a whole layer");
    }
    // The lowest floor above the last claim that has a first-clear reward.
    std::optional<long long> next;
    long long pack = 0;
    // Text order again, so the whole object is searched for the smallest floor.
    for (const auto& [floor, id] : s["firstRewards"].items()) {
        const long long f = std::stoll(floor);
        if (f > whole(s, "firstBonus") && (!next || f < *next)) {
            next = f;
            pack = id.is_number() ? id.get<long long>() : 0;
        }
    }
    // With rewards on 5, 10 and 15 and 5 claimed, next is 10: asking for 15 is refused even if it
    // is cleared. With all claimed next is empty and any layer ends here.
    if (!next || *layer != *next) {
        return errorEnvelope(kNotInOrder, "first-clear rewards are claimed in floor order");
    }
    if (*layer > whole(s, "layerEver")) {
        return errorEnvelope(kNoClear, "floor " + std::to_string(*layer) + " is not cleared yet");
    }
    s["firstBonus"] = *layer;
    return okEnvelope({{"towerInfo", towerInfo(s)}, {"playerPackBonusInfo", packIds(pack)}});
}

} // namespace

void registerTowerOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Tower", "getInfo", withTower(getInfo));
    handlers.onGame("Tower", "fight", withTower(fight));
    handlers.onGame("Tower", "sweep", withTower(sweep));
    handlers.onGame("Tower", "reset", withTower(reset));
    handlers.onGame("Tower", "dailyBonus", withTower(dailyBonus));
    handlers.onGame("Tower", "firstBonus", withTower(firstBonus));
}

} // namespace devserver
