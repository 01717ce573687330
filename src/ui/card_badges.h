#pragma once
// The badges a card cell adds beside its frame: the element badge and the stars.

#include <vector>

#include "data/view_trace.h"
#include "host/engine/engine_services.h"
#include "host/engine/node.h"
#include "host/engine/sprite.h"

namespace ui {

// Adds the element badge beside the frame's top left corner to the frame's parent (scale 0.35
// when big, 0.27 otherwise). Null, with a debug line, when the picture is missing or the frame
// has no parent.
host::SpritePtr setHeadAttackNatureByBar(host::TextureCache& textures, host::Node& frame, double element, bool big,
                                         const data::ViewTrace& trace);
// Adds under the frame, to its parent, `star` filled stars then empty ones up to `maxStar`, from
// the sheet "ccbResources/common/common.plist", 8 points apart at scale 0.25. The sprites added.
std::vector<host::SpritePtr> setHeadStarAndNumByBar(host::EngineServices& engine, host::Node& frame, double star,
                                                    double maxStar);

} // namespace ui
