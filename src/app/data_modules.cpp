#include "app/data_modules.h"

#include "app/application.h"
#include "app/error_hook.h"
#include "app/entry_points.h"
#include "app/startup_entries.h"
#include "data/translate.h"
#include "data/word_filter.h"
#include "host/native/data_loader.h"
#include "host/native/native_services.h"

namespace app {

RepositoryState::RepositoryState(App& app) : repository(app.native().dataLoader()) {}

void repositoryModule(App& app)
{
    auto& hooks = app.state<RepositoryState>().repository.hooks();
    App* a = &app;
    hooks.echo = [a](const std::string& line) { a->debug().echo(line); };
    // The login module's entry points are looked up when they fire: it may define them later.
    hooks.updateLoadingProgress = [a] {
        underErrorHook(*a, [a] { callEntry<UpdateLoadingProgress>(*a, LoadingProgress::Step); });
    };
    hooks.LoginToGame = [a] { underErrorHook(*a, [a] { callEntry<LoginToGame>(*a); }); };
    // The error hook's tip shows only in debug runs: the player is told in every build.
    hooks.onLoadError = [a](const host::native::DataFileError& e) {
        errorHook(*a, "data tables: " + e.text());
        underErrorHook(*a, [a, &e] { callEntry<ShowDataLoadFailure>(*a, e.file, e.text()); });
    };
}

void translateModule(App& app)
{
    auto loaded = data::TranslateTable::loadFile(app.options().resDir / "texts" / "translate.json");
    if (!loaded.ok()) {
        throw ScriptError(loaded.error());
    }
    app.makeState<data::TranslateTable>(std::move(loaded.value()));
}

void loadingTipsModule(App& app)
{
    auto loaded = data::LoadingTips::loadFile(app.options().resDir / "texts" / "loading_tips.json");
    if (!loaded.ok()) {
        throw ScriptError(loaded.error());
    }
    app.makeState<data::LoadingTips>(std::move(loaded.value()));
}

void filterWordModule(App& app)
{
    // The table is copied from the data tables when the nickname screen opens; here the filter
    // only comes into being, empty.
    app.makeState<data::WordFilter>();
}

} // namespace app
