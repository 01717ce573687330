#pragma once
// The HTTP service: fire a request with a request code, get exactly one reply for it later.
// Replies, failures included, are handed over only from inside poll(), on the main thread, in the
// order they completed. Bodies and query strings carry the login key: they are never logged.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/util/clock.h"

namespace host::net {

enum class HttpOutcome {
    Ok,             // the server answered with a 2xx status
    HttpError,      // the server answered with another status; `status` and `text` hold it
    ConnectFailed,  // no connection: refused, unreachable or the host name did not resolve
    ConnectTimeout, // no connection within the connect timeout
    Timeout,        // connected, but the reply did not complete in time (overall or low speed)
    TransportError, // anything else between us and the server (TLS, reply too large, bad URL...)
};

const char* httpOutcomeName(HttpOutcome outcome);

struct HttpHeader {
    std::string name;  // a header name token ("X-Request-Id")
    std::string value; // no line breaks and no NUL
};

struct HttpRequest {
    std::string url;         // with or without scheme; without one, http is assumed
    std::string body;        // form pairs, sent as they stand
    std::string requestCode; // decimal text of the request code, handed back with the reply
    bool isPost = false;     // form POST of body to url; otherwise GET of url followed by body
    // Sent besides the client's own; a malformed one fails the request (TransportError) before
    // anything is sent.
    std::vector<HttpHeader> headers;
};

// The header by which a server tells a request sent again from a new one: the same id for every
// attempt of one request.
inline constexpr const char* kRequestIdHeader = "X-Request-Id";

// A fresh request id: 32 hexadecimal digits from the system's random source.
std::string makeRequestId();

// The value of the request's X-Request-Id header; empty when it has none.
std::string requestIdOf(const HttpRequest& request);

// Whether a header can be sent as it stands (a token for a name, a value without CR, LF or NUL).
bool isValidHeader(const HttpHeader& header);

struct HttpReply {
    std::string text;        // the server's reply body (also on HttpError); empty on transport failures
    std::string requestCode; // as given with the request
    std::string requestId;   // the request's X-Request-Id, when it had one: tells one attempt's reply
    HttpOutcome outcome = HttpOutcome::Ok;
    long status = 0;   // HTTP status when the server answered, else 0
    std::string error; // short reason when outcome is not Ok; never holds the URL or body

    bool ok() const { return outcome == HttpOutcome::Ok; }
};

class HttpClient : public host::Pollable {
public:
    using ReplyHandler = std::function<void(HttpReply)>;

    ~HttpClient() override { *alive_ = false; }

    // The one receiver of every reply. Replies that complete while no handler is set are dropped.
    void setReplyHandler(ReplyHandler handler) { handler_ = std::move(handler); }

    // Starts a request. Every call gets exactly one reply, a failure included, never two.
    virtual void submit(HttpRequest request) = 0;

    void post(std::string url, std::string body, int requestCode, bool isPost = false);
    void post(std::string url, std::string body, std::string requestCode, bool isPost = false);

    // Requests submitted whose reply has not been handed over yet.
    virtual std::size_t pending() const = 0;
    // Waits up to `limit` of real time for something to arrive for a request, returning early
    // when it does: for a loop that runs a virtual clock against real servers. This one sleeps
    // the whole limit.
    virtual void waitForActivity(std::chrono::milliseconds limit);

protected:
    // Hands over the batch in order. A handler may post again (the new reply waits for a later
    // batch) or destroy the client (the rest of the batch is dropped).
    void deliverAll(std::vector<HttpReply> batch);

private:
    ReplyHandler handler_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// "host[:port]" of a URL, for log lines that must not show its path or query.
std::string urlHostForLog(std::string_view url);

} // namespace host::net
