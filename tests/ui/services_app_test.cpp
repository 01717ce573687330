#include "ui/services_app.h"

#include <gtest/gtest.h>

#include "app/back_to_loading_scene.h"
#include "app/request_test_support.h"
#include "app/server_time.h"
#include "host/native/native_services.h"
#include "ui/shared_bars.h"

namespace ui {
namespace {

struct Services : apptest::RequestTest {
    void SetUp() override
    {
        RequestTest::SetUp();
        app().modules().exec("utils");
    }
};

TEST_F(Services, TeamModeKeysFollowThePlayer)
{
    saveMultiModelData(app(), data::kMModelState, 11); // no player yet: nothing saved
    EXPECT_EQ(loadMultiModelInteger(app(), data::kMModelState), 0);
    auto& store = app().state<app::Win01bData>();
    store.playerInfo = data::PlayerInfo{};
    store.playerInfo->userId = 10001;
    saveMultiModelData(app(), data::kMModelState, 21);
    saveMultiModelData(app(), data::kMModelHost, "127.0.0.1");
    EXPECT_EQ(app().settings().getInteger("MModelState10001"), 21);
    EXPECT_EQ(loadMultiModelText(app(), data::kMModelHost), "127.0.0.1");
    store.playerInfo->userId = 10002;
    EXPECT_EQ(loadMultiModelInteger(app(), data::kMModelState), 0);
    EXPECT_EQ(loadMultiModelText(app(), data::kMModelHost), "");
}

TEST_F(Services, WorldBossOnTheServerClock)
{
    // 12:15:01 of the device's local day, on the server clock.
    const long long t = 1'800'000'000;
    const auto local = app().native().clock().localTimeAt(t * 1000);
    ASSERT_TRUE(local);
    app().state<app::ServerClock>().replySeconds = t - local->secondsOfDay() + 12 * 3600 + 15 * 60 + 1;
    EXPECT_EQ(checkWorldBossOpenState(app(), true), WorldBossState::Open);
    EXPECT_EQ(checkWorldBossOpenState(app(), false), WorldBossState::Closed);
}

TEST_F(Services, ReturnToLoginDropsTheBars)
{
    auto& bars = app().state<SharedBarsState>();
    auto holder = host::Node::create();
    bars.TopTipsCCB = host::Node::create();
    bars.DownMenuCCB = host::Node::create();
    holder->addChild(bars.TopTipsCCB);
    holder->addChild(bars.DownMenuCCB);
    const auto* step = app().state<app::LogoutSteps>().find("removeTopDown");
    ASSERT_NE(step, nullptr);
    (*step)();
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_FALSE(bars.TopTipsCCB);
    EXPECT_FALSE(bars.DownMenuCCB);
}

} // namespace
} // namespace ui
