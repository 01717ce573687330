#pragma once
// `SceneFuc`: the reply handlers, registered by request type (request.h) and kept by screen slot
// and handler number (1 to 999), the numbers the reply path routes by. Registering a request type
// again replaces the earlier handler (the module that ran last wins).
//
// A handler takes the decoded reply, `const R::Reply&`, and is called on success only; or it takes
// `const ReplyOf<R>&` and also receives the failed replies of its request as ErrorReply, after the
// error's tip (none for the codes R lists in `kErrorsWithoutTip`). The handler's signature alone
// decides it. The reply is decoded before the router changes anything; a reply that does not decode
// goes to the error hook, naming the code and the field, and nothing changes. A reply without
// `result` decodes into a record with every field at its default, unless its request says that the
// result is what the reply is for (`static constexpr bool kResultRequired = true`): then it does not
// decode. The tutorial failure handler (51) of a slot is registered with onTutorialFailure.
//
// A request may say that its replies reach their handler whatever scene runs
// (`static constexpr bool kReachesWithoutScene = true`): registering its handler marks its code, and
// the reply path then skips its live-scene check for that code.
//
// A reply type is a record: `on` refuses `Reply = nlohmann::json` unless the request says, in
// `kOpenReply`, why its reply stays open (a value no screen reads fields of, or one whose shape is
// another party's).
//
// The registry also keeps each typed reply's form (data/record_form.h), so that the tests that feed
// every handler damaged replies find every code and the fields of its record.

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/json_record.h"
#include "data/record_form.h"

namespace app {

// A failed reply as the handlers that take errors see it: the error code and the envelope's
// `result` as the server sent it (a text, a record or nothing; its shape is the server's).
struct ErrorReply {
    long long errorCode = 0;
    nlohmann::json result;
};

template <Request R>
using ReplyOf = std::variant<typename R::Reply, ErrorReply>;

// A request whose reply is left as JSON says why.
template <class R>
concept StatesOpenReply = requires
{
    {
        R::kOpenReply
        } -> std::convertible_to<std::string_view>;
};
template <class R>
inline constexpr bool kTypedOrStatedOpen = !std::is_same_v<typename R::Reply, nlohmann::json> || StatesOpenReply<R>;

// Whether a reply without `result` (absent or null) is unreadable rather than a record of defaults.
template <class R>
constexpr bool resultRequired()
{
    if constexpr (requires { R::kResultRequired; }) {
        return R::kResultRequired;
    } else {
        return false;
    }
}

// The error codes a handler that takes failures answers without the router's tip.
template <class R>
bool failsWithoutTip(long long errorCode)
{
    if constexpr (requires { R::kErrorsWithoutTip; }) {
        return std::find(std::begin(R::kErrorsWithoutTip), std::end(R::kErrorsWithoutTip), errorCode) !=
               std::end(R::kErrorsWithoutTip);
    } else {
        return false;
    }
}

// What the reply path hands a handler: the `result` of a success, a failure, or the whole envelope
// (the area notice).
struct IncomingReply {
    enum class Kind { Success, Failure, Envelope };
    Kind kind = Kind::Success;
    int code = 0;
    const nlohmann::json* body = nullptr; // `result` (null json when absent) or the envelope
    long long errorCode = 0;
};

// What a decoded reply becomes: the call that delivers it (empty when the handler takes no such
// reply) and, for a failure, whether the router shows the error's text before it.
struct Delivery {
    std::function<void()> call;
    bool tip = true;
};

// Decodes an incoming reply: gives its delivery, or why it does not decode.
using ReplyDecoder = std::function<data::Result<Delivery>(const IncomingReply&)>;

inline constexpr int kTutorialFailureHandler = 51;

// The form of a code's reply record with every field given (data::replyForm).
using ReplyForm = nlohmann::json (*)();

class SceneFuc {
public:
    template <Request R, class F>
    void on(F handler)
    {
        static_assert(kTypedOrStatedOpen<R>, "a reply is a record: give R a Reply type, or say in R::kOpenReply why "
                                             "it stays JSON");
        set(R::code, decoderFor<R>(std::move(handler)));
        forms_[R::code.code()] = &data::replyForm<typename R::Reply>;
        if constexpr (requires { R::kReachesWithoutScene; }) {
            if (R::kReachesWithoutScene) {
                sceneFree_.insert(R::code.code());
            }
        }
    }
    template <Request R>
    void remove()
    {
        remove(R::code);
    }
    // Handler 51 of the slot: the failed `result` of a reply to a tutorial step's request.
    void onTutorialFailure(int slot, std::function<void(const ErrorReply&)> handler);

    // By number: the reply path, and code that builds its own decoder.
    void set(RequestCode code, ReplyDecoder decoder)
    {
        slots_[code.slot][code.handler] = std::move(decoder);
        forms_.erase(code.code());
    }
    void remove(RequestCode code);
    bool hasSlot(int slot) const { return slots_.count(slot) != 0; }
    // Creates the slot's table when absent (a module does this when it loads).
    void ensureSlot(int slot) { slots_[slot]; }
    // The decoder, or null.
    const ReplyDecoder* get(RequestCode code) const;
    std::size_t slotCount() const { return slots_.size(); }
    // True for a code whose request reaches its handler without its slot's scene (see above).
    bool reachesWithoutScene(int code) const { return sceneFree_.count(code) != 0; }
    // Every code with a handler, in order.
    std::vector<RequestCode> codes() const;
    // The form of the code's reply record; null for a decoder set by number.
    ReplyForm formOf(RequestCode code) const;

private:
    template <Request R, class F>
    static ReplyDecoder decoderFor(F handler);

    std::map<int, std::map<int, ReplyDecoder>> slots_;
    std::set<int> sceneFree_;
    std::map<int, ReplyForm> forms_;
};

template <Request R, class F>
ReplyDecoder SceneFuc::decoderFor(F handler)
{
    using Reply = typename R::Reply;
    constexpr bool takesErrors = std::is_invocable_v<F&, const ReplyOf<R>&>;
    static_assert(takesErrors || std::is_invocable_v<F&, const Reply&>,
                  "a reply handler takes const R::Reply& or const ReplyOf<R>&");
    return [handler = std::move(handler)](const IncomingReply& in) -> data::Result<Delivery> {
        if (in.kind == IncomingReply::Kind::Failure) {
            if constexpr (takesErrors) {
                ErrorReply error{in.errorCode, in.body != nullptr ? *in.body : nlohmann::json()};
                return Delivery{[handler, error] { handler(ReplyOf<R>(error)); }, !failsWithoutTip<R>(in.errorCode)};
            } else {
                return Delivery{};
            }
        }
        Reply reply{};
        const char* path = in.kind == IncomingReply::Kind::Envelope ? "envelope" : "result";
        nlohmann::json absent;
        if constexpr (data::JsonRecord<Reply>) {
            absent = nlohmann::json::object(); // no `result`: a record with every field at its default
        }
        const bool given = in.body != nullptr && !in.body->is_null();
        if (!given && in.kind == IncomingReply::Kind::Success && resultRequired<R>()) {
            return data::fail(std::string(path) + ": absent");
        }
        if (auto e = data::detail::readValue(given ? *in.body : absent, path, reply)) {
            return data::fail(*e);
        }
        return Delivery{[handler, reply = std::move(reply)] {
            if constexpr (takesErrors) {
                handler(ReplyOf<R>(reply));
            } else {
                handler(reply);
            }
        }};
    };
}

} // namespace app
