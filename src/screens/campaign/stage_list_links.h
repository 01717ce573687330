#pragma once
// What the stage list takes from the screens around it: the world map's tables (`gui03Table`,
// `gui03Data`), the chapter lists, the map nodes of `win04bTable`, the held area map, the
// campaign's shared globals and the reward tally; and the rows the stage list shows (their record
// `StageRow` in campaign_entries.h).

#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/campaign/campaign_globals.h"
#include "screens/campaign/chapter_lists.h"
#include "screens/campaign/stage_map_tables.h"
#include "screens/campaign/world_map.h"

namespace campaign {

StageRow stageRowOf(const app::StageEntry& e);
StageRow stageRowOf(const app::ActivityEntry& e);

// The states the stage list shares, built by whichever campaign module runs first (the campaign
// globals through `globals`, fight_handover.h).
inline app::Gui03Table& mapTable(app::App& app)
{
    return app.state<app::Gui03Table>();
}
inline app::Gui03Data& mapData(app::App& app)
{
    return app.state<app::Gui03Data>();
}
inline app::CampaignLists& chapterLists(app::App& app)
{
    return app.state<app::CampaignLists>();
}
inline app::Win04bTable& mapNodes(app::App& app)
{
    return app.state<app::Win04bTable>();
}
// `mapsTable`: the node of the stage icons and the path while the stage list shows.
inline host::NodePtr mapsTableNode(app::App& app)
{
    return app::singleMapNode(mapNodes(app));
}

// The tally's per-wave drops of an entry or sweep reply (waves "a".."f"): starts the fight's
// tally; a flat end-bonus list adds to it.
void tallyWaves(app::App& app, const app::WaveRewards& waves);
void tallyEndBonus(app::App& app, const app::FlatRewards& rewards);

} // namespace campaign
