// The back rule carried out for the card detail: a pushed detail pops back onto its opener, whose
// own init rebuilds it, with the shared bars moved back; a switched one goes home.

#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/request_test_support.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "screens/cards/card_detail.h"
#include "screens/gear/bag_screen.h"
#include "screens/home/home_screen.h"
#include "ui/icon_tips.h"
#include "ui/link_screens.h"
#include "ui/shared_bars.h"
#include "ui/ui_services.h"
#include "source_dir.h"

namespace home {
namespace {

using nlohmann::json;

// Takes the back action through an app that runs in a test harness, and checks which screen ends
// up running, where the shared bars hang and which mode the opener is given. The fixture first
// loads the modules, the game tables and a recorded player reply, so that there is a held card to
// show. A detail is then either pushed over a screen, and back returns to that same scene object,
// or opened by a switch, and the tests wait for the next scene by name. Some tests replace a
// screen's init with one that records the arguments it takes.
json fixture(const std::string& name)
{
    std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/" + name + ".json");
    // A file that cannot be opened reads as empty input, on which the parser throws, so the test
    // fails here and not later on missing data.
    return json::parse(in);
}

struct HomeBackRoad : apptest::RequestTest {
    HomeBackRoad() : RequestTest(apptest::debugHarnessOptions()) {}

    void SetUp() override
    {
        RequestTest::SetUp();
        for (const char* module : {"utils", "unlock", "win02a", "win08a"}) {
            app().modules().exec(module);
        }
        auto& repo = app().state<app::RepositoryState>().repository;
        // A false result means that loading has started without an error. It then goes on over the
        // following frames, so the tables may be read only once loadFinished() holds.
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(h.runUntil([&repo] { return repo.loadFinished(); }, 500));
        ASSERT_FALSE(app::updateDataCache(app(), fixture("Player.getInfo")["result"]));
        // Guards the begin() below, which may not be read on an empty map. A fatal failure in
        // SetUp also keeps the test body from running.
        ASSERT_FALSE(app().state<app::Win01bData>().playerHoldCardInfo.empty());
        heldId = app().state<app::Win01bData>().playerHoldCardInfo.begin()->first;
    }

    // A screen of a key whose root layer carries the two bar areas.
    host::ScenePtr screenWithBars(const std::string& key)
    {
        auto scene = showScreen(key);
        auto root = host::Layer::create();
        // Empty nodes are enough here: the bars are hung under whatever node carries the area's
        // tag.
        root->addChild(host::Node::create(), 0, ui::kTopAreaTag);
        root->addChild(host::Node::create(), 0, ui::kBottomAreaTag);
        scene->addChild(root);
        h.frames(1);
        return scene;
    }

    // The detail pushed over the running screen and filled, as the lists open it.
    void pushDetail(int mode)
    {
        ASSERT_TRUE(ui::pushLayoutScene(app(), "Gui18", "liebiaoScene"));
        ASSERT_TRUE(ui::openCardDetail(app(), heldId, mode, std::nullopt));
        h.frames(2);
        // A fatal check in a helper leaves only the helper. The calling test goes on, so a failed
        // push shows up again in its own checks.
        ASSERT_EQ(running(), detail());
    }

    host::ScenePtr detail() { return app().state<app::SceneTable>().scene("liebiaoScene"); }
    host::Node* topBar() { return app().state<ui::SharedBarsState>().TopTipsCCB.get(); }
    host::Node* bottomBar() { return app().state<ui::SharedBarsState>().DownMenuCCB.get(); }
    static host::Node* area(const host::ScenePtr& scene, int tag)
    {
        // The pointer does not keep the node alive; it is good for as long as the scene's root
        // layer holds the area.
        return app::rootLayerOf(*scene)->getChildByTag(tag).get();
    }

    long long heldId = 0;
};

TEST_F(HomeBackRoad, TheIconsDetailPopsAndTheBarsComeBackWhereTheScreenBelowCarriesThem)
{
    // Every screen here is built with both bar areas, so the expected differences come from the
    // rule for the screen's key and not from an area that is missing.
    struct Case {
        const char* below;
        bool top, bottom;
    } cases[] = {
        {"PacketScene", true, true},
        {"missionActivityScene", false, true},
        {"stageScene", false, false}, // the stage list carries its own
    };
    for (const auto& c : cases) {
        auto below = screenWithBars(c.below);
        app().modules().exec("utils");
        ui::showCardDetail(app(), 4004001, json(0));
        h.frames(2);
        ASSERT_EQ(running(), detail()) << c.below;
        EXPECT_EQ(app().state<BackModes>().win08aMode, kJustTose) << "the detail writes its mode when it opens";
        EXPECT_EQ(topBar()->getParent(), area(detail(), ui::kTopAreaTag));
        backAction(app(), nullptr);
        EXPECT_EQ(topBar()->getParent(), nullptr) << "the bars leave the popped detail at once";
        h.advance(0.05);
        EXPECT_EQ(running(), below) << c.below;
        // Comparing with the expected flag checks both ways: where it is false, the bar must not
        // hang in the area even though the area is there.
        EXPECT_EQ(topBar()->getParent() == area(below, ui::kTopAreaTag), c.top) << c.below;
        EXPECT_EQ(bottomBar() && bottomBar()->getParent() == area(below, ui::kBottomAreaTag), c.bottom) << c.below;
    }
}

TEST_F(HomeBackRoad, APushedDetailRebuildsItsOpenerThroughItsInitAndHandsItTheBars)
{
    struct Case {
        int mode;
        const char* opener;
        std::string listMode; // the card list's mode the rebuild takes
    } cases[] = {
        {showdeatil, "buzhenScene", ""},
        {kReplace, "sureScene", ""},
        {kJustDisplay, "bagScene", "kCardlevelup"},
        {kEquip, "bagScene", "kCardlinghun"}, // the modes without an opener go as the card list's
    };
    for (const auto& c : cases) {
        std::vector<std::string> rebuilt;
        app::App* a = &app();
        // The replacement init writes to a vector of this loop turn by reference, so it may run
        // only within the turn. It looks for the arguments under the bag screen's key whichever
        // opener runs, and notes an empty mode when there are none.
        app().state<app::ScreenRegistry>().setInit(c.opener, [&rebuilt, a](app::App&, host::Scene& scene) {
            auto args = app::takeScreenArguments(*a, ui::kBagScene);
            rebuilt.push_back(scene.getName() + ":" + (args ? args->cardListMode : std::string()));
        });
        auto opener = screenWithBars(c.opener);
        app().state<BackModes>().gui13Model = c.listMode;
        pushDetail(c.mode);
        backAction(app(), nullptr);
        h.frames(2);
        // The very scene from before the push must be running again, not a new one of the same
        // key.
        EXPECT_EQ(running(), opener) << c.opener;
        // The single entry shows that back ran the opener's init exactly once, and that neither
        // showing the screen nor pushing the detail had run it.
        EXPECT_EQ(rebuilt, std::vector<std::string>{std::string(c.opener) + ":" + c.listMode});
        EXPECT_EQ(topBar()->getParent(), area(opener, ui::kTopAreaTag)) << c.opener;
    }
}

TEST_F(HomeBackRoad, ASwitchedDetailSwitchesToItsOpenerInTheModeItNames)
{
    std::vector<std::string> rebuilt;
    app::App* a = &app();
    app().state<app::ScreenRegistry>().setInit("bagScene", [&rebuilt, a](app::App&, host::Scene&) {
        auto args = app::takeScreenArguments(*a, ui::kBagScene);
        // The word "none" tells a switch without arguments from one whose mode is empty.
        rebuilt.push_back(args ? args->cardListMode : std::string("none"));
    });
    // A switched detail has no opener waiting beneath it, so back must find the target and its
    // mode from the detail's own mode.
    app::openScreen(app(), cards::kCardDetailScene, {.id = heldId, .mode = kjinhuainfo});
    ASSERT_TRUE(h.runUntil([this] { return running()->getName() == "liebiaoScene"; }, 120));
    h.advance(1.0);
    backAction(app(), nullptr);
    ASSERT_TRUE(h.runUntil([this] { return running()->getName() == "bagScene"; }, 120)) << running()->getName();
    EXPECT_EQ(rebuilt, std::vector<std::string>{"jinhuacard"}) << "the card list in its evolve mode";

    // A composed card's detail goes back to the bag, on its pieces tab.
    app::openScreen(app(), cards::kCardDetailScene, {.id = heldId, .mode = kPieceinfo});
    ASSERT_TRUE(h.runUntil([this] { return running()->getName() == "liebiaoScene"; }, 120));
    h.advance(1.0);
    backAction(app(), nullptr);
    ASSERT_TRUE(h.runUntil([this] { return running()->getName() == "PacketScene"; }, 120)) << running()->getName();
    EXPECT_EQ(app().state<gear::GuiPacketTable>().pageIndex, 4);
    EXPECT_TRUE(app().state<gear::GuiPacketTable>().Modeflag);
}

TEST_F(HomeBackRoad, BackFromADetailOverAScreenNotBuiltLeavesTheDetail)
{
    app().state<app::ScreenRegistry>().setInit("sureScene", {}); // stands in as not built
    screenWithBars("sureScene");
    pushDetail(kReplace);
    auto& asked = app().state<app::SceneSwitchState>().unbuiltAsked;
    // Clears what was asked for before, so that the list below holds only what back itself
    // requests.
    asked.clear();
    backAction(app(), nullptr);
    h.frames(2);
    // The opener could not be rebuilt without its init, so the detail is not popped. The player
    // stays on a working screen, and the request is only noted, once.
    EXPECT_EQ(running(), detail());
    EXPECT_EQ(asked, std::vector<std::string>{"sureScene"});
}

TEST_F(HomeBackRoad, TheFrontCardOpensTheDetailAndBackReturnsHome)
{
    app::switchScene(app(), "homeScene");
    h.frames(3);
    h.advance(1.0);
    auto& table = app().state<Win02aTable>();
    ASSERT_TRUE(table.UID[0]);
    auto& d = h.director().touchDispatcher();
    // Press and release fall on the same point, so the pair reads as a tap and not as a drag.
    d.touchBegan({130, 250});
    d.touchEnded({130, 250});
    ASSERT_TRUE(h.runUntil([this] { return running()->getName() == "liebiaoScene"; }, 120)) << running()->getName();
    h.frames(2);
    EXPECT_EQ(app().state<BackModes>().win08aMode, khomeCardDisplay);
    EXPECT_EQ(app().state<cards::Win08aData>().uid, *table.UID[0]);
    // The screen shows a held card by its uid, while its name belongs to the card code. The way
    // goes from the uid to the held card, from its code to the Card row, and from there to the
    // expected text.
    const auto& held = app().state<app::Win01bData>().playerHoldCardInfo.at(*table.UID[0]);
    auto name = app::layoutMember<host::LabelTTF>(app(), *app::rootLayerOf(*running()), cards::kLblName);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->getString(),
              ui::repository(app()).find("Card", static_cast<double>(held.cardCode))->textOr("name", ""));
    h.advance(1.0);
    backAction(app(), nullptr);
    ASSERT_TRUE(h.runUntil([this] { return running()->getName() == "homeScene"; }, 120)) << running()->getName();
    EXPECT_EQ(app().state<cards::Win08aData>().mode, khomeCardDisplay) << "the mode stays after the detail closed";
}

TEST_F(HomeBackRoad, TheDrawResultGoesHomeInTheGuideElseToTheShop)
{
    // Both steps open the same draw result and differ only in the guide step: 3 is still inside
    // the guide and leads home, 7 is past it and leads to the shop.
    for (long long step : {3LL, 7LL}) {
        app().state<app::Win01bData>().playerInfo->guideStep = step;
        app::openScreen(app(), cards::kCardDetailScene,
                        {.id = 4004001, .mode = cards::kChoukainfo, .drawResult = true});
        ASSERT_TRUE(h.runUntil([this] { return running()->getName() == "liebiaoScene"; }, 120));
        h.advance(1.0);
        auto& asked = app().state<app::SceneSwitchState>().unbuiltAsked;
        asked.clear();
        backAction(app(), nullptr);
        h.frames(3);
        const std::string to = step == 3 ? "homeScene" : "shopScene";
        ASSERT_TRUE(h.runUntil([this, to] { return running()->getName() == to; }, 120)) << to;
        // An empty list shows that the target was a built screen, so the switch was carried out
        // and not just noted.
        EXPECT_TRUE(asked.empty());
    }
}

} // namespace
} // namespace home
