#include "host/native/analytics.h"

#include <sstream>

#include <gtest/gtest.h>

#include "host/native/wall_clock.h"
#include "host/store/settings_store.h"
#include "temp_dir.h"

namespace host::native {
namespace {

using testing::TempDir;

std::vector<nlohmann::json> readLines(const std::string& text)
{
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

TEST(Analytics, EveryReportIsOneJsonLine)
{
    TempDir dir;
    FakeWallClock clock(1700000000123);
    {
        JsonLinesAnalytics analytics(dir.path() / "logs" / "analytics.jsonl", clock, "device-1");
        analytics.setAccount("u42");
        analytics.setAccountType(1);
        analytics.onPurchase("cardDraw_3", 10, 280);
        clock.advance(5);
        analytics.onMissionBegin("mission 1");
        analytics.onMissionFailed("mission 1", "进入失败");
        analytics.onEvent("open\nshop", nlohmann::json::object());
        analytics.onChargeSuccess("order-7");
        EXPECT_EQ(analytics.events().size(), 7u);
        EXPECT_FALSE(analytics.lastError());
    }
    JsonLinesAnalytics again(dir.path() / "logs" / "analytics.jsonl", clock, "device-1");
    again.onMissionCompleted("mission 2"); // appends to what the earlier run wrote

    const auto lines = readLines(dir.read("logs/analytics.jsonl"));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"time", 1700000000123}, {"event", "account"}, {"id", "u42"}}));
    EXPECT_EQ(
        lines[2],
        (nlohmann::json{
            {"time", 1700000000123}, {"event", "purchase"}, {"item", "cardDraw_3"}, {"count", 10}, {"price", 280.0}}));
    EXPECT_EQ(lines[3].at("time"), 1700000000128);
    EXPECT_EQ(lines[4].at("reason"), "进入失败");
    EXPECT_EQ(lines[5].at("name"), "open\nshop") << "a newline in a value stays inside its line";
    EXPECT_EQ(lines[6].at("orderId"), "order-7");
    EXPECT_EQ(lines[7].at("event"), "missionCompleted");
}

TEST(Analytics, InvalidUtf8IsReplacedNotThrown)
{
    TempDir dir;
    FakeWallClock clock;
    JsonLinesAnalytics analytics(dir.path() / "a.jsonl", clock, "d");
    analytics.onMissionBegin("bad\xFF");
    const auto lines = readLines(dir.read("a.jsonl"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("mission"), "bad\xEF\xBF\xBD");
}

TEST(Analytics, UnwritableFileDoesNotStopTheGame)
{
    TempDir dir;
    dir.write("blocker", "x");
    FakeWallClock clock;
    JsonLinesAnalytics analytics(dir.path() / "blocker" / "a.jsonl", clock, "d");
    analytics.onEvent("e", {});
    EXPECT_TRUE(analytics.lastError().has_value());
    EXPECT_EQ(analytics.events().size(), 1u);
}

TEST(Analytics, DeviceIdIsMadeOnceAndKept)
{
    host::store::SettingsStore settings;
    const std::string id = deviceIdFromSettings(settings);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(deviceIdFromSettings(settings), id);
    EXPECT_EQ(settings.getString("deviceId"), id);
}

} // namespace
} // namespace host::native
