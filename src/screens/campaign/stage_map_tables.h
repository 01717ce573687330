#pragma once
// The stage map's two run-long tables, declared by the earlier stage map's module `win04b` at
// start-up: `win04bData`, the earlier stage map's progress and display state, and `win04bTable`,
// its node slots, four of which the world map and the stage screen keep their own nodes in.

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/engine/node.h"

namespace app {

class App;

// An act of the displayed stage, from its mission row.
struct StageAct {
    long long ID = 0;
    long long minLevel = 0;  // `MinLv`
    long long costPower = 0; // `Consume`
    long long nextID = 0;    // `NextID`
    std::string sceneNum;    // `MuName`: the act's number as shown
    long long isBossScene = 0;
};
struct EliteStageAct {
    long long ID = 0;
    long long minLevel = 0;
    long long costPower = 0;
    std::string name; // `MapName`
};

struct Win04bData {
    long long currID = 0;
    long long currStage = 0;
    long long currScene = 0;
    long long currMap = 0;
    long long displayID = 0;
    long long displayStage = 0;
    long long displayScene = 0;
    long long displayMap = 0;
    long long mapType = 2; // 2 normal acts, 3 elite acts
    bool isCombatBack = false;
    long long playerLevel = 0;
    long long totalStageScenes = 0;
    std::map<long long, bool> stageRewardState;
    std::map<long long, StageAct> currScenes;
    std::map<long long, EliteStageAct> currEliteScenes;
};

// `mapsTable`: the world map's and the stage screen's one node, or the earlier stage map's three.
using MapsTable = std::variant<std::monostate, host::WeakNodePtr, std::vector<host::WeakNodePtr>>;

// Every field starts absent. Nodes are held weakly: the screens own them.
struct Win04bTable {
    MapsTable mapsTable;
    std::optional<double> mapPositionY;
    host::WeakNodePtr nodeAll;
    std::optional<long long> tempGroup;
    // The earlier stage map's widget slots.
    std::vector<host::WeakNodePtr> stagesTable;
    std::vector<host::WeakNodePtr> clocksTable;
    host::WeakNodePtr pnlPlayerInfo;
    host::WeakNodePtr imgMapName;
    host::WeakNodePtr imgStageName;
    host::WeakNodePtr lblStageSceneNumPer;
    host::WeakNodePtr pnlSceneBtn;
    host::WeakNodePtr btnGeneral;
    host::WeakNodePtr btnElite;
    host::WeakNodePtr map;
    host::WeakNodePtr lvScenes;
    host::WeakNodePtr nodIndicator;
    host::WeakNodePtr aniIndicator;
    host::WeakNodePtr pnlReward;
};

// The one node a current screen keeps in `mapsTable`; null when the table holds none or the
// earlier map's list (which the current screens never read).
host::NodePtr singleMapNode(const Win04bTable& table);

// The module `win04b`: declares both tables (once a run: the module runs once).
void win04bModule(App& app);

} // namespace app
