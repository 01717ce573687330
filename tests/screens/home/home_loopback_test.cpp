// The seeded account logs in against the dev server and lands on home with its figures, its
// line-up, the ticker, the activity icons and the badges from the server's replies.

#include <algorithm>

#include <gtest/gtest.h>

#include "app/layout_binding.h"
#include "host/engine/label.h"
#include "host/engine/node_path.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_test_support.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "screens/campaign/campaign_state.h"

namespace home {
namespace {

struct HomeLoopback : logintest::LoginLoopbackTest {};

TEST_F(HomeLoopback, AfterLoginHomeShowsThePlayersFiguresAndLineup)
{
    startAtHome();
    auto& table = app->state<Win02aTable>();
    ASSERT_TRUE(waitFor([this] { return runningHome(*app) != nullptr; })) << dump();
    ASSERT_TRUE(waitFor([this] { return server.logEntries().size() > 0 && requests("getDrawInfo") == 1; })) << dump();
    ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
    backend->frames(5);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(table.UID[static_cast<std::size_t>(slot)], slot + 1) << "slot " << slot + 1;
    }
    EXPECT_TRUE(driver->showsText("测试玩家"));
    EXPECT_TRUE(driver->showsText("52000"));
    EXPECT_TRUE(driver->showsText("首充礼包")) << "the activity list runs the first recharge\n"
                                               << apptest::joinLines(driver->visibleTexts());
    auto* ticker = tickerLabel(app->state<ui::SharedBarsState>().TopTipsCCB.get());
    ASSERT_TRUE(ticker);
    EXPECT_TRUE(ticker->isVisible());
    const auto& lines = *app->state<ui::SharedBarsState>().msgScreenInfo;
    // Near and during a world-boss window home adds its line; the dev server's clock is the wall's.
    const auto bossLines = std::count_if(lines.begin(), lines.end(), [](const nlohmann::json& line) {
        return line.is_string() && line.get_ref<const std::string&>().rfind("世界BOSS活动", 0) == 0;
    });
    EXPECT_EQ(lines.size() - static_cast<std::size_t>(bossLines), 3u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), ticker->getString()), lines.end()) << ticker->getString();
    EXPECT_GT(table.lastPower, 0);
    EXPECT_EQ(app->state<app::Win01bData>().missionInfo, 200202);
    // The free sweeps of the mission replies (4012, 4011) are the player store's, which the sweep
    // panel counts.
    EXPECT_EQ(campaign::campaignProgress(*app).missionSweepNum, 5);
    const auto& prompts = app->state<HomeData>().playerPromptInfo;
    ASSERT_TRUE(prompts);
    auto tasks = app::layoutMember<host::Node>(*app, *app::rootLayerOf(*runningHome(*app)), kTasksButton);
    EXPECT_TRUE(tasks->getChildByTag(99));
    // The server brings the role's stamina up to its clock, so the next point is under 300 s away:
    // the refresh is armed and waits for it.
    EXPECT_EQ(requests("getMiniInfo"), 0) << "the stamina refresh waits its 300 s after the reply";
    EXPECT_TRUE(app->state<ui::StaminaState>().timer.armed());
}

} // namespace
} // namespace home
