#pragma once
// The text of a layout's label member, as the earlier screens set it.

#include <string>
#include <string_view>

#include "app/layout_binding.h"
#include "host/engine/label.h"

namespace legacy {

// Sets the label member's text; nothing when the layout lacks it.
inline void setLabel(app::App& app, const host::Node& owner, std::string_view member, const std::string& text)
{
    if (auto label = app::layoutMember<host::LabelTTF>(app, owner, member)) {
        label->setString(text);
    }
}

} // namespace legacy
