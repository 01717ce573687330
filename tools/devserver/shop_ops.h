#pragma once
// The card draws (controller Card, method draw) answered from the role's progress: the draw
// records, the gold, the friend points and the draw tickets start as the fixtures give them and
// each accepted draw changes them there.

#include "devserver/handlers.h"

namespace devserver {

void registerShopOperations(HandlerRegistry& handlers);

} // namespace devserver
