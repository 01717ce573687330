/*
 * Answers the secret market's three requests from a section of the role's progress. Each handler
 * first brings the stock up to date with restockWhenDue, then checks the request, changes the
 * section and builds its reply with market. Gold, money, soul, honour and the VIP level are shared
 * figures, present in the section only while the handler runs. The section is stored after an
 * error reply too, so every refusal has to come before the first charge, though a restock made on
 * the way is kept.
 */
#include "devserver/secret_ops.h"

#include <algorithm>
#include <optional>
#include <string>

#include "devserver/bag_ops.h"
#include "devserver/context.h"
#include "devserver/envelope.h"
#include "devserver/json_util.h"
#include "devserver/pack_rewards.h"
#include "devserver/seeded_progress.h"
#include "devserver/seeded_section.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/secret_market_progress.json";
constexpr int kNotEnough = 2007;     // "not enough gold"
constexpr int kNoSuchGoods = 2019;   // "goods do not exist"
constexpr int kAlreadyBought = 5005; // "sold out"
constexpr int kNoTicket = 5001;
constexpr int kVipTooLow = 5004;
constexpr long long kTicket = 22;
constexpr long long kRestockMs = 2LL * 3600 * 1000;

// Names the figure that a cost type is paid from. For other types it gives null, and buySecret
// then takes no payment.
const char* purseOf(long long costType)
{
    switch (costType) {
    case 1:
        return "money";
    case 2:
        return "gold";
    case 11:
        return "soul";
    case 12:
        return "honour";
    default:
        return nullptr;
    }
}

// The VIP level a tier's refresh needs: tier 2 VIP 8, tier 3 VIP 10.
long long refreshVip(long long type)
{
    return type == 2 ? 8 : type == 3 ? 10 : 0;
}

// Restocks when the time has come: every goods unsold, what it is and costs as its `Secret_goods`
// row gives, the ladders back to their first steps.
void restockWhenDue(const ServerContext& ctx, json& s, long long nowMs)
{
    if (whole(s, "restockAt") > nowMs) {
        return;
    }
    const data::Repository& tables = ctx.gameTables();
    for (auto& [type, list] : s["stock"].items()) {
        for (auto& goods : list) {
            goods["buyFlag"] = false;
            if (const data::Record* row = tables.find("Secret_goods", static_cast<double>(whole(goods, "id")))) {
                for (const char* column : {"goodsType", "goodsCode", "costType", "costNum"}) {
                    goods[column] = static_cast<long long>(row->numberOr(column, 0));
                }
            }
        }
    }
    // The ladder position goes back together with the stock, so callers must restock before they
    // read a step.
    s["steps"] = s.value("firstSteps", json::object());
    // The next restock counts from this request, not from the time that passed: one due at 10:00
    // but first asked for at 13:00 is next due at 15:00.
    s["restockAt"] = nowMs + kRestockMs;
}

json playerView(const json& s)
{
    return {{"gold", whole(s, "gold")},
            {"money", whole(s, "money")},
            {"soul", whole(s, "soul")},
            {"honour", whole(s, "honour")}};
}

json market(const json& s, bool withSteps)
{
    json result = {{"marketSecretRefreshTimeInfo", whole(s, "restockAt")},
                   {"marketSecretInfo", s.value("stock", json::object())},
                   {"playerMiniInfo", playerView(s)}};
    if (withSteps) {
        result["marketSecretRefreshInfo"] = s.value("steps", json::object());
    }
    return result;
}

json getSecretInfo(const GameRequest&, ServerContext& ctx, json& s)
{
    restockWhenDue(ctx, s, ctx.nowMs());
    return okEnvelope(market(s, true));
}

// Cost type 2 pays with gold and 4 with a ticket; both move the type up its ladder and put its
// goods on sale again.
json refreshSecret(const GameRequest& req, ServerContext& ctx, json& s)
{
    const auto costType = wholeParam(req.params, "costType");
    const auto type = wholeParam(req.params, "type");
    if (!costType || !type || (*costType != 2 && *costType != 4) || *type < 1 || *type > 4) {
        return errorEnvelope(codes::kBadParams, "costType 2 or 4 and type 1 to 4 are needed");
    }
    // Tested before the restock, so a request refused here leaves the section as it was.
    if (whole(s, "vipLevel") < refreshVip(*type)) {
        return errorEnvelope(kVipTooLow, "VIP level too low for this tier's refresh");
    }
    restockWhenDue(ctx, s, ctx.nowMs());
    const std::string key = std::to_string(*type);
    const json& ladder = s.value("ladder", json::object());
    const long long step = whole(s["steps"], key.c_str());
    // One ladder serves all the types: its keys are step numbers written as text, and each row
    // names its type and gold price.
    const auto row = ladder.find(std::to_string(step));
    if (row == ladder.end()) {
        return errorEnvelope(kNoSuchGoods, "no ladder step for type " + key);
    }
    const auto next = ladder.find(std::to_string(step + 1));
    // A type climbs only while the next row is still its own. If step 3 belongs to type 1 and step
    // 4 to type 2, type 1 stays at step 3 and goes on paying that row's price.
    const bool climbs = next != ladder.end() && whole(*next, "type") == *type;
    if (*costType == 2) {
        // The price is that of the step being moved to, or of the current one at the end of the
        // type's rows.
        const long long price = whole(climbs ? *next : *row, "gold");
        if (whole(s, "gold") < price) {
            return errorEnvelope(kNotEnough, "not enough gold");
        }
        s["gold"] = whole(s, "gold") - price;
    } else {
        if (whole(s, "tickets") < 1) {
            return errorEnvelope(kNoTicket, "no refresh ticket");
        }
        s["tickets"] = whole(s, "tickets") - 1;
    }
    if (climbs) {
        s["steps"][key] = step + 1;
    }
    // A refresh puts the type's goods on sale again.
    auto& list = s["stock"][key];
    // Indexing a type without stock adds a null entry, which this test passes over.
    if (list.is_array() && !list.empty()) {
        for (auto& goods : list) {
            goods["buyFlag"] = false;
        }
    }
    s["refreshes"] = whole(s, "refreshes") + 1;
    json result = market(s, true);
    if (*costType == 4) {
        // Built after the ticket is taken, so num is the count that remains, and it can be 0.
        result["playerItemDelInfo"] =
            json::array({{{"id", whole(s, "ticketId")}, {"itemCode", kTicket}, {"num", whole(s, "tickets")}}});
    }
    return okEnvelope(result);
}

// Sells one goods in a single edit of the progress, so the sold-out check, the payment and the
// reward can't be split by another edit. It needs the whole document as well as the section,
// because rewards can land outside the market.
json buySecret(const GameRequest& req, ServerContext& ctx)
{
    const auto code = wholeParam(req.params, "code");
    const auto type = wholeParam(req.params, "type");
    if (!code || !type || *type < 1 || *type > 4) {
        return errorEnvelope(codes::kBadParams, "code and type 1 to 4 are needed");
    }
    const auto role = ctx.state.role(req.session.userId); // read before the progress is locked
    // Filled by payReward inside the edit and used again after it, for the equipment.
    PaidPack paid;
    auto answer = inSeededSectionOf(ctx, req.session.userId, "secretMarket", kSeed, [&](json& s, json& doc) {
        restockWhenDue(ctx, s, ctx.nowMs());
        auto& list = s["stock"][std::to_string(*type)];
        json* goods = nullptr;
        // A type without stock yields a null list with nothing to loop over, so it ends as unknown
        // goods. If an id occurs twice, the last one is taken.
        for (auto& g : list) {
            if (whole(g, "id") == *code) {
                goods = &g;
            }
        }
        if (goods == nullptr) {
            return errorEnvelope(kNoSuchGoods,
                                 "no goods " + std::to_string(*code) + " of type " + std::to_string(*type));
        }
        if (whole(*goods, "vipLvl") > whole(s, "vipLevel")) {
            return errorEnvelope(kVipTooLow, "VIP level too low for these goods");
        }
        if (goods->value("buyFlag", false)) {
            return errorEnvelope(kAlreadyBought, "already bought");
        }
        // Goods of type 7 must have an Equipment row; finding out here keeps the role from paying
        // for something that can't be given.
        if (whole(*goods, "goodsType") == 7 &&
            ctx.gameTables().find("Equipment", static_cast<double>(whole(*goods, "goodsCode"))) == nullptr) {
            return errorEnvelope(kNoSuchGoods, "no equipment " + std::to_string(whole(*goods, "goodsCode")));
        }
        const char* purse = purseOf(whole(*goods, "costType"));
        const long long price = whole(*goods, "costNum");
        if (purse != nullptr) {
            if (whole(s, purse) < price) {
                return errorEnvelope(kNotEnough, std::string("not enough ") + purse);
            }
            s[purse] = whole(s, purse) - price;
        }
        (*goods)["buyFlag"] = true;
        s["sold"] = whole(s, "sold") + 1;
        // Currencies go to the section, where the role's figures stand while it runs.
        payReward(ctx, role, s, doc, whole(*goods, "goodsType"), whole(*goods, "goodsCode"),
                  std::max(1LL, whole(*goods, "goodsNum")), paid);
        // The purses are read from the section, since the document gets the new amounts only when
        // the section is stored after this body.
        json result = market(s, false);
        reportPaidPack(ctx, paid, doc, result);
        result["playerHoldCardPieceInfo"] = heldPieces(ctx, doc);
        return okEnvelope(result);
    });
    if (!answer) {
        return errorEnvelope(codes::kSystemError, std::string("the secret market seed ") + kSeed + " cannot be read");
    }
    // Equipment and gems join the role's equipment state, loose, where their screens take them from.
    if (envelopeCode(*answer) == codes::kOk) {
        addPackEquipment(ctx, req.session.userId, paid, (*answer)["result"]);
    }
    return *answer;
}

} // namespace

// The first two handlers need just their section and share the common wrapper; buySecret opens the
// section itself to reach the whole document.
void registerSecretMarketOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Market", "getSecretInfo", withSeededProgress("secretMarket", kSeed, getSecretInfo));
    handlers.onGame("Market", "refreshSecret", withSeededProgress("secretMarket", kSeed, refreshSecret));
    handlers.onGame("Market", "buySecret", buySecret);
}

} // namespace devserver
