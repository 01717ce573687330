/*
 * Rolls a drop row into a list of rewards, using weighted and independent draws over item packages
 * held in the data repository. generateItemPackage drives the roll: dropItem tests each row of the
 * package, generateItem then fills up to the minimum, and random removals cut down to the maximum.
 * Randomness comes in through the passed source, and the draws are made in a fixed order, so
 * reordering or adding one changes the result a seeded source gives. readGoods is separate: it
 * walks the same packages without drawing anything.
 */
#include "legacy/net/drop_generator.h"

#include <algorithm>

#include "app/application.h"
#include "app/core_globals.h"
#include "app/data_modules.h"
#include "data/repository.h"

namespace legacy {

namespace {

constexpr const char* kItemPkg = "ItemPkg";
constexpr const char* kDrop = "Drop";

const data::RecordGroup* package(const data::Repository& repo, std::int64_t id)
{
    const data::Table* table = repo.table(kItemPkg);
    return table != nullptr ? table->group(static_cast<double>(id)) : nullptr;
}

std::int64_t whole(const data::Record& row, const char* column)
{
    // A column without a number counts as 0, and a fraction is cut toward zero, so 2.9 becomes 2.
    return static_cast<std::int64_t>(row.numberOr(column, 0));
}

DropEntry entryOf(const data::Record& row, const RandomSource& rd)
{
    const auto low = static_cast<double>(whole(row, "MinCount"));
    const auto high = static_cast<double>(whole(row, "MaxCount"));
    // The count takes one draw even when MinCount equals MaxCount, so every entry built here
    // advances the source by the same one call.
    return {whole(row, "ItemType"), whole(row, "ItemID"), static_cast<std::int64_t>(rd(true, low, high))};
}

std::optional<Goods> firstGoods(const data::Repository& repo, std::int64_t packageId, int depth)
{
    // The limit is tested before the lookup. readGoods starts at depth 0, so packages at depths 0
    // to 7 are searched and one at depth 8 counts as missing, which is what ends a package that
    // names itself.
    const data::RecordGroup* pkg = depth < kGoodsDepth ? package(repo, packageId) : nullptr;
    if (pkg == nullptr) {
        return std::nullopt;
    }
    for (const data::Record& row : pkg->records) {
        const std::int64_t type = whole(row, "ItemType");
        if (type == kCardReward || type == kItemReward) {
            return Goods{type, whole(row, "ItemID")};
        }
        if (type == kNestedPackage) {
            // The search goes depth first. A nested package without a card or item does not end
            // it: the loop moves on to the next row of the outer package.
            if (auto nested = firstGoods(repo, whole(row, "ItemID"), depth + 1)) {
                return nested;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Goods> readGoods(const data::Repository& repo, std::int64_t dropId)
{
    const data::Record* drop = repo.find(kDrop, static_cast<double>(dropId));
    return drop != nullptr ? firstGoods(repo, whole(*drop, "ItemPkgID"), 0) : std::nullopt;
}

RandomSource defaultDropSource(std::mt19937& engine)
{
    // The engine is captured by reference, so it must outlive the returned source, and sources
    // built over one engine share its sequence.
    return [&engine](bool wholeWanted, double low, double high) {
        const auto v = std::uniform_int_distribution<std::int64_t>(0, 9999999)(engine);
        if (wholeWanted) {
            const auto a = static_cast<std::int64_t>(low);
            // Both ends are included: low 2 and high 5 give a span of 4, and v = 7 yields 7 % 4 +
            // 2 = 5. With high below low the span is zero or negative, and low is returned instead
            // of dividing by it.
            const auto span = static_cast<std::int64_t>(high) - a + 1;
            return static_cast<double>(span > 0 ? v % span + a : a);
        }
        // The largest v gives 0.9999999, so for the range 0 to 1 the result stays below 1. The
        // rate tests in generateItem and dropItem count on that.
        return static_cast<double>(v) / 10000000.0 * (high - low) + low;
    };
}

std::optional<DropEntry> generateItem(const data::Repository& repo, std::int64_t packageId, const RandomSource& rd)
{
    const data::RecordGroup* pkg = package(repo, packageId);
    if (pkg == nullptr) {
        return std::nullopt;
    }
    // Here ItemRate is a weight out of totalRate. With rates 10, 30 and 60 and r = 25, the first
    // row leaves 15, which is under 30, so the second row is picked.
    double r = rd(false, 0, 1) * pkg->totalRate;
    for (const data::Record& row : pkg->records) {
        const double rate = row.numberOr("ItemRate", 0);
        // With <= rather than <, a row of rate 0 is passed over even when r is exactly 0.
        if (rate <= r) {
            r -= rate;
            continue;
        }
        if (whole(row, "ItemType") == kNestedPackage) {
            // The nested package gets a fresh roll against its own totalRate; what is left of r is
            // not carried into it.
            return generateItem(repo, whole(row, "ItemID"), rd);
        }
        return entryOf(row, rd);
    }
    // Reached when the package has no rows or its rates add up to no more than r; the caller then
    // gets no entry.
    return std::nullopt;
}

void dropItem(const data::Repository& repo, std::int64_t packageId, std::vector<DropEntry>& out, const RandomSource& rd)
{
    const data::RecordGroup* pkg = package(repo, packageId);
    if (pkg == nullptr) {
        return;
    }
    for (const data::Record& row : pkg->records) {
        // Here ItemRate is a probability tested for each row separately, so one pass can yield no
        // rows or all of them. A rate of 1 passes for any draw below 1, and a rate of 0 does not
        // pass for a draw of 0 or more.
        if (rd(false, 0, 1) >= row.numberOr("ItemRate", 0)) {
            continue;
        }
        if (whole(row, "ItemType") == kNestedPackage) {
            // Nested rewards are appended to the same list, so the caller sees one flat result
            // without type 2 entries.
            dropItem(repo, whole(row, "ItemID"), out, rd);
        } else {
            out.push_back(entryOf(row, rd));
        }
    }
}

std::optional<std::vector<DropEntry>> generateItemPackage(const data::Repository& repo, std::int64_t dropId,
                                                          const RandomSource& rd)
{
    const data::Record* drop = repo.find(kDrop, static_cast<double>(dropId));
    if (drop == nullptr) {
        return std::nullopt;
    }
    const std::int64_t pkg = whole(*drop, "ItemPkgID");
    const std::int64_t minDrop = whole(*drop, "MinDrop");
    const std::int64_t maxDrop = whole(*drop, "MaxDrop");
    std::vector<DropEntry> out;
    dropItem(repo, pkg, out, rd);
    const auto size = static_cast<std::int64_t>(out.size());
    // The number of tries is fixed from the size before topping up: minimum 3 with one entry gives
    // two picks. A pick that yields nothing is not repeated, so the list can end below the
    // minimum, and a pick may repeat an entry already dropped.
    for (std::int64_t i = size; i < minDrop; ++i) {
        if (auto picked = generateItem(repo, pkg, rd)) {
            out.push_back(*picked);
        }
    }
    // A maximum of 0, which is also what a missing column reads as, means no upper limit.
    if (maxDrop <= 0) {
        return out;
    }
    while (static_cast<std::int64_t>(out.size()) > maxDrop) {
        // The position is drawn from 1 to the current size and shifted to a zero-based index; the
        // clamp keeps the erase inside the list if a source strays from its range. As trimming
        // comes last, the maximum wins when it is smaller than the minimum.
        const auto at = static_cast<std::int64_t>(rd(true, 1, static_cast<double>(out.size())));
        out.erase(out.begin() + std::clamp<std::int64_t>(at - 1, 0, static_cast<std::int64_t>(out.size()) - 1));
    }
    return out;
}

std::optional<std::vector<DropEntry>> generateItemPackage(app::App& app, std::int64_t dropId, const RandomSource* rd)
{
    const data::Repository& repo = app.state<app::RepositoryState>().repository;
    // A pointer to a source that holds no callable is treated like a null pointer and falls
    // through to the application's shared engine.
    if (rd != nullptr && *rd) {
        return generateItemPackage(repo, dropId, *rd);
    }
    return generateItemPackage(repo, dropId, defaultDropSource(app.state<app::CoreGlobals>().random));
}

void testDrop(app::App& app, std::int64_t dropId)
{
    const auto drops = generateItemPackage(app, dropId);
    const std::vector<DropEntry> none;
    // A drop row that does not exist is printed as size 0, just like a roll that gave nothing. The
    // empty list is a named variable because the reference below must refer to something that
    // outlives that statement.
    const std::vector<DropEntry>& list = drops ? *drops : none;
    app.debug().echo("drop size:" + std::to_string(list.size()));
    for (const DropEntry& e : list) {
        const char* title = nullptr;
        switch (e.itemType) {
        case 0:
            title = "drop card:";
            break;
        case 1:
            title = "drop item:";
            break;
        case 3:
            title = "drop 银子:";
            break;
        case 4:
            title = "drop 气势:";
            break;
        case 5:
            title = "drop 血瓶:";
            break;
        case 6:
            title = "drop 材料:";
            break;
        // Other types get no line of their own, though they are counted in the size printed above.
        default:
            break;
        }
        if (title != nullptr) {
            app.debug().echo(title + std::to_string(e.itemId) + ", count:" + std::to_string(e.count));
        }
    }
}

void dropModule(app::App&)
{
    // The operations are free functions over the data repository; loading declares nothing more.
}

} // namespace legacy
