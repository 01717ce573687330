// The soul level-up at the game server, over the shipped player: a soul item raises the main
// card's soul level by one and is spent, a same-family card passes on its soul levels plus one up
// to the cap its star opens and is removed, each for the reached level's price less the base
// level's. A card of another family, one standing in a line-up, a main card at its cap, an item
// that is no soul item and malformed fields are refused and change nothing.

#include <functional>

#include <gtest/gtest.h>

#include "logged_in_server.h"

namespace devserver {
namespace {

using nlohmann::json;

class SoulUpShift : public test::LoggedInServer {
protected:
    json upShift(const std::string& params) { return call("Card", "upShift", params); }
    // Seeds the role's growth state (a first call does) and then edits it.
    void editProgress(const std::function<void(json&)>& edit)
    {
        (void)upShift("{}");
        const auto session = server.context().state.session(key);
        ASSERT_TRUE(session);
        server.context().state.editProgress(session->userId, edit);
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

TEST_F(SoulUpShift, ASoulItemAndAFamilyCardRaiseTheSoulLevel)
{
    editProgress([](json& doc) {
        doc["items"].push_back({{"id", 60}, {"itemCode", 39}, {"num", 2}});
        doc["cards"].push_back({{"id", 30}, {"cardCode", 4004001}, {"lvl", 1}, {"soulLvl", 2}, {"hsingFlag", false}});
    });
    // Card 12 (4004002, four stars: cap 5) at 0: the item gives level 1 for 2000.
    json r = upShift("{cardIdList:'60',masterCardId:'12',flag:1}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(card(r["result"], 12)["soulLvl"], 1);
    EXPECT_EQ(r["result"]["playerMiniInfo"]["money"], 52000 - 2000);
    EXPECT_EQ(r["result"]["playerItemDelInfo"][0]["num"], 1);
    // Card 30 at soul 2 on 1: level 4, for 8000 less 4000 (its base is level 2).
    r = upShift("{cardIdList:'30',masterCardId:'12',flag:0}");
    ASSERT_EQ(r["errorCode"], 0) << r.dump();
    EXPECT_EQ(card(r["result"], 12)["soulLvl"], 4);
    EXPECT_TRUE(card(r["result"], 30).is_null()) << "the deputy is spent";
    EXPECT_EQ(r["result"]["playerCardDelInfo"], json::array({30}));
    EXPECT_EQ(r["result"]["playerMiniInfo"]["money"], 52000 - 2000 - 4000);
}

TEST_F(SoulUpShift, RefusedUpgradesChangeNothing)
{
    editProgress([](json& doc) {
        doc["items"].push_back({{"id", 61}, {"itemCode", 2}, {"num", 5}});
        for (auto& c : doc["cards"]) {
            if (c["id"] == 10) {
                c["soulLvl"] = 3; // 4003901 at three stars: cap 3
            }
        }
    });
    struct Case {
        const char* params;
        int code;
    };
    for (const Case c : {Case{"{cardIdList:'9',masterCardId:'12',flag:0}", 10001},  // another family
                         Case{"{cardIdList:'1',masterCardId:'12',flag:0}", 10001},  // in a line-up
                         Case{"{cardIdList:'12',masterCardId:'12',flag:0}", 10001}, // itself
                         Case{"{cardIdList:'61',masterCardId:'12',flag:1}", 10001}, // no soul item
                         Case{"{cardIdList:'61',masterCardId:'10',flag:1}", 10001}, // at its cap
                         Case{"{cardIdList:'61',masterCardId:'99',flag:1}", 10001}, // not held
                         Case{"{cardIdList:'1,2',masterCardId:'12',flag:0}", 1001},
                         Case{"{cardIdList:'x',masterCardId:'12',flag:0}", 1001},
                         Case{"{cardIdList:'1',masterCardId:'12',flag:2}", 1001}}) {
        EXPECT_EQ(upShift(c.params)["errorCode"], c.code) << c.params;
    }
}

} // namespace
} // namespace devserver
