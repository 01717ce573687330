#pragma once
// The stage detail card of the stage list: NPC and speech, stage texts, stamina cost, the
// three-star condition, the drop row, the enter and sweep buttons and, for activity stages, the
// difficulty menu.

#include <optional>
#include <string_view>
#include <vector>

#include "data/record.h"
#include "data/repository.h"
#include "host/engine/node.h"

namespace app {
class App;
}
namespace host {
class Menu;
class MenuItem;
} // namespace host

namespace campaign {

// Layout "Gui03.1": the card, placed at (half the screen width, kCardY) on the stage list.
inline constexpr double kCardY = 44;
inline constexpr std::string_view kCardLayout = "Gui03.1";
inline constexpr std::string_view kCardNpcPic = "npcPicture";
inline constexpr std::string_view kCardNpcWord = "npcWord";
inline constexpr std::string_view kCardStageName = "stageName";
inline constexpr std::string_view kCardStamina = "powerCost";
inline constexpr std::string_view kCardCaption1 = "powerCaption";
inline constexpr std::string_view kCardCaption2 = "elementCaption";
inline constexpr std::string_view kCardCaption3 = "caption3";
inline constexpr std::string_view kCardCaption4 = "caption4";
inline constexpr std::string_view kCardLimit = "limitLabel";
inline constexpr std::string_view kCardRecommend = "recommendPower";
inline constexpr std::string_view kCardAttr = "attrIcon";
inline constexpr std::string_view kCardDrops = "dropView";
inline constexpr std::string_view kCardMenu = "cardMenu";
inline constexpr std::string_view kCardEnter = "fightButton";
inline constexpr std::string_view kCardSweep = "sweepButton";
inline constexpr std::string_view kCardSweepSprite = "sweepSprite";
inline constexpr std::string_view kCardNormalBadge = "normalBadge";
inline constexpr std::string_view kCardEliteBadge = "eliteBadge";
inline constexpr std::string_view kCardExtra1 = "extraSprite1";
inline constexpr std::string_view kCardExtra2 = "extraSprite2";
inline constexpr std::string_view kDifficultyMenu = "difficultyMenu";
inline constexpr std::string_view kDifficulty1 = "difficulty1";
inline constexpr std::string_view kDifficulty2 = "difficulty2";
inline constexpr std::string_view kDifficulty3 = "difficulty3";
inline constexpr std::string_view kDifficultyLabel1 = "difficultyLabel1";
inline constexpr std::string_view kDifficultyLabel2 = "difficultyLabel2";
inline constexpr std::string_view kDifficultyLabel3 = "difficultyLabel3";
// The elite page's card (elite_missions.cpp) reads these too, with its own drop strip.
inline constexpr std::string_view kCardStarCondition = "starCondition";
inline constexpr std::string_view kCardDropStrip = "dropStrip";
inline constexpr std::string_view kCardMembers[] = {
    kCardNpcPic,       kCardNpcWord,      kCardStageName,    kCardStamina,       kCardCaption1,    kCardCaption2,
    kCardCaption3,     kCardCaption4,     kCardLimit,        kCardRecommend,     kCardAttr,        kCardDrops,
    kCardMenu,         kCardEnter,        kCardSweep,        kCardSweepSprite,   kCardNormalBadge, kCardEliteBadge,
    kCardExtra1,       kCardExtra2,       kDifficultyMenu,   kDifficulty1,       kDifficulty2,     kDifficulty3,
    kDifficultyLabel1, kDifficultyLabel2, kDifficultyLabel3, kCardStarCondition, kCardDropStrip};

// Layout "Gui04.1": a drop cell.
inline constexpr std::string_view kDropLayout = "Gui04.1";
inline constexpr std::string_view kDropFrame = "dropFrame";
inline constexpr std::string_view kDropName = "dropName";
inline constexpr std::string_view kDropMembers[] = {kDropFrame, kDropName};

// Layout "Click_guider": the pointing hand.
inline constexpr std::string_view kGuideHandLayout = "Click_guider";

inline constexpr double kDropScrollGuard = 0.2; // seconds after a scroll in which taps do nothing

// Fills a "Gui04.1" cell for a drop of `type` and `id` whose data row is `row`: frame, icon, name
// and the tap its type has. The stage card and the elite card share it.
void fillDropCell(app::App& app, host::Node& cell, long long type, long long id, const data::Record& row);

// One cell of the drop row: its place (1-based), the drop's type, id and data row.
struct StageDrop {
    int position = 0;
    long long type = 0;
    long long id = 0;
    const data::Record* row = nullptr;
};

// The drops of a mission row from its `dropitemtype` and `dropitem` columns (JSON arrays of equal
// length). A type without a table or an id without a row keeps its place but gets no cell; a
// column that is no array gives no drops.
std::vector<StageDrop> stageDrops(const data::Repository& repository, const data::Record& row,
                                  std::string_view idsColumn = "dropitem",
                                  std::string_view typesColumn = "dropitemtype");
// Where the cell of a place sits in the drop row.
host::Vec2 dropCellPosition(int position);

// The card for entry `index` (1-based) of the shown stages; null when it cannot be built.
host::NodePtr createStageCard(app::App& app, int index);
void fillStageCard(app::App& app, host::Node& card, const data::Record& row);
// The challenge-limit text of an activity or elite stage.
std::string challengeLimitText(long long challengeType, long long challengeLimit);

void TTmenuActivityDifficultySelecter(app::App& app, int difficulty, host::MenuItem* button);
void showOrHideAllMenuItem(app::App& app, host::Node* card, std::optional<bool> flag);
void switchActivityDifficulty(app::App& app, host::Node& card, long long oldCode, long long newCode);

void stageDetailModule(app::App& app);

} // namespace campaign
