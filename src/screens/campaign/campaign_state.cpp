/*
 * Builds the state objects that the campaign screens share and gives access to the player's
 * progress among them. campaignStateModule creates them, so it has to run before campaignProgress
 * is called.
 */
#include "screens/campaign/campaign_state.h"

#include "app/application.h"
#include "app/back_to_loading_scene.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/campaign/campaign_globals.h"
#include "screens/campaign/chapter_lists.h"
#include "screens/campaign/fight_handover.h"
#include "screens/campaign/world_map.h"

namespace campaign {

CampaignProgress& campaignProgress(app::App& app)
{
    return app.state<CampaignProgress>();
}

void campaignStateModule(app::App& app)
{
    app.modules().need({"win04b"});
    app.makeState<app::CampaignGlobals>();
    app.makeState<app::CampaignMapState>();
    app.makeState<app::Gui06Table>();
    app.makeState<FightHandover>();
    app.makeState<app::CampaignLists>();
    app.makeState<app::Gui03Table>();
    app.makeState<app::Gui03Data>();
    app.makeState<CampaignProgress>();
    app::App* a = &app;
    // Assigns a fresh value in place, so references to the progress stay valid over a logout. This
    // step leaves the other states built above alone.
    app.state<app::LogoutSteps>().add("resetCampaignProgress", app::LogoutPhase::WithStore,
                                      [a] { a->state<CampaignProgress>() = {}; });
}

} // namespace campaign
