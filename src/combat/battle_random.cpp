#include "combat/battle_random.h"

#include <cmath>
#include <limits>

namespace combat {
namespace {

// The standard distributions are left to each library to define, so peers with another standard
// library would draw other numbers from the same generator. These are written out once, with the
// arithmetic of the one the project builds with (two 32-bit draws per real number; Lemire's
// multiply-and-reject for ranges narrower than the generator's, its recursion for wider ones).
double canonical(std::mt19937& g)
{
    double sum = static_cast<double>(g());
    sum += static_cast<double>(g()) * 4294967296.0;
    const double r = sum / 18446744073709551616.0;
    return r < 1.0 ? r : std::nextafter(1.0, 0.0);
}

std::uint64_t below(std::mt19937& g, std::uint64_t range);

// A draw from 0 to `span` (both included).
std::uint64_t upTo(std::mt19937& g, std::uint64_t span)
{
    constexpr std::uint64_t kGeneratorSpan = 0xffffffffULL;
    if (span < kGeneratorSpan) {
        return below(g, span + 1);
    }
    if (span == kGeneratorSpan) {
        return g();
    }
    constexpr std::uint64_t kStep = kGeneratorSpan + 1;
    std::uint64_t ret = 0;
    std::uint64_t high = 0;
    do {
        high = kStep * upTo(g, span / kStep);
        ret = high + g();
    } while (ret > span || ret < high);
    return ret;
}

// Lemire's draw below `range` (1 to 2^32 - 1) from 32-bit outputs.
std::uint64_t below(std::mt19937& g, std::uint64_t range)
{
    const auto range32 = static_cast<std::uint32_t>(range);
    std::uint64_t product = static_cast<std::uint64_t>(g()) * range32;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range32) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(-range32) % range32;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(g()) * range32;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return product >> 32;
}

} // namespace

double BattleRandom::real()
{
    if (const SharedDraw* shared = activeShared()) {
        return (*shared)(false, 0, 1);
    }
    return canonical(ordinary_);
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
    const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    return static_cast<long long>(static_cast<std::uint64_t>(low) + upTo(ordinary_, span));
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
