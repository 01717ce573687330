/*
 * Stateless calculations that turn positions, velocities and outlines into the numbers a ball
 * contact needs. None of these functions calls another, so each can be used on its own and in any
 * order. An empty optional tells the caller that there is nothing to apply, such as no mirror
 * axis, no edge crossing or no impulse. The functions that compare slopes deal with vertical lines
 * before they divide.
 */
#include "combat/contact_geometry.h"

#include <algorithm>
#include <cmath>

namespace combat {

// Entries 6 and 8 are speed limits, entries 7 and 9 damping values. A ball already at entry 9 or
// below, or still at entry 6 speed or faster, keeps its damping.
double dampingAfterContact(const TableTemp& table, double current, double speed)
{
    if (current <= table.entry(9) || speed >= table.entry(6)) {
        return current;
    }
    return speed > table.entry(8) ? table.entry(7) : table.entry(9);
}

// The velocity's signs pick the outline corner facing the ball, and the side of that corner on
// which the ball lies decides the axis. Motion along an axis, or an outline without that corner,
// leaves t at 0 and names no axis.
MirrorAxis mirrorAxis(Point v, Point e, Point b, const std::vector<Point>& outline, double r)
{
    int q = 0;
    if (v.x < 0 && v.y < 0) {
        q = 1;
    } else if (v.x < 0 && v.y > 0) {
        q = 2;
    } else if (v.x > 0 && v.y > 0) {
        q = 3;
    } else if (v.x > 0 && v.y < 0) {
        q = 4;
    }
    if (e.x == b.x) {
        return {false, std::nullopt};
    }
    const double dx = e.x - b.x;
    const double dy = e.y - b.y;
    const double k1 = dy / dx;
    double t = 0;
    if (q != 0 && outline.size() >= static_cast<std::size_t>(q)) {
        const Point c = outline[static_cast<std::size_t>(q - 1)];
        // Moves the corner outward by the ball's radius, since the ball's centre is what gets
        // compared. With v (-1, -1), ball (100, 50), enemy (0, 0), corner (40, 40) and r 10, k1 is
        // 0.5 and k2 is 50 / 50 = 1, so t is 0.5 and the horizontal component is mirrored.
        auto push = [r](double value) { return value + (value > 0 ? r : -r); };
        const double k2 = push(c.y) / push(c.x);
        const double up = dy > 0 ? 1 : -1;
        switch (q) {
        case 1:
            t = k1 < 0 ? up : k2 - k1;
            break;
        case 2:
            t = k1 > 0 ? -up : k1 - k2;
            break;
        case 3:
            t = k1 < 0 ? -up : k2 - k1;
            break;
        default:
            t = k1 > 0 ? up : k1 - k2;
            break;
        }
    }
    if (t > 0) {
        return {true, false};
    }
    if (t < 0) {
        return {true, true};
    }
    return {true, std::nullopt};
}

WeakPointTest weakPointTest(Point b, Point v, Point e, Point w, double sIn, double sOut, double r, bool pierce)
{
    WeakPointTest test;
    const double reach = sOut * sIn * 25;
    const double mx = e.x + w.x * sOut - b.x;
    const double my = e.y + w.y * sOut - b.y;
    // Cheap distance check first; a pierce ball skips it. With sOut 1, sIn 0.8 and r 30 the marker
    // must be closer than 20 + 30 = 50.
    test.candidate = pierce || std::sqrt(mx * mx + my * my) < reach + r;
    if (!test.candidate) {
        return test;
    }
    const double wx = e.x + w.x * sIn - b.x;
    const double wy = e.y + w.y * sIn - b.y;
    const double length = std::sqrt(v.x * v.x + v.y * v.y);
    // The cross product over the speed is the marker's distance from the line of motion: offset
    // (10, 0) and v (3, 4) give 40 / 5 = 8, a hit. A ball at rest has no line, so the plain
    // distance counts.
    const double distance = length > 0 ? std::abs(wx * v.y - wy * v.x) / length : std::sqrt(wx * wx + wy * wy);
    test.hit = distance <= 25;
    return test;
}

std::optional<Point> pierceEdgePlacement(Point l, Point v, const std::vector<Point>& outline, double r)
{
    if (v.x == 0 || outline.empty()) {
        return std::nullopt;
    }
    const double k = v.y / v.x;
    const double c = l.y - k * l.x;
    auto between = [](double value, double a, double b) { return value >= std::min(a, b) && value <= std::max(a, b); };
    auto strictly = [](double value, double a, double b) { return value > std::min(a, b) && value < std::max(a, b); };
    // Edges are tried in outline order, the last one closing back to the first point, so the
    // result is the first match in that order and not necessarily the nearest. Edges parallel to
    // the motion are skipped, as they would divide by zero.
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Point p = outline[i];
        const Point n = outline[(i + 1) % outline.size()];
        std::optional<Point> crossing;
        if (p.x == n.x) {
            const Point at{p.x, k * p.x + c};
            if (between(at.y, p.y, n.y)) {
                crossing = at;
            }
        } else if (p.y == n.y) {
            if (k != 0) {
                const Point at{(p.y - c) / k, p.y};
                if (between(at.x, p.x, n.x)) {
                    crossing = at;
                }
            }
        } else {
            const double m = (n.y - p.y) / (n.x - p.x);
            if (m != k) {
                const double d = p.y - m * p.x;
                const double x = (d - c) / (k - m);
                const Point at{x, k * x + c};
                if (strictly(at.x, p.x, n.x) && strictly(at.y, p.y, n.y)) {
                    crossing = at;
                }
            }
        }
        if (crossing) {
            const double dx = crossing->x - l.x;
            const double dy = crossing->y - l.y;
            // With r 30, a crossing must be more than 33 away, which passes over an edge the ball
            // is already touching.
            if (std::sqrt(dx * dx + dy * dy) > 1.1 * r) {
                return crossing;
            }
        }
    }
    return std::nullopt;
}

std::optional<Point> kickImpulse(Point v, Point own, Point other)
{
    if (v.x == 0 && v.y == 0) {
        return std::nullopt;
    }
    // Zero counts as positive, so the impulse keeps its full length even when t is 0.
    auto sgn = [](double value) { return value >= 0 ? 1.0 : -1.0; };
    if (v.y == 0) {
        return Point{0, -100 * sgn(other.y - own.y)};
    }
    if (v.x == 0) {
        return Point{100 * sgn(other.x - own.x), 0};
    }
    const double dx = other.x - own.x;
    const double dy = other.y - own.y;
    double t = 0;
    if (dx != 0) {
        const double kv = v.y / v.x;
        const double kd = dy / dx;
        // Slopes of equal sign are compared to find the partner's side of the line of motion; the
        // result is negated when the partner lies behind. For v (1, 1) and a partner offset of (1,
        // 2), t is 1 - 2 = -1 and the impulse is about (-70.7, 70.7).
        if (kv * kd > 0) {
            t = kv - kd;
            if (v.y * dy < 0 && v.x * dx < 0) {
                t = -t;
            }
        } else {
            t = sgn(v.x) * sgn(dx) * kv;
        }
    }
    const double length = std::sqrt(v.x * v.x + v.y * v.y);
    return Point{100 * v.y / length * sgn(t), -100 * v.x / length * sgn(t)};
}

ComboDigits comboDigits(int before)
{
    ComboDigits digits;
    // Both counts are capped, so 99 or more earlier hits show 99 before and after. For 9 earlier
    // hits the units go from 9 to 0 and the tens from hidden to 1.
    const int n = std::min(before, 99);
    const int after = std::min(before + 1, 99);
    if (n == 0) {
        digits.unitsAfter = 1;
        digits.timeline = "open";
        return digits;
    }
    digits.unitsBefore = n % 10;
    digits.unitsAfter = after % 10;
    if (n >= 10) {
        digits.tensBefore = n / 10;
    }
    if (after >= 10) {
        digits.tensAfter = after / 10;
    }
    return digits;
}

} // namespace combat
