// The fight clock across entry, battle start and finish; the task flash of the stage list; the
// instant mission path.

#include <gtest/gtest.h>

#include "app/back_to_loading_scene.h"
#include "host/engine/menu.h"
#include "screens/campaign/instant_path.h"
#include "screens/campaign/stage_fight_clock.h"
#include "screens/campaign/task_flash.h"
#include "campaign_test_support.h"
#include "screens/campaign/campaign_state.h"

namespace {

using campaigntest::CampaignLoopback;

// The clock moves in whole seconds, kept in milliseconds: 3.05 s leave 3000. Folding sets those
// three seconds aside, so the 5 s after it read as 5 and not 8. After the stop the reading stays
// as it was.
TEST_F(CampaignLoopback, TheClockCountsOnlyTheBattlesSecondsAndStopsAtTheFinish)
{
    auto& clock = app->state<campaign::Gui04Table>().clock;
    campaign::startFightClock(*app); // the enter reply
    backend->advance(3.05);          // support pick and line-up
    EXPECT_DOUBLE_EQ(clock.CombatEndTime, 3000);
    campaign::foldFightClock(*app); // the battle starts
    EXPECT_DOUBLE_EQ(campaign::fightClockSeconds(*app), 0);
    backend->advance(5.0);
    EXPECT_DOUBLE_EQ(campaign::fightClockSeconds(*app), 5);
    campaign::stopFightClock(*app); // the finish reply
    EXPECT_FALSE(clock.fightTimes);
    backend->advance(2.0);
    EXPECT_DOUBLE_EQ(campaign::fightClockSeconds(*app), 5);
}

// Enters the same stage twice with no finish reply in between, so nothing but the second enter
// reply itself is there to replace the first ticker.
TEST_F(CampaignLoopback, EveryEnterReplyRestartsTheClockAndLoggingOutStopsIt)
{
    openChapter(1);
    auto& clock = app->state<campaign::Gui04Table>().clock;
    std::optional<host::TimerId> ticker;
    for (int entry = 0; entry < 2; ++entry) {
        // After the first entry the support pick is the running scene, so the stage list has to be
        // opened again before the second.
        if (campaign::runningStageScene(*app) == nullptr) {
            openChapter(1); // back from the support pick
        }
        campaign::enterStage(*app, 200101, nullptr);
        // On the second round has_value() alone could pass at once, on the ticker left from the
        // first. An id that differs from the last one shows that the new reply was handled.
        ASSERT_TRUE(waitFor([&] { return clock.fightTimes.has_value() && clock.fightTimes != ticker; })) << dump();
        ticker = clock.fightTimes;
        ASSERT_TRUE(waitFor([this] { return showing("zhuzhanScene"); })) << dump();
    }
    EXPECT_EQ(countBodies("m=enter&"), 2u);
    // Measured from the present value because the waits above have moved the clock. One ticker
    // adds 1000 in 1.02 s; a first one still running would add its own on top.
    const double end = clock.CombatEndTime;
    backend->advance(1.02);
    EXPECT_DOUBLE_EQ(clock.CombatEndTime, end + 1000) << "the second reply replaced the first ticker";
    // Runs only the clock's own logout step, found by its name, without logging out.
    const auto* stop = app->state<app::LogoutSteps>().find("stopFightTimer");
    ASSERT_NE(stop, nullptr);
    (*stop)();
    EXPECT_FALSE(clock.fightTimes);
}

TEST(TaskFlashRules, KeyTenAlwaysKeyNineOnlyWithDailyTasks)
{
    struct Case {
        nlohmann::json prompts;
        bool daily;
        bool shows;
    };
    // A key counts as set when its value is neither false nor null, so 1, 0 and an empty string
    // all pass. Keys other than 9 and 10 are ignored. An empty array or a plain string, even "10"
    // itself, has no keys and shows nothing.
    const Case cases[] = {
        {{{"9", true}}, false, false},
        {{{"9", true}}, true, true},
        {{{"10", true}}, false, true},
        {{{"10", false}, {"9", false}}, true, false},
        {{{"10", 1}}, false, true},
        {{{"10", nullptr}}, false, false},
        {{{"10", 0}}, false, true}, // any value but false is set, as home reads the same flags
        {{{"10", ""}}, false, true},
        {{{"1", true}, {"11", true}}, true, false},
        {nlohmann::json::array(), true, false},
        {"10", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(campaign::promptsShowFlash(data::PromptFlags::of(c.prompts), c.daily), c.shows)
            << c.prompts.dump() << " " << c.daily;
    }
}

TEST_F(CampaignLoopback, EachRefreshLeavesOneTaskMarkAndLeavingRemovesIt)
{
    openChapter(1); // handler 10 asks for the prompts; the dev server sets key 10
    // Looks the visit up anew on each call, since it can be gone once the scene is left; no visit
    // and an expired mark both read as null.
    const auto flash = [this]() -> host::NodePtr {
        auto* visit = campaign::stageVisit(*app);
        return visit != nullptr ? visit->flashNode.lock() : nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return flash() != nullptr; })) << dump();
    // Held strongly, so the old mark can still be asked for its parent after it is taken off the
    // scene.
    const auto first = flash();
    EXPECT_EQ(last("getPrompt")->body, "c=Player&m=getPrompt&params={rank:'a'}&k=***");
    campaign::clearFlashNodeAndUpdateTaskInfo(*app);
    // No frame runs between the call and this check: the old mark goes at once, not when the next
    // reply comes.
    EXPECT_EQ(first->getParent(), nullptr);
    ASSERT_TRUE(waitFor([&] { return flash() != nullptr; })) << dump();
    int marks = 0;
    // Walks the whole scene and counts the old and the new mark by address. A count of 2 would
    // mean that the refresh left the old one attached.
    for (auto* n : apptest::findNodes(*app->director().runningScene(), [](host::Node&) { return true; })) {
        marks += n == flash().get() || n == first.get() ? 1 : 0;
    }
    EXPECT_EQ(marks, 1);
    app->director().replaceScene(host::Scene::create());
    backend->frames(2);
    EXPECT_EQ(flash(), nullptr);
    EXPECT_FALSE(app->state<campaign::StageListState>().hasDrawRewardOfTask);
}

// Adds a button made by hand to the loopback fixture, so a test can call the start's handler
// directly with the stage code it wants.
class InstantPath : public CampaignLoopback {
protected:
    // The start's button: its parent menu carries the stage code as its tag.
    std::shared_ptr<host::MenuItem> startButton(long long code)
    {
        auto menu = host::Menu::create();
        menu->setTag(static_cast<int>(code));
        auto item = host::MenuItem::create();
        menu->addChild(item);
        holder = menu;
        return item;
    }
    // Owns the menu once startButton's local pointer is gone, so the tag on the button's parent
    // can still be read when the handler runs. The next call replaces it.
    host::NodePtr holder;
};

TEST_F(InstantPath, StaminaComesBeforeTheLevelAndNothingIsSentOffTheStageList)
{
    auto& player = *app->state<app::Win01bData>().playerInfo;
    // Stamina and level are both too low here, so the one tip that appears tells which is checked
    // first.
    player.power = 0;
    player.level = 1;
    campaign::TTmenuhomepageSelector03_003(*app, startButton(200102).get());
    EXPECT_TRUE(staminaOffered());
    EXPECT_FALSE(showsText("级开启后续关卡")) << "no level tip";
    player.power = 48;
    player.level = 12;
    campaign::TTmenuhomepageSelector03_003(*app, startButton(200102).get()); // the stage list is not shown
    // Gives a request the frames to go out, so that finding none means something. The stage is
    // still noted in curGkID, although the path ends there.
    backend->frames(5);
    EXPECT_FALSE(last("enter"));
    EXPECT_EQ(campaign::globals(*app).curGkID, 200102);
}

TEST_F(InstantPath, EnterFightAndFinishChainToTheResult)
{
    // Answers finish with missionInfo 200202. The wait below watches for that number, the sign
    // that the last of the three replies has been taken in.
    server.onGame("Mission", "finish", [](const devserver::GameRequest&, devserver::ServerContext&) {
        return nlohmann::json{
            {"errorCode", 0},
            {"result",
             {{"missionInfo", 200202},
              {"missionEndBonusInfo", nlohmann::json::array({{{"type", 1}, {"code", 0}, {"num", 80}}})}}}};
    });
    openChapter(1);
    campaign::TTmenuhomepageSelector03_003(*app, startButton(200101).get());
    ASSERT_TRUE(waitFor([this] { return app->state<app::Win01bData>().missionInfo == 200202; })) << dump();
    const auto calls = received();
    std::vector<std::string> methods;
    // Other requests may lie between these, so only the three are picked out; the comparison then
    // checks their order and that none is sent twice.
    for (const auto& r : calls) {
        if (r.m == "enter" || r.m == "fight" || r.m == "finish") {
            methods.push_back(r.m);
        }
    }
    EXPECT_EQ(methods, (std::vector<std::string>{"enter", "fight", "finish"}));
    EXPECT_EQ(last("finish")->body, "c=Mission&m=finish&params={missionCode:200101,friendId:0}&k=***");
    EXPECT_EQ(last("fight")->params, nlohmann::json({{"missionCode", 200101}}));
    EXPECT_FALSE(app->state<campaign::Gui04Table>().clock.fightTimes) << "the instant path starts no clock";
    EXPECT_EQ(campaign::campaignProgress(*app).missionEndBonusInfo.size(), 1u);
    ASSERT_TRUE(waitFor([this] { return showing("overScene"); })) << dump();
}

} // namespace
