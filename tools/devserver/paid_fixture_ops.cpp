// Requests answered from their fixture whose figures the role pays or gets, so that the player
// record the reply reports (the role's, game_server.cpp) moves as the fixture says: the gift code
// (`Canal.cdkey`: its packs' money and gold, config_item_pack.dat item types 1 and 2, once a code
// per role), the
// stamina purchase (`Player.buyPower`: its `Playerpower` row's gold for its stamina) and the
// recharge confirmation (`Canal.payConfirm`: the gold its `canalPayConfirmInfo` names, counted
// towards the VIP level).

#include <algorithm>
#include <cctype>
#include <string>
#include <optional>

#include "devserver/envelope.h"
#include "devserver/equip_ops.h"
#include "devserver/game_server.h"
#include "devserver/json_util.h"
#include "devserver/role_figures.h"

namespace devserver {
namespace {

using nlohmann::json;

constexpr int kNoGold = 2007;
constexpr int kCodeUsed = 4001;
constexpr std::size_t kMaxGiftCode = 64;

std::optional<json> fixtureOf(const GameRequest& req, ServerContext& ctx, json& refusal)
{
    auto fixture = ctx.fixtures.envelope("game/" + req.c + "." + req.m + ".json");
    if (!fixture) {
        refusal = errorEnvelope(codes::kSystemError, fixture.error());
        return std::nullopt;
    }
    json env = std::move(fixture.value());
    if (envelopeCode(env) != codes::kOk || !env["result"].is_object()) {
        refusal = env;
        return std::nullopt;
    }
    return env;
}

// A gift code as the client tests it: letters and digits only.
bool isGiftCode(const std::string& code)
{
    return !code.empty() && code.size() <= kMaxGiftCode &&
           std::all_of(code.begin(), code.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

json cdkey(const GameRequest& req, ServerContext& ctx)
{
    const auto given = req.params.find("cdkey");
    const std::string code = given != req.params.end() && given->is_string() ? given->get<std::string>() : "";
    if (!isGiftCode(code)) {
        return errorEnvelope(codes::kBadParams, "cdkey: a quoted code of letters and digits is needed");
    }
    json refusal;
    auto found = fixtureOf(req, ctx, refusal);
    if (!found) {
        return refusal;
    }
    json env = std::move(*found);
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
    // The player record then reports the role's figures (game_server.cpp). A code pays a role once.
    bool used = false;
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        json& redeemed = doc["giftCodes"];
        if (!redeemed.is_array()) {
            redeemed = json::array();
        }
        used = std::find(redeemed.begin(), redeemed.end(), code) != redeemed.end();
        if (used) {
            return;
        }
        redeemed.push_back(code);
        doc["money"] = whole(doc, "money") + money;
        doc["gold"] = whole(doc, "gold") + gold;
    });
    if (used) {
        return errorEnvelope(kCodeUsed, "cdkey已使用");
    }
    return env;
}

json buyPower(const GameRequest& req, ServerContext& ctx)
{
    const auto id = wholeParam(req.params, "configId");
    const auto rows = readTable(ctx, "config_player_power.dat");
    const auto row = id ? rows.find(*id) : rows.end();
    if (row == rows.end()) {
        return errorEnvelope(codes::kBadParams, "configId: no such stamina purchase");
    }
    const auto field = [&](const char* name) {
        const auto it = row->second.find(name);
        return it == row->second.end() ? 0LL : static_cast<long long>(it->second);
    };
    json refusal;
    auto found = fixtureOf(req, ctx, refusal);
    if (!found) {
        return refusal;
    }
    bool paid = false;
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        paid = whole(doc, "gold") >= field("gold");
        if (paid) {
            doc["gold"] = whole(doc, "gold") - field("gold");
            doc["power"] = whole(doc, "power") + field("power");
        }
    });
    if (!paid) {
        return errorEnvelope(kNoGold, "not enough gold for the stamina");
    }
    return std::move(*found);
}

json payConfirm(const GameRequest& req, ServerContext& ctx)
{
    json refusal;
    auto found = fixtureOf(req, ctx, refusal);
    if (!found) {
        return refusal;
    }
    const long long gold = whole((*found)["result"].value("canalPayConfirmInfo", json::object()), "gold");
    const auto needs = vipNeedGold(ctx.gameTables());
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        doc["gold"] = whole(doc, "gold") + gold;
        // The recharge counts towards the VIP level, which the `Vip` table's totals raise.
        doc["totalGold"] = whole(doc, "totalGold") + gold;
        doc["vipLevel"] = std::max(whole(doc, "vipLevel"), vipLevelOf(whole(doc, "totalGold"), needs));
    });
    return std::move(*found);
}

} // namespace

void registerPaidFixtureOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Canal", "payConfirm", payConfirm);
    handlers.onGame("Canal", "cdkey", cdkey);
    handlers.onGame("Player", "buyPower", buyPower);
}

} // namespace devserver
