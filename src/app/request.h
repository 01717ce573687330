#pragma once
// Typed requests. A screen declares one type per request, beside its code:
//
//   struct GetDailyInfo {
//       static constexpr RequestCode code{28, 3};                 // 28003 on the wire
//       using Reply = DailyInfo;                                  // what `result` decodes into
//       GameCall call() const { return GameCall::of("Task", "getDailyInfo"); }
//   };
//   send(app, GetDailyInfo{});
//   app.state<SceneFuc>().on<GetDailyInfo>([&app](const DailyInfo& info) { ... });
//
// `Reply` is a record (data/json_record.h) or any value the field reader reads (a text, a list of
// records...). A platform request gives a PlatformCall instead of a GameCall. The reply is decoded
// once, at the edge, before anything else happens; a reply that does not decode is reported and
// changes nothing (scene_fuc.h).

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "app/request_builder.h"

namespace app {

class App;

// A request code: slot x 1000 + handler number, the number that goes over the wire.
struct RequestCode {
    int slot = 0;
    int handler = 0;
    constexpr int code() const { return slot * 1000 + handler; }
    constexpr bool operator==(const RequestCode&) const = default;
    constexpr auto operator<=>(const RequestCode&) const = default;
};

// The slot and handler of a code; nothing for codes below 1000 or a handler number 0.
std::optional<RequestCode> splitRequestCode(long long code);

// A platform operation: the path after "/ZOZovu/", its form pairs, and whether the URL ends in "?".
struct PlatformCall {
    std::string path;
    Form form;
    bool trailingQuestionMark = true;
};

template <class R>
concept Request = requires(const R& r)
{
    {
        R::code
        } -> std::convertible_to<RequestCode>;
    typename R::Reply;
    r.call();
};

struct SendOptions {
    bool silent = false;       // never recorded: no mask, no re-post, no duplicate check
    std::optional<bool> bPost; // kept with the record as callers give it
    std::string requestId;     // an earlier attempt's id, for a request posted again; empty: a fresh one
};

// A game request to the chosen area with the session's login key.
void sendGameRequest(App& app, const GameCall& call, int code, bool silent = false, std::optional<bool> bPost = {},
                     const std::string& requestId = {});
// A platform operation ("index", "area", ...) with its form pairs.
void sendPlatformRequest(App& app, std::string_view path, const Form& form, int code, bool trailingQuestionMark = true,
                         std::optional<bool> bPost = {}, bool silent = false, const std::string& requestId = {});

// Sends a typed request through the request path (http_request.h).
template <Request R>
void send(App& app, const R& request, SendOptions options = {})
{
    const auto call = request.call();
    if constexpr (std::same_as<std::decay_t<decltype(call)>, GameCall>) {
        sendGameRequest(app, call, R::code.code(), options.silent, options.bPost, options.requestId);
    } else {
        static_assert(std::same_as<std::decay_t<decltype(call)>, PlatformCall>,
                      "call() gives a GameCall or a PlatformCall");
        sendPlatformRequest(app, call.path, call.form, R::code.code(), call.trailingQuestionMark, options.bPost,
                            options.silent, options.requestId);
    }
}

} // namespace app
