#include "app/startup.h"

#include "app/application.h"
#include "app/core_globals.h"
#include "app/define.h"
#include "app/error_hook.h"
#include "app/entry_points.h"
#include "app/scene_fuc.h"
#include "app/scene_id_stack.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "app/screen_registry.h"
#include "app/startup_entries.h"
#include "data/settings_keys.h"
#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "host/native/native_services.h"
#include "host/store/settings_store.h"
#include "host/native/memory_info.h"

#include <filesystem>
#include <system_error>
#include <variant>

namespace app {

StartupResult runStartup(App& app)
{
    StartupResult result;
    for (auto name : kEntryPreludeModules) {
        app.modules().exec(std::string(name));
    }
    // The error hook is `errorHook`; from here on the core modules run under it.
    auto& core = app.state<CoreGlobals>();
    core.random.seed(
        app.options().randomSeed.value_or(static_cast<std::uint32_t>(app.native().clock().nowMilliseconds() / 1000)));
    for (auto name : kCoreModules) {
        const std::string module(name);
        if (!underErrorHook(app, [&] { app.modules().exec(module); })) {
            result.failedModule = module;
            break;
        }
        result.ran.push_back(module);
    }
    return result;
}

void defineModule(App& app)
{
    auto& core = app.state<CoreGlobals>();
    core.loadFlag = false;
    app.debug().echo("define: client version " + std::string(G_PVERSION));
}

void globalModule(App& app)
{
    auto& core = app.state<CoreGlobals>();
    core.block_one = false;
    core.SendPacket = host::net::ByteStream{};
    core.freshData = FreshData{};
    const long long figure = app.native().maxMemoryFigure();
    app.debug().echo("memAvailable  " + std::to_string(figure));
    const long long platform = data::readInteger(app.settings(), data::kPlatform);
    core.bLowMem = lowMemoryFor(figure, platform);
}

void resourceCacheModule(App& app)
{
    app.makeState<ResourceCache>();
}

void sceneModule(App& app)
{
    app.makeState<SceneFuc>();
    app.state<SceneSwitchState>().g_CurrMusicFileName.clear();
    app.makeState<SceneIdStack>();
    // A name layouts may give a button that should do nothing.
    app.handlers().set("ButtonClickCallback", [](host::Node&) {});
}

namespace {

constexpr const char* kLoadingLayout = "Mainpage_Login";

bool namesPicture(const std::string& s)
{
    const std::string ext = std::filesystem::path(s).extension().string();
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

void collectPictures(const nlohmann::json& j, std::vector<std::string>& out)
{
    if (j.is_string()) {
        if (const auto& s = j.get_ref<const std::string&>(); namesPicture(s)) {
            out.push_back(s);
        }
    } else if (j.is_structured()) {
        for (const auto& item : j) {
            collectPictures(item, out);
        }
    }
}

// The loading scene's picture files get their textures now, so that a back-end that decodes
// pictures ahead has them decoded by the time the scene is built and first drawn, a tenth of a
// second later, rather than decoding them in that frame. Names that are no file (sprite frames of
// an atlas) are left to the build.
void announceLoadingScenePictures(App& app)
{
    const auto doc = app.layouts().document(kLoadingLayout);
    const auto* parsed = std::get_if<std::shared_ptr<const host::LayoutDocument>>(&doc);
    if (parsed == nullptr || !*parsed) {
        return; // the build reports it
    }
    std::vector<std::string> pictures;
    collectPictures((*parsed)->root, pictures);
    auto& textures = app.engine().textures;
    for (const auto& picture : pictures) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(textures.resolve(picture), ec)) {
            textures.addImage(picture);
        }
    }
}

// The one-shot 0.1 s after `initialize`: the loading scene and the hand-over to the login screen.
void showLoadingScene(App& app)
{
    app.modules().exec("win01b");
    host::ScenePtr scene = buildLayoutScene(app, kLoadingLayout);
    if (!scene) {
        throw ScriptError("the loading scene's layout Mainpage_Login did not build");
    }
    app.state<SceneTable>().set("loadScene", scene);
    if (auto manager = animationManagerOf(scene.get())) {
        manager->runAnimationsForSequenceNamed("bgAnime");
    }
    scene->setTag(kLoadSceneTag);
    app.director().runWithScene(scene);
    initScreenAdapt(app);
    sceneNewReplaceAdpat(app, scene.get());
    app.state<CoreGlobals>().isShowLoadingOpenAnimation = true;
    // The login screen's init, as a switch to "loadScene" would call it.
    const auto init = app.state<ScreenRegistry>().initOf("loadScene");
    if (!init) {
        throw ScriptError("the login screen (loadScene) has no init");
    }
    init(app, *scene);
}

void loaderTick(App& app)
{
    auto& loader = app.state<ModuleLoader>();
    ++loader.ticks;
    const int last = static_cast<int>(kDeferredModules.size());
    if (loader.position > last + 1) {
        if (loader.tick) {
            app.director().scheduler().unschedule(*loader.tick);
            loader.tick.reset();
        }
        loader.ended = true;
        underErrorHook(app, [&] { callEntry<EnterGameScene>(app); });
        return;
    }
    for (int i = 0; i < 2; ++i) {
        ++loader.position;
        if (loader.position <= last) {
            const std::string module(kDeferredModules[static_cast<std::size_t>(loader.position - 1)]);
            app.debug().echo("loading module " + module);
            // The position has moved past a module that fails; the next tick goes on.
            underErrorHook(app, [&] { app.modules().exec(module); });
        }
    }
    if (loader.position >= last + 1) {
        underErrorHook(app, [&] { callEntry<InitSocialShare>(app); });
    }
    underErrorHook(app, [&] { callEntry<UpdateLoadingProgress>(app, LoadingProgress::Step); });
}

} // namespace

void initializeModule(App& app)
{
    app.makeState<SceneTable>();
    app.makeState<ScreenAdaptTable>();
    app.state<CoreGlobals>().delayTime = 2;
    // The script runtime's collector tuning (pause 100, step multiplier 5000) has no counterpart:
    // memory is released as soon as the last holder lets go.
    App* a = &app;
    app.director().scheduler().scheduleOnce([a](double) { underErrorHook(*a, [a] { showLoadingScene(*a); }); },
                                            kInitializeDelay);
    announceLoadingScenePictures(app);
}

void initGameModules(App& app)
{
    auto& loader = app.state<ModuleLoader>();
    if (loader.tick || loader.ended) {
        app.debug().echo("initGameModules: the loader has already run");
        return;
    }
    App* a = &app;
    loader.tick = app.director().scheduler().schedule([a](double) { loaderTick(*a); }, 0.0);
}

void cleanLoadedModules(App& app)
{
    app.modules().forgetLoaded();
    app.native().channel().PLogout();
}

} // namespace app
