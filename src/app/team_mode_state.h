#pragma once
// What the team mode keeps beside the player store: the room record, the seats the room hands
// out, the shared random generator of a team battle and the team server's result texts. Its
// screens and battle fill it; the core's random draws read the generator (core_globals.h).

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "proto/team_msg.pb.h"

namespace app {

struct TeamModeState {
    // A team battle's shared generator: (whole number wanted, low, high) -> the draw. Set while a
    // team battle runs, so that every member draws the same sequence (combat::GetRandomLCG).
    using SharedRandom = std::function<double(bool whole, double low, double high)>;

    std::optional<long long> retCode;
    std::optional<long long> myIDPos; // the player's own member position
    std::optional<long long> myPos1;  // the battle slots (2 to 5) this client shoots
    std::optional<long long> myPos2;  // 0 with one ball
    SharedRandom netCRD;
    // `TeamInfo`: the record of the player's current room, as the last answer or notice gave it.
    std::optional<com::vekt::velin::network::proto::TeamDTO> TeamInfo;
    // `errorCodeDes`: the text of each result code, from errorcode.json (team_messages.h).
    std::map<long long, std::string> errorCodeDes;
};

} // namespace app
