#include "host/net/http_client.h"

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

std::string urlHostForLog(std::string_view url)
{
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos) {
        url.remove_prefix(scheme + 3);
    }
    url = url.substr(0, url.find_first_of("/?#"));
    // Credentials in the authority part are not for the log either.
    if (const auto at = url.rfind('@'); at != std::string_view::npos) {
        url.remove_prefix(at + 1);
    }
    return std::string(url);
}

} // namespace host::net
