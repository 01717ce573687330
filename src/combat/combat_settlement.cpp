// The end of a solo battle: victory or defeat by the team HP, the relive view with its revive,
// give-up and link buttons, the result request's record with its stars, and the release of the
// battle's objects that every way out of a battle takes.

#include <algorithm>
#include <cmath>
#include <memory>

#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "combat/tutorial_board.h"
#include "data/record.h"
#include "data/repository.h"
#include "data/table.h"
#include "data/value.h"
#include "host/engine/actions.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"

namespace combat {

namespace {

// createReliveView uses this tag to replace an older view and reviveSucceeded uses it to take the
// view down, so both must keep the same number.
constexpr int kReliveTag = 500;
constexpr long long kRevivePickUp = 330050002;

// The callable keeps only a weak reference, so a waiting timeline or button does not prolong the
// battle and does nothing once the record is gone. While the step runs, the locked pointer keeps
// the record and the procedure it owns alive, which matters for steps such as giveUp that release
// the battle midway.
template <class F>
auto onBattle(const std::weak_ptr<CombatRecord>& weakRecord, F step)
{
    return [weakRecord, step] {
        if (auto held = weakRecord.lock(); held && held->Procedure) {
            step(*held->Procedure);
        }
    };
}

// Plays a layout's "Default Timeline" and runs `done` once at its end; at once without one.
void afterDefaultTimeline(host::Node* node, std::function<void()> done)
{
    host::LayoutAnimationManager* timelines = animationManagerOf(node);
    // Without the sequence `done` runs before this function returns, so callers must not count on
    // any delay.
    if (timelines == nullptr || !timelines->hasSequence("Default Timeline")) {
        done();
        return;
    }
    // The flag is shared because a std::function can be copied; a plain bool captured by value
    // would give each copy its own. It makes a replay of the timeline harmless to `done`.
    auto once = std::make_shared<bool>(false);
    // The callback is set before the timeline starts, so even an immediate completion is seen.
    // Other sequences of the same layout are ignored by name.
    timelines->setCompletedCallback([done = std::move(done), once](const std::string& name) {
        if (name == "Default Timeline" && !*once) {
            *once = true;
            done();
        }
    });
    timelines->runAnimationsForSequenceNamed("Default Timeline");
}

// The end effects are added to the root layer's parent, beside the layer and not inside it. The
// result is null when there is no root layer or it has no parent.
host::Node* battleScene(const CombatRecord& rec)
{
    return rec.rootLayer ? rec.rootLayer->getParent() : nullptr;
}

// A negative handle means that no timer is pending. Resetting it to -1 makes a second call skip
// the unschedule, while the table is cleared either way.
void cancelGravity(CombatProcedure& p, CombatRecord& rec)
{
    if (p.gravityHandle >= 0) {
        p.battleScheduler().unschedule(static_cast<host::TimerId>(p.gravityHandle));
        p.gravityHandle = -1;
    }
    rec.gravityTabel.clear();
}

} // namespace

// The fields are joined in a fixed order, for example
// missionCode:12,friendId:0,costTime:65,rank:'b',star:2 and then the fight key. An unset friendId
// becomes a bare 0, a set one is quoted even when empty, and an unset star leaves its field out.
std::string CombatResult::text() const
{
    std::string out = "missionCode:" + std::to_string(missionCode);
    if (friendId) {
        out += ",friendId:'" + *friendId + "',costTime:";
    } else {
        out += ",friendId:0,costTime:";
    }
    out += std::to_string(costTime) + ",rank:'" + rank + "'";
    if (star) {
        out += ",star:" + std::to_string(*star);
    }
    out += ",missionFightKey:'" + missionFightKey + "'";
    return out;
}

// Fewer rounds earn more stars, and both limits are inclusive. With limits of 5 and 8, 5 rounds
// give 3 stars, 8 give 2 and 9 give 1.
int CombatProcedure::starsFor(const data::Record* mission, int bossRounds)
{
    // A null mission reads as limit 0 and leaves with three stars just below, so the later read
    // through `mission` is reached only with a real row.
    const double three = mission != nullptr ? mission->numberOr("threestarrequireturn", 0) : 0;
    if (three == 0) {
        return 3;
    }
    const double two = mission->numberOr("twostarrequireturn", 0);
    if (bossRounds <= three) {
        return 3;
    }
    return bossRounds <= two ? 2 : 1;
}

// Besides building the record, this writes the star count back to the preparation, so a call
// changes shared state. Clock, support and preparation may each be null, and the fields that
// depend on them then keep their defaults.
CombatResult CombatProcedure::combatResult()
{
    CombatResult result;
    const MissionFamily family = ctx_.mission.family();
    result.method = family == MissionFamily::Activity ? "finishActivity"
                    : family == MissionFamily::Elite  ? "finishEssence"
                                                      : "finish";
    result.missionCode = ctx_.mission.curGkID;
    // Activity missions keep this value, because the star calculation further down skips them; the
    // other families overwrite it.
    if (ctx_.preparation != nullptr) {
        ctx_.preparation->combatStar = 3;
    }
    if (ctx_.fightClock != nullptr) {
        // The clock difference is divided by 1000 and rounded down, so 65900 becomes 65.
        result.costTime = static_cast<long long>(
            std::floor((ctx_.fightClock->CombatEndTime - ctx_.fightClock->CombatBeginTime) / 1000));
    }
    // An NPC helper leaves friendId unset, which text() writes as 0. Having no support at all sets
    // an empty id instead.
    if (ctx_.support == nullptr || !ctx_.support->npcFlag) {
        result.friendId = ctx_.support != nullptr ? ctx_.support->friendId : std::string();
    }
    const int index = ctx_.preparation != nullptr ? ctx_.preparation->index : 1;
    // Index 1 to 5 maps to 'a' to 'e', so 3 gives "c". An index outside that range falls back to
    // "a", as does a missing preparation through index 1.
    result.rank = index >= 1 && index <= 5 ? std::string(1, static_cast<char>('a' + index - 1)) : std::string("a");
    if (family != MissionFamily::Activity) {
        const int stars = starsFor(missionRow(), type5BossRound);
        result.star = stars;
        if (ctx_.preparation != nullptr) {
            ctx_.preparation->combatStar = stars;
        }
    }
    if (ctx_.preparation != nullptr) {
        result.missionFightKey = ctx_.preparation->missionFightKey;
    }
    return result;
}

// This goes through combatResult(), so asking for the text also updates the preparation's star
// count.
std::string CombatProcedure::getCombatStr()
{
    return combatResult().text();
}

// Input, the running action and gravity are stopped before the effect plays, so the field stays
// still until `after` runs. `after` is skipped if the battle is released in the meantime.
void CombatProcedure::showDefeat(std::function<void(CombatProcedure&)> after)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    // State 11 lies outside the 1 to 6 range that battleRunning() accepts, so code asking it sees
    // the battle as over from here on.
    rec->combatState = 11;
    if (auto* field = dynamic_cast<host::Layer*>(rec->gameLayer.get())) {
        field->disableTouch();
    }
    doACStop();
    cancelGravity(*this, *rec);
    if (ctx_.hooks.pauseMusic) {
        ctx_.hooks.pauseMusic();
    }
    if (ctx_.hooks.stopAllEffects) {
        ctx_.hooks.stopAllEffects();
    }
    ctx_.playTableSound("music", 5);
    host::NodePtr effect = getCCBINode(ctx_, std::string("Effect_019_2"), true, false);
    host::Node* scene = battleScene(*rec);
    if (effect && scene != nullptr) {
        effect->setPosition(160, 240);
        scene->addChild(effect);
    }
    // The completion callback outlives this function, so it holds the effect weakly and does not
    // keep the node alive by itself.
    host::WeakNodePtr weak = effect;
    afterDefaultTimeline(effect.get(), onBattle(weakRecord, [weak, after = std::move(after)](CombatProcedure& p) {
                             if (host::NodePtr held = weak.lock()) {
                                 held->removeFromParent(true);
                             }
                             after(p);
                         }));
}

// Two layouts are shown, but only the end of Effect_028 leads on to `after`; the banner plays
// independently of it.
void CombatProcedure::showVictory(std::function<void(CombatProcedure&)> after)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    if (ctx_.hooks.pauseMusic) {
        ctx_.hooks.pauseMusic();
    }
    ctx_.playTableSound("music", 11);
    const int last = CombatSlot::kFirstCard + ctx_.globals.counts.myCombatCards - 1;
    bool anyAlive = false;
    for (int slot = CombatSlot::kFirstCard; slot <= last && !anyAlive; ++slot) {
        anyAlive = ctx_.globals.alive(slot);
    }
    // With no living card the method ends here, after the music change, and `after` is not called.
    if (!anyAlive) {
        return;
    }
    // This pass covers the whole player range, dead cards included, and skips only slots without a
    // unit or a node.
    for (int slot = CombatSlot::kFirstCard; slot <= last; ++slot) {
        if (CombatUnit* unit = rec->unit(slot); unit != nullptr && unit->rootNode) {
            unit->rootNode->removeChildByTag(205, true);
            (void)runTimeline(unit->rootNode.get(), "victory");
        }
    }
    if (host::NodePtr banner = getCCBINode(ctx_, std::string("Effect_019_1"), false, true)) {
        if (host::Node* scene = battleScene(*rec)) {
            banner->setPosition(160, 240);
            scene->addChild(banner);
        }
    }
    host::NodePtr tapThrough = getCCBINode(ctx_, std::string("Effect_028"), false, false);
    if (tapThrough && rec->gameLayer) {
        tapThrough->setPosition(160, 240);
        rec->gameLayer->addChild(tapThrough);
    }
    afterDefaultTimeline(tapThrough.get(), onBattle(weakRecord, std::move(after)));
}

// The follow-up step is handed over as a callback, yet it can run inside showDefeat or showVictory
// when the layout has no timeline. The mission hooks below may therefore fire before or after that
// step and must not depend on its work.
void CombatProcedure::combatEnd(bool victory)
{
    if (record() == nullptr) {
        return;
    }
    if (!victory) {
        showDefeat([](CombatProcedure& p) {
            p.closeDamegeFont();
            p.createReliveView();
        });
        if (ctx_.hooks.missionFailed) {
            ctx_.hooks.missionFailed(ctx_.text("combat", 5));
        }
        return;
    }
    showVictory([](CombatProcedure& p) { p.resultStep(); });
    if (ctx_.hooks.missionCompleted) {
        ctx_.hooks.missionCompleted(std::to_string(ctx_.mission.curGkID));
    }
}

void CombatProcedure::resultStep()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    // The first tutorial battle ends on a board and a guide step; it returns before the result is
    // built, so no request is sent for it.
    if (rec->isFirstYinDao) {
        if (host::NodePtr board = createyindaoTagSpr(*this, 2)) {
            setLabelText(board->getChildByTag(2).get(), ctx_.text("combat", 6));
        }
        if (CombatUnit* first = rec->unit(CombatSlot::kFirstCard); first != nullptr && first->rootNode) {
            first->rootNode->stopAllActions();
        }
        if (ctx_.hooks.updateGuideStep) {
            ctx_.hooks.updateGuideStep(2);
        }
        return;
    }
    const CombatResult result = combatResult();
    // The fight key stays out of the debug output, as it does in the request's trace.
    ctx_.echo("combat result: " + result.method + " of mission " + std::to_string(result.missionCode) + ", " +
              std::to_string(result.star.value_or(3)) + " stars");
    // The reset hook runs before the result is sent and the guide mark after it; keep this order
    // when adding hooks.
    if (ctx_.hooks.freshDataReset) {
        ctx_.hooks.freshDataReset();
    }
    if (ctx_.hooks.sendResult) {
        ctx_.hooks.sendResult(result);
    }
    if (ctx_.hooks.markGuideRequest) {
        ctx_.hooks.markGuideRequest();
    }
}

// Only the visual part depends on the layout. The dead mode, the pick-ups and the countdown reset
// at the end happen even when the layout cannot be loaded.
void CombatProcedure::createReliveView()
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->rootLayer) {
        return;
    }
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    host::NodePtr view = getCCBINode(ctx_, std::string("strengthen_relive"), true, false);
    if (view) {
        view->setPosition(160, 240);
        if (auto* layer = dynamic_cast<host::Layer*>(view.get())) {
            // The handler answers true to every touch, so the view claims touches that hit none of
            // its buttons.
            layer->enableTouch(-128, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
        }
        // Removing any earlier view first keeps a single one under the tag if this is called
        // twice.
        rec->rootLayer->removeChildByTag(kReliveTag, true);
        rec->rootLayer->addChild(view, 100, kReliveTag);
        host::Node* body = view->getChildByTag(0).get();
        host::Node* labels = childByTags(body, {20});
        setLabelText(childByTags(labels, {5}), "50");
        // Labels 6, 7 and 8 take the combat texts 15, 16 and 17.
        for (int n = 6; n <= 8; ++n) {
            setLabelText(childByTags(labels, {n}), ctx_.text("combat", n + 9));
        }
        std::vector<const data::Record*> links;
        if (const data::Table* table = ctx_.data.table("Bepower")) {
            for (const data::Record& row : table->records()) {
                const double level = ctx_.player.level;
                // Both level bounds are inclusive, so a row for 10 to 20 is offered at level 10
                // and at level 20. A row without levelMax counts as 0 and drops out for any
                // positive level.
                if (row.numberOr("levelMin", 0) <= level && row.numberOr("levelMax", 0) >= level) {
                    links.push_back(&row);
                }
            }
        }
        // The stable sort keeps table order among rows of the same typeID, so the choice of the
        // first six is repeatable.
        std::stable_sort(links.begin(), links.end(), [](const data::Record* a, const data::Record* b) {
            return a->numberOr("typeID", 0) < b->numberOr("typeID", 0);
        });
        host::Node* menu = childByTags(body, {80});
        for (int n = 1; n <= 6; ++n) {
            auto* item = dynamic_cast<host::MenuItem*>(childByTags(menu, {10 + n}));
            host::Node* slot = childByTags(body, {10 + n});
            // There are six places. Unused ones are disabled and hidden, and matching rows beyond
            // the sixth are not shown.
            if (static_cast<std::size_t>(n) > links.size()) {
                if (item != nullptr) {
                    item->setEnabled(false);
                }
                if (slot != nullptr) {
                    slot->setVisible(false);
                }
                continue;
            }
            const data::Record& row = *links[static_cast<std::size_t>(n - 1)];
            if (item != nullptr) {
                // The link travels in the tag: linkId 7 becomes 7000, and reliveLink divides it
                // back to 7. Multiples of 1000 also cannot clash with tags 1, 2 and 11 to 16,
                // which are still looked up in this menu after the change.
                item->setTag(static_cast<int>(row.numberOr("linkId", 0)) * 1000);
                item->setCallback([weakRecord](host::MenuItem& sender) {
                    // Capturing the sender by reference is fine here because the wrapped step is
                    // called at once, within the callback.
                    onBattle(weakRecord, [&sender](CombatProcedure& p) { p.reliveLink(sender.getTag()); })();
                });
            }
            if (slot != nullptr) {
                for (const auto& [child, column] : {std::pair{1, "picIcon"}, std::pair{3, "fontIcon"}}) {
                    auto* sprite = dynamic_cast<host::Sprite*>(childByTags(slot, {child}));
                    auto frame = ctx_.engine.spriteFrames.spriteFrameByName(row.textOr(column, "") + ".png");
                    // A missing frame leaves the sprite as the layout made it.
                    if (sprite != nullptr && frame) {
                        sprite->setSpriteFrame(frame);
                    }
                }
                if (host::Node* mark = childByTags(slot, {4})) {
                    mark->setVisible(row.numberOr("ifRecommend", 0) == 1);
                }
            }
        }
        // Bound here, not by name: another module defines the same global names later, and the
        // solo battle's buttons must keep running the solo battle's handlers.
        if (auto* revive = dynamic_cast<host::MenuItem*>(childByTags(menu, {1}))) {
            revive->setCallback([weakRecord](host::MenuItem&) {
                onBattle(weakRecord, [](CombatProcedure& p) {
                    if (p.context().hooks.reviveTapped) {
                        p.context().hooks.reviveTapped();
                    }
                })();
            });
        }
        if (auto* giveUp = dynamic_cast<host::MenuItem*>(childByTags(menu, {2}))) {
            giveUp->setCallback(
                [weakRecord](host::MenuItem&) { onBattle(weakRecord, [](CombatProcedure& p) { p.giveUp(); })(); });
        }
    } else {
        ctx_.echo("createReliveView: no layout strengthen_relive");
    }
    deadModel = true;
    addBuffItem(kRevivePickUp);
    addBuffItem(kRevivePickUp);
    const int last = CombatSlot::kFirstCard + ctx_.globals.counts.myCombatCards - 1;
    // Each player slot's countdown is zeroed before addJuejiEffect is called, since that call
    // receives the same map.
    for (int slot = CombatSlot::kFirstCard; slot <= last; ++slot) {
        juejiSelfPoint[slot] = 0;
        addJuejiEffect(*this, juejiSelfPoint, slot);
    }
}

// This undoes what the defeat changed: the view goes, HP is added, dead mode ends and the field
// takes touches again before the automatic turn restarts. The flags must be set before
// doAutoCombat so that it starts from the fresh state.
void CombatProcedure::reviveSucceeded()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    if (rec->rootLayer) {
        rec->rootLayer->removeChildByTag(kReliveTag, true);
    }
    addHp(getDecryptHP().second);
    deadModel = false;
    nowAvailableTarget = 0;
    rec->autoFightFlag = true;
    rec->isFight = false;
    if (auto* field = dynamic_cast<host::Layer*>(rec->gameLayer.get())) {
        field->setTouchEnabled(true);
    }
    doAutoCombat(1);
    if (ctx_.hooks.resumeMusic) {
        ctx_.hooks.resumeMusic();
    }
    ctx_.playTableSound("interface", 6);
}

void CombatProcedure::giveUp()
{
    ctx_.playTableSound("fight", 10);
    selfKicked();
}

// The battle is released before the page opens. The tag must carry the linkId times 1000, as
// createReliveView sets it.
void CombatProcedure::reliveLink(int tag)
{
    ctx_.playTableSound("interface", 11);
    if (ctx_.hooks.setDesignSize) {
        ctx_.hooks.setDesignSize(320, 480);
    }
    combatEndRelease();
    if (ctx_.hooks.linkToPage) {
        ctx_.hooks.linkToPage(tag / 1000);
    }
}

// It works without a record too, since the layer is checked first and combatEndRelease() handles
// null itself. The scene changes last, once the battle's objects are gone.
void CombatProcedure::selfKicked()
{
    CombatRecord* rec = record();
    if (rec != nullptr) {
        if (auto* field = dynamic_cast<host::Layer*>(rec->gameLayer.get())) {
            field->disableTouch();
        }
    }
    doACStop();
    // The handle returns to -1 after the unschedule, so a later call does not cancel an id that is
    // no longer ours.
    if (blastHandler >= 0) {
        battleScheduler().unschedule(static_cast<host::TimerId>(blastHandler));
        blastHandler = -1;
    }
    combatEndRelease();
    if (ctx_.hooks.setDesignSize) {
        ctx_.hooks.setDesignSize(320, 480);
    }
    if (ctx_.hooks.playTableMusic) {
        ctx_.hooks.playTableMusic("music", 8);
    }
    if (ctx_.hooks.switchScene) {
        ctx_.hooks.switchScene("homeScene");
    }
}

// The battle's contents are emptied here, but gCombat is not reset directly, so the record can
// outlive this call.
void CombatProcedure::combatEndRelease()
{
    CombatRecord* rec = record();
    realCS(2);
    bCanSpeedUp = false;
    // The flag is set before the null check, so the procedure counts as released even without a
    // record.
    released_ = true;
    if (rec == nullptr) {
        return;
    }
    if (rec->skillNode) {
        rec->skillNode->setTimers(clock_.scheduler(), clock_.actions()); // no more physics steps
    }
    if (auto* field = dynamic_cast<host::Layer*>(rec->gameLayer.get())) {
        field->disableTouch();
    }
    clearEnemyBullet();
    const int last = CombatSlot::kFirstCard + ctx_.globals.counts.myCombatCards - 1;
    for (int slot = CombatSlot::kFirstCard; slot <= last; ++slot) {
        clearMyBullet();
        // cleanUp2 needs the unit, so it must run before the erase that destroys it.
        cleanUp2(rec->unit(slot));
        rec->army.erase(slot);
    }
    const int lastEnemy = CombatSlot::kFirstEnemy + ctx_.globals.counts.enemyCombatCards - 1;
    for (int slot = CombatSlot::kFirstEnemy; slot <= lastEnemy; ++slot) {
        cleanUp2(rec->unit(slot));
        rec->army.erase(slot);
    }
    // Entries are reset in place, not erased, so the loop stays valid and the indices remain in
    // the map.
    for (auto& [index, bullet] : rec->bullet) {
        if (bullet.node) {
            bullet.node->removeFromParent(true);
        }
        bullet = CombatBullet{};
    }
    clearNodeDataTable(ctx_.globals);
    destorySharedAM();
    // The hook comes last, so its listener finds units, bullets and the layout cache already
    // cleared.
    if (ctx_.hooks.released) {
        ctx_.hooks.released();
    }
}

} // namespace combat
