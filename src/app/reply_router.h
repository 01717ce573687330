#pragma once
// The reply path (module `connection`, its HTTP part): every reply of the native HTTP client
// arrives in onHandleHttpRequest with its request code as text. The reply ends its request's
// pending state, is decoded once, dropped when it names another player or no known screen, gives
// the server clock, and goes by its code (slot x 1000 + handler) to the handler its request type
// registered in `SceneFuc` (scene_fuc.h), decoded into that type's reply record first. Error codes
// show their `ErrorDara` text as a tip, with the few special roads below.
//
// What a handler receives:
//   on success: `result`, decoded into R::Reply;
//   on an error: an ErrorReply after the error's tip, when its signature takes one (scene_fuc.h);
//   for the code 1012 (area notice): the whole envelope, success or not (AreaNotice below);
//   the tutorial failure handler (51): the ErrorReply of a failed reply to a request sent while
//   `YDconnect` was set.
// A reply that does not match its record, is no JSON or has an errorCode that is no number reaches
// the error hook and changes nothing; the player sees the request error's text (100) in every
// build. The error 1005 (session expired) leads back to the login screen. A handler
// that raises goes to the error hook; the store keeps what the handler had merged.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/request.h"
#include "data/json_record.h"

namespace app {

class App;

// Special request codes of the routing.
inline constexpr int kAreaNoticeCode = 1012;
inline constexpr long long kErrorWrongPassword = 23;
inline constexpr long long kErrorServerNotOpen = 25;
// The request error, whose text is shown for a reply that cannot be read.
inline constexpr long long kErrorReplyNotReadable = 100;
// Every request of a session the server no longer knows gets it: the road leads back to login.
inline constexpr long long kErrorSessionExpired = 1005;
inline constexpr int kLoginSlot = 1;

// The area notice's reply: the whole envelope; `errorCode` 1 means the area has a notice, the
// text in `result`.
struct AreaNoticeReply {
    static constexpr std::string_view kJsonName = "areaNotice";
    long long errorCode = 0;
    std::optional<std::string> result;
    nlohmann::json extra = nlohmann::json::object();

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("errorCode", s.errorCode);
        v("result", s.result);
    }
};

// "op=openTip" to the platform server's "area?", code 1012. Its handler belongs to the login
// screen (slot 1); the reply path sends it whenever a reply carries error 25.
struct AreaNotice {
    static constexpr RequestCode code{1, 12};
    using Reply = AreaNoticeReply;
    PlatformCall call() const { return {"area", Form{{"op", "openTip"}}}; }
};

struct ReplyRouterState {
    // Set by tutorial screens just before a request of a tutorial step; a successful reply clears
    // it, a failed one clears it and calls the slot's tutorial failure handler (51).
    bool YDconnect = false;
    // Told of every failed reply of its code, after the tip (a screen that must undo what it set
    // before sending), and of a reply that cannot be read (kErrorReplyNotReadable). One per code;
    // a later one replaces it.
    std::map<int, std::function<void(long long errorCode)>> failureWatchers;
};

// The native client's reply callback.
void onHandleHttpRequest(App& app, const std::string& text, const std::string& codeText);

// The `connection` module (its HTTP part).
void connectionModule(App& app);

} // namespace app
