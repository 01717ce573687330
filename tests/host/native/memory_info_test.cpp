/*
 * Checks the parsing of /proc/meminfo text, the memory figure derived from it and the platform
 * setting. Most cases use fixed text or a file in a temporary folder; one reads the running
 * machine and therefore compares only relations, not numbers.
 */
#include "host/native/memory_info.h"

#include <gtest/gtest.h>

#include "host/store/settings_store.h"
#include "temp_dir.h"

namespace host::native {
namespace {

TEST(MemoryInfo, ParsesMeminfo)
{
    const auto info = parseMeminfo("MemTotal:        8061452 kB\n"
                                   "MemFree:          512000 kB\n"
                                   "MemAvailable:    4030726 kB\n"
                                   "Buffers:           1000 kB\n");
    ASSERT_TRUE(info) << info.error();
    // The kB of meminfo are units of 1024 bytes, so 8061452 kB become 8254926848 bytes.
    EXPECT_EQ(info->totalBytes, 8061452ull * 1024);
    EXPECT_EQ(info->availableBytes, 4030726ull * 1024);
}

TEST(MemoryInfo, FailsGracefully)
{
    struct Case {
        const char* name;
        std::string text;
    };
    // Both lines are required, and a name must match up to its colon, so "MemTotalX" does not
    // count as a total. The number in the last case is above 2^64 - 1 and must be refused, not
    // wrapped.
    const Case cases[] = {
        {"empty", ""},
        {"no available line", "MemTotal: 100 kB\n"},
        {"no total line", "MemAvailable: 100 kB\n"},
        {"not a number", "MemTotal: lots kB\nMemAvailable: 1 kB\n"},
        {"name only as a prefix", "MemTotalX: 5 kB\nMemAvailable: 1 kB\n"},
        {"too large", "MemTotal: 99999999999999999999 kB\nMemAvailable: 1 kB\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = parseMeminfo(c.text);
        ASSERT_FALSE(info);
        EXPECT_FALSE(info.error().empty());
    }

    testing::TempDir dir;
    EXPECT_FALSE(queryMemory(dir.path() / "nothing"));
    // The figure has no error channel: an unreadable file gives 0.
    EXPECT_EQ(maxMemoryFigure(dir.path() / "nothing"), 0);
    dir.write("meminfo", "MemTotal: 2097152 kB\nMemAvailable: 1048576 kB\n");
    // The figure is the total in MiB: 2097152 kB / 1024 = 2048.
    EXPECT_EQ(maxMemoryFigure(dir.path() / "meminfo"), 2048);
}

TEST(MemoryInfo, ThisMachine)
{
    const auto info = queryMemory();
    ASSERT_TRUE(info) << info.error();
    EXPECT_GT(info->totalBytes, 0u);
    EXPECT_LE(info->availableBytes, info->totalBytes);
}

TEST(MemoryInfo, PlatformSettingIsAnInteger)
{
    host::store::SettingsStore settings;
    writePlatformSetting(settings);
    // The game reads it with getInteger and keeps its low-memory rule for kPlatformHandheld.
    EXPECT_EQ(settings.getInteger(kPlatformKey, -1), kPlatformLinux);
    EXPECT_NE(kPlatformLinux, kPlatformHandheld);
}

} // namespace
} // namespace host::native
