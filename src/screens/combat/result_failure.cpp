/*
 * Keeps the last battle result until the server has answered for it, so that a post whose outcome
 * is unknown can be repeated. Sending stores the result with a fresh request id, and each re-post
 * reuses that id, whether it comes from the panel's button or after a login. A confirmation or a
 * refusal drops the result, while an unreadable reply or an expired session keeps it. The module
 * body makes the state for this and registers the failure watchers and the reply handler through
 * which the outcomes return.
 */
#include "screens/combat/result_failure.h"

#include "app/application.h"
#include "screens/campaign/campaign_entries.h"
#include "app/entry_points.h"
#include "app/error_hook.h"
#include "app/error_texts.h"
#include "app/http_request.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "combat/combat_procedure.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/net/http_client.h"
#include "ui/link_screens.h"
#include "screens/login/login_entries.h"

namespace app {

namespace {

constexpr const char* kBattleSceneKey = "combatScene";

// Returns a reference into the app's state, so assigning to it or resetting it changes the one
// kept result.
std::optional<KeptResult>& kept(App& app)
{
    return app.state<KeptResultState>().kept;
}

void removePanel(App& app)
{
    if (auto scene = app.director().runningScene()) {
        scene->removeChildByTag(kResultFailureTag);
    }
}

void postAgain(App& app)
{
    // The panel goes before the post, so its button can't be tapped twice for one attempt; another
    // failure builds a new panel. The result stays kept meanwhile.
    removePanel(app);
    if (const auto& result = kept(app)) {
        send(app, MissionFinish{result->result}, {.requestId = result->requestId});
    }
}

// The battle is over and its result will not open the result screens: off the field, to the
// world map after a campaign fight, home otherwise.
void wayHome(App& app)
{
    // The kept result is not reset here, so leaving the battle doesn't give it up:
    // postKeptResultAgain can still send it.
    removePanel(app);
    BattleInputs& inputs = app.state<BattleInputs>();
    if (app.findState<campaign::Gui04Table>() != nullptr) {
        campaign::stopFightClock(app);
    }
    if (const auto& rec = app.state<CombatAppState>().globals.gCombat; rec && rec->Procedure) {
        rec->Procedure->combatEndRelease();
    }
    // Set after the battle's release and before either screen opens, so that the next screen is
    // laid out for this size.
    app.director().setDesignResolutionSize({320, 480}, host::ResolutionPolicy::ExactFit);
    if (inputs.mission.family() == combat::MissionFamily::Campaign) {
        openScreen(app, ui::kMapScene, {.missionCode = inputs.mission.curGkID});
    } else {
        openScreen(app, "homeScene");
    }
}

// The panel over the finished battle: the error's text, a re-post while the result is kept, and
// the way home.
void showPanel(App& app, const std::string& text, bool canPostAgain)
{
    auto scene = app.director().runningScene();
    if (!scene || scene != app.state<SceneTable>().scene(kBattleSceneKey)) {
        return; // the player has left the battle already
    }
    // A second failure replaces the earlier panel instead of stacking another one under the same
    // tag.
    scene->removeChildByTag(kResultFailureTag);
    auto built = buildLayout(app, kResultFailureLayout);
    // The test for children also protects the front() call below, which must not be made on an
    // empty list.
    if (!built || built->root->getChildren().empty()) {
        errorHook(app, std::string("the result failure panel \"") + kResultFailureLayout + "\" did not build");
        return;
    }
    auto layer = host::Layer::create();
    // Accepts every touch, so that the finished battle underneath doesn't react while the panel is
    // up.
    layer->enableTouch(kRequestTouchPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    layer->addChild(built->root);
    scene->addChild(layer, kResultFailureZOrder, kResultFailureTag);
    const host::NodePtr box = built->root->getChildren().front();
    if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(box->getChildByTag(kResultFailureTextTag))) {
        label->setString(text);
    }
    auto menu = std::dynamic_pointer_cast<host::Menu>(box->getChildByTag(1));
    if (!menu) {
        errorHook(app, std::string("the result failure panel \"") + kResultFailureLayout + "\" has no menu");
        return;
    }
    // Since the layer takes every touch, the buttons work only if the menu is asked before it,
    // hence a priority of its own.
    menu->setTouchPriority(kReconnectMenuPriority);
    App* a = &app;
    if (auto again = std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(kResultPostAgainTag))) {
        // Hidden as well as disabled after a refusal, which leaves the way home as the choice.
        again->setVisible(canPostAgain);
        again->setEnabled(canPostAgain);
        again->setCallback([a](host::MenuItem&) { postAgain(*a); });
    }
    if (auto home = std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(kResultWayHomeTag))) {
        home->setCallback([a](host::MenuItem&) { wayHome(*a); });
    }
}

// The kept result's re-post after a login: merged into the store, no result screens.
void onPostedAgain(App& app, const MissionFinishReply& reply)
{
    kept(app).reset();
    updateDataCache(app, reply.update);
    // The chapter number is overwritten only when the reply carries one; otherwise the known
    // progress stands.
    if (reply.fields.missionChapNum) {
        campaign::campaignProgress(app).missionChapNum = *reply.fields.missionChapNum;
    }
    app.debug().echo("combat: the kept battle result was confirmed");
}

} // namespace

void sendMissionResult(App& app, const combat::CombatResult& result)
{
    // Stored before the post, so that the failure watcher finds the result however soon it fires.
    // A result still kept from an earlier battle is replaced, and the new one gets its own id.
    kept(app) = KeptResult{result, host::net::makeRequestId()};
    send(app, MissionFinish{result}, {.requestId = kept(app)->requestId});
}

void missionResultConfirmed(App& app)
{
    kept(app).reset();
    removePanel(app);
}

void onMissionResultFailed(App& app, long long error)
{
    // Three outcomes follow: an unreadable reply keeps the result and shows the panel with the
    // re-post button, an expired session keeps it and shows nothing, and any other error drops it
    // and shows the panel without the button.
    const bool unconfirmed = error == kErrorReplyNotReadable || error == kErrorSessionExpired;
    if (!unconfirmed) {
        kept(app).reset(); // the server's answer: a re-post would be refused again
    }
    if (error == kErrorSessionExpired) {
        return; // the road leads back to login; the result goes again after it
    }
    const auto& texts = app.state<ErrorDara>();
    // An error without a text of its own borrows that of the unreadable reply, and failing that
    // the panel's text is empty. The button also needs a kept result, as there would be nothing to
    // send.
    showPanel(app, texts.text(error).value_or(texts.text(kErrorReplyNotReadable).value_or("")),
              unconfirmed && kept(app).has_value());
}

void postKeptResultAgain(App& app)
{
    // Sent as a request type of its own, so that the reply is merged by onPostedAgain and a
    // failure brings up no panel, the battle being long off the screen.
    if (const auto& result = kept(app)) {
        app.debug().echo("combat: the battle result the server did not confirm goes again");
        send(app, MissionFinishAgain{result->result}, {.requestId = result->requestId});
    }
}

void resultFailureModule(App& app)
{
    app.makeState<KeptResultState>();
    App* a = &app;
    auto& watchers = app.state<ReplyRouterState>().failureWatchers;
    watchers[MissionFinish::code.code()] = [a](long long error) { onMissionResultFailed(*a, error); };
    // After a login only a refusal ends the wait: the session's end keeps the result for the next.
    watchers[MissionFinishAgain::code.code()] = [a](long long error) {
        // An unreadable reply doesn't tell whether the server took the result, so it stays kept
        // here too.
        if (error != kErrorReplyNotReadable && error != kErrorSessionExpired) {
            kept(*a).reset();
        }
    };
    app.state<SceneFuc>().on<MissionFinishAgain>([a](const MissionFinishReply& reply) { onPostedAgain(*a, reply); });
    app.entries().define<PostKeptResultAgain>([a] { postKeptResultAgain(*a); });
}

} // namespace app
