#pragma once
// Pictures and the texture cache.
//
// A texture knows its file, its size in pixels (read from the file's header; the back-end
// decodes the pixels itself) and whether it is a placeholder. One pixel is one design unit.
// A picture file that is missing is not an error: the cache gives a placeholder texture of the
// asked size (64 x 64 when none is asked) named by the file's stem, which the SDL back-end draws
// as a tinted box with that name.
//
// Textures are held by std::shared_ptr. The cache holds one reference to each texture it has;
// sprites, sprite frames and game code that keep a texture alive hold the others. A texture's
// use count is the number of those other holders (shared_ptr::use_count() less the cache's own),
// so 0 means only the cache holds it and removeUnusedTextures() may drop it.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/engine/geometry.h"
#include "host/engine/renderer.h"

namespace host {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

inline constexpr Size kPlaceholderTextureSize{64, 64};

class Texture {
public:
    // `key`: the path the game asked for; `file`: the file on disk (empty for a placeholder).
    Texture(std::string key, std::filesystem::path file, Size pixelSize, bool placeholder, std::string shortName);

    static TexturePtr createPlaceholder(const std::string& key, Size pixelSize);
    // The picture a render texture draws into.
    static TexturePtr createRenderTarget(unsigned long long targetId, Size pixelSize);

    const std::string& key() const { return key_; }
    const std::filesystem::path& file() const { return file_; }
    Size getPixelSize() const { return pixelSize_; }
    // In design units (the same as pixels).
    Size getContentSize() const { return pixelSize_; }
    bool isPlaceholder() const { return placeholder_; }
    const std::string& shortName() const { return shortName_; }
    unsigned long long renderTargetId() const { return renderTargetId_; }
    // Why a file that exists could not be read as a picture; empty otherwise.
    const std::string& loadError() const { return loadError_; }
    void setLoadError(std::string e) { loadError_ = std::move(e); }

    // What the back-end draws.
    TextureRef ref() const;

private:
    std::string key_;
    std::filesystem::path file_;
    Size pixelSize_;
    bool placeholder_ = false;
    std::string shortName_;
    unsigned long long renderTargetId_ = 0;
    std::string loadError_;
};

class TextureCache {
public:
    // Picture paths are relative to `resourceRoot` (an absolute path is used as it is).
    explicit TextureCache(std::filesystem::path resourceRoot = {});
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void setResourceRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& resourceRoot() const { return root_; }
    // The file a resource path names.
    std::filesystem::path resolve(const std::string& path) const;

    // The texture of `path`, loaded if absent; a placeholder when the file is missing or is not
    // a readable PNG/JPEG. Null only for an empty path. The placeholder size applies when the
    // texture is made now; an already cached texture is given as it is.
    TexturePtr addImage(const std::string& path);
    TexturePtr addImage(const std::string& path, Size placeholderSize);
    // Null when the cache does not hold it.
    TexturePtr textureForKey(const std::string& path) const;
    bool hasTexture(const std::string& path) const { return textureForKey(path) != nullptr; }

    // Drops the cache's hold; holders elsewhere keep their texture.
    void removeTextureForKey(const std::string& path);
    void removeTexture(const TexturePtr& texture);
    // Drops every texture that only the cache holds; gives how many went.
    std::size_t removeUnusedTextures();
    void removeAllTextures();

    // Holders besides the cache (see above); nothing when the cache does not hold the path.
    std::optional<long> useCount(const std::string& path) const;
    std::size_t textureCount() const { return textures_.size(); }
    std::vector<std::string> cachedKeys() const;

    // Cache key of a path: normalised, '/' separated.
    static std::string keyOf(const std::string& path);

private:
    TexturePtr load(const std::string& key, Size placeholderSize) const;

    std::filesystem::path root_;
    std::map<std::string, TexturePtr> textures_;
};

} // namespace host
