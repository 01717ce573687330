/*
 * Builds the gate context from the application's current state and uses it to lock the home
 * scene's pictures.
 */
#include "ui/unlock_module.h"

#include "app/application.h"
#include "app/data_modules.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "ui/unlock_locks.h"

namespace ui {

data::GateContext gates(app::App& app)
{
    const auto& player = app.state<app::Win01bData>().playerInfo;
    app::App* a = &app;
    // The context points into application state instead of copying it, so make a fresh one for
    // each use; the player is null until player information exists.
    return data::GateContext{&app.state<app::RepositoryState>().repository, &app.state<data::TranslateTable>(),
                             player ? &*player : nullptr,
                             [a](const std::string& text) { app::showTips(*a, nullptr, text); }};
}

void mainInterfaceAddLock(app::App& app)
{
    auto home = app.state<app::SceneTable>().scene("homeScene");
    if (!home) {
        return;
    }
    if (auto layer = app::rootLayerOf(*home)) {
        ui::mainInterfaceAddLock(gates(app), app.engine(), *layer);
    }
}

} // namespace ui
