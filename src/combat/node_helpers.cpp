/*
 * Hides the concrete node class from battle code by trying casts at run time: a node of the wrong
 * kind, or a null one, matches no cast and falls through to the neutral result. Batching works on
 * the holder's children instead and moves them one level down.
 */
#include "combat/node_helpers.h"

#include <vector>

#include "host/engine/label.h"
#include "host/engine/sprite.h"
#include "host/engine/sprite_batch_node.h"

namespace combat {

bool setLabelText(host::Node* node, const std::string& text)
{
    if (auto* ttf = dynamic_cast<host::LabelTTF*>(node)) {
        ttf->setString(text);
        return true;
    }
    if (auto* bm = dynamic_cast<host::LabelBMFont*>(node)) {
        bm->setString(text);
        return true;
    }
    if (auto* atlas = dynamic_cast<host::LabelAtlas*>(node)) {
        atlas->setString(text);
        return true;
    }
    return false;
}

std::string labelText(const host::Node* node)
{
    if (const auto* ttf = dynamic_cast<const host::LabelTTF*>(node)) {
        return ttf->getString();
    }
    if (const auto* bm = dynamic_cast<const host::LabelBMFont*>(node)) {
        return bm->getString();
    }
    if (const auto* atlas = dynamic_cast<const host::LabelAtlas*>(node)) {
        return atlas->getString();
    }
    return {};
}

void setSpriteFile(host::TextureCache& textures, host::Node* node, const std::string& file)
{
    if (auto* sprite = dynamic_cast<host::Sprite*>(node)) {
        sprite->setTexture(textures.addImage(file));
    }
}

void batchChildren(host::Node& holder, host::TextureCache& textures, const std::string& image, std::size_t capacity)
{
    auto batch = host::SpriteBatchNode::create(textures, image, capacity);
    // A copy of the list, because each removal changes the holder's own children while the loop
    // runs. The copied pointers also keep a piece alive between leaving the holder and joining the
    // batch.
    const std::vector<host::NodePtr> pieces = holder.getChildren();
    for (const auto& piece : pieces) {
        piece->removeFromParent(false);
        batch->addChild(piece, piece->getZOrder(), piece->getTag());
    }
    holder.addChild(batch);
}

} // namespace combat
