// The tower against the dev server on loopback, from home: the activity button, the board's tower
// row (under the level-22 guide, whose hole lets the fight tap through), the fight played back to
// the victory window, a sweep run to its end, a daily and a first-clear claim and a reset; every
// request body as the dev server received it. And the refusals: a fight the server refuses gives
// the controls back, a refused repeat sweep ends the run.

#include <gtest/gtest.h>

#include "app/layout_binding.h"
#include "app/reply_router.h"
#include "app/scene_switch.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "screens/campaign/activity_board.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/home/home_state.h"
#include "screens/login/login_test_support.h"
#include "screens/tower/tower_main.h"
#include "screens/tower/tower_sweep.h"
#include "screens/tutorial/fresh_guider.h"
#include "ui/scroll_view_ex.h"
#include "ui/ui_services.h"

namespace {

using namespace tower;

class TowerRoad : public logintest::LoginLoopbackTest {
protected:
    // Home after the login, the player at the tower's level with its guide armed or not.
    void toHome(bool guide)
    {
        ASSERT_NO_FATAL_FAILURE(startAtHome());
        ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
        backend->frames(30);
        auto& player = *app->state<app::Win01bData>().playerInfo;
        player.level = 22;
        player.gold = 500; // as the tower's seed has it
        long long* step = ui::homeGuideStep(*app);
        ASSERT_NE(step, nullptr);
        *step = guide ? 1 : 0;
    }

    host::Node* handlerItem(const std::string& handler) const
    {
        host::Node* found = nullptr;
        host::forEachDescendant(*app->director().runningScene(), [&](host::Node& n) {
            auto* item = dynamic_cast<host::MenuItem*>(&n);
            if (found == nullptr && item != nullptr && item->handlerName() == handler && n.isVisibleInTree()) {
                found = &n;
            }
        });
        return found;
    }
    bool tapHandler(const std::string& handler)
    {
        backend->frames(30); // past button guards and switch locks
        auto* item = handlerItem(handler);
        return item != nullptr && driver->tapNode(*item);
    }
    host::NodePtr towerMember(std::string_view name) const
    {
        auto layer = towerLayer(*app);
        return layer ? layer->getMember(std::string(name)) : nullptr;
    }
    bool tapTower(std::string_view name)
    {
        backend->frames(30);
        auto node = towerMember(name);
        return node && driver->tapNode(*node);
    }
    host::NodePtr popup() const { return app->director().runningScene()->getChildByTag(kPopupTag); }
    host::NodePtr popupMember(const std::string& name) const
    {
        auto p = popup();
        host::NodePtr found = p ? p->getMember(name) : nullptr;
        if (p && !found) {
            host::forEachDescendant(*p, [&](host::Node& n) {
                if (!found) {
                    found = n.getMember(name);
                }
            });
        }
        return found;
    }
    bool controlsIdle() const
    {
        auto fight = std::dynamic_pointer_cast<host::MenuItem>(towerMember(kFightButton));
        return fight && fight->isEnabled() && popup() == nullptr && app->http().pending() == 0;
    }
    // The bodies of the Tower requests the dev server received, in order.
    std::vector<std::string> towerBodies() const
    {
        std::vector<std::string> out;
        for (const auto& e : server.logEntries()) {
            if (e.c == "Tower" && e.m != "getInfo") {
                out.push_back(e.body);
            }
        }
        return out;
    }
    const campaign::TowerInfo& info() const { return campaign::handover(*app).tower.towerInfo; }

    // Home's activity button, then the board's tower row and its entry (through the guide's holes
    // when it runs).
    void enterTower(bool guide)
    {
        ASSERT_TRUE(tapHandler("TTmenuhomepageSelector01_14")) << dump();
        ASSERT_TRUE(waitFor([this] { return sceneRunning("missionActivityScene"); })) << dump();
        EXPECT_TRUE(lastBody("getInfo").find("c=Tower&m=getInfo") != std::string::npos);
        backend->frames(60);
        auto root = app::rootLayerOf(*app->director().runningScene());
        auto list = std::dynamic_pointer_cast<ui::ScrollViewEx>(root->getChildByTag(campaign::kBoardListTag));
        ASSERT_TRUE(list && list->containedCells.size() >= 2);
        const auto& tower = list->containedCells[1];
        auto& guider = app->state<tutorial::FreshGuiderState>();
        if (guide) {
            ASSERT_EQ(guider.curStep.value_or("<none>"), "PTYD_02");
            driver->tapAt({160, 240}); // the bubble
            backend->frames(30);
            ASSERT_EQ(guider.curStep.value_or("<none>"), "PTYD_03");
            driver->tapAt({155, 271});
            backend->frames(30);
            ASSERT_TRUE(tower->isExpanded);
            ASSERT_EQ(guider.curStep.value_or("<none>"), "PTYD_04");
            driver->tapAt({260, 190});
        } else {
            ASSERT_TRUE(driver->tapNode(*tower->rootNode));
            backend->frames(30);
            ASSERT_TRUE(tower->isExpanded);
            auto enter = tower->childNode->getMember("enterButton");
            ASSERT_TRUE(enter);
            ASSERT_TRUE(driver->tapNode(*enter));
        }
        ASSERT_TRUE(waitFor([this] { return sceneRunning("towerMainScene") && towerMember(kFightButton); })) << dump();
        backend->frames(60);
    }
};

TEST_F(TowerRoad, FromHomeThroughTheBoardToAFightASweepTwoClaimsAndAReset)
{
    ASSERT_NO_FATAL_FAILURE(toHome(true));
    ASSERT_NO_FATAL_FAILURE(enterTower(true));
    auto& guider = app->state<tutorial::FreshGuiderState>();
    ASSERT_EQ(guider.curStep.value_or("<none>"), "PTYD_05");
    EXPECT_EQ(info().layerEver, 11);
    EXPECT_EQ(towerMainTable(*app).curFightLayer, 1);

    // The guide's hole over the fight button lets the tap through, and the tap ends the guide.
    driver->tapAt({160, 170});
    ASSERT_TRUE(waitFor([this] { return towerBodies().size() == 1; })) << dump();
    EXPECT_EQ(towerBodies()[0], "c=Tower&m=fight&params={layer:1,rank:'a'}&k=***");
    EXPECT_EQ(*ui::homeGuideStep(*app), 0);
    // Door, face-off, restraint, duels, the victory window.
    ASSERT_TRUE(waitFor([this] { return popupMember("newRecord") != nullptr; })) << dump();
    EXPECT_EQ(info().layerNow, 1);
    EXPECT_FALSE(popupMember("newRecord")->isVisible()) << "floor 1 is below the best floor, 11";
    ASSERT_TRUE(tapHandler("TTmenuhomepageSelector_tower_settlementClose"));
    ASSERT_TRUE(waitFor([this] { return controlsIdle(); })) << dump();
    EXPECT_EQ(towerMainTable(*app).curFightLayer, 2);

    // A sweep run: the button asks for floor 2, the window for 3 to 6 every 3 s, then it ends.
    ASSERT_TRUE(tapTower(kSweepButton));
    ASSERT_TRUE(waitFor([this] { return popupMember("confirmButton") && popupMember("confirmButton")->isVisible(); }))
        << dump();
    EXPECT_EQ(info().layerNow, 6);
    EXPECT_EQ(towerMainTable(*app).sweepRewardData.size(), 10u) << "two rewards a floor, five floors";
    for (int floor = 2; floor <= 6; ++floor) {
        EXPECT_EQ(towerBodies()[static_cast<std::size_t>(floor - 1)],
                  "c=Tower&m=sweep&params={layer:" + std::to_string(floor) + "}&k=***");
    }
    ASSERT_TRUE(driver->tapNode(*popupMember("confirmButton")));
    ASSERT_TRUE(waitFor([this] { return controlsIdle(); })) << dump();
    EXPECT_TRUE(towerMainTable(*app).sweepRewardData.empty());
    EXPECT_EQ(towerMainTable(*app).curFightLayer, 7);

    // The rewards window: today's reward, then floor 1's first-clear reward.
    ASSERT_TRUE(tapTower(kRewardButton));
    ASSERT_TRUE(waitFor([this] { return popupMember("listHolder") != nullptr; }));
    backend->frames(10);
    claimDaily(*app);
    ASSERT_TRUE(waitFor([this] { return info().dailyBonus > 0 && app->http().pending() == 0; })) << dump();
    claimFirst(*app, 3); // not the lowest unclaimed floor: a tip, nothing sent
    claimFirst(*app, 1);
    ASSERT_TRUE(waitFor([this] { return info().firstBonus == 1 && app->http().pending() == 0; })) << dump();
    // Each claim's packs came in the shared reward pop-up: closed, then the window.
    for (int shown = 0; shown < 2; ++shown) {
        backend->frames(30);
        host::NodePtr ok;
        for (const auto& child : app->director().runningScene()->getChildren()) {
            auto body = child->getChildByTag(1);
            auto menu = body ? body->getChildByTag(22) : nullptr;
            if (auto item = menu ? std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(1)) : nullptr) {
                ok = item;
            }
        }
        ASSERT_TRUE(ok) << "pop-up " << shown + 1;
        ASSERT_TRUE(driver->tapNode(*ok));
    }
    ASSERT_TRUE(tapHandler("TTmenuhomepageSelector_tower_rewardClose"));
    ASSERT_TRUE(waitFor([this] { return popup() == nullptr; }));

    // The reset: its confirmation names the first price, 50 gold.
    ASSERT_TRUE(tapTower(kRestartButton));
    ASSERT_TRUE(waitFor([this] { return popupMember("secondButton") != nullptr; }))
        << apptest::joinLines(driver->visibleTexts());
    EXPECT_TRUE(driver->showsText("50")) << apptest::joinLines(driver->visibleTexts());
    backend->frames(30);
    ASSERT_TRUE(driver->tapNode(*popupMember("secondButton")));
    ASSERT_TRUE(waitFor([this] { return info().layerNow == 0 && controlsIdle(); })) << dump();
    EXPECT_EQ(campaign::handover(*app).tower.towerResetInfo, 1);
    EXPECT_EQ(towerMainTable(*app).curFightLayer, 1);

    // The line-up button: the formation on line-up 1, whose back button rebuilds the tower.
    ASSERT_TRUE(tapHandler(kFormationHandler));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("buzhenScene"); })) << dump();
    EXPECT_EQ(app->state<home::BackModes>().gui12Model, "towerMainScene");
    ASSERT_TRUE(tapHandler("TTmenuhomepageSelector01_13"));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("towerMainScene") && controlsIdle(); })) << dump();
    EXPECT_EQ(towerMainTable(*app).curFightLayer, 1);

    const auto bodies = towerBodies();
    ASSERT_GE(bodies.size(), 3u);
    const std::vector<std::string> tail(bodies.end() - 3, bodies.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"c=Tower&m=dailyBonus&params={}&k=***",
                                              "c=Tower&m=firstBonus&params={layer:1}&k=***",
                                              "c=Tower&m=reset&params={}&k=***"}));
    for (const auto& e : server.logEntries()) {
        if (e.c == "Tower") {
            EXPECT_EQ(e.code, 0) << e.body;
        }
    }
}

TEST_F(TowerRoad, ARefusedFightGivesTheControlsBackAndARefusedRepeatSweepEndsTheRun)
{
    ASSERT_NO_FATAL_FAILURE(toHome(false));
    ASSERT_NO_FATAL_FAILURE(enterTower(false));
    // The client thinks it stands on floor 3; the server knows floor 1 is next.
    campaign::handover(*app).tower.towerInfo.layerNow = 2;
    ASSERT_TRUE(tapTower(kFightButton));
    ASSERT_TRUE(waitFor([this] { return towerBodies().size() == 1 && app->http().pending() == 0; })) << dump();
    EXPECT_EQ(towerBodies()[0], "c=Tower&m=fight&params={layer:3,rank:'a'}&k=***");
    ASSERT_TRUE(waitFor([this] { return app->director().runningScene()->getChildByTag(kPopupTag) == nullptr; }));
    backend->frames(120);
    auto fight = std::dynamic_pointer_cast<host::MenuItem>(towerMember(kFightButton));
    ASSERT_TRUE(fight);
    EXPECT_TRUE(fight->isEnabled()) << "the controls come back after the refusal";

    // A sweep run whose second step the server refuses: the window shows its end at once and
    // sends nothing more.
    campaign::handover(*app).tower.towerInfo.layerNow = 0;
    ASSERT_TRUE(tapTower(kSweepButton));
    ASSERT_TRUE(waitFor([this] { return popupMember("stopButton") != nullptr; })) << dump();
    campaign::handover(*app).tower.towerInfo.layerNow = 3; // the server's next floor is 2
    ASSERT_TRUE(waitFor([this] { return popupMember("confirmButton") && popupMember("confirmButton")->isVisible(); }))
        << dump();
    const auto sent = towerBodies().size();
    backend->frames(600); // ten seconds
    EXPECT_EQ(towerBodies().size(), sent) << "a refused repeat is not sent again";
    EXPECT_EQ(towerBodies().back(), "c=Tower&m=sweep&params={layer:4}&k=***");
}

} // namespace
