#include "combat/physics_sprite.h"

namespace combat {

void PhysicsSprite::syncFrom(const host::physics::PhysicsWorld& world)
{
    if (auto at = world.position(body_)) {
        setPosition(at->x, at->y);
    }
}

void syncPhysicsSprites(host::Node& layer, const host::physics::PhysicsWorld& world)
{
    for (const auto& child : layer.getChildren()) {
        if (auto* sprite = dynamic_cast<PhysicsSprite*>(child.get())) {
            sprite->syncFrom(world);
        }
    }
}

} // namespace combat
