#pragma once
// What the stage list needs of the screens around it that are being built beside it: the world
// map's state (its tables, the chapter list, the map nodes), the reward tally, the stamina bar and
// the purchase pop-ups. The state is declared here under its own name until the world map lands;
// whichever screen needs it first builds it. The functions are entry points: a call before their
// owner defines them is traced and skipped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/application.h"
#include "app/entry_points.h"
#include "combat/battle_inputs.h"
#include "host/engine/node.h"

namespace campaign {

// A stage entry of the chapter list and of the activity and elite lists; the fields of the other
// modes stay at their defaults.
struct StageRow {
    long long id = 0;
    std::string xgName;
    std::string dgName;
    long long minLev = 0;
    long long powerReq = 0;
    long long hide = 0;
    // activity and elite stages
    std::string weekDay;
    long long challengeType = 0;
    std::string beginTime;
    std::string endTime;
    std::string desc;
    long long lvlLimit = 0;
    long long challengeLimit = 0;
    long long challengeNum = 0;
};

// A chapter of the chapter list: its reached stages newest first, and all of its stages.
struct ChapterEntry {
    std::string dgName;
    long long powerReq = 0;
    int dgId = 0;
    std::vector<StageRow> xg;
    std::vector<StageRow> Subxg;
};

// The world map's tables as the stage list reads and writes them (`gui03Table`, `gui03Data`,
// `gkListProp`, `curGkIndex`), its map nodes (`win04bTable`), the home hub's `mapccb` and the
// tally's `missionBonusInfo` of `gui06Table`.
struct CampaignMapState {
    // gui03Table
    int mapIndex = 1;
    host::WeakNodePtr topNode;
    host::WeakNodePtr buttonccb; // the open sweep panel
    bool isSweepFinishToBack = false;
    // gui03Data
    std::optional<std::vector<StageRow>> activityData;
    std::optional<long long> missID;
    std::optional<long long> TopGateID;
    double finalMapX = 0;
    double finalMapY = 30;
    // the chapter list
    std::vector<ChapterEntry> gkListProp;
    int curGkIndex = 0;
    // win02aTable
    host::NodePtr mapccb;
    // win04bTable
    host::WeakNodePtr mapsTable;
    host::WeakNodePtr nodeAll;
    double mapPositionY = 0;
    std::optional<long long> tempGroup;
    // gui06Table
    nlohmann::json missionBonusInfo = nlohmann::json::object();
};

// The state above, built on first use.
CampaignMapState& campaignMap(app::App& app);
// `gui06Table` as the battle reads it (the fight key), built on first use.
combat::BattlePreparation& fightPreparation(app::App& app);

// The world map's area layout of an area, put into `parent` (or the running scene).
struct AddMapToScene {
    static constexpr std::string_view name = "AddMapToScene";
    static constexpr std::string_view module = "gui03";
    using Signature = host::NodePtr(int area, host::Node* parent, int flag);
};
// The stamina bar of a campaign screen's layer.
struct InitPowerNode {
    static constexpr std::string_view name = "initPowerNode";
    static constexpr std::string_view module = "gui03";
    using Signature = void(host::Node& layer);
};
// The fight reward tally: a per-wave object (perWave) or a flat reward list.
struct GetMissionBonusInfo {
    static constexpr std::string_view name = "getMissionBonusInfo";
    static constexpr std::string_view module = "gui03";
    using Signature = void(const nlohmann::json& rewards, bool perWave);
};
// The stamina purchase pop-up (true: opened from the top bar).
struct PopBuyPowerDiamond {
    static constexpr std::string_view name = "popBuyPowerDiamond";
    static constexpr std::string_view module = "gui06";
    using Signature = void(bool fromBar);
};
// The card-bag-full pop-up.
struct PopLimitPacketDiamond {
    static constexpr std::string_view name = "popLimitPacketDiamond";
    static constexpr std::string_view module = "gui06";
    using Signature = void();
};
// The home hub's header touch layer on a screen's layer.
struct AddHeadLayer {
    static constexpr std::string_view name = "addHeadLayer";
    static constexpr std::string_view module = "win02a";
    using Signature = void(host::Node& layer);
};

// Calls an entry point when its owner defined it; otherwise traces the call.
template <app::EntryPoint E, class... Args>
void callWhenBuilt(app::App& app, Args&&... args)
{
    if (const auto* fn = app.entries().find<E>()) {
        (*fn)(std::forward<Args>(args)...);
        return;
    }
    app.debug().echo(std::string(E::name) + ": module " + std::string(E::module) + " is not built yet; skipped");
}

} // namespace campaign
