#include "legacy/screens/legacy_screens_area.h"

#include "legacy/screens/stage_map.h"
#include "legacy/screens/support_list.h"

namespace legacy {

namespace {

// Sorted by name.
constexpr app::ModuleEntry kModules[] = {
    {"win03a", win03aModule},
    {"win04b", win04bScreenModule},
};

} // namespace

app::ScreenArea legacyScreensArea()
{
    return {"legacyScreens", {}, kModules, {}};
}

} // namespace legacy
