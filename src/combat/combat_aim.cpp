// Aiming and shooting: the drag that aims the shooter's ball and fires it on release, the
// automatic aim and shot of auto combat, and the auto-combat button.

#include <cmath>
#include <numbers>

#include "combat/battle_math.h"
#include "combat/combat_init.h"
#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "data/repository.h"
#include "data/win01b_data.h"
#include "host/engine/actions.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"

namespace combat {

namespace {

// Shortest drag, in field points, that counts as aiming. touchMoved tests with a strict less-than,
// so a drag of exactly 28 already aims.
constexpr double kAimThreshold = 28;
constexpr int kAimHintTag = 400;

// Rounds down to one decimal, toward negative infinity and not toward zero: 3.47 becomes 3.4, but
// -3.47 becomes -3.5.
double floorTenth(double v)
{
    return std::floor(v * 10) / 10;
}

double distance(Point a, Point b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Gives a borrowed pointer, null when there is no root layer or no hint on it. applyShot removes
// the hint for good, so callers look it up anew and test it each time.
host::Node* aimHint(CombatRecord& rec)
{
    return rec.rootLayer ? rec.rootLayer->getChildByTag(kAimHintTag).get() : nullptr;
}

// The shot's impulse from a to b: shot speed x 28 along it; nothing without a direction.
std::optional<Point> impulseAlong(Point a, Point b, double shotSpeed)
{
    const Point v{b.x - a.x, b.y - a.y};
    const double length = std::sqrt(v.x * v.x + v.y * v.y);
    // Equal points have no direction, and dividing by the zero length would put NaN into the
    // physics space.
    if (length == 0) {
        return std::nullopt;
    }
    // From (0, 0) to (3, 4) with speed 10, s is 280 and the length 5, giving (168, 224). The
    // distance between the points sets only the direction, never the strength.
    const double s = shotSpeed * 28;
    return Point{s * v.x / length, s * v.y / length};
}

} // namespace

// The ball flies against the drag, so the release point is passed as the origin and the start as
// the goal. A drag from (100, 100) down to (100, 60) at speed 10 gives (0, 280). Each component is
// then floored to a tenth.
std::optional<Point> CombatProcedure::dragImpulse(Point start, Point at, double shotSpeed)
{
    auto impulse = impulseAlong(at, start, shotSpeed);
    if (impulse) {
        *impulse = {floorTenth(impulse->x), floorTenth(impulse->y)};
    }
    return impulse;
}

// Shoots from own toward target, the target being the first argument. Unlike dragImpulse it does
// not round the result.
std::optional<Point> CombatProcedure::autoImpulse(Point target, Point own, double shotSpeed)
{
    return impulseAlong(own, target, shotSpeed);
}

// Builds the hidden arrow and the touch handler once the field layer exists; without a record or a
// field layer it does nothing. The handler turns raw touches into touchBegan, touchMoved and
// touchEnded calls in field coordinates.
void CombatProcedure::touchInit()
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->gameLayer) {
        return;
    }
    arrowNode = host::Node::create();
    arrowNode->setVisible(false);
    // One arrow picture. Both are children of the same node, and touchBegan picks the visible one
    // by tag.
    struct Picture {
        int tag;
        const char* file;
        double scaleY;
    };
    for (const Picture& p : {Picture{1, "ccb/ccbResources/983B1EB7.png", 62.0 / 109},
                             Picture{2, "ccb/ccbResources/00B92263.png", 13.0 / 32}}) {
        auto sprite = host::Sprite::create(ctx_.engine.textures, p.file);
        // Anchored at the middle of its left edge, the picture grows away from the ball when the
        // arrow node is stretched.
        sprite->setAnchorPoint({0, 0.5});
        // The 59 here cancels against the division by 59 in touchMoved: a drag of 60 scales the
        // picture by 60 / 120 = 0.5. Change both together.
        sprite->setScale(59.0 / 120, p.scaleY);
        arrowNode->addChild(sprite, 0, p.tag);
    }
    rec->gameLayer->addChild(arrowNode, 1, 100);
    // The handler keeps only a weak reference and locks it on each touch, so it does not extend
    // the record's life, and a touch arriving after the record is gone just returns false.
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    pOnAttackTouch = [weakRecord](host::Layer::TouchEvent event, const host::Touch& touch) {
        auto held = weakRecord.lock();
        if (!held || !held->Procedure) {
            return false;
        }
        // The battle scenes run on the 640 x 960 design, the field on 320 x 480.
        const Point at{touch.location.x / 2, touch.location.y / 2};
        switch (event) {
        case host::Layer::TouchEvent::Began:
            return held->Procedure->touchBegan(at);
        case host::Layer::TouchEvent::Moved:
            held->Procedure->touchMoved(at);
            return false;
        // A cancelled touch takes the same path as a lifted finger, so it also fires if the arrow
        // is showing.
        case host::Layer::TouchEvent::Ended:
        case host::Layer::TouchEvent::Cancelled:
            held->Procedure->touchEnded(at);
            return false;
        }
        return false;
    };
}

// Starts a drag and returns true only in combat state 1 with touches allowed. It records the start
// point that touchMoved and touchEnded measure from, and readies the arrow without showing it.
bool CombatProcedure::touchBegan(Point at)
{
    CombatRecord* rec = record();
    if (rec == nullptr || !touchAllowed() || rec->combatState != 1) {
        return false;
    }
    aim_.start = {floorTenth(at.x), floorTenth(at.y)};
    CombatUnit* shooter = rec->unit(nowAvailableTarget);
    if (shooter != nullptr && arrowNode && shooter->rootNode && shooter->rootNode->getParent() != nullptr) {
        // The field position sits on the parent of the unit's root node, so the arrow copies the
        // parent's position and not the root node's own.
        arrowNode->setPosition(shooter->rootNode->getParent()->getPosition());
        const bool pierce = shooter->attackType == 2;
        if (auto one = arrowNode->getChildByTag(1)) {
            one->setVisible(!pierce);
        }
        if (auto two = arrowNode->getChildByTag(2)) {
            two->setVisible(pierce);
        }
    }
    // Also true when isFirstYinDao holds no value; only the value 1 keeps the passive skill icons
    // of the other friendly balls hidden. touchEnded hides these icons again.
    if (rec->isFirstYinDao != 1) {
        const int last = CombatSlot::kFirstCard + ctx_.globals.counts.myCombatCards - 1;
        for (int slot = CombatSlot::kFirstCard; slot <= last; ++slot) {
            const CombatUnit* unit = rec->unit(slot);
            host::Node* icon = unit != nullptr ? childByTags(unit->rootNode.get(), {0, 3}) : nullptr;
            const data::Record* card =
                icon != nullptr ? ctx_.data.find("Card", static_cast<double>(unit->CardID)) : nullptr;
            if (slot == nowAvailableTarget || card == nullptr) {
                continue;
            }
            // If the card's passive skill is not found, the icon keeps the picture it had and is
            // still shown.
            if (const data::Record* skill = ctx_.data.find("Skill", card->numberOr("passiveSkillCode", 0))) {
                setSpriteFile(ctx_.engine.textures, icon,
                              std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + skill->textOr("Skillicon", "") + ".png");
            }
            icon->setVisible(true);
        }
    }
    rec->gameLayer->removeChildByTag(101);
    rec->gameLayer->removeChildByTag(102);
    aimed({0, 0});
    return true;
}

// True while a freshly shown hint should still block aiming. With step 6 and a hint time of 10 s,
// moves are held until the battle clock reaches 15 s; at exactly 15 they pass.
bool CombatProcedure::hintHoldsAim() const
{
    const CombatRecord* rec = record();
    if (rec == nullptr) {
        return false;
    }
    // Seconds of battle time: the screen sets the hint's time on the same clock.
    const double sinceHint = static_cast<double>(clock_.millis()) / 1000 - ctx_.globals.freshGuiderClickTime;
    // Once isFirstYinDao has a value it decides alone, and isYindao is not looked at.
    if (rec->isFirstYinDao) {
        const int step = *rec->isFirstYinDao;
        return ((step == 9 || step == 2) && sinceHint < 3) || (step == 6 && sinceHint < 5);
    }
    return rec->isYindao && (*rec->isYindao == 2 || *rec->isYindao == 13) && sinceHint < 3;
}

// Follows the finger: below the threshold the aim is dropped, above it the arrow is shown, turned
// and stretched. Nothing is fired here; the arrow's visibility is what touchEnded reads to decide
// whether there is a shot.
void CombatProcedure::touchMoved(Point at)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    // Written before the hint check, so even a move that the hint holds back counts as activity.
    // The time is in whole seconds.
    ctx_.globals.touchClickTime = std::floor(static_cast<double>(clock_.millis()) / 1000);
    if (hintHoldsAim()) {
        return;
    }
    // The first move that gets past the hold advances the step, 2 to 3 or 13 to 14. Later moves no
    // longer match, so this happens once per step.
    if (rec->isYindao == 2) {
        rec->isYindao = 3;
    } else if (rec->isYindao == 13) {
        rec->isYindao = 14;
    }
    if (host::Node* hint = aimHint(*rec); hint != nullptr && hint->isVisible()) {
        hint->setVisible(false);
    }
    CombatUnit* shooter = rec->unit(nowAvailableTarget);
    host::Node* shooterNode = shooter != nullptr ? shooter->rootNode.get() : nullptr;
    const double d = distance(aim_.start, at);
    // Pulling the finger back near the start hides the arrow, which is how a player calls off a
    // shot already aimed.
    if (d < kAimThreshold) {
        if (arrowNode) {
            arrowNode->setVisible(false);
        }
        runTimeline(shooterNode, "stand");
        aim_.aiming = false;
        aimed({std::ceil(at.x - aim_.start.x), std::ceil(at.y - aim_.start.y)});
        return;
    }
    // The flag starts the "ready" animation once per aim; without it each move would restart it.
    if (!aim_.aiming) {
        aim_.aiming = true;
        runTimeline(shooterNode, "ready");
    }
    if (arrowNode) {
        arrowNode->setVisible(true);
        arrowNode->setScaleX(d / 59);
        // Node rotations turn clockwise; the arrow points against the drag.
        const double degrees = math::atan2(aim_.start.y - at.y, aim_.start.x - at.x) * 180 / std::numbers::pi;
        // For a start at (100, 100) and the finger at (100, 60), atan2(40, 0) is 90 degrees, so
        // the node gets -90 and points straight up.
        arrowNode->setRotation(-degrees);
    }
    // lastSound moves only when the sound plays, so slow small moves add up until they pass 10
    // points from the last sounding spot.
    if (distance(at, aim_.lastSound) > 10) {
        ctx_.playTableSound("fight", 24);
        aim_.lastSound = at;
    }
    aimed({std::ceil(at.x - aim_.start.x), std::ceil(at.y - aim_.start.y)});
}

// Ends the drag. It hides the skill icons in any case, then fires only if the arrow is visible,
// the slot in play is a ready friendly ball and the drag has a direction. On the other paths the
// ball stays ready.
void CombatProcedure::touchEnded(Point at)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    const int last = CombatSlot::kFirstCard + ctx_.globals.counts.myCombatCards - 1;
    for (int slot = CombatSlot::kFirstCard; slot <= last; ++slot) {
        const CombatUnit* unit = rec->unit(slot);
        if (host::Node* icon =
                unit != nullptr && slot != nowAvailableTarget ? childByTags(unit->rootNode.get(), {0, 3}) : nullptr) {
            icon->setVisible(false);
        }
    }
    // Looks the hint up at call time, so it does nothing once applyShot has taken the hint away.
    auto showHint = [rec] {
        if (host::Node* hint = aimHint(*rec); hint != nullptr && !hint->isVisible()) {
            hint->setVisible(true);
        }
    };
    if (!arrowNode || !arrowNode->isVisible()) {
        showHint();
        return;
    }
    arrowNode->setVisible(false);
    aim_.aiming = false;
    const int slot = nowAvailableTarget;
    CombatUnit* shooter = rec->unit(slot);
    // isFriend can answer with something other than yes or no, hence the comparison with true. It
    // also comes first, so cardReady gains no entry for a slot that is not a friend's.
    if (isFriend(ctx_.globals.counts, slot) != true || !cardReady[slot] || shooter == nullptr) {
        showHint();
        return;
    }
    const auto impulse = dragImpulse(aim_.start, at, getDecryptSpeed(slot));
    if (!impulse) {
        // Released on the very start point: no direction, so no shot; the turn stays.
        ctx_.echo("touchEnded: released at the start point, nothing fired");
        showHint();
        return;
    }
    // The shot leaves as a command carrying slot, impulse and both drag points; applyShot does the
    // actual launch from these values and does not read aim_.
    command(BattleCommand::drag(slot, *impulse, aim_.start, at));
    showHint();
}

// Carries out a shot command. Automatic shots branch off first and have their own checks; a manual
// one must still match the ball in play, be ready and carry an impulse, since things may have
// changed since the command was made.
void CombatProcedure::applyShot(const BattleCommand& c)
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->tempPhySpace) {
        return;
    }
    if (c.automatic) {
        applyAutoShot(c);
        return;
    }
    const int slot = c.slot;
    CombatUnit* shooter = rec->unit(slot);
    const auto ready = cardReady.find(slot);
    if (slot != nowAvailableTarget || shooter == nullptr || !c.impulse || ready == cardReady.end() || !ready->second) {
        ctx_.echo("applyShot: slot " + std::to_string(slot) + " is not the ball in play");
        return;
    }
    const Point impulse = *c.impulse;
    // Spent before anything moves, so a second command for the same slot fails the check above.
    cardReady[slot] = false;
    rec->rootLayer->removeChildByTag(kAimHintTag);
    if (shooter->rootNode) {
        shooter->rootNode->stopAllActions();
        if (auto badge = shooter->rootNode->getChildByTag(205)) {
            badge->setVisible(false);
        }
    }
    allBallEfcPause(true);
    if (host::Node* picture = childByTags(shooter->rootNode.get(), {0, 1})) {
        picture->stopAllActions();
        // Stopping an action halfway can leave the picture shifted sideways, so it is put back on
        // the ball's centre.
        picture->setPositionX(0);
    }
    (void)rec->tempPhySpace->setReduceNum(ctx_.globals.tableTemp.entry(4));
    realCS2();
    // The ultimate needs both a countdown that exists and stands at 0, and juejiThisHit set on the
    // shooter. Otherwise the shot is an ordinary launch.
    auto countdown = juejiSelfPoint.find(slot);
    if (countdown != juejiSelfPoint.end() && countdown->second == 0 && shooter->juejiThisHit) {
        // The ultimate launch takes the impulse after its cut-in.
        manualUltimateLaunch(slot, c.dragStart, c.dragEnd, impulse);
        doAutoCombat(6);
    } else {
        rec->tempPhySpace->start();
        realCS2();
        launchBall(impulse);
    }
    // The shooter counts as touched from the start of its own shot, so in groundCallBack it can
    // qualify only through the rule for the ball in play.
    shooter->touchedThisHit = true;
}

// Last step of both the manual and the automatic shot. It uses tempPhySpace without a test,
// relying on applyShot's check, and the callers start the space first.
void CombatProcedure::launchBall(Point impulse)
{
    CombatRecord* rec = record();
    CombatUnit* shooter = rec != nullptr ? rec->unit(nowAvailableTarget) : nullptr;
    if (shooter == nullptr) {
        return;
    }
    (void)rec->tempPhySpace->applyImpulse(shooter->body, impulse);
    doAutoCombat(2);
    if (host::NodePtr effect = getCCBINode(ctx_, std::string("EffectC_01"), true, true); effect && arrowNode) {
        effect->setPosition(arrowNode->getPosition());
        if (host::NodePtr turned = effect->getChildByTag(0)) {
            // With x passed first the angle runs clockwise from straight up, as node rotation
            // does: an impulse of (0, 1) gives 0 and (1, 0) gives 90.
            turned->setRotation(math::atan2(impulse.x, impulse.y) * 180 / std::numbers::pi);
        }
        rec->rootLayer->addChild(effect);
    }
}

// With go false it only raises autoFightFlag. Otherwise it chooses a target, stores the two points
// and, if auto combat is on, schedules shootHandler 0.8 s later.
void CombatProcedure::doShootAttack(bool go)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    if (!go) {
        rec->autoFightFlag = true;
        return;
    }
    const int slot = nowAvailableTarget;
    auto countdown = juejiSelfPoint.find(slot);
    // Decided now but used later: applyAutoShot reads this flag to choose between the ultimate and
    // an ordinary launch.
    juejiautoThisHit =
        rec->unit(slot) != nullptr && cardReady[slot] && countdown != juejiSelfPoint.end() && countdown->second == 0;
    const auto points = choseTarget();
    if (!points) {
        return;
    }
    // startPos holds the target and endPos the shooter, the order in which shootHandler hands them
    // to autoImpulse.
    ctx_.globals.tableTemp.startPos = points->first;
    ctx_.globals.tableTemp.endPos = points->second;
    if (!ctx_.player.isautoFight) {
        return;
    }
    if (juejiautoThisHit) {
        showGo();
    }
    CombatGlobals* globals = &ctx_.globals;
    // The timer captures the globals and not this procedure; shootHandler finds the record again
    // and gives up if the battle has gone. The handle allows the pending shot to be cancelled.
    autoHandle =
        static_cast<long long>(battleScheduler().scheduleOnce([globals](double) { shootHandler(*globals); }, 0.8));
}

void shootHandler(CombatGlobals& globals)
{
    CombatRecord* rec = globals.gCombat.get();
    if (rec == nullptr || !rec->Procedure || !rec->tempPhySpace) {
        return;
    }
    CombatProcedure& p = *rec->Procedure;
    // -1 means no shot is pending. Unscheduling first keeps a direct call from being followed by
    // the timer's own shot.
    if (p.autoHandle >= 0) {
        p.battleScheduler().unschedule(static_cast<host::TimerId>(p.autoHandle));
        p.autoHandle = -1;
    }
    const int slot = p.nowAvailableTarget;
    std::optional<Point> impulse;
    if (rec->unit(slot) != nullptr) {
        impulse =
            CombatProcedure::autoImpulse(globals.tableTemp.startPos, globals.tableTemp.endPos, p.getDecryptSpeed(slot));
    }
    p.command(BattleCommand::shoot(slot, impulse, true));
}

// Automatic counterpart of the manual path in applyShot, which has already checked the record and
// the physics space. The arrow is hidden even when the slot is no longer in play.
void CombatProcedure::applyAutoShot(const BattleCommand& c)
{
    CombatRecord* rec = record();
    const int slot = c.slot;
    CombatUnit* shooter = slot == nowAvailableTarget ? rec->unit(slot) : nullptr;
    if (arrowNode) {
        arrowNode->setVisible(false);
    }
    if (shooter == nullptr) {
        return;
    }
    cardReady[slot] = false;
    if (shooter->rootNode) {
        shooter->rootNode->stopAllActions();
    }
    if (host::Node* picture = childByTags(shooter->rootNode.get(), {0, 1})) {
        picture->setPositionX(0);
    }
    if (!c.impulse) {
        ctx_.echo("shootHandler: the target stands on the shooter, nothing fired");
        return;
    }
    // The impulse is parked in ultimateImpulse and dojuejicombatHandler takes over; the ordinary
    // launch below is skipped.
    if (juejiautoThisHit) {
        ultimateImpulse = *c.impulse;
        dojuejicombatHandler();
        return;
    }
    realCS2();
    allBallEfcPause(true);
    rec->tempPhySpace->start();
    launchBall(*c.impulse);
    rec->isFight = true;
}

// Toggles auto combat. Every press first locks the button for half a second, then the player's VIP
// level and level are checked, and only then is the switch sent as a command and the screen
// adjusted.
void TT_Test05(CombatGlobals& globals, host::Node* sender)
{
    CombatRecord* rec = globals.gCombat.get();
    if (rec == nullptr || !rec->Procedure) {
        return;
    }
    CombatProcedure& p = *rec->Procedure;
    CombatContext& ctx = p.context();
    if (auto* item = dynamic_cast<host::MenuItem*>(sender)) {
        item->setEnabled(false);
        // Held weakly because the item owns the action: a strong reference would tie the item to
        // itself, and it may be gone when the delay ends.
        host::WeakNodePtr weak = item->weak_from_this();
        item->runAction(host::Sequence::create(host::DelayTime::create(0.5), host::CallFunc::create([weak] {
                                                   if (auto held =
                                                           std::dynamic_pointer_cast<host::MenuItem>(weak.lock())) {
                                                       held->setEnabled(true);
                                                   }
                                               })));
    }
    PlayerFacts& player = ctx.player;
    // A missing vipLevel counts as too low. When both conditions fail, the VIP message (4) wins
    // over the level message (5).
    const bool vipOk = player.vipLevel && *player.vipLevel >= 1;
    if (!vipOk || player.level < 5) {
        if (ctx.hooks.showTips && ctx.hooks.translate) {
            ctx.hooks.showTips(ctx.hooks.translate("gui_unlock", vipOk ? 5 : 4));
        }
        return;
    }
    host::Node* hud = childByTags(rec->rootLayer.get(), {3});
    host::Node* holder = childByTags(hud, {0});
    const int level = p.getNumSUN();
    auto* field = dynamic_cast<host::Layer*>(rec->gameLayer.get());
    auto face = [hud](int tag, bool visible) {
        if (host::Node* node = childByTags(hud, {tag})) {
            node->setVisible(visible);
        }
    };
    if (!player.isautoFight) {
        p.command(BattleCommand::autoFight(true));
        // The overlay sits under tag 1 of the holder, so switching on again does not stack a
        // second one, and the off branch can remove it by that tag.
        if (holder != nullptr && holder->getChildByTag(1) == nullptr) {
            if (host::NodePtr overlay = getCCBINode(ctx, std::string("UIZD01_autocombat"), false, false)) {
                overlay->setPosition(160, 110);
                holder->addChild(overlay, 10, 1);
            }
        }
        if (field != nullptr) {
            field->disableTouch();
        }
        face(34, false);
        face(35, true);
        CombatInit(p).addSUSprite(level);
        return;
    }
    p.command(BattleCommand::autoFight(false));
    rec->rootLayer->removeChildByTag(256);
    if (holder != nullptr) {
        holder->removeChildByTag(1);
    }
    face(34, true);
    face(35, false);
    if (field != nullptr) {
        field->setTouchEnabled(true);
    }
}

} // namespace combat
