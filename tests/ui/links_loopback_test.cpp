// The links' requests, the guide-step update and the stamina refresh over real loopback HTTP to
// the dev server: each reply reaches the handler of its request type.

#include <optional>

#include <gtest/gtest.h>

#include "app/loopback_test_support.h"
#include "app/player_store_app.h"
#include "app/server_time.h"
#include "app/win01b_data.h"
#include "ui/guide_step.h"
#include "ui/links.h"
#include "ui/shared_bars_app.h"

namespace ui {
namespace {

struct LinksOnTheDevServer : apptest::LoopbackTest {
    void SetUp() override
    {
        LoopbackTest::SetUp();
        for (const char* module : {"translate", "utils", "unlock"}) {
            app->modules().exec(module);
        }
        logIn();
        auto& store = app->state<app::Win01bData>();
        store.playerInfo = data::PlayerInfo{};
        store.playerInfo->userId = 10001; // the seeded role: its replies are not dropped
        store.playerInfo->userId_Str = "10001";
        store.playerInfo->level = 30;
        store.playerInfo->power = 10;
        store.playerInfo->powerMax = 60;
    }
};

TEST_F(LinksOnTheDevServer, RepliesReachTheirHandlers)
{
    auto& handlers = app->state<app::SceneFuc>();
    std::optional<data::MarketInfoReply> market;
    std::optional<data::SecretInfoReply> secret;
    int guides = 0;
    int staminas = 0;
    handlers.on<GetMarketInfo>([&](const data::MarketInfoReply& r) { market = r; });
    handlers.on<GetSecretInfo>([&](const data::SecretInfoReply& r) { secret = r; });
    handlers.on<UpdateGuideStep<4>>([&](const data::PlayerUpdate&) { ++guides; });
    handlers.on<GetMiniInfo>([&](const data::StoreUpdate& r) {
        app::updateDataCache(*app, r);
        ++staminas;
    });

    linkToPage(*app, 31);
    ASSERT_TRUE(waitFor([&] { return market.has_value(); })) << dump();
    EXPECT_EQ(market->fields.marketInfo.size(), 18u); // three goods rows and the packs of VIP levels 0 to 14
    linkToPage(*app, 22);
    ASSERT_TRUE(waitFor([&] { return secret.has_value(); })) << dump();
    EXPECT_TRUE(secret->marketSecretInfo && !secret->marketSecretInfo->empty());
    // The first request of a role restocks: the next restock is two hours on.
    EXPECT_GT(secret->marketSecretRefreshTimeInfo.value_or(0), 7200000);
    updateGuideStep(*app, 5, "homeScene");
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->guideStep, 5);
    ASSERT_TRUE(waitFor([&] { return guides == 1; })) << dump();

    // The stamina point is due: the silent refresh goes at once and comes back.
    app->state<app::Win01bData>().playerInfo->recentRisePower = 0;
    app->state<app::Win01bData>().playerInfo->powerMax = 50; // the reply brings the server's cap
    RecentRisePower(*app);
    ASSERT_TRUE(waitFor([&] { return staminas == 1; })) << dump();
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->powerMax, 62) << "the player table's cap at level 12";
}

} // namespace
} // namespace ui
