/*
 * Gathers the four account screens, the module bodies and three further layouts into constant
 * tables and hands them out as one ScreenArea. A screen entry ties a scene key to its layout,
 * slot, init function and member names; the module table pairs a module's name with its body.
 */
#include "screens/account/account_area.h"

#include "screens/account/account_login.h"
#include "screens/account/first_card.h"
#include "screens/account/nickname.h"
#include "screens/account/old_role_screens.h"
#include "screens/account/quick_register.h"

namespace app {

namespace {

// The slot is also the first number of the request codes a screen uses: "loginScene" has slot 3
// and AccountLogin is {3, 1}, "selectedScene" has slot 21 and SelectCard is {21, 1}.
constexpr ScreenEntry kScreens[] = {
    {.key = "loginScene",
     .layout = "Login_04",
     .slot = 3,
     .init = win01c_init,
     .module = "win01c",
     .members = kLoginSceneMembers},
    {.key = "nicknameScene",
     .layout = "Login_07",
     .slot = 20,
     .init = login07_init,
     .module = "login07",
     .members = kNicknameSceneMembers},
    {.key = "selectedScene",
     .layout = "Login_08",
     .slot = 21,
     .init = login08SceneInit,
     .module = "login08",
     .members = kFirstCardMembers},
    {.key = "signScene",
     .layout = "Login_05",
     .slot = 2,
     .init = win01d_init,
     .module = "win01d",
     .members = kSignSceneMembers},
};

constexpr ModuleEntry kModules[] = {
    {"login07", login07Module}, {"login08", login08Module}, {"win01c", win01cModule},
    {"win01d", win01dModule},   {"win01f", win01fModule}, // the old faction choice: nothing runs it
    {"win01g", win01gModule},                             // the old role creation: only the old login chain runs it
};

constexpr LayoutMembers kLayouts[] = {
    {kAccountCellLayout, kAccountCellMembers},
    {kFactionLayout, kFactionMembers},
    {kRoleLayout, kRoleMembers},
};

} // namespace

ScreenArea accountArea()
{
    return {"account", kScreens, kModules, kLayouts};
}

} // namespace app
