/*
 * Builds scenes from layouts, finds them again by key, and purges unused resources as screens are
 * left. createSceneNeeded builds through buildLayoutScene, then records the scene in SceneTable
 * twice: weakly for lookup and strongly as a hold that lasts until release. The root layer is
 * attached to its scene by a weak pointer, which rootLayerOf and animationManagerOf use to reach
 * the layout's members and timelines.
 */
#include "app/scene_table.h"

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/screen_registry.h"
#include "host/engine/engine_services.h"
#include "host/engine/director.h"

namespace app {

host::ScenePtr SceneTable::scene(const std::string& key) const
{
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second.lock();
}

std::vector<std::string> SceneTable::keys() const
{
    std::vector<std::string> out;
    // Includes keys whose scene has since been dropped, as the weak pointers are not checked.
    for (const auto& [key, weak] : entries_) {
        out.push_back(key);
    }
    return out;
}

host::ScenePtr currentScene(App& app)
{
    auto running = app.director().runningScene();
    return running ? running : app.director().nextScene();
}

host::ScenePtr buildLayoutScene(App& app, const std::string& layout)
{
    auto inst = buildLayout(app, layout);
    if (!inst || !inst->root) {
        return nullptr;
    }
    auto scene = host::Scene::create();
    // As the classic engine made scenes: the window's size, scaled about its centre.
    scene->setContentSize(app.director().getDesignResolutionSize());
    scene->setAnchorPoint({0.5, 0.5});
    scene->ignoreAnchorPointForPosition(true);
    scene->addChild(inst->root);
    scene->setAttachment("rootLayer", host::WeakNodePtr(inst->root));
    return scene;
}

std::shared_ptr<host::LayoutAnimationManager> animationManagerOf(const host::Node* sceneOrRoot)
{
    if (sceneOrRoot == nullptr) {
        return nullptr;
    }
    // A layout root carries the manager itself; for a scene the search goes one level down, to its
    // root layer.
    if (auto m = host::layoutAnimationManager(*sceneOrRoot)) {
        return m;
    }
    auto root = rootLayerOf(*sceneOrRoot);
    return root ? host::layoutAnimationManager(*root) : nullptr;
}

host::NodePtr rootLayerOf(const host::Node& scene)
{
    if (const auto* weak = scene.attachment<host::WeakNodePtr>("rootLayer")) {
        // The attachment counts only while the node lives and is still this scene's direct child;
        // otherwise the first child stands in.
        if (auto root = weak->lock(); root && root->getParent() == &scene) {
            return root;
        }
    }
    const auto& kids = scene.getChildren();
    return kids.empty() ? nullptr : kids.front();
}

host::ScenePtr createSceneNeeded(App& app, const std::string& key)
{
    auto& table = app.state<SceneTable>();
    const auto layout = layoutOfScene(key);
    host::ScenePtr scene = layout ? buildLayoutScene(app, std::string(*layout)) : nullptr;
    if (!scene) {
        // Without this, a lookup after a failed build could return an older scene of the same key.
        table.clear(key);
        return nullptr;
    }
    scene->setName(key);
    table.set(key, scene);
    // The entry set above is weak, so without the hold the scene would die as soon as the caller
    // dropped the returned pointer.
    table.hold(key, scene);
    return scene;
}

void releaseSceneHold(App& app, const std::string& key)
{
    app.state<SceneTable>().release(key);
}

void addSceneCache(App& app, const std::string& sceneName)
{
    auto& cache = app.state<ResourceCache>();
    // A name already recorded since the last purge does not count again: leaving A, B and A makes
    // two.
    if (!cache.names.insert(sceneName).second) {
        return;
    }
    cache.list.push_back(sceneName);
    if (cache.list.size() > 7) {
        app.engine().purgeUnused(); // frames first, then the textures they held
        cache.list.clear();
        // Cleared together with the list, so that screens seen before the purge count again.
        cache.names.clear();
        ++cache.purges;
        app.debug().echo("ResourceCache: purged unused frames and textures");
    }
}

host::LoadStatus addPlistByName(App& app, const std::string& sheet)
{
    return app.engine().spriteFrames.addSpriteFramesWithFile(sheet);
}

host::SpriteFramePtr spriteFrameByName(App& app, const std::string& name)
{
    return app.engine().spriteFrames.spriteFrameByName(name);
}

host::TexturePtr addTextureByName(App& app, const std::string& path)
{
    return app.engine().textures.addImage(path);
}

host::ScenePtr createLoadingScene(App& app, host::Size size)
{
    auto scene = buildLayoutScene(app, "Loading3");
    if (!scene) {
        return nullptr;
    }
    auto root = rootLayerOf(*scene);
    host::NodePtr panel = root ? root->getChildByTag(1) : nullptr;
    // A layout without child 1 still gives a scene, but one that blocks no touches.
    if (panel) {
        panel->setContentSize(size);
        auto handler = std::make_shared<host::TouchHandler>();
        handler->priority = host::kMenuTouchPriority;
        handler->swallow = true;
        // Returning true claims the touch, which swallow then keeps from handlers further down.
        handler->began = [](const host::Touch&) { return true; };
        panel->setTouchHandler(handler);
        panel->setTouchEnabled(true);
    }
    return scene;
}

} // namespace app
