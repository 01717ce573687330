#pragma once
// The guide mask (`NewYindaoMask`): one layer over a scene (tag 88, z-order 100) that darkens the
// screen but for clear rectangles, points a hand at each hole, may carry a talk bubble, and sees
// every touch first (priority -512). A touch that begins inside a hole (edges included) goes on to
// the widget below; every other touch is swallowed. Either way the step's tap action runs first.
// The older tutorial mask of app/tutorial_mask.h (tag 8) is a separate layer; both draw through
// the same dimming routine.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/engine/layer.h"
#include "host/engine/layout.h"
#include "host/engine/node.h"

namespace app {
class App;
struct ScreenAdaptTable;
} // namespace app

namespace tutorial {

inline constexpr int kGuideMaskTag = 88;
inline constexpr int kGuideMaskZ = 100;
inline constexpr int kGuideMaskPriority = -512;
inline constexpr int kDarkLayerTag = 100;
inline constexpr int kHandZ = 102;
inline constexpr int kBubbleZ = 600;
inline constexpr double kMaskFadeSeconds = 0.5;
// Black at 0.4 alpha.
inline constexpr double kMaskDimAlpha = 0.4 * 255;

inline constexpr const char* kHandLayout = "Click_guider";
inline constexpr const char* kTalkLayout = "Talkline_common";
inline constexpr const char* kTalkEntrance = "in1";
inline constexpr const char* kTalkIdle = "delay1";

// The dark layer: a 640 x 960 sheet shown at (160, 240) with scale 0.5, dark but for the clear
// rectangles, which it holds at twice their design size.
class GuideDarkLayer : public host::Node {
public:
    static std::shared_ptr<GuideDarkLayer> create(std::vector<host::Rect> designRects, bool transparent);
    std::string_view typeName() const override { return "GuideDarkLayer"; }
    bool transparent() const { return transparent_; }
    const std::vector<host::Rect>& clearRects() const { return clear_; } // in sheet points
    // The alpha (0..255) the sheet shows at a point of its own, before the fade.
    double alphaAt(host::Vec2 sheetPoint) const;
    void draw(host::Renderer& renderer, const host::AffineTransform& world, double opacity,
              host::Color3B color) const override;

private:
    std::vector<host::Rect> clear_;
    bool transparent_ = false;
};

struct MaskOptions {
    bool skewX = false;       // rectangles erased by a colour layer, without hands
    bool noFade = false;      // shown at full strength at once
    bool transparent = false; // darkens nothing but still takes touches
    double tempAdjNum = 1;    // 2 on the battle scene: the hand's offset factor
    std::optional<double> handScale;
    // Nodes of the scene's layout to lift above the mask, with the scales they get.
    std::vector<std::string> lift;
    double liftScaleX = 1;
    double liftScaleY = 1;
};

// Converts a touch to design points as the mask tests it: on a screen that is not 2:3 the axis
// that was shrunk is stretched back about the centre.
host::Vec2 maskDesignPoint(const app::ScreenAdaptTable& adapt, host::Vec2 touch);

class GuideMask : public host::Layer {
public:
    // Runs for each touch begin with the design point; answers true to leave the touch unclaimed
    // at once (battle hints).
    using TapAction = std::function<bool(host::Vec2 design)>;

    static std::shared_ptr<GuideMask> create(std::vector<host::Rect> holes, std::vector<host::Rect> clears,
                                             std::function<host::Vec2(host::Vec2)> toDesign);
    std::string_view typeName() const override { return "GuideMask"; }

    const std::vector<host::Rect>& holes() const { return holes_; }
    const std::vector<host::Rect>& clears() const { return clears_; }
    // Edges included.
    bool inHole(host::Vec2 design) const;
    void setTapAction(TapAction action) { tapAction_ = std::move(action); }
    // Takes the mask off its scene. While the mask's own tap action runs, it only gives up its tag
    // and hides, so that it can still swallow the touch that replaced it; it goes when that touch
    // ends.
    void retire();

    std::string describe() const override;

private:
    bool onTouch(TouchEvent e, const host::Touch& t);

    std::vector<host::Rect> holes_;
    std::vector<host::Rect> clears_;
    std::function<host::Vec2(host::Vec2)> toDesign_;
    TapAction tapAction_;
    bool inTouchBegan_ = false;
    bool retired_ = false;
};

// A node lifted above the mask, and where it came from.
struct LiftedNode {
    host::NodePtr node;
    host::WeakNodePtr parent;
    host::Vec2 position;
};

// `NewYindaoMask`: replaces the scene's mask with a new one over it. The hands use the layout
// "Click_guider"; a missing layout only loses the hand (reported).
std::shared_ptr<GuideMask> NewYindaoMask(app::App& app, host::Node& scene, const std::vector<host::Rect>& holes,
                                         const std::vector<host::Rect>& clears, const MaskOptions& options);

// Takes the scene's guide mask off (see GuideMask::retire); nothing without one.
void removeGuideMask(host::Node& scene);

// The scene's guide mask, or null.
std::shared_ptr<GuideMask> guideMaskOf(const host::Node& scene);

// Whether the running scene carries a guide mask (screens change their behaviour under one).
bool guideMaskShown(app::App& app);

// The talk bubble `showGuideTalk` built: its layout instance (the label gets its text when the
// entrance has ended).
struct GuideTalk {
    host::NodePtr root;
    std::shared_ptr<host::LayoutAnimationManager> animation;
};

// `showGuideTalk`: adds the bubble "Talkline_common" to the mask (z-order 600) with the speaker's
// pictures and name; runs "in1" and, when it ends, `entranceEnded` (which decides between the
// freeze and "delay1") and then puts `text` on the label. Nothing when the layout is missing.
std::optional<GuideTalk> showGuideTalk(app::App& app, GuideMask& mask, const std::string& text, int speaker,
                                       std::function<void(GuideTalk&)> entranceEnded);
// `setTalkSpeaker`: the bubble's two pictures and the speaker's name from the speaker table.
void setTalkSpeaker(app::App& app, host::Node& bubble, int speaker);
// The bubble's text label (child 1 / child 1 / child 4), or null.
host::NodePtr talkTextLabel(const host::Node& bubble);

// The record of the nodes the last lifting mask lifted.
struct LiftRecords {
    std::map<std::string, LiftedNode> byName;
};

} // namespace tutorial
