/*
 * Gives the unique_ptr aliases one stateless deleter, whose overloads pick the matching SDL, TTF
 * or Mix release call from the pointer's type.
 */
#pragma once
// Owning handles for SDL objects, so every early return frees what it made.

#include <memory>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

namespace host {

// unique_ptr calls this only for a non-null pointer, so no overload checks. A handle must be
// destroyed before what it depends on closes: textures before their renderer, chunks and music
// before the mixer.
struct SdlDeleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
    void operator()(Mix_Chunk* p) const { Mix_FreeChunk(p); }
    void operator()(Mix_Music* p) const { Mix_FreeMusic(p); }
};

using SdlWindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using SdlRendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using SdlTextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SdlSurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter>;
using SdlFontHandle = std::unique_ptr<TTF_Font, SdlDeleter>;
using SdlChunkHandle = std::unique_ptr<Mix_Chunk, SdlDeleter>;
using SdlMusicHandle = std::unique_ptr<Mix_Music, SdlDeleter>;

} // namespace host
