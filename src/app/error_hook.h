#pragma once
// The error hook, known to the game as `__G__TRACKBACK__` (a name C++ reserves, hence
// `errorHook`): every script error ends here. It always writes the error to the debug output; in a
// debug build (`_DEBUG` 1) it also shows the error once as a 15 s tip, remembering it in the
// settings store (data::kLastScriptError) until the next scene switch clears it.

#include <string>
#include <string_view>

namespace app {

class App;

void errorHook(App& app, const std::string& message, const std::string& trace = {});
// A failure that is no script error (a reply that cannot be read, a layout that did not build):
// logged as a warning in every run, and echoed to the debug output.
void warning(App& app, const std::string& message);
// Forgets the last error shown (the scene switch does this in debug builds).
void clearLastError(App& app);

// Runs `fn`, sending a ScriptError or any other exception it raises to the error hook. True when
// it ran through.
template <class F>
bool underErrorHook(App& app, F&& fn);

} // namespace app

#include <exception>

#include "app/module_registry.h"

namespace app {

template <class F>
bool underErrorHook(App& app, F&& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        errorHook(app, e.what());
    }
    return false;
}

} // namespace app
