#pragma once
// The campaign's purchase pop-ups: a layout added to the running scene under a tag, swallowing
// every touch below it, its own buttons taking touches first.

#include <optional>
#include <string>

#include "host/engine/geometry.h"
#include "host/engine/node.h"

namespace app {
class App;
}
namespace host {
class MenuItem;
}

namespace campaign {

inline constexpr int kPopupPriority = -128;

struct PopupPlace {
    int tag = 998;
    int z = 0;
    // Grows from the origin to the screen centre raised by 30 points, or sits here.
    std::optional<host::Vec2> at;
};

// The pop-up's root; null when the layout does not build or no scene runs.
host::NodePtr openPopup(app::App& app, const std::string& layout, PopupPlace place);
// The menu item of a member name under the pop-up; null when missing.
std::shared_ptr<host::MenuItem> popupButton(app::App& app, const host::NodePtr& popup, const std::string& name);
// Sets a label member's text; nothing when missing.
void setPopupText(app::App& app, const host::NodePtr& popup, const std::string& name, const std::string& text);
// Removes the pop-up under that tag from the running scene.
void closePopup(app::App& app, int tag);

} // namespace campaign
