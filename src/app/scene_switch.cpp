#include "app/scene_switch.h"

#include "app/application.h"
#include "app/error_hook.h"
#include "app/scene_table.h"
#include "app/scene_tables.h"
#include "app/screen_adapt.h"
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

bool leavingBattleOrResult(const std::string& name)
{
    return name == "overScene" || isBattleScene(name);
}

bool atGuideStep2(App& app)
{
    return app.state<Win01bData>().guideStep() == 2;
}

// Undoes the start of a switch that cannot go on: the running screen stays usable.
void abandon(App& app, const std::string& why)
{
    app.debug().echo("switchScene: " + why);
    app.director().touchDispatcher().setEnabled(true);
    app.state<SceneTable>().bChanging = false;
}

void finish(App& app, const std::string& key, const std::string& mode, const SceneInit& init)
{
    auto& table = app.state<SceneTable>();
    auto& st = app.state<SceneSwitchState>();
    auto& director = app.director();
    host::ScenePtr scene = table.scene(key);
    const host::ScenePtr old = currentScene(app);
    const std::string oldName = nameOf(old);
    if (!scene) {
        abandon(app, "the scene of " + key + " is gone");
        return;
    }
    if (auto it = st.MusicFiles.find(key); it != st.MusicFiles.end() && it->second.first != st.g_CurrMusicFileName) {
        app.audio().playBackgroundMusic(it->second.first, it->second.second);
        st.g_CurrMusicFileName = it->second.first;
    }
    if (isBattleScene(key)) {
        setDesignSize(app, kBattleDesignSize);
    } else if (isBattleScene(oldName)) {
        app.engine().purgeUnused(); // frames first, then the textures they held
        setDesignSize(app, kDesignSize);
    }
    director.runWithScene(scene);
    director.touchDispatcher().setEnabled(true);
    if (key != "mailScene") {
        addSceneCache(app, oldName);
    }
    sceneNewReplaceAdpat(app, scene.get());
    table.release(key);
    if (init) {
        // A screen whose init fails is still in place: the switch settles, the error goes to the hook.
        underErrorHook(app, [&] { init(*scene); });
    }
    if (mode == "loading" && st.loadingAnim) {
        if (st.overlayTimer) {
            director.scheduler().unschedule(*st.overlayTimer);
            st.overlayTimer.reset();
        }
        host::ScenePtr overlay = std::move(st.loadingAnim);
        st.loadingAnim.reset();
        overlay->removeFromParent(false);
        scene->addChild(overlay, 1);
        App* a = &app;
        host::WeakNodePtr weakOverlay = overlay;
        if (auto manager = animationManagerOf(overlay.get())) {
            manager->setCompletedCallback([a, weakOverlay](const std::string&) {
                a->engine().textures.removeUnusedTextures();
                if (auto o = weakOverlay.lock()) {
                    o->removeFromParent();
                }
            });
            if (!manager->runAnimationsForSequenceNamed("out")) {
                overlay->removeFromParent();
            }
        } else {
            overlay->removeFromParent();
        }
    }
    App* a = &app;
    scene->runAction(host::CallFunc::create([a] {
        a->state<SceneTable>().bChanging = false;
        if (a->debug().enabled()) {
            clearLastError(*a);
        }
    }));
    ++st.switches;
}

void continuation(App& app, const std::string& key, const std::string& mode, const SceneInit& init)
{
    auto& st = app.state<SceneSwitchState>();
    host::ScenePtr running = currentScene(app);
    if (mode != "loading" || !running) {
        finish(app, key, mode, init);
        return;
    }
    host::ScenePtr overlay = buildLayoutScene(app, "Flipscene_black");
    if (!overlay) {
        finish(app, key, mode, init);
        return;
    }
    if (auto manager = animationManagerOf(overlay.get())) {
        manager->runAnimationsForSequenceNamed("in");
    }
    running->addChild(overlay, 1);
    st.loadingAnim = overlay;
    App* a = &app;
    if (st.overlayTimer) {
        app.director().scheduler().unschedule(*st.overlayTimer);
    }
    st.overlayTimer = app.director().scheduler().scheduleOnce(
        [a, key, mode, init](double) {
            auto& s = a->state<SceneSwitchState>();
            s.overlayTimer.reset();
            if (s.loadingAnim) {
                // Kept for the new scene: its timeline goes on there, so only its actions stop.
                s.loadingAnim->removeFromParent(false);
                s.loadingAnim->stopAllActions();
                host::forEachDescendant(*s.loadingAnim, [](host::Node& n) { n.stopAllActions(); });
            }
            finish(*a, key, mode, init);
        },
        kBlackFadeSeconds);
}

} // namespace

host::Size designSizeFor(const std::string& key)
{
    return isBattleScene(key) ? kBattleDesignSize : kDesignSize;
}

void switchScene(App& app, const std::string& key, SwitchOptions options)
{
    auto& table = app.state<SceneTable>();
    auto& director = app.director();
    host::ScenePtr running = currentScene(app);
    if (!running) {
        finish(app, key, options.mode, options.init);
        return;
    }
    if (!layoutOfScene(key)) {
        return;
    }
    table.bChanging = true;
    if (atGuideStep2(app)) {
        setDesignSize(app, kDesignSize);
    }
    const std::string runningName = nameOf(running);
    host::TouchDispatcher* touch = &director.touchDispatcher();
    running->runAction(host::Sequence::create(host::DelayTime::create(kTouchLockSeconds),
                                              host::CallFunc::create([touch] { touch->setEnabled(true); })));
    touch->setEnabled(false);
    if (key == "LoadFlashScene" || leavingBattleOrResult(runningName)) {
        app.engine().textures.removeUnusedTextures();
        app.engine().spriteFrames.removeUnusedSpriteFrames();
    }
    host::ScenePtr prebuilt = table.scene(key);
    if (prebuilt && prebuilt->hasAttachment(kCreatedMark)) {
        prebuilt->removeAttachment(kCreatedMark);
        table.hold(key, prebuilt);
    } else if (!createSceneNeeded(app, key)) {
        abandon(app, "the layout of " + key + " did not build");
        return;
    }
    if (atGuideStep2(app) && runningName == "combatScene") {
        setDesignSize(app, kBattleDesignSize);
    }
    App* a = &app;
    const std::string mode = options.mode;
    SceneInit init = options.init;
    if (options.sequenceManager) {
        auto fired = std::make_shared<bool>(false);
        options.sequenceManager->setCompletedCallback([a, key, mode, init, fired](const std::string&) {
            if (*fired) {
                return;
            }
            *fired = true;
            continuation(*a, key, mode, init);
        });
        if (!options.sequenceManager->runAnimationsForSequenceNamed(options.sequence)) {
            // A sequence that does not exist never ends: switch now rather than never.
            *fired = true;
            continuation(app, key, mode, init);
        }
        return;
    }
    if (options.delay) {
        director.scheduler().scheduleOnce([a, key, mode, init](double) { continuation(*a, key, mode, init); },
                                          *options.delay);
        return;
    }
    continuation(app, key, mode, init);
}

} // namespace app
