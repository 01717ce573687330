/*
 * Cuts text at the matches of a pattern, passing pattern errors on to the caller, and computes a
 * line-up power figure.
 */
#include "ui/small_services.h"

#include <cmath>

#include "data/json_record.h"
#include "data/text_pattern.h"

namespace ui {

data::Result<std::vector<std::string>> Split(std::string_view text, std::string_view separator)
{
    if (separator.empty()) {
        return data::fail("Split: the separator is empty");
    }
    auto pattern = data::TextPattern::compile(separator);
    if (!pattern.ok()) {
        return data::fail("Split: " + pattern.error());
    }
    std::vector<std::string> pieces;
    std::size_t from = 0;
    while (true) {
        auto found = pattern->find(text, from);
        if (!found.ok()) {
            return data::fail("Split: " + found.error());
        }
        if (!found.value()) {
            break;
        }
        const auto& match = *found.value();
        // An empty match would leave `from` where it is, and the loop would never end.
        if (match.empty()) {
            return data::fail("Split: the separator matches the empty text");
        }
        pieces.emplace_back(text.substr(from, match.begin - from));
        from = match.end;
    }
    // Runs even when nothing is left, so "a,b," split at "," gives "a", "b" and "".
    pieces.emplace_back(text.substr(from));
    return pieces;
}

// With hp 100, attack 150 and speed 2 the sum is 150 + 150 + 2 + 0.5 = 302.5, which gives 303.
long long calBallet(double hp, double attack, double speed)
{
    // In this order: the arena and team peers compute the same doubles.
    return data::wholeNumberClamped(std::ceil(hp * 1.5 + attack + attack / 150 * speed + 0.5));
}

} // namespace ui
