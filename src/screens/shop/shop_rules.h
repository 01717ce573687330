#pragma once
// The shop's rules that need no screen: the market split, the draw type each tier offers, the
// free-draw countdowns and their texts, the price checks, and the reveal's timing and sounds.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/market_records.h"
#include "host/engine/geometry.h"
#include "ui/shop_badge.h"

namespace shop {

inline constexpr int kTiers = 3;
inline constexpr long long kVipTop = 14;
inline constexpr long long kVipPreview = 4;

// `shopInfoHandle`'s split of `marketInfo`: the normal goods in reply order; every VIP gift pack,
// and those the VIP tab lists (buyable now, or greyed for the next four levels up to 14), both by
// item code.
struct MarketLists {
    std::vector<data::MarketRow> normal;
    std::vector<data::MarketRow> vipListed;
    std::vector<data::MarketRow> vipAll;
};
MarketLists splitMarket(const std::vector<data::MarketRow>& rows, long long vipLevel);

// The prices of the client, by tier (1 to 3).
struct TierPrices {
    long long single = 0;
    long long ten = 0;
    long long ticket = 0;   // item code of the tier's single-draw ticket; 0: none
    long long tenType = 0;  // the draw type a ten-draw sends
    long long ordinary = 0; // the paid single-draw type a draw-again moves to
};
TierPrices tierPrices(int tier);

// Whether the draw state holds a record of the type.
bool hasRecord(const std::vector<ui::CardDrawRecord>& records, long long type);

// A tier's free-draw countdown as the refresh computes it. `freeLabel`: the label shows the
// free-draw text; otherwise it keeps its text (no timed record yet) or the ticker writes it.
struct Countdown {
    bool running = false;
    long long remaining = 0;
    bool freeLabel = false;
};
// Elapsed whole seconds since a commit: the server seconds minus the commit's whole seconds
// (milliseconds divided by 1000, rounded down), the way the server clock itself is rounded.
long long elapsedSeconds(long long serverSeconds, double commitTimeMs);
// Tier 2 (`firstType` 3, `timedType` 4) or tier 3 (6, 8) with the timed row's `cd`.
Countdown countdownOf(const std::vector<ui::CardDrawRecord>& records, long long firstType, long long timedType,
                      double cd, long long serverSeconds);
// One second off a running countdown; at exactly 0 it stops and shows the free-draw text.
void tick(Countdown& c);
// "01:02:05"; the hours are not wrapped (100 hours: "100:00:00").
std::string countdownText(long long seconds);

// The single-draw type of a tier from the records and the two countdowns.
long long singleDrawType(int tier, const std::vector<ui::CardDrawRecord>& records, bool tier2Running,
                         bool tier3Running);

// What the tier pop-up shows for the tier and its chosen type.
struct PopupButtons {
    bool free = false;
    bool single = false;
    bool ticket = false; // the single draw is paid with one held ticket
    bool firstPaidBadge = false;
};
PopupButtons popupButtons(int tier, long long type, bool ticketHeld);

// The client checks before a draw: nothing sent while refused.
enum class Refusal { None, FriendPoints, Gold };
struct Purse {
    long long friendPoints = 0;
    long long gold = 0;
    bool ticketHeld = false; // of the tier's ticket, a count above 0
};
struct SingleCheck {
    Refusal refusal = Refusal::None;
    bool ticket = false; // `zhaomuItem`
};
SingleCheck checkSingleDraw(int tier, const Purse& purse, bool tutorialPending);
Refusal checkTenDraw(int tier, const Purse& purse);

// The reveal: the seconds a ten-draw card's arrival takes by star (1 to 6), the start of each
// card's arrival after the cards start, the sound of an arrival by maximum star and of the poster
// by star (positions in the `equip` sound list), the poster sound's delay, and the ring.
double arrivalSeconds(long long star);
std::vector<double> arrivalStarts(const std::vector<long long>& stars);
int arrivalSound(long long maxStar);
int posterSound(long long star);
double posterSoundDelay(long long star);
inline constexpr std::array<host::Vec2, 10> kRingSlots = {{{120, 420},
                                                           {200, 420},
                                                           {270, 340},
                                                           {280, 240},
                                                           {270, 140},
                                                           {200, 60},
                                                           {120, 60},
                                                           {50, 140},
                                                           {40, 240},
                                                           {50, 340}}};

} // namespace shop
