/*
 * Builds zip archives in memory and plays a downloader without a network. Tests describe entries,
 * including directories and links, and get the archive back as a string. A test fills files with
 * bytes by URL; downLoad() only queues a request, and poll() later writes the file and reports the
 * end, so nothing finishes inside the call that asked for it.
 */
#pragma once
// Zip archives made on the spot for the extra-resource tests, and a downloader stand-in that
// serves bytes by URL into a private folder.

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/native/downloader.h"
#include "support/temp_dir.h"

namespace apptest {

struct ZipEntry {
    std::string path;
    std::string bytes;
    unsigned type = AE_IFREG; // AE_IFDIR, AE_IFLNK ...
    // Written to the archive only when not empty; goes with the type AE_IFLNK.
    std::string linkTarget;
};

inline std::string makeZip(const std::vector<ZipEntry>& entries)
{
    // The finished archive has to fit into this fixed 1 MiB buffer.
    std::vector<char> buffer(std::size_t{1} << 20);
    std::size_t used = 0;
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_memory(a, buffer.data(), buffer.size(), &used);
    for (const auto& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path.c_str());
        archive_entry_set_filetype(entry, e.type);
        archive_entry_set_perm(entry, 0755);
        if (!e.linkTarget.empty()) {
            archive_entry_set_symlink(entry, e.linkTarget.c_str());
        }
        // The size goes into the header, so it is set before the header is written. Directories
        // and links have no data and declare 0.
        archive_entry_set_size(entry, e.type == AE_IFREG ? static_cast<la_int64_t>(e.bytes.size()) : 0);
        archive_write_header(a, entry);
        if (e.type == AE_IFREG) {
            archive_write_data(a, e.bytes.data(), e.bytes.size());
        }
        archive_entry_free(entry);
    }
    // Closing writes the zip's directory at the end and brings used up to its final value, so the
    // string can be made only afterwards.
    archive_write_close(a);
    archive_write_free(a);
    return std::string(buffer.data(), used);
}

// Serves `files` by URL at the next poll(); a URL it does not know ends with an HTTP error.
class ServedDownloader final : public host::native::ResourceDownloader {
public:
    explicit ServedDownloader(std::filesystem::path folder) : folder_(std::move(folder)) {}

    int getNetworkType() const override { return networkType; }
    host::native::DownloadId downLoad(std::string url, std::string, host::native::DownloadProgress onProgress,
                                      host::native::DownloadEnd onEnd) override
    {
        // Copied here first, because the next line moves the URL away.
        requests.push_back(url);
        pending_.push_back({std::move(url), std::move(onProgress), std::move(onEnd)});
        return pending_.size();
    }
    void poll() override
    {
        // The queue is taken out before any callback runs, so a callback may ask for another
        // download: it waits for the next poll() and does not disturb this loop.
        auto ready = std::move(pending_);
        pending_.clear();
        for (auto& p : ready) {
            const auto it = files.find(p.url);
            if (it == files.end()) {
                p.onEnd(host::native::kDownloadHttpError, "HTTP 404");
                continue;
            }
            const auto file = folder_ / host::native::downloadFileName(p.url);
            // The temporary stream closes at the end of this statement, so the file is complete
            // when onEnd hands out its path.
            std::ofstream(file, std::ios::binary) << it->second;
            // The progress callback may be empty; onEnd is called without a check and must be set.
            if (p.onProgress) {
                p.onProgress(100);
            }
            p.onEnd(host::native::kDownloadOk, file.string());
        }
    }

    int networkType = host::native::kNetworkWifi;
    std::map<std::string, std::string> files;
    std::vector<std::string> requests;

private:
    struct Pending {
        std::string url;
        host::native::DownloadProgress onProgress;
        host::native::DownloadEnd onEnd;
    };
    std::filesystem::path folder_;
    std::vector<Pending> pending_;
};

} // namespace apptest
