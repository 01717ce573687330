#pragma once
// The strengthen pop-up (`guiIntensify`, "Gui_equip_intensify"), shared by the equipment screen
// and the bag: a piece's level, its attributes and the cost of the next level; a single strengthen
// and an automatic one that repeats quietly until the player's level or the money stops it.

#include <optional>
#include <string>
#include <string_view>

#include "app/request.h"
#include "data/equipment_view.h"
#include "data/player_store.h"
#include "data/record.h"
#include "data/translate.h"
#include "host/engine/node.h"

namespace app {
class App;
}

namespace gear {

inline constexpr std::string_view kIntensifyLayout = "Gui_equip_intensify";
inline constexpr int kIntensifyZ = 102;
inline constexpr int kIntensifyPriority = -130;
inline constexpr int kIntensifyMenuPriority = -131;
inline constexpr int kBagSlot = 54;
inline constexpr const char* kIntensifyHandler = "TTmenuCallBack_intensify";
inline constexpr const char* kAutoIntensifyHandler = "TTmenuCallBack_autoIntensify";
inline constexpr const char* kIntensifyCancelHandler = "TTmenuCallBack_intensify_cancel";

// `guiIntensify`'s state: the open pop-up, the piece last shown or refreshed, the automatic flag.
struct GuiIntensify {
    host::WeakNodePtr open;
    double nameX = 0; // the open pop-up's name as the layout places it
    std::optional<data::EquipView> remembered;
    bool automatic = false;
};

// `strengthen` of `Equip`: 37002 from the equipment screen, 54002 from the bag.
template <int Slot>
struct StrengthenEquip {
    static constexpr app::RequestCode code{Slot, 2};
    using Reply = data::StoreUpdate;
    long long equipId = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Equip", "strengthen", app::Params().number("equipId", equipId));
    }
};

// `getCost`: the type's cost column times the tone's factor in ten-thousandths, not rounded;
// nothing when a column is missing.
std::optional<double> getCost(const data::Record& intensifyRow, const data::Record& equipmentRow);
// The cost of a piece's next level; nothing when `EquipIntensify` has no row for it.
std::optional<double> nextLevelCost(const data::Repository& repository, const data::EquipView& piece);
// The shortest form with at most 14 significant digits.
std::string costText(double cost);
// The tip a strengthen reply shows for a rise: text 17 for one level outside the automatic loop,
// text 18 and the rise above one, nothing otherwise.
std::optional<std::string> riseTip(const data::TranslateTable& texts, long long rise, bool automatic);
// Why a strengthen cannot go: text 14 at the player's level, text 15 short of money.
std::optional<std::string> refusal(const data::TranslateTable& texts, const data::EquipView& piece,
                                   long long playerLevel, double money, std::optional<double> cost);

bool isAutoIntensify(app::App& app);
void setAutoIntensify(app::App& app, bool on);
int getSendId(app::App& app);
void removeCurIntensifyLayer(app::App& app);
void nextAutoIntensify(app::App& app);
// A strengthen reply came (from either screen): the automatic loop's watch stands down.
void intensifyAnswered(app::App& app);
// A new pop-up for the caller to add; null without a piece.
host::NodePtr showIntensifyLayer(app::App& app, const std::optional<data::EquipView>& piece);
void updateEquipsIntensifyLayer(app::App& app, const data::EquipView& piece);
void intensifyAndCompoundFinished(app::App& app, const data::EquipView& piece);
// The pop-up added to the equipment screen's root layer.
void addIntensifyToScreen(app::App& app, const data::EquipView& piece);
// Handler 2 of slot 37.
void registerStrengthenReply(app::App& app);
// `TTmenuCallBack_intensify` and `TTmenuCallBack_autoIntensify`, the close handler and the state.
void equipmentIntensifyModule(app::App& app);

} // namespace gear
