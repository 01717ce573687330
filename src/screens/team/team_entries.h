#pragma once
// What the team mode's screens hand each other: the room screen's key with what the mission list
// hands it (the team server the platform server chose, the mission row and the room to join).

#include <optional>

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

} // namespace team
