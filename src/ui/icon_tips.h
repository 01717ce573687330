#pragma once
// `showIconTips`: the detail views of a card, an item, a gem or a piece of equipment, and the
// invisible tap targets laid over an icon that open them.

#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "data/table.h"
#include "host/engine/menu.h"
#include "host/engine/node.h"

namespace app {
class App;
}

namespace ui {

inline constexpr int kItemMenuTag = 10086;
inline constexpr int kItemMenuPriority = -256;
inline constexpr int kItemDetailPriority = -257;
inline constexpr int kItemDetailMenuPriority = -258;
inline constexpr int kItemDetailTag = 64;
inline constexpr double kTapTargetSide = 54;
inline constexpr int kJustTose = 11; // the card detail screen's mode for a look from outside
inline constexpr const char* kItemDetailLayout = "Gui_Item_details";

// A tap target's handler: the target's tag (the data id) first, then the target.
using TipHandler = std::function<void(int tag, host::MenuItem& sender)>;

// The card detail screen over the running scene, for a card id (with `extra`: a number for the base
// figures at level 1, or a record with `lvl`, `attack`, `hp`, `speed`, `soulLvl`) or, without
// `extra`, an owned card's unique id. Nothing while a scene change is under way.
void showCardDetail(app::App& app, long long id, const std::optional<nlohmann::json>& extra = std::nullopt);
// The item detail pop-up of the row of the id in `rows` (the `Item` table when null), its frame by
// `tone` when `byTone`, else by `quality`. Nothing without a row or while a scene change runs.
host::NodePtr showItemDetail(app::App& app, long long id, const data::Table* rows = nullptr, bool byTone = false);
host::NodePtr showStoneDetail(app::App& app, long long id);
// The equipment detail layer of the level-0 view of the data id.
void showEquipDetail(app::App& app, long long id);
void doSCD(app::App& app, int tag, host::MenuItem& sender);
void doSID(app::App& app, int tag, host::MenuItem& sender);

// A menu (tag 10086, priority -256) at the icon's origin holding one tap target of 54 × factor
// points tagged with the id; without a handler the target opens the card detail. Null without an icon.
std::shared_ptr<host::Menu> addItemMenu(app::App& app, host::Node* icon, long long id, double factor,
                                        TipHandler handler = {});
// The same target, centred, added to the caller's menu.
std::shared_ptr<host::MenuItem> addItemMenu2(app::App& app, host::Menu& menu, long long id, double factor,
                                             TipHandler handler = {});

// Handlers for the common kinds, for callers that pick one by reward type.
TipHandler itemDetailHandler(app::App& app);
TipHandler stoneDetailHandler(app::App& app);
TipHandler equipDetailHandler(app::App& app);

} // namespace ui
