// Bodies and shapes of the world: creation, checks, and keeping the space in line with
// what callers asked for.

#include "host/physics/chipmunk_detail.h"

#include <string>

namespace host::physics {

namespace {

std::string bodyName(BodyId id)
{
    return "body " + std::to_string(id.value);
}
std::string shapeName(ShapeId id)
{
    return "shape " + std::to_string(id.value);
}

// True for bodies from createStaticBody() as well as for the space's own static body.
bool isStaticBody(cpBody* body)
{
    return cpBodyGetType(body) == CP_BODY_TYPE_STATIC;
}

// Looser than checkInRange(): applyImpulse() uses it because a large impulse is fine on a heavy
// body. An impulse of 1e12 on a mass of 1e6 changes the speed by 1e6, well within range.
Status checkFinite(Vec2 v, const char* what)
{
    if (!finite(v)) {
        return fail(std::string(what) + " is not a finite number");
    }
    return {};
}

Status checkInRange(Vec2 v, const char* what)
{
    if (!inRange(v)) {
        return fail(std::string(what) + " is not a finite number within the layer's range");
    }
    return {};
}

} // namespace

// --- Records ---------------------------------------------------------------------------------

PhysicsWorld::BodyRecord* PhysicsWorld::findBody(BodyId id)
{
    // Also finds records marked dying, which freeBodyNow() needs; calls on behalf of a caller go
    // through liveBody() or test `dying` themselves.
    auto it = bodies_.find(id.value);
    return it == bodies_.end() ? nullptr : &it->second;
}

const PhysicsWorld::BodyRecord* PhysicsWorld::findBody(BodyId id) const
{
    auto it = bodies_.find(id.value);
    return it == bodies_.end() ? nullptr : &it->second;
}

PhysicsWorld::ShapeRecord* PhysicsWorld::findShape(ShapeId id)
{
    auto it = shapes_.find(id.value);
    return it == shapes_.end() ? nullptr : &it->second;
}

const PhysicsWorld::ShapeRecord* PhysicsWorld::findShape(ShapeId id) const
{
    auto it = shapes_.find(id.value);
    return it == shapes_.end() ? nullptr : &it->second;
}

Result<cpBody*> PhysicsWorld::liveBody(BodyId id) const
{
    const BodyRecord* rec = findBody(id);
    // A body counts as gone from the moment freeBody() marks it, even if the engine object still
    // exists until freeBodyNow() runs.
    if (rec == nullptr || rec->dying) {
        return fail("unknown or freed " + bodyName(id));
    }
    return rec->body;
}

Result<cpShape*> PhysicsWorld::liveShape(ShapeId id) const
{
    const ShapeRecord* rec = findShape(id);
    if (rec == nullptr || rec->dying) {
        return fail("unknown or freed " + shapeName(id));
    }
    return rec->shape;
}

// Walks all shape records and includes dying ones, because freeBodyNow() relies on this list to
// free everything attached to the body. The result is a copy, so the caller may erase shapes while
// looping over it.
std::vector<ShapeId> PhysicsWorld::shapesOf(BodyId body) const
{
    std::vector<ShapeId> out;
    for (const auto& [id, rec] : shapes_) {
        if (rec.body == body) {
            out.push_back(ShapeId{id});
        }
    }
    return out;
}

// Answers from the record, not from the engine: a shape stops reporting as soon as removeShape()
// or freeShape() has marked it, whenever the engine itself is brought in line.
bool PhysicsWorld::reportsContacts(ShapeId id) const
{
    const ShapeRecord* rec = findShape(id);
    return rec != nullptr && !rec->dying && rec->inSpace;
}

bool PhysicsWorld::contains(BodyId body) const
{
    return liveBody(body).ok();
}
bool PhysicsWorld::contains(ShapeId shape) const
{
    return liveShape(shape).ok();
}

bool PhysicsWorld::inSpace(BodyId body) const
{
    const BodyRecord* rec = findBody(body);
    return rec != nullptr && !rec->dying && rec->inSpace;
}

bool PhysicsWorld::inSpace(ShapeId shape) const
{
    return reportsContacts(shape);
}

// --- Bodies ----------------------------------------------------------------------------------

Result<BodyId> PhysicsWorld::createBody(double mass, double moment)
{
    if (!massInRange(mass)) {
        return fail("a body's mass must be positive, finite and within the layer's range");
    }
    if (!massInRange(moment)) {
        return fail("a body's moment must be positive, finite and within the layer's range");
    }
    cpBody* body = cpBodyNew(mass, moment);
    cpBodySetVelocityUpdateFunc(body, &ChipmunkCallbacks::updateVelocity);
    cpBodySetPositionUpdateFunc(body, &ChipmunkCallbacks::updatePosition);
    const BodyId id{nextBodyId_++};
    // The handle is stored in the engine object instead of a pointer to the record; unpackId()
    // turns it back into the id.
    cpBodySetUserData(body, packId(id.value));
    bodies_.emplace(id.value, BodyRecord{body, false, false, false});
    return id;
}

// Such a body needs no addBody() before its shapes can be added: addShape() and syncShape() both
// make an exception for static bodies. It gets no update functions, as the engine does not move
// static bodies.
Result<BodyId> PhysicsWorld::createStaticBody()
{
    cpBody* body = cpBodyNewStatic();
    const BodyId id{nextBodyId_++};
    cpBodySetUserData(body, packId(id.value));
    bodies_.emplace(id.value, BodyRecord{body, false, false, false});
    return id;
}

Result<bool> PhysicsWorld::isStatic(BodyId body) const
{
    auto b = liveBody(body);
    if (!b) {
        return fail(b.error());
    }
    return isStaticBody(*b);
}

Status PhysicsWorld::addBody(BodyId id)
{
    BodyRecord* rec = findBody(id);
    if (rec == nullptr || rec->dying) {
        return fail("unknown or freed " + bodyName(id));
    }
    if (rec->ownedBySpace) {
        return fail("the space's static body is always in the space");
    }
    if (rec->inSpace) {
        return fail(bodyName(id) + " is already in the space");
    }
    // The wish is recorded before structural() is called, because syncBody() reads this flag to
    // decide what to do. The body's shapes are not added along with it; each needs its own
    // addShape().
    rec->inSpace = true;
    structural([this, id] { syncBody(id); });
    return {};
}

// Takes the body's shapes out as well. Their flags are cleared too, so adding the body again later
// does not bring them back; addShape() has to be called for each.
Status PhysicsWorld::removeBody(BodyId id)
{
    BodyRecord* rec = findBody(id);
    if (rec == nullptr || rec->dying) {
        return fail("unknown or freed " + bodyName(id));
    }
    if (rec->ownedBySpace) {
        return fail("the space's static body cannot be removed");
    }
    if (!rec->inSpace) {
        return fail(bodyName(id) + " is not in the space");
    }
    rec->inSpace = false;
    std::vector<ShapeId> shapes = shapesOf(id);
    for (ShapeId shape : shapes) {
        findShape(shape)->inSpace = false;
    }
    // The list is captured by value because it has to outlive this call if the work is carried out
    // later. Shapes leave before the body they are attached to.
    structural([this, id, shapes] {
        for (ShapeId shape : shapes) {
            syncShape(shape);
        }
        syncBody(id);
    });
    return {};
}

Status PhysicsWorld::freeBody(BodyId id)
{
    BodyRecord* rec = findBody(id);
    if (rec == nullptr || rec->dying) {
        return fail("unknown or freed " + bodyName(id));
    }
    if (rec->ownedBySpace) {
        return fail("the space's static body belongs to the space");
    }
    // Marking comes first, so the handle is refused by liveBody() from here on, while the engine
    // object is released in freeBodyNow().
    rec->dying = true;
    rec->inSpace = false;
    // Shapes share the fate of their body, so a live shape's body record can be relied on to
    // exist; addShape() and addStaticShape() look it up without a null test.
    for (ShapeId shape : shapesOf(id)) {
        ShapeRecord* s = findShape(shape);
        s->dying = true;
        s->inSpace = false;
    }
    structural([this, id] { freeBodyNow(id); });
    return {};
}

Result<Vec2> PhysicsWorld::position(BodyId body) const
{
    auto b = liveBody(body);
    if (!b) {
        return fail(b.error());
    }
    return fromCp(cpBodyGetPosition(*b));
}

// The new position is written to the body at once, for moving and static bodies alike; what goes
// through structural() is the reindexing of a static body's shapes.
Status PhysicsWorld::setPosition(BodyId id, Vec2 position)
{
    auto b = liveBody(id);
    if (!b) {
        return fail(b.error());
    }
    if (Status ok = checkInRange(position, "position"); !ok) {
        return ok;
    }
    cpBodySetPosition(*b, toCp(position));
    if (isStaticBody(*b)) {
        // The engine does not notice a static body moving: its shapes need reindexing.
        structural([this, id] {
            // Looked up again by id, since the body may have been freed between the request and
            // this step.
            const BodyRecord* rec = findBody(id);
            if (rec != nullptr && !rec->dying) {
                cpSpaceReindexShapesForBody(space_, rec->body);
            }
        });
    }
    return {};
}

Result<Vec2> PhysicsWorld::velocity(BodyId body) const
{
    auto b = liveBody(body);
    if (!b) {
        return fail(b.error());
    }
    return fromCp(cpBodyGetVelocity(*b));
}

Result<double> PhysicsWorld::angle(BodyId body) const
{
    auto b = liveBody(body);
    if (!b) {
        return fail(b.error());
    }
    return cpBodyGetAngle(*b);
}

Result<double> PhysicsWorld::spin(BodyId body) const
{
    auto b = liveBody(body);
    if (!b) {
        return fail(b.error());
    }
    return cpBodyGetAngularVelocity(*b);
}

Status PhysicsWorld::setVelocity(BodyId body, Vec2 velocity)
{
    auto b = liveBody(body);
    if (!b) {
        return fail(b.error());
    }
    if (isStaticBody(*b)) {
        return fail(bodyName(body) + " is static and cannot move");
    }
    if (Status ok = checkInRange(velocity, "velocity"); !ok) {
        return ok;
    }
    cpBodySetVelocity(*b, toCp(velocity));
    return {};
}

Result<double> PhysicsWorld::mass(BodyId body) const
{
    auto b = liveBody(body);
    if (!b) {
        return fail(b.error());
    }
    return cpBodyGetMass(*b);
}

Status PhysicsWorld::setMass(BodyId body, double mass)
{
    auto b = liveBody(body);
    if (!b) {
        return fail(b.error());
    }
    if (isStaticBody(*b)) {
        return fail(bodyName(body) + " is static and has no mass");
    }
    if (!massInRange(mass)) {
        return fail("a body's mass must be positive, finite and within the layer's range");
    }
    // The moment stays as it was given to createBody(); changing the mass does not rescale it.
    cpBodySetMass(*b, mass);
    return {};
}

// Clears the accumulated force and torque but leaves velocity and spin alone, so a moving body
// keeps moving.
Status PhysicsWorld::resetForces(BodyId body)
{
    auto b = liveBody(body);
    if (!b) {
        return fail(b.error());
    }
    cpBodySetForce(*b, cpvzero);
    cpBodySetTorque(*b, 0.0);
    return {};
}

// `offset` is measured from the body's position along the world axes and does not turn with the
// body. The resulting speed and spin are worked out beforehand, and the impulse is refused as a
// whole if either would leave the range, leaving the body unchanged.
Status PhysicsWorld::applyImpulse(BodyId body, Vec2 impulse, Vec2 offset)
{
    auto b = liveBody(body);
    if (!b) {
        return fail(b.error());
    }
    if (isStaticBody(*b)) {
        return fail(bodyName(body) + " is static and cannot move");
    }
    if (Status ok = checkFinite(impulse, "impulse"); !ok) {
        return ok;
    }
    if (Status ok = checkInRange(offset, "impulse offset"); !ok) {
        return ok;
    }
    // The engine takes any impulse, and aborts at the next step when it made the speed overflow.
    const cpVect v = cpBodyGetVelocity(*b);
    // With mass 2 and velocity (1, 0), an impulse of (4, 0) gives (3, 0).
    const Vec2 newVelocity{v.x + impulse.x / cpBodyGetMass(*b), v.y + impulse.y / cpBodyGetMass(*b)};
    // The cross product of offset and impulse over the moment: offset (0, 1), impulse (4, 0) and
    // moment 2 change the spin by (0 - 4) / 2 = -2.
    const double newSpin =
        cpBodyGetAngularVelocity(*b) + (offset.x * impulse.y - offset.y * impulse.x) / cpBodyGetMoment(*b);
    // This also catches an overflow in the sums above, since inRange() refuses infinities and NaN.
    if (!inRange(newVelocity) || !inRange(newSpin)) {
        return fail("the impulse would speed " + bodyName(body) + " up beyond the layer's range");
    }
    cpBodyApplyImpulseAtWorldPoint(*b, toCp(impulse), cpvadd(cpBodyGetPosition(*b), toCp(offset)));
    return {};
}

// --- Shapes ----------------------------------------------------------------------------------

Result<ShapeId> PhysicsWorld::adoptShape(cpShape* shape, BodyId body)
{
    const ShapeId id{nextShapeId_++};
    // From here on the shape carries its handle, in the same form as bodies do. It is attached to
    // its body but stays out of the space until addShape().
    cpShapeSetUserData(shape, packId(id.value));
    cpShapeSetElasticity(shape, 0.0);
    cpShapeSetFriction(shape, 0.0);
    shapes_.emplace(id.value, ShapeRecord{shape, body, false, false});
    return id;
}

Result<ShapeId> PhysicsWorld::createCircle(BodyId body, double radius, Vec2 offset)
{
    auto b = liveBody(body);
    if (!b) {
        return fail(b.error());
    }
    // The explicit lower bound is needed because inRange() looks at the absolute value and would
    // let -5 through.
    if (!inRange(radius) || radius <= 0.0) {
        return fail("a circle's radius must be positive, finite and within the layer's range");
    }
    if (Status ok = checkInRange(offset, "circle offset"); !ok) {
        return fail(ok.error());
    }
    return adoptShape(cpCircleShapeNew(*b, radius, toCp(offset)), body);
}

Result<ShapeId> PhysicsWorld::createPolygon(BodyId body, std::span<const Vec2> vertices, Vec2 offset)
{
    auto b = liveBody(body);
    if (!b) {
        return fail(b.error());
    }
    if (Status ok = checkInRange(offset, "polygon offset"); !ok) {
        return fail(ok.error());
    }
    auto hull = convexHull(vertices);
    if (!hull) {
        return fail(hull.error());
    }
    // The offset is applied to the corners in the body's own coordinates: a corner at (1, 0) with
    // offset (5, 0) ends up at (6, 0). The last argument, 0.0, gives the polygon no rounding
    // radius.
    cpShape* shape =
        cpPolyShapeNew(*b, static_cast<int>(hull->size()), hull->data(), cpTransformTranslate(toCp(offset)), 0.0);
    return adoptShape(shape, body);
}

Status PhysicsWorld::addShape(ShapeId id)
{
    ShapeRecord* rec = findShape(id);
    if (rec == nullptr || rec->dying) {
        return fail("unknown or freed " + shapeName(id));
    }
    if (rec->inSpace) {
        return fail(shapeName(id) + " is already in the space");
    }
    const BodyRecord* body = findBody(rec->body);
    // A moving body has to be in the space first, going by its record; a static body may carry
    // shapes in the space without being added itself.
    if (!isStaticBody(body->body) && !body->inSpace) {
        return fail("the body of " + shapeName(id) + " must be added to the space first");
    }
    rec->inSpace = true;
    structural([this, id] { syncShape(id); });
    return {};
}

Status PhysicsWorld::addStaticShape(ShapeId id)
{
    const ShapeRecord* rec = findShape(id);
    // An unknown or freed shape passes this test on purpose of the error text: addShape() then
    // reports it in the same words as elsewhere.
    if (rec != nullptr && !rec->dying && !isStaticBody(findBody(rec->body)->body)) {
        return fail(shapeName(id) + " is on a moving body and cannot be added as static");
    }
    return addShape(id);
}

Status PhysicsWorld::removeShape(ShapeId id)
{
    ShapeRecord* rec = findShape(id);
    if (rec == nullptr || rec->dying) {
        return fail("unknown or freed " + shapeName(id));
    }
    if (!rec->inSpace) {
        return fail(shapeName(id) + " is not in the space");
    }
    // Recorded at once, so a second removeShape() fails and reportsContacts() turns false before
    // syncShape() has run.
    rec->inSpace = false;
    structural([this, id] { syncShape(id); });
    return {};
}

Status PhysicsWorld::freeShape(ShapeId id)
{
    ShapeRecord* rec = findShape(id);
    if (rec == nullptr || rec->dying) {
        return fail("unknown or freed " + shapeName(id));
    }
    // After this the handle is refused everywhere a live shape is required; the record itself
    // remains until freeShapeNow(), so the engine object can still be found.
    rec->dying = true;
    rec->inSpace = false;
    structural([this, id] { freeShapeNow(id); });
    return {};
}

Result<BodyId> PhysicsWorld::bodyOf(ShapeId shape) const
{
    auto s = liveShape(shape);
    if (!s) {
        return fail(s.error());
    }
    return findShape(shape)->body;
}

Result<CollisionType> PhysicsWorld::collisionType(ShapeId shape) const
{
    auto s = liveShape(shape);
    if (!s) {
        return fail(s.error());
    }
    return static_cast<CollisionType>(cpShapeGetCollisionType(*s));
}

Status PhysicsWorld::setCollisionType(ShapeId shape, CollisionType type)
{
    auto s = liveShape(shape);
    if (!s) {
        return fail(s.error());
    }
    // The engine's type is unsigned, so a negative number would wrap to a huge value in the cast
    // below.
    if (type < 0) {
        return fail("a collision type cannot be negative");
    }
    cpShapeSetCollisionType(*s, static_cast<cpCollisionType>(type));
    return {};
}

Status PhysicsWorld::setElasticity(ShapeId shape, double elasticity)
{
    auto s = liveShape(shape);
    if (!s) {
        return fail(s.error());
    }
    // Values above 1 are accepted, up to the layer's general limit of 1e9.
    if (!inRange(elasticity) || elasticity < 0.0) {
        return fail("elasticity must be finite, within the layer's range and not negative");
    }
    cpShapeSetElasticity(*s, elasticity);
    return {};
}

Status PhysicsWorld::setFriction(ShapeId shape, double friction)
{
    auto s = liveShape(shape);
    if (!s) {
        return fail(s.error());
    }
    if (!inRange(friction) || friction < 0.0) {
        return fail("friction must be finite, within the layer's range and not negative");
    }
    cpShapeSetFriction(*s, friction);
    return {};
}

// --- Carrying out structural changes ---------------------------------------------------------

void PhysicsWorld::syncShape(ShapeId id)
{
    // Compares what the record wants with what the engine has, and acts on a difference. Repeated
    // or outdated calls therefore do no harm: if a shape is added and removed before either step
    // runs, both steps find nothing to do.
    const ShapeRecord* rec = findShape(id);
    if (rec == nullptr) {
        return;
    }
    const bool present = cpShapeGetSpace(rec->shape) != nullptr;
    const bool wanted = rec->inSpace && !rec->dying;
    if (wanted && !present) {
        cpBody* body = findBody(rec->body)->body;
        // A moving body's shape goes in only when the engine already has the body in this space,
        // so the body's step has to run before the shape's.
        if (isStaticBody(body) || cpBodyGetSpace(body) == space_) {
            cpSpaceAddShape(space_, rec->shape);
        }
    } else if (!wanted && present) {
        cpSpaceRemoveShape(space_, rec->shape); // may report separations
    }
}

void PhysicsWorld::syncBody(BodyId id)
{
    const BodyRecord* rec = findBody(id);
    // The space's static body is left alone, as its presence does not depend on inSpace.
    if (rec == nullptr || rec->ownedBySpace) {
        return;
    }
    const bool present = cpBodyGetSpace(rec->body) != nullptr;
    const bool wanted = rec->inSpace && !rec->dying;
    if (wanted && !present) {
        cpSpaceAddBody(space_, rec->body);
    } else if (!wanted && present) {
        // Shapes still in the engine are taken out first, so that none stays behind attached to a
        // body outside the space. Each record is looked up anew because removing a shape may
        // report separations while the loop runs.
        for (ShapeId shape : shapesOf(id)) {
            const ShapeRecord* s = findShape(shape);
            if (s != nullptr && cpShapeGetSpace(s->shape) != nullptr) {
                cpSpaceRemoveShape(space_, s->shape);
            }
        }
        cpSpaceRemoveBody(space_, findBody(id)->body);
    }
}

void PhysicsWorld::freeShapeNow(ShapeId id)
{
    const ShapeRecord* rec = findShape(id);
    // The shape may already be gone, for example when freeShape() was followed by freeBody() and
    // the body's step ran first.
    if (rec == nullptr) {
        return;
    }
    // The pointer is copied out because the record is erased before the engine object is freed.
    cpShape* shape = rec->shape;
    if (cpShapeGetSpace(shape) != nullptr) {
        cpSpaceRemoveShape(space_, shape); // separation handlers still see the shape's handle
    }
    shapes_.erase(id.value);
    cpShapeFree(shape);
}

void PhysicsWorld::freeBodyNow(BodyId id)
{
    if (findBody(id) == nullptr) {
        return;
    }
    // Shapes go before the body because they point to it. Freeing each one also takes it out of
    // the space, so the body has none left there when it is removed.
    for (ShapeId shape : shapesOf(id)) {
        freeShapeNow(shape);
    }
    cpBody* body = findBody(id)->body;
    if (cpBodyGetSpace(body) != nullptr) {
        cpSpaceRemoveBody(space_, body);
    }
    // The record goes before the engine object, so no lookup by id can return a body that has been
    // freed.
    bodies_.erase(id.value);
    cpBodyFree(body);
}

} // namespace host::physics
