#pragma once
// Picture names read from table fields become file paths; only a plain file name may.

#include <string_view>

namespace data {

// A picture name from a table may go into a path only when it is 1 to 64 letters, digits, "_",
// "-" or ".", starts with no dot and holds no "..": nothing else names a file of ours.
bool isPictureName(std::string_view name);

} // namespace data
