/*
 * Decodes picture files on worker threads and hands each surface over once. request() queues a
 * job, a worker decodes it and lists it in held_, and take() removes it, or decodes the file
 * itself if no worker has started on it. One mutex guards the jobs, queues and counters and is let
 * go while a worker decodes. wake_ tells workers of a new job or of stopping; decoded_ tells
 * waiting callers that a decode ended.
 */
#include "host/backend/sdl/picture_decoder.h"

#include <SDL_image.h>

#include <algorithm>

namespace host {

DecodedPicture decodePicture(const std::filesystem::path& file)
{
    DecodedPicture out;
    SdlSurfaceHandle raw(IMG_Load(file.c_str()));
    if (!raw) {
        // The error text is read before another SDL call on this thread can replace it.
        out.error = std::string("cannot be loaded (") + IMG_GetError() + ")";
        return out;
    }
    out.surface.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!out.surface) {
        out.error = std::string("cannot be converted (") + SDL_GetError() + ")";
    }
    return out;
}

PictureDecoder::PictureDecoder(std::size_t maxBytes, unsigned threads)
    : maxBytes_(maxBytes), threadCount_(std::max(1u, threads))
{}

PictureDecoder::~PictureDecoder()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.clear();
    }
    // The lock must be free by now: a worker in the middle of a decode needs it to store its
    // result and see stopping_. The joins come before the members the workers use are destroyed.
    wake_.notify_all();
    for (SDL_Thread* t : threads_) {
        SDL_WaitThread(t, nullptr);
    }
}

void PictureDecoder::request(const std::string& key, const std::filesystem::path& path)
{
    {
        const std::lock_guard lock(mutex_);
        if (stopping_ || jobs_.contains(key) || jobs_.size() >= kMaxFiles) {
            return;
        }
        if (threads_.empty()) {
            const auto run = [](void* decoder) {
                static_cast<PictureDecoder*>(decoder)->work();
                return 0;
            };
            // Reserved before a thread starts, so that push_back cannot throw and leave a running
            // thread unrecorded and never joined.
            threads_.reserve(threadCount_);
            for (unsigned i = 0; i < threadCount_; ++i) {
                if (SDL_Thread* t = SDL_CreateThread(run, "picture decoder", this)) {
                    threads_.push_back(t);
                }
            }
            // With threads_ still empty, the next request tries to start workers again.
            if (threads_.empty()) {
                return; // no worker: a file not taken up is decoded by its taker
            }
        }
        jobs_[key].path = path;
        waiting_.push_back(key);
    }
    wake_.notify_one();
}

std::optional<DecodedPicture> PictureDecoder::take(const std::string& key)
{
    std::unique_lock lock(mutex_);
    auto it = jobs_.find(key);
    if (it == jobs_.end()) {
        return std::nullopt;
    }
    if (it->second.state == State::waiting) {
        // Sooner here than after the files ahead of it.
        const std::filesystem::path path = it->second.path;
        // Taken out of both containers before unlocking, so no worker can start the same file. The
        // path was copied because the erase destroys the job.
        std::erase(waiting_, key);
        jobs_.erase(it);
        lock.unlock();
        return decodePicture(path);
    }
    decoded_.wait(lock, [&] {
        // Looked up anew at each wake-up, since keepWithinBound can drop the finished job before
        // this thread gets the lock back.
        it = jobs_.find(key);
        return it == jobs_.end() || it->second.state == State::done;
    });
    if (it == jobs_.end()) {
        return std::nullopt;
    }
    std::optional<DecodedPicture> out(std::move(it->second.result));
    heldBytes_ -= it->second.bytes;
    // held_ must lose the key along with the job: keepWithinBound uses the job of each key it pops
    // without checking that it exists.
    std::erase(held_, key);
    jobs_.erase(it);
    return out;
}

void PictureDecoder::waitForDecodes()
{
    std::unique_lock lock(mutex_);
    decoded_.wait(lock, [this] { return waiting_.empty() && decoding_ == 0; });
}

std::size_t PictureDecoder::heldBytes() const
{
    const std::lock_guard lock(mutex_);
    return heldBytes_;
}

std::size_t PictureDecoder::files() const
{
    const std::lock_guard lock(mutex_);
    return jobs_.size();
}

std::size_t PictureDecoder::threads() const
{
    const std::lock_guard lock(mutex_);
    return threads_.size();
}

void PictureDecoder::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) {
            return;
        }
        const std::string key = waiting_.front();
        waiting_.pop_front();
        Job& job = jobs_.at(key); // a job being decoded stays: its taker waits for it
        job.state = State::decoding;
        ++decoding_;
        const std::filesystem::path path = job.path;
        lock.unlock();
        DecodedPicture result = decodePicture(path);
        lock.lock();
        Job& done = jobs_.at(key);
        done.state = State::done;
        --decoding_;
        // A failed decode keeps 0 bytes and is still held, so that its taker can get the error.
        if (result.surface) {
            done.bytes = static_cast<std::size_t>(result.surface->pitch) * static_cast<std::size_t>(result.surface->h);
        }
        done.result = std::move(result);
        heldBytes_ += done.bytes;
        held_.push_back(key);
        keepWithinBound();
        decoded_.notify_all();
    }
}

void PictureDecoder::keepWithinBound()
{
    // With a bound of 64 and 40 then 30 held, the 40 goes and 30 stays. A surface larger than the
    // bound on its own is dropped as well.
    while (heldBytes_ > maxBytes_ && !held_.empty()) {
        const auto it = jobs_.find(held_.front());
        held_.pop_front();
        heldBytes_ -= it->second.bytes;
        jobs_.erase(it);
    }
}

} // namespace host
