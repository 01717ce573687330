// A screenshot of every screen built so far, drawn by the SDL software renderer offscreen with the
// generated pictures and checked as screenshot_test_support.h says.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/data_modules.h"
#include "app/http_request.h"
#include "app/player_store_app.h"
#include "app/session.h"
#include "app/startup_entries.h"
#include "app/scene_switch.h"
#include "app/layout_binding.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "screens/account/first_card.h"
#include "screens/home/home_screen.h"
#include "screens/login/area_list.h"
#include "screens/login/game_start.h"
#include "screens/login/login_screen.h"
#include "screens/tutorial/fresh_guider.h"
#include "app_fixture.h"
#include "host/backend/sdl/placeholder_style.h"
#include "host/engine/label.h"
#include "host/backend/sdl/sdl_backend.h"
#include "host/backend/sdl/sdl_test_support.h"
#include "screenshot_test_support.h"
#include "ui/notice_popup.h"
#include "ui/shared_bars_app.h"
#include "ui/pop_award.h"

namespace {

namespace fs = std::filesystem;

struct Screen {
    const char* name;
    host::Size frame;
    // Puts what the screenshot shows on top of the login screen (nothing for the screen itself).
    std::function<void(apptest::AppHarness&)> show;
};

void PrintTo(const Screen& s, std::ostream* os)
{
    *os << s.name;
}

void popup(apptest::AppHarness& h)
{
    app::PopupTips(h.app(), *h.director().runningScene(), "确定要放弃本次修改吗？");
}

void reconnect(apptest::AppHarness& h)
{
    app::showReconnectPanel(h.app());
}

void tip(apptest::AppHarness& h)
{
    app::showTips(h.app(), nullptr, std::string("体力不足，请稍后再来"));
}

// The area list over the login screen: one area of each state, area 2 the most recent.
void areaList(apptest::AppHarness& h)
{
    auto& areas = h.app().state<app::Win01bData>().serverInfo;
    const char* names[] = {"一区 晨曦", "二区 星辰", "三区 火山", "四区 维护中", "五区 新服"};
    const long long states[] = {1, 1, 2, 3, 0};
    for (long long id = 1; id <= 5; ++id) {
        data::AreaRecord a;
        a.areaId = id;
        a.areaName = names[id - 1];
        a.areaHost = "127.0.0.1";
        a.areaPort = 8000;
        a.areaState = states[id - 1];
        areas.push_back(a);
    }
    app::writeRecentAreas(h.app().settings(), {{"二区 星辰", "127.0.0.1", "8000", "2", "1"}});
    app::openAreaList(h.app());
}

void loadingBar(apptest::AppHarness& h)
{
    app::showLoadingLayer(h.app(), true);
    app::updateLoadingProgress(h.app(), app::LoadingProgress::First);
    for (int i = 0; i < 40; ++i) {
        app::updateLoadingProgress(h.app(), app::LoadingProgress::Step);
    }
    // The tip is drawn at random; the reference shows a fixed one.
    auto layer = app::loginVisit(h.app())->loading.lock();
    app::layoutMember<host::LabelTTF>(h.app(), *layer, app::kTipLabel)
        ->setString("集齐命运伙伴一起上阵，可以激活额外的属性加成。");
}

void connecting(apptest::AppHarness& h)
{
    app::connectionMask(h.app(), true);
}

// The shared bars on a screen layer with their two areas, and the notice pop-up over them.
void bars(apptest::AppHarness& h)
{
    auto layer = host::Node::create();
    layer->addChild(host::Node::create(), 0, ui::kTopAreaTag);
    layer->addChild(host::Node::create(), 0, ui::kBottomAreaTag);
    h.director().runningScene()->addChild(layer, 5);
    h.app().modules().exec("win02a"); // the player panel of the top bar
    ui::addTopAndDownCCB(h.app(), *layer);
    ui::RunButtonActCallBack(*layer, 1);
}

// The tutorial's bubble, and its hole with the hand over the bottom bar's recruit button.
void guideOn(apptest::AppHarness& h, const char* step)
{
    h.app().modules().exec("freshGuider");
    data::PlayerInfo player;
    player.userId = 10086;
    h.app().state<app::Win01bData>().playerInfo = player;
    tutorial::freshGuider(h.app(), std::string(step), nullptr, std::string("gongneng_yindao"));
    h.advance(1.0);
}
void guideBubble(apptest::AppHarness& h)
{
    guideOn(h, "1");
}
void guideHole(apptest::AppHarness& h)
{
    bars(h);
    guideOn(h, "1.5");
}

void notice(apptest::AppHarness& h)
{
    bars(h);
    h.app().modules().exec("gui_notice");
    h.app().state<ui::SharedBarsState>().msgNoticeInfo =
        std::vector<ui::Notice>{{1, "维护", "服务器每周二早上六点例行维护，维护期间无法登录。"},
                                {2, "活动", "新手七日活动已开启，每天登录即可领取奖励。"}};
    ui::noticeInit(h.app());
}

void rewards(apptest::AppHarness& h)
{
    auto& repo = h.app().state<app::RepositoryState>().repository;
    ASSERT_FALSE(repo.load());
    h.runUntil([&repo] { return repo.loadFinished(); }, 500);
    h.app().modules().exec("popAward");
    ui::showPopAward(h.app(), std::optional(std::vector<ui::RewardEntry>{{ui::kRewardMoney, 200001, 5000},
                                                                         {ui::kRewardGold, 0, 120000},
                                                                         {ui::kRewardEquipment, 8101, 1},
                                                                         {ui::kRewardGem, 7001, 2}}));
}

void settings(apptest::AppHarness& h)
{
    h.app().modules().exec("win02a");
    h.app().modules().exec("gui35");
    app::switchScene(h.app(), "settingScene");
    h.advance(1.0);
}

// Home with the dev server's player: its line-up, panel, ticker, activity icons and badges.
void home(apptest::AppHarness& h)
{
    // Loaded tables start the game, which opens the account screen without a saved account.
    h.app().entries().define<app::EnterGameScene>([] {});
    auto& repo = h.app().state<app::RepositoryState>().repository;
    ASSERT_FALSE(repo.load());
    h.runUntil([&repo] { return repo.loadFinished(); }, 500);
    auto read = [](const std::string& name) {
        std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/" + name + ".json");
        return nlohmann::json::parse(in);
    };
    for (const char* module : {"httpPost", "connection", "Error", "win02a"}) {
        h.app().modules().exec(module);
    }
    auto& session = h.app().state<app::Session>();
    session.otherSeverIp = "game.test:1";
    session.playerKey = "KEY";
    ASSERT_FALSE(app::updateDataCache(h.app(), read("Player.getInfo")["result"]));
    h.app().state<app::Win01bData>().playerInfo->power = 60; // full: no stamina request
    app::switchScene(h.app(), "homeScene");
    h.frames(3);
    for (const auto& [code, name] :
         {std::pair{4099, "Canal.getActivityList"}, {4100, "Player.getPrompt"}, {4005, "Message.getScreenInfo"}}) {
        auto envelope = read(name);
        envelope["serverTime"] = 1'800'000'000'000LL; // the world boss is far off
        ASSERT_TRUE(h.http().answer(code, envelope.dump())) << code;
    }
    h.advance(1.2); // the switch's lock, the replies and the marks' first frames
}

// The first-recharge pop-up over home, the pack claimable.
void firstRecharge(apptest::AppHarness& h)
{
    home(h);
    h.app().state<home::HomeData>().canalFirstChargeInfo = true;
    home::popActivityFirstRechargeWindow(h.app());
    h.advance(0.5);
}

// The account screens, each opened as the game opens it.
void accountScreen(apptest::AppHarness& h, const char* module, const char* key)
{
    h.app().modules().exec(module);
    app::switchScene(h.app(), key);
    h.advance(1.0);
}

void accountLogin(apptest::AppHarness& h)
{
    accountScreen(h, "win01c", "loginScene");
}

void quickRegistration(apptest::AppHarness& h)
{
    accountScreen(h, "win01d", "signScene");
}

void nickname(apptest::AppHarness& h)
{
    accountScreen(h, "login07", "nicknameScene");
}

void firstCard(apptest::AppHarness& h)
{
    accountScreen(h, "login08", "selectedScene");
    app::showCandidate(h.app(), 2);
    h.advance(0.5);
}

class Screenshots : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override { sdl_test::useStandInDrivers(); }
};

TEST_P(Screenshots, ScreenIsDrawnInTheGeneratedStyle)
{
    const Screen& screen = GetParam();
    apptest::HarnessOptions options;
    options.frameSize = screen.frame;
    options.picturesDir = BALL_PICTURES_DIR;
    apptest::AppHarness h(options);
    ASSERT_FALSE(h.startUp().failedModule);
    h.advance(1.5); // the logo has faded in
    if (screen.show) {
        screen.show(h);
        h.frames(2);
    }

    const fs::path shot =
        screenshot_test::saveOffscreen(h.director(), screen.frame, h.app().options().resDir, screen.name);
    screenshot_test::checkScreenshot(screen.name, shot, h.app().engine().textures);
}

INSTANTIATE_TEST_SUITE_P(
    BuiltScreens, Screenshots,
    ::testing::Values(Screen{"Mainpage_Login", {640, 960}, {}},
                      // Taller and wider devices show the border strips beside the design area.
                      Screen{"Mainpage_Login_640x1136", {640, 1136}, {}},
                      Screen{"Mainpage_Login_768x1024", {768, 1024}, {}}, Screen{"Popup_001", {640, 960}, popup},
                      Screen{"Gui_reconnect", {640, 960}, reconnect}, Screen{"Hint001", {640, 960}, tip},
                      Screen{"loading", {640, 960}, connecting}, Screen{"Gui01_bars", {640, 960}, bars},
                      Screen{"Gui_notice", {640, 960}, notice}, Screen{"Popup_award", {640, 960}, rewards},
                      Screen{"Gui35", {640, 960}, settings}, Screen{"ServerSelectLayer", {640, 960}, areaList},
                      Screen{"Gui_loading", {640, 960}, loadingBar}, Screen{"Guide_bubble", {640, 960}, guideBubble},
                      Screen{"Guide_hole", {640, 960}, guideHole}, Screen{"Gui01", {640, 960}, home},
                      Screen{"activity_firstRecharge", {640, 960}, firstRecharge},
                      Screen{"Login_04", {640, 960}, accountLogin}, Screen{"Login_05", {640, 960}, quickRegistration},
                      Screen{"Login_07", {640, 960}, nickname}, Screen{"Login_08", {640, 960}, firstCard}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
