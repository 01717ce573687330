// The projectile skills: straight lines, a ring, a three-bullet fan and a pair of curved shots,
// each making its caster's pool in set-up and firing from it while the battle runs.

#include <cmath>
#include <numbers>

#include "combat/battle_math.h"
#include "combat/combat_skills.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "data/repository.h"
#include "host/engine/actions.h"
#include "host/engine/layout_animation.h"

namespace combat {

namespace {

// Launches four bullet patterns for a caster. Each strike entry point passes its maker function to
// the shared strike helper, which hands it to produceBullet while no battle runs and to
// fireSkillRounds once one does. A maker called with setUp true creates pooled bullets through
// newBullet; called with false it draws them with takePoolBullet and gives each a timed move
// ending in collideBulletDel. The pool therefore has to exist before the first round. Aimed
// patterns choose their target once per strike and leave it on the caster, where the maker reads
// it back.
constexpr double kRadians = std::numbers::pi / 180;

// The node's tag doubles as the unit's slot, so callers must pass the node carrying that tag,
// which in strike is the root node's parent. Null when there is no record.
CombatUnit* casterOf(CombatProcedure& procedure, host::Node& node)
{
    CombatRecord* rec = procedure.record();
    return rec != nullptr ? rec->unit(node.getTag()) : nullptr;
}

// The caster's current skill row; null without a caster.
const data::Record* skillOf(CombatProcedure& procedure, host::Node& casterNode, const CombatUnit* caster)
{
    return caster != nullptr ? getSkillData(procedure, casterNode.getTag()) : nullptr;
}

// A flight by `delta` over `seconds`, then the bullet's retirement.
void fly(CombatProcedure& procedure, const host::NodePtr& sprite, host::FiniteTimeActionPtr move)
{
    // The duration is already inside `move`. The callback runs only after the move has finished,
    // and it holds the procedure by reference, so the procedure must outlive every bullet in
    // flight.
    sprite->runAction(host::Sequence::create(std::move(move), host::CallFuncN::create([&procedure](host::Node* n) {
                                                 collideBulletDel(procedure, n, std::nullopt, std::nullopt);
                                             })));
}

// A new pooled bullet at the caster with `picture` as its visual node.
CombatBullet* newBullet(CombatProcedure& procedure, host::Node& casterNode, double size, host::NodePtr picture, int z)
{
    // The index is empty when no bullet could be placed; callers then get null and must skip their
    // own bullet settings.
    std::optional<int> index = placeBullet(procedure, casterNode, size, nullptr, std::nullopt);
    CombatRecord* rec = procedure.record();
    if (!index || rec == nullptr) {
        return nullptr;
    }
    CombatBullet& bullet = rec->bullet[*index];
    // The picture starts hidden, since a bullet made here only waits in the pool. It is tagged
    // with the bullet's index and also kept in bullet.node, so later code can reach it without
    // searching the sprite's children.
    picture->setVisible(false);
    bullet.sprite->addChild(picture, z, *index);
    bullet.node = picture;
    bullet.caster = casterNode.getTag();
    return &bullet;
}

// A skill without a DamageEffect looks up row 0, and the result may be null, so the caller checks
// it before reading.
const data::Record* damageEffect(CombatProcedure& procedure, const data::Record& skill)
{
    return procedure.context().data.find("SkillEffect", skill.numberOr("DamageEffect", 0));
}

// The line angles of one volley: the listed ones, or random ones on a 16-degree grid.
std::vector<double> lineAngles(CombatProcedure& procedure, const CombatUnit& caster, const data::Record& skill)
{
    const int lines = static_cast<int>(skill.numberOr("SubSet", 0));
    std::vector<double> angles;
    auto dir = skill.json("DamageDir");
    if (dir.ok() && dir->is_array()) {
        // A list shorter than the line count fires the angles it gives; a row without a line count
        // fires every listed angle.
        const std::size_t count = lines > 0 ? std::min(dir->size(), static_cast<std::size_t>(lines)) : dir->size();
        for (std::size_t i = 0; i < count; ++i) {
            // Entries that are not numbers are skipped, so the volley can be smaller than the
            // count worked out above.
            if ((*dir)[i].is_number()) {
                angles.push_back((*dir)[i].get<double>());
            }
        }
        return angles;
    }
    // Without a listed direction the caster's position bounds the random grid steps. Here a line
    // count of 0 yields no angles at all.
    const auto [lo, hi] = lineAngleRange(caster.pos);
    for (int i = 0; i < lines; ++i) {
        if (auto r = procedure.context().random.whole(lo, hi)) {
            // A draw of 2 gives -(32) - 90 = -122 degrees; doLine then turns the picture by -90 -
            // (-122) = 32, so the drawn line and the flight agree.
            angles.push_back(-(16.0 * static_cast<double>(*r)) - 90);
        }
    }
    return angles;
}

// Set-up and firing both load the line effect: set-up only measures it to size one pooled bullet
// per angle, while firing shows it and sends an invisible-bodied bullet along the same angle. The
// random angles drawn in set-up matter only by their number.
void doLine(CombatProcedure& procedure, host::Node& casterNode, bool setUp)
{
    CombatUnit* caster = casterOf(procedure, casterNode);
    const data::Record* skill = skillOf(procedure, casterNode, caster);
    CombatRecord* rec = procedure.record();
    if (skill == nullptr || rec == nullptr || !rec->gameLayer) {
        return;
    }
    CombatContext& ctx = procedure.context();
    const std::string name = "Effect_006_" + skill->textOr("Level", "") + "_" + std::to_string(caster->AttackAttribute);
    const data::Record* effect = damageEffect(procedure, *skill);
    for (double theta : lineAngles(procedure, *caster, *skill)) {
        host::NodePtr line = getCCBINode(ctx, name, true, true);
        if (!line) {
            ctx.echo("Error!No line resource " + name);
            continue; // no bullet without its measure: it could never be retired
        }
        line->setPosition(casterNode.getPosition());
        if (host::NodePtr turn = line->getChildByTag(1)) {
            turn->setRotation(-90 - theta);
        }
        rec->gameLayer->addChild(line, 5);
        if (setUp) {
            line->setVisible(false);
            host::Node* picture = childByTags(line.get(), {1, 0, 1});
            // The bullet's size comes from the picture's scaled width: s already holds half the
            // scale, and w * s / 2 halves it again. With no picture and no scaling, 8 * 0.5 / 2
            // gives 2.
            const double w = picture != nullptr ? picture->getContentSize().width : 8;
            host::Node* turn = line->getChildByTag(1).get();
            const double s =
                (turn != nullptr ? turn->getScaleX() : 1) * (picture != nullptr ? picture->getScaleX() : 1) / 2;
            if (CombatBullet* bullet = newBullet(procedure, casterNode, w * s / 2, host::Node::create(), 3)) {
                bullet->sharp = true;
                bullet->friendFlag = effect != nullptr && effect->numberOr("IsAffect", 0) == 1;
            }
            // The line was added to the layer only to be measured, so set-up takes it out again;
            // the pooled bullet carries an empty node as its picture instead.
            line->removeFromParent(true);
            continue;
        }
        host::NodePtr sprite = takePoolBullet(procedure, casterNode.getTag(), casterNode);
        if (!sprite) {
            ctx.echo("see log upside");
            return;
        }
        // Covers 600 units in 2 seconds, or 300 a second, along theta.
        fly(procedure, sprite,
            host::MoveBy::create(2, {600 * math::cos(theta * kRadians), 600 * math::sin(theta * kRadians)}));
    }
}

// Spreads bullets over a full circle, with the same loop deciding how many to pool and how many to
// fire. Both passes must therefore see the same DamageRange, or the pool will not match a round.
void do16Bullet(CombatProcedure& procedure, host::Node& casterNode, bool setUp)
{
    CombatUnit* caster = casterOf(procedure, casterNode);
    const data::Record* skill = skillOf(procedure, casterNode, caster);
    if (skill == nullptr) {
        return;
    }
    CombatContext& ctx = procedure.context();
    const double range = skill->numberOr("DamageRange", 0);
    // DamageRange acts as the wanted number of bullets. With 7, the step is floor(51.4) = 51 and
    // angles 0 to 306 give 7 bullets; without a range, a step of 30 gives 12. A range above 360
    // makes the step 0, and the loop's guard then keeps it from running.
    const int step = range > 0 ? static_cast<int>(std::floor(360 / range)) : 30;
    double offset = 0;
    const auto turn = skill->optionalNumber("DamageDir");
    // Turns the ring a little further each round. The first call finds tempR empty and sets it to
    // 0, and later ones add DamageDir, so a value of 10 gives offsets 0, 10, 20. Without DamageDir
    // the offset stays 0.
    if (turn && caster->tempR) {
        *caster->tempR += *turn;
        offset = *caster->tempR;
    } else {
        caster->tempR = 0;
    }
    for (int a = 0; step > 0 && a <= 360 - step; a += step) {
        if (setUp) {
            host::NodePtr picture = getCCBINode(ctx, std::string("Bullet_001"));
            if (!picture) {
                ctx.echo("Error! No ball resource!  Bullet_001");
                return;
            }
            setSpriteFile(ctx.engine.textures, picture->getChildByTag(1).get(),
                          "ccb/ccbResources/image/Bullet_00" + std::to_string(caster->AttackAttribute) + ".png");
            (void)newBullet(procedure, casterNode, 4, picture, 2);
            continue;
        }
        host::NodePtr sprite = takePoolBullet(procedure, casterNode.getTag(), casterNode);
        if (!sprite) {
            continue;
        }
        const double r = a + offset;
        sprite->setRotation(r);
        // The y part is negated because setRotation turns clockwise while the sine runs
        // counter-clockwise; at r = 90 the bullet points and flies straight down.
        fly(procedure, sprite,
            host::MoveBy::create(8, {480 * math::cos(r * kRadians), -480 * math::sin(r * kRadians)}));
    }
}

// With `stored` set, the answer is the unit's recorded position; otherwise it is where the root
// node's parent stands now, falling back to the recorded position when that node is not attached.
// Without a unit it logs and returns the origin.
Point targetPoint(CombatProcedure& procedure, std::optional<int> target, bool stored)
{
    CombatRecord* rec = procedure.record();
    const CombatUnit* unit = rec != nullptr && target ? rec->unit(*target) : nullptr;
    if (unit == nullptr) {
        procedure.context().echo("Error!11!");
        return {0, 0};
    }
    if (stored || !unit->rootNode || unit->rootNode->getParent() == nullptr) {
        return unit->pos;
    }
    return toPoint(unit->rootNode->getParent()->getPosition());
}

// Set-up pools three sharp bullets, the number one round uses. Firing reads the target id left by
// doCrossStrike but works out the direction anew each round, so the fan follows a target whose
// position changes.
void do3CrsBullet(CombatProcedure& procedure, host::Node& casterNode, bool setUp)
{
    CombatUnit* caster = casterOf(procedure, casterNode);
    const data::Record* skill = skillOf(procedure, casterNode, caster);
    if (skill == nullptr) {
        return;
    }
    CombatContext& ctx = procedure.context();
    if (setUp) {
        const std::string name = skill->textOr("Effect", "");
        for (int i = 0; i < 3; ++i) {
            host::NodePtr picture = getCCBINode(ctx, name);
            if (!picture) {
                ctx.echo("Error! No ball resource!  " + name);
                return;
            }
            setSpriteFile(ctx.engine.textures, picture->getChildByTag(1).get(),
                          "ccb/ccbResources/image/" + name + "_0" + std::to_string(caster->AttackAttribute) + ".png");
            if (CombatBullet* bullet = newBullet(procedure, casterNode, 4, picture, 2)) {
                bullet->sharp = true;
            }
        }
        return;
    }
    const bool player = casterNode.getTag() < combat_slot::kFirstEnemy;
    const double theta =
        directionDeg(toPoint(casterNode.getPosition()), targetPoint(procedure, caster->suffer3CrsID, player));
    for (int i = 0; i < 3; ++i) {
        host::NodePtr sprite = takePoolBullet(procedure, casterNode.getTag(), casterNode);
        if (!sprite) {
            ctx.echo("see log upside");
            return;
        }
        // The fan runs 30 degrees either side of the target: for theta = 90 the bullets leave at
        // 120, 90 and 60.
        const double along = theta + 30 - 30.0 * i;
        sprite->setRotation(-along);
        fly(procedure, sprite,
            host::MoveBy::create(8, {600 * math::cos(along * kRadians), 600 * math::sin(along * kRadians)}));
    }
}

// Keeps Bezier control points within x 10 to 310 and y 10 to 470, so a target near an edge does
// not bend the curve far outside that area.
Point clampControl(Point p)
{
    return {std::clamp(p.x, 10.0, 310.0), std::clamp(p.y, 10.0, 470.0)};
}

Point offsetBy(Point from, double length, double degrees)
{
    return {from.x + length * math::cos(degrees * kRadians), from.y + length * math::sin(degrees * kRadians)};
}

// Fires two curves that leave on opposite sides of the line to the target and meet there. Unlike
// the other makers it reads no skill row, only the caster's element, target id and distance.
void doBezier(CombatProcedure& procedure, host::Node& casterNode, bool setUp)
{
    CombatUnit* caster = casterOf(procedure, casterNode);
    if (caster == nullptr) {
        return;
    }
    CombatContext& ctx = procedure.context();
    const int element = caster->AttackAttribute;
    if (setUp) {
        for (int i = 0; i < 2; ++i) {
            host::NodePtr picture = getCCBINode(ctx, std::string("Effect_007c"));
            if (!picture) {
                ctx.echo("Error! No ball resource!  Effect_007c");
                return;
            }
            setSpriteFile(ctx.engine.textures, childByTags(picture.get(), {1, 1}),
                          "ccb/ccbResources/image/Effect_007_1" + std::to_string(element) + ".png");
            (void)newBullet(procedure, casterNode, 4, picture, 2);
        }
        return;
    }
    const bool player = casterNode.getTag() < combat_slot::kFirstEnemy;
    const Point start = player ? toPoint(casterNode.getPosition()) : caster->pos;
    const bool targetIsCard = caster->sufferBzrID && *caster->sufferBzrID < combat_slot::kFirstEnemy;
    // A target in a card slot is followed by its node's present position, an enemy by its recorded
    // one.
    const Point target = targetPoint(procedure, caster->sufferBzrID, !targetIsCard);
    const double d = caster->sufferBzrID ? caster->disBzrMin : 1;
    const double theta = directionDeg(start, target);
    // Dividing by cos 60 puts each control point a quarter of the distance along the line. For d =
    // 200 the arm is 100, reaching 50 forward and about 87 sideways.
    const double length = d / 4 / math::cos(60 * kRadians);
    const host::BezierConfig pathA{toVec(clampControl(offsetBy(start, length, theta + 60))),
                                   toVec(clampControl(offsetBy(target, length, theta + 120))), toVec(target)};
    const host::BezierConfig pathB{toVec(clampControl(offsetBy(start, length, theta - 60))),
                                   toVec(clampControl(offsetBy(target, length, theta + 240))), toVec(target)};
    // The picture swings through 100 degrees during the flight, following the bend of the curve;
    // the second path bends the other way, so it takes the two angles in reverse.
    const double ra = 40 - theta;
    const double rb = 140 - theta;
    const std::pair<host::BezierConfig, std::pair<double, double>> flights[] = {{pathA, {ra, rb}}, {pathB, {rb, ra}}};
    for (const auto& [path, turn] : flights) {
        host::NodePtr sprite = takePoolBullet(procedure, casterNode.getTag(), casterNode);
        if (!sprite) {
            ctx.echo("see log upside");
            return;
        }
        fly(procedure, sprite, host::BezierTo::create(4, path));
        CombatRecord* rec = procedure.record();
        // Sprite tags start at kFirstBullet while bullet entries count from 1, so the tag
        // kFirstBullet + 2 belongs to entry 3.
        const CombatBullet& bullet = rec->bullet[sprite->getTag() - combat_slot::kFirstBullet + 1];
        if (host::Node* picture = bullet.node ? childByTags(bullet.node.get(), {1, 1}) : nullptr) {
            picture->setRotation(turn.first);
            picture->runAction(host::RotateTo::create(4, turn.second));
        }
    }
}

} // namespace

namespace {

// The entry points' shared road: the caster's node and skill, then firing or making the pool.
template <class Before>
void strike(CombatProcedure& procedure, int slot, int skillNum, const BulletMaker& maker, Before before)
{
    CombatRecord* rec = procedure.record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    const std::optional<bool> side = checkOK(procedure, slot);
    const data::Record* skill = unit != nullptr ? getSkillData(procedure, slot) : nullptr;
    if (!side || skill == nullptr || !unit->rootNode || unit->rootNode->getParent() == nullptr) {
        return;
    }
    if (!battleRunning(procedure)) {
        produceBullet(procedure, maker, slot);
        return;
    }
    if (!before(*unit, *side)) {
        return;
    }
    fireSkillRounds(procedure, *unit->rootNode->getParent(), maker, static_cast<int>(skill->numberOr("DamageTime", 0)),
                    skill->numberOr("FireInterval", 0), skillNum);
}

} // namespace

void doLineStrike(CombatProcedure& procedure, int slot, int skillNum)
{
    strike(procedure, slot, skillNum, doLine, [](CombatUnit&, bool) { return true; });
}

void do16BulletStrike(CombatProcedure& procedure, int slot, int skillNum)
{
    strike(procedure, slot, skillNum, do16Bullet, [](CombatUnit& unit, bool) {
        // Set-up also runs do16Bullet and leaves tempR filled, so clearing it here makes every
        // strike start its ring at offset 0.
        unit.tempR.reset();
        return true;
    });
}

void doCrossStrike(CombatProcedure& procedure, int slot, int skillNum)
{
    strike(procedure, slot, skillNum, do3CrsBullet, [&procedure, slot](CombatUnit& unit, bool mine) {
        const auto [target, distance] = getNearestBody(procedure, mine, slot);
        unit.suffer3CrsID = target;
        // With nobody to aim at, the strike ends before any bullet leaves the pool.
        return target.has_value();
    });
}

void doBezierStrike(CombatProcedure& procedure, int slot, int skillNum)
{
    strike(procedure, slot, skillNum, doBezier, [&procedure, slot](CombatUnit& unit, bool mine) {
        const auto [target, distance] = getNearestBody(procedure, mine, slot);
        unit.sufferBzrID = target;
        // The distance is stored along with the id because doBezier sizes its curves from it, even
        // if the target has moved by a later round.
        unit.disBzrMin = distance;
        return target.has_value();
    });
}

} // namespace combat
