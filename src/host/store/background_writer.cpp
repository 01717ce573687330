/*
 * Passes file content from the caller to one writer thread through a single slot, next_, guarded
 * by mutex_. write() fills the slot and wakes the thread; run() empties it, writes without holding
 * the lock and signals done_, on which flush() waits. The outcome of the latest write stays in
 * error_.
 */
#include "host/store/background_writer.h"

#include <exception>
#include <system_error>

namespace host::store {

BackgroundFileWriter::BackgroundFileWriter(std::filesystem::path file, AtomicWriteOptions options)
    : file_(std::move(file)), options_(options)
{}

BackgroundFileWriter::~BackgroundFileWriter()
{
    flush();
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void BackgroundFileWriter::write(std::string bytes)
{
    {
        const std::lock_guard lock(mutex_);
        if (!thread_.joinable()) {
            try {
                // The new thread blocks on mutex_ until next_ is filled below, so it cannot miss
                // this first content.
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                // No thread to be had: written here, as without this writer.
                error_ = writeFileAtomically(file_, bytes, options_);
                return;
            }
        }
        next_ = std::move(bytes);
    }
    wake_.notify_one();
}

std::optional<std::string> BackgroundFileWriter::flush()
{
    std::unique_lock lock(mutex_);
    // Both conditions are needed: during a write next_ is already empty, and the work shows only
    // in writing_.
    done_.wait(lock, [this] { return !next_ && !writing_; });
    return error_;
}

bool BackgroundFileWriter::idle() const
{
    const std::lock_guard lock(mutex_);
    return !next_ && !writing_;
}

std::optional<std::string> BackgroundFileWriter::lastError() const
{
    const std::lock_guard lock(mutex_);
    return error_;
}

void BackgroundFileWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || next_; });
        if (!next_) {
            return; // stopping, and everything given is written
        }
        const std::string bytes = std::move(*next_);
        next_.reset();
        writing_ = true;
        // With the lock released, write() can hand over newer content while the disk is busy.
        lock.unlock();
        std::optional<std::string> error;
        try {
            error = writeFileAtomically(file_, bytes, options_);
        } catch (const std::exception& e) {
            error = std::string("cannot be written: ") + e.what(); // kept as a failed write, not an end
        }
        lock.lock();
        writing_ = false;
        error_ = std::move(error);
        done_.notify_all();
    }
}

} // namespace host::store
