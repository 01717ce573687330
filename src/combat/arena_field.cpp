// The arena's field: the map, the balls of the side that waits standing as static shapes, the
// turn's glow and the ball effects' pause.

#include "combat/arena_procedure.h"

#include <array>

#include "combat/arena_parts.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"

namespace combat {

using namespace arena_parts;

// Builds the arena map and swaps balls between two physical forms as the turn changes. On the
// moving side a ball has its body and shape in the space; on the waiting side these are taken out
// and a static square stands at the same place. switchPhyState drives the swap through
// addStaticShape and removeStaticShape, which share the table standing_, keyed by slot. The
// remaining methods pause ball effects, reset the hit trackers and put a glow under a ball.
void ArenaProcedure::createMap()
{
    CombatRecord* rec = record();
    if (rec == nullptr || rec->Mapccb || !rec->gameLayer) {
        return;
    }
    rec->Mapccb = getCCBINode(ctx_, std::string("UI_ZD02.arena"), true, false);
    if (!rec->Mapccb) {
        return;
    }
    batchChildren(*rec->Mapccb, ctx_.engine.textures, "fightmap/fightmap07.png", kMapBatchCapacity);
    ctx_.playTableSound("fight", 23);
    (void)runTimeline(rec->Mapccb.get(), "go1");
    rec->gameLayer->addChild(rec->Mapccb, 1, 1);
}

void ArenaProcedure::allBallEfcPause(std::optional<bool> pause)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    for (int slot : existing(true)) {
        ballEFcPause(rec->unit(slot), pause);
    }
    for (int slot : existing(false)) {
        ballEFcPause(rec->unit(slot), pause);
    }
}

// Leaves the slot with at most one standing square, because an earlier one is removed first.
void ArenaProcedure::addStaticShape(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr || !rec->tempPhySpace) {
        return;
    }
    auto& space = *rec->tempPhySpace;
    removeStaticShape(slot);
    // The square goes where the body came to rest. If the position can't be read, the last stored
    // one is used.
    if (auto at = space.position(unit->body); at.ok()) {
        unit->pos = at.value();
    }
    const double r = unit->ballRadius;
    // The corners are relative to the ball's centre: a radius of 20 makes a 40 by 40 square.
    const std::array<Point, 4> square{Point{r, r}, Point{r, -r}, Point{-r, -r}, Point{-r, r}};
    // The shape hangs on the space's static body, so it needs unit->pos as its offset. Its
    // collision type is then set to the slot number.
    auto shape = space.createPolygon(space.staticBody(), square, unit->pos);
    if (!shape) {
        ctx_.echo("addStaticShape: " + shape.error());
        return;
    }
    (void)space.setCollisionType(*shape, slot);
    (void)space.setElasticity(*shape, ctx_.globals.tableTemp.entry(3));
    (void)space.setFriction(*shape, 0);
    (void)space.addStaticShape(*shape);
    // Recorded only once the shape exists, as this handle is the one removeStaticShape needs
    // later.
    standing_[slot] = {*shape};
}

// Does nothing for a slot that has no square, so callers needn't check first.
void ArenaProcedure::removeStaticShape(int slot)
{
    CombatRecord* rec = record();
    auto it = standing_.find(slot);
    if (it == standing_.end() || rec == nullptr || !rec->tempPhySpace) {
        return;
    }
    auto& space = *rec->tempPhySpace;
    // A handle the space no longer knows is just dropped from the table. Otherwise the shape
    // leaves the space before it is freed, so the space never holds a freed shape.
    if (space.contains(it->second.shape)) {
        if (space.inSpace(it->second.shape)) {
            (void)space.removeShape(it->second.shape);
        }
        (void)space.freeShape(it->second.shape);
    }
    standing_.erase(it);
}

void ArenaProcedure::switchPhyState()
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->tempPhySpace) {
        return;
    }
    auto& space = *rec->tempPhySpace;
    // State 1 sets the player's side moving; in any other state the opponent's side moves.
    const bool playerMoves = rec->combatState == 1;
    for (bool side : {true, false}) {
        const bool moving = side == playerMoves;
        for (int slot : existing(side)) {
            CombatUnit* unit = rec->unit(slot);
            if (moving) {
                // The square has to go before the ball returns, or the ball would start inside its
                // own obstacle.
                removeStaticShape(slot);
                // The inSpace tests let this run twice for the same side without adding a body or
                // shape a second time.
                if (!space.inSpace(unit->body)) {
                    (void)space.addBody(unit->body);
                }
                if (!space.inSpace(unit->shape)) {
                    (void)space.addShape(unit->shape);
                }
                (void)space.setVelocity(unit->body, {0, 0});
                (void)space.resetForces(unit->body);
            } else {
                (void)space.setVelocity(unit->body, {0, 0});
                if (space.inSpace(unit->shape)) {
                    (void)space.removeShape(unit->shape);
                }
                if (space.inSpace(unit->body)) {
                    (void)space.removeBody(unit->body);
                }
                // Comes after the ball's own shape has left the space. The body is removed but not
                // freed, so its position can still be read.
                addStaticShape(slot);
            }
            // Enemy HP bars show while the enemies stand and are hidden while they move.
            if (!side) {
                switchEnemyHPState(slot, !moving);
            }
        }
    }
}

// Setting firstCliEnemy again lets separateCallBack1 treat a separation as a hit until an enemy
// contact has been counted.
void ArenaProcedure::resetCls()
{
    clsSpeedArray[0] = 0;
    clsSpeedArray[1] = 0;
    firstCliEnemy = true;
}

void ArenaProcedure::addBallEffect(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    // Under the ball, on the node that carries it (as the other battles put it).
    host::Node* picture = unit != nullptr && unit->rootNode ? unit->rootNode->getParent() : nullptr;
    // The tag marks a glow already in place, so repeated calls don't stack a second one.
    if (picture == nullptr || picture->getChildByTag(kTurnGlowTag)) {
        return;
    }
    if (auto glow = getCCBINode(ctx_, std::string("Effect_002"), true, false)) {
        picture->addChild(glow, -10, kTurnGlowTag);
        (void)runTimeline(glow.get(), "2");
    }
}

} // namespace combat
