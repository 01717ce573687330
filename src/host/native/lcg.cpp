#include "host/native/lcg.h"

#include <cmath>

namespace host::native {

std::int64_t LcgGenerator::nextInt(std::int64_t low, std::int64_t high)
{
    state_ = randomLCG(state_);
    const std::int64_t range = high - low + 1;
    if (range <= 0) {
        return low;
    }
    return static_cast<std::int64_t>(std::uint64_t{state_} % static_cast<std::uint64_t>(range)) + low;
}

double LcgGenerator::nextReal(double low, double high)
{
    state_ = randomLCG(state_);
    return static_cast<double>(state_) / 4294967296.0 * (high - low) + low;
}

double LcgGenerator::draw(bool wholeNumber, double low, double high)
{
    if (!wholeNumber) {
        return nextReal(low, high);
    }
    // The bounds of a whole-number draw are whole; anything after the point is dropped.
    constexpr double kLimit = 9007199254740992.0; // 2^53
    if (!(std::fabs(low) <= kLimit && std::fabs(high) <= kLimit)) {
        state_ = randomLCG(state_);
        return low;
    }
    return static_cast<double>(
        nextInt(static_cast<std::int64_t>(std::floor(low)), static_cast<std::int64_t>(std::floor(high))));
}

} // namespace host::native
