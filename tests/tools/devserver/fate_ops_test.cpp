// The fate slots at the game server: a card put into an open slot and taken out again, kept in the
// role's progress with the line-ups' records; the next purchase step named and bought for gold one
// step at a time. Closed slots, cards not held or already in the line-up, a wrong step, too little
// gold or VIP level and malformed fields are refused and change nothing.

#include <gtest/gtest.h>

#include "logged_in_server.h"

namespace devserver {
namespace {

using nlohmann::json;

class FateSlots : public test::LoggedInServer {
protected:
    static json entryAt(const json& result, const std::string& rank, long long position)
    {
        for (const auto& e : result["playerHoldCardHsingInfo"]) {
            if (e["rank"] == rank && e["position"] == position) {
                return e;
            }
        }
        return nullptr;
    }
};

TEST_F(FateSlots, ACardGoesIntoAnOpenSlotAndComesOutAgain)
{
    json r = call("Card", "fate", "{position:5,viceCardId:9,rank:'a'}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(entryAt(r["result"], "a", 5)["hid"], 9);
    EXPECT_EQ(entryAt(r["result"], "c", 1)["hid"], 9) << "it stays in line-up c";
    EXPECT_EQ(r["result"]["playerHoldEquipCardInfo"]["a"].size(), 5u) << "four fighting cards and the slot's";
    // Changing the slot's card to another: the first goes.
    r = call("Card", "fate", "{position:5,viceCardId:10,rank:'a'}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(entryAt(r["result"], "a", 5)["hid"], 10);
    r = call("Card", "unFate", "{position:5,viceCardId:10,rank:'a'}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_TRUE(entryAt(r["result"], "a", 5).is_null());
}

TEST_F(FateSlots, RefusedPlacementsChangeNothing)
{
    struct Case {
        const char* method;
        const char* params;
        int code;
    };
    for (const Case c : {Case{"fate", "{position:7,viceCardId:9,rank:'a'}", 9104},  // slot 3: not open at 2
                         Case{"fate", "{position:5,viceCardId:99,rank:'a'}", 9101}, // not held
                         Case{"fate", "{position:5,viceCardId:2,rank:'a'}", 9102},  // fights in a
                         Case{"fate", "{position:4,viceCardId:9,rank:'a'}", 1001},  // a fighting place
                         Case{"fate", "{position:5,viceCardId:9,rank:'f'}", 1001},  // no line-up
                         Case{"fate", "{position:5,rank:'a'}", 1001},
                         Case{"unFate", "{position:6,viceCardId:9,rank:'a'}", 9105}}) { // nothing there
        EXPECT_EQ(call("Card", c.method, c.params)["errorCode"], c.code) << c.method << " " << c.params;
    }
    const json r = call("Card", "fate", "{position:6,viceCardId:9,rank:'a'}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_TRUE(entryAt(r["result"], "a", 5).is_null()) << "the refused placements left nothing behind";
}

TEST_F(FateSlots, SlotsAreBoughtOneStepAtATimeForGold)
{
    json r = call("Player", "buyFateInfo", "{}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(r["result"]["playerBuyFateInfo"], 1);
    EXPECT_EQ(call("Player", "buyFate", "{configId:2}")["errorCode"], 9106) << "not the next step";
    EXPECT_EQ(call("Player", "buyFate", "{}")["errorCode"], 1001);
    r = call("Player", "buyFate", "{configId:1}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(r["result"]["playerMiniInfo"]["fateBuyLimit"], 1);
    EXPECT_EQ(r["result"]["playerMiniInfo"]["gold"], 380 - 50);
    // The bought slot is open now.
    EXPECT_EQ(call("Card", "fate", "{position:7,viceCardId:9,rank:'a'}")["errorCode"], 0);
    // Steps 2 and 3 (100 and 150 gold) leave 80; step 4 costs 200.
    for (int step = 2; step <= 3; ++step) {
        r = call("Player", "buyFate", "{configId:" + std::to_string(step) + "}");
        ASSERT_EQ(r["errorCode"], 0) << step << r.dump();
    }
    EXPECT_EQ(r["result"]["playerMiniInfo"]["gold"], 380 - 300);
    EXPECT_EQ(call("Player", "buyFate", "{configId:4}")["errorCode"], 9108);
    EXPECT_EQ(call("Player", "buyFateInfo", "{}")["result"]["playerBuyFateInfo"], 4) << "the refusal kept the step";
    EXPECT_EQ(call("Player", "buyFateInfo", "{configId:4}")["errorCode"], 1001);
}

// The slots a level gives are the `Player` row's of the role's level: the team account at level 30
// has five (the tester at level 12 two), in its player record and for a placement.
TEST_F(FateSlots, TheSlotsOpenWithTheRolesLevel)
{
    EXPECT_EQ(call("Player", "getInfo", "{}")["result"]["playerInfo"]["fateLimit"], 2);
    const std::string team = test::roleKey(ports, "team1");
    const json info = test::gameCall(ports, team, "Player", "getInfo", "{}");
    ASSERT_EQ(info["result"]["playerInfo"]["level"], 30);
    EXPECT_EQ(info["result"]["playerInfo"]["fateLimit"], 5);
    EXPECT_EQ(info["result"]["playerInfo"]["fateBuyLimit"], 0);
    EXPECT_EQ(test::gameCall(ports, team, "Card", "fate", "{position:9,viceCardId:9,rank:'a'}")["errorCode"], 0)
        << "slot 5";
    EXPECT_EQ(test::gameCall(ports, team, "Card", "fate", "{position:10,viceCardId:10,rank:'a'}")["errorCode"], 9104)
        << "slot 6 is for sale";
}

} // namespace
} // namespace devserver
