#include "app/login_stand_in.h"

#include <cmath>

#include "app/application.h"
#include "app/core_globals.h"
#include "app/hooks.h"
#include "app/scene_table.h"
#include "app/startup.h"
#include "app/win01b_data.h"
#include "host/engine/label.h"

namespace app {

namespace {

void win01b_init(App& app)
{
    auto& store = app.state<Win01bData>();
    auto& settings = app.settings();
    if (settings.getString("BackgroundMusicVolume") == "false") {
        app.audio().setBackgroundMusicVolume(0);
    }
    if (settings.getString("EffectsVolume") == "false") {
        app.audio().setEffectsVolume(0);
    }
    host::ScenePtr scene = app.state<SceneTable>().scene("loadScene");
    host::NodePtr layer = scene ? rootLayerOf(*scene) : nullptr;
    if (!layer) {
        app.debug().echo("win01b_init: no login scene");
        return;
    }
    store.tempgameLayer = layer;
    if (auto version = std::dynamic_pointer_cast<host::LabelTTF>(layer->getMember("versionLabel"))) {
        version->setString(std::string("版本号 v") + (app.native().channel().PType() == 2 ? "1.00" : "1.0.0"));
    }
    App* a = &app;
    layer->setOnEnterCallback([a](host::Node&) { a->state<CoreGlobals>().freshData.reset(); });
}

void updateLoadingProgress(App& app, LoadingProgress call)
{
    auto& store = app.state<Win01bData>();
    auto layer = store.loading.lock();
    if (!layer) {
        return;
    }
    switch (call) {
    case LoadingProgress::First:
        store.loadpro = 0;
        // The data files join the total once the data tables are built.
        store.loadTotal = getModuleStepCount() + 3;
        break;
    case LoadingProgress::Complete:
        store.loadpro = store.loadTotal;
        break;
    case LoadingProgress::Step:
        store.loadpro += 1;
        break;
    }
    const double percent = store.loadTotal > 0 ? store.loadpro / store.loadTotal * 100 : 0;
    if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(layer->getMember("percentLabel"))) {
        label->setString(std::string(kLoadingLabelPrefix) + std::to_string(static_cast<long long>(std::ceil(percent))) +
                         "%");
    }
}

} // namespace

void win01bStandInModule(App& app)
{
    app.state<Win01bData>() = Win01bData::firstDeclaration();
    app.state<LoginGlobals>() = LoginGlobals{};
    auto& hooks = app.state<Hooks>();
    App* a = &app;
    hooks.win01b_init = [a] { win01b_init(*a); };
    hooks.updateLoadingProgress = [a](LoadingProgress call) { updateLoadingProgress(*a, call); };
    hooks.LoginToGame = [a] { initGameModules(*a); };
    hooks.EnterGameScene = [a] { a->debug().echo("EnterGameScene: the role login comes with the login screens"); };
}

} // namespace app
