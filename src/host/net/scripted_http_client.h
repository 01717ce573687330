#pragma once
// HttpClient stand-in for tests of game code: records every request and lets the test answer or
// fail a pending one by its request code. Answers are handed over at the next poll(), like the
// real client's.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/net/http_client.h"

namespace host::net {

class ScriptedHttpClient final : public HttpClient {
public:
    void submit(HttpRequest request) override;
    void poll() override;
    std::size_t pending() const override { return waiting_.size() + ready_.size(); }

    // Answers the oldest unanswered request with this code. False when none is waiting, so a
    // request is never answered twice.
    bool answer(std::string_view requestCode, std::string text, long status = 200);
    bool answer(int requestCode, std::string text, long status = 200);
    // Fails the oldest unanswered request with this code (outcome other than Ok).
    bool fail(std::string_view requestCode, HttpOutcome outcome, std::string error = "scripted failure");
    bool fail(int requestCode, HttpOutcome outcome, std::string error = "scripted failure");

    // Every request submitted so far, in order, answered or not.
    const std::vector<HttpRequest>& posts() const { return posts_; }
    std::optional<HttpRequest> lastPost() const;
    // Codes of the requests still waiting for an answer, oldest first.
    std::vector<std::string> waitingCodes() const;
    void clearPosts() { posts_.clear(); }

private:
    std::optional<HttpRequest> takeWaiting(std::string_view requestCode);

    std::vector<HttpRequest> posts_;
    std::vector<HttpRequest> waiting_;
    std::vector<HttpReply> ready_;
};

} // namespace host::net
