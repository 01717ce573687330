/*
 * Builds batch nodes around a shared texture, either fetched from the texture cache by file name
 * or handed in, and adds the texture's key to the node's description. A null texture or an empty
 * key leaves that part out.
 */
#include "host/engine/sprite_batch_node.h"

namespace host {

std::shared_ptr<SpriteBatchNode> SpriteBatchNode::create(TextureCache& cache, const std::string& file,
                                                         std::size_t capacity)
{
    return createWithTexture(cache.addImage(file), capacity);
}

std::shared_ptr<SpriteBatchNode> SpriteBatchNode::createWithTexture(const TexturePtr& texture, std::size_t capacity)
{
    auto b = std::make_shared<SpriteBatchNode>();
    b->texture_ = texture;
    b->capacity_ = capacity;
    return b;
}

std::string SpriteBatchNode::describe() const
{
    std::string out = Node::describe();
    if (texture_ && !texture_->key().empty()) {
        out += " file=\"" + texture_->key() + "\"";
    }
    return out;
}

} // namespace host
