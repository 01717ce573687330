#include "combat/combat_procedure.h"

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

CombatUnit* CombatRecord::unit(int slot)
{
    auto it = army.find(slot);
    return it == army.end() ? nullptr : &it->second;
}

CombatProcedure::CombatProcedure(CombatContext& ctx) : ctx_(ctx) {}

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
    if (auto* held = badge->attachment<std::shared_ptr<host::LayoutAnimationManager>>("animationManager")) {
        (*held)->runAnimationsForSequenceNamed("grn");
    }
}

void CombatProcedure::allBallEfcPause(std::optional<bool> pause)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    const int last = CombatSlot::kFirstCard + ctx_.globals.counts.myCombatCards - 1;
    for (int slot = CombatSlot::kFirstCard; slot <= last; ++slot) {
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
    const int first = CombatSlot::kFirstEnemy;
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
        double rotation = std::atan(-dy / dx) * 180 / std::numbers::pi;
        if (dx >= 0) {
            rotation += 180;
        }
        if (std::isfinite(rotation)) {
            arrowNode->setRotation(rotation);
        }
    }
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

// --- speed and protected values ------------------------------------------------------------

int CombatProcedure::getNumSUN()
{
    return speedUpNum_;
}

void CombatProcedure::setNumSUN(int level)
{
    speedUpNum_ = level;
}

void CombatProcedure::setPhySpeed(int steps)
{
    CombatRecord* rec = record();
    if (rec != nullptr && rec->tempPhySpace) {
        (void)rec->tempPhySpace->setStepsPerFrame(steps);
    }
}

void CombatProcedure::realCS(int level)
{
    ctx_.director.scheduler().setTimeScale(level / 2.0);
    setPhySpeed(level);
}

void CombatProcedure::realCS2(int) {}

std::string CombatProcedure::getFrameBySUN(int level) const
{
    return "font_170" + std::to_string(5 + level / 2) + ".png";
}

std::pair<double, double> CombatProcedure::getDecryptHP()
{
    CombatRecord* rec = record();
    return rec != nullptr ? std::pair{rec->self.HP, rec->self.MaxHP} : std::pair{0.0, 0.0};
}

void CombatProcedure::setEncryptHP(std::optional<double> hp, std::optional<double> maxHp)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    if (hp) {
        rec->self.HP = std::ceil(*hp);
    }
    if (maxHp) {
        rec->self.MaxHP = std::ceil(*maxHp);
    }
}

double CombatProcedure::getDecryptSpeed(int slot)
{
    auto it = speed_.find(slot);
    return it == speed_.end() ? 0 : it->second;
}

void CombatProcedure::setEncryptSpeed(int slot, double value)
{
    speed_[slot] = value;
}

double CombatProcedure::getDecryptAttack(int slot)
{
    auto it = attack_.find(slot);
    return it == attack_.end() ? 0 : it->second;
}

void CombatProcedure::setEncryptAttack(int slot, double value)
{
    attack_[slot] = value;
}

void CombatProcedure::MyHPbarScale(int tag)
{
    host::Node* panel = interfacePanel();
    host::NodePtr bars = panel != nullptr ? panel->getChildByTag(0) : nullptr;
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(bars ? bars->getChildByTag(tag) : nullptr);
    if (!sprite) {
        return;
    }
    sprite->removeFromParent(false);
    auto bar = host::ProgressTimer::create(sprite);
    bar->setType(host::ProgressTimerType::Bar);
    bar->setMidpoint({0, 0.5});
    bar->setBarChangeRate({1, 0});
    const auto [hp, maxHp] = getDecryptHP();
    bar->setPercentage(maxHp > 0 ? hp / maxHp * 100 - 0.01 : 0);
    bar->setScale(sprite->getScaleX(), sprite->getScaleY());
    bar->setPosition(sprite->getPosition());
    bars->addChild(bar, 0, tag);
}

long long CombatProcedure::getBallet(int position)
{
    CombatRecord* rec = record();
    if (rec == nullptr || position < 1 || position > static_cast<int>(rec->selfarmy.size())) {
        return 0;
    }
    const LineupCard& card = rec->selfarmy[static_cast<std::size_t>(position - 1)];
    const double p = card.hp * 1.5 + card.attack + card.attack / 150 * card.speed;
    return static_cast<long long>(std::ceil(p * p * p / 6400000000.0));
}

// --- the physics step --------------------------------------------------------------------

void updatePhy(CombatGlobals& globals, double)
{
    CombatRecord* rec = globals.gCombat.get();
    if (rec == nullptr) {
        return;
    }
    if (rec->gameLayer && rec->tempPhySpace) {
        syncPhysicsSprites(*rec->gameLayer, *rec->tempPhySpace);
    }
    if (rec->Procedure && rec->Procedure->sharedScheduler()) {
        rec->Procedure->sharedScheduler()->update(0.032);
    }
}

} // namespace combat
