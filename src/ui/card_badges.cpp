/*
 * Places badge sprites around a card frame. They become siblings of the frame, not its children,
 * because their positions come from the frame's bounding box, which is in the parent's
 * coordinates; a frame without a parent gets none.
 */
#include "ui/card_badges.h"

#include <algorithm>

#include "data/card_images.h"
#include "data/value.h"

namespace ui {

host::SpritePtr setHeadAttackNatureByBar(host::TextureCache& textures, host::Node& frame, double element, bool big,
                                         const data::ViewTrace& trace)
{
    auto texture = data::getAttackAttributeSpriteFrame(textures, element);
    host::Node* parent = frame.getParent();
    if (!texture || parent == nullptr) {
        trace("setHeadAttackNatureByBar: no element picture for " + data::formatNumber(element));
        return nullptr;
    }
    auto badge = host::Sprite::createWithTexture(texture);
    badge->setScale(big ? 0.35 : 0.27);
    const host::Rect box = frame.boundingBox();
    badge->setPosition(box.minX(), box.maxY());
    parent->addChild(badge);
    return badge;
}

std::vector<host::SpritePtr> setHeadStarAndNumByBar(host::EngineServices& engine, host::Node& frame, double star,
                                                    double maxStar)
{
    std::vector<host::SpritePtr> added;
    host::Node* parent = frame.getParent();
    if (parent == nullptr) {
        return added;
    }
    engine.spriteFrames.addSpriteFramesWithFile("ccbResources/common/common.plist");
    constexpr double kGap = 8;
    constexpr double kScale = 0.25;
    const host::Rect box = frame.boundingBox();
    // The larger value sets the row length, so `star` above `maxStar` is still shown in full. With
    // star 3 and maxStar 5, five sprites are made and indexes 0 to 2 are filled.
    const int total = static_cast<int>(std::max(star, maxStar));
    for (int i = 0; i < total; ++i) {
        const char* name = i < star ? "pnl_389.png" : "pnl_388.png";
        auto sprite = host::Sprite::createWithSpriteFrameName(engine.spriteFrames, name);
        if (!sprite) {
            // Positions follow the index, so a missing picture leaves a gap and the other stars
            // keep their places.
            continue;
        }
        sprite->setScale(kScale);
        // Centres the row on the frame: five stars sit at -16, -8, 0, 8 and 16 from the middle,
        // four at -12, -4, 4 and 12.
        sprite->setPosition(box.midX() + (i - (total - 1) / 2.0) * kGap, box.minY());
        parent->addChild(sprite);
        added.push_back(sprite);
    }
    return added;
}

} // namespace ui
