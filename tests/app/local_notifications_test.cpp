// The reminders of the next three days, at clock times of the device's zone.

#include "app/local_notifications.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "data/translate.h"
#include "host/native/notifications.h"
#include "host/native/wall_clock.h"

namespace {

using host::native::LocalTime;

constexpr std::int64_t kMidnightUtc = 1'767'571'200'000; // 2026-01-05 00:00 UTC
constexpr int kZoneMinutes = 8 * 60;                     // the device is 8 hours ahead of UTC

LocalTime at(int hour, int minute, int second)
{
    LocalTime t;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

// One slot per schedule entry, in schedule order, so index i is entry i + 1; an empty slot is an
// entry that is skipped.
std::vector<std::optional<long long>> delays(const LocalTime& now)
{
    std::vector<std::optional<long long>> out;
    for (const auto& e : app::pushSchedule()) {
        out.push_back(app::pushDelay(e, now));
    }
    return out;
}

TEST(PushSchedule, DelaysFromTheLocalTimeOfDay)
{
    const auto none = std::optional<long long>();
    // Exactly 11:00: entry 1 (delay 0) is skipped, entry 2 is a day later.
    const auto eleven = delays(at(11, 0, 0));
    EXPECT_EQ(eleven[0], none);
    EXPECT_EQ(eleven[1], 86400);
    EXPECT_EQ(eleven[2], 2 * 86400);
    // 11:00 plus 6 h puts entry 4 at 17:00, and plus 70 min puts entry 7 at 12:10, which is why
    // 12:09:30 leaves entry 7 just 30 s below.
    EXPECT_EQ(eleven[3], 6 * 3600);
    EXPECT_EQ(eleven[6], 70 * 60);

    // 21:00: only the eight entries of days 1 and 2; entry 2 is tomorrow 11:00.
    const auto nine = delays(at(21, 0, 0));
    int scheduled = 0;
    for (std::size_t i = 0; i < nine.size(); ++i) {
        scheduled += nine[i] ? 1 : 0;
        if (app::pushSchedule()[i].day == 0) {
            EXPECT_EQ(nine[i], none) << "entry " << i + 1;
        }
    }
    EXPECT_EQ(scheduled, 8);
    EXPECT_EQ(nine[1], 14 * 3600);

    EXPECT_EQ(delays(at(12, 9, 30))[6], 30);
}

class Reminders : public ::testing::Test {
protected:
    Reminders() : h({}, parts()) {}

    // Runs while h is being constructed, so it may touch only members declared before h. The raw
    // pointer is taken before the move because ownership leaves with the parts, and the tests
    // still need to change the time.
    host::native::NativeParts parts()
    {
        host::native::NativeParts p;
        // 01:00 UTC plus 480 minutes is 09:00 local.
        auto c = std::make_unique<host::native::FakeWallClock>(kMidnightUtc + 1 * 3600 * 1000, kZoneMinutes);
        clock = c.get();
        p.clock = std::move(c);
        return p;
    }
    host::native::NotificationManager& manager() { return h.app().native().notifications(); }
    std::string text(int id) { return h.app().state<data::TranslateTable>().text("login", id).value(); }

    // Must stay declared ahead of h: members are initialised in declaration order, so this null is
    // set first and parts() then fills it in. Declared after h, the null would overwrite the
    // pointer parts() had stored.
    host::native::FakeWallClock* clock = nullptr;
    apptest::AppHarness h;
};

TEST_F(Reminders, TwelveAtTheLocalHoursUnderOneIdentifierReplacingTheEarlierOnes)
{
    h.app().modules().exec("translate");
    // The reminder under another identifier has to survive the rescheduling; the one under the
    // game's own has to go.
    manager().notification("other", 60, 0, "elsewhere");
    manager().notification("stale", 60, 0, app::kPushIdentifier);
    h.app().modules().exec("push"); // 09:00 on the device's clock

    auto list = manager().list();
    // The list is a copy, so filtering it leaves the manager's reminders in place for the count of
    // 13 below.
    std::erase_if(list, [](const auto& n) { return n.identifier != app::kPushIdentifier; });
    ASSERT_EQ(list.size(), 12u);
    // Soonest first: today's 11:00 meal call, then the 12:10 world boss.
    EXPECT_EQ(list[0].delaySeconds, 2 * 3600);
    EXPECT_EQ(list[0].text, text(22));
    EXPECT_EQ(list[1].delaySeconds, 3 * 3600 + 10 * 60);
    EXPECT_EQ(list[1].text, text(23));
    EXPECT_EQ(list.back().delaySeconds, 2 * 86400 + 11 * 3600 + 55 * 60);
    for (const auto& n : list) {
        EXPECT_EQ(n.flags, 0);
        EXPECT_NE(n.text, "stale");
    }
    EXPECT_EQ(manager().list().size(), 13u) << "other identifiers stay";

    // A second start later that day: still twelve, from the new time.
    clock->advance(3 * 3600 * 1000); // 12:00
    app::reSchedulePush(h.app());
    list = manager().list();
    std::erase_if(list, [](const auto& n) { return n.identifier != app::kPushIdentifier; });
    // Twelve less the passed 11:00; a pass that kept the earlier twelve would leave more.
    ASSERT_EQ(list.size(), 11u) << "today's 11:00 has passed";
    EXPECT_EQ(list[0].delaySeconds, 10 * 60);
}

TEST_F(Reminders, WithoutALocalTimeEveryEntryIsSkipped)
{
    h.app().modules().exec("translate");
    clock->setLocalTimeUnavailable(true);
    h.app().debug().setDebug(1);
    app::reSchedulePush(h.app());
    EXPECT_TRUE(manager().list().empty());
    // One line for each of the twelve entries, from a single pass, as "push" is not run in this
    // test.
    EXPECT_EQ(h.countLines("Warning! no time"), 12u);
}

} // namespace
