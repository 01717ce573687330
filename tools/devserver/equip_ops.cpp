/*
 * Answers the equipment requests from the role's progress and lends other operations the same
 * state to work on. withEquipment is the way in: inside one progress edit it seeds the state if
 * needed, adds the role's figures and item stacks to it, runs a body and puts them back. The
 * bodies look up the piece and the card standing at a position, check them, and then change the
 * `pieces` list, which is the one record of who wears what. writeCards works the cards' equipment
 * maps out from that list for each reply that carries cards.
 */
#include "devserver/equip_ops.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/card_ops.h"
#include "devserver/context.h"
#include "devserver/json_util.h"
#include "devserver/envelope.h"
#include "devserver/game_tables.h"
#include "devserver/held_items.h"
#include "devserver/role_figures.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/Equip.getInfo.json";
constexpr const char* kPlayerFixture = "game/Player.getInfo.json";
constexpr int kNoSuchPiece = 6001;
constexpr int kAtPlayerLevel = 6002;
constexpr int kNoMoney = 2006;
constexpr const char* kLetters[] = {"a", "b", "c", "d", "e"};
constexpr const char* kSlotLetters[] = {"a", "b", "c", "d", "e", "f"};
// Indexed by the piece's type less one, so type 3 reads ringConCost; kSlotLetters is indexed the
// same way. The order of both lists is therefore part of their meaning.
constexpr const char* kCostColumns[] = {"armConCost",     "fistConCost", "ringConCost",
                                        "clothesConCost", "jadeConCost", "shoesConCost"};
// The requests name a position only: they wear in the role's current line-up, kept in its
// progress (`equipment.lineup`), "a" until something sets it.
constexpr const char* kFirstLineup = "a";

// "3,5,8" as ids; nothing when a part is not a whole number.
std::optional<std::vector<long long>> idList(const json& params, const char* name)
{
    auto it = params.find(name);
    if (it == params.end() || !it->is_string()) {
        return std::nullopt;
    }
    std::vector<long long> ids;
    std::stringstream in(it->get<std::string>());
    std::string part;
    // An empty part, as in "3,,5", makes stoll throw and refuses the list, while a comma at the
    // very end passes because getline finds no further part. An empty text gives an empty list,
    // which the caller has to refuse itself.
    while (std::getline(in, part, ',')) {
        std::size_t used = 0;
        try {
            ids.push_back(std::stoll(part, &used));
        } catch (const std::exception&) {
            return std::nullopt;
        }
        // stoll stops at the first character it cannot use, so "5x" would pass as 5 without
        // comparing the length it consumed.
        if (used != part.size()) {
            return std::nullopt;
        }
    }
    return ids;
}

} // namespace

std::map<long long, std::map<std::string, double>> readTable(const ServerContext& ctx, const std::string& file)
{
    return numericRows(ctx.gameTables(), file);
}

namespace {

json playerFixture(ServerContext& ctx)
{
    auto env = ctx.fixtures.envelope(kPlayerFixture);
    // An unreadable fixture becomes an empty object, so callers fall back to their own defaults
    // instead of failing the request.
    if (!env || !env.value()["result"].is_object()) {
        return json::object();
    }
    return env.value()["result"];
}

// The player record a wear answers from: the fixture's, with the role's own cards once a handler
// took them over (a fresh role's draw, feed or line-up change), so that the line-ups' figures the
// reply carries are the role's.
json playerOf(ServerContext& ctx, std::int64_t userId)
{
    json player = playerFixture(ctx);
    const json doc = ctx.state.progress(userId);
    if (doc.is_object() && doc.contains("cards") && doc["cards"].is_array()) {
        player["playerHoldCardInfo"] = doc["cards"];
    }
    return player;
}

// What the role stands on: its level and its line-up placements (changed by Card.hsing), from the
// progress where it has them, else as its player information starts.
struct Standing {
    long long level = 0;
    json placements = json::array();
    bool changed = false; // the placements are the progress's, after a line-up change
};

// Picks the placements in order of precedence: line-ups kept in the progress, then a fresh role's
// single card, then the fixture's list. A fresh role without a chosen card keeps the empty list,
// so a wear is refused at every position. `changed` is set only in the first case and tells
// writeCards to work out ranks and figures anew.
Standing standingOf(ServerContext& ctx, const std::optional<Role>& role, const json& doc)
{
    Standing out;
    const json player = playerFixture(ctx);
    const bool fresh = role && role->fresh;
    // A fresh role starts with its one chosen card at position 1 of "a".
    out.level = whole(doc, "level");
    if (doc.contains("lineups") && doc["lineups"].is_array()) {
        out.placements = doc["lineups"];
        out.changed = true;
    } else if (fresh) {
        if (role->cardCode != 0) {
            out.placements = json::array({{{"hid", 1}, {"rank", kFirstLineup}, {"position", 1}}});
        }
    } else {
        out.placements = player.value("playerHoldCardHsingInfo", json::array());
    }
    return out;
}

// The role's equipment state, seeded on first use: {"pieces": [...], "lineup": "a"}, with the
// role's figures (money, gold...) as its fields while `body` runs.
template <class F>
json withEquipment(ServerContext& ctx, std::int64_t userId, F body)
{
    // Stays null until the body runs. Nothing here undoes a body's changes when it answers with an
    // error envelope, so a body must finish its checks before its first change.
    json answer;
    std::optional<std::string> broken;
    // Read before the edit: the progress edit holds the roles' lock.
    const auto role = ctx.state.role(userId);
    ctx.state.editProgress(userId, [&](json& doc) {
        if (!doc.contains("equipment")) {
            // The seed is read for a fresh role too, so an unreadable one fails the request for
            // either kind of role. The early return leaves the progress as it was and skips the
            // body; the error is worded after the edit.
            auto seed = ctx.fixtures.envelope(kSeed);
            if (!seed) {
                broken = seed.error();
                return;
            }
            // A fresh role starts with no piece and no gem: the guide's first growth task hands
            // over the piece its wear lesson puts on.
            if (role && role->fresh) {
                doc["equipment"] = {
                    {"pieces", json::array()}, {"lineup", kFirstLineup}, {"stones", json::array()}, {"nextStoneId", 1}};
            } else {
                doc["equipment"] = {{"pieces", seed.value()["result"].value("playerHoldEquipInfo", json::array())},
                                    {"lineup", kFirstLineup}};
            }
        }
        const Standing standing = standingOf(ctx, role, doc);
        // The role's item stacks are the gems' compositions' own list while the body runs.
        json items = heldItems(ctx.fixtures, doc);
        // A reference into `doc`, so the body's changes land in the progress directly. The figures
        // must be lifted before the body, which reads and spends them here, and stored after it.
        auto& state = doc["equipment"];
        state["itemStacks"] = std::move(items);
        liftRoleFigures(doc, state);
        answer = body(state, standing);
        storeRoleFigures(doc, state);
        // The stacks go back to the role's own `items` and the borrowed field is erased, so that
        // they are not kept twice. `state` stays valid while a key is added to `doc`, since a JSON
        // object is a std::map by default and its nodes do not move.
        doc["items"] = std::move(state["itemStacks"]);
        state.erase("itemStacks");
    });
    if (broken) {
        return errorEnvelope(codes::kSystemError, "the equipment seed cannot be read: " + *broken);
    }
    return answer;
}

std::string lineupOf(const json& state)
{
    const std::string letter = state.value("lineup", std::string(kFirstLineup));
    return letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'e' ? letter : std::string(kFirstLineup);
}

// The pointer leads into the `pieces` array itself, so changes through it are kept. It must not be
// used after a piece is appended, as the array may move its elements.
json* pieceOf(json& state, long long id)
{
    for (auto& p : state["pieces"]) {
        if (p.value("id", 0LL) == id) {
            return &p;
        }
    }
    return nullptr;
}

// The card standing at a position of a line-up, from the role's placements.
std::optional<long long> cardAt(const json& placements, const std::string& letter, long long position)
{
    for (const auto& place : placements) {
        if (place.value("rank", "") == letter && place.value("position", 0LL) == position) {
            return place.value("hid", 0LL);
        }
    }
    return std::nullopt;
}

// Keeps the rule of one piece per type for a card in a line-up. If piece 5 and piece 8 are both of
// type 1 and card 7 wears 5 in "a", putting 8 on it there clears 5's card, position and rank. A
// piece names a single wearer, so taking it from another card needs no extra step. `piece` must be
// an element of state["pieces"], because it is told apart by its address.
void putOn(json& state, json& piece, long long cardId, long long position, const std::string& letter)
{
    const long long type = piece.value("type", 0LL);
    for (auto& other : state["pieces"]) {
        // The position is left out of the comparison: a piece still counts as worn by the card
        // after the card has moved to another place.
        if (&other != &piece && other.value("type", 0LL) == type && other.value("cardId", 0LL) == cardId &&
            other.value("rank", "") == letter) {
            other["cardId"] = 0;
            other["position"] = 0;
            other["rank"] = "";
        }
    }
    piece["cardId"] = cardId;
    piece["position"] = position;
    piece["rank"] = letter;
}

// A card with the equipment map of its line-ups.
json withEquipMap(json card, const json& pieces)
{
    json map = json::object();
    for (const auto& p : pieces) {
        const long long type = p.value("type", 0LL);
        const std::string rank = p.value("rank", "");
        // The defaults differ on purpose of the match: a loose piece has card 0 and a card without
        // an id counts as -1, so the two never pair up. The type range guards the index into
        // kSlotLetters. A piece with id 9, type 3 and rank "b" ends up as map["b"]["c"] = 9.
        if (p.value("cardId", 0LL) != card.value("id", -1LL) || rank.empty() || type < 1 || type > 6) {
            continue;
        }
        map[rank][kSlotLetters[type - 1]] = p.value("id", 0LL);
    }
    card["equipMap"] = map;
    return card;
}

// The card records the equipment touches: held cards, the line-ups' fighting cards and every card
// placed in a line-up, each with its equipment map. After a line-up change the places and the
// line-ups' figures are the ones the change answered with.
void writeCards(const json& player, const json& pieces, const Standing& standing, json& result)
{
    json heldCards = player.value("playerHoldCardInfo", json::array());
    json lineups = player.value("playerHoldFateCardInfo", json::object());
    // The ranks are written first, because the line-ups' figures are then worked out from the
    // cards that already carry them.
    if (standing.changed) {
        heldCards = cardsWithRanks(heldCards, standing.placements);
        lineups = lineupFigures(heldCards, standing.placements);
    }
    json held = json::array();
    for (const auto& card : heldCards) {
        held.push_back(withEquipMap(card, pieces));
    }
    result["playerHoldCardInfo"] = held;
    json fighting = json::object();
    for (const auto& [letter, cards] : lineups.items()) {
        fighting[letter] = json::array();
        for (const auto& card : cards) {
            fighting[letter].push_back(withEquipMap(card, pieces));
        }
    }
    result["playerHoldFateCardInfo"] = fighting;
    json placed = json::object();
    // Each letter gets its array up front, so an empty line-up is sent as an empty list, and the
    // test below can drop letters outside "a" to "e".
    for (const char* letter : kLetters) {
        placed[letter] = json::array();
    }
    for (const auto& card : held) {
        // Kept in a named variable because items() only refers to the object: before C++23 a
        // temporary in the loop head would be gone before the first step. A card ranked in both
        // "a" and "b" is listed under both.
        const json ranks = card.value("rankMap", json::object());
        for (const auto& [letter, position] : ranks.items()) {
            if (placed.contains(letter) && position.is_number()) {
                placed[letter].push_back(card);
            }
        }
    }
    result["playerHoldEquipCardInfo"] = placed;
}

json storeReply(const json& state, const json& player, const Standing& standing)
{
    json result = {{"playerHoldEquipInfo", state["pieces"]}};
    writeCards(player, state["pieces"], standing, result);
    result["playerMiniInfo"] = {{"money", state.value("money", 0LL)}};
    return okEnvelope(result);
}

// Even this read goes through withEquipment, so a role's first call also seeds its equipment.
json getInfo(const GameRequest& req, ServerContext& ctx)
{
    return withEquipment(ctx, req.session.userId, [](json& state, const Standing&) {
        return okEnvelope({{"playerHoldEquipInfo", state["pieces"]}});
    });
}

json wear(const GameRequest& req, ServerContext& ctx)
{
    const auto id = wholeParam(req.params, "equipId");
    const auto position = wholeParam(req.params, "position");
    if (!id || !position) {
        return errorEnvelope(codes::kBadParams, "wear: equipId and position are whole numbers");
    }
    // Read before withEquipment starts its edit, since playerOf asks the state for the progress
    // itself.
    const json player = playerOf(ctx, req.session.userId);
    return withEquipment(ctx, req.session.userId, [&](json& state, const Standing& standing) {
        const std::string letter = lineupOf(state);
        const auto card = cardAt(standing.placements, letter, *position);
        if (!card) {
            return errorEnvelope(codes::kBadParams, "wear: nobody stands at position " + std::to_string(*position));
        }
        json* piece = pieceOf(state, *id);
        if (piece == nullptr) {
            return errorEnvelope(kNoSuchPiece, "wear: no piece " + std::to_string(*id));
        }
        putOn(state, *piece, *card, *position, letter);
        return storeReply(state, player, standing);
    });
}

json ocWear(const GameRequest& req, ServerContext& ctx)
{
    const auto ids = idList(req.params, "equipIdList");
    const auto position = wholeParam(req.params, "position");
    if (!ids || ids->empty() || !position) {
        return errorEnvelope(codes::kBadParams, "ocWear: equipIdList is ids joined by commas, position a number");
    }
    const json player = playerOf(ctx, req.session.userId);
    return withEquipment(ctx, req.session.userId, [&](json& state, const Standing& standing) {
        const std::string letter = lineupOf(state);
        const auto card = cardAt(standing.placements, letter, *position);
        if (!card) {
            return errorEnvelope(codes::kBadParams, "ocWear: nobody stands at position " + std::to_string(*position));
        }
        // All ids are checked before the first is put on, so one unknown id leaves the whole
        // outfit unchanged. Of two ids with the same type the later one stays worn, as putOn takes
        // the earlier off again.
        for (long long id : *ids) {
            if (pieceOf(state, id) == nullptr) {
                return errorEnvelope(kNoSuchPiece, "ocWear: no piece " + std::to_string(id));
            }
        }
        for (long long id : *ids) {
            putOn(state, *pieceOf(state, id), *card, *position, letter);
        }
        return storeReply(state, player, standing);
    });
}

json strengthen(const GameRequest& req, ServerContext& ctx)
{
    const auto id = wholeParam(req.params, "equipId");
    if (!id) {
        return errorEnvelope(codes::kBadParams, "strengthen: equipId is a whole number");
    }
    const data::Repository& tables = ctx.gameTables();
    return withEquipment(ctx, req.session.userId, [&](json& state, const Standing& standing) {
        const long long level = standing.level;
        json* piece = pieceOf(state, *id);
        if (piece == nullptr) {
            return errorEnvelope(kNoSuchPiece, "strengthen: no piece " + std::to_string(*id));
        }
        const long long now = piece->value("level", 0LL);
        const data::Record* row = tables.find("Equipment", static_cast<double>(piece->value("code", 0LL)));
        // The row of the level to be reached holds the price: a piece at level 3 pays by row 4.
        // Where the table has no such row the piece can go no further, which is answered with the
        // same code as the player's level cap.
        const data::Record* next = tables.find("EquipIntensify", static_cast<double>(now + 1));
        if (now >= level || next == nullptr) {
            return errorEnvelope(kAtPlayerLevel, "strengthen: the piece is at the player's level");
        }
        double cost = 0;
        if (row != nullptr) {
            const auto type = static_cast<long long>(row->numberOr("type", 0));
            const auto tone = static_cast<long long>(row->numberOr("tone", 0));
            if (type >= 1 && type <= 6 && tone >= 1 && tone <= 6) {
                // The star rate counts in ten-thousandths: a column value of 200 at a rate of
                // 15000 costs 200 * 15000 / 10000 = 300. The range check above keeps the type
                // within kCostColumns.
                cost = next->numberOr(kCostColumns[type - 1], 0) *
                       next->numberOr("starRate" + std::to_string(tone), 0) / 10000;
            }
        }
        const auto money = state.value("money", 0LL);
        // Compared before rounding, yet the money cannot fall below zero: a whole amount that
        // covers 100.5 is at least 101, which is what is then taken.
        if (static_cast<double>(money) < cost) {
            return errorEnvelope(kNoMoney, "strengthen: not enough money");
        }
        // Money is whole on the server: the cost is rounded up.
        state["money"] = money - static_cast<long long>(std::ceil(cost));
        (*piece)["level"] = now + 1;
        // The seven-day goals count the strengthenings.
        state["strengthens"] = state.value("strengthens", 0LL) + 1;
        json result = {{"playerEquipAddInfo", json::array({*piece})}, {"playerMiniInfo", {{"money", state["money"]}}}};
        return okEnvelope(result);
    });
}

} // namespace

// Hands a body the same state along with the codes worn in the current line-up, by position and
// type. They are gathered before the body runs, so pieces it changes do not show in them.
json withEquipmentState(ServerContext& ctx, std::int64_t userId,
                        const std::function<json(json& state, const EquipStanding&)>& body)
{
    return withEquipment(ctx, userId, [&](json& state, const Standing& standing) {
        EquipStanding out;
        out.level = standing.level;
        const std::string letter = lineupOf(state);
        for (const auto& p : state["pieces"]) {
            if (p.value("rank", "") != letter) {
                continue;
            }
            const auto card = p.value("cardId", 0LL);
            for (long long position = 1; position <= 4; ++position) {
                // The place comes from the placements and not from the piece's own `position`, so
                // it follows a card that was moved. With card 7 at position 3, its piece of type 2
                // and code 12 gives wornCodes[3][2] = 12. An empty position holds no value and
                // matches no card.
                if (cardAt(standing.placements, letter, position) == card) {
                    out.wornCodes[position][p.value("type", 0LL)] = p.value("code", 0LL);
                }
            }
        }
        return body(state, out);
    });
}

std::optional<json> addLoosePiece(const ServerContext& ctx, json& state, long long code)
{
    const data::Record* row = ctx.gameTables().find("Equipment", static_cast<double>(code));
    if (row == nullptr) {
        return std::nullopt;
    }
    // One above the highest id in use keeps ids unique: pieces 2 and 7 are followed by 8, and the
    // first piece of an empty list gets 1.
    long long next = 1;
    for (const auto& p : state["pieces"]) {
        next = std::max(next, p.value("id", 0LL) + 1);
    }
    json piece = {
        {"id", next},  {"code", code},  {"level", 0}, {"type", static_cast<long long>(row->numberOr("type", 0))},
        {"cardId", 0}, {"position", 0}, {"rank", ""}};
    // Appending may move the array's elements, so pointers from pieceOf must be looked up again;
    // the caller gets a copy.
    state["pieces"].push_back(piece);
    return piece;
}

void addEquipmentTo(ServerContext& ctx, std::int64_t userId, json& result)
{
    if (!result.is_object()) {
        return;
    }
    // A copy, because writeCards reads the cards from it while overwriting the same fields in
    // `result`.
    const json player = result;
    // The returned envelope is dropped. If the seed cannot be read, the body does not run and
    // `result` stays as the caller passed it.
    withEquipment(ctx, userId, [&](json& state, const Standing& standing) {
        result["playerHoldEquipInfo"] = state["pieces"];
        writeCards(player, state["pieces"], standing, result);
        reportRoleFigures(state, result);
        return json();
    });
}

void registerEquipOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Equip", "getInfo", getInfo);
    handlers.onGame("Equip", "wear", wear);
    handlers.onGame("Equip", "ocWear", ocWear);
    handlers.onGame("Equip", "strengthen", strengthen);
}

} // namespace devserver
