#pragma once
// Icons placed in the centre of their frame.

#include "host/engine/sprite.h"
#include "host/engine/texture.h"

namespace ui {

inline constexpr int kIconTag = 0;

// The frame's icon (child tag 0) shows the texture; when the frame has none, a sprite of the
// texture is made, anchored at its centre, at half the frame's size, z-order 1. The icon;
// null for no texture.
host::SpritePtr makeIcon(host::Sprite& frame, const host::TexturePtr& texture);

} // namespace ui
