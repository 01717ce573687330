#pragma once
// A node that groups sprites of one texture. Batching is the back-end's business here, so it
// draws nothing itself: its children draw as children do. It holds its texture so that the
// texture stays cached while the batch lives.

#include <memory>
#include <string>

#include "host/engine/node.h"
#include "host/engine/renderer.h"
#include "host/engine/texture.h"

namespace host {

class SpriteBatchNode : public Node {
public:
    static constexpr std::size_t kDefaultCapacity = 29;

    static std::shared_ptr<SpriteBatchNode> create(TextureCache& cache, const std::string& file,
                                                   std::size_t capacity = kDefaultCapacity);
    static std::shared_ptr<SpriteBatchNode> createWithTexture(const TexturePtr& texture,
                                                              std::size_t capacity = kDefaultCapacity);

    std::string_view typeName() const override { return "SpriteBatchNode"; }

    const TexturePtr& getTexture() const { return texture_; }
    void setTexture(const TexturePtr& texture) { texture_ = texture; }
    // The room asked for; a hint only, more children may be added.
    std::size_t capacity() const { return capacity_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    std::string describe() const override;

private:
    TexturePtr texture_;
    std::size_t capacity_ = kDefaultCapacity;
    BlendMode blend_ = BlendMode::Normal;
};

} // namespace host
