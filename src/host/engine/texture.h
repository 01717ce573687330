#pragma once
// Pictures and the texture cache.
//
// A texture knows its file, its size in pixels (read from the file's header; the back-end
// decodes the pixels itself), its density and whether it is a placeholder. A picture of density d
// holds d pixels per design unit (generated pictures are drawn at 2); its content size, the unit of
// texture rects and sprite frames, is its pixel size divided by d.
//
// Pictures are looked up under the resource root first, then under the extra picture roots in the
// order added (the generated picture set is one). A picture file that is missing is not an error:
// the cache gives a placeholder texture of the asked size (64 x 64 when none is asked) named by the
// file's stem. The SDL back-end draws it as a tinted box with that name, or, when a substitute is
// set for the picture's folder (pictures that data names at run time, such as item icons by id),
// as the substitute picture stretched to the placeholder's size.
//
// Textures are held by std::shared_ptr. The cache holds one reference to each texture it has;
// sprites, sprite frames and game code that keep a texture alive hold the others. A texture's
// use count is the number of those other holders (shared_ptr::use_count() less the cache's own),
// so 0 means only the cache holds it and removeUnusedTextures() may drop it.

#include <filesystem>
#include <functional>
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
    Texture(std::string key, std::filesystem::path file, Size pixelSize, bool placeholder, std::string shortName,
            double density = 1);

    static TexturePtr createPlaceholder(const std::string& key, Size pixelSize);
    // A placeholder drawn as the picture in `substitute` (a file on disk) rather than as a box.
    static TexturePtr createSubstitute(const std::string& key, Size pixelSize, std::filesystem::path substitute);
    // The picture a render texture draws into.
    static TexturePtr createRenderTarget(unsigned long long targetId, Size pixelSize);

    const std::string& key() const { return key_; }
    const std::filesystem::path& file() const { return file_; }
    Size getPixelSize() const { return pixelSize_; }
    double density() const { return density_; }
    // In design units: the pixel size divided by the density.
    Size getContentSize() const { return Size{pixelSize_.width / density_, pixelSize_.height / density_}; }
    bool isPlaceholder() const { return placeholder_; }
    // The picture a placeholder is drawn as; empty for a plain placeholder and for real pictures.
    const std::filesystem::path& substitute() const { return substitute_; }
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
    double density_ = 1;
    std::filesystem::path substitute_;
    unsigned long long renderTargetId_ = 0;
    std::string loadError_;
};

// A folder of pictures searched after the resource root, and how many pixels its pictures hold per
// design unit.
struct PictureRoot {
    std::filesystem::path dir;
    double density = 1;
};

class TextureCache {
public:
    // Picture paths are relative to `resourceRoot` (an absolute path is used as it is).
    explicit TextureCache(std::filesystem::path resourceRoot = {});
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void setResourceRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& resourceRoot() const { return root_; }
    // Searched after the resource root, in the order added; a density of 0 or less counts as 1.
    void addPictureRoot(PictureRoot root);
    const std::vector<PictureRoot>& pictureRoots() const { return pictureRoots_; }
    // A missing picture whose path starts with `folder` ("ccb/ccbResources/itemicon/") is drawn as
    // the picture `substitute` (a resource path, looked up like any other). The longest matching
    // folder wins; setting a folder again replaces its substitute.
    void setSubstitute(const std::string& folder, const std::string& substitute);

    // Told of the picture file of each texture made (a substitute's too), so that a back-end may
    // decode it before its first drawing. Null for none.
    void setOnPictureFile(std::function<void(const std::filesystem::path&)> fn) { onPictureFile_ = std::move(fn); }

    // The file a resource path names: the first root that holds it, else the path under the
    // resource root (where a file that is missing would be).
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
    struct Located {
        std::filesystem::path file;
        double density = 1;
        bool found = false;
    };
    Located locate(const std::string& path) const;
    TexturePtr load(const std::string& key, Size placeholderSize) const;
    TexturePtr placeholderFor(const std::string& key, Size placeholderSize) const;

    std::filesystem::path root_;
    std::vector<PictureRoot> pictureRoots_;
    std::map<std::string, std::string> substitutes_; // folder -> picture
    std::map<std::string, TexturePtr> textures_;
    std::function<void(const std::filesystem::path&)> onPictureFile_;
};

} // namespace host
