#include "ui/utils_module.h"

#include "app/application.h"
#include "app/back_to_loading_scene.h"
#include "app/node_utils.h"
#include "ui/links.h"
#include "ui/shared_bars_app.h"

namespace ui {

namespace {

template <class T>
void buildOnce(app::App& app)
{
    if (app.findState<T>() == nullptr) {
        app.makeState<T>();
    }
}

} // namespace

void utilsModule(app::App& app)
{
    buildOnce<LinkState>(app);
    buildOnce<SharedBarsState>(app);
    buildOnce<StaminaState>(app);
    // A return to the login screen detaches the bars and drops them with the home hub's state.
    app::App* a = &app;
    app.state<app::LogoutSteps>().removeTopDown = [a] {
        auto& bars = a->state<SharedBarsState>();
        app::removeTopDown(*a, bars.DownMenuCCB, bars.TopTipsCCB);
        bars = SharedBarsState{};
    };
}

void unlockModule(app::App&) {}

} // namespace ui
