#pragma once
// Calling a legacy notice slot: the function a screen put there, or nothing while the slot still
// holds its empty placeholder; and the notice handlers' debug line.

#include <initializer_list>
#include <string>

#include "app/application.h"
#include "app/entry_points.h"
#include "legacy/net/net_unit.h"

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

// A notice handler's debug line: each named field's new value, and its old one where a view is
// given ("nil" for a field the record does not hold).
inline void echoNotice(app::App& app, const std::string& title, const Unit& unit, const OldView* old,
                       std::initializer_list<const char*> names)
{
    const auto text = [](const FieldValue* v) { return v != nullptr ? describe(*v) : std::string("nil"); };
    std::string line = title;
    for (const char* name : names) {
        line += std::string(" ") + name + "=" + text(unit.find(name));
        if (old != nullptr) {
            line += "(" + text(old->find(name)) + ")";
        }
    }
    app.debug().echo(line);
}

} // namespace legacy
