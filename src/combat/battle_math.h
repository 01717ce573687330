#pragma once
// The battle's transcendental functions are the host's portable ones: the same bits on every peer.

#include "host/util/portable_math.h"

namespace combat {
namespace math = host::math;
}
