/*
 * Checks the choice and creation of the data folder. The choice is tested through
 * defaultDataDirFrom with explicit inputs, so the process environment need not change;
 * ensureDataDir runs on real temporary folders and returns an empty optional on success or a
 * message on failure.
 */
#include "host/store/data_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "store_test_util.h"

namespace host::store {
namespace {

using test_util::modeOf;
using test_util::TempDir;
using test_util::writeBytes;
using ::testing::HasSubstr;

TEST(DataDirTest, DefaultFollowsXdgThenHomeThenTemp)
{
    const std::string tempFallback = "/tmp/ballcards-" + std::to_string(::geteuid());
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // Empty and relative XDG values count as unset: "relative/data" with home /home/u gives
    // /home/u/.local/share/ballcards. An absolute XDG value is enough without a home.
    const Case cases[] = {
        {"/xdg/data", "/home/u", "/xdg/data/ballcards"},
        {nullptr, "/home/u", "/home/u/.local/share/ballcards"},
        {"", "/home/u", "/home/u/.local/share/ballcards"},
        {"relative/data", "/home/u", "/home/u/.local/share/ballcards"},
        {"/xdg", nullptr, "/xdg/ballcards"},
        {nullptr, nullptr, tempFallback},
        {"", "", tempFallback},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(defaultDataDirFrom(c.xdg, c.home, "/tmp"), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
    // A prefix match, because the real environment may lead to plain ballcards or to the temporary
    // form with the user id appended.
    EXPECT_EQ(defaultDataDir().filename().string().rfind("ballcards", 0), 0u);
}

TEST(DataDirTest, EnsureCreatesOwnerOnlyFolders)
{
    TempDir dir;
    const auto target = dir.path() / "share" / "ballcards";
    ASSERT_EQ(ensureDataDir(target), std::nullopt);
    EXPECT_EQ(modeOf(target), 0700u);
    // Parents created on the way get the same owner-only mode as the target.
    EXPECT_EQ(modeOf(dir / "share"), 0700u);
    EXPECT_EQ(ensureDataDir(target), std::nullopt) << "an existing folder is fine";
}

TEST(DataDirTest, EnsureRefusesWhatIsNotAFolder)
{
    TempDir dir;
    writeBytes(dir / "file", "x");
    const auto error = ensureDataDir(dir / "file");
    ASSERT_TRUE(error.has_value());
    EXPECT_THAT(*error, HasSubstr("not a folder"));
    EXPECT_TRUE(ensureDataDir("").has_value());
}

} // namespace
} // namespace host::store
