#include "host/native/app_events.h"

#include <gtest/gtest.h>

namespace host::native {
namespace {

TEST(AppLifeEvents, ListenersHearTheirEventInOrder)
{
    AppLifeEvents events;
    std::vector<std::string> heard;
    events.onEnterBackground([&] { heard.emplace_back("bg 1"); });
    events.onEnterForeground([&] { heard.emplace_back("fg"); });
    events.onEnterBackground([&] { heard.emplace_back("bg 2"); });

    events.raiseEnterBackground();
    EXPECT_TRUE(events.inBackground());
    events.raiseEnterForeground();
    EXPECT_FALSE(events.inBackground());
    EXPECT_EQ(heard, (std::vector<std::string>{"bg 1", "bg 2", "fg"}));
}

TEST(AppLifeEvents, ListenersMayChangeTheListWhileCalled)
{
    AppLifeEvents events;
    std::vector<std::string> heard;
    ListenerId second = 0;
    ListenerId self = 0;
    self = events.onEnterBackground([&] {
        heard.emplace_back("once");
        events.removeListener(self);   // removes itself while running
        events.removeListener(second); // and one that has not run yet
        events.onEnterBackground([&] { heard.emplace_back("added"); });
    });
    second = events.onEnterBackground([&] { heard.emplace_back("removed"); });

    events.raiseEnterBackground();
    EXPECT_EQ(heard, (std::vector<std::string>{"once"}));
    events.raiseEnterBackground();
    EXPECT_EQ(heard, (std::vector<std::string>{"once", "added"}));
    events.removeListener(999); // unknown: nothing happens
}

} // namespace
} // namespace host::native
