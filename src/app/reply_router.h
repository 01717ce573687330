#pragma once
// The reply path (module `connection`, its HTTP part): every reply of the native HTTP client
// arrives in onHandleHttpRequest with its request code as text. The reply ends its request's
// pending state, is decoded once, dropped when it names another player or no known screen, gives
// the server clock, and goes by its code (slot x 1000 + handler) to `SceneFuc`. Error codes show
// their `ErrorDara` text as a tip, with the few special roads below.
//
// A screen registers its handlers in its init or module body:
//   auto& fuc = app.state<SceneFuc>();
//   fuc.set(28, 3, [&app](const nlohmann::json& result) { ... });   // replies to code 28003
// and sends with sendGameRequest(app, GameCall::of("Task", "getDailyInfo"), 28003).
//
// What a handler receives:
//   on success: `result`;
//   on an error of the codes 1001, 1002, 1006 and 23100: the error code as a number;
//   for the code 1012 (area notice): the whole envelope, success or not;
//   handler 51: the `result` of a failed reply to a request sent while `YDconnect` was set.
// A handler that raises goes to the error hook; the store keeps what the handler had merged.

#include <string>

#include "app/scene_switch.h"

namespace app {

class App;

// Special request codes of the routing.
inline constexpr int kAreaNoticeCode = 1012;
inline constexpr int kFriendAfterBattleCode = 26001;
inline constexpr long long kErrorWrongPassword = 23;
inline constexpr long long kErrorServerNotOpen = 25;
inline constexpr long long kErrorAlreadyFriends = 3002;
inline constexpr int kTutorialFailureHandler = 51;

struct ReplyRouterState {
    // Set by tutorial screens just before a request of a tutorial step; a successful reply clears
    // it, a failed one clears it and calls the slot's handler 51.
    bool YDconnect = false;
    // The result screen's init, set by the campaign module that owns "overScene"; used when the
    // friend request after a battle finds the players already friends.
    SceneInit overSceneInit;
};

// The native client's reply callback.
void onHandleHttpRequest(App& app, const std::string& text, const std::string& codeText);

// The `connection` module (its HTTP part).
void connectionModule(App& app);

} // namespace app
