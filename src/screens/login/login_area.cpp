/*
 * Gathers the login screens, modules and layout member lists into constant tables and returns them
 * together as the screen area named "login".
 */
#include "screens/login/login_area.h"

#include "screens/login/area_list.h"
#include "screens/login/game_start.h"
#include "screens/login/intro.h"
#include "screens/login/login_screen.h"
#include "screens/login/platform_login.h"

namespace app {

namespace {

constexpr ScreenEntry kScreens[] = {
    {.key = "loadScene",
     .layout = "Mainpage_Login",
     .slot = 1,
     .init = win01b_init,
     .module = "win01b",
     .members = kLoadSceneMembers},
    {.key = "serverScene", .layout = "Login_03"},
};

constexpr ModuleEntry kModules[] = {
    {"win01a", win01aModule}, // the old boot preloader: nothing runs it
    {"win01b", win01bModule},
};

// Story labels are numbered from 1, so each story layout takes the front part of kStoryMembers:
// kStoryLayouts[1], with a count of 2, lists storyLabel1 and storyLabel2. Changing a count
// therefore changes which labels are declared for that layout.
constexpr LayoutMembers kLayouts[] = {
    {kNoticeLayout, kNoticeMembers},
    {kLoadingLayout, kLoadingMembers},
    {kAreaListLayout, kAreaListMembers},
    {kOldAreaLayout, {}},
    {kIntroLayouts[0], {}},
    {kIntroLayouts[1], {}},
    {kIntroLayouts[2], {}},
    {kStoryLayouts[0], std::span(kStoryMembers).first(kStoryLabelCounts[0])},
    {kStoryLayouts[1], std::span(kStoryMembers).first(kStoryLabelCounts[1])},
    {kStoryLayouts[2], std::span(kStoryMembers).first(kStoryLabelCounts[2])},
    {kStoryLayouts[3], std::span(kStoryMembers).first(kStoryLabelCounts[3])},
};

} // namespace

ScreenArea loginArea()
{
    return {"login", kScreens, kModules, kLayouts};
}

} // namespace app
