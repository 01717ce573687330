#include "combat/physics_sprite.h"

#include "host/engine/actions_grid.h"

namespace combat {

void PhysicsSprite::syncFrom(const host::physics::PhysicsWorld& world)
{
    // A grid effect draws the sprite at half its place, which the battle doubled for it: the
    // sprite stays there until the effect has put it back.
    if (const host::NodeGrid* grid = host::nodeGrid(*this); grid != nullptr && grid->active) {
        return;
    }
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
