/*
 * Builds the bodies, shapes and nodes of a battle, and prepares nodes for grid effects. Balls are
 * dynamic squares; enemies and walls are outlines fixed on the static body. The slot ties it
 * together: it picks the unit or wall monster in the battle record, and becomes the shape's
 * collision type and the holder's tag, which gridPrepared and disActiveGrid later use to find the
 * unit again. So the record must exist before anything is added. Missing data and physics errors
 * come back as failures, while a missing layout is echoed and leaves the returned node null.
 */
#include "combat/combat_init.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "combat/battle_math.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "combat/physics_sprite.h"
#include "data/record.h"
#include "data/repository.h"
#include "host/engine/actions.h"
#include "host/engine/actions_grid.h"
#include "host/engine/particle_system.h"
#include "host/engine/progress_actions.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"

namespace combat {

namespace hp = host::physics;

namespace {

constexpr const char* kCommonFolder = "ccb/ccbResources/common_notplist/";
// Separate tags let gridPrepared stop a leftover wave or nudge without touching the node's other
// actions.
constexpr int kWaveActionTag = 4;
constexpr int kNudgeActionTag = 5;
constexpr int kLowHpBlinkTag = 127;

// A polygon on the space's static body: the monster's outline moved to `at`, typed by its slot.
host::Result<hp::ShapeId> outlineShape(hp::PhysicsWorld& space, const data::Record& monster,
                                       const std::vector<Point>& outline, Point at, int slot, double elasticity)
{
    // The static body is shared by enemies and walls and cannot be moved for one of them, so the
    // position goes into the points. With `at` = (100, 200), the outline point (10, -5) becomes
    // (110, 195).
    std::vector<hp::Vec2> points;
    points.reserve(outline.size());
    for (const Point& p : outline) {
        points.push_back({p.x + at.x, p.y + at.y});
    }
    // Creating the shape does not put it into the space: addWall adds its shape itself, while
    // addEnemy hands it back in its parts.
    auto shape = space.createPolygon(space.staticBody(), points);
    if (!shape) {
        return host::fail(monster.describe() + ": " + shape.error());
    }
    (void)space.setCollisionType(*shape, slot);
    (void)space.setElasticity(*shape, elasticity);
    (void)space.setFriction(*shape, 0);
    return *shape;
}

// A horizontal bar that fills from the left over `sprite`, in place of a picture.
std::shared_ptr<host::ProgressTimer> leftFillingBar(const host::SpritePtr& sprite, const host::Node& like,
                                                    double percent)
{
    auto bar = host::ProgressTimer::create(sprite);
    bar->setType(host::ProgressTimerType::Bar);
    // The midpoint on the left edge and a change rate of (1, 0) make the width alone follow the
    // percentage, growing rightwards at full height.
    bar->setMidpoint({0, 0.5});
    bar->setBarChangeRate({1, 0});
    // Scale and position come from `like`, not from `sprite`, so that a bar with a different
    // picture can lie exactly over an existing one.
    bar->setScale(like.getScaleX(), like.getScaleY());
    bar->setPosition(like.getPosition());
    bar->setPercentage(percent);
    return bar;
}

} // namespace

// Decoding is all or nothing, since dropping one bad point would silently change the outline.
// [[0,0],[10,0],[5,8]] gives three points; two points, which enclose no area, or a point with a
// non-number give nullopt.
std::optional<std::vector<Point>> decodeTouchRange(const data::Record& monster)
{
    auto decoded = monster.json("touchRange");
    if (!decoded.ok() || !decoded.value().is_array() || decoded.value().size() < 3) {
        return std::nullopt;
    }
    std::vector<Point> points;
    for (const auto& point : decoded.value()) {
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number()) {
            return std::nullopt;
        }
        points.push_back({point[0].get<double>(), point[1].get<double>()});
    }
    return points;
}

// The result is half the side, so a five-star ball is a square of 36. Sizes rise by 1.5 per star
// from 3 to 6; values outside the exact matches, such as 4.5 or 7, fall back to 15.
double ballHalfSide(double star)
{
    if (star <= 3) {
        return 15;
    }
    if (star == 4) {
        return 16.5;
    }
    if (star == 5) {
        return 18;
    }
    if (star == 6) {
        return 19.5;
    }
    return 15;
}

// Places 1 to 8 lie 45 degrees apart on a circle of radius 52, with place 2 at angle zero. So 2
// gives (52, 0), 4 gives 90 degrees and about (0, 52), and 1 gives -45 degrees and about (36.8,
// -36.8). An absent or outlying number gives nullopt, and addEnemy then adds no weak point.
std::optional<Point> weakPointOffset(std::optional<int> n)
{
    if (!n || *n < 1 || *n > 8) {
        return std::nullopt;
    }
    const double radians = 45.0 * (*n - 2) * std::numbers::pi / 180.0;
    return Point{52 * math::cos(radians), 52 * math::sin(radians)};
}

// The cap is 6 from VIP 7 on, 4 for VIP 4 to 6 or for a player of level 10 or more, and otherwise
// 2. VIP 3 with player level 12 and `level` 5 gives min(5, 4) = 4.
int checkSUN(const PlayerFacts& player, int level)
{
    int cap = 6;
    // An absent VIP level has to leave here, because the tests below dereference it.
    if (!player.vipLevel || *player.vipLevel < 0) {
        return 2;
    }
    if (*player.vipLevel < 7) {
        cap = player.level >= 10 || *player.vipLevel >= 4 ? 4 : 2;
    }
    return std::min(level, cap);
}

// Casting a null node gives null, so callers may pass a child lookup straight in. If the node is
// no sprite, the hook is unset or no texture is found, the present picture stays.
void CombatInit::setPicture(host::Node* node, const std::string& name, const std::string& kind)
{
    auto* sprite = dynamic_cast<host::Sprite*>(node);
    if (sprite == nullptr || !ctx_.hooks.getCardSpriteFrame) {
        return;
    }
    if (auto texture = ctx_.hooks.getCardSpriteFrame(name, kind)) {
        sprite->setTexture(texture);
    }
}

// `row` is set before the outline is decoded and is null just when the lookup fails; callers read
// further columns from it after success. A decoded outline is also stored in the global table
// under the monster's id, replacing an earlier entry.
host::Result<std::vector<Point>> CombatInit::outlineOf(long long monsterId, const data::Record*& row)
{
    row = ctx_.data.find("Monster", static_cast<double>(monsterId));
    if (row == nullptr) {
        return host::fail("no Monster row " + std::to_string(monsterId));
    }
    auto outline = decodeTouchRange(*row);
    if (!outline) {
        return host::fail(row->describe() + ": touchRange is not a list of points");
    }
    ctx_.globals.tablePhyMod[monsterId] = *outline;
    return *outline;
}

host::Result<BallParts> CombatInit::addSelf(int slot, host::Node& parent, hp::PhysicsWorld& space, double x, double y,
                                            double mass)
{
    CombatRecord* record = proc_.record();
    if (record == nullptr) {
        return host::fail("addSelf: no battle");
    }
    CombatUnit& unit = record->army[slot];
    const data::Record* card = ctx_.data.find("Card", static_cast<double>(unit.cardId));
    if (card == nullptr) {
        return host::fail("Error! no cardData   " + std::to_string(unit.cardId));
    }
    const double star = card->numberOr("star", 0);
    BallParts parts;
    parts.halfSide = ballHalfSide(star);
    const double r = parts.halfSide;

    // The moment is worked out for a mass of 1 and a radius of twice the half side, so it does not
    // follow `mass`. For a five-star ball r is 18 and the radius passed is 36.
    auto body = space.createBody(mass, hp::momentForCircle(1, 0, 2 * r));
    if (!body) {
        return host::fail(body.error());
    }
    parts.body = *body;
    if (auto s = space.setPosition(parts.body, {x, y}); !s) {
        return host::fail(s.error());
    }
    if (auto s = space.addBody(parts.body); !s) {
        return host::fail(s.error());
    }

    auto holder = PhysicsSprite::create(parts.body);
    // The slot is the holder's tag. Order 3 draws balls above enemies at 2 and walls at 0 when
    // they share a parent.
    holder->setPosition(x, y);
    parent.addChild(holder, 3, slot);

    // Corners are relative to the body, so the square moves and turns with it, and they run round
    // the edge in order, without crossing. At four stars they lie at 16.5 either way, a side of
    // 33.
    const std::array<hp::Vec2, 4> square{hp::Vec2{r, r}, hp::Vec2{r, -r}, hp::Vec2{-r, -r}, hp::Vec2{-r, r}};
    auto shape = space.createPolygon(parts.body, square);
    if (!shape) {
        return host::fail(shape.error());
    }
    parts.shape = *shape;
    (void)space.setCollisionType(parts.shape, slot);
    (void)space.setElasticity(parts.shape, 1);
    (void)space.setFriction(parts.shape, 0);
    if (auto s = space.addShape(parts.shape); !s) {
        return host::fail(s.error());
    }

    parts.node = getCCBINode(ctx_, std::string("UI_ZD01.2"), true, false);
    // Not a failure: body and shape are already in the space, so the ball can take part without a
    // picture. The caller must test `node` before using it.
    if (!parts.node) {
        ctx_.echo("addSelf: no ball layout for slot " + std::to_string(slot));
        return parts;
    }
    holder->addChild(parts.node);
    // A missing figure turns into null children here, so each later use needs just its own null
    // test. Children 1 and 0 both get the card's model; child 1 is the one returned as
    // modelSprite.
    host::Node* figure = parts.node->getChildByTag(0).get();
    host::NodePtr model = figure != nullptr ? figure->getChildByTag(1) : nullptr;
    host::NodePtr model2 = figure != nullptr ? figure->getChildByTag(0) : nullptr;
    host::NodePtr light = figure != nullptr ? figure->getChildByTag(2) : nullptr;
    const std::string modelName = card->textOr("model", "");
    for (const auto& picture : {model, model2}) {
        if (!picture) {
            continue;
        }
        setPicture(picture.get(), modelName, "model");
        if (star == 4) {
            picture->setScale(0.5625);
        } else if (star == 6) {
            picture->setScale(0.55);
        }
    }
    // The flag is stored on the unit even when the layout has no light node.
    unit.ballLight = star <= 4;
    if (light) {
        light->setVisible(unit.ballLight);
        if (unit.ballLight) {
            light->setScale(0.43);
        }
    }
    parts.modelSprite = model;
    return parts;
}

// The bars live in the battle layout's panel, not under the enemy. The first call turns three
// plain pictures into progress bars; a later call finds those bars by tag and refills them.
void CombatInit::makeBossBars(const CombatUnit& unit, const std::string& elementIcon)
{
    CombatRecord* record = proc_.record();
    host::Node* top = record != nullptr && record->rootLayer ? record->rootLayer->getChildByTag(1).get() : nullptr;
    host::Node* panel = top != nullptr ? top->getChildByTag(1).get() : nullptr;
    if (panel == nullptr) {
        ctx_.echo("addEnemy: the battle layout has no boss panel");
        return;
    }
    auto* bar88 = dynamic_cast<host::ProgressTimer*>(panel->getChildByTag(88).get());
    auto* bar89 = dynamic_cast<host::ProgressTimer*>(panel->getChildByTag(89).get());
    auto* bar86 = dynamic_cast<host::ProgressTimer*>(panel->getChildByTag(86).get());
    if (bar88 != nullptr && bar89 != nullptr && bar86 != nullptr) {
        bar88->setPercentage(99.9);
        bar86->setPercentage(99.9);
        // An earlier progress action still running on this bar would fight the refill, so it is
        // stopped first. The other two bars jump to their value, while this one takes half a
        // second.
        bar89->stopAllActions();
        bar89->runAction(host::ProgressTo::create(0.5, 99.9));
    } else {
        // Each entry reads picture tag, then bar tag and draw order. Picture 1 becomes bar 88 at
        // the bottom, 2 becomes bar 89 in the middle, and 3 becomes bar 86 on top.
        const std::array<std::pair<int, std::pair<int, int>>, 3> made{{{1, {88, 10}}, {2, {89, 11}}, {3, {86, 12}}}};
        for (const auto& [pictureTag, tagAndZ] : made) {
            host::NodePtr picture = panel->getChildByTag(pictureTag);
            auto sprite = std::dynamic_pointer_cast<host::Sprite>(picture);
            if (!sprite) {
                ctx_.echo("addEnemy: the boss panel lacks picture " + std::to_string(pictureTag));
                continue;
            }
            // The sprite must leave the panel before the bar takes it over for drawing. `picture`
            // still holds a reference, so the sprite survives the removal.
            sprite->removeFromParent(false);
            panel->addChild(leftFillingBar(sprite, *sprite, 99.9), tagAndZ.second, tagAndZ.first);
        }
        // The earlier lookups ran before the bars were made, so the pointers are fetched again.
        // They stay null where a picture was missing, which setBar accepts.
        bar88 = dynamic_cast<host::ProgressTimer*>(panel->getChildByTag(88).get());
        bar86 = dynamic_cast<host::ProgressTimer*>(panel->getChildByTag(86).get());
    }
    auto setBar = [this](host::ProgressTimer* bar, const char* picture) {
        if (bar != nullptr && bar->getSprite()) {
            bar->getSprite()->setTexture(ctx_.engine.textures.addImage(std::string(kCommonFolder) + picture));
        }
    };
    // The picture under one stage is the front of the next lower one, so the shrinking front bar
    // uncovers what comes next. At pronhp 3 the front is pnl_6 over pnl_570; at 2, pnl_570 is in
    // front over pnl_7; at 1, pnl_7 has nothing beneath.
    const char* under = "pnl_6.png";
    const char* front = "pnl_5.png";
    switch (unit.pronhp) {
    case 1:
        under = nullptr;
        front = "pnl_7.png";
        break;
    case 2:
        under = "pnl_7.png";
        front = "pnl_570.png";
        break;
    case 3:
        under = "pnl_570.png";
        front = "pnl_6.png";
        break;
    default:
        break;
    }
    if (bar88 != nullptr) {
        // Visibility is set both ways because a reused bar may have been hidden by an earlier call
        // at the last stage.
        bar88->setVisible(under != nullptr);
        if (under != nullptr) {
            setBar(bar88, under);
        }
    }
    setBar(bar86, front);
    setSpriteFile(ctx_.engine.textures, panel->getChildByTag(4).get(), elementIcon);
}

// Kind 0 gets a health bar in its own layout; other kinds use the shared boss panel and may carry
// a weak point. The holder starts hidden and is still hidden on return, so showing it is left to
// later code.
host::Result<EnemyParts> CombatInit::addEnemy(int slot, host::Node& parent, hp::PhysicsWorld& space, double x, double y,
                                              int kind, std::optional<int> weakPointNum)
{
    CombatRecord* record = proc_.record();
    if (record == nullptr) {
        return host::fail("addEnemy: no battle");
    }
    CombatUnit& unit = record->army[slot];
    auto holder = host::Node::create();
    holder->setVisible(false);
    parent.addChild(holder, 2, slot);

    const data::Record* monster = nullptr;
    auto outline = outlineOf(unit.cardId, monster);
    if (!outline) {
        // The holder is already in the parent, so it is taken out again before failing.
        holder->removeFromParent();
        return host::fail(outline.error());
    }
    EnemyParts parts;
    parts.outline = outline.value();
    // This is the space's shared static body, not one owned by the enemy, so it must not be moved
    // or freed on the enemy's behalf.
    parts.body = space.staticBody();

    parts.node = getCCBINode(ctx_, std::string("UI_ZD01.1"), true, false);
    if (parts.node) {
        dealPareticleDead(parts.node.get(), false);
        host::Node* figure = parts.node->getChildByTag(0).get();
        const std::string pic = monster->textOr("pic", "");
        if (figure != nullptr) {
            if (auto a = figure->getChildByTag(2)) {
                setPicture(a->getChildByTag(1).get(), pic, "pic");
            }
            if (auto b = figure->getChildByTag(1)) {
                setPicture(b->getChildByTag(0).get(), pic, "pic");
            }
        }
        holder->setScale(unit.scale);
        const auto element = monster->optionalNumber("attackNature");
        // attackNature wins whenever it is present, even at 0; AttackAttribute is the fallback.
        const double elementValue = element ? *element : monster->numberOr("AttackAttribute", 0);
        const std::string elementIcon = std::string(kCommonFolder) + "UI2_" + data::formatNumber(elementValue) + ".png";
        host::Node* hpGroup = parts.node->getChildByTag(2).get();
        if (kind == 0) {
            if (hpGroup != nullptr) {
                // The test avoids dividing by zero; a unit with no maximum shows an empty bar.
                const double percent = unit.MaxHP > 0 ? unit.HP / unit.MaxHP * 100 : 0;
                auto picture = std::dynamic_pointer_cast<host::Sprite>(hpGroup->getChildByTag(1));
                if (picture) {
                    // The picture gives way to two bars in the same place. The trail, tag 29, is
                    // added first and so lies beneath at equal draw order. The front bar takes
                    // over tag 1, so a lookup of that tag now finds a progress bar instead of a
                    // sprite.
                    picture->removeFromParent(false);
                    auto trailSprite =
                        host::Sprite::create(ctx_.engine.textures, std::string(kCommonFolder) + "pnl_978.png");
                    hpGroup->addChild(leftFillingBar(trailSprite, *picture, percent), 1, 29);
                    hpGroup->addChild(leftFillingBar(picture, *picture, percent), 1, 1);
                }
                setSpriteFile(ctx_.engine.textures, hpGroup->getChildByTag(8).get(), elementIcon);
            }
        } else {
            // Health and element are shown in the boss panel, so their counterparts in the enemy's
            // own layout are hidden or removed.
            if (hpGroup != nullptr) {
                if (auto icon = hpGroup->getChildByTag(8)) {
                    icon->setVisible(false);
                }
                hpGroup->removeChildByTag(1);
                hpGroup->removeChildByTag(2);
            }
            makeBossBars(unit, elementIcon);
            if (const auto offset = weakPointOffset(weakPointNum); offset && figure != nullptr) {
                if (auto weak = getCCBINode(ctx_, std::string("Effect_029"), true, false)) {
                    // The offset counts from the figure's anchor in the figure's own coordinates,
                    // so the weak point moves and scales with it.
                    const host::Vec2 centre = figure->getAnchorPointInPoints();
                    weak->setPosition(centre.x + offset->x, centre.y + offset->y);
                    weak->setVisible(true);
                    figure->addChild(weak, 10, 8);
                    parts.weakPoint = weak;
                } else {
                    ctx_.echo("addEnemy: no weak-point layout");
                }
            }
        }
        parts.node->setTag(slot);
        holder->addChild(parts.node, 0, slot);
    } else {
        ctx_.echo("addEnemy: no enemy layout for slot " + std::to_string(slot));
    }
    holder->setPosition(x, y);

    auto shape = outlineShape(space, *monster, parts.outline, {x, y}, slot, 1);
    if (!shape) {
        return host::fail(shape.error());
    }
    parts.shape = *shape;
    // Scale and position have to be set by now, because gridPrepared falls back on them if the tag
    // matches no unit.
    preLoadWaves(holder.get());
    return parts;
}

// The monster id comes from the record's wall table, not from the army. The slot is looked up with
// find, so an unknown one is reported and not inserted.
host::Result<WallParts> CombatInit::addWall(int slot, host::Node& parent, hp::PhysicsWorld& space, double x, double y)
{
    CombatRecord* record = proc_.record();
    if (record == nullptr) {
        return host::fail("addWall: no battle");
    }
    const auto wallIt = record->wall.find(slot);
    if (wallIt == record->wall.end()) {
        return host::fail("addWall: no wall monster for slot " + std::to_string(slot));
    }
    auto holder = host::Node::create();
    parent.addChild(holder, 0, slot);
    const data::Record* monster = nullptr;
    auto outline = outlineOf(wallIt->second, monster);
    if (!outline) {
        holder->removeFromParent();
        return host::fail(outline.error());
    }
    WallParts parts;
    parts.body = space.staticBody();
    parts.node = getCCBINode(ctx_, std::string("UI_ZD01.3"), true, false);
    if (parts.node) {
        if (auto frame = parts.node->getChildByTag(1)) {
            setPicture(frame->getChildByTag(1).get(), monster->textOr("pic", ""), "pic");
        }
        holder->addChild(parts.node, 0, slot);
    } else {
        ctx_.echo("addWall: no wall layout for slot " + std::to_string(slot));
    }
    holder->setPosition(x, y);
    // Walls get 0.92 where enemies get 1, so a ball loses some speed on a wall bounce.
    auto shape = outlineShape(space, *monster, outline.value(), {x, y}, slot, 0.92);
    if (!shape) {
        return host::fail(shape.error());
    }
    parts.shape = *shape;
    if (auto s = space.addStaticShape(parts.shape); !s) {
        return host::fail(s.error());
    }
    return parts;
}

// Puts the node at double scale and position for a grid effect, which disActiveGrid undoes. It
// starts from the unit's stored values, so repeated calls do not double twice: scale 1 at (100,
// 200) becomes scale 2 at (200, 400) if SNB is set. A node without a unit starts from its own
// values.
void CombatInit::gridPrepared(host::Node* node, std::optional<Point> velocity)
{
    if (node == nullptr) {
        return;
    }
    // A nudge still running would go on moving the node after its new position is set.
    node->stopActionByTag(kWaveActionTag);
    node->stopActionByTag(kNudgeActionTag);
    CombatRecord* record = proc_.record();
    CombatUnit* unit = record != nullptr ? record->unit(node->getTag()) : nullptr;
    double x = node->getPositionX();
    double y = node->getPositionY();
    if (unit != nullptr) {
        node->setScale(unit->scale);
        x = unit->pos.x;
        y = unit->pos.y;
    }
    double vx = 0;
    double vy = 0;
    if (velocity) {
        vx = velocity->x / 50;
        vy = velocity->y / 50;
    }
    // Unless SNB is set, one axis is scaled by SAS about the centre line, x = 160 or y = 240. With
    // SAS 0.9, x = 60 becomes 160 - 100 * 0.9 = 70. The velocity is scaled alike, and this comes
    // before the doubling because the centre is in undoubled units.
    if (!ctx_.screen.SNB) {
        const double sas = ctx_.screen.SAS;
        if (!ctx_.screen.SVB) {
            node->setScaleX(node->getScaleX() * sas);
            x = 160 - (160 - x) * sas;
            vx = vx * sas;
        } else {
            node->setScaleY(node->getScaleY() * sas);
            y = 240 - (240 - y) * sas;
            vy = vy * sas;
        }
    }
    node->setScale(node->getScaleX() * 2, node->getScaleY() * 2);
    node->setPosition(2 * x, 2 * y);
    if (velocity) {
        const double length = std::sqrt(vx * vx + vy * vy);
        // Capping the length, not each axis, keeps the direction. With SNB set, a velocity of
        // (3000, 4000) is divided by 50 to (60, 80), length 100, and cut to (24, 32). Zero length
        // never reaches the division.
        if (length > 40) {
            vx = vx / length * 40;
            vy = vy / length * 40;
        }
        // The way back is an absolute move, so the node ends exactly at its doubled position
        // whatever the outward step added.
        auto nudge = host::Sequence::create(host::EaseOut::create(host::MoveBy::create(0.1, {vx, vy}), 2),
                                            host::EaseIn::create(host::MoveTo::create(0.1, {2 * x, 2 * y}), 2));
        nudge->setTag(kNudgeActionTag);
        node->runAction(nudge);
    }
    host::setGridActive(*node, true);
}

// Writes the unit's stored scale and position back instead of halving the current ones, so calling
// it again does no harm.
void CombatInit::disActiveGrid(host::Node* node)
{
    if (node == nullptr) {
        return;
    }
    host::setGridActive(*node, false);
    CombatRecord* record = proc_.record();
    if (CombatUnit* unit = record != nullptr ? record->unit(node->getTag()) : nullptr) {
        node->setScale(unit->scale);
        node->setPosition(unit->pos.x, unit->pos.y);
    }
}

// Starts a wave effect and takes it down again in a callback that runs when the node's actions are
// next stepped. With a null node it returns at once and `done` is not called.
void CombatInit::preLoadWaves(host::Node* node, std::function<void()> done)
{
    if (node == nullptr) {
        return;
    }
    // This has to come before the new wave starts, because it stops any action carrying the wave
    // tag.
    gridPrepared(node);
    auto waves = host::Waves3D::create(1, {64, 64}, 4, 8);
    waves->setTag(kWaveActionTag);
    node->runAction(waves);
    // The callback is kept by the node's own action, so a strong pointer here would make the node
    // hold itself alive.
    host::WeakNodePtr weak = node->weak_from_this();
    // The set-up module is often a temporary: the step reaches the battle through its record.
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    node->runAction(host::CallFunc::create([weakRecord, weak, done = std::move(done)] {
        auto rec = weakRecord.lock();
        // If the node, the battle or its procedure has gone, the restoring is skipped, but `done`
        // still runs.
        if (auto held = weak.lock(); held && rec && rec->procedure) {
            held->stopActionByTag(kWaveActionTag);
            CombatInit(*rec->procedure).disActiveGrid(held.get());
        }
        if (done) {
            done();
        }
    }));
}

// Type 1 with n = 3 uses the frame TXT3.png, other types Hit03.png; an unknown frame gives null.
// The sprite comes back with its animation attached but without a parent, so the caller adds it.
// It then removes itself, after about 0.47 seconds for type 1 and 0.2 for the rest.
host::NodePtr CombatInit::getEchoism(int n, int attackType)
{
    const std::string frame = (attackType == 1 ? "TXT" : "Hit0") + std::to_string(n) + ".png";
    auto sprite = host::Sprite::createWithSpriteFrameName(ctx_.engine.spriteFrames, frame);
    if (!sprite) {
        return nullptr;
    }
    sprite->setScale(0.276, 1);
    if (attackType == 1) {
        sprite->runAction(host::Sequence::create(
            host::FadeIn::create(0.033), host::ScaleTo::create(0.167, 0.65, 0.5),
            host::Spawn::create(host::ScaleTo::create(0.267, 0.911, 0.38),
                                host::Sequence::create(host::DelayTime::create(0.133), host::FadeOut::create(0.133))),
            host::RemoveSelf::create()));
    } else {
        sprite->runAction(host::Sequence::create(
            host::ScaleTo::create(0.1, 0.5, 0.5),
            host::Spawn::create(host::ScaleTo::create(0.1, 0.6, 0.55), host::FadeOut::create(0.1)),
            host::RemoveSelf::create()));
    }
    return sprite;
}

// One round is two fades in and out over two seconds, and it repeats until stopped; the tag is the
// handle for that.
void CombatInit::runHPLowAct(host::Node& node)
{
    auto blink = host::RepeatForever::create(host::Sequence::create(
        host::FadeIn::create(0.5), host::FadeOut::create(0.5), host::FadeIn::create(0.5), host::FadeOut::create(0.5)));
    blink->setTag(kLowHpBlinkTag);
    node.runAction(blink);
}

// Acts on child 3 and does nothing if that is missing or no particle system. Stopping ends the
// emission while particles already out live on; otherwise the system restarts from the beginning,
// as addEnemy does for a fresh layout.
void CombatInit::dealPareticleDead(host::Node* layoutNode, bool stop)
{
    if (layoutNode == nullptr) {
        return;
    }
    if (auto* particles = dynamic_cast<host::ParticleSystem*>(layoutNode->getChildByTag(3).get())) {
        if (stop) {
            particles->stopSystem();
        } else {
            particles->resetSystem();
        }
    }
}

} // namespace combat
