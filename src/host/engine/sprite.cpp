/*
 * Shows a texture, a part of one or a trimmed frame as a node, and turns content space (y up) into
 * texture pixels (y down). The setters store texture, rect, rotation and offset and set the
 * content size; pictureRect() derives from these where the picture lies. draw() goes through
 * drawPart(), which clips, undoes flips and hands the pixels to drawPicturePart(), while
 * drawMesh() maps single corners by the same rules. Both take their texture reference from
 * drawnRef(), which needs a texture, so they return early without one.
 */
#include "host/engine/sprite.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <tuple>
#include <utility>

namespace host {

// Clamping comes before the narrowing cast, so 300 gives 255 instead of wrapping round; fractions
// round to the nearest step.
Color4B tintOf(Color3B color, double opacity)
{
    const double a = std::clamp(opacity, 0.0, 255.0);
    return Color4B{color.r, color.g, color.b, static_cast<std::uint8_t>(std::lround(a))};
}

// frameRect keeps the upright width and height even for a rotated frame; only its origin is a
// place in the texture as stored. This is why the rotated branch swaps the sides itself.
void drawPicturePart(Renderer& renderer, const AffineTransform& world, const Rect& dest, const TextureRef& texture,
                     const Rect& frameRect, bool rotated, const Rect& part, Color4B tint, bool flipX, bool flipY,
                     BlendMode blend)
{
    if (!rotated) {
        const Rect source{frameRect.minX() + part.minX(), frameRect.minY() + part.minY(), part.size.width,
                          part.size.height};
        renderer.drawTexture(world, dest, texture, source, tint, flipX, flipY, blend);
        return;
    }
    // The texture holds the picture turned 90 degrees clockwise: the texture's x runs up the
    // picture and its y runs right along it.
    const double h = frameRect.size.height;
    // Frame at (100, 50), upright size 40 x 20, part at (10, 5) of size 8 x 6: the source starts
    // at x = 100 + 20 - 11 = 109, y = 50 + 10 = 60 and is 6 wide and 8 high.
    const Rect source{frameRect.minX() + h - part.maxY(), frameRect.minY() + part.minX(), part.size.height,
                      part.size.width};
    // Stands the turned picture up again: local x runs up dest and local y runs left from its
    // right edge. The local origin lands on dest's lower right corner, and the far corner on its
    // upper left.
    AffineTransform turn;
    turn.a = 0;
    turn.b = 1;
    turn.c = -1;
    turn.d = 0;
    turn.tx = dest.maxX();
    turn.ty = dest.minY();
    const Rect local{0, 0, dest.size.height, dest.size.width};
    // The turn applies before the world transform. The flips trade places because the picture's
    // horizontal axis is the local vertical one.
    renderer.drawTexture(turn.then(world), local, texture, source, tint, flipY, flipX, blend);
}

Sprite::Sprite()
{
    setAnchorPoint({0.5, 0.5});
}

SpritePtr Sprite::create()
{
    return std::make_shared<Sprite>();
}

SpritePtr Sprite::create(TextureCache& cache, const std::string& file)
{
    auto s = create();
    s->initWithFile(cache, file);
    return s;
}

SpritePtr Sprite::create(TextureCache& cache, const std::string& file, Size placeholderSize)
{
    auto s = create();
    s->initWithFile(cache, file, placeholderSize);
    return s;
}

SpritePtr Sprite::createWithTexture(const TexturePtr& texture)
{
    auto s = create();
    s->setTexture(texture);
    return s;
}

SpritePtr Sprite::createWithTexture(const TexturePtr& texture, Rect rect, bool rotated)
{
    auto s = create();
    s->initWithTexture(texture, rect, rotated);
    return s;
}

SpritePtr Sprite::createWithSpriteFrame(const SpriteFramePtr& frame)
{
    auto s = create();
    s->initWithSpriteFrame(frame);
    return s;
}

SpritePtr Sprite::createWithSpriteFrameName(const SpriteFrameCache& cache, const std::string& name)
{
    auto frame = cache.spriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

void Sprite::initWithFile(TextureCache& cache, const std::string& file, Size placeholderSize)
{
    setTexture(cache.addImage(file, placeholderSize));
}

void Sprite::initWithTexture(const TexturePtr& texture, Rect rect, bool rotated)
{
    texture_ = texture;
    // A frame kept from before would still be returned by displayFrame(), so it is dropped with
    // the old picture.
    frame_.reset();
    setTextureRect(rect, rotated, rect.size);
}

void Sprite::initWithSpriteFrame(const SpriteFramePtr& frame)
{
    setDisplayFrame(frame);
}

void Sprite::setTexture(const TexturePtr& texture)
{
    texture_ = texture;
    frame_.reset();
    // A null texture leaves an empty sprite of size zero.
    const Size s = texture ? texture->getContentSize() : Size{};
    setTextureRect(Rect{Vec2{}, s}, false, s);
}

void Sprite::setTextureRect(Rect rect)
{
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(Rect rect, bool rotated, Size untrimmedSize)
{
    rect_ = rect;
    rotated_ = rotated;
    offset_ = {};
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(const SpriteFramePtr& frame)
{
    // A null frame keeps the current picture.
    if (!frame) {
        return;
    }
    texture_ = frame->getTexture();
    rect_ = frame->getRect();
    rotated_ = frame->isRotated();
    offset_ = frame->getOffset();
    // The untrimmed size keeps the node's box steady when frames of one animation are trimmed
    // differently.
    setContentSize(frame->getOriginalSize());
    frame_ = frame;
}

bool Sprite::setSpriteFrame(const SpriteFrameCache& cache, const std::string& name)
{
    auto frame = cache.spriteFrameByName(name);
    if (!frame) {
        return false;
    }
    setDisplayFrame(frame);
    return true;
}

SpriteFramePtr Sprite::displayFrame() const
{
    if (frame_) {
        return frame_;
    }
    // With no stored frame, each call builds a new one, so compare by isFrameDisplayed() rather
    // than by pointer.
    return SpriteFrame::create(texture_, rect_, rotated_, offset_, getContentSize());
}

bool Sprite::isFrameDisplayed(const SpriteFramePtr& frame) const
{
    if (!frame) {
        return false;
    }
    if (frame_ == frame) {
        return true;
    }
    // Separate frame objects count as the same when texture and rect agree; rotation and offset
    // are not compared.
    return frame->getTexture() == texture_ && frame->getRect() == rect_;
}

// The offset runs from the centre of the content box to the centre of the picture, so a flip
// negates it. Content 100 x 100, picture 60 x 40, offset (10, 5): the picture starts at (30, 35),
// or at (10, 35) when flipped in x.
Rect Sprite::pictureRect() const
{
    const Size content = getContentSize();
    const Size pic = rect_.size;
    const double ox = isFlipX() ? -offset_.x : offset_.x;
    const double oy = isFlipY() ? -offset_.y : offset_.y;
    return Rect{(content.width - pic.width) / 2 + ox, (content.height - pic.height) / 2 + oy, pic.width, pic.height};
}

void Sprite::drawPart(Renderer& renderer, const AffineTransform& world, const Rect& localPart, double opacity,
                      Color3B color) const
{
    if (!texture_) {
        return;
    }
    const Rect q = pictureRect();
    // An empty picture would divide by zero in the fractions below.
    if (q.size.width <= 0 || q.size.height <= 0) {
        return;
    }
    const double x0 = std::max(q.minX(), localPart.minX()), x1 = std::min(q.maxX(), localPart.maxX());
    const double y0 = std::max(q.minY(), localPart.minY()), y1 = std::min(q.maxY(), localPart.maxY());
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    const Rect shown{x0, y0, x1 - x0, y1 - y0};
    // Fractions of the picture shown, in picture space (x right, y up, before flipping).
    double fx0 = (x0 - q.minX()) / q.size.width, fx1 = (x1 - q.minX()) / q.size.width;
    double fy0 = (y0 - q.minY()) / q.size.height, fy1 = (y1 - q.minY()) / q.size.height;
    if (isFlipX()) {
        // Mirroring also swaps the ends, so fx0 stays the smaller: the left quarter of a flipped
        // sprite, 0 to 0.25, shows 0.75 to 1 of the picture.
        std::tie(fx0, fx1) = std::pair{1 - fx1, 1 - fx0};
    }
    if (isFlipY()) {
        std::tie(fy0, fy1) = std::pair{1 - fy1, 1 - fy0};
    }
    const double w = rect_.size.width, h = rect_.size.height;
    // Turns y over, since pixels count from the top: the lower half (fy 0 to 0.5) of a picture 40
    // high starts at pixel 20 and is 20 high.
    const Rect part{fx0 * w, (1 - fy1) * h, (fx1 - fx0) * w, (fy1 - fy0) * h};
    drawPicturePart(renderer, world, shown, drawnRef(), rect_, rotated_, part, tintOf(color, opacity), isFlipX(),
                    isFlipY(), blend_);
}

TextureRef Sprite::drawnRef() const
{
    // A local copy, so grey and the name below apply to this sprite's drawing and not to others
    // sharing the texture.
    TextureRef ref = texture_->ref();
    ref.grey = grey_;
    // A placeholder is labelled with the stem of the frame's name, which tells more than the
    // texture shared by many frames.
    if (ref.placeholder && frame_ && !frame_->name().empty()) {
        ref.shortName = std::filesystem::path(frame_->name()).stem().string();
    }
    return ref;
}

// Corners stay where the caller puts them and flips change only the texture point. Nothing is
// clipped, so a corner outside pictureRect() would sample outside the frame. Vertices keep the
// order of `points`, which `indices` relies on.
void Sprite::drawMesh(Renderer& renderer, const AffineTransform& world, const std::vector<Vec2>& points,
                      const std::vector<int>& indices, double opacity, Color3B color) const
{
    const Rect q = pictureRect();
    if (!texture_ || q.size.width <= 0 || q.size.height <= 0 || points.empty()) {
        return;
    }
    const double w = rect_.size.width, h = rect_.size.height;
    std::vector<MeshVertex> vertices;
    vertices.reserve(points.size());
    for (const Vec2& p : points) {
        double fx = (p.x - q.minX()) / q.size.width, fy = (p.y - q.minY()) / q.size.height;
        if (isFlipX()) {
            fx = 1 - fx;
        }
        if (isFlipY()) {
            fy = 1 - fy;
        }
        // The upright picture's pixel (y down); a rotated frame holds it turned 90 degrees clockwise.
        const double px = fx * w, py = (1 - fy) * h;
        // Same mapping as in drawPicturePart(): with the rect at (100, 50), h = 20 and pixel (10,
        // 5), a rotated frame is read at (115, 60).
        const Vec2 tex =
            rotated_ ? Vec2{rect_.minX() + h - py, rect_.minY() + px} : Vec2{rect_.minX() + px, rect_.minY() + py};
        vertices.push_back(MeshVertex{p, tex});
    }
    renderer.drawMesh(world, drawnRef(), vertices, indices, tintOf(color, opacity), blend_);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const
{
    const Size s = getContentSize();
    // A part far larger than the sprite clips nothing, even where the offset carries the picture
    // outside the content box.
    drawPart(renderer, world, Rect{-1e9, -1e9, 2e9 + s.width, 2e9 + s.height}, opacity, color);
}

std::string Sprite::describe() const
{
    std::ostringstream out;
    out << Node::describe();
    if (frame_ && !frame_->name().empty()) {
        out << " frame=\"" << frame_->name() << "\"";
    } else if (texture_ && !texture_->key().empty()) {
        out << " file=\"" << texture_->key() << "\"";
    }
    // Only a plain Sprite needs the word; a GreySprite is grey by its type.
    if (grey_ && typeName() == "Sprite") {
        out << " grey";
    }
    return out.str();
}

std::shared_ptr<GreySprite> GreySprite::create(TextureCache& cache, const std::string& file)
{
    // Built here because Sprite::create() would make a plain Sprite; the inherited init and set
    // methods do the rest.
    auto s = std::make_shared<GreySprite>();
    s->initWithFile(cache, file);
    return s;
}

std::shared_ptr<GreySprite> GreySprite::createWithTexture(const TexturePtr& texture)
{
    auto s = std::make_shared<GreySprite>();
    s->setTexture(texture);
    return s;
}

std::shared_ptr<GreySprite> GreySprite::createWithSpriteFrame(const SpriteFramePtr& frame)
{
    auto s = std::make_shared<GreySprite>();
    s->initWithSpriteFrame(frame);
    return s;
}

std::shared_ptr<GreySprite> GreySprite::createWithSpriteFrameName(const SpriteFrameCache& cache,
                                                                  const std::string& name)
{
    auto frame = cache.spriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

} // namespace host
