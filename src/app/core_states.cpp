/*
 * Makes the core modules' state objects in the App, so that later app.state lookups find them.
 * Most start default-built, while the player store starts from firstDeclaration() and
 * RepositoryState is handed the App itself.
 */
#include "app/core_states.h"

#include "app/application.h"
#include "app/back_to_loading_scene.h"
#include "app/core_globals.h"
#include "app/data_modules.h"
#include "app/error_texts.h"
#include "app/http_request.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_id_stack.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "app/screen_registry.h"
#include "app/server_time.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/team_mode_state.h"
#include "app/win01b_data.h"
#include "data/translate.h"
#include "data/word_filter.h"

namespace app {

void buildCoreStates(App& app)
{
    // Start-up and screens.
    app.makeState<CoreGlobals>();
    app.makeState<ModuleLoader>();
    app.makeState<ScreenRegistry>();
    app.makeState<SceneTable>();
    app.makeState<SceneSwitchState>();
    app.makeState<SceneIdStack>();
    app.makeState<ResourceCache>();
    app.makeState<ScreenAdaptTable>();
    // Has to exist before the modules load, because they register their logout steps in it as they
    // do.
    app.makeState<LogoutSteps>();
    // Requests and replies.
    app.makeState<Session>();
    app.makeState<HttpRequestState>();
    app.makeState<ReplyRouterState>();
    app.makeState<SceneFuc>();
    app.makeState<ServerClock>();
    app.makeState<ErrorDara>();
    // The player, the team mode's seats, the data and the texts.
    app.makeState<Win01bData>(Win01bData::firstDeclaration());
    app.makeState<data::EquipsDataInDb>();
    app.makeState<TeamModeState>();
    // The constructor asks app.native() for its data loader, so the native services must be
    // available by now.
    app.makeState<RepositoryState>(app);
    // This table and the loading tips hold no file data yet; translateModule and loadingTipsModule
    // make them again from their JSON files.
    app.makeState<data::TranslateTable>();
    app.makeState<data::LoadingTips>();
    app.makeState<data::WordFilter>();
}

} // namespace app
