/*
 * Plays chains of animated layers over the running scene, where the end of one layer's timeline
 * starts the next step. One chain shows the three kIntroLayouts and ends by opening combatScene;
 * the other shows the four kStoryLayouts and ends by opening selectedScene. Both keep the current
 * layer in the same IntroState, which has to exist before showLayer or a button handler runs. The
 * module functions at the end register the button handlers and the entry point, and schedule a
 * frame-counted preloader that opens loadScene.
 */
#include "screens/login/intro.h"

#include <array>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "data/translate.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/native/analytics.h"
#include "host/native/native_services.h"
#include "combat/battle_handover.h"
#include "screens/login/login_screen.h"

namespace app {

namespace {

// Used both to start a timeline and to recognise its end in the completed callbacks, so the two
// uses have to stay the same string.
constexpr std::string_view kDefaultTimeline = "Default Timeline";
constexpr int kIntroZOrder = 600;
constexpr double kSkipLockSeconds = 0.8;
constexpr int kPreloadFrames = 9;

std::string music(std::string_view file)
{
    return std::string(data::MUSIC_SOURCE_PATH) + std::string(file);
}

// Adds the layout to the running scene in place of the intro's current layer and runs `timeline`.
std::shared_ptr<host::LayoutAnimationManager> showLayer(App& app, std::string_view layout, std::string_view timeline,
                                                        int tag = -1)
{
    auto running = app.director().runningScene();
    auto built = running ? buildLayout(app, std::string(layout)) : std::nullopt;
    auto& state = app.state<IntroState>();
    // The old layer goes even when the new one could not be built, so a failed step leaves no
    // stale layer on screen and an empty handle for the callers to find.
    if (auto old = state.layer.lock()) {
        old->removeFromParent();
    }
    if (!built) {
        state.layer.reset();
        return nullptr;
    }
    running->addChild(built->root, kIntroZOrder, tag);
    // A weak handle: the layer lives as a child of the scene, so lock() gives null once the scene
    // has dropped it.
    state.layer = built->root;
    built->animationManager->runAnimationsForSequenceNamed(std::string(timeline));
    // The timeline is already running when the caller attaches its completed callback to this
    // manager.
    return built->animationManager;
}

// Clearing the id makes a second call do nothing. The button can also be pressed before
// fire_loop.mp3 has started, when there is no id yet.
void stopLoop(App& app)
{
    auto& state = app.state<IntroState>();
    if (state.loopEffect) {
        app.audio().stopEffect(*state.loopEffect);
        state.loopEffect.reset();
    }
}

// After "over": the tutorial battle starts.
void finishIntro(App& app)
{
    auto& state = app.state<IntroState>();
    if (state.finished) {
        return;
    }
    // Set before any other work, so a second end of "over" cannot report the mission or open the
    // battle again.
    state.finished = true;
    if (auto layer = state.layer.lock()) {
        layer->removeFromParent();
    }
    state.layer.reset();
    // Begin and completion are reported together, at the moment the intro ends.
    auto& analytics = app.native().analytics();
    const std::string mission = app.state<data::TranslateTable>().textOrEmpty("freshGuider", 46) + "2";
    analytics.onMissionBegin(mission);
    analytics.onMissionCompleted(mission);
    app.modules().exec("combatProcedure");
    // Has to be set before openScreen, so that it is already true for whatever opening the scene
    // runs.
    app.state<BattleInputs>().firstTutorial = true;
    openScreen(app, "combatScene", {.mode = "loading"});
    app.debug().echo("PlaycombatEffect: the first tutorial battle \"UI_ZD01\" with card " +
                     std::to_string(app.state<LoginGlobals>().loginCardCode));
}

// The last step, by the end of "stop" or by the button, whichever comes first.
void runOver(App& app)
{
    // A press after "stop" ended plays "over" again; the battle still starts once.
    auto& state = app.state<IntroState>();
    // Raised first because the callback from onIntroStage checks it: a "stop" that ends after the
    // press then no longer leads to a second runOver.
    state.finishing = true;
    stopLoop(app);
    auto layer = state.layer.lock();
    auto manager = layer ? host::layoutAnimationManager(*layer) : nullptr;
    // Without a manager "over" can never report its end, so the battle starts directly.
    if (!manager) {
        finishIntro(app);
        return;
    }
    // The callback runs after this function has returned, so it holds the application's address
    // and looks the intro state up afresh.
    App* a = &app;
    manager->setCompletedCallback([a](const std::string& name) {
        if (name == "over") {
            finishIntro(*a);
        }
    });
    manager->runAnimationsForSequenceNamed("over");
    app.audio().playEffect(music("fire_button.mp3"));
}

// Drives the button layer. The end of "open" starts "stop" and the looping sound, whose id is kept
// for stopLoop; the end of "stop" has the same effect as pressing the button.
void onThirdLayer(App& app, const std::string& name)
{
    auto& state = app.state<IntroState>();
    auto layer = state.layer.lock();
    auto manager = layer ? host::layoutAnimationManager(*layer) : nullptr;
    if (name == "open" && manager) {
        manager->runAnimationsForSequenceNamed("stop");
        state.loopEffect = app.audio().playEffect(music("fire_loop.mp3"), true);
    } else if (name == "stop") {
        runOver(app);
    }
}

// Stages start at 2 because PlaycombatEffect shows the first layer itself. Stage n shows
// kIntroLayouts[n - 1]: stage 2 takes index 1, and stage 3 takes index 2, the layer with the
// button.
void onIntroStage(App& app, unsigned stage)
{
    App* a = &app;
    auto& state = app.state<IntroState>();
    state.stage = stage;
    if (stage == 2) {
        if (auto manager = showLayer(app, kIntroLayouts[1], kDefaultTimeline)) {
            manager->setCompletedCallback([a](const std::string& name) {
                if (name == kDefaultTimeline) {
                    onIntroStage(*a, 3);
                }
            });
        }
        return;
    }
    if (auto manager = showLayer(app, kIntroLayouts[2], "open", kIntroButtonLayerTag)) {
        app.audio().playEffect(music("fire_1.mp3"));
        manager->setCompletedCallback([a](const std::string& name) {
            // Tested when a timeline ends, not when the callback is set. Without it, a press
            // during "open" could be followed by onThirdLayer starting the loop sound after
            // stopLoop had already run.
            if (!a->state<IntroState>().finishing) {
                onThirdLayer(*a, name);
            }
        });
    } else {
        // With no button layer there is nothing to wait for, so the intro ends here.
        finishIntro(app);
    }
}

// The story's labels: text 41 to 44 of `freshGuider`, entries as each layout shows them.
void fillStoryLabels(App& app, host::Node& root, std::size_t layout)
{
    const auto& texts = app.state<data::TranslateTable>();
    // A missing entry becomes an empty string, so the labels after it keep their positions.
    auto part = [&](std::size_t text, std::size_t entry) {
        return texts.part("freshGuider", text, entry).value_or("");
    };
    std::vector<std::string> lines;
    switch (layout) {
    case 0:
        // Label order differs from entry order: storyLabel1 shows entry 3 and storyLabel3 shows
        // entry 1.
        lines = {part(41, 3), part(41, 2), part(41, 1), part(41, 4), part(41, 5)};
        break;
    case 1:
        lines = {part(42, 1), part(42, 2)};
        break;
    case 2:
        lines = {part(43, 1)};
        break;
    default:
        // Seven entries share five labels: storyLabel3 joins entries 3 and 4, storyLabel5 joins 6
        // and 7.
        lines = {part(44, 1), part(44, 2), part(44, 3) + part(44, 4), part(44, 5), part(44, 6) + part(44, 7)};
        break;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Label names count from 1, so lines[0] goes to storyLabel1. A label the layout lacks is
        // skipped.
        const std::string member = std::string(kStoryLabelPrefix) + std::to_string(i + 1);
        if (auto label = layoutMember<host::LabelTTF>(app, root, member)) {
            label->setString(lines[i]);
        }
    }
}

// Shared end of the story, reached after the last layout, when a layout cannot be shown, or by the
// skip button.
void toFirstCardFromStory(App& app)
{
    if (auto layer = app.state<IntroState>().layer.lock()) {
        layer->removeFromParent();
    }
    app.state<IntroState>().layer.reset();
    openScreen(app, "selectedScene", {.mode = "loading"});
    app.audio().playBackgroundMusic(music("music_main.mp3"), true);
}

void storyStep(App& app, std::size_t layout)
{
    // With four layouts, indexes 0 to 3 are shown and storyStep(4) leaves the story.
    if (layout >= std::size(kStoryLayouts)) {
        toFirstCardFromStory(app);
        return;
    }
    auto manager = showLayer(app, kStoryLayouts[layout], kDefaultTimeline);
    // showLayer returns just the manager, so the new layer is read back from the shared state.
    auto layer = app.state<IntroState>().layer.lock();
    if (!manager || !layer) {
        toFirstCardFromStory(app);
        return;
    }
    fillStoryLabels(app, *layer, layout);
    App* a = &app;
    // The index is captured by value, so each layer's callback knows its own successor.
    manager->setCompletedCallback([a, layout](const std::string& name) {
        if (name == kDefaultTimeline) {
            storyStep(*a, layout + 1);
        }
    });
}

struct BootPreload {
    int frame = 0;
    std::optional<host::TimerId> tick;
    bool loadingHome = false; // declared, never read
};

// Runs once per update. Frames 1 to 3 each load one batch, which spreads the work out, frames 4 to
// 8 load nothing, and frame 9 stops the timer and opens loadScene.
void bootTick(App& app)
{
    auto& boot = app.state<BootPreload>();
    ++boot.frame;
    switch (boot.frame) {
    case 1:
        addPlistByName(app, "GUIWindow01.plist");
        app.audio().preloadEffect(music("vov001.mp3"));
        break;
    case 2:
        addPlistByName(app, "GUI01.plist");
        app.audio().preloadEffect(music("vov005.mp3"));
        break;
    case 3:
        addPlistByName(app, "UI_font.plist");
        addTextureByName(app, "UI_font.png");
        break;
    default:
        break;
    }
    if (boot.frame >= kPreloadFrames) {
        app.director().scheduler().unschedule(*boot.tick);
        boot.tick.reset();
        openScreen(app, "loadScene");
    }
}

} // namespace

void PlaycombatEffect(App& app)
{
    auto running = app.director().runningScene();
    if (!running) {
        return;
    }
    // Hides the scene's own content behind the intro. Nothing here shows it again, because the
    // intro ends by opening another screen.
    if (auto root = rootLayerOf(*running)) {
        root->setVisible(false);
    }
    // Must come before showLayer, which reads this state.
    app.makeState<IntroState>();
    app.debug().echo("PlaycombatEffect: the intro starts");
    app.audio().playBackgroundMusic(music("music_main.mp3"), true);
    App* a = &app;
    if (auto manager = showLayer(app, kIntroLayouts[0], kDefaultTimeline)) {
        manager->setCompletedCallback([a](const std::string& name) {
            if (name == kDefaultTimeline) {
                onIntroStage(*a, 2);
            }
        });
    } else {
        onIntroStage(app, 2);
    }
}

void PlayStoryEffect(App& app)
{
    app.makeState<IntroState>();
    app.audio().playBackgroundMusic(music("music_story.mp3"), true);
    storyStep(app, 0);
}

void introModule(App& app)
{
    app.makeState<IntroState>();
    App* a = &app;
    app.handlers().set(std::string(kIntroContinue), [a](host::Node& sender) {
        if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
            item->setEnabled(false);
        }
        runOver(*a);
    });
    app.handlers().set(std::string(kStorySkip), [a](host::Node& sender) {
        if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
            item->setEnabled(false);
            // toFirstCardFromStory below removes the story layer, so the item may be gone before
            // the 0.8 seconds are over. The weak pointer lets the timer find that out and do
            // nothing.
            host::WeakNodePtr weak = sender.shared_from_this();
            a->director().scheduler().scheduleOnce(
                [weak](double) {
                    if (auto node = std::dynamic_pointer_cast<host::MenuItem>(weak.lock())) {
                        node->setEnabled(true);
                    }
                },
                kSkipLockSeconds);
        }
        toFirstCardFromStory(*a);
    });
    app.entries().define<PlaycombatEffectEntry>([a] { PlaycombatEffect(*a); });
}

void win01aModule(App& app)
{
    auto& boot = app.makeState<BootPreload>();
    App* a = &app;
    boot.tick = app.director().scheduler().scheduleUpdate([a](double) { bootTick(*a); });
}

} // namespace app
