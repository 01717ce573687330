/*
 * Chains a step to a timeline through the manager's completed callback, or runs the step directly
 * when there is nothing to play.
 */
#include "ui/timeline_then.h"

#include <memory>

#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"

namespace ui {

void playTimelineThen(const host::NodePtr& root, const std::string& timeline, std::function<void()> then)
{
    auto manager = root ? host::layoutAnimationManager(*root) : nullptr;
    if (!manager || !manager->hasSequence(timeline)) {
        then();
        return;
    }
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    // Held weakly, since the manager owns this callback and a strong pointer would make a cycle.
    std::weak_ptr<host::LayoutAnimationManager> weak = manager;
    manager->setCompletedCallback([once, weak, timeline](const std::string& name) {
        if (name != timeline || !*once) {
            return;
        }
        // Moved to a local first, because clearing the callback can destroy this closure; clearing
        // before fn() lets fn() install its own.
        auto fn = std::move(*once);
        *once = nullptr;
        if (auto m = weak.lock()) {
            m->setCompletedCallback({});
        }
        fn();
    });
    manager->runAnimationsForSequenceNamed(timeline);
}

} // namespace ui
