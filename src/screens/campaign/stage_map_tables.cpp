/*
 * Declares the stage map's two shared states and reads `mapsTable` when it holds one node.
 */
#include "screens/campaign/stage_map_tables.h"

#include "app/application.h"

namespace app {

host::NodePtr singleMapNode(const Win04bTable& table)
{
    // The node may have been destroyed meanwhile; lock then gives null as well.
    if (const auto* node = std::get_if<host::WeakNodePtr>(&table.mapsTable)) {
        return node->lock();
    }
    return nullptr;
}

void win04bModule(App& app)
{
    app.makeState<Win04bData>();
    app.makeState<Win04bTable>();
}

} // namespace app
