#pragma once
// What the team mode's screens hand each other: the room screen's key with what the mission list
// hands it (the team server the platform server chose, the mission row and the room to join), and
// the room module's entry that home calls.

#include <optional>
#include <string_view>

#include "app/open_screen.h"
#include "app/team_server_address.h"
#include "data/record.h"

namespace team {

struct MultiModelRoomArguments {
    app::TeamServerAddress address;
    data::Record missionRow;         // the chosen `Mission_group` row
    std::optional<long long> teamId; // absent: create a new room of the mission
};
inline constexpr app::ScreenKey<MultiModelRoomArguments> kMultiModelRoomScene{"multiModelRoomScene"};

// `loginLongConnect` of the room module: the long connection's address, then its login unless it
// is logged in. Home's re-entry pop-up calls it with the saved, checked address.
struct LoginLongConnect {
    static constexpr std::string_view name = "loginLongConnect";
    static constexpr std::string_view module = "multiModelRoom";
    using Signature = void(const app::TeamServerAddress& address);
};

} // namespace team
