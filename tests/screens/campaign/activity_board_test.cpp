// The activity board's rules: rows and their order, gate levels, the tower floor, the purchase
// ladders and checks, the entry checks, and its requests through the dev server.

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/loopback_test_support.h"
#include "app/win01b_data.h"
#include "campaign_test_support.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "host/engine/label.h"
#include "screens/campaign/activity_board.h"
#include "screens/tutorial/fresh_guider.h"
#include "screens/tutorial/guide_mask.h"
#include "ui/ui_services.h"
#include "ui/scroll_view_ex.h"
#include "screens/campaign/campaign_state.h"

namespace {

using campaign::ActivityRecord;
using campaign::ChallengePurchase;

// An empty fixture that gives the rule tests a name of their own. They call the board's functions
// directly with repo() and player() from the base class, so no scene has to run.
class ActivityBoard : public campaigntest::CampaignTest {};

TEST_F(ActivityBoard, ARecordWithoutItsRowIsSkippedAndTheOthersStillShow)
{
    std::vector<long long> skipped;
    // The third argument is an optional out list that collects the codes without a
    // Mission_activity row. The call further down leaves it out, and the filtering works the same
    // without it.
    const auto filtered = campaign::filterMissions(
        {ActivityRecord{.code = 400001}, ActivityRecord{.code = 999991}, ActivityRecord{.code = 400002}}, repo(),
        &skipped);
    EXPECT_EQ(skipped, std::vector<long long>{999991});
    // The result is grouped by type, so the inner sizes are summed. The count of 2 then holds
    // whether the two known codes share a type or not.
    std::size_t held = 0;
    for (const auto& [type, codes] : filtered) {
        held += codes.size();
    }
    EXPECT_EQ(held, 2u);
    const auto rows = campaign::shownRows(filtered);
    // The fixed rows 15 and 16 come first and at least one type row must follow. The assertion
    // also guards the indexing below.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], 15);
    EXPECT_EQ(rows[1], 16);
    // Without records only the world boss and the tower show.
    EXPECT_EQ(campaign::shownRows(campaign::filterMissions({}, repo())), (std::vector<int>{15, 16}));
}

TEST_F(ActivityBoard, RowsOfTypesFiveToSevenNeverShow)
{
    // Built by hand, with the type as the outer key, so the codes need no rows in the repository.
    // Type 2 gets a row after the two fixed ones, while type 5 is dropped although it holds a
    // record.
    campaign::FilteredMissions filtered;
    filtered[5][1] = ActivityRecord{.code = 1};
    filtered[2][2] = ActivityRecord{.code = 2};
    EXPECT_EQ(campaign::shownRows(filtered), (std::vector<int>{15, 16, 2}));
}

TEST_F(ActivityBoard, TheTowerShowsTheNextFloorUpToTheTop)
{
    // The argument counts floors already cleared, and the result is that count plus one, capped at
    // the top floor: 2 gives 3, while both 12 and 20 give 12.
    EXPECT_EQ(campaign::towerFloor(repo(), 0), 1);
    EXPECT_EQ(campaign::towerFloor(repo(), 2), 3);
    EXPECT_EQ(campaign::towerFloor(repo(), 11), 12); // the sample tower has twelve floors
    EXPECT_EQ(campaign::towerFloor(repo(), 12), 12);
    EXPECT_EQ(campaign::towerFloor(repo(), 20), 12);
}

TEST_F(ActivityBoard, LaddersRepeatRowsByNumInSortOrder)
{
    // Type 2: a row of num 3 at sort 1 (20 gold), then num 2 at sort 2 (40 gold, VIP 2).
    const auto ladder = app::buildPurchaseLadder(repo(), 2);
    // Each row is repeated num times, so the ladder has 3 + 2 = 5 steps and can be indexed by the
    // purchases already made. Indices 0 to 2 come from the first row, and index 3 is the first
    // step of the second.
    ASSERT_EQ(ladder.size(), 5u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ladder[i].gold, 20);
    }
    EXPECT_EQ(ladder[3].vipLimit, 2);
    EXPECT_TRUE(app::buildPurchaseLadder(repo(), 42).empty());
}

// The ladder is indexed by buyedTodayNum, so the fourth purchase of a day is priced and
// VIP-checked by step 3.
TEST_F(ActivityBoard, PurchaseChecksTakeTheFirstRefusal)
{
    const auto ladder = app::buildPurchaseLadder(repo(), 2);
    struct Case {
        data::MissionPool pool;
        long long vip;
        // True applies the full-pool check as well; false is the entering path, which leaves it
        // out.
        bool button;
        ChallengePurchase expected;
    };
    // A sysNum of 4 still gets an offer, but 3 with buyedAllNum 2 is full, so bought challenges
    // count towards the limit too. With 3 bought today the next step is ladder[3], which refuses
    // VIP 0 and accepts VIP 2, so the limit is inclusive. With 5 bought the five steps are used
    // up, whatever the VIP level.
    const Case cases[] = {
        {{.sysNum = 4}, 0, true, ChallengePurchase::Offer},
        {{.sysNum = 3, .buyedAllNum = 2}, 0, true, ChallengePurchase::PoolFull},
        {{.buyedTodayNum = 3}, 0, true, ChallengePurchase::VipTooLow},
        {{.buyedTodayNum = 3}, 2, false, ChallengePurchase::Offer},
        {{.buyedTodayNum = 5}, 9, false, ChallengePurchase::TodayUsedUp},
        {{.sysNum = 9}, 0, false, ChallengePurchase::Offer}, // entering: no full-pool check
    };
    for (const auto& c : cases) {
        EXPECT_EQ(campaign::checkChallengePurchase(c.pool, ladder, c.vip, c.button), c.expected)
            << c.pool.sysNum << "/" << c.pool.buyedAllNum << "/" << c.pool.buyedTodayNum;
    }
    // An empty ladder has no step even for the first purchase, so a type without ladder rows
    // answers as used up.
    EXPECT_EQ(campaign::checkChallengePurchase({}, {}, 9, true), ChallengePurchase::TodayUsedUp);
}

TEST_F(ActivityBoard, EntryChecks)
{
    const auto* row = repo().find("Mission_activity", 400001.0);
    ASSERT_NE(row, nullptr);
    const data::MissionPool some{.sysNum = 1};
    // Power is set to exactly the cost, which shows that having just enough is sufficient to
    // enter.
    player().power = static_cast<long long>(row->numberOr("powerCost", 0));
    EXPECT_EQ(campaign::checkActivityEntry(*row, std::nullopt, some, player()), campaign::ActivityEntry::Enter);
    // A default pool has no challenges left, and that refuses the entry even though the stamina
    // still suffices.
    EXPECT_EQ(campaign::checkActivityEntry(*row, std::nullopt, {}, player()), campaign::ActivityEntry::NoChallenge);
    player().power -= 1;
    // If the row cost nothing, the step down would leave power at -1, a state this test makes no
    // claim about.
    if (row->numberOr("powerCost", 0) > 0) {
        EXPECT_EQ(campaign::checkActivityEntry(*row, std::nullopt, some, player()), campaign::ActivityEntry::NoStamina);
    }
}

TEST_F(ActivityBoard, TheGateIsTheLowestLevelOfTheTypesCodes)
{
    // With a single code held, the lowest level of its type is simply that row's own lvlLimit.
    const auto filtered = campaign::filterMissions({ActivityRecord{.code = 400001}}, repo());
    const auto* row = repo().find("Mission_activity", 400001.0);
    const int type = static_cast<int>(row->numberOr("missiontype", 0));
    EXPECT_EQ(campaign::gateLevel(filtered, type, repo()), static_cast<long long>(row->numberOr("lvlLimit", 0)));
    // A type with no held codes has no level to take a minimum of and answers 9999.
    EXPECT_EQ(campaign::gateLevel(filtered, 11, repo()), 9999);
}

// Runs the board's requests against the dev server. SetUp executes the modules, loads the
// repository and puts a player in place before a test logs in.
class ActivityLoopback : public apptest::LoopbackTest {
protected:
    void SetUp() override
    {
        LoopbackTest::SetUp();
        for (const char* module : {"scene", "translate", "repository", "win01b", "utils", "gui_mission_activity"}) {
            app->modules().exec(module);
        }
        auto& repo = app->state<app::RepositoryState>().repository;
        // The first load() is expected to return false because the data is not there yet. The
        // backend has to be run until loadFinished() turns true, with 500 as the bound.
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(backend->runUntil([&repo] { return repo.loadFinished(); }, 500));
        // A fatal assertion inside a helper only returns from that helper, so this wrapper is
        // needed to stop SetUp as well.
        ASSERT_NO_FATAL_FAILURE(finishModuleLoader());
        data::PlayerInfo p;
        p.userId = 10001;
        p.userId_Str = "10001";
        p.gold = 1000;
        app->state<app::Win01bData>().playerInfo = p;
        // Registers the scene already running under the board's name, so these tests need not
        // build the board itself.
        app->state<app::SceneTable>().set("missionActivityScene", app->director().runningScene());
    }
};

TEST_F(ActivityLoopback, TheEntryStoresTheCandidatesAndThePurchaseThePools)
{
    logIn();
    app::send(*app, campaign::EnterActivity{400001});
    auto& progress = campaign::campaignProgress(*app);
    // The reply arrives asynchronously; a filled candidate list is the sign that it has been
    // handled, and the checks below rely on it.
    ASSERT_TRUE(waitFor([&progress] { return !progress.missionFriendCardInfo.empty(); })) << dump();
    const auto& tally = campaign::gui06Table(*app);
    EXPECT_EQ(tally.missionFightKey.size(), 16U) << tally.missionFightKey; // the key the dev server put on the entry
    EXPECT_EQ(tally.fighterMoney, 100);                                    // the waves' drops are in the fight's tally
    EXPECT_EQ(progress.friendCardSize, 3);
    EXPECT_EQ(progress.missionFriendCardInfo[0].friendId, "20001");
    EXPECT_TRUE(progress.missionFriendCardInfo[1].npcFlag);

    app::send(*app, campaign::BuyChapNum{3});
    // The request carries the pool's type as a number, but the stored pools are keyed by its text,
    // hence "3".
    ASSERT_TRUE(waitFor([&progress] { return progress.missionChapNum.count("3") == 1; })) << dump();
    EXPECT_EQ(progress.missionChapNum["3"].available(), 1);
    // The role's 380 gold less the first step of pool 3's ladder (30 gold, no VIP level needed).
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->gold, 350);
    // The log is searched as a whole because it can hold other requests too. The bodies must match
    // exactly, with the key masked as ***, and their order is not checked.
    bool entered = false;
    bool bought = false;
    for (const auto& e : server.logEntries()) {
        entered = entered || e.body == "c=Mission&m=enterActivity&params={missionCode:400001}&k=***";
        bought = bought || e.body == "c=Mission&m=buyChapNum&params={type:3}&k=***";
    }
    EXPECT_TRUE(entered);
    EXPECT_TRUE(bought);
}

} // namespace

namespace {

// Fills the records and pools before any scene switch, so the board finds them when it is built.
// Code 777771 is the record without a row.
class ActivityBoardScreen : public campaigntest::CampaignTest {
protected:
    ActivityBoardScreen()
    {
        app().modules().exec("gui_mission_activity");
        fight().missionActivityInfo = {ActivityRecord{.code = 400001}, ActivityRecord{.code = 777771},
                                       ActivityRecord{.code = 400002}};
        progress().missionChapNum["6"] = data::MissionPool{.sysNum = 2};
        progress().missionChapNum["3"] = data::MissionPool{.sysNum = 0};
    }
};

TEST_F(ActivityBoardScreen, AStaleRecordIsSkippedAndTheOtherRowsStillShow)
{
    app::switchScene(app(), "missionActivityScene");
    harness.frames(30);
    EXPECT_EQ(globals().activityAble, 1);
    EXPECT_TRUE(traced("no Mission_activity row for 777771"));
    // The world boss, the tower and the two held types.
    auto root = app::rootLayerOf(*harness.director().runningScene());
    ASSERT_TRUE(root);
    auto list = std::dynamic_pointer_cast<ui::ScrollViewEx>(root->getChildByTag(campaign::kBoardListTag));
    ASSERT_TRUE(list);
    // Rows 15 and 16 plus one for each of the two held types make four; the stale record adds
    // none.
    EXPECT_EQ(list->containedCells.size(), 4u);
    // The label is text 7 with the number appended, here the 2 that the fixture gave pool "6" as
    // its sysNum.
    EXPECT_TRUE(driver.showsText(texts().textOrEmpty("gui_mission_activity", 7) + "2"));
}

// The world-boss panel names the boss the status list points at (type t is row (t - 1) * 100 + 1;
// the second boss without any fightable or coming one) and its button enters only when one can
// be fought.
TEST_F(ActivityBoardScreen, TheWorldBossPanelNamesTheBossOfItsStatusAndItsButtonEntersWhenOneIsOpen)
{
    store().playerInfo->level = 30;
    struct Case {
        std::vector<campaign::BossStatus> statuses;
        const char* name;
        bool enters;
    };
    // Type 1 leads to row 1 and type 2 to row 101. Status 2 can be fought; type 1 with status 1
    // gives the same result as an empty list, the second boss and no entry. The last case shows
    // that same name, so only the button tells it apart.
    const Case cases[] = {
        {{}, "深渊魔王", false},
        {{campaign::BossStatus{.type = 1, .status = 1}}, "深渊魔王", false},
        {{campaign::BossStatus{.type = 1, .status = 2}}, "远古巨龙", true},
        {{campaign::BossStatus{.type = 2, .status = 2}}, "深渊魔王", true},
    };
    for (const Case& c : cases) {
        // The statuses must be in place before the switch, since the panel is looked up afresh in
        // the scene that the switch brings up.
        fight().openBossData = c.statuses;
        app::switchScene(app(), "missionActivityScene");
        harness.frames(30);
        auto root = app::rootLayerOf(*harness.director().runningScene());
        ASSERT_TRUE(root);
        auto list = std::dynamic_pointer_cast<ui::ScrollViewEx>(root->getChildByTag(campaign::kBoardListTag));
        ASSERT_TRUE(list);
        ASSERT_FALSE(list->containedCells.empty());
        // Row 15, the world boss, leads the list, so its panel is in the front cell.
        const host::NodePtr panel = list->containedCells.front()->childNode;
        auto info = std::dynamic_pointer_cast<host::LabelTTF>(panel->getMember("panelInfo"));
        ASSERT_TRUE(info) << c.name;
        EXPECT_EQ(info->getString(), c.name);
        auto enter = std::dynamic_pointer_cast<host::MenuItem>(panel->getMember("enterButton"));
        ASSERT_TRUE(enter);
        // The list of requested scenes carries over between cases, so entering is recognised by
        // growth from this count, taken before the button is pressed.
        const auto asked = app().state<app::SceneSwitchState>().unbuiltAsked.size();
        enter->activate();
        harness.frames(30);
        // Entering can show in two ways: a request for a scene that is not built, or the
        // world-boss scene actually running.
        const bool entered =
            app().state<app::SceneSwitchState>().unbuiltAsked.size() > asked ||
            harness.director().runningScene() == app().state<app::SceneTable>().scene("worldBossScene");
        EXPECT_EQ(entered, c.enters) << c.name;
        // The notice asking the player to wait for the opening time must appear exactly when entry
        // is refused. The third case follows a refusal, so the notice must also be gone after a
        // switch.
        EXPECT_EQ(driver.showsText("请等待开放时间"), !c.enters) << c.name;
    }
}

// The board starts the activity stages' guide at level 8 and the tower's at level 22, and only
// while a level guide is armed.
TEST_F(ActivityBoardScreen, TheFeatureGuidesOfLevelsEightAndTwentyTwoStartOnTheBoard)
{
    app().modules().exec("win02a"); // the level-guide flag
    app().modules().exec("freshGuider");
    store().playerInfo->userId = 10086; // the guide shows nothing without a player
    struct Case {
        long long level;
        long long flag;
        const char* step;
    };
    // Levels 8 and 22 start their guides when the flag is 1. Level 8 with flag 0 and level 9 with
    // flag 1 start none, so both conditions are needed.
    for (const Case c : {Case{8, 1, "HDYD_02"}, Case{22, 1, "PTYD_02"}, Case{8, 0, ""}, Case{9, 1, ""}}) {
        auto& guider = app().state<tutorial::FreshGuiderState>();
        // The guider's state outlives a scene switch. Without the reset, the third case would
        // still read PTYD_02 from the second.
        guider.curStep.reset();
        store().playerInfo->level = c.level;
        *ui::homeGuideStep(app()) = c.flag;
        app::switchScene(app(), "missionActivityScene");
        harness.frames(30);
        EXPECT_EQ(guider.curStep.value_or(""), c.step) << c.level << " " << c.flag;
        // A non-empty step name means a guide is expected, and the mask must be on the running
        // scene in exactly those cases.
        EXPECT_EQ(tutorial::guideMaskOf(*harness.director().runningScene()) != nullptr, *c.step != 0) << c.level;
    }
}

} // namespace
