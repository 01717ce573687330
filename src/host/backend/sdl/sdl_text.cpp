/*
 * Splits text into lines placed in a rectangle, and turns single lines into textures that are kept
 * for reuse. Placement works from the text metrics alone and touches neither SDL nor a font file.
 * For a texture, a font name is first resolved to a file, the file is opened at a pixel size, and
 * the rendered line is stored under file, size and text. Font files, open fonts and line textures
 * each have their own cache, so a repeated line costs only lookups.
 */
#include "host/backend/sdl/sdl_text.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "host/engine/text_metrics.h"

namespace host {

std::vector<PlacedLine> placeTextLines(const Rect& local, const std::string& text, const TextStyle& style)
{
    std::vector<PlacedLine> out;
    if (style.fontSize <= 0) {
        return out;
    }
    // A width of 0 is what unwrapped text passes, so a negative box width, raised to 0, is handled
    // like no wrapping.
    const std::vector<std::string> lines =
        wrapText(text, style.fontSize, style.wrap ? std::max(local.size.width, 0.0) : 0.0);
    const double lh = lineHeight(style.fontSize);
    const double blockHeight = lh * static_cast<double>(lines.size());
    // y grows upwards, so `top` is the upper edge of the first line and later lines go down from
    // it. Centred in a box from y 0 to 100, three lines of height 20 start at 50 + 30 = 80, and
    // their rects have their bottoms at 60, 40 and 20. A block taller than the box runs over its
    // edges.
    double top = local.maxY();
    if (style.vAlign == VAlign::Center) {
        top = local.midY() + blockHeight / 2;
    } else if (style.vAlign == VAlign::Bottom) {
        top = local.minY() + blockHeight;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double w = textWidth(lines[i], style.fontSize);
        double x = local.minX();
        if (style.hAlign == HAlign::Center) {
            x = local.midX() - w / 2;
        } else if (style.hAlign == HAlign::Right) {
            x = local.maxX() - w;
        }
        const double lineTop = top - lh * static_cast<double>(i);
        out.push_back({lines[i], Rect{x, lineTop - lh, w, lh}});
    }
    return out;
}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::filesystem::path defaultFont,
                           std::filesystem::path resourceRoot)
    : renderer_(renderer), defaultFont_(std::move(defaultFont)), root_(std::move(resourceRoot))
{
    if (TTF_Init() != 0) {
        spdlog::warn("text cannot be drawn: SDL_ttf did not start ({})", TTF_GetError());
        return;
    }
    // Kept apart from `ready_`: once SDL_ttf has started it must be quit, even if the default font
    // does not open.
    ttfStarted_ = true;
    ready_ = font(defaultFont_, 12) != nullptr;
    if (!ready_) {
        spdlog::warn("text cannot be drawn: font {} did not open ({})", defaultFont_.string(), TTF_GetError());
    }
}

SdlTextCache::~SdlTextCache()
{
    // Fonts have to be closed before TTF_Quit, and the members would be destroyed only after this
    // body, so the caches are emptied by hand.
    lines_.clear();
    fonts_.clear();
    if (ttfStarted_) {
        TTF_Quit();
    }
}

TTF_Font* SdlTextCache::font(const std::filesystem::path& file, int pixelSize)
{
    const std::string key = file.string() + "#" + std::to_string(pixelSize);
    if (SdlFontHandle* f = fonts_.find(key)) {
        return f->get();
    }
    SdlFontHandle opened(TTF_OpenFont(file.c_str(), pixelSize));
    if (!opened) {
        return nullptr;
    }
    return fonts_.insert(key, std::move(opened), 1).get();
}

const std::filesystem::path& SdlTextCache::fontFile(const std::string& name)
{
    if (auto it = fontFiles_.find(name); it != fontFiles_.end()) {
        return it->second;
    }
    // Names without a known font extension, and files not found, end up at the default font. The
    // choice is remembered, so a file added later under the same name is not noticed.
    std::filesystem::path chosen = defaultFont_;
    std::string ext = std::filesystem::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") {
        const std::filesystem::path p(name);
        // "ui/a.ttf" is tried as ui/a.ttf under the root, then as fonts/a.ttf, without its folder.
        for (const auto& candidate : {p.is_absolute() ? p : root_ / p, root_ / "fonts" / p.filename()}) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) {
                chosen = candidate;
                break;
            }
        }
    }
    return fontFiles_.emplace(name, chosen).first->second;
}

const LineTexture* SdlTextCache::line(const std::string& fontName, const std::string& text, int pixelSize)
{
    if (!ready_ || text.empty() || pixelSize <= 0) {
        return nullptr;
    }
    // Clamped before the key is built, so all larger sizes share one entry.
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    const std::filesystem::path& file = fontFile(fontName);
    const std::string key = file.string() + "#" + std::to_string(pixelSize) + "#" + text;
    if (LineTexture* hit = lines_.find(key)) {
        return hit->texture ? hit : nullptr;
    }
    TTF_Font* f = font(file, pixelSize);
    if (f == nullptr && file != defaultFont_) {
        f = font(defaultFont_, pixelSize);
    }
    LineTexture made;
    if (f != nullptr) {
        // Rendered in white, so the colour is no part of the key and one texture can be tinted to
        // any colour.
        SdlSurfaceHandle surface(TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (surface) {
            made.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
            made.width = surface->w;
            made.height = surface->h;
        }
    }
    if (!made.texture) {
        // Kept as a miss so a text that cannot be drawn is not retried every frame.
        spdlog::debug("text line of {} bytes could not be drawn: {}", text.size(), SDL_GetError());
        lines_.insert(key, LineTexture{}, 0);
        return nullptr;
    }
    SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made.texture.get(), SDL_ScaleModeLinear);
    // Four bytes a texel: a 200 by 30 line counts as 24000.
    const auto cost = static_cast<std::size_t>(made.width) * static_cast<std::size_t>(made.height) * 4;
    return &lines_.insert(key, std::move(made), cost);
}

} // namespace host
