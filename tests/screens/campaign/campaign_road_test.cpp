// The campaign screens of this module in a row against the dev server on loopback: the activity
// board's entry, the support pick, the line-up and its launch, then (as the battle's result reply
// leaves it) the friend offer with its two requests, the result screen and the way back.

#include <gtest/gtest.h>

#include "app/entry_points.h"
#include "app/startup_entries.h"
#include "app/data_modules.h"
#include "app/loopback_test_support.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "app/win01b_data.h"
#include "host/backend/headless/test_driver.h"
#include "host/engine/director.h"
#include "screens/campaign/activity_board.h"
#include "screens/campaign/lineup_launch.h"
#include "screens/campaign/mission_results.h"

namespace {

class CampaignRoad : public apptest::LoopbackTest {
protected:
    void SetUp() override
    {
        LoopbackTest::SetUp();
        for (const char* module : {"scene", "translate", "repository", "win01b", "utils", "AnalyticsTracker",
                                   "gui_mission_activity", "gui05", "gui06", "gui07"}) {
            app->modules().exec(module);
        }
        // Loaded tables start the game (the account screen without a saved account); this scene must stay.
        app->entries().define<app::EnterGameScene>([] {});
        auto& repo = app->state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(backend->runUntil([&repo] { return repo.loadFinished(); }, 500));
        data::PlayerInfo p;
        p.userId = 10001;
        p.userId_Str = "10001";
        p.level = 12; // as the dev server's player record has it
        p.power = 50;
        p.powerMax = 60;
        p.friendMax = 5;
        p.cardsLimit = 50;
        p.bagsLimit = 50;
        auto& store = app->state<app::Win01bData>();
        store.playerInfo = p;
        data::LineupCard card;
        card.id = 1;
        card.cardCode = 4004001;
        card.hp = 100;
        card.attack = 50;
        card.speed = 30;
        card.rankMap["a"] = 1;
        store.playerHoldFateCardInfo["a"][1] = card;
        auto& fight = campaign::handover(*app);
        fight.missionActivityInfo = {campaign::ActivityRecord{.code = 400001}};
        store.missionChapNum["6"] = data::MissionPool{.sysNum = 2};
    }

    std::string running() const { return app->director().runningScene()->getName(); }
    bool reach(const std::string& key)
    {
        return waitFor([this, key] { return app->director().runningScene()->getName() == key; });
    }
    // The first node under the running scene that holds the member, tapped.
    bool tapMember(const std::string& name)
    {
        host::NodePtr found;
        host::forEachDescendant(*app->director().runningScene(), [&](host::Node& n) {
            if (!found) {
                found = n.getMember(name);
            }
        });
        backend->frames(60); // past the switch's touch lock
        return found && host::TestDriver(*backend).tapNode(*found);
    }
    bool sent(const std::string& body) const
    {
        for (const auto& e : server.logEntries()) {
            if (e.body == body) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(CampaignRoad, BoardSupportLineupLaunchResultAndBack)
{
    logIn();
    app::switchScene(*app, "missionActivityScene");
    ASSERT_TRUE(reach("missionActivityScene")) << running() << dump();
    app::send(*app, campaign::EnterActivity{400001});
    ASSERT_TRUE(reach("zhuzhanScene")) << dump();
    EXPECT_TRUE(sent("c=Mission&m=enterActivity&params={missionCode:400001}&k=***"));

    // Row 3: a player who is not a friend yet.
    host::NodePtr third;
    int rows = 0;
    host::forEachDescendant(*app->director().runningScene(), [&](host::Node& n) {
        if (auto button = n.getMember("pickButton")) {
            if (++rows == 3) {
                third = button;
            }
        }
    });
    ASSERT_TRUE(third) << rows;
    backend->frames(60);
    ASSERT_TRUE(host::TestDriver(*backend).tapNode(*third));
    ASSERT_TRUE(reach("fighterScene")) << running() << dump();
    auto& fight = campaign::handover(*app);
    EXPECT_EQ(fight.gui05Data.friendId, "30003");
    EXPECT_EQ(fight.rank, "a");
    // The battle itself is another test's: its loading screen stands still here.
    app->state<app::ScreenRegistry>().setInit("LoadFlashScene", [](app::App&, host::Scene&) {});
    ASSERT_TRUE(tapMember("fightButton"));
    ASSERT_TRUE(waitFor([this] { return app->state<campaign::LaunchState>().launched; })) << dump();
    EXPECT_EQ((*fight.gArmyMgr.rank("a"))[1].id, "1");

    // The battle's result reply (the battle's own part) hands over here.
    campaign::gui06Table(*app).combatStar = 2;
    app->state<app::Win01bData>().NowLevel = app->state<app::Win01bData>().playerInfo->level; // no level rise
    campaign::showFightResult(*app);
    ASSERT_TRUE(reach("overfriendScene")) << dump();
    ASSERT_TRUE(tapMember("sendButton"));
    ASSERT_TRUE(reach("overScene")) << dump();
    EXPECT_TRUE(sent("c=Friend&m=friendList&params={}&k=***"));
    EXPECT_TRUE(sent("c=Friend&m=request&params={friendName:'路人甲'}&k=***"));

    ASSERT_TRUE(waitFor([this] {
        auto root = app::rootLayerOf(*app->director().runningScene());
        auto button = root ? root->getMember("continueButton") : nullptr;
        return button && button->isVisible();
    }));
    // No level rise: the replies on the way may have brought the server's level.
    app->state<app::Win01bData>().NowLevel = app->state<app::Win01bData>().playerInfo->level;
    ASSERT_TRUE(tapMember("continueButton"));
    ASSERT_TRUE(reach("missionActivityScene")) << running() << dump();
    EXPECT_FALSE(fight.combatAlive);
}

} // namespace
