#pragma once
// The resource downloader: the kind of network the device is on, and downloads of a URL to a
// file with progress and end callbacks.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/util/clock.h"

namespace host::store {
class SettingsStore;
}

namespace host::native {

// Network types as the game reads them.
inline constexpr int kNetworkNone = 0;
inline constexpr int kNetworkWifi = 1;
inline constexpr int kNetworkMobile = 2;

// End statuses of a download; the game treats every status but kDownloadOk as a failure.
inline constexpr int kDownloadOk = 0;
inline constexpr int kDownloadNetworkError = 1; // could not connect, timed out, broken transfer
inline constexpr int kDownloadHttpError = 2;    // the server answered 4xx or 5xx
inline constexpr int kDownloadFileError = 3;    // the file could not be written or put in place
inline constexpr int kDownloadNoNetwork = 4;    // the network type is 0
inline constexpr int kDownloadBadRequest = 5;   // not an http(s) URL, destination already busy

using DownloadId = std::uint64_t;
// Percent done, 0 to 100, reported when it changes.
using DownloadProgress = std::function<void(int percent)>;
// Once per download: the status and, on success, the path of the file, else the reason.
using DownloadEnd = std::function<void(int status, const std::string& detail)>;

class ResourceDownloader : public host::Pollable {
public:
    virtual int getNetworkType() const = 0;
    // Fetches `url` into `destination` (empty: a file named after the URL's last path segment
    // in the downloader's folder). All callbacks come from poll(), also an immediate failure.
    virtual DownloadId downLoad(std::string url, std::string destination, DownloadProgress onProgress,
                                DownloadEnd onEnd) = 0;
};

// The settings key of the network type and its default (Wi-Fi). Values other than 0, 1 and 2
// read as 0, no network.
inline constexpr std::string_view kNetworkTypeKey = "networkType";
inline constexpr int kDefaultNetworkType = kNetworkWifi;

struct DownloadOptions {
    std::chrono::milliseconds connectTimeout{10000};
    // A transfer slower than lowSpeedBytesPerSecond for lowSpeedTime is abandoned.
    long lowSpeedBytesPerSecond = 1;
    std::chrono::seconds lowSpeedTime{30};
    std::int64_t maxFileBytes = std::int64_t{512} << 20;
    int maxRedirects = 5;
};

// Downloads over libcurl's multi interface, driven by poll() on the main thread: no thread of
// its own. Each download is written to "<destination>.part" and renamed onto the destination
// once complete (after an fsync), so a destination file is always whole.
class CurlDownloader final : public ResourceDownloader {
public:
    CurlDownloader(const host::store::SettingsStore& settings, std::filesystem::path defaultFolder,
                   DownloadOptions options = {});
    ~CurlDownloader() override;
    CurlDownloader(const CurlDownloader&) = delete;
    CurlDownloader& operator=(const CurlDownloader&) = delete;

    int getNetworkType() const override;
    DownloadId downLoad(std::string url, std::string destination, DownloadProgress onProgress,
                        DownloadEnd onEnd) override;
    void poll() override;

    // Waits up to `timeout` for network activity of the running downloads (for a loop that
    // has nothing else to do, and tests); returns at once when none runs.
    void waitForActivity(std::chrono::milliseconds timeout);
    std::size_t activeCount() const { return transfers_.size() + immediate_.size(); }

    struct Transfer; // one running download (internal; named here for curl's callbacks)

private:
    struct Completion {
        DownloadEnd onEnd;
        int status = kDownloadOk;
        std::string detail;
    };
    Completion finish(Transfer& transfer, int curlResult);

    const host::store::SettingsStore& settings_;
    std::filesystem::path defaultFolder_;
    DownloadOptions options_;
    void* multi_ = nullptr; // CURLM*
    std::map<DownloadId, std::unique_ptr<Transfer>> transfers_;
    std::vector<Completion> immediate_; // failures found before a transfer could start
    DownloadId nextId_ = 1;
};

// The file name a URL is saved under when no destination is given.
std::string downloadFileName(std::string_view url);

} // namespace host::native
