// The skills that work without the bullet pool: the ground blast, fire walls, traps, thunder,
// the acid mist and the freeze. They act only while the battle runs.

#include <array>
#include <cmath>

#include "combat/battle_math.h"
#include "combat/combat_skills.h"
#include "combat/node_cache.h"
#include "data/record.h"
#include "data/repository.h"
#include "host/engine/actions.h"
#include "host/engine/layout_animation.h"

namespace combat {

namespace {

// Lists consecutive slots from the side's first one, dead or empty ones included, so callers must
// test each unit. With three cards it returns first, first + 1 and first + 2.
std::vector<int> sideSlots(const CombatGlobals& globals, bool player)
{
    std::vector<int> slots;
    const int first = player ? combat_slot::kFirstCard : combat_slot::kFirstEnemy;
    const int count = player ? globals.counts.myCombatCards : globals.counts.enemyCombatCards;
    for (int slot = first; slot < first + count; ++slot) {
        slots.push_back(slot);
    }
    return slots;
}

// Where the unit is drawn at this moment, read from its root node's parent. A unit without a node
// in the scene falls back to its stored pos.
Point nodePos(const CombatUnit& unit)
{
    return unit.rootNode && unit.rootNode->getParent() != nullptr ? toPoint(unit.rootNode->getParent()->getPosition())
                                                                  : unit.pos;
}

// A random living unit among `slots`; nothing (the draw still made) when none lives.
std::optional<int> randomOpponent(CombatProcedure& procedure, const std::vector<int>& slots)
{
    CombatRecord* rec = procedure.record();
    std::vector<int> living;
    for (int slot : slots) {
        if (rec->unit(slot) != nullptr && procedure.context().globals.alive(slot)) {
            living.push_back(slot);
        }
    }
    // The draw is 1-based, so with three living units a 3 picks index 2. With none living the
    // range is 1 to 0 and the draw yields nothing.
    auto drawn = procedure.context().random.whole(1, static_cast<long long>(living.size()));
    if (!drawn) {
        return std::nullopt;
    }
    return living[static_cast<std::size_t>(*drawn - 1)];
}

// The caster of an area skill while the battle runs on a field; null otherwise.
CombatUnit* runningCaster(CombatProcedure& procedure, int slot)
{
    CombatRecord* rec = procedure.record();
    CombatUnit* caster = rec != nullptr ? rec->unit(slot) : nullptr;
    return battleRunning(procedure) && caster != nullptr && rec->gameLayer ? caster : nullptr;
}

// Finds the effect through the skill's DamageEffect number. It may be null, and callers treat that
// as no effect, or as a CdNum of 0.
const data::Record* effectOf(CombatProcedure& procedure, const data::Record& skill)
{
    return procedure.context().data.find("SkillEffect", skill.numberOr("DamageEffect", 0));
}

// Carries out the blast in two passes: first it damages living opponents in range, then, for some
// skills, it triggers the passive skills of living partners in range. A missing blast animation
// stops it before any damage.
void groundCallBack(CombatProcedure& procedure, int slot)
{
    CombatRecord* rec = procedure.record();
    CombatUnit* caster = rec != nullptr ? rec->unit(slot) : nullptr;
    const data::Record* skill = caster != nullptr ? getSkillData(procedure, slot) : nullptr;
    if (skill == nullptr || !rec->gameLayer) {
        return;
    }
    CombatContext& ctx = procedure.context();
    const std::string name = skill->textOr("Effect", "");
    host::NodePtr blast = getCCBINode(ctx, name, true, true);
    if (!blast) {
        ctx.echo("Error!No ground resource " + name);
        return;
    }
    const Point at = nodePos(*caster);
    blast->setPosition(toVec(at));
    rec->gameLayer->addChild(blast, 5);
    const double radius = skill->numberOr("DamageRange", 160);
    const bool player = slot < combat_slot::kFirstEnemy;
    // Player casters, and both sides in combat type 0, measure to the target's stored pos;
    // otherwise the drawn position is used. The centre of the blast is the caster's drawn position
    // in either case.
    const bool storedPlaces = player || rec->combatType == 0;
    for (int target : sideSlots(ctx.globals, !player)) {
        const CombatUnit* unit = rec->unit(target);
        if (unit == nullptr || !ctx.globals.alive(target)) {
            continue;
        }
        const Point p = storedPlaces ? unit->pos : nodePos(*unit);
        // The edge is outside. With the default radius of 160, a caster at (100, 200) and a target
        // at (196, 328) are exactly 160 apart, so the target is spared.
        if (math::hypot(p.x - at.x, p.y - at.y) < radius) {
            procedure.doDamage(slot, target, true);
        }
    }
    const data::Record* effect = effectOf(procedure, *skill);
    const bool ownSide = player || rec->combatType == 0;
    // Partners react only when the caster is not itself the ball in play, the effect has IsAffect
    // 1, and the caster is a player's unit or the combat type is 0.
    if (slot == procedure.nowAvailableTarget || effect == nullptr || effect->numberOr("IsAffect", 0) != 1 || !ownSide) {
        return;
    }
    for (int partner : sideSlots(ctx.globals, player)) {
        CombatUnit* unit = rec->unit(partner);
        if (unit == nullptr || !ctx.globals.alive(partner)) {
            continue;
        }
        const bool inPlay = partner == procedure.nowAvailableTarget;
        // A partner joins if it is still untouched in this hit and is not the caster. The ball in
        // play may also join when already touched, but that route is open once per turn, guarded
        // by youbaoThisTurn.
        const bool qualifies = (!unit->touchedThisHit && partner != slot) || (inPlay && !rec->youbaoThisTurn);
        const Point p = nodePos(*unit);
        if (qualifies && math::hypot(p.x - at.x, p.y - at.y) < radius) {
            // Both marks are set before doSkill runs, so if that skill leads to another blast, the
            // same partner is not triggered twice.
            unit->touchedThisHit = true;
            if (inPlay) {
                rec->youbaoThisTurn = true;
            }
            procedure.doSkill(partner, unit->PassiveSkillId, 3);
        }
    }
}

} // namespace

// Defers the blast to an action on the unit's root node, so it does not run inside the caller. The
// callback looks the unit up again by slot, as it may be gone by then, and the procedure must
// outlive the action.
void doGroundStrike(CombatProcedure& procedure, int slot, int skillNum)
{
    CombatRecord* rec = procedure.record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (!battleRunning(procedure) || !checkOK(procedure, slot) || unit == nullptr || !unit->rootNode) {
        return;
    }
    unit->rootNode->runAction(host::CallFunc::create([&procedure, slot, skillNum] {
        CombatRecord* r = procedure.record();
        if (CombatUnit* u = r != nullptr ? r->unit(slot) : nullptr) {
            // Set right before groundCallBack, which then asks getSkillData for this slot's skill.
            u->nowSkillNum = skillNum;
            groundCallBack(procedure, slot);
        }
    }));
}

// Builds a wall along a random free side of the field. A timer lays one segment every 0.2 s while
// a laser sweeps along, and only after the last segment does the wall receive its element, skill
// and turns.
void doFireWall(CombatProcedure& procedure, int slot, const data::Record& skill)
{
    CombatRecord* rec = procedure.record();
    CombatUnit* caster = rec != nullptr ? rec->unit(slot) : nullptr;
    if (!checkOK(procedure, slot) || !battleRunning(procedure) || caster == nullptr || !rec->gameLayer) {
        return;
    }
    // Sides 1 and 2 are the left and right edges, 3 the bottom and 4 the top. When all four are
    // taken the list is empty, the draw yields nothing and no wall is built.
    std::vector<int> free;
    for (int side = 1; side <= 4; ++side) {
        if (!rec->fireWall[side]) {
            free.push_back(side);
        }
    }
    CombatContext& ctx = procedure.context();
    auto drawn = ctx.random.whole(1, static_cast<long long>(free.size()));
    if (!drawn) {
        return;
    }
    const int side = free[static_cast<std::size_t>(*drawn - 1)];
    rec->fireWall[side] = FireWall{}; // being built: no second wall starts here
    const int segments = side <= 2 ? 12 : 8;
    // First node tag of each side. The ranges touch but do not overlap: 510 to 521, 522 to 533,
    // 534 to 541 and 542 to 549, with the laser at 551. More segments on a side would need new
    // bases.
    static constexpr int kBase[] = {510, 522, 534, 542};
    const int base = kBase[side - 1];
    // Counts walls still being laid; the timer takes this back on its final tick.
    ctx.globals.fireWallScheduler += 1;
    const data::Record* effect = effectOf(procedure, skill);
    auto k = std::make_shared<int>(0);
    // The layer owns the timer's callback, so a strong reference inside it would keep the layer
    // alive.
    std::weak_ptr<host::Node> layer = rec->gameLayer;
    const int element = caster->AttackAttribute;
    const int turns = effect != nullptr ? static_cast<int>(effect->numberOr("CdNum", 0)) : 0;
    // The id is known only after schedule returns, yet the callback needs it to stop itself, hence
    // the shared slot. The callback also refers to skill and stores its address in the wall, so
    // that record must outlive the wall.
    auto timer = std::make_shared<host::TimerId>();
    *timer = rec->gameLayer->schedule(
        [&procedure, k, layer, side, segments, base, element, turns, timer, &skill](double) {
            host::NodePtr game = layer.lock();
            CombatRecord* r = procedure.record();
            if (!game || r == nullptr) {
                return;
            }
            // Reached one tick after the last segment: a wall of 12 is completed on the 13th tick.
            // The placeholder is then replaced by the real wall, which keeps its first and last
            // segment tags.
            if (*k >= segments) {
                game->unschedule(*timer);
                procedure.context().globals.fireWallScheduler -= 1;
                r->fireWall[side] = FireWall{element, &skill, turns, base, base + segments - 1};
                return;
            }
            // If a segment cannot be loaded the counter still advances, so the wall is completed
            // with a gap.
            if (host::NodePtr part = getCCBINode(procedure.context(), std::string("Firewall_part_4"), false)) {
                const double n = *k;
                static constexpr double kRotation[] = {90, -90, 0, 180};
                // Segments are 40 points apart. On the bottom side n runs from 0 to 7 and x from
                // 300 down to 20; on the top side x runs from 20 up to 300.
                const Point places[] = {
                    {20, 100 + 40 * n}, {300, 460 - 40 * n}, {300 - 40 * n, 120}, {20 + 40 * n, 460}};
                part->setPosition(toVec(places[side - 1]));
                if (host::NodePtr turn = part->getChildByTag(1); turn && side != 3) {
                    turn->setRotation(kRotation[side - 1]);
                }
                game->addChild(part, 15, base + *k);
            }
            *k += 1;
        },
        0.2);
    // The laser sweeping the side from end to end while the segments are laid.
    if (host::NodePtr laser = getCCBINode(ctx, std::string("Firewall_laser_4"), false)) {
        // Start and end of the sweep for each side, in the same direction as the segments are
        // laid. Reversing one without the other would make the laser run against its wall.
        static constexpr std::array<std::array<Point, 2>, 4> kEnds{
            {{{{0, 110}, {0, 480}}}, {{{320, 480}, {320, 110}}}, {{{320, 110}, {0, 110}}}, {{{0, 480}, {320, 480}}}}};
        const auto& ends = kEnds[static_cast<std::size_t>(side - 1)];
        laser->setPosition(toVec(caster->pos));
        runTimeline(laser.get(), "2");
        rec->gameLayer->addChild(laser, 15, 551);
        if (host::NodePtr turn = laser->getChildByTag(1)) {
            turn->setRotation(-90 - directionDeg(caster->pos, ends[0]));
            std::weak_ptr<host::Node> weakLaser = laser;
            // The sweep lasts two ticks less than there are segments: 2 s for 12 and 1.2 s for 8.
            turn->runAction(host::Sequence::create(
                host::RotateTo::create(0.2 * (segments - 2), -90 - directionDeg(caster->pos, ends[1])),
                host::CallFunc::create([weakLaser] {
                    host::NodePtr held = weakLaser.lock();
                    host::LayoutAnimationManager* timeline = held ? animationManagerOf(held.get()) : nullptr;
                    // After the sweep the closing sequence "3" plays and the laser goes when it
                    // completes. If that sequence cannot run, no completion would follow, so the
                    // laser is removed at once.
                    if (timeline == nullptr || !timeline->runAnimationsForSequenceNamed("3")) {
                        if (held) {
                            held->removeFromParent(true);
                        }
                        return;
                    }
                    timeline->setCompletedCallback([weakLaser](const std::string&) {
                        if (host::NodePtr node = weakLaser.lock()) {
                            node->removeFromParent(true);
                        }
                    });
                })));
        }
    }
}

// Throws DamageRange traps from the caster to random spots. Each one flies for 0.8 s as a mere
// picture and becomes solid and armed only on landing.
void doTrap(CombatProcedure& procedure, int slot, const data::Record& skill)
{
    CombatRecord* rec = procedure.record();
    CombatUnit* caster = rec != nullptr ? rec->unit(slot) : nullptr;
    if (!battleRunning(procedure) || caster == nullptr || !rec->gameLayer || !rec->tempPhySpace) {
        return;
    }
    CombatContext& ctx = procedure.context();
    const data::Record* effect = effectOf(procedure, skill);
    const int turns = (effect != nullptr ? static_cast<int>(effect->numberOr("CdNum", 0)) : 0) + 1;
    const int count = static_cast<int>(skill.numberOr("DamageRange", 0));
    for (int i = 0; i < count; ++i) {
        host::NodePtr node = getCCBINode(ctx, std::string("Effect_038"));
        // Both coordinates are drawn before the search for a free place, so every trap uses two
        // draws even if it is then dropped. The order matters wherever the random sequence must
        // repeat.
        const double x = static_cast<double>(ctx.random.whole(25, 295).value_or(160));
        const double y = static_cast<double>(ctx.random.whole(125, 445).value_or(240));
        const Point spot = trapSpot({x, y}, [&] {
            std::vector<Point> places;
            // Units of both sides are avoided, the dead included as long as their slot still holds
            // a unit.
            for (bool player : {true, false}) {
                for (int s : sideSlots(ctx.globals, player)) {
                    if (const CombatUnit* unit = rec->unit(s)) {
                        places.push_back(nodePos(*unit));
                    }
                }
            }
            return places;
        }());
        int place = 0;
        // At most ten traps lie on the field. The lowest place that is unused or released is
        // taken; if none is free, this trap is skipped and the loop goes on.
        for (int t = 1; t <= 10 && place == 0; ++t) {
            auto it = rec->trap.find(t);
            if (it == rec->trap.end() || it->second.release) {
                place = t;
            }
        }
        if (place == 0 || !node) {
            ctx.echo("more");
            continue;
        }
        Trap& trap = rec->trap[place];
        // Clears whatever the released trap left in this place before the new node and owner go
        // in.
        trap = Trap{};
        trap.node = node;
        trap.owner = slot;
        node->setPosition(toVec(nodePos(*caster)));
        // The place number gives both this node tag and the collision type set on landing, so the
        // two must keep the same formula.
        rec->gameLayer->addChild(node, 3, combat_slot::kFirstTrap + place - 1);
        node->runAction(host::Sequence::create(
            host::MoveTo::create(0.8, toVec(spot)), host::CallFunc::create([&procedure, place, spot, slot, turns] {
                CombatRecord* r = procedure.record();
                auto it = r != nullptr ? r->trap.find(place) : std::map<int, Trap>::iterator{};
                // The trap may have been released or erased during the flight; then no shape is
                // made for it.
                if (r == nullptr || it == r->trap.end() || it->second.release) {
                    return;
                }
                host::physics::PhysicsWorld& space = *r->tempPhySpace;
                auto shape = space.createCircle(space.staticBody(), 25, spot);
                // Without a shape the trap stays on the field unarmed.
                if (!shape.ok()) {
                    return;
                }
                (void)space.setCollisionType(*shape, combat_slot::kFirstTrap + place - 1);
                (void)space.setElasticity(*shape, 1);
                (void)space.setFriction(*shape, 0);
                (void)space.addStaticShape(*shape);
                it->second.shape = *shape;
                it->second.owner = slot;
                it->second.cdNum = turns;
                it->second.armed = true;
            })));
    }
}

// Moves a spot that lies under 20 points from a unit by 20 on each axis, toward the middle. With a
// unit at (205, 300), a draw of (200, 300) becomes (180, 280). The shift is made once and not
// checked against the other units; it keeps the spot within the ranges doTrap draws from.
Point trapSpot(Point drawn, const std::vector<Point>& units)
{
    for (const Point& p : units) {
        if (math::hypot(p.x - drawn.x, p.y - drawn.y) < 20) {
            return {drawn.x > 160 ? drawn.x - 20 : drawn.x + 20, drawn.y > 200 ? drawn.y - 20 : drawn.y + 20};
        }
    }
    return drawn;
}

// Stretches a bolt from the caster to a random living opponent. The damage waits until the bolt's
// animation completes; without a bolt node there is none.
void doThunder(CombatProcedure& procedure, int slot, const data::Record&)
{
    CombatRecord* rec = procedure.record();
    CombatUnit* caster = runningCaster(procedure, slot);
    const std::optional<int> target =
        caster != nullptr ? randomOpponent(procedure, sideSlots(procedure.context().globals, slot > 10)) : std::nullopt;
    if (!target) {
        return;
    }
    CombatContext& ctx = procedure.context();
    const Point p0 = nodePos(*caster);
    // Taken at the cast and kept, so the impact appears where the target stood then, while the
    // damage goes to the target's slot wherever it is now.
    const Point p1 = nodePos(*rec->unit(*target));
    host::NodePtr bolt = getCCBINode(ctx, std::string("Effect_023"));
    if (!bolt) {
        return;
    }
    bolt->setPosition(toVec(p0));
    if (host::NodePtr turn = bolt->getChildByTag(1)) {
        turn->setRotation(-directionDeg(p0, p1));
        // The bolt is scaled to the gap: units 150 points apart give 0.5, and 300 apart give 1.
        turn->setScaleX(math::hypot(p1.x - p0.x, p1.y - p0.y) / 300);
    }
    rec->gameLayer->addChild(bolt, 10);
    // Keeps slot numbers and not unit pointers, since it may run later. A null node only means the
    // bolt has already gone; impact and damage still follow.
    const auto strike = [&procedure, slot, target = *target, p1](host::Node* node) {
        CombatRecord* r = procedure.record();
        if (r == nullptr) {
            return;
        }
        if (node != nullptr) {
            node->removeFromParent(true);
        }
        if (host::NodePtr impact = getCCBINode(procedure.context(), std::string("Effect_023_01"), true, true)) {
            impact->setPosition(toVec(p1));
            r->gameLayer->addChild(impact, 10);
        }
        procedure.doDamage(slot, target, true);
    };
    if (host::LayoutAnimationManager* timeline = animationManagerOf(bolt.get())) {
        // The bolt's own timeline holds this callback, so a strong reference to the bolt in it
        // would keep the bolt alive.
        timeline->setCompletedCallback(
            [strike, weak = std::weak_ptr<host::Node>(bolt)](const std::string&) { strike(weak.lock().get()); });
    } else {
        strike(bolt.get());
    }
}

// Shows a cloud at the caster and, one second later, sets the battle's mist. The cloud is only a
// picture: if it cannot be loaded the mist still comes.
void doAcidMist(CombatProcedure& procedure, int slot, const data::Record& skill)
{
    CombatRecord* rec = procedure.record();
    CombatUnit* caster = rec != nullptr ? rec->unit(slot) : nullptr;
    if (!battleRunning(procedure) || caster == nullptr || !rec->gameLayer) {
        return;
    }
    CombatContext& ctx = procedure.context();
    if (host::NodePtr cloud = getCCBINode(ctx, std::string("Effect_039"), true, true)) {
        cloud->setPosition(toVec(nodePos(*caster)));
        double scale = 0.4;
        if (slot < combat_slot::kFirstEnemy) {
            const data::Record* card = ctx.data.find("Card", static_cast<double>(caster->cardId));
            // Player cards above 4 stars get the larger cloud; those of 4 or fewer, or whose card
            // is not found, get 0.3. Enemy casters stay at 0.4.
            scale = card != nullptr && card->numberOr("star", 0) > 4 ? 0.4 : 0.3;
        }
        if (host::NodePtr inner = cloud->getChildByTag(1)) {
            inner->setScale(scale);
        }
        rec->gameLayer->addChild(cloud, 10);
    }
    const data::Record* effect = effectOf(procedure, skill);
    const int turns = (effect != nullptr ? static_cast<int>(effect->numberOr("CdNum", 0)) : 0) + 1;
    // The delay runs on the battle's skill node: the cloud may remove itself before 1 s.
    host::Node* on = rec->skillNode ? rec->skillNode.get() : rec->gameLayer.get();
    on->runAction(host::Sequence::create(host::DelayTime::create(1), host::CallFunc::create([&procedure, slot, turns] {
                                             CombatRecord* r = procedure.record();
                                             if (r == nullptr) {
                                                 return;
                                             }
                                             // A battle has one mist at most. A later cast keeps
                                             // the existing node and only overwrites the turns and
                                             // the master, so the last caster owns it. With a
                                             // CdNum of 2 the count restarts at 3.
                                             if (!r->mist) {
                                                 AcidMist mist;
                                                 mist.rootNode =
                                                     getCCBINode(procedure.context(), std::string("Effect_042"));
                                                 if (mist.rootNode && r->gameLayer) {
                                                     r->gameLayer->addChild(mist.rootNode, 10);
                                                 }
                                                 r->mist = mist;
                                             }
                                             r->mist->cdNum = turns;
                                             r->mist->master = slot;
                                         })));
}

// Freezes a random living opponent. The rule takes effect at once, and the flying shard and the
// ice on the victim only show it.
void doNothingNess(CombatProcedure& procedure, int slot, const data::Record&)
{
    CombatRecord* rec = procedure.record();
    CombatUnit* caster = runningCaster(procedure, slot);
    const std::optional<int> target =
        caster != nullptr ? randomOpponent(procedure, sideSlots(procedure.context().globals, slot >= 10))
                          : std::nullopt;
    if (!target) {
        return;
    }
    CombatContext& ctx = procedure.context();
    CombatUnit& victim = *rec->unit(*target);
    // Set before the shard is loaded, so the freeze holds even when there is no picture for it.
    victim.nothingNess = 4;
    ctx.playEffect("ice_ready.mp3");
    host::NodePtr shard = getCCBINode(ctx, std::string("Effect_044"));
    if (!shard) {
        return;
    }
    shard->setPosition(toVec(nodePos(*caster)));
    rec->gameLayer->addChild(shard, 10);
    // Removes the shard, then puts the ice on the victim. The unit is looked up again because it
    // may have vanished while the shard was flying.
    const auto mark = [&procedure, target = *target](host::Node* node) {
        if (node != nullptr) {
            node->removeFromParent(true);
        }
        CombatRecord* r = procedure.record();
        CombatUnit* unit = r != nullptr ? r->unit(target) : nullptr;
        // Tag 206 marks ice already on the unit; a second freeze adds no second layer and plays no
        // second sound.
        if (unit == nullptr || !unit->rootNode || unit->rootNode->getChildByTag(206)) {
            return;
        }
        if (host::NodePtr ice = getCCBINode(procedure.context(), std::string("Effect_043"))) {
            const data::Record* card = procedure.context().data.find("Card", static_cast<double>(unit->cardId));
            if (host::NodePtr inner = ice->getChildByTag(1);
                inner && card != nullptr && card->numberOr("star", 0) > 4) {
                inner->setScale(0.56);
            }
            unit->rootNode->addChild(ice, 10, 206);
            procedure.context().playEffect("ice.mp3");
        }
    };
    // The shard flies to where the victim stood at the cast. The ice is attached to the unit's own
    // node, so it sits right even if the unit has moved since.
    shard->runAction(host::Sequence::create(
        host::MoveTo::create(0.8, toVec(nodePos(victim))), host::CallFuncN::create([mark](host::Node* node) {
            // If the closing animation cannot start, no completion would ever come, so the ice is
            // put on at once. Otherwise it waits for the animation to end.
            if (!runTimeline(node, "Default Timeline")) {
                mark(node);
                return;
            }
            if (auto* t = animationManagerOf(node)) {
                t->setCompletedCallback([mark, node](const std::string&) { mark(node); });
            }
        })));
}

} // namespace combat
