#pragma once
// `ModalLayer`: a colour layer that shows a content node over a dimmed screen and takes every touch
// (priority -128, swallowing). Pop-ups derive from it and replace the inner and outer touch steps.

#include <memory>

#include "host/engine/layer.h"

namespace app {

inline constexpr double kModalOpacity = 178.5; // 70 % of full

class ModalLayer : public host::LayerColor {
public:
    // The colour layer's creation arguments; call init afterwards.
    static std::shared_ptr<ModalLayer> create(host::Color4B color = {0, 0, 0, 0});
    std::string_view typeName() const override { return "ModalLayer"; }

    // Stores and adds the content, sets colour and opacity, and starts taking touches.
    void init(const host::NodePtr& content, host::Color3B color = {0, 0, 0}, double opacity = kModalOpacity);
    // Accepts the start of a touch, so the whole touch is swallowed.
    virtual bool onTouch(host::Layer::TouchEvent event, const host::Touch& touch);
    virtual void onInnerTouch(const host::Touch& touch) { (void)touch; }
    virtual void onOuttaTouch(const host::Touch& touch) { (void)touch; }

    const host::NodePtr& content() const { return content_; }

private:
    host::NodePtr content_;
};

} // namespace app
