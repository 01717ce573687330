#pragma once
// The linear congruential step on a 32-bit state, and the seeded generator built on it that gives
// every member of a team battle the same sequence of draws.

#include <cstdint>
#include <optional>

namespace host::native {

// state' = (state * multiplier + increment) mod 2^32, in exact unsigned arithmetic.
constexpr std::uint32_t randomLCG(std::uint32_t state, std::uint32_t multiplier = 134775813u,
                                  std::uint32_t increment = 1u)
{
    return static_cast<std::uint32_t>((std::uint64_t{state} * std::uint64_t{multiplier} + std::uint64_t{increment}) &
                                      0xFFFFFFFFull);
}

// The generator `GetRandomLCG` (seed) hands out: each draw first advances the state, then scales it.
class LcgGenerator {
public:
    explicit constexpr LcgGenerator(std::uint32_t seed) : state_(seed) {}

    // draw(true, low, high): a whole number, state mod (high - low + 1) + low.
    // draw(false, low, high): state / 2^32 * (high - low) + low, from low up to (not including) high.
    // Every draw advances the state first. Whole-number bounds are rounded down; an empty range
    // (high < low) or bounds beyond 2^53 give not-a-number, a value that selects no entry.
    double draw(bool wholeNumber, double low, double high);

    // Shorthands for the two forms; nothing for an empty range (the state still advances).
    std::optional<std::int64_t> nextInt(std::int64_t low, std::int64_t high);
    double nextReal(double low = 0.0, double high = 1.0);

    constexpr std::uint32_t state() const { return state_; }

private:
    std::uint32_t state_;
};

} // namespace host::native
