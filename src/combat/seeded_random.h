#pragma once
// `GetRandomLCG`: the seeded generator a team battle shares, one 32-bit state stepped by the
// native LCG before every draw (host::native::LcgGenerator), handed out as the battle's shared
// draw. Only the seed's value modulo 2^32 matters.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "combat/battle_random.h"
#include "host/native/lcg.h"

namespace combat {

struct SeededDraw {
    host::native::LcgGenerator generator;
    double operator()(bool whole, double low, double high) { return generator.draw(whole, low, high); }
};

// A new seeded generator, as a shared draw.
SharedDraw GetRandomLCG(long long seed);
// The state of a shared draw made by GetRandomLCG; nothing for any other (or none).
std::optional<std::uint32_t> seededState(const SharedDraw& draw);
// `testRandom`: three draws (whole 0..100, real 0..100, whole 0..100) on a generator seeded with
// 123 and the same on a fresh one, each handed to `write`.
void testRandom(const std::function<void(const std::string&)>& write);

} // namespace combat
