// libFuzzer target: the `result` of the campaign screens' replies (stamina purchase, friend list,
// activity entry and challenge purchase), as the reply path reads it (nesting limited) and decodes
// it into each reply record. Nothing may crash; what does not read is refused with its reason.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/util/json_parse.h"
#include "screens/campaign/activity_board.h"
#include "screens/campaign/mission_results.h"
#include "screens/campaign/stamina_purchase_popup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    (void)campaign::BuyPowerReply::fromJsonValue(result, "result");
    (void)campaign::FriendListReply::fromJsonValue(result, "result");
    (void)campaign::BuyChapNumReply::fromJsonValue(result, "result");
    auto entry = data::fromJson<campaign::EnterActivityReply>(result);
    if (entry.ok()) {
        campaign::FightHandover fight;
        fight.missionFriendCardInfo = entry.value().missionFriendCardInfo;
        (void)campaign::firstResultScreen(fight);
    }
    return 0;
}
