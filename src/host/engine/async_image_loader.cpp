/*
 * Queues picture paths and, on each poll, loads them through the cache and hands the results to
 * the callback.
 */
#include "host/engine/async_image_loader.h"

namespace host {

void AsyncImageLoader::addImageAsync(const std::string& path)
{
    pending_.push_back(path);
}

void AsyncImageLoader::poll()
{
    // Counting up front keeps a callback that requests again from prolonging this loop.
    std::size_t due = pending_.size();
    while (due-- > 0 && !pending_.empty()) {
        const std::string path = std::move(pending_.front());
        pending_.pop_front();
        TexturePtr texture = cache_.addImage(path);
        if (texture && !texture->loadError().empty()) {
            texture = nullptr;
        }
        if (callback_) {
            auto cb = callback_; // the callback may replace or remove itself
            cb(path, texture);
        }
    }
}

} // namespace host
