/*
 * Places held cards into the line-ups 'a' to 'e', sells further fate slots and works out the
 * figures a line-up gives. A line-up is no object of its own: one flat list of entries (hid, rank,
 * position) in the role's progress holds them together, with positions 1 to 4 for the main places
 * and 5 to 24 for the fate slots. hsing and fate check a request against that list, replace it and
 * derive their answers from it through cardsWithRanks and lineupFigures. buyFate raises the bought
 * part of the slot count that fate tests. highestLineupPower takes line-ups in the shape
 * lineupFigures returns and gives the strongest one's power.
 */
#include "devserver/card_ops.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "data/card_view.h"
#include "devserver/context.h"
#include "devserver/json_util.h"
#include "devserver/envelope.h"
#include "devserver/equip_ops.h"
#include "devserver/held_cards.h"
#include "devserver/old_fate_ops.h"
#include "devserver/role_figures.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kPlayerFixture = "game/Player.getInfo.json";
constexpr int kMissingField = 1001;
// The refusals of this controller have a code apiece, so a caller can tell them apart without
// reading the message.
constexpr int kNotHeld = 9101;
constexpr int kAlreadyHere = 9102;
constexpr int kSameFamily = 9103;
constexpr int kUnreadable = 101;
constexpr int kSlotClosed = 9104;
constexpr int kSlotEmpty = 9105;
constexpr int kNoStep = 9106;
constexpr int kVipLow = 9107;
constexpr int kGoldShort = 9108;

std::string family(long long cardCode)
{
    // A code of five digits or fewer is its own family; 1234501 and 1234502 both give 12345.
    return std::to_string(cardCode).substr(0, 5);
}

// The line-up entries of the role, from the fixture on first use; a fresh role's from its starter.
json& lineupEntries(json& doc, const json& fixture, const std::optional<Role>& role)
{
    // The list is seeded once and afterwards belongs to the progress document. The fixture is
    // const, and indexing a const object by an absent key is undefined, so callers must have
    // checked that it contains "result".
    if (!doc.contains("lineups")) {
        doc["lineups"] = role && role->fresh ? freshLineups(*role)
                                             : fixture["result"].value("playerHoldCardHsingInfo", json::array());
    }
    return doc["lineups"];
}

// The fate-slot state of the role: slots by level (the `Player` row of the role's level) and
// bought (the gold and the VIP level are the role's own figures).
json& fateState(ServerContext& ctx, json& doc, const json& fixture)
{
    if (!doc.contains("fateSlots")) {
        const json info = fixture["result"].value("playerInfo", json::object());
        doc["fateSlots"] = {{"fateLimit", info.value("fateLimit", 0LL)},
                            {"fateBuyLimit", info.value("fateBuyLimit", 0LL)}};
    }
    // The level's share is refreshed on each call, so a role that has levelled up gets its new
    // slots the next time this runs. The bought share is left alone. Without a figure for the
    // level, the stored limit stands.
    if (const auto byLevel = fateLimitOf(ctx.gameTables(), whole(doc, "level"))) {
        doc["fateSlots"]["fateLimit"] = *byLevel;
    }
    // The VIP level is the role's (role_figures.h).
    doc["fateSlots"].erase("vipLevel");
    return doc["fateSlots"];
}

json hsing(const GameRequest& req, ServerContext& ctx)
{
    const auto position = wholeParam(req.params, "position");
    const auto cardId = wholeParam(req.params, "masterCardId");
    const std::string rank = req.params.value("rank", std::string());
    // The order matters: the optionals are tested before they are read, and the length of rank
    // before its first character.
    if (!position || !cardId || *position < 1 || *position > 4 || rank.size() != 1 || rank[0] < 'a' || rank[0] > 'e') {
        return errorEnvelope(kMissingField, "position 1..4, masterCardId and rank 'a'..'e' are needed");
    }
    auto fixture = ctx.fixtures.document(kPlayerFixture);
    if (!fixture || !fixture->contains("result")) {
        return errorEnvelope(kUnreadable, std::string("the player fixture ") + kPlayerFixture + " cannot be read");
    }
    const auto role = ctx.state.role(req.session.userId);
    json answer;
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        const json* held = heldCards(ctx, role, doc);
        if (held == nullptr) {
            answer = errorEnvelope(kUnreadable, std::string("the held cards of ") + kPlayerFixture + " cannot be read");
            return;
        }
        // A copy is taken so that the card pointers below do not depend on the document, which is
        // changed further down.
        const json cards = *held;
        const json* card = entryWithId(cards, *cardId);
        if (card == nullptr) {
            answer = errorEnvelope(kNotHeld, "card " + std::to_string(*cardId) + " is not held");
            return;
        }
        json& entries = lineupEntries(doc, *fixture, role);
        // Whoever stands in the wanted place is about to be replaced, so its family must not block
        // the newcomer. An empty optional equals no id, so with a free place no entry is exempted.
        std::optional<long long> occupant;
        for (const auto& e : entries) {
            if (e.value("rank", std::string()) == rank && e.value("position", 0LL) == *position) {
                occupant = e.value("hid", 0LL);
            }
        }
        const std::string fam = family(card->value("cardCode", 0LL));
        // Only this line-up is searched, so a card may stand in several line-ups at once. The list
        // also holds the fate slots, so a card or family member there blocks the placement too.
        // Example: card 12 may take a1 from card 8 of its own family, but is refused if card 8
        // stands at a2.
        for (const auto& e : entries) {
            if (e.value("rank", std::string()) != rank) {
                continue;
            }
            const long long hid = e.value("hid", 0LL);
            if (hid == *cardId) {
                answer = errorEnvelope(kAlreadyHere, "the card stands in this line-up");
                return;
            }
            const json* other = entryWithId(cards, hid);
            if (other != nullptr && hid != occupant && family(other->value("cardCode", 0LL)) == fam) {
                answer = errorEnvelope(kSameFamily, "a card of that family stands in this line-up");
                return;
            }
        }
        // The list is rebuilt without the entry of this place and the newcomer is added at the
        // end, which keeps one entry to a place.
        json kept = json::array();
        for (const auto& e : entries) {
            if (!(e.value("rank", std::string()) == rank && e.value("position", 0LL) == *position)) {
                kept.push_back(e);
            }
        }
        kept.push_back({{"hid", *cardId}, {"rank", rank}, {"position", *position}});
        // entries refers into the progress document, so this assignment is what stores the new
        // line-up; the answer is built afterwards to show it.
        entries = kept;
        answer = okEnvelope({{"playerHoldCardHsingInfo", entries},
                             {"playerHoldCardInfo", cardsWithRanks(cards, entries)},
                             {"playerHoldFateCardInfo", lineupFigures(cardsWithRanks(cards, entries), entries)}});
    });
    return answer;
}

// `Card.fate` puts a card into fate slot `position` − 4 of line-up `rank` (an open slot, a held
// card standing nowhere else in that line-up); `Card.unFate` empties the slot the card is in.
json fate(const GameRequest& req, ServerContext& ctx, bool remove)
{
    const auto position = wholeParam(req.params, "position");
    const auto cardId = wholeParam(req.params, "viceCardId");
    const std::string rank = req.params.value("rank", std::string());
    // Fate slots are numbered on from the four main places, so position 5 is slot 1 and position
    // 24 is slot 20.
    if (!position || !cardId || *position < 5 || *position > 24 || rank.size() != 1 || rank[0] < 'a' || rank[0] > 'e') {
        return errorEnvelope(kMissingField, "position 5..24, viceCardId and rank 'a'..'e' are needed");
    }
    auto fixture = ctx.fixtures.document(kPlayerFixture);
    if (!fixture || !fixture->contains("result")) {
        return errorEnvelope(kUnreadable, std::string("the player fixture ") + kPlayerFixture + " cannot be read");
    }
    const auto role = ctx.state.role(req.session.userId);
    json answer;
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        const json* held = heldCards(ctx, role, doc);
        if (held == nullptr) {
            answer = errorEnvelope(kUnreadable, std::string("the held cards of ") + kPlayerFixture + " cannot be read");
            return;
        }
        const json cards = *held;
        if (entryWithId(cards, *cardId) == nullptr) {
            answer = errorEnvelope(kNotHeld, "card " + std::to_string(*cardId) + " is not held");
            return;
        }
        json& entries = lineupEntries(doc, *fixture, role);
        const json& slots = fateState(ctx, doc, *fixture);
        // Open slots are those the level gives plus those bought: 3 and 2 open five, which are
        // positions 5 to 9.
        const long long open = slots.value("fateLimit", 0LL) + slots.value("fateBuyLimit", 0LL);
        const auto here = [&](const json& e) {
            return e.value("rank", std::string()) == rank && e.value("position", 0LL) == *position;
        };
        json kept = json::array();
        if (remove) {
            // Slot and card must both match, so a request naming a card that has since been
            // replaced does not clear the slot of its successor.
            const bool found = std::any_of(entries.begin(), entries.end(),
                                           [&](const json& e) { return here(e) && e.value("hid", 0LL) == *cardId; });
            if (!found) {
                answer = errorEnvelope(kSlotEmpty, "the card is not in that slot");
                return;
            }
            for (const auto& e : entries) {
                if (!here(e)) {
                    kept.push_back(e);
                }
            }
        } else {
            if (*position - 4 > open) {
                answer = errorEnvelope(kSlotClosed, "that slot is not open");
                return;
            }
            for (const auto& e : entries) {
                // The same card in the same slot is let through and merely written again; a
                // different occupant is dropped, because its entry is not copied to kept.
                if (e.value("rank", std::string()) == rank && e.value("hid", 0LL) == *cardId && !here(e)) {
                    answer = errorEnvelope(kAlreadyHere, "the card stands in this line-up");
                    return;
                }
                if (!here(e)) {
                    kept.push_back(e);
                }
            }
            kept.push_back({{"hid", *cardId}, {"rank", rank}, {"position", *position}});
        }
        entries = kept;
        const json ranked = cardsWithRanks(cards, entries);
        // Unlike lineupFigures, this lists the cards with their plain figures, without the fate
        // bonus. Both main and fate places are included, in entry order, and an entry whose card
        // is no longer held is passed over.
        json placed = json::object();
        for (const char* letter : {"a", "b", "c", "d", "e"}) {
            placed[letter] = json::array();
            for (const auto& e : entries) {
                if (e.value("rank", std::string()) == letter) {
                    if (const json* c = entryWithId(ranked, e.value("hid", 0LL))) {
                        placed[letter].push_back(*c);
                    }
                }
            }
        }
        answer = okEnvelope({{"playerHoldCardHsingInfo", entries},
                             {"playerHoldCardInfo", ranked},
                             {"playerHoldFateCardInfo", lineupFigures(ranked, entries)},
                             {"playerHoldEquipCardInfo", placed}});
    });
    return answer;
}

// The next purchase step of the price ladder (config_player_fate.dat beside the fixtures): one row
// per slot bought so far; `buyFate` takes the step named, for its gold, at its VIP level.
json buyFate(const GameRequest& req, ServerContext& ctx, bool buy)
{
    auto fixture = ctx.fixtures.document(kPlayerFixture);
    if (!fixture || !fixture->contains("result")) {
        return errorEnvelope(kUnreadable, std::string("the player fixture ") + kPlayerFixture + " cannot be read");
    }
    const auto ladder = readTable(ctx, "config_player_fate.dat");
    json answer;
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        json& slots = fateState(ctx, doc, *fixture);
        // The ladder is keyed by the number of the purchase: with 2 slots bought the next step is
        // 3.
        const long long next = slots.value("fateBuyLimit", 0LL) + 1;
        if (!buy) {
            // Past the ladder's end the step named has no row: the client says none is left.
            answer = req.params.empty() ? okEnvelope({{"playerBuyFateInfo", next}})
                                        : errorEnvelope(kMissingField, "buyFateInfo takes no parameters");
            return;
        }
        const auto id = wholeParam(req.params, "configId");
        if (!id) {
            answer = errorEnvelope(kMissingField, "configId is needed");
            return;
        }
        const auto row = ladder.find(*id);
        // Steps must be taken in order. This also stops a repeated request from paying twice: once
        // step 3 is bought the next one is 4, and configId 3 no longer matches.
        if (*id != next || row == ladder.end()) {
            answer = errorEnvelope(kNoStep, "that is not the next purchase step");
            return;
        }
        // An absent column counts as 0, meaning no VIP level is demanded or no gold is charged.
        // The lambda reads through row, so it may be called only after the end() test above.
        const auto field = [&](const char* name) {
            const auto it = row->second.find(name);
            return it == row->second.end() ? 0LL : static_cast<long long>(it->second);
        };
        if (doc.value("vipLevel", 0LL) < field("vipLvlLimit")) {
            answer = errorEnvelope(kVipLow, "the VIP level is too low");
            return;
        }
        if (doc.value("gold", 0LL) < field("investGold")) {
            answer = errorEnvelope(kGoldShort, "not enough gold");
            return;
        }
        // Gold and the slot count change together, after the last refusal, so a refused purchase
        // costs nothing.
        doc["gold"] = doc.value("gold", 0LL) - field("investGold");
        slots["fateBuyLimit"] = next;
        answer = okEnvelope(
            {{"playerMiniInfo",
              {{"gold", doc["gold"]}, {"fateLimit", slots["fateLimit"]}, {"fateBuyLimit", slots["fateBuyLimit"]}}}});
    });
    return answer;
}

} // namespace

// The held cards with each one's `rankMap` written from the entries.
json cardsWithRanks(const json& cards, const json& entries)
{
    json out = json::array();
    // The loop variable is a copy, so the caller's cards keep their old rankMap. The map is built
    // anew: a card at a2 and c7 gets a: 2 and c: 7, and one that stands nowhere gets an empty
    // object, which clears any stale ranks.
    for (auto card : cards) {
        json ranks = json::object();
        for (const auto& e : entries) {
            if (e.value("hid", 0LL) == card.value("id", 0LL)) {
                ranks[e.value("rank", std::string("a"))] = e.value("position", 0LL);
            }
        }
        card["rankMap"] = ranks;
        out.push_back(std::move(card));
    }
    return out;
}

// Each line-up's cards with the figures it gives them: a tenth more of everything for each fate
// card of the line-up, as the fate slots' bonuses do.
json lineupFigures(const json& cards, const json& entries)
{
    json out = json::object();
    for (const char* letter : {"a", "b", "c", "d", "e"}) {
        // The fate cards are counted first because the bonus applies to the whole line-up,
        // including cards listed before them.
        long long fates = 0;
        for (const auto& e : entries) {
            fates += e.value("rank", std::string()) == letter && e.value("position", 0LL) > 4 ? 1 : 0;
        }
        json list = json::array();
        for (const auto& e : entries) {
            if (e.value("rank", std::string()) != letter) {
                continue;
            }
            const json* card = entryWithId(cards, e.value("hid", 0LL));
            if (card == nullptr) {
                continue;
            }
            // The bonus is applied to a fresh copy of the held card, so it does not build up over
            // calls or from one line-up to the next. With three fate cards the factor is 1.3, and
            // 1000 hp becomes 1300.
            json c = *card;
            const double bonus = 1.0 + 0.1 * static_cast<double>(fates);
            for (const char* figure : {"hp", "attack", "speed"}) {
                c[figure] = c.value(figure, 0.0) * bonus;
            }
            // The position goes along with the card because highestLineupPower needs it to tell
            // main places from fate slots.
            c["position"] = e.value("position", 0LL);
            list.push_back(std::move(c));
        }
        out[letter] = list;
    }
    return out;
}

// Expects an object of card arrays by letter. Anything but an object gives 0, as do line-ups
// without cards in the main places; a member that is not an array is skipped.
long long highestLineupPower(const json& lineups)
{
    long long highest = 0;
    if (!lineups.is_object()) {
        return 0;
    }
    for (const auto& [letter, cards] : lineups.items()) {
        if (!cards.is_array()) {
            continue;
        }
        long long power = 0;
        for (const auto& c : cards) {
            const long long position = c.is_object() ? c.value("position", 0LL) : 0;
            if (position < 1 || position > 4) {
                continue; // the fate places give their bonus, not a card of their own
            }
            // Speed is rounded to two decimals, halves upwards, before it enters the power: 12.346
            // becomes 12.35.
            const double speed = std::floor(c.value("speed", 0.0) * 100 + 0.5) / 100;
            power += data::cardPower(c.value("hp", 0.0), c.value("attack", 0.0), speed);
        }
        highest = std::max(highest, power);
    }
    return highest;
}

void registerCardOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Card", "hsing", hsing);
    // Two kinds of request share the name Card.fate, so the older kind is recognised first and
    // sent to oldFate; the rest goes to the slot placement.
    handlers.onGame("Card", "fate", [](const GameRequest& req, ServerContext& ctx) {
        return isOldFateRequest(req) ? oldFate(req, ctx) : fate(req, ctx, false);
    });
    handlers.onGame("Card", "unFate", [](const GameRequest& req, ServerContext& ctx) { return fate(req, ctx, true); });
    // Asking for the next step and buying it share one function, so both work out that step in the
    // same way; the flag decides whether anything is spent.
    handlers.onGame("Player", "buyFateInfo",
                    [](const GameRequest& req, ServerContext& ctx) { return buyFate(req, ctx, false); });
    handlers.onGame("Player", "buyFate",
                    [](const GameRequest& req, ServerContext& ctx) { return buyFate(req, ctx, true); });
}

} // namespace devserver
