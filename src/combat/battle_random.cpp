#include "combat/battle_random.h"

#include <cmath>

namespace combat {

double BattleRandom::real()
{
    if (const SharedDraw* shared = activeShared()) {
        return (*shared)(false, 0, 1);
    }
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    const double r = dist(ordinary_);
    return r < 1.0 ? r : std::nextafter(1.0, 0.0); // the distribution may round up to 1
}

std::optional<long long> BattleRandom::whole(long long low, long long high)
{
    if (const SharedDraw* shared = activeShared()) {
        const double drawn = (*shared)(true, static_cast<double>(low), static_cast<double>(high));
        if (low > high || !std::isfinite(drawn)) {
            return std::nullopt;
        }
        return static_cast<long long>(drawn);
    }
    if (low > high) {
        ordinary_(); // the draw still happens, so both kinds of battle draw the same sequence
        return std::nullopt;
    }
    std::uniform_int_distribution<long long> dist(low, high);
    return dist(ordinary_);
}

std::uint64_t BattleRandom::stateDigest() const
{
    std::mt19937 copy = ordinary_;
    std::uint64_t digest = 0;
    for (int i = 0; i < 4; ++i) {
        digest = digest * 0x100000001b3ULL ^ copy();
    }
    return digest;
}

} // namespace combat
