/*
 * Assembles the services in one constructor, taking each from the supplied parts or else making a
 * local one, and forwards poll() to them in a fixed order. The clock is settled before the rest
 * because the local store, notifications and analytics are constructed with it.
 */
#include "host/native/native_services.h"

#include "host/native/memory_info.h"
#include "host/store/settings_store.h"

namespace host::native {

NativeServices::NativeServices(const NativeConfig& config, host::store::SettingsStore& settings, NativeParts parts)
    : clock_(parts.clock ? std::move(parts.clock) : std::make_unique<SystemWallClock>())
{
    // Without a data folder the stand-ins keep their records in memory only.
    const auto under = [&config](std::string_view name) {
        return config.dataDir.empty() ? std::filesystem::path{} : config.dataDir / name;
    };
    writePlatformSetting(settings);
    // Here and below only the chosen side of the conditional is evaluated, so a supplied part
    // means the local class is never constructed and has no side effects.
    dataLoader_ = parts.dataLoader ? std::move(parts.dataLoader) : std::make_unique<DatFileLoader>(config.resourceDir);
    channel_ = parts.channel ? std::move(parts.channel) : std::make_unique<LocalChannelBridge>(settings);
    store_ = parts.store ? std::move(parts.store) : std::make_unique<LocalStorePurchase>(*clock_);
    notifications_ = parts.notifications
                         ? std::move(parts.notifications)
                         : std::make_unique<FileNotificationManager>(under(kNotificationsFile), *clock_,
                                                                     FileNotificationManager::Writes::inBackground);
    downloader_ = parts.downloader
                      ? std::move(parts.downloader)
                      : std::make_unique<CurlDownloader>(settings, config.dataDir / kDownloadsFolder, config.download);
    sharing_ = parts.sharing ? std::move(parts.sharing) : std::make_unique<LocalSocialShare>();
    // The device id is likewise looked up in the settings only when the local analytics is made.
    analytics_ = parts.analytics ? std::move(parts.analytics)
                                 : std::make_unique<JsonLinesAnalytics>(under(kAnalyticsFile), *clock_,
                                                                        deviceIdFromSettings(settings));
}

// Out of line: members are destroyed in reverse order, so every service goes before the clock.
NativeServices::~NativeServices() = default;

long long NativeServices::maxMemoryFigure() const
{
    // The qualified name reaches the free function; unqualified, the call would find this method
    // again and recurse without end.
    return host::native::maxMemoryFigure();
}

// Analytics gets no turn here. A service added with callbacks of its own needs a line, and its
// place decides whose callbacks run first within a frame.
void NativeServices::poll()
{
    dataLoader_->poll();
    channel_->poll();
    store_->poll();
    notifications_->poll();
    downloader_->poll();
    sharing_->poll();
}

} // namespace host::native
