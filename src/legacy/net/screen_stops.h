#pragma once
// What the guild managers do where the first design handed over to a guild screen: a tip over
// the running scene (also written to the debug output), a hook the screen would define (empty
// until a caller sets it: the path stops with a trace), and a screen module that is not part of
// this client (the path stops with a trace).

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "app/application.h"
#include "app/tips.h"
#include "legacy/net/packets.h"

namespace legacy {

inline void legacyTip(app::App& app, const std::string& text)
{
    app.debug().echo("tip: " + text);
    app::showTips(app, nullptr, text);
}

// True when the hook ran.
template <class... Args>
bool callHook(app::App& app, const std::function<void(Args...)>& hook, std::string_view name,
              std::type_identity_t<Args>... args)
{
    if (!hook) {
        traceStop(app, std::string(name) + " is defined by no screen of this client; stopped");
        return false;
    }
    hook(std::forward<Args>(args)...);
    return true;
}

// A guild screen module (`win10c` and the like) and its init: not part of this client.
inline void screenNotBuilt(app::App& app, std::string_view handler, std::string_view screen)
{
    traceStop(app, std::string(handler) + ": the guild screen " + std::string(screen) +
                       " is not part of this client; stopped");
}

} // namespace legacy
