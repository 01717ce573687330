/*
 * Records what is asked of the sharing SDK and queues an answer per menu, so a result callback
 * runs from poll() and not from within showShareMenu().
 */
#include "host/native/social_share.h"

#include <spdlog/spdlog.h>

namespace host::native {

void LocalSocialShare::open(std::string_view appKey, bool /*flag*/)
{
    appKey_ = std::string(appKey);
    opened_ = true;
    spdlog::info("sharing service opened");
}

void LocalSocialShare::setPlatformConfig(ShareTarget target, std::map<std::string, std::string> settings)
{
    configs_.emplace_back(target, std::move(settings));
}

void LocalSocialShare::showShareMenu(const nlohmann::json& content, double x, double y, ShareArrow arrow,
                                     ResultCallback onResult)
{
    menus_.push_back({content, x, y, arrow});
    // The result is fixed here; a later setShareSucceeds() leaves it alone.
    pending_.push_back([succeeds = succeeds_, onResult = std::move(onResult)] {
        if (onResult) {
            onResult({succeeds, {{"target", "local"}}});
        }
    });
}

void LocalSocialShare::poll()
{
    std::vector<std::function<void()>> ready;
    // Swapped out first, since a callback may open another menu and append to pending_.
    ready.swap(pending_);
    for (auto& answer : ready) {
        answer();
    }
}

} // namespace host::native
