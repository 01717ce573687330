/*
 * Shows the tutorial board for a step and, when one of its nodes is tapped, closes it and moves
 * the tutorial on. Opening builds the board from the layout cache, shows the panel whose tag is
 * the step and blocks touches behind it. Closing plays the "click" and "out" timelines where they
 * exist, then removes the board and advances the battle's record on the scene's next tick. The
 * record's isFirstYinDao is looked up in a table of steps first, and isYindao counts only when no
 * row matches.
 */
#include "combat/tutorial_board.h"

#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/touch.h"

namespace combat {

namespace {

constexpr const char* kBoardName = "Missionboard";
// The menu's priority is one below that of the board's swallowing handler, so that its buttons are
// offered a tap before the board takes it.
constexpr int kBoardPriority = -134;
constexpr int kBoardMenuPriority = -135;

// Starts at the sender itself and climbs; it relies on the name createyindaoTagSpr gives the
// board.
host::Node* boardOf(host::Node& sender)
{
    for (host::Node* at = &sender; at != nullptr; at = at->getParent()) {
        if (at->getName() == kBoardName) {
            return at;
        }
    }
    return nullptr;
}

std::string tutorialText(const CombatContext& ctx, int index)
{
    return ctx.hooks.translate ? ctx.hooks.translate("freshGuider", index) : std::string();
}

void analytics(const CombatContext& ctx, const std::string& digit, bool completed)
{
    const std::string mission = tutorialText(ctx, 46) + digit;
    const auto& hook = completed ? ctx.hooks.missionCompleted : ctx.hooks.missionBegin;
    if (hook) {
        hook(mission);
    }
}

// Three results: nothing when no guide is hooked up, otherwise the guide's own answer.
std::optional<bool> guide(const CombatContext& ctx, int step, const std::string& name)
{
    if (!ctx.hooks.freshGuider) {
        return std::nullopt;
    }
    return ctx.hooks.freshGuider(std::to_string(step), ctx.director.runningScene().get(), name);
}

// Undoes both halves of a pause: the physics space starts again, if there is one, and the engine's
// clock returns to normal speed.
void resumeField(CombatProcedure& procedure)
{
    if (CombatRecord* rec = procedure.record(); rec != nullptr && rec->tempPhySpace) {
        rec->tempPhySpace->start();
    }
    procedure.context().director.scheduler().setTimeScale(1);
}

// What a tap does in the first tutorial battle, by its step: the analytics mission's digit, the
// guide step shown, whether the field resumes and the reward sound plays, and the next step.
struct FirstBattleStep {
    int state;
    const char* digit;
    int guideStep;
    bool resume;
    bool sound;
    bool waitsForGuide; // the step moves on only once the guide shows its step
    int next;
};
// A tap in state 3, for example, begins mission "4", resumes the field, shows guide step 3, plays
// the sound, completes the mission and leaves state 4. States without a row, such as 0, 2, 4 and
// 7, fall through to the isYindao cases in advanceTutorial.
constexpr FirstBattleStep kFirstBattleSteps[] = {
    {1, "3", 2, false, false, true, 2},
    {3, "4", 3, true, true, false, 4},
    {5, "5", 10, false, false, false, 6},
    {6, "6", 6, true, true, false, 7},
    {8, "7", 2, false, false, false, 9},
    {9, "8", 9, false, true, false, 9},
    // The hand-over leaves the first battle at 10 with the engine's clock stopped when the player
    // took no damage; its board's tap resumes it as the board of step 8 does.
    {10, "7", 2, true, false, false, 9},
};

// The step of the running tutorial battle moves on after a tap on its board.
void advanceTutorial(CombatProcedure& procedure)
{
    CombatRecord* rec = procedure.record();
    if (rec == nullptr) {
        return;
    }
    CombatContext& ctx = procedure.context();
    const int first = rec->isFirstYinDao.value_or(0);
    for (const FirstBattleStep& step : kFirstBattleSteps) {
        if (step.state != first) {
            continue;
        }
        analytics(ctx, step.digit, false);
        if (step.resume) {
            resumeField(procedure);
        }
        const auto shown = guide(ctx, step.guideStep, "battle_fight");
        // An absent guide counts as not shown, so state 1 then stays at 1: its mission has begun
        // but is not completed, and the next tap on a board tries again.
        if (step.waitsForGuide && shown != true) {
            return;
        }
        if (step.sound) {
            ctx.playTableSound("interface", 18);
        }
        analytics(ctx, step.digit, true);
        rec->isFirstYinDao = step.next;
        return;
    }
    if (rec->isYindao == 2) {
        guide(ctx, 32, "second_fight");
    } else if (rec->isYindao == 6) {
        // Moving to 7 first means that a later tap no longer matches 6, so the automatic fight
        // starts and the walls go just once.
        rec->isYindao = 7;
        procedure.doAutoCombat(7);
        for (int slot = combat_slot::kFirstTutorialWall; slot <= combat_slot::kLastTutorialWall; ++slot) {
            auto it = rec->isYindaoarmy.find(slot);
            // Slots never filled, or whose shape is already gone, are passed over.
            if (it == rec->isYindaoarmy.end() || !it->second.shape.valid()) {
                continue;
            }
            if (it->second.rootNode) {
                it->second.rootNode->stopAllActions();
                it->second.rootNode->removeFromParent(true);
                it->second.rootNode.reset();
            }
            if (rec->tempPhySpace) {
                (void)rec->tempPhySpace->freeShape(it->second.shape);
            }
            // An invalid shape marks the slot as cleared, so its shape is not freed a second time.
            it->second.shape = {};
        }
    }
}

} // namespace

host::NodePtr createyindaoTagSpr(CombatProcedure& procedure, int step)
{
    CombatContext& ctx = procedure.context();
    host::NodePtr board = getCCBINode(ctx, std::string(kBoardName), true, false);
    host::ScenePtr scene = ctx.director.runningScene();
    if (!board || !scene) {
        ctx.echo("createyindaoTagSpr: no board for step " + std::to_string(step));
        return nullptr;
    }
    board->setName(kBoardName);
    host::Node* panels = board->getChildByTag(0).get();
    host::NodePtr panel;
    // Exactly the panels tagged with the step stay visible. If none has that tag the function
    // returns null, although the board is on the scene and blocks touches.
    if (panels != nullptr) {
        for (const auto& child : panels->getChildren()) {
            if (child->getTag() == 5) {
                continue; // the menu
            }
            child->setVisible(child->getTag() == step);
            if (child->getTag() == step) {
                panel = child;
            }
        }
    }
    scene->addChild(board);
    auto swallow = std::make_shared<host::TouchHandler>();
    swallow->priority = kBoardPriority;
    swallow->swallow = true;
    // Claiming every touch, together with `swallow`, keeps taps from reaching the field behind the
    // board.
    swallow->began = [](const host::Touch&) { return true; };
    board->setTouchHandler(swallow);
    board->setTouchEnabled(true);
    host::WeakNodePtr weak = board;
    // Runs on a later tick, when the board may already be gone, hence the weak pointer. The path
    // 0, 5 leads to the same menu that the loop over the panels skips.
    board->scheduleOnce(
        [weak](double) {
            auto held = weak.lock();
            if (auto* menu = dynamic_cast<host::Menu*>(held ? childByTags(held.get(), {0, 5}) : nullptr)) {
                menu->setTouchPriority(kBoardMenuPriority);
            }
        },
        0);
    if (auto* timelines = animationManagerOf(board.get())) {
        timelines->runAnimationsForSequenceNamed("in" + std::to_string(step));
    }
    return panel;
}

void closeTutorialBoard(CombatProcedure& procedure, host::Node& sender)
{
    CombatContext& ctx = procedure.context();
    ctx.playTableSound("interface", 11);
    host::Node* board = boardOf(sender);
    // The board goes, and the step moves on, on the next tick: not from inside the tap or the
    // board's own timeline.
    std::weak_ptr<CombatRecord> weakRecord = ctx.globals.gCombat;
    // With no board above the sender this pointer is empty: nothing is removed, but the tutorial
    // still moves on.
    host::WeakNodePtr weakBoard = board != nullptr ? board->weak_from_this() : host::WeakNodePtr();
    // On the scene's frame clock: the battle's clock stands still while the board waits.
    host::WeakNodePtr weakScene = ctx.director.runningScene();
    auto finish = [weakScene, weakRecord, weakBoard] {
        // If the scene has gone by now, neither the removal nor the step happens.
        host::NodePtr scene = weakScene.lock();
        if (!scene) {
            return;
        }
        scene->scheduleOnce(
            [weakRecord, weakBoard](double) {
                if (auto node = weakBoard.lock()) {
                    node->removeFromParent(true);
                }
                auto rec = weakRecord.lock();
                if (rec && rec->procedure) {
                    advanceTutorial(*rec->procedure);
                }
            },
            0);
    };
    const std::string tag = std::to_string(sender.getTag());
    auto* timelines = animationManagerOf(board);
    // A board without a click timeline has no end to wait for, so it finishes straight away.
    if (timelines == nullptr || !timelines->hasSequence("click" + tag)) {
        finish();
        return;
    }
    // For tag 3, the end of "click3" starts "out3", and the end of "out3" finishes. If there is no
    // "out3", the end of "click3" finishes itself. Other names, such as an "in3" still ending, are
    // ignored, so the board does not close early.
    timelines->setCompletedCallback([timelines, tag, finish](const std::string& name) {
        if (name == "click" + tag && timelines->runAnimationsForSequenceNamed("out" + tag)) {
            return;
        }
        if (name == "click" + tag || name == "out" + tag) {
            finish();
        }
    });
    timelines->runAnimationsForSequenceNamed("click" + tag);
}

} // namespace combat
