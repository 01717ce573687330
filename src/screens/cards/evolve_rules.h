#pragma once
// The rules of the evolution screen without its nodes: a card row's advance route, the checks of
// the evolution and breakthrough buttons in their order, the comparison's figures and star places,
// the result timelines, and the item-source pop-up's rows.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/mission_sources.h"
#include "data/player_store.h"
#include "data/record.h"

namespace cards {

// A `Card` row's advance route and the four evolve-item slots.
struct EvolveRoute {
    long long advancedCode = 0; // 0: no further step
    double advancedLevel = 0;   // 0: an evolution; else a breakthrough at this card level
    double evolveMoney = 0;
    std::array<long long, 4> itemCode{};
    std::array<double, 4> itemNum{};
};
EvolveRoute routeOf(const data::Record& row);

// The held count of each slot: a held item counts for the first used slot whose code it matches.
std::array<double, 4> heldCounts(const EvolveRoute& route, const std::map<long long, data::HeldItem>& items);

// Why a step is refused, as the `gui15` text index of its tip; `kGateClosed` shows the gate's own.
enum class StepRefusal : int {
    kNoFurtherStep = 7,
    kIsBreakthrough = 8,
    kIsEvolution = 9,
    kNoMoney = 10,
    kNoItems = 11,
    kLevelTooLow = 12,
    kGateClosed = -1,
};

struct StepInput {
    EvolveRoute route;
    double money = 0;
    double cost = 0; // `costGoldNum`
    std::array<double, 4> held{};
    long long level = 1;  // the card on screen's
    bool gateOpen = true; // `firstOpenStrengthen`
};
// The evolution button: no further step, kind, money, items. Nothing: send.
std::optional<StepRefusal> evolveRefusal(const StepInput& in);
// The breakthrough button: no further step, gate, kind, level, money, items. Nothing: send.
std::optional<StepRefusal> breakthroughRefusal(const StepInput& in);

// What one of the six star places shows.
enum class StarPlace { kEmpty, kLit, kDim };
// The first 6 − m places empty, s lit, m − s dim (m = maxStar, at most 6; s = star).
std::array<StarPlace, 6> starPlaces(double maxStar, double star);

// A figure at level L: base + growth × (L − 1).
double atLevel(double base, double growth, long long level);
// A change label's text: "+" and the change when positive, the change with its sign when negative,
// nothing (hidden) at 0; whole figures rounded down, speed with two decimals.
std::optional<std::string> changeText(double change, bool twoDecimals);

// The breakthrough's timeline by the current form's star: 3 → "4", 4 → "5", anything else "6".
std::string breakthroughTimeline(double star);
// The element-flash timeline "1" to "5"; nothing for another element.
std::optional<std::string> elementTimeline(double element);

// --- item sources -------------------------------------------------------------------------------

// One row of the item-source list: its kind (1 chapters, 2 elite, 3 activity, 4 team missions),
// its number from 1, the target it leads to (a stage code for kinds 1 and 2) and its text.
struct SourceRow {
    int kind = 0;
    int row = 0;
    long long target = 0;
    std::string text;
};

// `missionesc` and `missionid` read as the card-piece pop-up reads them (data/mission_sources.h).
using data::sourceIds;
using data::sourceTexts;

// The rows of an item's sources. `topMission`: the top normal mission (`missionInfo`), whose
// chapter group ends the chapter rows. Kind 1 lists the chapters up to the player's; kind 2 one row
// per text with its `missionid` entry; kinds 3 and 4 one row per text. A `missionid` that does not
// read gives no rows, and rows missing their text or id are left out.
std::vector<SourceRow> sourceRows(int kind, const std::string& missionid, const std::optional<std::string>& missionesc,
                                  long long topMission);

// The link a row follows: 7 (chapter), 8 (elite), 15 (activity), 25 (team missions); nothing else.
std::optional<int> sourceLink(int kind);

} // namespace cards
