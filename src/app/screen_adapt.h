#pragma once
// Screen adaptation: every layout is drawn for a 2:3 design size that the view stretches over the
// whole device screen. Along the axis with room to spare each scene is shrunk by `SAS` (about its
// centre) and border pictures fill the two gaps.

#include <optional>
#include <string_view>

#include "host/engine/geometry.h"
#include "host/engine/node.h"

namespace app {

class App;

struct ScreenAdaptTable {
    bool ready = false; // filled at start-up, 0.1 s after the core modules ran
    double TW = 320;
    double TH = 480;
    bool SNB = true;         // the device is exactly 2:3 ("no blank")
    std::optional<bool> SVB; // only without SNB: gaps above and below (true) or at the sides (false)
    double SAS = 1;          // the shrink factor, below 1 without SNB
    std::optional<double> k; // middle-layer remap of the older variant
    std::optional<double> b;
};

// Border tags and z order.
inline constexpr int kBorderZ = 64;
inline constexpr int kBorderLeftTag = 64;
inline constexpr int kBorderRightTag = 63;
inline constexpr int kBorderTopTag = 65;
inline constexpr int kBorderBottomTag = 66;

// The values for a device frame and the view's scale factors (W / 320 and H / 480 in exact fit).
ScreenAdaptTable computeScreenAdapt(host::Size frame, double sx, double sy);
// Computes them from the director's frame size at the 320 x 480 design size into the App's table.
const ScreenAdaptTable& initScreenAdapt(App& app);

// Shrinks the scene along the spare axis and adds the border pictures; nothing for an absent scene,
// before the values exist, or on a 2:3 screen.
void sceneNewReplaceAdpat(App& app, host::Node* scene);

// The holder's members the older variant moves. Any holder may have them and none needs them (no
// shipped layout has one), so they are no screen's declared members.
inline constexpr std::string_view kUpLayer = "UpLayer";
inline constexpr std::string_view kDownLayer = "DownLayer";
inline constexpr std::string_view kMidLayer = "MidLayer";

// The older variant: moves the caller's borders into `root` and, on a taller screen, places the
// holder's "UpLayer" and "DownLayer" members at the screen's ends (remapping "MidLayer" children
// when `remap` is set).
void sceneReplaceAdapt(App& app, const host::NodePtr& side1, const host::NodePtr& side2, const host::NodePtr& end1,
                       const host::NodePtr& end2, host::Node& root, host::Node* holder, bool remap);

// The node's bounding box in the coordinates of `root`, an ancestor of it (or of the topmost
// ancestor when `root` is not one).
host::Rect getScreenBox(App& app, const host::Node& node, host::Node& root);

// The correction factors list views take: `SAS` along the shrunk axis, 1 along the other.
host::Vec2 listViewFactors(const ScreenAdaptTable& t);
// Design point on a shrunk scene and back (the forward rule and its inverse).
host::Vec2 adaptPoint(const ScreenAdaptTable& t, host::Vec2 design);
host::Vec2 unadaptPoint(const ScreenAdaptTable& t, host::Vec2 drawn);

} // namespace app
