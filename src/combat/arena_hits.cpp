// What an arena shooter does to what it touches: a card of the other side (bounce or pierce,
// sounds, effects, damage) and one of its own side (the kick and its passive skill).

#include "combat/arena_procedure.h"

#include <algorithm>
#include <cmath>

#include "combat/arena_parts.h"
#include "combat/contact_geometry.h"
#include "combat/node_cache.h"
#include "data/record.h"
#include "data/repository.h"

namespace combat {

using namespace arena_parts;

// Carries out what a shooter's contact does to the card it touches. A friend is kicked away by an
// impulse worked out from the shooter's velocity and both positions, after its own motion is
// cleared, and its passive skill fires once per hit. An enemy takes skill buffs, sounds, effects
// and finally damage through doDamage, while the shooter either bounces or pierces. The contact
// results, 0 or 1, go back to the collision callback. doAttack stands apart and spends a ready
// card's active skill.
void ArenaProcedure::kick(int shooter, int partner)
{
    CombatRecord* rec = record();
    CombatUnit* s = rec->unit(shooter);
    CombatUnit* p = rec->unit(partner);
    auto& space = *rec->tempPhySpace;
    const auto vs = space.velocity(s->body);
    const auto ps = space.position(s->body);
    const auto pp = space.position(p->body);
    if (!vs || !ps || !pp) {
        return;
    }
    const auto impulse = kickImpulse(vs.value(), ps.value(), pp.value());
    if (!impulse) {
        return;
    }
    (void)space.setVelocity(p->body, {0, 0});
    (void)space.resetForces(p->body);
    (void)space.applyImpulse(p->body, *impulse);
}

std::optional<int> ArenaProcedure::collisionFriend(int shooter, int partner)
{
    CombatRecord* rec = record();
    ctx_.playTableSound("fight", 16);
    // Shooters meet their own side only in states 2 and 5; in any other state the contact is
    // logged and left without effect.
    if (rec->combatState != 2 && rec->combatState != 5) {
        ctx_.echo("Warning!Illegal-friend-collision! " + std::to_string(rec->combatState));
        return 1;
    }
    CombatUnit* s = rec->unit(shooter);
    CombatUnit* p = rec->unit(partner);
    ultimateFriendEffects(shooter, partner);
    soulContact(shooter, partner, 6);
    // Friend effects, soul contact and this count come before the body checks, so they happen even
    // when no kick follows.
    collisionCounter.friendTime += 1;
    if (p == nullptr || !p->body.valid() || !rec->tempPhySpace->inSpace(p->body)) {
        ctx_.echo("Warning!No tempBody!");
        return 1;
    }
    if (s == nullptr || !s->body.valid()) {
        ctx_.echo("Error!No nowBody!");
        return 1;
    }
    if (speedOf(*rec->tempPhySpace, *s) == 0) {
        return 1;
    }
    kick(shooter, partner);
    // The kick repeats with each contact, but the flag limits the passive skill to the first one.
    // It is set even for a partner with nothingNess, which gets the kick and no skill.
    if (!p->touchedThisHit) {
        p->touchedThisHit = true;
        if (p->nothingNess) {
            return 0;
        }
        hitAutoPause(3, false, std::nullopt);
        doSkill(partner, p->PassiveSkillId, 3);
    }
    return 0;
}

int ArenaProcedure::collisionEnemy(int shooter, int struck)
{
    CombatRecord* rec = record();
    CombatUnit* s = rec->unit(shooter);
    CombatUnit* e = rec->unit(struck);
    if (s == nullptr || e == nullptr) {
        return 1;
    }
    const auto v = rec->tempPhySpace->velocity(s->body);
    const double vx = v ? v->x : 0;
    const double vy = v ? v->y : 0;
    // Compares squared speed, so a speed of 4 or less does no damage: (3, 2) gives 13 and stops
    // here, (4, 1) gives 17 and counts as a hit.
    if (vx * vx + vy * vy <= 16) {
        return 0;
    }
    if (rec->juejiAble) {
        if (const data::Record* skill = ctx_.data.find("Skill", static_cast<double>(s->activeSkillCode))) {
            for (const char* trigger : {"TriggerATarget", "TriggerBTarget", "TriggerCTarget"}) {
                // A trigger target of 1 or 2 qualifies. The break makes sure the buffs are added
                // once, even if several triggers match.
                if (skill->numberOr(trigger, 0) > 0 && skill->numberOr(trigger, 0) < 3) {
                    addBuff(1, shooter, struck, nullptr, skill);
                    addBuff(2, shooter, struck, nullptr, skill);
                    break;
                }
            }
        }
    }
    soulContact(shooter, struck, 5);
    // Chooses the sound only; getDamage makes its own elemental check.
    const bool beats = s->AttackAttribute == restrainOf(e->AttackAttribute);
    int result = 1;
    const char* effect = "EffectB_01";
    const char* echo = nullptr;
    const double u = ctx_.random.real();
    // Maps the random number to one of four echo pictures: 0.5 gives ceil(2.5) = 3, hence index 2.
    // The clamp keeps the index within 0 to 3.
    const auto echoIndex = static_cast<std::size_t>(std::clamp(static_cast<int>(std::ceil(3 * u + 1)), 1, 4) - 1);
    const auto position = rec->tempPhySpace->position(s->body);
    const Point at = position ? position.value() : s->pos;
    // Attack type 2 pierces and returns 0; all others bounce and return 1.
    if (s->attackType == 2) {
        ctx_.playTableSound("fight", beats ? 15 : 14);
        effect = tableStab[0];
        echo = tableStabEchoism[echoIndex];
        result = 0;
        // The limit is a speed of 200: (150, 100) gives 32500 and jumps, while (200, 0) reaches
        // 40000 and flies on without help.
        if (vx * vx + vy * vy < 40000) {
            // A slow pierce shot goes through: first beside the card, then out at its far edge.
            placeBall(shooter, {e->pos.x + 25, e->pos.y + 25});
            (void)pierceJump(shooter, {at.x - e->pos.x, at.y - e->pos.y}, e->pos, {vx, vy}, e->CardID, e->ballRadius);
        }
        if (ctx_.globals.alive(struck)) {
            (void)runTimeline(e->rootNode.get(), "hurt2");
        }
    } else {
        ctx_.playTableSound("fight", beats ? 13 : 12);
        effect = tableCollision[0];
        echo = tableCollisionEchoism[echoIndex];
        host::Node* holder = e->rootNode ? e->rootNode->getParent() : nullptr;
        if (ctx_.globals.alive(struck) && holder != nullptr) {
            // The badge is hidden while the card shakes and comes back in the callback. The weak
            // pointer lets the callback find out that the card's node is gone, without keeping it
            // alive.
            setVisibleAt(e->rootNode.get(), {kSoulBadgeTag}, false);
            std::weak_ptr<host::Node> badgeOwner = e->rootNode;
            struckWave(*holder, {vx, vy}, [badgeOwner] {
                if (auto owner = badgeOwner.lock()) {
                    setVisibleAt(owner.get(), {kSoulBadgeTag}, true);
                }
            });
        }
    }
    // Reading the position again puts the effects where the shooter is now; the earlier one serves
    // if the reading fails.
    const auto after = rec->tempPhySpace->position(s->body); // a pierce jump moved the shooter
    const Point shown = after ? after.value() : at;
    if (rec->gameLayer) {
        if (auto hit = getCCBINode(ctx_, std::string(effect), true, true)) {
            hit->setPosition(shown.x, shown.y);
            rec->gameLayer->addChild(hit, 1);
        }
        if (auto word = getCCBINode(ctx_, std::string(echo), true, true)) {
            word->setPosition(shown.x, shown.y);
            rec->gameLayer->addChild(word, 10);
        }
    }
    // Damage comes last, once the skill's buffs are added, because getDamage reads both cards'
    // buff tables. A deadly hit therefore starts the "dead" timeline after "hurt2".
    doDamage(shooter, struck, false);
    return result;
}

// Uses up the card's readiness: further calls do nothing until cardReady is set again.
void ArenaProcedure::doAttack(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit != nullptr && cardReady[slot]) {
        doSkill(slot, unit->activeSkillCode, 1);
        cardReady[slot] = false;
    }
}

} // namespace combat
