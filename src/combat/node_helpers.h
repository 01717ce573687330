#pragma once
// Small node operations the battle repeats: texts of labels of any kind, pictures of sprites, and
// children reached by a path of tags.

#include <cstddef>
#include <initializer_list>
#include <string>

#include "host/engine/node.h"
#include "host/engine/node_path.h"
#include "host/engine/texture.h"

namespace combat {

// Writes the text into a label of any kind; false when the node is no label.
bool setLabelText(host::Node* node, const std::string& text);
// The text of a label of any kind; empty for other nodes.
std::string labelText(const host::Node* node);
// Shows a picture file on a sprite; nothing for a node that is no sprite.
void setSpriteFile(host::TextureCache& textures, host::Node* node, const std::string& file);
// A battle map's batch: room for all its sprites.
inline constexpr std::size_t kMapBatchCapacity = 512;
// Moves every child of `holder` into one batch of the picture `image` (room for `capacity`), which
// takes the holder's place as its only child; the children keep their z orders and tags.
void batchChildren(host::Node& holder, host::TextureCache& textures, const std::string& image, std::size_t capacity);
// The node reached from `from` by child tags in turn; null when a step is missing.
using host::childByTags;

} // namespace combat
