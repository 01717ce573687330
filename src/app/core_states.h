#pragma once
// The run-long state of the core modules, built once when the App is made. The modules reset
// their own when their bodies run; screen modules build theirs with App::makeState.

namespace app {

class App;

void buildCoreStates(App& app);

} // namespace app
