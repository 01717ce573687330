#pragma once
// The fixed screen tables: `SceneNum` (request slot -> scene key) and `SceneFiles` (scene key ->
// layout name). A key without a layout cannot be switched to.

#include <optional>
#include <span>
#include <string_view>

namespace app {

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
std::span<const SceneSlot> SceneNum();
// The key of a slot; nothing for slot 55 and for numbers outside 1..61.
std::optional<std::string_view> sceneKeyOfSlot(int slot);
// A screen's own slot by its key.
std::optional<int> slotOfScene(std::string_view key);

// Every key with a layout (104).
std::span<const SceneFile> SceneFiles();
std::optional<std::string_view> layoutOfScene(std::string_view key);

// The three scenes that run at the 640 x 960 design size.
bool isBattleScene(std::string_view key);

} // namespace app
