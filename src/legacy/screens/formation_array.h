#pragma once
// `win05b` and `win05c`: the formation-array screens of the first design. `win05b` builds and
// shows the upgrade screen (`zhenfajinjieSence`, layout "GUIWindow05b"): a carousel of the eight
// attributes whose centred card is the one to level up or advance; `win05c` pushes the skill list
// (`zhenfaListence`, layout "GUIWindow05c") of the skills the attribute levels have unlocked.
// Each module builds its screen when it runs, once a run. Both read the legacy client object's
// formation-array manager, which the game never creates: without it the module stops with a trace.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/geometry.h"
#include "host/engine/node.h"

namespace app {
class App;
}

namespace legacy {

inline constexpr std::string_view kFormationUpgradeModule = "win05b";
inline constexpr std::string_view kFormationSkillsModule = "win05c";
inline constexpr std::string_view kFormationUpgradeScene = "zhenfajinjieSence";
inline constexpr std::string_view kFormationSkillsScene = "zhenfaListence";
inline constexpr std::string_view kFormationUpgradeLayout = "GUIWindow05b";
inline constexpr std::string_view kFormationCellLayout = "Cell05a";
inline constexpr std::string_view kFormationSkillsLayout = "GUIWindow05c";
inline constexpr std::string_view kFormationSkillRowLayout = "Cell05b";
inline constexpr std::string_view kAttributeLevelUpHandler = "menuhomepageSelector05_04";
inline constexpr std::string_view kAttributeAdvanceHandler = "menuhomepageSelector05_05";
inline constexpr std::string_view kFormationSkillsHandler = "menuhomepageSelector05_06";
// The back controls the two screens get (the first design gave them none).
inline constexpr std::string_view kUpgradeBackHandler = "win05bBack";
inline constexpr std::string_view kSkillsBackHandler = "win05cBack";
inline constexpr std::string_view kFormationUpgradeMembers[] = {"carousel", "summary1",      "summary2",     "summary3",
                                                                "summary4", "summary5",      "summary6",     "summary7",
                                                                "summary8", "levelUpButton", "advanceButton"};
inline constexpr std::string_view kFormationCellMembers[] = {"nameLabel", "levelLabel"};
inline constexpr std::string_view kFormationSkillsMembers[] = {"listLayer"};
inline constexpr std::string_view kFormationSkillRowMembers[] = {"icon", "nameLabel", "levelLabel", "noteLabel"};
inline constexpr std::array<std::string_view, 8> kAttributeNames{"攻击", "防御", "命中", "闪避",
                                                                 "暴击", "韧性", "格挡", "破甲"};

// The carousel's scale for a cell whose root is at x: 1 at the centre (x 160), 0.75 from 130
// points away.
double carouselScale(double x);
// The cell (from 1) whose x is nearest 160; the first on a tie; 0 for none.
std::size_t nearestToCentre(const std::vector<double>& xs);
// A skill note broken after its first "，" (kept as it is without one).
std::string skillNoteText(const std::string& note);

// The upgrade screen's state for the run.
struct FormationUpgradeState {
    std::vector<host::WeakNodePtr> cells; // index order
    int current = 2;
    host::WeakNodePtr layer;
    host::Vec2 touchFrom;
};
FormationUpgradeState& formationUpgradeState(app::App& app);

// A skill of the list, from its `Skill` row.
struct FormationSkill {
    std::int64_t id = 0;
    std::string name;
    std::string icon;
    std::string note;
};
// The `Skill` rows of every `ZhenFaSkill` row whose eight ids the record reaches, by skill id.
std::vector<FormationSkill> unlockedSkills(app::App& app, const std::array<std::int64_t, 8>& record);

// Carousel touch: a move shifts every cell by dx; the end snaps the nearest cell to the centre.
void dragCarousel(app::App& app, double dx);
void snapCarousel(app::App& app);

void win05bModule(app::App& app);
void win05cModule(app::App& app);

} // namespace legacy
