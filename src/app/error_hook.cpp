/*
 * Writes script errors to the debug output and, with debug enabled, shows them as a tip on the
 * running scene. The last message kept in the settings store stops repeats until clearLastError
 * removes it.
 */
#include "app/error_hook.h"

#include <spdlog/spdlog.h>

#include "app/application.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "data/settings_keys.h"
#include "host/store/settings_store.h"

namespace app {

void errorHook(App& app, const std::string& message, const std::string& trace)
{
    const std::string dashes(40, '-');
    auto& debug = app.debug();
    debug.write(dashes);
    debug.write(message);
    debug.write(trace.empty() ? std::string("(no call trace)") : trace);
    debug.write(dashes);
    if (!debug.enabled()) {
        return;
    }
    auto& settings = app.settings();
    // Just the latest message is compared, without its trace: errors A, A, B, A give tips for A, B
    // and A.
    if (data::readText(settings, data::kLastScriptError) == message) {
        return;
    }
    settings.setString(data::kLastScriptError.key, message);
    if (auto running = currentScene(app)) {
        showTips(app, running.get(), message, 15);
    }
    // Written straight to the debug output, since reporting it through errorHook would lead back
    // to this flush.
    if (auto failed = settings.flush()) {
        debug.write("error hook: settings not written: " + *failed);
    }
}

void warning(App& app, const std::string& message)
{
    spdlog::warn("{}", message);
    app.debug().echo(message);
}

void clearLastError(App& app)
{
    app.settings().remove(data::kLastScriptError.key);
    if (auto failed = app.settings().flush()) {
        app.debug().write("settings not written: " + *failed);
    }
}

} // namespace app
