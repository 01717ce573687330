#pragma once
// Small node utilities every screen and the battle use: press feedback, removals, pausing, tree
// walks, the shared bars' detach, the info-bar refresh, particles and frame animations.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "host/engine/action.h"
#include "host/engine/layer.h"
#include "host/engine/layout.h"
#include "host/engine/menu.h"
#include "host/engine/node.h"
#include "host/engine/particle_system.h"
#include "host/engine/sprite_frame.h"

namespace app {

class App;

inline constexpr double kMenuItemDisableSeconds = 0.4;
inline constexpr double kFrameAnimationDelay = 1.0 / 12;

// A callable that calls `method` with `object`, then its own arguments, then `extra`, and gives
// the method's result. Class methods are bound as tap, touch and action handlers this way.
template <class Object, class Method, class... Extra>
auto MakeScriptHandler(Object object, Method method, Extra... extra)
{
    return [object, method, extra...](auto&&... args) {
        return std::invoke(method, object, std::forward<decltype(args)>(args)..., extra...);
    };
}

// Press feedback: the item is disabled for 0.4 s and pulses to 1.1 times its horizontal scale and
// back in 0.1 s each (both axes take the value). Nothing for an absent item.
void menuItemScale(host::MenuItem* item);
// The same pulse to 1.2 times for a sprite, without disabling.
void menuSpriteScale(host::Node* sprite);
// Press feedback that grows a button by `grow` and brings it back to its resting scale. The resting
// scale is taken at the first press, so taps during the feedback do not shrink it step by step.
void pressPulse(host::Node* button, double grow);

// Removes the node from its parent, stopping its actions and timers; nothing when absent.
void RemoveSelf1(host::Node* node);
void RemoveSelfGL(host::Node* node);
// Removes the node's parent (with all below it); nothing when either is absent.
void RemoveSelfParent(host::Node* node);
// Drops the picture from the texture cache when nothing else holds it.
bool removeUnusedTextureByName(App& app, const std::string& path);

void unsafePauseNode(host::Node* node);
void unsafeResumeNode(host::Node* node);
void unsafeStopNode(host::Node* node);
// Calls `fn` on every descendant (not the node), depth first, each node before its children.
void overNode(host::Node* node, const std::function<void(host::Node&)>& fn);

// Detaches the home hub's shared bars from the screen they are on: the bottom menu is removed
// without stopping its actions (it is reused), the top bar with its actions stopped.
void removeTopDown(App& app, const host::NodePtr& DownMenuCCB, const host::NodePtr& TopTipsCCB);

// The figures a player info bar shows.
struct PlayerBarValues {
    std::string nickName;
    double money = 0;
    double gold = 0;
    double exp = 0;
    double levelMaxExp = 0; // of the player's level row
    double power = 0;
    double powerMax = 0;
};
// In the layer's child 1: labels 1 (nickname), 7 (money) and 6 (gold), progress bar 3 (experience)
// and progress bar 2 (energy, placed at z order -1).
void RefreshPowerAndEnergy(host::Node& layer, const PlayerBarValues& values);

// A particle system of "name.plist" with "name.png" that removes itself when finished.
std::shared_ptr<host::ParticleSystem> createParticlebyName(App& app, const std::string& name);
// A cached animation played once, or a new one of the frames prefix+i+".png" (i from `first`,
// up to 255, to the first missing frame) of the sheet "name.plist", cached and repeated for ever.
// Nothing when the sheet holds none of the frames.
host::ActionPtr createFrameAnimation(App& app, const std::string& name, const std::string& prefix, int first);
// The digit frame "ccb/ccbResources/image/UI_NumG<n>.png" of its sheet; nothing for a non-number.
host::SpriteFramePtr getNumFrame(App& app, const nlohmann::json& n);

// A layout built from data in memory for `owner`; its root with the animation manager attached.
host::NodePtr getNodeFromData(App& app, const nlohmann::json& layout, host::Node* owner);

// `setModeView`: the layer takes and swallows every touch at -128.
void setModeView(App& app, host::Layer& layer);

} // namespace app
