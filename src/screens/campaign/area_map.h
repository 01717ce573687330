#pragma once
// The map areas of the campaign (`AddMapToScene`): four areas of chapters, each a layout "Map3"
// and the area letter, with a chapter overlay (name and progress labels, chapter buttons, star
// chests), the scenery (landmarks, five background pieces, the path line) and the area arrows.
// The landmarks stand in a holder raised 550 layout units (275 points at the layer's half scale):
// the map's scroll of -(landmark y) / 2 then brings the newest chapter up to 275 points, and a new
// player's first chapter stands there unscrolled, under the tutorial's hole.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "host/engine/node.h"

namespace app {

class App;

inline constexpr int kAreaCount = 4;
// The first chapter of each area, and the bound after area 4.
inline constexpr std::array<int, kAreaCount + 1> kFirstChapters{1, 8, 13, 19, 24};
inline constexpr int kMapHolderTag = 2;
inline constexpr int kAreaLayerTag = 0;
inline constexpr int kBackgroundPieces = 5;

// Chapters of an area: first and last (1..7, 8..12, 13..18, 19..23); nothing outside 1 to 4.
std::optional<std::pair<int, int>> chaptersOfArea(int area);
// The area of a chapter, 1 to 4; nothing outside 1 to 23.
std::optional<int> areaOfChapter(long long chapter);
// "Map3a" to "Map3d"; area 5 takes "d".
std::string areaLayoutName(int area);

// Members of an area layout, by role; the numbered ones by the chapter's place in the area (1..7).
inline constexpr std::string_view kChapterOverlay = "chapterOverlay";
inline constexpr std::string_view kChapterMenu = "chapterMenu";
inline constexpr std::string_view kNextArea = "nextArea";
inline constexpr std::string_view kPreviousArea = "previousArea";
inline constexpr std::string_view kPathHolder = "pathHolder";
inline constexpr std::string_view kAreaTitleHolder = "titleHolder";
std::string chapterNameMember(int place);
std::string chapterProgressMember(int place);
std::string chapterButtonMember(int place);
std::string landmarkMember(int place);
std::string chestGroupMember(int place);
std::string chestMember(int place);
std::string chestGlowMember(int place);
std::string backgroundMember(int piece);

// `AddMapToScene`: builds area `area` (once; a held map is moved instead) under the map holder of
// `layer`, or of the running scene's root layer. Sets `mapIndex`. Null when it could not build.
host::NodePtr AddMapToScene(App& app, int area, host::Node* layer);
// Releases the held area layer (removed from its parent, `mapccb` cleared).
void releaseAreaMap(App& app);
// The summed content height of the area layer's five background pieces.
double areaMapHeight(App& app, const host::Node& areaLayer);

} // namespace app
