#include "app/back_to_loading_scene.h"

#include "app/application.h"
#include "app/error_hook.h"
#include "app/http_request.h"
#include "screens/login/login_screen.h"
#include "app/scene_switch.h"
#include "app/session.h"
#include "app/win01b_data.h"
#include "host/engine/director.h"

namespace app {

void dofilewin01b(App& app)
{
    data::dofilewin01b(app.state<Win01bData>());
    // The login module's globals, once it has run.
    if (auto* login = app.findState<LoginGlobals>()) {
        login->curSelectTeamId = 0;
        login->loginCardCode = 0;
    }
}

void BackToLoadingScene(App& app)
{
    app.state<Win01bData>() = Win01bData{};
    app.state<Session>().endLogin();
    dofilewin01b(app);
    // Requests still waiting belong to the session that is ending: their codes must not stay
    // blocked, nor their expiry raise the panel over the login screen.
    clearPendingRequests(app);

    App* a = &app;
    app.director().scheduler().scheduleOnce(
        [a](double) {
            App& app = *a;
            const auto& steps = app.state<LogoutSteps>();
            for (const auto* step :
                 {&steps.stopFightTimer, &steps.stopBottomTicker, &steps.removeTopDown, &steps.rebuildHomeHub}) {
                // A step that fails is reported; the road back to login goes on.
                if (*step) {
                    underErrorHook(app, *step);
                }
            }
            app.state<data::EquipsDataInDb>().list.clear();
            for (const auto* step : {&steps.resetEquipmentScreen, &steps.resetTaskRewardType}) {
                if (*step) {
                    underErrorHook(app, *step);
                }
            }
            app.state<Session>().switchAccount = true;
            app.director().setDesignResolutionSize(kDesignSize, host::ResolutionPolicy::ExactFit);
            switchScene(app, "loadScene");
        },
        kBackToLoginDelay);
}

} // namespace app
