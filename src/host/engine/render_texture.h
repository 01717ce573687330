#pragma once
// An off-screen picture that nodes are drawn into, shown by a sprite.
//
// Drawing goes through the renderer: begin() opens the target (Renderer::beginTarget), visit()
// draws a node and its subtree into it with the node's own position as placed in the target
// (origin at the target's bottom left), end() closes it. The headless back-end only records the
// calls. The sprite shows the target the right way up (no vertical flip needed); it is this
// node's child, centred on the node's position. The target id is unique among live render
// textures.

#include <memory>

#include "host/engine/node.h"
#include "host/engine/renderer.h"
#include "host/engine/sprite.h"
#include "host/engine/texture.h"

namespace host {

class RenderTexture : public Node {
public:
    static std::shared_ptr<RenderTexture> create(Size pixelSize);
    static std::shared_ptr<RenderTexture> create(double width, double height) { return create(Size{width, height}); }
    std::string_view typeName() const override { return "RenderTexture"; }

    unsigned long long targetId() const { return id_; }
    Size pixelSize() const { return size_; }
    const SpritePtr& getSprite() const { return sprite_; }
    const TexturePtr& getTexture() const { return texture_; }

    void setClearColor(Color4B c) { clearColor_ = c; }
    Color4B getClearColor() const { return clearColor_; }

    // Opens the target keeping what it holds.
    void begin(Renderer& renderer);
    // Opens the target cleared to `clear`.
    void beginWithClear(Renderer& renderer, Color4B clear);
    // Draws `node` and its subtree into the open target; nothing when none is open.
    void visit(const Node& node);
    void end();
    // Clears the target to `clear` at once.
    void clear(Renderer& renderer, Color4B clear);
    bool isDrawing() const { return renderer_ != nullptr; }

private:
    unsigned long long id_ = 0;
    Size size_;
    Color4B clearColor_{0, 0, 0, 0};
    TexturePtr texture_;
    SpritePtr sprite_;
    Renderer* renderer_ = nullptr;
};

} // namespace host
