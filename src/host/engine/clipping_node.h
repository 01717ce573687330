#pragma once
// A window that shows its content only inside a rectangle of its parent's space: the node stands
// on the rectangle and clips to it, and its content node keeps the parent's coordinates, so what is
// added to the content is placed as if added to the parent. Touches outside the window do not
// reach what it clips away.

#include <memory>

#include "host/engine/node.h"

namespace host {

class ClippingNode : public Node {
public:
    static std::shared_ptr<ClippingNode> create(Rect window);

    std::string_view typeName() const override { return "ClippingNode"; }

    void setWindow(Rect window);
    Rect window() const { return {getPosition(), getContentSize()}; }

    // Add clipped nodes here (layouts built into the window go here too).
    const NodePtr& getContent() const { return content_; }
    Node& layoutChildParent() override { return *content_; }

    bool clipsChildren() const override { return true; }

private:
    NodePtr content_;
};

} // namespace host
