// The never-loaded notice and old gift-code modules, loaded on the home screen against the dev
// server: the notice post comes back to the home screen's notice handler, and the gift code
// reaches the game server through the request builder.

#include <gtest/gtest.h>

#include "app/scene_table.h"
#include "legacy/net/leftover_modules.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_test_support.h"
#include "ui/shared_bars.h"

namespace home {
namespace {

struct LeftoverModulesLoopback : logintest::LoginLoopbackTest {
    int pathRequests(const std::string& path) const
    {
        int n = 0;
        for (const auto& e : server.logEntries()) {
            n += e.path == path ? 1 : 0;
        }
        return n;
    }
};

TEST_F(LeftoverModulesLoopback, NoticeAndGiftCodeRoundTrips)
{
    startAtHome();
    ASSERT_TRUE(waitFor([this] { return runningHome(*app) != nullptr; })) << dump();
    ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
    auto& bars = app->state<ui::SharedBarsState>();
    bars.msgNoticeInfo.reset();
    const int before = pathRequests("/ZOZovu/notice");

    app->modules().exec("gui27");
    legacy::gui27init(*app, *app::rootLayerOf(*runningHome(*app)));
    ASSERT_TRUE(waitFor([&] { return bars.msgNoticeInfo.has_value(); })) << dump();
    EXPECT_EQ(pathRequests("/ZOZovu/notice"), before + 1);
    ASSERT_FALSE(bars.msgNoticeInfo->empty());
    EXPECT_EQ(bars.msgNoticeInfo->front().title, "开发服公告") << "the platform's notice reached handler 91";

    app->modules().exec("gui28");
    const int cdkeys = requests("cdkey");
    ASSERT_TRUE(legacy::submitGiftCode(*app, "DEV2024"));
    ASSERT_TRUE(waitFor([&] { return requests("cdkey") == cdkeys + 1 && app->http().pending() == 0; })) << dump();
    EXPECT_EQ(lastBody("cdkey"), "c=Canal&m=cdkey&params={cdkey:***}&k=***") << "the code is a secret of the log";
    EXPECT_TRUE(runningHome(*app) != nullptr) << "no handler takes 18001: the reply changes nothing";
}

} // namespace
} // namespace home
