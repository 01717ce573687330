/*
 * Puts the shared top and bottom bars on a screen layer, building each on first use and afterwards
 * moving the same node over from the previous screen. addTopAndDownCCB finds the areas and hands
 * them to attachTop and attachBottom, which call out through the hooks for layouts, player data
 * and badges. SharedBarsState owns the bars, so they outlive a screen and may be without a parent.
 * It also holds the tap times, which attachBottom clears and acceptBottomBarTap reads.
 */
#include "ui/shared_bars.h"

#include <memory>

#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "ui/button_guards.h"

namespace ui {

namespace {

constexpr host::Vec2 kTopBarPosition{160, 465};
constexpr double kTapGuardSeconds = 15;

host::MenuItem* itemAt(host::Node& bar, std::span<const int> path)
{
    return dynamic_cast<host::MenuItem*>(host::childByTags(&bar, path));
}

host::Menu* bottomMenu(host::Node& bar)
{
    return dynamic_cast<host::Menu*>(host::childByTags(&bar, kBottomMenuPath));
}

// Stops the actions that ran on a bar and below it. The timers stay: they drive the timelines of
// the bar's layouts, which must run again on the next screen.
void stopActions(host::Node& node)
{
    node.stopAllActions();
    for (const auto& child : node.getChildren()) {
        stopActions(*child);
    }
}

// Detaches a kept bar from where it was, stopping what ran on it.
void detach(const host::NodePtr& bar)
{
    // This copy keeps the bar alive after its parent lets go of it, until the actions below it are
    // stopped.
    const host::NodePtr hold = bar;
    hold->removeFromParent(false);
    stopActions(*hold);
}

// Moves a kept bar under `area` as tag 0.
void moveUnder(host::Node& area, const host::NodePtr& bar)
{
    detach(bar);
    area.addChild(bar, 0, 0);
}

void attachTop(SharedBarsState& bars, const SharedBarsHooks& hooks, host::Node& area)
{
    area.setPosition(0, 0);
    if (!bars.TopTipsCCB) {
        auto bar = hooks.buildLayout ? hooks.buildLayout(kTopBarLayout) : nullptr;
        if (!bar) {
            // Nothing is stored when the build fails, so the next attach tries again.
            return;
        }
        bar->setPosition(kTopBarPosition);
        area.addChild(bar, 0, 0);
        bars.TopTipsCCB = bar;
        if (hooks.startTickers) {
            hooks.startTickers(*bar);
        }
        for (std::span<const int> path :
             {std::span(kTopPlayerInfoPath), std::span(kTopBuyPowerPath), std::span(kTopAttributesPath)}) {
            MenuItemDisableSec(itemAt(*bar, path));
        }
    } else {
        host::Node& bar = *bars.TopTipsCCB;
        bar.removeChildByTag(kPowerChangeTag);
        bar.setPosition(kTopBarPosition);
        moveUnder(area, bars.TopTipsCCB);
        // detach has stopped the actions in the bar, so an enabling still pending as an action
        // would not come; the buttons are enabled outright instead.
        for (std::span<const int> path : {std::span(kTopPlayerInfoPath), std::span(kTopBuyPowerPath),
                                          std::span(kTopStrengthenPath), std::span(kTopAttributesPath)}) {
            if (auto* item = itemAt(bar, path)) {
                item->setEnabled(true);
            }
        }
    }
    if (hooks.refreshPlayerInfo) {
        hooks.refreshPlayerInfo(*bars.TopTipsCCB);
    }
}

void attachBottom(SharedBarsState& bars, const SharedBarsHooks& hooks, host::Node& area)
{
    // Cleared before the bar is looked at, so the guard is reset even when the layout does not
    // build.
    bars.touchButtonTime = 0;
    bars.lasttouchButtonTime = 0;
    area.setPosition(0, 0);
    if (!bars.DownMenuCCB) {
        auto bar = hooks.buildLayout ? hooks.buildLayout(kBottomBarLayout) : nullptr;
        if (!bar) {
            return;
        }
        bar->setPosition(0, 0);
        area.addChild(bar, 0, 0);
        // Stored before the badge hooks run, since a hook may look the bar up in the state instead
        // of using its argument.
        bars.DownMenuCCB = bar;
        if (bar->getChildByTag(kShopBadgeTag) && hooks.makeShopTips) {
            hooks.makeShopTips(*bar);
        }
        for (int entry = 1; entry <= kBottomEntries; ++entry) {
            if (auto* item = dynamic_cast<host::MenuItem*>(bottomBarEntry(bar.get(), entry))) {
                item->setEnabled(true);
            }
        }
    } else {
        host::Node& bar = *bars.DownMenuCCB;
        bar.setPosition(0, 0);
        const host::NodePtr hold = bars.DownMenuCCB;
        detach(hold);
        host::Menu* menu = bottomMenu(bar);
        if (menu != nullptr) {
            // Comes after detach, which would end any action started on the bar before it.
            MenuDisableSec(*menu);
        }
        area.addChild(hold, 0, 0);
        if (bar.getChildByTag(kShopBadgeTag) && hooks.makeShopTips) {
            hooks.makeShopTips(bar);
        }
        if (menu != nullptr) {
            menu->setTouchPriority(-128);
        }
        for (int entry = 1; entry <= kBottomEntries; ++entry) {
            MenuItemDisableSec(dynamic_cast<host::MenuItem*>(bottomBarEntry(&bar, entry)));
        }
    }
    if (bars.DownMenuCCB->getChildByTag(kEquipmentBadgeTag) && hooks.makeEquipmentTips) {
        hooks.makeEquipmentTips(*bars.DownMenuCCB);
    }
}

} // namespace

host::Node* bottomBarEntry(host::Node* bar, int entry)
{
    return host::childByTags(host::childByTags(bar, kBottomMenuPath), {entry});
}

host::Node* bottomBarPicture(host::Node* bar, int entry)
{
    return host::childByTags(host::childByTags(bar, kBottomPicturesPath), {entry});
}

void addTopAndDownCCB(SharedBarsState& bars, const SharedBarsHooks& hooks, host::Node& layer, BarChoice choice)
{
    // noTop takes the top bar off its screen but keeps it in the state for a later one. If the
    // layer lacks an area, that bar stays where it was. With keepDown the tap guard is not reset
    // either.
    if (choice.noTop) {
        if (bars.TopTipsCCB) {
            detach(bars.TopTipsCCB);
        }
    } else if (auto area = layer.getChildByTag(kTopAreaTag)) {
        attachTop(bars, hooks, *area);
    }
    if (!choice.keepDown) {
        if (auto area = layer.getChildByTag(kBottomAreaTag)) {
            attachBottom(bars, hooks, *area);
        }
    }
}

void RunButtonActCallBack(host::Node& layer, std::optional<int> entry, bool active)
{
    for (int i = 1; i <= kBottomEntries; ++i) {
        // The path runs from the layer: bottom area 3, the bar as 0, then kBottomPicturesPath (0,
        // 0) and the entry.
        host::Node* picture = host::childByTags(&layer, {kBottomAreaTag, 0, 0, 0, i});
        if (picture == nullptr) {
            continue;
        }
        const auto manager = host::layoutAnimationManager(*picture);
        if (!manager) {
            continue;
        }
        const bool lit = active && entry && *entry == i;
        manager->runAnimationsForSequenceNamed(lit ? "active" : "Untitled Timeline");
    }
}

bool acceptBottomBarTap(SharedBarsState& bars, double nowSeconds)
{
    bars.lasttouchButtonTime = bars.touchButtonTime;
    bars.touchButtonTime = nowSeconds;
    // After an attach the earlier time is 0, so the difference is the clock reading itself: a tap
    // at 1000 passes, as 1000 > 15. A second tap at 1020 finds 1000 as the earlier time and is
    // refused, although 20 seconds have gone by.
    return bars.lasttouchButtonTime == 0 && bars.touchButtonTime - bars.lasttouchButtonTime > kTapGuardSeconds;
}

} // namespace ui
