/*
 * Draws a picture as a grid of three by three cells. effectiveCapInsets resolves the stored insets
 * against the current frame, spans divides each axis of the content size, and draw pairs every
 * source cell with its destination. The content size follows the frame until setContentSize is
 * called, after which `sizeSet_` keeps it through frame changes.
 */
#include "host/engine/scale9_sprite.h"

#include <algorithm>
#include <array>

#include "host/engine/sprite.h"

namespace host {

std::shared_ptr<Scale9Sprite> Scale9Sprite::create(TextureCache& cache, const std::string& file, Rect capInsets)
{
    return createWithSpriteFrame(SpriteFrame::createWithTexture(cache.addImage(file)), capInsets);
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(const SpriteFramePtr& frame, Rect capInsets)
{
    auto s = std::make_shared<Scale9Sprite>();
    s->capInsets_ = capInsets;
    s->setSpriteFrame(frame);
    return s;
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const SpriteFrameCache& cache,
                                                                      const std::string& name, Rect capInsets)
{
    auto frame = cache.spriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame, capInsets) : nullptr;
}

void Scale9Sprite::setSpriteFrame(const SpriteFramePtr& frame)
{
    frame_ = frame;
    if (!sizeSet_) {
        // The base version leaves `sizeSet_` alone; the override would set it, and later frames
        // could no longer change the size.
        Node::setContentSize(getOriginalSize());
    }
}

Size Scale9Sprite::getOriginalSize() const
{
    return frame_ ? frame_->getRect().size : Size{};
}

void Scale9Sprite::setInsets(double left, double top, double right, double bottom)
{
    // The sides are turned into a centre rect with the present frame's size, so the frame must be
    // set first, and a later frame does not recompute it. In a picture 30 wide, left 10 and right
    // 8 leave 12; overlapping sides leave 0.
    const Size o = getOriginalSize();
    capInsets_ = Rect{left, top, std::max(0.0, o.width - left - right), std::max(0.0, o.height - top - bottom)};
}

void Scale9Sprite::setContentSize(Size s)
{
    sizeSet_ = true;
    Node::setContentSize(s);
}

Rect Scale9Sprite::effectiveCapInsets() const
{
    const Size o = getOriginalSize();
    if (capInsets_.size.width <= 0 && capInsets_.size.height <= 0 && capInsets_.origin == Vec2{}) {
        return Rect{o.width / 3, o.height / 3, o.width / 3, o.height / 3};
    }
    // Keep the centre inside the picture.
    const double x0 = std::clamp(capInsets_.minX(), 0.0, o.width);
    const double y0 = std::clamp(capInsets_.minY(), 0.0, o.height);
    // The lower bound x0 keeps the width from going negative. In a picture 30 wide, a centre from
    // 20 to 40 becomes 20 to 30.
    const double x1 = std::clamp(capInsets_.maxX(), x0, o.width);
    const double y1 = std::clamp(capInsets_.maxY(), y0, o.height);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

namespace {

// Fits two fixed ends and a stretching middle into `total`: the three spans' sizes.
std::array<double, 3> spans(double first, double last, double total)
{
    const double ends = first + last;
    // Ends of 10 and 20 in a total of 100 leave a middle of 70; in 15 they are halved to 5 and 10
    // and the middle vanishes. Testing `ends > 0` avoids a division by zero when the total is
    // negative.
    if (ends > total && ends > 0) {
        const double k = total / ends;
        return {first * k, 0.0, last * k};
    }
    return {first, total - ends, last};
}

} // namespace

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const
{
    if (!frame_ || !frame_->getTexture()) {
        return;
    }
    const Size o = getOriginalSize();
    const Size c = getContentSize();
    const Rect cap = effectiveCapInsets();
    const std::array<double, 3> srcW{cap.minX(), cap.size.width, o.width - cap.maxX()};
    const std::array<double, 3> srcH{cap.minY(), cap.size.height, o.height - cap.maxY()}; // top, middle, bottom
    const auto dstW = spans(srcW[0], srcW[2], c.width);
    const auto dstH = spans(srcH[0], srcH[2], c.height); // top, middle, bottom

    TextureRef ref = frame_->getTexture()->ref();
    const Color4B tint = tintOf(color, opacity);
    double srcY = 0;
    // Source rows run down from the top while content y runs up, so `srcY` grows as `dstTop`
    // falls: with height 100 and a top row of 10, the first cell spans y 90 to 100.
    double dstTop = c.height;
    for (int row = 0; row < 3; ++row) {
        double srcX = 0;
        double dstX = 0;
        for (int col = 0; col < 3; ++col) {
            // Cells without area in the source or the destination are skipped, such as the middle
            // once the ends fill the size.
            if (srcW[col] > 0 && srcH[row] > 0 && dstW[col] > 0 && dstH[row] > 0) {
                const Rect dest{dstX, dstTop - dstH[row], dstW[col], dstH[row]};
                const Rect part{srcX, srcY, srcW[col], srcH[row]};
                drawPicturePart(renderer, world, dest, ref, frame_->getRect(), frame_->isRotated(), part, tint, false,
                                false, BlendMode::Normal);
            }
            srcX += srcW[col];
            dstX += dstW[col];
        }
        srcY += srcH[row];
        dstTop -= dstH[row];
    }
}

std::string Scale9Sprite::describe() const
{
    std::string out = Node::describe();
    // The frame's name wins over the texture's key; with neither, nothing is added.
    if (frame_ && !frame_->name().empty()) {
        out += " frame=\"" + frame_->name() + "\"";
    } else if (frame_ && frame_->getTexture() && !frame_->getTexture()->key().empty()) {
        out += " file=\"" + frame_->getTexture()->key() + "\"";
    }
    return out;
}

} // namespace host
