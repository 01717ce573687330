#pragma once
// The asynchronous image loader: a request names a picture; the answer comes on a later frame,
// when the frame loop polls the loader (never during the request itself), in request order. The
// answer goes to the one registered callback, with the texture, or with null when the load failed
// (an empty path, or a file that is there but is not a readable picture). A missing file is
// answered with the cache's placeholder, as addImage gives it. Without a callback at answer time
// the picture still enters the cache and the answer is dropped.

#include <deque>
#include <functional>
#include <string>

#include "host/util/clock.h"
#include "host/engine/texture.h"

namespace host {

class AsyncImageLoader final : public Pollable {
public:
    using Callback = std::function<void(const std::string& path, const TexturePtr& texture)>;

    explicit AsyncImageLoader(TextureCache& cache) : cache_(cache) {}
    AsyncImageLoader(const AsyncImageLoader&) = delete;
    AsyncImageLoader& operator=(const AsyncImageLoader&) = delete;

    // One callback at a time; a later one replaces the earlier.
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void removeCallback() { callback_ = nullptr; }
    bool hasCallback() const { return static_cast<bool>(callback_); }

    void addImageAsync(const std::string& path);
    std::size_t pendingCount() const { return pending_.size(); }

    // Answers the requests made before this call; requests made by a callback wait for the next.
    void poll() override;

private:
    TextureCache& cache_;
    Callback callback_;
    std::deque<std::string> pending_;
};

} // namespace host
