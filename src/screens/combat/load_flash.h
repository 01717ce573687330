#pragma once
// The battle loading screen "LoadFlashScene" (layout "LoadFlash", slot 52), module `LoadFlash`:
// it lists every picture the coming battle needs, drops what the previous screens left in the
// texture cache, loads the list through the asynchronous image loader one picture after another,
// preloads the battle's sounds and then hands over to the battle of its kind: the solo battle,
// or the team and arena battles by their entry points.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/node.h"
#include "host/engine/texture.h"

namespace data {
class Repository;
}

namespace app {

class App;
struct BattleInputs;

// The loader object on the loading scene (one per loading).
struct LoadFlash {
    int cbtBeginFucType = 0; // 0 solo, 1 team mode, 2 arena
    bool isYindao = false;
    std::vector<std::string> picTable;     // still to load; requests take the last entry
    std::vector<std::string> tempPicTable; // gathered by the scans, each path once
    std::vector<host::TexturePtr> textureTable;
    std::vector<std::string> layouts; // layouts the scans want parsed ahead
    int threadMax = 9;
    int threadNow = 0;
    bool updateNotFinish = false;
    bool addFinish = false;

    // `insertTempPicTable`.
    void insertTempPicTable(const std::string& path);
};

// The loader the screen requests pictures from: a path in, later (or at once) the registered
// callback with the texture or with null for a failed load.
struct LoadFlashLoader {
    using Callback = std::function<void(const std::string& path, const host::TexturePtr& texture)>;
    std::function<void(const std::string& path)> request;
    std::function<void(Callback)> setCallback;
    std::function<void()> removeCallback;
};

// The screen's run-long state: the loader it uses (the engine's own unless a test put another).
struct LoadFlashState {
    LoadFlashLoader loader;
    unsigned long long handOvers = 0; // traces and tests
};

// Where the arena and team screens put their loader object before the switch.
inline constexpr std::string_view kLoadFlashAttachment = "LoadFlash";

// The loader object on a scene, made (solo) when there is none.
LoadFlash& loadFlashOf(host::Scene& scene);

// The scans: the fixed battle list, the map, the line-up's cards and every monster of every wave
// with their skills, the extra list appended (steps 4 to 7 of the loading).
void listBattlePictures(LoadFlash& loader, const data::Repository& data, const BattleInputs& inputs,
                        const std::function<void(const std::string&)>& log);

// The loading screen's init (`LoadFlashInit`).
void LoadFlashInit(App& app, host::Scene& scene);

// The module body of `LoadFlash`.
void loadFlashModule(App& app);

} // namespace app
