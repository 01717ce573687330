#pragma once
// The arena screen "arenaScene" (layout "Gui37", slot 45), module `gui37`: the player's own panel
// and the three opponents of the last `arenaInfo`, the challenge's face-off into the battle
// loading, the challenge purchase, the refresh, the line-up pop-up and the four views (rank
// bonus, ranking, records, honour shop).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/market_records.h"
#include "data/player_store.h"
#include "host/engine/menu.h"
#include "host/engine/node.h"
#include "screens/arena/arena_rules.h"

namespace app {
class App;
}

namespace arena {

inline constexpr int kArenaSlot = 45;
inline constexpr std::string_view kArenaSceneKey = "arenaScene";
inline constexpr int kOpponentCells = 3;

// --- layout members -------------------------------------------------------------------------

// "Gui37": the root's title area (1), content layer (2) and bottom-menu area (3).
inline constexpr int kTitleAreaTag = 1;
inline constexpr int kContentTag = 2;
inline constexpr int kBottomAreaTag = 3;
inline constexpr std::string_view kGoldLabel = "goldLabel";
inline constexpr std::string_view kPowerHolder = "powerHolder";
inline constexpr std::string_view kMainView = "mainView";
inline constexpr std::string_view kOwnRankLabel = "ownRankLabel";
inline constexpr std::string_view kChapNumLabel = "chapNumLabel";
inline constexpr std::string_view kViewMenu = "viewMenu";
inline constexpr std::string_view kRefreshButton = "refreshButton";
inline constexpr std::string_view kLineupButton = "lineupButton";
inline constexpr std::string_view kOwnSeats[] = {"ownSeat1", "ownSeat2", "ownSeat3", "ownSeat4"};
inline constexpr std::string_view kOwnEmpty[] = {"ownEmpty1", "ownEmpty2", "ownEmpty3", "ownEmpty4"};
inline constexpr std::string_view kEnemyCells[] = {"enemyCell1", "enemyCell2", "enemyCell3"};
inline constexpr std::string_view kEnemyPowers[] = {"enemyPower1", "enemyPower2", "enemyPower3"};
inline constexpr std::string_view kEnemyRanks[] = {"enemyRank1", "enemyRank2", "enemyRank3"};
inline constexpr std::string_view kEnemyNames[] = {"enemyName1", "enemyName2", "enemyName3"};
inline constexpr std::string_view kEnemyHeads[] = {"enemyHead1", "enemyHead2", "enemyHead3"};
// The first cell's challenge button is the one the arena guide points at.
inline constexpr std::string_view kChallengeButtons[] = {"challengeButton", "challengeButton2", "challengeButton3"};
inline constexpr std::string_view kEnemyLineupButtons[] = {"enemyLineup1", "enemyLineup2", "enemyLineup3"};
inline constexpr std::string_view kArenaSceneMembers[] = {kGoldLabel,
                                                          kPowerHolder,
                                                          kMainView,
                                                          kOwnRankLabel,
                                                          kChapNumLabel,
                                                          kViewMenu,
                                                          kRefreshButton,
                                                          kLineupButton,
                                                          kOwnSeats[0],
                                                          kOwnSeats[1],
                                                          kOwnSeats[2],
                                                          kOwnSeats[3],
                                                          kOwnEmpty[0],
                                                          kOwnEmpty[1],
                                                          kOwnEmpty[2],
                                                          kOwnEmpty[3],
                                                          kEnemyCells[0],
                                                          kEnemyCells[1],
                                                          kEnemyCells[2],
                                                          kEnemyPowers[0],
                                                          kEnemyPowers[1],
                                                          kEnemyPowers[2],
                                                          kEnemyRanks[0],
                                                          kEnemyRanks[1],
                                                          kEnemyRanks[2],
                                                          kEnemyNames[0],
                                                          kEnemyNames[1],
                                                          kEnemyNames[2],
                                                          kEnemyHeads[0],
                                                          kEnemyHeads[1],
                                                          kEnemyHeads[2],
                                                          kChallengeButtons[0],
                                                          kChallengeButtons[1],
                                                          kChallengeButtons[2],
                                                          kEnemyLineupButtons[0],
                                                          kEnemyLineupButtons[1],
                                                          kEnemyLineupButtons[2]};

// "Gui33.7": the purchase question in five pieces, confirm and cancel.
inline constexpr std::string_view kPurchaseLayout = "Gui33.7";
inline constexpr std::string_view kPurchaseTexts[] = {"purchaseText1", "purchaseText2", "purchaseText3",
                                                      "purchaseText4", "purchaseText5"};
inline constexpr std::string_view kPurchaseConfirm = "purchaseConfirm";
inline constexpr std::string_view kPurchaseCancel = "purchaseCancel";
inline constexpr std::string_view kPurchaseMembers[] = {kPurchaseTexts[0], kPurchaseTexts[1], kPurchaseTexts[2],
                                                        kPurchaseTexts[3], kPurchaseTexts[4], kPurchaseConfirm,
                                                        kPurchaseCancel};

// "Gui37_arena_rank_pop": a line-up's four seats, name, rank line (with its caption, tag 5) and power.
inline constexpr std::string_view kLineupPopLayout = "Gui37_arena_rank_pop";
inline constexpr std::string_view kPopName = "popName";
inline constexpr std::string_view kPopRank = "popRank";
inline constexpr int kPopRankCaptionTag = 5;
inline constexpr std::string_view kPopPower = "popPower";
inline constexpr std::string_view kPopMenu = "popMenu";
inline constexpr std::string_view kPopSeats[] = {"popSeat1", "popSeat2", "popSeat3", "popSeat4"};
inline constexpr std::string_view kPopLevels[] = {"popLevel1", "popLevel2", "popLevel3", "popLevel4"};
inline constexpr std::string_view kLineupPopMembers[] = {kPopName,      kPopRank,      kPopPower,     kPopMenu,
                                                         kPopSeats[0],  kPopSeats[1],  kPopSeats[2],  kPopSeats[3],
                                                         kPopLevels[0], kPopLevels[1], kPopLevels[2], kPopLevels[3]};
inline constexpr std::string_view kClosePopHandler = "TTmenuClosePopWin";

// "Arena_confirm": the face-off, both sides' full pictures and names.
inline constexpr std::string_view kFaceOffLayout = "Arena_confirm";
inline constexpr std::string_view kFaceOffTimeline = "Default Timeline";
inline constexpr std::string_view kFaceOffMembers[] = {"myPic1",    "myPic2",    "myName",
                                                       "enemyPic1", "enemyPic2", "enemyName"};

inline constexpr int kDarkLayerOpacity = 198;
inline constexpr int kDarkLayerPriority = -128;
inline constexpr int kPopMenuPriority = -130;
inline constexpr double kRefreshLockSeconds = 5;

// --- requests -------------------------------------------------------------------------------

#define ARENA_REQUEST(Name, handler, controller, method, ReplyType)                                                    \
    struct Name {                                                                                                      \
        static constexpr app::RequestCode code{kArenaSlot, handler};                                                   \
        using Reply = ReplyType;                                                                                       \
        app::GameCall call() const { return app::GameCall::of(controller, method); }                                   \
    }

ARENA_REQUEST(GetInfo, 1, "Arena", "getInfo", ArenaInfoReply);
ARENA_REQUEST(ChapNumInfo, 2, "Arena", "chapNumInfo", ChapNumInfoReply);
ARENA_REQUEST(RankBonusInfo, 4, "Arena", "rankBonusInfo", RankBonusFields);
using RankBonusReply = data::WithStore<RankBonusFields, data::PlayerUpdate>;
ARENA_REQUEST(RankBonus, 5, "Arena", "rankBonus", RankBonusReply);
ARENA_REQUEST(GetRank, 6, "Arena", "rank", ArenaRankReply);
ARENA_REQUEST(GetRecord, 7, "Arena", "record", FightRecordReply);
using SecretInfoForHonour = data::WithStore<data::SecretMarket, data::PlayerUpdate>;
ARENA_REQUEST(GetSecretInfo, 8, "Market", "getSecretInfo", SecretInfoForHonour);
#undef ARENA_REQUEST

struct BuyChapNum {
    static constexpr app::RequestCode code{kArenaSlot, 3};
    using Reply = data::PlayerUpdate;
    long long configId = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Arena", "buyChapNum", app::Params().number("configId", configId));
    }
};

// --- state ----------------------------------------------------------------------------------

// `gui37Table`, replaced at every opening but for `TimeNum`'s declaration.
struct Gui37Table {
    long long TimeNum = 0;
    int viewIndex = 1;
    bool fightFlag = false;
    host::WeakNodePtr root; // the scene's root layer
    host::WeakNodePtr topNode;
    std::optional<ArenaFighter> myData;
    std::vector<ArenaFighter> enemyData;
    std::optional<ArenaFighter> choseEnemyData;
    host::WeakNodePtr detail;    // the opponent line-up pop-up
    host::WeakNodePtr darkLayer; // beneath it
    host::WeakNodePtr purchase;  // "Gui33.7"
    host::WeakNodePtr faceOff;
    host::WeakNodePtr bonusPanel;        // "Gui37.4"
    host::WeakNodePtr rankPanel;         // "Gui37_arena_rank"
    host::WeakNodePtr recordPanel;       // "Gui37_fight_record"
    std::optional<long long> offeredRow; // the purchase on show: its checked `arenaChapNumInfo`
};

// The init of "arenaScene" (`gui37_Init`), reading the reply home kept (`resultTable`).
void gui37_Init(app::App& app, host::Scene& scene);
// The same with a reply read (the result screen's continue button): one that did not read is refused.
void initArenaWith(app::App& app, host::Scene& scene, const data::Result<ArenaInfoReply>& read);

// Whether the purchase pop-up is on show (every button but the opponent line-up button then waits).
bool purchaseShown(app::App& app);
// The arena screen's content layer while it runs, else null.
host::Node* arenaTopNode(app::App& app);
// Shows a panel in place of the main view.
void showPanel(app::App& app, host::Node& panel);
// Hides the panels and shows the main view (`viewIndex` 1).
void showMainView(app::App& app);

// The buttons by the layout's names, callable without a sender.
void TTmenuhomepageSelector37_01(app::App& app);
void TTmenuhomepageSelector37_02(app::App& app, int tab, host::MenuItem* sender);
void TTmenuhomepageSelector37_03(app::App& app, host::MenuItem* sender);
void TTmenuhomepageSelector37_04(app::App& app, host::MenuItem* sender);
void TTmenuhomepageSelector37_05(app::App& app, host::MenuItem* sender);
void TTmenuhomepageSelector37_06(app::App& app, int n, host::MenuItem* sender);
void TTmenuhomepageSelector37_07(app::App& app, int tag);
// Closes the opponent line-up pop-up when it is on show; false when it is not.
bool closeOpponentLineup(app::App& app);

void gui37Module(app::App& app);

// --- the rank-up pop-up ("Gui37_top_layer", module `gui3706`) ------------------------------------

inline constexpr std::string_view kRankUpLayout = "Gui37_top_layer";
inline constexpr std::string_view kRankUpPanel = "rankUpPanel";
inline constexpr std::string_view kRankUpLastHolder = "rankUpLast";
inline constexpr std::string_view kRankUpNoRank = "rankUpNoRank";
inline constexpr std::string_view kRankUpNewHolder = "rankUpNew";
inline constexpr std::string_view kRankUpGained = "rankUpGained";
inline constexpr std::string_view kRankUpGainedParts[] = {"rankUpGainedOpen", "rankUpGainedArrow"};
inline constexpr std::string_view kRankUpGold = "rankUpGold";
inline constexpr std::string_view kRankUpGoldMark = "rankUpGoldMark";
inline constexpr std::string_view kRankUpMenu = "rankUpMenu";
inline constexpr std::string_view kRankUpCover = "rankUpCover";
inline constexpr std::string_view kRankUpMembers[] = {
    kRankUpPanel,          kRankUpLastHolder, kRankUpNoRank,   kRankUpNewHolder, kRankUpGained, kRankUpGainedParts[0],
    kRankUpGainedParts[1], kRankUpGold,       kRankUpGoldMark, kRankUpMenu,      kRankUpCover};
inline constexpr std::string_view kRankUpCloseHandler = "TTmenuSelectorConfirm3706";
inline constexpr int kRankUpTag = 3706;

struct RankUp {
    long long lastRank = -1;
    long long newRank = -1;
    long long gold = 0;
};
// `gui3706Table`: the pop-up's layer and its record.
struct Gui3706Table {
    host::WeakNodePtr topNode;
    RankUp myData;
};
// The places gained text: the difference and "）".
std::string placesGainedText(const RankUp& r);
// Opens the pop-up on the arena screen's root layer; nothing when its layout does not build.
void gui3706_Init(app::App& app, const RankUp& r);
void TTmenuSelectorConfirm3706(app::App& app);
void gui3706Module(app::App& app);

} // namespace arena
