#pragma once
// A won battle's result (7001) that did not get through. The result is kept with the request id
// it went under until the server confirms it; a re-post sends that id again, so that a server
// that applied it already answers with its first reply.
//
// - No reply (the network): the reconnect panel posts it again, as every pending request.
// - A reply that cannot be read: the failure panel with the request error's text, a re-post
//   and the way home; the result stays kept.
// - A dead session (1005): the reply path leads back to login; the result stays kept and goes
//   again after the next role login (its reply is merged, no result screens).
// - Any other refusal is the server's answer: the failure panel with its text and the way home
//   (the world map after a campaign fight, home otherwise); the result is dropped.

#include <optional>
#include <string>

#include "app/request.h"
#include "combat/combat_context.h"
#include "screens/combat/combat_screen.h"

namespace app {

class App;

inline constexpr int kResultFailureTag = 998;
inline constexpr int kResultFailureZOrder = 101;
inline constexpr const char* kResultFailureLayout = "Gui_resultFailed";
inline constexpr int kResultFailureTextTag = 2;
inline constexpr int kResultPostAgainTag = 1;
inline constexpr int kResultWayHomeTag = 2;

// A result the server has not confirmed.
struct KeptResult {
    combat::CombatResult result;
    std::string requestId;
};

struct KeptResultState {
    std::optional<KeptResult> kept;
};

// The kept result posted again after a new role login (7003): its reply is merged only.
struct MissionFinishAgain {
    static constexpr RequestCode code{7, 3};
    using Reply = MissionFinishReply;
    static constexpr bool kResultRequired = MissionFinish::kResultRequired;
    combat::CombatResult result;
    GameCall call() const { return MissionFinish{result}.call(); }
};

// Sends a won battle's result under a fresh id and keeps it until it is confirmed.
void sendMissionResult(App& app, const combat::CombatResult& result);
// The result reply arrived and decoded: nothing is kept any more, the failure panel goes.
void missionResultConfirmed(App& app);
// What a failed result reply leaves: see above.
void onMissionResultFailed(App& app, long long error);
// After a new role login: the kept result, if any, goes again under its id.
void postKeptResultAgain(App& app);
// Watches the result replies and defines the entry the login calls.
void resultFailureModule(App& app);

} // namespace app
