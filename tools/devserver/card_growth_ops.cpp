#include "devserver/card_growth_ops.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "devserver/context.h"
#include "devserver/envelope.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/Player.getInfo.json";
constexpr int kBadRequest = 1001;
constexpr int kRefused = 10001;
constexpr std::size_t kMaxMaterials = 10;
constexpr long long kDefaultCap = 99;

// "3,5,8" (the client's quoted list) into ids; nothing for an empty or malformed list.
std::optional<std::vector<long long>> idList(const json& params, const char* name)
{
    auto it = params.find(name);
    if (it == params.end() || !it->is_string()) {
        return std::nullopt;
    }
    std::vector<long long> out;
    const auto& text = it->get_ref<const std::string&>();
    std::size_t from = 0;
    while (from <= text.size()) {
        const auto comma = std::min(text.find(',', from), text.size());
        const auto part = text.substr(from, comma - from);
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos || part.size() > 15) {
            return std::nullopt;
        }
        out.push_back(std::stoll(part));
        from = comma + 1;
    }
    return out;
}

std::optional<long long> wholeParam(const json& params, const char* name)
{
    auto it = params.find(name);
    if (it != params.end() && it->is_number_integer()) {
        return it->get<long long>();
    }
    if (it != params.end() && it->is_string()) {
        const auto& t = it->get_ref<const std::string&>();
        if (!t.empty() && t.size() <= 15 && t.find_first_not_of("0123456789") == std::string::npos) {
            return std::stoll(t);
        }
    }
    return std::nullopt;
}

json* cardOf(json& cards, long long id)
{
    for (auto& c : cards) {
        if (c.value("id", 0LL) == id) {
            return &c;
        }
    }
    return nullptr;
}

json strengthen(const GameRequest& req, json& cards)
{
    const auto materials = idList(req.params, "cardIdList");
    const auto target = wholeParam(req.params, "masterCardId");
    if (!materials || !target) {
        return errorEnvelope(kBadRequest, "cardIdList and masterCardId are needed");
    }
    const std::set<long long> distinct(materials->begin(), materials->end());
    if (materials->empty() || materials->size() > kMaxMaterials || distinct.size() != materials->size() ||
        distinct.count(*target) != 0) {
        return errorEnvelope(kRefused, "材料不正确");
    }
    json* master = cardOf(cards, *target);
    if (master == nullptr) {
        return errorEnvelope(kRefused, "没有这个伙伴");
    }
    long long gained = 0;
    for (long long id : *materials) {
        const json* m = cardOf(cards, id);
        if (m == nullptr || m->value("hsingFlag", false)) {
            return errorEnvelope(kRefused, "材料不正确");
        }
        gained += 300 * m->value("lvl", 1LL);
    }
    const long long cap = master->value("maxLvl", kDefaultCap);
    long long lvl = master->value("lvl", 1LL);
    long long exp = master->value("exp", 0LL) + gained;
    if (lvl >= cap) {
        return errorEnvelope(kRefused, "该伙伴已达到等级上限");
    }
    while (lvl < cap && exp >= 50 * lvl) {
        exp -= 50 * lvl;
        ++lvl;
    }
    if (lvl >= cap) {
        exp = 0;
    }
    const long long levels = lvl - master->value("lvl", 1LL);
    (*master)["lvl"] = lvl;
    (*master)["exp"] = exp;
    (*master)["hp"] = master->value("hp", 0.0) + 40.0 * static_cast<double>(levels);
    (*master)["attack"] = master->value("attack", 0.0) + 8.0 * static_cast<double>(levels);
    json updated = *master;
    cards.erase(std::remove_if(cards.begin(), cards.end(),
                               [&](const json& c) { return distinct.count(c.value("id", 0LL)) != 0; }),
                cards.end());
    return okEnvelope({{"playerCardAddInfo", json::array({updated})}, {"playerCardDelInfo", *materials}});
}

} // namespace

void registerCardGrowthOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Card", "strengthen", [](const GameRequest& req, ServerContext& ctx) -> json {
        json answer;
        bool seeded = true;
        ctx.state.editProgress(req.session.userId, [&](json& doc) {
            if (!doc.contains("cards")) {
                json held;
                if (ctx.fixtures.exists(kSeed)) {
                    auto seed = ctx.fixtures.document(kSeed);
                    if (seed && seed.value().is_object()) {
                        held = seed.value().value("result", json::object()).value("playerHoldCardInfo", json());
                    }
                }
                if (!held.is_array()) {
                    seeded = false;
                    return;
                }
                doc["cards"] = std::move(held);
            }
            answer = strengthen(req, doc["cards"]);
        });
        if (!seeded) {
            return errorEnvelope(101, "the held cards of " + std::string(kSeed) + " cannot be read");
        }
        return answer;
    });
}

} // namespace devserver
