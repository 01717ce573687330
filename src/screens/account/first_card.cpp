/*
 * Lets the player choose one of three starter cards and drives the requests that follow. A tab
 * calls showCandidate, which redraws all three places, and a confirm button sends SelectCard. Its
 * reply triggers FirstCardPlayerInfo, and the answer to that reaches onPlayerInfo, which sets
 * guide step 1 and goes on to the tutorial or the nickname screen. login08SceneInit must record
 * the rest places before a card moves, because showCandidate measures every nudge from them.
 */
#include "screens/account/first_card.h"

#include <string>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "app/win01b_data.h"
#include "data/translate.h"
#include "host/engine/actions.h"
#include "host/engine/audio.h"
#include "host/engine/menu.h"
#include "screens/login/login_entries.h"
#include "ui/ui_entries.h"

namespace app {

namespace {

constexpr double kPopUpSeconds = 0.15;
constexpr double kPopDownSeconds = 0.1;
constexpr double kPopUpScale = 0.7;
constexpr double kPopDownScale = 0.4;
constexpr double kNudgeSeconds = 0.1;

// Where each card's picture goes when it becomes the candidate: two steps from its rest place.
constexpr host::Vec2 kNudgeSteps[3][2] = {{{68, 0}, {40, 0}}, {{-30, 0}, {0, 0}}, {{48, 0}, {24, 0}}};

host::ScenePtr firstCardScene(App& app)
{
    return app.state<SceneTable>().scene("selectedScene");
}

// Joins stem and number into the layout name, so "card" and 2 look up "card2". The result can be
// null and is tested at each use.
host::NodePtr member(App& app, const host::Node& layer, std::string_view stem, int n)
{
    return layoutMember<host::Node>(app, layer, std::string(stem) + std::to_string(n));
}

// The node grows to 0.7 in 0.15 seconds and settles at 0.4 in another 0.1. Running actions are
// stopped first, or quick changes of tab would leave two sequences fighting over the scale.
void pop(host::Node& node)
{
    node.stopAllActions();
    node.runAction(host::Sequence::create(
        {host::ScaleTo::create(kPopUpSeconds, kPopUpScale), host::ScaleTo::create(kPopDownSeconds, kPopDownScale)}));
}

std::string tutorialMission(App& app)
{
    return app.state<data::TranslateTable>().textOrEmpty("freshGuider", 46) + "1";
}

// The cache is updated before anything else, so the guide step and the next screen work with the
// fetched player data. Both branches set step 1 and begin the same mission; with the tutorial on,
// the battle entry takes over and no screen is opened here.
void onPlayerInfo(App& app, const data::StoreUpdate& update)
{
    updateDataCache(app, update);
    auto& tracker = app.state<AnalyticsTracker>();
    if (tutorialSwitchOn(app)) {
        ui::updateGuideStep(app, 1, "selectedScene");
        tracker.MissionBegin(app, tutorialMission(app));
        callEntry<PlaycombatEffectEntry>(app);
        return;
    }
    ui::updateGuideStep(app, 1, "selectedScene");
    openScreen(app, "nicknameScene");
    tracker.MissionBegin(app, tutorialMission(app));
}

} // namespace

bool tutorialSwitchOn(App& app)
{
    return ui::callEntryOr<YindaoSwtich>(app, true);
}

void showCandidate(App& app, int n)
{
    playInterfaceSound(app, kConfirmSound);
    auto scene = firstCardScene(app);
    auto layer = scene ? rootLayerOf(*scene) : nullptr;
    auto* visit = visitState<Login08Visit>(scene.get());
    if (!layer || visit == nullptr) {
        return;
    }
    for (int i = 1; i <= 3; ++i) {
        const bool candidate = i == n;
        if (auto tab = std::dynamic_pointer_cast<host::MenuItem>(member(app, *layer, "tab", i))) {
            // The candidate's own tab is switched off and the other two are switched on again, so
            // a tap always asks for a different card.
            tab->setEnabled(!candidate);
        }
        for (std::string_view stem : {"marker", "detail"}) {
            if (auto node = member(app, *layer, stem, i)) {
                node->setVisible(candidate);
                if (candidate) {
                    pop(*node);
                }
            }
        }
        if (auto cover = member(app, *layer, "cover", i)) {
            cover->setVisible(!candidate);
        }
        if (auto card = member(app, *layer, "card", i)) {
            const host::Vec2 rest = visit->restPlaces[static_cast<std::size_t>(i - 1)];
            card->stopAllActions();
            // A card may be caught in mid-move. Stopping it and putting it back at rest returns
            // the former candidate to its place and gives the new one a fixed starting point.
            card->setPosition(rest);
            if (candidate) {
                const auto& steps = kNudgeSteps[i - 1];
                // MoveTo takes absolute targets, hence the added rest place. Card 1 runs to rest.x
                // + 68 and falls back to + 40, card 2 swings to - 30 and returns to rest, each
                // step taking 0.1 seconds.
                card->runAction(host::Sequence::create(
                    {host::MoveTo::create(kNudgeSeconds, {rest.x + steps[0].x, rest.y + steps[0].y}),
                     host::MoveTo::create(kNudgeSeconds, {rest.x + steps[1].x, rest.y + steps[1].y})}));
            }
        }
        if (auto hint = member(app, *layer, "hint", i)) {
            // Hints disappear for all three places once a tab is chosen, the candidate's included.
            hint->setVisible(false);
        }
    }
    if (auto panel = layoutMember<host::Node>(app, *layer, kSharedPanel)) {
        panel->setVisible(true);
    }
}

void chooseFirstCard(App& app, host::Node& sender, long long cardCode)
{
    if (auto menu = std::dynamic_pointer_cast<host::Menu>(
            sender.getParent() != nullptr ? sender.getParent()->shared_from_this() : nullptr)) {
        // Disabling the whole menu for 1.5 seconds keeps a quick second tap from sending another
        // choice. If the sender's parent is not a menu, the lock is skipped and the request still
        // goes out.
        menu->setEnabled(false);
        // The menu owns the action and the action owns this callback, so a shared pointer here
        // would make the menu hold itself. The weak one also copes with a menu that is gone when
        // the delay ends.
        host::WeakNodePtr weak = menu;
        menu->runAction(
            host::Sequence::create({host::DelayTime::create(kConfirmLockSeconds), host::CallFunc::create([weak] {
                                        if (auto held = std::dynamic_pointer_cast<host::Menu>(weak.lock())) {
                                            held->setEnabled(true);
                                        }
                                    })}));
    }
    playInterfaceSound(app, kConfirmSound);
    // The handler for SelectCard's reply uses nothing from it, so the chosen code is kept here,
    // ahead of the request.
    app.state<LoginGlobals>().loginCardCode = cardCode;
    send(app, SelectCard{cardCode});
}

void login08SceneInit(App& app, host::Scene& scene)
{
    auto& visit = startVisit<Login08Visit>(scene);
    if (auto layer = rootLayerOf(scene)) {
        for (int i = 1; i <= 3; ++i) {
            if (auto card = member(app, *layer, "card", i)) {
                // A card missing from the layout keeps the default place, which showCandidate does
                // not use because it skips that card as well.
                visit.restPlaces[static_cast<std::size_t>(i - 1)] = card->getPosition();
            }
        }
    }
    app.audio().playBackgroundMusic(std::string(data::MUSIC_SOURCE_PATH) + "music_main.mp3", true);
}

void login08Module(App& app)
{
    App* a = &app;
    auto& fuc = app.state<SceneFuc>();
    fuc.on<SelectCard>([a](const data::Unread&) { send(*a, FirstCardPlayerInfo{}); });
    fuc.on<FirstCardPlayerInfo>([a](const data::StoreUpdate& update) { onPlayerInfo(*a, update); });
    fuc.on<FirstCardGuideStep>([a](const data::PlayerUpdate& result) {
        // Ends the mission that onPlayerInfo began.
        a->state<AnalyticsTracker>().MissionCompleted(*a);
        updatePlayerCache(*a, result);
    });
    // With the tutorial on, a failure in slot 21 still sets step 1 and lets the player go on to
    // the home screen; with it off, nothing is done here.
    fuc.onTutorialFailure(21, [a](const ErrorReply&) {
        if (!tutorialSwitchOn(*a)) {
            return;
        }
        ui::updateGuideStep(*a, 1, "selectedScene");
        openScreen(*a, "homeScene");
    });
    for (std::size_t i = 0; i < kCardTabHandlers.size(); ++i) {
        // Handler index 0 stands for card 1, matching the numbers in the layout names. The lambda
        // copies n, since the loop variable is gone when a tab is tapped.
        const int n = static_cast<int>(i) + 1;
        app.handlers().set(std::string(kCardTabHandlers[i]), [a, n](host::Node&) { showCandidate(*a, n); });
    }
    for (const auto& card : kStarterCards) {
        const long long code = card.cardCode;
        app.handlers().set(std::string(card.confirmHandler),
                           [a, code](host::Node& sender) { chooseFirstCard(*a, sender, code); });
    }
}

} // namespace app
