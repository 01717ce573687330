#pragma once
// Calling a legacy notice slot: the function a screen put there, or nothing while the slot still
// holds its empty placeholder.

#include "app/application.h"
#include "app/entry_points.h"

namespace legacy {

template <app::EntryPoint E>
void declareEmptySlot(app::App& app)
{
    app.entries().define<E>({});
}

template <app::EntryPoint E, class... Args>
bool callSlot(app::App& app, Args&&... args)
{
    if (const auto* fn = app.entries().find<E>()) {
        (*fn)(std::forward<Args>(args)...);
        return true;
    }
    return false;
}

} // namespace legacy
