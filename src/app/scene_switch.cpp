/*
 * Replaces the running screen in three stages that share SceneSwitchState and SceneTable.
 * switchScene checks the key, locks touches and gets the new scene built and held; it then reaches
 * continuation at once, after a delay, or when a closing sequence ends. continuation adds the
 * black fade if asked for, and finish hands the scene to the director, runs its init and settles
 * the state. The stages may be frames apart, so the later ones look the scene up again by key, and
 * bChanging stays true until the new scene runs its first action.
 */
#include "app/scene_switch.h"

#include "app/application.h"
#include "app/error_hook.h"
#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "app/screen_registry.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "app/win01b_data.h"
#include "host/engine/actions.h"

namespace app {

namespace {

void setDesignSize(App& app, host::Size size)
{
    app.director().setDesignResolutionSize(size, host::ResolutionPolicy::ExactFit);
}

std::string nameOf(const host::ScenePtr& scene)
{
    return scene ? scene->getName() : std::string{};
}

bool hasFlag(std::string_view key, ScreenFlag flag)
{
    const auto* e = findScreen(key);
    return e != nullptr && (e->flags & flag) != 0;
}

bool atGuideStep2(App& app)
{
    return app.state<Win01bData>().guideStep() == 2;
}

// Undoes the start of a switch that cannot go on: the running screen stays usable.
void abandon(App& app, const std::string& why)
{
    warning(app, "switchScene: " + why);
    app.director().touchDispatcher().setEnabled(true);
    app.state<SceneTable>().bChanging = false;
}

void finish(App& app, const std::string& key, const std::string& mode)
{
    auto& table = app.state<SceneTable>();
    auto& st = app.state<SceneSwitchState>();
    auto& director = app.director();
    host::ScenePtr scene = table.scene(key);
    const host::ScenePtr old = currentScene(app);
    // Read before runWithScene, after which the old scene may no longer be the current one.
    const std::string oldName = nameOf(old);
    // The table's entry is weak, so this happens when no hold or other owner kept the scene alive.
    if (!scene) {
        abandon(app, "the scene of " + key + " is gone");
        return;
    }
    const auto& screens = app.state<ScreenRegistry>();
    // Music restarts only when the file differs from the one last started; a key without music
    // leaves the current track playing.
    if (auto music = screens.musicOf(key); music && music->file != st.g_CurrMusicFileName) {
        app.audio().playBackgroundMusic(std::string(music->file), music->loop);
        st.g_CurrMusicFileName = std::string(music->file);
    }
    // A screen with its own design size sets it on every entry. The default is restored only when
    // leaving such a screen, so a switch between two default-size screens touches neither the size
    // nor the caches.
    if (designSizeFor(key) != kDesignSize) {
        setDesignSize(app, designSizeFor(key));
    } else if (designSizeFor(oldName) != kDesignSize) {
        app.engine().purgeUnused(); // frames first, then the textures they held
        setDesignSize(app, kDesignSize);
    }
    director.runWithScene(scene);
    director.touchDispatcher().setEnabled(true);
    if (!hasFlag(key, kLeftSceneUncounted)) {
        addSceneCache(app, oldName);
    }
    sceneNewReplaceAdpat(app, scene.get());
    // The hold can go only now that the director has been given the scene; the local pointer keeps
    // it alive for the rest of this function.
    table.release(key);
    if (const auto init = screens.initOf(key)) {
        // A screen whose init fails is still in place: the switch settles, the error goes to the hook.
        underErrorHook(app, [&] { init(app, *scene); });
    }
    if (mode == "loading" && st.loadingAnim) {
        // When the fade's own timer led here it has already cleared overlayTimer. A timer still
        // pending would call finish a second time, so it is cancelled.
        if (st.overlayTimer) {
            director.scheduler().unschedule(*st.overlayTimer);
            st.overlayTimer.reset();
        }
        // The overlay moves from the old scene to the new one. This local pointer owns it while it
        // has no parent, and passing false leaves its running state alone.
        host::ScenePtr overlay = std::move(st.loadingAnim);
        st.loadingAnim.reset();
        overlay->removeFromParent(false);
        scene->addChild(overlay, 1);
        App* a = &app;
        // The callback is stored in the overlay's own manager, so it holds the overlay weakly
        // rather than keeping it alive.
        host::WeakNodePtr weakOverlay = overlay;
        if (auto manager = animationManagerOf(overlay.get())) {
            manager->setCompletedCallback([a, weakOverlay](const std::string&) {
                a->engine().textures.removeUnusedTextures();
                if (auto o = weakOverlay.lock()) {
                    o->removeFromParent();
                }
            });
            // Without an "out" sequence the completion callback would never come and the black
            // layer would stay, so it is removed at once.
            if (!manager->runAnimationsForSequenceNamed("out")) {
                overlay->removeFromParent();
            }
        } else {
            overlay->removeFromParent();
        }
    }
    App* a = &app;
    // Run as an action of the new scene, so bChanging clears once that scene is being updated, not
    // while this function is still running.
    scene->runAction(host::CallFunc::create([a] {
        a->state<SceneTable>().bChanging = false;
        if (a->debug().enabled()) {
            clearLastError(*a);
        }
    }));
    ++st.switches;
}

void continuation(App& app, const std::string& key, const std::string& mode)
{
    auto& st = app.state<SceneSwitchState>();
    host::ScenePtr running = currentScene(app);
    // Without the "loading" mode, or with no scene to carry the overlay, the switch finishes
    // immediately.
    if (mode != "loading" || !running) {
        finish(app, key, mode);
        return;
    }
    host::ScenePtr overlay = buildLayoutScene(app, "Flipscene_black");
    if (!overlay) {
        warning(app, "switchScene: the transition layout Flipscene_black did not build");
        finish(app, key, mode);
        return;
    }
    if (auto manager = animationManagerOf(overlay.get())) {
        manager->runAnimationsForSequenceNamed("in");
    }
    running->addChild(overlay, 1);
    st.loadingAnim = overlay;
    App* a = &app;
    // A fade still waiting from an earlier switch is dropped, so only the latest key reaches
    // finish.
    if (st.overlayTimer) {
        app.director().scheduler().unschedule(*st.overlayTimer);
    }
    st.overlayTimer = app.director().scheduler().scheduleOnce(
        [a, key, mode](double) {
            auto& s = a->state<SceneSwitchState>();
            // Cleared first, so that finish does not try to unschedule the timer that is calling
            // it.
            s.overlayTimer.reset();
            if (s.loadingAnim) {
                // Kept for the new scene: its timeline goes on there, so only its actions stop.
                s.loadingAnim->removeFromParent(false);
                s.loadingAnim->stopAllActions();
                host::forEachDescendant(*s.loadingAnim, [](host::Node& n) { n.stopAllActions(); });
            }
            finish(*a, key, mode);
        },
        kBlackFadeSeconds);
}

// The entry's module, before the layout builds: its buttons bind to the handlers the module
// registers, and the init reads what it sets up.
void runModuleOf(App& app, const std::string& key)
{
    const auto* entry = findScreen(key);
    if (entry == nullptr || entry->module.empty()) {
        return;
    }
    const std::string module(entry->module);
    if (!app.modules().isLoaded(module)) {
        underErrorHook(app, [&] { app.modules().exec(module); });
    }
}

} // namespace

bool notBuiltYet(App& app, const std::string& key)
{
    if (app.state<ScreenRegistry>().initOf(key)) {
        return false;
    }
    auto& st = app.state<SceneSwitchState>();
    st.unbuiltAsked.push_back(key);
    // Drops the arguments waiting for this key, so a later init cannot pick them up.
    st.handOver = {};
    app.debug().echo("switchScene: " + key + " is not built yet; the running screen stays");
    return true;
}

void switchScene(App& app, const std::string& key, SwitchOptions options)
{
    if (notBuiltYet(app, key)) {
        return;
    }
    runModuleOf(app, key);
    auto& table = app.state<SceneTable>();
    auto& director = app.director();
    host::ScenePtr running = currentScene(app);
    // Nothing is built on this path: finish needs the key's scene to be in the table already and
    // abandons the switch otherwise.
    if (!running) {
        finish(app, key, options.mode);
        return;
    }
    // Leaves before bChanging or the touch lock is set, so there is nothing to undo.
    if (!layoutOfScene(key)) {
        return;
    }
    table.bChanging = true;
    // buildLayoutScene sizes a scene by the current design resolution, so the default must be in
    // force before the build. If a guide battle is running, its own size is put back after the
    // build, as it stays on screen until finish.
    if (atGuideStep2(app)) {
        setDesignSize(app, kDesignSize);
    }
    const std::string runningName = nameOf(running);
    host::TouchDispatcher* touch = &director.touchDispatcher();
    // Unlocks touches after 0.8 seconds even if the switch takes longer; finish and abandon unlock
    // them sooner.
    running->runAction(host::Sequence::create(host::DelayTime::create(kTouchLockSeconds),
                                              host::CallFunc::create([touch] { touch->setEnabled(true); })));
    touch->setEnabled(false);
    if (hasFlag(key, kPurgeOnEnter) || hasFlag(runningName, kPurgeOnLeave)) {
        app.engine().textures.removeUnusedTextures();
        app.engine().spriteFrames.removeUnusedSpriteFrames();
    }
    host::ScenePtr prebuilt = table.scene(key);
    // Removing the mark makes the prebuilt scene good for one switch; the next one builds afresh.
    // The hold keeps it alive through a delay or fade, because the table's entry does not.
    if (prebuilt && prebuilt->hasAttachment(kCreatedMark)) {
        prebuilt->removeAttachment(kCreatedMark);
        table.hold(key, prebuilt);
    } else if (!createSceneNeeded(app, key)) {
        abandon(app, "the layout of " + key + " did not build");
        return;
    }
    if (atGuideStep2(app) && hasFlag(runningName, kGuideBattle)) {
        setDesignSize(app, designSizeFor(runningName));
    }
    App* a = &app;
    const std::string mode = options.mode;
    if (options.sequenceManager) {
        // Shared by the callback and the fallback below, so continuation runs once even if the
        // sequence reports its end again. A sequence manager takes precedence over a delay.
        auto fired = std::make_shared<bool>(false);
        options.sequenceManager->setCompletedCallback([a, key, mode, fired](const std::string&) {
            if (*fired) {
                return;
            }
            *fired = true;
            continuation(*a, key, mode);
        });
        if (!options.sequenceManager->runAnimationsForSequenceNamed(options.sequence)) {
            // A sequence that does not exist never ends: switch now rather than never.
            *fired = true;
            continuation(app, key, mode);
        }
        return;
    }
    if (options.delay) {
        director.scheduler().scheduleOnce([a, key, mode](double) { continuation(*a, key, mode); }, *options.delay);
        return;
    }
    continuation(app, key, mode);
}

} // namespace app
