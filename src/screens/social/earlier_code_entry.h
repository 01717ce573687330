#pragma once
// The older code-entry screen, which nothing shows: `writeIntiveCodeScene` (slot 35, layout
// "Gui20.12", module `gui_invite01`). It checks a typed code as the invitation page does, sends it
// with the page's body under its own code and goes at once to the invite-code screen; its back
// button leads there too.

#include <optional>
#include <string>
#include <string_view>

#include "app/request.h"
#include "data/player_store.h"
#include "screens/social/invitation_page.h"
#include "screens/social/social_entries.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace social {

inline constexpr int kOlderCodeSlot = 35;
inline constexpr std::string_view kOlderCodeScene = "writeIntiveCodeScene";
inline constexpr std::string_view kOlderCodeLayout = "Gui20.12";
inline constexpr std::string_view kOlderCodeModule = "gui_invite01";
inline constexpr std::string_view kOlderCodeSendHandler = "TTmenuWriteInviteCodeSelector20_12";
inline constexpr std::string_view kOlderCodeRewardHandler = "TTmenuInviteFriendRewardSelector20_12";
inline constexpr std::string_view kOlderCodeHandlers[] = {kOlderCodeSendHandler, kOlderCodeRewardHandler,
                                                          "TTmenuhomepageSelector01_13"};
// The field goes where child 3 of node 2 -> 1 of the layout's root stands, into that node.
inline constexpr int kOlderFieldSectionPath[] = {2, 1};
inline constexpr int kOlderFieldPlaceTag = 3;

// Entries of "invite".
inline constexpr std::string_view kOlderCodeTexts = "invite";
inline constexpr int kOlderPlaceholder = 1; // the field's placeholder and the tip of an empty code
inline constexpr int kOlderOwnCodeTip = 2;
inline constexpr int kOlderInvitedCodeTip = 14;
inline constexpr int kOlderAcceptedTip = 15;

// Why a typed code is not sent, as the tip's entry of "invite" (the page's checks, in their order);
// nothing: send it.
std::optional<int> olderCodeRefusal(const std::string& code, const std::string& ownCode, const InvitationLists& lists);

// 35001: the page's body ("params={inviteCode:'...'}", the code quoted and escaped by the builder).
// An accepted code answers the item lists it changed.
struct EnterInviteCodeOnOlderScreen {
    static constexpr app::RequestCode code{kOlderCodeSlot, 1};
    using Reply = data::StorePart<data::kItemStep>;
    std::string inviteCode;
    app::GameCall call() const { return EnterInviteCode{.inviteCode = inviteCode}.call(); }
};

void guiInvite01Module(app::App& app);
void gui_invite01_init(app::App& app, host::Scene& scene);

} // namespace social
