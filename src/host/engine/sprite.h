#pragma once
// Sprites: a node that shows a picture, a part of one, or a sprite frame.
//
// A sprite's content size is its frame's untrimmed size; the picture (the trimmed rect) sits in
// it at the frame's offset. The default anchor is the centre. Flipping mirrors the picture in its
// box, so the bounding box does not change. A sprite made from a missing file shows the texture
// cache's placeholder, of the asked size when one is given.

#include <memory>
#include <string>
#include <vector>

#include "host/engine/node.h"
#include "host/engine/renderer.h"
#include "host/engine/sprite_frame.h"
#include "host/engine/texture.h"

namespace host {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite : public Node {
public:
    Sprite();

    // An empty sprite (draws nothing until it gets a texture or frame).
    static SpritePtr create();
    static SpritePtr create(TextureCache& cache, const std::string& file);
    static SpritePtr create(TextureCache& cache, const std::string& file, Size placeholderSize);
    // The whole texture, or the part `rect` of it (pixels, y down from its top left).
    static SpritePtr createWithTexture(const TexturePtr& texture);
    static SpritePtr createWithTexture(const TexturePtr& texture, Rect rect, bool rotated = false);
    static SpritePtr createWithSpriteFrame(const SpriteFramePtr& frame);
    // Null when the cache has no frame of that name.
    static SpritePtr createWithSpriteFrameName(const SpriteFrameCache& cache, const std::string& name);

    // For create() of subclasses.
    void initWithFile(TextureCache& cache, const std::string& file, Size placeholderSize = kPlaceholderTextureSize);
    void initWithTexture(const TexturePtr& texture, Rect rect, bool rotated);
    void initWithSpriteFrame(const SpriteFramePtr& frame);

    std::string_view typeName() const override { return "Sprite"; }

    // --- picture ------------------------------------------------------------------------------
    // Shows the whole texture; the content size follows.
    void setTexture(const TexturePtr& texture);
    const TexturePtr& getTexture() const { return texture_; }
    // Part of the texture; the untrimmed size is the rect's size unless given.
    void setTextureRect(Rect rect);
    void setTextureRect(Rect rect, bool rotated, Size untrimmedSize);
    Rect getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    Vec2 getOffsetPosition() const { return offset_; }

    // Shows a frame: its texture, rect, offset and untrimmed size (content size).
    void setDisplayFrame(const SpriteFramePtr& frame);
    void setSpriteFrame(const SpriteFramePtr& frame) { setDisplayFrame(frame); }
    // By name through the cache; false (and nothing changes) when the cache lacks it.
    bool setSpriteFrame(const SpriteFrameCache& cache, const std::string& name);
    // The frame shown: the one set, or one made from the texture and rect.
    SpriteFramePtr displayFrame() const;
    bool isFrameDisplayed(const SpriteFramePtr& frame) const;

    // --- look -----------------------------------------------------------------------------------
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    // Drawn desaturated; the back-end gets the hint through TextureRef::grey.
    void setGrey(bool grey) { grey_ = grey; }
    bool isGrey() const { return grey_; }

    // --- drawing --------------------------------------------------------------------------------
    // Where the picture lies in content space (the trimmed rect at its offset).
    Rect pictureRect() const;
    // Draws the part of the picture inside `localPart` (content space); progress bars use it.
    void drawPart(Renderer& renderer, const AffineTransform& world, const Rect& localPart, double opacity,
                  Color3B color) const;
    // Draws the picture warped over triangles whose corners are `points` of content space inside
    // pictureRect(); each corner shows the picture's point under it at rest. Radial timers use it.
    void drawMesh(Renderer& renderer, const AffineTransform& world, const std::vector<Vec2>& points,
                  const std::vector<int>& indices, double opacity, Color3B color) const;
    void draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const override;
    std::string describe() const override;

private:
    TextureRef drawnRef() const;

    TexturePtr texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    SpriteFramePtr frame_;
    BlendMode blend_ = BlendMode::Normal;
    bool grey_ = false;
};

// A sprite drawn grey (the disabled look of a picture).
class GreySprite : public Sprite {
public:
    GreySprite() { setGrey(true); }
    static std::shared_ptr<GreySprite> create(TextureCache& cache, const std::string& file);
    static std::shared_ptr<GreySprite> createWithTexture(const TexturePtr& texture);
    static std::shared_ptr<GreySprite> createWithSpriteFrame(const SpriteFramePtr& frame);
    // Null when the cache has no frame of that name.
    static std::shared_ptr<GreySprite> createWithSpriteFrameName(const SpriteFrameCache& cache,
                                                                 const std::string& name);
    std::string_view typeName() const override { return "GreySprite"; }
};

// Draws the part `part` of a frame's picture (pixels of the upright picture, y down from its top
// left) into `dest` of a node's content space. `frameRect` and `rotated` are the frame's.
void drawPicturePart(Renderer& renderer, const AffineTransform& world, const Rect& dest, const TextureRef& texture,
                     const Rect& frameRect, bool rotated, const Rect& part, Color4B tint, bool flipX, bool flipY,
                     BlendMode blend);

// Tint a back-end gets for a cascaded colour and opacity (0..255).
Color4B tintOf(Color3B color, double opacity);

} // namespace host
