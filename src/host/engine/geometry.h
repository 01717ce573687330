/*
 * Supplies small value types that are copied freely and compared member by member with exact
 * equality, so values that differ by rounding are unequal. Rect combines a corner and a size and
 * works out its other edges on demand; AffineTransform carries points and rectangles from one
 * space to another, with then() chaining steps and inverted() leading back. Sizes are not checked,
 * so a negative width puts maxX() left of minX().
 */
#pragma once
// Points, sizes, rectangles, colours and 2D affine transforms in design units, y upwards.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/util/portable_math.h"

namespace host {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    constexpr Vec2() = default;
    constexpr Vec2(double px, double py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(double k) const { return {x * k, y * k}; }
    constexpr Vec2 operator/(double k) const { return {x / k, y / k}; }
    constexpr Vec2& operator+=(Vec2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    double length() const { return host::math::hypot(x, y); }
    double distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    double width = 0.0;
    double height = 0.0;

    constexpr Size() = default;
    constexpr Size(double w, double h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr double minX() const { return origin.x; }
    constexpr double maxX() const { return origin.x + size.width; }
    constexpr double minY() const { return origin.y; }
    constexpr double maxY() const { return origin.y + size.height; }
    constexpr double midX() const { return origin.x + size.width / 2; }
    constexpr double midY() const { return origin.y + size.height / 2; }
    // All four edges count as inside, so a point on the border shared by two rectangles is in
    // both.
    constexpr bool containsPoint(Vec2 p) const
    {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Touching is enough: x spans 0..10 and 10..20 with overlapping heights intersect.
    constexpr bool intersects(const Rect& o) const
    {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    // An empty rectangle still counts with its origin: Rect() joined with (10, 10, 5, 5) gives (0,
    // 0, 15, 15).
    Rect unionWith(const Rect& o) const
    {
        const double x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        const double x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    // The defaults form the identity, which is why identity() can return an empty initialiser.
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // Axis-aligned box around the transformed rectangle.
    Rect apply(const Rect& r) const
    {
        // All four corners are needed because a rotation can make any of them the extreme one: a
        // quarter turn (a=0, b=1, c=-1, d=0) takes (0, 0, 2, 1) to (-1, 0, 1, 2).
        const Vec2 p[4] = {apply(Vec2{r.minX(), r.minY()}), apply(Vec2{r.maxX(), r.minY()}),
                           apply(Vec2{r.minX(), r.maxY()}), apply(Vec2{r.maxX(), r.maxY()})};
        double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const auto& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // this, then `outer`: (outer * this)
    constexpr AffineTransform then(const AffineTransform& o) const
    {
        // Order matters: doubling and then moving by 10 takes x=3 to 16, while moving first gives
        // 26.
        return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
                c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
    }

    AffineTransform inverted() const
    {
        const double det = a * d - b * c;
        // A transform that flattens the plane has no inverse; identity is returned instead of
        // dividing by zero.
        if (det == 0.0) {
            return identity();
        }
        const double k = 1.0 / det;
        return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
    }
};

} // namespace host
