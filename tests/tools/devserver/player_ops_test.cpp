// The game server's answers on a new player's road: a registered role's player information, its
// starter card, its nickname and its tutorial step, and what they refuse.

#include <gtest/gtest.h>

#include "devserver/envelope.h"
#include "devserver/player_state.h"
#include "devserver/server.h"
#include "devserver_test_support.h"

namespace devserver {
namespace {

using nlohmann::json;

// SetUp starts a server but logs nobody in. Tests on a new role get their key from registeredKey,
// and tests on seeded accounts log in by themselves, so both kinds can share the fixture.
class NewPlayerRoad : public testing::Test {
protected:
    void SetUp() override
    {
        Options o;
        o.fixtureDir = test::shippedFixtures();
        auto started = server.start(o);
        ASSERT_TRUE(started.ok()) << started.error();
        ports = *started;
    }

    json game(const std::string& body) { return test::postForm(ports.game, "/ZUDudIzozev/api?", body); }

    // A new account and its role in area 1, registered: the login key.
    std::string registeredKey(const std::string& name)
    {
        // The same form serves both requests, because the role must be registered under the name
        // and pass that the platform login has just used. Each test passes a name of its own
        // choosing.
        const std::string form = "name=" + name + "&pass=6&serverId=1&uuid=d";
        // These checks are EXPECTs because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(test::postForm(ports.platform, "/ZOZovu/index", "op=loginPlatform&" + form)["errorCode"], 0);
        json role = test::postForm(ports.platform, "/ZOZovu/index", "op=registerPlayer&pType=1&" + form);
        EXPECT_EQ(role["errorCode"], 0) << role.dump();
        return role["result"].get<std::string>();
    }

    json call(const std::string& key, const std::string& method, const std::string& params)
    {
        // The key picks the role, so a test can act for two roles on one server by passing two
        // keys.
        return game("c=Player&m=" + method + "&params=" + params + "&k=" + key);
    }

    DevServer server;
    Ports ports;
};

TEST_F(NewPlayerRoad, ARegisteredRoleWalksFromTheCardToItsName)
{
    const std::string key = registeredKey("walker");
    json info = call(key, "getInfo", "{}");
    ASSERT_EQ(info["errorCode"], 0) << info.dump();
    // This reference points into info and is good only until info is assigned again below. The
    // later checks therefore index info afresh.
    const auto& player = info["result"]["playerInfo"];
    EXPECT_EQ(player["guideStep"], 0);
    // Until a name is chosen, the nickname shown is the platform user id.
    EXPECT_EQ(player["nickName"], player["platformUserId"]) << "no name chosen yet";
    EXPECT_TRUE(info["result"]["playerHoldFateCardInfo"]["a"].empty());

    EXPECT_EQ(call(key, "selectCard", "{cardCode:4004701}")["errorCode"], 0);
    EXPECT_EQ(call(key, "updateGuideStep", "{step:1}")["result"]["playerMiniInfo"]["guideStep"], 1);
    // The information is asked for again to show that the card and the step were kept in the role
    // and not just echoed in the replies.
    info = call(key, "getInfo", "{}");
    ASSERT_EQ(info["result"]["playerHoldFateCardInfo"]["a"].size(), 1u);
    EXPECT_EQ(info["result"]["playerHoldFateCardInfo"]["a"][0]["cardCode"], 4004701);
    EXPECT_EQ(info["result"]["playerInfo"]["guideStep"], 1);

    json named = call(key, "updateNickName", "{nickName:'潮汐队'}");
    ASSERT_EQ(named["errorCode"], 0) << named.dump();
    EXPECT_EQ(named["result"]["playerMiniInfo"]["nickName"], "潮汐队");
    // The mini record must carry a user id, since the client matches the record to the role it
    // plays.
    EXPECT_FALSE(named["result"]["playerMiniInfo"]["userId"].is_null()) << "made to name the session's role";
    EXPECT_EQ(call(key, "getInfo", "{}")["result"]["playerInfo"]["nickName"], "潮汐队");
}

TEST_F(NewPlayerRoad, Refusals)
{
    const std::string key = registeredKey("picky");
    const std::string other = registeredKey("rival");
    // A second role takes the name first, so that the table's 2008 row has a name to collide with.
    ASSERT_EQ(call(other, "updateNickName", "{nickName:'浪花队'}")["errorCode"], 0);
    struct Case {
        const char* method;
        const char* params;
        int code;
    };
    const Case cases[] = {
        {"selectCard", "{cardCode:1001}", codes::kBadRequest},                     // not a starter card
        {"selectCard", "{}", codes::kBadRequest},                                  // no card
        {"updateNickName", "{nickName:''}", codes::kBadRequest},                   // empty
        {"updateNickName", "{nickName:'一二三四五六七八九'}", codes::kBadRequest}, // nine characters
        {"updateNickName", "{nickName:'浪花队'}", 2008},                           // taken
        {"updateGuideStep", "{step:16}", codes::kBadRequest},
        {"updateGuideStep", "{step:'x'}", codes::kBadRequest},
    };
    // The refusals run before the successes below, on the same role. If one of them stored a name
    // or a card by mistake, the later checks would start from the wrong state.
    for (const auto& c : cases) {
        EXPECT_EQ(call(key, c.method, c.params)["errorCode"], c.code) << c.method << " " << c.params;
    }
    // The limit counts characters and not bytes: these eight take 24 bytes in UTF-8 and pass,
    // while the nine in the table are refused.
    EXPECT_EQ(call(key, "updateNickName", "{nickName:'一二三四五六七八'}")["errorCode"], 0) << "eight fit";
    EXPECT_EQ(call(key, "selectCard", "{cardCode:4004001}")["errorCode"], 0);
    // The second choice names another card than the first, so it is refused because a card was
    // chosen and not because the same code came twice.
    EXPECT_EQ(call(key, "selectCard", "{cardCode:4004101}")["errorCode"], codes::kBadRequest) << "chosen already";
}

// A seeded role is answered from its fixture: it stands at step 15 already, and a step update gets
// an empty object in place of the mini record that a registered role receives.
TEST_F(NewPlayerRoad, TheSeededRoleKeepsItsFixture)
{
    json login =
        test::postForm(ports.platform, "/ZOZovu/index", "op=loginPlayer&pType=1&name=tester&pass=1&serverId=1&uuid=d");
    const std::string key = login["result"].get<std::string>();
    json info = call(key, "getInfo", "{}");
    EXPECT_EQ(info["result"]["playerInfo"]["guideStep"], 15);
    EXPECT_EQ(info["result"]["playerInfo"]["nickName"], "测试玩家");
    EXPECT_EQ(call(key, "updateGuideStep", "{step:3}")["result"], json::object()) << "the fixture's answer";
}

// The player fixture seeds every area of the role; one login's requests parse it once.
TEST_F(NewPlayerRoad, ALoginsRequestsReadThePlayerFixtureOnce)
{
    json login =
        test::postForm(ports.platform, "/ZOZovu/index", "op=loginPlayer&pType=1&name=tester&pass=1&serverId=1&uuid=d");
    const std::string key = login["result"].get<std::string>();
    EXPECT_EQ(call(key, "getInfo", "{}")["result"]["playerInfo"]["nickName"], "测试玩家");
    // The requests cross the player, card and equipment areas, each of which needs the role's
    // seeded data. The last one repeats getInfo, so a second full read is covered too.
    for (const std::string cm : {"c=Player&m=getItemInfo", "c=Card&m=pieceInfo", "c=Equip&m=getInfo",
                                 "c=Card&m=getDrawInfo", "c=Player&m=getMiniInfo", "c=Player&m=getInfo"}) {
        EXPECT_EQ(game(cm + "&params={}&k=" + key)["errorCode"], 0) << cm;
    }
    // The server belongs to this test alone, so the count covers its start, the login and all the
    // requests above. An area that parsed the file for itself would raise it to 2.
    EXPECT_EQ(server.context().fixtures.readings("game/Player.getInfo.json"), 1U);
}

// The tester's level comes from the player fixture, while the two team accounts have a level of
// their own, 30 in place of 12. Both the full and the mini record must report it, or screens
// reading different records would disagree.
TEST_F(NewPlayerRoad, TheTeamAccountsPlayAboveTheTeamGateWhileTheTesterKeepsTheFixturesLevel)
{
    struct Case {
        const char* name;
        const char* nickName;
        int level;
    };
    for (const Case& c :
         {Case{"tester", "测试玩家", 12}, Case{"team1", "组队一号", 30}, Case{"team2", "组队二号", 30}}) {
        json login = test::postForm(ports.platform, "/ZOZovu/index",
                                    std::string("op=loginPlayer&pType=1&name=") + c.name + "&pass=1&serverId=1&uuid=d");
        ASSERT_EQ(login["errorCode"], 0) << c.name << " " << login.dump();
        const std::string key = login["result"].get<std::string>();
        json info = call(key, "getInfo", "{}");
        EXPECT_EQ(info["result"]["playerInfo"]["nickName"], c.nickName);
        EXPECT_EQ(info["result"]["playerInfo"]["level"], c.level) << c.name;
        EXPECT_EQ(call(key, "getMiniInfo", "{}")["result"]["playerMiniInfo"]["level"], c.level) << c.name;
    }
}

TEST(SeededAccounts, ARoleLevelMustBeAWholeNumberFromOne)
{
    // The values are pasted into the JSON unquoted, so the last one becomes the text "30" and is
    // refused for its type, though the number 30 is accepted below.
    for (const char* level : {"0", "-3", "2.5", "\"30\""}) {
        // Each value gets a new state, so a refused seed cannot affect the next one.
        PlayerState state;
        const auto doc = json::parse(std::string(R"([{"name": "a", "pass": "1", "roles": [{"serverId": 1, "level": )") +
                                     level + "}]}]");
        EXPECT_FALSE(state.seed(doc).ok()) << level;
    }
    PlayerState state;
    ASSERT_TRUE(
        state.seed(json::parse(R"([{"name": "a", "pass": "1", "roles": [{"serverId": 1, "level": 30}]}])")).ok());
    EXPECT_EQ(state.account("a")->roles.at(0).level, 30);
}

} // namespace
} // namespace devserver
