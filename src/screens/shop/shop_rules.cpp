/*
 * Computes the shop's decisions from plain values, with no screen or stored state. The draw state
 * arrives as a list of records, and whether a type is present decides which draw a tier offers and
 * whether its countdown runs. That type then selects the pop-up's buttons, while the price checks
 * compare a purse with the tier's fixed prices. The reveal takes its start times and sound
 * positions from the small tables at the end.
 */
#include "screens/shop/shop_rules.h"

#include <algorithm>
#include <cmath>

#include "data/json_record.h"

namespace shop {

namespace {

bool byItemCode(const data::MarketRow& a, const data::MarketRow& b)
{
    return a.itemCode < b.itemCode;
}

} // namespace

MarketLists splitMarket(const std::vector<data::MarketRow>& rows, long long vipLevel)
{
    MarketLists out;
    // The preview reaches four levels up but not past 14: VIP 3 lists packs limited to levels 4 to
    // 7, VIP 12 those for 13 and 14.
    const long long top = std::min(vipLevel + kVipPreview, kVipTop);
    for (const auto& row : rows) {
        if (row.itemBuyType == 0) {
            out.normal.push_back(row);
        } else if (row.itemBuyType == 1) {
            out.vipAll.push_back(row);
            // A pack without a buy limit is listed at any level. One with a limit is listed while
            // its level is still ahead and within the preview.
            if (!row.buyLimit || (vipLevel < row.vipLvlLimit && row.vipLvlLimit <= top)) {
                out.vipListed.push_back(row);
            }
        }
    }
    // The stable sort keeps the reply's order among rows with the same item code.
    std::stable_sort(out.vipListed.begin(), out.vipListed.end(), byItemCode);
    std::stable_sort(out.vipAll.begin(), out.vipAll.end(), byItemCode);
    return out;
}

TierPrices tierPrices(int tier)
{
    switch (tier) {
    case 1:
        return {.single = 100, .ten = 950, .ticket = 0, .tenType = 2, .ordinary = 2};
    case 2:
        return {.single = 100, .ten = 950, .ticket = 19, .tenType = 5, .ordinary = 5};
    case 3:
        return {.single = 300, .ten = 2850, .ticket = 20, .tenType = 9, .ordinary = 9};
    default:
        return {};
    }
}

bool hasRecord(const std::vector<ui::CardDrawRecord>& records, long long type)
{
    return std::any_of(records.begin(), records.end(), [type](const ui::CardDrawRecord& r) { return r.type == type; });
}

long long elapsedSeconds(long long serverSeconds, double commitTimeMs)
{
    // A reply's time is a double: one that is no time at all counts as now, and one beyond a
    // double's whole numbers is held at their edge rather than cast out of range.
    if (std::isnan(commitTimeMs)) {
        return 0;
    }
    // 1999 milliseconds count as 1 whole second. The result is negative when the commit lies ahead
    // of the server's time.
    return serverSeconds - data::wholeNumberClamped(std::floor(commitTimeMs / 1000));
}

Countdown countdownOf(const std::vector<ui::CardDrawRecord>& records, long long firstType, long long timedType,
                      double cd, long long serverSeconds)
{
    Countdown c;
    // Without a record of the first type the draw is free, whatever the timed record says.
    if (!hasRecord(records, firstType)) {
        c.freeLabel = true;
        return c;
    }
    const auto timed = std::find_if(records.begin(), records.end(),
                                    [timedType](const ui::CardDrawRecord& r) { return r.type == timedType; });
    if (timed == records.end()) {
        return c;
    }
    const long long elapsed = elapsedSeconds(serverSeconds, timed->commitTime);
    if (static_cast<double>(elapsed) < cd) {
        c.running = true;
        // Rounding `cd` up keeps a running countdown at 1 or more: with 10.5 and 10 elapsed, 11 -
        // 10 leaves 1.
        c.remaining = data::wholeNumberClamped(std::ceil(cd)) - elapsed;
    } else {
        c.freeLabel = true;
    }
    return c;
}

void tick(Countdown& c)
{
    if (!c.running) {
        return;
    }
    c.remaining -= 1;
    if (c.remaining <= 0) {
        c.remaining = 0;
        c.running = false;
        c.freeLabel = true;
    }
}

std::string countdownText(long long seconds)
{
    seconds = std::max(seconds, 0LL);
    auto two = [](long long v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); };
    return two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

// Tier 2 offers type 3 until it is recorded, then 4 when no countdown runs and 5 while one does.
// Tier 3 follows the same pattern with 6 and 8, but during the countdown type 7 comes once before
// 9.
long long singleDrawType(int tier, const std::vector<ui::CardDrawRecord>& records, bool tier2Running, bool tier3Running)
{
    switch (tier) {
    case 1:
        return hasRecord(records, 1) ? 2 : 1;
    case 2:
        if (!hasRecord(records, 3)) {
            return 3;
        }
        return tier2Running ? 5 : 4;
    case 3:
        if (!hasRecord(records, 6)) {
            return 6;
        }
        if (tier3Running) {
            return hasRecord(records, 7) ? 9 : 7;
        }
        return 8;
    default:
        return 0;
    }
}

PopupButtons popupButtons(int tier, long long type, bool ticketHeld)
{
    PopupButtons b;
    if (tier == 1) {
        b.single = true;
        return b;
    }
    // These are the types singleDrawType gives when the draw is free; they show the free button
    // alone.
    if (type == 3 || type == 4 || type == 6 || type == 8) {
        b.free = true;
        return b;
    }
    b.single = true;
    if (type == 7) {
        b.firstPaidBadge = true;
    } else {
        b.ticket = ticketHeld;
    }
    return b;
}

SingleCheck checkSingleDraw(int tier, const Purse& purse, bool tutorialPending)
{
    SingleCheck c;
    const auto prices = tierPrices(tier);
    if (tier == 1) {
        if (purse.friendPoints < prices.single) {
            c.refusal = Refusal::FriendPoints;
        }
        return c;
    }
    // The pending tutorial's tier 3 draw passes without a look at gold or ticket.
    if (tier == 3 && tutorialPending) {
        return c;
    }
    c.ticket = purse.ticketHeld;
    // A held ticket replaces the gold price, so the draw passes even with no gold.
    if (purse.gold < prices.single && !c.ticket) {
        c.refusal = Refusal::Gold;
    }
    return c;
}

Refusal checkTenDraw(int tier, const Purse& purse)
{
    const auto prices = tierPrices(tier);
    if (tier == 1) {
        return purse.friendPoints < prices.ten ? Refusal::FriendPoints : Refusal::None;
    }
    return purse.gold < prices.ten ? Refusal::Gold : Refusal::None;
}

double arrivalSeconds(long long star)
{
    static constexpr std::array<double, 6> kSeconds = {0.5, 5.0 / 6, 7.0 / 6, 1.5, 19.0 / 6, 19.0 / 6};
    // A star outside 1 to 6 takes the time of star 1.
    return star >= 1 && star <= 6 ? kSeconds[static_cast<std::size_t>(star - 1)] : kSeconds[0];
}

std::vector<double> arrivalStarts(const std::vector<long long>& stars)
{
    std::vector<double> out;
    double at = 0;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        // The start is stored before the card's own time is added, so the first is 0 and the last
        // card's length is not used.
        out.push_back(at);
        at += arrivalSeconds(stars[i]);
    }
    return out;
}

int arrivalSound(long long maxStar)
{
    static constexpr std::array<int, 6> kSounds = {3, 4, 5, 5, 14, 15};
    return maxStar >= 1 && maxStar <= 6 ? kSounds[static_cast<std::size_t>(maxStar - 1)] : kSounds[0];
}

int posterSound(long long star)
{
    // Gives positions 16 to 20; star 6 shares 20 with star 5.
    return 15 + static_cast<int>(std::clamp(star, 1LL, 5LL));
}

double posterSoundDelay(long long star)
{
    return star == 4 ? 0.7 : 0.5;
}

} // namespace shop
