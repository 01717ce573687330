// A store file written on a thread of its own: the newest content wins, a flush or the writer's end
// waits for it, and a failed write is reported.

#include "host/store/background_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "store_faults.h"
#include "store_test_util.h"

namespace host::store {
namespace {

using test_util::readBytes;
using test_util::TempDir;

// Holds the first write in its fsync until released; counts the files put in place.
class GatedSyscalls : public FileSyscalls {
public:
    int fsync(int fd) override
    {
        if (!held_.exchange(true)) {
            entered_.set_value();
            release_.get_future().wait();
        }
        return FileSyscalls::fsync(fd);
    }
    int rename(const char* from, const char* to) override
    {
        ++renames;
        return FileSyscalls::rename(from, to);
    }

    void waitUntilHeld() { entered_.get_future().wait(); }
    void release() { release_.set_value(); }

    std::atomic<int> renames{0};

private:
    std::atomic<bool> held_{false};
    std::promise<void> entered_;
    std::promise<void> release_;
};

TEST(BackgroundFileWriter, NewestContentWinsAndWhatItReplacedIsNeverWritten)
{
    TempDir dir;
    const auto file = dir.path() / "n.json";
    GatedSyscalls calls;
    {
        BackgroundFileWriter writer(file, AtomicWriteOptions{.calls = &calls});
        EXPECT_TRUE(writer.idle());
        writer.write("first");
        calls.waitUntilHeld();
        EXPECT_FALSE(writer.idle());
        writer.write("second");
        writer.write("third");
        calls.release();
        EXPECT_FALSE(writer.flush());
        EXPECT_EQ(readBytes(file), "third");
        EXPECT_EQ(calls.renames, 2) << "\"second\" was replaced before its turn";
        writer.write("last");
    } // the end waits for it
    EXPECT_EQ(readBytes(file), "last");
    EXPECT_EQ(calls.renames, 3);
}

TEST(BackgroundFileWriter, FailedWriteIsReportedAndTheNextOneClearsIt)
{
    TempDir dir;
    const auto file = dir.path() / "n.json";
    test_util::FailingSyscalls calls(test_util::Syscall::rename, 1);
    BackgroundFileWriter writer(file, AtomicWriteOptions{.calls = &calls});
    writer.write("lost");
    const auto error = writer.flush();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(writer.lastError(), error);
    EXPECT_FALSE(std::filesystem::exists(file));
    writer.write("kept");
    EXPECT_FALSE(writer.flush());
    EXPECT_FALSE(writer.lastError());
    EXPECT_EQ(readBytes(file), "kept");
}

} // namespace
} // namespace host::store
