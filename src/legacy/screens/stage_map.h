#pragma once
// `win04b`: the earlier stage map on `qujingScene`, beside the stage map tables the current world
// map also uses. It works on the legacy client object's map record and basic player record and on
// the map list `MAP_INFO`, which the game defines nowhere: without them its paths stop with a
// trace. Entering an act goes on to the earlier support-player list (`win03a`).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace legacy {

inline constexpr std::string_view kStageMapModule = "win04b";
inline constexpr std::string_view kStageMapScene = "qujingScene";
inline constexpr std::string_view kStageButtonHandler = "menuhomepageSelector04_03";
inline constexpr std::string_view kStageBackHandler = "menuhomepageSelector04_02";
inline constexpr std::string_view kNormalModeHandler = "menuhomepageSelector04_18";
inline constexpr std::string_view kEliteModeHandler = "menuhomepageSelector04_19";
inline constexpr std::string_view kNextMapHandler = "menuhomepageSelector04_40";
inline constexpr std::string_view kPreviousMapHandler = "menuhomepageSelector04_41";
inline constexpr std::string_view kGiftContentsHandler = "menuhomepageSelector04_43";
inline constexpr std::string_view kClaimGiftHandler = "menuhomepageSelector04_30";
inline constexpr std::string_view kCloseGiftHandler = "menuhomepageSelector04_31";
inline constexpr int kNormalMode = 2;
inline constexpr int kEliteMode = 3;
// The layouts: the map screen, its gift panel, the marker, the gift row, an act row, the gift
// contents pop-up.
inline constexpr std::string_view kStageMapLayout = "GUIWindow04b";
inline constexpr std::string_view kGiftPanelLayout = "GUIWindow04d";
inline constexpr std::string_view kMarkerLayout = "Cell04c";
inline constexpr std::string_view kGiftRowLayout = "Cell04d";
inline constexpr std::string_view kActRowLayout = "cell04b";
inline constexpr std::string_view kGiftContentsLayout = "Cell04e";
// The members the code asks of each layout.
inline constexpr std::string_view kStageMapMembers[] = {
    "map1",       "map2",           "map3",       "mapNamePanel", "mapTitle",     "mapTitleText", "stagePanel",
    "stageTitle", "stageTitleText", "actCounter", "switchPanel",  "normalButton", "eliteButton",  "playerPanel",
    "expBar",     "powerBar",       "powerLabel", "energyBar",    "energyLabel"};
inline constexpr std::string_view kGiftPanelMembers[] = {"messageShadow", "messageText", "expLabel", "moneyLabel",
                                                         "claimButton"};
inline constexpr std::string_view kGiftRowMembers[] = {"guideMark", "claimButton"};
inline constexpr std::string_view kActRowMembers[] = {"bossMark", "titleShadow", "titleText", "costLabel", "newMark"};
inline constexpr std::string_view kGiftContentsMembers[] = {"slot1", "slot2", "slot3"};
// Under a map node: the stage menu (its buttons tagged with their stage numbers), the lock clocks
// (the clock of stage s tagged s - 1) and the holder.
inline constexpr int kStageMenuTag = 1;
inline constexpr int kClocksTag = 2;
inline constexpr int kMapHolderTag = 5;
// Under a gift contents slot: frame, picture, type text, count.
inline constexpr int kSlotFramePath[] = {1};
inline constexpr int kSlotPicturePath[] = {2};
inline constexpr int kSlotTypePath[] = {3};
inline constexpr int kSlotCountPath[] = {4};
// The act list: its tag on the stage panel, size, place, cells.
inline constexpr int kActListTag = 25;

// One entry of `MAP_INFO` (maps 1 to 3 in order).
struct StageMapInfo {
    std::int64_t maxStage = 0;
    std::string name;
    std::string stageName;
};
// Where `MAP_INFO` would live; empty in the shipped game.
struct MapInfoSlot {
    std::vector<StageMapInfo> MAP_INFO;
};

// The module `win04b`: the stage map tables, then the handlers and the map list's slot.
void win04bScreenModule(app::App& app);

// The init of `qujingScene` for the scene switch: the switch hands over the scene, which the
// earlier init takes as a set back flag.
void qujingSceneInit(app::App& app, host::Scene& scene);
// `win04b_init(isCombatBack)`: fills the screen's state from the client's progress.
void win04b_init(app::App& app, std::optional<bool> isCombatBack = std::nullopt);
// `claimPrizeCallback(result)`: the answer to a gift claim.
void claimPrizeCallback(app::App& app, int result);

// The gift of the stage counts as claimed: stages 1 to 31 in `prizeMask2` (bit s - 1), from 32
// on in `prizeMask1` (bit s - 32).
bool stageGiftClaimed(std::int64_t stage, std::int64_t prizeMask1, std::int64_t prizeMask2);
// "%d%03d%02d" of the mode, stage and act.
std::int64_t missionCode(std::int64_t mode, std::int64_t stage, std::int64_t act);
// The map (1 to 3) holding the stage; 0 when none does.
int mapOfStage(const std::vector<StageMapInfo>& maps, std::int64_t stage);

// Every act reached and the furthest act in a later stage.
bool stageComplete(app::App& app);
// The act counter: reached (one less while incomplete), "/", the stage's total.
std::string actCounter(app::App& app);
// The act list's rows in the current mode (the gift row counts on a complete stage).
std::size_t actRowCount(app::App& app);
// A tap on row r (from 1): enters the act that row shows; the gift row enters nothing.
void tapActRow(app::App& app, std::size_t row);
// The refresher the screen keeps in `timeCallback`: exp, power and energy bars and labels.
void refreshStageMapPlayer(app::App& app);
// Map drag: shifts every visible map by dx, within its bounds.
void dragMaps(app::App& app, double dx);
// Checks level, action power and card space against the act, then opens the support list.
bool enterAct(app::App& app, std::int64_t id, std::int64_t minLevel, std::int64_t costPower);

} // namespace legacy
