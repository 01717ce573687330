/*
 * Takes the player from the start button into the game. The first tap that passes the checks loads
 * the data tables behind a loading layer; later ones go straight to enterGameScene, which sends a
 * role login or registration and repeats it on a timer. The reply stops that timer and stores the
 * session key, then leads to the first-card choice or to a request for the player information,
 * whose reply picks the next screen by guide step. The handles relogin and infoTimeout in
 * LoginGlobals record what is still awaited. gameStartModule must run first, since it registers
 * the handlers and entry points.
 */
#include "screens/login/game_start.h"

#include <cmath>
#include <random>

#include "app/application.h"
#include "app/core_globals.h"
#include "app/data_modules.h"
#include "app/entry_points.h"
#include "app/error_hook.h"
#include "app/error_texts.h"
#include "app/http_request.h"
#include "app/layout_binding.h"
#include "app/long_connection.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/json_record.h"
#include "data/settings_keys.h"
#include "data/translate.h"
#include "data/win01b_data_utils.h"
#include "host/engine/actions.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"
#include "host/native/analytics.h"
#include "host/net/http_client.h"
#include "host/native/channel_bridge.h"
#include "host/native/native_services.h"
#include "host/util/number_text.h"
#include "screens/login/intro.h"
#include "screens/login/login_screen.h"
#include "screens/login/payment.h"
#include "screens/login/platform_login.h"

namespace app {

namespace {

constexpr double kStartButtonLockSeconds = 0.5;
constexpr int kLoadingZOrder = 100;
constexpr std::string_view kMainMusic = "music_main.mp3";

void playMainMusic(App& app)
{
    app.audio().playBackgroundMusic(std::string(data::MUSIC_SOURCE_PATH) + std::string(kMainMusic), true);
}

// Does nothing when no repeat is scheduled. The reset matters as much as the unschedule:
// takeLoginKey reads a filled handle as a login still in flight, so a stale one would let a late
// reply through.
void stopRelogin(App& app)
{
    auto& globals = app.state<LoginGlobals>();
    if (globals.relogin) {
        app.director().scheduler().unschedule(*globals.relogin);
        globals.relogin.reset();
    }
}

// Ends the wait started in onRoleLogin. When that wait runs out, its callback empties the handle
// itself, so a call after that finds nothing to cancel.
void stopInfoTimeout(App& app)
{
    auto& globals = app.state<LoginGlobals>();
    if (globals.infoTimeout) {
        app.director().scheduler().unschedule(*globals.infoTimeout);
        globals.infoTimeout.reset();
    }
}

// The first-card choice, after a registration or for a role without a card yet.
void toFirstCard(App& app)
{
    app.debug().echo("win01b: to the first-card choice (selectedScene)");
    openScreen(app, "selectedScene", {.mode = "loading"});
    playMainMusic(app);
}

// A nickname equal to the platform user id counts as not chosen yet: id "u7" with nickname "u7"
// opens the nickname screen, "u7" with "Ann" goes home.
void toNicknameOrHome(App& app, const data::PlayerInfo& player)
{
    if (player.platformUserId == player.nickName) {
        app.debug().echo("win01b: to the nickname screen (nicknameScene)");
        openScreen(app, "nicknameScene");
        return;
    }
    app.debug().echo("win01b: to home (homeScene, win02aInit)");
    // Comes before openScreen, so that clearing the frame cache cannot take away frames loaded for
    // the home screen.
    app.engine().spriteFrames.removeAllSpriteFrames();
    playMainMusic(app);
    openScreen(app, "homeScene", {.mode = "loading"});
}

// The role login's reply, or the registration's: nothing when no role login is in flight.
std::optional<std::string> takeLoginKey(App& app, const std::variant<std::string, ErrorReply>& reply)
{
    if (const auto* key = std::get_if<std::string>(&reply); key != nullptr && key->empty()) {
        return std::nullopt; // no result: the repeat goes on
    }
    if (!app.state<LoginGlobals>().relogin) {
        return std::nullopt; // a late answer to a repeated request
    }
    // Stops the repeat for a refusal as well as for a key, so an error reply ends the attempt
    // instead of being asked again.
    stopRelogin(app);
    if (std::holds_alternative<ErrorReply>(reply)) {
        showLoadingLayer(app, false);
        showTips(app, nullptr, loginText(app, 3));
        return std::nullopt;
    }
    // The get cannot throw here: the error alternative has returned above, and an empty key before
    // that.
    const auto& key = std::get<std::string>(reply);
    auto& session = app.state<Session>();
    session.playerKey = key;
    const auto& connection = app.longConnection();
    session.otherSeverIp = connection.g_accountIP() + ":" + std::to_string(connection.g_accountPort());
    return key;
}

// Runs its follow-up only when takeLoginKey hands back a key, so a second reply to a repeated
// request does not ask for the player information twice.
void onRoleLogin(App& app, const ReplyOf<RoleLogin>& reply)
{
    if (!takeLoginKey(app, reply)) {
        return;
    }
    send(app, PlayerGetInfo{}, {.silent = true});
    // The player information is silent: when it never comes, the reconnect panel offers a retry.
    App* a = &app;
    // Cancels an earlier wait before its handle is overwritten; otherwise the old timer would
    // still fire, with no handle left to stop it.
    stopInfoTimeout(app);
    app.state<LoginGlobals>().infoTimeout = app.director().scheduler().scheduleOnce(
        [a](double) {
            // The one-shot has run, so its handle is emptied first; the panel is then opened with
            // the code of the request that got no answer.
            a->state<LoginGlobals>().infoTimeout.reset();
            showLoadingLayer(*a, false);
            showReconnectPanelFor(*a, PlayerGetInfo::code.code());
        },
        kPlayerInfoWaitSeconds);
    updateLoadingProgress(app, LoadingProgress::Complete);
    send(app, GetNoticeInfo{});
    app.native().channel().PStartplay();
    confirmPendingOrders(app);
}

// A new role goes directly to the first-card choice: no player information is requested and no
// wait is started.
void onRoleRegister(App& app, const ReplyOf<RoleRegister>& reply)
{
    if (!takeLoginKey(app, reply)) {
        return;
    }
    updateLoadingProgress(app, LoadingProgress::Complete);
    toFirstCard(app);
}

// Needs the store already updated with the reply, because both the route and the analytics data
// are read from it. Without a player record it does nothing.
void routePlayer(App& app)
{
    auto& store = app.state<Win01bData>();
    const auto route = routeByGuideStep(store);
    if (!route) {
        return;
    }
    // Leaves before the analytics calls, so the account is not reported from here on the way to
    // the first-card choice.
    if (*route == GameRoute::FirstCard) {
        toFirstCard(app);
        return;
    }
    auto& analytics = app.native().analytics();
    const auto& player = *store.playerInfo;
    if (!player.platformUserId.empty()) {
        analytics.setAccount(player.platformUserId);
        analytics.setAccountType(1);
        analytics.setAccountName(player.nickName);
        analytics.setLevel(player.level);
        analytics.setGameServer("server" + data::readText(app.settings(), data::kServerId1));
    }
    switch (*route) {
    case GameRoute::Intro:
        // front() relies on routeByGuideStep giving Intro only when line-up "a" holds exactly one
        // card. If that rule is loosened, this could read from an empty list.
        app.state<LoginGlobals>().loginCardCode = store.TempplayerHoldFateCardInfo["a"].front().cardCode;
        PlaycombatEffect(app);
        break;
    // Both routes share one call because toNicknameOrHome compares id and nickname again. A step 1
    // player with several cards is routed Home, yet still gets the nickname screen if the two are
    // equal.
    case GameRoute::Nickname:
    case GameRoute::Home:
        toNicknameOrHome(app, player);
        break;
    // Already handled above; the case is there so that the switch names each route.
    case GameRoute::FirstCard:
        break;
    }
}

// The wait is stopped before anything else, so the reconnect panel cannot come up over a reply
// that has arrived, whether it is an error or not.
void onPlayerInfo(App& app, const ReplyOf<PlayerGetInfo>& reply)
{
    stopInfoTimeout(app);
    showLoadingLayer(app, false);
    app.state<Win01bData>().isLogin = true;
    if (std::holds_alternative<ErrorReply>(reply)) {
        // Starts over from the role login, with a new request id, instead of asking for the player
        // information again.
        enterGameScene(app);
        return;
    }
    // The cache is updated before playerInfo is tested, since this reply may be what fills it.
    updateDataCache(app, std::get<data::StoreUpdate>(reply));
    if (!app.state<Win01bData>().playerInfo) {
        // Nothing to enter the game with: a failed login, and the start button tries again.
        warning(app, "reply 1002: no player in the player information");
        app.state<Win01bData>().isLogin = false;
        showTips(app, nullptr, app.state<ErrorDara>().text(kErrorReplyNotReadable));
        return;
    }
    // The entry is optional: it may not be defined, or may hold an empty function, so both are
    // tested before the call. It runs before the route is chosen.
    if (const auto* again = app.entries().find<PostKeptResultAgain>(); again != nullptr && *again) {
        (*again)();
    }
    routePlayer(app);
}

void onStartButton(App& app, host::Node& sender)
{
    if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
        // Locks the button for half a second against double taps. The lock applies to each tap,
        // including those that the checks below turn away.
        item->setEnabled(false);
        // The screen may be gone before the delay ends. The weak pointer does not keep the button
        // alive, and lock() then gives null, so nothing is re-enabled.
        host::WeakNodePtr weak = sender.shared_from_this();
        item->runAction(
            host::Sequence::create(host::DelayTime::create(kStartButtonLockSeconds), host::CallFunc::create([weak] {
                                       if (auto node = std::dynamic_pointer_cast<host::MenuItem>(weak.lock())) {
                                           node->setEnabled(true);
                                       }
                                   })));
    }
    // An unset isLogin counts as not logged in. Once it is true the tap is dropped without sound
    // or message.
    if (app.state<Win01bData>().isLogin.value_or(false)) {
        return;
    }
    playInterfaceSound(app, kConfirmSound);
    if (data::readInteger(app.settings(), data::kNetworkType) == 0) {
        showTips(app, nullptr, loginText(app, 1));
        return;
    }
    // Checked ahead of the loading branch, so a tap without a valid login does not start loading
    // the tables.
    if (!checkLogin(app, true)) {
        return;
    }
    auto& core = app.state<CoreGlobals>();
    // This branch returns without logging in; the login follows through the EnterGameScene entry
    // point or a later tap, which finds loadFlag set and skips the load.
    if (!core.loadFlag) {
        core.loadFlag = true;
        showLoadingLayer(app, true);
        // Must follow showLoadingLayer: without a layer on screen updateLoadingProgress returns
        // early and the bar would not be created.
        updateLoadingProgress(app, LoadingProgress::First);
        if (auto refused = app.state<RepositoryState>().repository.load()) {
            warning(app, "data tables: " + *refused);
        }
        return;
    }
    enterGameScene(app);
}

} // namespace

// Reads the store without changing it. Step 0 or below gives FirstCard, step 2 or above gives
// Nickname or Home by comparing id and nickname, and step 1 is decided by the cards in line-up
// "a".
std::optional<GameRoute> routeByGuideStep(const data::Win01bData& store)
{
    if (!store.playerInfo) {
        return std::nullopt;
    }
    const auto& player = *store.playerInfo;
    if (player.guideStep <= 0) {
        return GameRoute::FirstCard;
    }
    if (player.guideStep >= 2) {
        return player.platformUserId == player.nickName ? GameRoute::Nickname : GameRoute::Home;
    }
    // Step 1: the intro needs exactly one card in line-up "a"; without one the player would be
    // stranded on the login screen: no card leads to the first-card choice, more than one home.
    auto it = store.TempplayerHoldFateCardInfo.find("a");
    // A missing line-up and an empty one both count as 0 cards.
    const std::size_t cards = it == store.TempplayerHoldFateCardInfo.end() ? 0 : it->second.size();
    if (cards == 1) {
        return GameRoute::Intro;
    }
    return cards == 0 ? GameRoute::FirstCard : GameRoute::Home;
}

// Can be called repeatedly in either direction. Away from the login screen there is no visit or
// layer, and the call does nothing.
void showLoadingLayer(App& app, bool show)
{
    auto* visit = loginVisit(app);
    auto layer = loginLayer(app);
    if (visit == nullptr || !layer) {
        return;
    }
    auto panel = layoutMember<host::Node>(app, *layer, kButtonPanel);
    if (show) {
        // A second show keeps the layer that is up, along with its bar and progress.
        if (visit->loading.lock()) {
            return;
        }
        auto built = buildLayout(app, std::string(kLoadingLayout));
        if (!built) {
            warning(app, "the loading layer \"Gui_loading\" could not be built");
            return;
        }
        layer->addChild(built->root, kLoadingZOrder);
        // The login layer owns the node; the visit keeps a weak reference, which is how the other
        // functions tell whether loading is on screen.
        visit->loading = built->root;
        if (panel) {
            panel->setVisible(false);
        }
        return;
    }
    if (auto loading = visit->loading.lock()) {
        loading->removeFromParent();
    }
    visit->loading.reset();
    visit->loadingBar.reset();
    // Runs even when no loading layer was up, so each hide brings the buttons back.
    if (panel) {
        panel->setVisible(true);
    }
}

// First builds the bar and sets the total, Complete fills it, and any other call adds one step.
// First must therefore come before the rest.
void updateLoadingProgress(App& app, LoadingProgress call)
{
    auto* visit = loginVisit(app);
    auto layer = visit != nullptr ? visit->loading.lock() : nullptr;
    if (!layer) {
        return;
    }
    auto percentLabel = layoutMember<host::LabelTTF>(app, *layer, kPercentLabel);
    if (call == LoadingProgress::First) {
        if (auto* touch = dynamic_cast<host::Layer*>(layer.get())) {
            // Accepts each touch it is offered, so that taps do not reach the login screen
            // underneath while loading.
            touch->enableTouch(kLoadingTouchPriority, true,
                               [](host::Layer::TouchEvent, const host::Touch&) { return true; });
        }
        const auto& tips = app.state<data::LoadingTips>();
        if (tips.size() > 0) {
            // Tips are numbered from 1 and both ends are included: 5 tips give 1 to 5. The size
            // check above is required, because a range from 1 to 0 is not valid for the
            // distribution.
            std::uniform_int_distribution<std::size_t> pick(1, tips.size());
            if (auto tipLabel = layoutMember<host::LabelTTF>(app, *layer, kTipLabel)) {
                tipLabel->setString(tips.tip(pick(app.state<CoreGlobals>().random)).value_or(""));
            }
        }
        // Prefers the frame from a sprite sheet and falls back to the image file. The two need
        // different scales, 0.5 and 1.0, set below.
        auto frame = spriteFrameByName(app, std::string(kLoadingBarFrame));
        auto sprite = frame ? host::Sprite::createWithSpriteFrame(frame)
                            : host::Sprite::create(app.engine().textures, std::string(kLoadingBarFile), {240, 14});
        auto bar = host::ProgressTimer::create(sprite);
        bar->setType(host::ProgressTimerType::Bar);
        // With the midpoint at the left edge and change along x only, the bar grows from left to
        // right at full height.
        bar->setMidpoint({0, 0.5});
        bar->setBarChangeRate({1, 0});
        bar->setScale(frame ? 0.5 : 1.0);
        bar->setPercentage(0);
        if (auto anchor = layoutMember<host::Node>(app, *layer, kBarAnchor)) {
            bar->setPosition(anchor->getPosition());
        }
        layer->addChild(bar, 1);
        visit->loadingBar = bar;
        visit->loadpro = 0;
        visit->loadTotal = kLoadingSteps;
    } else if (call == LoadingProgress::Complete) {
        visit->loadpro = visit->loadTotal;
    } else {
        visit->loadpro += 1;
    }
    // With 80 steps, one step done is 1.25 percent: the label rounds up to 2%, while the bar takes
    // 1.25. A total of 0 gives 0 instead of a division by zero.
    const double percent = visit->loadTotal > 0 ? visit->loadpro / visit->loadTotal * 100 : 0;
    if (percentLabel) {
        percentLabel->setString(std::string(kLoadingLabelPrefix) +
                                std::to_string(data::wholeNumberClamped(std::ceil(percent))) + "%");
    }
    if (auto bar = std::dynamic_pointer_cast<host::ProgressTimer>(visit->loadingBar.lock())) {
        bar->setPercentage(percent);
    }
}

void showDataLoadFailure(App& app, const std::string& file, const std::string& reason)
{
    auto* visit = loginVisit(app);
    auto layer = visit != nullptr ? visit->loading.lock() : nullptr;
    // Without a loading layer the pop-up goes on the current scene; with neither, there is nowhere
    // to show it and the call ends.
    host::NodePtr parent = layer;
    if (!parent) {
        parent = currentScene(app);
    }
    if (!parent) {
        return;
    }
    if (layer) {
        if (auto percentLabel = layoutMember<host::LabelTTF>(app, *layer, kPercentLabel)) {
            percentLabel->setString(std::string(kDataLoadFailedPrefix) + file);
        }
    }
    // Nothing can go on without the tables: the pop-up's buttons leave it standing.
    PopupTips(
        app, *parent, std::string(kDataLoadFailedPrefix) + file + "\n" + reason + "\n请重新安装游戏。",
        [](int, host::MenuItem&) {}, true);
}

// Can be called again while a login is pending: the new request replaces the old repeat. The reply
// handlers carry on from here.
void enterGameScene(App& app)
{
    const auto saved = data::getAccountPsw(app.secrets());
    auto& channel = app.native().channel();
    if (saved.accountName.empty() || saved.password.empty()) {
        const long long type = channel.PType();
        // Without a saved name or password, channel types 2 to 200 log in again through the
        // channel; the others get the login screen.
        if (type >= 2 && type <= 200) {
            replayChannelLogin(app);
            return;
        }
        showLoadingLayer(app, false);
        openScreen(app, "loginScene");
        return;
    }
    const std::string serverId = data::readText(app.settings(), data::kServerId1);
    // Text that is not a number is looked up as area 0, while the form still sends the saved text
    // unchanged.
    const long long areaId = host::parseNumber<long long>(serverId).value_or(0);
    // The result map is keyed by area id: with "12" saved, an entry for 12 sends loginPlayer, and
    // no entry sends registerPlayer.
    const bool hasRole = app.state<Win01bData>().result.count(areaId) != 0;
    const Form form{{"op", hasRole ? "loginPlayer" : "registerPlayer"},
                    {"pType", std::to_string(channel.PType())},
                    {"name", saved.accountName},
                    {"pass", saved.password},
                    {"serverId", serverId},
                    {"uuid", app.native().analytics().deviceId()}};
    App* a = &app;
    // Every repeat is the same request to the server: one id, so that it applies it once.
    const std::string requestId = host::net::makeRequestId();
    // Form and id are captured by value because the timer calls this long after enterGameScene has
    // returned.
    auto sendOnce = [a, hasRole, form, requestId] {
        const SendOptions options{.silent = true, .bPost = true, .requestId = requestId};
        if (hasRole) {
            send(*a, RoleLogin{form}, options);
        } else {
            send(*a, RoleRegister{form}, options);
        }
    };
    sendOnce();
    // The old repeat has to go before its handle is replaced, or it would keep sending with
    // nothing able to stop it.
    stopRelogin(app);
    // The last argument delays the first repeat, so requests go out at 0, 10, 20 seconds and so on
    // until a reply or a failure calls stopRelogin.
    app.state<LoginGlobals>().relogin = app.director().scheduler().schedule(
        [a, sendOnce](double) {
            showTips(*a, nullptr, loginText(*a, 24));
            sendOnce();
        },
        kReloginSeconds, host::kRepeatForever, kReloginSeconds);
}

void gameStartModule(App& app)
{
    App* a = &app;
    auto& fuc = app.state<SceneFuc>();
    fuc.on<RoleLogin>([a](const ReplyOf<RoleLogin>& reply) { onRoleLogin(*a, reply); });
    fuc.on<RoleRegister>([a](const ReplyOf<RoleRegister>& reply) { onRoleRegister(*a, reply); });
    fuc.on<PlayerGetInfo>([a](const ReplyOf<PlayerGetInfo>& reply) { onPlayerInfo(*a, reply); });
    // Replaces the kept list as a whole; notices that could not be read leave it empty.
    fuc.on<GetNoticeInfo>([a](const GameNotices& notices) {
        a->state<LoginNotices>().msgNoticeInfo = notices.msgNoticeInfo.value.value_or(std::vector<ui::Notice>{});
    });
    fuc.on<OldPlayerPart>([a](const data::StoreUpdate& update) { updateDataCache(*a, update); });
    fuc.on<OldPlayerInfo>([a](const data::StoreUpdate& update) {
        updateDataCache(*a, update);
        const auto& store = a->state<Win01bData>();
        // Below step 2 the update is stored without changing the screen.
        if (store.playerInfo && store.playerInfo->guideStep >= 2) {
            toNicknameOrHome(*a, *store.playerInfo);
        }
    });
    app.handlers().set(std::string(kStartHandler), [a](host::Node& sender) { onStartButton(*a, sender); });
    // A reply that cannot be read ends the wait as a refusal would: the start button comes back.
    auto& watchers = app.state<ReplyRouterState>().failureWatchers;
    for (const int code : {RoleLogin::code.code(), RoleRegister::code.code(), PlayerGetInfo::code.code()}) {
        watchers[code] = [a](long long error) {
            // Other error codes are passed over here; refusals reach onRoleLogin, onRoleRegister
            // and onPlayerInfo as an ErrorReply.
            if (error == kErrorReplyNotReadable) {
                // Both timers are stopped because the same watcher serves all three requests, and
                // stopping one that is not running does nothing.
                stopRelogin(*a);
                stopInfoTimeout(*a);
                showLoadingLayer(*a, false);
            }
        };
    }
    auto& entries = app.entries();
    entries.define<UpdateLoadingProgress>([a](LoadingProgress call) { updateLoadingProgress(*a, call); });
    entries.define<LoginToGame>([a] { initGameModules(*a); });
    entries.define<ShowDataLoadFailure>(
        [a](const std::string& file, const std::string& reason) { showDataLoadFailure(*a, file, reason); });
    entries.define<EnterGameScene>([a] { enterGameScene(*a); });
}

} // namespace app
