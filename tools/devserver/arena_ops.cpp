#include "devserver/arena_ops.h"

#include <optional>
#include <string>

#include "devserver/context.h"
#include "devserver/envelope.h"
#include "devserver/seeded_progress.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/arena_progress.json";
constexpr const char* kBonusFixture = "game/Arena.rankBonusInfo.json";
constexpr int kNoGold = 2007;
constexpr int kNoSuchPurchase = 2019; // "goods do not exist"
constexpr int kNothingToClaim = 4005; // "already claimed"

long long whole(const json& object, const char* key)
{
    return object.is_object() ? object.value(key, 0LL) : 0;
}

json playerView(const json& s)
{
    return {{"gold", whole(s, "gold")},
            {"money", whole(s, "money")},
            {"honour", whole(s, "honour")},
            {"arenaChapNum", whole(s, "arenaChapNum")}};
}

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
    const auto& rows = s.value("challengenum", json::object());
    const auto row = rows.find(std::to_string(*id));
    if (row == rows.end() || !row->is_object()) {
        return errorEnvelope(kNoSuchPurchase, "no challenge purchase " + std::to_string(*id));
    }
    const long long price = whole(*row, "investGold");
    if (whole(s, "gold") < price) {
        return errorEnvelope(kNoGold, "not enough gold");
    }
    s["gold"] = whole(s, "gold") - price;
    s["arenaChapNum"] = whole(s, "arenaChapNum") + whole(*row, "num");
    s["bought"] = whole(s, "bought") + 1;
    return okEnvelope({{"playerMiniInfo", playerView(s)}});
}

json rankBonusInfo(const GameRequest&, ServerContext& ctx, json& s)
{
    return okEnvelope({{"arenaRankBonusInfo", s.value("bonusClaimed", false) ? json::object() : gathered(ctx)}});
}

json rankBonus(const GameRequest&, ServerContext& ctx, json& s)
{
    const json amounts = s.value("bonusClaimed", false) ? json::object() : gathered(ctx);
    const long long honour = whole(amounts, "12");
    const long long money = whole(amounts, "1");
    if (honour <= 0 && money <= 0) {
        return errorEnvelope(kNothingToClaim, "nothing gathered to claim");
    }
    s["honour"] = whole(s, "honour") + honour;
    s["money"] = whole(s, "money") + money;
    s["bonusClaimed"] = true;
    return okEnvelope({{"arenaRankBonusInfo", json::object()}, {"playerMiniInfo", playerView(s)}});
}

} // namespace

void registerArenaOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Arena", "buyChapNum", withSeededProgress("arena", kSeed, buyChapNum));
    handlers.onGame("Arena", "rankBonusInfo", withSeededProgress("arena", kSeed, rankBonusInfo));
    handlers.onGame("Arena", "rankBonus", withSeededProgress("arena", kSeed, rankBonus));
}

} // namespace devserver
