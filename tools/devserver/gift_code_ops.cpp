// The gift code redemption (`Canal.cdkey`): the fixture's answer, with its packs' money and gold
// paid to the role (config_item_pack.dat beside the fixtures: item type 1 money, 2 gold).

#include "devserver/envelope.h"
#include "devserver/equip_ops.h"
#include "devserver/game_server.h"
#include "devserver/json_util.h"

namespace devserver {
namespace {

using nlohmann::json;

json cdkey(const GameRequest& req, ServerContext& ctx)
{
    auto fixture = ctx.fixtures.envelope("game/Canal.cdkey.json");
    if (!fixture) {
        return errorEnvelope(codes::kSystemError, fixture.error());
    }
    json env = std::move(fixture.value());
    if (envelopeCode(env) != codes::kOk || !env["result"].is_object()) {
        return env;
    }
    const auto rows = readTable(ctx, "config_item_pack.dat");
    long long money = 0;
    long long gold = 0;
    for (const auto& pack : env["result"].value("playerPackBonusInfo", json::array())) {
        const auto row = rows.find(whole(pack, "id"));
        if (row == rows.end() || !row->second.contains("itemType") || !row->second.contains("num")) {
            continue;
        }
        const auto num = static_cast<long long>(row->second.at("num"));
        if (row->second.at("itemType") == 1) {
            money += num;
        } else if (row->second.at("itemType") == 2) {
            gold += num;
        }
    }
    // The player record then reports the role's figures (game_server.cpp).
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        doc["money"] = whole(doc, "money") + money;
        doc["gold"] = whole(doc, "gold") + gold;
    });
    return env;
}

} // namespace

void registerGiftCodeOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Canal", "cdkey", cdkey);
}

} // namespace devserver
