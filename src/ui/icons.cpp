/*
 * Puts a picture in the middle of a frame sprite, reusing the child under kIconTag so that
 * repeated calls swap the texture instead of stacking sprites.
 */
#include "ui/icons.h"

namespace ui {

host::SpritePtr makeIcon(host::Sprite& frame, const host::TexturePtr& texture)
{
    // An icon set earlier stays as it is when there is no texture.
    if (!texture) {
        return nullptr;
    }
    if (auto existing = std::dynamic_pointer_cast<host::Sprite>(frame.getChildByTag(kIconTag))) {
        existing->setTexture(texture);
        return existing;
    }
    auto icon = host::Sprite::createWithTexture(texture);
    icon->setAnchorPoint({0.5, 0.5});
    const host::Size size = frame.getContentSize();
    icon->setPosition(size.width / 2, size.height / 2);
    frame.addChild(icon, 1, kIconTag);
    return icon;
}

} // namespace ui
