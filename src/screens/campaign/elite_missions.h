#pragma once
// The elite page of the world map: the elite state (31007), the elite missions of the shown area
// as icons over the dimmed map, the detail card of the selected mission with its drops, and the
// entry of an elite fight (31008), which goes on to the support pick.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/mission_records.h"
#include "data/record.h"
#include "data/win01b_data.h"
#include "host/engine/menu.h"
#include "host/engine/node.h"
#include "screens/campaign/campaign_entries.h"

namespace app {

class App;

inline constexpr const char* kEliteIconLayout = "missionEliteIcon";
inline constexpr const char* kEliteCardLayout = "Gui03.1";
inline constexpr const char* kDropCellLayout = "Gui04.1";
inline constexpr int kEliteIconPriority = -127;

struct GetEssenceInfo {
    static constexpr RequestCode code{31, 7};
    using Reply = EssenceInfo;
    GameCall call() const { return GameCall::of("Mission", "getEssenceInfo"); }
};

struct EssenceEntry {
    static constexpr std::string_view kJsonName = "enterEssence";
    WaveRewards missionEssenceBonusInfo;
    std::optional<std::string> missionFightKey;
    std::vector<data::SupportCandidate> missionFriendCardInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionEssenceBonusInfo", s.missionEssenceBonusInfo);
        v("missionFightKey", s.missionFightKey);
        v("missionFriendCardInfo", s.missionFriendCardInfo);
    }
};
struct EnterEssence {
    static constexpr RequestCode code{31, 8};
    using Reply = EssenceEntry;
    long long missionCode = 0;
    GameCall call() const
    {
        return GameCall::of("Mission", "enterEssence", Params().number("missionCode", missionCode));
    }
};

struct EssenceSweep {
    static constexpr std::string_view kJsonName = "sweepEssence";
    std::optional<long long> missionSweepNum;
    std::optional<std::vector<data::EssenceRecord>> missionEssenceInfo;
    WaveRewards missionBonusInfo;
    FlatRewards missionEndBonusInfo;
    WaveRewards missionEssenceBonusInfo;
    FlatRewards missionEssenceEndBonusInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionSweepNum", s.missionSweepNum);
        v("missionEssenceInfo", s.missionEssenceInfo);
        v("missionBonusInfo", s.missionBonusInfo);
        v("missionEndBonusInfo", s.missionEndBonusInfo);
        v("missionEssenceBonusInfo", s.missionEssenceBonusInfo);
        v("missionEssenceEndBonusInfo", s.missionEssenceEndBonusInfo);
    }
};
struct SweepEssence {
    static constexpr RequestCode code{31, 9};
    using Reply = EssenceSweep;
    long long missionCode = 0;
    GameCall call() const
    {
        return GameCall::of("Mission", "sweepEssence",
                            Params().number("missionCode", missionCode).number("friendId", 0LL).number("tenFlag", 0LL));
    }
};

inline constexpr const char* kSweepPanelLayout = "Gui04.3";

// Why an elite icon is locked, as its lock text; nothing when it is open.
std::optional<std::string> eliteLockText(App& app, const data::Record& row);
// The drops of the detail card: {code, type, first-clear}, the first-clear ones first while
// `firstFlag` holds.
struct EliteDrop {
    long long code = 0;
    long long type = 0;
    bool firstClear = false;
};
std::vector<EliteDrop> eliteDrops(const data::Record& row, bool firstFlag);

// The elite count box of the top bar.
void showEliteCountBox(App& app, host::Node& layer, bool show);
// The title and the mode switch's face of the page.
void showPageFaces(App& app, bool elite);
// `TTmenuSelectorSwitchMissionType`: back to the normal page, or asks the elite state (31007).
void switchMissionType(App& app, host::Node* item);
// An area button on the elite page: `mapIndex`, faces and `buildEliteLayer` of area k after the
// elite gate.
void openEliteArea(App& app, int k);
// `enterEliteMission` of a mission code.
void enterEliteMission(App& app, long long code, host::MenuItem* item);

// `toggleEliteSweepPanel` and `missionEssenceSweepOnce` of a mission code.
void toggleEliteSweepPanel(App& app, long long code, host::MenuItem* item);
void missionEssenceSweepOnce(App& app, long long code, host::MenuItem* item);

void eliteMissionsModule(App& app);

} // namespace app
