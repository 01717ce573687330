/*
 * Keeps a clipping window and its shifted content node in step.
 */
#include "host/engine/clipping_node.h"

namespace host {

std::shared_ptr<ClippingNode> ClippingNode::create(Rect window)
{
    auto node = std::make_shared<ClippingNode>();
    node->content_ = Node::create();
    node->addChild(node->content_);
    node->setWindow(window);
    return node;
}

void ClippingNode::setWindow(Rect window)
{
    setAnchorPoint({0, 0});
    setPosition(window.origin);
    setContentSize(window.size);
    // Cancels the window's offset: with origin (100, 50), content point (120, 60) lands at (120,
    // 60) in the parent.
    content_->setPosition({-window.origin.x, -window.origin.y});
}

} // namespace host
