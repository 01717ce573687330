#pragma once
// What the other screen areas use of the friend and invitation screens: the friend record the
// server sends for friends and pending requests alike, and the screen keys with their arguments.

#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/open_screen.h"
#include "data/json_record.h"
#include "host/engine/node.h"

namespace social {

// Ids go into later requests: whole numbers from 1 only.
inline constexpr data::Span kUserIdSpan{1, data::kMaxWholeNumber};

// A friend, or a pending request (then `friendId` is the requesting player).
struct FriendRecord {
    static constexpr std::string_view kJsonName = "friend";
    long long friendId = 0;
    std::string friendName;
    long long lvl = 0;
    long long lastLoginTime = 0; // milliseconds since the epoch
    long long cardCode = 0;
    double hp = 0;
    double attack = 0;
    double speed = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("friendId");
        v("friendId", s.friendId, kUserIdSpan);
        v("friendName", s.friendName);
        v("lvl", s.lvl);
        v("lastLoginTime", s.lastLoginTime);
        v("cardCode", s.cardCode);
        v("hp", s.hp);
        v("attack", s.attack);
        v("speed", s.speed);
    }
};

// The friend fields of the player store (`win01bData`'s), one copy for the run: the hub's replies
// and home's request count (4014) write the same lists. Rebuilt at logout.
struct FriendsTable {
    std::vector<FriendRecord> playerHoldFriendInfo;
    std::vector<FriendRecord> playerFriendRequestInfo;
    std::vector<long long> newFriendList; // accepted since the friend list was last left
};
FriendsTable& friendsTable(app::App& app);
// Builds the lists (with their logout step) unless a module already has.
void ensureFriendsTable(app::App& app);

// The friend list and the request screen open in one of two modes.
enum class FriendsMode { FriendList = 0, FriendCheck = 1 };
struct FriendsScreenArguments {
    FriendsMode mode = FriendsMode::FriendList;
};
inline constexpr app::ScreenKey<FriendsScreenArguments> kFriendsListScene{"friendsListScene"};
inline constexpr app::ScreenKey<FriendsScreenArguments> kFriendsRequestScene{"friendsrequestScene"};
inline constexpr std::string_view kFriendsScene = "friendsScene";

// --- the invitation page, a page of the activity screen (activity "QX0003") ----------------------

inline constexpr std::string_view kInvitationActivity = "QX0003";

// A player who entered this player's code.
struct InvitedPlayer {
    static constexpr std::string_view kJsonName = "invitedPlayer";
    long long userId = 0;
    std::string name;
    long long cardCode = 0;
    double firstPay = 0;         // the rebate their first payment earns
    long long firstPayState = 0; // 1: the rebate waits to be claimed
    std::string invitedCode;     // entering a code equal to it is refused
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("userId");
        v("userId", s.userId, kUserIdSpan);
        v("name", s.name);
        v("cardCode", s.cardCode);
        v("firstPay", s.firstPay);
        v("firstPayState", s.firstPayState);
        v("invitedCode", s.invitedCode);
    }
};
// A tier reward already claimed.
struct InviteReward {
    static constexpr std::string_view kJsonName = "inviteReward";
    long long rewardCode = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("rewardCode");
        v("rewardCode", s.rewardCode);
    }
};
// The invitation lists of the player store (absent: none), as `Canal.getInviteInfo` and the claims
// answer them.
struct InvitationLists {
    static constexpr std::string_view kJsonName = "inviteInfo";
    std::optional<std::vector<InvitedPlayer>> playerInviteInfo;
    std::optional<std::vector<InviteReward>> playerInviteRewardInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerInviteInfo", s.playerInviteInfo);
        v("playerInviteRewardInfo", s.playerInviteRewardInfo);
    }
};

// What the activity screen's 24011 handler does before it runs the page's module: stores the lists.
void storeInvitationLists(app::App& app, const InvitationLists& lists);
// `gui_invite_init`: builds the page in the activity screen's current page root (a "Gui32.10").
void gui_invite_init(app::App& app, host::Node& pageRoot);

} // namespace social
