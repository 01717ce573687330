// The equipment requests at the game server read the role's progress: a wear goes to the card at
// that position of the role's current line-up as its placements stand now (after a line-up
// change), and strengthening stops at the role's level.

#include <gtest/gtest.h>

#include "logged_in_server.h"

namespace devserver {
namespace {

using nlohmann::json;

class EquipOps : public test::LoggedInServer {
protected:
    void editProgress(const std::function<void(json&)>& edit)
    {
        const auto session = server.context().state.session(key);
        ASSERT_TRUE(session);
        server.context().state.editProgress(session->userId, edit);
    }

    static json pieceIn(const json& result, long long id)
    {
        for (const auto& p : result["playerHoldEquipInfo"]) {
            if (p["id"] == id) {
                return p;
            }
        }
        return nullptr;
    }

    static json cardIn(const json& result, long long id)
    {
        for (const auto& c : result["playerHoldCardInfo"]) {
            if (c["id"] == id) {
                return c;
            }
        }
        return nullptr;
    }
};

TEST_F(EquipOps, AWearGoesToTheCardAtThatPositionOfTheCurrentLineupAsItStandsNow)
{
    // Line-up "a" as the fixture places it: card 3 at position 3.
    json r = call("Equip", "wear", "{equipId:104,position:3}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(pieceIn(r["result"], 104)["cardId"], 3);
    EXPECT_EQ(pieceIn(r["result"], 104)["rank"], "a");
    EXPECT_EQ(cardIn(r["result"], 3)["equipMap"]["a"]["a"], 104);

    // Card 10 goes to position 3 of "b", which becomes the role's current line-up.
    ASSERT_EQ(call("Card", "hsing", "{position:3,masterCardId:10,rank:'b'}")["errorCode"], 0);
    editProgress([](json& doc) { doc["equipment"]["lineup"] = "b"; });
    r = call("Equip", "ocWear", "{equipIdList:'105,107',position:3}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    for (long long id : {105, 107}) {
        EXPECT_EQ(pieceIn(r["result"], id)["cardId"], 10) << id;
        EXPECT_EQ(pieceIn(r["result"], id)["rank"], "b") << id;
    }
    EXPECT_EQ(pieceIn(r["result"], 104)["cardId"], 3) << "line-up a's piece stays";
    EXPECT_EQ(cardIn(r["result"], 10)["equipMap"]["b"]["b"], 105);
    EXPECT_EQ(cardIn(r["result"], 10)["rankMap"]["b"], 3) << "the card's places follow the change";
    bool offered = false;
    for (const auto& c : r["result"]["playerHoldEquipCardInfo"]["b"]) {
        offered = offered || c["id"] == 10;
    }
    EXPECT_TRUE(offered) << "line-up b offers its new card for equipment";

    // Nobody stands at position 4 of "b".
    EXPECT_EQ(call("Equip", "wear", "{equipId:106,position:4}")["errorCode"], 1001);
}

TEST_F(EquipOps, StrengtheningStopsAtTheRolesLevelAndForMoney)
{
    ASSERT_EQ(call("Equip", "getInfo", "{}")["errorCode"], 0);
    editProgress([](json& doc) {
        for (auto& p : doc["equipment"]["pieces"]) {
            if (p["id"] == 104) {
                p["level"] = 12; // the seeded role's level
            }
        }
    });
    EXPECT_EQ(call("Equip", "strengthen", "{equipId:104}")["errorCode"], 6002);
    json r = call("Equip", "strengthen", "{equipId:105}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(r["result"]["playerEquipAddInfo"][0]["level"], 1);
    editProgress([](json& doc) { doc["money"] = 0; });
    EXPECT_EQ(call("Equip", "strengthen", "{equipId:105}")["errorCode"], 2006);
    EXPECT_EQ(call("Equip", "strengthen", "{equipId:'1 or 1'}")["errorCode"], 1001);
}

} // namespace
} // namespace devserver
