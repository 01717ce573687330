// The evolve step at the game server, over the shipped player: an evolution and a breakthrough
// spend the row's money and items and give the card its next form under its own id; a card
// without a next form or below its breakthrough level and a malformed id are refused and change
// nothing.

#include <functional>

#include <gtest/gtest.h>

#include "logged_in_server.h"

namespace devserver {
namespace {

using nlohmann::json;

class CardEvolve : public test::LoggedInServer {
protected:
    json evolve(const std::string& params) { return call("Card", "evolve", params); }
    void editProgress(const std::function<void(json&)>& edit)
    {
        const auto session = server.context().state.session(key);
        ASSERT_TRUE(session);
        server.context().state.editProgress(session->userId, edit);
    }

    static long long held(const json& result, long long itemCode)
    {
        long long n = 0;
        for (const auto& i : result["playerHoldItemInfo"]) {
            n += i["itemCode"] == itemCode ? i["num"].get<long long>() : 0;
        }
        return n;
    }
    static json card(const json& result, long long id)
    {
        for (const auto& c : result["playerHoldCardInfo"]) {
            if (c["id"] == id) {
                return c;
            }
        }
        return nullptr;
    }
};

TEST_F(CardEvolve, TheStepsSpendTheirCostsAndTheCardKeepsItsId)
{
    // Card 2 (4004101): an evolution for 3000, two of item 2 and one of item 4.
    json r = evolve("{masterCardId:2}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(r["result"]["cardEvolveInfo"], 2);
    EXPECT_EQ(card(r["result"], 2)["cardCode"], 4004102);
    EXPECT_EQ(r["result"]["playerMiniInfo"]["money"], 52000 - 3000);
    EXPECT_EQ(held(r["result"], 2), 4);
    EXPECT_EQ(held(r["result"], 4), 1);
    // Card 1 (4004001, level 10): a breakthrough at level 10 for 3000, three of item 2, one of 3.
    r = evolve("{masterCardId:1}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(card(r["result"], 1)["cardCode"], 4004002);
    EXPECT_EQ(r["result"]["playerMiniInfo"]["money"], 52000 - 6000);
    EXPECT_EQ(held(r["result"], 2), 1);
    EXPECT_EQ(held(r["result"], 3), 1);
    // Both are in their last forms now.
    EXPECT_EQ(evolve("{masterCardId:2}")["errorCode"], 10001);
}

TEST_F(CardEvolve, RefusalsChangeNothing)
{
    struct Case {
        const char* params;
        int code;
    };
    for (const Case c : {Case{"{masterCardId:99}", 10001}, // not held
                         Case{"{masterCardId:4}", 10001},  // 4004201 has no next form
                         Case{"{masterCardId:3}", 10001},  // 4004701 at level 8, its breakthrough at 20
                         Case{"{masterCardId:'x'}", 1001}, Case{"{}", 1001}}) {
        EXPECT_EQ(evolve(c.params)["errorCode"], c.code) << c.params;
    }
    json r = evolve("{masterCardId:2}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(held(r["result"], 2), 4) << "the refusals above spent nothing";
    EXPECT_EQ(r["result"]["playerMiniInfo"]["money"], 49000);
}

TEST_F(CardEvolve, AShortageOfMoneyOrOfAnItemIsRefused)
{
    ASSERT_EQ(evolve("{masterCardId:99}")["errorCode"], 10001); // seeds the role's cards, money, items
    editProgress([](json& doc) { doc["money"] = 2999; });
    EXPECT_EQ(evolve("{masterCardId:2}")["errorCode"], 10001) << "3000 needed";
    editProgress([](json& doc) {
        doc["money"] = 3000;
        for (auto& item : doc["items"]) {
            if (item["itemCode"] == 4) {
                item["num"] = 0;
            }
        }
    });
    EXPECT_EQ(evolve("{masterCardId:2}")["errorCode"], 10001) << "item 4 needed";
    editProgress([](json& doc) { doc["items"].push_back({{"id", 9}, {"itemCode", 4}, {"num", 1}}); });
    const json r = evolve("{masterCardId:2}");
    ASSERT_EQ(r["errorCode"], 0) << "money exactly the cost, the item in a second stack: " << r.dump();
    EXPECT_EQ(r["result"]["playerMiniInfo"]["money"], 0);
}

} // namespace
} // namespace devserver
