#pragma once
// The friends hub (module `gui20`, scene `friendsScene`, slot 17, layout "Gui20"): the entries of
// the friend list and of the pending requests with their badges, the add-by-nickname pop-up
// ("Gui20.04"), and the buttons to the earlier friends-check screen and the invite-code screen.

#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "data/json_record.h"
#include "host/engine/node.h"
#include "screens/social/social_entries.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace social {

inline constexpr int kHubSlot = 17;
inline constexpr std::string_view kHubModule = "gui20";
inline constexpr std::string_view kFriendsCheckModule = "gui2001";
inline constexpr std::string_view kInvitationModule = "gui_invite";
inline constexpr std::string_view kInviteCodeScene = "inviteCodeScene";
// Layout "Gui20.15": the invite-code screen, which shows the shared bars and nothing else.
void inviteCodeInit(app::App& app, host::Scene& scene);

// Layout "Gui20".
inline constexpr std::string_view kFriendsEntry = "friendsEntry";
inline constexpr std::string_view kRequestsEntry = "requestsEntry";
inline constexpr std::string_view kFriendsBadge = "friendsBadge";
inline constexpr std::string_view kFriendsNewMark = "friendsNewMark";
inline constexpr std::string_view kRequestsBadge = "requestsBadge";
inline constexpr std::string_view kHubPopupHolder = "popupHolder";
inline constexpr std::string_view kHubMembers[] = {kFriendsEntry,   kRequestsEntry, kFriendsBadge,
                                                   kFriendsNewMark, kRequestsBadge, kHubPopupHolder};

// Layout "Gui20.04": the add-by-nickname pop-up.
inline constexpr std::string_view kAddPopupLayout = "Gui20.04";
inline constexpr std::string_view kOwnNameLabel = "ownNameLabel";
inline constexpr std::string_view kOwnNameCaption = "ownNameCaption";
inline constexpr std::string_view kFriendNameCaption = "friendNameCaption";
inline constexpr std::string_view kNameFieldPlace = "nameFieldPlace";
inline constexpr std::string_view kAddPopupMembers[] = {kOwnNameLabel, kOwnNameCaption, kFriendNameCaption,
                                                        kNameFieldPlace};
inline constexpr int kAddPopupTag = 20;
inline constexpr std::size_t kNameMaxChars = 14;

// A badge: its background (tag 1), the layout's hidden text (tag 2) and the hub's digits (tag 3).
inline constexpr int kBadgeTextTag = 2;
inline constexpr int kBadgeDigitsTag = 3;
inline constexpr std::string_view kBadgeDigits = "font_613.png";

// --- replies and requests ---------------------------------------------------------------------

using FriendListReply = data::FriendList;
struct RequestListReply {
    static constexpr std::string_view kJsonName = "requestList";
    std::vector<FriendRecord> playerFriendRequestInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerFriendRequestInfo", s.playerFriendRequestInfo);
    }
};
// An accept or refuse: both lists as they stand after it.
struct FriendListsReply {
    static constexpr std::string_view kJsonName = "friendLists";
    std::vector<FriendRecord> playerHoldFriendInfo;
    std::vector<FriendRecord> playerFriendRequestInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerHoldFriendInfo", s.playerHoldFriendInfo);
        v("playerFriendRequestInfo", s.playerFriendRequestInfo);
    }
};

// 17003 and 17004 fill the badges; 17001 and 17002 open the list screens.
struct GetFriendsForBadge {
    static constexpr app::RequestCode code{kHubSlot, 3};
    using Reply = FriendListReply;
    app::GameCall call() const { return app::GameCall::of("Friend", "friendList"); }
};
struct GetRequestsForBadge {
    static constexpr app::RequestCode code{kHubSlot, 4};
    using Reply = RequestListReply;
    app::GameCall call() const { return app::GameCall::of("Friend", "requestList"); }
};
struct GetFriendList {
    static constexpr app::RequestCode code{kHubSlot, 1};
    using Reply = FriendListReply;
    app::GameCall call() const { return app::GameCall::of("Friend", "friendList"); }
};
struct GetRequestList {
    static constexpr app::RequestCode code{kHubSlot, 2};
    using Reply = RequestListReply;
    app::GameCall call() const { return app::GameCall::of("Friend", "requestList"); }
};
// 17005: a friend request by nickname, the name as typed (the builder quotes and escapes it).
struct RequestFriendByName {
    static constexpr app::RequestCode code{kHubSlot, 5};
    using Reply = data::Unread;
    std::string friendName;
    app::GameCall call() const
    {
        return app::GameCall::of("Friend", "request", app::Params().text("friendName", friendName));
    }
};

// --- the screen -------------------------------------------------------------------------------

struct HubVisit {
    host::WeakNodePtr layer;
    host::WeakNodePtr friendsBadge;
    host::WeakNodePtr requestsBadge;
    host::WeakNodePtr popupHolder;
    host::WeakNodePtr nameField; // the add pop-up's field while it is open
};

void gui20Module(app::App& app);
void gui20_init(app::App& app, host::Scene& scene);

// The badge of a count: hidden at 0, else shown with its digits.
void showBadge(app::App& app, host::Node& badge, std::size_t count);
// The hub's visit while it runs, else null.
HubVisit* hubVisit(app::App& app);

// The add pop-up's send: the checks in order, then 17005.
void sendFriendRequestByName(app::App& app, const std::string& name);

} // namespace social
