/*
 * Answers the requests that sell cards and equipment, open packs, compose cards from pieces and
 * buy bag room, and lists the held items and pieces. Most handlers run through withBag, which
 * opens the role's progress for editing, lets seedBag fill in what is absent and then calls a body
 * with the document. The bodies do their checks before they take or pay anything, so a refusal
 * costs the role nothing. Equipment sales work on the equipment state instead, and buyRoom edits
 * the progress directly. Opening a pack has a second step after the edit, for the equipment in it.
 */
#include "devserver/bag_ops.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "devserver/context.h"
#include "devserver/envelope.h"
#include "devserver/equip_ops.h"
#include "devserver/held_cards.h"
#include "devserver/held_items.h"
#include "devserver/pack_rewards.h"
#include "devserver/seeded_progress.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/Player.getInfo.json";
constexpr const char* kPieceSeed = "game/Card.pieceInfo.json";
constexpr int kBadRequest = 1001;
constexpr int kUnreadable = 101;
constexpr int kNotHeld = 9101;
constexpr int kInLineup = 9104;
constexpr int kWorn = 9105;
constexpr int kTooFew = 9201;
constexpr int kNotAPack = 9202;
constexpr int kNoSuchPiece = 9301;
constexpr int kTooFewPieces = 9302;
constexpr int kNoGold = 2007;
constexpr int kRoomFull = 5005;
// The limits and the room price are written out again in the refusal texts below (1 to 20, 1 to
// 10, 300, 50 gold), so both have to change together.
constexpr std::size_t kMaxSale = 20;
constexpr long long kRoomPrice = 50;
constexpr long long kRoomStep = 5;
constexpr long long kMaxCardRoom = 300;
constexpr long long kMaxOpen = 10;

// The client's quoted list as distinct ids; nothing for an empty, malformed or repeating list, or
// one over the sale's limit.
std::optional<std::vector<long long>> saleList(const json& params, const char* name)
{
    auto ids = idListParam(params, name);
    // The set drops repeats, so a size that differs means an id was sent twice. Such an id would
    // be paid for twice in a sale that removes it once.
    if (!ids || ids->size() > kMaxSale || std::set<long long>(ids->begin(), ids->end()).size() != ids->size()) {
        return std::nullopt;
    }
    return ids;
}

// Gives null when the file is missing, cannot be read or is not an object, and an empty object
// when it merely lacks a result. The callers test is_object() to tell a failed read from an empty
// one.
json seedResult(ServerContext& ctx, const char* file)
{
    if (!ctx.fixtures.exists(file)) {
        return json();
    }
    auto seed = ctx.fixtures.document(file);
    if (!seed || !seed.value().is_object()) {
        return json();
    }
    return seed.value().value("result", json::object());
}

} // namespace

// The returned reference points into `doc`. The key holds an array afterwards even when the seed
// gives nothing, so callers can search it without a check. The seed is used while the key is
// absent or not an array, so spent pieces do not come back.
json& heldPieces(ServerContext& ctx, json& doc)
{
    if (!doc.contains("cardPieces") || !doc["cardPieces"].is_array()) {
        const json pieces = seedResult(ctx, kPieceSeed);
        const json list = pieces.is_object() ? pieces.value("playerHoldCardPieceInfo", json()) : json();
        doc["cardPieces"] = list.is_array() ? list : json::array();
    }
    return doc["cardPieces"];
}

namespace {

// The role's cards, items, line-ups and pieces, seeded on first use; false when a seed
// cannot be read. A fresh role's cards and line-ups are its own (its starter), never the seed's.
bool seedBag(ServerContext& ctx, const std::optional<Role>& role, json& doc)
{
    const json result = seedResult(ctx, kSeed);
    if (!result.is_object()) {
        return false;
    }
    const bool fresh = role && role->fresh;
    if (fresh) {
        // A fresh role gets its cards from heldCards. For any other role the seed's cards are
        // copied while the key is absent, so cards sold later stay sold.
        heldCards(ctx, role, doc);
    } else if (!doc.contains("cards")) {
        const json held = result.value("playerHoldCardInfo", json());
        if (!held.is_array()) {
            return false;
        }
        doc["cards"] = held;
    }
    // openPack and getItemInfo use the item list without checking for it, so this has to run
    // before any body.
    heldItems(ctx.fixtures, doc);
    if (!doc.contains("lineups")) {
        const json entries = fresh ? freshLineups(*role) : result.value("playerHoldCardHsingInfo", json::array());
        // A value that is not an array becomes an empty list, which sellCards can loop over.
        doc["lineups"] = entries.is_array() ? entries : json::array();
    }
    heldPieces(ctx, doc);
    return true;
}

// Runs `body` on the seeded document inside a single edit of the role's progress and returns its
// answer. When seeding fails the body is skipped, and `seeded` carries that out of the lambda. The
// role is read beforehand, outside the edit, because the progress is locked during it.
json withBag(const GameRequest& req, ServerContext& ctx, const std::function<json(json&)>& body)
{
    json answer;
    bool seeded = true;
    const auto role = ctx.state.role(req.session.userId);
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        seeded = seedBag(ctx, role, doc);
        if (seeded) {
            answer = body(doc);
        }
    });
    if (!seeded) {
        return errorEnvelope(kUnreadable, std::string("the seeds ") + kSeed + " and " + kPieceSeed + " cannot be read");
    }
    return answer;
}

// Works in two passes: the first checks each id and adds up the price, the second removes the
// cards. One bad id therefore refuses the whole sale. Cards of levels 1 and 12 bring 1100 + 2200 =
// 3300 money.
json sellCards(const GameRequest& req, json& doc)
{
    const auto ids = saleList(req.params, "cardIdList");
    if (!ids || ids->empty()) {
        return errorEnvelope(kBadRequest, "cardIdList: 1 to 20 distinct card ids");
    }
    long long gain = 0;
    for (long long id : *ids) {
        const auto card = std::find_if(doc["cards"].begin(), doc["cards"].end(),
                                       [id](const json& c) { return c.value("id", 0LL) == id; });
        if (card == doc["cards"].end()) {
            return errorEnvelope(kNotHeld, "card " + std::to_string(id) + " is not held");
        }
        // A line-up names its card by `hid`, so selling that card would leave the line-up pointing
        // at nothing.
        for (const auto& e : doc["lineups"]) {
            if (e.value("hid", 0LL) == id) {
                return errorEnvelope(kInLineup, "card " + std::to_string(id) + " stands in a line-up");
            }
        }
        gain += 1000 + 100 * card->value("lvl", 0LL);
    }
    // Building a new list keeps the remaining cards in their order and avoids erasing while
    // iterating.
    json kept = json::array();
    for (const auto& c : doc["cards"]) {
        if (std::find(ids->begin(), ids->end(), c.value("id", 0LL)) == ids->end()) {
            kept.push_back(c);
        }
    }
    doc["cards"] = kept;
    doc["money"] = doc.value("money", 0LL) + gain;
    return okEnvelope({{"playerCardDelInfo", *ids}, {"playerMiniInfo", {{"money", doc["money"]}}}});
}

// Makes the same two passes as sellCards, over the state that withEquipmentState hands to the
// lambda. Pieces at levels 0 and 3 bring 500 + 2000 = 2500 money.
json sellEquips(const GameRequest& req, ServerContext& ctx)
{
    const auto ids = saleList(req.params, "equipIdList");
    if (!ids || ids->empty()) {
        return errorEnvelope(kBadRequest, "equipIdList: 1 to 20 distinct equipment ids");
    }
    return withEquipmentState(ctx, req.session.userId, [&](json& state, const EquipStanding&) -> json {
        long long gain = 0;
        for (long long id : *ids) {
            const auto piece = std::find_if(state["pieces"].begin(), state["pieces"].end(),
                                            [id](const json& p) { return p.value("id", 0LL) == id; });
            if (piece == state["pieces"].end()) {
                return errorEnvelope(kNotHeld, "equipment " + std::to_string(id) + " is not held");
            }
            // A `cardId` other than 0 names the card that wears the piece.
            if (piece->value("cardId", 0LL) != 0) {
                return errorEnvelope(kWorn, "equipment " + std::to_string(id) + " is worn");
            }
            gain += 500 * (piece->value("level", 0LL) + 1);
        }
        json kept = json::array();
        for (const auto& p : state["pieces"]) {
            if (std::find(ids->begin(), ids->end(), p.value("id", 0LL)) == ids->end()) {
                kept.push_back(p);
            }
        }
        state["pieces"] = kept;
        state["money"] = state.value("money", 0LL) + gain;
        return okEnvelope({{"playerEquipDelInfo", *ids}, {"playerMiniInfo", {{"money", state["money"]}}}});
    });
}

// Takes the packs out of the held items, pays their contents and builds the reply. `paid` goes
// back to the caller, which needs it once the progress edit is over.
json openPack(const GameRequest& req, ServerContext& ctx, const std::optional<Role>& role, json& doc, PaidPack& paid)
{
    const auto code = wholeParam(req.params, "code");
    const auto nums = wholeParam(req.params, "nums");
    if (!code || !nums || *nums < 1 || *nums > kMaxOpen) {
        return errorEnvelope(kBadRequest, "code and nums 1 to 10 are needed");
    }
    // A pack's contents are the rows whose `reward` is its item code.
    const data::Table* packs = ctx.gameTables().table("Item_Pack");
    // This comes before the search of the held items, so an ordinary item is refused as not being
    // a pack whether or not the role holds it.
    if (packs == nullptr || std::none_of(packs->records().begin(), packs->records().end(), [&](const data::Record& r) {
            return static_cast<long long>(r.numberOr("reward", 0)) == *code;
        })) {
        return errorEnvelope(kNotAPack, "item " + std::to_string(*code) + " is not a pack");
    }
    auto item = std::find_if(doc["items"].begin(), doc["items"].end(),
                             [&code](const json& i) { return i.value("itemCode", 0LL) == *code; });
    if (item == doc["items"].end() || item->value("num", 0LL) < *nums) {
        return errorEnvelope(kTooFew, "fewer than " + std::to_string(*nums) + " of pack " + std::to_string(*code));
    }
    (*item)["num"] = item->value("num", 0LL) - *nums;
    // The reply has to show the stack as the opening left it, so it is copied before the erase
    // makes `item` invalid. Opening 3 of 3 removes the stack and still reports it with num 0.
    const json left = *item;
    if (left["num"] == 0) {
        doc["items"].erase(item);
    }
    // `item` must not be used from here on, because the payment may add item rows to the same
    // list.
    paid = payPack(ctx, role, doc, doc, *code, *nums);
    // Money and gold are read after the payment, so the reply includes what the pack gave.
    json result = {{"playerItemDelInfo", json::array({left})},
                   {"playerMiniInfo", {{"money", doc["money"]}, {"gold", doc["gold"]}}}};
    reportPaidPack(ctx, paid, doc, result);
    return okEnvelope(result);
}

json composePiece(const GameRequest& req, const ServerContext& ctx, json& doc)
{
    const auto cardCode = wholeParam(req.params, "cardCode");
    if (!cardCode) {
        return errorEnvelope(kBadRequest, "cardCode is needed");
    }
    std::optional<std::pair<long long, long long>> wanted; // the piece's code and the count needed
    // The row's id is the piece code that the role's stacks are matched by. The loop does not stop
    // at a match, so the last row for the card counts.
    for (const auto& [id, row] : readTable(ctx, "config_card_piece.dat")) {
        const auto code = row.find("cardCode");
        const auto num = row.find("num");
        if (code != row.end() && num != row.end() && static_cast<long long>(code->second) == *cardCode) {
            wanted = {id, static_cast<long long>(num->second)};
        }
    }
    if (!wanted) {
        return errorEnvelope(kNoSuchPiece, "no piece makes card " + std::to_string(*cardCode));
    }
    auto piece = std::find_if(doc["cardPieces"].begin(), doc["cardPieces"].end(),
                              [&wanted](const json& p) { return p.value("pieceCode", 0LL) == wanted->first; });
    if (piece == doc["cardPieces"].end() || piece->value("num", 0LL) < wanted->second) {
        return errorEnvelope(kTooFewPieces, std::to_string(wanted->second) + " pieces are needed");
    }
    (*piece)["num"] = piece->value("num", 0LL) - wanted->second;
    // A used-up stack is dropped: 30 held with 30 needed leaves no entry, while 31 leaves one with
    // num 1.
    if ((*piece)["num"] == 0) {
        doc["cardPieces"].erase(piece);
    }
    // The new card takes the highest held id plus one, so it cannot clash with a held card: ids 3
    // and 9 give 10, and an empty bag gives 1.
    long long next = 0;
    for (const auto& c : doc["cards"]) {
        next = std::max(next, c.value("id", 0LL));
    }
    const json card = newHeldCard(ctx.gameTables(), next + 1, *cardCode);
    doc["cards"].push_back(card);
    return okEnvelope({{"playerCardAddInfo", json::array({card})}, {"playerHoldCardPieceInfo", doc["cardPieces"]}});
}

// `Player.buyLimit`: five more places in the card bag (type 1, up to 300 in all), the item bag
// (type 2) or the equipment bag (type 3) for 50 gold.
json buyRoom(const GameRequest& req, ServerContext& ctx)
{
    const auto type = wholeParam(req.params, "type");
    if (!type || *type < 1 || *type > 3) {
        return errorEnvelope(kBadRequest, "type 1 (cards), 2 (items) or 3 (equipment) is needed");
    }
    // The same name is the key in the progress and in the reply.
    const char* bought = *type == 1 ? "cardsBuyLimit" : *type == 2 ? "bagsBuyLimit" : "equipBuyLimit";
    const data::Repository& tables = ctx.gameTables();
    json answer;
    // A return inside the lambda leaves just the edit; the outcome travels out through `answer`.
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        const long long room = whole(doc, bought);
        if (*type == 1) {
            // The base size comes from the Player row of the role's level and counts as 0 without
            // one. A base of 100 with 195 bought places makes 295, so one more purchase is allowed
            // and reaches 300; the next is refused. The other two bags are not checked against a
            // limit here.
            const data::Record* row = tables.find("Player", static_cast<double>(whole(doc, "level")));
            const long long base = row == nullptr ? 0 : static_cast<long long>(row->numberOr("cardsLimit", 0));
            if (base + room >= kMaxCardRoom) {
                answer = errorEnvelope(kRoomFull, "the card bag holds 300 at most");
                return;
            }
        }
        if (whole(doc, "gold") < kRoomPrice) {
            answer = errorEnvelope(kNoGold, "50 gold are needed");
            return;
        }
        doc["gold"] = whole(doc, "gold") - kRoomPrice;
        doc[bought] = room + kRoomStep;
        answer = okEnvelope({{"playerMiniInfo", {{"gold", doc["gold"]}, {bought, doc[bought]}}}});
    });
    return answer;
}

} // namespace

void registerBagOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Player", "buyLimit", buyRoom);
    handlers.onGame("Card", "sell", [](const GameRequest& req, ServerContext& ctx) {
        return withBag(req, ctx, [&req](json& doc) { return sellCards(req, doc); });
    });
    handlers.onGame("Equip", "sell", [](const GameRequest& req, ServerContext& ctx) { return sellEquips(req, ctx); });
    handlers.onGame("Player", "openPack", [](const GameRequest& req, ServerContext& ctx) {
        const auto role = ctx.state.role(req.session.userId); // read before the progress is locked
        PaidPack paid;
        json answer = withBag(req, ctx, [&](json& doc) { return openPack(req, ctx, role, doc, paid); });
        // This runs after withBag has ended its edit, and just for a successful opening: a refusal
        // returns before `paid` is filled.
        if (envelopeCode(answer) == codes::kOk) {
            addPackEquipment(ctx, req.session.userId, paid, answer["result"]);
        }
        return answer;
    });
    handlers.onGame("Card", "pieceCompose", [](const GameRequest& req, ServerContext& ctx) {
        return withBag(req, ctx, [&req, &ctx](json& doc) { return composePiece(req, ctx, doc); });
    });
    // Reading goes through withBag too, so a role whose first request is a read gets the same
    // seeded state that later sales and openings change.
    handlers.onGame("Player", "getItemInfo", [](const GameRequest& req, ServerContext& ctx) {
        return withBag(req, ctx, [](json& doc) { return okEnvelope({{"playerHoldItemInfo", doc["items"]}}); });
    });
    handlers.onGame("Card", "pieceInfo", [](const GameRequest& req, ServerContext& ctx) {
        return withBag(req, ctx, [](json& doc) {
            return okEnvelope({{"playerHoldCardPieceInfo", doc["cardPieces"]}});
        });
    });
}

} // namespace devserver
