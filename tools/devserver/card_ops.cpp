#include "devserver/card_ops.h"

#include <algorithm>
#include <optional>
#include <string>

#include "devserver/context.h"
#include "devserver/envelope.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kPlayerFixture = "game/Player.getInfo.json";
constexpr int kMissingField = 1001;
constexpr int kNotHeld = 9101;
constexpr int kAlreadyHere = 9102;
constexpr int kSameFamily = 9103;
constexpr int kUnreadable = 101;

std::optional<long long> wholeParam(const json& params, const char* name)
{
    auto it = params.find(name);
    if (it == params.end()) {
        return std::nullopt;
    }
    if (it->is_number_integer()) {
        return it->get<long long>();
    }
    if (it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        if (!text.empty() && text.size() < 19 && std::all_of(text.begin(), text.end(), ::isdigit)) {
            return std::stoll(text);
        }
    }
    return std::nullopt;
}

std::string family(long long cardCode)
{
    return std::to_string(cardCode).substr(0, 5);
}

const json* cardOf(const json& cards, long long id)
{
    for (const auto& c : cards) {
        if (c.value("id", 0LL) == id) {
            return &c;
        }
    }
    return nullptr;
}

json hsing(const GameRequest& req, ServerContext& ctx)
{
    const auto position = wholeParam(req.params, "position");
    const auto cardId = wholeParam(req.params, "masterCardId");
    const std::string rank = req.params.value("rank", std::string());
    if (!position || !cardId || *position < 1 || *position > 4 || rank.size() != 1 || rank[0] < 'a' || rank[0] > 'e') {
        return errorEnvelope(kMissingField, "position 1..4, masterCardId and rank 'a'..'e' are needed");
    }
    auto fixture = ctx.fixtures.document(kPlayerFixture);
    if (!fixture || !fixture->contains("result")) {
        return errorEnvelope(kUnreadable, std::string("the player fixture ") + kPlayerFixture + " cannot be read");
    }
    const json cards = (*fixture)["result"].value("playerHoldCardInfo", json::array());
    const json* card = cardOf(cards, *cardId);
    if (card == nullptr) {
        return errorEnvelope(kNotHeld, "card " + std::to_string(*cardId) + " is not held");
    }
    json answer;
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        if (!doc.contains("lineups")) {
            doc["lineups"] = (*fixture)["result"].value("playerHoldCardHsingInfo", json::array());
        }
        json& entries = doc["lineups"];
        std::optional<long long> occupant;
        for (const auto& e : entries) {
            if (e.value("rank", std::string()) == rank && e.value("position", 0LL) == *position) {
                occupant = e.value("hid", 0LL);
            }
        }
        const std::string fam = family(card->value("cardCode", 0LL));
        for (const auto& e : entries) {
            if (e.value("rank", std::string()) != rank) {
                continue;
            }
            const long long hid = e.value("hid", 0LL);
            if (hid == *cardId) {
                answer = errorEnvelope(kAlreadyHere, "the card stands in this line-up");
                return;
            }
            const json* other = cardOf(cards, hid);
            if (other != nullptr && hid != occupant && family(other->value("cardCode", 0LL)) == fam) {
                answer = errorEnvelope(kSameFamily, "a card of that family stands in this line-up");
                return;
            }
        }
        json kept = json::array();
        for (const auto& e : entries) {
            if (!(e.value("rank", std::string()) == rank && e.value("position", 0LL) == *position)) {
                kept.push_back(e);
            }
        }
        kept.push_back({{"hid", *cardId}, {"rank", rank}, {"position", *position}});
        entries = kept;
        answer = okEnvelope({{"playerHoldCardHsingInfo", entries},
                             {"playerHoldCardInfo", cardsWithRanks(cards, entries)},
                             {"playerHoldFateCardInfo", lineupFigures(cardsWithRanks(cards, entries), entries)}});
    });
    return answer;
}

} // namespace

// The held cards with each one's `rankMap` written from the entries.
json cardsWithRanks(const json& cards, const json& entries)
{
    json out = json::array();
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
        long long fates = 0;
        for (const auto& e : entries) {
            fates += e.value("rank", std::string()) == letter && e.value("position", 0LL) > 4 ? 1 : 0;
        }
        json list = json::array();
        for (const auto& e : entries) {
            if (e.value("rank", std::string()) != letter) {
                continue;
            }
            const json* card = cardOf(cards, e.value("hid", 0LL));
            if (card == nullptr) {
                continue;
            }
            json c = *card;
            const double bonus = 1.0 + 0.1 * static_cast<double>(fates);
            for (const char* figure : {"hp", "attack", "speed"}) {
                c[figure] = c.value(figure, 0.0) * bonus;
            }
            c["position"] = e.value("position", 0LL);
            list.push_back(std::move(c));
        }
        out[letter] = list;
    }
    return out;
}

void registerCardOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Card", "hsing", hsing);
}

} // namespace devserver
