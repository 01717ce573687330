// `Market.buy` at the game server refuses what the role may not buy: a malformed or unknown row
// (1001), a VIP pack above the role's level (5004), a count past the row's limit (5005) and a price
// the role cannot pay (5001). A refusal spends and counts nothing.

#include <gtest/gtest.h>

#include "logged_in_server.h"

namespace devserver {
namespace {

using nlohmann::json;

class ShopOps : public test::LoggedInServer {
protected:
    // The shop's own state and the role's figures (its gold and money).
    void editRole(const std::function<void(json& shop, json& role)>& edit)
    {
        const auto session = server.context().state.session(key);
        ASSERT_TRUE(session);
        server.context().state.editProgress(session->userId, [&](json& doc) { edit(doc["shop"], doc); });
    }

    json buy(const std::string& params) { return call("Market", "buy", params); }

    static long long boughtOf(const json& result, long long id)
    {
        for (const auto& r : result["marketInfo"]) {
            if (r["id"] == id) {
                return r["buyNum"].get<long long>();
            }
        }
        return -1;
    }
};

TEST_F(ShopOps, RefusalsByTheirCodes)
{
    ASSERT_EQ(buy("{code:'1',num:1}")["errorCode"], 0);
    editRole([](json&, json& role) {
        role["vipLevel"] = 1;
        role["gold"] = 380;
        role["money"] = 52000;
    });
    // The role: VIP 1, 380 gold, 52000 money. Goods 1 costs 2000 money (no limit), goods 2
    // 100 gold (limit 5, 2 bought), goods 3 (item 521) 200 gold with the VIP limits
    // "0:1,1:3,2:5,11:10"; pack 100 (VIP 0) is bought, pack 102 needs VIP 2.
    struct Case {
        const char* params;
        int code;
    };
    const Case cases[] = {
        {"{code:1,num:1}", 1001},      // the id goes out quoted
        {"{code:'1x',num:1}", 1001},   // not a whole number
        {"{code:'-1',num:1}", 1001},   // no sign
        {"{code:'999',num:1}", 1001},  // no such goods
        {"{code:'1',num:0}", 1001},    // a count from 1
        {"{code:'1',num:1000}", 1001}, // to 999
        {"{code:'1'}", 1001},          // no count
        {"{code:'102',num:1}", 5004},  // VIP 2's pack at VIP 1
        {"{code:'100',num:1}", 5005},  // VIP 0's pack already bought
        {"{code:'2',num:4}", 5005},    // 2 bought + 4 > 5
        {"{code:'3',num:4}", 5005},    // VIP 1 may buy 3 (not level 11's 10)
        {"{code:'3',num:2}", 5001},    // 400 gold > 380
        {"{code:'1',num:27}", 5001},   // 54000 money > 52000
    };
    for (const auto& c : cases) {
        EXPECT_EQ(buy(c.params)["errorCode"], c.code) << c.params;
    }
    // Nothing was spent or counted: the first success starts from the seeded balances and counts.
    const json r = buy("{code:'2',num:3}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(r["result"]["playerMiniInfo"]["gold"], 380 - 300 + 3 * 20) << "the gift box holds 20 gold";
    EXPECT_EQ(r["result"]["playerMiniInfo"]["money"], 52000);
    EXPECT_EQ(boughtOf(r["result"], 2), 5);
    EXPECT_EQ(boughtOf(r["result"], 3), 0);
    EXPECT_EQ(buy("{code:'2',num:1}")["errorCode"], 5005) << "the limit reached";
}

// Goods 2, the recruit box (item 2002, a pack), opens at once: its two tickets (item 19) join the
// role's items beside its 20 gold.
TEST_F(ShopOps, ABoughtPackPaysAllItsRowsIntoTheRole)
{
    auto tickets = [&] {
        const json items = call("Player", "getItemInfo", "{}");
        for (const auto& stack : items["result"]["playerHoldItemInfo"]) {
            if (stack["itemCode"] == 19) {
                return stack["num"].get<long long>();
            }
        }
        return 0LL;
    };
    const long long before = tickets();
    const long long gold = call("Player", "getMiniInfo", "{}")["result"]["playerMiniInfo"]["gold"].get<long long>();
    const json bought = buy("{code:'2',num:2}");
    ASSERT_EQ(bought["errorCode"], 0) << bought.dump();
    EXPECT_EQ(bought["result"]["playerMiniInfo"]["gold"], gold - 2 * 100 + 2 * 20);
    EXPECT_EQ(tickets(), before + 4);
    ASSERT_EQ(bought["result"]["playerItemAddInfo"].size(), 2u) << bought.dump();
    EXPECT_EQ(bought["result"]["playerItemAddInfo"].back()["num"], before + 4);
}

TEST_F(ShopOps, TheLimitsFollowTheRolesVipLevel)
{
    ASSERT_EQ(buy("{code:'1',num:1}")["errorCode"], 0);
    editRole([](json&, json& role) {
        role["vipLevel"] = 11;
        role["gold"] = 100000;
    });
    EXPECT_EQ(buy("{code:'3',num:11}")["errorCode"], 5005) << "level 11 may buy 10";
    const json r = buy("{code:'3',num:10}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(boughtOf(r["result"], 3), 10);
    EXPECT_EQ(buy("{code:'102',num:1}")["errorCode"], 0) << "VIP 2's pack at VIP 11";
    EXPECT_EQ(buy("{code:'102',num:1}")["errorCode"], 5005) << "a pack is bought once";
    EXPECT_EQ(buy("{code:'115',num:1}")["errorCode"], 1001) << "no VIP 15 pack";
}

} // namespace
} // namespace devserver
