#pragma once
// The player store moved to data/win01b_data.h (with the records the replies fill); the core keeps
// reaching it under these names.

#include "data/win01b_data.h"

namespace app {

using data::MusicTable;
using data::Win01bData;

} // namespace app
