#pragma once
// Registers the engine's node types with a layout reader (see docs/layout-types.md).

#include "host/engine/engine_services.h"
#include "host/engine/layout.h"

namespace host {

void registerStandardLayoutTypes(LayoutReader& reader, EngineServices& services);

} // namespace host
