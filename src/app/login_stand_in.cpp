/*
 * Sets up the login scene and keeps the loading percentage during start-up. win01bStandInModule
 * makes the run-long states and registers the entry points, and win01b_init attaches a LoginVisit
 * to the scene. updateLoadingProgress later finds that visit through the scene table and changes
 * its counters, which has no effect until the visit refers to a live loading layer.
 */
#include "app/login_stand_in.h"

#include <cmath>

#include "app/application.h"
#include "app/core_globals.h"
#include "app/entry_points.h"
#include "app/layout_binding.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "app/startup.h"
#include "app/startup_entries.h"
#include "app/win01b_data.h"
#include "data/settings_keys.h"
#include "host/engine/audio.h"
#include "host/engine/label.h"
#include "host/native/channel_bridge.h"
#include "host/native/native_services.h"

namespace app {

namespace {

void updateLoadingProgress(App& app, LoadingProgress call)
{
    // The visit may be absent and the layer is held weakly, so a call that finds either gone
    // returns without counting.
    auto* visit = visitState<LoginVisit>(app.state<SceneTable>().scene("loadScene").get());
    auto layer = visit != nullptr ? visit->loading.lock() : nullptr;
    if (!layer) {
        return;
    }
    switch (call) {
    case LoadingProgress::First:
        visit->loadpro = 0;
        // The data files join the total once the data tables are built.
        visit->loadTotal = getModuleStepCount() + 3;
        break;
    case LoadingProgress::Complete:
        visit->loadpro = visit->loadTotal;
        break;
    case LoadingProgress::Step:
        visit->loadpro += 1;
        break;
    }
    // With 37 module steps the total is 40, so three steps make 7.5 percent, shown as 8%. A total
    // of 0, before First has run, shows 0% instead of dividing by zero.
    const double percent = visit->loadTotal > 0 ? visit->loadpro / visit->loadTotal * 100 : 0;
    if (auto label = layoutMember<host::LabelTTF>(app, *layer, kPercentLabel)) {
        label->setString(std::string(kLoadingLabelPrefix) + std::to_string(static_cast<long long>(std::ceil(percent))) +
                         "%");
    }
}

} // namespace

void win01b_init(App& app, host::Scene& scene)
{
    auto& settings = app.settings();
    // Only the stored text "false" mutes; with other text the volume is left as it is.
    if (data::readText(settings, data::kBackgroundMusicVolume) == "false") {
        app.audio().setBackgroundMusicVolume(0);
    }
    if (data::readText(settings, data::kEffectsVolume) == "false") {
        app.audio().setEffectsVolume(0);
    }
    host::NodePtr layer = rootLayerOf(scene);
    if (!layer) {
        throw ScriptError("win01b_init: the login scene has no layer");
    }
    startVisit<LoginVisit>(scene).tempgameLayer = layer;
    if (auto version = layoutMember<host::LabelTTF>(app, *layer, kVersionLabel)) {
        version->setString(std::string("版本号 v") + (app.native().channel().PType() == 2 ? "1.00" : "1.0.0"));
    }
    App* a = &app;
    // Runs at each entry of the layer, not just the first. It captures the App alone, since a
    // captured layer pointer would make the layer keep itself alive.
    layer->setOnEnterCallback([a](host::Node&) { a->state<CoreGlobals>().freshData.reset(); });
}

void win01bStandInModule(App& app)
{
    app.makeState<Win01bData>(Win01bData::firstDeclaration());
    app.makeState<LoginGlobals>();
    auto& entries = app.entries();
    App* a = &app;
    entries.define<UpdateLoadingProgress>([a](LoadingProgress call) { updateLoadingProgress(*a, call); });
    entries.define<LoginToGame>([a] { initGameModules(*a); });
    entries.define<EnterGameScene>(
        [a] { a->debug().echo("EnterGameScene: the role login comes with the login screens"); });
}

} // namespace app
