/*
 * Masks a double's bits by XOR with the key and ties the masked word to a check computed from both
 * key words. A value has to be opened with the key that sealed it.
 */
#include "combat/protected_value.h"

#include <bit>
#include <random>

namespace combat {

namespace {

// The finaliser of splitmix64: every input bit reaches every output bit.
std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t checkOf(std::uint64_t masked, const BattleKey& key)
{
    return mix(masked ^ key.salt) ^ key.mask;
}

} // namespace

BattleKey BattleKey::draw()
{
    std::random_device source;
    // Each call of the source gives 32 bits, so two make a word; the cast comes first because
    // shifting a 32-bit value by 32 is undefined.
    auto word = [&source] { return (static_cast<std::uint64_t>(source()) << 32) ^ source(); };
    return BattleKey{word(), word()};
}

void ProtectedValue::seal(double value, const BattleKey& key)
{
    sealed_.masked = std::bit_cast<std::uint64_t>(value) ^ key.mask;
    sealed_.check = checkOf(sealed_.masked, key);
    holds_ = true;
}

bool ProtectedValue::broken(const BattleKey& key) const
{
    // A value that was never sealed is not broken, merely absent.
    return holds_ && sealed_.check != checkOf(sealed_.masked, key);
}

std::optional<double> ProtectedValue::open(const BattleKey& key) const
{
    if (!holds_ || broken(key)) {
        return std::nullopt;
    }
    return std::bit_cast<double>(sealed_.masked ^ key.mask);
}

} // namespace combat
