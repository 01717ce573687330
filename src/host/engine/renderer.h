#pragma once
// What a back-end draws with. Coordinates are design units in world space (y up); the back-end maps
// them to the window. The headless back-end records nothing, the SDL one draws.

#include <string>
#include <vector>

#include "host/engine/geometry.h"

namespace host {

enum class BlendMode { Normal, Additive, Multiply, Screen, None };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextStyle {
    std::string font;     // font name or file; the back-end falls back to its CJK font
    double fontSize = 12; // design units
    Color4B color{255, 255, 255, 255};
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = false;
};

// A picture as the back-end sees it: the file it is drawn from (empty for a render target and for a
// placeholder without a substitute), its size in the units of the source rects it is drawn with
// (design units: the file's pixels divided by its density), and a short name for placeholders.
struct TextureRef {
    std::string file;
    Size size;
    bool placeholder = false;
    std::string shortName;
    unsigned long long renderTargetId = 0; // non-zero for render textures
    bool grey = false;                     // draw desaturated (greyed-out pictures)
};

// A corner of a textured mesh: where it lies in the node's content space and the point of the picture
// it shows (in the units of `TextureRef::size`, y down from the picture's top left).
struct MeshVertex {
    Vec2 position;
    Vec2 texCoord;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // A filled rectangle `local` of a node whose content space maps to the world by `world`.
    virtual void fillRect(const AffineTransform& world, const Rect& local, Color4B color) = 0;
    // A part `source` (in the units of `texture.size`, y down from the picture's top left) of a
    // picture drawn into `local`.
    virtual void drawTexture(const AffineTransform& world, const Rect& local, const TextureRef& texture,
                             const Rect& source, Color4B tint, bool flipX, bool flipY, BlendMode blend) = 0;
    virtual void drawText(const AffineTransform& world, const Rect& local, const std::string& utf8,
                          const TextStyle& style) = 0;
    // Triangles (three `indices` each) of a picture warped over `vertices`: radial progress
    // timers, warped grids. Back-ends that only record calls may leave it out.
    virtual void drawMesh(const AffineTransform& /*world*/, const TextureRef& /*texture*/,
                          const std::vector<MeshVertex>& /*vertices*/, const std::vector<int>& /*indices*/,
                          Color4B /*tint*/, BlendMode /*blend*/)
    {}
    // Whether drawMesh draws; grid effects are drawn through it only then.
    virtual bool drawsMeshes() const { return false; }
    // Limits drawing to `local` of the node until the matching popClip.
    virtual void pushClip(const AffineTransform& world, const Rect& local) = 0;
    virtual void popClip() = 0;
    // Drawing into a render texture instead of the screen, until endTarget.
    virtual void beginTarget(unsigned long long id, Size pixelSize, Color4B clear, bool clearFirst) = 0;
    // Like beginTarget, cleared first, for a picture that is only ever shown over `shown` design
    // units of what is drawn now (a grid's): a back-end may keep it at the pixels that showing
    // gives, fewer than `pixelSize`, and scale the drawing into it to match. Texture coordinates of
    // the picture stay in `pixelSize` units.
    virtual void beginShownTarget(unsigned long long id, Size pixelSize, Size /*shown*/, Color4B clear)
    {
        beginTarget(id, pixelSize, clear, true);
    }
    virtual void endTarget() = 0;
};

} // namespace host
