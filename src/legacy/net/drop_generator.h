#pragma once
// The legacy drop generator: rolls a drop row of `Repository.Drop` into rewards from the item
// packages of `Repository.ItemPkg` (rows grouped by package with their `totalRate`): every entry
// drops by its own chance, the result is topped up to `MinDrop` by weighted picks and trimmed to
// `MaxDrop` by random removals; an entry of type 2 names a package that is rolled in turn. The
// random source is passed in (the ordinary one, or a seeded generator from `GetRandomLCG` for the
// same drops on every phone). Neither table is among the data files the game loads and nothing
// calls the generator; its module (`drop`) is loaded by nothing, and the battle's `dropItem`
// (combat_procedure.h) is the one in force.

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "combat/battle_random.h"

namespace app {
class App;
}
namespace data {
class Repository;
}

namespace legacy {

// Reward types: 0 card, 1 item, 2 nested package (never in a result), 3 money, 4 momentum,
// 5 health potion, 6 material.
inline constexpr std::int64_t kNestedPackage = 2;

// A result entry {ItemType, ItemID, Count}.
struct DropEntry {
    std::int64_t itemType = 0;
    std::int64_t itemId = 0;
    std::int64_t count = 0;
    bool operator==(const DropEntry&) const = default;
};

// A random source: (whole wanted, low, high) -> a whole number from low to high inclusive, or a
// real from low up to high.
using RandomSource = combat::SharedDraw;

// The default source over the platform's numbers: v uniformly from 0 to 9 999 999; a whole number
// is v mod (high - low + 1) + low, a real v / 10 000 000 * (high - low) + low.
RandomSource defaultDropSource(std::mt19937& engine);

std::optional<DropEntry> generateItem(const data::Repository& repo, std::int64_t packageId, const RandomSource& rd);
void dropItem(const data::Repository& repo, std::int64_t packageId, std::vector<DropEntry>& out,
              const RandomSource& rd);
// Nothing when the drop row does not exist. Without a source the default one over `engine`.
std::optional<std::vector<DropEntry>> generateItemPackage(const data::Repository& repo, std::int64_t dropId,
                                                          const RandomSource& rd);
std::optional<std::vector<DropEntry>> generateItemPackage(app::App& app, std::int64_t dropId,
                                                          const RandomSource* rd = nullptr);
// Rolls the drop with the default source and writes it to the debug output.
void testDrop(app::App& app, std::int64_t dropId);

// `readGoods(dropId, true)`, which the game defines nowhere (our reading, with no roll, so that a
// gift shows the same contents each time): the first card or item of the drop's package in load
// order, nested packages followed in place (at most kGoodsDepth deep, so that a package naming
// itself ends); nothing when the drop or its packages hold none.
inline constexpr std::int64_t kCardReward = 0;
inline constexpr std::int64_t kItemReward = 1;
inline constexpr int kGoodsDepth = 8;
struct Goods {
    std::int64_t itemType = 0; // kCardReward or kItemReward
    std::int64_t dataId = 0;
};
std::optional<Goods> readGoods(const data::Repository& repo, std::int64_t dropId);

void dropModule(app::App& app);

} // namespace legacy
