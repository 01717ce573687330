/*
 * Finds picture files, reads their size from the header and keeps one texture per normalised path.
 * addImage() turns the path into a key and, when the map lacks it, goes through load() and
 * locate(); a missing or unreadable file ends in placeholderFor(). Results are cached,
 * placeholders too, so picture roots and substitutes must be set before the first addImage() of
 * the paths they concern, or the entries removed and asked for again.
 */
#include "host/engine/texture.h"

#include <spdlog/spdlog.h>

#include <system_error>
#include <variant>

#include "host/engine/image_header.h"

namespace host {

// The density is a divisor in getContentSize(), so it must stay above zero.
Texture::Texture(std::string key, std::filesystem::path file, Size pixelSize, bool placeholder, std::string shortName,
                 double density)
    : key_(std::move(key)), file_(std::move(file)), pixelSize_(pixelSize), placeholder_(placeholder),
      shortName_(std::move(shortName)), density_(density > 0 ? density : 1)
{}

TexturePtr Texture::createPlaceholder(const std::string& key, Size pixelSize)
{
    return std::make_shared<Texture>(key, std::filesystem::path{}, pixelSize, true,
                                     std::filesystem::path(key).stem().string());
}

// The substitute's path is kept apart from file(), which stays empty, and the size remains the one
// asked for, not the substitute picture's.
TexturePtr Texture::createSubstitute(const std::string& key, Size pixelSize, std::filesystem::path substitute)
{
    auto t = createPlaceholder(key, pixelSize);
    t->substitute_ = std::move(substitute);
    return t;
}

// Has neither key nor file; the target id alone tells the back-end what to draw. It does not enter
// the cache.
TexturePtr Texture::createRenderTarget(unsigned long long targetId, Size pixelSize)
{
    auto t = std::make_shared<Texture>(std::string{}, std::filesystem::path{}, pixelSize, false, std::string{});
    t->renderTargetId_ = targetId;
    return t;
}

TextureRef Texture::ref() const
{
    TextureRef r;
    r.file = placeholder_ ? substitute_.string() : file_.string();
    // In design units: 128 pixels at density 2 give 64.
    r.size = getContentSize();
    r.placeholder = placeholder_;
    r.shortName = shortName_;
    r.renderTargetId = renderTargetId_;
    return r;
}

TextureCache::TextureCache(std::filesystem::path resourceRoot) : root_(std::move(resourceRoot)) {}

// Purely lexical, with no look at the disk: "a/../b//c.png" becomes "b/c.png", but two links to
// one file stay two keys.
std::string TextureCache::keyOf(const std::string& path)
{
    std::string k = std::filesystem::path(path).lexically_normal().generic_string();
    while (k.starts_with("./")) {
        k.erase(0, 2);
    }
    return k;
}

namespace {

// Absolute, so the back-end finds the file whatever its own root is.
std::filesystem::path absoluteOf(const std::filesystem::path& p)
{
    // The error_code form does not throw on a file system error; the path is then given back
    // unchanged.
    std::error_code ec;
    auto a = std::filesystem::absolute(p, ec);
    return ec ? p : a;
}

// A directory, or a path whose status cannot be read, counts as no file.
bool isFile(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

} // namespace

void TextureCache::addPictureRoot(PictureRoot root)
{
    if (root.density <= 0) {
        root.density = 1;
    }
    pictureRoots_.push_back(std::move(root));
}

// The folder is matched as a plain prefix of normalised keys, so it needs '/' separators and no
// leading "./". Without a closing slash, "icon" would match "icons/1.png" too.
void TextureCache::setSubstitute(const std::string& folder, const std::string& substitute)
{
    substitutes_[folder] = substitute;
}

TextureCache::Located TextureCache::locate(const std::string& path) const
{
    const std::filesystem::path p(path);
    // Absolute paths skip every root and have density 1.
    if (p.is_absolute()) {
        return {p, 1, isFile(p)};
    }
    // With no resource root the path is taken relative to the working directory.
    const std::filesystem::path first = root_.empty() ? p : root_ / p;
    if (isFile(first)) {
        return {absoluteOf(first), 1, true};
    }
    for (const auto& r : pictureRoots_) {
        if (const auto f = r.dir / p; isFile(f)) {
            return {absoluteOf(f), r.density, true};
        }
    }
    return {absoluteOf(first), 1, false};
}

std::filesystem::path TextureCache::resolve(const std::string& path) const
{
    return locate(path).file;
}

TexturePtr TextureCache::placeholderFor(const std::string& key, Size placeholderSize) const
{
    const std::string* substitute = nullptr;
    std::size_t longest = 0;
    for (const auto& [folder, picture] : substitutes_) {
        // With "items/" and "items/rare/" set, "items/rare/7.png" takes the second, 11 characters
        // against 6. A picture that is itself the missing key is passed over, so it cannot stand
        // in for itself.
        if (key.starts_with(folder) && (substitute == nullptr || folder.size() > longest) && picture != key) {
            substitute = &picture;
            longest = folder.size();
        }
    }
    // Only the winning folder is tried; if its picture is missing too, the result is a plain
    // placeholder. Using locate() rather than addImage() avoids recursion and gives the substitute
    // no cache entry.
    if (substitute != nullptr) {
        if (const Located s = locate(keyOf(*substitute)); s.found) {
            return Texture::createSubstitute(key, placeholderSize, s.file);
        }
    }
    return Texture::createPlaceholder(key, placeholderSize);
}

TexturePtr TextureCache::load(const std::string& key, Size placeholderSize) const
{
    const Located at = locate(key);
    if (!at.found) {
        spdlog::debug("picture {} is missing; using a placeholder", key);
        return placeholderFor(key, placeholderSize);
    }
    const ImageHeaderResult header = readImageHeaderFile(at.file);
    if (const auto* bad = std::get_if<std::string>(&header)) {
        spdlog::warn("picture {} cannot be read ({}); using a placeholder", key, *bad);
        auto t = placeholderFor(key, placeholderSize);
        // Tells an unreadable file from a missing one, whose loadError() stays empty.
        t->setLoadError(*bad);
        return t;
    }
    // The header's size is used here; the asked placeholder size plays no part for a readable
    // picture.
    const auto& ok = std::get<ImageHeader>(header);
    return std::make_shared<Texture>(key, at.file, ok.pixelSize, false, at.file.stem().string(), at.density);
}

TexturePtr TextureCache::addImage(const std::string& path)
{
    return addImage(path, kPlaceholderTextureSize);
}

TexturePtr TextureCache::addImage(const std::string& path, Size placeholderSize)
{
    if (path.empty()) {
        return nullptr;
    }
    const std::string key = keyOf(path);
    // A hit returns before the size is looked at and does not call onPictureFile_ again.
    if (auto it = textures_.find(key); it != textures_.end()) {
        return it->second;
    }
    // One bad side replaces both, so the default square is used whole.
    if (placeholderSize.width <= 0 || placeholderSize.height <= 0) {
        placeholderSize = kPlaceholderTextureSize;
    }
    TexturePtr t = load(key, placeholderSize);
    // Stored before the callback runs, so a callback asking for the same path gets this texture
    // instead of loading it again.
    textures_.emplace(key, t);
    if (onPictureFile_) {
        // A plain placeholder has no file, so nothing is reported for it.
        if (const auto& file = t->isPlaceholder() ? t->substitute() : t->file(); !file.empty()) {
            onPictureFile_(file);
        }
    }
    return t;
}

TexturePtr TextureCache::textureForKey(const std::string& path) const
{
    auto it = textures_.find(keyOf(path));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& path)
{
    textures_.erase(keyOf(path));
}

// Compares pointers, not keys, so an equal picture held as another texture stays.
void TextureCache::removeTexture(const TexturePtr& texture)
{
    std::erase_if(textures_, [&](const auto& kv) { return kv.second == texture; });
}

std::size_t TextureCache::removeUnusedTextures()
{
    // A count of 1 is the cache's own reference.
    return std::erase_if(textures_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

void TextureCache::removeAllTextures()
{
    textures_.clear();
}

std::optional<long> TextureCache::useCount(const std::string& path) const
{
    auto it = textures_.find(keyOf(path));
    if (it == textures_.end()) {
        return std::nullopt;
    }
    // Read through the iterator because a copied TexturePtr would count as one more holder.
    return it->second.use_count() - 1;
}

// Keys come out sorted, the order of the map.
std::vector<std::string> TextureCache::cachedKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(textures_.size());
    for (const auto& kv : textures_) {
        keys.push_back(kv.first);
    }
    return keys;
}

} // namespace host
