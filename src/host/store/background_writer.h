#pragma once
// A store file written on a thread of its own, so that its durable write (writeFileAtomically:
// temporary file, fsync, rename, fsync of the folder) does not hold up the frame that changed it.
// Only the newest content is kept: content that newer content replaces before its turn is never
// written. The thread starts with the first write; flush() and the destructor wait until the
// newest content given is on disk (or its write failed).

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "host/store/atomic_file.h"

namespace host::store {

class BackgroundFileWriter {
public:
    explicit BackgroundFileWriter(std::filesystem::path file, AtomicWriteOptions options = {});
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // Hands `bytes` over as the file's next content.
    void write(std::string bytes);
    // Waits until the content given so far is written; the reason when its write failed.
    std::optional<std::string> flush();
    // Nothing is waiting or being written.
    bool idle() const;
    // Why the last write done failed; nothing when it succeeded (or none was done).
    std::optional<std::string> lastError() const;

private:
    void run();

    std::filesystem::path file_;
    AtomicWriteOptions options_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::optional<std::string> next_;
    bool writing_ = false;
    bool stopping_ = false;
    std::optional<std::string> error_;
    std::thread thread_;
};

} // namespace host::store
