#pragma once
// The battle's rigid-body field: a thin layer over one Chipmunk2D space.
//
// Ownership: the world owns every body and shape it creates; callers hold BodyId / ShapeId
// handles. A handle whose object has been freed is refused with an error, never dereferenced.
// Handles are never reused within one world.
//
// Safety: Chipmunk's debug build aborts on invalid calls, so every call is checked here
// first and bad values (NaN, zero mass, flat polygons, double adds...) come back as errors.
// So do values the engine cannot carry without overflowing: lengths, positions, speeds,
// elasticity and friction beyond 1e9 in size, masses and moments outside 1e-100 to 1e100,
// and impulses that would speed a body up beyond 1e9.
// Adding, removing and freeing take effect at once in what this interface reports
// (contains, inSpace); in the space itself they happen at once, or, when asked for from
// inside a contact handler, right after the step in request order. A shape freed or taken
// out from a handler reports no new contacts for the rest of that step.
//
// One advancing step: the space steps (begin and separation handlers run inside it), queued
// changes and runOutsideStep calls are carried out, the post-contact handlers registered so
// far run once each, then the per-step callback runs with the step length.
//
// Single thread. A world must not be destroyed from inside one of its own callbacks.

#include "host/physics/physics_types.h"
#include "host/physics/result.h"

#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <span>
#include <vector>

struct cpSpace;
struct cpBody;
struct cpShape;

namespace host::physics {

struct ChipmunkCallbacks;

class PhysicsWorld {
public:
    // Builds the space, its static body and the four walls around the field: solid static
    // boxes outside the limits, collision type 1. `onStep` (may be empty) runs after every
    // step that advances the space.
    static Result<std::unique_ptr<PhysicsWorld>> create(const WorldConfig& config, StepCallback onStep = {});

    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    const FieldLimits& limits() const { return config_.limits; }
    // Bottom, top, left and right wall, in that order.
    const std::array<ShapeId, 4>& walls() const { return walls_; }
    void setStepCallback(StepCallback onStep) { onStep_ = std::move(onStep); }

    // --- Bodies -------------------------------------------------------------------------
    // A moving body; it takes part in the simulation once added.
    Result<BodyId> createBody(double mass, double moment);
    // A static body of its own (the space's static body is staticBody()); its shapes may be
    // added without adding the body. Moving it moves its shapes.
    Result<BodyId> createStaticBody();
    BodyId staticBody() const { return staticBody_; }

    Status addBody(BodyId body);
    // Takes the body's shapes out of the space as well; they stay created.
    Status removeBody(BodyId body);
    // Removes and frees the body together with every shape built on it.
    Status freeBody(BodyId body);

    bool contains(BodyId body) const;
    bool inSpace(BodyId body) const;
    Result<bool> isStatic(BodyId body) const;

    Result<Vec2> position(BodyId body) const;
    Status setPosition(BodyId body, Vec2 position);
    Result<Vec2> velocity(BodyId body) const;
    // The body's turn (radians) and its spin (radians a second).
    Result<double> angle(BodyId body) const;
    Result<double> spin(BodyId body) const;
    Status setVelocity(BodyId body, Vec2 velocity);
    Result<double> mass(BodyId body) const;
    Status setMass(BodyId body, double mass);
    Status resetForces(BodyId body);
    // `offset` is measured from the body's centre, in field axes. Static bodies refuse
    // velocities and impulses.
    Status applyImpulse(BodyId body, Vec2 impulse, Vec2 offset = {});

    // --- Shapes -------------------------------------------------------------------------
    // New shapes have collision type 0, elasticity 0 and friction 0 and are not in the space.
    Result<ShapeId> createCircle(BodyId body, double radius, Vec2 offset = {});
    // Any order of at least three points; the outline is their convex hull.
    Result<ShapeId> createPolygon(BodyId body, std::span<const Vec2> vertices, Vec2 offset = {});

    // A shape on a moving body needs its body in the space first.
    Status addShape(ShapeId shape);
    // As addShape, for a shape whose body is static (refused otherwise).
    Status addStaticShape(ShapeId shape);
    Status removeShape(ShapeId shape);
    // Removes the shape from the space when it is there, then frees it.
    Status freeShape(ShapeId shape);

    bool contains(ShapeId shape) const;
    bool inSpace(ShapeId shape) const;
    Result<BodyId> bodyOf(ShapeId shape) const;

    Result<CollisionType> collisionType(ShapeId shape) const;
    // Allowed at any time, also from inside a contact handler.
    Status setCollisionType(ShapeId shape, CollisionType type);
    Status setElasticity(ShapeId shape, double elasticity);
    Status setFriction(ShapeId shape, double friction);

    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t shapeCount() const { return shapes_.size(); }

    // --- Motion control -----------------------------------------------------------------
    // The slow-down number: while the slow-down is on, every step takes this much speed
    // (units per second) off each moving body, never turning it round. 0 by default.
    double getReduceNum() const { return reduceNum_; }
    Status setReduceNum(double reduceNum);
    bool reduceEnabled() const { return reduceEnabled_; }
    void setReduceEnabled(bool on) { reduceEnabled_ = on; }

    int stepsPerFrame() const { return stepsPerFrame_; }
    Status setStepsPerFrame(int steps);
    double stepSeconds() const { return config_.stepSeconds; }

    // stepFrame() does nothing while stopped; the other step calls are explicit requests.
    void start() { running_ = true; }
    void stop() { running_ = false; }
    bool running() const { return running_; }

    // One step of stepSeconds(), or one held step while a hit-stop counts down. Refused
    // while a step is in progress (from any of the world's callbacks).
    Status step();
    // stepsPerFrame() steps, when running.
    Status stepFrame();
    // A step of 0 s: contact detection without motion. Handlers and post-contact handlers
    // run, positions stay, velocities change only by contacts it resolves; no time passes,
    // so no slow-down, no per-step callback, and the hit-stop count is untouched.
    // Allowed from the per-step callback; refused from a contact handler (use runOutsideStep).
    Status stepZero();

    // --- Hit-stop -----------------------------------------------------------------------
    // The next `steps` steps are held (the space does not advance and the per-step callback
    // does not run); when the last of them has been held, `onEnd` runs once. A request while
    // a stop runs sets the count anew; every end callback registered runs once, in request
    // order, when the count runs out. 0 steps ends the stop at once (after the current step
    // when asked from inside one).
    Status hitStop(int steps, Callback onEnd = {});
    int hitStopRemaining() const { return holdSteps_; }

    // --- Contacts -----------------------------------------------------------------------
    // Begin: two shapes start touching; answer kContactIgnore or kContactResolve. Without a
    // handler every contact is resolved.
    void registerScriptBeginHandler(BeginHandler handler) { onBegin_ = std::move(handler); }
    // Separation: two shapes stopped touching, whatever the begin answer was; also when a
    // shape in contact is removed.
    void registerScriptEndHandler(SeparateHandler handler) { onSeparate_ = std::move(handler); }
    // Runs once after the step in progress (or the next one), when its contacts have been
    // resolved: velocities read there are the ones the engine left.
    void registerDealSpeedHandler(Callback handler);

    // Runs `fn` now when no step is in progress, else right after the space has stepped.
    void runOutsideStep(Callback fn);

private:
    friend struct ChipmunkCallbacks;

    // `inSpace` and `dying` are the state callers asked for; the space follows them at once,
    // or after the step when the request came from inside a contact handler.
    struct BodyRecord {
        cpBody* body = nullptr;
        bool ownedBySpace = false; // the space's own static body
        bool inSpace = false;
        bool dying = false;
    };
    struct ShapeRecord {
        cpShape* shape = nullptr;
        BodyId body;
        bool inSpace = false;
        bool dying = false;
    };

    PhysicsWorld(const WorldConfig& config, StepCallback onStep, cpSpace* space);
    Status buildWalls();

    BodyRecord* findBody(BodyId id);
    const BodyRecord* findBody(BodyId id) const;
    ShapeRecord* findShape(ShapeId id);
    const ShapeRecord* findShape(ShapeId id) const;
    Result<cpBody*> liveBody(BodyId id) const;
    Result<cpShape*> liveShape(ShapeId id) const;
    Result<ShapeId> adoptShape(cpShape* shape, BodyId body);
    std::vector<ShapeId> shapesOf(BodyId body) const;
    // A contact of this shape is reported only while it is alive and meant to be in the space.
    bool reportsContacts(ShapeId id) const;

    // Bring the space in line with the records; the space must be unlocked.
    void syncShape(ShapeId id);
    void syncBody(BodyId id);
    void freeShapeNow(ShapeId id);
    void freeBodyNow(BodyId id);

    bool mustDefer() const;
    // Runs `op` now (then anything it queued) or queues it for after the step.
    void structural(Callback op);
    void flushDeferred();
    void advance(double dt, bool zero);
    void finishHitStop();
    void rethrowPending();

    WorldConfig config_;
    StepCallback onStep_;
    cpSpace* space_ = nullptr;
    BodyId staticBody_;
    std::array<ShapeId, 4> walls_{};

    std::map<std::uint32_t, BodyRecord> bodies_;
    std::map<std::uint32_t, ShapeRecord> shapes_;
    std::uint32_t nextBodyId_ = 1;
    std::uint32_t nextShapeId_ = 1;

    BeginHandler onBegin_;
    SeparateHandler onSeparate_;
    std::vector<Callback> dealSpeedHandlers_;
    std::deque<Callback> deferred_;
    std::vector<Callback> hitStopEnds_;
    std::exception_ptr pendingError_; // thrown by a handler inside a Chipmunk call

    double reduceNum_ = 0.0;
    bool reduceEnabled_ = true;
    int stepsPerFrame_ = 2;
    int holdSteps_ = 0;
    bool running_ = true;
    bool inStep_ = false;   // step(), stepFrame() in progress
    bool zeroStep_ = false; // bodies keep their place and speed this step
    bool flushing_ = false;
    bool shuttingDown_ = false;
    int callbackDepth_ = 0; // inside a contact handler
};

// Moment of inertia of a ring (inner radius 0: a disc) of the given mass.
double momentForCircle(double mass, double innerRadius, double outerRadius, Vec2 offset = {});
// Moment of inertia of the convex hull of the points, of the given mass.
Result<double> momentForPolygon(double mass, std::span<const Vec2> vertices, Vec2 offset = {});

} // namespace host::physics
