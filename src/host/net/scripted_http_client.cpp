/*
 * Each submitted request goes both into a lasting log and into a waiting list. answer() and fail()
 * take the oldest match off the waiting list and turn it into a reply in ready_. poll() then hands
 * the collected replies to deliverAll(), so nothing reaches the game code from inside answer() or
 * fail(). A request leaves the waiting list before its reply is built, which is why a second
 * answer for it finds nothing.
 */
#include "host/net/scripted_http_client.h"

#include <algorithm>
#include <utility>

namespace host::net {

void ScriptedHttpClient::submit(HttpRequest request)
{
    posts_.push_back(request);
    waiting_.push_back(std::move(request));
}

void ScriptedHttpClient::poll()
{
    if (!ready_.empty()) {
        // The member list is emptied before delivery begins, so a reply added while deliverAll()
        // runs lands in the new list and waits for the next poll().
        deliverAll(std::exchange(ready_, {}));
    }
}

std::optional<HttpRequest> ScriptedHttpClient::takeWaiting(std::string_view requestCode)
{
    const auto found = std::find_if(waiting_.begin(), waiting_.end(),
                                    [&](const HttpRequest& r) { return r.requestCode == requestCode; });
    if (found == waiting_.end()) {
        return std::nullopt;
    }
    // Moved out before the erase, which shifts later requests down and keeps them in submit order.
    HttpRequest request = std::move(*found);
    waiting_.erase(found);
    return request;
}

bool ScriptedHttpClient::answer(std::string_view requestCode, std::string text, long status)
{
    const auto request = takeWaiting(requestCode);
    if (!request) {
        return false;
    }
    HttpReply reply;
    reply.text = std::move(text);
    reply.requestCode = request->requestCode;
    reply.requestId = requestIdOf(*request);
    reply.status = status;
    // Status 404 gives HttpError with "HTTP status 404" and still carries the text; 200 to 299
    // leave outcome and error at their defaults.
    if (status < 200 || status >= 300) {
        reply.outcome = HttpOutcome::HttpError;
        reply.error = "HTTP status " + std::to_string(status);
    }
    ready_.push_back(std::move(reply));
    return true;
}

bool ScriptedHttpClient::answer(int requestCode, std::string text, long status)
{
    return answer(std::to_string(requestCode), std::move(text), status);
}

bool ScriptedHttpClient::fail(std::string_view requestCode, HttpOutcome outcome, std::string error)
{
    const auto request = takeWaiting(requestCode);
    if (!request) {
        return false;
    }
    HttpReply reply;
    reply.requestCode = request->requestCode;
    reply.requestId = requestIdOf(*request);
    // Ok is replaced, so a scripted failure cannot arrive looking like a success.
    reply.outcome = outcome == HttpOutcome::Ok ? HttpOutcome::TransportError : outcome;
    reply.error = std::move(error);
    ready_.push_back(std::move(reply));
    return true;
}

bool ScriptedHttpClient::fail(int requestCode, HttpOutcome outcome, std::string error)
{
    return fail(std::to_string(requestCode), outcome, std::move(error));
}

std::optional<HttpRequest> ScriptedHttpClient::lastPost() const
{
    if (posts_.empty()) {
        return std::nullopt;
    }
    return posts_.back();
}

std::vector<std::string> ScriptedHttpClient::waitingCodes() const
{
    std::vector<std::string> codes;
    codes.reserve(waiting_.size());
    for (const auto& request : waiting_) {
        codes.push_back(request.requestCode);
    }
    return codes;
}

} // namespace host::net
