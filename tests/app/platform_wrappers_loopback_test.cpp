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
    // The purchase needs a player, so one with a platform user id is put in place before the
    // request.
    app->makeState<data::Win01bData>().playerInfo.emplace().platformUserId = "50000";
    std::vector<std::pair<std::string, long long>> verdicts;
    // The verdict arrives through this entry point, so it is defined before the purchase starts.
    // It records the order number and status for the wait below.
    app->entries().define<app::BuyCallback>(
        [&verdicts](const std::string& order, long long status) { verdicts.emplace_back(order, status); });

    app::iapRequestProducts(*app, 8, "BILL-1");
    ASSERT_TRUE(waitFor([&] { return !verdicts.empty(); })) << dump();
    EXPECT_EQ(verdicts[0], (std::pair<std::string, long long>{"BILL-1", app::kVerdictPaid}));

    bool posted = false;
    for (const auto& e : server.logEntries()) {
        if (e.path == "/ZOZovu/AsPayCallBack") {
            posted = true;
            // The server's log shows the receipt masked, so the check covers the order number and
            // the sandbox flag but not the receipt's content.
            EXPECT_NE(e.body.find("billNo=BILL-1&isSandbox=1&receipt=***"), std::string::npos) << e.body;
        }
    }
    EXPECT_TRUE(posted);
}

// The curl downloader writing into a private folder.
class ResourceLoopback : public apptest::LoopbackTest {
protected:
    app::HostParts hostParts() override
    {
        app::HostParts parts;
        parts.native.downloader = std::make_unique<host::native::CurlDownloader>(downloaderSettings, folder.path());
        return parts;
    }
    void SetUp() override
    {
        // The base set-up comes first: the lines below use the app and the server's port, which is
        // known only once the server runs.
        LoopbackTest::SetUp();
        app->modules().exec("otherRes");
        app->settings().setString(data::kOtherResServer.key,
                                  "http://127.0.0.1:" + std::to_string(server.ports().platform));
    }

    testsupport::TempDir folder;
    host::store::SettingsStore downloaderSettings; // the network type: Wi-Fi by default
};

TEST_F(ResourceLoopback, TheServedPackageIsCheckedAndUnpacked)
{
    // With a count of 1 there is a single package to fetch.
    app->state<app::OtherResState>().packageCount = 1;
    app::checkOtherRes(*app);
    // Waits for the setting that marks the extra resources as done. The files are looked for
    // straight after, so they have to be unpacked by the time it becomes 1.
    ASSERT_TRUE(backend->runUntil([&] { return data::readInteger(app->settings(), data::kDownOtherRes) == 1; }, 3000));
    // The package unpacks into otherRes below the downloader's own private folder.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "otherRes/readme.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "otherRes/texts/extra.json"));
}

} // namespace
