// The stage list's campaign requests: entering a stage (a fresh fight key, kept in the role's
// progress as missions[code].fightKey for the finish to check), the chapter and elite records, the
// elite list, the server-side fight of the instant path, and sweeps that spend free sweeps, gold
// and stamina. The role's campaign starts from game/seed/mission_progress.json.

#include "devserver/mission_ops.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "devserver/context.h"
#include "devserver/envelope.h"

namespace devserver {
namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/seed/mission_progress.json";
constexpr int kStageLocked = 9001;
constexpr int kTooFewStars = 9004;
constexpr int kNoStamina = 2001;
constexpr int kNoGold = 2007;
constexpr long long kGoldPerSweep = 2;

std::optional<long long> wholeParam(const json& params, const char* name)
{
    auto it = params.find(name);
    if (it == params.end()) {
        return std::nullopt;
    }
    if (it->is_number_integer()) {
        return it->get<long long>();
    }
    if (it->is_number()) {
        const double d = it->get<double>();
        if (d == static_cast<double>(static_cast<long long>(d))) {
            return static_cast<long long>(d);
        }
    }
    return std::nullopt;
}

// The role's campaign document, seeded on first use.
void ensureSeeded(json& doc, ServerContext& ctx)
{
    if (doc.contains("campaign")) {
        return;
    }
    json seed = json::object();
    if (ctx.fixtures.exists(kSeed)) {
        if (auto read = ctx.fixtures.document(kSeed)) {
            seed = *read;
        }
    }
    seed.erase("note");
    doc["campaign"] = seed;
    doc["missions"] = json::object();
}

json starsOf(const json& records, long long group)
{
    json out = json::array();
    if (records.is_array()) {
        for (const auto& r : records) {
            if (r.value("missionCode", 0LL) / 100 == group) {
                out.push_back(r);
            }
        }
    }
    return out;
}

long long starOf(const json& records, long long code)
{
    if (records.is_array()) {
        for (const auto& r : records) {
            if (r.value("missionCode", 0LL) == code) {
                return r.value("state", 0LL);
            }
        }
    }
    return 0;
}

bool isElite(const json& campaign, long long code)
{
    for (const auto& e : campaign.value("missionEssenceInfo", json::array())) {
        if (e.value("code", 0LL) == code) {
            return true;
        }
    }
    return false;
}

std::string newFightKey()
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random()));
    return text;
}

json playerMini(const json& campaign)
{
    const auto& p = campaign.value("player", json::object());
    return {{"power", p.value("power", 0LL)},
            {"gold", p.value("gold", 0LL)},
            {"exp", p.value("exp", 0LL)},
            {"level", p.value("level", 1LL)}};
}

GameHandler enterHandler(std::string bonusField)
{
    return [bonusField](const GameRequest& req, ServerContext& ctx) -> json {
        auto code = wholeParam(req.params, "missionCode");
        if (!code) {
            return errorEnvelope(codes::kBadParams, "missionCode: a whole number is needed");
        }
        json result;
        std::optional<int> refused;
        ctx.state.editProgress(req.session.userId, [&](json& doc) {
            ensureSeeded(doc, ctx);
            const auto& campaign = doc["campaign"];
            if (req.m == "enter" && *code > campaign.value("missionInfo", 0LL)) {
                refused = kStageLocked;
                return;
            }
            const std::string key = newFightKey();
            doc["missions"][std::to_string(*code)]["fightKey"] = key;
            result = {{bonusField, campaign.value("waveBonus", json::object())},
                      {"missionFightKey", key},
                      {"missionFriendCardInfo", campaign.value("missionFriendCardInfo", json::array())}};
        });
        if (refused) {
            return errorEnvelope(*refused, "mission " + std::to_string(*code) + " is not open");
        }
        return okEnvelope(result);
    };
}

json stageRecords(const GameRequest& req, ServerContext& ctx)
{
    auto group = wholeParam(req.params, "groupCode");
    if (!group) {
        return errorEnvelope(codes::kBadParams, "groupCode: a whole number is needed");
    }
    json result;
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        ensureSeeded(doc, ctx);
        result = {{"missionSpInfo", starsOf(doc["campaign"].value("missionSpInfo", json::array()), *group)}};
    });
    return okEnvelope(result);
}

json eliteList(const GameRequest& req, ServerContext& ctx)
{
    json result;
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        ensureSeeded(doc, ctx);
        const auto& c = doc["campaign"];
        result = {{"missionSweepNum", c.value("missionSweepNum", 0LL)},
                  {"missionChapNum", c.value("missionChapNum", json::object())},
                  {"missionEssenceInfo", c.value("missionEssenceInfo", json::array())}};
    });
    return okEnvelope(result);
}

json eliteRecords(const GameRequest& req, ServerContext& ctx)
{
    auto group = wholeParam(req.params, "groupCode");
    if (!group) {
        return errorEnvelope(codes::kBadParams, "groupCode: a whole number is needed");
    }
    json result;
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        ensureSeeded(doc, ctx);
        const auto& c = doc["campaign"];
        result = {{"missionEssenceSpInfo", starsOf(c.value("missionEssenceSpInfo", json::array()), *group)},
                  {"missionChapNum", c.value("missionChapNum", json::object())}};
    });
    return okEnvelope(result);
}

json fight(const GameRequest& req, ServerContext& ctx)
{
    if (!wholeParam(req.params, "missionCode")) {
        return errorEnvelope(codes::kBadParams, "missionCode: a whole number is needed");
    }
    json result;
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        ensureSeeded(doc, ctx);
        result = {{"playerMiniInfo", playerMini(doc["campaign"])}};
    });
    return okEnvelope(result);
}

json sweep(const GameRequest& req, ServerContext& ctx)
{
    auto code = wholeParam(req.params, "missionCode");
    auto ten = wholeParam(req.params, "tenFlag");
    auto friendId = wholeParam(req.params, "friendId");
    if (!code || !ten || (*ten != 0 && *ten != 1) || !friendId) {
        return errorEnvelope(codes::kBadParams, "sweep needs missionCode, friendId and tenFlag 0 or 1");
    }
    const long long times = *ten == 1 ? 10 : 1;
    json result;
    std::optional<std::pair<int, std::string>> refused;
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        ensureSeeded(doc, ctx);
        auto& c = doc["campaign"];
        const bool elite = isElite(c, *code);
        const long long stars = starOf(c.value(elite ? "missionEssenceSpInfo" : "missionSpInfo", json::array()), *code);
        if (!elite && *code >= c.value("missionInfo", 0LL)) {
            refused = {kStageLocked, "mission not cleared"};
            return;
        }
        if (stars < 3) {
            refused = {kTooFewStars, "three stars needed"};
            return;
        }
        auto& player = c["player"];
        const long long cost = c["powerCost"].value(std::to_string(*code), 0LL) * times;
        if (player.value("power", 0LL) < cost) {
            refused = {kNoStamina, "stamina"};
            return;
        }
        const long long tickets = std::max<long long>(c.value("missionSweepNum", 0LL), 0);
        const long long gold = kGoldPerSweep * std::max<long long>(times - tickets, 0);
        if (player.value("gold", 0LL) < gold) {
            refused = {kNoGold, "gold"};
            return;
        }
        c["missionSweepNum"] = tickets - std::min(times, tickets);
        player["gold"] = player.value("gold", 0LL) - gold;
        player["power"] = player.value("power", 0LL) - cost;
        player["exp"] = player.value("exp", 0LL) + 50 * times;
        json perWave = c.value("waveBonus", json::object());
        json end = json::array(
            {{{"type", 1}, {"code", 0}, {"num", 100 * times}}, {{"type", 8}, {"code", 0}, {"num", 50 * times}}});
        result = {{"missionInfo", c.value("missionInfo", 0LL)},
                  {"missionSweepNum", c["missionSweepNum"]},
                  {"playerMiniInfo", playerMini(c)}};
        result[elite ? "missionEssenceBonusInfo" : "missionBonusInfo"] = perWave;
        result[elite ? "missionEssenceEndBonusInfo" : "missionEndBonusInfo"] = end;
    });
    if (refused) {
        return errorEnvelope(refused->first, refused->second);
    }
    return okEnvelope(result);
}

} // namespace

void registerMissionOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Mission", "enter", enterHandler("missionBonusInfo"));
    handlers.onGame("Mission", "enterActivity", enterHandler("missionActivityBonusInfo"));
    handlers.onGame("Mission", "enterEssence", enterHandler("missionEssenceBonusInfo"));
    handlers.onGame("Mission", "getInfoByGc", stageRecords);
    handlers.onGame("Mission", "getEssenceInfo", eliteList);
    handlers.onGame("Mission", "getEssenceInfoByGc", eliteRecords);
    handlers.onGame("Mission", "fight", fight);
    handlers.onGame("Mission", "sweep", sweep);
}

} // namespace devserver
