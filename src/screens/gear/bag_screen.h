#pragma once
// The bag (module `gui_packet`, scene `PacketScene`, slot 54): four tabs of what the player holds
// (cards, equipment, items and gems, card pieces), selling cards and equipment, opening packs,
// composing pieces into cards and buying room.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/card_piece_view.h"
#include "data/card_view.h"
#include "data/equipment_view.h"
#include "data/item_view.h"
#include "data/view_trace.h"
#include "host/engine/node.h"
#include "host/engine/texture.h"
#include "screens/gear/bag_requests.h"
#include "screens/gear/bag_rules.h"

namespace app {
class App;
}
namespace host {
class Scene;
class TableView;
} // namespace host

namespace gear {

inline constexpr std::string_view kPacketSceneKey = "PacketScene";

// Row layouts and pop-ups.
inline constexpr std::string_view kCardRowLayout = "CardPacketListCell";
inline constexpr std::string_view kEquipRowLayout = "equipPacketListCell";
inline constexpr std::string_view kItemRowLayout = "ItemPacketListCell";
inline constexpr std::string_view kOpenCountLayout = "Gui_itemOpenNum";
inline constexpr std::string_view kExplainLayout = "Explain_Alert";
inline constexpr std::string_view kSaleWarningLayout = "GUI_fenjietips";
inline constexpr std::string_view kRevealLayout = "wanted_icon_sub2";
inline constexpr std::string_view kRevealButtonsLayout = "WantedButton";
inline constexpr std::string_view kRoomCostLayout = "popSweepCost";
inline constexpr std::string_view kRoomRechargeLayout = "popSweepRecharge";

// Members of "GUI_packet" and of the row layouts, where the tests and the guide find them.
inline constexpr std::string_view kPacketSellButton = "sellButton";
inline constexpr std::string_view kPacketRoomButton = "roomButton";
inline constexpr std::string_view kPacketSceneMembers[] = {kPacketRoomButton, kPacketSellButton};
inline constexpr std::string_view kStrengthenButton = "strengthenButton";
inline constexpr std::string_view kEquipRowMembers[] = {kStrengthenButton};
inline constexpr std::string_view kDetailButton = "detailButton";
inline constexpr std::string_view kCardRowMembers[] = {kDetailButton};
inline constexpr std::string_view kItemRowButton = "rowAction";
inline constexpr std::string_view kItemRowMembers[] = {kItemRowButton};
inline constexpr std::string_view kOpenCount = "openCount";
inline constexpr std::string_view kOpenCountMembers[] = {kOpenCount};

// Handler names the layouts bind.
inline constexpr const char* kCardTabHandler = "TT_packet_card";
inline constexpr const char* kEquipTabHandler = "TT_packet_equip";
inline constexpr const char* kItemTabHandler = "TT_packet_item";
inline constexpr const char* kPieceTabHandler = "TT_packet_piece";
inline constexpr const char* kSellHandler = "TT_packet_sell";
inline constexpr const char* kRoomHandler = "TT_packet_bagToMax";
inline constexpr const char* kCardDetailHandler = "TT_packet_cardDetail";
inline constexpr const char* kEquipStrengthenHandler = "TT_packet_equipIntensify";
inline constexpr const char* kOpenPackHandler = "TT_packet_openPack";
inline constexpr const char* kComposeHandler = "TT_packet_compose";
inline constexpr const char* kExplainHandler = "TTmenuPacketSelectorExplain";
inline constexpr const char* kExplainCloseHandler = "TTmenuPacketSelectorExplainClose";
inline constexpr const char* kExplainShopHandler = "TTmenuPacketSelectorExplainToShopClose";
inline constexpr const char* kAdd1Handler = "TT_Item_Add_1_Num";
inline constexpr const char* kAdd10Handler = "TT_Item_Add_10_Num";
inline constexpr const char* kSub1Handler = "TT_Item_Sub_1_Num";
inline constexpr const char* kSub10Handler = "TT_Item_Sub_10_Num";
inline constexpr const char* kCancelOpenHandler = "TT_Item_Cancel_Open";
inline constexpr const char* kSureOpenHandler = "TT_Item_Sure_open";
inline constexpr const char* kRevealCloseHandler = "TTmenuhomepageSelector31_115";
inline constexpr const char* kLeftoverBackHandler = "TTmenuhomepageSelector17_31";
inline constexpr const char* kLeftoverOpenHandler = "TTmenuhomepageSelector17_32";

// Tags.
inline constexpr int kListTag = 10;
inline constexpr int kOpenCountTag = 8888;
inline constexpr int kExplainTag = 417;
inline constexpr int kSaleWarningTag = 420;
inline constexpr int kRoomPopupTag = 421;
inline constexpr int kRevealTag = 422;

// `guiPacketTable`: the bag's state for the whole run.
struct GuiPacketTable {
    int pageIndex = 1;
    bool checkFlag = false;
    bool Modeflag = false;
    host::WeakNodePtr topNode;
    std::vector<data::CardView> cards;
    std::vector<BagEquip> equips;
    std::vector<data::ItemView> items;
    std::vector<data::FragmentView> pieces;
    SalePicks CardSellList;
    SalePicks EquipSellList;
    std::vector<long long> select5starCard;
    std::vector<long long> select5starEquip;
    int openItemNum = 1;
    std::optional<data::ItemView> currItemData;
    std::optional<data::ItemView> targetItem;
    bool haveItem = false;
    std::vector<AddedCard> pieceTable;
    bool cardshow = false;
    host::WeakNodePtr explainAlert;
    data::PacketStoneState stones;
    std::optional<data::EquipView> strengthenTarget;
    bool piecesFetchDue = true; // fetched once per normal entry
    bool roomPopupShown = false;
};

// `guiPacketModel`.
struct GuiPacketModel {
    PacketModel mode = PacketModel::kCardNormal;
};

void guiPacketModule(app::App& app);
// `gui_Packet_Init`: opens on the pieces tab when the card detail's back asks for it.
void gui_Packet_Init(app::App& app, host::Scene& scene);

// The count label of a tab, as it shows.
std::string countLabel(app::App& app);
// The tab's list view, or null.
std::shared_ptr<host::TableView> bagList(app::App& app);
// The icon of an item or gem row and of the pack count pop-up, by the table's icon name; a name
// that is no plain file name asks for no file and gets the ball placeholder.
host::TexturePtr bagItemIcon(host::TextureCache& textures, std::string_view name, const data::ViewTrace& trace);

} // namespace gear
