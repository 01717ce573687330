/*
 * Draws nodes into an off-screen target through a renderer and shows the result with a child
 * sprite on the same texture. A non-null `renderer_` marks the target as open: either begin sets
 * it, visit draws only while it is set and end resets it, so the renderer must outlive that span.
 */
#include "host/engine/render_texture.h"

#include <cstdint>

#include "host/engine/director.h"

namespace host {

std::shared_ptr<RenderTexture> RenderTexture::create(Size pixelSize)
{
    auto rt = std::make_shared<RenderTexture>();
    // The object's address is unique while it lives, which is all the back-end needs.
    rt->id_ = static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(rt.get()));
    rt->size_ = pixelSize;
    rt->texture_ = Texture::createRenderTarget(rt->id_, pixelSize);
    rt->sprite_ = Sprite::createWithTexture(rt->texture_);
    rt->addChild(rt->sprite_);
    return rt;
}

void RenderTexture::begin(Renderer& renderer)
{
    // A nested begin is ignored, even with another renderer, so beginTarget and endTarget stay
    // paired.
    if (renderer_ != nullptr) {
        return;
    }
    renderer_ = &renderer;
    renderer.beginTarget(id_, size_, clearColor_, false);
}

void RenderTexture::beginWithClear(Renderer& renderer, Color4B clear)
{
    if (renderer_ != nullptr) {
        return;
    }
    renderer_ = &renderer;
    renderer.beginTarget(id_, size_, clear, true);
}

void RenderTexture::visit(const Node& node)
{
    if (renderer_ != nullptr) {
        // Starting from identity and full opacity keeps this node's own placement and fading out
        // of the picture.
        visitNode(node, *renderer_, AffineTransform::identity(), 255.0, Color3B{});
    }
}

void RenderTexture::end()
{
    if (renderer_ != nullptr) {
        renderer_->endTarget();
        renderer_ = nullptr;
    }
}

void RenderTexture::clear(Renderer& renderer, Color4B clear)
{
    if (renderer_ != nullptr) {
        return;
    }
    renderer.beginTarget(id_, size_, clear, true);
    renderer.endTarget();
}

} // namespace host
