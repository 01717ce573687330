#pragma once
// `win06a`: the earlier victory settlement, laid over the running scene (the battle) from
// "GUIWindow06a" and kept as `winScene`'s root: it counts up the money and experience won and the
// experience bar, shows the level-up pop-up ("GUIWindow06c") when the bar fills, reveals the
// dropped cards and items with their "new" badges (a new card of two stars or more shows its
// details on the way), then enables home and the next act. It sends only the map record request.
// Nothing in the game loads the module or calls its opener.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "host/engine/scheduler.h"
#include "legacy/net/legacy_client.h"

namespace app {
class App;
}
namespace host {
class Node;
class ProgressTimer;
} // namespace host

namespace legacy {

inline constexpr std::string_view kVictoryModule = "win06a";
inline constexpr std::string_view kVictoryLayout = "GUIWindow06a";
inline constexpr std::string_view kVictoryLevelUpLayout = "GUIWindow06c";
inline constexpr std::string_view kVictoryNextHandler = "menuhomepageSelector06_17";
inline constexpr std::string_view kVictoryLevelUpOkHandler = "menuhomepageSelector04_32";
inline constexpr std::string_view kVictoryHandlers[] = {kVictoryNextHandler};
inline constexpr std::string_view kVictoryLevelUpHandlers[] = {kVictoryLevelUpOkHandler};
// clang-format off
inline constexpr std::string_view kVictoryMembers[] = {
    "winPanel", "winBanner", "titleLabel1", "titleLabel2", "levelLabel", "moneyLabel", "expLabel",
    "fourthLabel", "expBarImage", "percentLabel", "cardGroup", "itemGroup", "homeMenu", "homeButton",
    "nextMenu", "nextButton", "cardSlot1", "cardNew1", "cardHead1", "cardBorder1", "cardSlot2", "cardNew2",
    "cardHead2", "cardBorder2", "cardSlot3", "cardNew3", "cardHead3", "cardBorder3", "cardSlot4", "cardNew4",
    "cardHead4", "cardBorder4", "cardSlot5", "cardNew5", "cardHead5", "cardBorder5", "cardSlot6", "cardNew6",
    "cardHead6", "cardBorder6", "cardSlot7", "cardNew7", "cardHead7", "cardBorder7", "cardSlot8", "cardNew8",
    "cardHead8", "cardBorder8", "cardSlot9", "cardNew9", "cardHead9", "cardBorder9", "cardSlot10", "cardNew10",
    "cardHead10", "cardBorder10", "itemSlot1", "itemNew1", "itemHead1", "itemBorder1", "itemSlot2", "itemNew2",
    "itemHead2", "itemBorder2", "itemSlot3", "itemNew3", "itemHead3", "itemBorder3", "itemSlot4", "itemNew4",
    "itemHead4", "itemBorder4", "itemSlot5", "itemNew5", "itemHead5", "itemBorder5"};
// clang-format on
inline constexpr std::string_view kVictoryLevelUpMembers[] = {"levelUpPanel",   "oldLevelLabel", "newLevelLabel",
                                                              "oldPowerLabel",  "newPowerLabel", "oldEnergyLabel",
                                                              "newEnergyLabel", "okMenu",        "okButton"};

inline constexpr std::size_t kVictoryCardSlots = 10;
inline constexpr std::size_t kVictoryItemSlots = 5;
inline constexpr int kVictoryFigures = 4;
inline constexpr double kVictoryBarScale = 0.6;
inline constexpr int kVictoryPopUpTag = 600;
// The count-up's step factor, whatever its timer's interval; the engine's frame time.
inline constexpr double kVictoryStepFactor = 0.05;
inline constexpr double kVictoryFrameSeconds = 1.0 / 60;
// The intervals: the count-up (0.03 s after the pop-up's button), the reveal (0.3 s again after
// a card's details), the pop-up's and the details' delays.
inline constexpr double kVictoryCountSeconds = 0.05;
inline constexpr double kVictoryCountAgainSeconds = 0.03;
inline constexpr double kVictoryRevealSeconds = 0.5;
inline constexpr double kVictoryRevealAgainSeconds = 0.3;
inline constexpr double kVictoryPopUpDelay = 0.2;
inline constexpr double kVictoryDetailDelay = 0.3;
// The item row's moves: up into the card rows' place with no cards, below one card row.
inline constexpr double kVictoryItemsUp = 60;
inline constexpr double kVictoryItemsBelowOneRow = 20;

struct VictoryState {
    // The module's globals.
    int levelUpLayerStatus = 0;                         // 0 not shown, 1 shown (or about to be), 2 closed
    int g_win06a_NewIndex = 1;                          // 1 cards, 2 items
    int g_win06a_NewCount = 0;                          // new entries of that group shown
    std::optional<host::TimerId> g_win06a_valueSchId;   // the count-up
    std::optional<host::TimerId> g_win06a_showSchId;    // the delay before a card's details
    std::optional<host::TimerId> g_win06a_autoOutSchId; // the reveal
    std::optional<host::TimerId> popUpSchId;            // the delay before the level-up pop-up
    // The figures 1 to 4 (index 0 unused): money, experience, the bar's gain, always 0.
    std::array<std::int64_t, kVictoryFigures + 1> targets{};
    int figure = 1;
    std::int64_t shown = 0;
    double counted = 0;
    int oldPercent = 0;
    bool allShown = false;
    bool waiting = false;
    std::vector<WarBalanceCard> cards;
    std::vector<WarBalanceCard> items;
    int newCards = 0;
    int newItems = 0;
    std::weak_ptr<host::Node> root;
    std::weak_ptr<host::ProgressTimer> bar;
};

void win06aModule(app::App& app);
VictoryState& victoryState(app::App& app);
// Opens the settlement over the running scene.
void win06aInit(app::App& app);
// One tick of the count-up; one step of the reveal.
void changeValue(app::App& app);
void autoOut(app::App& app);
// Shows the level-up pop-up.
void playerLevelUpCallback(app::App& app);
// Starts the reveal every `interval` seconds unless it runs (the new-card pop-up's touch too).
void restartAutoOut(app::App& app, double interval);
// A touch on the settlement: closes the pop-up, or skips to the end.
void victoryTouched(app::App& app);
// Home (`menuhomepageSelector06_15` of this screen, bound on its own button so that the defeat
// screen's handler of that name takes nothing over); next act; the pop-up's button.
void victoryHome(app::App& app);
void victoryNext(app::App& app);
void victoryLevelUpClosed(app::App& app);

// The count-up's duration for a target.
double countDuration(std::int64_t target);
// Marks the entries whose code was not held before, puts the new ones first and cuts the list.
std::vector<WarBalanceCard> prepareDrops(std::vector<WarBalanceCard> drops, const std::map<std::int64_t, int>& held,
                                         std::size_t limit);

} // namespace legacy
