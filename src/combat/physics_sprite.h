#pragma once
// A node that follows a physics body's position and ignores its rotation: the holder of a ball
// or a bullet on the field.

#include <memory>

#include "host/engine/node.h"
#include "host/physics/physics_world.h"

namespace combat {

class PhysicsSprite : public host::Node {
public:
    explicit PhysicsSprite(host::physics::BodyId body) : body_(body) {}
    static std::shared_ptr<PhysicsSprite> create(host::physics::BodyId body)
    {
        return std::make_shared<PhysicsSprite>(body);
    }
    std::string_view typeName() const override { return "PhysicsSprite"; }

    host::physics::BodyId body() const { return body_; }
    // Takes the body's position; nothing when the world no longer has the body or while a grid
    // effect runs on the sprite.
    void syncFrom(const host::physics::PhysicsWorld& world);

private:
    host::physics::BodyId body_;
};

// Every physics sprite directly under `layer` takes its body's position.
void syncPhysicsSprites(host::Node& layer, const host::physics::PhysicsWorld& world);

} // namespace combat
