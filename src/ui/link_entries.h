#pragma once
// The functions of other modules that the navigation links and the shared bars run by the game's
// names (entry points, app/entry_points.h). The home hub defines them when its module runs; until
// then a call is traced and skipped.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/entry_points.h"
#include "host/engine/menu.h"
#include "host/engine/node.h"

namespace ui::links {

// The activities screen on a tab (absent, 10, 20, 30 or 50): asks for the activity list (4018).
struct OpenActivityView {
    static constexpr std::string_view name = "openActivityView";
    static constexpr std::string_view module = "win02a";
    using Signature = void(std::optional<int> tab);
};

// The home hub's actions, with the button's tag and the button (absent: no press feedback).
struct ActivityMissionAction {
    static constexpr std::string_view name = "TTmenuhomepageSelector01_14";
    static constexpr std::string_view module = "win02a";
    using Signature = void(int tag, host::MenuItem* sender);
};
struct ArenaAction {
    static constexpr std::string_view name = "TTmenuhomepageSelector01_15";
    static constexpr std::string_view module = "win02a";
    using Signature = void(int tag, host::MenuItem* sender);
};
struct TaskAction {
    static constexpr std::string_view name = "TTmenuhomepageSelector01_16";
    static constexpr std::string_view module = "win02a";
    using Signature = void(int tag, host::MenuItem* sender);
};

// The top bar's player panel, filled afresh.
struct RefreshPlayerInfo {
    static constexpr std::string_view name = "refreshPlayerInfo";
    static constexpr std::string_view module = "win02a";
    using Signature = void(host::Node& topBar);
};
// The screen-message ticker in the top bar (texts, step interval, bar).
struct ScrollviewbuttomTips {
    static constexpr std::string_view name = "scrollviewbuttomTips";
    static constexpr std::string_view module = "win02a";
    using Signature = void(const nlohmann::json& texts, double interval, host::Node& topBar);
};
// The red-dot prompt of a key; nothing when no prompts are held.
struct GetPlayerPromptInfoTips {
    static constexpr std::string_view name = "getPlayerPromptInfoTips";
    static constexpr std::string_view module = "win02a";
    using Signature = std::optional<bool>(const std::string& key);
};

// The get-stronger window over the running screen.
struct PopStrengthenWindow {
    static constexpr std::string_view name = "popStrengthenWindow";
    static constexpr std::string_view module = "strengthen";
    using Signature = void();
};

} // namespace ui::links
