/*
 * Lists the old team-room screens, modules and row layouts in constant tables and returns them as
 * one area. A screen entry ties a scene key to its layout, its init function and the module behind
 * it.
 */
#include "legacy/room/room_area.h"

#include "legacy/room/group_formation.h"
#include "legacy/room/room_flow.h"
#include "legacy/room/room_harness.h"
#include "legacy/room/room_hub.h"

namespace legacy {

namespace {

using app::LayoutMembers;
using app::ModuleEntry;
using app::ScreenEntry;

// Two scenes share "Gui_room.05" and its member names, which is why that layout's back and confirm
// handlers first ask which scene is running.
constexpr ScreenEntry kScreens[] = {
    // sorted by key
    {.key = "activityTeamScene",
     .layout = "Gui_room.04",
     .init = gui_room04_init,
     .module = "gui_room04",
     .members = kNumberedListMembers},
    {.key = "creatTeamScene",
     .layout = "Gui_room.05",
     .init = gui_room05_init,
     .module = "gui_room05",
     .members = kFormationMembers},
    {.key = "groupFormationScene",
     .layout = "Gui_room.05",
     .slot = 41,
     .init = gui_group_init,
     .module = "gui_group_formation",
     .members = kFormationMembers},
    {.key = "roomScene", .layout = "Gui_room", .slot = 39, .init = gui_room_init, .module = "gui_room"},
    {.key = "roomTeamScene",
     .layout = "Gui_room.01",
     .init = gui_room01_init,
     .module = "gui_room01",
     .members = kTeamListMembers},
    {.key = "storyTeamScene",
     .layout = "Gui_room.03",
     .init = gui_room03_init,
     .module = "gui_room03",
     .members = kNumberedListMembers},
    {.key = "teamInfoScene",
     .layout = "Gui_room.06",
     .init = gui_room06_init,
     .module = "gui_room06",
     .members = kTeamInfoMembers},
    {.key = "teamSelectScene",
     .layout = "Gui_room.02",
     .slot = 40,
     .init = gui_room02_init,
     .module = "gui_room02",
     .members = kMissionGroupMembers},
};

// Each module named by a screen above needs an entry here under exactly the same name. "gui0201"
// is listed although no screen in the table names it.
constexpr ModuleEntry kModules[] = {
    // sorted by name
    {"gui0201", gui0201Module},      {"gui_group_formation", guiGroupFormationModule},
    {"gui_room", guiRoomModule},     {"gui_room01", guiRoom01Module},
    {"gui_room02", guiRoom02Module}, {"gui_room03", guiRoom03Module},
    {"gui_room04", guiRoom04Module}, {"gui_room05", guiRoom05Module},
    {"gui_room06", guiRoom06Module},
};

// Layouts that are repeated as rows inside a screen, with the member names looked up in them.
constexpr LayoutMembers kLayouts[] = {
    {kNumberedRowLayout, kNumberedRowMembers},
    {kMissionGroupRowLayout, kMissionGroupRowMembers},
    {kTeamRowLayout, kTeamRowMembers},
    {kSeatRowLayout, kSeatRowMembers},
};

} // namespace

app::ScreenArea legacyRoomArea()
{
    // The tables have static storage, so a view of them stays valid for the whole run.
    return {"legacyRoom", kScreens, kModules, kLayouts};
}

} // namespace legacy
