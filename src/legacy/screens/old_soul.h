#pragma once
// `gui24`: the older soul devour screen on `linghunScene` (layout "Gui24", no request slot). For a
// main card it shows the base stats of its `Stats` row and its attack type and attribute; a list of
// "Gui12.4" cells (10 a row) offers the held cards that can evolve, of which up to ten are marked,
// each mark numbered by the count of marks when it was set; the confirm button closes the list.
// Nothing is sent: the marks are the screen's only result. It carries the old level-up screen's
// handlers and answer hook as the fate screen does. Nothing in the game opens it; the table
// `Stats` has no data file (tests supply one).

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/card_view.h"
#include "legacy/screens/old_fate.h"

namespace app {
class App;
}
namespace host {
class Node;
class Scene;
class TableView;
} // namespace host

namespace legacy {

inline constexpr std::string_view kOldSoulModule = "gui24";
inline constexpr std::string_view kOldSoulScene = "linghunScene";
inline constexpr std::string_view kOldSoulLayout = "Gui24";
inline constexpr std::string_view kOldSoulListHandler = "TTmenuhomepageSelector24_01";
inline constexpr std::string_view kOldSoulConfirmHandler = "TTmenuhomepageSelector24_02";
inline constexpr std::string_view kOldSoulReopenHandler = "TTmenuhomepageSelector11_18";
inline constexpr std::size_t kSoulPerRow = 10;

inline constexpr std::string_view kOldSoulMembers[] = {
    "playerPanel", "imgAttackType", "imgAttackAttribute", "lblHp",       "lblAtk",      "lblSpeed",
    "lblAddedHp",  "lblAddedAtk",   "lblAddedSpeed",      "pnlCards",    "pnlMaterial", "lblCost",
    "lblGetExp",   "pnlMainPart1",  "pnlMainPart2",       "pnlButtons1", "pnlButtons2"};
inline constexpr std::string_view kOldSoulHandlers[] = {
    "TTmenuhomepageSelector01_13", "TTmenuhomepageSelector11_18", "TTmenuhomepageSelector24_01",
    "TTmenuhomepageSelector24_02", "menuhomepageSelector07_09",   "menuhomepageSelector07_110",
    "menuhomepageSelector07_114",  "menuhomepageSelector07_13",   "menuhomepageSelector07_14",
    "menuhomepageSelector07_27",   "menuhomepageSelector07_28",   "menuhomepageSelector07_29"};

// `gui24Data`.
struct Gui24Data {
    std::optional<data::CardView> targetCard;
    std::optional<data::CardView> predictCard;
    std::size_t cardMaxSelect = 10;
    // The marked cards in marking order; never cleared by the screen.
    std::vector<long long> selectedCardUIDs;
    // The number each mark showed when it was set.
    std::map<long long, std::size_t> markNumbers;
    std::vector<data::CardView> allCards;
    std::vector<data::CardView> currAllCards;
    std::string pressedTag;
    CarriedLevelUpState levelUp;
};

struct Gui24Table {
    std::weak_ptr<host::Node> root;
    std::weak_ptr<host::TableView> list;
};

void gui24Module(app::App& app);
void linghunSceneInit(app::App& app, host::Scene& scene);
Gui24Data& gui24Data(app::App& app);
Gui24Table& gui24Table(app::App& app);
// Opens the screen on the built `linghunScene`; 0 keeps the main card of the last visit.
void gui24_init(app::App& app, long long uid = 0);
void openSoulCandidates(app::App& app);              // `TTmenuhomepageSelector24_01`
void markSoulCard(app::App& app, std::size_t place); // `TTmenuhomepageSelector11_11`
void confirmSoulMarks(app::App& app);                // `TTmenuhomepageSelector24_02`
// `gui24Exit`: the touch cover goes.
void gui24Exit(app::App& app);

} // namespace legacy
