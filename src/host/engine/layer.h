#pragma once
// Layers: touch-capable nodes, and the plain colour layer.
//
// A layer whose size was never set takes the director's window size when it enters a running
// scene (the classic engine sized layers to the window). Like the classic engine, a layer ignores
// its anchor for positioning: its position is its bottom left corner.

#include <functional>
#include <memory>

#include "host/engine/node.h"
#include "host/engine/touch.h"

namespace host {

class Layer : public Node {
public:
    enum class TouchEvent { Began, Moved, Ended, Cancelled };
    // One handler for every phase; its answer to Began claims the touch (later answers are unused).
    using TouchCallback = std::function<bool(TouchEvent, const Touch&)>;

    Layer();
    static std::shared_ptr<Layer> create() { return std::make_shared<Layer>(); }
    std::string_view typeName() const override { return "Layer"; }

    // Registers `handler` at `priority` (lower first), swallowing or not, and turns touch on.
    void enableTouch(int priority, bool swallow, TouchCallback handler);
    // Turns touch off; the handler stays for a later setTouchEnabled(true).
    void disableTouch() { setTouchEnabled(false); }

    void setContentSize(Size s) override;
    void onEnter() override;

private:
    bool sizeSet_ = false;
};

class LayerColor : public Layer {
public:
    // Colour with opacity; the window size unless a size is given.
    static std::shared_ptr<LayerColor> create(Color4B color = {0, 0, 0, 0});
    static std::shared_ptr<LayerColor> create(Color4B color, Size size);
    std::string_view typeName() const override { return "LayerColor"; }

    void setColor4B(Color4B c);
    Color4B getColor4B() const;

    void draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const override;
    std::string describe() const override;
    bool tintsChildren() const override { return false; }
};

// A colour layer whose colour runs from `start` to `end` along `vector` (default: top to bottom).
// Drawn as bands, since the back-end fills plain rectangles.
class LayerGradient : public Layer {
public:
    static constexpr int kBands = 16;

    static std::shared_ptr<LayerGradient> create(Color4B start, Color4B end, Vec2 vector = {0, -1});
    static std::shared_ptr<LayerGradient> create(Color4B start, Color4B end, Vec2 vector, Size size);
    std::string_view typeName() const override { return "LayerGradient"; }

    void setStartColor(Color4B c) { start_ = c; }
    void setEndColor(Color4B c) { end_ = c; }
    Color4B getStartColor() const { return start_; }
    Color4B getEndColor() const { return end_; }
    void setVector(Vec2 v) { vector_ = v; }
    Vec2 getVector() const { return vector_; }

    void draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const override;

private:
    Color4B start_{0, 0, 0, 255};
    Color4B end_{0, 0, 0, 255};
    Vec2 vector_{0, -1};
};

} // namespace host
