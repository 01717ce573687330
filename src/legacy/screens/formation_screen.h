#pragma once
// `win05a`: the earlier formation screen on `zhenxingScene` (layout "GUIWindow05a"): the six
// positions of the default line-up of the legacy client object's line-up manager, rearranged by
// dragging a card onto another position (each swapped pair sent to the server), and the start
// button's transition "battleblack". Nothing in the game opens it; without the legacy client
// object its paths stop with a trace.

#include <array>
#include <map>

#include "host/engine/geometry.h"
#include "host/engine/node.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace legacy {

inline constexpr std::string_view kEarlierFormationModule = "win05a";
inline constexpr std::string_view kEarlierFormationScene = "zhenxingScene";
inline constexpr std::string_view kEarlierFormationLayout = "GUIWindow05a";
inline constexpr std::string_view kEarlierFormationTransitionLayout = "battleblack";
inline constexpr std::string_view kEarlierFormationStartHandler = "menuhomepageSelector05_01";
inline constexpr std::string_view kEarlierFormationArrayHandler = "menuhomepageSelector05_02";
inline constexpr std::string_view kEarlierFormationBackHandler = "menuhomepageSelector05_06";
inline constexpr std::string_view kEarlierFormationMembers[] = {"positions", "Guide01"};
// Under a position node (tagged 1 to 6): the card node; under it the picture, profession icon,
// level, leader mark, stars (1 to 6) and decoration.
inline constexpr int kCardNodeTag = 1;
inline constexpr int kCardPictureTag = 1;
inline constexpr int kCardLevelTag = 3;
inline constexpr int kCardLeaderTag = 4;
inline constexpr int kCardStarsTag = 5;
inline constexpr int kPositions = 6;

// `cardPosition`: the six positions in design points.
inline constexpr std::array<host::Vec2, kPositions> kCardPosition{
    host::Vec2{222, 372}, {222, 265}, {222, 158}, {90, 372}, {90, 265}, {90, 158}};

// The screen's state for the run: the dragged position (0 for none) and the position each
// position node was last filled for.
struct FormationScreenState {
    int dragged = 0;
    std::map<const host::Node*, int> filledFor;
    host::WeakNodePtr layer;
    std::string arrivedNum; // declared "" and never used
};
FormationScreenState& formationScreenState(app::App& app);

// `win05aInit()`: opens the screen on the built `zhenxingScene`.
void win05aInit(app::App& app);
// The init of `zhenxingScene` for the scene switch.
void zhenxingSceneInit(app::App& app, host::Scene& scene);
// `EnterStage()`: the battle start.
void EnterStage(app::App& app);
void win05aModule(app::App& app);

} // namespace legacy
