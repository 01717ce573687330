#pragma once
// The general menu (module `win02c`): an early partner menu, a list of six card-management rows
// on the partner hub (`wujianScene`, "Gui11"), whose rows would lead into the old card picker
// (module `win07a`, on `bagScene`). No screen opens it, and the partner hub is the scene's screen:
// its tests stand its init in for the scene's.

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "host/engine/node.h"
#include "host/engine/table_view.h"

namespace app {
class App;
}

namespace host {
class Scene;
}

namespace home {

inline constexpr std::string_view kGeneralMenuRowLayout = "Gui11.1";
inline constexpr std::string_view kCardPickerModule = "win07a";
inline constexpr std::array<std::string_view, 6> kGeneralMenuTitles = {"武将布阵", "武将升级", "武将进化",
                                                                       "武将出售", "武将列表", "进化材料"};
inline constexpr host::Size kGeneralMenuListSize{320, 270};
inline constexpr host::Vec2 kGeneralMenuListPosition{0, 90};
inline constexpr host::Size kGeneralMenuRowSize{320, 65};
inline constexpr host::Vec2 kGeneralMenuRowPosition{160, 33};
inline constexpr double kGeneralMenuSlideSeconds = 0.33;

// `win02cData`: the module's record, empty.
struct Win02cData {};

// `win02cTable`: one visit's nodes.
struct Win02cVisit {
    std::weak_ptr<host::Node> pnlMenuItems;
    std::weak_ptr<host::TableView> lvItems;
};

void win02cModule(app::App& app);
// `win02cInit`: the list on the partner hub's panel (child 1 of child 2 of its root layer).
void win02cInit(app::App& app, host::Scene& scene);
// A row's tap, rows from 1: the card picker's module first; the sell row (4) and the card-list
// row (5) go on to the picker's scene.
void onGeneralMenuRow(app::App& app, std::size_t row);

} // namespace home
