/*
 * Turns player figures into picture names and label text, and counts stamina down second by
 * second. StaminaCountdown::start does the clock arithmetic once, tick then works on the stored
 * seconds alone, and the text methods read what tick left behind. The meal functions work purely
 * from the local time passed in.
 */
#include "ui/player_info_figures.h"

#include <cmath>
#include <cstdio>

#include "data/json_record.h"
#include "data/value.h"

namespace ui {

std::string vipBadgeName(long long vipLevel)
{
    if (vipLevel <= 0) {
        return "pnl_1135.png";
    }
    if (vipLevel == 1) {
        return "pnl_359.png";
    }
    // Levels 2 to 10 give pnl_360 to pnl_368, levels 11 to 15 give pnl_1130 to pnl_1134, and
    // higher levels keep that last picture.
    if (vipLevel <= 10) {
        return "pnl_36" + std::to_string(vipLevel - 2) + ".png";
    }
    if (vipLevel <= 15) {
        return "pnl_113" + std::to_string(vipLevel - 11) + ".png";
    }
    return "pnl_1134.png";
}

std::string currencyText(double value)
{
    // Exactly 10000 is still written in full, while 25999 becomes 2 and "W".
    if (value > 10000) {
        return data::formatNumber(std::floor(value / 10000)) + "W";
    }
    return data::formatNumber(value);
}

std::string countdownText(long long seconds)
{
    if (seconds < 0) {
        seconds = 0;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

StaminaCountdown StaminaCountdown::start(long long power, long long powerMax, long long recentRisePowerMs,
                                         long long serverSeconds)
{
    StaminaCountdown c;
    if (power >= powerMax) {
        return c;
    }
    // With power 7 of 10, a last rise at 1000500 ms and server second 1100, due is 1300, nextPoint
    // 200 and full 2 * 300 + 200 = 800.
    const auto due = data::wholeNumberClamped(
        std::floor(static_cast<double>(recentRisePowerMs) / 1000 + static_cast<double>(kStaminaPointSeconds)));
    c.nextPoint = due - serverSeconds;
    c.full = (powerMax - power - 1) * kStaminaPointSeconds + c.nextPoint;
    c.running = true;
    return c;
}

void StaminaCountdown::tick()
{
    if (!running) {
        return;
    }
    if (full > 0) {
        --full;
        // Taken before the reload below, so the tick that puts 300 back still shows zeros.
        nextShowsZero_ = !(nextPoint > 0);
        if (nextPoint > 0) {
            --nextPoint;
        } else {
            nextPoint = kStaminaPointSeconds;
        }
        return;
    }
    running = false;
    full = 0;
    nextPoint = 0;
    nextShowsZero_ = true;
}

std::string StaminaCountdown::nextPointText() const
{
    return nextShowsZero_ || !running ? countdownText(0) : countdownText(nextPoint);
}

std::string StaminaCountdown::fullText() const
{
    return running ? countdownText(full) : countdownText(0);
}

bool inMealWindow(int hour)
{
    return hour == 11 || hour == 12 || hour == 17 || hour == 18;
}

long long secondsToNextMeal(int hour, int minute, int second)
{
    long long start = 11;
    long long extra = 0;
    if (hour >= 17) {
        extra = 24 * 3600;
    } else if (hour >= 11) {
        start = 17;
    }
    // At 9:30:00 this is 3600 + 29 * 60 + 60 = 5400; at 20:00:00 the extra day turns -32400 into
    // 54000.
    return (start - hour - 1) * 3600 + (60 - minute - 1) * 60 + (60 - second) + extra;
}

} // namespace ui
