#pragma once
// The friend requests (module `gui2006`, scene `friendsrequestScene`, slot 27, layout "Gui20.6"):
// the pending requests, each opening the friend detail pop-up with accept and refuse, accept-all
// and refuse-all within the cap, the panel toggle and the back button to the hub.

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

inline constexpr int kRequestsSlot = 27;

// Layout "Gui20.6".
inline constexpr std::string_view kRequestPanel = "requestPanel";
inline constexpr std::string_view kPanelToggle = "panelToggle";
inline constexpr std::string_view kRequestsMembers[] = {kListHolder, kRequestPanel, kPanelToggle};

// `gui2006Data` with `CurRunAnimationFlag`.
struct Gui2006Data {
    FriendsMode model = FriendsMode::FriendCheck;
    long long friendId = 0;
    int CurRunAnimationFlag = 0;       // 1: the toggle plays "click" next, 2: "click2"
    std::vector<long long> acceptSent; // the ids of a pending accept, for the reply
};

struct RequestsVisit {
    host::WeakNodePtr layer;
    host::WeakNodePtr lvCards;
    host::WeakNodePtr detail;
};

// 27001 all, 27002 one; type 1 accepts, 2 refuses.
struct ProcessAllRequests {
    static constexpr app::RequestCode code{kRequestsSlot, 1};
    using Reply = FriendListsReply;
    std::vector<long long> friendIdList;
    long long type = 1;
    app::GameCall call() const
    {
        return app::GameCall::of("Friend", "processRequest",
                                 app::Params().idList("friendIdList", friendIdList).number("type", type));
    }
};
struct ProcessOneRequest {
    static constexpr app::RequestCode code{kRequestsSlot, 2};
    using Reply = FriendListsReply;
    long long friendId = 0;
    long long type = 1;
    app::GameCall call() const
    {
        return app::GameCall::of("Friend", "processRequest",
                                 app::Params().idList("friendIdList", {friendId}).number("type", type));
    }
};

void gui2006Module(app::App& app);
void gui2006_init(app::App& app, host::Scene& scene);
RequestsVisit* requestsVisit(app::App& app);

void openRequestDetail(app::App& app, std::size_t row);
void answerShownRequest(app::App& app, bool accept);
void answerAllRequests(app::App& app, bool accept);
void togglePanel(app::App& app);

} // namespace social
