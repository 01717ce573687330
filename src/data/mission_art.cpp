/*
 * Maps a code's last decimal digit to a picture name: 1203 gives font_1359.png.
 */
#include "data/mission_art.h"

namespace data {

const char* difficultyFrame(long long code)
{
    switch (code % 10) {
    case 2:
        return "font_1356.png";
    case 3:
        return "font_1359.png";
    default:
        return "font_1360.png";
    }
}

} // namespace data
