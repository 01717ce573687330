#pragma once
// `win07i`: the skill-item upgrade screen, built from our layout "GUIWindow07i", kept under
// `shengtongsence` and pushed over the running scene; nothing in the game calls `win07i_init`. It
// raises a skill item's level by feeding it other items chosen in a grid of four a row (cell
// layout "Cell07h"), through the item manager's skill-item operations of the legacy client object.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {
class App;
}
namespace data {
class Repository;
}

namespace legacy {

inline constexpr std::string_view kSkillItemModule = "win07i";
inline constexpr std::string_view kSkillItemSceneKey = "shengtongsence";
inline constexpr std::string_view kSkillItemLayout = "GUIWindow07i";
inline constexpr std::string_view kSkillItemCell = "Cell07h";
inline constexpr int kSkillItemSlots = 4;
inline constexpr std::string_view kSkillItemMembers[] = {
    "imgIcon", "imgQuality", "lblName", "lblLevel", "lblExp", "imgExpBar", "lblBonus", "lblNextBonus", "candidateList"};
inline constexpr std::string_view kSkillItemHandlers[] = {"menuhomepageSelector07_41"};
inline constexpr std::string_view kSkillItemCellMembers[] = {
    "btnSlot1",    "btnSlot2",    "btnSlot3",  "btnSlot4",  "imgIcon1",  "imgIcon2",    "imgIcon3",
    "imgIcon4",    "lblLevel1",   "lblLevel2", "lblLevel3", "lblLevel4", "imgQuality1", "imgQuality2",
    "imgQuality3", "imgQuality4", "imgTick1",  "imgTick2",  "imgTick3",  "imgTick4"};
// Our word for the bonus (the withdrawn `LocalizedString` of "kJiaCheng" is not called).
inline constexpr std::string_view kJiaCheng = "加成";

// The bonus text of a stat row: its `Name`, the bonus word, the percent of a positive field whose
// name holds "Pct" (hundredths of a percent; 0 without one) as a plain number, and "%".
std::string skillBonusText(const std::optional<nlohmann::json>& statsRow);
// The next level's `Item` row (data id + 1): its `StatsID` when the row exists with a
// `LevelupExp` above 0, else nothing (an empty next-level line).
std::optional<long long> nextLevelStats(const data::Repository& repository, long long dataId);
// The experience bar's horizontal scale, Exp / (2 x LevelupExp); at the top level (LevelupExp 0)
// the bar is full (0.5, the sprite at half width), with no division by zero.
double skillItemBarScale(double exp, double levelupExp);
// Grid rows of four: the count of candidates divided by 4, rounded up.
std::size_t skillItemRows(std::size_t candidates);

struct Win07iData {
    nlohmann::json item = nlohmann::json::object();
    std::vector<nlohmann::json> candidates;
};

void win07iModule(app::App& app);
Win07iData& win07iData(app::App& app);
void win07i_init(app::App& app, const nlohmann::json& item);

// A slot's tap (candidate index from 0): its chosen flag and tick toggle.
void skillItemToggle(app::App& app, std::size_t candidate);
// `menuhomepageSelector07_41`; false when nothing was sent.
bool skillItemUpgrade(app::App& app);
// The level-up callback.
void skillItemAnswer(app::App& app, double uid);

} // namespace legacy
