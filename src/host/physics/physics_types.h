#pragma once
// Plain values shared by the physics layer's interface.

#include <compare>
#include <cstdint>
#include <functional>

namespace host::physics {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

// Handles are small numbers owned by one world and never reused, so a stale handle is
// refused with an error instead of reaching freed memory. 0 is never a valid handle.
struct BodyId {
    std::uint32_t value = 0;
    bool valid() const { return value != 0; }
    friend auto operator<=>(const BodyId&, const BodyId&) = default;
};

struct ShapeId {
    std::uint32_t value = 0;
    bool valid() const { return value != 0; }
    friend auto operator<=>(const ShapeId&, const ShapeId&) = default;
};

// Collision types are small non-negative numbers; the field walls carry kWallCollisionType.
using CollisionType = int;
inline constexpr CollisionType kWallCollisionType = 1;

// Begin answers: ignore the contact (the shapes pass through each other) or resolve it.
inline constexpr int kContactIgnore = 0;
inline constexpr int kContactResolve = 1;

// Two shapes touching, in the order the engine reports them; the types are the shapes'
// collision types at the moment of the call.
struct Contact {
    CollisionType typeA = 0;
    CollisionType typeB = 0;
    ShapeId shapeA;
    ShapeId shapeB;
    BodyId bodyA;
    BodyId bodyB;
};

// The field rectangle: its bottom and top (vertical limits), its left and right.
struct FieldLimits {
    double bottom = 100.0;
    double top = 470.0;
    double left = 0.0;
    double right = 320.0;
};

struct WorldConfig {
    FieldLimits limits;
    double stepSeconds = 0.032; // simulated time of one physics step
    int stepsPerFrame = 2;
    double wallElasticity = 1.0;
    double wallFriction = 0.0;
    // Walls are solid boxes reaching this far outside the field, so a fast body cannot
    // tunnel through them within one step.
    double wallThickness = 200.0;
};

using StepCallback = std::function<void(double dt)>;
using BeginHandler = std::function<int(const Contact&)>;
using SeparateHandler = std::function<void(const Contact&)>;
using Callback = std::function<void()>;

} // namespace host::physics
