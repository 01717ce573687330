#pragma once
// What the team mode keeps beside the player store: the seats the room hands out and the shared
// random generator of a team battle. Its screens and battle fill it; the core's random draws read
// the generator (core_globals.h).

#include <functional>
#include <optional>

namespace app {

struct TeamModeState {
    // A team battle's shared generator: (whole number wanted, low, high) -> the draw. Set while a
    // team battle runs, so that every member draws the same sequence.
    using SharedRandom = std::function<double(bool whole, double low, double high)>;

    std::optional<long long> retCode;
    std::optional<long long> myIDPos; // the player's own member position
    std::optional<long long> myPos1;  // the battle slots (2 to 5) this client shoots
    std::optional<long long> myPos2;  // 0 with one ball
    SharedRandom netCRD;
};

} // namespace app
