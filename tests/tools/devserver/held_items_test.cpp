// One holding of items per role: what the market or the secret market sells is what the bag, the
// card pieces and the gem screen hold afterwards, and what one spends the others no longer show.

#include <string>

#include <gtest/gtest.h>

#include "logged_in_server.h"

namespace devserver {
namespace {

using nlohmann::json;

class HeldItems : public test::LoggedInServer {
protected:
    // How many of an item the bag lists.
    long long inBag(long long itemCode)
    {
        long long n = 0;
        const json reply = call("Player", "getItemInfo", "{}");
        for (const auto& stack : reply["result"]["playerHoldItemInfo"]) {
            if (stack.value("itemCode", 0LL) == itemCode) {
                n += stack.value("num", 0LL);
            }
        }
        return n;
    }
    long long pieces(long long pieceCode)
    {
        long long n = 0;
        const json reply = call("Card", "pieceInfo", "{}");
        for (const auto& p : reply["result"]["playerHoldCardPieceInfo"]) {
            if (p.value("pieceCode", 0LL) == pieceCode) {
                n += p.value("num", 0LL);
            }
        }
        return n;
    }
    long long looseGems(long long code)
    {
        long long n = 0;
        const json reply = call("Stone", "getInfo", "{}");
        for (const auto& g : reply["result"]["playerHoldStoneInfo"]) {
            if (g.value("code", 0LL) == code && g.value("equipType", 0LL) == 0) {
                ++n;
            }
        }
        return n;
    }
};

TEST_F(HeldItems, AMarketPurchaseIsInTheBag)
{
    // Goods 3: one item 521 for 200 gold.
    const long long before = inBag(521);
    const json bought = call("Market", "buy", "{code:'3',num:1}");
    ASSERT_EQ(bought["errorCode"], 0) << bought.dump();
    EXPECT_EQ(inBag(521), before + 1);
}

TEST_F(HeldItems, TheSecretMarketsGoodsGoWhereTheRoleHoldsThem)
{
    // Type 1's stock: goods 2 is five of item 2, goods 4 ten pieces 9001, goods 5 two gems 7001.
    const long long items = inBag(2);
    const long long held = pieces(9001);
    const long long gems = looseGems(7001);
    for (const char* goods : {"{code:2,type:1}", "{code:4,type:1}", "{code:5,type:1}"}) {
        const json r = call("Market", "buySecret", goods);
        ASSERT_EQ(r["errorCode"], 0) << goods << " " << r.dump();
    }
    EXPECT_EQ(inBag(2), items + 5);
    EXPECT_EQ(pieces(9001), held + 10);
    EXPECT_EQ(looseGems(7001), gems + 2) << "the gem screen holds them, loose, to socket";
}

TEST_F(HeldItems, ATicketTheDrawTakesLeavesTheBag)
{
    // The tester holds one ticket 19, which a single draw of type 5 takes before its gold.
    ASSERT_EQ(inBag(19), 1);
    const json drawn = call("Card", "draw", "{type:5,tenFlag:0}");
    ASSERT_EQ(drawn["errorCode"], 0) << drawn.dump();
    EXPECT_EQ(inBag(19), 0);
}

TEST(SeededRoleItems, TheTourAccountHoldsAPackTheBagOpens)
{
    DevServer server;
    Options o;
    o.fixtureDir = test::shippedFixtures();
    auto ports = server.start(o);
    ASSERT_TRUE(ports.ok()) << ports.error();
    const std::string key = test::roleKey(*ports, "team1");
    auto call = [&](const std::string& c, const std::string& m, const std::string& params) {
        return test::gameCall(*ports, key, c, m, params);
    };
    bool pack = false;
    const json info = call("Player", "getInfo", "{}");
    for (const auto& stack : info["result"]["playerHoldItemInfo"]) {
        pack = pack || stack.value("itemCode", 0LL) == 101;
    }
    EXPECT_TRUE(pack) << "the player record lists the pack";
    const json opened = call("Player", "openPack", "{code:'101',nums:1}");
    ASSERT_EQ(opened["errorCode"], 0) << opened.dump();
    EXPECT_FALSE(opened["result"]["playerPackBonusInfo"].empty());
    EXPECT_EQ(call("Player", "openPack", "{code:'101',nums:1}")["errorCode"], 9201) << "the one pack is opened";
}

} // namespace
} // namespace devserver
