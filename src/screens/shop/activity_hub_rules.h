#pragma once
// The activities hub's rules over plain values: which activities it shows and in what order, the
// first page an entry mode opens, the icon strip's scroll target, when a page switch goes ahead,
// the end countdown's text and the currency bar's figures.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/repository.h"

namespace shop {

// One running activity as the activity list gives it.
struct HubActivity {
    std::string code;   // "QX0001" .. "QX0013"
    double sort = 0;    // display order, ascending
    double endDay = -1; // days after registration at which it ends; -1: no end
};

// The activities that have an `Activity` row with `ifShow` 1, in reply order, then ordered by
// `sort` (equal sorts keep their reply order).
std::vector<HubActivity> shownActivities(const std::vector<HubActivity>& listed, const data::Repository& repository);

// The 1-based page an entry mode opens: the first activity of the mode's code (10 invitations,
// 20 free gold, 30 money fortune, 40 "QX0010", 50 month card, 60 first charge), else the first
// page. A mode whose activity is not listed opens the first page too.
std::size_t firstPageForMode(std::optional<long long> mode, const std::vector<HubActivity>& shown);

// The strip's first visible icon (0-based) when page `page` (0-based) shows: min(page, count - 5),
// never below 0 (fewer than five activities keep the strip at its start).
std::size_t stripFirstIcon(std::size_t page, std::size_t count);

// Whether a switch to `position` goes ahead: the previous switch stamp is 0 or older than `stamp`
// (whole seconds of a clock that never goes back), and the position differs from the current page
// or the current page is the first.
bool mayShowPage(long long previousStamp, long long stamp, std::size_t position, std::size_t current);

// The end countdown of an activity, `remainingMs` before its end: whole days left show as the
// days + 1 and the day unit and do not tick; less than a day shows "HH:MM:SS" of what is left and
// ticks each second; the end passed shows `endedText`.
struct HubCountdown {
    std::string text;
    bool ticks = false;
};
HubCountdown hubCountdown(long long remainingMs, const std::string& dayUnit, const std::string& endedText);

// The time left before an activity's end: its `endDay` days after the registration time (ms),
// less the server time (seconds). Nothing for an activity without an end (`endDay` -1).
std::optional<long long> activityRemainingMs(double endDay, double registerTimeMs, long long serverSeconds);

// A currency figure of the hub's bar: above 100000 the ten-thousands rounded down and "w",
// otherwise the number.
std::string hubCurrency(double value);

// The line-up letter of `Player.getPrompt`: "a" to "e" for the home screen's line-up 1 to 5;
// nothing for any other number.
std::optional<std::string> promptLineupLetter(long long index);

} // namespace shop
