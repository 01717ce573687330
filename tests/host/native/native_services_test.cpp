/*
 * Builds NativeServices as a whole, on temporary folders and a settings store, and checks that its
 * parts work together. Parts handed over in NativeParts are used as given, and those left empty
 * are filled with local ones. Requests go to the single services, and one call of services.poll()
 * then delivers their results.
 */
#include "host/native/native_services.h"

#include <gtest/gtest.h>

#include "host/native/memory_info.h"
#include "host/store/settings_store.h"
#include "temp_dir.h"

namespace host::native {
namespace {

using testing::TempDir;

TEST(NativeServices, MadeTogetherAndPolledTogether)
{
    TempDir data;
    TempDir resources;
    resources.write("data/config_item.dat", "ID\tname\n1\tpotion\n");
    host::store::SettingsStore settings;
    NativeParts parts;
    // Only the clock is replaced, which makes the time a fixed number.
    parts.clock = std::make_unique<FakeWallClock>(1700000000000);
    NativeServices services({data.path(), resources.path(), {}}, settings, std::move(parts));

    // Construction alone has already written to the settings: the platform here, and the device id
    // that is compared below.
    EXPECT_EQ(settings.getInteger("platform"), kPlatformLinux);
    EXPECT_EQ(services.clock().nowMilliseconds(), 1700000000000);
    EXPECT_EQ(services.channel().PType(), kDefaultChannelType);
    EXPECT_EQ(services.downloader().getNetworkType(), kNetworkWifi);
    EXPECT_TRUE(services.sharing().available());
    EXPECT_EQ(services.analytics().deviceId(), settings.getString("deviceId"));

    std::vector<std::string> events;
    // These lambdas and the channel's write to the same list, so the order between the services
    // can be checked.
    services.dataLoader().setCallbacks({
        [&](std::string_view table, DataTable&&) { events.push_back("table " + std::string(table)); },
        [&](std::size_t done, std::size_t total, std::string_view) {
            events.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
        },
        [&] { events.emplace_back("end"); },
        [&](const DataFileError& error) { events.push_back(error.text()); },
    });
    services.dataLoader().pushDataFile("data/config_item.dat", "Item");
    ASSERT_FALSE(services.dataLoader().readDataFile());

    // Only the purchase callback is set; the first two are left empty.
    services.channel().setCallbacks({{}, {}, [&](const std::string& order, int status) {
                                         events.push_back("buy " + order + " " + std::to_string(status));
                                     }});
    ChannelPurchase purchase;
    purchase.orderReference = "o1";
    services.channel().PBuyAsyn(purchase);
    services.notifications().notification("hello", 60, 0, "tavqe0");
    services.analytics().onEvent("start", {});

    services.poll();
    // The batch has one file, so its table, progress and end fit into one poll. The purchase was
    // requested before that poll, but its result is recorded only now, behind the loader's events.
    EXPECT_EQ(events, (std::vector<std::string>{"table Item", "progress 1/1", "end", "buy o1 0"}));
    // The notifications go to disk on a writer thread of their own; a flush waits for it.
    auto* notifications = dynamic_cast<FileNotificationManager*>(&services.notifications());
    // flush is called on the concrete class, and the cast also proves that the default part is the
    // one backed by a file.
    ASSERT_NE(notifications, nullptr);
    EXPECT_FALSE(notifications->flush());
    EXPECT_TRUE(std::filesystem::exists(data.path() / kNotificationsFile));
    EXPECT_TRUE(std::filesystem::exists(data.path() / kAnalyticsFile));
}

TEST(NativeServices, GivenPartsReplaceTheLocalOnes)
{
    TempDir data;
    host::store::SettingsStore settings;
    settings.setInteger(kChannelTypeKey, 2);
    NativeParts parts;
    auto channel = std::make_unique<LocalChannelBridge>(settings);
    // The address is taken before the move. Moving a unique_ptr hands over ownership and leaves
    // the object where it is, so the pointer can be compared later.
    LocalChannelBridge* given = channel.get();
    parts.channel = std::move(channel);
    NativeServices services({data.path(), data.path(), {}}, settings, std::move(parts));
    EXPECT_EQ(&services.channel(), given);
    // The number depends on the machine, and 0 stands for memory that could not be read.
    EXPECT_GE(services.maxMemoryFigure(), 0);
}

} // namespace
} // namespace host::native
