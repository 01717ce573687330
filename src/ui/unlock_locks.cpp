/*
 * Marks closed features by hanging a padlock sprite on their pictures. addPadlock tests the gate
 * and builds the sprite, while the screen functions choose the picture, gate and offset. Pictures
 * are found by child tags, so a layout change that moves a tag makes its lock silently disappear.
 * Nothing here takes a padlock off again: the result shows the gates as they were at the call.
 */
#include "ui/unlock_locks.h"

#include <string>

#include "data/win01b_data.h"
#include "host/engine/node_path.h"
#include "host/engine/sprite.h"

namespace ui {

host::NodePtr addPadlock(const data::GateContext& context, host::EngineServices& engine, host::Node* picture,
                         data::Gate gate, host::Vec2 offset)
{
    if (picture == nullptr || !isGateLocked(context, gate)) {
        return nullptr;
    }
    auto padlock =
        host::Sprite::create(engine.textures, std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + "icon_1453.png");
    const host::Size size = picture->getContentSize();
    // Offsets count from the picture's far corner: a 100 by 80 picture with offset (-30, -25) gets
    // its padlock at (70, 55).
    padlock->setPosition(size.width + offset.x, size.height + offset.y);
    picture->addChild(padlock, kPadlockZOrder, kPadlockTag);
    return padlock;
}

void mainInterfaceAddLock(const data::GateContext& context, host::EngineServices& engine, host::Node& homeLayer)
{
    (void)engine.spriteFrames.addSpriteFramesWithFile(kHomeSheet);
    struct Lock {
        data::Gate gate;
        host::Node* picture;
        host::Vec2 offset;
    };
    // Each row ties a gate to its picture and offset; a tag path that leads nowhere leaves a null
    // picture, which the loop skips.
    const Lock locks[] = {
        {data::Gate::Activity, host::childByTags(&homeLayer, kActivityLockPath), {-30, -25}},
        {data::Gate::ActivityMission, host::childByTags(&homeLayer, kActivityMissionLockPath), {-30, -30}},
        {data::Gate::Arena, host::childByTags(&homeLayer, kArenaLockPath), {-30, -30}},
        {data::Gate::GroupMission, host::childByTags(&homeLayer, kGroupMissionLockPath), {-30, -30}},
        {data::Gate::RandomStore, host::childByTags(&homeLayer, kRandomStoreLockPath), {-30, -25}},
    };
    for (const auto& lock : locks) {
        // addPadlock repeats this test, but it is needed here too, or pictures of open features
        // would be shown and greyed.
        if (lock.picture == nullptr || !isGateLocked(context, lock.gate)) {
            continue;
        }
        lock.picture->setVisible(true);
        // The tag lookup yields a plain node and only sprites can be greyed; another kind of node
        // still gets its padlock.
        if (auto* sprite = dynamic_cast<host::Sprite*>(lock.picture)) {
            sprite->setGrey(true);
        }
        addPadlock(context, engine, lock.picture, lock.gate, lock.offset);
    }
}

void equipmentAddLock(const data::GateContext& context, host::EngineServices& engine, host::Node* node)
{
    addPadlock(context, engine, host::childByTags(node, {1, 1}), data::Gate::Equipment, {-30, -31});
}

void topoAddLock(const data::GateContext& context, host::EngineServices& engine, host::Node& layer)
{
    addPadlock(context, engine, host::childByTags(&layer, {3, 80, 80, 2}), data::Gate::Strengthen, {-30, -30});
}

void sweepAddLock(const data::GateContext& context, host::EngineServices& engine, host::Node& layer, bool tenSweep)
{
    addPadlock(context, engine, host::childByTags(&layer, {1, 2, 1}), data::Gate::SweepOnce, {-32, -32});
    if (!tenSweep) {
        addPadlock(context, engine, host::childByTags(&layer, {1, 2, 2}), data::Gate::SweepTentimes, {-32, -32});
    }
}

} // namespace ui
