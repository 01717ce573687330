/*
 * Runs HTTP requests on one libcurl multi handle. submit() sets up a Transfer with the easy
 * handle, its headers and the growing reply, and parks it in transfers_. poll() drives the
 * sockets, during which the two collect callbacks fill the Transfer, and finish() then turns each
 * ended one into an HttpReply in ready_. A request that cannot start puts its failure in ready_
 * too, so replies go out only in the last step of poll().
 */
#include "host/net/curl_http_client.h"

#include <utility>

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include "host/util/percent_encode.h"

namespace host::net {

// What one request needs while it runs. libcurl keeps this object's address for its callbacks and
// the bare pointer to headers, so it must not move; the map therefore holds it through a
// unique_ptr.
struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string requestCode;
    std::string requestId;
    std::string host; // for log lines only
    std::string body; // the reply as it arrives
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    // libcurl reports success for a reply whose connection closed inside its header lines; the
    // blank line that ends them tells a whole head from a cut one.
    bool headComplete = false;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer()
    {
        // The easy handle goes before the list, which it refers to until it is cleaned up. If it
        // was added to the multi handle, it must have been removed from there first.
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
    }
};

std::size_t CurlHttpClient::collectBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // A body of exactly maxBytes passes. With a limit of 100 and 90 bytes held, a piece of 10 is
    // appended and one of 11 aborts; finish() uses tooLarge to tell this from other write errors.
    if (transfer.body.size() + bytes > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0; // makes libcurl abort the transfer with CURLE_WRITE_ERROR
    }
    transfer.body.append(data, bytes);
    return bytes;
}

std::size_t CurlHttpClient::collectHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        transfer.headComplete = false; // a new reply's head (after an interim "100 Continue")
    } else if (line == "\r\n" || line == "\n") {
        transfer.headComplete = true;
    }
    return size * count;
}

namespace {

// URLs are sent as built, except for the few bytes that cannot stand in a request line at all
// (controls, space) and a '#' in the query, which would cut the rest off as a fragment. Those are
// percent-encoded, which every server decodes back to the same text.
std::string requestTarget(std::string_view url)
{
    // The lambda remembers whether a '?' has gone by, so it must see the bytes in order: in "a#b?c
    // d#e" the first '#' stays, while the space and the second '#' are encoded.
    return host::percentEncode(url, [inQuery = false](char c) mutable {
        // Without the cast, a signed char would make bytes from 0x80 up negative and get them
        // encoded too. '%' passes as well, so text already encoded is not encoded twice.
        const auto byte = static_cast<unsigned char>(c);
        inQuery = inQuery || c == '?';
        return byte <= 0x20 || byte == 0x7F || (c == '#' && inQuery);
    });
}

HttpReply failure(const HttpRequest& request, HttpOutcome outcome, std::string error)
{
    HttpReply reply;
    reply.requestCode = request.requestCode;
    reply.requestId = requestIdOf(request);
    reply.outcome = outcome;
    reply.error = std::move(error);
    return reply;
}

} // namespace

CurlHttpClient::CurlHttpClient(CurlHttpOptions options) : options_(options)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // May be null. submit() then answers with a failure, so transfers_ stays empty and no later
    // step uses the null handle.
    multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient()
{
    // The order matters: handles leave the multi handle first, clear() then frees them through
    // ~Transfer, and only after that do the multi handle and libcurl's global state go.
    for (auto& [easy, transfer] : transfers_) {
        curl_multi_remove_handle(multi_, easy);
    }
    if (!transfers_.empty()) {
        spdlog::debug("HTTP client closed with {} request(s) in flight", transfers_.size());
    }
    transfers_.clear();
    if (multi_ != nullptr) {
        curl_multi_cleanup(multi_);
    }
    curl_global_cleanup();
}

// Ends in one of two ways: the transfer enters transfers_, or one failure enters ready_ and the
// unique_ptr frees what was set up so far. The reply handler is not called from here.
void CurlHttpClient::submit(HttpRequest request)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->requestCode = request.requestCode;
    transfer->requestId = requestIdOf(request);
    transfer->host = urlHostForLog(request.url);
    transfer->maxBytes = options_.maxReplyBytes;
    transfer->easy = curl_easy_init();
    if (multi_ == nullptr || transfer->easy == nullptr) {
        spdlog::warn("HTTP request {} to {} could not start", transfer->requestCode, transfer->host);
        ready_.push_back(failure(request, HttpOutcome::TransportError, "could not start the request"));
        return;
    }

    CURL* easy = transfer->easy;
    // For a GET the body is appended with no '?' added: "host/p?" and "a=1" give "host/p?a=1".
    const std::string url = requestTarget(request.isPost ? request.url : request.url + request.body);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_DEFAULT_PROTOCOL, "http");
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The option is variadic and reads a long, hence the casts. A connect timeout of 0 selects
    // libcurl's own default; a total timeout of 0 means no overall limit.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.totalTimeout.count()));
    if (options_.lowSpeedBytes > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, options_.lowSpeedBytes);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options_.lowSpeedTime.count()));
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collectBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &collectHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    // No "Expect: 100-continue" round trip for larger bodies.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    for (const HttpHeader& header : request.headers) {
        // Checked, so that no value can add a header line of its own.
        if (!isValidHeader(header)) {
            spdlog::warn("HTTP request {} to {}: malformed header refused", transfer->requestCode, transfer->host);
            ready_.push_back(failure(request, HttpOutcome::TransportError, "malformed request header"));
            return;
        }
        // "Name;" is curl's way to send a header with an empty value.
        const std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    if (request.isPost) {
        transfer->headers = curl_slist_append(transfer->headers, "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size goes first: COPYPOSTFIELDS copies the body at once and would otherwise stop at
        // the first NUL. A copy is needed because request is gone once submit() returns.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        spdlog::warn("HTTP request {} to {} could not start", transfer->requestCode, transfer->host);
        ready_.push_back(failure(request, HttpOutcome::TransportError, "could not start the request"));
        return;
    }
    spdlog::debug("HTTP {} {} to {}", request.isPost ? "POST" : "GET", transfer->requestCode, transfer->host);
    transfers_.emplace(easy, std::move(transfer));
}

void CurlHttpClient::finish(Transfer& transfer, int curlCode)
{
    HttpReply reply;
    reply.requestCode = transfer.requestCode;
    reply.requestId = transfer.requestId;
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK && !transfer.headComplete) {
        reply.outcome = HttpOutcome::TransportError;
        reply.error = "reply cut off in its header";
    } else if (code == CURLE_OK) {
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &reply.status);
        reply.text = std::move(transfer.body);
        // No option asks libcurl to follow redirects, so a 302 ends as HttpError with its body
        // kept in text, while a 204 is Ok.
        if (reply.status >= 200 && reply.status < 300) {
            reply.outcome = HttpOutcome::Ok;
        } else {
            reply.outcome = HttpOutcome::HttpError;
            reply.error = "HTTP status " + std::to_string(reply.status);
        }
    } else {
        // curl_easy_strerror gives fixed texts: no URL, no body.
        reply.error = curl_easy_strerror(code);
        switch (code) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            reply.outcome = HttpOutcome::ConnectFailed;
            break;
        case CURLE_OPERATION_TIMEDOUT: {
            curl_off_t connectedAfter = 0;
            // One code covers the connect, overall and low-speed limits. The connect time, in
            // microseconds, stays 0 until the connection is up: 0 gives ConnectTimeout, 35000 (35
            // ms) gives Timeout.
            curl_easy_getinfo(transfer.easy, CURLINFO_CONNECT_TIME_T, &connectedAfter);
            reply.outcome = connectedAfter == 0 ? HttpOutcome::ConnectTimeout : HttpOutcome::Timeout;
            break;
        }
        default:
            reply.outcome = HttpOutcome::TransportError;
            if (code == CURLE_WRITE_ERROR && transfer.tooLarge) {
                reply.error = "reply larger than " + std::to_string(transfer.maxBytes) + " bytes";
            }
            break;
        }
    }
    if (reply.ok()) {
        spdlog::debug("HTTP reply {} from {}", reply.requestCode, transfer.host);
    } else {
        spdlog::warn("HTTP request {} to {} failed: {} ({})", reply.requestCode, transfer.host,
                     httpOutcomeName(reply.outcome), reply.error);
    }
    ready_.push_back(std::move(reply));
}

void CurlHttpClient::poll()
{
    if (!transfers_.empty()) {
        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            // The message dies with the handle's removal: take what is needed first.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            const auto found = transfers_.find(easy);
            if (found == transfers_.end()) {
                continue;
            }
            // These three steps cannot change places: finish() reads from the easy handle, and the
            // handle must leave the multi handle before erase() cleans it up through ~Transfer.
            finish(*found->second, result);
            curl_multi_remove_handle(multi_, easy);
            transfers_.erase(found);
        }
    }

    if (!ready_.empty()) {
        // ready_ is emptied before a handler runs, so a submit() that fails inside one adds to the
        // next batch, not to the one being walked. Nothing may follow this call, because a handler
        // may destroy the client.
        deliverAll(std::exchange(ready_, {}));
    }
}

void CurlHttpClient::waitForActivity(std::chrono::milliseconds limit)
{
    if (!ready_.empty()) {
        return;
    }
    // With no transfer running there is no socket to watch. This branch also keeps a null multi_
    // away from curl_multi_poll.
    if (transfers_.empty()) {
        HttpClient::waitForActivity(limit);
        return;
    }
    // Also returns early for curl's own timers (a new transfer's first step).
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(limit.count()), nullptr);
}

} // namespace host::net
