#pragma once
// Picture files as SDL textures, loaded through SDL2_image on first use and kept in a bounded
// cache; a greyed copy is made and kept on its own when a sprite asks for one. A file that fails
// to load is remembered (and reported once) so it is drawn as a placeholder without retrying.
// A file named ahead (decodeAhead) is decoded on worker threads meanwhile; its first use takes
// that surface instead of decoding it there.

#include <filesystem>
#include <set>
#include <string>

#include "host/backend/sdl/lru_cache.h"
#include "host/backend/sdl/picture_decoder.h"
#include "host/backend/sdl/sdl_handles.h"

namespace host {

struct SdlPicture {
    SdlTextureHandle texture;
    int width = 0;
    int height = 0;
};

class SdlPictureCache {
public:
    static constexpr std::size_t kMaxPictures = 512;
    static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

    SdlPictureCache(SDL_Renderer* renderer, std::filesystem::path resourceRoot);
    SdlPictureCache(const SdlPictureCache&) = delete;
    SdlPictureCache& operator=(const SdlPictureCache&) = delete;

    // The picture in `file` (relative names are under the resource root); null when it cannot be
    // loaded.
    const SdlPicture* picture(const std::string& file, bool grey);
    // Starts decoding `file` for a later picture() unless it is cached or has failed.
    void decodeAhead(const std::string& file);
    std::size_t cachedPictures() const { return pictures_.size(); }
    std::size_t failedFiles() const { return failed_.size(); }
    const PictureDecoder& decoder() const { return decoder_; }

private:
    std::filesystem::path fullPath(const std::string& file) const;
    SDL_Texture* streamingTexture(SDL_Surface& surface);

    SDL_Renderer* renderer_;
    std::filesystem::path root_;
    LruCache<SdlPicture> pictures_{kMaxPictures, kMaxBytes};
    std::set<std::string> failed_;
    bool software_;
    PictureDecoder decoder_; // last: its workers stop before the rest goes
};

bool isSoftwareRenderer(SDL_Renderer* renderer);

// Makes a surface's colours grey in place by their luminance (keeps alpha); the surface must be
// 32-bit ARGB.
void desaturate(SDL_Surface& surface);

} // namespace host
