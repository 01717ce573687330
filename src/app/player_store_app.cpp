/*
 * Runs store merges on the application's Win01bData and equipment list, both fetched from the
 * app's state on each call. JSON results go through merge, which can fail and hands the reason
 * back; updates decoded earlier go through mergeStorePart, which returns nothing.
 */
#include "app/player_store_app.h"

#include "app/application.h"
#include "app/error_hook.h"
#include "app/win01b_data.h"
#include "data/player_store.h"

namespace app {

namespace {

// An empty return from the step means success. A failure text goes to the error hook here, so
// callers need not report it again.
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

template <unsigned Steps>
void mergeStorePart(App& app, const data::StorePart<Steps>& part)
{
    part.mergeInto(app.state<Win01bData>(), app.state<data::EquipsDataInDb>());
}
// The template body is in this source file, so other sources can link only the part types
// instantiated here; a new one needs its own line.
template void mergeStorePart(App&, const data::StoreUpdate&);
template void mergeStorePart(App&, const data::PlayerUpdate&);
template void mergeStorePart(App&, const data::EquipUpdate&);
template void mergeStorePart(App&, const data::StoneUpdate&);

void updateDataCache(App& app, const data::StoreUpdate& update)
{
    mergeStorePart(app, update);
}

void updatePlayerCache(App& app, const data::PlayerUpdate& update)
{
    mergeStorePart(app, update);
}

std::optional<std::string> updatePlayerCache(App& app, const nlohmann::json& result)
{
    return merge(app, result, [](auto& s, auto& e, const auto& r) { return data::updatePlayerCache(s, e, r); });
}

} // namespace app
