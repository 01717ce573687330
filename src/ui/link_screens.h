#pragma once
// The screens the navigation links open with arguments, each key with what its screen's init
// takes (`app::takeScreenArguments`). They are declared here, below the screens, because the
// links open them; the screens that open them too use the same keys.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/open_screen.h"

namespace ui {

// The world map (`gui03_init`): the mission to jump to, and whether on the elite page.
struct MapSceneArguments {
    std::optional<long long> missionCode;
    bool elite = false;
};
inline constexpr app::ScreenKey<MapSceneArguments> kMapScene{"mapScene"};

// Modes of the card list (`gui13Model`).
inline constexpr const char* kCardlevelup = "kCardlevelup";
inline constexpr const char* kJinhuacard = "jinhuacard";
inline constexpr const char* kCardlinghun = "kCardlinghun";

// The card list (`gui13_init`) in one of its modes.
struct BagSceneArguments {
    std::string cardListMode;
};
inline constexpr app::ScreenKey<BagSceneArguments> kBagScene{"bagScene"};

// The bag (`gui_Packet_Init`), on its pieces tab when `pieces` (the composed card's back).
struct PacketSceneArguments {
    bool pieces = false;
};
inline constexpr app::ScreenKey<PacketSceneArguments> kPacketScene{"PacketScene"};

// The shop (`gui31_init`) on a page.
struct ShopSceneArguments {
    int shopPage = 1;
};
inline constexpr app::ScreenKey<ShopSceneArguments> kShopScene{"shopScene"};

// The task screen (`gui23_init`) with the growth-task list.
struct TaskSceneArguments {
    nlohmann::json growTasks;
};
inline constexpr app::ScreenKey<TaskSceneArguments> kTaskScene{"renwuScene"};

// The formation (`gui12_init`): the return scene the back button leads to (nothing: the partner
// hub) and the line-up to open on (nothing: the current one). Opened plainly, it keeps the return
// scene its opener set.
struct FormationArguments {
    std::optional<std::string> model;
    std::optional<int> lineup;
};
inline constexpr app::ScreenKey<FormationArguments> kBuzhenScene{"buzhenScene"};

} // namespace ui
