#include "devserver/shop_ops.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "devserver/context.h"
#include "devserver/envelope.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kPlayerFixture = "game/Player.getInfo.json";
constexpr const char* kDrawFixture = "game/Card.getDrawInfo.json";
constexpr int kBadRequest = 1001;
constexpr int kUnreadable = 101;
constexpr int kNotEnough = 5001;
constexpr int kFirstDone = 5002;
constexpr int kFreeCd = 5003;
constexpr long long kTier2Cd = 86400;  // seconds, record 4
constexpr long long kTier3Cd = 172800; // record 8
constexpr long long kFirstHeldId = 1000;
// The cards the draws give, in turn: one to five stars.
constexpr std::array<long long, 10> kPool = {4022301, 4004401, 4004001, 4004102, 4015801,
                                             4022201, 4004601, 4004101, 4004301, 4022302};

std::optional<long long> wholeParam(const json& params, const char* name)
{
    auto it = params.find(name);
    if (it == params.end()) {
        return std::nullopt;
    }
    if (it->is_number_integer()) {
        return it->get<long long>();
    }
    return std::nullopt;
}

struct Cost {
    const char* purse = ""; // "gold" or "friendPoint"; empty: free
    long long amount = 0;
    long long ticket = 0;    // item code a single draw may pay with instead
    long long firstType = 0; // a record of it refuses the draw (5002)
    long long timedType = 0; // a running countdown of it refuses the draw (5003)
    long long restarts = 0;  // the countdown record the draw starts again
};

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

json* recordOf(json& records, long long type)
{
    for (auto& r : records) {
        if (r.value("type", 0LL) == type) {
            return &r;
        }
    }
    return nullptr;
}

void stamp(json& records, long long type, long long nowMs)
{
    if (json* r = recordOf(records, type)) {
        (*r)["commitTime"] = nowMs;
    } else {
        records.push_back({{"type", type}, {"commitTime", nowMs}});
    }
}

json* ticketOf(json& items, long long code)
{
    for (auto& item : items) {
        if (item.value("itemCode", 0LL) == code && item.value("num", 0LL) > 0) {
            return &item;
        }
    }
    return nullptr;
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
    ctx.state.editProgress(req.session.userId, [&](json& doc) {
        if (!doc.contains("shop")) {
            const json& info = (*player)["result"]["playerInfo"];
            // A fresh role has drawn nothing yet.
            const json firstRecords =
                role && role->fresh ? json::array() : (*draws)["result"].value("cardDrawInfo", json::array());
            doc["shop"] = {{"records", firstRecords},
                           {"gold", info.value("gold", 0LL)},
                           {"friendPoint", info.value("friendPoint", 0LL)},
                           {"items", (*player)["result"].value("playerHoldItemInfo", json::array())},
                           {"drawn", 0}};
        }
        json& shop = doc["shop"];
        json& records = shop["records"];
        if (cost->firstType != 0 && recordOf(records, cost->firstType) != nullptr) {
            answer = errorEnvelope(kFirstDone, "首次抽卡已完成");
            return;
        }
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
            json* ticket = !ten && cost->ticket != 0 ? ticketOf(shop["items"], cost->ticket) : nullptr;
            if (ticket != nullptr) {
                (*ticket)["num"] = ticket->value("num", 0LL) - 1;
                spentItems.push_back(*ticket);
            } else {
                const long long held = shop.value(cost->purse, 0LL);
                if (held < cost->amount) {
                    answer = errorEnvelope(kNotEnough, "抽卡所需道具或货币不足");
                    return;
                }
                shop[cost->purse] = held - cost->amount;
            }
        }
        mini["gold"] = shop.value("gold", 0LL);
        mini["friendPoint"] = shop.value("friendPoint", 0LL);
        stamp(records, *type, nowMs);
        if (cost->restarts != 0) {
            stamp(records, cost->restarts, nowMs);
        }
        const int count = ten ? 10 : 1;
        json codes = json::array();
        json added = json::array();
        long long drawn = shop.value("drawn", 0LL);
        for (int i = 0; i < count; ++i, ++drawn) {
            // The tutorial's guided draw gives its 4-star card.
            const long long code =
                *type == 6 && role && role->fresh ? 4004102 : kPool[static_cast<std::size_t>(drawn) % kPool.size()];
            codes.push_back(code);
            added.push_back({{"id", kFirstHeldId + drawn},
                             {"cardCode", code},
                             {"lvl", 1},
                             {"exp", 0},
                             {"hp", 500},
                             {"attack", 100},
                             {"speed", 100},
                             {"soulLvl", 0},
                             {"IsLocked", 0},
                             {"hsingFlag", false},
                             {"fateFlag", false},
                             {"equipMap", json::object()},
                             {"rankMap", json::object()}});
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
    if (role && role->fresh && role->guideStep == 2 && envelopeCode(answer) == 0) {
        ctx.state.changeRole(req.session.userId, [](Role& r) { r.guideStep = 3; });
    }
    return answer;
}

// The draw records of the role's progress once it drew, else the fixture's.
json getDrawInfo(const GameRequest& req, ServerContext& ctx)
{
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

} // namespace

void registerShopOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Card", "draw", draw);
    handlers.onGame("Card", "getDrawInfo", getDrawInfo);
}

} // namespace devserver
