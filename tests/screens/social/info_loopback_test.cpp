// The task, mail and ranking screens against the dev server, from home: a growth task claimed, a
// mail read and its gift claimed, the finished mails swept, the level board paged and the power
// board's rival line-up opened. Every body is the one the dev server received.

#include <gtest/gtest.h>

#include "app/scene_table.h"
#include "data/win01b_data.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/table_view.h"
#include "screens/login/login_test_support.h"
#include "screens/social/info_tables.h"
#include "screens/social/mail_screen.h"
#include "screens/social/rank_screen.h"
#include "screens/social/task_screen.h"
#include "ui/ui_services.h"

namespace social {
namespace {

struct InfoLoopback : logintest::LoginLoopbackTest {
    bool quiet()
    {
        return waitFor([this] { return app->http().pending() == 0; });
    }
    std::vector<long long> shownTasks()
    {
        std::vector<long long> out;
        for (const auto& t : app->state<Gui23Table>().taskList) {
            out.push_back(t.taskCode.value_or(0));
        }
        return out;
    }
    std::vector<long long> mailIds()
    {
        std::vector<long long> out;
        for (const auto& m : mailList(*app)) {
            out.push_back(m.id);
        }
        return out;
    }
    host::Node* mailPanel()
    {
        auto* visit = mailVisit(*app);
        auto layer = visit ? visit->layer.lock() : nullptr;
        return layer ? layer->getChildByTag(kMailPanelTag).get() : nullptr;
    }
    // The reward pop-up's OK button, on the running scene.
    host::Node* popAwardOk()
    {
        auto scene = app->director().runningScene();
        if (!scene) {
            return nullptr;
        }
        const auto& children = scene->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (auto* ok = host::childByTags(it->get(), {1, 22, 1})) {
                return ok;
            }
        }
        return nullptr;
    }
    bool tapListRow(const host::WeakNodePtr& list, std::size_t index)
    {
        auto view = std::dynamic_pointer_cast<host::TableView>(list.lock());
        auto cell = view ? view->cellAtIndex(index) : nullptr;
        return cell && driver->tapNode(*cell);
    }
};

TEST_F(InfoLoopback, FromHomeATaskIsClaimedMailsReadClaimedAndSweptAndARivalOpened)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();

    // Tasks: the done chain task first, then the open ones by code.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_16")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("renwuScene"); })) << dump();
    ASSERT_TRUE(quiet());
    backend->advance(0.5);
    EXPECT_EQ(shownTasks(), (std::vector<long long>{1, 2001, 2002}));
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector23_02")) << dump();
    ASSERT_TRUE(waitFor([this] { return requests("getGrowBonus") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("getGrowBonus"), "c=Task&m=getGrowBonus&params={code:'1'}&k=***");
    EXPECT_EQ(shownTasks(), (std::vector<long long>{2, 2001, 2002})) << "the chain hands on to its next task";
    backend->advance(0.5);
    auto* ok = popAwardOk();
    ASSERT_TRUE(ok) << "the reward pop-up shows";
    ASSERT_TRUE(driver->tapNode(*ok));
    backend->frames(3);

    // Mail: read the gift, claim it, close the panel and sweep.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_01")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); })) << dump();
    ASSERT_TRUE(quiet());
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_11")) << "the side menu opens";
    backend->advance(0.5);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_17")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("mailScene"); })) << dump();
    ASSERT_TRUE(quiet());
    backend->advance(0.5);
    EXPECT_EQ(mailIds(), (std::vector<long long>{101, 102, 103, 104}));
    auto* visit = mailVisit(*app);
    ASSERT_TRUE(visit);
    ASSERT_TRUE(tapListRow(visit->list, 1)) << "the unread gift";
    ASSERT_TRUE(waitFor([this] { return requests("readMail") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("readMail"), "c=Message&m=readMail&params={mailIdList:'102'}&k=***");
    ASSERT_TRUE(mailPanel() && mailPanel()->isVisible()) << "the panel opens on the reply";
    auto* claim = host::childByTags(mailPanel(), {2, 80, 3});
    ASSERT_TRUE(claim);
    ASSERT_TRUE(driver->tapNode(*claim));
    ASSERT_TRUE(waitFor([this] { return requests("getMailGift") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("getMailGift"), "c=Message&m=getMailGift&params={mailId:102}&k=***");
    ASSERT_TRUE(infoTables(*app).mail_islooking_info);
    EXPECT_EQ(infoTables(*app).mail_islooking_info->mailState, 2);
    EXPECT_FALSE(dynamic_cast<host::MenuItem*>(claim)->isEnabled()) << "nothing left to claim";
    ASSERT_TRUE(driver->tapNode(*host::childByTags(mailPanel(), {6, 2}))) << "close";
    EXPECT_FALSE(mailPanel()->isVisible());

    ASSERT_TRUE(driver->tapHandler("TTmenumailPageSelector14_02"));
    ASSERT_TRUE(waitFor([this] { return app->state<MailModuleState>().sweeps.empty(); })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(requests("deleteMail"), 3) << "one request per finished mail";
    EXPECT_EQ(lastBody("deleteMail"), "c=Message&m=deleteMail&params={mailIdList:'104'}&k=***");
    EXPECT_EQ(mailIds(), (std::vector<long long>{101})) << "the unread message stays";

    // Rankings: the level board's second page, then the power board's rival.
    ASSERT_TRUE(driver->tapHandler("TTmenumailPageSelector14_01"));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); })) << dump();
    ASSERT_TRUE(quiet());
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_06")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("RankScene"); })) << dump();
    ASSERT_TRUE(quiet());
    backend->advance(0.5);
    EXPECT_EQ(infoTables(*app).rank.rankInfo.size(), 120u);
    ASSERT_TRUE(driver->tapHandler("TT_Menu_NextPage"));
    EXPECT_EQ(rankTable(*app).pageNum, 2);
    ASSERT_TRUE(driver->tapHandler("TT_Battle_Rank"));
    ASSERT_TRUE(waitFor([this] { return requests("getInfo") >= 2 && app->http().pending() == 0; })) << dump();
    EXPECT_EQ(lastBody("getInfo"), "c=Rank&m=getInfo&params={index:2}&k=***");
    EXPECT_EQ(infoTables(*app).rank.rankInfo.size(), 73u);
    EXPECT_EQ(rankTable(*app).pageNum, 1) << "a new board starts on its first page";
    backend->advance(0.5);
    ASSERT_TRUE(tapListRow(rankTable(*app).list, 2)) << "the third row";
    ASSERT_TRUE(waitFor([this] { return requests("getTargetInfo") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("getTargetInfo"), "c=Rank&m=getTargetInfo&params={targetId:'20003',npcFlag:1,index:2}&k=***");
    auto popup = rankTable(*app).popUp.lock();
    ASSERT_TRUE(popup) << dump();
    backend->frames(2);
    openRivalCard(*app, 1);
    EXPECT_FALSE(rankTable(*app).needCon) << "the trip to the card detail keeps the board";
}

TEST_F(InfoLoopback, AtGuideStepNineTheHoleLetsTheClaimThroughAndTheStepBecomesTen)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    app->state<app::Win01bData>().playerInfo->guideStep = 9;
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_16")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("renwuScene"); })) << dump();
    ASSERT_TRUE(quiet());
    backend->advance(0.5);
    auto scene = app->state<app::SceneTable>().scene("renwuScene");
    ASSERT_TRUE(scene->getChildByTag(88)) << "step YDfour_1's mask" << dump();
    // The tap goes through the mask's hole onto the first row's claim button.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector23_02"));
    ASSERT_TRUE(waitFor([this] { return requests("updateGuideStep") >= 1 && app->http().pending() == 0; })) << dump();
    EXPECT_EQ(lastBody("getGrowBonus"), "c=Task&m=getGrowBonus&params={code:'1'}&k=***");
    EXPECT_EQ(lastBody("updateGuideStep"), "c=Player&m=updateGuideStep&params={step:10}&k=***");
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->guideStep, 10);
    EXPECT_TRUE(popAwardOk()) << "the step is 10 before the reward pop-up closes";
    EXPECT_TRUE(ui::runningScene(*app)->getChildByTag(88)) << "YDfour_1.05 points at the pop-up's confirm";
}

TEST_F(InfoLoopback, TheDevServerRefusesWhatTheScreensRefuse)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_11")) << "the side menu opens";
    backend->advance(0.5);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_17")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("mailScene"); })) << dump();
    ASSERT_TRUE(quiet());
    // Asked anyway, an unclaimed gift's delete and a message's claim are refused, and the list stays.
    app::send(*app, DeleteMail{.id = 102});
    ASSERT_TRUE(quiet());
    app::send(*app, GetMailGift{.id = 101});
    ASSERT_TRUE(quiet());
    EXPECT_EQ(mailIds(), (std::vector<long long>{101, 102, 103, 104}));
    // A claim of an open task is refused.
    app->modules().exec("gui23");
    app::send(*app, GetGrowBonus{.taskCode = 2001});
    ASSERT_TRUE(quiet());
    EXPECT_TRUE(app->state<Gui23Table>().taskList.empty()) << "no success handler ran";
    // The tower board is empty: the tip, and the level board's list stays.
    ASSERT_TRUE(driver->tapHandler("TTmenumailPageSelector14_01"));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); })) << dump();
    ASSERT_TRUE(quiet());
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_06")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("RankScene"); })) << dump();
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(driver->tapHandler("TT_Tower_Rank"));
    ASSERT_TRUE(waitFor([this] { return requests("getInfo") >= 2 && app->http().pending() == 0; })) << dump();
    EXPECT_EQ(rankTable(*app).listBoard, 1);
    EXPECT_EQ(rankTable(*app).pageIndex, 3) << "the tabs mark the board asked for";
    EXPECT_EQ(infoTables(*app).rank.rankInfo.size(), 120u);
}

} // namespace
} // namespace social
