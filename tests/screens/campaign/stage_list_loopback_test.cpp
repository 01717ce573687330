// The stage list through the real client against the dev server: a chapter's map from its
// records, the mission entry with its fight key and clock, the elite tab, and sweeps.

#include <gtest/gtest.h>

#include "app/reply_router.h"
#include "app/server_time.h"
#include "host/engine/menu.h"
#include "screens/campaign/stage_detail.h"
#include "screens/campaign/stage_fight_clock.h"
#include "screens/campaign/stage_sweep.h"
#include "campaign_test_support.h"

namespace {

using campaigntest::CampaignLoopback;

// Runs the stage list against the dev server and checks both the requests sent and the state and
// screens that follow from the replies. A typical test opens a chapter, taps icons through their
// handlers, then waits for a request or a reply's effect before it reads the shared state.
// Entering and sweeping both start from a selected stage, and their results land in the same
// player and progress data. Time moves only when a test advances the backend or waits, so delays
// and clock ticks can be checked exactly.
TEST_F(CampaignLoopback, AChapterOpensWithItsRecordsAndTheNewestStagesCard)
{
    openChapter(1);
    const auto records = last("getInfoByGc");
    ASSERT_TRUE(records) << dump();
    EXPECT_EQ(records->c, "Mission");
    EXPECT_EQ(records->params, nlohmann::json({{"groupCode", 2001}}));
    // The params are compared as JSON above, but the body also has to match as text, because it
    // writes its keys without quotes.
    EXPECT_EQ(records->body, "c=Mission&m=getInfoByGc&params={groupCode:2001}&k=***");
    auto& rows = app->state<campaign::StageListState>().stageRows;
    ASSERT_EQ(rows.size(), 4u); // newest first
    EXPECT_EQ(rows.front().id, 200104);
    auto* visit = campaign::stageVisit(*app);
    ASSERT_NE(visit, nullptr);
    EXPECT_EQ(visit->iconButtons.size(), 4u);
    EXPECT_TRUE(visit->card.lock()) << "the first icon's card opens by itself";
    EXPECT_EQ(app->state<campaign::StageListState>().selectedIconIndex, 1);
    EXPECT_TRUE(showsText("骷髅王座"));
    // Stage 200103 has two stars.
    auto icon3 = visit->iconButtons[1].lock();
    ASSERT_TRUE(icon3);
    auto* iconRoot = icon3->getParent()->getParent();
    EXPECT_TRUE(app::layoutMember<host::Node>(*app, *iconRoot, campaign::kStar2)->isVisible());
    EXPECT_FALSE(app::layoutMember<host::Node>(*app, *iconRoot, campaign::kStar3)->isVisible());
    // The newest stage sits at y 260 on the map.
    auto maps = campaign::mapsTableNode(*app);
    ASSERT_TRUE(maps);
    // The map is shifted so that the newest stage comes into view: 260 - 330 gives -70.
    EXPECT_DOUBLE_EQ(maps->getPositionY(), 260 - 330);
}

TEST_F(CampaignLoopback, ASecondVisitReplaysTheCachedRecords)
{
    openChapter(1);
    // Counted rather than looked up, because the first visit has already sent one such request.
    // The second visit must leave the number unchanged.
    const auto asked = countBodies("m=getInfoByGc");
    app->director().replaceScene(host::Scene::create());
    // The old stage scene has to be gone first, or opening the chapter again could be satisfied by
    // the scene of the first visit.
    ASSERT_TRUE(waitFor([this] { return campaign::runningStageScene(*app) == nullptr; }));
    openChapter(1);
    EXPECT_EQ(countBodies("m=getInfoByGc"), asked);
    EXPECT_EQ(campaign::stageVisit(*app)->iconButtons.size(), 4u);
}

TEST_F(CampaignLoopback, ALockedStageShowsItsTipAndNoCard)
{
    openChapter(2); // 200201 reached, 200202 not
    auto* visit = campaign::stageVisit(*app);
    ASSERT_EQ(visit->iconButtons.size(), 1u);
    // Clears a card that may have opened on arrival, so that the last check sees only what the tap
    // brought about.
    campaign::removeStageCard(*app);
    host::TestDriver driver(*backend);
    bool tapped = false;
    // The locked icon has no entry among the visit's buttons, which hold the one reached stage. It
    // is found in the scene instead, by its handler's name and its tag 2.
    for (auto* node : apptest::findNodes(*app->director().runningScene(), [](host::Node& n) {
             auto* item = dynamic_cast<host::MenuItem*>(&n);
             return item != nullptr && item->getTag() == 2 && item->handlerName() == "TTmenuMissionIconSelecter";
         })) {
        dynamic_cast<host::MenuItem*>(node)->activate();
        tapped = true;
    }
    // Without a matching node the loop would do nothing, and the missing card below would prove
    // nothing.
    ASSERT_TRUE(tapped);
    backend->frames(2);
    EXPECT_TRUE(showsText("当前关卡不能挑战！"));
    EXPECT_FALSE(visit->card.lock());
}

TEST_F(CampaignLoopback, EnteringSendsTheFamilysMethodKeepsTheFightKeyAndRunsTheClock)
{
    openChapter(1);
    auto& s = app->state<campaign::StageListState>();
    ASSERT_EQ(s.selectedIconIndex, 1);
    // A second tap on the selected icon enters it.
    campaign::TTmenuMissionIconSelecter(*app, 1, nullptr);
    // Set by the tap itself, before the request goes out.
    EXPECT_TRUE(app->state<app::SceneTable>().bChanging);
    ASSERT_TRUE(waitFor([this] { return last("enter").has_value(); })) << dump();
    const auto enter = *last("enter");
    EXPECT_EQ(enter.body, "c=Mission&m=enter&params={missionCode:200104}&k=***");
    auto& clock = app->state<campaign::Gui04Table>().clock;
    // The fight key, the begin time and the support list are read only after the clock has its
    // ticker, because they come with the reply and not with the request.
    ASSERT_TRUE(waitFor([&clock] { return clock.fightTimes.has_value(); })) << dump();
    const auto key = campaign::gui06Table(*app).missionFightKey;
    EXPECT_EQ(key.size(), 16u) << "the dev server's fight key";
    EXPECT_DOUBLE_EQ(clock.combatBeginTime, static_cast<double>(app::getServerTime(*app)));
    EXPECT_EQ(app->state<app::Win01bData>().friendCardSize, 2);
    EXPECT_EQ(app->state<app::Win01bData>().missionFriendCardInfo.front().friendName, "旅行者");
    ASSERT_TRUE(waitFor([this] { return showing("zhuzhanScene"); })) << dump(); // the support pick
    const double end = clock.combatEndTime;
    // The clock moves in whole ticks of 1000. The extra 0.05 makes sure that the second tick falls
    // within the step, while a third is still far off, so the end moves by exactly 2000.
    backend->advance(2.05);
    EXPECT_DOUBLE_EQ(clock.combatEndTime, end + 2000);
}

TEST_F(CampaignLoopback, EliteTabEntryRestartsTheClockInsteadOfAddingATicker)
{
    openChapter(1);
    campaign::startFightClock(*app); // a clock left running from an earlier entry
    campaign::TTmenuhomepageSelector04_01(*app);
    ASSERT_TRUE(waitFor([this] { return last("getEssenceInfoByGc").has_value(); })) << dump();
    EXPECT_EQ(last("getEssenceInfo")->body, "c=Mission&m=getEssenceInfo&params={}&k=***");
    EXPECT_EQ(last("getEssenceInfoByGc")->params, nlohmann::json({{"groupCode", 3001}}));
    // The tab changes only after the elite records have been asked for, so the rows below are read
    // after this wait. Before it they could still be the campaign's four.
    ASSERT_TRUE(waitFor([this] { return app->state<campaign::StageListState>().stageTab == 2; })) << dump();
    EXPECT_EQ(campaign::globals(*app).activityAble, 2);
    ASSERT_EQ(app->state<campaign::StageListState>().stageRows.size(), 2u);
    // 300102 has used its challenges: the elite tip and no request.
    campaign::enterStage(*app, 300102, nullptr);
    // An entry is checked after a short delay, so neither the tip nor a wrongly sent request could
    // be seen without this step.
    backend->advance(0.3);
    EXPECT_TRUE(showsText("当前关卡今日剩余挑战次数为0"));
    EXPECT_FALSE(last("enterEssence"));
    EXPECT_FALSE(app->state<app::SceneTable>().bChanging) << "a refused entry leaves no scene change behind";
    auto& clock = app->state<campaign::Gui04Table>().clock;
    // Keeps the ticker of the earlier clock. The wait below ends when the entry has put another
    // one in its place.
    const auto ticker = clock.fightTimes;
    campaign::enterStage(*app, 300101, nullptr);
    ASSERT_TRUE(waitFor([this] { return last("enterEssence").has_value(); })) << dump();
    EXPECT_EQ(last("enterEssence")->params, nlohmann::json({{"missionCode", 300101}}));
    ASSERT_TRUE(waitFor([&] { return clock.fightTimes != ticker; })) << dump();
    const double end = clock.combatEndTime;
    // One tick falls within this step. If the earlier ticker were still running beside the new
    // one, the end would move by 2000 instead of 1000.
    backend->advance(1.02);
    EXPECT_DOUBLE_EQ(clock.combatEndTime, end + 1000) << "one ticker runs";
}

TEST_F(CampaignLoopback, ASingleSweepSpendsATicketAndLeadsToTheResult)
{
    openChapter(1);
    campaign::TTmenuMissionIconSelecter(*app, 3, nullptr); // 200102, three stars
    campaign::TTmenuhomepageSelector03_011(*app, 200102, nullptr);
    ASSERT_TRUE(campaign::mapTable(*app).buttonccb.lock()) << "the sweep panel opens";
    EXPECT_TRUE(showsText("今日免费次数: "));
    campaign::TTmenuhomepageSelector03_012(*app, nullptr);
    // 1 stands for a single sweep and 2 for ten at once. The kind is set when the sweep is sent,
    // before its reply is in.
    EXPECT_EQ(campaign::globals(*app).curSweepType, 1);
    // The reply takes one of the five free sweeps, so reaching 4 shows that it has been handled
    // and that the values below can be read.
    ASSERT_TRUE(waitFor([this] { return app->state<app::Win01bData>().missionSweepNum == 4; })) << dump();
    const auto sweep = *last("sweep");
    EXPECT_EQ(sweep.body, "c=Mission&m=sweep&params={missionCode:200102,friendId:0,tenFlag:0}&k=***");
    EXPECT_EQ(sweep.params, nlohmann::json({{"missionCode", 200102}, {"friendId", 0}, {"tenFlag", 0}}));
    const auto& store = app->state<app::Win01bData>();
    // These two keep the values from before the sweep, while playerInfo already has the new ones:
    // stamina goes from 48 to 42 and experience from 340 to 390. Both pairs are needed to tell the
    // old state from the new.
    EXPECT_EQ(store.NowPower, 48);
    EXPECT_EQ(store.NowExp, 340);
    EXPECT_EQ(store.playerInfo->power, 42);
    EXPECT_EQ(store.playerInfo->exp, 390);
    EXPECT_EQ(store.missionEndBonusInfo.size(), 2u);
    EXPECT_TRUE(campaign::mapTable(*app).isSweepFinishToBack);
    ASSERT_TRUE(waitFor([this] { return showing("overScene"); })) << dump();
}

// The sweep panel opens above the card's sweep button, inside the screen; refused taps on a sweep
// button leave the button its own size.
TEST_F(CampaignLoopback, TheSweepPanelSitsOnScreenAndRefusedTapsKeepTheButtonsSize)
{
    openChapter(1);
    app->state<app::Win01bData>().playerInfo->level = 5; // the single sweep is open, ten at once not
    campaign::TTmenuMissionIconSelecter(*app, 3, nullptr);
    campaign::TTmenuhomepageSelector03_011(*app, 200102, nullptr);
    auto panel = campaign::mapTable(*app).buttonccb.lock();
    ASSERT_TRUE(panel);
    host::Node& picture = *panel->getChildren().front();
    const auto size = picture.getContentSize();
    // The corners are turned into world coordinates because the picture's own are relative to its
    // parents and cannot be compared with the screen.
    const auto low = picture.convertToWorldSpace({0, 0});
    const auto high = picture.convertToWorldSpace({size.width, size.height});
    const auto screen = app->director().getWinSize();
    EXPECT_GE(low.x, 0);
    EXPECT_LE(high.x, screen.width);
    EXPECT_GE(low.y, 0);
    EXPECT_LE(high.y, screen.height);

    auto ten = app::layoutMember<host::MenuItem>(*app, *panel, campaign::kSweepTen);
    ASSERT_TRUE(ten);
    // Taken before the first tap. The taps follow each other after 0.05, so a later one can arrive
    // while the button is still reacting to an earlier one. If a tap took the size of that moment
    // as the one to return to, the button would end up with another scale.
    const double rest = ten->getScaleX();
    for (int tap = 0; tap < 3; ++tap) {
        campaign::TTmenuhomepageSelector03_013(*app, ten.get());
        backend->advance(0.05);
    }
    EXPECT_EQ(campaign::globals(*app).curSweepType, 0) << "refused: nothing sent";
    // Gives the reaction to the last tap time to run out before the scale is compared.
    backend->advance(1);
    EXPECT_DOUBLE_EQ(ten->getScaleX(), rest);
    EXPECT_DOUBLE_EQ(ten->getScaleY(), rest);
}

TEST_F(CampaignLoopback, ARefusedTenTimesSweepLeavesNoSweepKindBehind)
{
    openChapter(1);
    app->state<app::Win01bData>().playerInfo->power = 100; // enough on the phone, not at the server
    app->state<app::Win01bData>().playerInfo->level = 15;  // the ten-times gate
    campaign::TTmenuMissionIconSelecter(*app, 3, nullptr);
    campaign::TTmenuhomepageSelector03_011(*app, 200102, nullptr);
    campaign::TTmenuhomepageSelector03_013(*app, nullptr);
    auto& cost = app->state<campaign::SweepCostState>();
    // Each of the 5 missing free sweeps costs 2, which makes 10.
    EXPECT_EQ(cost.curNeedCost, 10); // 10 sweeps, 5 free ones
    EXPECT_TRUE(showsText("免费扫荡次数不足，是否花费钻石x10完成本次扫荡？"));
    EXPECT_EQ(campaign::globals(*app).curSweepType, 0) << "nothing sent yet";
    auto popup = cost.popup.lock();
    ASSERT_TRUE(popup);
    // The buttons belong to the pop-up's first child, so members are looked up from there and not
    // from the pop-up itself.
    auto confirm = app::layoutMember<host::MenuItem>(*app, *popup->getChildren().front(), campaign::kPopConfirm);
    ASSERT_TRUE(confirm);
    confirm->activate();
    EXPECT_EQ(campaign::globals(*app).curSweepType, 2);
    ASSERT_TRUE(waitFor([this] { return last("sweep").has_value(); })) << dump();
    EXPECT_EQ(last("sweep")->params, nlohmann::json({{"missionCode", 200102}, {"friendId", 0}, {"tenFlag", 1}}));
    ASSERT_TRUE(waitFor([this] { return showsText("体力不足"); })) << dump();
    // The server's refusal has to undo what confirming set: the kind goes back to 0. The free
    // sweeps stay at 5, since nothing was swept.
    EXPECT_EQ(campaign::globals(*app).curSweepType, 0);
    EXPECT_EQ(app->state<app::Win01bData>().missionSweepNum, 5);
}

} // namespace

namespace {

// The road of the issue: the world map opens a chapter, a cleared stage is swept and its result
// follows, the result's way back opens the stage list again, and a stage is entered with the
// fight clock running, and the support pick opens.
TEST_F(CampaignLoopback, FromAChapterSweepThenEnterWithTheClockRunning)
{
    openChapter(1);
    campaign::TTmenuMissionIconSelecter(*app, 3, nullptr); // 200102
    campaign::TTmenuhomepageSelector03_011(*app, 200102, nullptr);
    campaign::TTmenuhomepageSelector03_012(*app, nullptr);
    ASSERT_TRUE(waitFor([this] { return app->state<app::Win01bData>().missionSweepNum == 4; })) << dump();
    ASSERT_TRUE(waitFor([this] { return showing("overScene"); })) << dump();
    // The result screens return to the stage list (model "combatBack"), here after a fight that
    // opened chapter 2: its first stage is the top mission.
    app->director().replaceScene(host::Scene::create());
    backend->frames(2);
    // The top mission has to be changed before the list opens, because it decides which chapter
    // comes up.
    app->state<app::Win01bData>().missionInfo = 200201;
    campaign::openStageList(*app, "combatBack");
    ASSERT_TRUE(waitFor([this] { return campaign::runningStageScene(*app) != nullptr && !visitIcons().empty(); }));
    backend->frames(2);
    // The top mission 200201 opens chapter 2; the icon last tapped (3) lies beyond its one reached
    // stage, so no card opens by itself.
    EXPECT_EQ(app->state<campaign::StageListState>().stageRows.front().id, 200201);
    EXPECT_EQ(app->state<campaign::StageListState>().selectedIconIndex, 0);
    EXPECT_EQ(campaign::globals(*app).curSweepType, 0) << "a new opening clears the sweep kind";
    // With no card open the first tap only selects the stage.
    campaign::TTmenuMissionIconSelecter(*app, 1, nullptr);
    campaign::TTmenuMissionIconSelecter(*app, 1, nullptr); // the second tap enters
    ASSERT_TRUE(waitFor([this] { return last("enter").has_value(); })) << dump();
    EXPECT_EQ(last("enter")->params, nlohmann::json({{"missionCode", 200201}}));
    auto& clock = app->state<campaign::Gui04Table>().clock;
    ASSERT_TRUE(waitFor([&clock] { return clock.fightTimes.has_value(); })) << dump();
    // The finished sweep had set this flag. It must be off again once a fight has been entered, so
    // that the fight is not taken for a sweep's way back.
    EXPECT_FALSE(campaign::mapTable(*app).isSweepFinishToBack);
    ASSERT_TRUE(waitFor([this] { return showing("zhuzhanScene"); })) << dump();
    const double end = clock.combatEndTime;
    backend->advance(3.05);
    EXPECT_DOUBLE_EQ(clock.combatEndTime, end + 3000);
}

} // namespace

namespace {

// A plain opening selects icon 1. After a finished sweep the next opening has to select the icon
// tapped before it, here 3, so that the player is back at the stage just swept.
TEST_F(CampaignLoopback, AfterASweepTheStageListReopensTheIconLastTapped)
{
    openChapter(1);
    campaign::TTmenuMissionIconSelecter(*app, 3, nullptr);
    campaign::TTmenuhomepageSelector03_011(*app, 200102, nullptr);
    campaign::TTmenuhomepageSelector03_012(*app, nullptr);
    ASSERT_TRUE(waitFor([this] { return campaign::mapTable(*app).isSweepFinishToBack; })) << dump();
    // Waiting for the result screen as well makes sure that its scene change is over. Otherwise it
    // could come after the replacement below and cover the reopened list.
    ASSERT_TRUE(waitFor([this] { return showing("overScene"); })) << dump(); // the result screen
    app->director().replaceScene(host::Scene::create());
    backend->frames(2);
    openChapter(1);
    EXPECT_EQ(app->state<campaign::StageListState>().selectedIconIndex, 3);
}

} // namespace

namespace {

TEST_F(CampaignLoopback, LeavingWithinTheEntryDelayOrShortOfStaminaSendsNothing)
{
    openChapter(1);
    campaign::enterStage(*app, 200104, nullptr);
    // Leaves while the entry is still waiting out its delay. The step of 0.3 then goes past that
    // delay, and the entry must neither send its request nor leave the scene change marked as
    // running.
    app->director().replaceScene(host::Scene::create());
    backend->advance(0.3);
    EXPECT_FALSE(last("enter"));
    EXPECT_FALSE(app->state<app::SceneTable>().bChanging);
    openChapter(1);
    app->state<app::Win01bData>().playerInfo->power = 7; // 200104 costs 8
    campaign::enterStage(*app, 200104, nullptr);
    // The mark is set at once even for an entry that will be refused, so the refusal has to take
    // it back.
    EXPECT_TRUE(app->state<app::SceneTable>().bChanging);
    EXPECT_FALSE(staminaOffered()) << "the stamina check waits for the delay";
    backend->advance(0.3);
    EXPECT_TRUE(staminaOffered());
    EXPECT_FALSE(app->state<app::SceneTable>().bChanging) << "a refused entry leaves no scene change behind";
    // Gives a late request a chance to appear before its absence is checked.
    backend->frames(5);
    EXPECT_FALSE(last("enter"));
}

} // namespace
