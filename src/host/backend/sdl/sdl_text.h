#pragma once
// Text for the SDL renderer: where each line of a text goes inside its box (by the shared text
// metric, so the window agrees with headless layouts), and the glyph textures, drawn by SDL2_ttf in
// white (the renderer tints them) and kept in a bounded cache by font, pixel size and text.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/backend/sdl/lru_cache.h"
#include "host/backend/sdl/sdl_handles.h"
#include "host/engine/renderer.h"

namespace host {

inline constexpr const char* kDefaultCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// One line of a text and its box (local units, y up), as wide as the metric says.
struct PlacedLine {
    std::string text;
    Rect box;
};

// Lays `text` out in `local`: lines from its line breaks (and wrapped to the box when style.wrap),
// each 1.2 em high, aligned by the style's alignments.
std::vector<PlacedLine> placeTextLines(const Rect& local, const std::string& text, const TextStyle& style);

struct LineTexture {
    SdlTextureHandle texture;
    int width = 0;
    int height = 0;
};

class SdlTextCache {
public:
    static constexpr std::size_t kMaxLines = 1024;
    static constexpr std::size_t kMaxBytes = std::size_t{48} << 20;
    static constexpr std::size_t kMaxFonts = 16;
    static constexpr int kMaxPixelSize = 256;

    SdlTextCache(SDL_Renderer* renderer, std::filesystem::path defaultFont, std::filesystem::path resourceRoot);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // Whether the default font opened; without it no text is drawn.
    bool ready() const { return ready_; }
    // One line drawn white at `pixelSize` pixels per em, in the font `fontName` names (a font file
    // under the resource root) or the default font. Null for an empty line or when it cannot be drawn.
    const LineTexture* line(const std::string& fontName, const std::string& text, int pixelSize);
    std::size_t cachedLines() const { return lines_.size(); }

private:
    TTF_Font* font(const std::filesystem::path& file, int pixelSize);
    const std::filesystem::path& fontFile(const std::string& name);

    SDL_Renderer* renderer_;
    std::filesystem::path defaultFont_;
    std::filesystem::path root_;
    bool ttfStarted_ = false;
    bool ready_ = false;
    std::map<std::string, std::filesystem::path> fontFiles_;
    LruCache<SdlFontHandle> fonts_{kMaxFonts, kMaxFonts};
    LruCache<LineTexture> lines_{kMaxLines, kMaxBytes};
};

} // namespace host
