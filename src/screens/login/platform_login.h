#pragma once
// The platform login in its three forms (own account, the channel SDK's login, the token login of
// channel 3), their shared reply (code 1007), the default area choice, the switch-account button
// and the old area pieces (1005, 1009, "Login_03").

#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "data/win01b_data.h"
#include "screens/login/login_screen.h"

namespace host::store {
class SettingsStore;
}

namespace app {

class App;

// The platform servers by channel type: configuration, one setting per server, its default in
// brackets. Every server but the internal one of channel 4 listens on port 8000.
inline constexpr std::string_view kPlatformServerKeyPrefix = "platformServer"; // + channel type
inline constexpr std::string_view kCommonPlatformServerKey = "platformServer";
inline constexpr std::string_view kCommonPlatformServer = "127.0.0.1:8000";
inline constexpr std::string_view kInternalPlatformServer = "127.0.0.1:8081";

// The platform server of a channel type: the type's own setting for the channels with a server of
// their own, the internal server for channel 4, the common one otherwise. A server already set on
// the session (a `--server` of the game) wins.
std::string platformServerFor(const host::store::SettingsStore& settings, long long channelType);
// True for the channel types with a platform server of their own.
bool hasOwnPlatformServer(long long channelType);

// "op=loginPlatform&name=&pass=&uuid=", code 1007 (all three forms).
struct PlatformLogin {
    static constexpr RequestCode code{1, 7};
    using Reply = std::vector<data::RoleRecord>;
    Form form;
    bool trailingQuestionMark = true;
    PlatformCall call() const { return {"index", form, trailingQuestionMark}; }
};

// The three forms. Each empties the role records and the area list first.
bool platLogin(App& app, const std::string& name, const std::string& pass);
bool platLoginRet(App& app, long long pType, const std::string& p1, const std::string& p2, const std::string& p3);
bool kyLogin(App& app, const std::string& token);

// The role login found no saved account on a channel login: the channel's login is replayed and
// the role login goes on when it answers (the loading layer gives way when it does not).
void replayChannelLogin(App& app);

// The default area: the saved one when it is listed and open, else the last open area.
void chooseDefaultArea(App& app);

// The old area-list replies, which nothing requests.
using OldAreaList = UnsentLoginReply<5, data::Unread>;
// Its `result`, an area list, is only traced.
using OldAreaListOpen = UnsentLoginReply<9, std::vector<data::AreaRecord>>;
inline constexpr std::string_view kOldAreaLayout = "Login_03";
inline constexpr std::string_view kOldAreaClose = "menuhomepageSelector01_10";

// Handlers, buttons and channel callbacks of this part; run by the module body.
void platformLoginModule(App& app);

} // namespace app
