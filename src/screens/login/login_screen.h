#pragma once
// The login module `win01b`: the login screen "Mainpage_Login" (scene key "loadScene", slot 1),
// the login flow's globals and the slot-1 handlers, which answer on every screen once the login
// scene has been built. Its parts: this file (the screen, its opening sequence with the area
// notice, checkLogin), platform_login.h (platform login, default area, switch account),
// area_list.h ("ServerSelectLayer"), game_start.h (start button, loading bar, role login, route
// by guide step), payment.h and intro.h.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "screens/login/login_entries.h"

namespace app {

class App;

// A reply of slot 1 that nothing requests any more (old login pieces): its handler is kept, its
// call is never sent.
template <int Handler, class ReplyRecord>
struct UnsentLoginReply {
    static constexpr RequestCode code{1, Handler};
    using Reply = ReplyRecord;
    GameCall call() const { return GameCall::of("Player", "getInfo"); }
};

// Layout members of "Mainpage_Login".
inline constexpr std::string_view kVersionLabel = "versionLabel";
inline constexpr std::string_view kLogoGroup = "logoGroup";
inline constexpr std::string_view kLogoNode = "logoNode";
inline constexpr std::string_view kButtonPanel = "buttonPanel";
inline constexpr std::string_view kAreaLabel = "areaLabel";
inline constexpr std::string_view kAccountLabel = "accountLabel";
inline constexpr std::string_view kAreaCaption = "areaCaption";
inline constexpr std::string_view kAccountCaption = "accountCaption";
inline constexpr std::string_view kStartButton = "startButton";
inline constexpr std::string_view kLoadSceneMembers[] = {kVersionLabel, kLogoGroup,      kLogoNode,
                                                         kButtonPanel,  kAreaLabel,      kAccountLabel,
                                                         kAreaCaption,  kAccountCaption, kStartButton};
// The area notice pop-up "Gui_server".
inline constexpr std::string_view kNoticeLayout = "Gui_server";
inline constexpr std::string_view kNoticeLabel = "noticeLabel";
inline constexpr std::string_view kNoticeMembers[] = {kNoticeLabel};
inline constexpr std::string_view kNoticeClose = "strCallBack";

// Button handler names of the login screen.
inline constexpr std::string_view kSwitchAccountHandler = "TTmenuhomepageSelector01_001";
inline constexpr std::string_view kStartHandler = "TTmenuhomepageSelector01_002";
inline constexpr std::string_view kAreaHandler = "TTmenuhomepageSelector01_003";

// Children of the login layer that `DefaultServerInf` removes.
inline constexpr int kOldAreaPopupTag = 4;
inline constexpr int kOldServerTag = 6;

// One visit of the login screen: its layer, the loading layer while it is up, the loading bar.
struct LoginVisit {
    host::WeakNodePtr tempgameLayer;
    host::WeakNodePtr loading;
    host::WeakNodePtr loadingBar;
    double loadpro = 0;
    double loadTotal = 0;
};

// "op=openTip" to the platform server's area path, code 1012 (reply_router.h).
void requestAreaNotice(App& app);

// True when the player is logged in to the platform; otherwise starts a login and gives false.
bool checkLogin(App& app, bool interactive);

// Closes the notice pop-up (when its close button is the sender) and ends the opening sequence.
void strCallBack(App& app, host::Node* sender = nullptr);

// Shows the saved account and area on the login screen's labels.
void refreshTTF(App& app);

// The login scene's visit, or null while it is not built.
LoginVisit* loginVisit(App& app);
// The login screen's root layer, or null.
host::NodePtr loginLayer(App& app);
// True when the running scene is the login scene.
bool loginSceneRunning(App& app);

// Merges a reply into the player store; the login module defines it and nothing calls it.
void updatePlayerHoldCardInfo(App& app, const nlohmann::json& reply);

void win01b_init(App& app, host::Scene& scene);

// The module body of `win01b`.
void win01bModule(App& app);

} // namespace app
