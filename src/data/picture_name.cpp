/*
 * Checks a name byte by byte against an ASCII allow list, so slashes, spaces and accented letters
 * are refused.
 */
#include "data/picture_name.h"

#include <cstddef>

namespace data {

bool isPictureName(std::string_view name)
{
    constexpr std::size_t kLongest = 64;
    // The empty test comes first because front() needs a character.
    if (name.empty() || name.size() > kLongest || name.front() == '.' || name.find("..") != std::string_view::npos) {
        return false;
    }
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace data
