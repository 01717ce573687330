#include "host/native/downloader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <curl/curl.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include "host/store/atomic_file.h"
#include "host/store/settings_store.h"

namespace host::native {

namespace fs = std::filesystem;

struct CurlDownloader::Transfer {
    DownloadId id = 0;
    CURL* easy = nullptr;
    std::string url;
    fs::path destination;
    fs::path temporary;
    std::FILE* file = nullptr;
    DownloadProgress onProgress;
    DownloadEnd onEnd;
    curl_off_t total = 0;
    curl_off_t now = 0;
    std::int64_t maxBytes = 0;
    std::int64_t written = 0;
    bool tooLarge = false;
    int reportedPercent = -1;
    std::string writeError;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        if (file != nullptr) {
            std::fclose(file);
        }
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
    }
};

namespace {

CURLM* asMulti(void* p)
{
    return static_cast<CURLM*>(p);
}

size_t writeToFile(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<CurlDownloader::Transfer*>(user);
    const size_t bytes = size * count;
    // libcurl checks the size limit only against an announced length; a reply without one
    // (chunked) is held to it here.
    if (static_cast<std::int64_t>(bytes) > transfer->maxBytes - transfer->written) {
        transfer->tooLarge = true;
        return 0; // makes curl stop with CURLE_WRITE_ERROR
    }
    transfer->written += static_cast<std::int64_t>(bytes);
    if (std::fwrite(data, 1, bytes, transfer->file) != bytes) {
        transfer->writeError = "cannot write " + transfer->temporary.string() + ": " + std::strerror(errno);
        return 0; // makes curl stop with CURLE_WRITE_ERROR
    }
    return bytes;
}

int onTransferInfo(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    // Only noted here; the callbacks run from poll() once curl has returned.
    auto* transfer = static_cast<CurlDownloader::Transfer*>(user);
    transfer->total = total;
    transfer->now = now;
    return 0;
}

bool isHttpUrl(std::string_view url)
{
    const auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return out;
    };
    const std::string head = lower(url.substr(0, 8));
    return head.starts_with("http://") || head.starts_with("https://");
}

int percentOf(curl_off_t now, curl_off_t total)
{
    if (total <= 0) {
        return -1;
    }
    const curl_off_t percent = now * 100 / total;
    return static_cast<int>(std::clamp<curl_off_t>(percent, 0, 100));
}

} // namespace

std::string downloadFileName(std::string_view url)
{
    std::string_view path = url;
    if (const auto scheme = path.find("://"); scheme != std::string_view::npos) {
        path.remove_prefix(scheme + 3);
        const auto slash = path.find('/');
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash);
    }
    path = path.substr(0, path.find_first_of("?#"));
    const auto slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string_view::npos) {
        return "download";
    }
    return std::string(name);
}

CurlDownloader::CurlDownloader(const host::store::SettingsStore& settings, fs::path defaultFolder,
                               DownloadOptions options)
    : settings_(settings), defaultFolder_(std::move(defaultFolder)), options_(options)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

CurlDownloader::~CurlDownloader()
{
    for (auto& [id, transfer] : transfers_) {
        curl_multi_remove_handle(asMulti(multi_), transfer->easy);
        std::fclose(transfer->file);
        transfer->file = nullptr;
        std::error_code ec;
        fs::remove(transfer->temporary, ec);
    }
    transfers_.clear();
    if (multi_ != nullptr) {
        curl_multi_cleanup(asMulti(multi_));
    }
    curl_global_cleanup();
}

int CurlDownloader::getNetworkType() const
{
    const long long type = settings_.getInteger(kNetworkTypeKey, kDefaultNetworkType);
    if (type == kNetworkWifi || type == kNetworkMobile) {
        return static_cast<int>(type);
    }
    return kNetworkNone;
}

DownloadId CurlDownloader::downLoad(std::string url, std::string destination, DownloadProgress onProgress,
                                    DownloadEnd onEnd)
{
    const DownloadId id = nextId_++;
    const auto failNow = [&](int status, std::string detail) {
        spdlog::warn("download of {} not started: {}", url, detail);
        immediate_.push_back({std::move(onEnd), status, std::move(detail)});
        return id;
    };
    if (getNetworkType() == kNetworkNone) {
        return failNow(kDownloadNoNetwork, "no network");
    }
    if (!isHttpUrl(url)) {
        return failNow(kDownloadBadRequest, "not an http or https URL: " + url);
    }
    if (multi_ == nullptr) {
        return failNow(kDownloadNetworkError, "the network library could not start");
    }
    const fs::path target = destination.empty() ? defaultFolder_ / downloadFileName(url) : fs::path(destination);
    for (const auto& [otherId, other] : transfers_) {
        if (other->destination == target) {
            return failNow(kDownloadBadRequest, "already downloading to " + target.string());
        }
    }
    if (target.has_parent_path()) {
        std::error_code ec;
        if (!fs::is_directory(target.parent_path(), ec)) {
            if (auto error = host::store::createDirectories(target.parent_path(), fs::perms::owner_all)) {
                return failNow(kDownloadFileError, *error);
            }
        }
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->url = url;
    transfer->destination = target;
    transfer->temporary = fs::path(target.string() + ".part");
    transfer->onProgress = std::move(onProgress);
    transfer->onEnd = std::move(onEnd);
    transfer->maxBytes = options_.maxFileBytes;
    transfer->file = std::fopen(transfer->temporary.c_str(), "wbe");
    if (transfer->file == nullptr) {
        onEnd = std::move(transfer->onEnd);
        return failNow(kDownloadFileError,
                       "cannot create " + transfer->temporary.string() + ": " + std::strerror(errno));
    }
    transfer->easy = curl_easy_init();
    if (transfer->easy == nullptr) {
        onEnd = std::move(transfer->onEnd);
        std::error_code ec;
        fs::remove(transfer->temporary, ec);
        return failNow(kDownloadNetworkError, "cannot make a transfer");
    }
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(options_.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, options_.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options_.lowSpeedTime.count()));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxFileBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &writeToFile);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onTransferInfo);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(asMulti(multi_), easy) != CURLM_OK) {
        onEnd = std::move(transfer->onEnd);
        transfer.reset(); // closes and frees
        std::error_code ec;
        fs::remove(fs::path(target.string() + ".part"), ec);
        return failNow(kDownloadNetworkError, "cannot start the transfer");
    }
    spdlog::info("download {} started: {}", id, url);
    transfers_.emplace(id, std::move(transfer));
    return id;
}

CurlDownloader::Completion CurlDownloader::finish(Transfer& transfer, int curlResult)
{
    const auto result = static_cast<CURLcode>(curlResult);
    long httpCode = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &httpCode);
    std::error_code ec;
    const auto failure = [&](int status, std::string detail) {
        if (transfer.file != nullptr) {
            std::fclose(transfer.file);
            transfer.file = nullptr;
        }
        fs::remove(transfer.temporary, ec);
        spdlog::warn("download {} of {} failed: {}", transfer.id, transfer.url, detail);
        return Completion{std::move(transfer.onEnd), status, std::move(detail)};
    };
    if (result == CURLE_HTTP_RETURNED_ERROR || (result == CURLE_OK && (httpCode < 200 || httpCode >= 300))) {
        return failure(kDownloadHttpError, "HTTP " + std::to_string(httpCode));
    }
    if (result == CURLE_WRITE_ERROR && transfer.tooLarge) {
        return failure(kDownloadNetworkError, "file larger than " + std::to_string(transfer.maxBytes) + " bytes");
    }
    if (result == CURLE_WRITE_ERROR && !transfer.writeError.empty()) {
        return failure(kDownloadFileError, transfer.writeError);
    }
    if (result != CURLE_OK) {
        const std::string reason = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(result);
        return failure(kDownloadNetworkError, reason);
    }
    if (std::fflush(transfer.file) != 0 || ::fsync(::fileno(transfer.file)) != 0) {
        return failure(kDownloadFileError, "cannot write " + transfer.temporary.string() + ": " + std::strerror(errno));
    }
    const int closed = std::fclose(transfer.file);
    transfer.file = nullptr;
    if (closed != 0) {
        return failure(kDownloadFileError, "cannot write " + transfer.temporary.string() + ": " + std::strerror(errno));
    }
    fs::rename(transfer.temporary, transfer.destination, ec);
    if (ec) {
        return failure(kDownloadFileError,
                       "cannot put " + transfer.destination.string() + " in place: " + ec.message());
    }
    if (auto error = host::store::syncDirectory(
            transfer.destination.has_parent_path() ? transfer.destination.parent_path() : fs::path("."))) {
        spdlog::warn("download {}: {}", transfer.id, *error); // the file is complete; only durability suffers
    }
    spdlog::info("download {} done: {}", transfer.id, transfer.destination.string());
    return {std::move(transfer.onEnd), kDownloadOk, transfer.destination.string()};
}

void CurlDownloader::poll()
{
    std::vector<Completion> ended;
    ended.swap(immediate_);
    std::vector<std::pair<DownloadProgress, int>> progress;

    if (!transfers_.empty()) {
        int running = 0;
        curl_multi_perform(asMulti(multi_), &running);
        int queued = 0;
        std::vector<std::pair<DownloadId, CURLcode>> done;
        while (CURLMsg* message = curl_multi_info_read(asMulti(multi_), &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            void* priv = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &priv);
            done.emplace_back(static_cast<Transfer*>(priv)->id, message->data.result);
        }
        for (auto& [id, transfer] : transfers_) {
            const int percent = percentOf(transfer->now, transfer->total);
            if (percent > transfer->reportedPercent) {
                transfer->reportedPercent = percent;
                progress.emplace_back(transfer->onProgress, percent);
            }
        }
        for (const auto& [id, result] : done) {
            const auto it = transfers_.find(id);
            if (it == transfers_.end()) {
                continue;
            }
            Transfer& transfer = *it->second;
            curl_multi_remove_handle(asMulti(multi_), transfer.easy);
            Completion completion = finish(transfer, static_cast<int>(result));
            if (completion.status == kDownloadOk && transfer.reportedPercent < 100) {
                progress.emplace_back(transfer.onProgress, 100);
            }
            ended.push_back(std::move(completion));
            transfers_.erase(it);
        }
    }

    // Callbacks run after curl has returned, so they may start new downloads.
    for (auto& [onProgress, percent] : progress) {
        if (onProgress) {
            onProgress(percent);
        }
    }
    for (auto& completion : ended) {
        if (completion.onEnd) {
            completion.onEnd(completion.status, completion.detail);
        }
    }
}

void CurlDownloader::waitForActivity(std::chrono::milliseconds timeout)
{
    if (transfers_.empty() || !immediate_.empty()) {
        return;
    }
    curl_multi_poll(asMulti(multi_), nullptr, 0, static_cast<int>(timeout.count()), nullptr);
}

} // namespace host::native
