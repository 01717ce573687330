/*
 * Polygon input is checked and reduced to its convex hull here before Chipmunk computes with it.
 * momentForPolygon() and PhysicsWorld::createPolygon() both go through convexHull(), so the moment
 * and the shape are built from the same outline and refuse the same point lists.
 */
#include "host/physics/chipmunk_detail.h"

#include <string>

namespace host::physics {

namespace {
constexpr std::size_t kMaxPolygonPoints = 256;
constexpr double kMinPolygonArea = 1e-9;
} // namespace

Result<std::vector<cpVect>> convexHull(std::span<const Vec2> points)
{
    if (points.size() < 3) {
        return fail("a polygon needs at least 3 points, got " + std::to_string(points.size()));
    }
    if (points.size() > kMaxPolygonPoints) {
        return fail("a polygon may have at most " + std::to_string(kMaxPolygonPoints) + " points, got " +
                    std::to_string(points.size()));
    }
    std::vector<cpVect> input;
    input.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!inRange(points[i])) {
            return fail("polygon point " + std::to_string(i) + " is not a finite number within the layer's range");
        }
        input.push_back(toCp(points[i]));
    }
    // Sized for the case that every input point is a corner, then cut to the count the engine
    // reports.
    std::vector<cpVect> hull(input.size());
    const int count = cpConvexHull(static_cast<int>(input.size()), input.data(), hull.data(), nullptr, 0.0);
    hull.resize(static_cast<std::size_t>(count));
    // Points on one line fail here, and so do tiny outlines: a right triangle with legs of 1e-5
    // has area 5e-11, below the minimum.
    if (count < 3 || std::abs(cpAreaForPoly(count, hull.data(), 0.0)) < kMinPolygonArea) {
        return fail("the polygon's points enclose no area");
    }
    return hull;
}

double momentForCircle(double mass, double innerRadius, double outerRadius, Vec2 offset)
{
    return cpMomentForCircle(mass, innerRadius, outerRadius, toCp(offset));
}

Result<double> momentForPolygon(double mass, std::span<const Vec2> vertices, Vec2 offset)
{
    if (!massInRange(mass)) {
        return fail("mass must be positive, finite and within the layer's range");
    }
    if (!inRange(offset)) {
        return fail("offset is not a finite number within the layer's range");
    }
    auto hull = convexHull(vertices);
    if (!hull) {
        return fail(hull.error());
    }
    // Points inside the hull have no influence on the result; `offset` shifts the outline relative
    // to the body's centre.
    return cpMomentForPoly(mass, static_cast<int>(hull->size()), hull->data(), toCp(offset), 0.0);
}

} // namespace host::physics
