#pragma once
// `win07k`: the treasure's batch re-roll screen, built from our layout "GUIWindow07k", kept under
// `shengtongsence` and pushed over the treasure screen (`menuhomepageSelector07_44`). It asks for
// five outcomes at once, shows them against the current values and saves the chosen one for the
// attributes not locked (its own locks, not the treasure screen's).

#include <array>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "legacy/screens/old_treasure.h"

namespace app {
class App;
}

namespace legacy {

inline constexpr std::string_view kTreasureBatchModule = "win07k";
inline constexpr std::string_view kTreasureBatchSceneKey = "shengtongsence";
inline constexpr std::string_view kTreasureBatchLayout = "GUIWindow07k";
inline constexpr int kTreasureOutcomes = 5;
inline constexpr std::string_view kTreasureBatchMembers[] = {
    "imgIcon",     "imgQuality",    "lblName",     "pnlRow1",       "pnlRow2",     "pnlRow3",
    "lblName1",    "lblName2",      "lblName3",    "lblValue1",     "lblValue2",   "lblValue3",
    "lblRange1",   "lblRange2",     "lblRange3",   "btnLock1",      "btnLock2",    "btnLock3",
    "pnlHint",     "pnlOutcomes",   "btnChoose1",  "btnChoose2",    "btnChoose3",  "btnChoose4",
    "btnChoose5",  "lblOutcome1_1", "imgArrow1_1", "lblOutcome1_2", "imgArrow1_2", "lblOutcome1_3",
    "imgArrow1_3", "lblOutcome2_1", "imgArrow2_1", "lblOutcome2_2", "imgArrow2_2", "lblOutcome2_3",
    "imgArrow2_3", "lblOutcome3_1", "imgArrow3_1", "lblOutcome3_2", "imgArrow3_2", "lblOutcome3_3",
    "imgArrow3_3", "lblOutcome4_1", "imgArrow4_1", "lblOutcome4_2", "imgArrow4_2", "lblOutcome4_3",
    "imgArrow4_3", "lblOutcome5_1", "imgArrow5_1", "lblOutcome5_2", "imgArrow5_2", "lblOutcome5_3",
    "imgArrow5_3"};
inline constexpr std::string_view kTreasureBatchHandlers[] = {"menuhomepageSelector07_47", "menuhomepageSelector07_70",
                                                              "menuhomepageSelector07_71", "menuhomepageSelector07_72"};
inline constexpr std::string_view kArrowUp = "GUIWindow07_45.png";
inline constexpr std::string_view kArrowDown = "GUIWindow07_46.png";

// The choice toggle of outcome row 1 to 5: at most one chosen, none allowed; false outside them.
using TreasureChoices = std::array<bool, kTreasureOutcomes>;
bool toggleTreasureChoice(TreasureChoices& choices, int row);
std::optional<int> chosenOutcome(const TreasureChoices& choices);
// An outcome cell: hidden (nothing) when the current value is 0 or the attribute is locked, else
// its arrow: up when the outcome is greater than the current value.
std::optional<std::string_view> outcomeArrow(double current, double outcome, bool locked);
// The save's attributes: every unlocked one, inactive ones included, ascending.
std::vector<int> saveAttributes(const TreasureLocks& locks);

struct Win07kData {
    nlohmann::json treasure = nlohmann::json::object();
    TreasureLocks locks{};
    TreasureChoices choices{};
    nlohmann::json outcomes = nlohmann::json::array();
};

void win07kModule(app::App& app);
Win07kData& win07kData(app::App& app);
void win07k_init(app::App& app, const nlohmann::json& treasure);

void treasureBatch(app::App& app);     // `menuhomepageSelector07_71`
bool treasureBatchSave(app::App& app); // `menuhomepageSelector07_72`; false when nothing was sent
void treasureBatchToggleLock(app::App& app, int row);
void treasureBatchChoose(app::App& app, int row);
// The batch answer: the outcomes kept and shown, the choice cleared.
void treasureBatchAnswer(app::App& app, const nlohmann::json& outcomes);

} // namespace legacy
