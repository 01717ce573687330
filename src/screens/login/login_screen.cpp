/*
 * Builds the login screen and runs its opening sequence. win01bModule comes first: it creates the
 * shared states and registers the handlers the rest relies on. win01b_init then fills a built
 * scene and, when another named scene is being replaced, plays the opening timeline, after which
 * the area notice is requested. The notice's close button, or a reply without a notice to show,
 * leads to strCallBack, which shows the buttons and schedules checkLogin.
 * LoginGlobals::openingPending lets that ending happen once.
 */
#include "screens/login/login_screen.h"

#include "app/application.h"
#include "app/back_to_loading_scene.h"
#include "app/core_globals.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "app/session.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/settings_keys.h"
#include "data/translate.h"
#include "data/win01b_data_utils.h"
#include "host/engine/actions.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/native/channel_bridge.h"
#include "host/native/native_services.h"
#include "host/net/tcp_client.h"
#include "host/store/settings_store.h"
#include "screens/login/area_list.h"
#include "screens/login/game_start.h"
#include "screens/login/intro.h"
#include "screens/login/payment.h"
#include "screens/login/platform_login.h"

namespace app {

namespace {

constexpr double kAutoLoginDelay = 0.01;
constexpr double kLastErrorTipSeconds = 15;
constexpr double kStoreNoticeSeconds = 6;
constexpr std::string_view kLoginMusic = "music_login.mp3";

// A member the layout does not provide is skipped without an error.
void setLabel(App& app, const host::Node& layer, std::string_view member, const std::string& text)
{
    if (auto label = layoutMember<host::LabelTTF>(app, layer, member)) {
        label->setString(text);
    }
}

void setMemberVisible(App& app, const host::Node& layer, std::string_view member, bool visible)
{
    if (auto node = layoutMember<host::Node>(app, layer, member)) {
        node->setVisible(visible);
    }
}

std::string savedAccountName(App& app)
{
    return data::readSecret(app.secrets(), data::kAccountName).value_or("");
}

// The login layer's enter steps.
void onLoginEnter(App& app, host::Node& layer)
{
    playInterfaceSound(app, kLogoSound);
    refreshTTF(app);
    // DefaultServerInf: the long connection closes, the old pop-ups go, the saved area shows.
    app.tcp().disconnect();
    layer.removeChildByTag(kOldAreaPopupTag);
    layer.removeChildByTag(kOldServerTag);
    setLabel(app, layer, kAreaLabel, data::readText(app.settings(), data::kServerName));
    setLabel(app, layer, kAccountLabel, savedAccountName(app));
    app.audio().playBackgroundMusic(std::string(data::MUSIC_SOURCE_PATH) + std::string(kLoginMusic), true);
    app.state<CoreGlobals>().freshData.reset();
    if (app.debug().enabled()) {
        const auto last = data::readText(app.settings(), data::kLastScriptError);
        if (!last.empty()) {
            // Removed before it is shown, so a stored error gives one tip and not one on each
            // later enter.
            app.settings().remove(data::kLastScriptError.key);
            showTips(app, nullptr, last, kLastErrorTipSeconds);
        }
    }
}

// strCallBack normally runs from the pop-up's close button. Each path that shows no pop-up has to
// call it directly, or the button panel would stay hidden and the automatic login would not start.
void onAreaNotice(App& app, const AreaNoticeReply& reply)
{
    if (reply.errorCode != 1) {
        strCallBack(app);
        return;
    }
    auto running = app.director().runningScene();
    auto popup = running ? buildLayout(app, std::string(kNoticeLayout)) : std::nullopt;
    if (!popup) {
        strCallBack(app);
        return;
    }
    setLabel(app, *popup->root, kNoticeLabel, reply.result.value_or(""));
    // One below kTipZOrder, so a tip placed at that order is still drawn above the notice.
    running->addChild(popup->root, kTipZOrder - 1);
}

} // namespace

std::string loginText(App& app, std::size_t index)
{
    return app.state<data::TranslateTable>().textOrEmpty("login", index);
}

// Look the visit up each time instead of keeping the pointer: win01b_init starts a new visit for
// each scene it fills.
LoginVisit* loginVisit(App& app)
{
    return visitState<LoginVisit>(app.state<SceneTable>().scene("loadScene").get());
}

host::NodePtr loginLayer(App& app)
{
    auto* visit = loginVisit(app);
    return visit != nullptr ? visit->tempgameLayer.lock() : nullptr;
}

bool loginSceneRunning(App& app)
{
    auto running = app.director().runningScene();
    // Compares the scene objects, not their names. The test of running keeps two null pointers
    // from counting as a match.
    return running && running == app.state<SceneTable>().scene("loadScene");
}

void playInterfaceSound(App& app, std::size_t position)
{
    if (auto file = app.state<Win01bData>().Music_Table.path("interface", position)) {
        app.audio().playEffect(*file);
    }
}

void refreshTTF(App& app)
{
    // Does nothing without a login layer, so callers need not check which screen is showing.
    if (auto layer = loginLayer(app)) {
        setLabel(app, *layer, kAccountLabel, savedAccountName(app));
        setLabel(app, *layer, kAreaLabel, data::readText(app.settings(), data::kServerName));
    }
}

void updatePlayerHoldCardInfo(App& app, const nlohmann::json& reply)
{
    if (auto failed = updateDataCache(app, reply)) {
        warning(app, "updatePlayerHoldCardInfo: " + *failed);
    }
}

void requestAreaNotice(App& app)
{
    send(app, AreaNotice{});
}

// False does not mean failure: a login may have been started whose result comes later. Without
// interactive, no login window is opened, but a saved own account is still sent to platLogin.
bool checkLogin(App& app, bool interactive)
{
    auto& channel = app.native().channel();
    if (channel.PIsLogin()) {
        return true;
    }
    const long long type = channel.PType();
    // Types 1 and above 200 use the game's own accounts and the rest use the channel's login: 1
    // and 201 are own accounts, 2 and 200 are not.
    const bool ownAccounts = type == 1 || type > 200;
    if (interactive && !ownAccounts) {
        channel.PLogin();
        return false;
    }
    if (!ownAccounts) {
        return false;
    }
    const auto saved = data::getAccountPsw(app.secrets());
    // Both parts are needed; with either one empty, an interactive call opens the login form
    // instead.
    if (!saved.accountName.empty() && !saved.password.empty()) {
        platLogin(app, saved.accountName, saved.password);
    } else if (interactive) {
        openScreen(app, "loginScene");
    }
    return false;
}

void strCallBack(App& app, host::Node* sender)
{
    // The pop-up is taken to be the sender's grandparent. The close button must therefore stay
    // exactly two levels below the pop-up's root, or a different node is removed.
    if (sender != nullptr && sender->getParent() != nullptr && sender->getParent()->getParent() != nullptr) {
        sender->getParent()->getParent()->removeFromParent();
    }
    auto& globals = app.state<LoginGlobals>();
    // Once the opening is over, this function is just the close action of the pop-up.
    if (!globals.openingPending) {
        return;
    }
    globals.openingPending = false;
    auto layer = loginLayer(app);
    // Shown before the account switch is looked at, so the buttons come back on either path.
    if (layer) {
        setMemberVisible(app, *layer, kButtonPanel, true);
    }
    auto& session = app.state<Session>();
    // Holds back one automatic login, which could sign the player straight back in with the saved
    // account. The flag is used up here.
    if (session.switchAccount) {
        session.switchAccount = false;
        return;
    }
    if (layer) {
        App* a = &app;
        // Delayed through an action, so the login does not start inside the reply or button
        // handler that called this function.
        layer->runAction(host::Sequence::create(host::DelayTime::create(kAutoLoginDelay),
                                                host::CallFunc::create([a] { checkLogin(*a, true); })));
    }
}

void win01b_init(App& app, host::Scene& scene)
{
    auto& settings = app.settings();
    // Sound is off when the setting holds the text "false"; any other value, an empty one
    // included, leaves the volume alone.
    if (data::readText(settings, data::kBackgroundMusicVolume) == "false") {
        app.audio().setBackgroundMusicVolume(0);
    }
    if (data::readText(settings, data::kEffectsVolume) == "false") {
        app.audio().setEffectsVolume(0);
    }
    host::NodePtr layer = rootLayerOf(scene);
    if (!layer) {
        throw ScriptError("win01b_init: the login scene has no layer");
    }
    // Must be set before the layer's enter callback runs, because refreshTTF finds the layer
    // through this visit.
    startVisit<LoginVisit>(scene).tempgameLayer = layer;
    App* a = &app;
    layer->setOnEnterCallback([a](host::Node& node) { onLoginEnter(*a, node); });
    layer->setOnExitCallback([](host::Node& node) { node.setTouchEnabled(true); });
    setLabel(app, *layer, kVersionLabel, loginText(app, 12) + (app.native().channel().PType() == 2 ? "1.00" : "1.0.0"));
    setLabel(app, *layer, kAreaCaption, loginText(app, 15));
    setLabel(app, *layer, kAccountCaption, loginText(app, 16));
    chooseDefaultArea(app);
    // Once per run: the player learns that saved accounts were reset or cannot be saved.
    if (auto notice = app.takeStoreNotice()) {
        showTips(app, layer.get(), *notice, kStoreNoticeSeconds);
    }

    // The opening sequence runs when the login scene replaces a named scene other than itself.
    auto running = app.director().runningScene();
    if (!running || running->getName().empty() || running->getName() == "loadScene") {
        return;
    }
    auto manager = animationManagerOf(&scene);
    if (!manager) {
        return;
    }
    // The callback is stored in the scene's own animation manager, so a strong pointer there would
    // keep the layer alive for as long as the callback.
    host::WeakNodePtr weakLayer = layer;
    manager->setCompletedCallback([a, weakLayer](const std::string& name) {
        if (name != "Default Timeline") {
            return;
        }
        auto layer = weakLayer.lock();
        // If the opening has already ended, strCallBack returns at once and no second notice is
        // requested.
        if (!layer || !a->state<LoginGlobals>().openingPending) {
            strCallBack(*a);
            return;
        }
        // Keeps the start button out of reach while the notice is on its way; strCallBack shows
        // the panel again.
        setMemberVisible(*a, *layer, kButtonPanel, false);
        layer->runAction(host::CallFunc::create([a] { requestAreaNotice(*a); }));
    });
    manager->runAnimationsForSequenceNamed("Default Timeline");
}

void win01bModule(App& app)
{
    app.makeState<Win01bData>(Win01bData::firstDeclaration());
    app.makeState<LoginGlobals>();
    app.makeState<Gui31Data>();
    app.makeState<LoginNotices>();
    // The equipment caches the player-data merge fills.
    app.modules().exec("equipment");
    app.modules().exec("gui_equipment");
    // The old login's error texts, which only the older login paths read.
    app.modules().exec("LoginErrorInforTable");
    // Slot 1 is ensured before any handler is registered, both here and in the part modules below.
    app.state<SceneFuc>().ensureSlot(1);
    App* a = &app;
    app.state<SceneFuc>().on<AreaNotice>([a](const AreaNoticeReply& reply) { onAreaNotice(*a, reply); });
    app.handlers().set(std::string(kNoticeClose), [a](host::Node& sender) { strCallBack(*a, &sender); });
    app.state<LogoutSteps>().add("resetLoginGlobals", LogoutPhase::WithStore, [a] {
        auto& login = a->state<LoginGlobals>();
        login.curSelectTeamId = 0;
        login.loginCardCode = 0;
    });
    // The parts come last, when the states they share are in place.
    platformLoginModule(app);
    areaListModule(app);
    gameStartModule(app);
    paymentModule(app);
    introModule(app);
}

} // namespace app
