/*
 * Swaps the static bar picture for a progress timer and keeps it in step with the player's
 * stamina. Set-up places the timer beside the picture under a fixed tag, and a refresh finds it
 * again by that tag, so refreshing does nothing until set-up has run. Both read the figures from
 * the shared player info when called, so a reply must be merged there first.
 */
#include "screens/campaign/stamina_bar.h"

#include <algorithm>

#include "app/application.h"
#include "app/win01b_data.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/progress_actions.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"
#include "screens/campaign/world_map.h"

namespace app {

namespace {

// Without player info both figures are 0, which shows as a full bar with the text "0/0".
std::pair<long long, long long> figures(App& app)
{
    const auto& info = app.state<Win01bData>().playerInfo;
    return info ? std::make_pair(info->power, info->powerMax) : std::make_pair(0LL, 0LL);
}

// The timer is looked up on the picture's parent, where initPowerNode adds it. The pointer
// returned does not own the timer and must not be kept beyond the call.
host::ProgressTimer* timerOf(host::Node& layer)
{
    auto bar = layer.getMember(std::string(kPowerBar));
    if (!bar || bar->getParent() == nullptr) {
        return nullptr;
    }
    return dynamic_cast<host::ProgressTimer*>(bar->getParent()->getChildByTag(kPowerTimerTag).get());
}

} // namespace

double staminaPercent(long long power, long long powerMax)
{
    if (powerMax <= 0) {
        return 100; // no cap known: the bar shows full rather than dividing by zero
    }
    // The casts keep the fraction: 30 of 120 gives 25, where whole-number division would give 0.
    // Stamina above the cap, such as 150 of 120, stays at 100.
    return 100 * std::min(static_cast<double>(power) / static_cast<double>(powerMax), 1.0);
}

std::string staminaText(long long power, long long powerMax)
{
    return std::to_string(power) + "/" + std::to_string(powerMax);
}

void initPowerNode(App& app, host::Node& layer)
{
    const auto [power, powerMax] = figures(app);
    if (auto menu = layer.getMember(std::string(kPowerMenu))) {
        menu->setZOrder(2);
    }
    if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(layer.getMember(std::string(kPowerLabel)))) {
        label->setString(staminaText(power, powerMax));
        label->setZOrder(2);
    }
    auto image = std::dynamic_pointer_cast<host::Sprite>(layer.getMember(std::string(kPowerBar)));
    if (!image || image->getParent() == nullptr) {
        return;
    }
    auto* parent = image->getParent();
    // Drops the timer of an earlier set-up, so that a second call does not stack two bars.
    parent->removeChildByTag(kPowerTimerTag);
    auto sprite = host::Sprite::createWithTexture(image->getTexture());
    sprite->setContentSize(image->getContentSize());
    auto timer = host::ProgressTimer::create(sprite);
    timer->setType(host::ProgressTimerType::Bar);
    // A midpoint at the left edge with change along x alone makes the bar grow from left to right.
    timer->setMidpoint({0, 0});
    timer->setBarChangeRate({1, 0});
    timer->setAnchorPoint({0.5, 0.5});
    timer->setPosition(image->getPosition());
    timer->setScale(image->getScaleX(), image->getScaleY());
    timer->setPercentage(staminaPercent(power, powerMax));
    parent->addChild(timer, 1, kPowerTimerTag);
    // Hidden, not removed: timerOf still needs the picture to find the parent.
    image->setVisible(false);
}

void refreshPowerNode(App& app, host::Node& layer)
{
    auto* timer = timerOf(layer);
    auto label = std::dynamic_pointer_cast<host::LabelTTF>(layer.getMember(std::string(kPowerLabel)));
    if (timer == nullptr || !label) {
        return;
    }
    const auto [power, powerMax] = figures(app);
    // Starts from the percentage on show, so the bar does not jump; the text changes at once.
    timer->runAction(
        host::ProgressFromTo::create(kPowerRefreshSeconds, timer->getPercentage(), staminaPercent(power, powerMax)));
    label->setString(staminaText(power, powerMax));
}

void refreshMapPowerNode(App& app)
{
    if (const auto* map = app.findState<Gui03Table>()) {
        if (auto top = map->topNode.lock()) {
            refreshPowerNode(app, *top);
        }
    }
}

} // namespace app
