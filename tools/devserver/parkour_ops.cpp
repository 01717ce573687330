#include "devserver/parkour_ops.h"

#include <map>
#include <string>

#include "devserver/context.h"
#include "devserver/json_util.h"
#include "devserver/envelope.h"
#include "devserver/equip_ops.h"
#include "devserver/seeded_progress.h"
#include "devserver/seeded_section.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/Canal.getParkourInfo.json";
constexpr int kNotClaimable = 4005; // "already claimed" or not reached

json& result(json& s)
{
    if (!s["result"].is_object()) {
        s["result"] = json::object();
    }
    return s["result"];
}

json lists(json& s)
{
    auto& r = result(s);
    return {{"canalActivityParkourInfo", r.value("canalActivityParkourInfo", json::array())},
            {"canalActivityParkourEndBonusInfo", r.value("canalActivityParkourEndBonusInfo", json::array())}};
}

// The `Item_Pack` rows of a pack, as a reply's granted list.
json packRows(const ServerContext& ctx, long long pack)
{
    json rows = json::array();
    for (const auto& [id, row] : readTable(ctx, "config_item_pack.dat")) {
        if (auto it = row.find("reward"); it != row.end() && static_cast<long long>(it->second) == pack) {
            rows.push_back({{"id", id}});
        }
    }
    return rows;
}

double columnOf(const std::map<std::string, double>& row, const char* key)
{
    auto it = row.find(key);
    return it != row.end() ? it->second : 0.0;
}

// A task's reward pack, or its day's (the day's first task by turn).
long long packOf(const ServerContext& ctx, long long task, long long day)
{
    long long pack = 0;
    double turn = 0;
    for (const auto& [id, row] : readTable(ctx, "canal_activity_task_parkour.dat")) {
        if (task != 0 && id == task) {
            return static_cast<long long>(columnOf(row, "bonusCode"));
        }
        if (day != 0 && static_cast<long long>(columnOf(row, "day")) == day &&
            (pack == 0 || columnOf(row, "turn") < turn)) {
            pack = static_cast<long long>(columnOf(row, "endBonus"));
            turn = columnOf(row, "turn");
        }
    }
    return task != 0 ? 0 : pack;
}

// A fresh role's goals: every task in progress, nothing claimed (the seed is the tester's).
void startFresh(const ServerContext& ctx, json& s)
{
    const auto demands = readTable(ctx, "config_task_grow_demand.dat");
    json entries = json::array();
    for (const auto& [id, row] : readTable(ctx, "canal_activity_task_parkour.dat")) {
        const auto code = static_cast<long long>(columnOf(row, "demandCode"));
        const auto demand = demands.find(code);
        entries.push_back({{"taskCode", id},
                           {"demandCode", code},
                           {"day", static_cast<long long>(columnOf(row, "day"))},
                           {"state", 0},
                           {"demandAType", demand != demands.end() ? columnOf(demand->second, "demandAType") : 0.0},
                           {"demandAParaB", 0},
                           {"demandBParaB", 0}});
    }
    result(s)["canalActivityParkourInfo"] = std::move(entries);
    result(s)["canalActivityParkourEndBonusInfo"] = json::array();
    s["freshGoals"] = true;
}

// A fresh role's tasks in progress move on from its level (type 5, target in ParaA) and its stage
// wins (type 2, target in ParaB); the other kinds are not counted and stay in progress.
void countFresh(const ServerContext& ctx, json& s, long long level, long long wins)
{
    const auto demands = readTable(ctx, "config_task_grow_demand.dat");
    for (auto& e : result(s)["canalActivityParkourInfo"]) {
        const auto demand = demands.find(whole(e, "demandCode"));
        if (whole(e, "state") != 0 || demand == demands.end()) {
            continue;
        }
        const auto& r = demand->second;
        const bool onA = columnOf(r, "demandAType") > 0;
        const auto type = static_cast<long long>(columnOf(r, onA ? "demandAType" : "demandBType"));
        const auto current = type == 5 ? level : type == 2 ? wins : 0;
        const auto target = static_cast<long long>(
            columnOf(r, type == 5 ? (onA ? "demandAParaA" : "demandBParaA") : (onA ? "demandAParaB" : "demandBParaB")));
        if (type == 2) {
            e[onA ? "demandAParaB" : "demandBParaB"] = current;
        }
        if ((type == 5 || type == 2) && target > 0 && current >= target) {
            e["state"] = 1;
        }
    }
}

json getParkourInfo(const GameRequest&, ServerContext&, json& s)
{
    return okEnvelope(lists(s));
}

json getParkourBonus(const GameRequest& req, ServerContext& ctx, json& s)
{
    const auto code = wholeParam(req.params, "code");
    if (!code) {
        return errorEnvelope(codes::kBadParams, "code: a whole number is needed");
    }
    auto& entries = result(s)["canalActivityParkourInfo"];
    for (auto& e : entries) {
        if (whole(e, "taskCode") != *code) {
            continue;
        }
        if (whole(e, "state") != 1) {
            return errorEnvelope(kNotClaimable, "task " + std::to_string(*code) + " is not claimable");
        }
        e["state"] = 2;
        return okEnvelope(
            {{"canalActivityParkourInfo", entries}, {"playerPackBonusInfo", packRows(ctx, packOf(ctx, *code, 0))}});
    }
    return errorEnvelope(kNotClaimable, "no task " + std::to_string(*code));
}

json getParkourEndBonus(const GameRequest& req, ServerContext& ctx, json& s)
{
    const auto day = wholeParam(req.params, "day");
    if (!day || *day < 1 || *day > 7) {
        return errorEnvelope(codes::kBadParams, "day: 1 to 7 is needed");
    }
    auto& r = result(s);
    auto& claimed = r["canalActivityParkourEndBonusInfo"];
    if (!claimed.is_array()) {
        claimed = json::array();
    }
    for (const auto& c : claimed) {
        if (whole(c, "day") == *day) {
            return errorEnvelope(kNotClaimable, "day " + std::to_string(*day) + " already claimed");
        }
    }
    bool any = false;
    for (const auto& e : r.value("canalActivityParkourInfo", json::array())) {
        if (whole(e, "day") != *day) {
            continue;
        }
        any = true;
        if (whole(e, "state") < 1) {
            return errorEnvelope(kNotClaimable, "day " + std::to_string(*day) + " is not complete");
        }
    }
    if (!any) {
        return errorEnvelope(kNotClaimable, "no tasks on day " + std::to_string(*day));
    }
    claimed.push_back({{"day", *day}});
    return okEnvelope(
        {{"canalActivityParkourEndBonusInfo", claimed}, {"playerPackBonusInfo", packRows(ctx, packOf(ctx, 0, *day))}});
}

// Runs `body` over the role's goals, seeded on first use (a fresh role's started afresh and
// counted from its own progress before every request).
GameHandler withGoals(SeededBody body)
{
    return [body](const GameRequest& req, ServerContext& ctx) -> json {
        const auto role = ctx.state.role(req.session.userId); // read before the progress is locked
        const bool fresh = role && role->fresh;
        const json doc = ctx.state.progress(req.session.userId);
        long long wins = 0;
        if (const auto campaign = doc.find("campaign"); campaign != doc.end() && campaign->is_object()) {
            wins = campaign->value("wins", 0LL);
        }
        auto answer = inSeededSection(ctx, req.session.userId, "parkour", kSeed, [&](json& s) {
            if (fresh) {
                if (!s.value("freshGoals", false)) {
                    startFresh(ctx, s);
                }
                countFresh(ctx, s, s.value("level", 1LL), wins);
            }
            return body(req, ctx, s);
        });
        if (!answer) {
            return errorEnvelope(codes::kSystemError, std::string("the seven-day seed ") + kSeed + " cannot be read");
        }
        return *answer;
    };
}

} // namespace

void registerParkourOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Canal", "getParkourInfo", withGoals(getParkourInfo));
    handlers.onGame("Canal", "getParkourBonus", withGoals(getParkourBonus));
    handlers.onGame("Canal", "getParkourEndBonus", withGoals(getParkourEndBonus));
}

} // namespace devserver
