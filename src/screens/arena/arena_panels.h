#pragma once
// The arena screen's three panels: the rank bonus `gui3702` ("Gui37.4", Arena.rankBonus 45005),
// the fight records `gui3704` ("Gui37_fight_record") and the ranking `gui3705`
// ("Gui37_arena_rank" with its rows "Gui37_arena_rank_cell" and the line-up pop-up).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/layer.h"
#include "host/engine/node.h"
#include "host/engine/table_view.h"
#include "screens/arena/arena_rules.h"

namespace app {
class App;
}

namespace arena {

// "Gui37.4".
inline constexpr std::string_view kBonusLayout = "Gui37.4";
inline constexpr std::string_view kBonusTopMenu = "bonusTopMenu"; // tag 80: its first item is hidden
inline constexpr int kBonusTopMenuTag = 80;
inline constexpr std::string_view kBonusThirdSection = "bonusThirdSection";
inline constexpr std::string_view kBonusTitles[] = {"bonusTitle1", "bonusTitle2", "bonusTitle3"};
inline constexpr std::string_view kTargetLine = "targetLine";
inline constexpr std::string_view kMoneyNow = "moneyNow";
inline constexpr std::string_view kMoneyTarget = "moneyTarget";
inline constexpr std::string_view kHonourNow = "honourNow";
inline constexpr std::string_view kHonourTarget = "honourTarget";
inline constexpr std::string_view kGatherCaption = "gatherCaption";
inline constexpr std::string_view kGatherFigure = "gatherFigure";
inline constexpr std::string_view kClaimButton = "claimButton";
inline constexpr std::string_view kClaimCells[] = {"claimCell1", "claimCell2"};
inline constexpr std::string_view kDailyCells[] = {"dailyCell1", "dailyCell2"};
inline constexpr std::string_view kDailyTexts[] = {"dailyText1", "dailyText2", "dailyText3", "dailyText4",
                                                   "dailyText5"};
inline constexpr std::string_view kBonusMembers[] = {
    kBonusTopMenu,  kBonusThirdSection, kBonusTitles[0], kBonusTitles[1], kBonusTitles[2], kTargetLine,
    kMoneyNow,      kMoneyTarget,       kHonourNow,      kHonourTarget,   kGatherCaption,  kGatherFigure,
    kClaimButton,   kClaimCells[0],     kClaimCells[1],  kDailyCells[0],  kDailyCells[1],  kDailyTexts[0],
    kDailyTexts[1], kDailyTexts[2],     kDailyTexts[3],  kDailyTexts[4]};
// A reward cell's children: its icon and its count.
inline constexpr int kCellIconTag = 1;
inline constexpr int kCellCountTag = 2;

// "Gui37_fight_record": ten rows, each a node whose children go by tag.
inline constexpr std::string_view kRecordLayout = "Gui37_fight_record";
inline constexpr std::string_view kRecordRowMembers[] = {"recordRow1", "recordRow2", "recordRow3", "recordRow4",
                                                         "recordRow5", "recordRow6", "recordRow7", "recordRow8",
                                                         "recordRow9", "recordRow10"};
enum RecordRowTag : int {
    kRowBackground = 1,
    kRowFirstName = 2,
    kRowMarker = 3,
    kRowSecondName = 4,
    kRowSuccess = 5,
    kRowFailure = 6,
    kRowTime = 7,
    kRowSame = 8,
    kRowRankCaption = 9,
    kRowRiseArrow = 10,
    kRowFallArrow = 11,
    kRowRankFigure = 12,
};

// "Gui37_arena_rank" and its row.
inline constexpr std::string_view kRankLayout = "Gui37_arena_rank";
inline constexpr std::string_view kRankSection = "rankSection";
inline constexpr std::string_view kUnrankedMark = "unrankedMark";
inline constexpr std::string_view kRankMembers[] = {kRankSection, kUnrankedMark};
inline constexpr std::string_view kRankCellLayout = "Gui37_arena_rank_cell";
inline constexpr std::string_view kCellHead = "cellHead";
inline constexpr std::string_view kCellLevel = "cellLevel";
inline constexpr std::string_view kCellName = "cellName";
inline constexpr std::string_view kCellRank = "cellRank";
inline constexpr std::string_view kCellPower = "cellPower";
inline constexpr std::string_view kRankCellMembers[] = {kCellHead, kCellLevel, kCellName, kCellRank, kCellPower};
inline constexpr int kOwnRankFigureTag = 77;

// `gui3705Data`: the entries of the last ranking reply.
struct Gui3705Data {
    std::vector<ArenaEntry> arenaRank;
};
// `gui3705Table`.
struct Gui3705Table {
    host::WeakNodePtr topNode;
    std::weak_ptr<host::TableView> rankChart;
    host::WeakNodePtr popUp;
    host::WeakNodePtr darkLayer;
};

void gui3702_Init(app::App& app, host::Node& panel, const RankBonusFields& reply);
void gui3704_Init(app::App& app, host::Node& panel, const FightRecordReply& reply);
void gui3705_Init(app::App& app, host::Node& panel, const ArenaRankReply& reply);
// The ranking row's tap: the line-up pop-up of entry i (from 0).
void openRankingPopup(app::App& app, std::size_t i);
// The back button's close of the ranking: the list, the pop-up and the dark layer go.
void closeRankingPanel(app::App& app);
// `TTmenuClosePopWin`.
void TTmenuClosePopWin(app::App& app);

// The arena screens' text `TranslateTable.gui37[i]` ("" when there is none).
std::string gui37Text(app::App& app, std::size_t i);

// The black full-screen layer under a line-up pop-up, on the arena's root layer, clear until its
// opacity is set; `swallowTouches` has it take every touch (the pop-up's menu is served first).
std::shared_ptr<host::LayerColor> makeDarkLayer(app::App& app, host::Node& root, int tag);
void swallowTouches(host::LayerColor& dark);
// The line-up pop-up "Gui37_arena_rank_pop" centred above the dark layer, hidden, its close menu at
// the priority before the dark layer's; null when the layout does not build.
host::NodePtr makeLineupPopup(app::App& app, host::Node& root, int tag);

// Fills a line-up pop-up from a line-up (seats, name, power); used by both pop-ups.
void fillLineupPopup(app::App& app, host::Node& popup, const std::vector<ArenaCard>& cards, bool npc,
                     const std::string& nickname, long long power);
// Fills a card head (star frame, icon, attack-nature badge) on a frame sprite; the badge made once.
void fillCardHead(app::App& app, host::Node& frame, long long cardCode);
// A bitmap number at a placeholder (made once under the placeholder's parent, the placeholder hidden).
void drawFigure(app::App& app, host::Node& placeholder, const std::string& sheet, double w, double h, long long value,
                double anchorX, int tag);

// Places labels one after another, left to right, the row centred on `centreX` (their anchors at
// the left middle); the pieces of a sentence whose figures change.
void placeInRow(const std::vector<host::Node*>& labels, double centreX);

void gui3702Module(app::App& app);
void gui3704Module(app::App& app);
void gui3705Module(app::App& app);

} // namespace arena
