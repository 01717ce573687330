/*
 * Shows tutorial steps on a scene and carries out what a tap on them triggers. freshGuider makes
 * the requested step and guide current, then removes the mask, shows a built-in guide or hands a
 * catalogue step to showStep, which builds the mask with its bubble or a battle hint. Taps come
 * back through runTap, whose moves may call freshGuider again and so replace the mask that was
 * tapped. These functions share FreshGuiderState, which freshGuiderModule has to create before a
 * guide can be shown. Effects on the battle go through hooks in that state, and an empty hook is
 * traced or skipped.
 */
#include "screens/tutorial/fresh_guider.h"

#include <charconv>
#include <cmath>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "app/reply_router.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/script_run.h"
#include "app/win01b_data.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/scheduler.h"
#include "host/native/native_services.h"
#include "host/store/settings_store.h"
#include "screens/account/account_entries.h"
#include "screens/login/login_entries.h"
#include "screens/tutorial/guide_mask.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace tutorial {

namespace {

// The whole screen: a battle hint erases all of the dark layer and lets every touch through.
constexpr host::Rect kWholeScreen{-100, -100, 640, 960};
constexpr const char* kHomeScene = "homeScene";
constexpr const char* kBattleScene = "combatScene";
constexpr const char* kNicknameScene = "nicknameScene";

FreshGuiderState& guider(app::App& app)
{
    return app.state<FreshGuiderState>();
}

void trace(app::App& app, const std::string& line)
{
    app.debug().echo("freshGuider: " + line);
}

host::Scheduler& scheduler(app::App& app)
{
    return app.director().scheduler();
}

// Points into the stored player info, so the result is for immediate use only; null means no info
// is present.
const data::PlayerInfo* player(app::App& app)
{
    const auto& info = app.state<app::Win01bData>().playerInfo;
    return info ? &*info : nullptr;
}

bool sceneNamed(const host::Scene* scene, std::string_view name)
{
    return scene != nullptr && scene->getName() == name;
}

std::string guideText(app::App& app, int index)
{
    return ui::texts(app).textOrEmpty("freshGuider", static_cast<std::size_t>(index));
}

// Calls a battle hook, or traces that the battle lent none.
template <class Fn, class... Args>
void battleMove(app::App& app, const Fn& fn, const char* what, Args&&... args)
{
    if (fn) {
        fn(std::forward<Args>(args)...);
    } else {
        trace(app, std::string("no battle for ") + what);
    }
}

// Declared ahead because the two depend on each other: attachTap binds runTap, and the moves of
// runTap can show steps whose masks need attachTap.
bool runTap(app::App& app, host::Vec2 design);

void attachTap(app::App& app, GuideMask& mask)
{
    app::App* a = &app;
    // Captures the app but no step, so a mask that stays up while the current step changes answers
    // its next tap with the new step's moves.
    mask.setTapAction([a](host::Vec2 design) { return runTap(*a, design); });
}

// Freezes what a bubble freezes once its entrance has ended; the guide is the one current then.
void onTalkEntranceEnded(app::App& app, GuideTalk& talk)
{
    auto& g = guider(app);
    // Marks this bubble as fully entered; scriptGuideShown compares it with boxNode to report the
    // bubble as ready.
    g.enteredBox = talk.root;
    const GuideSpec* guide = g.curGuideName ? g.catalogue.guide(*g.curGuideName) : nullptr;
    // A battle guide stops physics and time and plays no idle sequence; resumeBattle undoes both
    // stops.
    if (guide != nullptr && guide->battle) {
        battleMove(app, g.battle.pausePhysics, "the physics pause");
        scheduler(app).setTimeScale(0);
    } else if (talk.animation) {
        talk.animation->runAnimationsForSequenceNamed(kTalkIdle);
    }
    // The self-choice guide also pauses the running scene as a scheduler target, so selfChoiceTap
    // has to resume that target as well as restore the time scale.
    if (g.curGuideName == kSelfChoiceGuide) {
        if (auto running = app.director().runningScene()) {
            scheduler(app).pauseTarget(running.get());
        }
        scheduler(app).setTimeScale(0);
    }
}

void addBubble(app::App& app, GuideMask& mask, int text, int speaker)
{
    app::App* a = &app;
    auto talk = showGuideTalk(app, mask, guideText(app, text), speaker,
                              [a](GuideTalk& ended) { onTalkEntranceEnded(*a, ended); });
    // When the layout fails, boxNode keeps its earlier value, so a set boxNode does not prove that
    // the present mask has a bubble.
    if (talk) {
        guider(app).boxNode = talk->root;
    }
}

void setLabel(const host::NodePtr& node, const std::string& text)
{
    if (auto ttf = std::dynamic_pointer_cast<host::LabelTTF>(node)) {
        ttf->setString(text);
    }
}

void showHint(app::App& app, host::Node& scene, const GuideSpec& guide, const GuideStepSpec& step)
{
    // The caller must have checked that the step has a hint; showStep does so before calling.
    const HintSpec& hint = *step.hint;
    auto& g = guider(app);
    MaskOptions options;
    // Keeps NewYindaoMask from placing a hand on the whole-screen rectangle.
    options.skewX = true;
    options.transparent = true;
    auto mask = NewYindaoMask(app, scene, {kWholeScreen}, {}, options);
    attachTap(app, *mask);
    g.shown = {guide.name, step.name, true, mask};
    // The mask is already up at this point, so a layout that fails to build costs the hint's
    // picture but not the step's tap action.
    auto built = app::buildLayout(app, hint.layout);
    if (!built || !built->root) {
        app::warning(app, "layout " + hint.layout + " did not build");
    } else {
        const auto& texts = ui::texts(app);
        host::NodePtr holder = built->root->getChildByTag(1);
        holder = holder ? holder->getChildByTag(1) : nullptr;
        // Labels are matched by position: labels[0] fills the child tagged 1, labels[1] the child
        // tagged 2. A missing text blanks its label, and a missing holder ends the loop at once.
        for (std::size_t i = 0; holder && i < hint.labels.size(); ++i) {
            const HintLabel& l = hint.labels[i];
            const auto text = l.part ? texts.part("freshGuider", l.text, *l.part) : texts.text("freshGuider", l.text);
            setLabel(holder->getChildByTag(static_cast<int>(i) + 1), text.value_or(""));
        }
        built->root->setPosition(hint.pos);
        host::Node* root = g.battle.rootLayer ? g.battle.rootLayer() : nullptr;
        if (root == nullptr) {
            trace(app, "no battle root layer; the hint goes on the scene");
            root = &scene;
        }
        // The hint hangs on the battle's root layer or the scene, not on the mask, so removing the
        // mask does not remove it. An earlier hint on the same root is taken out here so that two
        // do not overlap.
        root->removeChildByTag(kHintTag, true);
        root->addChild(built->root, kHintZ, kHintTag);
    }
    // Showing the hint sets the click time too, both in the state and, if the hook is present, in
    // the battle.
    const double now = static_cast<double>(app.native().clock().nowMilliseconds() / 1000);
    g.freshGuiderClickTime = now;
    if (g.battle.setClickTime) {
        g.battle.setClickTime(now);
    }
}

// A fixed rectangle is returned as it is. An anchored one is worked out when the step is shown:
// anchor (100, 200), offset (10, -5) and size 60 by 40 give a rectangle at (110, 195) of that
// size.
std::optional<host::Rect> holeRect(app::App& app, const HoleSpec& hole)
{
    if (const auto* r = std::get_if<host::Rect>(&hole)) {
        return *r;
    }
    const auto& a = std::get<AnchoredHole>(hole);
    const auto& anchors = guider(app).anchors;
    auto it = anchors.find(a.anchor);
    if (it == anchors.end()) {
        app::warning(app, "freshGuider: the anchor " + a.anchor + " was not set; the step is not shown");
        return std::nullopt;
    }
    return host::Rect{it->second.x + a.offset.x, it->second.y + a.offset.y, a.size.width, a.size.height};
}

// Carries out a catalogue step on the scene.
void showStep(app::App& app, host::Node& scene, const GuideSpec& guide, const GuideStepSpec& step)
{
    // A mask already on the scene stays up, and since freshGuider has made this step current, a
    // tap on that mask runs this step's moves.
    if (step.showsNothing()) {
        return;
    }
    // A hint takes over the whole step: its blocker, hole and bubble settings are not read.
    if (step.hint) {
        showHint(app, scene, guide, step);
        return;
    }
    bool transparent = guide.transparent;
    if (step.blocker) {
        // The step raises the blocker itself, which leaves the blocker as the current guide: its
        // mask darkens nothing and a tap on it runs no action.
        (void)freshGuider(app, std::nullopt, &scene, std::string(kBlockerGuide));
        // If the nested call raised a mask, the one built below replaces it. What lasts is the
        // cleared current step, at which runTap stops without running moves.
        transparent = true;
    }
    std::vector<host::Rect> holes;
    if (step.hole) {
        auto r = holeRect(app, *step.hole);
        // Leaving before NewYindaoMask means that a mask already on the scene is not removed.
        if (!r) {
            return;
        }
        holes.push_back(*r);
    }
    MaskOptions options;
    options.transparent = transparent;
    options.handScale = step.handScale;
    // Doubles the hand's offset in the battle scene. The test looks at the running scene, which
    // may differ from the scene being covered.
    options.tempAdjNum = sceneNamed(app.director().runningScene().get(), kBattleScene) ? 2 : 1;
    // Hole steps are shown at once; bubbles fade in unless they say otherwise.
    options.noFade = step.hole.has_value() || (step.bubble && step.bubble->atOnce);
    auto mask = NewYindaoMask(app, scene, holes, {}, options);
    attachTap(app, *mask);
    // Recorded apart from the current guide because a blocker step leaves the blocker current;
    // scriptGuideShown can then still name the step on view.
    guider(app).shown = {guide.name, step.name, false, mask};
    if (step.bubble) {
        addBubble(app, *mask, step.bubble->text, step.bubble->speaker);
    }
}

// What the running scene's mask shows, for the scripted runs.
std::optional<gamescript::GuideShown> scriptGuideShown(app::App& app)
{
    const auto scene = app.director().runningScene();
    const auto mask = scene ? guideMaskOf(*scene) : nullptr;
    if (!mask) {
        return std::nullopt;
    }
    const auto& g = guider(app);
    gamescript::GuideShown out;
    bool hint = false;
    // The record counts only while its mask is the one on the scene. Otherwise the current names
    // are used, and for the blocker both stay empty.
    if (g.shown.mask.lock() == mask) {
        out.guide = g.shown.guide;
        out.step = g.shown.step;
        hint = g.shown.hint;
    } else if (g.curGuideName != kBlockerGuide) {
        out.guide = g.curGuideName.value_or("");
        out.step = g.curStep.value_or("");
    }
    // The rectangle of a hint covers the whole screen and points at nothing, so it is not
    // reported; of several holes only the first is.
    if (!hint && !mask->holes().empty()) {
        out.hole = mask->holes().front();
    }
    // The parent check rules out a bubble that belongs to an earlier mask.
    if (const auto box = g.boxNode.lock(); box && box->getParent() == mask.get()) {
        out.bubble = true;
        out.bubbleReady = g.enteredBox.lock() == box;
    }
    return out;
}

// The mask has no holes and runTap returns false for this guide, so it claims the touches it gets,
// also after the bubble has gone.
void showSelfChoice(app::App& app, host::Node& scene)
{
    MaskOptions options;
    options.transparent = true;
    auto mask = NewYindaoMask(app, scene, {}, {}, options);
    attachTap(app, *mask);
    addBubble(app, *mask, kSelfChoiceText, kSelfChoiceSpeaker);
}

// Undoes the stop made in onTalkEntranceEnded, then removes the mask. The last call also clears
// the current guide and sets the current step to the remove step.
void resumeBattle(app::App& app)
{
    battleMove(app, guider(app).battle.resumePhysics, "the physics resume");
    scheduler(app).setTimeScale(1);
    (void)freshGuider(app, std::string(kRemoveStep), nullptr, std::nullopt);
}

// The self-choice bubble's first tap lets the scene run again and takes the bubble away; the
// transparent mask stays.
void selfChoiceTap(app::App& app)
{
    auto& g = guider(app);
    // The flag lives in the shared state, so further taps are still claimed by the mask but change
    // nothing.
    if (g.selfChoiceTapped) {
        return;
    }
    g.selfChoiceTapped = true;
    if (auto running = app.director().runningScene()) {
        scheduler(app).resumeTarget(running.get());
    }
    scheduler(app).setTimeScale(1);
    if (auto box = g.boxNode.lock()) {
        box->removeFromParent();
    }
}

// A tap on a mask: the action of the step current now. True leaves the touch to the battle.
bool runTap(app::App& app, host::Vec2 design)
{
    (void)design;
    auto& g = guider(app);
    // Handled before the step checks because this guide works without a catalogue step.
    if (g.curGuideName == kSelfChoiceGuide) {
        selfChoiceTap(app);
        return false;
    }
    if (!g.curGuideName || !g.curStep) {
        return false;
    }
    // Copied because Remove, Resume and Next overwrite the current names through freshGuider. A
    // Record that comes after one of them in the list must still store the step that was tapped.
    const std::string guideName = *g.curGuideName;
    const std::string stepName = *g.curStep;
    const GuideStepSpec* step = g.catalogue.step(guideName, stepName);
    if (step == nullptr) {
        return false;
    }
    // The step's moves, copied: a move may show another step or replace the catalogue's mask.
    const std::vector<TapAction> moves = step->tap;
    bool passThrough = false;
    // Moves run in list order to the end; showing another step midway does not stop the rest.
    for (const TapAction& move : moves) {
        switch (move.move) {
        case TapMove::Record:
            recordGuideStep(app, stepName);
            break;
        case TapMove::Remove:
            (void)freshGuider(app, std::string(kRemoveStep), nullptr, std::nullopt);
            break;
        case TapMove::LevelFlagOff:
            // levelGuideDue needs this flag to be 1, so clearing it stops the level guides from
            // being due.
            if (long long* flag = ui::homeGuideStep(app)) {
                *flag = 0;
            }
            break;
        case TapMove::Resume:
            resumeBattle(app);
            break;
        case TapMove::PassThrough:
            // One such move anywhere in the list is enough: the result makes GuideMask::onTouch
            // leave the touch unclaimed.
            passThrough = true;
            break;
        case TapMove::ContinueTurn:
            battleMove(app, g.battle.continueTurn, "doAutoCombat(7)");
            break;
        case TapMove::MissionBoard:
            battleMove(app, g.battle.missionBoard, "the mission board",
                       ui::texts(app).textOrEmpty("combat", kMissionBoardText));
            break;
        case TapMove::PlaceFirstWalls:
            battleMove(app, g.battle.placeFirstWalls, "the tutorial walls");
            break;
        case TapMove::RemoveGuidedWalls:
            battleMove(app, g.battle.removeGuidedWalls, "the guided battle's walls");
            break;
        case TapMove::EndFirstBattle:
            battleMove(app, g.battle.endFirstBattle, "the end of the first battle");
            // The switch runs the nickname screen's module, which holds its reply handlers.
            app::openScreen(app, kNicknameScene, {.mode = "loading"});
            break;
        // Stays in the tapped guide and uses the running scene. The copied name matters here,
        // since an earlier Remove would have cleared the current one.
        case TapMove::Next:
            (void)freshGuider(app, move.text, nullptr, guideName);
            break;
        case TapMove::FirstState:
            battleMove(app, g.battle.setFirstYinDao, "isFirstYinDao", move.number);
            break;
        case TapMove::YindaoState:
            battleMove(app, g.battle.setYindao, "isYindao", move.number);
            break;
        }
    }
    return passThrough;
}

} // namespace

// Whole numbers lose their fraction, so -1.0 gives "-1", the remove step. Below 1e15 a whole
// double converts to long long exactly; larger values, infinities and NaN go to to_chars.
std::string stepText(double number)
{
    if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15) {
        return std::to_string(static_cast<long long>(number));
    }
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, number);
    // to_chars writes no terminating zero, so the text ends at res.ptr.
    return std::string(buf, res.ptr);
}

std::optional<bool> freshGuider(app::App& app, const std::optional<std::string>& step, host::Node* scene,
                                const std::optional<std::string>& guideName)
{
    auto& g = guider(app);
    // Stored before any check, so even a call that shows nothing changes what a tap on the present
    // mask does.
    g.curStep = step;
    g.curGuideName = guideName;
    host::ScenePtr running = app.director().runningScene();
    if (scene == nullptr) {
        scene = running.get();
    }
    if (scene == nullptr) {
        return std::nullopt;
    }
    // Comes before the switch and player checks so that a mask can be taken down even when guides
    // are off or no player is loaded.
    if (step == kRemoveStep) {
        removeGuideMask(*scene);
        return std::nullopt;
    }
    const data::PlayerInfo* p = player(app);
    if (!g.yindaoSwtich || p == nullptr || p->userId == 0) {
        return std::nullopt;
    }
    if (!guideName) {
        return std::nullopt;
    }
    if (*guideName == kSelfChoiceGuide) {
        showSelfChoice(app, *scene);
    } else if (*guideName == kBlockerGuide) {
        // The home scene gets no blocker mask, though the blocker still becomes the current guide.
        if (!sceneNamed(running.get(), kHomeScene)) {
            MaskOptions options;
            options.transparent = true;
            auto mask = NewYindaoMask(app, *scene, {}, {}, options);
            attachTap(app, *mask);
        }
    } else if (const GuideSpec* guide = g.catalogue.guide(*guideName)) {
        // An unknown guide or step shows nothing and gives no warning, and the mask already up
        // stays.
        if (step) {
            if (auto it = guide->steps.find(*step); it != guide->steps.end()) {
                showStep(app, *scene, *guide, it->second);
            }
        }
    }
    // Reports that the first battle guide passed the checks above, not that its step was found or
    // shown.
    if (*guideName == kFirstBattleGuide) {
        return true;
    }
    return std::nullopt;
}

// User 42 and step "9.5" give "42_9.5", so players sharing one settings store keep separate flags.
std::string guideFlagKey(long long userId, std::string_view step)
{
    return std::to_string(userId) + "_" + std::string(step);
}

// Without player info the answer is false, the same as for a step not yet recorded.
bool checkFreshGuider(app::App& app, std::string_view step)
{
    const data::PlayerInfo* p = player(app);
    return p != nullptr && app.settings().getBool(guideFlagKey(p->userId, step), false);
}

void recordGuideStep(app::App& app, std::string_view step)
{
    const data::PlayerInfo* p = player(app);
    if (p == nullptr) {
        return;
    }
    app.settings().setBool(guideFlagKey(p->userId, step), true);
    // A failed write only warns; the caller is not told.
    if (auto error = app.settings().flush()) {
        app::warning(app, "recordGuideStep: the settings were not written: " + *error);
    }
}

void setHoleAnchor(app::App& app, std::string_view name, host::Vec2 position)
{
    // Does nothing before the module has created its state. A later call with the same name
    // replaces the position, but a hole already on view does not move.
    if (auto* guide = app.findState<FreshGuiderState>()) {
        guide->anchors[std::string(name)] = position;
    }
}

bool levelGuideDue(app::App& app, std::string_view guideName)
{
    const GuideSpec* guide = guider(app).catalogue.guide(guideName);
    const data::PlayerInfo* p = player(app);
    const long long* flag = ui::homeGuideStep(app);
    // The level must match exactly: a guide for level 5 is not due for a player at level 6.
    return guide != nullptr && guide->level && p != nullptr && flag != nullptr && *flag == 1 &&
           p->level == *guide->level;
}

void markTutorialRequest(app::App& app)
{
    if (guideMaskShown(app)) {
        app.state<app::ReplyRouterState>().YDconnect = true;
    }
}

void freshGuiderModule(app::App& app)
{
    // Loaded before the state is made, so a bad catalogue throws with neither state nor entries
    // set up.
    auto loaded = GuideCatalogue::loadFile(app.options().resDir / "guides" / "guide_catalogue.json");
    if (!loaded.ok()) {
        throw app::ScriptError(loaded.error());
    }
    auto& state = app.makeState<FreshGuiderState>();
    state.catalogue = std::move(loaded.value());
    app::App* a = &app;
    app.entries().define<ui::FreshGuider>([a](const std::string& guide, const std::string& step, host::Node* scene) {
        // The shared windows pass "" for an absent guide or step.
        (void)freshGuider(*a, step.empty() ? std::nullopt : std::optional<std::string>(step), scene,
                          guide.empty() ? std::nullopt : std::optional<std::string>(guide));
    });
    app.entries().define<app::YindaoSwtich>([a] { return a->state<FreshGuiderState>().yindaoSwtich; });
    app.entries().define<gamescript::ScriptGuideShown>([a] { return scriptGuideShown(*a); });
}

} // namespace tutorial
