/*
 * Joins the rows of all screen areas into one ordered list and answers lookups by key, slot and
 * layout from it. `entries` builds the list on first use and does not change it afterwards, so
 * pointers and spans into it stay valid. `ScreenRegistry` puts values set during the run in front
 * of that list: `initOf` and `musicOf` look in their own map first and fall back to the entry.
 */
#include "app/screen_registry.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "app/screen_area.h"

namespace app {

namespace {

// The areas' rows joined into the scene list, built once, on first use. The keys with a request
// slot come first, in slot order (slot 13, dianjiangScene, has no layout; slot 55 is empty), then
// the other keys with a layout by key, then the keys without a layout by key.
const std::vector<ScreenEntry>& entries()
{
    // The static is initialised once. Nothing called in this lambda may come back to `entries()`,
    // since re-entering the initialisation is undefined; that is why `joinedScreens` reads the
    // areas directly.
    static const std::vector<ScreenEntry> joined = [] {
        auto out = joinedScreens();
        const auto rank = [](const ScreenEntry& e) {
            // Orders by group, then slot, then key. The slot is tested before the layout, so
            // `dianjiangScene` ranks (0, 13) and stays between slots 12 and 14 although it has no
            // layout.
            return std::tuple(e.slot ? 0 : e.layout.empty() ? 2 : 1, e.slot.value_or(0), e.key);
        };
        std::stable_sort(out.begin(), out.end(),
                         [&](const ScreenEntry& a, const ScreenEntry& b) { return rank(a) < rank(b); });
        return out;
    }();
    return joined;
}

} // namespace

std::span<const ScreenEntry> screenEntries()
{
    return entries();
}

std::vector<ScreenEntry> joinedScreens()
{
    std::vector<ScreenEntry> out;
    for (const auto& area : screenAreas()) {
        out.insert(out.end(), area.screens.begin(), area.screens.end());
    }
    std::stable_sort(out.begin(), out.end(), [](const ScreenEntry& a, const ScreenEntry& b) { return a.key < b.key; });
    return out;
}

const ScreenEntry* findScreen(std::string_view key)
{
    for (const auto& e : entries()) {
        if (e.key == key) {
            return &e;
        }
    }
    return nullptr;
}

std::vector<SceneSlot> SceneNum()
{
    std::vector<SceneSlot> out;
    for (const auto& e : entries()) {
        if (e.slot) {
            out.push_back({*e.slot, e.key});
        }
    }
    std::sort(out.begin(), out.end(), [](const SceneSlot& a, const SceneSlot& b) { return a.slot < b.slot; });
    return out;
}

std::optional<std::string_view> sceneKeyOfSlot(int slot)
{
    for (const auto& e : entries()) {
        // An empty optional does not equal any number, so rows without a slot are passed over,
        // even for slot 0.
        if (e.slot == slot) {
            return e.key;
        }
    }
    return std::nullopt;
}

std::optional<int> slotOfScene(std::string_view key)
{
    const auto* e = findScreen(key);
    // An unknown key and a known screen without a slot both give nothing; use `findScreen` to tell
    // them apart.
    return e != nullptr ? e->slot : std::nullopt;
}

std::vector<SceneFile> SceneFiles()
{
    std::vector<SceneFile> out;
    for (const auto& e : entries()) {
        if (!e.layout.empty()) {
            out.push_back({e.key, e.layout});
        }
    }
    return out;
}

std::optional<std::string_view> layoutOfScene(std::string_view key)
{
    const auto* e = findScreen(key);
    if (e == nullptr || e->layout.empty()) {
        return std::nullopt;
    }
    return e->layout;
}

host::Size designSizeFor(std::string_view key)
{
    const auto* e = findScreen(key);
    // An unknown key gets the normal 320 x 480 size, and so `isBattleScene` is false for it.
    return e != nullptr ? e->designSize : kDesignSize;
}

bool isBattleScene(std::string_view key)
{
    // Decided by the row's design size, so giving a row 640 x 960 is enough to make it a battle
    // scene.
    return designSizeFor(key) == kBattleDesignSize;
}

std::vector<LayoutMembers> declaredLayoutMembers()
{
    std::vector<LayoutMembers> out;
    for (const auto& e : entries()) {
        if (!e.members.empty()) {
            // Rows are not merged: a layout used by two screens with members appears twice. The
            // screens' handler lists are left out here; `declaredHandlers` collects those.
            out.push_back({e.layout, e.members});
        }
    }
    for (const auto& area : screenAreas()) {
        out.insert(out.end(), area.layouts.begin(), area.layouts.end());
    }
    return out;
}

std::optional<std::vector<std::string_view>> declaredHandlers(std::string_view layout)
{
    // No list and an empty list mean different things. If no row declares one, the result is empty
    // and every defined name binds; if a row declares a list without names, the result is a vector
    // of size 0 and none binds. A row without a list adds nothing, so it does not lift the limit
    // another row sets for the same layout.
    std::optional<std::vector<std::string_view>> out;
    const auto add = [&](const std::optional<std::span<const std::string_view>>& names) {
        if (!names) {
            return;
        }
        if (!out) {
            out.emplace();
        }
        out->insert(out->end(), names->begin(), names->end());
    };
    for (const auto& e : entries()) {
        if (e.layout == layout) {
            add(e.handlers);
        }
    }
    for (const auto& area : screenAreas()) {
        for (const auto& l : area.layouts) {
            if (l.layout == layout) {
                add(l.handlers);
            }
        }
    }
    return out;
}

ScreenRegistry::Init ScreenRegistry::initOf(std::string_view key) const
{
    if (auto it = inits_.find(key); it != inits_.end()) {
        return it->second;
    }
    const auto* e = findScreen(key);
    if (e == nullptr || e->init == nullptr) {
        return {};
    }
    return e->init;
}

std::optional<ScreenMusic> ScreenRegistry::musicOf(std::string_view key) const
{
    if (auto it = music_.find(key); it != music_.end()) {
        // The returned file name is a view into the map's string, so it must not be kept across a
        // `setMusic` call for the same key.
        return ScreenMusic{it->second.first, it->second.second};
    }
    const auto* e = findScreen(key);
    return e != nullptr ? e->music : std::nullopt;
}

void ScreenRegistry::setMusic(const std::string& key, std::string file, bool loop)
{
    music_[key] = {std::move(file), loop};
}

} // namespace app
