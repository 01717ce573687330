#pragma once
// The equipment details pop-up ("Gui_equip_details"): one piece's picture, quality, level,
// attributes and description. On the equipment screen it leads on to changing the worn piece and
// to strengthening; opened by the icon tips elsewhere it only shows and closes.

#include <string_view>

#include "data/equipment_view.h"

namespace app {
class App;
}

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
// The pop-up's handlers and the entry the icon tips call (ui::ShowDetailsLayer).
void equipmentDetailsModule(app::App& app);

} // namespace gear
