#pragma once
// The chapter star chests of the world map: the chest markers from the overview (31010, cached in
// `freshData`), the chest tap (31004, then 31005) that opens the pop-up "GuiStarBonus_1" with the
// chapter's star total and its three reward packs, and the claim (31006).

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/mission_records.h"
#include "data/pack_bonus.h"
#include "data/repository.h"

namespace app {

class App;

inline constexpr const char* kChestHandler = "TTmenuSelector03_StarReward";
inline constexpr const char* kClaimHandler = "TTmenuhomepageSelector03StarBonus";
inline constexpr const char* kStarCloseHandler = "TTmenuSelectorClose";
inline constexpr const char* kStarPopupLayout = "GuiStarBonus_1";
inline constexpr int kChestTagBase = 100;
inline constexpr int kStarPopupPriority = -128;
inline constexpr int kStarPositions = 3;

// Claimed rewards by group code text ("2001"...).
using ClaimedByGroup = std::map<std::string, std::vector<data::StarBonusRecord>>;

struct StarBonusOverview {
    static constexpr std::string_view kJsonName = "starBonusInfo";
    ClaimedByGroup missionStarBonusInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionStarBonusInfo", s.missionStarBonusInfo);
    }
};
struct ChapterStages {
    static constexpr std::string_view kJsonName = "getInfoByGc";
    std::vector<data::StageRecord> missionSpInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionSpInfo", s.missionSpInfo);
    }
};
struct StarBonusClaim {
    static constexpr std::string_view kJsonName = "starBonus";
    ClaimedByGroup missionStarBonusInfo;
    std::vector<data::PackBonus> playerPackBonusInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionStarBonusInfo", s.missionStarBonusInfo);
        v("playerPackBonusInfo", s.playerPackBonusInfo);
    }
};

// 31010: the overview, silent, from the map's label refresh.
struct GetStarOverview {
    static constexpr RequestCode code{31, 10};
    using Reply = StarBonusOverview;
    GameCall call() const { return GameCall::of("Mission", "starBonusInfo"); }
};
// 31004: the chapter's stage records.
struct GetChapterStages {
    static constexpr RequestCode code{31, 4};
    using Reply = ChapterStages;
    long long groupCode = 0;
    GameCall call() const { return GameCall::of("Mission", "getInfoByGc", Params().number("groupCode", groupCode)); }
};
// 31005: the overview again, for the pop-up.
struct GetStarBonusInfo {
    static constexpr RequestCode code{31, 5};
    using Reply = StarBonusOverview;
    GameCall call() const { return GameCall::of("Mission", "starBonusInfo"); }
};
// 31006: claims the reward of a `Mission_starbonus` row.
struct ClaimStarBonus {
    static constexpr RequestCode code{31, 6};
    using Reply = StarBonusClaim;
    long long configId = 0;
    GameCall call() const { return GameCall::of("Mission", "starBonus", Params().number("configId", configId)); }
};

// A chapter's `Mission_starbonus` row.
struct StarRow {
    long long id = 0;
    long long turns = 0;
    long long packCode = 0;
    long long needStar = 0;
};
// The chapter's rows in ascending ID (position k is the k-th).
std::vector<StarRow> chapterStarRows(const data::Repository& repo, long long groupCode);
// 3 x the number of the chapter's `Mission` rows (IDs starting with the group code).
long long chapterStarMax(const data::Repository& repo, long long groupCode);
// The position 1 to 3 a claimed row stands for.
inline long long claimedPosition(long long bonusCode)
{
    return ((bonusCode - 1) % kStarPositions) + 1;
}
// A chapter keeps its chest while fewer than three of its rewards are claimed.
bool chestShown(const ClaimedByGroup& claimed, long long groupCode);

// What the pop-up shows of a chapter.
struct StarChestState {
    long long Starmenuinfo = 0; // positions the stars reach
    std::array<long long, kStarPositions> needStar{};
    std::array<bool, kStarPositions> claimed{};
    std::array<bool, kStarPositions> enabled{}; // claim buttons
};
StarChestState starChestState(const std::vector<StarRow>& rows, long long totalStar,
                              const std::vector<data::StarBonusRecord>& claimed);

// Handler 10's markers, from a reply or from the cache (`fromCache`: the cache is left alone).
void applyChestMarkers(App& app, const StarBonusOverview& overview, bool fromCache);
// The label refresh's part: the cached overview again, and the request when `needFreshMap`.
void refreshChestMarkers(App& app);
// Forgets the open pop-up (the map's exit).
void forgetStarPopup(App& app);

void starChestsModule(App& app);

} // namespace app
