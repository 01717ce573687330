/*
 * Sends the tutorial step under a reply code looked up in the screen table, then copies it into
 * the local player record.
 */
#include "ui/guide_step.h"

#include "app/application.h"
#include "app/screen_registry.h"
#include "app/win01b_data.h"

namespace ui {

app::GameCall guideStepCall(long long step)
{
    return app::GameCall::of("Player", "updateGuideStep", app::Params().number("step", step));
}

int guideStepCode(const std::string& key)
{
    int code = kGuideStepFallbackCode;
    for (const auto& [slot, screen] : app::SceneNum()) {
        // The scan doesn't stop at a match, so if several slots name the same screen, the last one
        // visited decides.
        if (screen == key) {
            code = app::RequestCode{slot, kGuideStepHandler}.code();
        }
    }
    return code;
}

void updateGuideStep(app::App& app, long long step, const std::string& key)
{
    app::sendGameRequest(app, guideStepCall(step), guideStepCode(key));
    // Without a player record, only the request goes out.
    if (auto& player = app.state<app::Win01bData>().playerInfo) {
        player->guideStep = step;
    }
}

} // namespace ui
