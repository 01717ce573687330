// The world's life, stepping, hit-stop and contact reporting. Bodies and shapes are in
// physics_objects.cpp.

#include "host/physics/chipmunk_detail.h"

#include <string>
#include <utility>

namespace host::physics {

namespace {

// Caps both the configured value and later setStepsPerFrame calls; 0 is accepted too and makes
// stepFrame run no steps.
constexpr int kMaxStepsPerFrame = 100;

// Marks an arbiter whose begin was reported, so that its separation is reported too.
void* const kReported = reinterpret_cast<void*>(static_cast<std::uintptr_t>(1));

// The pointer is put there by the PhysicsWorld constructor; every Chipmunk call-back below finds
// its world this way.
PhysicsWorld* worldOf(cpSpace* space)
{
    return static_cast<PhysicsWorld*>(cpSpaceGetUserData(space));
}

// Copies ids and types out by value, so a handler works with handles and never sees the engine's
// own pointers.
Contact contactOf(cpArbiter* arbiter)
{
    CP_ARBITER_GET_SHAPES(arbiter, a, b);
    Contact contact;
    contact.typeA = static_cast<CollisionType>(cpShapeGetCollisionType(a));
    contact.typeB = static_cast<CollisionType>(cpShapeGetCollisionType(b));
    contact.shapeA = ShapeId{unpackId(cpShapeGetUserData(a))};
    contact.shapeB = ShapeId{unpackId(cpShapeGetUserData(b))};
    contact.bodyA = BodyId{unpackId(cpBodyGetUserData(cpShapeGetBody(a)))};
    contact.bodyB = BodyId{unpackId(cpBodyGetUserData(cpShapeGetBody(b)))};
    return contact;
}

// Clears the flag on every way out, exceptions included. It clears to false rather than to the
// former value, so it must not be nested on one flag: step() and flushDeferred() test theirs
// before building one.
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;
};

// A count rather than a flag, so leaving an inner handler does not make an outer one look finished
// to mustDefer().
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// Returns an empty string when the config is acceptable, otherwise the first problem found. The
// range tests must come along with the comparisons: every ordered comparison with NaN is false, so
// bottom >= top alone would let a NaN limit through.
std::string validateConfig(const WorldConfig& c)
{
    const FieldLimits& l = c.limits;
    if (!inRange(l.bottom) || !inRange(l.top) || !inRange(l.left) || !inRange(l.right)) {
        return "field limits must be finite and within the layer's range";
    }
    if (l.bottom >= l.top) {
        return "the field's bottom must lie below its top";
    }
    if (l.left >= l.right) {
        return "the field's left must lie left of its right";
    }
    if (!inRange(c.stepSeconds) || c.stepSeconds <= 0.0) {
        return "the step length must be positive, finite and within the layer's range";
    }
    if (c.stepsPerFrame < 0 || c.stepsPerFrame > kMaxStepsPerFrame) {
        return "steps per frame must be between 0 and " + std::to_string(kMaxStepsPerFrame);
    }
    if (!inRange(c.wallElasticity) || c.wallElasticity < 0.0 || !inRange(c.wallFriction) || c.wallFriction < 0.0) {
        return "wall elasticity and friction must be finite, within the layer's range and not negative";
    }
    if (!inRange(c.wallThickness) || c.wallThickness <= 0.0) {
        return "wall thickness must be positive, finite and within the layer's range";
    }
    return {};
}

} // namespace

// --- Chipmunk call-backs -------------------------------------------------------------------

cpBool ChipmunkCallbacks::begin(cpArbiter* arbiter, cpSpace* space, cpDataPointer)
{
    PhysicsWorld* world = worldOf(space);
    if (world->shuttingDown_) {
        return cpFalse;
    }
    const Contact contact = contactOf(arbiter);
    // A shape already freed or taken out from a handler earlier in this step meets nothing new.
    if (!world->reportsContacts(contact.shapeA) || !world->reportsContacts(contact.shapeB)) {
        // Leaves before the arbiter is marked, so this pair gets no separation report either.
        return cpFalse;
    }
    // Marked before the handler is asked, so the separation is reported even when the answer is
    // kContactIgnore or the handler throws.
    cpArbiterSetUserData(arbiter, kReported);
    if (!world->onBegin_) {
        return cpTrue;
    }
    DepthGuard depth(world->callbackDepth_);
    try {
        const BeginHandler handler = world->onBegin_; // the handler may replace itself
        return handler(contact) == kContactIgnore ? cpFalse : cpTrue;
    } catch (...) {
        // An exception must not unwind through Chipmunk's C frames. The first one is kept for
        // rethrowPending() once the engine call is over, and later ones are dropped; the contact
        // is resolved meanwhile.
        if (!world->pendingError_) {
            world->pendingError_ = std::current_exception();
        }
        return cpTrue;
    }
}

void ChipmunkCallbacks::separate(cpArbiter* arbiter, cpSpace* space, cpDataPointer)
{
    PhysicsWorld* world = worldOf(space);
    // The destructor takes shapes out of the space, which can trigger separations; the flag keeps
    // handlers from being called on a world being taken apart.
    if (world->shuttingDown_ || cpArbiterGetUserData(arbiter) != kReported) {
        return;
    }
    // Dropping the mark limits each reported begin to one separation.
    cpArbiterSetUserData(arbiter, nullptr);
    if (!world->onSeparate_) {
        return;
    }
    // Removing a shape between steps can also lead here, so the depth count is what makes the
    // handler's own changes wait even when no step is running.
    DepthGuard depth(world->callbackDepth_);
    try {
        const SeparateHandler handler = world->onSeparate_;
        handler(contactOf(arbiter));
    } catch (...) {
        if (!world->pendingError_) {
            world->pendingError_ = std::current_exception();
        }
    }
}

void ChipmunkCallbacks::updateVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt)
{
    const PhysicsWorld* world = worldOf(cpBodyGetSpace(body));
    if (world->zeroStep_) {
        return;
    }
    cpBodyUpdateVelocity(body, gravity, damping, dt);
    if (!world->reduceEnabled_ || world->reduceNum_ <= 0.0) {
        return;
    }
    const cpVect v = cpBodyGetVelocity(body);
    const double speed = cpvlength(v);
    // The loss is per step, not scaled by dt. With a slow-down of 2, velocity (3, 4) has speed 5
    // and is scaled by 3/5 to (1.8, 2.4), speed 3. At speed 2 or less the body stops; without this
    // branch the factor would turn negative and reverse it, or divide by zero at rest.
    if (speed <= world->reduceNum_) {
        cpBodySetVelocity(body, cpvzero);
    } else {
        cpBodySetVelocity(body, cpvmult(v, (speed - world->reduceNum_) / speed));
    }
}

void ChipmunkCallbacks::updatePosition(cpBody* body, cpFloat dt)
{
    // The engine is given a full step length even for a zero step, so without this test bodies
    // would travel that far.
    if (!worldOf(cpBodyGetSpace(body))->zeroStep_) {
        cpBodyUpdatePosition(body, dt);
    }
}

// --- Life ------------------------------------------------------------------------------------

Result<std::unique_ptr<PhysicsWorld>> PhysicsWorld::create(const WorldConfig& config, StepCallback onStep)
{
    if (std::string problem = validateConfig(config); !problem.empty()) {
        return fail(std::move(problem));
    }
    cpSpace* space = newSpaceQuietly();
    if (space == nullptr) {
        return fail("the physics space could not be created");
    }
    // The world owns the space from here on, so a wall that fails below releases everything
    // through the destructor.
    std::unique_ptr<PhysicsWorld> world(new PhysicsWorld(config, std::move(onStep), space));
    if (Status walls = world->buildWalls(); !walls) {
        return fail(walls.error());
    }
    return world;
}

PhysicsWorld::PhysicsWorld(const WorldConfig& config, StepCallback onStep, cpSpace* space)
    : config_(config), onStep_(std::move(onStep)), space_(space), stepsPerFrame_(config.stepsPerFrame)
{
    cpSpaceSetUserData(space_, this);
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space_);
    handler->beginFunc = &ChipmunkCallbacks::begin;
    handler->separateFunc = &ChipmunkCallbacks::separate;
    handler->userData = this;

    cpBody* ground = cpSpaceGetStaticBody(space_);
    // Ids start at 1, so the static body takes 1 and 0 stays invalid.
    staticBody_ = BodyId{nextBodyId_++};
    cpBodySetUserData(ground, packId(staticBody_.value));
    // Recorded as owned by the space and already in it, so the destructor neither removes nor
    // frees it by itself.
    bodies_.emplace(staticBody_.value, BodyRecord{ground, true, true, false});
}

Status PhysicsWorld::buildWalls()
{
    const FieldLimits& l = config_.limits;
    const double t = config_.wallThickness;
    // The order must match what walls() promises. With the default limits the bottom box covers x
    // -200 to 520 and y -100 to 100, the left one x -200 to 0 and y -100 to 670: the boxes overlap
    // at the corners, leaving no gap there.
    const std::array<cpBB, 4> boxes{
        cpBBNew(l.left - t, l.bottom - t, l.right + t, l.bottom), // bottom
        cpBBNew(l.left - t, l.top, l.right + t, l.top + t),       // top
        cpBBNew(l.left - t, l.bottom - t, l.left, l.top + t),     // left
        cpBBNew(l.right, l.bottom - t, l.right + t, l.top + t),   // right
    };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::array<Vec2, 4> corners{Vec2{boxes[i].l, boxes[i].b}, Vec2{boxes[i].r, boxes[i].b},
                                          Vec2{boxes[i].r, boxes[i].t}, Vec2{boxes[i].l, boxes[i].t}};
        auto wall = createPolygon(staticBody_, corners);
        if (!wall) {
            return fail("wall: " + wall.error());
        }
        walls_[i] = *wall;
        (void)setCollisionType(*wall, kWallCollisionType);
        (void)setElasticity(*wall, config_.wallElasticity);
        (void)setFriction(*wall, config_.wallFriction);
        if (Status added = addStaticShape(*wall); !added) {
            return fail("wall: " + added.error());
        }
    }
    return {};
}

PhysicsWorld::~PhysicsWorld()
{
    shuttingDown_ = true;
    for (auto& [id, rec] : shapes_) {
        // Asks the engine instead of rec.inSpace, which holds the requested state and can run
        // ahead of the space while changes are queued.
        if (cpShapeGetSpace(rec.shape) != nullptr) {
            cpSpaceRemoveShape(space_, rec.shape);
        }
    }
    for (auto& [id, rec] : bodies_) {
        if (!rec.ownedBySpace && cpBodyGetSpace(rec.body) != nullptr) {
            cpSpaceRemoveBody(space_, rec.body);
        }
    }
    for (auto& [id, rec] : shapes_) {
        cpShapeFree(rec.shape);
    }
    for (auto& [id, rec] : bodies_) {
        if (!rec.ownedBySpace) {
            cpBodyFree(rec.body);
        }
    }
    // Last, because the static body belongs to the space and the removals above still need it.
    cpSpaceFree(space_);
}

// --- Deferral --------------------------------------------------------------------------------

bool PhysicsWorld::mustDefer() const
{
    return callbackDepth_ > 0 || cpSpaceIsLocked(space_);
}

void PhysicsWorld::structural(Callback op)
{
    if (mustDefer()) {
        deferred_.push_back(std::move(op));
        return;
    }
    // The operation may trigger separation handlers, which queue further changes or throw; both
    // are dealt with before returning to the caller.
    op();
    flushDeferred();
    rethrowPending();
}

void PhysicsWorld::flushDeferred()
{
    if (flushing_ || mustDefer()) {
        return;
    }
    FlagGuard flushing(flushing_);
    while (!deferred_.empty()) {
        // Taken off the queue before it runs, so the operation may append more; the loop carries
        // those out in the same pass.
        Callback op = std::move(deferred_.front());
        deferred_.pop_front();
        op();
    }
}

void PhysicsWorld::runOutsideStep(Callback fn)
{
    if (!fn) {
        return;
    }
    if (mustDefer()) {
        deferred_.push_back(std::move(fn));
    } else {
        fn();
    }
}

void PhysicsWorld::rethrowPending()
{
    if (pendingError_) {
        // Emptied before throwing, so one error is not raised again by the next step.
        std::rethrow_exception(std::exchange(pendingError_, nullptr));
    }
}

// --- Motion control --------------------------------------------------------------------------

Status PhysicsWorld::setReduceNum(double reduceNum)
{
    if (!finite(reduceNum) || reduceNum < 0.0) {
        return fail("the slow-down number must be finite and not negative");
    }
    reduceNum_ = reduceNum;
    return {};
}

Status PhysicsWorld::setStepsPerFrame(int steps)
{
    if (steps < 0 || steps > kMaxStepsPerFrame) {
        return fail("steps per frame must be between 0 and " + std::to_string(kMaxStepsPerFrame));
    }
    stepsPerFrame_ = steps;
    return {};
}

Status PhysicsWorld::step()
{
    if (inStep_) {
        return fail("a physics step is already in progress");
    }
    // Catches handlers running without step() in progress, such as those reached through
    // stepZero() or a shape removal.
    if (mustDefer()) {
        return fail("cannot step from inside a contact handler");
    }
    FlagGuard stepping(inStep_);
    if (holdSteps_ > 0) {
        // After hitStop(3) three calls are held, the third also runs the end callbacks, and the
        // fourth advances the space.
        if (--holdSteps_ == 0) {
            finishHitStop();
        }
        return {};
    }
    advance(config_.stepSeconds, false);
    return {};
}

Status PhysicsWorld::stepFrame()
{
    if (inStep_) {
        return fail("a physics step is already in progress");
    }
    if (!running_) {
        return {};
    }
    // Read once, so a change made by a callback counts from the next frame. Held steps use up the
    // frame's count as well.
    const int steps = stepsPerFrame_;
    for (int i = 0; i < steps; ++i) {
        if (Status done = step(); !done) {
            return done;
        }
    }
    return {};
}

Status PhysicsWorld::stepZero()
{
    // Does not test inStep_, which is still set while the per-step callback runs; that is what
    // lets the callback call this.
    if (mustDefer()) {
        return fail("cannot step from inside a contact handler");
    }
    advance(config_.stepSeconds, true);
    return {};
}

void PhysicsWorld::advance(double dt, bool zero)
{
    // A zero step runs the engine over a whole step length with motion switched off (the
    // engine skips a step of 0 s entirely), so that its contact caches stay consistent.
    zeroStep_ = zero;
    cpSpaceStep(space_, dt);
    zeroStep_ = false;
    flushDeferred();
    rethrowPending();
    // Swapped out first, so a handler registered by one of these waits for the next advancing or
    // zero step instead of changing the list being walked.
    std::vector<Callback> handlers = std::exchange(dealSpeedHandlers_, {});
    for (Callback& handler : handlers) {
        handler();
    }
    if (!zero && onStep_) {
        // A copy, since the callback may replace itself through setStepCallback while running.
        const StepCallback onStep = onStep_;
        onStep(dt);
    }
}

// --- Hit-stop and contacts -------------------------------------------------------------------

Status PhysicsWorld::hitStop(int steps, Callback onEnd)
{
    if (steps < 0) {
        return fail("a hit-stop cannot hold a negative number of steps");
    }
    holdSteps_ = steps;
    if (onEnd) {
        hitStopEnds_.push_back(std::move(onEnd));
    }
    if (steps == 0) {
        runOutsideStep([this] {
            // Checked again because this may run after the step: if a later request has set a new
            // count by then, the end callbacks wait for that stop to run out.
            if (holdSteps_ == 0) {
                finishHitStop();
            }
        });
    }
    return {};
}

void PhysicsWorld::finishHitStop()
{
    // Detached first, so an end callback can start a new hit-stop whose own callback is kept for
    // that stop.
    std::vector<Callback> ends = std::exchange(hitStopEnds_, {});
    for (Callback& end : ends) {
        end();
    }
}

void PhysicsWorld::registerDealSpeedHandler(Callback handler)
{
    if (handler) {
        dealSpeedHandlers_.push_back(std::move(handler));
    }
}

} // namespace host::physics
