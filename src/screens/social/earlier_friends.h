#pragma once
// The earlier friend screens, which nothing shows: the friends check (`friendsCheckScene`, module
// `gui2001`) and the add-by-id screen (`addfriendScene`, slot 16, layout "Gui20.4", module
// `gui2003`). Were `gui2003` run after the hub's module, its two buttons would take over the hub's
// `20_05` and `20_005`; nothing runs it.

#include <optional>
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

inline constexpr int kAddByIdSlot = 16;
inline constexpr std::string_view kAddByIdModule = "gui2003";
inline constexpr std::string_view kOwnIdLabel = "ownIdLabel";
inline constexpr std::string_view kIdFieldPlace = "idFieldPlace";
inline constexpr std::string_view kAddByIdMembers[] = {kOwnIdLabel, kIdFieldPlace};
inline constexpr std::string_view kIdPlaceholder = "请输入好友ID";
inline constexpr std::string_view kSelfInviteTip = "无法对自己发出邀请";
inline constexpr std::string_view kTwiceTip = "不能重复添加好友";
inline constexpr std::string_view kInviteSentTip = "邀请发送成功";

// Why a typed id is not sent (the tip); nothing: send `id`. Digits only, compared as numbers, so
// "007" is 7; anything else is refused as no id.
struct IdCheck {
    std::optional<std::string> refusal;
    long long id = 0;
};
IdCheck addByIdCheck(const std::string& typed, long long ownUserId, const std::vector<FriendRecord>& friends);

// 16001: "params={friendId:123}", the id written as a number.
struct RequestFriendById {
    static constexpr app::RequestCode code{kAddByIdSlot, 1};
    using Reply = data::Unread;
    long long friendId = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Friend", "request", app::Params().number("friendId", friendId));
    }
};

void gui2001Module(app::App& app);
void gui2001_init(app::App& app, host::Scene& scene);
void gui2003Module(app::App& app);
void gui2003_init(app::App& app, host::Scene& scene);

} // namespace social
