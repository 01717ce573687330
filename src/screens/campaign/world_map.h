#pragma once
// The world map `mapScene` (module `gui03`, slot 31, layout "Gui03"): one map area at a time with
// the reached chapters and their progress, the star chests, the stamina bar, the mode switch to
// the elite page and the buttons to the activity board and the activity stages.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "app/scene_switch.h"
#include "data/json_record.h"
#include "data/win01b_data.h"
#include "host/engine/node.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/campaign/chapter_lists.h"

namespace app {

class App;

inline constexpr int kMapSlot = 31;
inline constexpr int kMapDragPriority = -129;
inline constexpr int kTopMenuPriority = -130;

// The screen's widgets and flags (`gui03Table`).
struct Gui03Table {
    int mapIndex = 1;  // the area shown
    int pageIndex = 1; // 1 normal page, 2 elite page
    bool isMoved = false;
    double mapposy = 0;
    host::WeakNodePtr topNode; // the root layer whose stamina bar is live
    bool isSweepFinishToBack = false;
    host::WeakNodePtr buttonccb;           // the open elite sweep panel
    std::vector<long long> allEssenceData; // elite mission codes of the shown area, ascending
    int currentMissionEliteIndex = 0;      // place of the selected icon, 0 for none
    std::string groupcode;                 // group code text of the chapter whose chests are open
    host::WeakNodePtr starPopup;           // the open star chest pop-up
    host::WeakNodePtr eliteLayer;          // the elite page's layer over the area layer
    host::WeakNodePtr eliteCard;           // the selected elite mission's detail card
    // The stage list's modes the map opens it in.
    std::string normal = "normal";
    std::string actived = "actived";
    std::string stageListMode; // the mode of the last opening, for the stage list's init
};

// An entry of a reward pack (`Item_Pack` rows of one `rewardid`).
struct PackEntry {
    long long itemType = 0;
    long long itemCode = 0;
    long long num = 0;
};

// The screen's data (`gui03Data`).
struct Gui03Data {
    std::optional<long long> missID;
    bool isJumpToJY = true;
    double finalMapX = 0;
    double finalMapY = 30;
    long long TopGateID = 0;
    std::vector<ActivityRow> TopAGateID;
    long long sortCdt = 1;
    std::vector<ActivityEntry> activityData;
    double btnposx = 0;
    double btnposy = 0;
    long long Starmenuinfo = 0;
    long long TotalStar = 0;
    std::array<long long, 3> needStar{};
    std::array<long long, 3> config{};
    std::map<long long, long long> starpackcode; // pack id by `turns`
    std::vector<PackEntry> itemPackData;
};

// Layout members of "Gui03".
inline constexpr std::string_view kTopBar = "topBar";
inline constexpr std::string_view kTopMenu = "topMenu";
inline constexpr std::string_view kMapHolder = "mapHolder";
inline constexpr std::string_view kModeSwitch = "modeSwitch";
inline constexpr std::string_view kNormalFace = "normalFace";
inline constexpr std::string_view kEliteFace = "eliteFace";
inline constexpr std::string_view kNormalTitle = "normalTitle";
inline constexpr std::string_view kEliteTitle = "eliteTitle";
inline constexpr std::string_view kEliteCountBox = "eliteCountBox";
inline constexpr std::string_view kEliteCountLabel = "eliteCountLabel";
inline constexpr std::string_view kEliteBuyButton = "eliteBuyButton";

// Handler names of the map's layouts.
inline constexpr const char* kChapterButtonHandler = "TTmenuhomepageSelector03_001";
inline constexpr const char* kSwitchHandler = "TTmenuSelectorSwitchMissionType";
inline constexpr const char* kActivityBoardHandler = "TTmenuhomepageSelector03_01";
inline constexpr const char* kActivityStagesHandler = "TTmenuhomepageSelector03_02";
inline constexpr const char* kCannotChallengeHandler = "canNotChanllageMission";

struct GetMapInfo {
    static constexpr RequestCode code{kMapSlot, 2};
    using Reply = MapInfo;
    GameCall call() const { return GameCall::of("Mission", "getInfo"); }
};
// Handler 1 (no request carries 31001): the activity rows.
struct ActivityRows {
    static constexpr std::string_view kJsonName = "missionActivityInfo";
    std::vector<ActivityRow> missionActivityInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionActivityInfo", s.missionActivityInfo);
    }
};
struct UnsentActivityRows {
    static constexpr RequestCode code{kMapSlot, 1};
    using Reply = ActivityRows;
    GameCall call() const { return GameCall::of("Mission", "getActivityInfo"); }
};
// Handler 3 (no request carries 31003): does nothing.
struct UnsentMapReply {
    static constexpr RequestCode code{kMapSlot, 3};
    using Reply = data::Unread;
    GameCall call() const { return GameCall::of("Mission", "getInfo"); }
};

// `gui03_init`: the screen's init. The arguments of its opening (`ui::kMapScene`) give the mission
// to jump to and whether to open the elite page.
void gui03_init(App& app, host::Scene& scene);

// The map's root layer while it is the running scene; null otherwise.
host::NodePtr runningMapLayer(App& app);
// The area layer on show (`mapsTable`), or null.
host::NodePtr shownAreaLayer(App& app);
// `refreshChapterLabels`, `buildWorldMap` and the normal page's chapter marks, for the parts.
void refreshChapterLabels(App& app);
void showAreaButtonsAndOverlay(App& app, host::Node& areaLayer);
// The touches of the map's root layer (the drag), off while a pop-up is open.
void setMapTouches(App& app, bool on);
// The scroll target of the map: -(landmark y of chapter n) / 2, at most 0, at least 480 - H / 2.
double mapScrollTarget(double landmarkY, double mapHeight);

void gui03Module(App& app);

} // namespace app
