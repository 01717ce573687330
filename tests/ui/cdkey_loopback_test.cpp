// The gift-code request through the real curl client to the dev server on loopback: the fixture's
// reply merges into the store and its rewards show in the reward pop-up.

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/data_modules.h"
#include "app/module_list.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "app/win01b_data.h"
#include "devserver/server.h"
#include "host/backend/headless/headless_backend.h"
#include "host/backend/headless/test_driver.h"
#include "ui/cdkey_window.h"

namespace {

struct LoginPlayer {
    static constexpr app::RequestCode code{1, 1};
    using Reply = std::string; // the login key
    app::PlatformCall call() const
    {
        return {"index", app::Form({{"op", "loginPlayer"}, {"name", "tester"}, {"pass", "1"}, {"serverId", "1"}}),
                false};
    }
};

TEST(CDKeyLoopback, TheDevServersRewardsReachThePopUp)
{
    devserver::DevServer server;
    devserver::Options so;
    so.fixtureDir = std::string(BALL_SOURCE_DIR) + "/res/devserver";
    auto ports = server.start(so);
    ASSERT_TRUE(ports) << ports.error();

    app::AppOptions o;
    o.resDir = std::filesystem::path(BALL_SOURCE_DIR) / "res";
    o.frameSize = {320, 480};
    app::App app(o);
    host::HeadlessBackend backend(app.director());
    for (auto* p : app.pollables()) {
        backend.addPollable(p);
    }
    backend.setBeforeFrame([] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    app::registerModules(app);
    for (const char* module :
         {"httpPost", "connection", "Error", "scene", "translate", "repository", "win01b", "popAward", "CDKeyWindow"}) {
        app.modules().exec(module);
    }
    auto& repo = app.state<app::RepositoryState>().repository;
    ASSERT_FALSE(repo.load());
    ASSERT_TRUE(backend.runUntil([&repo] { return repo.loadFinished(); }, 500));
    auto scene = host::Scene::create();
    app.director().runWithScene(scene);
    backend.frame();
    for (const char* key : {"loadScene", "settingScene"}) {
        app.state<app::SceneTable>().set(key, scene);
    }
    auto& session = app.state<app::Session>();
    session.otherSeverIp = "127.0.0.1:" + std::to_string(ports->game);
    session.PlatformSeverIp = "127.0.0.1:" + std::to_string(ports->platform);
    app.state<app::SceneFuc>().on<LoginPlayer>([&session](const std::string& key) { session.playerKey = key; });
    app::send(app, LoginPlayer{}, {.bPost = true});
    ASSERT_TRUE(backend.runUntil([&session] { return !session.playerKey.empty(); }, 3000));

    app::send(app, ui::RedeemGiftCode{"DEV2026"});
    auto& gift = app.state<ui::GiftCodeState>();
    ASSERT_TRUE(backend.runUntil([&gift] { return gift.playerPackBonusInfo.has_value(); }, 3000));
    backend.frames(2);
    ASSERT_TRUE(app.state<app::Win01bData>().playerInfo);
    EXPECT_EQ(app.state<app::Win01bData>().playerInfo->gold, 430);
    host::TestDriver driver(backend);
    EXPECT_TRUE(driver.showsText(":5000")); // pack 1: 5000 money
    EXPECT_TRUE(driver.showsText(":50"));   // pack 2: 50 gold
    bool logged = false;
    for (const auto& e : server.logEntries()) {
        logged = logged || e.body == "c=Canal&m=cdkey&params={cdkey:'DEV2026'}&k=***";
    }
    EXPECT_TRUE(logged);
}

} // namespace
