#pragma once
// The rankings (module `gui_rank`, scene `RankScene`, slot 58, layout "GUI_rank"): the level, power
// and tower boards on two pages of 50 each, medals for the first three rows, VIP badges, the own
// rank, and a rival's line-up in a pop-up ("Gui_Rank_VS") whose cards open the card detail screen.

#include <optional>
#include <string>
#include <string_view>

#include "app/request.h"
#include "data/player_store.h"
#include "host/engine/node.h"
#include "screens/social/info_tables.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace social {

inline constexpr int kRankSlot = 58;
inline constexpr std::string_view kRankSceneKey = "RankScene";
inline constexpr std::string_view kRankModule = "gui_rank";
inline constexpr std::size_t kRankPageRows = 50;
inline constexpr int kRankPopupTag = 80;

// Layout "GUI_rank".
inline constexpr std::string_view kLvTab = "lvTab";
inline constexpr std::string_view kFcTab = "fcTab";
inline constexpr std::string_view kTowerTab = "towerTab";
inline constexpr std::string_view kLvTabMark = "lvTabMark";
inline constexpr std::string_view kFcTabMark = "fcTabMark";
inline constexpr std::string_view kTowerTabMark = "towerTabMark";
inline constexpr std::string_view kOwnLine = "ownLine";
inline constexpr std::string_view kOwnRankText = "ownRankText";
inline constexpr std::string_view kOwnValues = "ownValues";
inline constexpr std::string_view kRankSceneMembers[] = {kLvTab,        kFcTab,   kTowerTab,    kLvTabMark, kFcTabMark,
                                                         kTowerTabMark, kOwnLine, kOwnRankText, kOwnValues};
// The three cells.
inline constexpr std::string_view kRankCellLayouts[] = {"LvRankListCell", "FcRankListCell", "TrRankListCell"};
inline constexpr std::string_view kCellNick = "nickLabel";
inline constexpr std::string_view kCellVip = "vipBadge";
inline constexpr std::string_view kCellValue = "valueText";
inline constexpr std::string_view kCellRank = "rankText";
inline constexpr std::string_view kCellTop1 = "topDecoration1";
inline constexpr std::string_view kCellTop2 = "topDecoration2";
inline constexpr std::string_view kCellMedal = "medal";
inline constexpr std::string_view kRankCellMembers[] = {kCellNick, kCellVip,  kCellValue, kCellRank,
                                                        kCellTop1, kCellTop2, kCellMedal};
// The rival pop-up.
inline constexpr std::string_view kRivalLayout = "Gui_Rank_VS";
inline constexpr std::string_view kRivalName = "rivalName";
inline constexpr std::string_view kRivalRankText = "rivalRankText";
inline constexpr std::string_view kRivalPower = "rivalPower";
inline constexpr std::string_view kRivalSlots[] = {"slot1", "slot2", "slot3", "slot4"};
inline constexpr std::string_view kRivalMembers[] = {kRivalName,     kRivalRankText, kRivalPower,   kRivalSlots[0],
                                                     kRivalSlots[1], kRivalSlots[2], kRivalSlots[3]};

// `guiRankTable`.
struct GuiRankTable {
    int pageIndex = 1; // 1 level, 2 power, 3 tower
    int pageNum = 1;
    bool needCon = true;
    int listBoard = 0; // the board whose list exists (0: none)
    std::size_t RankIndex = 0;
    host::WeakNodePtr topNode;
    host::WeakNodePtr list;
    host::WeakNodePtr myRankAtlas;
    host::WeakNodePtr popUp;
};

// --- rules -------------------------------------------------------------------------------------

// Rows of a page of a board of n entries (entries after the hundredth are never shown).
std::size_t pageRows(std::size_t entries, int page);
// The entry position (from 1) of a row on a page.
std::size_t entryOfRow(std::size_t row, int page);
// The VIP badge's frame, or nothing below 3 and above 15.
std::optional<std::string> vipBadge(long long vipLvl);
// The medal of list positions 1 to 3.
std::optional<std::string> medalOf(std::size_t position);
// The own rank's scale and a row rank's.
double ownRankScale(long long rank);
double rowRankScale(long long rank);
// The board value an entry shows.
long long boardValue(const RankEntry& entry, int board);

template <int Board>
struct GetBoard {
    static constexpr app::RequestCode code{kRankSlot, Board};
    using Reply = data::WithStore<RankBoard, data::PlayerUpdate>;
    app::GameCall call() const
    {
        return app::GameCall::of("Rank", "getInfo", app::Params().number("index", static_cast<long long>(Board)));
    }
};
struct RivalReply {
    static constexpr std::string_view kJsonName = "getTargetInfo";
    std::optional<RivalInfo> rankTargetInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("rankTargetInfo", s.rankTargetInfo);
    }
};
struct GetTargetInfo {
    static constexpr app::RequestCode code{kRankSlot, 4};
    using Reply = RivalReply;
    long long targetId = 0;
    bool npcFlag = true;
    int index = 1;
    app::GameCall call() const
    {
        return app::GameCall::of("Rank", "getTargetInfo",
                                 app::Params()
                                     .text("targetId", std::to_string(targetId))
                                     .flag("npcFlag", npcFlag)
                                     .number("index", static_cast<long long>(index)));
    }
};

void guiRankModule(app::App& app);
void gui_rank_Init(app::App& app, host::Scene& scene);
GuiRankTable& rankTable(app::App& app);

void askBoard(app::App& app, int board);
void nextRankPage(app::App& app);
void lastRankPage(app::App& app);
void askRival(app::App& app, std::size_t row);
void openRivalCard(app::App& app, std::size_t card);
void closeRival(app::App& app);

} // namespace social
