// A wave cleared (state 7): the next wave or the coin collection; and the wave intro (state 8):
// the banners, the enemies entering the field and their debut, then the player's turn.

#include <memory>

#include "combat/combat_init.h"
#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "data/value.h"
#include "data/win01b_data.h"
#include "host/engine/actions.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"

namespace combat {

namespace {

// Plays a layout's timeline and runs `done` at its end; at once when the layout lacks it.
void playThen(host::Node* node, const std::string& timeline, std::function<void()> done)
{
    host::LayoutAnimationManager* timelines = animationManagerOf(node);
    // With no such timeline `done` runs before playThen returns, so a caller must be ready for its
    // continuation both during the call and later.
    if (timelines == nullptr || !timelines->hasSequence(timeline)) {
        done();
        return;
    }
    // The callback is told which sequence ended, so the name is compared: another sequence
    // finishing on the same manager must not run `done`. It is installed before the timeline
    // starts, so that the end cannot be missed.
    timelines->setCompletedCallback([timeline, done = std::move(done)](const std::string& name) {
        if (name == timeline) {
            done();
        }
    });
    timelines->runAnimationsForSequenceNamed(timeline);
}

// Wraps a step so that it can wait in an action or a timeline callback. The record is held weakly
// and the procedure is looked up through it when the wrapper runs, so a pending callback does not
// keep the battle alive, and the step is dropped silently once the record or its procedure is
// gone.
std::function<void()> onProcedure(const std::weak_ptr<CombatRecord>& weakRecord,
                                  std::function<void(CombatProcedure&)> step)
{
    return [weakRecord, step = std::move(step)] {
        if (auto held = weakRecord.lock(); held && held->procedure) {
            step(*held->procedure);
        }
    };
}

// The banner that opens the player's turn, over the field's centre.
host::NodePtr turnBanner(CombatProcedure& p, bool removeOnEnd)
{
    CombatRecord* rec = p.record();
    // introEnd passes false for `removeOnEnd` when it takes the banner down itself at the end of
    // the timeline.
    host::NodePtr node = getCCBINode(p.context(), std::string("Effect_016"), true, removeOnEnd);
    if (node && rec != nullptr && rec->gameLayer) {
        node->setPosition(160, 240);
        rec->gameLayer->addChild(node, 10, 105);
    }
    return node;
}

} // namespace

// Ends a wave in one of two ways after a clean-up common to both. With waves left, the counter
// goes down, the map is rebuilt and combatReBegin starts the next set-up; after the last wave the
// field is handed to the coin collection. The record must exist on entry.
void CombatProcedure::waveCleared()
{
    CombatRecord* rec = record();
    // `isFirstYinDao` is an optional: here it matters whether it is set, while the comparison with
    // 7 further down looks at its value and is false when it is empty.
    if (rec->isFirstYinDao && ctx_.hooks.missionCompleted && ctx_.hooks.compose) {
        ctx_.hooks.missionCompleted(ctx_.hooks.compose("freshGuider", 48, {std::to_string(rec->currentWave())}));
    }
    // The handle goes back to -1 because setupEnemyWork starts a gravity update only while it is
    // negative; with a stale handle the next wave would get none.
    if (gravityHandle >= 0) {
        battleScheduler().unschedule(static_cast<host::TimerId>(gravityHandle));
        gravityHandle = -1;
    }
    rec->gravityTabel.clear();
    if (rec->tempPhySpace) {
        rec->tempPhySpace->stop();
    }
    clearEnemyBullet();
    const int count = ctx_.globals.counts.enemyCombatCards;
    // removeEnemy finds the node and the shape through the unit, so it has to run before the
    // erase. The other way round it would find no unit and leave both on the field.
    for (int slot = combat_slot::kFirstEnemy; slot < combat_slot::kFirstEnemy + count; ++slot) {
        if (rec->unit(slot) != nullptr) {
            removeEnemy(slot);
            rec->army.erase(slot);
        }
    }
    // `lastCombatTimes` counts the waves left, the current one included. With three waves it goes
    // 3, 2, 1, and the index `maxCombatTimes - lastCombatTimes` used elsewhere goes 0, 1, 2.
    if (rec->lastCombatTimes > 1) {
        rec->lastCombatTimes -= 1;
        setRoundTTF(rec->currentWave());
        if (rec->isFirstYinDao == 7) {
            for (TutorialWall* wall : {&rec->yindao1, &rec->yindao2}) {
                if (wall->rootNode) {
                    wall->rootNode->removeFromParent(true);
                    wall->rootNode.reset();
                }
                // The shape is freed only if this space still holds it; both handles are then
                // emptied so that nothing later reaches a removed wall.
                if (rec->tempPhySpace && wall->shape.valid() && rec->tempPhySpace->contains(wall->shape)) {
                    (void)rec->tempPhySpace->freeShape(wall->shape);
                }
                wall->shape = {};
            }
        }
        createMap();
        combatReBegin();
        return;
    }
    ctx_.player.speedUpNum = getNumSUN();
    realCS(2);
    bCanSpeedUp = false;
    if (auto* field = dynamic_cast<host::Layer*>(rec->gameLayer.get())) {
        // A sweep handler is installed only when jumpTouchInit gives one; touches are enabled in
        // either case.
        if (auto sweep = jumpTouchInit(*this)) {
            field->enableTouch(-130, false, std::move(sweep));
        }
        field->setTouchEnabled(true);
    }
    const data::Record* mission = missionRow();
    // The tutorial pays a fixed 20000. Otherwise the sum is the row's `totalMoney`, or 0 when the
    // row or the column is absent.
    const double money = rec->isFirstYinDao ? 20000 : (mission != nullptr ? mission->numberOr("totalMoney", 0) : 0);
    reduceBuff(true);
    jumpCoinForMoney(*this, money);
}

// Runs the intro as a chain of callbacks. The map's move, the tutorial's ball and the boss warning
// start at once; a second later "go" plays, then "enemy" or "boss", whose end calls introEnd. The
// links pass through onProcedure, so the chain stops if the battle goes away in between.
void CombatProcedure::waveIntro()
{
    CombatRecord* rec = record();
    const int k = rec->maxCombatTimes - rec->lastCombatTimes;
    // The first wave has index 0 and no travel; index 1 plays "go2" and index 2 plays "go3".
    if (k != 0) {
        runTimeline(rec->mapccb.get(), "go" + std::to_string(k + 1));
        ctx_.playTableSound("fight", 23);
    }
    if (rec->isFirstYinDao && (k == 1 || k == 2)) {
        // The body jumps to the new place at once while the picture slides there in 0.75 s. Both
        // get the same target, or the ball would be drawn away from where it collides.
        if (CombatUnit* ball = rec->unit(2); ball != nullptr && rec->tempPhySpace) {
            (void)rec->tempPhySpace->setPosition(ball->body, {60, 180});
            if (host::NodePtr holder = ball->rootNode ? ball->rootNode->parentPtr() : nullptr) {
                holder->runAction(host::MoveTo::create(0.75, {60, 180}));
            }
        }
    }
    const int count = ctx_.globals.counts.enemyCombatCards;
    for (int slot = combat_slot::kFirstEnemy; slot < combat_slot::kFirstEnemy + count; ++slot) {
        CombatUnit* unit = rec->unit(slot);
        // `bossWarned` keeps a unit from being announced twice, and the break limits an intro to
        // one warning.
        if (unit != nullptr && unit->nKind == 1 && unit->nType == 5 && !unit->bossWarned) {
            unit->bossWarned = true;
            ctx_.playTableSound("fight", 4);
            if (auto warning = getCCBINode(ctx_, std::string("Warning_001"), true, true); warning && rec->gameLayer) {
                rec->gameLayer->addChild(warning, 100);
            }
            break;
        }
    }
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    // Chooses the second banner. The units are looked up when this step runs, so no unit pointer
    // is carried across the wait.
    auto go = onProcedure(weakRecord, [weakRecord](CombatProcedure& p) {
        CombatRecord* now = p.record();
        CombatContext& ctx = p.context();
        auto end = onProcedure(weakRecord, [](CombatProcedure& q) { q.introEnd(); });
        const CombatUnit* boss = nullptr;
        const int n = ctx.globals.counts.enemyCombatCards;
        // Any unit of kind 1 counts as a boss here, whatever its `nType`; the warning above also
        // wants type 5. The loop stops at the first one found.
        for (int slot = combat_slot::kFirstEnemy; slot < combat_slot::kFirstEnemy + n && boss == nullptr; ++slot) {
            if (const CombatUnit* unit = now->unit(slot); unit != nullptr && unit->nKind == 1) {
                boss = unit;
            }
        }
        if (boss == nullptr) {
            playThen(now->rootLayer.get(), "enemy", end);
            return;
        }
        // Tag 106 is the one playDebut looks for: while this effect is on the layer, a boss's
        // debut adds none of its own.
        if (auto appear = getCCBINode(ctx, std::string("BossApear2"), true, true); appear && now->gameLayer) {
            appear->setPosition(160, 280);
            now->gameLayer->addChild(appear, 11, 106);
        }
        host::Node* panel = childByTags(now->topLayer.get(), {1});
        // The attribute picks the picture, so 2 gives "UI2_2.png". It is set before the panel is
        // made visible 1.3 s later.
        setSpriteFile(ctx.engine.textures, childByTags(panel, {4}),
                      std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + "UI2_" + std::to_string(boss->AttackAttribute) +
                          ".png");
        auto show = onProcedure(weakRecord, [end](CombatProcedure& q) {
            CombatRecord* held = q.record();
            if (host::Node* bossPanel = childByTags(held->topLayer.get(), {1})) {
                bossPanel->setVisible(true);
            }
            playThen(held->rootLayer.get(), "boss", end);
        });
        now->rootLayer->runAction(host::Sequence::create(host::DelayTime::create(1.3), host::CallFunc::create(show)));
    });
    rec->rootLayer->runAction(host::Sequence::create(
        host::DelayTime::create(1), host::CallFunc::create(onProcedure(weakRecord, [go](CombatProcedure& p) {
            playThen(p.record()->rootLayer.get(), "go", go);
        }))));
}

// Sets the field going after the banners: the tutorial's walls, the physics, then the debuts of
// all enemies side by side. The last debut to end runs `turn`, which leads to doAutoCombat(1);
// with no enemy on the field `turn` runs directly.
void CombatProcedure::introEnd()
{
    CombatRecord* rec = record();
    const int k = rec->maxCombatTimes - rec->lastCombatTimes;
    if ((rec->isYindao == 1 || rec->isYindao == 11) && ctx_.player.yindaoSwtich && rec->tempPhySpace) {
        CombatInit init(*this);
        const std::array<Point, 3> places{Point{60, 250}, Point{160, 250}, Point{260, 250}};
        for (int slot = combat_slot::kFirstTutorialWall; slot <= combat_slot::kLastTutorialWall; ++slot) {
            // The slot's distance from the first wall slot is the index, so `places` needs a point
            // for every slot in the range.
            const Point at = places[static_cast<std::size_t>(slot - combat_slot::kFirstTutorialWall)];
            auto wall = init.addWall(slot, *rec->gameLayer, *rec->tempPhySpace, at.x, at.y);
            // A wall that cannot be made is reported and skipped; the others are still tried.
            if (!wall) {
                ctx_.echo(wall.error());
                continue;
            }
            rec->isYindaoarmy[slot] = TutorialWall{wall->node, wall->shape, wall->body};
        }
    }
    // waveCleared stopped the physics, so a later wave has to start it again here.
    if (k != 0 && rec->tempPhySpace) {
        rec->tempPhySpace->start();
    }
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    const bool tutorial = rec->isFirstYinDao || rec->isYindao;
    auto turn = onProcedure(weakRecord, [tutorial, weakRecord](CombatProcedure& p) {
        CombatRecord* now = p.record();
        CombatContext& ctx = p.context();
        // Outside the tutorial the turn starts along with the banner; in the tutorial it waits
        // until the banner has played to its end.
        if (!tutorial) {
            turnBanner(p, true);
            p.doAutoCombat(1);
            return;
        }
        ctx.guideByState(
            *now, {{false, 1, 31, "second_fight"}, {false, 11, 41, "third_fight"}, {true, 4, 4, "battle_fight"}});
        auto later = onProcedure(weakRecord, [weakRecord](CombatProcedure& q) {
            host::NodePtr node = turnBanner(q, false);
            // The callback hangs on the banner's own timelines, so it holds the node weakly; a
            // strong pointer could keep the banner alive through its own callback.
            host::WeakNodePtr weak = node;
            playThen(node.get(), "Default Timeline", [weak, weakRecord] {
                if (auto held = weak.lock()) {
                    held->removeFromParent(true);
                }
                onProcedure(weakRecord, [](CombatProcedure& r) { r.doAutoCombat(1); })();
            });
        });
        now->rootLayer->runAction(host::Sequence::create(host::DelayTime::create(0.8), host::CallFunc::create(later)));
    });
    const int count = ctx_.globals.counts.enemyCombatCards;
    // The enemies are counted in full before any debut starts, because playDebut may call back at
    // once. Counting along the way, two enemies without a debut would take the number 1, 0, 1, 0
    // and start the turn twice. The count is shared because the callbacks outlive this method.
    auto pending = std::make_shared<int>(0);
    for (int slot = combat_slot::kFirstEnemy; slot < combat_slot::kFirstEnemy + count; ++slot) {
        if (rec->unit(slot) != nullptr) {
            ++*pending;
        }
    }
    if (*pending == 0) {
        turn();
        return;
    }
    for (int slot = combat_slot::kFirstEnemy; slot < combat_slot::kFirstEnemy + count; ++slot) {
        CombatUnit* unit = rec->unit(slot);
        if (unit == nullptr) {
            continue;
        }
        // A shape already in the space is left alone, so it is not added a second time.
        if (rec->tempPhySpace && unit->shape.valid() && !rec->tempPhySpace->inSpace(unit->shape)) {
            (void)rec->tempPhySpace->addStaticShape(unit->shape);
        }
        playDebut(slot, [pending, turn] {
            if (--*pending == 0) {
                turn();
            }
        });
    }
}

} // namespace combat
