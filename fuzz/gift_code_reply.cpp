// libFuzzer target: the `result` of a gift-code reply, as the reply path reads it (nesting limited)
// and decodes it into the reply record, then the rewards as reward entries. Nothing may crash;
// what does not read is refused with its reason.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/util/json_parse.h"
#include "ui/cdkey_window.h"
#include "ui/reward_look.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    auto reply = ui::GiftCodeReply::fromJsonValue(result, "result");
    if (!reply.ok() || !reply.value().fields.playerPackBonusInfo) {
        return 0;
    }
    const auto& bonus = *reply.value().fields.playerPackBonusInfo;
    for (const auto& pack : bonus.packs) {
        (void)ui::rewardEntryOf(data::toJson(pack));
    }
    (void)bonus.itemId;
    return 0;
}
