#include "app/player_store_app.h"

#include "app/application.h"
#include "app/error_hook.h"
#include "app/win01b_data.h"
#include "data/player_store.h"

namespace app {

namespace {

template <class Step>
std::optional<std::string> merge(App& app, const nlohmann::json& result, Step step)
{
    auto failed = step(app.state<Win01bData>(), app.state<data::EquipsDataInDb>(), result);
    if (failed) {
        errorHook(app, "player store not updated: " + *failed);
    }
    return failed;
}

} // namespace

std::optional<std::string> updateDataCache(App& app, const nlohmann::json& result)
{
    return merge(app, result, [](auto& s, auto& e, const auto& r) { return data::updateDataCache(s, e, r); });
}

void updateDataCache(App& app, const data::StoreUpdate& update)
{
    data::updateDataCache(app.state<Win01bData>(), app.state<data::EquipsDataInDb>(), update);
}

std::optional<std::string> updatePlayerCache(App& app, const nlohmann::json& result)
{
    return merge(app, result, [](auto& s, auto& e, const auto& r) { return data::updatePlayerCache(s, e, r); });
}

} // namespace app
