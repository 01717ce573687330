#pragma once
// The reward pop-up ("Popup_award"): one cell per reward (picture, name, count) and an OK button
// that closes it and lets the tutorial go on. The entry functions turn the inputs the callers
// have (pack ids of a reply, data rows, the player record before and after a sale) into entries.

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/player_store_records.h"
#include "data/table.h"
#include "host/engine/menu.h"
#include "host/engine/node.h"
#include "ui/reward_look.h"

namespace app {
class App;
}

namespace ui {

inline constexpr int kPopAwardPriority = -512;
inline constexpr int kPopAwardScrollPriority = -128; // with the scroll flag and five or more entries
inline constexpr std::size_t kPopAwardScrollCount = 5;
inline constexpr const char* kPopAwardOkHandler = "TTmenuhomepageSelectorPopAward_sure";

// Where the layout "Popup_award" stands on the running scene (the world boss's drop window uses
// the same layout and stands there too).
inline constexpr host::Vec2 kPopAwardPosition{90, 190};

// The module's own state: the scroll flag, set by showPopAwardByPackIds and cleared by OK.
struct PopAwardState {
    bool scroll = false;
};

// The pop-up of the entries that have an `itemCode`, in order, on the running scene; its root
// layer. Nothing when the list is absent or there is no running scene; a list without a usable
// entry gives the panel with only its OK button.
host::NodePtr showPopAward(app::App& app, const std::optional<std::vector<RewardEntry>>& entries);
// The same from a list of records with `itemType`, `itemCode` and `num`; nothing for a non-list.
host::NodePtr showPopAward(app::App& app, const nlohmann::json& list);
// The `Item_Pack` row of each record's `id` (ids without a row are skipped); sets the scroll flag.
host::NodePtr showPopAwardByPackIds(app::App& app, const nlohmann::json& records, bool scroll = false);
// One entry of the `Item` row of the id (its `ID` and `type`, count 1); nothing without a row.
host::NodePtr showPopAwardByItemId(app::App& app, long long itemId);
host::NodePtr showPopAwardByPack(app::App& app, long long itemId);
// One card entry when some row's column equals the code; otherwise a panel without cells.
host::NodePtr showPopAwardByCard(app::App& app, long long cardCode, const data::Table& rows, const char* column,
                                 double count);
// A copy of the three fields of each record.
host::NodePtr showPopAwardByItemList(app::App& app, const nlohmann::json& list);
// One entry per key, its fields from the row under that key (keys without a row are skipped).
host::NodePtr showPopAwardByTable(app::App& app, const std::vector<data::Value>& keys, const data::Table& rows,
                                  const char* typeColumn, const char* codeColumn, const char* countColumn);
// One entry from the first row whose code column equals the code: its type, the code, the count.
host::NodePtr showPopGoodsByTable(app::App& app, long long code, const data::Table& rows, const char* typeColumn,
                                  const char* codeColumn, double count);
// The money and soul a sale gained, as cells laid straight into the panel; nothing when neither
// record is given or nothing was gained.
host::NodePtr sellCardPopGoodsByTable(app::App& app, const std::optional<data::PlayerInfo>& before,
                                      const std::optional<data::PlayerInfo>& after);

// The OK action: closes the pop-up of the button and resumes the guide at steps 6, 7, 9 and 10.
void TTmenuhomepageSelectorPopAward_sure(app::App& app, int tag, host::MenuItem& sender);

// The module body: publishes the OK action under its name.
void popAwardModule(app::App& app);

} // namespace ui
