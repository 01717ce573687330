/*
 * Offers small helpers for nodes: press effects, removal, pausing, releasing textures, filling a
 * player bar, and building particles, animations, number frames and node trees. The helpers that
 * act on a node given by pointer do nothing when it is null. What has to last between calls is
 * kept on the node, as pressPulse does with the rest scale, or in the engine's caches, as
 * createFrameAnimation does with its animations.
 */
#include "app/node_utils.h"

#include <spdlog/spdlog.h>

#include "app/application.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "host/engine/actions.h"
#include "host/engine/animate.h"
#include "host/engine/label.h"
#include "host/engine/progress_timer.h"
#include "host/engine/engine_services.h"

namespace app {

void menuItemScale(host::MenuItem* item)
{
    if (item == nullptr) {
        return;
    }
    // The item stays disabled until the delayed callback enables it again, so stopping its actions
    // before then would leave it disabled. The delay and the pulse are separate actions that run
    // side by side.
    item->setEnabled(false);
    item->runAction(host::Sequence::create(host::DelayTime::create(kMenuItemDisableSeconds),
                                           host::CallFuncN::create([](host::Node* n) {
                                               if (auto* i = dynamic_cast<host::MenuItem*>(n)) {
                                                   i->setEnabled(true);
                                               }
                                           })));
    const double s = item->getScaleX();
    item->runAction(host::Sequence::create(host::ScaleTo::create(0.1, s * 1.1), host::ScaleTo::create(0.1, s)));
}

void pressPulse(host::Node* button, double grow)
{
    if (button == nullptr) {
        return;
    }
    static const std::string kRestScale = "pressPulse.rest";
    constexpr int kPulseTag = 0x5ca1e;
    // The rest scale is stored on the button at the first press only. Reading the current scale
    // each time would let a press in mid-pulse take the swollen size as rest: caught at 1.05, a
    // button of scale 1.0 would settle at 1.05.
    if (button->attachment<double>(kRestScale) == nullptr) {
        button->setAttachment(kRestScale, button->getScaleX());
    }
    const double rest = *button->attachment<double>(kRestScale);
    // Ends a pulse still running, so that two never fight over the scale; the tag leaves the
    // button's other actions alone.
    button->stopActionByTag(kPulseTag);
    auto pulse = host::Sequence::create({host::ScaleTo::create(0.1, rest * grow), host::ScaleTo::create(0.1, rest)});
    pulse->setTag(kPulseTag);
    button->runAction(pulse);
}

void menuSpriteScale(host::Node* sprite)
{
    if (sprite == nullptr) {
        return;
    }
    const double s = sprite->getScaleX();
    sprite->runAction(host::Sequence::create(host::ScaleTo::create(0.1, s * 1.2), host::ScaleTo::create(0.1, s)));
}

void RemoveSelf1(host::Node* node)
{
    if (node != nullptr) {
        node->removeFromParent(true);
    }
}

void RemoveSelfGL(host::Node* node)
{
    RemoveSelf1(node);
}

void RemoveSelfParent(host::Node* node)
{
    if (node == nullptr || node->getParent() == nullptr) {
        return;
    }
    node->getParent()->removeFromParent(true);
}

bool removeUnusedTextureByName(App& app, const std::string& path)
{
    auto& textures = app.engine().textures;
    const auto holders = textures.useCount(path);
    // Only a count of exactly zero removes the texture. Two outside holders are echoed as 3 and a
    // path without a count as 0, and both return false.
    if (holders && *holders == 0) {
        textures.removeTextureForKey(path);
        app.debug().echo(path + "removeed");
        return true;
    }
    // The count as the classic engine gave it: the cache's own hold included.
    app.debug().echo(path + " holds " + std::to_string(holders ? *holders + 1 : 0));
    return false;
}

void unsafePauseNode(host::Node* node)
{
    if (node != nullptr) {
        node->pauseSchedulerAndActions();
    }
}

void unsafeResumeNode(host::Node* node)
{
    if (node != nullptr) {
        node->resumeSchedulerAndActions();
    }
}

void unsafeStopNode(host::Node* node)
{
    if (node != nullptr) {
        node->stopAllActions();
    }
}

void overNode(host::Node* node, const std::function<void(host::Node&)>& fn)
{
    if (node != nullptr && fn) {
        host::forEachDescendant(*node, fn);
    }
}

void removeTopDown(App& app, const host::NodePtr& DownMenuCCB, const host::NodePtr& TopTipsCCB)
{
    if (DownMenuCCB) {
        // This copy keeps the node alive through the removal and counts as one in the number
        // echoed below.
        host::NodePtr hold = DownMenuCCB;
        hold->removeFromParent(false);
        app.debug().echo("removeTopDown DownMenuCCB holds " + std::to_string(hold.use_count()));
    }
    if (TopTipsCCB) {
        host::NodePtr hold = TopTipsCCB;
        hold->removeFromParent(true);
        app.debug().echo("removeTopDown TopTipsCCB holds " + std::to_string(hold.use_count()));
    }
}

// Parts are found by tag under the child tagged 1; a missing part, or one of another class, is
// passed over silently.
void RefreshPowerAndEnergy(host::Node& layer, const PlayerBarValues& v)
{
    auto bar = layer.getChildByTag(1);
    if (!bar) {
        return;
    }
    auto label = [&](int tag, const std::string& text) {
        if (auto l = std::dynamic_pointer_cast<host::LabelTTF>(bar->getChildByTag(tag))) {
            l->setString(text);
        } else if (auto b = std::dynamic_pointer_cast<host::LabelBMFont>(bar->getChildByTag(tag))) {
            b->setString(text);
        }
    };
    auto number = [](double x) {
        nlohmann::json j = x;
        // A whole double would dump as 1500.0; as an integer it prints 1500, while 2.5 stays 2.5.
        if (x == static_cast<double>(static_cast<long long>(x))) {
            j = static_cast<long long>(x);
        }
        return j.dump();
    };
    label(1, v.nickName);
    label(7, number(v.money));
    label(6, number(v.gold));
    if (auto exp = std::dynamic_pointer_cast<host::ProgressTimer>(bar->getChildByTag(3))) {
        // The test avoids a division by zero and shows an empty bar instead; 30 of 120 gives 25.
        exp->setPercentage(v.levelMaxExp > 0 ? v.exp / v.levelMaxExp * 100 : 0);
    }
    if (auto energy = std::dynamic_pointer_cast<host::ProgressTimer>(bar->getChildByTag(2))) {
        energy->setPercentage(v.powerMax > 0 ? v.power / v.powerMax * 100 : 0);
        bar->reorderChild(energy.get(), -1);
    }
}

std::shared_ptr<host::ParticleSystem> createParticlebyName(App& app, const std::string& name)
{
    auto system = host::ParticleSystem::create(app.engine().textures, name + ".plist");
    // A failed load is only warned about; the caller still gets the system.
    if (!system->loadStatus().ok()) {
        warning(app, "particles " + name + ": " + system->loadStatus().error());
    }
    system->setAutoRemoveOnFinish(true);
    return system;
}

host::ActionPtr createFrameAnimation(App& app, const std::string& name, const std::string& prefix, int first)
{
    auto& engine = app.engine();
    if (auto cached = engine.animations.animationByName(name)) {
        return host::Animate::create(cached);
    }
    const std::string sheet = name + ".plist";
    engine.spriteFrames.addSpriteFramesWithFile(sheet, name + ".png");
    std::vector<host::SpriteFramePtr> frames;
    // The frames must be numbered without gaps: with 1, 2 and 4 in the sheet and first at 1, the
    // loop stops at 3 and uses two frames.
    for (int i = first; i <= 255; ++i) {
        auto frame = engine.spriteFrames.spriteFrameByName(prefix + std::to_string(i) + ".png");
        if (!frame) {
            break;
        }
        frames.push_back(std::move(frame));
    }
    engine.spriteFrames.removeSpriteFramesFromFile(sheet); // the animation keeps its frames
    // Returning before addAnimation keeps an empty animation out of the cache, so a later call
    // tries the sheet again.
    if (frames.empty()) {
        return nullptr;
    }
    auto animation = host::Animation::create(frames, kFrameAnimationDelay);
    animation->setRestoreOriginalFrame(false);
    engine.animations.addAnimation(animation, name);
    return host::RepeatForever::create(host::Animate::create(animation));
}

host::SpriteFramePtr getNumFrame(App& app, const nlohmann::json& n)
{
    if (!n.is_number()) {
        app.debug().echo("num is not No.");
        return nullptr;
    }
    const std::string base = "ccb/ccbResources/image/UI_NumG";
    app.engine().spriteFrames.addSpriteFramesWithFile(base + ".plist");
    // The whole number names one frame, not one per digit: 12 asks for UI_NumG12.png.
    const std::string digits = n.is_number_float() ? n.dump() : std::to_string(n.get<long long>());
    return app.engine().spriteFrames.spriteFrameByName(base + digits + ".png");
}

host::NodePtr getNodeFromData(App& app, const nlohmann::json& layout, host::Node* owner)
{
    host::LayoutError error;
    auto doc = app.layouts().parse("(data)", layout.dump(), error);
    if (!doc) {
        spdlog::error("layout {}", error.text());
        return nullptr;
    }
    GameLayoutBinder binder(app);
    auto inst = app.layouts().build(*doc, owner, binder);
    // The binder is a local, so only the root node leaves this function.
    return inst ? inst->root : nullptr;
}

void setModeView(App& app, host::Layer& layer)
{
    // The handler keeps this pointer, so the App's debug output has to outlive it.
    DebugOutput* debug = &app.debug();
    layer.enableTouch(host::kMenuTouchPriority, true, [debug](host::Layer::TouchEvent e, const host::Touch&) {
        // Returning true for the start claims the touch, and with swallowing on it goes no
        // further.
        if (e == host::Layer::TouchEvent::Began) {
            debug->echo("setModeView: touch taken");
            return true;
        }
        return false;
    });
}

} // namespace app
