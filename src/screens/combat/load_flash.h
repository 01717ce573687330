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
#include "screens/combat/combat_entries.h"

namespace data {
class Repository;
}

namespace app {

class App;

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

// The scans: the fixed battle list, the map, the line-up's cards and every monster of every wave
// with their skills, the extra list appended (steps 4 to 7 of the loading).
void listBattlePictures(LoadFlash& loader, const data::Repository& data, const BattleInputs& inputs,
                        const std::function<void(const std::string&)>& log);

// The loading screen's init (`LoadFlashInit`).
void LoadFlashInit(App& app, host::Scene& scene);

// The module body of `LoadFlash`.
void loadFlashModule(App& app);

} // namespace app
