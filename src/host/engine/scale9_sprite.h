#pragma once
// A nine-slice picture: the corners keep their size, the edges stretch along one axis and the
// centre along both, to fill the preferred (content) size.
//
// Cap insets are the centre part of the picture in its pixels (origin at its top left, y down);
// an empty rect takes the middle third each way. Corners shrink in proportion when the preferred
// size is smaller than two corners together.

#include <memory>
#include <string>

#include "host/engine/node.h"
#include "host/engine/renderer.h"
#include "host/engine/sprite_frame.h"
#include "host/engine/texture.h"

namespace host {

class Scale9Sprite : public Node {
public:
    Scale9Sprite() { setAnchorPoint({0.5, 0.5}); }

    static std::shared_ptr<Scale9Sprite> create(TextureCache& cache, const std::string& file, Rect capInsets = {});
    static std::shared_ptr<Scale9Sprite> createWithSpriteFrame(const SpriteFramePtr& frame, Rect capInsets = {});
    // Null when the cache has no frame of that name.
    static std::shared_ptr<Scale9Sprite> createWithSpriteFrameName(const SpriteFrameCache& cache,
                                                                   const std::string& name, Rect capInsets = {});

    std::string_view typeName() const override { return "Scale9Sprite"; }

    // Takes the frame's picture; the preferred size becomes its size unless one was set.
    void setSpriteFrame(const SpriteFramePtr& frame);
    const SpriteFramePtr& getSpriteFrame() const { return frame_; }
    // The picture's own size in pixels.
    Size getOriginalSize() const;

    void setCapInsets(Rect insets) { capInsets_ = insets; }
    Rect getCapInsets() const { return capInsets_; }
    // Insets by side, as layouts give them (pixels from each edge of the picture).
    void setInsets(double left, double top, double right, double bottom);

    void setPreferredSize(Size s) { setContentSize(s); }
    Size getPreferredSize() const { return getContentSize(); }
    void setContentSize(Size s) override;

    // The centre part actually used (insets resolved).
    Rect effectiveCapInsets() const;

    void draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const override;
    std::string describe() const override;

private:
    SpriteFramePtr frame_;
    Rect capInsets_;
    bool sizeSet_ = false;
};

} // namespace host
