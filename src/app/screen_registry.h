#pragma once
// The screen registry: the scene list, joined from the screen areas' rows (app/screen_area.h):
// every scene key with its layout, request slot, design size and the flags the switcher needs,
// and for a built screen its init, module, music and the layout members its code asks for.
// `switchScene(key)` looks everything up here. A screen that is not built yet has an entry
// without an init; switching to it is traced.
//
// Adding a screen: write its file pair in its area, add its row to the area's lists.

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/geometry.h"

namespace host {
class Scene;
}

namespace app {

class App;

inline constexpr host::Size kDesignSize{320, 480};
inline constexpr host::Size kBattleDesignSize{640, 960};

// What the switcher does beyond the common steps.
enum ScreenFlag : unsigned {
    kNoScreenFlags = 0,
    kPurgeOnEnter = 1u << 0,       // unused textures and frames go at the start of a switch to it
    kPurgeOnLeave = 1u << 1,       // ... and of a switch away from it
    kLeftSceneUncounted = 1u << 2, // entering it does not count the scene left for the purge rule
    kGuideBattle = 1u << 3,        // at guide step 2 a switch away keeps its design size until the finish
};

struct ScreenMusic {
    std::string_view file;
    bool loop = true;
};

using ScreenInitFn = void (*)(App& app, host::Scene& scene);

struct ScreenEntry {
    std::string_view key;
    std::string_view layout;                   // empty: no layout, cannot be switched to
    std::optional<int> slot;                   // the request slot (code = slot x 1000 + handler)
    ScreenInitFn init = nullptr;               // the screen's init; null until the screen is built
    std::string_view module;                   // the module the init needs; the switch runs it first
    host::Size designSize = kDesignSize;       // 640 x 960 for the battle scenes
    std::optional<ScreenMusic> music;          // started by the switch when it differs
    unsigned flags = kNoScreenFlags;           // ScreenFlag bits
    std::span<const std::string_view> members; // layout members the screen's code asks for
    // The handler names its layout may bind; a name outside them stays unbound. None: every
    // defined name (the screens that declare no list).
    std::optional<std::span<const std::string_view>> handlers;
};

// The joined list (keys unique): the keys with a slot in slot order, then the other keys with a
// layout, then the keys without one, each by key.
std::span<const ScreenEntry> screenEntries();
const ScreenEntry* findScreen(std::string_view key);

// Views of the list under the game's own names.
struct SceneSlot {
    int slot;
    std::string_view key;
};
struct SceneFile {
    std::string_view key;
    std::string_view layout;
};
inline constexpr int kSceneSlotCount = 61;
// The 60 named slots, in slot order (slot 55 is empty and not listed).
std::vector<SceneSlot> SceneNum();
// The key of a slot; nothing for slot 55 and for numbers outside 1..61.
std::optional<std::string_view> sceneKeyOfSlot(int slot);
// A screen's own slot by its key.
std::optional<int> slotOfScene(std::string_view key);
// Every key with a layout (104).
std::vector<SceneFile> SceneFiles();
std::optional<std::string_view> layoutOfScene(std::string_view key);
// The scenes that run at the battle design size.
bool isBattleScene(std::string_view key);
host::Size designSizeFor(std::string_view key);

// Layouts that are no screen of their own but whose members code asks for.
struct LayoutMembers {
    std::string_view layout;
    std::span<const std::string_view> members;
    std::optional<std::span<const std::string_view>> handlers{}; // as ScreenEntry::handlers
};
// Every layout with the members code asks for: the screens' entries and the other layouts.
std::vector<LayoutMembers> declaredLayoutMembers();
// The handler names a layout may bind, joined over the screens and layout rows that declare a
// list for it; none when nothing declares one (every defined name binds).
std::optional<std::vector<std::string_view>> declaredHandlers(std::string_view layout);

// The run's registry: the list, plus inits and music set while the game runs (a screen built
// ahead of its entry, tests standing in a screen).
class ScreenRegistry {
public:
    using Init = std::function<void(App& app, host::Scene& scene)>;

    // The init of a key: one set here, else the entry's; empty when the screen is not built.
    Init initOf(std::string_view key) const;
    void setInit(const std::string& key, Init init) { inits_[key] = std::move(init); }
    std::optional<ScreenMusic> musicOf(std::string_view key) const;
    void setMusic(const std::string& key, std::string file, bool loop);

private:
    std::map<std::string, Init, std::less<>> inits_;
    std::map<std::string, std::pair<std::string, bool>, std::less<>> music_;
};

} // namespace app
