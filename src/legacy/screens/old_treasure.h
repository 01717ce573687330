#pragma once
// `win07j`: the treasure screen, built from our layout "GUIWindow07j", kept under `fabaosence` and
// pushed over the running scene; nothing in the game calls `win07j_init`. It shows a treasure's up
// to three sealed attributes, activates the second and third, re-rolls the active unlocked ones
// and opens the batch re-roll screen (`win07k`). Requests go through the item manager's
// skill-item and treasure operations of the legacy client object.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {
class App;
}
namespace host {
class Node;
class Scene;
} // namespace host

namespace legacy {

inline constexpr std::string_view kTreasureModule = "win07j";
inline constexpr std::string_view kTreasureSceneKey = "fabaosence";
inline constexpr std::string_view kTreasureLayout = "GUIWindow07j";
inline constexpr int kTreasureAttributes = 3;
inline constexpr std::string_view kTreasureMembers[] = {
    "imgIcon",   "imgQuality", "lblName",   "pnlRow1",   "pnlRow2",      "pnlRow3",     "lblName1",
    "lblName2",  "lblName3",   "lblValue1", "lblValue2", "lblValue3",    "lblRange1",   "lblRange2",
    "lblRange3", "btnLock1",   "btnLock2",  "btnLock3",  "pnlActivate2", "pnlActivate3"};
inline constexpr std::string_view kTreasureHandlers[] = {
    "menuhomepageSelector07_43", "menuhomepageSelector07_44", "menuhomepageSelector07_45", "menuhomepageSelector07_46",
    "menuhomepageSelector07_47", "menuhomepageSelector07_48", "menuhomepageSelector07_49"};

// The sealed-attribute rules both treasure screens share.
using TreasureLocks = std::array<bool, kTreasureAttributes>;
// A record's number or text field, 0 or empty when absent or of another kind (records are outside
// input).
double itemNumber(const nlohmann::json& item, std::string_view field);
std::string itemText(const nlohmann::json& item, std::string_view field);
// Attribute i (1 to 3) of the record: its stat key, value, name and range.
std::int64_t fengLingKey(const nlohmann::json& t, int i);
double fengLingValue(const nlohmann::json& t, int i);
std::string fengLingText(const nlohmann::json& t, std::string_view stem, int i);
// The lock toggle of row 1 to 3: false for a row outside them or a third lock.
bool toggleTreasureLock(TreasureLocks& locks, int row);
// The lock buttons enabled: with two locks set, the row left unlocked is disabled.
std::array<bool, kTreasureAttributes> treasureLockButtons(const TreasureLocks& locks);
// The rows shown (1 to 3) and the activation control shown (2, 3, or 0 for none).
struct TreasureRows {
    int rows = 1;
    int activation = 2;
    bool operator==(const TreasureRows&) const = default;
};
TreasureRows treasureRows(const nlohmann::json& t);
// The re-roll's attributes: active (value above 0) and unlocked, ascending.
std::vector<int> rerollAttributes(const nlohmann::json& t, const TreasureLocks& locks);
// `getFengLingStatsValue`: the value as a plain number (the stat key names no unit here).
std::string getFengLingStatsValue(std::int64_t key, double value);
// The item's head of the skill-item and treasure screens: `imgIcon` (`getSpriteFrameByItemName`
// of `Icon`), `imgQuality` (the small square quality frame of `Quality`) and `lblName`.
void showItemHead(app::App& app, const host::Node& root, const nlohmann::json& item);
// What the skill-item and treasure screens share: the item manager's operations (null, with a
// trace naming `user`, when the client object has none), their own scene built from `layout`,
// named and kept under `key`, adapted and pushed (null, traced, when the layout does not build),
// and the lock buttons `btnLock1` to `btnLock3` shown for the flags.
class LegacyItemRecords;
LegacyItemRecords* itemRecordsOf(app::App& app, std::string_view user);
std::shared_ptr<host::Scene> pushItemScene(app::App& app, std::string_view layout, std::string_view key);
void showLockButtons(const host::Node& root, const TreasureLocks& locks);
// The button's attribute row: the row panel `pnlRow<i>` that holds it; 0 outside them.
int treasureRowOf(const host::Node& button);

struct Win07jData {
    nlohmann::json treasure = nlohmann::json::object();
    TreasureLocks locks{};
};

void win07jModule(app::App& app);
Win07jData& win07jData(app::App& app);
void win07j_init(app::App& app, const nlohmann::json& treasure);

void treasureReroll(app::App& app);              // `menuhomepageSelector07_43`
void treasureActivate(app::App& app, int n);     // `menuhomepageSelector07_45` (2) and `_46` (3)
void treasureToggleLock(app::App& app, int row); // `menuhomepageSelector07_47` to `_49`
// The fill of the enter event.
void treasureFill(app::App& app);

} // namespace legacy
