// The dev server's campaign requests: the fight key every entry issues (fight_ops.h, over the
// mission operations' answer) and the finish checks, the records by chapter, and sweeps that check
// stars, stamina and gold and spend them.

#include <gtest/gtest.h>

#include "devserver/server.h"
#include "devserver_test_support.h"

namespace devserver {
namespace {

using nlohmann::json;

// Each test starts a server of its own from the shipped fixtures, so what one test spends or opens
// is not seen by the next. The login takes two steps: loginPlatform for the account, then
// loginPlayer for the role, whose result is the key that every game request of the fixture
// carries.
class MissionOps : public testing::Test {
protected:
    void SetUp() override
    {
        Options o;
        o.fixtureDir = test::shippedFixtures();
        auto started = server.start(o);
        // An ASSERT returns from SetUp at once, so the ports are not read from a start that
        // failed.
        ASSERT_TRUE(started.ok()) << started.error();
        ports = *started;
        test::postForm(ports.platform, "/ZOZovu/index?", "op=loginPlatform&name=tester&pass=1&uuid=d");
        json role = test::postForm(ports.platform, "/ZOZovu/index",
                                   "op=loginPlayer&pType=1&name=tester&pass=1&serverId=1&uuid=d");
        key = role["result"].get<std::string>();
        userId = server.context().state.session(key)->userId;
    }
    // The short form asks as the seeded tester. The form with k lets a test ask as another role on
    // the same server, as the elite test does with a fresh one.
    json mission(const std::string& m, const std::string& params) { return mission(m, params, key); }
    json mission(const std::string& m, const std::string& params, const std::string& k)
    {
        // The params text goes into the form body as it stands, so a value holding an '&' would
        // end the field early. The literals here avoid it.
        return test::postForm(ports.game, "/ZUDudIzozev/api?", "c=Mission&m=" + m + "&params=" + params + "&k=" + k);
    }

    DevServer server;
    Ports ports;
    std::string key;
    std::int64_t userId = 0;
};

TEST_F(MissionOps, EveryEntryIssuesAFreshFightKeyKeptForTheFinish)
{
    const json first = mission("enter", "{missionCode:200101}");
    // The reply is const, and nlohmann's const operator[] needs the key to exist, so success is
    // asserted before the result is read.
    ASSERT_EQ(first["errorCode"], 0) << first.dump();
    const auto key1 = first["result"]["missionFightKey"].get<std::string>();
    EXPECT_TRUE(first["result"]["missionBonusInfo"].contains("a"));
    EXPECT_EQ(first["result"]["missionFriendCardInfo"].size(), 2u);
    const json second = mission("enter", "{missionCode:200101}");
    const auto key2 = second["result"]["missionFightKey"].get<std::string>();
    EXPECT_NE(key2, key1);
    // The lambda's parameter is a fight key and hides the fixture's login key of the same name.
    // The mission call inside still sends the login key, because the short form reads the member.
    const auto finish = [this](const std::string& key) {
        return mission("finish", "{missionCode:200101,friendId:0,costTime:30,rank:'a',star:3,missionFightKey:'" + key +
                                     "'}")["errorCode"];
    };
    // The order of the three finishes matters. The replaced key is tried while the second fight is
    // open, and its refusal must leave that fight open for key2. The repeat of key2 then shows
    // that a success closes it.
    EXPECT_EQ(finish(key1), 7001) << "the later entry's key replaced it";
    EXPECT_EQ(finish(key2), 0);
    EXPECT_EQ(finish(key2), 7001) << "a finished fight is closed";
    // The three kinds of entry name their bonus records differently, so a client reading one kind
    // cannot take the field name from another.
    EXPECT_TRUE(mission("enterEssence", "{missionCode:300101}")["result"].contains("missionEssenceBonusInfo"));
    EXPECT_TRUE(mission("enterActivity", "{missionCode:400001}")["result"].contains("missionActivityBonusInfo"));
}

TEST_F(MissionOps, RefusalsAndBadParams)
{
    // This must be the test's first request: the finish that follows expects 7001 because no entry
    // has succeeded on this server yet.
    EXPECT_EQ(mission("enter", "{missionCode:200203}")["errorCode"], 9001) << "beyond the top mission";
    EXPECT_EQ(mission("finish",
                      "{missionCode:200101,friendId:0,costTime:30,rank:'a',star:3,missionFightKey:'x'}")["errorCode"],
              7001)
        << "a refused entry opens no fight";
    EXPECT_EQ(mission("enter", "{missionCode:'x'}")["errorCode"], 1001);
    EXPECT_EQ(mission("getInfoByGc", "{}")["errorCode"], 1001);
    // A tenFlag of 2 answers 1001, whereas 0 and 1 reach the mission's own checks for stars,
    // clearance and stamina in the lines below.
    EXPECT_EQ(mission("sweep", "{missionCode:200102,friendId:0,tenFlag:2}")["errorCode"], 1001);
    EXPECT_EQ(mission("sweep", "{missionCode:200103,friendId:0,tenFlag:0}")["errorCode"], 9004) << "two stars";
    EXPECT_EQ(mission("sweep", "{missionCode:200202,friendId:0,tenFlag:0}")["errorCode"], 9001) << "not cleared";
    // The tester holds 48 stamina, so a sweep of ten at 60 in all is refused, though a single one
    // could be paid.
    EXPECT_EQ(mission("sweep", "{missionCode:200102,friendId:0,tenFlag:1}")["errorCode"], 2001) << "60 stamina";
}

TEST_F(MissionOps, RecordsComeByChapterAndSweepsSpendTicketsThenGold)
{
    const json records = mission("getInfoByGc", "{groupCode:2001}");
    // Chapter 2001 answers four records and 2002 one. A chapter without records answers an empty
    // list and not an error.
    ASSERT_EQ(records["result"]["missionSpInfo"].size(), 4u);
    EXPECT_EQ(records["result"]["missionSpInfo"][0], (json{{"missionCode", 200101}, {"state", 3}}));
    EXPECT_EQ(mission("getInfoByGc", "{groupCode:2002}")["result"]["missionSpInfo"].size(), 1u);
    EXPECT_TRUE(mission("getInfoByGc", "{groupCode:2003}")["result"]["missionSpInfo"].empty());
    // These five sweeps use up the tickets, so the sixth below is the one that costs gold.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(mission("sweep", "{missionCode:200101,friendId:0,tenFlag:0}")["errorCode"], 0);
    }
    const json paid = mission("sweep", "{missionCode:200101,friendId:0,tenFlag:0}");
    ASSERT_EQ(paid["errorCode"], 0) << paid.dump();
    EXPECT_EQ(paid["result"]["missionSweepNum"], 0);
    // The role starts with 380 gold and the one paid sweep takes 2, which leaves 378.
    EXPECT_EQ(paid["result"]["playerMiniInfo"]["gold"], 378);
    // Six sweeps have run by now, five on tickets and one paid, at 5 stamina each: 48 - 30 = 18.
    EXPECT_EQ(paid["result"]["playerMiniInfo"]["power"], 48 - 6 * 5);
    EXPECT_EQ(paid["result"]["missionEndBonusInfo"].size(), 2u);
}

// The result screens rebuild the elite page and the activity board from the finish's lists, as
// their list requests answer them; the elite win's stars are the role's.
TEST_F(MissionOps, EliteAndActivityWinsAnswerTheListsTheirScreensRebuildFrom)
{
    const std::string form = "name=elite&pass=6&serverId=1&uuid=d";
    ASSERT_EQ(test::postForm(ports.platform, "/ZOZovu/index", "op=loginPlatform&" + form)["errorCode"], 0);
    // A newly registered role has no elite wins of its own, so the star read back later can only
    // come from this test's finish. The account is made by the loginPlatform request just before.
    const json role = test::postForm(ports.platform, "/ZOZovu/index", "op=registerPlayer&pType=1&" + form);
    ASSERT_EQ(role["errorCode"], 0) << role.dump();
    const std::string fresh = role["result"].get<std::string>();
    const json entered = mission("enterEssence", "{missionCode:300101}", fresh);
    ASSERT_EQ(entered["errorCode"], 0) << entered.dump();
    // The finish must carry the key of the entry above and go out under the same role's login key.
    // Two stars are sent, so the answer can be told from a full three-star record.
    const json won = mission("finishEssence",
                             "{missionCode:300101,friendId:0,costTime:30,rank:'a',star:2,missionFightKey:'" +
                                 entered["result"]["missionFightKey"].get<std::string>() + "'}",
                             fresh);
    ASSERT_EQ(won["errorCode"], 0) << won.dump();
    const json& elite = won["result"]["missionEssenceInfo"];
    ASSERT_TRUE(elite.is_array()) << elite.dump();
    // The list is asked for after the win, so both answers show the role with the new star. If the
    // finish built its list before recording the win, the two would differ.
    EXPECT_EQ(elite, mission("getEssenceInfo", "{}", fresh)["result"]["missionEssenceInfo"]);
    ASSERT_EQ(elite.size(), 2U);
    EXPECT_EQ(elite[0]["code"], 300101);
    EXPECT_EQ(elite[0]["star"], 2) << "a fresh role's first elite win";
    // The second elite mission keeps 0 stars: the win touches its own entry alone.
    EXPECT_EQ(elite[1]["star"], 0);

    // From here the short form is used again, so the activity part runs as the seeded tester and
    // not as the fresh role.
    const json stage = mission("enterActivity", "{missionCode:400001}");
    ASSERT_EQ(stage["errorCode"], 0) << stage.dump();
    // An activity finish is sent without a star field, unlike the campaign and elite ones.
    const json done =
        mission("finishActivity", "{missionCode:400001,friendId:0,costTime:30,rank:'a',missionFightKey:'" +
                                      stage["result"]["missionFightKey"].get<std::string>() + "'}");
    ASSERT_EQ(done["errorCode"], 0) << done.dump();
    const json& activities = done["result"]["missionActivityInfo"];
    ASSERT_TRUE(activities.is_array()) << activities.dump();
    EXPECT_EQ(activities, mission("getActivityInfo", "{}")["result"]["missionActivityInfo"]);
    EXPECT_EQ(activities[0]["code"], 400001);
}

} // namespace
} // namespace devserver
