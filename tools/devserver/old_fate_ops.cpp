/*
 * Binds one held card to another as master and vice within the role's stored progress. The request
 * handler checks the two ids, then does all the rest inside one progress edit: the held cards are
 * seeded if the progress has none, the bond rules are checked, and the bond is stored. The outcome
 * leaves the edit through captured variables, and a refusal comes back as an error envelope.
 */
#include "devserver/old_fate_ops.h"

#include <algorithm>
#include <string>

#include "devserver/context.h"
#include "devserver/envelope.h"
#include "devserver/json_util.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/Player.getInfo.json";
constexpr int kBadRequest = 1001;
constexpr int kUnreadable = 101;
constexpr int kNotHeld = 9101;
constexpr int kRefused = 9111;
constexpr std::size_t kMostBonds = 5;

// An existing card list is left as it is, so the seed can never overwrite a role's later changes.
// The document is written only once the seed has proved to hold an array; a false return leaves it
// untouched.
bool seedCards(ServerContext& ctx, json& doc)
{
    if (doc.contains("cards")) {
        return true;
    }
    if (!ctx.fixtures.exists(kSeed)) {
        return false;
    }
    auto seed = ctx.fixtures.document(kSeed);
    if (!seed || !seed.value().is_object()) {
        return false;
    }
    json held = seed.value().value("result", json::object()).value("playerHoldCardInfo", json());
    if (!held.is_array()) {
        return false;
    }
    doc["cards"] = std::move(held);
    return true;
}

// Relies on the cards having been seeded. A refused bond adds no pair and sets no flag.
json bond(long long master, long long vice, json& doc)
{
    json& cards = doc["cards"];
    // These point into the card array, so nothing may be added to or removed from it before the
    // flag is set below.
    json* m = entryWithId(cards, master);
    json* v = entryWithId(cards, vice);
    if (m == nullptr || v == nullptr) {
        return errorEnvelope(kNotHeld, "card " + std::to_string(m == nullptr ? master : vice) + " is not held");
    }
    if (!doc.contains("oldBonds") || !doc["oldBonds"].is_array()) {
        doc["oldBonds"] = json::array();
    }
    json& bonds = doc["oldBonds"];
    const auto masterBonds =
        std::count_if(bonds.begin(), bonds.end(), [&](const json& b) { return b.value("masterId", 0LL) == master; });
    // Looks for the vice on both sides of the stored pairs, so a card that is itself a master
    // cannot become a vice.
    const bool viceBound = std::any_of(bonds.begin(), bonds.end(), [&](const json& b) {
        return b.value("viceId", 0LL) == vice || b.value("masterId", 0LL) == vice;
    });
    if (master == vice || viceBound || v->value("hsingFlag", false) || v->value("fateFlag", false)) {
        return errorEnvelope(kRefused, "这张卡牌不能结缘");
    }
    // The count is taken before the new pair is added: four bonds allow a fifth, five refuse.
    if (static_cast<std::size_t>(masterBonds) >= kMostBonds) {
        return errorEnvelope(kRefused, "缘分位置已满");
    }
    // The pair and the flag must both be in place before the reply is built, since the envelope
    // takes the lists as they stand then.
    bonds.push_back({{"masterId", master}, {"viceId", vice}});
    (*v)["fateFlag"] = true;
    return okEnvelope({{"playerHoldCardInfo", cards}, {"playerHoldCardFateInfo", bonds}});
}

} // namespace

bool isOldFateRequest(const GameRequest& req)
{
    // The object test has to come first, as params need not be an object.
    return req.params.is_object() && req.params.contains("masterCardId") && !req.params.contains("position");
}

json oldFate(const GameRequest& req, ServerContext& ctx)
{
    const auto master = wholeParam(req.params, "masterCardId");
    const auto vice = wholeParam(req.params, "viceCardId");
    if (!master || !vice) {
        return errorEnvelope(kBadRequest, "masterCardId and viceCardId are needed, as whole numbers");
    }
    json answer;
    bool seeded = true;
    // Seeding and binding share one edit, so cards seeded here stay in the progress even when the
    // bond itself is refused.
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        seeded = seedCards(ctx, doc);
        if (seeded) {
            answer = bond(*master, *vice, doc);
        }
    });
    if (!seeded) {
        return errorEnvelope(kUnreadable, std::string("the held cards of ") + kSeed + " cannot be read");
    }
    return answer;
}

} // namespace devserver
