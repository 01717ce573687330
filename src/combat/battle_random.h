#pragma once
// The battle's random draws (`getNetRD`). While a team battle has set its shared seeded
// generator every draw goes to it, so that all members draw alike; otherwise the runtime's own
// generator draws.
//
// No draw raises an error. A whole-number draw over an empty range (high below low, as when an
// index is drawn into an empty list) still advances the generator it would have used, and gives
// nothing: a value that selects no entry, so callers fall back (a target lookup yields 0).

#include <cstdint>
#include <functional>
#include <optional>
#include <random>

namespace combat {

// The shared generator's contract: (whole number wanted, low, high) -> the draw.
using SharedDraw = std::function<double(bool whole, double low, double high)>;

class BattleRandom {
public:
    // Both are held, not owned; `shared` may be empty (or null) outside team battles.
    BattleRandom(std::mt19937& ordinary, const SharedDraw* shared) : ordinary_(ordinary), shared_(shared) {}

    // A real number from 0 up to (not including) 1.
    double real();
    // A whole number from 1 to n.
    std::optional<long long> whole(long long n) { return whole(1, n); }
    // A whole number from low to high, both included.
    std::optional<long long> whole(long long low, long long high);

    // Starts the runtime's generator anew (the shared one keeps its own sequence).
    void reseed(unsigned seed) { ordinary_.seed(seed); }
    // A fingerprint of the runtime generator's state (its next draws, taken from a copy).
    std::uint64_t stateDigest() const;
    // Whether the shared generator draws (the runtime's then draws nothing).
    bool sharedDraws() const { return activeShared() != nullptr; }

private:
    const SharedDraw* activeShared() const { return shared_ != nullptr && *shared_ ? shared_ : nullptr; }

    std::mt19937& ordinary_;
    const SharedDraw* shared_;
};

} // namespace combat
