#pragma once
// The physics layer reports through the host's one result type.

#include "host/util/result.h"

namespace host::physics {

using host::fail;
using host::Result;
using host::Status;

} // namespace host::physics
