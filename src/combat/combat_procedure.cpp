/*
 * Connects the battle's clock to its tick and gives the rest of the class its common services:
 * unit lookup, badge pausing, the shared action manager and automatic aiming. Units and field
 * nodes come from the running battle's record, which may be null, so the methods here check it
 * before use. Aiming depends on nowAvailableTarget, which has to name the acting ball beforehand.
 * The shared manager and its scheduler exist from the first request until they are destroyed
 * together, at the latest with the battle object.
 */
#include "combat/combat_procedure.h"
#include "combat/battle_math.h"
#include "combat/node_cache.h"

#include <cmath>
#include <numbers>

#include "combat/physics_sprite.h"
#include "data/record.h"
#include "data/repository.h"
#include "host/engine/actions.h"
#include "host/engine/layout_animation.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"

namespace combat {

CombatRecord::CombatRecord() = default;
CombatRecord::~CombatRecord() = default;

// Uses find because indexing the map would add an empty unit for an unknown slot. Callers have to
// handle null.
CombatUnit* CombatRecord::unit(int slot)
{
    auto it = army.find(slot);
    return it == army.end() ? nullptr : &it->second;
}

CombatProcedure::CombatProcedure(CombatContext& ctx) : ctx_(ctx)
{
    // The tick captures this object's address, so the object must stay where it was built.
    clock_.setTick([this] { battleTick(); });
}

CombatProcedure::~CombatProcedure()
{
    destorySharedAM();
}

void CombatProcedure::notBuiltYet(const char* operation) const
{
    ctx_.echo(std::string("CombatProcedure::") + operation + ": not built yet");
}

void CombatProcedure::create()
{
    arrowNode.reset();
}

// An omitted pause means true. Resuming runs the "grn" timeline anew, since pausing stopped the
// badge's actions instead of holding them.
void CombatProcedure::ballEFcPause(CombatUnit* unit, std::optional<bool> pause)
{
    if (unit == nullptr || !unit->rootNode) {
        return;
    }
    host::NodePtr badge = unit->rootNode->getChildByTag(205);
    if (!badge) {
        return;
    }
    if (pause.value_or(true)) {
        badge->setVisible(false);
        badge->stopAllActions();
        return;
    }
    badge->setVisible(true);
    runTimeline(badge.get(), "grn");
}

void CombatProcedure::allBallEfcPause(std::optional<bool> pause)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    // The range is inclusive: four cards starting at slot 2 end at slot 5. Slots without a unit
    // pass null, which ballEFcPause ignores.
    const int last = combat_slot::kFirstCard + ctx_.globals.counts.myCombatCards - 1;
    for (int slot = combat_slot::kFirstCard; slot <= last; ++slot) {
        ballEFcPause(rec->unit(slot), pause);
    }
}

std::shared_ptr<host::ActionManager> CombatProcedure::getSharedAM()
{
    if (!sharedActions_) {
        sharedActions_ = std::make_shared<host::ActionManager>();
        sharedScheduler_ = std::make_shared<host::Scheduler>();
        sharedScheduler_->setActionManager(sharedActions_.get());
    }
    return sharedActions_;
}

void CombatProcedure::destorySharedAM()
{
    // The scheduler holds only a raw pointer to the manager. Clearing it first keeps a scheduler
    // still held elsewhere from calling a manager that is gone.
    if (sharedScheduler_) {
        sharedScheduler_->setActionManager(nullptr);
    }
    sharedScheduler_.reset();
    sharedActions_.reset();
}

void CombatProcedure::createHPandSPbar() {}

std::optional<std::pair<Point, Point>> CombatProcedure::choseTarget(std::optional<bool> autoShot)
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->gameLayer) {
        return std::nullopt;
    }
    const int first = combat_slot::kFirstEnemy;
    const int last = first + ctx_.globals.counts.enemyCombatCards - 1;
    bool anyAlive = false;
    for (int slot = first; slot <= last; ++slot) {
        anyAlive = anyAlive || ctx_.globals.alive(slot);
    }
    // Callers aim only while an enemy of the wave lives; drawing for a live one would never end.
    if (!anyAlive) {
        ctx_.echo("choseTarget: no living enemy, no automatic shot");
        return std::nullopt;
    }
    host::NodePtr own = rec->gameLayer->getChildByTag(nowAvailableTarget);
    if (!own) {
        ctx_.echo("choseTarget: no ball in slot " + std::to_string(nowAvailableTarget));
        return std::nullopt;
    }
    const host::Vec2 ownAt = own->getPosition();
    int target = 0;
    // Only an explicit false picks the nearest enemy; true or no value draws a living one at
    // random. Squared distances are enough for comparing, and on a tie the lower slot stays.
    if (autoShot.has_value() && !*autoShot) {
        double best = 0;
        for (int slot = first; slot <= last; ++slot) {
            host::NodePtr node = rec->gameLayer->getChildByTag(slot);
            if (!ctx_.globals.alive(slot) || !node) {
                continue;
            }
            const double dx = node->getPositionX() - ownAt.x;
            const double dy = node->getPositionY() - ownAt.y;
            const double d = dx * dx + dy * dy;
            if (target == 0 || d < best) {
                target = slot;
                best = d;
            }
        }
    } else {
        while (target == 0 || !ctx_.globals.alive(target)) {
            target = static_cast<int>(ctx_.random.whole(first, last).value_or(0));
        }
    }
    host::NodePtr targetNode = rec->gameLayer->getChildByTag(target);
    // Also catches a nearest search that found no living enemy with a node and left target at 0.
    if (!targetNode) {
        ctx_.echo("choseTarget: no node for slot " + std::to_string(target));
        return std::nullopt;
    }
    const host::Vec2 targetAt = targetNode->getPosition();
    if (arrowNode) {
        arrowNode->setPosition(ownAt);
        const CombatUnit* acting = rec->unit(nowAvailableTarget);
        const bool bouncing = acting != nullptr && acting->attackType == 1;
        if (auto arrow = arrowNode->getChildByTag(1)) {
            arrow->setVisible(bouncing);
        }
        if (auto arrow = arrowNode->getChildByTag(2)) {
            arrow->setVisible(!bouncing);
        }
        const double dx = ownAt.x - targetAt.x;
        const double dy = ownAt.y - targetAt.y;
        arrowNode->setScaleX(std::sqrt(dx * dx + dy * dy) / 59);
        arrowNode->setVisible(true);
        // The angle grows clockwise. From (100, 100) to a target at (200, 200), dx is -100 and the
        // result is -45; to (0, 200), dx is 100 and 45 + 180 gives 225.
        double rotation = math::atan(-dy / dx) * 180 / std::numbers::pi;
        if (dx >= 0) {
            rotation += 180;
        }
        // Coinciding positions divide 0 by 0; the arrow then keeps its earlier rotation.
        if (std::isfinite(rotation)) {
            arrowNode->setRotation(rotation);
        }
    }
    // The target comes first and the ball second, the reverse of the shot's direction.
    return std::pair<Point, Point>{Point{targetAt.x, targetAt.y}, Point{ownAt.x, ownAt.y}};
}

const data::Record* CombatProcedure::missionRow() const
{
    return ctx_.data.find(missionTableOf(ctx_.mission.family()), static_cast<double>(ctx_.mission.curGkID));
}

host::Node* CombatProcedure::interfacePanel() const
{
    CombatRecord* rec = record();
    return rec != nullptr && rec->rootLayer ? rec->rootLayer->getChildByTag(3).get() : nullptr;
}

} // namespace combat
