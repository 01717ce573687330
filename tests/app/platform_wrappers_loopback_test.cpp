// The store purchase and the extra-resource download against the dev server on loopback.

#include <gtest/gtest.h>

#include "app/entry_points.h"
#include "app/extra_resources.h"
#include "app/host_parts.h"
#include "app/store_purchase_bridge.h"
#include "data/settings_keys.h"
#include "data/win01b_data.h"
#include "host/native/native_services.h"
#include "host/store/settings_store.h"
#include "loopback_test_support.h"
#include "other_res_test_support.h"

namespace {

class PurchaseLoopback : public apptest::LoopbackTest {};

TEST_F(PurchaseLoopback, AStorePurchaseEndsInAPaidVerdictFromTheReceiptCheck)
{
    app->modules().exec("translate");
    app->modules().exec("storePurchase");
    app->makeState<data::Win01bData>().playerInfo.emplace().platformUserId = "50000";
    std::vector<std::pair<std::string, long long>> verdicts;
    app->entries().define<app::BuyCallback>(
        [&verdicts](const std::string& order, long long status) { verdicts.emplace_back(order, status); });

    app::iapRequestProducts(*app, 8, "BILL-1");
    ASSERT_TRUE(waitFor([&] { return !verdicts.empty(); })) << dump();
    EXPECT_EQ(verdicts[0], (std::pair<std::string, long long>{"BILL-1", app::kVerdictPaid}));

    bool posted = false;
    for (const auto& e : server.logEntries()) {
        if (e.path == "/ZOZovu/AsPayCallBack") {
            posted = true;
            EXPECT_NE(e.body.find("billNo=BILL-1&isSandbox=1&receipt=***"), std::string::npos) << e.body;
        }
    }
    EXPECT_TRUE(posted);
}

// A real App with the curl downloader writing into a private folder.
class ResourceLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        devserver::Options so;
        so.fixtureDir = std::string(BALL_SOURCE_DIR) + "/res/devserver";
        auto ports = server.start(so);
        ASSERT_TRUE(ports) << ports.error();
        app::AppOptions o;
        o.resDir = std::filesystem::path(BALL_SOURCE_DIR) / "res";
        app::HostParts parts;
        parts.native.downloader = std::make_unique<host::native::CurlDownloader>(downloaderSettings, folder.path());
        app = std::make_unique<app::App>(o, std::move(parts));
        backend = std::make_unique<host::HeadlessBackend>(app->director());
        for (auto* p : app->pollables()) {
            backend->addPollable(p);
        }
        backend->setBeforeFrame([] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
        app::registerModules(*app);
        app->modules().exec("otherRes");
        app->director().runWithScene(host::Scene::create());
        app->settings().setString(data::kOtherResServer.key, "http://127.0.0.1:" + std::to_string(ports->platform));
    }

    apptest::TempFolder folder;
    host::store::SettingsStore downloaderSettings; // the network type: Wi-Fi by default
    devserver::DevServer server;
    std::unique_ptr<app::App> app;
    std::unique_ptr<host::HeadlessBackend> backend;
};

TEST_F(ResourceLoopback, TheServedPackageIsCheckedAndUnpacked)
{
    app->state<app::OtherResState>().packageCount = 1;
    app::checkOtherRes(*app);
    ASSERT_TRUE(backend->runUntil([&] { return data::readInteger(app->settings(), data::kDownOtherRes) == 1; }, 3000));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "otherRes/readme.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "otherRes/texts/extra.json"));
}

} // namespace
