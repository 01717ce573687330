#pragma once
// The tutorial mask: a touch layer over the whole design size that dims the screen except for
// nearly clear holes over chosen controls. A touch that starts in a hole goes through to the
// control beneath; every other touch is taken and goes nowhere.
//
// The holes are drawn as the classic engine's erasing blend left them: the dim (black at half
// alpha) with 220/255 of its alpha cut away.

#include <memory>
#include <vector>

#include "host/engine/layer.h"

namespace app {

// Fills `size` (local coordinates of `world`) with black at `dimAlpha` (0..255) and the parts inside
// the boxes at `holeAlpha`; the newer guide mask draws its clear holes with it too.
void drawDimWithHoles(host::Renderer& renderer, const host::AffineTransform& world, host::Size size,
                      const std::vector<host::Rect>& holes, double dimAlpha, double holeAlpha);

inline constexpr int kTutorialMaskTag = 8;
inline constexpr int kTutorialMaskPriority = -255;

class TutorialMask : public host::Layer {
public:
    static std::shared_ptr<TutorialMask> create(host::Size size, std::vector<host::Rect> holes);
    std::string_view typeName() const override { return "TutorialMask"; }

    const std::vector<host::Rect>& holes() const { return holes_; }
    // Whether a point in the mask's own coordinates lies in a hole.
    bool inHole(host::Vec2 local) const;

    void draw(host::Renderer& renderer, const host::AffineTransform& world, double opacity,
              host::Color3B color) const override;
    std::string describe() const override;

private:
    std::vector<host::Rect> holes_;
};

} // namespace app
