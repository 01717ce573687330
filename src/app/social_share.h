#pragma once
// Social-sharing set-up (module `socialShare`): the host's sharing service is opened with the
// game's application key and given its share targets once, on the module loader's last tick.
// Every registration value (the key, the app ids, the OAuth client) comes from the settings, the
// key and the client secret from the protected store; none is in the source or reaches a log.

#include <string>

namespace host::native {
struct ShareResult;
}

namespace app {

class App;

// `initSocialShare` (startup_entries.h): opens the service and configures its targets; only a
// warning when the host has no sharing service.
void initSocialShare(App& app);

// Shows the share menu with sample content; nothing in the game calls it.
void testShare(App& app);

// The share and authorisation results: a debug line; both give 0.
int shareResultHandler(App& app, const host::native::ShareResult& result);
int authResultHandler(App& app, const host::native::ShareResult& result);

void socialShareModule(App& app);

} // namespace app
