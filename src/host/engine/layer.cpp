/*
 * Gives layers their touch wiring, their default size and their coloured fills. A size set from
 * outside is remembered, and onEnter() fills in the window size only when there is none. Both
 * coloured layers draw from the content size, so they show nothing until it is positive.
 */
#include "host/engine/layer.h"

#include <cmath>
#include <sstream>

#include "host/engine/director.h"
#include "host/engine/renderer.h"
#include "host/engine/sprite.h"

namespace host {

Layer::Layer()
{
    setAnchorPoint({0.5, 0.5});
    ignoreAnchorPointForPosition(true);
}

void Layer::enableTouch(int priority, bool swallow, TouchCallback handler)
{
    auto h = std::make_shared<TouchHandler>();
    h->priority = priority;
    h->swallow = swallow;
    // An empty handler leaves the phase callbacks unset, since calling an empty std::function
    // throws.
    if (handler) {
        // The four callbacks share one handler object, so state it captures at Began is still
        // there at Moved and Ended; separate copies would drift apart.
        auto cb = std::make_shared<TouchCallback>(std::move(handler));
        h->began = [cb](const Touch& t) { return (*cb)(TouchEvent::Began, t); };
        h->moved = [cb](const Touch& t) { (*cb)(TouchEvent::Moved, t); };
        h->ended = [cb](const Touch& t) { (*cb)(TouchEvent::Ended, t); };
        h->cancelled = [cb](const Touch& t) { (*cb)(TouchEvent::Cancelled, t); };
    }
    setTouchHandler(std::move(h));
    setTouchEnabled(true);
}

void Layer::setContentSize(Size s)
{
    // Any explicit size counts, even 0 x 0, and stops onEnter() from replacing it.
    sizeSet_ = true;
    Node::setContentSize(s);
}

void Layer::onEnter()
{
    if (!sizeSet_ && director() != nullptr) {
        // Calls the Node version so that sizeSet_ stays false and the layer takes the window size
        // afresh each time it enters.
        Node::setContentSize(director()->getWinSize());
    }
    Node::onEnter();
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color)
{
    auto l = std::make_shared<LayerColor>();
    l->setColor4B(color);
    return l;
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color, Size size)
{
    auto l = create(color);
    l->setContentSize(size);
    return l;
}

void LayerColor::setColor4B(Color4B c)
{
    // Colour and alpha are kept as the node's own colour and opacity, so setColor() and
    // setOpacity() change the fill as well.
    setColor(Color3B{c.r, c.g, c.b});
    setOpacity(c.a);
}

Color4B LayerColor::getColor4B() const
{
    const Color3B c = getColor();
    return tintOf(c, getOpacity());
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const
{
    const Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0) {
        return;
    }
    renderer.fillRect(world, Rect{0, 0, s.width, s.height}, tintOf(color, opacity));
}

std::string LayerColor::describe() const
{
    std::ostringstream out;
    const Color4B c = getColor4B();
    // The casts print numbers; a byte sent to the stream would come out as a character.
    out << Node::describe() << " color=(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
    return out.str();
}

std::shared_ptr<LayerGradient> LayerGradient::create(Color4B start, Color4B end, Vec2 vector)
{
    auto l = std::make_shared<LayerGradient>();
    l->start_ = start;
    l->end_ = end;
    l->vector_ = vector;
    return l;
}

std::shared_ptr<LayerGradient> LayerGradient::create(Color4B start, Color4B end, Vec2 vector, Size size)
{
    auto l = create(start, end, vector);
    l->setContentSize(size);
    return l;
}

void LayerGradient::draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const
{
    const Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0) {
        return;
    }
    // Bands across the vector's main axis, from where the vector starts.
    const bool vertical = std::abs(vector_.y) >= std::abs(vector_.x);
    // A tie counts as vertical, so a diagonal vector such as (1, 1) gives horizontal bands. The
    // default (0, -1) is reversed and starts at the top.
    const bool reversed = vertical ? vector_.y < 0 : vector_.x < 0;
    auto mix = [](std::uint8_t a, std::uint8_t b, double t) {
        return static_cast<std::uint8_t>(std::lround(a + (double(b) - a) * t));
    };
    for (int i = 0; i < kBands; ++i) {
        // Colour is sampled at the band's middle, so neither end colour is met exactly: from 0 to
        // 255 the first band is 8 and the last 247. With the default vector and a height of 160,
        // band 0 has u = 0.9375 and covers y 150 to 160.
        const double t = (i + 0.5) / kBands;                                       // along the vector
        const double u = reversed ? 1.0 - (i + 1.0) / kBands : double(i) / kBands; // band's place, from 0
        const Color4B c{mix(start_.r, end_.r, t), mix(start_.g, end_.g, t), mix(start_.b, end_.b, t),
                        mix(start_.a, end_.a, t)};
        // The tint scales each channel, with 255 leaving it unchanged: 200 under a tint of 128
        // gives 100. The layer's opacity scales the gradient's own alpha.
        const Color4B tinted{static_cast<std::uint8_t>(c.r * color.r / 255),
                             static_cast<std::uint8_t>(c.g * color.g / 255),
                             static_cast<std::uint8_t>(c.b * color.b / 255),
                             static_cast<std::uint8_t>(std::lround(c.a * std::clamp(opacity, 0.0, 255.0) / 255.0))};
        const Rect band = vertical ? Rect{0, u * s.height, s.width, s.height / kBands}
                                   : Rect{u * s.width, 0, s.width / kBands, s.height};
        renderer.fillRect(world, band, tinted);
    }
}

} // namespace host
