#pragma once
// The tutorial step: kept on the game server and in the player record. An update is sent under
// the code of the screen that asks for it (its slot x 1000 + 50), so that its reply reaches handler
// 50 of that screen; a failed reply sent while a guided step is pending reaches handler 51 of that
// slot (the reply path's tutorial failure handler). A key that names no screen sends code 21020.

#include <string>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/player_store.h"

namespace app {
class App;
}

namespace ui {

inline constexpr int kGuideStepHandler = 50;
inline constexpr int kGuideStepFallbackCode = 21020;

// The request a screen registers its handler 50 for: `app.state<SceneFuc>().on<UpdateGuideStep<4>>`.
// The reply carries the player data the handler merges.
template <int Slot>
struct UpdateGuideStep {
    static constexpr app::RequestCode code{Slot, kGuideStepHandler};
    using Reply = data::PlayerUpdate;
    long long step = 0;
    app::GameCall call() const;
};

app::GameCall guideStepCall(long long step);

template <int Slot>
app::GameCall UpdateGuideStep<Slot>::call() const
{
    return guideStepCall(step);
}

// The code of an update from the screen of `key`.
int guideStepCode(const std::string& key);

// `updateGuideStep`: sends the step (masked, with a pending record) and sets `guideStep` of the
// player record at once, before any reply.
void updateGuideStep(app::App& app, long long step, const std::string& key);

} // namespace ui
