#pragma once
// The home hub (`homeScene`, layout "Gui01", slot 4): its entry with the requests it sends, the
// reply handlers of slot 4 (they answer on every screen once home was built), the line-up
// turntable, the top bar's player panel and ticker, the navigation of the bars and side menu,
// the back rule, the badges, the first-recharge and team re-entry pop-ups and the mode screen.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/entry_points.h"
#include "app/request.h"
#include "app/scene_switch.h"
#include "app/team_server_address.h"
#include "data/player_store.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/home/home_entries.h"
#include "screens/home/home_replies.h"
#include "screens/home/home_state.h"
#include "screens/shop/shop_entries.h"
#include "screens/team/team_entries.h"

namespace app {
class App;
}

namespace home {

inline constexpr int kSlot = 4;
inline constexpr const char* kHomeLayout = "Gui01";
inline constexpr const char* kReenterLayout = "MultiModel_reenter";
inline constexpr const char* kFirstRechargeLayout = "activity_firstRecharge";
inline constexpr const char* kPowerChangeLayout = "Gui01.2sub";
inline constexpr const char* kBadgeLayout = "UI_Identifer_new";
inline constexpr int kReenterTag = 765;
inline constexpr int kPopupTag = 998;
inline constexpr int kMaskTag = 88;
inline constexpr int kFirstRechargePack = 10085;

// Members of "Gui01".
inline constexpr std::string_view kLineupPanel = "lineupPanel";
inline constexpr std::string_view kSideGroup = "sideGroup";
inline constexpr std::string_view kLowerGroup = "lowerGroup";
inline constexpr std::string_view kWorldBossButton = "worldBossButton";
inline constexpr std::string_view kSideMenuToggle = "sideMenuToggle";
inline constexpr std::string_view kSideMenuIcon = "sideMenuIcon";
inline constexpr std::string_view kSideMenuList = "sideMenuList";
inline constexpr std::string_view kTasksButton = "tasksButton";
inline constexpr std::string_view kActivitiesButton = "activitiesButton";
inline constexpr std::string_view kCumulativeButton = "cumulativeButton";
inline constexpr std::string_view kFirstRechargeButton = "firstRechargeButton";
inline constexpr std::string_view kSevenDayButton = "sevenDayButton";
inline constexpr std::string_view kFirstRechargeLabel = "firstRechargeLabel";
inline constexpr std::string_view kSevenDayLabel = "sevenDayLabel";
inline constexpr std::string_view kSixthButton = "sixthButton";
inline constexpr std::string_view kAlternativeNode = "alternativeNode";
inline constexpr std::string_view kHomeMembers[] = {
    kLineupPanel,        kSideGroup,     kLowerGroup,       kWorldBossButton,  kSideMenuToggle,      kSideMenuIcon,
    kSideMenuList,       kTasksButton,   kActivitiesButton, kCumulativeButton, kFirstRechargeButton, kSevenDayButton,
    kFirstRechargeLabel, kSevenDayLabel, kSixthButton,      kAlternativeNode};

// --- requests of slot 4 -----------------------------------------------------------------------

// The mission replies home asks for are the campaign's records (elite_missions.h, world_map.h):
// one record per server call, and the campaign's copies in the player store are the ones written.
#define HOME_REQUEST(Name, number, controller, method, ReplyRecord)                                                    \
    struct Name {                                                                                                      \
        static constexpr app::RequestCode code{kSlot, number};                                                         \
        using Reply = ReplyRecord;                                                                                     \
        app::GameCall call() const { return app::GameCall::of(controller, method); }                                   \
    }
// "Arena.getInfo" (4019): the arena's state with the player record.
using ArenaInfoAtHome = data::WithStore<arena::ArenaInfoReply, data::PlayerUpdate>;

HOME_REQUEST(PlayerMerge, 2, "Player", "getMiniInfo", data::PlayerUpdate);
HOME_REQUEST(GetMailInfo, 3, "Message", "getMailInfo", social::MailListReply);
HOME_REQUEST(NoReply4, 4, "Player", "getMiniInfo", data::Unread);
HOME_REQUEST(GetScreenInfo, 5, "Message", "getScreenInfo", ScreenInfoReply);
HOME_REQUEST(EquipMerge, 7, "Equip", "getInfo", data::EquipUpdate);
HOME_REQUEST(BuyPowerInfo, 8, "Player", "buyPowerInfo", PowerPurchasesReply);
HOME_REQUEST(GetCardInfo, 10, "Card", "getInfo", data::StoreUpdate);
HOME_REQUEST(GetEssenceInfo, 11, "Mission", "getEssenceInfo", app::EssenceInfo);
HOME_REQUEST(GetMissionInfo, 12, "Mission", "getInfo", app::MapInfo);
HOME_REQUEST(FriendRequestList, 14, "Friend", "requestList", FriendRequestsReply);
HOME_REQUEST(ActivityListForView, 18, "Canal", "getActivityList", ActivityListReply);
// The arena's state, kept for the arena screen's init and the honour shop's way back.
HOME_REQUEST(GetArenaInfo, 19, "Arena", "getInfo", ArenaInfoAtHome);
HOME_REQUEST(GetItemInfo, 20, "Player", "getItemInfo", data::StoreUpdate);
HOME_REQUEST(GetGrowInfo, 21, "Task", "getGrowInfo", social::GrowInfoReply);
HOME_REQUEST(GetEquipInfo, 22, "Equip", "getInfo", data::EquipUpdate);
HOME_REQUEST(StoneMerge, 23, "Stone", "getInfo", data::StoneUpdate);
HOME_REQUEST(FirstChargeInfo, 24, "Canal", "firstChargeInfo", FirstChargeInfoReply);
HOME_REQUEST(FirstChargeBonus, 25, "Canal", "firstChargeBonus", FirstChargeBonusReply);
HOME_REQUEST(GetDrawInfo, 31, "Card", "getDrawInfo", DrawInfoReply);
HOME_REQUEST(GetShopInfo, 32, "Market", "getInfo", data::MarketInfoReply);
HOME_REQUEST(ShopBuyPowerInfo, 33, "Player", "buyPowerInfo", data::PlayerUpdate);
HOME_REQUEST(ShopBuyPowerInfoAgain, 34, "Player", "buyPowerInfo", data::PlayerUpdate);
HOME_REQUEST(GetPieceInfo, 35, "Card", "pieceInfo", data::HeldCardPieceList);
HOME_REQUEST(PacketPieces, 42, "Card", "pieceInfo", data::HeldCardPieceList);
using shop::BuySecret;
using shop::RefreshSecret;
HOME_REQUEST(GetMissionActivityInfo, 71, "Mission", "getActivityInfo", MissionActivityReply);
HOME_REQUEST(GetTowerInfo, 73, "Tower", "getInfo", TowerInfoReply);
HOME_REQUEST(GetNoticeInfo, 91, "Message", "getNoticeInfo", NoticeInfoReply);
HOME_REQUEST(GetParkourInfo, 96, "Canal", "getParkourInfo", ParkourInfoReply);
HOME_REQUEST(GetAnnouncementInfo, 97, "Message", "getAnnouncementInfo", AnnouncementInfoReply);
HOME_REQUEST(GetPlayerInfo, 98, "Player", "getInfo", data::PlayerUpdate);
HOME_REQUEST(GetActivityList, 99, "Canal", "getActivityList", ActivityListReply);
HOME_REQUEST(GetMissionInfoForMap, 112, "Mission", "getInfo", app::MapInfo);

#undef HOME_REQUEST

// `status` of `Boss` has no parameters part: 4074 on the way to the activity board, 4077 on entry.
struct BossStatusForBoard {
    static constexpr app::RequestCode code{kSlot, 74};
    using Reply = BossStatusReply;
    app::GameCall call() const { return app::GameCall::withoutParams("Boss", "status"); }
};
struct BossStatus {
    static constexpr app::RequestCode code{kSlot, 77};
    using Reply = BossStatusReply;
    app::GameCall call() const { return app::GameCall::withoutParams("Boss", "status"); }
};
// The prompts of the current line-up: "params={rank:'a'}".
using data::PromptInfoReply;
struct GetPrompt {
    static constexpr app::RequestCode code{kSlot, 100};
    using Reply = PromptInfoReply;
    std::string rank = "a";
    app::GameCall call() const { return app::GameCall::of("Player", "getPrompt", app::Params().text("rank", rank)); }
};
// The ranking, first page: "params={index:1}".
struct GetRankInfo {
    static constexpr app::RequestCode code{kSlot, 40};
    using Reply = data::WithStore<social::RankBoard, data::PlayerUpdate>;
    app::GameCall call() const
    {
        return app::GameCall::of("Rank", "getInfo", app::Params().number("index", static_cast<long long>(1)));
    }
};

// --- entries of modules built elsewhere that home calls by name -------------------------------

// The shop's: its market split for the market list (4032), and its recharge tab, which the top
// bar's gold button calls with neither tag nor sender while the shop runs.
using shop::ShopInfoHandle;
using shop::ShopRechargeTab;
// The secret-shop overlay over home.
using shop::AddRandomShopScene;
using shop::RandomShopBought;
using shop::RandomShopInit;

// The team mode's room module: connects to the room server of a checked address.
using team::LoginLongConnect;

// --- the module and the screen ----------------------------------------------------------------

void win02aModule(app::App& app);
void gui02Module(app::App& app);
// `win02aInit`: the screen registry's init of "homeScene".
void win02aInit(app::App& app, host::Scene& scene);
// A switch that starts when the running screen's "close" timeline ends (at once without one).
app::SwitchOptions closingSwitch(app::App& app);
// `gui02_init`: the mode screen's init.
void gui02_init(app::App& app, host::Scene& scene);

// The home scene while it is the running screen, else null.
host::Scene* runningHome(app::App& app);

// The turntable (home_lineup.cpp).
// The carousel's state, built by the module body.
void homeLineupModule(app::App& app);
void buildHomeLineup(app::App& app, host::Node& homeLayer);
void rotateHomeLineup(app::App& app, const std::string& direction);
void checkEvolvableCards(app::App& app);
// `RoleAttributeDescriptionCallback`: the element chart on the front card's element.
void roleAttributeDescription(app::App& app);

// The top bar's panel (home_panel.cpp).
void refreshPlayerInfo(app::App& app, host::Node& topBar);
void refreshPlayerInfoTTF(app::App& app, host::Node& topBar);
// Empty when the running screen's top bar shows the player record's money and gold; else what
// differs (or that the screen has no top bar).
std::string topBarDisagreement(app::App& app);
void refreshTotalPower(app::App& app, host::Node* topBar);
void scrollviewbuttomTips(app::App& app, const nlohmann::json& texts, double interval, host::Node* topBar);
// The ticker's label: child 1 of the container of the top bar's scroll view (child 10).
host::LabelTTF* tickerLabel(host::Node* topBar);
void registerPanelHandlers(app::App& app);

// The navigation (home_navigation.cpp): the bars' and side menu's buttons and the back rule.
void registerNavigationHandlers(app::App& app);
void backAction(app::App& app, host::MenuItem* sender);
void openActivityView(app::App& app, std::optional<int> tab);
void activityMissionAction(app::App& app, host::MenuItem* sender);
void arenaAction(app::App& app, host::MenuItem* sender);
void taskAction(app::App& app, host::MenuItem* sender);
void requestSecretShopInfo(app::App& app, bool masked = true);
// Switches after 0.2 s on the one delay timer of home.
void delayed(app::App& app, std::function<void()> fn);

// Badges and the activity icons (home_badges.cpp).
void applyPromptMarks(app::App& app);
void applyActivityIcons(app::App& app, bool withLevelRule);
std::optional<bool> getPlayerPromptInfoTips(app::App& app, const std::string& key);
void sideMenuMarks(app::App& app, bool open);

// The pop-ups (home_popups.cpp).
void popActivityFirstRechargeWindow(app::App& app);
void reenterCheck(app::App& app, host::Scene& scene);
void registerPopupHandlers(app::App& app);

// What the other areas reach of home through its entries (ui/home_hub_entries.h, defined by
// home's module); home calls these directly.
namespace held {
void setPlayerPrompts(app::App& app, const nlohmann::json& prompts);
std::optional<int> activityEntryMode(app::App& app);
void clearActivityEntryMode(app::App& app);
std::vector<ActivityListRow> activityList(app::App& app);
void setFormationReturn(app::App& app, std::optional<std::string> scene);
std::optional<std::string> formationReturn(app::App& app);
void rebuildEvolvableCards(app::App& app);
std::vector<long long> evolvableCardIds(app::App& app);
void refreshHomeTopBarTexts(app::App& app);
void refreshTopBarPower(app::App& app);
void noteCardDetailMode(app::App& app, int mode);
void noteVipMode(app::App& app, int mode);
void forgetCardInfoScene(app::App& app);
void stopScreenTicker(app::App& app);
const std::optional<arena::ArenaInfoReply>& arenaEntryReply(app::App& app);
bool takeArenaFightFailed(app::App& app);
void setArenaFightFailed(app::App& app, bool failed);
void keepSecretMarket(app::App& app, const data::SecretMarket& reply);
HeldSecretMarket heldSecretMarket(app::App& app);
HeldParkour heldParkour(app::App& app);
host::NodePtr sevenDayMarker(app::App& app);
LineupFigures lineupFigures(app::App& app);
} // namespace held

} // namespace home
