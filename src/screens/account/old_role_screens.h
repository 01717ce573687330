#pragma once
// Two screens of the earlier login design, loadable but never shown by the live start-up: the
// faction choice `win01f` ("GUIWindow01f", scene "actorScene") and the role creation `win01g`
// ("GUIWindow01g", scene "xingbieScene"). Each builds and shows its scene when its module runs;
// the role creation talks through the old packet senders, which only trace.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/entry_points.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "legacy/net/format_strs.h"

namespace host {
class CursorTextField;
}

namespace app {

class App;

inline constexpr std::string_view kFactionLayout = "GUIWindow01f";
inline constexpr std::string_view kFactionMembers[] = {"godSprite", "humSprite", "hellSprite"};
inline constexpr std::string_view kRoleLayout = "GUIWindow01g";
inline constexpr std::string_view kRolePanel = "panel";
inline constexpr std::string_view kRoleMale = "male";
inline constexpr std::string_view kRoleFemale = "female";
inline constexpr std::string_view kRoleMembers[] = {kRolePanel, kRoleMale, kRoleFemale};

inline constexpr std::string_view kRoleNamePlaceholder = "最多六个字";
inline constexpr std::string_view kRoleNeedName = "先创建角色";
inline constexpr double kRoleCreateLockSeconds = 5;

// The faction chosen: 1 heaven, 2 hell, 3 human world; nothing reads it.
struct ActorInor {
    int zhengyin = 0;
};

struct RolePortrait {
    std::string picture;
    int sex = 0;
};

// The role creation's state.
struct Win01gState {
    std::weak_ptr<host::CursorTextField> nameField;
    std::array<RolePortrait, 10> portraits;
    std::size_t chosen = 4; // 1-based; nothing turns the carousel, so it stays the fourth
    host::WeakNodePtr createButton;
    std::optional<host::TimerId> unlockTimer;
};

// The old login's text of a result code (the login error texts' module defines it).
using LoginErrorInfor = legacy::LoginErrorInfor;

// Create: the name and the chosen portrait's sex go to the old role creation.
void createRole(App& app, host::Node& sender);
// The old role creation's answer.
void CreatePlayerCallback(App& app, int code);

// The module bodies: each builds its scene and makes it the running one.
void win01fModule(App& app);
void win01gModule(App& app);

} // namespace app
