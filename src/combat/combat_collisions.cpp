// The contact handlers of the battle's physics field: every contact is told apart by the two
// collision types (the units' slots), the ball in play's damping steps down, and a reflecting
// ball's bounce off an enemy is straightened after the step.

#include <cmath>

#include "combat/combat_procedure.h"
#include "combat/contact_geometry.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "host/engine/actions.h"
#include "host/engine/layout_animation.h"
#include "host/engine/particle_system.h"

namespace combat {

namespace {

// Null unless the battle has its record, its procedure and its physics space. Callers rely on this
// to dereference `gCombat` and `tempPhySpace` without testing them again.
CombatProcedure* running(CombatGlobals& globals)
{
    CombatRecord* rec = globals.gCombat.get();
    return rec != nullptr && rec->Procedure && rec->tempPhySpace ? rec->Procedure.get() : nullptr;
}

// A missing unit or a failed read gives a zero velocity, which pickUpContact and trapContact take
// as a ball at rest and ignore. The physics space must exist, as it is not tested here.
Point velocityOf(CombatRecord& rec, int slot)
{
    const CombatUnit* unit = rec.unit(slot);
    if (unit == nullptr) {
        return {};
    }
    auto v = rec.tempPhySpace->velocity(unit->body);
    return v ? v.value() : Point{};
}

// A layout that removes itself at the end of its timeline, on the game layer.
void showEffect(CombatProcedure& procedure, const char* name, Point at, int depth)
{
    CombatRecord* rec = procedure.record();
    if (rec == nullptr || !rec->gameLayer) {
        return;
    }
    if (host::NodePtr effect = getCCBINode(procedure.context(), std::string(name), true, true)) {
        effect->setPosition(at.x, at.y);
        rec->gameLayer->addChild(effect, depth);
    }
}

// Falls back to the origin when the layer or the tagged node is missing, so an effect placed with
// it would then appear at (0, 0).
Point nodePosition(CombatRecord& rec, int slot)
{
    host::NodePtr node = rec.gameLayer ? rec.gameLayer->getChildByTag(slot) : nullptr;
    return node ? Point{node->getPositionX(), node->getPositionY()} : Point{};
}

} // namespace

// The result becomes the begin handler's answer to the physics world. Bullets, pick-ups, traps and
// retired shapes answer 0; a unit at a wall answers 1, and enemy or friend contacts may leave the
// answer to their own handler.
int collisionCallBack(CombatGlobals& globals, int typeA, int typeB)
{
    CombatProcedure* procedure = running(globals);
    if (procedure == nullptr) {
        return 1;
    }
    CombatProcedure& p = *procedure;
    CombatRecord& rec = *globals.gCombat;
    auto& space = *rec.tempPhySpace;
    // Collected pick-ups and sprung traps carry the retired type until their shapes are cleaned
    // up. Testing it first keeps them from being classified, or from stepping the damping, a
    // second time.
    if (typeA == CombatSlot::kRetired || typeB == CombatSlot::kRetired) {
        return 0;
    }
    const int now = p.nowAvailableTarget;
    // This runs before the contact is classified, so whatever the ball in play touches counts,
    // pick-ups and traps included. Once the value is down to entry 9, it is no longer changed
    // here.
    if ((typeA == now || typeB == now) && space.getReduceNum() > globals.tableTemp.entry(9)) {
        const Point v = velocityOf(rec, now);
        (void)space.setReduceNum(
            dampingAfterContact(globals.tableTemp, space.getReduceNum(), std::sqrt(v.x * v.x + v.y * v.y)));
    }
    switch (classifyContact(typeA, typeB)) {
    case ContactKind::Ignore:
        return 0;
    case ContactKind::Wall: {
        // The two types come in either order, so the one that is not the wall has to be picked
        // out. If both are walls, `other` is still a wall type and the tests below let it fall
        // through to the plain answer 1.
        const int other = typeA <= CombatSlot::kFieldWall ? typeB : typeA;
        if (other >= CombatSlot::kFirstBullet - 1) {
            collideBulletDel(p, nullptr, other, true);
            return 0;
        }
        if (other > CombatSlot::kFieldWall) {
            p.context().playTableSound("fight", 21);
            p.checkFireWallDamage(other);
            showEffect(p, "Effect_005", nodePosition(rec, other), 3);
        }
        return 1;
    }
    case ContactKind::Bullet:
        bulletContact(p, typeA, typeB);
        return 0;
    case ContactKind::PickUp:
        // The higher type is the pick-up and the other the ball, whatever the order: (3, 90) and
        // (90, 3) both call pickUpContact(90, 3), which then reads item 3. Traps are sorted the
        // same way around 70.
        p.pickUpContact(typeA > 87 ? typeA : typeB, typeA > 87 ? typeB : typeA);
        return 0;
    case ContactKind::Trap:
        p.trapContact(typeA > 70 ? typeA : typeB, typeA > 70 ? typeB : typeA);
        return 0;
    case ContactKind::Enemy: {
        const int enemy = typeA > 10 ? typeA : typeB;
        const int other = typeA > 10 ? typeB : typeA;
        // A unit other than the ball in play gets the plain answer 1, with no speed recorded and
        // no call to collisionEnemy.
        if (other != now) {
            return 1;
        }
        // The speed is recorded before collisionEnemy runs, so the values kept are those the ball
        // had on arriving at the contact.
        p.dealSpeedF(1, enemy);
        return p.collisionEnemy(other, enemy);
    }
    case ContactKind::Friends:
        return p.collisionFriend(typeA, typeB).value_or(1);
    }
    return 1;
}

void separateCallBack(CombatGlobals& globals, int typeA, int typeB)
{
    CombatProcedure* procedure = running(globals);
    if (procedure == nullptr) {
        return;
    }
    CombatRecord& rec = *globals.gCombat;
    const int now = procedure->nowAvailableTarget;
    CombatUnit* ball = rec.unit(now);
    if (isFriend(globals.counts, now) != true || ball == nullptr || !procedure->isCurArmy(typeA, typeB)) {
        return;
    }
    // dealSpeedF clears `firstCliEnemy` once it records a contact. If it is still set and no enemy
    // hit has been counted, the contact is played through the begin path now, and its answer is
    // dropped because the contact is already over.
    if (procedure->collisionCounter.enemyTime == 0 && procedure->firstCliEnemy) {
        (void)collisionCallBack(globals, typeA, typeB); // the begin handler missed this contact
        return;
    }
    // A ball of attack type 2 is scaled as it leaves the enemy: with an entry of 0.5, a velocity
    // of (100, -40) becomes (50, -20).
    if (ball->attackType == 2) {
        const Point v = velocityOf(rec, now);
        const double kept = globals.tableTemp.entry(5);
        (void)rec.tempPhySpace->setVelocity(ball->body, {v.x * kept, v.y * kept});
    }
}

void registerContactHandlers(CombatGlobals& globals, host::physics::PhysicsWorld& space)
{
    // The handlers hold a plain pointer, so the globals must outlive the space they are registered
    // with.
    CombatGlobals* g = &globals;
    space.registerScriptBeginHandler(
        [g](const host::physics::Contact& c) { return collisionCallBack(*g, c.typeA, c.typeB); });
    space.registerScriptEndHandler([g](const host::physics::Contact& c) { separateCallBack(*g, c.typeA, c.typeB); });
}

// True when one side is the ball in play and the other an enemy, in either order. Two enemies
// touching, or an enemy and a waiting card, do not count.
bool CombatProcedure::isCurArmy(int typeA, int typeB)
{
    const SlotCounts& counts = ctx_.globals.counts;
    const int now = nowAvailableTarget;
    return (typeA == now && isEnemy(counts, typeB) == true) || (typeB == now && isEnemy(counts, typeA) == true);
}

// First half of the bounce fix: it stores the wanted velocity and the contact position, then
// registers dealSpeedAfterContact to apply them. A missing or zero result, a missing enemy or a
// tutorial wall records nothing.
void CombatProcedure::dealSpeedF(std::optional<int> result, std::optional<int> enemyType)
{
    CombatRecord* rec = record();
    if (!result || *result == 0 || !enemyType ||
        (*enemyType >= CombatSlot::kFirstTutorialWall && *enemyType <= CombatSlot::kLastTutorialWall) ||
        rec == nullptr || !rec->tempPhySpace) {
        return;
    }
    CombatUnit* ball = rec->unit(nowAvailableTarget);
    const CombatUnit* enemy = rec->unit(*enemyType);
    if (ball == nullptr || enemy == nullptr) {
        return;
    }
    // The two velocity entries double as the pending mark, which is why dealSpeedAfterContact sets
    // them back to 0 when it is done.
    if (clsSpeedArray[0] != 0 || clsSpeedArray[1] != 0) {
        return; // a fix is pending: a second enemy contact records nothing
    }
    firstCliEnemy = false;
    Point v = velocityOf(*rec, nowAvailableTarget);
    const auto at = rec->tempPhySpace->position(ball->body);
    const Point ballAt = at ? at.value() : Point{};
    clsSpeedArray[2] = ballAt.x;
    clsSpeedArray[3] = ballAt.y;
    if (ball->attackType == 1) {
        // Cleared first, so that the axis of an earlier contact cannot be taken for this one when
        // the return below is used.
        ball->bYReflection.reset();
        const MirrorAxis axis = mirrorAxis(v, enemy->pos, ballAt, enemy->tempKindTable, ball->ballRadius);
        if (!axis.fix) {
            return; // straight above or below the centre: the engine's bounce stands
        }
        ball->bYReflection = axis.vertical;
        // A true axis flips y and a false one flips x: (120, -300) becomes (120, 300) or (-120,
        // -300). With no axis chosen the velocity is stored as it arrived, and
        // dealSpeedAfterContact takes the signs from the engine.
        if (axis.vertical == true) {
            v.y = -v.y;
        } else if (axis.vertical == false) {
            v.x = -v.x;
        }
    }
    clsSpeedArray[0] = v.x;
    clsSpeedArray[1] = v.y;
    // The handler runs later and may find the battle gone. The weak pointer keeps it from
    // prolonging the record's life and turns the call into nothing in that case.
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    rec->tempPhySpace->registerDealSpeedHandler([weakRecord] {
        if (auto held = weakRecord.lock(); held && held->Procedure) {
            held->Procedure->dealSpeedAfterContact();
        }
    });
}

void CombatProcedure::dealSpeedAfterContact()
{
    CombatRecord* rec = record();
    CombatUnit* ball = rec != nullptr ? rec->unit(nowAvailableTarget) : nullptr;
    if (isFriend(ctx_.globals.counts, nowAvailableTarget) != true || ball == nullptr || !rec->tempPhySpace) {
        return;
    }
    auto& space = *rec->tempPhySpace;
    Point v = velocityOf(*rec, nowAvailableTarget);
    if (ball->attackType == 1) {
        const double svx = clsSpeedArray[0];
        const double svy = clsSpeedArray[1];
        // Without an axis the engine's direction is kept and the recorded speeds are put back: an
        // engine velocity of (-10, 5) with a recorded (120, -300) gives (-120, 300). A zero
        // component counts as positive.
        if (!ball->bYReflection) {
            v = {(v.x < 0 ? -1 : 1) * std::abs(svx), (v.y < 0 ? -1 : 1) * std::abs(svy)};
        } else {
            // With an axis the mirrored velocity is used as stored. The body goes back to where
            // the contact began, and the sprite is moved along so that the picture matches the
            // body.
            ball->bYReflection.reset();
            v = {svx, svy};
            const Point back{clsSpeedArray[2], clsSpeedArray[3]};
            (void)space.setPosition(ball->body, back);
            if (host::NodePtr sprite = rec->gameLayer ? rec->gameLayer->getChildByTag(nowAvailableTarget) : nullptr) {
                sprite->setPosition(back.x, back.y);
            }
        }
        // The loss factor applies to attack type 1 alone; other balls have the velocity just read
        // written back unchanged.
        const double kept = ctx_.globals.tableTemp.entry(3);
        v = {v.x * kept, v.y * kept};
    }
    (void)space.setVelocity(ball->body, v);
    clsSpeedArray[0] = 0;
    clsSpeedArray[1] = 0;
}

// Applies the item, shows its effect and retires the shape at once, but leaves the cleanup to an
// action on the node. A ball at rest collects nothing, and an entry whose pointer is already empty
// is ignored.
void CombatProcedure::pickUpContact(int pickUp, int other)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    const Point v = velocityOf(*rec, other);
    if (v.x == 0 && v.y == 0) {
        return;
    }
    auto it = rec->buffItem.find(pickUp - 87);
    if (it == rec->buffItem.end() || !it->second || !it->second->node || !it->second->shape.valid()) {
        return;
    }
    BuffPickUp& item = *it->second;
    addBuffItemToCard(item.effect, true, std::nullopt, std::nullopt);
    const Point at = nodePosition(*rec, other);
    showEffect(*this, "Effect_033", at, 0);
    // The text "0" stands for an item without a banner, and it is also what a missing effect or a
    // missing field yields.
    const std::string word = item.effect != nullptr ? item.effect->textOr("WordEffect", "0") : "0";
    if (word != "0" && rec->gameLayer) {
        if (host::NodePtr banner = getCCBINode(ctx_, std::string("Bufferdescription"), true, true)) {
            banner->setPosition(310, 360);
            setSpriteFile(ctx_.engine.textures, banner->getChildByTag(1).get(), word + ".png");
            rec->gameLayer->addChild(banner, 7);
        }
    }
    collisionCounter.buffTime += 1;
    hitAutoPause(2, false);
    host::NodePtr node = item.node;
    if (!node->getChildren().empty()) {
        if (auto* particles =
                dynamic_cast<host::ParticleSystem*>(node->getChildren().front()->getChildByTag(1).get())) {
            particles->resetSystem();
        }
    }
    (void)rec->tempPhySpace->setCollisionType(item.shape, CombatSlot::kRetired);
    // The action captures the index and shape by value, not the item, because the entry may have
    // been replaced or emptied by the time it runs. Resetting the pointer leaves the key in the
    // map, which the lookup above allows for.
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    const int index = pickUp - 87;
    const host::physics::ShapeId shape = item.shape;
    node->runAction(host::CallFunc::create([weakRecord, index, shape] {
        auto held = weakRecord.lock();
        if (!held || !held->Procedure) {
            return;
        }
        held->Procedure->cleanUpShape(nullptr, shape);
        held->buffItem[index].reset();
    }));
    runTimelineThenRemove(node, "fade");
}

void CombatProcedure::trapContact(int trapType, int other)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    const Point v = velocityOf(*rec, other);
    auto it = rec->trap.find(trapType - 70);
    if ((v.x == 0 && v.y == 0) || it == rec->trap.end()) {
        return;
    }
    Trap& trap = it->second;
    // Slots on the same side of 10 give a positive product: owner 2 and ball 5 give 40, so the
    // trap stays. Owner 2 and ball 13 give -24, so it springs. A slot of exactly 10 gives 0 and
    // springs nothing.
    if ((trap.owner - 10) * (other - 10) >= 0) {
        return; // a trap met by its own side stays
    }
    doDamage(trap.owner, other, true);
    if (!trap.node) {
        return;
    }
    ctx_.playTableSound("fight", 27);
    trap.release = true;
    (void)rec->tempPhySpace->setCollisionType(trap.shape, CombatSlot::kRetired);
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    const int index = trapType - 70;
    // The trap is looked up again by index, since it may have left the map before the action runs.
    // Its node and shape are cleared but the entry itself stays, so the state hash goes on
    // counting it with `release` set.
    trap.node->runAction(host::CallFunc::create([weakRecord, index] {
        auto held = weakRecord.lock();
        if (!held || !held->Procedure || held->trap.count(index) == 0) {
            return;
        }
        auto found = held->trap.find(index);
        found->second.node.reset();
        held->Procedure->cleanUpShape(nullptr, found->second.shape);
        found->second.shape = {};
    }));
    runTimelineThenRemove(trap.node, "out");
}

} // namespace combat
