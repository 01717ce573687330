/*
 * Builds card records and keeps a role's cards under "cards" in its progress document. heldCards
 * is the way in: a fresh role gets its starter cards put in once, another role a copy of the
 * fixture's cards, and from then on the document's own array is used. Callers change that array
 * through the returned pointer, which is only good while `doc` lives and "cards" is not replaced.
 */
#include "devserver/held_cards.h"

#include <algorithm>
#include <string>

#include "data/card_growth.h"
#include "devserver/json_util.h"

namespace devserver {

using nlohmann::json;

namespace {

constexpr const char* kSeed = "game/Player.getInfo.json";
constexpr long long kStarterId = 1;
constexpr long long kExpCardId = 2;

} // namespace

json freshStarterCards(const data::Repository& tables, const Role& role)
{
    json cards = json::array();
    if (role.cardCode == 0) {
        return cards;
    }
    json starter = newHeldCard(tables, kStarterId, role.cardCode);
    starter["hsingFlag"] = true;
    // Has to agree with freshLineups, which puts the same card id in line-up a at position 1.
    starter["rankMap"] = {{"a", 1}};
    cards.push_back(std::move(starter));
    cards.push_back(newHeldCard(tables, kExpCardId, kLessonExpCard));
    return cards;
}

json freshLineups(const Role& role)
{
    return role.cardCode != 0 ? json::array({{{"hid", kStarterId}, {"rank", "a"}, {"position", 1}}}) : json::array();
}

json newHeldCard(const data::Repository& tables, long long id, long long cardCode)
{
    // Stays at level 1 with zero figures if the row is missing or firstLevelFigures gives nothing.
    data::FirstLevelFigures first{.level = 1};
    if (const data::Record* row = tables.find("Card", static_cast<double>(cardCode))) {
        first = data::firstLevelFigures(*row).value_or(first);
    }
    return {{"id", id},
            {"cardCode", cardCode},
            {"lvl", static_cast<long long>(first.level)},
            {"exp", 0},
            {"hp", first.hp},
            {"attack", first.attack},
            {"speed", first.speed},
            {"soulLvl", 0},
            {"IsLocked", 0},
            {"hsingFlag", false},
            {"fateFlag", false},
            {"equipMap", json::object()},
            {"rankMap", json::object()}};
}

// With a floor of 1000 and the ids 1000 and 1001 held, this gives 1002. Nothing is reserved, so
// add the card before asking for the next id.
long long nextHeldId(const json& cards, long long floor)
{
    long long id = floor;
    while (entryWithId(cards, id) != nullptr) {
        ++id;
    }
    return id;
}

json* heldCards(ServerContext& ctx, const std::optional<Role>& role, json& doc)
{
    if (role && role->fresh) {
        // Made even before a starter is chosen; cards already in it stay, and the starter cards
        // later go in front of them.
        if (!doc["cards"].is_array()) {
            doc["cards"] = json::array();
        }
        json& cards = doc["cards"];
        // Given once, first, when the starter is chosen: a fed exp card does not come back.
        if (role->cardCode != 0 && !doc.value("starterCardsGiven", false)) {
            const json given = freshStarterCards(ctx.gameTables(), *role);
            cards.insert(cards.begin(), given.begin(), given.end());
            doc["starterCardsGiven"] = true;
        }
        return &cards;
    }
    if (!doc.contains("cards") || !doc["cards"].is_array()) {
        if (!ctx.fixtures.exists(kSeed)) {
            return nullptr;
        }
        auto seed = ctx.fixtures.document(kSeed);
        if (!seed || !seed.value().is_object()) {
            return nullptr;
        }
        // A missing "playerHoldCardInfo" comes back as null and fails the array check, so `doc`
        // gets no cards from a seed without them.
        json held = seed.value().value("result", json::object()).value("playerHoldCardInfo", json());
        if (!held.is_array()) {
            return nullptr;
        }
        doc["cards"] = std::move(held);
    }
    return &doc["cards"];
}

} // namespace devserver
