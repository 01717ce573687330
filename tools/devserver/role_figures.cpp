/*
 * Fills, refills, shares and reports the figures kept at the top of a role's progress document. A
 * new document gets its missing figures from seedRoleFigures, then its stamina from refillPower.
 * Around a section handler, liftRoleFigures copies the figures in and storeRoleFigures moves them
 * back. reportRoleFigures reads the document, not the section, so it shows a handler's changes
 * only once they are stored.
 */
#include "devserver/role_figures.h"

#include <algorithm>

namespace devserver {

using nlohmann::json;

namespace {

constexpr const char* kPlayerRecord = "game/Player.getInfo.json";

bool lacksFigures(const json& doc)
{
    return std::any_of(kRoleFigures.begin(), kRoleFigures.end(), [&](const char* f) { return !doc.contains(f); });
}

} // namespace

// Writes only missing figures: what doc already holds stays, even for a fresh role. The role's own
// level and the fresh values overwrite the fixture's record before the copy, so they win over it.
void seedRoleFigures(const FixtureStore& fixtures, const Role& role, json& doc)
{
    if (!lacksFigures(doc)) {
        return;
    }
    json player = json::object();
    if (fixtures.exists(kPlayerRecord)) {
        if (auto env = fixtures.envelope(kPlayerRecord); env && env.value()["result"].is_object()) {
            player = env.value()["result"].value("playerInfo", json::object());
        }
    }
    if (role.fresh) {
        player["level"] = 1;
        player["exp"] = 0;
        player["vipLevel"] = 0;
        player["totalGold"] = 0;
        player["fcEver"] = 0;
    } else if (role.level > 0) {
        player["level"] = role.level;
    }
    for (const char* f : kRoleFigures) {
        if (!doc.contains(f)) {
            // A figure the record lacks, or holds as anything but an integer, starts at 0.
            const auto it = player.find(f);
            doc[f] = it != player.end() && it->is_number_integer() ? it->get<long long>() : 0LL;
        }
    }
}

void refillPower(json& doc, std::int64_t nowMs, long long powerMax)
{
    const long long power = doc.value("power", 0LL);
    const auto rise = doc.find("recentRisePower");
    // At or over the cap nothing accrues, and power above the cap is kept. A missing or future
    // rise time restarts the count from now, so points can't be negative.
    if (power >= powerMax || rise == doc.end() || !rise->is_number_integer() || rise->get<std::int64_t>() > nowMs) {
        doc["recentRisePower"] = nowMs;
        return;
    }
    const std::int64_t last = rise->get<std::int64_t>();
    const long long points = (nowMs - last) / kPowerRiseMs;
    if (power + points >= powerMax) {
        doc["power"] = powerMax;
        doc["recentRisePower"] = nowMs;
    } else {
        doc["power"] = power + points;
        // With power 50, cap 60 and 700 s gone, 700000 / 300000 gives 2 points: power is 52 and
        // the rise time moves on 600 s, leaving 100 s towards the next point.
        doc["recentRisePower"] = last + points * kPowerRiseMs;
    }
}

long long vipLevelOf(long long totalGold, const std::vector<long long>& needGold)
{
    long long level = 0;
    // For needs of 100, 500 and 1000, a total of 500 passes the first two and gives level 2. The
    // last entry is never compared, so the level stays a valid index; an empty list gives 0.
    while (level + 1 < static_cast<long long>(needGold.size()) &&
           totalGold >= needGold[static_cast<std::size_t>(level)]) {
        ++level;
    }
    return level;
}

long long powerMaxOf(const data::Repository& tables, long long level)
{
    const data::Record* row = tables.find("Player", static_cast<double>(level));
    return row == nullptr ? 0 : static_cast<long long>(row->numberOr("powerMax", 0));
}

std::optional<long long> fateLimitOf(const data::Repository& tables, long long level)
{
    const data::Record* row = tables.find("Player", static_cast<double>(level));
    if (row == nullptr) {
        return std::nullopt;
    }
    return static_cast<long long>(row->numberOr("fateLimit", 0));
}

std::vector<long long> vipNeedGold(const data::Repository& tables)
{
    std::vector<long long> needs;
    for (double level = 0;; ++level) {
        const data::Record* row = tables.find("Vip", level);
        // Stopping at the first missing level keeps each index equal to its level.
        if (row == nullptr) {
            return needs;
        }
        needs.push_back(static_cast<long long>(row->numberOr("needgold", 0)));
    }
}

void liftRoleFigures(const json& doc, json& part)
{
    for (const char* f : kRoleFigures) {
        if (doc.contains(f)) {
            part[f] = doc[f];
        }
    }
}

void storeRoleFigures(json& doc, json& part)
{
    if (!part.is_object()) {
        return;
    }
    for (const char* f : kRoleFigures) {
        if (auto it = part.find(f); it != part.end()) {
            // part may itself be a member of doc: json objects are std::map by default, so adding
            // a key to doc leaves that reference valid.
            doc[f] = std::move(*it);
            part.erase(f);
        }
    }
}

void reportRoleFigures(const json& doc, json& result, long long powerMax)
{
    if (!result.is_object()) {
        return;
    }
    if (auto info = result.find("playerInfo"); info != result.end() && info->is_object()) {
        for (const char* f : kRoleFigures) {
            if (doc.contains(f)) {
                (*info)[f] = doc[f];
            }
        }
        if (doc.contains("recentRisePower")) {
            (*info)["recentRisePower"] = doc["recentRisePower"];
        }
        if (powerMax > 0) {
            (*info)["powerMax"] = powerMax;
        }
    }
    if (auto mini = result.find("playerMiniInfo"); mini != result.end() && mini->is_object()) {
        for (const char* f : kRoleFigures) {
            if (mini->contains(f) && doc.contains(f)) {
                (*mini)[f] = doc[f];
            }
        }
        if (mini->contains("power") && doc.contains("recentRisePower")) {
            (*mini)["recentRisePower"] = doc["recentRisePower"];
        }
        if (mini->contains("power") && powerMax > 0) {
            (*mini)["powerMax"] = powerMax;
        }
    }
}

} // namespace devserver
