// A screenshot of every screen built so far, drawn by the SDL software renderer offscreen with the
// generated pictures and checked as screenshot_test_support.h says.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/data_modules.h"
#include "app/http_request.h"
#include "app/scene_switch.h"
#include "app/tips.h"
#include "app_fixture.h"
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
    ui::addTopAndDownCCB(h.app(), *layer);
    ui::RunButtonActCallBack(*layer, 1);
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
    h.app().modules().exec("gui35");
    app::switchScene(h.app(), "settingScene");
    h.advance(1.0);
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
                      Screen{"Gui35", {640, 960}, settings}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
