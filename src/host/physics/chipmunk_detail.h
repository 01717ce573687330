#pragma once
// Internal to the physics layer: conversions and the functions Chipmunk calls back.

#include "host/physics/physics_world.h"

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace host::physics {

inline cpVect toCp(Vec2 v)
{
    return cpv(v.x, v.y);
}
inline Vec2 fromCp(cpVect v)
{
    return {v.x, v.y};
}
inline bool finite(double v)
{
    return std::isfinite(v);
}
inline bool finite(Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The debug build of Chipmunk aborts as soon as a body's position or speed overflows. Values
// above these bounds are refused, so that no product the engine forms from them (an impulse
// times an inverse mass, a speed times a step) can leave the range of a double.
inline constexpr double kMaxMagnitude = 1e9; // lengths, positions, speeds, elasticity, friction
inline constexpr double kMinMass = 1e-100;   // mass and moment; their inverses stay finite
inline constexpr double kMaxMass = 1e100;

inline bool inRange(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kMaxMagnitude;
}
inline bool inRange(Vec2 v)
{
    return inRange(v.x) && inRange(v.y);
}
inline bool massInRange(double m)
{
    return std::isfinite(m) && m >= kMinMass && m <= kMaxMass;
}

inline void* packId(std::uint32_t id)
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
}
inline std::uint32_t unpackId(void* data)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data));
}

// The convex hull of the points (counter-clockwise), refused when it encloses no area.
Result<std::vector<cpVect>> convexHull(std::span<const Vec2> points);

// A new space, created while standard output is sent to /dev/null: the debug build of the
// library announces its first space there.
cpSpace* newSpaceQuietly();

struct ChipmunkCallbacks {
    static cpBool begin(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
    static void separate(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
    static void updateVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt);
    static void updatePosition(cpBody* body, cpFloat dt);
};

} // namespace host::physics
