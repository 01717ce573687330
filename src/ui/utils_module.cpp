#include "ui/utils_module.h"

#include "app/application.h"
#include "app/back_to_loading_scene.h"
#include "app/node_utils.h"
#include "ui/links.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_entries.h"
#include "ui/unlock_module.h"
#include "data/unlock_gates.h"

namespace ui {

void utilsModule(app::App& app)
{
    app.makeState<SharedBarsState>();
    app.makeState<StaminaState>();
    // A return to the login screen detaches the bars and drops them with the home hub's state.
    app::App* a = &app;
    app.state<app::LogoutSteps>().add("removeTopDown", app::LogoutPhase::DetachNodes, [a] {
        auto& bars = a->state<SharedBarsState>();
        app::removeTopDown(*a, bars.DownMenuCCB, bars.TopTipsCCB);
        bars = SharedBarsState{};
    });
    // What the shared windows ask of these services by name.
    app.entries().define<LinkToPage>([a](long long id) { linkToPage(*a, static_cast<double>(id)); });
    app.entries().define<AddTopAndDownCCB>([a](host::Node& layer) { addTopAndDownCCB(*a, layer); });
}

void unlockModule(app::App& app)
{
    app::App* a = &app;
    app.entries().define<FirstOpenActivity>([a] { return data::firstOpenActivity(gates(*a)); });
    app.entries().define<FirstOpenInviteFriend>([a] { return data::firstOpenInviteFriend(gates(*a)); });
}

} // namespace ui
