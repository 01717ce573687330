#pragma once
// Guided widgets that only a running screen places: the world map scrolled for a new player's
// first chapter, and the rows the support pick and the activity board make from the server's
// lists. Each opener puts the player where the screen shows the step, opens the screen as the
// game does with a small list, lets it settle and answers the widget under the step's hole.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "app/app_fixture.h"
#include "app/data_modules.h"
#include "app/entry_points.h"
#include "app/layout_binding.h"
#include "app/scene_switch.h"
#include "app/startup_entries.h"
#include "app/win01b_data.h"
#include "data/guide_catalogue.h"
#include "host/backend/headless/test_driver.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"
#include "screens/campaign/activity_board.h"
#include "screens/campaign/area_map.h"
#include "screens/campaign/campaign_globals.h"
#include "screens/campaign/fight_handover.h"
#include "screens/campaign/stage_map_tables.h"
#include "screens/campaign/world_map.h"
#include "screens/home/home_state.h"
#include "screens/shop/activity_hub.h"
#include "screens/tutorial/fresh_guider.h"
#include "ui/link_screens.h"
#include "ui/scroll_view_ex.h"
#include "ui/ui_services.h"
#include "screens/campaign/campaign_state.h"

namespace tutorialtest {

class LiveGuideScreens {
public:
    explicit LiveGuideScreens(apptest::AppHarness& h) : h_(h), driver_(h.backend()) {}

    // Whether the step's widget is placed by a running screen rather than by its layout alone.
    static bool placedLive(const tutorial::GuideStepSpec& step)
    {
        if (!step.widget || !step.screen) {
            return false;
        }
        const auto& w = *step.widget;
        return (*step.screen == "mapScene" && w.layout && w.layout->rfind("Map3", 0) == 0) ||
               *step.screen == "zhuzhanScene" || *step.screen == "missionActivityScene" ||
               *step.screen == "PacketScene" || (*step.screen == "activityScene" && !w.layout);
    }

    // Opens the step's screen for a player at the step and answers the widget; null (with a test
    // failure) when the screen did not come to show the step.
    host::NodePtr open(const std::string& guide, const tutorial::GuideStepSpec& step)
    {
        loadTables();
        const std::string& screen = *step.screen;
        if (screen == "mapScene") {
            return worldMap(guide, step);
        }
        if (screen == "zhuzhanScene") {
            return supportPick(guide, step);
        }
        if (screen == "PacketScene") {
            return bagEquipment(guide, step);
        }
        if (screen == "activityScene") {
            return activityHub(guide, step);
        }
        return activityBoard(guide, step);
    }

private:
    struct Moment {
        std::string_view step;
        long long guideStep;
        long long level;
        std::string_view bubbleFirst; // a talk bubble the screen shows first, tapped to chain on
    };
    // The player's guide step and level at which the screens show these steps.
    static constexpr Moment kMoments[] = {
        {"bagview_4", 5, 1, ""},
        {"state3_11", 8, 1, ""},
        {"YDfour_8", 11, 1, ""},
        {"NextYD_04", 12, 4, ""},
        {"bagview_6", 5, 1, "bagview_5.5"},
        {"state3_13", 8, 1, ""},
        {"YDfour_10", 11, 1, ""},
        {"NextYD_06", 12, 4, ""},
        {"HDYD_03", 0, 8, "HDYD_02"},
        {"PTYD_03", 0, 22, "PTYD_02"},
        {"PTYD_04", 0, 22, "PTYD_02"},
        {"QHYD_03", 0, 9, "QHYD_02"},
        {"state3_2", 6, 12, ""},
    };

    app::App& app() { return h_.app(); }

    void loadTables()
    {
        if (loaded_) {
            return;
        }
        loaded_ = true;
        // Loaded tables start the game; the screens here are opened by hand.
        app().entries().define<app::EnterGameScene>([] {});
        auto& repo = app().state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        h_.runUntil([&repo] { return repo.loadFinished(); }, 500);
        for (const char* module : {"win04b", "gui03", "gui05", "gui_mission_activity"}) {
            app().modules().exec(module);
        }
        // The earlier screens' modules on the same scenes: the holes stay on the current widgets.
        for (const char* module : {"win03a", "win07a"}) {
            app().modules().exec(module);
        }
    }

    const Moment* momentOf(std::string_view step)
    {
        const auto* m =
            std::find_if(std::begin(kMoments), std::end(kMoments), [step](const Moment& x) { return x.step == step; });
        return m == std::end(kMoments) ? nullptr : m;
    }

    // A new player of that guide step and level, no level guide armed unless the step is one.
    bool placePlayer(const tutorial::GuideStepSpec& step)
    {
        const Moment* m = momentOf(step.name);
        EXPECT_NE(m, nullptr) << step.name << ": no moment known for this step";
        if (m == nullptr) {
            return false;
        }
        auto& store = app().state<app::Win01bData>();
        store.playerInfo->guideStep = m->guideStep;
        store.playerInfo->level = m->level;
        store.playerInfo->power = 60;
        store.missionInfo = 200101; // the first stage is the one to clear
        if (long long* flag = ui::homeGuideStep(app())) {
            *flag = m->guideStep == 0 ? 1 : 0;
        }
        moment_ = m;
        return true;
    }

    // Lets the screen settle (the switch's lock, slides, the map's scroll) and chains past a first
    // bubble with a tap; the engine must show the step then.
    bool settle(const std::string& guide, const tutorial::GuideStepSpec& step)
    {
        h_.advance(2.0);
        auto& guider = app().state<tutorial::FreshGuiderState>();
        if (!moment_->bubbleFirst.empty()) {
            EXPECT_EQ(guider.curStep.value_or("<none>"), moment_->bubbleFirst) << step.name;
            driver_.tapAt({160, 440});
            h_.frames(2);
        }
        EXPECT_EQ(guider.curGuideName.value_or("<none>"), guide) << step.name;
        EXPECT_EQ(guider.curStep.value_or("<none>"), step.name == "PTYD_04" ? "PTYD_03" : step.name);
        return guider.curGuideName == guide;
    }

    host::NodePtr worldMap(const std::string& guide, const tutorial::GuideStepSpec& step)
    {
        if (!placePlayer(step)) {
            return nullptr;
        }
        app().state<app::CampaignGlobals>().activityAble = 0;
        app::openScreen(app(), ui::kMapScene, {});
        if (!settle(guide, step)) {
            return nullptr;
        }
        auto area = app::shownAreaLayer(app());
        EXPECT_TRUE(area) << step.name;
        return area ? area->getMember(*step.widget->member) : nullptr;
    }

    host::NodePtr supportPick(const std::string& guide, const tutorial::GuideStepSpec& step)
    {
        if (!placePlayer(step)) {
            return nullptr;
        }
        auto& progress = campaign::campaignProgress(app());
        data::SupportCandidate guideFriend;
        guideFriend.friendId = "npc1";
        guideFriend.friendName = "向导";
        guideFriend.friendLvl = 1;
        guideFriend.cardCode = 4004101;
        guideFriend.lvl = 5;
        guideFriend.attack = 100;
        guideFriend.npcFlag = true;
        progress.missionFriendCardInfo = {guideFriend, guideFriend};
        progress.friendCardSize = 2;
        app::switchScene(app(), "zhuzhanScene");
        if (!settle(guide, step)) {
            return nullptr;
        }
        // The first row of the list: the cell of index 0.
        auto lists = driver_.findAll([](const host::Node& n) { return dynamic_cast<const host::TableView*>(&n); });
        EXPECT_EQ(lists.size(), 1u) << step.name;
        if (lists.empty()) {
            return nullptr;
        }
        auto cell = std::static_pointer_cast<host::TableView>(lists.front())->cellAtIndex(0);
        host::NodePtr button;
        if (cell) {
            host::forEachDescendant(*cell, [&button](host::Node& n) {
                if (!button) {
                    button = n.getMember("pickButton");
                }
            });
        }
        EXPECT_TRUE(button) << step.name << ": no pick button on the first row";
        return button;
    }

    // The bag at level 9 under the strengthen guide opens on its equipment tab; the first row's
    // strengthen button.
    host::NodePtr bagEquipment(const std::string& guide, const tutorial::GuideStepSpec& step)
    {
        if (!placePlayer(step)) {
            return nullptr;
        }
        data::HeldEquip piece;
        piece.id = 1;
        piece.code = 8201;
        piece.type = 1;
        app().state<data::EquipsDataInDb>().list = {piece};
        app::switchScene(app(), "PacketScene");
        if (!settle(guide, step)) {
            return nullptr;
        }
        auto lists = driver_.findAll([](const host::Node& n) { return dynamic_cast<const host::TableView*>(&n); });
        EXPECT_EQ(lists.size(), 1u) << step.name;
        if (lists.empty()) {
            return nullptr;
        }
        auto cell = std::static_pointer_cast<host::TableView>(lists.front())->cellAtIndex(0);
        host::NodePtr button;
        if (cell) {
            host::forEachDescendant(*cell, [&button](host::Node& n) {
                if (!button) {
                    button = n.getMember("strengthenButton");
                }
            });
        }
        EXPECT_TRUE(button) << step.name << ": no strengthen button on the first row";
        return button;
    }

    // The activities hub opened at guide step 6 on the total login page: the first row's claim.
    host::NodePtr activityHub(const std::string& guide, const tutorial::GuideStepSpec& step)
    {
        if (!placePlayer(step)) {
            return nullptr;
        }
        app().modules().exec("gui32");
        app().state<app::Win01bData>().playerInfo->cumulative = 1; // day 1's tier is reached
        home::ActivityListRow row;
        row.code = std::string(shop::kTotalLoginActivity);
        app().state<home::HomeData>().canalActivityInfo = std::vector<home::ActivityListRow>{row};
        app::switchScene(app(), "activityScene");
        h_.frames(3);
        EXPECT_TRUE(h_.http().answer(24004, R"({"errorCode":0,"result":{"canalTLoginBonusInfo":[]}})")) << step.name;
        h_.advance(2.0);
        // The step raises the blocker itself, which stays the current guide (its hole is shown).
        EXPECT_EQ(app().state<tutorial::FreshGuiderState>().curGuideName.value_or("<none>"), tutorial::kBlockerGuide)
            << guide << " " << step.name;
        auto list = std::dynamic_pointer_cast<host::TableView>(shop::gui32Table(app()).loginList.lock());
        EXPECT_TRUE(list) << step.name << ": no total login list";
        auto cell = list ? list->cellAtIndex(0) : nullptr;
        host::NodePtr button;
        if (cell) {
            host::forEachDescendant(*cell, [&button, &step](host::Node& n) {
                if (!button) {
                    button = n.getMember(*step.widget->member);
                }
            });
        }
        EXPECT_TRUE(button) << step.name << ": no claim button on the first row";
        return button;
    }

    // The board's rows from the top: the world boss, the tower, then the activity types held.
    host::NodePtr activityBoard(const std::string& guide, const tutorial::GuideStepSpec& step)
    {
        if (!placePlayer(step)) {
            return nullptr;
        }
        campaign::handover(app()).missionActivityInfo = {campaign::ActivityRecord{.code = 400001}};
        app::switchScene(app(), "missionActivityScene");
        if (!settle(guide, step)) {
            return nullptr;
        }
        auto layer = app::rootLayerOf(*h_.director().runningScene());
        auto list = layer ? std::dynamic_pointer_cast<ui::ScrollViewEx>(layer->getChildByTag(campaign::kBoardListTag))
                          : nullptr;
        EXPECT_TRUE(list && list->containedCells.size() >= 3) << step.name;
        if (!list || list->containedCells.size() < 3) {
            return nullptr;
        }
        const std::string& member = *step.widget->member;
        if (member == "activityRow1") {
            return list->containedCells[2]->rootNode;
        }
        const auto& tower = list->containedCells[1];
        if (member == "towerRow") {
            return tower->rootNode;
        }
        // The tower's entry: a tap on the tower row through the step before opens its panel.
        const auto* before = app().state<tutorial::FreshGuiderState>().catalogue.step(guide, "PTYD_03");
        const auto& hole = std::get<host::Rect>(*before->hole);
        driver_.tapAt({hole.midX(), hole.midY()});
        h_.advance(0.5);
        EXPECT_EQ(app().state<tutorial::FreshGuiderState>().curStep.value_or("<none>"), step.name);
        EXPECT_TRUE(tower->isExpanded) << "the tower row did not open under the guide's tap";
        return tower->childNode ? tower->childNode->getMember(*step.widget->member) : nullptr;
    }

    apptest::AppHarness& h_;
    host::TestDriver driver_;
    bool loaded_ = false;
    const Moment* moment_ = nullptr;
};

} // namespace tutorialtest
