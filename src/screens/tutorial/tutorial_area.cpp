/*
 * Hands the application the tutorial screen area, whose single module is the guide engine.
 */
#include "screens/tutorial/tutorial_area.h"

#include "screens/tutorial/fresh_guider.h"

namespace app {

namespace {

constexpr ModuleEntry kModules[] = {
    {"freshGuider", tutorial::freshGuiderModule},
};

} // namespace

ScreenArea tutorialArea()
{
    return {"tutorial", {}, kModules, {}};
}

} // namespace app
