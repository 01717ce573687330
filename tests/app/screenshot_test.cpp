// A screenshot of every screen built so far, drawn by the SDL software renderer offscreen with the
// generated pictures: no picture on it may be a placeholder box, its pixels must not be the
// placeholder style, and it must match its reference in tests/app/screenshots (within a little
// slack for rounding). BALL_UPDATE_SCREENSHOTS=1 writes the references anew; look at them before
// committing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/http_request.h"
#include "app/layout_binding.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "screens/login/area_list.h"
#include "screens/login/game_start.h"
#include "screens/login/login_screen.h"
#include "app_fixture.h"
#include "host/backend/sdl/placeholder_style.h"
#include "host/engine/label.h"
#include "host/backend/sdl/sdl_backend.h"
#include "host/backend/sdl/sdl_test_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReferences = fs::path(BALL_SOURCE_DIR) / "tests" / "app" / "screenshots";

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

// Pixels whose colour is within a few steps of `c`.
int countNear(const sdl_test::Picture& p, host::Color3B c)
{
    int n = 0;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const host::Color4B q = p.at(x, y);
            n += std::abs(q.r - c.r) <= 3 && std::abs(q.g - c.g) <= 3 && std::abs(q.b - c.b) <= 3;
        }
    }
    return n;
}

int countColours(const sdl_test::Picture& p)
{
    std::set<std::uint32_t> seen;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const host::Color4B q = p.at(x, y);
            seen.insert((std::uint32_t{q.r} << 16) | (std::uint32_t{q.g} << 8) | q.b);
        }
    }
    return static_cast<int>(seen.size());
}

// Pixels that differ from the reference's by more than rounding would.
int countDiffering(const sdl_test::Picture& a, const sdl_test::Picture& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const host::Color4B p = a.at(x, y), q = b.at(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 48;
        }
    }
    return n;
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

    host::SdlBackend backend(h.director());
    host::SdlOptions o;
    o.frameSize = screen.frame;
    o.offscreen = true;
    o.software = true;
    o.fixedStep = true;
    o.resourceRoot = h.app().options().resDir;
    ASSERT_FALSE(backend.open(o).has_value());
    const fs::path shot = fs::path(BALL_SCREENSHOT_DIR) / (std::string(screen.name) + ".png");
    fs::create_directories(shot.parent_path());
    ASSERT_FALSE(backend.saveScreenshot(shot).has_value());
    backend.close();

    // Every picture the screen asked for exists, or stands in for data-named art.
    std::set<std::string> stems;
    for (const auto& key : h.app().engine().textures.cachedKeys()) {
        auto t = h.app().engine().textures.textureForKey(key);
        EXPECT_FALSE(t->isPlaceholder() && t->substitute().empty())
            << screen.name << " draws \"" << key << "\" as a placeholder box: add it to res/pictures/manifest.json";
        stems.insert(t->shortName());
    }

    const sdl_test::Picture picture(shot);
    ASSERT_TRUE(picture.loaded());
    const int pixels = picture.width() * picture.height();
    // Not the placeholder style: no sizeable patch of any box colour, and shading everywhere.
    for (const auto& stem : stems) {
        EXPECT_LT(countNear(picture, host::placeholderBaseColor(stem)), pixels / 300)
            << screen.name << ": a patch in the placeholder colour of " << stem;
    }
    EXPECT_GT(countColours(picture), 5000) << screen.name << " looks flat: " << shot;

    const fs::path reference = kReferences / shot.filename();
    if (std::getenv("BALL_UPDATE_SCREENSHOTS") != nullptr) {
        fs::create_directories(kReferences);
        fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);
        return;
    }
    const sdl_test::Picture expected(reference);
    ASSERT_TRUE(expected.loaded()) << reference << " is missing: run with BALL_UPDATE_SCREENSHOTS=1 and look at "
                                   << shot;
    ASSERT_EQ(picture.width(), expected.width());
    ASSERT_EQ(picture.height(), expected.height());
    EXPECT_LT(countDiffering(picture, expected), pixels / 100)
        << shot << " no longer looks like " << reference
        << " (if the change is meant, run with BALL_UPDATE_SCREENSHOTS=1 and look at both)";
}

INSTANTIATE_TEST_SUITE_P(
    BuiltScreens, Screenshots,
    ::testing::Values(Screen{"Mainpage_Login", {640, 960}, {}},
                      // Taller and wider devices show the border strips beside the design area.
                      Screen{"Mainpage_Login_640x1136", {640, 1136}, {}},
                      Screen{"Mainpage_Login_768x1024", {768, 1024}, {}}, Screen{"Popup_001", {640, 960}, popup},
                      Screen{"Gui_reconnect", {640, 960}, reconnect}, Screen{"Hint001", {640, 960}, tip},
                      Screen{"loading", {640, 960}, connecting}, Screen{"ServerSelectLayer", {640, 960}, areaList},
                      Screen{"Gui_loading", {640, 960}, loadingBar}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
