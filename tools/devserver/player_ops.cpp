// The game server's own answers for a new player's road: roles made by a role registration choose
// their starter card, name themselves and move through the tutorial steps, and their player
// information says so. Seeded roles keep answering from the fixtures.

#include <algorithm>
#include <array>

#include "devserver/card_ops.h"
#include "devserver/envelope.h"
#include "devserver/equip_ops.h"
#include "devserver/game_server.h"
#include "devserver/held_cards.h"
#include "devserver/json_util.h"
#include "devserver/player_ops.h"

namespace devserver {
namespace {

using nlohmann::json;

constexpr std::array<std::int64_t, 3> kStarterCards{4004001, 4004701, 4004101};
constexpr int kNickNameTaken = 2008;
// Counted in code points by utf8Characters, not in bytes.
constexpr std::size_t kNickNameMaxChars = 8;

// A fixture that cannot be read comes back as an error envelope, not as an exception, so callers
// must check envelopeCode before they touch `result`.
json fixture(ServerContext& ctx, const std::string& c, const std::string& m)
{
    auto env = ctx.fixtures.envelope("game/" + c + "." + m + ".json");
    if (!env) {
        return errorEnvelope(codes::kSystemError, env.error());
    }
    return std::move(env.value());
}

// Takes the value as a JSON integer or as a string of digits. Anything else, a fraction included,
// gives nullopt, just like a missing key.
std::optional<std::int64_t> integerParam(const json& params, const char* key)
{
    auto it = params.find(key);
    if (it == params.end()) {
        return std::nullopt;
    }
    if (it->is_number_integer()) {
        return it->get<std::int64_t>();
    }
    if (it->is_string()) {
        try {
            std::size_t used = 0;
            const std::string text = it->get<std::string>();
            // stoll throws on text without a number and on overflow, and the catch turns both into
            // nullopt. It also stops quietly at trailing text, hence the check of `used`: "12a"
            // gives 12 with used 2 against size 3, so it is refused.
            const long long v = std::stoll(text, &used);
            if (used == text.size()) {
                return v;
            }
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

std::size_t utf8Characters(const std::string& text)
{
    std::size_t n = 0;
    for (unsigned char ch : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so each character
        // counts once, at its first byte. "昵称" is six bytes and counts as 2.
        n += (ch & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// The items and card pieces the role holds, whichever area changed them last.
void addHeldItemsTo(ServerContext& ctx, std::int64_t userId, json& result)
{
    // Each list is replaced only when the progress holds it as an array; until then the reply
    // keeps what the fixture put there.
    const json doc = ctx.state.progress(userId);
    if (doc.contains("items") && doc["items"].is_array()) {
        result["playerHoldItemInfo"] = doc["items"];
    }
    if (doc.contains("cardPieces") && doc["cardPieces"].is_array()) {
        result["playerHoldCardPieceInfo"] = doc["cardPieces"];
    }
}

// Three cases: a session without a role gets the plain fixture, a fresh role gets freshPlayerInfo,
// and a seeded role gets the fixture with its own name, level and cards laid over it. For both
// kinds of role, equipment, stones and items are added last, and only to an ok envelope, since an
// error carries no player information to extend.
json getInfo(const GameRequest& req, ServerContext& ctx)
{
    auto role = ctx.state.role(req.session.userId);
    if (!role) {
        return fixture(ctx, "Player", "getInfo");
    }
    if (role->fresh) {
        json env = freshPlayerInfo(ctx, *role);
        if (envelopeCode(env) == codes::kOk) {
            addEquipmentTo(ctx, req.session.userId, env["result"]);
            addStonesTo(ctx, req.session.userId, env["result"]);
            addHeldItemsTo(ctx, req.session.userId, env["result"]);
        }
        return env;
    }
    // A seeded role answers from the fixture, under the name and at the level it carries now.
    json env = fixture(ctx, "Player", "getInfo");
    if (envelopeCode(env) == codes::kOk && env["result"].is_object() && env["result"]["playerInfo"].is_object()) {
        auto& player = env["result"]["playerInfo"];
        // An empty name or a level of 0 means the role carries none of its own, so the fixture's
        // value stays.
        if (!role->nickName.empty()) {
            player["nickName"] = role->nickName;
        }
        if (role->level > 0) {
            player["level"] = role->level;
        }
        // Once a handler took the role's cards over (a draw, a feed, a line-up change), they are
        // the ones it holds, not the fixture's, and the line-ups' figures follow them.
        const json doc = ctx.state.progress(req.session.userId);
        if (doc.is_object() && doc.contains("cards") && doc["cards"].is_array()) {
            auto& result = env["result"];
            const json seeded = result.value("playerHoldCardHsingInfo", json::array());
            // Cards may have been taken over while the line-ups were not, in which case the
            // fixture's line-ups still apply.
            const json entries = doc.contains("lineups") ? doc["lineups"] : seeded;
            const json ranked = cardsWithRanks(doc["cards"], entries);
            // When neither the ranked cards nor the line-ups differ from the fixture, all three
            // fields stay untouched, so the fixture's own figures are kept instead of computed
            // ones. When either differs, the three are replaced together, because the figures are
            // derived from the other two.
            if (ranked != result.value("playerHoldCardInfo", json()) || entries != seeded) {
                result["playerHoldCardInfo"] = ranked;
                result["playerHoldFateCardInfo"] = lineupFigures(ranked, entries);
                result["playerHoldCardHsingInfo"] = entries;
            }
        }
    }
    if (envelopeCode(env) == codes::kOk) {
        addEquipmentTo(ctx, req.session.userId, env["result"]);
        addStonesTo(ctx, req.session.userId, env["result"]);
        addHeldItemsTo(ctx, req.session.userId, env["result"]);
    }
    return env;
}

// The fixture's figures, at the level a seeded role carries; a fresh role is at level 1.
json getMiniInfo(const GameRequest& req, ServerContext& ctx)
{
    json env = fixture(ctx, "Player", "getMiniInfo");
    const auto role = ctx.state.role(req.session.userId);
    if (!role || envelopeCode(env) != codes::kOk || !env["result"].is_object() ||
        !env["result"]["playerMiniInfo"].is_object()) {
        return env;
    }
    auto& mini = env["result"]["playerMiniInfo"];
    // A fresh role has both level and exp reset; a seeded one has only its level replaced and
    // keeps the fixture's exp.
    if (role->fresh) {
        mini["level"] = 1;
        mini["exp"] = 0;
    } else if (role->level > 0) {
        mini["level"] = role->level;
    }
    return env;
}

json selectCard(const GameRequest& req, ServerContext& ctx)
{
    const auto code = integerParam(req.params, "cardCode");
    if (!code || std::find(kStarterCards.begin(), kStarterCards.end(), *code) == kStarterCards.end()) {
        return errorEnvelope(codes::kBadRequest, "selectCard: cardCode is not a starter card");
    }
    // Set inside the callback and read after changeRole returns, as the callback has no other way
    // to report a refusal.
    std::optional<Refusal> refused;
    ctx.state.changeRole(req.session.userId, [&](Role& role) {
        // The choice is made once. A guide step above 0 closes it too, even when no card was
        // recorded, and the test sits in the same edit as the write so that both see the same role
        // record.
        if (role.cardCode != 0 || role.guideStep > 0) {
            refused = Refusal{codes::kBadRequest, "selectCard: the starter card was chosen already"};
            return;
        }
        role.cardCode = *code;
    });
    if (refused) {
        return errorEnvelope(refused->code, refused->reason);
    }
    return okEnvelope({{"cardCode", *code}});
}

json updateNickName(const GameRequest& req, ServerContext& ctx)
{
    auto it = req.params.find("nickName");
    if (it == req.params.end() || !it->is_string() || it->get<std::string>().empty()) {
        return errorEnvelope(codes::kBadRequest, "updateNickName: no nickName");
    }
    const std::string name = it->get<std::string>();
    // Eight characters pass and nine are refused, whatever their length in bytes.
    if (utf8Characters(name) > kNickNameMaxChars) {
        return errorEnvelope(codes::kBadRequest, "updateNickName: longer than 8 characters");
    }
    if (ctx.state.nickNameTaken(name, req.session.userId)) {
        return errorEnvelope(kNickNameTaken, "昵称已存在");
    }
    ctx.state.changeRole(req.session.userId, [&](Role& role) { role.nickName = name; });
    return okEnvelope({{"playerMiniInfo", {{"nickName", name}}}});
}

json updateGuideStep(const GameRequest& req, ServerContext& ctx)
{
    auto role = ctx.state.role(req.session.userId);
    // Only a fresh role's step is stored. Other sessions get the fixture's reply and their role is
    // left unchanged.
    if (!role || !role->fresh) {
        return fixture(ctx, "Player", "updateGuideStep");
    }
    const auto step = integerParam(req.params, "step");
    // The range is checked on the 64-bit value, before the cast to int below could cut it down.
    if (!step || *step < 0 || *step > 15) {
        return errorEnvelope(codes::kBadRequest, "updateGuideStep: step must be 0 to 15");
    }
    ctx.state.changeRole(req.session.userId, [&](Role& r) { r.guideStep = static_cast<int>(*step); });
    return okEnvelope({{"playerMiniInfo", {{"guideStep", *step}}}});
}

} // namespace

// The fixture's player information made to tell the fresh role's story: its step, its name, the
// cards it holds (none before the starter choice) and its line-ups.
json freshPlayerInfo(ServerContext& ctx, const Role& role)
{
    // The fixture is the base, so any field not overwritten below still shows the fixture's value.
    // getInfo adds equipment, stones and items afterwards.
    json env = fixture(ctx, "Player", "getInfo");
    if (envelopeCode(env) != codes::kOk || !env["result"].is_object()) {
        return env;
    }
    auto& result = env["result"];
    auto& player = result["playerInfo"];
    player["guideStep"] = role.guideStep;
    player["nickName"] = role.nickName;
    player["platformUserId"] = role.platformUserId;
    player["level"] = 1;
    player["exp"] = 0;
    json cards = json::array();
    json entries = json::array();
    // The cards are copied out inside the edit, so the pointer from heldCards is not used once the
    // callback ends. A null pointer leaves `cards` an empty array, which is the state before the
    // starter choice.
    ctx.state.editProgress(role.userId, [&](json& doc) {
        if (const json* held = heldCards(ctx, role, doc)) {
            cards = *held;
        }
        entries = doc.contains("lineups") ? doc["lineups"] : freshLineups(role);
    });
    // Ranks come first, because lineupFigures works on the ranked cards and the reply must show
    // the same cards the figures were computed from.
    const json ranked = cardsWithRanks(cards, entries);
    result["playerHoldCardInfo"] = ranked;
    result["playerHoldFateCardInfo"] = lineupFigures(ranked, entries);
    result["playerHoldCardHsingInfo"] = entries;
    return env;
}

namespace {

// The role's line-ups with their figures (playerHoldFateCardInfo), as getInfo answers them.
json roleLineups(ServerContext& ctx, const Role& role, const json& doc)
{
    // True once the progress holds a card list of its own. Without one, a fresh role has no
    // line-ups to show and a seeded role still stands on the fixture's figures.
    const bool own = doc.is_object() && doc.contains("cards") && doc["cards"].is_array();
    if (!own && role.fresh) {
        return json::object(); // no card before the starter is chosen and seeded
    }
    const json env = fixture(ctx, "Player", "getInfo");
    const auto result = env.find("result");
    // A failed fixture becomes an empty object, so the lookups below fall back to their defaults
    // instead of failing.
    const json seeded =
        envelopeCode(env) == codes::kOk && result != env.end() && result->is_object() ? *result : json::object();
    if (!own) {
        return seeded.value("playerHoldFateCardInfo", json::object());
    }
    // The role's stored line-ups come first, then the starting ones for a fresh role, then the
    // fixture's for a seeded role.
    const json entries = doc.contains("lineups") ? doc["lineups"]
                         : role.fresh            ? freshLineups(role)
                                                 : seeded.value("playerHoldCardHsingInfo", json::array());
    return lineupFigures(cardsWithRanks(doc["cards"], entries), entries);
}

} // namespace

// Records in `fcEver` the highest line-up power the role has reached. The value only rises, so a
// weaker line-up later does not lower it. The seven-day goals compare it with the target of demand
// type 29.
void keepHighestPower(ServerContext& ctx, std::int64_t userId)
{
    const auto role = ctx.state.role(userId);
    if (!role) {
        return;
    }
    const json doc = ctx.state.progress(userId);
    const long long power = highestLineupPower(roleLineups(ctx, *role, doc));
    if (doc.is_object() && power > whole(doc, "fcEver")) {
        // The maximum is taken again inside the edit because the first comparison used an earlier
        // copy of the progress. With a power of 800 against a copied 500, a stored value that has
        // meanwhile become 900 stays 900.
        ctx.state.editProgress(userId, [&](json& d) { d["fcEver"] = std::max(whole(d, "fcEver"), power); });
    }
}

// Handlers are found by these two names. getInfo, getMiniInfo and updateGuideStep also read the
// fixture of the same name, game/Player.<method>.json, for at least some roles.
void registerPlayerOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Player", "getInfo", getInfo);
    handlers.onGame("Player", "getMiniInfo", getMiniInfo);
    handlers.onGame("Player", "selectCard", selectCard);
    handlers.onGame("Player", "updateNickName", updateNickName);
    handlers.onGame("Player", "updateGuideStep", updateGuideStep);
}

} // namespace devserver
