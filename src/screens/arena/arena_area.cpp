/*
 * Gathers the arena's constant tables, one screen, five modules and eight layouts, into the single
 * description that arenaArea() returns.
 */
#include "screens/arena/arena_area.h"

#include "screens/arena/arena_panels.h"
#include "screens/arena/arena_screen.h"

namespace app {

namespace {

using namespace arena;

constexpr ScreenEntry kScreens[] = {
    {.key = "arenaScene",
     .layout = "Gui37",
     .slot = 45,
     .init = gui37_Init,
     .module = "gui37",
     .members = kArenaSceneMembers},
};

// The screen entry names its module by text, so "gui37" has to be spelled alike in both tables.
constexpr ModuleEntry kModules[] = {
    {"gui37", gui37Module},     {"gui3702", gui3702Module}, {"gui3704", gui3704Module},
    {"gui3705", gui3705Module}, {"gui3706", gui3706Module},
};

// Takes ten entries of kRecordRowMembers by index; one added there has to be added here too.
constexpr std::string_view kRecordMembers[] = {
    kRecordRowMembers[0], kRecordRowMembers[1], kRecordRowMembers[2], kRecordRowMembers[3], kRecordRowMembers[4],
    kRecordRowMembers[5], kRecordRowMembers[6], kRecordRowMembers[7], kRecordRowMembers[8], kRecordRowMembers[9]};

constexpr LayoutMembers kLayouts[] = {
    {kFaceOffLayout, kFaceOffMembers}, {kPurchaseLayout, kPurchaseMembers}, {kBonusLayout, kBonusMembers},
    {kRankLayout, kRankMembers},       {kRankCellLayout, kRankCellMembers}, {kLineupPopLayout, kLineupPopMembers},
    {kRecordLayout, kRecordMembers},   {kRankUpLayout, kRankUpMembers},
};

} // namespace

// The tables have static storage, so they outlive the returned value.
ScreenArea arenaArea()
{
    return {"arena", kScreens, kModules, kLayouts};
}

} // namespace app
