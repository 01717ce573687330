#pragma once
// The tower's rules that need no screen: the number formats of its digit sheets, the floors, the
// reset ladder's refusals, the element restraint, the duel counts of the fight's playback, the
// claim order of the rewards window and the sweep window's pages.

#include <optional>
#include <string>
#include <vector>

#include "data/record.h"
#include "data/repository.h"
#include "data/translate.h"
#include "screens/campaign/campaign_entries.h"

namespace tower {

// A power figure: above 100000 the ten-thousands rounded down followed by ":" (the sheet's glyph
// after "9"); 100000 itself and below in full.
std::string powerFigureText(long long figure);

// The largest `layer` of the `Tower` rows (0 without the table).
long long topFloor(const data::Repository& repo);
// The floor on show: the next one, or the top floor once it is cleared.
long long currentFloor(long long layerNow, long long top);
// The `Tower` row of a floor (its ID).
const data::Record* floorRow(const data::Repository& repo, long long floor);

// Why a reset is refused: the `tower` text of the tip, or nothing when the confirmation may open.
std::optional<int> resetRefusal(long long layerNow, long long resetsUsed, const std::vector<app::LadderStep>& ladder,
                                long long vipLevel);
// The confirmation's text: the warning, then for the first reset (`resetsUsed` 0) the first
// reset's note, for any later one its price.
std::string resetConfirmText(const data::TranslateTable& texts, long long resetsUsed, double price);

// The restraint of a monster's element against a card's: 3 each restrains the other, 1 the
// monster's restrains the card's, 2 the card's the monster's, 0 neither (or an element outside 1-5).
int restraintCode(long long monsterNature, long long cardNature);
// The arrow's timeline of a code ("" for 0).
const char* restraintTimeline(int code);

// One duel or round-2 countdown: both counters fall by a hundredth of the larger value a tick
// until either is at or below 0.
struct Countdown {
    double a = 0; // the monster's (or the monsters' team) value
    double b = 0; // the card's (or the player's team) value
    // Ticks until the countdown stops: ceil(100 x smaller / larger), at least 1, at most 100.
    int ticks() const;
    // A side's front bar after `tick` ticks, in percent: counter / value x 100 - 0.01 (never
    // below 0); a side of value 0 shows empty.
    double barAfter(double value, int tick) const;
};

// The bar a unit keeps between the rounds: 99.9 when its round-1 value is below its `fc`, else
// fc / hurt x 100 - 0.01.
double keptBar(double hurt, double fc);

// The x offsets of a round-2 side's picture places (left, middle, right) for its unit count:
// one the middle, two the left and right moved 40 towards the middle, three all.
struct PicturePlace {
    int place = 0;    // 0 left, 1 middle, 2 right
    double shift = 0; // towards the middle
};
std::vector<PicturePlace> picturePlaces(int units);

// The sweep window's icon place of entry i (from 1): pages of 8, four columns of 56 by two rows,
// a page 224 after the previous.
struct IconPlace {
    double x = 0;
    int row = 0; // 0 upper, 1 lower
};
IconPlace sweepIconPlace(int index);
// The content width of n sweep rewards: ceil(n / 8) x 225.
double sweepContentWidth(int count);

// The first-clear floors still to claim: every row above `firstBonus` with a first-clear reward,
// by floor.
std::vector<const data::Record*> firstClearRows(const data::Repository& repo, long long firstBonus);
// Whether the first-clear reward of `floor` may be claimed now: it is the lowest unclaimed one.
bool claimableInOrder(const std::vector<const data::Record*>& rows, long long floor);

// How far the floor's special text moves right from its layout place, by the floor.
double specialWordShift(long long layer);
// The scenery band of the depth reached: 2 from 80, 1 from 40, 0 below.
int sceneryBand(long long layerNow);

// The line-up letters the strip pages through and the fight sends.
inline constexpr const char* kLineupLetters[] = {"a", "b", "c", "d", "e"};
bool isLineupLetter(const std::string& letter);

} // namespace tower
