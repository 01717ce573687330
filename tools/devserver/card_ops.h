#pragma once
// The line-up change (controller Card, method hsing) answered from the role's progress: the line-up
// entries start as game/Player.getInfo.json gives them and each accepted change is kept there.

#include "devserver/handlers.h"

namespace devserver {

void registerCardOperations(HandlerRegistry& handlers);

} // namespace devserver
