// The world boss's status by the server's clock, and the clock that the environment sets for the
// game's embedded server.

#include <atomic>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "devserver/clock_option.h"
#include "devserver/server.h"
#include "logged_in_server.h"

namespace devserver {
namespace {

using nlohmann::json;

// Only the day matters here: at() replaces this instant's time of day and keeps its local date.
constexpr std::int64_t kDay = 1'799'942'400'000;
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

// That time of the local day of kDay, or of the day `later` days after it.
std::int64_t at(const char* clock, int later = 0)
{
    // The result is the day's instant plus a signed shift in milliseconds, taken with the
    // machine's own UTC offset so that the clock text means local time. The shift is dereferenced
    // unchecked, so `clock` must be a valid HH:MM or HH:MM:SS.
    const std::int64_t day = kDay + later * kDayMs;
    return day + *shiftToTimeOfDay(clock, day, localUtcOffsetMinutes(day));
}

class BossStatus : public testing::Test {
protected:
    void start(const Options& base)
    {
        auto started = server.start(base);
        ASSERT_TRUE(started.ok()) << started.error();
        ports = *started;
        key = test::roleKey(ports, "tester");
    }
    void SetUp() override
    {
        Options o;
        o.fixtureDir = test::shippedFixtures();
        // The server asks for the time through this callback, so assigning `now` moves its clock
        // without a restart.
        o.clockMs = [this] { return static_cast<std::int64_t>(now.load()); };
        start(o);
    }
    json call(const std::string& m, const std::string& params = "{}")
    {
        return test::gameCall(ports, key, "Boss", m, params);
    }
    // A reply without a result gives null here, which statusOf() walks as an empty list and
    // reports as -2.
    json status() { return call("status")["result"]["bossStatus"]; }
    // The status of one boss type, -2 when the list has none.
    int statusOf(int type)
    {
        for (const json& entry : status()) {
            if (entry.value("type", 0) == type) {
                return entry.value("status", -2);
            }
        }
        return -2;
    }

    // Atomic because the test assigns it while the running server may read it. It is declared
    // before `server`, so it is destroyed after the server whose callback reads it.
    std::atomic<std::int64_t> now{at("12:00")};
    DevServer server;
    Ports ports;
    std::string key;
};

TEST_F(BossStatus, TheMiddayAndTheEveningBossAreOpenInTheirQuarterHours)
{
    // Status 0 is before the window, 2 is open and 1 is over for the day. Both ends belong to the
    // window: 12:30 still gives 2, and 12:30:01 gives 1.
    const struct {
        const char* clock;
        int midday;
        int evening;
    } cases[] = {
        {"00:00", 0, 0},    {"12:14:59", 0, 0}, {"12:15", 2, 0},    {"12:30", 2, 0},    {"12:30:01", 1, 0},
        {"20:59:59", 1, 0}, {"21:00", 1, 2},    {"21:15:00", 1, 2}, {"21:15:01", 1, 1}, {"23:59:59", 1, 1},
    };
    for (const auto& c : cases) {
        now = at(c.clock);
        ASSERT_EQ(status().size(), 2u) << status().dump();
        EXPECT_EQ(statusOf(1), c.midday) << c.clock;
        EXPECT_EQ(statusOf(2), c.evening) << c.clock;
    }
    EXPECT_EQ(call("status", "{type:1}")["errorCode"], 1001);
}

TEST_F(BossStatus, ABossThatEndedIsClosedForTheRestOfItsWindowAndComesBackAtTheNextOne)
{
    now = at("12:20");
    ASSERT_EQ(statusOf(1), 2);
    ASSERT_EQ(call("attack", "{r:'a'}")["errorCode"], 0);
    // Ten minutes of the window are left at 12:20, so the 1 and the refused attack below come from
    // this call and not from the clock.
    ASSERT_EQ(call("end")["errorCode"], 0);
    EXPECT_EQ(statusOf(1), 1);
    EXPECT_EQ(call("attack", "{r:'a'}")["errorCode"], 5702);

    // The evening window fights the table's boss of type 2 at its full health.
    now = at("21:05");
    EXPECT_EQ(statusOf(2), 2);
    EXPECT_EQ(call("index")["result"]["bossId"], 101);
    json refresh = call("refresh")["result"]["bossRefresh"];
    EXPECT_EQ(refresh["bossEnd"], false);
    EXPECT_EQ(refresh["bossHp"], "8000000");
    EXPECT_EQ(refresh["myHurtPercent"], "0.00%");
    // This hit leaves the evening boss damaged, so the full health and zero cooldown checked on
    // the next day can't come from an untouched state.
    ASSERT_EQ(call("attack", "{r:'a'}")["errorCode"], 0);

    // The next day's midday window: the midday boss again, whole, with no cooldown left.
    now = at("12:16", 1);
    EXPECT_EQ(statusOf(1), 2);
    const json index = call("index")["result"];
    EXPECT_EQ(index["bossId"], 1);
    EXPECT_EQ(index["bossAttackCd"], 0);
    refresh = call("refresh")["result"]["bossRefresh"];
    EXPECT_EQ(refresh["bossEnd"], false);
    EXPECT_EQ(refresh["bossHp"], "5000000");
    EXPECT_EQ(call("attack", "{r:'a'}")["errorCode"], 0);
}

TEST(BossClockFromEnvironment, TheEmbeddedServerTakesItsClockFromTheEnvironment)
{
    Options o;
    o.fixtureDir = test::shippedFixtures();
    {
        ::setenv("DEVSERVER_CLOCK_AT", "noon", 1);
        DevServer broken;
        auto refused = broken.start(o);
        ::unsetenv("DEVSERVER_CLOCK_AT");
        // The variable is already unset here, since a failing ASSERT leaves the test at once and
        // would otherwise pass the setting on to later tests.
        ASSERT_FALSE(refused.ok());
        EXPECT_NE(refused.error().find("DEVSERVER_CLOCK_AT"), std::string::npos) << refused.error();
    }
    ::setenv("DEVSERVER_CLOCK_AT", "12:20", 1);
    DevServer server;
    auto started = server.start(o);
    ::unsetenv("DEVSERVER_CLOCK_AT");
    ASSERT_TRUE(started.ok()) << started.error();
    const std::int64_t clock = server.context().nowMs();
    const long long seconds = localSecondsOfDay(clock);
    // The shifted clock keeps running, so the check allows one minute: from 44400 up to but not
    // including 44460 seconds of the day.
    EXPECT_GE(seconds, 12 * 3600 + 20 * 60);
    EXPECT_LT(seconds, 12 * 3600 + 21 * 60) << "it runs on from 12:20";
}

} // namespace
} // namespace devserver
