#pragma once
// The equipment screen (module `gui_equipment`, scene `equipmentScene`, slot 37): the cards of a
// line-up one at a time with their six slots; a piece is put on from the package list, changed
// from the details pop-up (equipment_details.h), strengthened (equipment_intensify.h) or worn in
// one tap. The module also holds the equipment rules' caches (equipment_rules.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/card_view.h"
#include "data/equipment_view.h"
#include "data/player_store.h"
#include "host/engine/node.h"

namespace app {
class App;
}
namespace host {
class Scene;
class MenuItem;
class TableView;
} // namespace host

namespace gear {

inline constexpr std::string_view kEquipmentSceneKey = "equipmentScene";
inline constexpr int kEquipmentSlot = 37;

// Layouts.
inline constexpr std::string_view kPackageLayout = "Gui_equipment_package";
inline constexpr std::string_view kPackageCellLayout = "equipPackageListCell";
inline constexpr std::string_view kCardIconLayout = "cardIcon";
inline constexpr std::string_view kBadgeLayout = "UI_Identifer_new";

// Members of "Gui_equipment", where the guides' holes fall: slot a, the gem button, and the one-tap
// wear button, which the gem guide points at while the worn weapon is weak (its reply then leads
// on to the gem button).
inline constexpr std::string_view kEquipSlotA = "equipSlotA";
inline constexpr std::string_view kGemEntry = "gemEntry";
inline constexpr std::string_view kStrengthenEntry = "strengthenEntry";
inline constexpr std::string_view kEquipmentSceneMembers[] = {kEquipSlotA, kGemEntry, kStrengthenEntry};
// Members of "Gui_equipment_package".
inline constexpr std::string_view kWearRow1 = "wearRow1";
inline constexpr std::string_view kWearConfirm = "wearConfirm";
inline constexpr std::string_view kPackageMembers[] = {kWearRow1, kWearConfirm};
// Members of "equipPackageListCell" and "cardIcon".
inline constexpr std::string_view kRowButton = "rowButton";
inline constexpr std::string_view kPackageCellMembers[] = {kRowButton};
inline constexpr std::string_view kQualityBar = "qualityBar";
inline constexpr std::string_view kCardIconMembers[] = {kQualityBar};

// Handler names the layouts bind.
inline constexpr const char* kGoBackHandler = "TTmenuEquipmentPageSelector_goback";
inline constexpr const char* kAutoEquipHandler = "TTmenuEquipmentPageSelector_autoEquip";
inline constexpr const char* kSlotHandler = "TTmenuEquipmentPageSelector_equipPackage";
inline constexpr const char* kStoneHandler = "TTmenuCallBack_stone";
inline constexpr const char* kPackageBackHandler = "TTequipmentPackageSelector_goback";
inline constexpr const char* kPackageConfirmHandler = "TTmenuCallBack_package_confirm";
inline constexpr const char* kShowDetailHandler = "TTmenuCallBack_showEqDetail";
inline constexpr const char* kPackageIntensifyHandler = "TTmenuCallBack_package_intensify";
inline constexpr const char* kCheckEqHandler = "TTmenuCallBack_check_eq";
inline constexpr const char* kCardIconHandler = "TTmenuCardIconSelector";

// Tags of the layers the screen adds to its root layer.
inline constexpr int kCardRowTag = 1000;
inline constexpr int kPackageTag = 100;
inline constexpr int kPackageListTag = 10;
inline constexpr int kDetailsTag = 300;
inline constexpr int kIntensifyTag = 200;
inline constexpr int kBadgeTag = 99;
inline constexpr int kTutorialMaskTag = 88;

// `guiEquipmentTable`: the shown screen's widgets; logout empties it.
struct GuiEquipmentTable {
    host::WeakNodePtr topNode; // the root layer while the screen is shown
    host::WeakNodePtr identifer;
    host::WeakNodePtr equipmentMenu;
    host::WeakNodePtr cardBody, cardAttackAttribute, cardAttackType, lblName, starts;
    host::WeakNodePtr lblAbility, lblHp, lblAttack, lblSpeed;
    long long lastEqLv = 0;
};

// The module's screen state, kept from one visit to the next.
struct EquipmentScreenState {
    int selected = 1; // place from 1 in `currChuZhenCards`
    std::optional<data::EquipView> current;
    std::vector<data::EquipView> package;
    int packageSelected = 0; // row from 1, 0 for none
    bool changeMode = false;
    long long replacedId = 0;
    bool rowMode = false;
    bool oneTapBusy = false;
    bool blockerDue = false; // the wear tutorial's mask, for the scene's enter
    // The line-up the card row was taken from; slots, wearers and positions read its letter.
    long long lineupIndex = 1;
};

// --- requests ---------------------------------------------------------------------------------

// 37001: the equipment list merged alone (no request of the game is answered there).
struct EquipListOnScreen {
    static constexpr app::RequestCode code{kEquipmentSlot, 1};
    using Reply = data::EquipUpdate;
    app::GameCall call() const { return app::GameCall::of("Equip", "getInfo"); }
};

// 37003: an equipment compose, answered with the composed piece's id.
struct ComposeFields {
    static constexpr std::string_view kJsonName = "equipCompose";
    std::optional<long long> equipComposeInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("equipComposeInfo", s.equipComposeInfo);
    }
};
struct ComposeEquip {
    static constexpr app::RequestCode code{kEquipmentSlot, 3};
    using Reply = data::WithStore<ComposeFields>;
    long long equipId = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Equip", "compose", app::Params().number("equipId", equipId));
    }
};

// 37004: puts a piece on the card at a line-up position.
struct WearEquip {
    static constexpr app::RequestCode code{kEquipmentSlot, 4};
    using Reply = data::StoreUpdate;
    long long equipId = 0;
    long long position = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Equip", "wear",
                                 app::Params().number("equipId", equipId).number("position", position));
    }
};

// 37005: the best pieces at once, in slot order.
struct OcWearEquip {
    static constexpr app::RequestCode code{kEquipmentSlot, 5};
    using Reply = data::StoreUpdate;
    std::vector<long long> equipIdList;
    long long position = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Equip", "ocWear",
                                 app::Params().idList("equipIdList", equipIdList).number("position", position));
    }
};

// --- the screen -------------------------------------------------------------------------------

void guiEquipmentModule(app::App& app);
// `gui_equipment_Init`: a card handed by the gem screen is selected again, else the first.
void gui_equipment_Init(app::App& app, host::Scene& scene);

// The card row rebuilt and sorted by position; the selection kept by UID when given.
void rebuildCardList(app::App& app, std::optional<long long> keepUid = std::nullopt);
// The selected card, or null.
const data::CardView* selectedCard(app::App& app);
// The letter the screen reads slots and positions with.
std::string screenLetter(app::App& app);
// The panel of the selected card (picture, stars, labels, slots).
void refreshPanel(app::App& app);
// Opens the package list over the screen with `state.package`.
void openPackageList(app::App& app);
void closePackageList(app::App& app);
// Reloads the open package list; false when it is not open.
bool reloadPackageList(app::App& app);
// The package list's order: free pieces first, then ability, then tone, both descending.
void sortPackage(app::App& app, std::vector<data::EquipView>& pieces);
// The held pieces of a type, the replaced one left out in change mode.
std::vector<data::EquipView> piecesOfType(app::App& app, long long type, std::optional<long long> without);
// The screen's root layer while it is shown.
host::NodePtr screenRoot(app::App& app);
// The top bar's player figures, while the screen is shown.
void refreshTopBar(app::App& app);
// The one-tap wear.
void autoEquipment(app::App& app);

} // namespace gear
