#pragma once
// The tutorial's script as data (res/guides/guide_catalogue.json): every guide with its steps,
// what each step shows and what a tap on its mask does. The engine (fresh_guider.h) looks a step
// up by guide and step name and carries it out; nothing about a particular step lives in code.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/engine/geometry.h"
#include "host/util/result.h"

namespace tutorial {

// A hole placed from a list row another screen built: the anchor named plus an offset.
struct AnchoredHole {
    std::string anchor; // "buzhenYDPos", "shengjiYDPos"
    host::Vec2 offset;
    host::Size size;
};
using HoleSpec = std::variant<host::Rect, AnchoredHole>;

// A talk bubble: text `text` of section freshGuider, said by speaker `speaker` (1 to 5).
struct BubbleSpec {
    int text = 0;
    int speaker = 1;
    bool atOnce = false; // no fade-in of the dark layer
};

// A label of a battle hint: a text of section freshGuider, or one part of a text in parts.
struct HintLabel {
    int text = 0;
    std::optional<int> part; // 1-based
};
struct HintSpec {
    std::string layout;
    host::Vec2 pos;
    std::vector<HintLabel> labels; // labels 1, 2, ... of the layout's child 1 / child 1
};

// The node a hole falls on: a member or a button (by its handler name) of `layout`, the screen's
// own layout when absent, or a child reached by tags from the layout's root.
struct WidgetRef {
    std::optional<std::string> layout;
    std::optional<std::string> member;
    std::optional<std::string> handler;
    std::vector<int> tags;
};

// One move of a tap action, in the order the step lists them.
enum class TapMove {
    Record,            // the step's flag is written
    Remove,            // the mask goes
    LevelFlagOff,      // the level-guide flag is set to 0
    Resume,            // the battle's physics layer and the time scale run again, the mask goes
    PassThrough,       // the touch goes on to the battle; the mask stays
    ContinueTurn,      // doAutoCombat(7)
    MissionBoard,      // the battle's mission board 1 with text 6 of section combat
    PlaceFirstWalls,   // the first battle's two tutorial walls
    RemoveGuidedWalls, // the guided battles' walls go
    EndFirstBattle,    // the first battle ends and the nickname screen opens
    Next,              // the step `text` of the same guide is shown
    FirstState,        // isFirstYinDao := `number`
    YindaoState,       // isYindao := `number`
};
struct TapAction {
    TapMove move;
    std::string text; // Next
    int number = 0;   // FirstState, YindaoState
};

struct GuideStepSpec {
    std::string name;
    std::optional<std::string> screen; // the scene key it is shown on
    std::optional<HoleSpec> hole;
    std::optional<BubbleSpec> bubble;
    std::optional<HintSpec> hint;
    bool blocker = false;            // raises the blocker itself before its hole
    std::optional<double> handScale; // the hand's child 1 scale; the layout's own when absent
    std::optional<WidgetRef> widget;
    std::vector<TapAction> tap;

    bool showsNothing() const { return !hole && !bubble && !hint; }
    bool has(TapMove move) const;
};

struct GuideSpec {
    std::string name;
    bool battle = false;      // a battle guide: bubbles freeze the battle
    bool transparent = false; // its masks darken nothing
    std::optional<int> level; // a level guide's level
    std::map<std::string, GuideStepSpec, std::less<>> steps;
};

class GuideCatalogue {
public:
    static host::Result<GuideCatalogue> fromJson(const nlohmann::json& json, std::string_view sourceName);
    static host::Result<GuideCatalogue> loadFile(const std::filesystem::path& file);

    const GuideSpec* guide(std::string_view name) const;
    const GuideStepSpec* step(std::string_view guide, std::string_view step) const;
    const std::map<std::string, GuideSpec, std::less<>>& guides() const { return guides_; }

private:
    std::map<std::string, GuideSpec, std::less<>> guides_;
};

} // namespace tutorial
