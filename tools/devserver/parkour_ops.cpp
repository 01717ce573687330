#include "devserver/parkour_ops.h"

#include <map>
#include <string>

#include "devserver/context.h"
#include "devserver/json_util.h"
#include "devserver/envelope.h"
#include "devserver/equip_ops.h"
#include "devserver/seeded_progress.h"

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

} // namespace

void registerParkourOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Canal", "getParkourInfo", withSeededProgress("parkour", kSeed, getParkourInfo));
    handlers.onGame("Canal", "getParkourBonus", withSeededProgress("parkour", kSeed, getParkourBonus));
    handlers.onGame("Canal", "getParkourEndBonus", withSeededProgress("parkour", kSeed, getParkourEndBonus));
}

} // namespace devserver
