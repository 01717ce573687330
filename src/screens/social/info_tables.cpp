/*
 * Keeps the task, mail and ranking lists in one app-wide state that is emptied at logout.
 */
#include "screens/social/info_tables.h"

#include "app/application.h"
#include "app/back_to_loading_scene.h"

namespace social {

InfoTables& infoTables(app::App& app)
{
    return app.state<InfoTables>();
}

void ensureInfoTables(app::App& app)
{
    // Keeps lists already stored, and keeps the logout step from being added twice.
    if (app.findState<InfoTables>() != nullptr) {
        return;
    }
    app.makeState<InfoTables>();
    app::App* a = &app;
    app.state<app::LogoutSteps>().add("resetSocialInfo", app::LogoutPhase::ResetState,
                                      [a] { a->state<InfoTables>() = InfoTables{}; });
}

void storeGrowTasks(app::App& app, std::vector<TaskRecord> growTasks)
{
    // An opener may store before a module has built the tables, so they are ensured here; the new
    // list replaces the old one whole.
    ensureInfoTables(app);
    infoTables(app).taskGrowInfo = std::move(growTasks);
}

void storeMailList(app::App& app, std::vector<MailRecord> mails)
{
    ensureInfoTables(app);
    infoTables(app).mailInfo = std::move(mails);
}

void storeRankBoard(app::App& app, RankBoard board)
{
    ensureInfoTables(app);
    infoTables(app).rank = std::move(board);
}

} // namespace social
