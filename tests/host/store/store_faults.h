#pragma once
// Faults for the store tests: system calls that fail or end the process at a chosen call, and a
// writer child killed part-way.

#include <csignal>
#include <functional>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/store/atomic_file.h"

namespace host::store::test_util {

enum class Syscall { write, fsync, rename, link, openForReading };

// Passes every call through to the system, but the `nth` call of one kind (counted from 1) fails
// with `error`; writes are cut into pieces of at most `piece` bytes so that a failed write leaves
// a part of the file written.
class FailingSyscalls : public FileSyscalls {
public:
    FailingSyscalls(Syscall kind, int nth, int error = EIO) : kind_(kind), nth_(nth), error_(error) {}

    int openForReading(const char* path) override
    {
        return fails(Syscall::openForReading) ? -1 : FileSyscalls::openForReading(path);
    }
    long write(int fd, const void* data, std::size_t size) override
    {
        return fails(Syscall::write) ? -1 : FileSyscalls::write(fd, data, size < kPiece ? size : kPiece);
    }
    int fsync(int fd) override { return fails(Syscall::fsync) ? -1 : FileSyscalls::fsync(fd); }
    int rename(const char* from, const char* to) override
    {
        return fails(Syscall::rename) ? -1 : FileSyscalls::rename(from, to);
    }
    int link(const char* from, const char* to) override
    {
        return fails(Syscall::link) ? -1 : FileSyscalls::link(from, to);
    }

    // From now on every call goes through.
    void disarm() { nth_ = 0; }
    bool fired() const { return fired_; }

private:
    static constexpr std::size_t kPiece = 7;

    bool fails(Syscall kind)
    {
        if (kind != kind_ || nth_ == 0 || ++seen_ != nth_) {
            return false;
        }
        fired_ = true;
        errno = error_;
        return true;
    }

    Syscall kind_;
    int nth_;
    int error_;
    int seen_ = 0;
    bool fired_ = false;
};

// Ends the process with SIGKILL just before, or just after, its `nth` system call of any kind of
// those above (counted from 1): a crash at one exact point of a write.
class DyingSyscalls : public FileSyscalls {
public:
    DyingSyscalls(int nth, bool afterTheCall) : nth_(nth), after_(afterTheCall) {}

    long write(int fd, const void* data, std::size_t size) override
    {
        return around([&] { return FileSyscalls::write(fd, data, size < 5 ? size : 5); });
    }
    int fsync(int fd) override
    {
        return static_cast<int>(around([&] { return static_cast<long>(FileSyscalls::fsync(fd)); }));
    }
    int rename(const char* from, const char* to) override
    {
        return static_cast<int>(around([&] { return static_cast<long>(FileSyscalls::rename(from, to)); }));
    }
    int link(const char* from, const char* to) override
    {
        return static_cast<int>(around([&] { return static_cast<long>(FileSyscalls::link(from, to)); }));
    }

private:
    long around(const std::function<long()>& call)
    {
        const bool last = ++seen_ == nth_;
        if (last && !after_) {
            ::raise(SIGKILL);
        }
        const long result = call();
        if (last) {
            ::raise(SIGKILL);
        }
        return result;
    }

    int nth_;
    bool after_;
    int seen_ = 0;
};

// In a writer child: `write(store, gen)` and a flush for one generation after another, from
// `first`, until the process is killed; a failed flush ends it with status 2.
template <typename Store, typename Write>
[[noreturn]] void writeUntilKilled(Store& store, long long first, const Write& write)
{
    for (long long gen = first;; ++gen) {
        write(store, gen);
        if (store.flush()) {
            ::_exit(2);
        }
    }
}

// Runs `body` in a child process and waits for it. With `killAfterMicros` the child is killed
// with SIGKILL after that long (if it still runs). True when the child was killed (by us or by
// itself), false when it ended on its own.
inline bool runChild(const std::function<void()>& body, long killAfterMicros = -1)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    if (pid < 0) {
        return false;
    }
    if (killAfterMicros >= 0) {
        ::usleep(static_cast<useconds_t>(killAfterMicros));
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace host::store::test_util
