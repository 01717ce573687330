/*
 * Connects the long connection to the running App. GameSide holds only a reference to the App and
 * answers the connection's calls from the App's current state, director and services.
 * AppLongConnection owns that adapter and the connection that refers to it. At start-up
 * longConnectionModule fills in the type dictionaries first and attaches the events last.
 */
#include "app/long_connection_module.h"

#include "app/application.h"
#include "app/back_to_loading_scene.h"
#include "app/error_hook.h"
#include "app/http_request.h"
#include "app/request_builder.h"
#include "app/scene_table.h"
#include "app/server_time.h"
#include "app/session.h"
#include "app/tips.h"
#include "data/translate.h"
#include "host/engine/director.h"
#include "host/native/native_services.h"

namespace app {

namespace {

// The offer of the way home sits above the battle and the room, under the request path's panel.
constexpr int kWayHomeOfferTag = 130;
constexpr int kWayHomeOfferZOrder = 100;

class GameSide final : public LongConnectionGame {
public:
    explicit GameSide(App& app) : app_(app) {}

    std::string loginKey() override { return app_.state<Session>().playerKey; }
    double serverTimeMilli() override { return getServerTimeMilli(app_); }
    void reportError(const std::string& message) override { errorHook(app_, message); }
    void trace(const std::string& line) override { app_.debug().echo(line); }
    void showConnectionTip(int entry) override
    {
        showTips(app_, nullptr, app_.state<data::TranslateTable>().text("connection", static_cast<std::size_t>(entry)));
    }
    host::Scene* runningScene() override { return app_.director().runningScene().get(); }
    bool runningSceneIs(std::string_view key) override
    {
        // Compares scene objects, not kinds: another instance than the table's gives false, and so
        // does having no running scene, whatever the table holds for the key.
        const host::ScenePtr running = app_.director().runningScene();
        return running && app_.state<SceneTable>().scene(std::string(key)) == running;
    }
    void showFreshConnectionMask() override
    {
        if (const host::ScenePtr scene = app_.director().runningScene()) {
            scene->removeChildByTag(kConnectionMaskTag);
        }
        connectionMask(app_);
    }
    void refreshWorldBoss() override
    {
        sendGameRequest(app_, GameCall::withoutParams("Boss", "refresh"), kWorldBossRefreshCode, true);
    }
    void logoutToLoginScreen() override
    {
        app_.native().channel().PLogout();
        BackToLoadingScene(app_);
    }
    void offerWayHome(int entry, std::function<void()> home) override
    {
        const host::ScenePtr scene = app_.director().runningScene();
        if (!scene) {
            return;
        }
        // Offers share one tag, so removing by it first keeps repeated offers from stacking up.
        scene->removeChildByTag(kWayHomeOfferTag);
        const std::string text =
            app_.state<data::TranslateTable>().text("connection", static_cast<std::size_t>(entry)).value_or("");
        app_.debug().echo("long connection: " + text);
        // The pop-up hangs on this tagged node, so removing the node takes the whole offer away.
        auto holder = host::Node::create();
        scene->addChild(holder, kWayHomeOfferZOrder, kWayHomeOfferTag);
        // The call-back captures a raw pointer, since a shared one could close an ownership cycle
        // from holder through pop-up and call-back back to the holder.
        host::Node* held = holder.get();
        PopupTips(
            app_, *holder, text,
            [held, home](int tag, host::MenuItem&) {
                auto keep = held->shared_from_this(); // the holder outlives its own removal here
                held->removeFromParent();
                // Tag 1 is the confirm button; any other tag only closes the offer. It is already
                // off the scene here, so `home` is free to change scenes.
                if (tag == 1 && home) {
                    home();
                }
            },
            true);
    }

private:
    App& app_;
};

} // namespace

// The initialisers rely on the declaration order of the members: `game_` exists before the
// connection takes a reference to it, and is destroyed after it.
AppLongConnection::AppLongConnection(App& app)
    : game_(std::make_unique<GameSide>(app)),
      connection_(std::make_unique<LongConnection>(app.tcp(), app.settings(), app.native().clock(), *game_))
{}

AppLongConnection::~AppLongConnection() = default;

void longConnectionModule(App& app)
{
    auto& connection = app.longConnection();
    auto loaded = loadMsgTypeDictionaries(app.options().resDir / std::string(kMsgTypeFile),
                                          [&app](const std::string& line) { app.debug().echo(line); });
    if (!loaded) {
        // Thrown before anything is set or attached, so a failed load leaves the connection
        // without dictionaries and events.
        throw ScriptError(loaded.error());
    }
    connection.setDictionaries(std::move(loaded.value()));
    connection.attach(&app.native().lifeEvents());
}

} // namespace app
