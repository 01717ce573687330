#pragma once
// Pictures the mission boards share.

namespace data {

// The difficulty name frame of a mission code's last digit (2 hard, 3 hell, else normal), as the
// activity board and the team mission list draw it.
const char* difficultyFrame(long long code);

} // namespace data
