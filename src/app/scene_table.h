#pragma once
// Live scenes by key (`SceneTable`), the scene builder, the resource cache helpers screens load
// sheets, frames and pictures through, and the purge after every eight distinct screens left.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "host/engine/load_status.h"
#include "host/engine/node.h"
#include "host/engine/sprite_frame.h"
#include "host/engine/texture.h"

namespace app {

class App;

// The mark a caller puts on a scene it built ahead of a switch; the switch uses that scene once.
inline constexpr const char* kCreatedMark = "created";

// Scene key -> the scene most recently built for it. An entry does not keep its scene alive and
// stays present after the engine has dropped the scene: presence means "built since start-up".
class SceneTable {
public:
    void set(const std::string& key, const host::ScenePtr& scene) { entries_[key] = scene; }
    void clear(const std::string& key) { entries_.erase(key); }
    bool has(const std::string& key) const { return entries_.count(key) != 0; }
    // The scene while it is alive; null when absent or dropped.
    host::ScenePtr scene(const std::string& key) const;
    std::vector<std::string> keys() const;
    // A strong hold on a freshly built scene until the switch has handed it to the engine.
    void hold(const std::string& key, const host::ScenePtr& scene) { holds_[key] = scene; }
    void release(const std::string& key) { holds_.erase(key); }
    bool isHeld(const std::string& key) const { return holds_.count(key) != 0; }

    // True from the start of a switch until the first frame of the new scene.
    bool bChanging = false;

private:
    std::map<std::string, std::weak_ptr<host::Scene>> entries_;
    std::map<std::string, host::ScenePtr> holds_;
};

// The resource cache's record of the screens left since the last purge.
struct ResourceCache {
    std::vector<std::string> list;
    std::set<std::string> names;
    std::size_t purges = 0; // how many times the rule purged (for tests and traces)
};

// The scene on screen, or the one about to be when a change is pending.
host::ScenePtr currentScene(App& app);

// Builds a scene of `layout` with the layout's root as its first child (the root layer, which
// carries the animation manager and the named members). Null when the layout does not build.
host::ScenePtr buildLayoutScene(App& app, const std::string& layout);
// The animation manager of a scene's root layer (or of a layout root itself).
std::shared_ptr<host::LayoutAnimationManager> animationManagerOf(const host::Node* sceneOrRoot);
// The root layer: the scene's first child.
host::NodePtr rootLayerOf(const host::Node& scene);

// Builds the key's scene from its layout in `SceneFiles` and stores it in `SceneTable`; when
// nothing was built the entry is cleared. The scene is named after the key and held until the
// switch that shows it has handed it to the engine.
host::ScenePtr createSceneNeeded(App& app, const std::string& key);
// Drops the hold `createSceneNeeded` took.
void releaseSceneHold(App& app, const std::string& key);

// Records the name of a scene that was left; the eighth distinct name purges unused frames and
// textures and restarts the count.
void addSceneCache(App& app, const std::string& sceneName);

host::LoadStatus addPlistByName(App& app, const std::string& sheet);
host::SpriteFramePtr spriteFrameByName(App& app, const std::string& name);
host::TexturePtr addTextureByName(App& app, const std::string& path);

// A scene of the layout "Loading3" whose child 1 takes `size` and swallows every touch at -128.
host::ScenePtr createLoadingScene(App& app, host::Size size);

} // namespace app
