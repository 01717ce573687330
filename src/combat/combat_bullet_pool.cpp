// The skill bullets: made once per caster and skill, fired again and again, parked back in their
// pool when they hit or their move ends; their contacts with units and the fire-wall contact.

#include "combat/combat_skills.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "data/repository.h"
#include "host/engine/actions.h"
#include "host/engine/layout_animation.h"

namespace combat {

namespace {

// Marks the action that takes a bullet out of flight. collideBulletDel looks for it, so a second
// contact before the action has run does not retire the bullet twice.
constexpr int kRetireTag = 8;
// The z-order doubles as the bullet's state: isLive recognises a flying sprite by this value, so
// other code must not give it to a parked one.
constexpr int kLiveZ = 5;
constexpr int kIdleZ = 10;

bool isLive(const CombatBullet& bullet)
{
    return bullet.sprite && bullet.sprite->getParent() != nullptr && bullet.sprite->getZOrder() == kLiveZ;
}

// Takes shape and body out of the simulation but does not free them, so that placeBullet can put
// the same pair back; freeing is left to destroy. The tests make a repeated call do nothing.
void leaveSpace(CombatRecord& rec, CombatBullet& bullet)
{
    if (!rec.tempPhySpace) {
        return;
    }
    if (bullet.shape.valid() && rec.tempPhySpace->inSpace(bullet.shape)) {
        (void)rec.tempPhySpace->removeShape(bullet.shape);
    }
    if (bullet.body.valid() && rec.tempPhySpace->inSpace(bullet.body)) {
        (void)rec.tempPhySpace->removeBody(bullet.body);
    }
}

// A caster that is gone by the time its bullet hits counts as element 0.
int casterElement(CombatProcedure& procedure, int caster)
{
    CombatRecord* rec = procedure.record();
    const CombatUnit* unit = rec != nullptr ? rec->unit(caster) : nullptr;
    return unit != nullptr ? unit->AttackAttribute : 0;
}

// The hit picture follows the caster's element: element 3 ends in "063.png". The place is read
// from the bullet's sprite, so the sprite must still be where the hit happened.
void showHit(CombatProcedure& procedure, const CombatBullet& bullet, bool sound)
{
    CombatRecord* rec = procedure.record();
    CombatContext& ctx = procedure.context();
    host::NodePtr effect = getCCBINode(ctx, std::string("BulletHited"), true, true);
    if (!effect || rec == nullptr || !rec->gameLayer || !bullet.sprite) {
        return;
    }
    setSpriteFile(ctx.engine.textures, effect->getChildByTag(1).get(),
                  "ccb/ccbResources/image/Effect_010_06" + std::to_string(casterElement(procedure, bullet.caster)) +
                      ".png");
    runTimeline(effect.get(), "0");
    effect->setPosition(bullet.sprite->getPosition());
    rec->gameLayer->addChild(effect, 8);
    if (sound) {
        ctx.playTableSound("fight", 18);
    }
}

// Puts a bullet back in its pool. Emptying fired is what makes takePoolBullet offer it again. The
// sprite leaves its parent without cleanup and is paused, so it can be used for the next shot.
void park(CombatProcedure& procedure, int index)
{
    CombatRecord* rec = procedure.record();
    auto it = rec != nullptr ? rec->bullet.find(index) : decltype(rec->bullet.end()){};
    // The null test on the record has to come first, because without a record the iterator belongs
    // to no map and must not be compared.
    if (rec == nullptr || it == rec->bullet.end()) {
        return;
    }
    CombatBullet& bullet = it->second;
    bullet.fired.reset();
    if (isLive(bullet)) {
        bullet.sprite->setZOrder(kIdleZ);
    }
    leaveSpace(*rec, bullet);
    if (bullet.sprite) {
        bullet.sprite->removeFromParent(false);
        bullet.sprite->pauseTree();
    }
}

void destroy(CombatProcedure& procedure, int index)
{
    CombatRecord* rec = procedure.record();
    if (rec == nullptr) {
        return;
    }
    auto it = rec->bullet.find(index);
    if (it == rec->bullet.end()) {
        return;
    }
    // The entry is copied before it is erased, since its handles and sprite are still needed
    // below. The shape is freed before the body it was created on.
    CombatBullet bullet = it->second;
    rec->bullet.erase(it);
    leaveSpace(*rec, bullet);
    if (rec->tempPhySpace) {
        if (bullet.shape.valid() && rec->tempPhySpace->contains(bullet.shape)) {
            (void)rec->tempPhySpace->freeShape(bullet.shape);
        }
        if (bullet.body.valid() && rec->tempPhySpace->contains(bullet.body)) {
            (void)rec->tempPhySpace->freeBody(bullet.body);
        }
    }
    if (bullet.sprite) {
        bullet.sprite->setVisible(false);
        bullet.sprite->removeFromParent(true);
    }
}

} // namespace

// Has two uses. With an index it puts that bullet back into the space and the scene and returns
// nothing, so an empty result is no sign of failure there. Without an index it makes a new bullet
// and returns its number; in that case an empty result does mean failure.
std::optional<int> placeBullet(CombatProcedure& procedure, host::Node& node, double size, host::Node* parent,
                               std::optional<int> index)
{
    CombatRecord* rec = procedure.record();
    if (rec == nullptr || !rec->tempPhySpace || !rec->gameLayer) {
        return std::nullopt;
    }
    const Point at = toPoint(node.getPosition());
    host::physics::PhysicsWorld& space = *rec->tempPhySpace;
    std::optional<int> made;
    CombatBullet* bullet = nullptr;
    if (index) {
        auto it = rec->bullet.find(*index);
        if (it == rec->bullet.end()) {
            return std::nullopt;
        }
        bullet = &it->second;
        bullet->sprite->setVisible(true);
        (void)space.addBody(bullet->body);
        (void)space.addShape(bullet->shape);
        host::Node& to = parent != nullptr ? *parent : *rec->gameLayer;
        // A parked sprite has no parent and is added; one that still hangs somewhere just gets the
        // live z-order back and stays under its parent.
        if (bullet->sprite->getParent() == nullptr) {
            to.addChild(bullet->sprite, kLiveZ);
        } else {
            bullet->sprite->setZOrder(kLiveZ);
        }
    } else {
        // A size of 0 or less means a radius of 4, for which 0.5 * r * r is 8.
        const double r = size > 0 ? size : 4;
        // Numbers start at 1 and follow the highest one in use: after 1, 2 and 5 comes 6. Bullets
        // made in a row therefore get consecutive numbers, which the pool ranges of produceBullet
        // depend on.
        const int next = rec->bullet.empty() ? 1 : rec->bullet.rbegin()->first + 1;
        auto body = space.createBody(4, 0.5 * r * r);
        if (!body.ok()) {
            return std::nullopt;
        }
        auto shape = space.createCircle(*body, r);
        // No entry owns the body yet, so it has to be freed here or it would stay behind in the
        // space's storage.
        if (!shape.ok()) {
            (void)space.freeBody(*body);
            return std::nullopt;
        }
        (void)space.setCollisionType(*shape, combat_slot::bulletSlot(next));
        (void)space.setElasticity(*shape, 0);
        (void)space.setFriction(*shape, 0);
        CombatBullet& entry = rec->bullet[next];
        entry.body = *body;
        entry.shape = *shape;
        // The new sprite stays hidden and without a parent until a later call with its index shows
        // it.
        entry.sprite = host::Node::create();
        entry.sprite->setTag(combat_slot::bulletSlot(next));
        entry.sprite->setVisible(false);
        // Without a parent the sprite is out of reach of the walk in attachBattleClock, so it is
        // given the battle's timers by hand.
        entry.sprite->setTimers(procedure.sharedScheduler(), procedure.getSharedAM());
        bullet = &entry;
        made = next;
    }
    // Sprite and body are set to the same point, so that the first contact test agrees with what
    // is drawn.
    bullet->sprite->setPosition(toVec(at));
    (void)space.setPosition(bullet->body, at);
    return made;
}

// The pool is the range of numbers that produceBullet stored for the unit's current skill, so
// nowSkillNum has to be right before the call. The first bullet not in flight is taken; when all
// are out, the caller gets null and no extra bullet is made.
host::NodePtr takePoolBullet(CombatProcedure& procedure, int slot, host::Node& node)
{
    CombatRecord* rec = procedure.record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr) {
        return nullptr;
    }
    const int k = unit->nowSkillNum;
    auto first = unit->insertPos.find(k);
    auto last = unit->endPos.find(k);
    if (first == unit->insertPos.end() || last == unit->endPos.end()) {
        procedure.context().echo("no pool for skill " + std::to_string(k) + " of " + std::to_string(slot));
        return nullptr;
    }
    for (int index = first->second; index <= last->second; ++index) {
        auto it = rec->bullet.find(index);
        if (it == rec->bullet.end()) {
            procedure.context().echo("Error!No bullet!");
            return nullptr;
        }
        CombatBullet& bullet = it->second;
        if (bullet.fired) {
            continue;
        }
        // The field has three states: empty is parked, true is fired by an enemy, false is fired
        // by a player. The test above therefore asks whether it holds a value, not which one.
        bullet.fired = slot >= combat_slot::kFirstEnemy;
        // collideBulletDel hid the picture when the bullet was last retired.
        if (bullet.node) {
            bullet.node->setVisible(true);
        }
        (void)placeBullet(procedure, node, 0, nullptr, index);
        // Undoes the pause from park; without it the actions of the new shot would not run.
        bullet.sprite->resumeTree();
        return bullet.sprite;
    }
    procedure.context().echo("pool " + std::to_string(first->second) + ".." + std::to_string(last->second) +
                             " all in flight");
    return nullptr;
}

// Fills the pool of the unit's current skill by running the maker once per DamageTime. The range
// comes from the highest number before and after: 10 before and 6 bullets made give 11 to 16. If
// nothing was made, the range is erased, so takePoolBullet reports a missing pool.
void produceBullet(CombatProcedure& procedure, const BulletMaker& maker, int slot)
{
    CombatRecord* rec = procedure.record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    const data::Record* skill = unit != nullptr ? getSkillData(procedure, slot) : nullptr;
    if (skill == nullptr || !unit->rootNode || unit->rootNode->getParent() == nullptr) {
        return;
    }
    const int k = unit->nowSkillNum;
    const auto length = [rec] { return rec->bullet.empty() ? 0 : rec->bullet.rbegin()->first; };
    const int before = length();
    unit->insertPos[k] = before + 1;
    const int volleys = static_cast<int>(skill->numberOr("DamageTime", 0));
    for (int i = 0; i < volleys; ++i) {
        // The flag true asks the maker to produce; the volleys in fireSkillRounds call it with
        // false.
        maker(procedure, *unit->rootNode->getParent(), true);
    }
    if (length() == before) {
        unit->insertPos.erase(k);
        unit->endPos.erase(k);
    } else {
        unit->endPos[k] = length();
    }
}

void fireSkillRounds(CombatProcedure& procedure, host::Node& casterNode, const BulletMaker& maker, int volleys,
                     double interval, int skillNum)
{
    if (volleys <= 0) {
        return;
    }
    CombatRecord* rec = procedure.record();
    const int slot = casterNode.getTag();
    std::weak_ptr<host::Node> weak = casterNode.weak_from_this();
    const auto volley = [&procedure, maker, skillNum, slot, weak] {
        host::NodePtr caster = weak.lock();
        CombatRecord* r = procedure.record();
        CombatUnit* unit = r != nullptr ? r->unit(slot) : nullptr;
        if (!caster || unit == nullptr) {
            return;
        }
        // Set anew for each volley, because another skill may have changed it during the interval
        // and takePoolBullet picks the pool by it.
        unit->nowSkillNum = skillNum;
        maker(procedure, *caster, false);
    };
    std::vector<host::FiniteTimeActionPtr> steps{host::DelayTime::create(0), host::CallFunc::create(volley)};
    for (int i = 1; i < volleys; ++i) {
        steps.push_back(host::DelayTime::create(interval));
        steps.push_back(host::CallFunc::create(volley));
    }
    // On the skill node the sequence does not depend on the caster's node staying in the scene;
    // the caster is the fallback when there is no such node.
    host::Node& on = rec != nullptr && rec->skillNode ? *rec->skillNode : casterNode;
    on.runAction(host::Sequence::create(std::move(steps)));
}

// The sprite leads and the body follows, so contacts happen where the bullet is drawn. Parked
// bullets are skipped, as their bodies are out of the space.
void syncBulletBodies(CombatRecord& rec)
{
    if (!rec.tempPhySpace) {
        return;
    }
    for (auto& [index, bullet] : rec.bullet) {
        if (bullet.fired && bullet.sprite && rec.tempPhySpace->inSpace(bullet.body)) {
            (void)rec.tempPhySpace->setPosition(bullet.body, toPoint(bullet.sprite->getPosition()));
        }
    }
}

// The bullet is named by the node's tag or, without a node, by the collision type; both carry the
// same number, and kFirstBullet + 2 means index 3. wallHit has three states: false is a hit on a
// unit, while true and empty both retire the bullet without the hit sound.
void collideBulletDel(CombatProcedure& procedure, host::Node* node, std::optional<int> collisionType,
                      std::optional<bool> wallHit, bool destroyIt)
{
    CombatRecord* rec = procedure.record();
    CombatContext& ctx = procedure.context();
    const int type = node != nullptr ? node->getTag() : collisionType.value_or(0);
    const int index = type - combat_slot::kFirstBullet + 1;
    auto it = rec != nullptr ? rec->bullet.find(index) : std::map<int, CombatBullet>::iterator{};
    if (rec == nullptr || it == rec->bullet.end()) {
        ctx.echo("no bullet " + std::to_string(type));
        return;
    }
    CombatBullet& bullet = it->second;
    // A sharp bullet goes through units: it shows the hit and flies on, and is retired on the
    // other paths.
    if (wallHit == false && bullet.sharp) {
        showHit(procedure, bullet, true);
        return;
    }
    if (!bullet.node || !bullet.sprite) {
        ctx.echo("bullet " + std::to_string(type) + " has no picture");
        return;
    }
    const bool sound = wallHit == false;
    host::Node* runner = bullet.node.get();
    const bool pictureLost = bullet.node->getParent() != bullet.sprite.get();
    if (pictureLost) {
        // The picture went missing under the sprite: still retire the bullet, on the sprite.
        runner = bullet.sprite.get();
    }
    if (runner->getActionByTag(kRetireTag) != nullptr) {
        return; // already on its way out
    }
#ifndef NDEBUG
    if (pictureLost && ctx.hooks.showTips) {
        ctx.hooks.showTips("Warning!code:4");
    }
#endif
    // Has to come before the retire action is started, because that action may run on this same
    // sprite and would be stopped with the rest.
    bullet.sprite->stopAllActions();
    if (runner == bullet.node.get()) {
        bullet.node->setVisible(false);
    }
    if (rec->tempPhySpace && rec->tempPhySpace->contains(bullet.body)) {
        (void)rec->tempPhySpace->resetForces(bullet.body);
    }
    // Parking or destroying is left to an action and not done here, so the bullet's shape and body
    // are not pulled away while a contact is still being handled.
    host::ActionPtr step;
    if (!destroyIt) {
        showHit(procedure, bullet, sound);
        step = host::CallFunc::create([&procedure, index] { park(procedure, index); });
    } else {
        if (runner == bullet.node.get()) {
            bullet.node->stopAllActions();
        }
        // A parked sprite is paused and has no parent, so an action on it would not run. It is
        // resumed and hung on the game layer just to let the destroy step happen.
        bullet.sprite->resumeTree();
        if (bullet.sprite->getParent() == nullptr && rec->gameLayer) {
            rec->gameLayer->addChild(bullet.sprite, kIdleZ);
        }
        step = host::CallFunc::create([&procedure, index] { destroy(procedure, index); });
    }
    step->setTag(kRetireTag);
    runner->runAction(step);
}

// The two types may come in either order; the one at or above kFirstBullet is taken as the bullet.
// A contact reported for a bullet that is already parked is ignored.
void bulletContact(CombatProcedure& procedure, int typeA, int typeB)
{
    CombatRecord* rec = procedure.record();
    const int bulletType = typeA >= combat_slot::kFirstBullet ? typeA : typeB;
    const int unitSlot = bulletType == typeA ? typeB : typeA;
    auto it = rec != nullptr ? rec->bullet.find(bulletType - combat_slot::kFirstBullet + 1)
                             : std::map<int, CombatBullet>::iterator{};
    if (rec == nullptr || it == rec->bullet.end() || !it->second.fired) {
        return;
    }
    const CombatBullet& bullet = it->second;
    const CombatGlobals& globals = procedure.context().globals;
    const bool player = unitSlot >= combat_slot::kFirstCard && unitSlot <= 1 + globals.counts.myCombatCards;
    const bool enemy =
        unitSlot >= combat_slot::kFirstEnemy && unitSlot < combat_slot::kFirstEnemy + globals.counts.enemyCombatCards;
    // An enemy's bullet hurts player slots and a player's bullet hurts enemy slots. The damage is
    // dealt first, then the bullet is retired or, if sharp, flies on.
    if ((*bullet.fired && player) || (!*bullet.fired && enemy)) {
        procedure.doDamage(bullet.caster, unitSlot, true);
        collideBulletDel(procedure, nullptr, bulletType, false);
        return;
    }
    // A player's bullet with friendFlag sets off the passive skill of another living card on its
    // own side, but not that of the ball in play. touchedThisHit limits this to one time per card
    // until the flag is cleared, and the bullet is not used up.
    if (!*bullet.fired && bullet.friendFlag && player && unitSlot != procedure.nowAvailableTarget &&
        globals.alive(unitSlot)) {
        CombatUnit* unit = rec->unit(unitSlot);
        if (unit != nullptr && !unit->touchedThisHit) {
            unit->touchedThisHit = true;
            procedure.doSkill(unitSlot, unit->PassiveSkillId, 3);
        }
    }
}

void CombatProcedure::checkFireWallDamage(int slot)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    bool active = false;
    for (const auto& [side, wall] : rec->fireWall) {
        active = active || wall.has_value();
    }
    CombatUnit* unit = rec->unit(slot);
    if (!active || unit == nullptr || !rec->tempPhySpace) {
        return;
    }
    auto at = rec->tempPhySpace->position(unit->body);
    if (!at.ok()) {
        return;
    }
    const data::Record* card = ctx_.data.find("Card", static_cast<double>(unit->cardId));
    const int side = fireWallSide(*at, card != nullptr && card->numberOr("star", 0) > 4);
    auto wall = rec->fireWall.find(side);
    // A wall that is still being built has a lastTag of 0 and does not burn yet.
    if (side != 0 && wall != rec->fireWall.end() && wall->second && wall->second->lastTag != 0) {
        // A copy, so the damage works with steady values even if the wall's entry is emptied
        // meanwhile.
        const FireWall burning = *wall->second;
        doDamage(std::nullopt, slot, false, &burning);
    }
}

// Returns 1 for the left edge, 2 for the right, 3 for low y, 4 for high y and 0 for none, on a
// field of x 0..320 and y 110..480. The margin makes a difference: at (295, 300) a five-star ball
// is at the right wall, as 320 - 25 = 295, while another needs x 300. In a corner x decides, so
// (10, 115) gives 1.
int fireWallSide(Point at, bool fiveStar)
{
    const double d = fiveStar ? 25 : 20;
    if (at.x <= d) {
        return 1;
    }
    if (at.x >= 320 - d) {
        return 2;
    }
    if (at.y <= 110 + d) {
        return 3;
    }
    if (at.y >= 480 - d) {
        return 4;
    }
    return 0;
}

} // namespace combat
