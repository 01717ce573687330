/*
 * Wraps the native generator in the battle's shared draw and can read its state back out of that
 * wrapper.
 */
#include "combat/seeded_random.h"

#include <charconv>

namespace combat {

SharedDraw GetRandomLCG(long long seed)
{
    // The cast keeps the low 32 bits: a seed of -1 becomes 4294967295.
    return SeededDraw{host::native::LcgGenerator(static_cast<std::uint32_t>(seed))};
}

std::optional<std::uint32_t> seededState(const SharedDraw& draw)
{
    if (const auto* seeded = draw.target<SeededDraw>()) {
        return seeded->generator.state();
    }
    return std::nullopt;
}

void testRandom(const std::function<void(const std::string&)>& write)
{
    for (int round = 0; round < 2; ++round) {
        SharedDraw g = GetRandomLCG(123);
        for (const bool whole : {true, false, true}) {
            char line[32];
            // to_chars writes no terminating null, hence the string built from both ends.
            const auto end = std::to_chars(line, line + sizeof line, g(whole, 0, 100)).ptr;
            write(std::string(line, end));
        }
    }
}

} // namespace combat
