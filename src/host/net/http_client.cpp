/*
 * Holds what HTTP clients share: post() packs its arguments into an HttpRequest for submit(), and
 * deliverAll() passes finished replies to the handler one by one. The free functions make and find
 * request ids, check headers and shorten URLs for the log, and keep no state between calls.
 */
#include "host/net/http_client.h"

#include <cstdint>
#include <random>
#include <thread>

namespace host::net {

const char* httpOutcomeName(HttpOutcome outcome)
{
    switch (outcome) {
    case HttpOutcome::Ok:
        return "ok";
    case HttpOutcome::HttpError:
        return "http error";
    case HttpOutcome::ConnectFailed:
        return "connect failed";
    case HttpOutcome::ConnectTimeout:
        return "connect timeout";
    case HttpOutcome::Timeout:
        return "timeout";
    case HttpOutcome::TransportError:
        return "transport error";
    }
    return "unknown";
}

void HttpClient::waitForActivity(std::chrono::milliseconds limit)
{
    std::this_thread::sleep_for(limit);
}

// headers stays empty for requests made this way, so their replies carry an empty requestId.
void HttpClient::post(std::string url, std::string body, int requestCode, bool isPost)
{
    submit({std::move(url), std::move(body), std::to_string(requestCode), isPost});
}

void HttpClient::post(std::string url, std::string body, std::string requestCode, bool isPost)
{
    submit({std::move(url), std::move(body), std::move(requestCode), isPost});
}

void HttpClient::deliverAll(std::vector<HttpReply> batch)
{
    // This copy keeps the flag alive when a handler destroys the client; it must be read before
    // handler_ is touched again.
    const std::shared_ptr<bool> alive = alive_;
    for (auto& reply : batch) {
        if (!*alive) {
            return;
        }
        // A copy, so that a handler may replace itself while it runs.
        if (const ReplyHandler handler = handler_) {
            handler(std::move(reply));
        }
    }
}

std::string makeRequestId()
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device source;
    std::string id;
    id.reserve(32);
    for (int word = 0; word < 4; ++word) {
        const std::uint32_t bits = source();
        for (int shift = 28; shift >= 0; shift -= 4) {
            // Highest digit first: 0x1A2B3C4D gives "1a2b3c4d", and four such words make the 32
            // digits.
            id.push_back(kHex[(bits >> shift) & 0x0F]);
        }
    }
    return id;
}

std::string requestIdOf(const HttpRequest& request)
{
    for (const HttpHeader& header : request.headers) {
        // An exact match, so "x-request-id" is not found; the first of several wins.
        if (header.name == kRequestIdHeader) {
            return header.value;
        }
    }
    return {};
}

bool isValidHeader(const HttpHeader& header)
{
    static constexpr std::string_view kTokenPunctuation = "!#$%&'*+-.^_`|~";
    if (header.name.empty()) {
        return false;
    }
    for (const char c : header.name) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && kTokenPunctuation.find(c) == std::string_view::npos) {
            return false;
        }
    }
    // The length is given because the literal holds a NUL, where a plain C string would end and
    // leave NUL unchecked.
    return header.value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

std::string urlHostForLog(std::string_view url)
{
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos) {
        url.remove_prefix(scheme + 3);
    }
    // Cut before the '@' search, or an '@' in the query would win: "u:p@host:81/a?k=@b" gives
    // "host:81".
    url = url.substr(0, url.find_first_of("/?#"));
    // Credentials in the authority part are not for the log either.
    if (const auto at = url.rfind('@'); at != std::string_view::npos) {
        url.remove_prefix(at + 1);
    }
    return std::string(url);
}

} // namespace host::net
