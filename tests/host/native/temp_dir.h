#pragma once
// A fresh folder per test, removed afterwards.

#include "support/temp_dir.h"

namespace host::native::testing {

using TempDir = testsupport::TempDir;

} // namespace host::native::testing
