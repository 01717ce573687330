#include "app/scene_fuc.h"

namespace app {

std::optional<RequestCode> splitRequestCode(long long code)
{
    if (code < 1000 || code % 1000 == 0) {
        return std::nullopt;
    }
    return RequestCode{static_cast<int>(code / 1000), static_cast<int>(code % 1000)};
}

void SceneFuc::remove(int slot, int handler)
{
    if (auto it = slots_.find(slot); it != slots_.end()) {
        it->second.erase(handler);
    }
}

ReplyHandler SceneFuc::get(int slot, int handler) const
{
    auto it = slots_.find(slot);
    if (it == slots_.end()) {
        return {};
    }
    auto h = it->second.find(handler);
    return h == it->second.end() ? ReplyHandler{} : h->second;
}

} // namespace app
