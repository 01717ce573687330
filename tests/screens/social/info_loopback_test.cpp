// The task, mail and ranking screens against the dev server, from home: a growth task claimed, a
// mail read and its gift claimed, the finished mails swept, the level board paged and the power
// board's rival line-up opened. Every body is the one the dev server received.

#include <algorithm>

#include <gtest/gtest.h>

#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "data/win01b_data.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/table_view.h"
#include "screens/home/home_state.h"
#include "screens/login/login_test_support.h"
#include "screens/social/earlier_draw.h"
#include "screens/social/info_tables.h"
#include "screens/social/mail_screen.h"
#include "screens/social/rank_screen.h"
#include "screens/social/task_screen.h"
#include "ui/icon_tips.h"
#include "ui/shared_bars.h"
#include "ui/ui_services.h"

namespace social {
namespace {

// The screens run against the in-process app and the dev server, so a step can be checked from
// both ends: the state the app holds and the bodies the server logged. The lookups go through weak
// pointers and give null, 0 or false once a screen has gone, so a failed step shows as a failed
// check.
struct InfoLoopback : logintest::LoginLoopbackTest {
    // Waits until no request is outstanding. That is also true when nothing has been sent yet, so
    // steps that must send something first wait for the request to be counted and call this after
    // it, to have the reply in as well.
    bool quiet()
    {
        return waitFor([this] { return app->http().pending() == 0; });
    }
    // Gives the codes in the order the list holds them, so the checks cover the sorting too. A
    // record without a code shows as 0.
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
    // The pointer is borrowed from the layer and is null without a visit or a live layer. Callers
    // check it before they use it, and fetch it again after steps that could take the screen down.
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
        // Walked from the last child back, so when two children match the tag path, the one added
        // later wins, which is the pop-up on top.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (auto* ok = host::childByTags(it->get(), {1, 22, 1})) {
                return ok;
            }
        }
        return nullptr;
    }
    // The bodies the dev server received for one controller's method, in order.
    std::vector<std::string> bodiesOf(const std::string& c, const std::string& m) const
    {
        // Controller and method must both match. Checks that compare the whole returned list also
        // fail on a request too many, which a look at the last body would miss.
        std::vector<std::string> out;
        for (const auto& e : server.logEntries()) {
            if (e.c == c && e.m == m) {
                out.push_back(e.body);
            }
        }
        return out;
    }
    // A list that has gone, or a node that is no table view, counts as 0 rows too, so a result of
    // 0 alone does not prove an empty list.
    std::size_t listRows(const host::WeakNodePtr& list)
    {
        auto view = std::dynamic_pointer_cast<host::TableView>(list.lock());
        return view ? view->numberOfCells() : 0;
    }
    // The index counts from 0: index 1 in the list 101, 102, 103, 104 taps mail 102. False means
    // that the list, the cell or the tap failed.
    bool tapListRow(const host::WeakNodePtr& list, std::size_t index)
    {
        auto view = std::dynamic_pointer_cast<host::TableView>(list.lock());
        auto cell = view ? view->cellAtIndex(index) : nullptr;
        return cell && driver->tapNode(*cell);
    }
};

// One long trip whose parts lean on each other: the gift claimed in the mail part is what lets the
// sweep take mail 102, and each part goes back to home before the next begins, as the next
// screen's button is there.
TEST_F(InfoLoopback, FromHomeATaskIsClaimedMailsReadClaimedAndSweptAndARivalOpened)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();

    // Tasks: the done chain task first, then the open ones by code.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_16")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("renwuScene"); })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(bodiesOf("Task", "getGrowInfo"), (std::vector<std::string>{"c=Task&m=getGrowInfo&params={}&k=***"}));
    backend->advance(0.5);
    EXPECT_EQ(shownTasks(), (std::vector<long long>{1, 2001, 2002}));
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector23_02")) << dump();
    // The count goes up first and the reply comes later. Both waits are needed, because the next
    // checks read the body sent and also the list as the reply left it.
    ASSERT_TRUE(waitFor([this] { return requests("getGrowBonus") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("getGrowBonus"), "c=Task&m=getGrowBonus&params={code:'1'}&k=***");
    EXPECT_EQ(shownTasks(), (std::vector<long long>{2, 2001, 2002})) << "the chain hands on to its next task";
    backend->advance(0.5);
    auto* ok = popAwardOk();
    ASSERT_TRUE(ok) << "the reward pop-up shows";
    ASSERT_TRUE(driver->tapNode(*ok));
    backend->frames(3);
    // The daily tab asks for its list once a visit, however often it is shown.
    for (const char* tab :
         {"TTmenuhomepageSelector23_03", "TTmenuhomepageSelector23_04", "TTmenuhomepageSelector23_03"}) {
        ASSERT_TRUE(driver->tapHandler(tab)) << tab << dump();
        ASSERT_TRUE(quiet());
        backend->advance(1.0);
    }
    EXPECT_EQ(bodiesOf("Task", "getDailyInfo"), (std::vector<std::string>{"c=Task&m=getDailyInfo&params={}&k=***"}));
    // The last of the three taps showed the daily tab, so its index, 2, is the one left. The tab
    // was shown twice in the loop, yet the check above found a single request.
    EXPECT_EQ(app->state<Gui23Table>().taskIndex, 2);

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
    EXPECT_EQ(bodiesOf("Message", "getMailInfo"),
              (std::vector<std::string>{"c=Message&m=getMailInfo&params={}&k=***"}));
    backend->advance(0.5);
    EXPECT_EQ(mailIds(), (std::vector<long long>{101, 102, 103, 104}));
    auto* visit = mailVisit(*app);
    ASSERT_TRUE(visit);
    // Index 1 is mail 102, the second of the four ids just checked. It is unread, so opening it
    // sends readMail and the panel waits for the reply.
    ASSERT_TRUE(tapListRow(visit->list, 1)) << "the unread gift";
    ASSERT_TRUE(waitFor([this] { return requests("readMail") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("readMail"), "c=Message&m=readMail&params={mailIdList:'102'}&k=***");
    ASSERT_TRUE(mailPanel() && mailPanel()->isVisible()) << "the panel opens on the reply";
    // The panel refuses to delete a gift not yet claimed: its tip, no request, the panel stays.
    auto* remove = host::childByTags(mailPanel(), {6, 1});
    ASSERT_TRUE(remove);
    ASSERT_TRUE(driver->tapNode(*remove));
    backend->frames(2);
    EXPECT_TRUE(driver->showsText("请先领取附件再删除邮件")) << apptest::joinLines(driver->visibleTexts());
    EXPECT_EQ(requests("deleteMail"), 0);
    EXPECT_TRUE(mailPanel()->isVisible());
    backend->advance(3); // the tip has gone
    // The button is looked up once and read again after the reply, so the check that it is
    // disabled counts on the panel updating this node in place and not building a new one.
    auto* claim = host::childByTags(mailPanel(), {2, 80, 3});
    ASSERT_TRUE(claim);
    ASSERT_TRUE(driver->tapNode(*claim));
    ASSERT_TRUE(waitFor([this] { return requests("getMailGift") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("getMailGift"), "c=Message&m=getMailGift&params={mailId:102}&k=***");
    ASSERT_TRUE(infoTables(*app).mail_islooking_info);
    // State 2 is a claimed gift. It is the state that lets the sweep below take this mail, so the
    // claim has to come before the sweep.
    EXPECT_EQ(infoTables(*app).mail_islooking_info->mailState, 2);
    EXPECT_FALSE(dynamic_cast<host::MenuItem*>(claim)->isEnabled()) << "nothing left to claim";
    ASSERT_TRUE(driver->tapNode(*host::childByTags(mailPanel(), {6, 2}))) << "close";
    EXPECT_FALSE(mailPanel()->isVisible());

    ASSERT_TRUE(driver->tapHandler("TTmenumailPageSelector14_02"));
    // The wait is on the sweep's own queue and not just on idle HTTP: the deletes go one after
    // another, so one finished request does not mean that the sweep is over.
    ASSERT_TRUE(waitFor([this] { return app->state<MailModuleState>().sweeps.empty(); })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(bodiesOf("Message", "deleteMail"),
              (std::vector<std::string>{"c=Message&m=deleteMail&params={mailIdList:'102'}&k=***",
                                        "c=Message&m=deleteMail&params={mailIdList:'103'}&k=***",
                                        "c=Message&m=deleteMail&params={mailIdList:'104'}&k=***"}))
        << "one request per finished mail, one at a time";
    EXPECT_EQ(mailIds(), (std::vector<long long>{101})) << "the unread message stays";

    // Rankings: the level board's second page, then the power board's rival.
    ASSERT_TRUE(driver->tapHandler("TTmenumailPageSelector14_01"));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); })) << dump();
    ASSERT_TRUE(quiet());
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_06")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("RankScene"); })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(bodiesOf("Rank", "getInfo"), (std::vector<std::string>{"c=Rank&m=getInfo&params={index:1}&k=***"}));
    backend->advance(0.5);
    // The table keeps the whole reply of 120 entries, though the two pages of 50 show no more than
    // the first 100 of them.
    EXPECT_EQ(infoTables(*app).rank.rankInfo.size(), 120u);
    ASSERT_TRUE(driver->tapHandler("TT_Menu_NextPage"));
    // Paging works on the entries already held. The next getInfo the server logs is the one for
    // the power board, with index 2.
    EXPECT_EQ(rankTable(*app).pageNum, 2);
    ASSERT_TRUE(driver->tapHandler("TT_Battle_Rank"));
    ASSERT_TRUE(waitFor([this] { return bodiesOf("Rank", "getInfo").size() == 2 && app->http().pending() == 0; }))
        << dump();
    EXPECT_EQ(bodiesOf("Rank", "getInfo").back(), "c=Rank&m=getInfo&params={index:2}&k=***");
    EXPECT_EQ(infoTables(*app).rank.rankInfo.size(), 73u);
    EXPECT_EQ(rankTable(*app).pageNum, 1) << "a new board starts on its first page";
    ASSERT_TRUE(rankTable(*app).list.lock());
    // The touch switch is off straight after the new list is built and on again half a second
    // later, so a row tapped before the advance below would not respond.
    EXPECT_FALSE(rankTable(*app).list.lock()->isTouchEnabled()) << "no touches while the list slides in";
    backend->advance(0.5);
    EXPECT_TRUE(rankTable(*app).list.lock()->isTouchEnabled());
    EXPECT_EQ(listRows(rankTable(*app).list), 50u);
    // The power board's second page holds its last 23 entries; back on the first for the rival.
    ASSERT_TRUE(driver->tapHandler("TT_Menu_NextPage"));
    EXPECT_EQ(rankTable(*app).pageNum, 2);
    // 73 entries less the 50 of the first page leave 23 rows. A further tap on next must leave the
    // page at 2, and the last-page handler goes back to 1.
    EXPECT_EQ(listRows(rankTable(*app).list), 23u);
    ASSERT_TRUE(driver->tapHandler("TT_Menu_NextPage"));
    EXPECT_EQ(rankTable(*app).pageNum, 2) << "no third page";
    ASSERT_TRUE(driver->tapHandler("TT_Menu_LastPage"));
    EXPECT_EQ(rankTable(*app).pageNum, 1);
    EXPECT_EQ(listRows(rankTable(*app).list), 50u);
    // Index 2 is the third row of page 1, whose entry has the id 20003 seen in the request. The
    // index:2 in that body is the board, not the row.
    ASSERT_TRUE(tapListRow(rankTable(*app).list, 2)) << "the third row";
    ASSERT_TRUE(waitFor([this] { return requests("getTargetInfo") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("getTargetInfo"), "c=Rank&m=getTargetInfo&params={targetId:'20003',npcFlag:1,index:2}&k=***");
    // The pop-up is held by a shared pointer until the end of the test. The comparison after the
    // way back then surely means the same object, as a new node cannot take over the address of
    // one still alive.
    auto popup = rankTable(*app).popUp.lock();
    ASSERT_TRUE(popup) << dump();
    backend->frames(2);
    // The rival's first card: its tap target opens the card detail, pushed over the board.
    auto slot = app::layoutMember<host::Node>(*app, *popup, kRivalSlots[0]);
    ASSERT_TRUE(slot && slot->isVisible()) << dump();
    auto* target = host::childByTags(slot.get(), {2, 10086, 1});
    ASSERT_TRUE(target) << "the card's tap target";
    ASSERT_TRUE(driver->tapNode(*target));
    // The flag is false during the trip to the card detail, so that leaving the board does not
    // clear it, and must be true again after the return. If it stayed false, a later real exit
    // would keep the old board.
    EXPECT_FALSE(rankTable(*app).needCon) << "the trip to the card detail keeps the board";
    // Taken before the detail opens, to compare with the scene that runs after the way back. A
    // board that was built anew would have the right name but be another object.
    auto rankScene = app->state<app::SceneTable>().scene("RankScene");
    ASSERT_TRUE(waitFor([this] { return sceneRunning("liebiaoScene"); })) << dump();
    backend->frames(2);
    EXPECT_TRUE(traced("win08a_init  4004001")) << "the detail of the rival's card";
    EXPECT_EQ(app->state<home::BackModes>().win08aMode, ui::kJustTose) << "the detail landed in its mode";
    // Back: the board, its page and the pop-up are the ones left.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("RankScene"); })) << dump();
    backend->frames(2);
    EXPECT_EQ(app->director().runningScene(), rankScene) << "the same scene, popped back to";
    // pageIndex is the tab and listBoard is the board whose entries the list shows. They can
    // differ for a while after a tab is tapped, so both are checked, along with the page number
    // within the board.
    EXPECT_EQ(rankTable(*app).pageIndex, 2);
    EXPECT_EQ(rankTable(*app).listBoard, 2);
    EXPECT_EQ(rankTable(*app).pageNum, 1);
    EXPECT_EQ(infoTables(*app).rank.rankInfo.size(), 73u);
    EXPECT_EQ(listRows(rankTable(*app).list), 50u);
    EXPECT_EQ(rankTable(*app).popUp.lock(), popup) << "the pop-up stays";
    EXPECT_TRUE(popup->getParent() != nullptr);
    EXPECT_TRUE(rankTable(*app).needCon) << "a later exit clears the board";
    EXPECT_EQ(requests("getTargetInfo"), 1) << "no second target request";
}

TEST_F(InfoLoopback, AtGuideStepNineTheHoleLetsTheClaimThroughAndTheStepBecomesTen)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    // The step is set on the client's own record, before the task screen opens, because the mask
    // is expected as soon as that screen stands.
    app->state<app::Win01bData>().playerInfo->guideStep = 9;
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_16")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("renwuScene"); })) << dump();
    ASSERT_TRUE(quiet());
    backend->advance(0.5);
    auto scene = app->state<app::SceneTable>().scene("renwuScene");
    ASSERT_TRUE(scene->getChildByTag(88)) << "step YDfour_1's mask" << dump();
    // The tap goes through the mask's hole onto the first row's claim button.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector23_02"));
    // One tap leads to two requests, the claim and the step's update. Waiting for the claim alone
    // could end before the update was sent.
    ASSERT_TRUE(waitFor([this] { return requests("updateGuideStep") >= 1 && app->http().pending() == 0; })) << dump();
    EXPECT_EQ(lastBody("getGrowBonus"), "c=Task&m=getGrowBonus&params={code:'1'}&k=***");
    // The body carries the step reached, 10, not the step 9 that was just done, and the local
    // record must hold the same number.
    EXPECT_EQ(lastBody("updateGuideStep"), "c=Player&m=updateGuideStep&params={step:10}&k=***");
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->guideStep, 10);
    EXPECT_TRUE(popAwardOk()) << "the step is 10 before the reward pop-up closes";
    EXPECT_TRUE(ui::runningScene(*app)->getChildByTag(88)) << "YDfour_1.05 points at the pop-up's confirm";
}

// The requests go out through app::send, past the checks the screens make first, so it is the
// server's own refusal that is seen here. The state must then stay as it was.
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
    // The four mails are there in their first order. This includes 102, which the sweep of the
    // first test deleted, so the tests do not share their mail data.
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
    // Two requests are expected: the level board's on opening and the tower board's on the tap.
    // The tab moves first and has to move back when the reply turns out to be empty.
    ASSERT_TRUE(waitFor([this] { return requests("getInfo") >= 2 && app->http().pending() == 0; })) << dump();
    EXPECT_EQ(rankTable(*app).listBoard, 1);
    EXPECT_EQ(rankTable(*app).pageIndex, 1) << "the tabs go back to the board the list shows";
    EXPECT_EQ(infoTables(*app).rank.rankInfo.size(), 120u);
}

TEST_F(InfoLoopback, TheEarlierDrawKeepsTheDrawnCardsAndBuildsItsPanelOnce)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    app->modules().exec("gui22");
    // No screen of the slot is built, so the router drops its replies: the draw reply goes to the
    // module's handler 1 directly.
    const auto* decoder = app->state<app::SceneFuc>().get(EarlierDraw::code);
    ASSERT_TRUE(decoder);
    const nlohmann::json reply = {{"cardDrawInfo", {{{"type", 1}, {"commitTime", 0}}}},
                                  {"cardDrawResultInfo", {4004001}}};
    app::IncomingReply in;
    in.code = 13001;
    // The body is a pointer to the local JSON value, not a copy made here, so the value has to
    // live until the delivery has been called.
    in.body = &reply;
    // Handling a reply takes two steps, as the router would do it: the decoder checks the body and
    // gives back a delivery, and the delivery's call then runs the handler on the tables.
    auto delivery = (*decoder)(in);
    ASSERT_TRUE(delivery.ok()) << delivery.error();
    ASSERT_TRUE(delivery.value().call);
    delivery.value().call();
    EXPECT_EQ(infoTables(*app).cardDrawResultInfo, std::vector<long long>{4004001});
    const auto& records = app->state<ui::SharedBarsState>().cardDrawInfo;
    ASSERT_TRUE(records);
    EXPECT_EQ(records->size(), 1u);

    auto scene = app->director().runningScene();
    ASSERT_TRUE(scene);
    buildSelectPanel(*app);
    auto panel = scene->getChildByTag(kSelectPanelTag);
    ASSERT_TRUE(panel);
    panel->removeFromParent(true);
    // The first panel has been taken off the scene, yet the second call builds none. What stops it
    // is therefore something remembered apart from the node, not a look for a panel already there.
    buildSelectPanel(*app);
    EXPECT_FALSE(scene->getChildByTag(kSelectPanelTag)) << "the panel is built once";
}

TEST_F(InfoLoopback, TheOlderMailDetailGivesAllFiveLinesToTheItemsWithoutACard)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    app->modules().exec("gui2501");
    MailRecord mail;
    mail.id = 900;
    mail.mailType = 2;
    mail.mailState = 1;
    mail.itemCode = 30; // an item of type 4
    mail.itemNum = 3;
    // The detail screen takes its mail from this shared slot and gets no arguments, so the slot
    // must be filled before the screen opens. The record names an item and no card, which is the
    // case under test.
    infoTables(*app).mail_islooking_info = mail;
    app::openScreen(*app, "mailDetailScene");
    ASSERT_TRUE(waitFor([this] { return sceneRunning("mailDetailScene"); })) << dump();
    auto scene = app->state<app::SceneTable>().scene("mailDetailScene");
    auto layer = app::rootLayerOf(*scene);
    ASSERT_TRUE(layer);
    // The detail layout is the last child of tag 1 (the scene's own layout has that tag too).
    host::Node* detail = nullptr;
    // The loop does not stop at the first match, so a later child replaces an earlier one. The
    // test for child 2 passes over a tag 1 node that has no detail inside.
    for (const auto& c : layer->getChildren()) {
        if (c->getTag() == 1 && c->getChildByTag(2)) {
            detail = c->getChildByTag(2).get();
        }
    }
    ASSERT_TRUE(detail);
    // A missing label gives a marker text and not a null access, so the failed check shows which
    // tag had no label.
    const auto line = [detail](int tag) {
        auto* label = dynamic_cast<host::LabelTTF*>(detail->getChildByTag(tag).get());
        return label ? label->getString() : std::string("(no label)");
    };
    EXPECT_EQ(line(7), "装备图纸X3") << "the item takes the first line";
    // The five lines have the tags 7 to 11. The item fills 7, and the other four must show the
    // word for none instead of staying blank.
    for (int tag = 8; tag <= 11; ++tag) {
        EXPECT_EQ(line(tag), "无") << tag;
    }
}

TEST_F(InfoLoopback, TheTaskDetailsPageKeepsTheTaskItIsGivenAndTakesTouches)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    app::openScreen(*app, kTaskInfoScene, TaskInfoArguments{.renwuNum = 7});
    ASSERT_TRUE(waitFor([this] { return sceneRunning("taskinfoScene"); })) << dump();
    auto scene = app->state<app::SceneTable>().scene("taskinfoScene");
    ASSERT_TRUE(scene);
    auto layer = app::rootLayerOf(*scene);
    ASSERT_TRUE(layer);
    EXPECT_EQ(app->state<Gui2302Table>().renwuNum, 7);
    EXPECT_TRUE(layer->isTouchEnabled());
    // Opened by its plain key, it has no task.
    app::openScreen(*app, "homeScene");
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); })) << dump();
    ASSERT_TRUE(quiet());
    app::openScreen(*app, "taskinfoScene");
    ASSERT_TRUE(waitFor([this] { return sceneRunning("taskinfoScene"); })) << dump();
    // The visit before had task 7. Reading 0 shows that the number is set anew on opening and is
    // not left over from that visit.
    EXPECT_EQ(app->state<Gui2302Table>().renwuNum, 0);
}

TEST_F(InfoLoopback, TheDailyNewMarkShowsWhileARewardWaitsAndGoesWithTheLastClaimOrOnLeaving)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    // A reference into the app's state, not a copy: what the test writes is what the screen reads,
    // and what the screen clears is seen here at once.
    int& flag = app->state<home::HomeGlobals>().drawRewardOfTaskType;
    // An ASSERT inside a lambda leaves the lambda and not the test, so the test goes on after a
    // failure in it. This is why the visit is asserted again after the first call.
    const auto openTasks = [this] {
        ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_16")) << dump();
        ASSERT_TRUE(waitFor([this] { return sceneRunning("renwuScene"); })) << dump();
        ASSERT_TRUE(quiet());
        backend->advance(0.5);
    };
    const auto dailyFace = [this]() -> host::Node* {
        auto* visit = taskVisit(*app);
        auto layer = visit ? visit->layer.lock() : nullptr;
        return layer ? app::layoutMember<host::Node>(*app, *layer, kDailyTabOff).get() : nullptr;
    };

    // No reward waits: no mark.
    flag = 0;
    openTasks();
    ASSERT_TRUE(taskVisit(*app));
    EXPECT_FALSE(taskVisit(*app)->newMark.lock());

    // A daily reward waits: the mark sits on the daily tab until the last waiting task is claimed.
    app::openScreen(*app, "homeScene");
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); })) << dump();
    ASSERT_TRUE(quiet());
    backend->advance(1.0);
    // Set after home has settled and just before the task screen opens, because leaving that
    // screen clears the flag and home reads its marks again.
    flag = 2;
    openTasks();
    // Holding the mark keeps the node alive after it leaves the tab, so its parent can still be
    // checked for null. It also means that an empty newMark later was reset by the screen and did
    // not merely expire.
    auto mark = taskVisit(*app)->newMark.lock();
    ASSERT_TRUE(mark) << dump();
    EXPECT_EQ(mark->getParent(), dailyFace());
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector23_03")) << dump();
    ASSERT_TRUE(quiet());
    backend->advance(1.0);
    EXPECT_TRUE(taskVisit(*app)->newMark.lock()) << "showing the daily list keeps it";
    // The same button handler serves both lists. With the daily list shown it sends getDailyBonus,
    // where the growth list sent getGrowBonus.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector23_02")) << dump();
    ASSERT_TRUE(waitFor([this] { return requests("getDailyBonus") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("getDailyBonus"), "c=Task&m=getDailyBonus&params={code:'1001'}&k=***");
    EXPECT_FALSE(taskVisit(*app)->newMark.lock()) << "no daily task waits any more";
    EXPECT_EQ(mark->getParent(), nullptr);
    EXPECT_EQ(flag, 0);

    // Leaving the screen clears the flag.
    flag = 2;
    app::openScreen(*app, "homeScene");
    int left = -1; // the flag when the screen has gone, before home reads its marks again
    // The flag is sampled at the first poll that no longer finds the task scene running. Read
    // after the wait, it could already hold what home wrote. The start value -1 tells a sample
    // never taken from a cleared flag.
    ASSERT_TRUE(waitFor([this, &left, &flag] {
        if (sceneRunning("renwuScene")) {
            return false;
        }
        left = flag;
        return true;
    })) << dump();
    EXPECT_EQ(left, 0);
}

TEST_F(InfoLoopback, ClaimingAClaimedGiftThatStillListsItsGoldShowsNothingToClaimAndSendsNothing)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_11")) << "the side menu opens";
    backend->advance(0.5);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_17")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("mailScene"); })) << dump();
    ASSERT_TRUE(quiet());
    backend->advance(0.5);
    auto* visit = mailVisit(*app);
    ASSERT_TRUE(visit);
    ASSERT_TRUE(tapListRow(visit->list, 3)) << "the claimed gift, 104";
    // No request goes out for a mail already read, so there is no reply to wait for and a few
    // frames are enough for the panel.
    backend->frames(2);
    EXPECT_EQ(requests("readMail"), 0) << "a read mail opens without a request";
    ASSERT_TRUE(mailPanel() && mailPanel()->isVisible()) << dump();
    ASSERT_TRUE(infoTables(*app).mail_islooking_info);
    EXPECT_EQ(infoTables(*app).mail_islooking_info->id, 104);
    auto* claim = dynamic_cast<host::MenuItem*>(host::childByTags(mailPanel(), {2, 80, 3}));
    ASSERT_TRUE(claim);
    EXPECT_TRUE(claim->isEnabled()) << "its record still lists gold";
    // The panel can already show the same word as the tip in its empty lines, so finding the text
    // proves nothing. Counting it before and after the tap does: the tip adds exactly one.
    const auto nones = [this] {
        const auto texts = driver->visibleTexts();
        return std::count(texts.begin(), texts.end(), std::string("无"));
    };
    const auto before = nones();
    ASSERT_TRUE(driver->tapNode(*claim));
    backend->frames(2);
    EXPECT_EQ(nones(), before + 1) << "the tip: nothing to claim\n" << apptest::joinLines(driver->visibleTexts());
    EXPECT_EQ(requests("getMailGift"), 0);
    EXPECT_TRUE(mailPanel()->isVisible());
}

} // namespace
} // namespace social
