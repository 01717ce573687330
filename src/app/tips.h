#pragma once
// Floating tips, the two-button message pop-up of the older screens, the tutorial mask and the
// text ticker.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"

namespace app {

class App;
class TutorialMask;

inline constexpr double kTipSeconds = 0.8;
inline constexpr int kTipZOrder = 999;

// Shows `text` as a tip on `parent` (the running scene when null) at `position` (the parent's
// centre when absent): it rises 20 over `seconds`, fades out in half that and is removed. Gives the
// tip's root layer; nothing when the text is absent or there is nowhere to show it.
host::NodePtr showTips(App& app, host::Node* parent, const std::optional<std::string>& text,
                       double seconds = kTipSeconds, std::optional<host::Vec2> position = std::nullopt);
// Writes the text to the debug output and shows it on the running scene for 10 s.
host::NodePtr showTips2(App& app, const std::string& text);

// Both buttons of the pop-up call this with their tag (1 or 2) and themselves.
using PopupHandler = std::function<void(int tag, host::MenuItem& sender)>;
// The message pop-up "Popup_001" on `parent`; without a handler the buttons close it. With
// `swallow` the pop-up takes every touch at -128. Gives its root layer.
host::NodePtr PopupTips(App& app, host::Node& parent, const std::string& text, PopupHandler handler = {},
                        bool swallow = false);

// A tutorial-mask target: a member name of the scene's root layer, or a box in its coordinates.
using MaskTarget = std::variant<std::string, host::Rect>;
// Covers the scene with the tutorial mask (tag 8) with a hole over each target; nothing (and no
// mask) when a target cannot be resolved.
std::shared_ptr<TutorialMask> yindaoMask(App& app, host::Scene& scene, const std::vector<MaskTarget>& targets);

// A ticker in a scroll view whose container holds a label (tag 1) and an icon (tag 2). Gives the
// timer, which the caller removes.
std::optional<host::TimerId> setbuttomscrollview(App& app, host::Node& scrollView, const std::string& text,
                                                 double interval);

} // namespace app
