// The world boss against the dev server on loopback, its clock inside the midday window and the
// phone's clock at UTC+8: home's boss button opens the screen, an attack is played back round by
// round to the drop window and the cooldown, the cooldown is cleared for gold, a personal
// inspiration is bought, the refresh walks the bar down, and at the window's close the end request
// goes once and the end window shows. Every request body as the dev server received it.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "screens/boss/boss_screen.h"
#include "screens/boss/boss_windows.h"
#include "screens/login/login_test_support.h"
#include "ui/ui_services.h"

namespace {

using namespace boss;

// 2026-12-30 12:20:00 at UTC+8, in milliseconds.
constexpr std::int64_t kInWindowMs = (1798560000LL + 12 * 3600 + 20 * 60) * 1000;

class BossRoad : public logintest::LoginLoopbackTest {
protected:
    void SetUp() override
    {
        serverClockMs = [this] { return serverMs.load(); };
        LoginLoopbackTest::SetUp();
    }

    void toHome()
    {
        wallClock = std::make_unique<host::native::FakeWallClock>(kInWindowMs, 8 * 60);
        ASSERT_NO_FATAL_FAILURE(startAtHome());
        // The server's clock runs with the frames from here on.
        backend->setBeforeFrame([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            serverMs = kInWindowMs + skipMs + std::llround(backend->clock().seconds() * 1000);
        });
        ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
        backend->frames(30);
        auto& player = *app->state<app::Win01bData>().playerInfo;
        player.level = 50;
        player.gold = 100;
        player.vipLevel = 8;
        // The server's role has the same gold: the boss's replies report it.
        const auto session = server.context().state.session(app->state<app::Session>().playerKey);
        ASSERT_TRUE(session);
        server.context().state.editProgress(session->userId, [](nlohmann::json& doc) { doc["gold"] = 100; });
    }

    bool tap(const std::string& handler)
    {
        backend->frames(20);
        host::Node* found = nullptr;
        host::forEachDescendant(*app->director().runningScene(), [&](host::Node& n) {
            auto* item = dynamic_cast<host::MenuItem*>(&n);
            if (found == nullptr && item != nullptr && item->handlerName() == handler && n.isVisibleInTree() &&
                item->isEnabled()) {
                found = &n;
            }
        });
        return found != nullptr && driver->tapNode(*found);
    }

    std::vector<std::string> bossBodies(const std::string& method) const
    {
        std::vector<std::string> out;
        for (const auto& e : server.logEntries()) {
            if (e.c == "Boss" && e.m == method) {
                out.push_back(e.body);
            }
        }
        return out;
    }

    host::NodePtr popup() const { return app->director().runningScene()->getChildByTag(kPopupTag); }
    WorldBossState& state() { return worldBossState(*app); }

    std::atomic<std::int64_t> serverMs{kInWindowMs};
    std::int64_t skipMs = 0;
};

TEST_F(BossRoad, FromHomeAnAttackItsCooldownClearedAnInspirationAndTheEndAtTheClose)
{
    ASSERT_NO_FATAL_FAILURE(toHome());
    // Home's boss button (its handler: the home card lies over the button on the headless frame).
    auto bossButton = app->handlers().get("TTmenuhomepageSelectorWorldBoss");
    ASSERT_TRUE(bossButton);
    auto sender = host::MenuItem::create();
    bossButton(*sender);
    ASSERT_TRUE(waitFor([this] { return sceneRunning("worldBossScene") && state().bossRow.has_value(); })) << dump();
    EXPECT_EQ(bossBodies("index"), std::vector<std::string>{"c=Boss&m=index&k=***"});
    EXPECT_EQ(state().fullHealth, 5000000);
    // Inside the window: the opening countdown runs out at the first tick.
    ASSERT_TRUE(waitFor([this] { return state().startState == StartState::Ready; })) << dump();
    ASSERT_FALSE(bossBodies("refresh").empty());
    EXPECT_EQ(bossBodies("refresh").front(), "c=Boss&m=refresh&k=***");

    // The attack: three rounds played back, the drop window, the cooldown.
    const long long money = app->state<app::Win01bData>().playerInfo->money;
    ASSERT_TRUE(tap(kStartHandler));
    ASSERT_TRUE(waitFor([this] { return state().playing; })) << dump();
    EXPECT_EQ(bossBodies("attack"), std::vector<std::string>{"c=Boss&m=attack&params={r:a}&k=***"});
    EXPECT_EQ(state().startState, StartState::Playing);
    ASSERT_TRUE(waitFor([this] { return !state().playing; }, 1200)) << dump();
    EXPECT_EQ(state().roundNumber, 4) << "rounds 1 to 3, then the gap";
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->money, money + 100);
    ASSERT_TRUE(popup()) << "the drop window";
    EXPECT_EQ(bossWindows(*app).worldBossDropReward.drops.size(), 1U);
    ASSERT_TRUE(waitFor([this] { return state().startState == StartState::Cooling; }));
    ASSERT_TRUE(state().cd.has_value());

    // The drop window's OK, then the cooldown cleared for 10 gold.
    host::NodePtr ok;
    host::forEachDescendant(*popup(), [&](host::Node& n) {
        if (!ok && n.getTag() == 1 && n.getParent() != nullptr && n.getParent()->getTag() == 22) {
            ok = n.shared_from_this();
        }
    });
    ASSERT_TRUE(ok);
    ASSERT_TRUE(driver->tapNode(*ok));
    backend->frames(5);
    ASSERT_FALSE(popup());
    ASSERT_TRUE(tap(kRefreshHandler));
    ASSERT_TRUE(waitFor([this] { return state().startState == StartState::Ready; })) << dump();
    EXPECT_EQ(bossBodies("clearCd"), std::vector<std::string>{"c=Boss&m=clearCd&k=***"});
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->gold, 90);

    // A personal inspiration through the alert.
    ASSERT_TRUE(tap(kInspireHandler));
    ASSERT_TRUE(waitFor([this] { return popup() != nullptr; }, 60));
    ASSERT_TRUE(tap(kInspireConfirmHandler));
    ASSERT_TRUE(waitFor([this] { return state().personalLevel == 2; })) << dump();
    EXPECT_EQ(bossBodies("buyAddup"), std::vector<std::string>{"c=Boss&m=buyAddup&params={type:1}&k=***"});
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->gold, 80) << "level 1's price, 10";

    // The refreshes walk the bar down to the server's health.
    ASSERT_TRUE(
        waitFor([this] { return state().shownHealth < state().fullHealth && state().pendingHurts.empty(); }, 600))
        << dump();
    EXPECT_EQ(state().shownHealth, 5000000 - 6 * 2000);

    // Coming back at 12:29:55: the window is computed again at the next refresh and closes.
    skipMs = (9 * 60 + 55) * 1000 - std::llround(backend->clock().seconds() * 1000);
    updateWorldBossTime(*app);
    ASSERT_TRUE(waitFor([this] { return !state().running; }, 1200)) << dump();
    ASSERT_TRUE(waitFor([this] { return popup() != nullptr && app->http().pending() == 0; })) << dump();
    EXPECT_EQ(bossBodies("end"), std::vector<std::string>{"c=Boss&m=end&k=***"});
    EXPECT_EQ(bossWindows(*app).worldBossEndReward.endRewards.size(), 3U) << "the money, then two entries";
    const auto refreshes = bossBodies("refresh").size();
    backend->frames(400);
    EXPECT_EQ(bossBodies("refresh").size(), refreshes) << "the refreshes stop with the end";
    EXPECT_EQ(bossBodies("end").size(), 1U);
}

} // namespace
