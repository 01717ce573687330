#pragma once
// The picture services one application instance owns: texture cache, sprite-frame cache,
// animation cache and the asynchronous image loader, over one resource root. The layout reader
// and the app reach them through here; nothing in the engine keeps them in globals.

#include <filesystem>

#include "host/engine/animation.h"
#include "host/engine/async_image_loader.h"
#include "host/engine/sprite_frame.h"
#include "host/engine/texture.h"

namespace host {

struct EngineServices {
    explicit EngineServices(std::filesystem::path resourceRoot = {})
        : textures(std::move(resourceRoot)), spriteFrames(textures), imageLoader(textures)
    {}
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    void setResourceRoot(std::filesystem::path root) { textures.setResourceRoot(std::move(root)); }
    const std::filesystem::path& resourceRoot() const { return textures.resourceRoot(); }

    // The frame loop polls this once per frame with the other ready callbacks.
    Pollable& pollable() { return imageLoader; }

    // Frames first: they hold their textures.
    void purgeUnused()
    {
        spriteFrames.removeUnusedSpriteFrames();
        textures.removeUnusedTextures();
    }

    TextureCache textures;
    SpriteFrameCache spriteFrames;
    AnimationCache animations;
    AsyncImageLoader imageLoader;
};

} // namespace host
