#pragma once
// The equipment details pop-up ("Gui_equip_details"): one piece's picture, quality, level,
// attributes and description. On the equipment screen it leads on to changing the worn piece and
// to strengthening; opened by the icon tips elsewhere it only shows and closes.

#include <string_view>

#include "data/equipment_view.h"

namespace app {
class App;
}
namespace host {
class LabelTTF;
class Node;
} // namespace host

namespace gear {

inline constexpr std::string_view kDetailsLayout = "Gui_equip_details";
inline constexpr int kDetailsZ = 101;
inline constexpr int kOutsideZ = 64;
inline constexpr int kDetailsPriority = -256;
inline constexpr int kDetailsMenuPriority = -258;
inline constexpr const char* kDetailsCancelHandler = "TTmenuCallBack_details_cancel";
inline constexpr const char* kDetailsChangeHandler = "TTmenuCallBack_details_changEq";
inline constexpr const char* kDetailsIntensifyHandler = "TTmenuCallBack_details_intensify";
inline constexpr const char* kOutsideCancelHandler = "CB_details_cancel";

// `showDetailsLayer`: slot or row mode by the screen's row-mode flag, outside mode (close only, on
// the running scene) when `outside` is set.
void showDetailsLayer(app::App& app, const data::EquipView& piece, bool outside);
// What both pop-ups do with the name and the level label: at a level other than 0 the label reads
// "+" and the level, the name is left-aligned a quarter of its width left of `nameX` (the layout's
// place, so that a refresh never moves it further) and the label follows right after it; at level
// 0 the label reads " " and the name is centred on `nameX`.
void placeNameAndLevel(host::LabelTTF& name, host::LabelTTF& level, double nameX, long long value);
// A pop-up's root is the third ancestor of its buttons; closing removes it.
void removePopUpOf(host::Node& button);
// The pop-up's handlers and the entry the icon tips call (ui::ShowDetailsLayer).
void equipmentDetailsModule(app::App& app);

} // namespace gear
