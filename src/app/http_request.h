#pragma once
// The request path (module `httpPost`): every game and platform request goes through
// sendRequest. One pending record per request code until its reply arrives; while anything is
// pending the running screen is covered by a mask that swallows every touch; when no reply has
// come 10 s after the mask appeared, a reconnect panel offers to post every pending request again
// or to return to the login screen.
//
// Beyond that, every pending record has its own expiry: 10 s after it was posted (or posted
// again) and every 10 s after, a record still unanswered brings the reconnect panel up if it is
// not showing, or, with no screen to show it on, is dropped. So a reply that never comes can no
// longer block its code for the rest of the run, even after the mask left with a scene change.
//
// The body always travels as a POST body (it holds the login key); `bPost` is kept with the record
// as the callers give it. Every request carries a fresh request id in the X-Request-Id header;
// a re-post from the reconnect panel sends its record's id again, so that a server that already
// applied the first attempt answers it with the first reply instead of applying it twice. Of the
// replies to one id only the first is taken (handleHttpReply).

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"

namespace host::net {
struct HttpReply;
}

namespace app {

class App;

inline constexpr int kConnectionMaskTag = 8;
inline constexpr int kConnectionMaskZOrder = 500;
inline constexpr int kRequestTouchPriority = -255;
inline constexpr int kReconnectPanelTag = 999;
inline constexpr int kReconnectPanelZOrder = 101;
inline constexpr int kReconnectLayoutTag = 1;
inline constexpr int kReconnectMenuPriority = -1024;
inline constexpr int kPostAgainButtonTag = 1;
inline constexpr int kBackToLoginButtonTag = 2;
inline constexpr double kReplyWaitSeconds = 10;
inline constexpr const char* kConnectionMaskLayout = "loading";
inline constexpr const char* kReconnectLayout = "Gui_reconnect";
inline constexpr const char* kMaskTimeline = "Default Timeline";

// One unanswered request that is not silent.
struct PendingRequest {
    std::string urlStr;
    FormBody requestStr;
    int postNum = 0;
    std::optional<bool> bPost;
    std::string requestId; // sent with every attempt of this request
};

// The attempts of one request id that the client has not handed back yet.
struct AttemptsUnderWay {
    int code = 0;
    int count = 0;
    bool silent = false;
};

struct HttpRequestState {
    std::map<int, PendingRequest> pending;
    std::vector<int> order; // pending codes in the order they were sent
    std::map<int, host::TimerId> expiry;
    std::map<std::string, AttemptsUnderWay> underWay; // by request id
    // Ids whose reply was taken, oldest first (the last kAnsweredIdsKept): a second reply to one
    // of them is dropped.
    std::deque<std::string> answered;
    // The last post of each silent code, for a reconnect panel shown on its behalf.
    std::map<int, PendingRequest> lastSilent;
};

inline constexpr std::size_t kAnsweredIdsKept = 256;

// Posts the request unless a request with this code is pending. A silent request is never
// recorded: no mask, not re-posted by the panel, not dropped as a duplicate. A request id given
// (a request posted again in a later attempt, or a repeat) is sent instead of a fresh one.
void sendRequest(App& app, const std::string& url, const FormBody& body, int code, std::optional<bool> bPost = {},
                 bool silent = false, const std::string& requestId = {});
// Typed requests (request.h) go through `send`, which calls sendGameRequest or
// sendPlatformRequest.

// Hands the request to the native client (no bookkeeping) under `requestId`.
void onPost(App& app, const std::string& url, const FormBody& body, int code, std::optional<bool> bPost,
            const std::string& requestId);

// Forgets the pending record of a code, if any (spelled as the game spells it).
void getReponse(App& app, int code);
// Shows the mask on the running scene unless it has one; gives the new mask, or nothing. With
// `noTimeout` the mask has no 10 s timer.
host::NodePtr connectionMask(App& app, bool noTimeout = false);
// Removes the mask from `node` (the running scene when null), but only when nothing is pending.
void delConnectionMask(App& app, host::Node* node = nullptr);
void showReconnectPanel(App& app);
// The panel on behalf of a silent request a screen waited for in vain: its last post becomes a
// pending record (same request id), so that the panel's re-post reaches it too.
void showReconnectPanelFor(App& app, int code);
// Called for every reply: removes the panel, forgets the code's record and removes the mask when
// nothing else is pending. A reply code that is not a number clears nothing but the panel.
void closeReconnectPanel(App& app, std::optional<int> code);
// Does nothing.
void sendPost();

// Forgets every pending record and its expiry (the back-to-login roads).
void clearPendingRequests(App& app);

// The native client's completion: a reply goes to onHandleHttpRequest; a transport failure or an
// HTTP error status is traced and changes nothing (the record stays pending, so its expiry or the
// mask brings up the reconnect panel). A reply for a request that is no longer pending (the road
// back to login forgot it, a re-post was answered first), or a second reply to one request id,
// changes nothing and reaches no handler.
void handleHttpReply(App& app, const host::net::HttpReply& reply);

// The `httpPost` module: makes the request state and takes the HTTP client's replies.
void httpPostModule(App& app);

} // namespace app
