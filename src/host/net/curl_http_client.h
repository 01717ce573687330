#pragma once
// HttpClient over libcurl's multi interface: transfers advance only inside poll(), which never
// blocks. Every request carries a connect timeout, an overall timeout and a low-speed limit
// (libcurl has none of them by default). TLS certificate and host checks stay on, against the system's CA bundle.

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "host/net/http_client.h"

namespace host::net {

struct CurlHttpOptions {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    // Abort (Timeout) when fewer than lowSpeedBytes a second arrive for lowSpeedTime, waiting for
    // the first byte included; 0 bytes turns it off. Game replies are a few kilobytes: a server
    // that sends less than this for that long is stuck, and the reconnect panel shows by then.
    long lowSpeedBytes = 100;
    std::chrono::seconds lowSpeedTime{10};
    // A reply body longer than this is cut off and reported as a TransportError.
    std::size_t maxReplyBytes = std::size_t{16} << 20;
};

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(CurlHttpOptions options = {});
    // Cancels every transfer still running; their replies are never handed over.
    ~CurlHttpClient() override;

    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void submit(HttpRequest request) override;
    void poll() override;
    std::size_t pending() const override { return transfers_.size() + ready_.size(); }
    // Returns as soon as a transfer's connection has something to read or write.
    void waitForActivity(std::chrono::milliseconds limit) override;

private:
    struct Transfer;

    void finish(Transfer& transfer, int curlCode);
    static std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t collectHeader(char* data, std::size_t size, std::size_t count, void* user);

    CurlHttpOptions options_;
    void* multi_ = nullptr;                                // CURLM*, kept opaque so that users need no curl headers
    std::map<void*, std::unique_ptr<Transfer>> transfers_; // by CURL* easy handle
    std::vector<HttpReply> ready_;                         // completed, waiting for the next hand-over
};

} // namespace host::net
