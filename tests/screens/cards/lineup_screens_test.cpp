// The line-up screens on the seeded player against the dev server: the hub's late prompts, the
// formation's return scene through a change, the picker's refusals, its compare panel's cancel and
// a repeated confirm, the tutorial's change that goes home, and the card detail opened from a
// position and from a picker's row, whose back rebuilds its opener once.

#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "app/scene_fuc.h"
#include "data/translate.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "screens/cards/card_detail.h"
#include "screens/cards/fate_screen.h"
#include "screens/cards/formation.h"
#include "screens/cards/lineup_picker.h"
#include "screens/cards/page_view.h"
#include "screens/cards/partner_hub.h"
#include "screens/home/home_entries.h"
#include "screens/home/home_state.h"
#include "screens/login/login_test_support.h"
#include "ui/link_screens.h"
#include "ui/links.h"
#include "ui/shared_bars.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace cards {
namespace {

// Each test starts from a settled home scene, opens screens through the app's own entry points,
// taps real nodes and then reads the screens' shared state, the director's scene stack and the dev
// server's request log. The helpers build on each other: openPicker brings up a formation and then
// the picker over it, rowOf and cellOf find a candidate there, and panelOpen tells whether the
// compare panel shows. Time moves through the backend, so a test has to wait for a scene and then
// advance the clock before its next tap counts. Row numbers passed to the screens are one-based,
// table indexes zero-based.
struct LineupScreens : logintest::LoginLoopbackTest {
    void SetUp() override
    {
        LoginLoopbackTest::SetUp();
        startAtHome();
        // Replies to the requests home has sent must be in before a test begins, or one could land
        // midway and overwrite state the test has set.
        ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
        backend->advance(1.0);
    }
    void openPicker(PickerArguments args)
    {
        // The formation beneath opens on the line-up the picker is for: rank "b" gives 'b' - 'a' +
        // 1 = page 2, and an empty rank falls back to page 1.
        const int page = args.rank.empty() ? 1 : args.rank[0] - 'a' + 1;
        app::openScreen(*app, ui::kBuzhenScene, {.model = "homeScene", .lineup = page});
        ASSERT_TRUE(waitFor([this] { return sceneRunning("buzhenScene"); })) << dump();
        app::openScreen(*app, kSureScene, std::move(args));
        ASSERT_TRUE(waitFor([this] { return sceneRunning("sureScene"); })) << dump();
        backend->advance(1.0);
    }
    // Gives the one-based row of a held card in the picker's current order, or 0 when the card is
    // not listed. The number holds only until the list is sorted again or refilled, so it is
    // looked up right before use.
    std::size_t rowOf(long long uid)
    {
        const auto& all = app->state<Gui1201Data>().allCards;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].UID == uid) {
                return i + 1;
            }
        }
        return 0;
    }
    // The candidate's row of the list, scrolled into view.
    host::NodePtr cellOf(long long uid)
    {
        const std::size_t row = rowOf(uid);
        auto list = app->state<Gui1201Table>().lvCards.lock();
        if (row == 0 || !list) {
            return nullptr;
        }
        // The offset is the negated lower edge of the cell, which brings that row to the bottom of
        // the view. The frame that follows lets the table lay out its cells for the new offset
        // before the cell is fetched.
        list->setContentOffset({0, -list->cellRect(row - 1).minY()});
        backend->frames(1);
        return list->cellAtIndex(row - 1);
    }
    host::NodePtr runningRoot() { return app::rootLayerOf(*app->director().runningScene()); }
    // Counts direct children only, and a null parent counts as 0. A lookup by tag would be content
    // with one match and could not tell a rebuilt list from a rebuilt list with the old one still
    // beside it.
    static int childrenTagged(const host::Node* parent, int tag)
    {
        int n = 0;
        for (const auto& child : parent != nullptr ? parent->getChildren() : std::vector<host::NodePtr>{}) {
            n += child->getTag() == tag ? 1 : 0;
        }
        return n;
    }
    // Both shared bars sit in their areas of the running screen's root layer.
    bool barsAttached()
    {
        const auto& bars = app->state<ui::SharedBarsState>();
        auto root = runningRoot();
        // Parents are compared by identity with the areas of the running root, so a bar that still
        // hangs in the scene just left does not count as attached.
        return bars.TopTipsCCB && bars.DownMenuCCB &&
               bars.TopTipsCCB->getParent() == root->getChildByTag(ui::kTopAreaTag).get() &&
               bars.DownMenuCCB->getParent() == root->getChildByTag(ui::kBottomAreaTag).get();
    }
    // Leaves the current screen by the shared bars' back button and waits for the named scene.
    // Which scene comes next is the app's decision, so the argument is an expectation and not a
    // destination.
    void back(const char* to)
    {
        backend->advance(1.0); // the switch's touch lock
        ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13")) << "the bars' back button";
        ASSERT_TRUE(waitFor([this, to] { return sceneRunning(to); })) << to << dump();
        backend->advance(0.5);
    }
    bool panelOpen()
    {
        // The weak pointer makes this false in two cases: the picker's card panel exists without a
        // compare panel, or the card panel itself is gone with its scene.
        auto cards = app->state<Gui1201Table>().pnlCards.lock();
        return cards && cards->getChildByTag(kComparePanelTag);
    }
};

TEST_F(LineupScreens, APromptReplyAfterTheHubWasLeftIsKeptButRebuildsNothing)
{
    app::openScreen(*app, "wujianScene");
    ASSERT_TRUE(waitFor([this] { return sceneRunning("wujianScene"); })) << dump();
    backend->advance(0.5);
    // Shows that the list was alive on the hub; without this the expiry checked after the switch
    // would also hold if the list had never been built.
    ASSERT_FALSE(app->state<Gui11Table>().list.expired());
    app::openScreen(*app, "homeScene");
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); })) << dump();
    EXPECT_TRUE(app->state<Gui11Table>().list.expired()) << "the hub let go of its list on exit";
    HubPromptReply late;
    late.playerPromptInfo = data::PromptFlags::of({{"4", 1}});
    // Handing the reply to its handler directly fixes its timing: home is already running and the
    // hub's list has expired, so the handler has to cope without it.
    onHubPrompts(*app, late);
    EXPECT_EQ(app->state<home::HomeData>().playerPromptInfo, late.playerPromptInfo) << "replaced whole";
}

TEST_F(LineupScreens, AChangeReopensTheFormationWithItsReturnScene)
{
    openPicker({.occupied = false, .position = 3, .rank = "b", .model = "homeScene"});
    const std::size_t row = rowOf(10);
    ASSERT_GT(row, 0u);
    // Opens the compare panel for the row directly, so this test does not depend on the row tap's
    // own checks.
    showgui1203(*app, row);
    ASSERT_TRUE(panelOpen());
    // Nothing is awaited between the two taps, which keeps the first request in flight when the
    // second comes. Exactly one "hsing" in the log then shows that the repeat was dropped.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector126_08"));
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector126_08")) << "a second tap while the first is pending";
    ASSERT_TRUE(waitFor([this] { return sceneRunning("buzhenScene"); })) << dump();
    EXPECT_EQ(requests("hsing"), 1) << "the pending request drops the repeat";
    EXPECT_EQ(home::formationReturn(*app), "homeScene");
    EXPECT_EQ(app->state<Gui12Table>().model, "homeScene");
    backend->advance(0.5);
    EXPECT_EQ(app->state<Gui12Data>().rank, "b") << "the current line-up";
    // Position 3 of the line-up is index 2 of the array.
    EXPECT_EQ(app->state<Gui12Data>().UID[2], 10);
}

TEST_F(LineupScreens, TheRowTapRefusesCardsOfThisLineupAndItsFamilies)
{
    openPicker({.occupied = true, .position = 2, .rank = "a"});
    struct Case {
        long long uid;
        const char* tip; // nothing: the compare panel opens
    };
    // Card 9 has to stay last: its panel is left open for the cancel below, while the cases before
    // it expect no panel at all.
    for (const Case c :
         {Case{2, "该伙伴已在阵容中"}, Case{1, "该伙伴已在阵容中"}, Case{12, "阵容中已有同名伙伴"}, Case{9, nullptr}}) {
        auto cell = cellOf(c.uid);
        ASSERT_TRUE(cell) << c.uid;
        lines.clear();
        ASSERT_TRUE(driver->tapNode(*cell)) << c.uid;
        backend->frames(1);
        if (c.tip) {
            EXPECT_TRUE(driver->showsText(c.tip)) << c.uid;
            EXPECT_FALSE(panelOpen()) << c.uid;
        } else {
            EXPECT_TRUE(panelOpen()) << c.uid;
        }
        backend->advance(1.5); // the tip goes
    }
    // Cancel closes the panel and the occupant's.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector126_09"));
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(requests("hsing"), 0);
}

TEST_F(LineupScreens, AtTutorialStepThreeTheChangeAdvancesTheStepAndGoesHome)
{
    openPicker({.occupied = false, .position = 3, .rank = "b"});
    // Set only once the picker is up, so home and the formation were opened at the seeded step and
    // only the change itself sees step 3.
    ui::store(*app).playerInfo->guideStep = 3;
    showgui1203(*app, rowOf(10));
    backend->advance(0.5);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector126_08"));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene") && requests("updateGuideStep") == 1; })) << dump();
    std::string first;
    // Keeps the first "updateGuideStep" body and passes over later ones, since home's guide may
    // send its own. The change made at step 3 must ask for 3 + 1 = 4.
    for (const auto& e : server.logEntries()) {
        first = first.empty() && e.m == "updateGuideStep" ? e.body : first;
    }
    EXPECT_NE(first.find("params={step:4}"), std::string::npos) << first;
    EXPECT_GE(ui::store(*app).guideStep().value_or(0), 4); // home's own guide goes on from there
}

TEST_F(LineupScreens, ARefusedTutorialChangeOpensHomeOnceThoughTheStepReplyFollows)
{
    openPicker({.occupied = false, .position = 3, .rank = "b"});
    ui::store(*app).playerInfo->guideStep = 3;
    auto& fuc = app->state<app::SceneFuc>();
    // Plays a server reply by hand: finds the decoder registered for the request code, lets it
    // decode the body and runs the call it returns. The body is passed by pointer, and the call
    // runs before deliver returns, so a temporary json argument lives long enough.
    const auto deliver = [&](app::RequestCode code, app::IncomingReply::Kind kind, const nlohmann::json& body) {
        const auto* decoder = fuc.get(code);
        ASSERT_NE(decoder, nullptr);
        const auto delivery = (*decoder)(
            app::IncomingReply{kind, code.code(), &body, kind == app::IncomingReply::Kind::Failure ? 9101 : 0});
        ASSERT_TRUE(delivery.ok());
        ASSERT_TRUE(delivery.value().call);
        delivery.value().call();
    };
    deliver({kPickerSlot, app::kTutorialFailureHandler}, app::IncomingReply::Kind::Failure,
            nlohmann::json{{"errorCode", 9101}, {"errorMsg", "card 1000 is not held"}});
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); })) << dump();
    backend->advance(1.0);
    // Keeps the scene itself and not its name, because a home built again would carry the same
    // name and only a comparison by identity can tell the two apart.
    const auto home = app->director().runningScene();
    deliver(PickerGuideStep::code, app::IncomingReply::Kind::Success,
            nlohmann::json{{"playerMiniInfo", {{"guideStep", 4}}}});
    // Leaves time for a second switch to finish, so that one started by the step reply would show
    // in the check below.
    backend->advance(2.0);
    EXPECT_EQ(app->director().runningScene(), home) << "home built a second time";
}

TEST_F(LineupScreens, APositionsDetailComesBackOntoOneFormationWhoseBackThenLeadsToTheHub)
{
    app::openScreen(*app, ui::kBuzhenScene, {.model = "homeScene"});
    ASSERT_TRUE(waitFor([this] { return sceneRunning("buzhenScene"); })) << dump();
    backend->advance(1.0);
    // nRow counts from 0 while pages, their tags and pageLetter count from 1.
    const int page = app->state<Gui12Data>().nRow + 1;
    const auto uid = app->state<Gui12Data>().UID[1];
    ASSERT_TRUE(uid) << "position 2 of the current line-up is held";
    auto pages = app->state<Gui12Table>().lvcards.lock();
    ASSERT_TRUE(pages);
    auto cell = pages->cellAtIndex(static_cast<std::size_t>(page - 1));
    ASSERT_TRUE(cell);
    // The tags lead from the page's cell to one button: 10 + page is the page's node (11 for page
    // 1), then come the faces, position 2, its details menu and the item tagged with the position
    // again.
    auto* details = host::childByTags(cell.get(), {10 + page, kFacesTag, 2, kFaceDetailsMenu, 2});
    ASSERT_TRUE(details);
    ASSERT_TRUE(driver->tapNode(*details));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("liebiaoScene"); })) << dump();
    EXPECT_EQ(app->state<Win08aData>().mode, showdeatil);
    EXPECT_EQ(app->state<Win08aData>().uid, *uid);
    EXPECT_EQ(app->director().sceneStackSize(), 2u) << "pushed over the formation";
    // Drops the test's own strong reference, which would otherwise keep the old page view alive
    // after the formation has removed it.
    pages.reset();

    back("buzhenScene");
    EXPECT_EQ(app->director().sceneStackSize(), 1u);
    auto* holder = host::childByTags(runningRoot().get(), {2, 0});
    EXPECT_EQ(childrenTagged(holder, kPagesTag), 1) << "the old pages went before the new ones";
    ASSERT_TRUE(app->state<Gui12Table>().lvcards.lock());
    EXPECT_EQ(app->state<Gui12Table>().lvcards.lock()->getParent(), holder);
    EXPECT_TRUE(barsAttached());
    EXPECT_EQ(app->state<Gui12Data>().rank, pageLetter(page)) << "on the current line-up again";
    EXPECT_FALSE(home::formationReturn(*app)) << "no return scene after the detail";

    // The formation was opened with home as its return scene, yet after the detail its back button
    // leads to the hub.
    back("wujianScene");
}

TEST_F(LineupScreens, ARowsDetailComesBackOntoOnePickerThatHasNoReturnScene)
{
    openPicker({.occupied = true, .position = 2, .rank = "a", .model = "homeScene"});
    const std::size_t row = rowOf(9);
    auto cell = cellOf(9);
    ASSERT_TRUE(cell);
    // The button carries its one-based row as its tag, hence the last step of the path. The cast
    // to a menu item is needed for the isEnabled check.
    auto* details =
        dynamic_cast<host::MenuItem*>(host::childByTags(cell.get(), {2, kPickRowDetails, 1, static_cast<int>(row)}));
    ASSERT_TRUE(details);
    ASSERT_TRUE(driver->tapNode(*details));
    EXPECT_FALSE(details->isEnabled()) << "the row's buttons go still";
    // The result is ignored on purpose, since a disabled button need not take the tap. What counts
    // is the stack size below: a second detail would make it 3.
    driver->tapNode(*details); // a second tap before the detail shows
    ASSERT_TRUE(waitFor([this] { return sceneRunning("liebiaoScene"); })) << dump();
    EXPECT_EQ(app->director().sceneStackSize(), 2u) << "one detail pushed over the picker";
    EXPECT_EQ(app->state<Win08aData>().mode, kReplace);
    EXPECT_EQ(app->state<Win08aData>().uid, 9);

    back("sureScene");
    EXPECT_EQ(app->director().sceneStackSize(), 1u);
    auto cards = app->state<Gui1201Table>().pnlCards.lock();
    ASSERT_TRUE(cards);
    EXPECT_EQ(childrenTagged(cards.get(), kPickerListTag), 1) << "the old list went before the new one";
    const auto& t = app->state<Gui1201Table>();
    EXPECT_TRUE(t.toshow);
    EXPECT_EQ(t.cardTag, 2);
    EXPECT_EQ(t.rank, "a");
    EXPECT_FALSE(t.model) << "the reopened picker has no return scene";
    EXPECT_TRUE(barsAttached());

    back("buzhenScene");
    back("wujianScene");
}

TEST_F(LineupScreens, TheHubAndLink24OpenTheFormationWithoutAReturnScene)
{
    struct Case {
        const char* opener;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"hub row 1",
         [this] {
             app::openScreen(*app, "wujianScene");
             ASSERT_TRUE(waitFor([this] { return sceneRunning("wujianScene"); })) << dump();
             backend->advance(1.0);
             auto hub = app->state<Gui11Table>().list.lock();
             ASSERT_TRUE(hub);
             auto row = hub->cellAtIndex(0);
             ASSERT_TRUE(row);
             ASSERT_TRUE(driver->tapNode(*row));
         }},
        {"link 24", [this] { ui::linkToPage(*app, 24); }},
    };
    for (const Case& c : cases) {
        // Plants a return scene before each opener, so the check for none passes only if the
        // opener clears it and not because it was never set.
        home::setFormationReturn(*app, "homeScene");
        c.open();
        ASSERT_TRUE(waitFor([this] { return sceneRunning("buzhenScene"); })) << c.opener << dump();
        EXPECT_FALSE(home::formationReturn(*app)) << c.opener;
        // Confirms that back without a return scene leads to the hub, and ends each case in the
        // same place.
        back("wujianScene");
    }
}

TEST_F(LineupScreens, TheFormationsArrowsTurnPagesAndItsGatesKeepItWhereItIs)
{
    app::openScreen(*app, ui::kBuzhenScene, {.model = "homeScene", .lineup = 1});
    ASSERT_TRUE(waitFor([this] { return sceneRunning("buzhenScene"); })) << dump();
    backend->advance(1.0);
    EXPECT_FALSE(driver->tapHandler("TTmenuCallBack_12_leftAllow")) << "page a hides the previous-page arrow";
    ASSERT_TRUE(driver->tapHandler("TTmenuCallBack_12_rightAllow"));
    ASSERT_TRUE(waitFor([this] { return app->state<Gui12Data>().rank == "b"; }, 200)) << dump();
    backend->advance(0.5);
    // The previous-page arrow stands over position 1's face, held on page b: the arrow answers.
    ASSERT_TRUE(driver->tapHandler("TTmenuCallBack_12_leftAllow"));
    ASSERT_TRUE(waitFor([this] { return app->state<Gui12Data>().rank == "a"; }, 200)) << dump();
    backend->advance(0.5);

    // Below their levels position 4 (held on page a) and the fate button only show their tips.
    ui::store(*app).playerInfo->level = 1;
    auto& asked = app->state<app::SceneSwitchState>().unbuiltAsked;
    // Emptied first, so that anything found here later comes from the taps below.
    asked.clear();
    auto page = app->state<Gui12Table>().lvcards.lock()->cellAtIndex(0);
    ASSERT_TRUE(page);
    auto* fourth = host::childByTags(page.get(), {11, kFacesTag, 4, kFaceMenu, 4});
    ASSERT_TRUE(fourth);
    ASSERT_TRUE(driver->tapNode(*fourth));
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector11_12"));
    backend->advance(0.5);
    EXPECT_TRUE(sceneRunning("buzhenScene"));
    EXPECT_TRUE(asked.empty());
    backend->advance(1.5); // the tips go
    ui::store(*app).playerInfo->level = 99;
    // Copied before leaving, because the formation writes its rank again when the fate screen's
    // back button reopens it.
    const std::string rank = app->state<Gui12Data>().rank;
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector11_12"));
    EXPECT_TRUE(asked.empty());
    ASSERT_TRUE(waitFor([this] { return sceneRunning("FateScene"); })) << dump();
    backend->advance(0.5);
    EXPECT_EQ(app->state<FateScreenState>().letter, rank) << "the fate screen opens on the formation's line-up";
    // Its back button leads to the formation, on the same line-up.
    ASSERT_TRUE(driver->tapHandler(std::string(kFateBackHandler)));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("buzhenScene"); })) << dump();
    backend->advance(0.5);
    EXPECT_EQ(app->state<Gui12Data>().rank, rank);
}

TEST_F(LineupScreens, AnOccupiedPositionUnderTheGuideMaskGoesHomeWithTheNextStep)
{
    app::openScreen(*app, ui::kBuzhenScene, {.model = "homeScene", .lineup = 1});
    ASSERT_TRUE(waitFor([this] { return sceneRunning("buzhenScene"); })) << dump();
    backend->advance(1.0);
    ui::store(*app).playerInfo->guideStep = 3;
    // An empty node under tag 88 is enough to stand in for the mask; with it and step 3, tapping a
    // held position goes home where it would otherwise lead to the picker.
    app->director().runningScene()->addChild(host::Node::create(), 0, 88); // the mask
    auto page = app->state<Gui12Table>().lvcards.lock()->cellAtIndex(0);
    ASSERT_TRUE(page);
    auto* first = host::childByTags(page.get(), {11, kFacesTag, 1, kFaceMenu, 1});
    ASSERT_TRUE(first);
    ASSERT_TRUE(driver->tapNode(*first));
    // At least one and not exactly one, as home's guide may already have sent a further step.
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene") && requests("updateGuideStep") >= 1; })) << dump();
    EXPECT_EQ(requests("hsing"), 0);
    EXPECT_FALSE(sceneRunning("sureScene"));
}

TEST_F(LineupScreens, TheSortButtonCyclesTheSixOrdersAndTheOrderStaysForTheNextOpening)
{
    openPicker({.occupied = false, .position = 3, .rank = "b"});
    auto& d = app->state<Gui1201Data>();
    ASSERT_EQ(d.sortCdt, 1);
    std::vector<int> orders;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector1201_10"));
        // The second tap falls inside the button's pause and must change nothing. If it counted,
        // the first order recorded would be 3 and not 2; the 0.6 seconds afterwards end the pause
        // for the next round.
        ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector1201_10")) << "within the button's half second";
        orders.push_back(d.sortCdt);
        backend->advance(0.6);
    }
    EXPECT_EQ(orders, (std::vector<int>{2, 3, 4, 5, 6, 1}));
    // The six rounds have wrapped from 6 back to 1, so this tap leaves order 2 for the reopened
    // picker to find.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector1201_10"));
    backend->advance(0.6);
    openPicker({.occupied = false, .position = 3, .rank = "b"});
    EXPECT_EQ(d.sortCdt, 2) << "the order chosen stays";
    EXPECT_TRUE(driver->showsText(ui::texts(*app).textOrEmpty("gui12", 3)));
    // The comparison is strict, so the list must run from the highest value down, and neighbours
    // with equal values are allowed.
    EXPECT_TRUE(std::is_sorted(d.allCards.begin(), d.allCards.end(), [](const auto& a, const auto& b) {
        return a.AttackAttribute > b.AttackAttribute;
    })) << "order 2: by element";
}

TEST_F(LineupScreens, TheSecondSelectionHandlerAppliesOnlyTheFamilyTestCountingTheOccupant)
{
    openPicker({.occupied = true, .position = 1, .rank = "a"});
    struct Case {
        long long uid;
        bool refused; // with the family tip; otherwise the compare panel opens
    };
    // 12 shares the occupant's family (the row tap would take it), 2 stands in this line-up (the
    // row tap would say so), 9 is of a family the line-up lacks.
    for (const Case c : {Case{12, true}, Case{2, true}, Case{9, false}}) {
        // The handler learns the row only from its sender's tag, so a bare node with the one-based
        // row stands in for the button.
        auto sender = host::Node::create();
        sender->setTag(static_cast<int>(rowOf(c.uid)));
        lines.clear();
        app->handlers().get("TTmenuhomepageSelector11_011")(*sender);
        backend->frames(1);
        EXPECT_EQ(driver->showsText("阵容中已有同名伙伴"), c.refused) << c.uid;
        EXPECT_FALSE(driver->showsText("该伙伴已在阵容中")) << c.uid;
        EXPECT_EQ(panelOpen(), !c.refused) << c.uid;
        if (panelOpen()) {
            ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector126_09"));
        }
        // Lets the tip go before the next case, or its text would still be found there.
        backend->advance(1.5);
    }
}

} // namespace
} // namespace cards
