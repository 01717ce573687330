#pragma once
// The engine's drawing interface over an SDL_Renderer: a window's, or a software renderer over a
// surface (screenshots with no display). Every shape goes through SDL_RenderGeometry so rotated and
// skewed nodes draw as they are; clipping uses the screen-aligned box of the clipped node. On the
// software renderer, which fills triangles pixel by pixel, upright quads are copied where that gives
// the same pixels, and large pictures and meshes it cannot copy are filled by our own loop
// (mesh_fill.h).
//
// Design units map to output pixels through the director's design-to-frame mapping and the frame
// fitted into the output (FrameView). Render textures get their own target texture each, drawn
// upright, y up from their bottom left like the screen.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/backend/sdl/frame_view.h"
#include "host/backend/sdl/lru_cache.h"
#include "host/backend/sdl/mesh_fill.h"
#include "host/backend/sdl/sdl_handles.h"
#include "host/backend/sdl/sdl_pictures.h"
#include "host/backend/sdl/sdl_text.h"
#include "host/engine/renderer.h"

namespace host {

struct SdlRendererConfig {
    std::filesystem::path resourceRoot; // where relative picture and font names are looked up
    std::filesystem::path font = kDefaultCjkFont;
};

class SdlRenderer final : public Renderer {
public:
    static constexpr std::size_t kMaxTargets = 32;
    static constexpr int kMaxTargetSide = 4096;

    // `renderer` must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer, SdlRendererConfig config = {});
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Starts a frame on the output: clears it to `clear` and maps design units by `designToFrame`
    // into the frame (`frameSize` pixels) fitted to the output. Drawing outside the frame is clipped.
    void beginFrame(Size frameSize, const AffineTransform& designToFrame, Color4B clear = {0, 0, 0, 255});
    // Closes targets left open and lifts the clip.
    void endFrame();
    const FrameView& frameView() const { return frame_; }
    // Design units (world) to output pixels of the target drawn now.
    const AffineTransform& worldToOutput() const { return view_; }

    void fillRect(const AffineTransform& world, const Rect& local, Color4B color) override;
    void drawTexture(const AffineTransform& world, const Rect& local, const TextureRef& texture, const Rect& source,
                     Color4B tint, bool flipX, bool flipY, BlendMode blend) override;
    void drawMesh(const AffineTransform& world, const TextureRef& texture, const std::vector<MeshVertex>& vertices,
                  const std::vector<int>& indices, Color4B tint, BlendMode blend) override;
    bool drawsMeshes() const override { return true; }
    void drawText(const AffineTransform& world, const Rect& local, const std::string& utf8,
                  const TextStyle& style) override;
    void pushClip(const AffineTransform& world, const Rect& local) override;
    void popClip() override;
    void beginTarget(unsigned long long id, Size pixelSize, Color4B clear, bool clearFirst) override;
    void beginShownTarget(unsigned long long id, Size pixelSize, Size shown, Color4B clear) override;
    void endTarget() override;

    SDL_Renderer* sdl() const { return renderer_; }
    bool textReady() const { return text_.ready(); }
    std::size_t cachedPictures() const { return pictures_.cachedPictures(); }
    SdlPictureCache& pictures() { return pictures_; }
    std::size_t cachedTextLines() const { return text_.cachedLines(); }
    std::size_t cachedTargets() const { return targets_.size(); }

private:
    struct Uv {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1; // v0 is the top of the picture
    };
    struct RenderTarget {
        SdlTextureHandle texture;
        int width = 0; // the units it is drawn in and shown by
        int height = 0;
        int texelsWide = 0; // the texture's own, at most those
        int texelsHigh = 0;
    };
    struct SavedTarget {
        SDL_Texture* target = nullptr;
        AffineTransform view;
        std::vector<SDL_Rect> clips;
        unsigned long long id = 0;
        bool discard = false;
    };

    struct Resolved {
        SDL_Texture* texture = nullptr;
        double width = 0, height = 0; // the units source rects are given in
        bool skip = false;            // a render target that cannot be shown now
    };
    Resolved resolve(const TextureRef& texture);
    void setBlend(SDL_Texture* texture, BlendMode blend);
    // Triangles of `v`, cut smaller on the software renderer where it needs it.
    void triangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& v, const std::vector<int>& indices);
    void quad(const AffineTransform& toOutput, const Rect& local, SDL_Texture* texture, Uv uv, Color4B color,
              BlendMode blend);
    // Plans the copies that draw the quad between the corners `low` (its local minimum) and `high`
    // as the triangle fill would, into copies_; false where only triangles draw it so.
    bool planCopy(const SDL_Vertex& low, const SDL_Vertex& high, SDL_Texture* texture);
    void drawCopies(SDL_Texture* texture, Color4B color);
    // Fills triangles of a render target or a streaming picture by our own loop into
    // meshTexture_, then blends that once; false where it cannot (SDL's fill then draws them).
    bool fillMeshOwn(SDL_Texture* picture, const std::vector<SDL_Vertex>& v, const std::vector<int>& indices,
                     Color4B tint, BlendMode blend);
    bool blendOwnFill(const MeshPicture& source, const std::vector<SDL_Vertex>& v, const std::vector<int>& indices,
                      const SDL_Rect& box, Color4B tint, BlendMode blend);
    // How many pieces per side a textured quad is cut into on the software renderer.
    int softwareQuadPieces(const SDL_Vertex (&v)[4], SDL_Texture* texture) const;
    void placeholder(const AffineTransform& toOutput, const Rect& local, const TextureRef& texture, const Rect& source,
                     Color4B tint, bool flipX, bool flipY);
    void textLines(const AffineTransform& toOutput, const Rect& local, const std::string& utf8, const TextStyle& style);
    bool drawsNothing() const;
    void applyClip();
    // Opens target `id` of `pixelSize` units, kept at `kept` texels (at most as many).
    void openTarget(unsigned long long id, Size pixelSize, Size kept, Color4B clear, bool clearFirst);
    void closeTargets();

    SDL_Renderer* renderer_;
    SdlPictureCache pictures_;
    SdlTextCache text_;
    LruCache<RenderTarget> targets_;
    FrameView frame_;
    AffineTransform view_;
    std::vector<SDL_Rect> clips_;
    std::vector<SavedTarget> savedTargets_;
    // Kept from quad to quad so that a frame allocates nothing for them.
    std::vector<SDL_Vertex> grid_;
    std::vector<int> gridIndices_;
    std::vector<std::pair<SDL_Rect, SDL_Rect>> copies_; // source, target (no source: a fill)
    std::vector<std::uint32_t> meshPicture_;
    SdlTextureHandle meshTexture_;
    int meshTextureWidth_ = 0;
    int meshTextureHeight_ = 0;
    unsigned long long activeTarget_ = 0;
    bool discard_ = false; // drawing into a target that could not be made
    bool software_ = false;
    SDL_BlendMode screenBlend_;
};

} // namespace host
