#pragma once
// Small node operations the battle repeats: texts of labels of any kind, pictures of sprites, and
// children reached by a path of tags.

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
// The node reached from `from` by child tags in turn; null when a step is missing.
using host::childByTags;

} // namespace combat
