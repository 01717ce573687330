#pragma once
// Pictures decoded ahead of their first drawing. A file asked for is decoded into a 32-bit ARGB
// surface by one of a few worker threads (started on the first request), so a layout that names
// its pictures as it is built does not pay for their decoding one after another in the frame that
// first draws them. The drawing takes a file's surface, waiting while it is being decoded. Decoded
// surfaces not yet taken are bounded in bytes: past the bound the oldest are let go, and a file
// let go (or never asked for) is decoded by its taker as before. Textures are made by the taker,
// on the thread that owns the renderer; the workers only decode.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/backend/sdl/sdl_handles.h"

namespace host {

struct DecodedPicture {
    SdlSurfaceHandle surface; // null when the file cannot be decoded
    std::string error;        // why, then
};

// Reads a picture file into a 32-bit ARGB surface. Any thread may call it (each call has its own
// surfaces).
DecodedPicture decodePicture(const std::filesystem::path& file);

class PictureDecoder {
public:
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{64} << 20;
    static constexpr unsigned kDefaultThreads = 3;
    // Requests beyond this many held or waiting files are not taken up.
    static constexpr std::size_t kMaxFiles = 1024;

    explicit PictureDecoder(std::size_t maxBytes = kDefaultMaxBytes, unsigned threads = kDefaultThreads);
    // Waits for the decodes under way; those not started are dropped.
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Starts decoding `path` under `key` unless that key is waiting, being decoded or held.
    void request(const std::string& key, const std::filesystem::path& path);
    // The picture decoded under `key`, waiting while it is being decoded (one still waiting for a
    // worker is decoded here); nothing when it was not asked for or was let go for the bound.
    std::optional<DecodedPicture> take(const std::string& key);

    // Waits until no file waits for a worker or is being decoded.
    void waitForDecodes();

    // Bytes of the decoded surfaces held, not yet taken.
    std::size_t heldBytes() const;
    // Files asked for and not yet taken (waiting, being decoded or held).
    std::size_t files() const;
    std::size_t threads() const;

private:
    enum class State { waiting, decoding, done };
    struct Job {
        std::filesystem::path path;
        State state = State::waiting;
        DecodedPicture result;
        std::size_t bytes = 0;
    };

    void work();
    void keepWithinBound();

    const std::size_t maxBytes_;
    const unsigned threadCount_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;    // a file waits for a worker, or stopping
    std::condition_variable decoded_; // a decode ended
    std::map<std::string, Job> jobs_;
    std::deque<std::string> waiting_; // keys in request order
    std::deque<std::string> held_;    // decoded keys, oldest first
    std::size_t heldBytes_ = 0;
    std::size_t decoding_ = 0;
    bool stopping_ = false;
    // SDL's own threads: they free what SDL keeps per thread (its error text) when they end.
    std::vector<SDL_Thread*> threads_;
};

} // namespace host
