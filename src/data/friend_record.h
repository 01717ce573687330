#pragma once
// The friend record the server sends for friends and pending requests alike, and the friend list:
// the friend screens keep the lists, the campaign's friend offer counts the friends.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/json_record.h"

namespace data {

// Ids go into later requests: whole numbers from 1 only.
inline constexpr Span kUserIdSpan{1, kMaxWholeNumber};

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

// "Friend.friendList": the player's friends.
struct FriendList {
    static constexpr std::string_view kJsonName = "friendList";
    std::vector<FriendRecord> playerHoldFriendInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerHoldFriendInfo", s.playerHoldFriendInfo);
    }
};

} // namespace data
