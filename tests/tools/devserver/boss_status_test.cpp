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

constexpr std::int64_t kDay = 1'799'942'400'000;

// That time of the local day of kDay.
std::int64_t at(const char* clock)
{
    return kDay + *shiftToTimeOfDay(clock, kDay, localUtcOffsetMinutes(kDay));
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
        o.clockMs = [this] { return static_cast<std::int64_t>(now.load()); };
        start(o);
    }
    json call(const std::string& m, const std::string& params = "{}")
    {
        return test::gameCall(ports, key, "Boss", m, params);
    }
    json status() { return call("status")["result"]["bossStatus"]; }

    std::atomic<std::int64_t> now{at("12:00")};
    DevServer server;
    Ports ports;
    std::string key;
};

TEST_F(BossStatus, TheMiddayBossIsOpenFromQuarterPastToHalfPastTwelve)
{
    const struct {
        const char* clock;
        int status;
    } cases[] = {
        {"00:00", 0}, {"12:14:59", 0}, {"12:15", 2}, {"12:30", 2}, {"12:30:01", 1}, {"21:05", 1}, {"23:59:59", 1},
    };
    for (const auto& c : cases) {
        now = at(c.clock);
        const json s = status();
        ASSERT_EQ(s.size(), 1u) << s.dump();
        EXPECT_EQ(s[0]["type"], 1) << c.clock;
        EXPECT_EQ(s[0]["status"], c.status) << c.clock;
    }
    EXPECT_EQ(call("status", "{type:1}")["errorCode"], 1001);
}

TEST_F(BossStatus, ABossThatEndedIsClosedForTheRestOfItsWindow)
{
    now = at("12:20");
    ASSERT_EQ(status()[0]["status"], 2);
    ASSERT_EQ(call("attack", "{r:'a'}")["errorCode"], 0);
    ASSERT_EQ(call("end")["errorCode"], 0);
    EXPECT_EQ(status()[0]["status"], 1);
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
    EXPECT_GE(seconds, 12 * 3600 + 20 * 60);
    EXPECT_LT(seconds, 12 * 3600 + 21 * 60) << "it runs on from 12:20";
}

} // namespace
} // namespace devserver
