/*
 * Decides the bag's orders, sale worths, pick limits, pack counts, costs and room refusals as
 * plain functions that touch no screen and keep no state of their own. The bag screen calls the
 * sort functions after it builds a list, and for cards and equipment the mode chooses between the
 * normal and the sale comparator. The comparators go key by key and stop at the first difference,
 * so full ties compare false both ways and std::stable_sort keeps their former order. The picks of
 * a sale live in a struct that the caller owns.
 */
#include "screens/gear/bag_rules.h"

#include <algorithm>
#include <cmath>

namespace gear {

namespace {

// A row without num reads as 0, which makes the piece composable even with nothing held.
long long needed(const data::FragmentView& p)
{
    return static_cast<long long>(p.localData.numberOr("num", 0));
}

bool composable(const data::FragmentView& p)
{
    return p.num >= needed(p);
}

double cardStars(const data::CardView& c)
{
    return c.NowQuality;
}

} // namespace

bool cardComesFirst(const data::CardView& a, const data::CardView& b)
{
    if (a.hsingFlag != b.hsingFlag) {
        return a.hsingFlag;
    }
    if (a.NowQuality != b.NowQuality) {
        return a.NowQuality > b.NowQuality;
    }
    if (a.fc != b.fc) {
        return a.fc > b.fc;
    }
    return a.Level > b.Level;
}

bool cardSaleComesFirst(const data::CardView& a, const data::CardView& b)
{
    if (a.hsingFlag != b.hsingFlag) {
        return !a.hsingFlag;
    }
    if (cardStars(a) != cardStars(b)) {
        // Spare cards cheapest first; line-up cards, which cannot be picked, the other way.
        return a.hsingFlag ? cardStars(a) > cardStars(b) : cardStars(a) < cardStars(b);
    }
    return a.UID > b.UID;
}

bool equipComesFirst(const BagEquip& a, const BagEquip& b, long long playerLevel)
{
    if (a.worn != b.worn) {
        return a.worn;
    }
    // A piece at exactly the player's level falls in the later group: for a level 30 player,
    // unworn pieces of level 32, 30, 28 and 25 come as 28, 25, 32, 30.
    const bool belowA = a.view.Level < playerLevel;
    const bool belowB = b.view.Level < playerLevel;
    if (belowA != belowB) {
        return belowA;
    }
    if (a.view.Level != b.view.Level) {
        return a.view.Level > b.view.Level;
    }
    if (a.view.ability != b.view.ability) {
        return a.view.ability > b.view.ability;
    }
    return a.view.tone > b.view.tone;
}

bool equipSaleComesFirst(const BagEquip& a, const BagEquip& b)
{
    if (a.worn != b.worn) {
        return !a.worn;
    }
    if (a.view.ability != b.view.ability) {
        return a.view.ability < b.view.ability;
    }
    return a.view.tone < b.view.tone;
}

bool itemComesFirst(const data::ItemView& a, const data::ItemView& b)
{
    const bool packA = a.Type == kPackItemType;
    const bool packB = b.Type == kPackItemType;
    if (packA != packB) {
        return packA;
    }
    // Both are packs here, so the code alone decides and quality is not looked at.
    if (packA) {
        return a.Id < b.Id;
    }
    const bool gemA = a.Type == data::kStoneItemType;
    const bool gemB = b.Type == data::kStoneItemType;
    if (gemA != gemB) {
        // Exactly one of the two is a gem here, so a comes first when b is that gem.
        return gemB;
    }
    if (a.quality != b.quality) {
        return a.quality > b.quality;
    }
    return a.Id < b.Id;
}

bool pieceComesFirst(const data::FragmentView& a, const data::FragmentView& b)
{
    if (composable(a) != composable(b)) {
        return composable(a);
    }
    const double starA = a.localData.numberOr("star", 0);
    const double starB = b.localData.numberOr("star", 0);
    if (starA != starB) {
        return starA > starB;
    }
    if (a.num != b.num) {
        return a.num > b.num;
    }
    if (needed(a) != needed(b)) {
        return needed(a) < needed(b);
    }
    const double maxA = a.localData.numberOr("maxStar", 0);
    const double maxB = b.localData.numberOr("maxStar", 0);
    if (maxA != maxB) {
        return maxA > maxB;
    }
    return a.ID > b.ID;
}

void sortCardsForBag(std::vector<data::CardView>& cards, PacketModel mode)
{
    if (mode == PacketModel::kCardSell) {
        std::stable_sort(cards.begin(), cards.end(), cardSaleComesFirst);
    } else {
        std::stable_sort(cards.begin(), cards.end(), cardComesFirst);
    }
}

void sortEquipForBag(std::vector<BagEquip>& pieces, PacketModel mode, long long playerLevel)
{
    if (mode == PacketModel::kEquipSell) {
        std::stable_sort(pieces.begin(), pieces.end(), equipSaleComesFirst);
    } else {
        // The comparator needs the player's level, which the sort's two-argument call cannot pass,
        // so the lambda carries it.
        std::stable_sort(pieces.begin(), pieces.end(), [playerLevel](const BagEquip& a, const BagEquip& b) {
            return equipComesFirst(a, b, playerLevel);
        });
    }
}

void sortItemsForBag(std::vector<data::ItemView>& items)
{
    std::stable_sort(items.begin(), items.end(), itemComesFirst);
}

void sortPiecesForBag(std::vector<data::FragmentView>& pieces)
{
    std::stable_sort(pieces.begin(), pieces.end(), pieceComesFirst);
}

// Soul level 0 still pays the price once: a Money of 200 gives 200 at soul level 0 and 600 at soul
// level 2.
double cardWorth(const data::CardView& card)
{
    return card.Money * static_cast<double>(card.soulLvl + 1);
}

SaleTotals cardSaleTotals(const std::vector<data::CardView>& picked)
{
    SaleTotals totals;
    for (const auto& c : picked) {
        if (c.sellType == 1) {
            totals.money += cardWorth(c);
        } else if (c.sellType == 11) {
            totals.soul += cardWorth(c);
        }
    }
    return totals;
}

// With a sellPrice of 100, level 3 and costs of 10, 20 and 30, the sum is 60 and the worth 100 +
// 0.3 × 60 = 118. A type without a cost column leaves just the sellPrice.
double equipWorth(const data::Repository& repository, const data::EquipView& piece)
{
    double strengthened = 0;
    const auto column = data::intensifyCostColumn(static_cast<long long>(piece.localData.numberOr("type", 0)));
    if (column) {
        // The table's rows run from level 1 without a gap; a reply's level past its last row adds
        // nothing more, and cannot make this loop run for ages.
        for (long long level = 1; level <= piece.Level; ++level) {
            const auto* row = repository.find("EquipIntensify", static_cast<double>(level));
            if (row == nullptr) {
                break;
            }
            strengthened += row->numberOr(*column, 0);
        }
    }
    return piece.localData.numberOr("sellPrice", 0) + kStrengthenSaleShare * strengthened;
}

double equipSaleTotal(const data::Repository& repository, const std::vector<data::EquipView>& picked)
{
    double total = 0;
    for (const auto& e : picked) {
        total += equipWorth(repository, e);
    }
    return total;
}

std::string pickCounter(std::size_t picked)
{
    return "(" + std::to_string(picked) + "/" + std::to_string(kMaxSalePicks) + ")";
}

bool SalePicks::has(long long id) const
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

SalePicks::Outcome SalePicks::toggle(long long id, bool pickable)
{
    if (!pickable) {
        return Outcome::Unchanged;
    }
    // Removal is tested before the limit, so that a full sale of 20 can still drop a pick.
    if (const auto it = std::find(ids.begin(), ids.end(), id); it != ids.end()) {
        ids.erase(it);
        return Outcome::Removed;
    }
    if (ids.size() >= kMaxSalePicks) {
        return Outcome::Full;
    }
    ids.push_back(id);
    return Outcome::Added;
}

bool needsSaleWarning(const data::CardView& card)
{
    return card.NowQuality >= kWarnFromStars;
}

bool needsSaleWarning(const data::EquipView& piece)
{
    // The table row's tone wins; the view's own tone is the fallback when the row has none.
    return piece.localData.numberOr("tone", piece.tone) >= kWarnFromStars;
}

// Held 25 and listed 7 gives 7; held 25 and listed 40 gives 10. The last clamp keeps the result at
// 1 or more even when a count is 0.
int mostPacks(std::optional<long long> heldCount, long long listedCount)
{
    long long most = heldCount ? std::min<long long>(*heldCount, kMostPacksAtOnce) : 1;
    most = std::min(most, listedCount);
    return static_cast<int>(std::max<long long>(most, 1));
}

// Reaching the limit exactly also gives the tip: 9 + 1 with a most of 10 returns 10 and tip 29.
CountStep addPacks(int count, int by, int most)
{
    if (count + by >= most) {
        return {most, 29};
    }
    return {count + by, std::nullopt};
}

// From 11, taking 10 gives 1 without a tip; from 10 it would give 0, so the count stops at 1 with
// tip 28.
CountStep subtractPacks(int count, int by)
{
    if (count <= by) {
        return {1, 28};
    }
    return {count - by, std::nullopt};
}

// Missing columns read as 0, and type 0 costs nothing in packShortage.
PackCost packCostOf(const data::Record& itemRow)
{
    return {static_cast<long long>(itemRow.numberOr("ndItemType", 0)), itemRow.numberOr("ndItemNum", 0),
            static_cast<long long>(itemRow.numberOr("ndItemCode", 0))};
}

PackShortage packShortage(const PackCost& cost, int count, double money, double gold, std::optional<long long> itemHeld)
{
    // Having exactly the need is enough: 5 packs at 20 need 100, and 100 gold passes.
    const double need = cost.perPack * count;
    switch (cost.type) {
    case 1:
        return money < need ? PackShortage::Money : PackShortage::None;
    case 2:
        return gold < need ? PackShortage::Gold : PackShortage::None;
    case 4:
        return !itemHeld || static_cast<double>(*itemHeld) < need ? PackShortage::Item : PackShortage::None;
    default:
        return PackShortage::None;
    }
}

std::optional<int> roomType(int pageIndex)
{
    switch (pageIndex) {
    case 1:
        return 1;
    case 2:
        return 3;
    case 3:
        return 2;
    default:
        return std::nullopt;
    }
}

RoomRefusal roomRefusal(int pageIndex, double gold, long long cardRoom)
{
    // Gold is tested first, so a short purse is reported even when the card bag is full too.
    if (gold < static_cast<double>(kRoomPrice)) {
        return RoomRefusal::Gold;
    }
    if (pageIndex == 1 && cardRoom >= kMostCardRoom) {
        return RoomRefusal::CardsFull;
    }
    return RoomRefusal::None;
}

std::string revealTimeline(long long star, long long maxStar)
{
    return std::to_string(star) + "-" + std::to_string(maxStar);
}

double revealSoundDelay(long long star)
{
    return star == 4 ? 0.7 : 0.5;
}

// Star 4 gives entry 19; star 5 and star 7 both give 20.
std::optional<int> revealSoundEntry(long long star)
{
    if (star < 1) {
        return std::nullopt;
    }
    // Cards above five stars play the five-star sound.
    return 15 + static_cast<int>(std::min<long long>(star, 5));
}

} // namespace gear
