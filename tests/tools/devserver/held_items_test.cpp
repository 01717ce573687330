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
    // The sum of `amount` over the entries of a reply's list that `pick` takes.
    template <class Pick, class Amount>
    long long total(const std::string& c, const std::string& m, const std::string& list, Pick pick, Amount amount)
    {
        long long n = 0;
        const json reply = call(c, m, "{}");
        for (const auto& entry : reply["result"][list]) {
            if (pick(entry)) {
                n += amount(entry);
            }
        }
        return n;
    }
    static long long num(const json& entry) { return entry.value("num", 0LL); }

    // How many of an item the bag lists.
    long long inBag(long long itemCode)
    {
        return total(
            "Player", "getItemInfo", "playerHoldItemInfo",
            [&](const json& s) { return s.value("itemCode", 0LL) == itemCode; }, num);
    }
    long long pieces(long long pieceCode)
    {
        return total(
            "Card", "pieceInfo", "playerHoldCardPieceInfo",
            [&](const json& p) { return p.value("pieceCode", 0LL) == pieceCode; }, num);
    }
    long long looseGems(long long code)
    {
        return total(
            "Stone", "getInfo", "playerHoldStoneInfo",
            [&](const json& g) { return g.value("code", 0LL) == code && g.value("equipType", 0LL) == 0; },
            [](const json&) { return 1LL; });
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

// The tour account's role.
class SeededRoleItems : public test::LoggedInServer {
protected:
    SeededRoleItems() : LoggedInServer("team1") {}
};

TEST_F(SeededRoleItems, TheTourAccountHoldsAPackTheBagOpens)
{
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
