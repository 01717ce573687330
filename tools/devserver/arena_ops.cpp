/*
 * Answers five arena requests from one saved state per role, which withSeededProgress hands to
 * each handler as `s`. Purchases, the rank bonus and finished fights change that state. The list
 * of participants stays in a fixture; the state holds just their ranks, and participants() lays
 * these over a new copy for getInfo and finish. Those two are also wrapped in ownEntryNamed, which
 * writes the role's own identity into the reply after the handler has run, so the saved ranks stay
 * keyed by the fixture's ids.
 */
#include "devserver/arena_ops.h"

#include <optional>
#include <string>

#include "devserver/context.h"
#include "devserver/json_util.h"
#include "devserver/envelope.h"
#include "devserver/seeded_progress.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/arena_progress.json";
constexpr const char* kBonusFixture = "game/Arena.rankBonusInfo.json";
constexpr const char* kInfoFixture = "game/Arena.getInfo.json";
constexpr int kNoGold = 2007;
constexpr int kNoSuchPurchase = 2019; // "goods do not exist"
constexpr int kNothingToClaim = 4005; // "already claimed"
constexpr int kNoChallenge = 4006;    // no challenge left today

json playerView(const json& s)
{
    return {{"gold", whole(s, "gold")},
            {"money", whole(s, "money")},
            {"honour", whole(s, "honour")},
            {"arenaChapNum", whole(s, "arenaChapNum")}};
}

// A fixture that cannot be read, or that has no amounts, gives an empty object, so the callers
// need no error path of their own.
json gathered(ServerContext& ctx)
{
    auto doc = ctx.fixtures.document(kBonusFixture);
    if (!doc || !doc.value().is_object()) {
        return json::object();
    }
    const auto& result = doc.value().value("result", json::object());
    return result.value("arenaRankBonusInfo", json::object());
}

json buyChapNum(const GameRequest& req, ServerContext&, json& s)
{
    const auto id = wholeParam(req.params, "configId");
    if (!id) {
        return errorEnvelope(codes::kBadParams, "configId: a whole number is needed");
    }
    // value() returns a copy and the const reference keeps it alive to the end of the function, so
    // `row` stays valid while `s` is changed below.
    const auto& rows = s.value("challengenum", json::object());
    const auto row = rows.find(std::to_string(*id));
    if (row == rows.end() || !row->is_object()) {
        return errorEnvelope(kNoSuchPurchase, "no challenge purchase " + std::to_string(*id));
    }
    const long long price = whole(*row, "investGold");
    if (whole(s, "gold") < price) {
        return errorEnvelope(kNoGold, "not enough gold");
    }
    // The refusals all come before this first write, so a refused purchase leaves gold and
    // challenges as they were. With 100 gold, a row of price 30 and num 5 leaves 70 gold and adds
    // 5 challenges.
    s["gold"] = whole(s, "gold") - price;
    s["arenaChapNum"] = whole(s, "arenaChapNum") + whole(*row, "num");
    s["bought"] = whole(s, "bought") + 1;
    return okEnvelope({{"playerMiniInfo", playerView(s)}});
}

json rankBonusInfo(const GameRequest&, ServerContext& ctx, json& s)
{
    // Once the bonus is claimed this sends an empty object, the same shape rankBonus sends after
    // paying.
    return okEnvelope({{"arenaRankBonusInfo", s.value("bonusClaimed", false) ? json::object() : gathered(ctx)}});
}

json rankBonus(const GameRequest&, ServerContext& ctx, json& s)
{
    const json amounts = s.value("bonusClaimed", false) ? json::object() : gathered(ctx);
    const long long honour = whole(amounts, "12");
    const long long money = whole(amounts, "1");
    // One positive amount is enough: 0 honour with 300 money is paid and uses up the claim.
    if (honour <= 0 && money <= 0) {
        return errorEnvelope(kNothingToClaim, "nothing gathered to claim");
    }
    s["honour"] = whole(s, "honour") + honour;
    s["money"] = whole(s, "money") + money;
    s["bonusClaimed"] = true;
    return okEnvelope({{"arenaRankBonusInfo", json::object()}, {"playerMiniInfo", playerView(s)}});
}

// The participants as the role's arena state has them: the fixture's, the player's rank and the
// opponents' as the finished fights left them.
json participants(ServerContext& ctx, json& s)
{
    auto doc = ctx.fixtures.document(kInfoFixture);
    json list = doc && doc.value().is_object()
                    ? doc.value().value("result", json::object()).value("arenaInfo", json::array())
                    : json::array();
    // The fixture's ranks are copied into the state once; copying them again would undo the swaps
    // that finish() has stored. The key joins user id and status, as in "57:1", so entries with
    // the same id but another status stay apart.
    if (!s.contains("ranks") || !s["ranks"].is_object()) {
        s["ranks"] = json::object();
        for (const auto& entry : list) {
            s["ranks"][std::to_string(whole(entry, "userId")) + ":" + std::to_string(whole(entry, "status"))] =
                whole(entry, "index");
        }
    }
    for (auto& entry : list) {
        const auto key = std::to_string(whole(entry, "userId")) + ":" + std::to_string(whole(entry, "status"));
        // An entry with no stored rank keeps the fixture's.
        entry["index"] = s["ranks"].value(key, whole(entry, "index"));
    }
    return list;
}

// Arena.finish: the outcome the client reports. A win over a better-ranked opponent swaps the two
// ranks; a win pays the seed's `winGold`. The reply carries the participants, the rank change of
// a win and the player figures.
json finish(const GameRequest& req, ServerContext& ctx, json& s)
{
    const auto costTime = wholeParam(req.params, "costTime");
    const auto success = wholeParam(req.params, "success");
    const auto target = req.params.find("targetId");
    if (!costTime || *costTime < 0 || !success || (*success != 0 && *success != 1) || target == req.params.end() ||
        !target->is_string()) {
        return errorEnvelope(codes::kBadParams, "costTime, targetId and success are needed");
    }
    json list = participants(ctx, s);
    // Both pointers lead into `list`, so it must not grow or be reassigned until the swap is
    // written.
    json* own = nullptr;
    json* opponent = nullptr;
    for (auto& entry : list) {
        // The player's own entry is caught here first, so it can never be taken as the opponent.
        if (whole(entry, "status") == 2) {
            own = &entry;
        } else if (std::to_string(whole(entry, "userId")) == target->get<std::string>()) {
            opponent = &entry;
        }
    }
    if (own == nullptr || opponent == nullptr) {
        return errorEnvelope(codes::kBadParams, "no such opponent: " + target->get<std::string>());
    }
    // A fight, won or lost, takes one of the challenges left.
    if (whole(s, "arenaChapNum") <= 0) {
        return errorEnvelope(kNoChallenge, "no arena challenge left");
    }
    s["arenaChapNum"] = whole(s, "arenaChapNum") - 1;
    s["fights"] = whole(s, "fights") + 1;
    // These figures count the used challenge but not the gold of a win, so a win builds them again
    // below.
    json reply = {{"playerMiniInfo", playerView(s)}};
    if (*success == 1) {
        const long long last = whole(*own, "index");
        const long long theirs = whole(*opponent, "index");
        const long long gold = whole(s, "winGold");
        s["gold"] = whole(s, "gold") + gold;
        json info = {{"gold", gold}};
        // A lower index is a better rank, and -1 counts as worse than any. Rank 8 beating rank 5
        // puts the player at 5 and the opponent at 8; rank 3 beating rank 5 earns the gold and
        // moves nobody.
        if (last == -1 || theirs < last) {
            // These keys must be built as participants() builds them, or the next request would
            // not find the swapped ranks; 2 is the status of the player's own entry.
            s["ranks"][std::to_string(whole(*own, "userId")) + ":2"] = theirs;
            s["ranks"][std::to_string(whole(*opponent, "userId")) + ":" + std::to_string(whole(*opponent, "status"))] =
                last;
            (*own)["index"] = theirs;
            (*opponent)["index"] = last;
            info["lastRank"] = last;
            info["newRank"] = theirs;
        }
        reply["arenaFinishInfo"] = info;
        reply["playerMiniInfo"] = playerView(s);
    }
    // The list is copied into the reply, so this has to come after the swap.
    reply["arenaInfo"] = list;
    return okEnvelope(reply);
}

// Arena.getInfo: the fixture's arena with the ranks the role's fights left.
json getInfo(const GameRequest&, ServerContext& ctx, json& s)
{
    auto doc = ctx.fixtures.envelope(kInfoFixture);
    if (!doc) {
        return errorEnvelope(codes::kSystemError, doc.error());
    }
    json env = std::move(doc.value());
    // An envelope whose result is not an object goes out as it was read.
    if (env["result"].is_object()) {
        env["result"]["arenaInfo"] = participants(ctx, s);
    }
    return env;
}

// The player's own entry of the participants (`status` 2) names the role: its id, name and level.
GameHandler ownEntryNamed(GameHandler handler)
{
    return [handler](const GameRequest& req, ServerContext& ctx) -> json {
        const auto role = ctx.state.role(req.session.userId); // read before the progress is locked
        json env = handler(req, ctx);
        // Refusals and other replies without a list of participants pass through unchanged.
        const auto result = env.find("result");
        if (!role || result == env.end() || !result->is_object() || !result->contains("arenaInfo") ||
            !(*result)["arenaInfo"].is_array()) {
            return env;
        }
        const long long level = ctx.state.progress(req.session.userId).value("level", 0LL);
        for (auto& entry : (*result)["arenaInfo"]) {
            if (whole(entry, "status") == 2) {
                entry["userId"] = role->userId;
                if (!role->nickName.empty()) {
                    entry["nickname"] = role->nickName;
                }
                // A role with no level yet keeps the level the fixture gives.
                if (level > 0) {
                    entry["level"] = level;
                }
            }
        }
        return env;
    };
}

} // namespace

// The five requests share the progress named "arena", so the challenges bought by buyChapNum are
// the ones finish uses up. A handler whose reply carries `arenaInfo` needs the ownEntryNamed
// wrapper, or the player would see the fixture's name and id.
void registerArenaOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Arena", "getInfo", ownEntryNamed(withSeededProgress("arena", kSeed, getInfo)));
    handlers.onGame("Arena", "buyChapNum", withSeededProgress("arena", kSeed, buyChapNum));
    handlers.onGame("Arena", "rankBonusInfo", withSeededProgress("arena", kSeed, rankBonusInfo));
    handlers.onGame("Arena", "rankBonus", withSeededProgress("arena", kSeed, rankBonus));
    handlers.onGame("Arena", "finish", ownEntryNamed(withSeededProgress("arena", kSeed, finish)));
}

} // namespace devserver
