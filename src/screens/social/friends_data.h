#pragma once
// What the friend screens share: the friend and request records, the lists the hub keeps for the
// run (`win01bData`'s friend fields), the last-login gap, the sort, and the checks that decide
// before a friend request or an accept goes out.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/translate.h"
#include "screens/social/social_entries.h"

namespace app {
class App;
}

namespace social {

// `distanceDate`: the gap between a last login (milliseconds) and the server time (seconds) in
// its largest whole unit; the other units stay 0, and all four for a login later than now.
struct LoginGap {
    long long days = 0;
    long long hours = 0;
    long long minutes = 0;
    long long seconds = 0;
    bool operator==(const LoginGap&) const = default;
};
LoginGap distanceDate(long long nowSeconds, long long lastLoginTimeMs);
// The cell's text: the first positive unit with its text ("3天前"); nothing when none is positive.
std::optional<std::string> loginGapText(const data::TranslateTable& texts, const LoginGap& gap);

// `resetHoldFriendInfoSort`: latest login first.
void resetHoldFriendInfoSort(std::vector<FriendRecord>& friends);

// Why a friend request by nickname is not sent, as the tip's entry of "gui20"; nothing: send it.
std::optional<int> addByNameRefusal(const std::string& name, const std::string& ownNickName,
                                    const std::vector<FriendRecord>& friends, long long friendMax);
// True when the friends fill the cap: no accept goes out.
bool friendListFull(const std::vector<FriendRecord>& friends, long long friendMax);
// The ids of the pending requests, in list order.
std::vector<long long> requestIds(const std::vector<FriendRecord>& requests);
// After a successful accept: the ids now among the friends join `newFriendList` (once each).
void recordAccepted(std::vector<long long>& newFriendList, const std::vector<long long>& accepted,
                    const std::vector<FriendRecord>& friends);
// Removes the first occurrence of an id.
void forgetNewFriend(std::vector<long long>& newFriendList, long long id);

// The player's cap and nickname from the player store (0 and "" before a player record).
long long friendMaxOf(app::App& app);
std::string ownNickNameOf(app::App& app);

inline constexpr std::string_view kTexts = "gui20";
// The tip entries of "gui20".
inline constexpr int kEnterNameTip = 1;
inline constexpr int kSelfTip = 2;
inline constexpr int kAlreadyFriendTip = 3;
inline constexpr int kNamePlaceholder = 4;
inline constexpr int kRequestSentTip = 5;
inline constexpr int kAcceptAllConfirm = 6;
inline constexpr int kCooldownUnit = 7;
inline constexpr int kRefuseAllConfirm = 8;
inline constexpr int kDaysAgo = 9;
inline constexpr int kNoRequestsTip = 13;
inline constexpr int kLastLoginCaption = 14;
inline constexpr int kOwnNameText = 15;
inline constexpr int kFriendNameText = 16;
inline constexpr int kListFullTip = 17;
inline constexpr std::string_view kNoRequestsAcceptTip = "没有收到好友请求";

} // namespace social
