// The gift-code request through the real curl client to the dev server on loopback: the fixture's
// reply merges into the store and its rewards show in the reward pop-up.

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/loopback_test_support.h"
#include "app/win01b_data.h"
#include "host/backend/headless/test_driver.h"
#include "ui/cdkey_window.h"

namespace {

class CDKeyLoopback : public apptest::LoopbackTest {
protected:
    void SetUp() override
    {
        LoopbackTest::SetUp();
        for (const char* module : {"scene", "translate", "repository", "win01b", "popAward", "CDKeyWindow"}) {
            app->modules().exec(module);
        }
        auto& repo = app->state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(backend->runUntil([&repo] { return repo.loadFinished(); }, 500));
        ASSERT_NO_FATAL_FAILURE(finishModuleLoader());
        app->state<app::SceneTable>().set("settingScene", app->director().runningScene());
    }
};

TEST_F(CDKeyLoopback, TheDevServersRewardsReachThePopUp)
{
    logIn();
    app::send(*app, ui::RedeemGiftCode{"DEV2026"});
    auto& gift = app->state<ui::GiftCodeState>();
    ASSERT_TRUE(waitFor([&gift] { return gift.playerPackBonusInfo.has_value(); })) << dump();
    backend->frames(2);
    ASSERT_TRUE(app->state<app::Win01bData>().playerInfo);
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->gold, 430);
    host::TestDriver driver(*backend);
    EXPECT_TRUE(driver.showsText(":5000")); // pack 1: 5000 money
    EXPECT_TRUE(driver.showsText(":50"));   // pack 2: 50 gold
    bool logged = false;
    for (const auto& e : server.logEntries()) {
        logged = logged || e.body == "c=Canal&m=cdkey&params={cdkey:***}&k=***"; // names ending in "key" are masked
    }
    EXPECT_TRUE(logged) << [this] {
        std::string bodies;
        for (const auto& e : server.logEntries()) {
            bodies += e.body + "\n";
        }
        return bodies;
    }();
}

} // namespace
