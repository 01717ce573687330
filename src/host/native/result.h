#pragma once
// The native layer reports through the host's one result type.

#include "host/util/result.h"

namespace host::native {

using host::fail;
using host::Result;
using host::Unexpected;

} // namespace host::native
