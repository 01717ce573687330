// libFuzzer target: the `result` of a friend or invitation reply, as the reply path reads it
// (nesting limited), through the records the friend screens and the invitation page decode, and
// the page's readers of the decoded lists: the tiers, the code checks and the rebate sums, and the
// new friends taken from an accept. Nothing may crash whatever the fields hold.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/json_record.h"
#include "host/util/json_parse.h"
#include "screens/social/friends_data.h"
#include "screens/social/friends_hub.h"
#include "screens/social/invitation_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    if (auto friends = data::fromJson<social::FriendListReply>(result)) {
        auto list = friends->playerHoldFriendInfo;
        social::resetHoldFriendInfoSort(list);
        std::vector<long long> fresh;
        social::recordAccepted(fresh, social::requestIds(list), list);
        for (const auto& f : list) {
            (void)social::distanceDate(1798561800, f.lastLoginTime);
        }
    }
    (void)data::fromJson<social::RequestListReply>(result);
    if (auto both = data::fromJson<social::FriendListsReply>(result)) {
        (void)social::friendListFull(both->playerHoldFriendInfo, 20);
    }
    if (auto lists = data::fromJson<social::InvitationLists>(result)) {
        const std::vector<std::optional<social::InviteTier>> tiers{
            social::InviteTier{1, 111}, social::InviteTier{3, 101}, std::nullopt, social::InviteTier{10, 103}};
        for (int k = 1; k <= 4; ++k) {
            (void)social::tierState(*lists, tiers[static_cast<std::size_t>(k - 1)], k);
        }
        (void)social::inviteCodeRefusal("FRIEND88", "DEV001", *lists);
        (void)social::rebateText(social::waitingRebate(*lists) + social::totalRebate(*lists));
        (void)social::rebateClaimable(*lists);
    }
    (void)social::InviteClaimReply::fromJsonValue(result, "result");
    (void)social::InviteCodeReply::fromJsonValue(result, "result");
    return 0;
}
