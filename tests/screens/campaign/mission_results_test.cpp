// The result screens: star and counter timing on the virtual clock, the exp bar's segments, the
// roads back, and the friend offer's requests through the dev server.

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/loopback_test_support.h"
#include "app/request_test_support.h"
#include "app/screen_registry.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "campaign_test_support.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "screens/campaign/mission_results.h"

namespace {

using campaign::ResultNext;

// Each case gives the three star places a start delay and a timeline name. The delays are built
// from thirds and sixths, which doubles can't hold exactly, so they are compared with a tolerance
// while the names must match exactly.
TEST(ResultTiming, StarsPlayAtTheirPlacesTimes)
{
    struct Case {
        int stars;
        std::array<double, 3> delays;
        std::array<const char*, 3> timelines;
    };
    // A place without an earned star plays timeline "4" instead of its own number. With two stars
    // the third place starts half a second after the second, at 2/3 + 0.5 = 1.17 s rather than 1.0
    // s; with none, the places follow each other every sixth of a second.
    const Case cases[] = {
        {3, {1 / 3.0, 2 / 3.0, 1.0}, {"1", "2", "3"}},
        {2, {1 / 3.0, 2 / 3.0, 2 / 3.0 + 0.5}, {"1", "2", "4"}},
        {0, {1 / 6.0, 1 / 3.0, 0.5}, {"4", "4", "4"}},
    };
    for (const auto& c : cases) {
        const auto shows = campaign::starShows(c.stars);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(shows[i].delay, c.delays[i], 1e-9) << c.stars << " stars, place " << i + 1;
            EXPECT_EQ(shows[i].timeline, c.timelines[i]) << c.stars << " stars, place " << i + 1;
        }
    }
}

TEST(ResultTiming, CountersStepWithoutPassingTheTotal)
{
    // 100 over 30 is 3.33 and the step is 3, a whole number that need not divide the total.
    EXPECT_EQ(campaign::counterStep(100, 30), 3);
    // A total of zero still gives a step of 1, so a counter never gets a step that leaves it
    // standing still.
    EXPECT_EQ(campaign::counterStep(0, 48), 1);
    long long v = 0;
    long long highest = 0;
    // Steps of 3 reach 99 after 33 rounds, and the 34th would give 102 without the clamp. The loop
    // ends only because the value keeps rising, and `highest` records an overshoot that the loop
    // condition alone would let through.
    while (v < 100) {
        v = campaign::nextCounterValue(v, 3, 100);
        highest = std::max(highest, v);
    }
    EXPECT_EQ(highest, 100);
}

TEST(ResultTiming, ExpBarSegmentsLastOneSecondWithPausesAfterFullBars)
{
    // The arguments are the starting percentage, the final percentage and the number of levels
    // gained; without a level gained, one segment covers the whole way.
    auto one = campaign::expBarSegments(20, 60, 0);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_DOUBLE_EQ(one[0].seconds, 1.0);

    // Three levels gained from 50 % to 25 % make four segments: 50 to 100, two full bars, then 0
    // to 25.
    auto three = campaign::expBarSegments(50, 25, 3);
    ASSERT_EQ(three.size(), 4u);
    double fill = 0;
    for (const auto& s : three) {
        // Only the fills share the one second. The pauses of 0.1 s after full bars come on top and
        // are left out of this sum.
        fill += s.seconds;
    }
    EXPECT_NEAR(fill, 1.0, 1e-9);
    EXPECT_EQ(three[0].from, 50);
    EXPECT_EQ(three[0].to, 100);
    EXPECT_EQ(three[0].pauseAfter, 0.1);
    EXPECT_EQ(three[1].from, 0);
    EXPECT_EQ(three[2].pauseAfter, 0.1);
    EXPECT_EQ(three[3].to, 25);
    // The last segment ends part way, so no pause follows it.
    EXPECT_EQ(three[3].pauseAfter, 0);
    // Nothing to fill at all: no division by zero.
    for (const auto& s : campaign::expBarSegments(100, 0, 1)) {
        // From 100 to 100 and then 0 to 0 the bar travels no distance, and sharing the second by
        // distance would compute 0/0, which is NaN for doubles.
        EXPECT_FALSE(std::isnan(s.seconds));
    }
}

TEST(ResultTiming, DropsArriveInTheirRhythm)
{
    const double expected[] = {0, 0.4, 0.6, 0.8, 1.0};
    // Drops are numbered from 1, hence `i - 1` for the table. The second drop waits 0.4 s and each
    // later one 0.2 s more.
    for (std::size_t i = 1; i <= 5; ++i) {
        EXPECT_NEAR(campaign::dropDelay(i), expected[i - 1], 1e-9);
    }
}

class Results : public campaigntest::CampaignTest {
protected:
    // The base class is constructed first, so `app()` can already be used here. The module is run
    // before a test body opens the result screens.
    Results() { app().modules().exec("gui07"); }
};

TEST_F(Results, AFillOfALevelWithoutMaximumCountsAsFull)
{
    EXPECT_DOUBLE_EQ(campaign::levelFill(repo(), 1, 60), 60); // of level 1's 100
    // Level 999 has no maximum to divide by, so the given 60 is ignored and the bar reads as full.
    EXPECT_DOUBLE_EQ(campaign::levelFill(repo(), 999, 60), 100);
}

TEST_F(Results, TheRoadBackFollowsTheLevelAndTheMissionFamily)
{
    progress().NowLevel = 9;
    EXPECT_EQ(campaign::resultNext(globals(), store(), progress()), ResultNext::LevelUp);
    // At 10 the level-up road no longer applies, so the expectations below depend on the activity
    // flag and the mission alone.
    progress().NowLevel = 10;
    globals().activityAble = 1;
    EXPECT_EQ(campaign::resultNext(globals(), store(), progress()), ResultNext::ActivityBoard);
    globals().activityAble = 2;
    EXPECT_EQ(campaign::resultNext(globals(), store(), progress()), ResultNext::EliteMap);
    globals().activityAble = 0;
    // With the activity flag back at 0 the mission number decides: 200301 leads to the world map,
    // while its neighbour 200302 leads to the stage list.
    store().missionInfo = 200301;
    EXPECT_EQ(campaign::resultNext(globals(), store(), progress()), ResultNext::WorldMap);
    store().missionInfo = 200302;
    EXPECT_EQ(campaign::resultNext(globals(), store(), progress()), ResultNext::StageList);
}

TEST_F(Results, TheFirstScreenFollowsTheSupport)
{
    using campaign::FirstResultScreen;
    // Without any candidates there was no support to befriend, and the reward screen comes first.
    EXPECT_EQ(campaign::firstResultScreen(progress(), fight().gui05Data), FirstResultScreen::Reward);
    // The last two arguments mark an NPC helper and an existing friend, so "11" is a friend
    // already and "12" is a stranger.
    progress().missionFriendCardInfo = {campaigntest::candidate("11", "甲", 4004001, 10, false, true),
                                        campaigntest::candidate("12", "乙", 4004001, 10, false, false)};
    fight().gui05Data.friendId = "11";
    EXPECT_EQ(campaign::firstResultScreen(progress(), fight().gui05Data), FirstResultScreen::Result);
    fight().gui05Data.friendId = "12";
    EXPECT_EQ(campaign::firstResultScreen(progress(), fight().gui05Data), FirstResultScreen::FriendOffer);
    // The NPC flag outweighs the friend record: "11" led straight to the result above, but with
    // the flag set the same id leads to the offer.
    fight().gui05Data.npcFlag = true;
    fight().gui05Data.friendId = "11";
    EXPECT_EQ(campaign::firstResultScreen(progress(), fight().gui05Data), FirstResultScreen::FriendOffer);
}

TEST_F(Results, TenfoldTotalsApplyToOneOpeningOnly)
{
    globals().curGkID = 200101;
    tally().fighterMoney = 5;
    const auto once = campaign::resultTotals(tally(), globals(), repo());
    // The tally stays as it is between the two calls, so the sweep type alone accounts for the
    // factor of ten.
    globals().curSweepType = 2;
    const auto ten = campaign::resultTotals(tally(), globals(), repo());
    EXPECT_EQ(ten.money, once.money * 10);
    app::switchScene(app(), "overScene");
    harness.frames(120);
    // Opening the result screen puts the sweep type back to 0; if it stayed at 2, the totals of
    // the next fight would be multiplied as well.
    EXPECT_EQ(globals().curSweepType, 0);
}

TEST_F(Results, WithoutDropsTheContinueButtonShowsAfterOneSecondAndTheCountersReachTheirTotals)
{
    globals().curGkID = 200101;
    tally().combatStar = 3;
    tally().fighterMoney = 100;
    tally().fighterExp = 0;
    progress().NowLevel = 10;
    app::switchScene(app(), "overScene");
    harness.frames(2);
    auto root = app::rootLayerOf(*harness.director().runningScene());
    ASSERT_TRUE(root);
    auto button = root->getMember("continueButton");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isVisible());
    // The cast gives null when the member is missing or is no label, and the assertion then stops
    // the test before the pointer is used.
    auto money = std::dynamic_pointer_cast<host::LabelTTF>(root->getMember("getMoneyNum"));
    ASSERT_TRUE(money);
    harness.frames(40); // about 0.7 s: the money counter (step 3 of the stage's total) still runs
    EXPECT_FALSE(button->isVisible());
    // Together with the earlier frames this makes 122, about two seconds at 60 frames a second,
    // enough for both the button and the counter to finish.
    harness.frames(80);
    EXPECT_TRUE(button->isVisible());
    // The expected number comes from the same function as the screen's totals, so the test holds
    // when the stage's own share of the money changes in the tables.
    const auto totals = campaign::resultTotals(tally(), globals(), repo());
    EXPECT_EQ(money->getString(), std::to_string(totals.money));
}

TEST_F(Results, ActivityFightsShowNoStarsAndTheControlsAtOnce)
{
    globals().activityAble = 1;
    progress().NowLevel = 10;
    app::switchScene(app(), "overScene");
    harness.frames(2);
    auto root = app::rootLayerOf(*harness.director().runningScene());
    ASSERT_TRUE(root);
    // Two frames after opening, an ordinary fight still hides this button; an activity fight has
    // no star sequence to wait for.
    EXPECT_TRUE(root->getMember("continueButton")->isVisible());
    EXPECT_FALSE(root->getMember("star1")->isVisible());
}

// The offer counts the friends against the player's maximum: the list reads as the friend screens
// read it, so entries that are no friend are not counted as friends (the list was taken whole).
TEST(FriendOfferReply, TheFriendListReadsAsFriendRecords)
{
    using nlohmann::json;
    // Wraps the list under its reply key, so each sample passes through the decoder of the whole
    // reply and not just that of one entry.
    const auto read = [](const json& list) {
        return campaign::FriendListReply::fromJsonValue(json{{"playerHoldFriendInfo", list}}, "result");
    };
    // An id may come as a number or as a numeric string, and the second entry shows that a record
    // without a name is still accepted.
    const auto two = read(json::parse(R"([{"friendId":20001,"friendName":"老朋友"},{"friendId":"42"}])"));
    ASSERT_TRUE(two.ok()) << two.error();
    ASSERT_EQ(two->fields.playerHoldFriendInfo.size(), 2u);
    EXPECT_EQ(two->fields.playerHoldFriendInfo[1].friendId, 42);
    EXPECT_TRUE(read(json::object())->fields.playerHoldFriendInfo.empty()) << "the server's empty {}";
    // Entries that are no objects, a record without an id, a keyed object instead of a list, and a
    // bare string: one bad entry refuses the whole reply, not just itself.
    for (const char* bad : {R"([5, "x"])", R"([{"friendName":"无名"}])", R"({"1":{"friendId":3}})", R"("two")"}) {
        EXPECT_FALSE(read(json::parse(bad)).ok()) << bad;
    }
}

class FriendOfferLoopback : public apptest::LoopbackTest {
protected:
    // The modules run first, then the tables load, and the player's record is written last. The
    // tests log in themselves, after all of this is in place.
    void SetUp() override
    {
        LoopbackTest::SetUp();
        for (const char* module : {"scene", "translate", "repository", "win01b", "gui07"}) {
            app->modules().exec(module);
        }
        auto& repo = app->state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        // Loading goes on after `load()` returns, so the backend is run until the repository
        // reports the end, with a limit that turns a hang into a failure.
        ASSERT_TRUE(backend->runUntil([&repo] { return repo.loadFinished(); }, 500));
        ASSERT_NO_FATAL_FAILURE(finishModuleLoader());
        data::PlayerInfo p;
        p.userId = 10001;
        p.userId_Str = "10001";
        p.friendMax = 5;
        app->state<app::Win01bData>().playerInfo = p;
        // The running scene is entered in the table under the offer's key, so the offer counts as
        // open without its screen being built.
        app->state<app::SceneTable>().set("overfriendScene", app->director().runningScene());
    }
    // Copies the logged request bodies in their order, so a test can search them and print them
    // all when it fails.
    std::vector<std::string> bodies() const
    {
        std::vector<std::string> out;
        for (const auto& e : server.logEntries()) {
            out.push_back(e.body);
        }
        return out;
    }
};

TEST_F(FriendOfferLoopback, TheFriendListLeadsToTheRequestWithTheEscapedName)
{
    logIn();
    // A name that would end the literal and add a field if it were pasted in.
    campaign::handover(*app).gui05Data.friendName = "Bob',hack:'1";
    // Only the friend list is requested here. The friend request that follows has to come from the
    // handling of the list's reply.
    app::send(*app, campaign::GetFriendList{});
    auto& info = app->state<app::Win01bData>().playerInfo;
    // The friend points change to 60 at the end of the exchange, so both requests are in the log
    // by the time it is read.
    ASSERT_TRUE(waitFor([&info] { return info->friendPoint == 60; })) << dump();
    const auto sent = bodies();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "c=Friend&m=friendList&params={}&k=***"), sent.end());
    bool escaped = false;
    for (const auto& b : sent) {
        escaped = escaped || b == "c=Friend&m=request&params={friendName:'Bob\\u0027\\u002Chack\\u003A\\u00271'}&k=***";
    }
    EXPECT_TRUE(escaped) << apptest::joinLines(sent);
}

TEST_F(FriendOfferLoopback, AFullFriendListSendsNoRequest)
{
    logIn();
    // With a maximum of 1, one friend in the server's list is enough to fill it.
    app->state<app::Win01bData>().playerInfo->friendMax = 1;
    app::send(*app, campaign::GetFriendList{});
    auto& road = app->state<campaign::ResultRoad>();
    ASSERT_TRUE(waitFor([&road] { return !road.playerHoldFriendInfo.empty(); })) << dump();
    // A request would be sent only after the list has arrived, so some more frames must pass
    // before its absence proves anything.
    backend->frames(20);
    for (const auto& b : bodies()) {
        EXPECT_EQ(b.find("m=request"), std::string::npos) << b;
    }
}

// The friend request after a battle answers its own failures: "already friends" goes on to the result
// screen as a success does, without a tip; any other error is a tip and the offer stays.
class FriendRequestFailures : public apptest::RequestTest {
protected:
    void SetUp() override
    {
        RequestTest::SetUp();
        app().modules().exec("gui07");
        // An empty setup for the result screen lets the switch take place without the tallies and
        // tables that the real one reads.
        app().state<app::ScreenRegistry>().setInit("overScene", [](app::App&, host::Scene&) {});
        offer = showScreen("overfriendScene");
    }
    host::ScenePtr offer;
};

TEST_F(FriendRequestFailures, AlreadyFriendsGoesOnToTheResultOthersStayWithATip)
{
    struct Case {
        const char* name;
        long long error;
        std::vector<std::string> tips;
        bool toResult;
    };
    const Case cases[] = {
        {"already friends", 3002, {}, true},
        {"any other error", 2001, {"体力不足"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A successful case leaves the offer, so each case opens a fresh one and compares against
        // that scene.
        offer = showScreen("overfriendScene");
        // The failed reply is handed straight to the response handler under the request's number,
        // so no server is needed.
        app::onHandleHttpRequest(app(), apptest::failed(c.error).dump(), "26001");
        EXPECT_EQ(tips(), c.tips);
        // The scene change is seen only after some frames, so the running scene is compared after
        // three of them.
        h.frames(3);
        EXPECT_EQ(running() != offer, c.toResult);
    }
}

} // namespace
