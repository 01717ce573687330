// Ultimates: the card buttons that arm them, the manual and automatic launches with their launch
// buffs and speed bonus, and the cut-in that plays before the ball is launched.

#include <algorithm>
#include <cmath>

#include "combat/battle_math.h"
#include "combat/combat_skills.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "data/repository.h"
#include "host/engine/actions.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/layout.h"
#include "host/engine/particle_system.h"
#include "host/engine/sprite.h"

namespace combat {

namespace {

// showScaledAvatar adds the black curtain under this tag and ultimateCutInDone removes it by the
// same tag.
constexpr int kBlackTag = 1023;
constexpr int kTrailTags[] = {101, 102};

// Slot 2 maps to child tag 11 and slot 5 to 14. The result is null when the panel has no such
// child.
host::Node* buttonOf(CombatProcedure& procedure, int slot)
{
    return childByTags(procedure.interfacePanel(), {slot + 9});
}

void setVisibleAt(host::Node* from, std::initializer_list<int> tags, bool visible)
{
    if (host::Node* node = childByTags(from, tags)) {
        node->setVisible(visible);
    }
}

constexpr int kOnCaster = 3;

} // namespace

// Negative speeds are raised to 0 first, because a negative base has no real 0.6th power. Speed
// 100 gives about 64.4, and speeds up to about 33 all end at the floor of 33.3.
double shotStrength(double speed)
{
    return std::max(math::pow(std::max(speed, 0.0), 0.6) * 4.064, 33.3);
}

// SpeedPer is stored in ten-thousandths, and buffs add up rather than multiply: two buffs of 2500
// give 0.5, not 0.5625. Callers compute speed * (1 + per) + flat.
std::pair<double, double> speedBonus(const CombatUnit& unit)
{
    double per = 0;
    double flat = 0;
    for (const ActiveBuff& buff : unit.buffTable) {
        if (buff.effect != nullptr) {
            per += buff.effect->numberOr("SpeedPer", 0) / 10000;
            flat += buff.effect->numberOr("Speed", 0);
        }
    }
    return {per, flat};
}

// Gives the same pair as speedBonus, but reads it from the skill's trigger columns, so no buff has
// to be on the unit yet. Triggers with any target other than 3 are left out.
std::pair<double, double> launchSpeedBonus(const data::Repository& data, const data::Record& skill)
{
    double per = 0;
    double flat = 0;
    for (const char* letter : {"A", "B", "C"}) {
        const std::string column = std::string("Trigger") + letter;
        const double code = skill.numberOr(column, 0);
        if (code == 0 || skill.numberOr(column + "Target", 0) != kOnCaster) {
            continue;
        }
        if (const data::Record* effect = data.find("SkillEffect", code)) {
            per += effect->numberOr("SpeedPer", 0) / 10000;
            flat += effect->numberOr("Speed", 0);
        }
    }
    return {per, flat};
}

// Replaces both trail emitters and makes them follow the shooter's body each frame. The record is
// used without a test, so callers must first have found the shooter in it, as both launch methods
// do. Element 3 loads Partail03_1 and Partail03_2.
void CombatProcedure::addUltimateTrail(CombatUnit& shooter, bool automatic, bool alsoInState5)
{
    CombatRecord* rec = record();
    for (int i = 0; i < 2; ++i) {
        const std::string name = "Partail0" + std::to_string(shooter.AttackAttribute) + "_" + std::to_string(i + 1);
        auto trail = host::ParticleSystem::create(ctx_.engine.textures, "particles/" + name + ".plist");
        // A failed load is only reported; the emitter is added all the same, so both tags exist
        // for later lookups.
        if (!trail->loadStatus().ok()) {
            ctx_.echo("no particle system " + name);
        }
        rec->gameLayer->removeChildByTag(kTrailTags[i]);
        rec->gameLayer->addChild(trail, 0, kTrailTags[i]);
    }
    host::Node* ball = shooter.rootNode ? shooter.rootNode->getParent() : nullptr;
    if (ball == nullptr) {
        return;
    }
    const host::physics::BodyId body = shooter.body;
    // The update keeps the body id and fetches the record every frame instead of holding the
    // shooter, whose reference may not outlive this call.
    const auto follow = [this, body, automatic, alsoInState5](double) {
        CombatRecord* r = record();
        if (r == nullptr || !r->tempPhySpace) {
            return;
        }
        // The trail follows in state 2, and in state 5 only when the caller asks for it, as the
        // automatic launch does. In other states it stays where it was.
        const bool moving = r->combatState == 2 || (alsoInState5 && r->combatState == 5);
        if (!moving) {
            return;
        }
        if (automatic) {
            r->autoFightFlag = false;
        }
        auto at = r->tempPhySpace->position(body);
        for (int tag : kTrailTags) {
            if (host::NodePtr trail = r->gameLayer->getChildByTag(tag); trail && at.ok()) {
                trail->setPosition(toVec(*at));
            }
        }
    };
    if (automatic) {
        rec->autoFightFlag = false;
    }
    ball->scheduleUpdate(follow);
}

void CombatProcedure::juejiPressed(int slot)
{
    showJuejiPressed(slot);
}

// Each press flips the armed state, so a second press disarms. The hint is removed for any slot,
// but only the card whose turn it is can be armed. Child 2 is the unarmed face and child 3 the
// armed one.
void CombatProcedure::showJuejiPressed(int slot)
{
    host::Node* button = buttonOf(*this, slot);
    if (host::Node* hint = childByTags(button, {4, 100})) {
        hint->removeFromParent(true);
    }
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (slot != nowAvailableTarget || unit == nullptr) {
        return;
    }
    unit->juejiThisHit = !unit->juejiThisHit;
    setVisibleAt(button, {2}, !unit->juejiThisHit);
    setVisibleAt(button, {3}, unit->juejiThisHit);
    if (button == nullptr) {
        return;
    }
    // The shared parts drop to order 0 before the visible face goes to 1, so that the face is
    // drawn over them.
    for (int tag : {0, 1}) {
        if (host::Node* part = childByTags(button, {tag})) {
            button->reorderChild(part, 0);
        }
    }
    if (host::Node* face = childByTags(button, {unit->juejiThisHit ? 3 : 2})) {
        button->reorderChild(face, 1);
    }
}

// Arms the current card's ultimate if its armed face is not showing. Without the test, a call on
// an armed card would toggle it off.
void CombatProcedure::showGo()
{
    host::Node* armed = childByTags(buttonOf(*this, nowAvailableTarget), {3});
    if (armed == nullptr || !armed->isVisible()) {
        juejiPressed(nowAvailableTarget);
    }
}

void CombatProcedure::resetCollisionFlag(bool mine)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    const SlotCounts& counts = ctx_.globals.counts;
    const int first = mine ? CombatSlot::kFirstCard : CombatSlot::kFirstEnemy;
    const int count = mine ? counts.myCombatCards : counts.enemyCombatCards;
    for (int slot = first; slot < first + count; ++slot) {
        rec->friendCollisionFlag[slot] = false;
    }
}

// One trigger aimed at 3 or 4 is enough for both addBuff calls to run. This has to happen before
// speedBonus is read, since that sums the buffs already on the unit.
void CombatProcedure::ultimateLaunchBuffs(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    const data::Record* skill =
        unit != nullptr ? ctx_.data.find("Skill", static_cast<double>(unit->activeSkillCode)) : nullptr;
    if (skill == nullptr) {
        return;
    }
    bool launches = false;
    for (const char* letter : {"A", "B", "C"}) {
        const std::string column = std::string("Trigger") + letter;
        const double target = skill->numberOr(column + "Target", 0);
        launches = launches || (skill->numberOr(column, 0) != 0 && (target == 3 || target == 4));
    }
    if (launches) {
        addBuff(3, slot, std::nullopt, nullptr, skill);
        addBuff(4, slot, std::nullopt, nullptr, skill);
    }
}

// Sets the remaining turns to the skill's Coldtime, or to 0 without a skill, and hides both faces.
// ultimateButton accepts a press only at 0. The ready effect's tag depends on the slot: 53 for
// slot 3.
void CombatProcedure::ultimateCountdownRestart(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    const data::Record* skill =
        unit != nullptr ? ctx_.data.find("Skill", static_cast<double>(unit->activeSkillCode)) : nullptr;
    juejiSelfPoint[slot] = skill != nullptr ? static_cast<int>(skill->numberOr("Coldtime", 0)) : 0;
    host::Node* button = buttonOf(*this, slot);
    setVisibleAt(button, {2}, false);
    setVisibleAt(button, {3}, false);
    setLabelText(childByTags(button, {1, 2}), std::to_string(juejiSelfPoint[slot]));
    if (host::Node* effect = childByTags(button, {6, 50 + slot})) {
        effect->removeFromParent(true);
    } else {
        ctx_.echo("no ready effect on button " + std::to_string(slot));
    }
}

// Prepares the shot but does not fire it: the impulse is stored in ultimateImpulse, and
// ultimateCutInDone applies it after the cut-in.
void CombatProcedure::manualUltimateLaunch(int slot, Point start, Point release, Point impulse)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr) {
        return;
    }
    addUltimateTrail(*unit, false, false);
    unit->juejiThisHit = false;
    rec->juejiAble = true;
    resetCollisionFlag(true);
    ultimateLaunchBuffs(slot);
    const auto [per, flat] = speedBonus(*unit);
    const int position = slot - 1;
    // position counts cards from 1, so slot 2 reads line-up index 0. With speed 100, per 0.2 and
    // flat 10 the boosted speed is 130. Without a bonus the caller's impulse stands, as it does
    // when dragImpulse returns nothing.
    if ((per != 0 || flat != 0) && position >= 1 && position <= static_cast<int>(rec->selfarmy.size())) {
        const double speed = rec->selfarmy[static_cast<std::size_t>(position - 1)].speed * (1 + per) + flat;
        const double strength = shotStrength(speed);
        if (auto boosted = dragImpulse(start, release, strength)) {
            impulse = *boosted;
        }
    }
    // Drops whatever is still queued on the layer, such as the delayed doAutoCombat from fixPos,
    // so that it cannot run during the cut-in.
    if (rec->rootLayer) {
        rec->rootLayer->stopAllActions();
    }
    ultimateImpulse = impulse;
    showScaledAvatar(slot);
    ultimateCountdownRestart(slot);
}

// Needs ultimateImpulse to be set beforehand and does nothing without it. Having no drag to
// recompute from, it applies the speed bonus to the stored impulse itself.
void CombatProcedure::dojuejicombatHandler()
{
    CombatRecord* rec = record();
    const int slot = nowAvailableTarget;
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr || !ultimateImpulse) {
        return;
    }
    addUltimateTrail(*unit, true, true);
    juejiautoThisHit = false;
    unit->juejiThisHit = false;
    rec->juejiAble = true;
    resetCollisionFlag(true);
    ultimateLaunchBuffs(slot);
    const auto [per, flat] = speedBonus(*unit);
    ultimateImpulse = Point{ultimateImpulse->x * (1 + per) + flat, ultimateImpulse->y * (1 + per) + flat};
    if (rec->rootLayer) {
        rec->rootLayer->stopAllActions();
    }
    showScaledAvatar(slot);
    ultimateCountdownRestart(slot);
}

// Runs the cut-in on the curtain's own action: 0.5 seconds of fade, then ultimateCurtainDrawn, and
// 2.8 seconds later ultimateCutInDone, about 3.3 seconds in all.
void CombatProcedure::showScaledAvatar(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr || !unit->rootNode) {
        return;
    }
    host::Node* root = unit->rootNode.get();
    host::Node* portrait = childByTags(root, {0, 1});
    setVisibleAt(portrait, {677}, false);
    host::NodePtr ball = unit->rootNode->parentPtr();
    if (!ball) {
        ctx_.echo("Error!No phyNode!");
        return;
    }
    const data::Record* card = ctx_.data.find("Card", static_cast<double>(unit->CardID));
    if (card != nullptr) {
        ctx_.playEffect(card->textOr("music", ""));
    }
    // Must be read before raiseUltimateCaster starts moving the ball; the cut-in's end puts the
    // ball back here.
    const host::Vec2 home = ball->getPosition();
    raiseUltimateCaster(*rec, *ball, portrait, root);

    auto black = host::LayerColor::create({0, 0, 0, 255}, {640, 960});
    black->setPosition(0, -120);
    black->setOpacity(0);
    rec->gameLayer->removeChildByTag(kBlackTag);
    // Order 35 lies between a ball at rest (34) and the raised trails (36) and caster (37), so the
    // curtain covers the other balls but not the caster.
    rec->gameLayer->addChild(black, 35, kBlackTag);
    playSkillBanner(*black, *unit, card);
    // Held weakly, so the pending action does not keep the ball alive if the field is torn down
    // first.
    std::weak_ptr<host::Node> weakBall = ball;
    black->runAction(host::Sequence::create(
        host::FadeIn::create(0.5), host::CallFunc::create([this, slot] { ultimateCurtainDrawn(slot); }),
        host::DelayTime::create(2.8),
        host::CallFunc::create([this, slot, home, weakBall] { ultimateCutInDone(slot, home, weakBall); })));
}

// Lifts the caster above the curtain and hides the surrounding controls. What is hidden on the
// root and top layers is shown again by scaledAvatarPartClean, so a change to one needs the same
// change in the other.
void CombatProcedure::raiseUltimateCaster(CombatRecord& rec, host::Node& ball, host::Node* portrait, host::Node* root)
{
    ball.setZOrder(37);
    for (int tag : kTrailTags) {
        if (host::NodePtr trail = rec.gameLayer->getChildByTag(tag)) {
            trail->setZOrder(36);
        } else {
            ctx_.echo("no trail " + std::to_string(tag));
        }
    }
    if (ctx_.player.isautoFight) {
        setVisibleAt(rec.rootLayer.get(), {256}, false);
    }
    if (rec.topLayer) {
        rec.topLayer->setVisible(false);
    }
    setVisibleAt(rec.rootLayer.get(), {3}, false);
    setVisibleAt(root, {205}, false);
    allBallEfcPause(true);
    // The two actions run side by side: the move ends after 0.5 seconds, the scaling after 0.8.
    ball.runAction(host::MoveTo::create(0.5, {160, 240}));
    ball.runAction(host::ScaleTo::create(0.8, 2));
    if (portrait != nullptr) {
        portrait->runAction(host::FadeOut::create(0.8));
    }
    setVisibleAt(root, {0, 0}, false);
}

void CombatProcedure::playSkillBanner(host::Node& black, const CombatUnit& unit, const data::Record* card)
{
    host::NodePtr banner = getCCBINode(ctx_, std::string("Skillcast"));
    if (!banner) {
        return;
    }
    // Cancels the curtain's own offset of -120, as the banner is its child.
    banner->setPosition(0, 120);
    const data::Record* skill = ctx_.data.find("Skill", static_cast<double>(unit.activeSkillCode));
    const std::string name = skill != nullptr ? skill->textOr("SkillName", "") : "";
    for (int tag : {1, 2}) {
        setLabelText(childByTags(banner.get(), {2, 0, tag}), name);
    }
    if (card != nullptr && ctx_.hooks.getCardSpriteFrame) {
        const std::pair<int, const char*> pictures[] = {{1, "pic"}, {2, "pic"}, {3, "model"}, {4, "model"}};
        for (const auto& [tag, kind] : pictures) {
            auto* sprite = dynamic_cast<host::Sprite*>(childByTags(banner.get(), {2, tag}));
            if (sprite == nullptr) {
                continue;
            }
            if (auto texture = ctx_.hooks.getCardSpriteFrame(card->textOr(kind, ""), kind)) {
                sprite->setTexture(texture);
            }
        }
    }
    // The banner's timeline stores this callback, so a strong pointer in it would let the banner
    // keep itself alive.
    std::weak_ptr<host::Node> weakBanner = banner;
    // A banner without a timeline gets no callback; it then stays until the curtain, its parent,
    // is removed.
    if (auto* timeline = animationManagerOf(banner.get())) {
        timeline->setCompletedCallback([this, weakBanner](const std::string&) {
            if (CombatRecord* r = record()) {
                r->isFight = true;
            }
            if (host::NodePtr held = weakBanner.lock()) {
                held->runAction(host::RemoveSelf::create());
            }
        });
    }
    black.addChild(banner);
    runTimeline(banner.get(), "1");
}

// Once the fade is complete, the trails drop from order 36 to 0 and so disappear behind the
// curtain.
void CombatProcedure::ultimateCurtainDrawn(int slot)
{
    CombatRecord* r = record();
    CombatUnit* u = r != nullptr ? r->unit(slot) : nullptr;
    for (int tag : kTrailTags) {
        if (host::NodePtr trail = r != nullptr ? r->gameLayer->getChildByTag(tag) : nullptr) {
            trail->setZOrder(0);
        }
    }
    if (u != nullptr) {
        setVisibleAt(u->rootNode.get(), {0, 60}, false);
        setVisibleAt(u->rootNode.get(), {0, 0}, false);
    }
}

// Restores the field and then fires. The ball goes home before the physics space starts again, and
// the impulse comes after that.
void CombatProcedure::ultimateCutInDone(int slot, host::Vec2 home, const std::weak_ptr<host::Node>& ball)
{
    CombatRecord* r = record();
    CombatUnit* u = r != nullptr ? r->unit(slot) : nullptr;
    if (u == nullptr) {
        return;
    }
    scaledAvatarPartClean(slot);
    if (host::NodePtr held = ball.lock()) {
        held->setPosition(home);
    }
    setVisibleAt(u->rootNode.get(), {0, 0}, true);
    allBallEfcPause(true);
    r->tempPhySpace->start();
    realCS2();
    (void)r->tempPhySpace->setVelocity(u->body, {0, 0});
    (void)r->tempPhySpace->resetForces(u->body);
    if (ultimateImpulse) {
        (void)r->tempPhySpace->applyImpulse(u->body, *ultimateImpulse);
        // Emptied once used, so the next launch cannot reuse it; dojuejicombatHandler refuses to
        // run while it is empty.
        ultimateImpulse.reset();
    }
    // The action running this method belongs to the curtain, and ball refers into its callback, so
    // ball should not be used after this line.
    r->gameLayer->removeChildByTag(kBlackTag);
    doAutoCombat(2);
}

// Undoes the raise: scale 1, order 34, full opacity and visible controls. Child 256 is shown only
// in automatic fighting, matching the condition under which it was hidden.
void CombatProcedure::scaledAvatarPartClean(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr || !unit->rootNode) {
        return;
    }
    if (ctx_.player.isautoFight) {
        setVisibleAt(rec->rootLayer.get(), {256}, true);
    }
    if (host::Node* ball = unit->rootNode->getParent()) {
        ball->setScale(1);
        ball->setZOrder(34);
    }
    host::Node* root = unit->rootNode.get();
    if (host::Node* portrait = childByTags(root, {0, 1})) {
        portrait->setOpacity(255);
        setVisibleAt(portrait, {677}, true);
    }
    setVisibleAt(root, {0, 0}, true);
    setVisibleAt(root, {0, 60}, true);
    if (rec->topLayer) {
        rec->topLayer->setVisible(true);
    }
    setVisibleAt(rec->rootLayer.get(), {3}, true);
}

// Buttons 1 to 4 stand for slots 2 to 5. The arena version skips the checks for automatic fighting
// and for button 4 under isFirstYinDao, but still needs a countdown of 0. The press is passed on
// as a battle command rather than launching directly.
void ultimateButton(CombatGlobals& globals, int button, bool arenaVersion)
{
    CombatRecord* rec = globals.gCombat.get();
    if (rec == nullptr || !rec->Procedure) {
        return;
    }
    CombatProcedure& p = *rec->Procedure;
    if (p.deadModel) {
        return;
    }
    if (!arenaVersion && (p.context().player.isautoFight || (button == 4 && rec->isFirstYinDao))) {
        return;
    }
    const int slot = button + 1;
    if (globals.tableTemp.buttonsFireUltimates && p.juejiSelfPoint[slot] == 0) {
        p.command(BattleCommand::ultimate(slot));
    }
}

// Registers TT_Test01 to TT_Test04. The handlers keep a reference to globals, which must outlive
// them, while the button number is copied for each.
void registerUltimateButtons(host::HandlerRegistry& handlers, CombatGlobals& globals, bool arenaVersion)
{
    for (int button = 1; button <= 4; ++button) {
        handlers.set("TT_Test0" + std::to_string(button),
                     [&globals, button, arenaVersion](host::Node&) { ultimateButton(globals, button, arenaVersion); });
    }
}

} // namespace combat
