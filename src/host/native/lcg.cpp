#include "host/native/lcg.h"

#include <cmath>
#include <limits>

namespace host::native {

std::optional<std::int64_t> LcgGenerator::nextInt(std::int64_t low, std::int64_t high)
{
    state_ = randomLCG(state_);
    if (high < low) {
        return std::nullopt;
    }
    // high - low + 1 may exceed the signed range; the unsigned difference does not.
    const std::uint64_t range = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) + 1;
    const std::uint64_t offset = range == 0 ? std::uint64_t{state_} : std::uint64_t{state_} % range; // 0: all 2^64
    return static_cast<std::int64_t>(offset + static_cast<std::uint64_t>(low));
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
        return std::numeric_limits<double>::quiet_NaN();
    }
    const auto drawn = nextInt(static_cast<std::int64_t>(std::floor(low)), static_cast<std::int64_t>(std::floor(high)));
    return drawn ? static_cast<double>(*drawn) : std::numeric_limits<double>::quiet_NaN();
}

} // namespace host::native
