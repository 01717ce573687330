#pragma once
// A screen's per-visit state: its node handles and the reply data it shows, kept on its scene, so
// it is made when the screen opens (in its init) and goes with the scene. One struct per screen:
//
//   struct TaskVisit { host::WeakNodePtr list; std::vector<DailyTask> tasks; };
//   void renwuInit(App& app, host::Scene& scene) { auto& visit = startVisit<TaskVisit>(scene); ... }
//   // later, from a reply handler:
//   if (auto* visit = visitState<TaskVisit>(sceneOf(app, "renwuScene"))) { ... }
//
// Handles to the scene's own nodes are weak: the scene owns its nodes, not its state.

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "host/engine/node.h"

namespace app {

namespace detail {
template <class T>
std::string visitKey()
{
    return std::string("visit:") + typeid(T).name();
}
} // namespace detail

// A fresh visit state on the scene (replacing one from before).
template <class T, class... Args>
T& startVisit(host::Node& scene, Args&&... args)
{
    auto made = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *made;
    scene.setAttachment(detail::visitKey<T>(), std::shared_ptr<T>(std::move(made)));
    return ref;
}

// The scene's visit state; null when the scene is absent or has none.
template <class T>
T* visitState(const host::Node* scene)
{
    if (scene == nullptr) {
        return nullptr;
    }
    const auto* held = scene->attachment<std::shared_ptr<T>>(detail::visitKey<T>());
    return held != nullptr ? held->get() : nullptr;
}

} // namespace app
