#pragma once
// The friend list (module `gui2005`, scene `friendsListScene`, slot 19, layout "Gui20.5"): the
// friends with their last-login gap and the marks of the new ones, the count against the cap, the
// friend detail pop-up with the delete button; in its request-check mode, which no opener passes,
// the pending requests with accept-all and refuse-all behind a confirmation.

#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "host/engine/node.h"
#include "screens/social/friend_cells.h"
#include "screens/social/friends_hub.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace social {

inline constexpr int kFriendListSlot = 19;

// Layout "Gui20.5".
inline constexpr std::string_view kFriendCount = "friendCount";
inline constexpr std::string_view kCheckMenu = "checkMenu";
inline constexpr std::string_view kFriendListMembers[] = {kListHolder, kFriendCount, kCheckMenu};

// `gui2005Data`.
struct Gui2005Data {
    FriendsMode model = FriendsMode::FriendList;
    long long friendId = 0;            // the friend in the detail pop-up; 0: none
    std::vector<long long> acceptSent; // the ids of a pending accept-all
};

struct FriendListVisit {
    host::WeakNodePtr layer;
    host::WeakNodePtr lvCards;
    host::WeakNodePtr detail;
    host::WeakNodePtr confirm;
};

struct DeleteReply {
    static constexpr std::string_view kJsonName = "friendDelete";
    std::vector<FriendRecord> playerHoldFriendInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerHoldFriendInfo", s.playerHoldFriendInfo);
    }
};
// 19003: the friend's id quoted, as the server takes it.
struct DeleteFriend {
    static constexpr app::RequestCode code{kFriendListSlot, 3};
    using Reply = DeleteReply;
    long long friendId = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Friend", "delete", app::Params().text("friendId", std::to_string(friendId)));
    }
};
// Type 1 accepts, 2 refuses every id of the list.
struct ProcessRequests {
    static constexpr app::RequestCode code{kFriendListSlot, 1};
    using Reply = FriendListsReply;
    std::vector<long long> friendIdList;
    long long type = 1;
    app::GameCall call() const
    {
        return app::GameCall::of("Friend", "processRequest",
                                 app::Params().idList("friendIdList", friendIdList).number("type", type));
    }
};

void gui2005Module(app::App& app);
void gui2005_init(app::App& app, host::Scene& scene);
FriendListVisit* friendListVisit(app::App& app);

// The buttons as the handlers run them (rows from 1).
void openListDetail(app::App& app, std::size_t row);
void deleteShownFriend(app::App& app);
void confirmAllFromList(app::App& app, bool accept);

} // namespace social
