/*
 * Exercises FileNotificationManager, which keeps scheduled notifications in memory and saves them
 * to a JSON file. Changes reach the disk at the next poll, at a flush or at destruction, either
 * directly or through a background writer. Most tests make a second manager on the same file to
 * see what was really saved. Time comes from a FakeWallClock and moves only when a test advances
 * it.
 */
#include "host/native/notifications.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "host/native/wall_clock.h"
#include "temp_dir.h"

namespace host::native {
namespace {

using testing::TempDir;

constexpr std::int64_t kStart = 1700000000000; // epoch ms

class NotificationsTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return dir.path() / "notifications.json"; }

    TempDir dir;
    // Fire times are computed from this clock, so they can be compared exactly.
    FakeWallClock clock{kStart};
};

TEST_F(NotificationsTest, RoundTripThroughTheFile)
{
    {
        FileNotificationManager manager(file(), clock);
        EXPECT_FALSE(manager.loadError());
        manager.notification("世界BOSS将在5分钟后开始，大家抢铜珀啊！", 30, 0, "tavqe0");
        manager.notification("meal time", 86400, 0, "tavqe0");
        manager.notification("later", 3600, 0, "other");
        EXPECT_FALSE(std::filesystem::exists(file())) << "written at the next poll, not per call";
        manager.poll();
        ASSERT_TRUE(std::filesystem::exists(file()));
    }
    const auto json = nlohmann::json::parse(dir.read("notifications.json"));
    ASSERT_EQ(json.at("notifications").size(), 3u);

    FileNotificationManager reloaded(file(), clock);
    EXPECT_FALSE(reloaded.loadError());
    const auto list = reloaded.list();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].text, "世界BOSS将在5分钟后开始，大家抢铜珀啊！");
    EXPECT_EQ(list[0].identifier, "tavqe0");
    EXPECT_EQ(list[0].delaySeconds, 30);
    // The delay is in seconds and the fire time in milliseconds: 1700000000000 + 30 * 1000 =
    // 1700000030000.
    EXPECT_EQ(list[0].fireAtMs, kStart + 30000);
    // Scheduled with delays of 30, 86400 and 3600 seconds, listed as 30, 3600, 86400.
    EXPECT_EQ(list[1].text, "later") << "soonest first";
    EXPECT_EQ(list[2].text, "meal time");
    EXPECT_EQ(list[2].fireAtMs, kStart + 86400000);
}

TEST_F(NotificationsTest, SameIdentifierAddsAndCancelTakesAllOfIt)
{
    FileNotificationManager manager(file(), clock);
    for (int day = 0; day < 3; ++day) {
        // The identifier is a group and not a unique key: the three entries, at 100, 86500 and
        // 172900 seconds, stand side by side until cancel removes them together.
        manager.notification("A", 100 + day * 86400, 0, "tavqe0");
    }
    manager.notification("B", 50, 0, "keep");
    EXPECT_EQ(manager.list().size(), 4u);
    manager.cancel("tavqe0");
    ASSERT_EQ(manager.list().size(), 1u);
    EXPECT_EQ(manager.list()[0].identifier, "keep");
    manager.poll();

    FileNotificationManager reloaded(file(), clock);
    EXPECT_EQ(reloaded.list().size(), 1u);
}

TEST_F(NotificationsTest, DueNotificationsAreDeliveredAndNotReloaded)
{
    {
        FileNotificationManager manager(file(), clock);
        manager.notification("soon", 10, 0, "x");
        manager.notification("tomorrow", 86400, 0, "x");
        manager.poll();
        // Exactly the 10 seconds of "soon", so a notification counts as due when its time is
        // reached and not only once it has passed.
        clock.advance(10000);
        manager.poll();
        ASSERT_EQ(manager.delivered().size(), 1u);
        EXPECT_EQ(manager.delivered()[0].text, "soon");
        EXPECT_EQ(manager.list().size(), 1u);
    }
    clock.advance(86400000); // the application was not running when "tomorrow" fell due
    FileNotificationManager reloaded(file(), clock);
    // "tomorrow" is 10 seconds overdue by now. It was still in the file, and loading drops it
    // instead of listing it.
    EXPECT_TRUE(reloaded.list().empty());
}

TEST_F(NotificationsTest, CorruptFileIsSetAsideAndReported)
{
    // This is valid JSON, but the text is a number, so loading must check the types of the fields
    // as well as the syntax.
    dir.write("notifications.json", "{\"version\":1,\"notifications\":[{\"text\":5}]}");
    FileNotificationManager manager(file(), clock);
    ASSERT_TRUE(manager.loadError());
    EXPECT_TRUE(manager.list().empty());
    // The unreadable file is kept under another name, so the next write does not destroy it.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "notifications.json.corrupt"));

    manager.notification("fresh", 60, 0, "id");
    // flush writes at once, without a poll, and returns an error only on failure.
    ASSERT_FALSE(manager.flush());
    FileNotificationManager reloaded(file(), clock);
    EXPECT_FALSE(reloaded.loadError());
    EXPECT_EQ(reloaded.list().size(), 1u);
}

TEST_F(NotificationsTest, WriteFailureIsKeptForARetry)
{
    // A regular file stands where the parent folder would have to be, so the write fails whatever
    // rights the test runs with.
    dir.write("blocker", "a file where a folder should be");
    FileNotificationManager manager(dir.path() / "blocker" / "notifications.json", clock);
    manager.notification("x", 60, 0, "id");
    EXPECT_TRUE(manager.flush().has_value());
    manager.poll();
    EXPECT_TRUE(manager.lastWriteError().has_value());
    // A failed write takes nothing from the schedule in memory.
    EXPECT_EQ(manager.list().size(), 1u);
}

// The login schedules its notifications anew at every start; the file is written off the frame.
TEST_F(NotificationsTest, BackgroundWritesLeaveTheLastScheduleOnDiskAtTheEnd)
{
    {
        FileNotificationManager manager(file(), clock, FileNotificationManager::Writes::inBackground);
        // The polls may come faster than the writer finishes. It does not matter which of the
        // states in between reach the disk, only that the last one does.
        for (int run = 0; run < 5; ++run) {
            manager.cancel("tavqe0");
            manager.notification("run " + std::to_string(run), 60 + run, 0, "tavqe0");
            manager.poll();
        }
        // No poll follows, so the destructor has to write this one and wait for the writer before
        // the block ends.
        manager.notification("not polled", 90, 0, "other");
    }
    FileNotificationManager reloaded(file(), clock);
    EXPECT_FALSE(reloaded.loadError());
    const auto list = reloaded.list();
    ASSERT_EQ(list.size(), 2u);
    // "run 4" has a delay of 60 + 4 = 64 seconds and therefore comes before the one with 90.
    EXPECT_EQ(list[0].text, "run 4");
    EXPECT_EQ(list[1].text, "not polled");
}

TEST_F(NotificationsTest, BackgroundWriteFailureIsReportedAndStaysPending)
{
    dir.write("blocker", "a file where a folder should be");
    FileNotificationManager manager(dir.path() / "blocker" / "notifications.json", clock,
                                    FileNotificationManager::Writes::inBackground);
    manager.notification("x", 60, 0, "id");
    manager.poll();
    // The write runs on another thread, so its result is certain only after flush has waited for
    // it.
    EXPECT_TRUE(manager.flush().has_value());
    EXPECT_TRUE(manager.lastWriteError().has_value());
    manager.poll(); // tried again
    EXPECT_TRUE(manager.flush().has_value());
    EXPECT_EQ(manager.list().size(), 1u);

    // With the file out of the way, the folder of that name can be created.
    std::filesystem::remove(dir.path() / "blocker");
    // Nothing was scheduled since the failures, so this flush has something to write only if they
    // left the change pending.
    EXPECT_FALSE(manager.flush().has_value()) << "the changes were kept for the retry";
    // A successful write clears the earlier error.
    EXPECT_FALSE(manager.lastWriteError());
    FileNotificationManager reloaded(dir.path() / "blocker" / "notifications.json", clock);
    EXPECT_EQ(reloaded.list().size(), 1u);
}

} // namespace
} // namespace host::native
