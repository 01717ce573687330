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
    } else if (role.level > 0) {
        player["level"] = role.level;
    }
    for (const char* f : kRoleFigures) {
        if (!doc.contains(f)) {
            const auto it = player.find(f);
            doc[f] = it != player.end() && it->is_number_integer() ? it->get<long long>() : 0LL;
        }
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
            doc[f] = std::move(*it);
            part.erase(f);
        }
    }
}

void reportRoleFigures(const json& doc, json& result)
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
    }
    if (auto mini = result.find("playerMiniInfo"); mini != result.end() && mini->is_object()) {
        for (const char* f : kRoleFigures) {
            if (mini->contains(f) && doc.contains(f)) {
                (*mini)[f] = doc[f];
            }
        }
    }
}

} // namespace devserver
