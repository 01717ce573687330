#pragma once
// Text splitting and the line-up power figure of the shared utilities.

#include <string>
#include <string_view>
#include <vector>

#include "data/value.h"

namespace ui {

// The pieces of the text between matches of the separator, a search pattern (text_pattern.h):
// empty pieces count, the piece after the last match is the last, a text without a match is one
// piece. An error for a separator that is empty, not a valid pattern or matches the empty text.
data::Result<std::vector<std::string>> Split(std::string_view text, std::string_view separator);

// hp x 1.5 + attack + attack / 150 x speed + 0.5, rounded up: the power the line-up, fate and
// arena screens show (one more than the card power where that rounds down past .5).
long long calBallet(double hp, double attack, double speed);

} // namespace ui
