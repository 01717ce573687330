// The line-up screens on the seeded player against the dev server: the hub's late prompts, the
// formation's return scene through a change, the picker's refusals, its compare panel's cancel and
// a repeated confirm, and the tutorial's change that goes home.

#include <gtest/gtest.h>

#include "app/scene_fuc.h"
#include "host/engine/node_path.h"
#include "screens/cards/formation.h"
#include "screens/cards/lineup_picker.h"
#include "screens/cards/partner_hub.h"
#include "screens/home/home_entries.h"
#include "screens/home/home_state.h"
#include "screens/login/login_test_support.h"
#include "ui/link_screens.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace cards {
namespace {

struct LineupScreens : logintest::LoginLoopbackTest {
    void SetUp() override
    {
        LoginLoopbackTest::SetUp();
        startAtHome();
        ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
        backend->advance(1.0);
    }
    void openPicker(PickerArguments args)
    {
        const int page = args.rank.empty() ? 1 : args.rank[0] - 'a' + 1;
        app::openScreen(*app, ui::kBuzhenScene, {.model = "homeScene", .lineup = page});
        ASSERT_TRUE(waitFor([this] { return sceneRunning("buzhenScene"); })) << dump();
        app::openScreen(*app, kSureScene, std::move(args));
        ASSERT_TRUE(waitFor([this] { return sceneRunning("sureScene"); })) << dump();
        backend->advance(1.0);
    }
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
    bool panelOpen()
    {
        auto cards = app->state<Gui1201Table>().pnlCards.lock();
        return cards && cards->getChildByTag(kComparePanelTag);
    }
};

TEST_F(LineupScreens, APromptReplyAfterTheHubWasLeftIsKeptButRebuildsNothing)
{
    app::openScreen(*app, "wujianScene");
    ASSERT_TRUE(waitFor([this] { return sceneRunning("wujianScene"); })) << dump();
    backend->advance(0.5);
    ASSERT_FALSE(app->state<Gui11Table>().list.expired());
    app::openScreen(*app, "homeScene");
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); })) << dump();
    EXPECT_TRUE(app->state<Gui11Table>().list.expired()) << "the hub let go of its list on exit";
    HubPromptReply late;
    late.playerPromptInfo = {{"4", 1}};
    onHubPrompts(*app, late);
    EXPECT_EQ(app->state<home::HomeData>().playerPromptInfo, late.playerPromptInfo) << "replaced whole";
}

TEST_F(LineupScreens, AChangeReopensTheFormationWithItsReturnScene)
{
    openPicker({.occupied = false, .position = 3, .rank = "b", .model = "homeScene"});
    const std::size_t row = rowOf(10);
    ASSERT_GT(row, 0u);
    showgui1203(*app, row);
    ASSERT_TRUE(panelOpen());
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector126_08"));
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector126_08")) << "a second tap while the first is pending";
    ASSERT_TRUE(waitFor([this] { return sceneRunning("buzhenScene"); })) << dump();
    EXPECT_EQ(requests("hsing"), 1) << "the pending request drops the repeat";
    EXPECT_EQ(home::formationReturn(*app), "homeScene");
    EXPECT_EQ(app->state<Gui12Table>().model, "homeScene");
    backend->advance(0.5);
    EXPECT_EQ(app->state<Gui12Data>().rank, "b") << "the current line-up";
    EXPECT_EQ(app->state<Gui12Data>().UID[2], 10);
}

TEST_F(LineupScreens, TheRowTapRefusesCardsOfThisLineupAndItsFamilies)
{
    openPicker({.occupied = true, .position = 2, .rank = "a"});
    struct Case {
        long long uid;
        const char* tip; // nothing: the compare panel opens
    };
    for (const Case c :
         {Case{2, "该伙伴已在阵容中"}, Case{1, "该伙伴已在阵容中"}, Case{12, "阵容中已有同名伙伴"}, Case{9, nullptr}}) {
        const std::size_t row = rowOf(c.uid);
        ASSERT_GT(row, 0u) << c.uid;
        auto list = app->state<Gui1201Table>().lvCards.lock();
        ASSERT_TRUE(list);
        list->setContentOffset({0, -list->cellRect(row - 1).minY()});
        backend->frames(1);
        auto cell = list->cellAtIndex(row - 1);
        ASSERT_TRUE(cell);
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
    ui::store(*app).playerInfo->guideStep = 3;
    showgui1203(*app, rowOf(10));
    backend->advance(0.5);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector126_08"));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene") && requests("updateGuideStep") == 1; })) << dump();
    std::string first;
    for (const auto& e : server.logEntries()) {
        first = first.empty() && e.m == "updateGuideStep" ? e.body : first;
    }
    EXPECT_NE(first.find("params={step:4}"), std::string::npos) << first;
    EXPECT_GE(ui::store(*app).guideStep().value_or(0), 4); // home's own guide goes on from there
}

} // namespace
} // namespace cards
