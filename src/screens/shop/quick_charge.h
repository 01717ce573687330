#pragma once
// The quick charge (module `gui3101`): a bare list of the recharge packages pushed over the running
// scene ("quickChargeScene", "UI_ZD01.7"). Nothing in the game runs it; it works when called.

#include <string_view>

#include "app/request.h"
#include "host/engine/node.h"

namespace app {
class App;
}

namespace shop {

inline constexpr std::string_view kQuickChargeKey = "quickChargeScene";
inline constexpr std::string_view kQuickChargeLayout = "UI_ZD01.7";
inline constexpr std::string_view kQuickChargeList = "quickList";
inline constexpr std::string_view kQuickChargeMembers[] = {kQuickChargeList};
// The row is "Gui31.2" with its labels: the gold and bonus line, the price line.
inline constexpr int kQuickChargeSlot = 230;

// `gui3101Data`.
struct Gui3101Data {
    host::WeakNodePtr lvcards;
};

// The slot's one handler, empty: no request carries its code, so it names no call.
inline constexpr app::RequestCode kQuickChargeHandler{kQuickChargeSlot, 1};

void gui3101Module(app::App& app);
// `gui3101_init`: builds the scene and pushes it.
void gui3101_init(app::App& app);

} // namespace shop
