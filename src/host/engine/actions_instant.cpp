/*
 * Each action does its whole work in one update call and ignores the fraction passed in; the ones
 * that change a node first check that there is a target.
 */
#include "host/engine/actions_instant.h"

#include "host/engine/node.h"

namespace host {

void CallFunc::update(double)
{
    if (fn_) {
        auto fn = fn_; // the call may drop this action
        fn();
    }
}

void CallFuncN::update(double)
{
    if (fn_) {
        auto fn = fn_;
        // Only the function is checked here, so the callback receives target_ exactly as it
        // stands.
        fn(target_);
    }
}

void Show::update(double)
{
    if (target_ != nullptr) {
        target_->setVisible(true);
    }
}

void Hide::update(double)
{
    if (target_ != nullptr) {
        target_->setVisible(false);
    }
}

void ToggleVisibility::update(double)
{
    if (target_ != nullptr) {
        target_->setVisible(!target_->isVisible());
    }
}

void Place::update(double)
{
    if (target_ != nullptr) {
        target_->setPosition(position_);
    }
}

void RemoveSelf::update(double)
{
    if (target_ != nullptr) {
        target_->removeFromParent(cleanup_);
    }
}

} // namespace host
