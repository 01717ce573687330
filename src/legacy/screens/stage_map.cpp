#include "legacy/screens/stage_map.h"

#include <algorithm>

#include "app/application.h"
#include "data/record.h"
#include "data/repository.h"
#include "host/engine/director.h"
#include "host/engine/node.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/net/screen_stops.h"
#include "legacy/screens/support_list.h"
#include "screens/campaign/stage_map_tables.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr std::string_view kMissionTable = "Mission";
constexpr std::int64_t kLastAct = 99;
constexpr std::size_t kMaps = 3;

app::Win04bData& data(app::App& app)
{
    return app.state<app::Win04bData>();
}

const std::vector<StageMapInfo>* mapInfo(app::App& app, std::string_view user)
{
    const auto& maps = app.state<MapInfoSlot>().MAP_INFO;
    if (maps.size() < kMaps) {
        traceStop(app, std::string(user) + ": MAP_INFO is defined nowhere; stopped");
        return nullptr;
    }
    return &maps;
}

LegacyMapRecord* mapRecord(app::App& app, std::string_view user)
{
    LegacyPlayer* player = legacyPlayer(app, user);
    LegacyMapMgr* maps = player != nullptr ? player->mapMgr() : nullptr;
    LegacyMapRecord* record = maps != nullptr ? maps->unit() : nullptr;
    if (player != nullptr && record == nullptr) {
        traceStop(app, std::string(user) + ": the map manager is defined nowhere; stopped");
    }
    return record;
}

std::int64_t basicValue(LegacyPlayer& player, std::string_view name)
{
    return player.basicInfo().unit().integer(name).value_or(0);
}

// Full refresh, step 4: the displayed stage's acts from the mission table.
void computeDisplay(app::App& app)
{
    auto& d = data(app);
    d.displayScene = d.displayID % 100;
    d.displayStage = (d.displayID / 100) % 1000;
    if (const auto* maps = mapInfo(app, "win04b")) {
        d.displayMap = mapOfStage(*maps, d.displayStage);
    }
    d.totalStageScenes = 0;
    d.currScenes.clear();
    d.currEliteScenes.clear();
    const auto& repo = ui::repository(app);
    for (std::int64_t act = 1; act <= kLastAct; ++act) {
        const std::int64_t code = missionCode(d.mapType, d.displayStage, act);
        const data::Record* row = repo.find(kMissionTable, static_cast<double>(code));
        if (row == nullptr) {
            break;
        }
        ++d.totalStageScenes;
        if (code <= d.currID) {
            d.currScenes[act] = {code,
                                 static_cast<long long>(row->numberOr("MinLv", 0)),
                                 static_cast<long long>(row->numberOr("Consume", 0)),
                                 static_cast<long long>(row->numberOr("NextID", 0)),
                                 row->textOr("MuName", ""),
                                 static_cast<long long>(row->numberOr("EliteMonster", 0))};
        }
    }
    for (std::int64_t act = 1; act <= kLastAct; ++act) {
        const std::int64_t code = missionCode(kEliteMode, d.displayStage, act);
        const data::Record* row = repo.find(kMissionTable, static_cast<double>(code));
        if (row == nullptr) {
            break;
        }
        d.currEliteScenes[act] = {code, static_cast<long long>(row->numberOr("MinLv", 0)),
                                  static_cast<long long>(row->numberOr("Consume", 0)), row->textOr("MapName", "")};
    }
}

// Full refresh, steps 1 to 4; false when the progress or the map list is missing.
bool fullRefresh(app::App& app)
{
    LegacyMapRecord* record = mapRecord(app, "win04b_init");
    const auto* maps = record != nullptr ? mapInfo(app, "win04b_init") : nullptr;
    if (maps == nullptr) {
        return false;
    }
    auto& d = data(app);
    d.mapType = kNormalMode;
    d.currMap = d.currStage = d.currScene = d.playerLevel = 0;
    d.currScenes.clear();
    d.stageRewardState.clear();
    for (std::int64_t s = 1; s <= maps->back().maxStage; ++s) {
        d.stageRewardState[s] = stageGiftClaimed(s, record->prizeMask1, record->prizeMask2);
    }
    d.currID = d.displayID = record->recordmapId;
    d.currScene = d.currID % 100;
    d.currStage = (d.currID / 100) % 1000;
    d.currMap = mapOfStage(*maps, d.currStage);
    if (d.isCombatBack && d.currScene == 1) {
        d.displayID = d.currID - 100;
    }
    computeDisplay(app);
    return true;
}

void guide(app::App& app, const std::string& step)
{
    auto scene = app.director().runningScene();
    ui::freshGuider(app, "", step, scene.get());
}

std::string openingStep(std::int64_t level, std::int64_t progress, bool firstGiftClaimed)
{
    switch (level) {
    case 2:
        return "SceneTable.qujingScene.diyimu.gd";
    case 3:
        return "SceneTable.homeScene.diyimu_level3.gd";
    case 4:
        return progress == 200201 && !firstGiftClaimed ? "SceneTable.homeScene.libao1_level4.gd"
                                                       : "SceneTable.homeScene.diyimu_level4.gd";
    case 5:
        return "SceneTable.homeScene.diyimu_level5.gd";
    default:
        return {};
    }
}

} // namespace

bool stageGiftClaimed(std::int64_t stage, std::int64_t prizeMask1, std::int64_t prizeMask2)
{
    if (stage < 1) {
        return false;
    }
    const std::int64_t mask = stage <= 31 ? prizeMask2 : prizeMask1;
    const std::int64_t bit = stage <= 31 ? stage - 1 : stage - 32;
    return bit < 63 && ((mask >> bit) & 1) != 0;
}

std::int64_t missionCode(std::int64_t mode, std::int64_t stage, std::int64_t act)
{
    return mode * 100000 + stage * 100 + act;
}

int mapOfStage(const std::vector<StageMapInfo>& maps, std::int64_t stage)
{
    std::int64_t first = 1;
    for (std::size_t m = 0; m < maps.size(); ++m) {
        if (stage >= first && stage <= maps[m].maxStage) {
            return static_cast<int>(m) + 1;
        }
        first = maps[m].maxStage + 1;
    }
    return 0;
}

bool stageComplete(app::App& app)
{
    const auto& d = data(app);
    return static_cast<long long>(d.currScenes.size()) == d.totalStageScenes && d.currID / 100 > d.displayID / 100;
}

std::string actCounter(app::App& app)
{
    const auto& d = data(app);
    const auto reached = static_cast<long long>(d.currScenes.size());
    return std::to_string(stageComplete(app) ? reached : reached - 1) + "/" + std::to_string(d.totalStageScenes);
}

std::size_t actRowCount(app::App& app)
{
    const auto& d = data(app);
    if (d.mapType == kEliteMode) {
        return d.currEliteScenes.size();
    }
    return d.currScenes.size() + (stageComplete(app) ? 1 : 0);
}

void tapActRow(app::App& app, std::size_t row)
{
    const auto& d = data(app);
    if (row < 1 || row > actRowCount(app)) {
        return;
    }
    const auto r = static_cast<long long>(row);
    if (d.mapType == kEliteMode) {
        const auto it = d.currEliteScenes.find(static_cast<long long>(d.currEliteScenes.size()) + 1 - r);
        if (it != d.currEliteScenes.end()) {
            enterAct(app, it->second.ID, it->second.minLevel, it->second.costPower);
        }
        return;
    }
    const bool complete = stageComplete(app);
    if (complete && row == 1) {
        return; // the gift row
    }
    const auto n = static_cast<long long>(d.currScenes.size());
    const auto it = d.currScenes.find(complete ? n + 2 - r : n + 1 - r);
    if (it != d.currScenes.end()) {
        enterAct(app, it->second.ID, it->second.minLevel, it->second.costPower);
    }
}

bool enterAct(app::App& app, std::int64_t id, std::int64_t minLevel, std::int64_t costPower)
{
    LegacyPlayer* player = legacyPlayer(app, "win04b enter act");
    if (player == nullptr) {
        return false;
    }
    const char* refusal = nullptr;
    if (basicValue(*player, "Level") < minLevel) {
        refusal = "等级不足";
    } else if (basicValue(*player, "Power") < costPower) {
        refusal = "行动力不足";
    } else if (static_cast<std::int64_t>(player->cardMgr().units().size()) >= basicValue(*player, "PackageCardMax")) {
        refusal = "包裹空间不足";
    }
    if (refusal != nullptr) {
        legacyTip(app, refusal);
        return false;
    }
    app.modules().exec(std::string(kSupportListModule));
    if (ui::pushLayoutScene(app, "Gui05", std::string(kSupportListScene)) == nullptr) {
        traceStop(app, "win04b enter act: zhuzhanScene could not be built; stopped");
        return false;
    }
    win03a_init(app, {id});
    return true;
}

void win04b_init(app::App& app, std::optional<bool> isCombatBack)
{
    auto& d = data(app);
    if (isCombatBack.value_or(false)) {
        d.isCombatBack = true;
    }
    LegacyPlayer* player = legacyPlayer(app, "win04b_init");
    LegacyMapRecord* record = player != nullptr ? mapRecord(app, "win04b_init") : nullptr;
    if (record == nullptr) {
        return;
    }
    const std::int64_t level = basicValue(*player, "Level");
    if (level == 4 && record->recordmapId == 200201) {
        d.isCombatBack = !stageGiftClaimed(1, record->prizeMask1, record->prizeMask2);
    } else if (level == 5 && record->recordmapId == 200301) {
        d.isCombatBack = !stageGiftClaimed(2, record->prizeMask1, record->prizeMask2);
    }
    if (!fullRefresh(app)) {
        return;
    }
    const std::string step =
        openingStep(level, record->recordmapId, stageGiftClaimed(1, record->prizeMask1, record->prizeMask2));
    if (!step.empty()) {
        guide(app, step);
    }
}

void claimPrizeCallback(app::App& app, int /*result*/)
{
    auto& d = data(app);
    d.isCombatBack = false;
    LegacyPlayer* player = legacyPlayer(app, "claimPrizeCallback");
    if (player == nullptr) {
        return;
    }
    const std::int64_t level = basicValue(*player, "Level");
    if (level == 4 || level == 5) {
        guide(app,
              level == 4 ? "SceneTable.homeScene.libao3_level4.Done.gd" : "SceneTable.homeScene.libao3_level5.Done.gd");
        traceStop(app, "claimPrizeCallback: the earlier line-up module win07b is not part of this client; stopped");
        return;
    }
    fullRefresh(app);
}

void win04bScreenModule(app::App& app)
{
    app::win04bModule(app);
    app.makeState<MapInfoSlot>();
    app::App* a = &app;
    auto& handlers = app.handlers();
    handlers.set(std::string(kStageButtonHandler), [a](host::Node& button) {
        auto& d = data(*a);
        d.displayID = missionCode(d.mapType, button.getTag(), 1);
        computeDisplay(*a);
    });
    handlers.set(std::string(kStageBackHandler), [a](host::Node&) { data(*a).mapType = kNormalMode; });
    handlers.set(std::string(kNormalModeHandler), [a](host::Node&) { data(*a).mapType = kNormalMode; });
    handlers.set(std::string(kEliteModeHandler), [a](host::Node&) { data(*a).mapType = kEliteMode; });
    handlers.set(std::string(kNextMapHandler), [a](host::Node&) {
        auto& d = data(*a);
        if (d.displayMap == 1 || d.displayMap == 2) {
            ++d.displayMap;
        }
    });
    handlers.set(std::string(kPreviousMapHandler), [a](host::Node&) {
        auto& d = data(*a);
        if (d.displayMap == 2 || d.displayMap == 3) {
            --d.displayMap;
        }
    });
    handlers.set(std::string(kGiftContentsHandler), [a](host::Node&) {
        traceStop(*a, "menuhomepageSelector04_43: PackageRepository is not among the data files; stopped");
    });
    handlers.set(std::string(kClaimGiftHandler), [a](host::Node&) {
        LegacyPlayer* player = legacyPlayer(*a, "menuhomepageSelector04_30");
        LegacyMapMgr* maps = player != nullptr ? player->mapMgr() : nullptr;
        if (maps == nullptr || !maps->sendClaimStagePrize(data(*a).displayStage)) {
            traceStop(*a, "menuhomepageSelector04_30: mapMgr.sendClaimStagePrize is defined nowhere; stopped");
        }
    });
    handlers.set(std::string(kCloseGiftHandler), [a](host::Node&) {
        if (a->state<app::Win04bTable>().pnlReward.lock()) {
            a->director().popScene();
        }
    });
}

} // namespace legacy
