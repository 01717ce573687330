#pragma once
// The start button, the loading layer "Gui_loading" with its bar (the data files, the module
// loader's steps and three more), the role login or registration repeated every 10 s until it is
// answered, the player information and the road by the tutorial step.

#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "app/startup.h"
#include "app/startup_entries.h"
#include "data/player_store.h"
#include "data/repository.h"
#include "screens/login/login_screen.h"
#include "ui/notice_list.h"

namespace app {

class App;

// The loading bar's label text before the percentage.
inline constexpr std::string_view kLoadingLabelPrefix = "数据加载中(不消耗流量)...";
inline constexpr std::string_view kLoadingLayout = "Gui_loading";
inline constexpr std::string_view kPercentLabel = "percentLabel";
inline constexpr std::string_view kDataLoadFailedPrefix = "数据文件无法读取：";
inline constexpr std::string_view kTipLabel = "tipLabel";
inline constexpr std::string_view kBarAnchor = "barAnchor";
inline constexpr std::string_view kLoadingMembers[] = {kPercentLabel, kTipLabel, kBarAnchor};
inline constexpr std::string_view kLoadingBarFrame = "pnl_1216.png";
inline constexpr std::string_view kLoadingBarFile = "ccb/ccbResources/common_notplist/pnl_1216.png";
inline constexpr int kLoadingTouchPriority = -300;

// Steps of the loading bar: the data files, the module loader's steps and three more (80).
inline constexpr int kLoadingSteps = static_cast<int>(data::Repository::getDataCount()) + getModuleStepCount() + 3;

inline constexpr double kReloginSeconds = 10;
// How long the player information may take before the reconnect panel comes up.
inline constexpr double kPlayerInfoWaitSeconds = 10;

// The role login (1001) or registration (1006) to the platform server; `result` is the login key.
struct RoleLogin {
    static constexpr RequestCode code{1, 1};
    using Reply = std::string;
    Form form;
    PlatformCall call() const { return {"index", form, false}; }
};
struct RoleRegister {
    static constexpr RequestCode code{1, 6};
    using Reply = std::string;
    Form form;
    PlatformCall call() const { return {"index", form, false}; }
};
// The player information after the role login.
struct PlayerGetInfo {
    static constexpr RequestCode code{1, 2};
    using Reply = data::StoreUpdate;
    GameCall call() const { return GameCall::of("Player", "getInfo"); }
};
// The old role-login replies, which nothing requests.
using OldPlayerPart = UnsentLoginReply<3, data::StoreUpdate>;
using OldPlayerInfo = UnsentLoginReply<4, data::StoreUpdate>;
// The game notices, kept for the home screen. Nothing at login reads them, so a list that does
// not read is passed over, not a reason to stop the login.
struct GameNotices {
    static constexpr std::string_view kJsonName = "noticeInfo";
    data::Lenient<std::vector<ui::Notice>> msgNoticeInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("msgNoticeInfo", s.msgNoticeInfo);
    }
};
struct GetNoticeInfo {
    static constexpr RequestCode code{1, 11};
    using Reply = GameNotices;
    GameCall call() const { return GameCall::of("Message", "getNoticeInfo"); }
};

// The notices the home screen lists (its own state keeps them once it is built).
struct LoginNotices {
    std::vector<ui::Notice> msgNoticeInfo;
};

// The next screen after the player information, by the tutorial step.
enum class GameRoute { FirstCard, Intro, Nickname, Home };
// Nothing while no player record has arrived.
std::optional<GameRoute> routeByGuideStep(const data::Win01bData& store);

// Shows or hides the loading layer over the login screen.
void showLoadingLayer(App& app, bool show);
void updateLoadingProgress(App& app, LoadingProgress call);
// The data tables could not be read: the bar stops, its label names `file` and a pop-up that
// stays says so with `reason`. The loading goes no further.
void showDataLoadFailure(App& app, const std::string& file, const std::string& reason);
// The role login (or registration) for the saved area, repeated every 10 s until answered.
void enterGameScene(App& app);

// The start button, the replies and the entry points of this part; run by the module body.
void gameStartModule(App& app);

} // namespace app
