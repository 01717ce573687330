#pragma once
// The VIP screen (module `gui_vip`) on `VipScene` ("GUI_VIP", slot 59): the player's level and
// recharge progress, every level's privileges with its details pop-up ("Gui_VIP_details"), and the
// gift pack of the level picked with its purchase (59001). Opened from the shop (back: the shop)
// or from home's 4044 reply (back: home).

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/open_screen.h"
#include "app/request.h"
#include "host/engine/node.h"
#include "screens/shop/shop_screen.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace shop {

inline constexpr int kVipSlot = 59;
inline constexpr std::string_view kVipSceneKey = "VipScene";
inline constexpr std::string_view kVipButtonLayout = "Gui_VIP_btn";
inline constexpr std::string_view kVipDetailsLayout = "Gui_VIP_details";
inline constexpr std::string_view kPackCellLayout = "Gui04.1";

// `guiVipModel`.
enum class GuiVipModel : int { shopToVip = 1, homeToVip = 2 };
struct VipSceneArguments {
    GuiVipModel mode = GuiVipModel::homeToVip;
};
// Home's 4044 opens the key plainly, which reads as from home.
inline constexpr app::ScreenKey<VipSceneArguments> kVipScene{"VipScene"};

// "GUI_VIP".
inline constexpr std::string_view kNowVip = "nowVip";
inline constexpr std::string_view kNextVip = "nextVip";
inline constexpr std::string_view kVipTips = "VipTips";
inline constexpr std::string_view kVipBarExp = "VipbarExp";
inline constexpr std::string_view kVipExpTTF = "vipExpTTF";
inline constexpr std::string_view kNowVipTTF1 = "nowVipTTF1";
inline constexpr std::string_view kVipListHolder = "vipListHolder";
inline constexpr std::string_view kNowVipSpr = "nowvipSpr";
inline constexpr std::string_view kVipPriceGroup = "vipPriceGroup";
inline constexpr std::string_view kVipPrice = "VipPrice";
inline constexpr std::string_view kVipPct = "vippctLabel";
inline constexpr std::string_view kVipBattle = "VipbattleLabel";
inline constexpr std::string_view kBoughtMark = "vipBoughtMark";
inline constexpr std::string_view kBuyMenu = "buyMenu";
inline constexpr std::string_view kPackListHolder = "packListHolder";
inline constexpr std::string_view kVipSceneMembers[] = {
    kNowVip,        kNextVip,  kVipTips, kVipBarExp, kVipExpTTF,  kNowVipTTF1, kVipListHolder, kNowVipSpr,
    kVipPriceGroup, kVipPrice, kVipPct,  kVipBattle, kBoughtMark, kBuyMenu,    kPackListHolder};
// "Gui_VIP_btn": the level picture, the badge.
inline constexpr std::string_view kLevelPicture = "levelPicture";
inline constexpr std::string_view kLevelBadge = "levelBadge";
inline constexpr std::string_view kVipButtonMembers[] = {kLevelPicture, kLevelBadge};
// "Gui_VIP_details".
inline constexpr std::string_view kDetailsText = "detailsText";
inline constexpr std::string_view kDetailsListHolder = "detailsListHolder";
inline constexpr std::string_view kVipDetailsMembers[] = {kDetailsText, kDetailsListHolder};
// "Gui04.1" as a pack cell: its frame and name.
inline constexpr std::string_view kCellFrame = "dropFrame";
inline constexpr std::string_view kCellName = "dropName";

// "Market.buy" of a level's gift pack.
struct BuyVipPack {
    static constexpr app::RequestCode code{kVipSlot, 1};
    using Reply = MarketBuyReply;
    long long id = 0;
    app::GameCall call() const;
};

// `guiVipTable`.
struct GuiVipTable {
    int mode = 1;
    long long IndexTag = 0;
    std::optional<long long> TagitemCode;
    std::vector<nlohmann::json> itemPackData;
    host::WeakNodePtr topNode, VipList, detailsList, PackList, details;
    // The details pop-up's own pick: closing it leaves the screen's pick and the pack panel be.
    long long detailsTag = 0;
};

void guiVipModule(app::App& app);
// `gui_Vip_Init`: the registry's init of `VipScene`.
void gui_Vip_Init(app::App& app, host::Scene& scene);
void pickLevel(app::App& app, long long level);
void pickDetailsLevel(app::App& app, long long level);
void showVipDetails(app::App& app);
void closeVipDetails(app::App& app);
void buyVipPack(app::App& app);
// The pack panel and the privileges panel for a level.
void fillVipPanels(app::App& app, long long level);

} // namespace shop
