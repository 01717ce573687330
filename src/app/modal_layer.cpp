/*
 * Makes a colour layer in two steps, create and then init, which adds the content and claims
 * touches through a handler that calls the virtual onTouch.
 */
#include "app/modal_layer.h"

namespace app {

std::shared_ptr<ModalLayer> ModalLayer::create(host::Color4B color)
{
    auto layer = std::make_shared<ModalLayer>();
    layer->setColor4B(color);
    return layer;
}

// Needs a layer already held by a shared_ptr, as create returns it; otherwise shared_from_this
// throws std::bad_weak_ptr. Null content adds no child.
void ModalLayer::init(const host::NodePtr& content, host::Color3B color, double opacity)
{
    content_ = content;
    setColor(color);
    setOpacity(opacity);
    if (content_) {
        addChild(content_);
    }
    // Weak: the handler lives on the layer itself.
    std::weak_ptr<ModalLayer> self = std::static_pointer_cast<ModalLayer>(shared_from_this());
    enableTouch(host::kMenuTouchPriority, true, [self](host::Layer::TouchEvent e, const host::Touch& t) {
        auto layer = self.lock();
        return layer && layer->onTouch(e, t);
    });
}

bool ModalLayer::onTouch(host::Layer::TouchEvent event, const host::Touch&)
{
    return event == host::Layer::TouchEvent::Began;
}

} // namespace app
