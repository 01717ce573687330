#pragma once
// Every native service the game uses, made together and polled together: the application makes
// one NativeServices and calls poll() once per frame, on the main thread.

#include <filesystem>
#include <memory>

#include "host/util/clock.h"
#include "host/native/analytics.h"
#include "host/native/app_events.h"
#include "host/native/channel_bridge.h"
#include "host/native/data_loader.h"
#include "host/native/downloader.h"
#include "host/native/notifications.h"
#include "host/native/social_share.h"
#include "host/native/store_purchase.h"
#include "host/native/wall_clock.h"

namespace host::store {
class SettingsStore;
}

namespace host::native {

struct NativeConfig {
    std::filesystem::path dataDir;     // notifications, analytics and downloads live under it
    std::filesystem::path resourceDir; // data files are read from under it ("data/config_item.dat")
    DownloadOptions download;
};

// Services to use in place of the local ones (tests, other hosts); those left empty are made
// by NativeServices.
struct NativeParts {
    std::unique_ptr<WallClock> clock;
    std::unique_ptr<DataLoader> dataLoader;
    std::unique_ptr<ChannelBridge> channel;
    std::unique_ptr<StorePurchaseBridge> store;
    std::unique_ptr<NotificationManager> notifications;
    std::unique_ptr<ResourceDownloader> downloader;
    std::unique_ptr<SocialShare> sharing;
    std::unique_ptr<AnalyticsSdk> analytics;
};

// File names under the data directory.
inline constexpr std::string_view kNotificationsFile = "notifications.json";
inline constexpr std::string_view kAnalyticsFile = "analytics.jsonl";
inline constexpr std::string_view kDownloadsFolder = "downloads";

class NativeServices final : public host::Pollable {
public:
    // Writes the "platform" setting. `settings` must outlive the services.
    NativeServices(const NativeConfig& config, host::store::SettingsStore& settings, NativeParts parts = {});
    ~NativeServices() override;
    NativeServices(const NativeServices&) = delete;
    NativeServices& operator=(const NativeServices&) = delete;

    WallClock& clock() { return *clock_; }
    DataLoader& dataLoader() { return *dataLoader_; }
    ChannelBridge& channel() { return *channel_; }
    StorePurchaseBridge& store() { return *store_; }
    NotificationManager& notifications() { return *notifications_; }
    ResourceDownloader& downloader() { return *downloader_; }
    SocialShare& sharing() { return *sharing_; }
    AnalyticsSdk& analytics() { return *analytics_; }
    AppLifeEvents& lifeEvents() { return lifeEvents_; }

    // The "maximum memory" figure of the device (total MiB; 0 when unknown).
    long long maxMemoryFigure() const;

    // Delivers the ready callbacks of every service: data loader, channel, store,
    // notifications, downloads, sharing, in that order.
    void poll() override;

private:
    std::unique_ptr<WallClock> clock_;
    std::unique_ptr<DataLoader> dataLoader_;
    std::unique_ptr<ChannelBridge> channel_;
    std::unique_ptr<StorePurchaseBridge> store_;
    std::unique_ptr<NotificationManager> notifications_;
    std::unique_ptr<ResourceDownloader> downloader_;
    std::unique_ptr<SocialShare> sharing_;
    std::unique_ptr<AnalyticsSdk> analytics_;
    AppLifeEvents lifeEvents_;
};

} // namespace host::native
