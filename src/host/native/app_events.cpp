/*
 * Keeps the listeners of both events in one list, told apart by a flag, and calls the matching
 * ones when an event is raised.
 */
#include "host/native/app_events.h"

#include <algorithm>

namespace host::native {

ListenerId AppLifeEvents::onEnterBackground(Listener listener)
{
    return add(true, std::move(listener));
}

ListenerId AppLifeEvents::onEnterForeground(Listener listener)
{
    return add(false, std::move(listener));
}

ListenerId AppLifeEvents::add(bool background, Listener listener)
{
    // Ids are not reused, so an old id cannot remove a later listener.
    const ListenerId id = nextId_++;
    entries_.push_back({id, background, std::move(listener)});
    return id;
}

void AppLifeEvents::removeListener(ListenerId id)
{
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void AppLifeEvents::raiseEnterBackground()
{
    raise(true);
}

void AppLifeEvents::raiseEnterForeground()
{
    raise(false);
}

void AppLifeEvents::raise(bool background)
{
    // Set first, so a listener that asks inBackground() sees the new state.
    background_ = background;
    // Ids stay valid when a listener adds or removes entries, whereas iterators into the vector
    // may not.
    std::vector<ListenerId> ids;
    for (const Entry& e : entries_) {
        if (e.background == background) {
            ids.push_back(e.id);
        }
    }
    for (const ListenerId id : ids) {
        // Look the listener up again: an earlier one may have removed it.
        const auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (it != entries_.end()) {
            const Listener listener = it->listener; // a copy: the listener may remove itself
            listener();
        }
    }
}

} // namespace host::native
