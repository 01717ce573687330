/*
 * Keeps reply decoders in a two-level map, by slot and then by handler number, beside a map of
 * record forms keyed by the joined code. splitRequestCode turns a raw number into that pair. Both
 * get and codes treat an empty decoder as if nothing were registered.
 */
#include "app/scene_fuc.h"

namespace app {

std::optional<RequestCode> splitRequestCode(long long code)
{
    // The last three digits are the handler and the rest the slot: 12051 gives slot 12, handler
    // 51. Handler 0 is refused, so 12000 gives nothing.
    if (code < 1000 || code % 1000 == 0) {
        return std::nullopt;
    }
    return RequestCode{static_cast<int>(code / 1000), static_cast<int>(code % 1000)};
}

void SceneFuc::onTutorialFailure(int slot, std::function<void(const ErrorReply&)> handler)
{
    set({slot, kTutorialFailureHandler},
        [handler = std::move(handler)](const IncomingReply& in) -> data::Result<Delivery> {
            if (in.kind != IncomingReply::Kind::Failure) {
                return Delivery{};
            }
            // Copied, since the delivery runs later and the reply only points at its body.
            ErrorReply error{in.errorCode, in.body != nullptr ? *in.body : nlohmann::json()};
            return Delivery{[handler, error] { handler(error); }};
        });
}

void SceneFuc::remove(RequestCode code)
{
    // The slot's table stays even when its last handler goes, so hasSlot remains true.
    if (auto it = slots_.find(code.slot); it != slots_.end()) {
        it->second.erase(code.handler);
    }
    forms_.erase(code.code());
}

std::vector<RequestCode> SceneFuc::codes() const
{
    std::vector<RequestCode> out;
    for (const auto& [slot, handlers] : slots_) {
        for (const auto& [handler, decoder] : handlers) {
            if (decoder) {
                out.push_back({slot, handler});
            }
        }
    }
    return out;
}

ReplyForm SceneFuc::formOf(RequestCode code) const
{
    auto it = forms_.find(code.code());
    return it == forms_.end() ? nullptr : it->second;
}

const ReplyDecoder* SceneFuc::get(RequestCode code) const
{
    auto it = slots_.find(code.slot);
    if (it == slots_.end()) {
        return nullptr;
    }
    auto h = it->second.find(code.handler);
    return h == it->second.end() || !h->second ? nullptr : &h->second;
}

} // namespace app
