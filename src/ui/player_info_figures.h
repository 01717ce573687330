#pragma once
// The figures of the player info pop-up: the VIP badge, short currencies, the stamina and
// free-meal countdowns and their text.

#include <optional>
#include <string>

namespace ui {

inline constexpr long long kStaminaPointSeconds = 300;

// The badge picture of a VIP level.
std::string vipBadgeName(long long vipLevel);
// Above 10000 the number of ten-thousands rounded down and "W"; else the number.
std::string currencyText(double value);
// "hh:mm:ss", each part two digits at least (hours may run longer); a negative time shows zeros.
std::string countdownText(long long seconds);

// The two stamina countdowns of one timer.
struct StaminaCountdown {
    long long nextPoint = 0;
    long long full = 0;
    bool running = false; // false: both show "00:00:00" and never tick

    // At the opening, from the player record and the server time in seconds.
    static StaminaCountdown start(long long power, long long powerMax, long long recentRisePowerMs,
                                  long long serverSeconds);
    // One second: lowers the countdowns (restarting the next point at 300 when it has run out);
    // stops when the full countdown is no longer above 0.
    void tick();
    // What the labels show after a tick.
    std::string nextPointText() const;
    std::string fullText() const;

private:
    bool nextShowsZero_ = false;
};

// Whether a local hour lies in a meal window (11:00 to 12:59:59, 17:00 to 18:59:59).
bool inMealWindow(int hour);
// Seconds from a local time to the next window start (11:00, 17:00, or 11:00 the next day).
long long secondsToNextMeal(int hour, int minute, int second);

} // namespace ui
