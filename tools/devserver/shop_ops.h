#pragma once
// The card draws (controller Card, method draw) and the market purchases (Market.buy) answered
// from the role's progress: the draw records, the gold, the money, the friend points and the held
// items start as the fixtures give them and each accepted draw or purchase changes them there.

#include "devserver/handlers.h"

namespace devserver {

void registerShopOperations(HandlerRegistry& handlers);

} // namespace devserver
