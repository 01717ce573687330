/*
 * Sends the platform login in its three forms and carries the reply on to a chosen area, or into
 * the game. The senders empty the role records and area list in Win01bData first; the reply lands
 * in onPlatformLogin, which refills the roles and has the default area chosen and written to the
 * settings and the long connection. PlatformLoginState remembers across that gap whether a role
 * login is waiting for a replayed channel login. platformLoginModule creates this state and
 * registers the reply handlers, the buttons and the channel callbacks, so it has to run first.
 */
#include "screens/login/platform_login.h"

#include <algorithm>
#include <array>

#include "app/application.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "app/long_connection.h"
#include "app/scene_fuc.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/session.h"
#include "app/team_server_address.h"
#include "app/win01b_data.h"
#include "data/settings_keys.h"
#include "data/win01b_data_utils.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/native/analytics.h"
#include "host/native/channel_bridge.h"
#include "host/native/native_services.h"
#include "host/store/protected_store.h"
#include "host/store/settings_store.h"
#include "host/util/number_text.h"
#include "screens/login/area_list.h"
#include "screens/login/game_start.h"
#include "screens/login/login_screen.h"
#include "screens/login/payment.h"

namespace app {

namespace {

// Channel 4 is left out because platformServerFor handles it before it asks this list;
// hasOwnPlatformServer therefore answers false for it.
constexpr std::array<long long, 17> kOwnServerChannels{3,   5,   6,   7,   8,   9,   10,  101, 102,
                                                       103, 104, 105, 106, 107, 108, 109, 110};
constexpr long long kInternalServerChannel = 4;
// How long a replayed channel login may take before the loading layer gives way.
constexpr double kChannelReplayWaitSeconds = 10;

// Links replayChannelLogin with whichever comes first, the platform reply or the timeout. The
// first to arrive clears the flag, so a reply after the timeout no longer enters the game.
struct PlatformLoginState {
    bool replayingChannelLogin = false; // the role login replayed the channel login
    std::optional<host::TimerId> replayTimeout;
};

// onPlatformLogin only adds or overwrites role records, so without this the roles of a previous
// account would stay listed beside the new ones.
void forgetAccountAndAreas(App& app)
{
    auto& store = app.state<Win01bData>();
    store.result.clear();
    store.serverInfo.clear();
}

// The two channel forms drop the saved pair before they send; platLogin leaves it in place.
void forgetSavedAccount(App& app)
{
    app.secrets().remove(data::kAccountName.key);
    app.secrets().remove(data::kPassword.key);
}

std::string deviceId(App& app)
{
    return app.native().analytics().deviceId();
}

// The reply of all three login forms arrives here. The roles are stored first, then the area is
// chosen, and only then may a waiting role login go on, because it needs both.
void onPlatformLogin(App& app, const std::vector<data::RoleRecord>& roles)
{
    auto& store = app.state<Win01bData>();
    for (const auto& role : roles) {
        // Keyed by server, so if two roles share a server the later one in the reply stays.
        store.result[role.serverId] = role;
    }
    const auto saved = data::getAccountPsw(app.secrets());
    auto& channel = app.native().channel();
    channel.POnLoginSuc(saved.accountName, saved.password);
    chooseDefaultArea(app);
    // The analytics account: the platform user id of a channel login, else the account name.
    auto& analytics = app.native().analytics();
    const bool channelLogin = channel.PType() >= 2 && channel.PType() <= 200;
    analytics.setAccount(channelLogin ? saved.password : saved.accountName);
    analytics.setAccountType(1);
    if (loginSceneRunning(app)) {
        refreshTTF(app);
    }
    // A channel login the role login replayed: the role login goes on with the saved values.
    auto& state = app.state<PlatformLoginState>();
    if (state.replayingChannelLogin) {
        state.replayingChannelLogin = false;
        if (state.replayTimeout) {
            app.director().scheduler().unschedule(*state.replayTimeout);
            state.replayTimeout.reset();
        }
        // Both values are needed. Entering the game with one missing could lead the role login
        // back to replayChannelLogin, so the wait ends here instead.
        if (!saved.accountName.empty() && !saved.password.empty()) {
            enterGameScene(app);
        } else {
            showLoadingLayer(app, false);
        }
    }
}

// Channel types 2 to 200 lose their saved account and are handed to the channel's own switch, with
// no scene change here. The other types log out and reopen the login scene.
void onSwitchAccount(App& app)
{
    if (auto layer = loginLayer(app)) {
        if (auto label = layoutMember<host::LabelTTF>(app, *layer, kAccountLabel)) {
            label->setString("");
        }
    }
    auto& channel = app.native().channel();
    if (channel.PType() >= 2 && channel.PType() <= 200) {
        forgetSavedAccount(app);
        channel.PSwitchAccount();
        return;
    }
    channel.PLogout();
    playInterfaceSound(app, kConfirmSound);
    openScreen(app, "loginScene");
}

// The old area pop-up of 1005; its row builder was never defined, so it stays empty.
void onOldAreaList(App& app)
{
    auto running = app.director().runningScene();
    auto popup = running ? buildLayout(app, std::string(kOldAreaLayout)) : std::nullopt;
    if (!popup) {
        return;
    }
    running->addChild(popup->root);
    app.debug().echo("reply 1005: the old area pop-up has no row builder");
}

} // namespace

bool hasOwnPlatformServer(long long channelType)
{
    return std::find(kOwnServerChannels.begin(), kOwnServerChannels.end(), channelType) != kOwnServerChannels.end();
}

// Channel 7 reads "platformServer7", then the common setting, then the built-in common address.
// Channel 2 has no entry in the list and goes straight to the common setting. Channel 4 reads
// "platformServer4" and falls back to the internal address, not to the common one.
std::string platformServerFor(const host::store::SettingsStore& settings, long long channelType)
{
    if (channelType == kInternalServerChannel) {
        return settings.getString(std::string(kPlatformServerKeyPrefix) + "4", kInternalPlatformServer);
    }
    const std::string common = settings.getString(kCommonPlatformServerKey, kCommonPlatformServer);
    if (hasOwnPlatformServer(channelType)) {
        return settings.getString(std::string(kPlatformServerKeyPrefix) + std::to_string(channelType), common);
    }
    return common;
}

// The returned true says only that the request was handed over; the outcome arrives later in
// onPlatformLogin.
bool platLogin(App& app, const std::string& name, const std::string& pass)
{
    forgetAccountAndAreas(app);
    send(app, PlatformLogin{Form{{"op", "loginPlatform"}, {"name", name}, {"pass", pass}, {"uuid", deviceId(app)}}});
    return true;
}

bool platLoginRet(App& app, long long pType, const std::string& p1, const std::string& p2, const std::string& p3)
{
    forgetAccountAndAreas(app);
    forgetSavedAccount(app);
    // Kept so that replayChannelLogin can send the same login again without asking the channel.
    app.state<Win01bData>().channelLogin = data::ChannelLoginValues{pType, p1, p2, p3};
    const std::string type = std::to_string(pType);
    PlatformLogin request{
        Form{{"op", "loginPlatform"}, {"pType", type}, {"p1", p1}, {"p2", p2}, {"p3", p3}, {"uuid", deviceId(app)}},
        false};
    send(app, request, {.silent = true, .bPost = true});
    return true;
}

bool kyLogin(App& app, const std::string& token)
{
    forgetAccountAndAreas(app);
    forgetSavedAccount(app);
    PlatformLogin request{Form{{"op", "loginPlatform"}, {"pType", "3"}, {"p1", token}, {"uuid", deviceId(app)}}, false};
    send(app, request, {.bPost = true});
    return true;
}

// With areas 1 and 2 open, 3 closed and 3 saved, the first pass resets the saved id to 0 and
// restarts; the second passes over 3 and ends on 2.
void chooseDefaultArea(App& app)
{
    auto& settings = app.settings();
    const auto& areas = app.state<Win01bData>().serverInfo;
    const data::AreaRecord* candidate = nullptr;
    // At most two passes: a closed saved area is dropped and the choice starts again without it.
    for (int pass = 0; pass < 2; ++pass) {
        // A missing or unreadable id becomes 0, which stands for no preference: no area is skipped
        // then.
        const long long saved = host::parseNumber<long long>(data::readText(settings, data::kServerId1)).value_or(0);
        bool restart = false;
        candidate = nullptr;
        for (const auto& area : areas) {
            if (saved != 0 && saved != area.areaId) {
                continue;
            }
            if (area.areaState < kClosedAreaState) {
                // The loop goes on after a match, so a later open area replaces an earlier one.
                candidate = &area;
            } else if (saved == area.areaId) {
                settings.setString(data::kServerId1.key, "0");
                restart = true;
                break;
            }
        }
        if (!restart) {
            break;
        }
    }
    if (candidate == nullptr || candidate->areaId <= 0) {
        return;
    }
    settings.setString(data::kServerId1.key, std::to_string(candidate->areaId));
    settings.setString(data::kServerName.key, candidate->areaName);
    settings.setString(data::kServerIp.key, candidate->areaHost);
    settings.setString(data::kServerPort.key, std::to_string(candidate->areaPort));
    // The choice is already saved at this point; an address that is refused leaves the connection
    // with the one it had.
    auto address = TeamServerAddress::fromPlatformReply(candidate->areaHost, candidate->areaPort);
    if (!address) {
        warning(app, "area " + std::to_string(candidate->areaId) + ": " + address.error());
        return;
    }
    app.longConnection().SetAccountAddr(address.value());
}

// The role login found no saved account on a channel login: the channel's login is replayed and
// the role login goes on when it answers.
void replayChannelLogin(App& app)
{
    const auto& values = app.state<Win01bData>().channelLogin;
    if (!values) {
        showLoadingLayer(app, false);
        return;
    }
    auto& state = app.state<PlatformLoginState>();
    state.replayingChannelLogin = true;
    App* a = &app;
    // Without this, a replay at 0 s followed by another at 6 s would be given up at 10 s instead
    // of 16 s.
    if (state.replayTimeout) {
        app.director().scheduler().unschedule(*state.replayTimeout);
    }
    state.replayTimeout = app.director().scheduler().scheduleOnce(
        [a](double) {
            auto& state = a->state<PlatformLoginState>();
            // The timer has fired, so its id is dropped before other code could try to unschedule
            // it.
            state.replayTimeout.reset();
            if (state.replayingChannelLogin) {
                state.replayingChannelLogin = false;
                showLoadingLayer(*a, false);
            }
        },
        kChannelReplayWaitSeconds);
    // platLoginRet assigns channelLogin while its reference parameters are still in use, so they
    // must not point into that same object.
    const auto copy = *values;
    platLoginRet(app, copy.loginPtype, copy.loginP1, copy.loginP2, copy.loginP3);
}

void platformLoginModule(App& app)
{
    app.makeState<PlatformLoginState>();
    auto& session = app.state<Session>();
    if (session.PlatformSeverIp.empty()) {
        session.PlatformSeverIp = platformServerFor(app.settings(), app.native().channel().PType());
    }
    // The handlers below keep this pointer after the function returns, so the app has to outlive
    // them.
    App* a = &app;
    auto& fuc = app.state<SceneFuc>();
    fuc.on<PlatformLogin>([a](const std::vector<data::RoleRecord>& roles) { onPlatformLogin(*a, roles); });
    fuc.on<OldAreaList>([a](const data::Unread&) { onOldAreaList(*a); });
    fuc.on<OldAreaListOpen>([a](const std::vector<data::AreaRecord>& list) {
        nlohmann::json traced = nlohmann::json::array();
        for (const auto& area : list) {
            traced.push_back(data::toJson(area));
        }
        a->debug().echo("reply 1009: " + traced.dump());
        openAreaList(*a);
    });
    app.handlers().set(std::string(kSwitchAccountHandler), [a](host::Node&) { onSwitchAccount(*a); });
    app.handlers().set(std::string(kOldAreaClose), [](host::Node& sender) {
        // The button sits in a menu and the menu in the pop-up's root, so removing the menu's
        // parent closes the whole pop-up.
        if (auto* menu = sender.getParent(); menu != nullptr && menu->getParent() != nullptr) {
            menu->getParent()->removeFromParent();
        }
    });
    app.native().channel().setCallbacks(host::native::ChannelCallbacks{
        .platLoginRet = [a](long long pType, const std::string& p1, const std::string& p2,
                            const std::string& p3) { platLoginRet(*a, pType, p1, p2, p3); },
        .kyLogin = [a](const std::string& token) { kyLogin(*a, token); },
        .buyCallback = [a](const std::string& orderId, int status) { buyCallback(*a, orderId, status); },
    });
}

} // namespace app
