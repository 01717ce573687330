/*
 * Turns picture files into textures on first use and keeps them in a bounded cache. picture()
 * looks there first, then takes the surface decodeAhead() had prepared or decodes on the spot,
 * greys it if asked and makes the texture itself. Only decoding is handed to decoder_; names that
 * fail go into failed_, which both entry points check.
 */
#include "host/backend/sdl/sdl_pictures.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <optional>

namespace host {

SdlPictureCache::SdlPictureCache(SDL_Renderer* renderer, std::filesystem::path resourceRoot)
    : renderer_(renderer), root_(std::move(resourceRoot)), software_(isSoftwareRenderer(renderer))
{
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

SDL_Texture* SdlPictureCache::streamingTexture(SDL_Surface& surface)
{
    // The software renderer's streaming textures are its surfaces, blitted alike; their pixels can
    // be read in place (our own fill of large pictures reads them).
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface.w, surface.h);
    // SDL_UpdateTexture copies raw bytes without converting, so the surface must already be
    // ARGB8888. On failure the half-made texture is destroyed before falling back to a static one.
    if (t == nullptr || SDL_UpdateTexture(t, nullptr, surface.pixels, surface.pitch) != 0) {
        if (t != nullptr) {
            SDL_DestroyTexture(t);
        }
        return SDL_CreateTextureFromSurface(renderer_, &surface);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

std::filesystem::path SdlPictureCache::fullPath(const std::string& file) const
{
    const std::filesystem::path p(file);
    return p.is_absolute() || root_.empty() ? p : root_ / p;
}

void SdlPictureCache::decodeAhead(const std::string& file)
{
    // Only the colour entry is looked up, so a file cached just as its grey copy is still decoded.
    if (file.empty() || failed_.contains(file) || pictures_.contains(file)) {
        return;
    }
    decoder_.request(file, fullPath(file));
}

const SdlPicture* SdlPictureCache::picture(const std::string& file, bool grey)
{
    if (file.empty() || failed_.contains(file)) {
        return nullptr;
    }
    // Colour and grey are separate entries, "a.png" and "a.png#grey", each with its own cost.
    const std::string key = grey ? file + "#grey" : file;
    if (const SdlPicture* hit = pictures_.find(key)) {
        return hit;
    }
    std::optional<DecodedPicture> ahead = decoder_.take(file);
    DecodedPicture decoded = ahead ? std::move(*ahead) : decodePicture(fullPath(file));
    SdlSurfaceHandle surface = std::move(decoded.surface);
    if (!surface) {
        spdlog::warn("picture {} {}; drawing a placeholder", fullPath(file).string(), decoded.error);
    }
    SdlPicture made;
    if (surface) {
        if (grey) {
            desaturate(*surface);
        }
        made.texture.reset(software_ ? streamingTexture(*surface)
                                     : SDL_CreateTextureFromSurface(renderer_, surface.get()));
        made.width = surface->w;
        made.height = surface->h;
        if (!made.texture) {
            spdlog::warn("picture {} cannot be made a texture ({}); drawing a placeholder", file, SDL_GetError());
        }
    }
    if (!made.texture) {
        // The plain name is stored, so a failure of either variant blocks both.
        failed_.insert(file);
        return nullptr;
    }
    SDL_SetTextureScaleMode(made.texture.get(), SDL_ScaleModeLinear);
    // Four bytes a pixel: 640 x 960 costs 2,457,600, so about 109 such pictures reach kMaxBytes,
    // well before kMaxPictures.
    const auto cost = static_cast<std::size_t>(made.width) * static_cast<std::size_t>(made.height) * 4;
    // The cache owns the picture; the pointer holds only while its entry stays cached.
    return &pictures_.insert(key, std::move(made), cost);
}

bool isSoftwareRenderer(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    return renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void desaturate(SDL_Surface& surface)
{
    // Any other format, or a failed lock, leaves the colours as they are.
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_LockSurface(&surface) != 0) {
        return;
    }
    for (int y = 0; y < surface.h; ++y) {
        // The pitch is in bytes and may include padding, so rows are stepped on a byte pointer.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // The weights add up to 256, so the shift keeps white at 255; pure red gives 255 * 77
            // >> 8 = 76.
            const std::uint32_t l = (r * 77 + g * 150 + b * 29) >> 8;
            row[x] = (p & 0xff000000u) | (l << 16) | (l << 8) | l;
        }
    }
    SDL_UnlockSurface(&surface);
}

} // namespace host
