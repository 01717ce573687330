// The bag's requests at the game server, over the shipped player: sales pay the server's price and
// remove what they sold, a pack is spent and pays its rows, a compose spends the pieces and
// adds the card under a new id; each refusal changes nothing.

#include <gtest/gtest.h>

#include "devserver/held_items.h"
#include "logged_in_server.h"

namespace devserver {
namespace {

using nlohmann::json;

// The tester with two packs 101 (5000 money, 50 gold and two of item 1 each).
class BagOps : public test::LoggedInServer {
protected:
    void SetUp() override
    {
        LoggedInServer::SetUp();
        const auto session = server.context().state.session(key);
        ASSERT_TRUE(session);
        server.context().state.editProgress(
            session->userId, [&](json& doc) { addHeldItem(heldItems(server.context().fixtures, doc), 101, 2); });
    }
};

// The further currencies of a pack row go to the role's figures the reward pop-up names: type 9
// the stamina, 11 the soul, 12 the honour (packs 112 to 114 beside their money, gold or item).
TEST_F(BagOps, APacksStaminaSoulAndHonourRowsPayTheRolesFigures)
{
    const auto session = server.context().state.session(key);
    ASSERT_TRUE(session);
    server.context().state.editProgress(session->userId, [&](json& doc) {
        for (long long pack : {112, 113, 114}) {
            addHeldItem(heldItems(server.context().fixtures, doc), pack, 1);
        }
    });
    struct Case {
        const char* pack;
        const char* figure;
        long long before;
        long long paid;
    };
    for (const Case& c : {Case{"112", "power", 48, 10}, Case{"113", "soul", 120, 5}, Case{"114", "honour", 0, 20}}) {
        EXPECT_EQ(call("Player", "getInfo", "{}")["result"]["playerInfo"][c.figure], c.before) << c.pack;
        const json opened = call("Player", "openPack", std::string("{code:'") + c.pack + "',nums:1}");
        ASSERT_EQ(opened["errorCode"], 0) << opened.dump();
        EXPECT_EQ(call("Player", "getInfo", "{}")["result"]["playerInfo"][c.figure], c.before + c.paid) << c.pack;
    }
}

TEST_F(BagOps, SalesPacksAndComposeChangeTheRolesState)
{
    // Cards 13 and 21 (level 1, in no line-up): 1100 each.
    json r = call("Card", "sell", "{cardIdList:'13,21'}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(r["result"]["playerCardDelInfo"], json::array({13, 21}));
    EXPECT_EQ(r["result"]["playerMiniInfo"]["money"], 52000 + 2200);
    EXPECT_EQ(call("Card", "sell", "{cardIdList:'13'}")["errorCode"], 9101) << "sold already";

    // Loose pieces 106 (level 2) and 104 (level 0): 1500 + 500.
    r = call("Equip", "sell", "{equipIdList:'106,104'}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(r["result"]["playerEquipDelInfo"], json::array({106, 104}));
    const json held = call("Equip", "getInfo", "{}");
    for (const auto& p : held["result"]["playerHoldEquipInfo"]) {
        EXPECT_NE(p["id"], 106);
        EXPECT_NE(p["id"], 104);
    }

    // Pack 101 (two held): both opened; each pays 5000 money and 50 gold, to what the sales paid,
    // and adds two of item 1 (three held) to the items.
    r = call("Player", "openPack", "{code:'101',nums:2}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(r["result"]["playerItemDelInfo"][0]["num"], 0);
    EXPECT_EQ(r["result"]["playerPackBonusInfo"].size(), 6u);
    EXPECT_EQ(r["result"]["playerMiniInfo"]["money"], 52000 + 2200 + 2000 + 10000);
    EXPECT_EQ(r["result"]["playerMiniInfo"]["gold"], 380 + 100);
    EXPECT_EQ(r["result"]["playerItemAddInfo"].back()["num"], 3 + 4);
    EXPECT_EQ(call("Player", "openPack", "{code:'101',nums:1}")["errorCode"], 9201) << "none left";
    EXPECT_EQ(call("Player", "openPack", "{code:'3',nums:1}")["errorCode"], 9202) << "item 3 is no pack";

    // 32 pieces of 9003 make card 4004201 for 30; the list keeps the 2 left.
    r = call("Card", "pieceCompose", "{cardCode:4004201}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(r["result"]["playerCardAddInfo"][0]["cardCode"], 4004201);
    EXPECT_EQ(r["result"]["playerCardAddInfo"][0]["id"], 27) << "the next free id";
    EXPECT_EQ(r["result"]["playerHoldCardPieceInfo"][0]["num"], 2);
    EXPECT_EQ(call("Card", "pieceInfo", "{}")["result"]["playerHoldCardPieceInfo"][0]["num"], 2);
    EXPECT_EQ(call("Card", "pieceCompose", "{cardCode:4004201}")["errorCode"], 9302) << "2 of 30";
}

TEST_F(BagOps, RefusalsChangeNothing)
{
    struct Case {
        const char* c;
        const char* m;
        const char* params;
        int code;
    };
    const Case cases[] = {
        {"Card", "sell", "{}", 1001},
        {"Card", "sell", "{cardIdList:''}", 1001},
        {"Card", "sell", "{cardIdList:'13,13'}", 1001},  // twice
        {"Card", "sell", "{cardIdList:'13,x'}", 1001},   // not an id
        {"Card", "sell", "{cardIdList:'13,999'}", 9101}, // not held
        {"Card", "sell", "{cardIdList:'13,1'}", 9104},   // card 1 stands in line-up a
        {"Card", "sell", "{cardIdList:'1,2,3,4,5,6,7,8,9,10,11,12,13,21,22,23,24,25,26,14,15'}", 1001}, // 21
        {"Equip", "sell", "{equipIdList:'104,101'}", 9105},                                             // 101 is worn
        {"Equip", "sell", "{equipIdList:'999'}", 9101},
        {"Player", "openPack", "{code:'101',nums:3}", 9201}, // two held
        {"Player", "openPack", "{code:'101',nums:11}", 1001},
        {"Player", "openPack", "{code:'101',nums:0}", 1001},
        {"Player", "openPack", "{code:'999',nums:1}", 9202},  // no pack row
        {"Card", "pieceCompose", "{cardCode:4004001}", 9302}, // no pieces of it held
        {"Card", "pieceCompose", "{cardCode:1}", 9301},
        {"Card", "pieceCompose", "{}", 1001},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(c.c, c.m, c.params)["errorCode"], c.code) << c.c << "." << c.m << " " << c.params;
    }
    // Nothing was taken: the first sale and the first compose still go through.
    EXPECT_EQ(call("Card", "sell", "{cardIdList:'13'}")["errorCode"], 0);
    EXPECT_EQ(call("Equip", "sell", "{equipIdList:'104'}")["errorCode"], 0);
    EXPECT_EQ(call("Player", "openPack", "{code:'101',nums:2}")["errorCode"], 0);
    EXPECT_EQ(call("Card", "pieceCompose", "{cardCode:4004201}")["errorCode"], 0);
}

} // namespace
} // namespace devserver
