/*
 * Decides what the activity hub shows purely from the values passed in, keeping no state between
 * calls. shownActivities filters and sorts the list, and firstPageForMode then gives a position
 * within such a list, so its answer is only right for pages laid out in that same order.
 * activityRemainingMs works out the milliseconds that hubCountdown turns into text. Page numbers
 * come in two bases: firstPageForMode answers 1-based, while stripFirstIcon takes 0-based.
 */
#include "screens/shop/activity_hub_rules.h"

#include <algorithm>
#include <cmath>

#include "data/value.h"
#include "ui/formats.h"

namespace shop {

namespace {

constexpr long long kDayMs = 86'400'000;
constexpr std::size_t kIconsInView = 5;

struct ModePage {
    long long mode;
    const char* code;
};
constexpr ModePage kModePages[] = {{10, "QX0003"}, {20, "QX0005"}, {30, "QX0006"},
                                   {40, "QX0010"}, {50, "QX0013"}, {60, "QX0002"}};

} // namespace

std::vector<HubActivity> shownActivities(const std::vector<HubActivity>& listed, const data::Repository& repository)
{
    std::vector<HubActivity> shown;
    for (const auto& a : listed) {
        const auto* row = repository.find("Activity", a.code.c_str());
        // A code without a row, or a row without `ifShow`, counts as not shown.
        if (row != nullptr && row->numberOr("ifShow", 0) == 1) {
            shown.push_back(a);
        }
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const HubActivity& x, const HubActivity& y) { return x.sort < y.sort; });
    return shown;
}

std::size_t firstPageForMode(std::optional<long long> mode, const std::vector<HubActivity>& shown)
{
    if (!mode) {
        return 1;
    }
    const auto* entry = std::find_if(std::begin(kModePages), std::end(kModePages),
                                     [&mode](const ModePage& m) { return m.mode == *mode; });
    if (entry == std::end(kModePages)) {
        return 1;
    }
    const auto it =
        std::find_if(shown.begin(), shown.end(), [entry](const HubActivity& a) { return a.code == entry->code; });
    return it == shown.end() ? 1 : static_cast<std::size_t>(it - shown.begin()) + 1;
}

std::size_t stripFirstIcon(std::size_t page, std::size_t count)
{
    // The test comes before the subtraction because the counts are unsigned: 3 - 5 would wrap to a
    // huge number. With 8 activities the last start is 3, so page 6 scrolls to 3.
    const std::size_t last = count > kIconsInView ? count - kIconsInView : 0;
    return std::min(page, last);
}

bool mayShowPage(long long previousStamp, long long stamp, std::size_t position, std::size_t current)
{
    return (previousStamp == 0 || stamp > previousStamp) && (position != current || current == 0);
}

HubCountdown hubCountdown(long long remainingMs, const std::string& dayUnit, const std::string& endedText)
{
    // Exactly 0 is not ended yet: it falls through to the clock at zero seconds, still ticking.
    if (remainingMs < 0) {
        return {endedText, false};
    }
    const long long days = remainingMs / kDayMs;
    if (days > 0) {
        // 90,000,000 ms is one whole day and an hour, so it shows 2 and the unit.
        return {std::to_string(days + 1) + dayUnit, false};
    }
    // Less than a day is left here, so the clock's hours never wrap.
    return {ui::convertTimerStr(remainingMs / 1000), true};
}

std::optional<long long> activityRemainingMs(double endDay, double registerTimeMs, long long serverSeconds)
{
    if (endDay == -1 || !std::isfinite(endDay) || !std::isfinite(registerTimeMs)) {
        return std::nullopt;
    }
    const double left =
        endDay * static_cast<double>(kDayMs) + registerTimeMs - static_cast<double>(serverSeconds) * 1000;
    // A figure beyond a double's whole numbers is no time the server meant (and cannot be cast).
    if (!std::isfinite(left) || std::abs(left) > 9.0e15) {
        return std::nullopt;
    }
    return static_cast<long long>(left);
}

std::string hubCurrency(double value)
{
    // 123456 becomes floor(12.3456), so 12 and "w"; exactly 100000 stays a plain number.
    if (value > 100000) {
        return data::formatNumber(std::floor(value / 10000)) + "w";
    }
    return data::formatNumber(value);
}

std::optional<std::string> promptLineupLetter(long long index)
{
    if (index < 1 || index > 5) {
        return std::nullopt;
    }
    return std::string(1, static_cast<char>('a' + index - 1));
}

} // namespace shop
