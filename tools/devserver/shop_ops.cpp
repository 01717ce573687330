/*
 * Answers card draws, the draw-record query and goods purchases from one progress document per
 * player. Both draw and marketBuy check their params and fixtures first, then work inside an
 * editProgress callback that fills an answer captured from outside. Within it the refusals come
 * before any payment, and the payment before cards or items are added. Fixtures act as seeds: draw
 * records and purchase counts are copied into the document on first use and read from there
 * afterwards. Draw prices and gates come from costOf, purchase prices and limits from the Goods
 * table. Steps on other state follow the callback, for accepted answers only.
 */
#include "devserver/shop_ops.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "devserver/context.h"
#include "devserver/json_util.h"
#include "devserver/envelope.h"
#include "devserver/held_cards.h"
#include "devserver/held_items.h"
#include "devserver/pack_rewards.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kPlayerFixture = "game/Player.getInfo.json";
constexpr const char* kMarketFixture = "game/Market.getInfo.json";
constexpr int kVipTooLow = 5004;
constexpr int kSoldOut = 5005;
constexpr const char* kDrawFixture = "game/Card.getDrawInfo.json";
constexpr int kBadRequest = 1001;
constexpr int kUnreadable = 101;
constexpr int kNotEnough = 5001;
constexpr int kFirstDone = 5002;
constexpr int kFreeCd = 5003;
constexpr long long kTier2Cd = 86400;  // seconds, record 4
constexpr long long kTier3Cd = 172800; // record 8
// Added to the running draw counter to form the number handed to nextHeldId, so a role with 2
// earlier draws passes 1002.
constexpr long long kFirstHeldId = 1000;
constexpr long long kGuidedDrawCard = 4004411;
// The cards the draws give, in turn: one to five stars.
constexpr std::array<long long, 10> kPool = {4022301, 4004401, 4004001, 4004102, 4015801,
                                             4022201, 4004601, 4004101, 4004301, 4022302};

// The price and the gates of one kind of draw. A numeric field left at 0 switches its rule off, so
// costOf names just the fields that apply.
struct Cost {
    const char* purse = ""; // "gold" or "friendPoint"; empty: free
    long long amount = 0;
    long long ticket = 0;    // item code a single draw may pay with instead
    long long firstType = 0; // a record of it refuses the draw (5002)
    long long timedType = 0; // a running countdown of it refuses the draw (5003)
    long long restarts = 0;  // the countdown record the draw starts again
};

// A price depends on both the type and the ten flag: ten draws of type 2 cost 950 friend points,
// not 10 times 100. Types 2, 5 and 9 alone exist for ten, and nullopt makes draw answer with a bad
// request.
std::optional<Cost> costOf(long long type, bool ten)
{
    if (ten) {
        switch (type) {
        case 2:
            return Cost{.purse = "friendPoint", .amount = 950};
        case 5:
            return Cost{.purse = "gold", .amount = 950};
        case 9:
            return Cost{.purse = "gold", .amount = 2850};
        default:
            return std::nullopt;
        }
    }
    switch (type) {
    case 1:
        return Cost{.purse = "friendPoint", .amount = 100, .firstType = 1};
    case 2:
        return Cost{.purse = "friendPoint", .amount = 100};
    case 3:
        return Cost{.firstType = 3, .restarts = 4};
    case 4:
        return Cost{.timedType = 4, .restarts = 4};
    case 5:
        return Cost{.purse = "gold", .amount = 100, .ticket = 19};
    case 6:
        return Cost{.firstType = 6, .restarts = 8};
    case 7:
    case 9:
        return Cost{.purse = "gold", .amount = 300, .ticket = 20};
    case 8:
        return Cost{.timedType = 8, .restarts = 8};
    default:
        return std::nullopt;
    }
}

// The pointer aims into the records array, so it is good only until something is appended to that
// array, as stamp may do.
json* recordOf(json& records, long long type)
{
    for (auto& r : records) {
        if (r.value("type", 0LL) == type) {
            return &r;
        }
    }
    return nullptr;
}

// Rewrites the time of an existing record and appends one otherwise, so repeated draws of a type
// don't pile up records. Type 4 relies on this: it is stamped once as its own type and once more
// as its countdown.
void stamp(json& records, long long type, long long nowMs)
{
    if (json* r = recordOf(records, type)) {
        (*r)["commitTime"] = nowMs;
    } else {
        records.push_back({{"type", type}, {"commitTime", nowMs}});
    }
}

// Skips stacks with a count of 0, because a ticket spent down to nothing stays in the held items
// as an entry with num 0.
json* ticketOf(json& items, long long code)
{
    for (auto& item : items) {
        if (item.value("itemCode", 0LL) == code && item.value("num", 0LL) > 0) {
            return &item;
        }
    }
    return nullptr;
}

// The role's shop section: the draw records start as the fixture gives them (the balances, the
// VIP level and the held items are the role's own, role_figures.h and held_items.h).
json& shopSection(json& doc, const json& draws, bool fresh)
{
    // Runs before each draw or purchase but seeds only when the section is missing, so stored
    // records and the draw counter survive. The const lookup of "result" needs that key to exist,
    // which both callers check beforehand.
    if (!doc.contains("shop")) {
        // A fresh role has drawn nothing yet.
        const json firstRecords = fresh ? json::array() : draws["result"].value("cardDrawInfo", json::array());
        doc["shop"] = {{"records", firstRecords}, {"drawn", 0}};
    }
    json& shop = doc["shop"];
    // The VIP level is the role's (role_figures.h), not the shop's.
    shop.erase("vipLevel");
    return shop;
}

json draw(const GameRequest& req, ServerContext& ctx)
{
    const auto type = wholeParam(req.params, "type");
    const auto tenFlag = wholeParam(req.params, "tenFlag");
    if (!type || !tenFlag || (*tenFlag != 0 && *tenFlag != 1)) {
        return errorEnvelope(kBadRequest, "type and tenFlag 0 or 1 are needed");
    }
    const bool ten = *tenFlag == 1;
    const auto cost = costOf(*type, ten);
    if (!cost) {
        return errorEnvelope(kBadRequest, "no draw of type " + std::to_string(*type) + (ten ? " for ten" : ""));
    }
    auto player = ctx.fixtures.document(kPlayerFixture);
    auto draws = ctx.fixtures.document(kDrawFixture);
    if (!player || !player->contains("result") || !draws || !draws->contains("result")) {
        return errorEnvelope(kUnreadable, "the player or draw fixture cannot be read");
    }
    const auto role = ctx.state.role(req.session.userId);
    const long long nowMs = ctx.nowMs();
    json answer;
    // Every refusal below returns before a purse, a ticket, a record or a card is touched, so a
    // refused draw costs nothing. Keep new checks above the payment.
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        json* held = heldCards(ctx, role, doc);
        if (held == nullptr) {
            answer = errorEnvelope(kUnreadable, "the held cards of the player fixture cannot be read");
            return;
        }
        json& shop = shopSection(doc, *draws, role && role->fresh);
        json& records = shop["records"];
        if (cost->firstType != 0 && recordOf(records, cost->firstType) != nullptr) {
            answer = errorEnvelope(kFirstDone, "首次抽卡已完成");
            return;
        }
        // The elapsed milliseconds are cut to whole seconds: for type 4, 86,399,999 ms count as
        // 86399 and are refused, while 86,400,000 ms pass. With no record yet, the draw is allowed
        // at once.
        if (cost->timedType != 0) {
            const json* r = recordOf(records, cost->timedType);
            const long long cd = cost->timedType == 4 ? kTier2Cd : kTier3Cd;
            if (r != nullptr && (nowMs - r->value("commitTime", 0LL)) / 1000 < cd) {
                answer = errorEnvelope(kFreeCd, "免费抽卡CD");
                return;
            }
        }
        json mini = json::object();
        json spentItems = json::array();
        if (*cost->purse != '\0') {
            // A single draw spends a ticket before any currency, even if the purse could pay. Ten
            // draws ignore tickets.
            json* ticket = !ten && cost->ticket != 0 ? ticketOf(heldItems(ctx.fixtures, doc), cost->ticket) : nullptr;
            if (ticket != nullptr) {
                (*ticket)["num"] = ticket->value("num", 0LL) - 1;
                // Copied after the decrement, so the reply carries the count that is left.
                spentItems.push_back(*ticket);
            } else {
                // This held is the purse's balance and hides the outer pointer to the held cards
                // until the block ends.
                const long long held = doc.value(cost->purse, 0LL);
                if (held < cost->amount) {
                    answer = errorEnvelope(kNotEnough, "抽卡所需道具或货币不足");
                    return;
                }
                doc[cost->purse] = held - cost->amount;
            }
        }
        mini["gold"] = doc.value("gold", 0LL);
        mini["friendPoint"] = doc.value("friendPoint", 0LL);
        stamp(records, *type, nowMs);
        // A first draw of type 3 also starts countdown record 4, so the timed draw of type 4 then
        // has to wait the full day.
        if (cost->restarts != 0) {
            stamp(records, cost->restarts, nowMs);
        }
        const int count = ten ? 10 : 1;
        json codes = json::array();
        json added = json::array();
        long long drawn = shop.value("drawn", 0LL);
        // The counter lives in the shop section and picks the pool entry, so results are
        // repeatable: with 8 cards drawn before, a ten draw takes entries 8, 9 and then 0 to 7,
        // and stores 18. A guided draw moves the counter as well, so a fresh role's next pool card
        // after it is entry 1.
        for (int i = 0; i < count; ++i, ++drawn) {
            // The tutorial's guided draw gives the card the slot picker's lesson places.
            const long long code = *type == 6 && role && role->fresh
                                       ? kGuidedDrawCard
                                       : kPool[static_cast<std::size_t>(drawn) % kPool.size()];
            codes.push_back(code);
            // The id is asked for after the previous card has joined the list, so nextHeldId sees
            // the earlier cards of the same ten draw.
            json card = newHeldCard(ctx.gameTables(), nextHeldId(*held, kFirstHeldId + drawn), code);
            held->push_back(card);
            added.push_back(std::move(card));
        }
        shop["drawn"] = drawn;
        if (role && role->fresh && role->guideStep == 2) {
            mini["guideStep"] = 3;
        }
        answer = okEnvelope({{"cardDrawInfo", records},
                             {"cardDrawResultInfo", codes},
                             {"playerCardAddInfo", added},
                             {"playerMiniInfo", mini}});
        if (!spentItems.empty()) {
            answer["result"]["playerItemDelInfo"] = spentItems;
        }
    });
    // Repeats the condition under which the reply announced step 3, plus an accepted answer, so
    // the stored step moves exactly when the client was told so.
    if (role && role->fresh && role->guideStep == 2 && envelopeCode(answer) == 0) {
        ctx.state.changeRole(req.session.userId, [](Role& r) { r.guideStep = 3; });
    }
    return answer;
}

// The draw records of the role's progress once it drew, else the fixture's.
json getDrawInfo(const GameRequest& req, ServerContext& ctx)
{
    // The role's own records win over the fixture. A purchase seeds the shop section too, so this
    // branch may answer for a role that has not drawn yet.
    const json doc = ctx.state.progress(req.session.userId);
    if (doc.is_object() && doc.contains("shop")) {
        return okEnvelope({{"cardDrawInfo", doc["shop"].value("records", json::array())}});
    }
    const auto role = ctx.state.role(req.session.userId);
    if (role && role->fresh) {
        return okEnvelope({{"cardDrawInfo", json::array()}});
    }
    auto draws = ctx.fixtures.document(kDrawFixture);
    if (!draws || !draws->contains("result")) {
        return errorEnvelope(kUnreadable, "the draw fixture cannot be read");
    }
    return okEnvelope((*draws)["result"]);
}

// A game table of res/data, header first, every field kept as its text.
// A whole-number column of a row; 0 when absent or not a number.
long long field(const data::Record& row, const char* name)
{
    return static_cast<long long>(row.numberOr(name, 0));
}

// The count a level may buy of items 520 to 522: "level:count" pairs, the level a whole number.
std::optional<long long> levelCount(const std::string& info, long long level)
{
    // Scans for a number followed by a colon and a second number, skipping other characters. For
    // "1:5,2:10" and level 2 it reads 1 and 5, passes the comma, reads 2 and 10, and returns 10.
    std::size_t i = 0;
    auto digits = [&](long long& out) {
        const std::size_t start = i;
        out = 0;
        while (i < info.size() && std::isdigit(static_cast<unsigned char>(info[i])) != 0) {
            // Keeps the first nine digits and merely steps over the rest, so a long run of digits
            // cannot overflow.
            out = i - start < 9 ? out * 10 + (info[i] - '0') : out;
            ++i;
        }
        return i > start;
    };
    while (i < info.size()) {
        long long l = 0;
        if (!digits(l)) {
            ++i;
            continue;
        }
        long long n = 0;
        if (i < info.size() && info[i] == ':') {
            ++i;
            // The count is read before the level is compared, so a pair that doesn't match is
            // consumed whole and its count isn't taken for the next level.
            if (digits(n) && l == level) {
                return n;
            }
        }
    }
    return std::nullopt;
}

// `Market.buy`: the goods or the VIP level's gift pack, paid in money or gold, counted against
// the goods' limit; the market rows again with the counts, the balances and what was added.
json marketBuy(const GameRequest& req, ServerContext& ctx)
{
    std::optional<long long> id;
    if (auto it = req.params.find("code"); it != req.params.end() && it->is_string()) {
        const std::string text = it->get<std::string>();
        // At most 11 digits get through, which keeps std::stoll from throwing on an out-of-range
        // number.
        if (!text.empty() && text.size() < 12 &&
            std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            id = std::stoll(text);
        }
    }
    const auto num = wholeParam(req.params, "num");
    if (!id || !num || *num < 1 || *num > 999) {
        return errorEnvelope(kBadRequest, "code is a quoted goods id and num a count from 1");
    }
    const data::Repository& tables = ctx.gameTables();
    const data::Record* row = tables.find("Goods", static_cast<double>(*id));
    auto market = ctx.fixtures.document(kMarketFixture);
    auto player = ctx.fixtures.document(kPlayerFixture);
    auto draws = ctx.fixtures.document(kDrawFixture);
    if (!market || !market->contains("result") || !player || !player->contains("result") || !draws ||
        !draws->contains("result")) {
        return errorEnvelope(kUnreadable, "the market, player or draw fixture cannot be read");
    }
    // The goods must be in both the Goods table and the market fixture. The fixture row serves
    // only as proof that they are offered; price and limits are read from the table.
    const json* offered = nullptr;
    for (const auto& r : (*market)["result"]["marketInfo"]) {
        if (r.value("id", 0LL) == *id) {
            offered = &r;
        }
    }
    if (row == nullptr || offered == nullptr) {
        return errorEnvelope(kBadRequest, "no goods " + std::to_string(*id));
    }
    const data::Record& g = *row;
    const auto role = ctx.state.role(req.session.userId);
    json answer;
    PaidPack paid;
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        shopSection(doc, *draws, role && role->fresh);
        // Starts from the counts the fixture reports, so purchases already shown there use up the
        // limit. Goods ids become text because they are JSON object keys.
        if (!doc.contains("market")) {
            json counts = json::object();
            for (const auto& r : (*market)["result"]["marketInfo"]) {
                counts[std::to_string(r.value("id", 0LL))] = r.value("buyNum", 0LL);
            }
            doc["market"] = {{"bought", counts}};
        }
        json& bought = doc["market"]["bought"];
        const long long vip = doc.value("vipLevel", 0LL);
        const std::string key = std::to_string(*id);
        const long long already = bought.value(key, 0LL);
        const bool pack = field(g, "itemBuyType") == 1;
        const long long limit = field(g, "buyNumLimit");
        const long long itemCode = field(g, "itemCode");
        if (pack && field(g, "vipLvlLimit") > vip) {
            answer = errorEnvelope(kVipTooLow, "VIP等级不足，无法购买");
            return;
        }
        // No cap means unlimited. For items 520 to 522 the count for the role's VIP level replaces
        // buyNumLimit, or 99 if that level isn't listed.
        std::optional<long long> cap = limit > 0 ? std::optional<long long>(limit) : std::nullopt;
        if (itemCode >= 520 && itemCode <= 522) {
            cap = levelCount(g.textOr("buyLimitInfo", ""), vip).value_or(99);
        }
        // A pack whose limit is 0 is sold out once its count reaches 1. For other goods the whole
        // order must fit: with a cap of 10 and 8 bought, 2 more pass and 3 are refused, not cut
        // down.
        if ((pack && already >= std::max(1LL, limit)) || (cap && already + *num > *cap)) {
            answer = errorEnvelope(kSoldOut, "已达到最大购买数量");
            return;
        }
        const char* purse = field(g, "moneyType") == 1 ? "money" : "gold";
        const long long price = field(g, "moneyValue") * *num;
        if (doc.value(purse, 0LL) < price) {
            answer = errorEnvelope(kNotEnough, field(g, "moneyType") == 1 ? "金币不足" : "钻石不足");
            return;
        }
        doc[purse] = doc.value(purse, 0LL) - price;
        bought[key] = already + *num;
        json result = json::object();
        const data::Record* item = tables.find("Item", static_cast<double>(itemCode));
        if (item != nullptr && field(*item, "type") == 5) {
            // A pack opens at once: its rows are paid into the role.
            paid = payPack(ctx, role, doc, doc, itemCode, *num);
            reportPaidPack(ctx, paid, doc, result);
        } else {
            // The goods row says how many items one purchase holds: a row with num 5 bought 3
            // times adds 15.
            result["playerItemAddInfo"] =
                json::array({addHeldItem(heldItems(ctx.fixtures, doc), itemCode, field(g, "num") * *num)});
            result["playerPackBonusInfo"] = json::array();
        }
        json rows = json::array();
        // Each row is copied before it is changed, and all of them are sent back, not just the one
        // bought.
        for (auto r : (*market)["result"]["marketInfo"]) {
            const std::string rowKey = std::to_string(r.value("id", 0LL));
            const long long count = bought.value(rowKey, 0LL);
            r["buyNum"] = count;
            const data::Record* rg = tables.find("Goods", static_cast<double>(r.value("id", 0LL)));
            const long long rowLimit = rg == nullptr ? 0 : field(*rg, "buyNumLimit");
            // A pack is also marked as closed while the VIP level is too low, whereas other goods
            // close only when a limit above 0 is reached.
            if (r.value("itemBuyType", 0LL) == 1) {
                r["buyLimit"] = count >= std::max(1LL, rowLimit) || r.value("vipLvlLimit", 0LL) > vip;
            } else {
                r["buyLimit"] = rowLimit > 0 && count >= rowLimit;
            }
            rows.push_back(r);
        }
        result["marketInfo"] = rows;
        result["playerMiniInfo"] = {{"gold", doc.value("gold", 0LL)}, {"money", doc.value("money", 0LL)}};
        answer = okEnvelope(result);
    });
    // A refused purchase has no result to extend. After goods that are not a pack, paid is still
    // in its default state.
    if (envelopeCode(answer) == codes::kOk) {
        addPackEquipment(ctx, req.session.userId, paid, answer["result"]);
    }
    return answer;
}

} // namespace

void registerShopOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Market", "buy", marketBuy);
    handlers.onGame("Card", "draw", draw);
    handlers.onGame("Card", "getDrawInfo", getDrawInfo);
}

} // namespace devserver
