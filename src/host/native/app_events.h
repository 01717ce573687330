#pragma once
// Application life events: the back-end (or a test driver) raises them on the main thread when
// the application goes to the background or comes back; listeners run at once, in the order
// they were added.

#include <cstdint>
#include <functional>
#include <vector>

namespace host::native {

using ListenerId = std::uint64_t;

class AppLifeEvents {
public:
    using Listener = std::function<void()>;

    ListenerId onEnterBackground(Listener listener);
    ListenerId onEnterForeground(Listener listener);
    // Removes a listener of either kind; removing an unknown id does nothing.
    void removeListener(ListenerId id);

    // A listener added while an event is raised first hears the next one; a listener removed
    // while an event is raised is not called any more.
    void raiseEnterBackground();
    void raiseEnterForeground();

    bool inBackground() const { return background_; }

private:
    struct Entry {
        ListenerId id = 0;
        bool background = false;
        Listener listener;
    };
    ListenerId add(bool background, Listener listener);
    void raise(bool background);

    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
    bool background_ = false;
};

} // namespace host::native
