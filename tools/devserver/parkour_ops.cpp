#include "devserver/parkour_ops.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "devserver/context.h"
#include "devserver/json_util.h"
#include "devserver/envelope.h"
#include "devserver/equip_ops.h"
#include "devserver/pack_rewards.h"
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

// How far the role has come on a demand type, where the role records it: its level (type 5), its
// highest line-up power (29), its stage wins, replays included (type 2), and its equipment
// strengthenings (type 3). Others are not counted.
std::optional<long long> roleCount(long long type, const json& s, const json& doc)
{
    switch (type) {
    case 5:
        return whole(s, "level");
    case 29:
        return whole(s, "fcEver");
    case 2:
        if (const auto campaign = doc.find("campaign"); campaign != doc.end() && campaign->is_object()) {
            return whole(*campaign, "wins");
        }
        return 0;
    case 3:
        if (const auto equipment = doc.find("equipment"); equipment != doc.end() && equipment->is_object()) {
            return whole(*equipment, "strengthens");
        }
        return 0;
    default:
        return std::nullopt;
    }
}

// A fresh role's tasks in progress move on from what the role records (roleCount): the level and
// the power against their target in ParaA, the counts kept in the entry's ParaB against the row's
// ParaB.
void countFresh(const ServerContext& ctx, json& s, const json& doc)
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
        const auto current = roleCount(type, s, doc);
        if (!current) {
            continue;
        }
        const bool figure = type == 5 || type == 29;
        const auto target = static_cast<long long>(
            columnOf(r, figure ? (onA ? "demandAParaA" : "demandBParaA") : (onA ? "demandAParaB" : "demandBParaB")));
        if (!figure) {
            e[onA ? "demandAParaB" : "demandBParaB"] = *current;
        }
        if (target > 0 && *current >= target) {
            e["state"] = 1;
        }
    }
}

// What a goals handler runs over: the role's goals section (its figures lifted into it), the rest
// of its progress, the role, and what a claim paid (its equipment joins after the edit).
struct Goals {
    json& s;
    json& doc;
    const std::optional<Role>& role;
    PaidPack paid;
};

using GoalsBody = std::function<json(const GameRequest&, ServerContext&, Goals&)>;

// A claim's reply: its lists and the pack paid into the role.
json claimed(ServerContext& ctx, Goals& g, long long pack, json result)
{
    g.paid = payPack(ctx, g.role, g.s, g.doc, pack);
    reportPaidPack(ctx, g.paid, g.doc, result);
    result["playerMiniInfo"] = {
        {"money", whole(g.s, "money")}, {"gold", whole(g.s, "gold")}, {"friendPoint", whole(g.s, "friendPoint")}};
    return okEnvelope(result);
}

json getParkourInfo(const GameRequest&, ServerContext&, Goals& g)
{
    return okEnvelope(lists(g.s));
}

json getParkourBonus(const GameRequest& req, ServerContext& ctx, Goals& g)
{
    json& s = g.s;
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
        return claimed(ctx, g, packOf(ctx, *code, 0), {{"canalActivityParkourInfo", entries}});
    }
    return errorEnvelope(kNotClaimable, "no task " + std::to_string(*code));
}

json getParkourEndBonus(const GameRequest& req, ServerContext& ctx, Goals& g)
{
    json& s = g.s;
    const auto day = wholeParam(req.params, "day");
    if (!day || *day < 1 || *day > 7) {
        return errorEnvelope(codes::kBadParams, "day: 1 to 7 is needed");
    }
    auto& r = result(s);
    auto& days = r["canalActivityParkourEndBonusInfo"];
    if (!days.is_array()) {
        days = json::array();
    }
    for (const auto& c : days) {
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
    days.push_back({{"day", *day}});
    return claimed(ctx, g, packOf(ctx, 0, *day), {{"canalActivityParkourEndBonusInfo", days}});
}

// Runs `body` over the role's goals, seeded on first use (a fresh role's started afresh and
// counted from its own progress before every request).
GameHandler withGoals(GoalsBody body)
{
    return [body](const GameRequest& req, ServerContext& ctx) -> json {
        const auto role = ctx.state.role(req.session.userId); // read before the progress is locked
        const bool fresh = role && role->fresh;
        PaidPack paid;
        auto answer = inSeededSectionOf(ctx, req.session.userId, "parkour", kSeed, [&](json& s, json& doc) {
            if (fresh) {
                if (!s.value("freshGoals", false)) {
                    startFresh(ctx, s);
                }
                countFresh(ctx, s, doc);
            }
            Goals goals{s, doc, role, {}};
            json reply = body(req, ctx, goals);
            paid = std::move(goals.paid);
            return reply;
        });
        if (!answer) {
            return errorEnvelope(codes::kSystemError, std::string("the seven-day seed ") + kSeed + " cannot be read");
        }
        if (envelopeCode(*answer) == codes::kOk) {
            addPackEquipment(ctx, req.session.userId, paid, (*answer)["result"]);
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
