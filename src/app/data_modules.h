#pragma once
// The module bodies of the game data layer: the data tables, the interface texts, the loading
// tips and the word filter, each loaded into the application's state.

#include "data/repository.h"

namespace app {

class App;

// The data tables, fed by the host's data loader.
struct RepositoryState {
    explicit RepositoryState(App& app);
    data::Repository repository;
};

void repositoryModule(App& app);
void translateModule(App& app);
void loadingTipsModule(App& app);
void filterWordModule(App& app);

} // namespace app
