/*
 * Lists the screens and modules of the "ui" area in constant tables and hands them out as one
 * ScreenArea.
 */
#include "ui/ui_area.h"

#include "ui/cdkey_window.h"
#include "ui/notice_popup.h"
#include "ui/player_info_popup.h"
#include "ui/pop_award.h"
#include "ui/settings_screen.h"
#include "ui/strengthen_window.h"
#include "ui/utils_module.h"

namespace app {

namespace {

// The settings screen's init is its screen entry's: its module has nothing to run.
void gui35Module(App&) {}

// The first entry names no init or module, so those fields keep their defaults.
constexpr ScreenEntry kScreens[] = {
    {.key = "jihuoScene", .layout = "Gui26", .slot = 18},
    {.key = "settingScene", .layout = "Gui35", .slot = 50, .init = ui::gui35Init, .module = "gui35"},
};

constexpr ModuleEntry kModules[] = {
    {"CDKeyWindow", ui::cdKeyWindowModule}, {"gui35", gui35Module},           {"gui36", ui::gui36Module},
    {"gui_notice", ui::guiNoticeModule},    {"popAward", ui::popAwardModule}, {"strengthen", ui::strengthenModule},
    {"unlock", ui::unlockModule},           {"utils", ui::utilsModule},
};

} // namespace

ScreenArea uiArea()
{
    // Filled by position, so the order must match ScreenArea's fields; the last one is left empty.
    return {"ui", kScreens, kModules, {}};
}

} // namespace app
