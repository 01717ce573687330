// The battle's small shared services: the map and its wave counter, the hit-stop, the team HP
// bar, the rolling damage numbers, the ready flags, the rescue of escaped balls, and the removal
// of a unit's body and nodes.

#include <algorithm>
#include <cmath>
#include <map>

#include "combat/battle_math.h"
#include "combat/combat_init.h"
#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "host/engine/actions.h"
#include "host/engine/label.h"
#include "host/engine/layout_animation.h"
#include "host/engine/progress_actions.h"
#include "host/engine/progress_timer.h"

namespace combat {

namespace {

// Marks the blinking action on the front HP bar, so that addHp can tell whether it already runs
// and can stop it.
constexpr int kLowHpBlinkTag = 127;
// The tag doubles as a state: a damage label is created with tag 36 and gets this one when it
// moves to the game layer, so later hits know it has already risen.
constexpr int kRisenDamageTag = 122;

// The bars sit under the panel's child 0. The result is null when the panel, that child or the bar
// is missing, or when the node is not a progress timer, so callers must test it.
host::ProgressTimer* hpBar(host::Node* panel, int tag)
{
    host::Node* bars = panel != nullptr ? panel->getChildByTag(0).get() : nullptr;
    return dynamic_cast<host::ProgressTimer*>(bars != nullptr ? bars->getChildByTag(tag).get() : nullptr);
}

} // namespace

// The sprite sheet each map layout batches its pictures from.
const char* mapImageOf(const std::string& layout)
{
    static constexpr std::array<std::pair<const char*, const char*>, 9> kImages{{
        {"UI_ZD02.1", "fightmap/fightmap02.png"},
        {"UI_ZD02.2", "fightmap/fightmap03.png"},
        {"UI_ZD02.3", "fightmap/fightmap01.png"},
        {"UI_ZD02.4", "fightmap/fightmap04.png"},
        {"UI_ZD02.5", "fightmap/fightmap05.png"},
        {"UI_ZD02.6", "fightmap/fightmap06.png"},
        {"UI_ZD02.7", "fightmap/fightmap08.png"},
        {"UI_ZD02.8", "fightmap/fightmap09.png"},
        {"UI_ZD02.9", "fightmap/fightmap10.png"},
    }};
    // The numbers in the two columns do not match (UI_ZD02.1 uses fightmap02, UI_ZD02.7 uses
    // fightmap08), so the picture must be looked up and cannot be built from the name. An unknown
    // layout gives null, which createMap reports.
    for (const auto& [name, image] : kImages) {
        if (layout == name) {
            return image;
        }
    }
    return nullptr;
}

// May be called again for each wave. The first successful call builds the map, and later ones only
// rewrite the wave text.
void CombatProcedure::createMap()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    const std::string waveText = std::to_string(rec->currentWave()) + "/" + std::to_string(rec->maxCombatTimes);
    host::Node* topBar = childByTags(interfacePanel(), {15});
    auto writeWave = [&] {
        setLabelText(childByTags(topBar, {2}), waveText);
        setLabelText(childByTags(topBar, {1}), waveText);
    };
    // Mapccb is the mark that the map exists. It stays empty when the layout fails to load, so the
    // next call tries again.
    if (rec->Mapccb) {
        writeWave();
        return;
    }
    std::string name = "UI_ZD02.3";
    // The tutorial battle keeps the fixed layout above; other battles take it from the mission
    // row. A missing row leaves the name empty.
    if (!rec->isFirstYinDao) {
        const data::Record* mission = missionRow();
        name = mission != nullptr ? mission->textOr("pic", "") : "";
    }
    rec->Mapccb = getCCBINode(ctx_, name, false, false);
    if (!rec->Mapccb) {
        ctx_.echo("createMap: no map layout " + name);
        writeWave();
        return;
    }
    // Without a known picture the children stay unbatched and the map is still shown.
    if (rec->Mapccb->getChildrenCount() > 0) {
        if (const char* image = mapImageOf(name)) {
            batchChildren(*rec->Mapccb, ctx_.engine.textures, image, kMapBatchCapacity);
        } else {
            ctx_.echo("createMap: no map picture for " + name);
        }
    }
    writeWave();
    if (auto* timelines = animationManagerOf(rec->Mapccb.get())) {
        timelines->runAnimationsForSequenceNamed("go1");
    }
    ctx_.playTableSound("fight", 23);
    host::Node* holder = rec->gameLayer ? rec->gameLayer->getChildByTag(1).get() : nullptr;
    (holder != nullptr ? holder : rec->gameLayer.get())->addChild(rec->Mapccb, 1, 1);
}

// Works out how long play freezes after a contact of the ball in play, then fires the caster's
// passive skill. If the first check fails, there is neither a stop nor a passive.
void CombatProcedure::hitAutoPause(int kind, bool, std::optional<int> caster)
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->tempPhySpace || isFriend(ctx_.globals.counts, nowAvailableTarget) != true) {
        return;
    }
    const CombatUnit* ball = rec->unit(nowAvailableTarget);
    // A missing ball or a failed velocity query counts as standing still, which gives no stop.
    const auto velocity = ball != nullptr ? rec->tempPhySpace->velocity(ball->body) : host::Result<Point>(Point{});
    const Point v = velocity.ok() ? velocity.value() : Point{};
    const double speed = std::sqrt(v.x * v.x + v.y * v.y);
    double base = 0;
    int count = 0;
    if (kind == 1) {
        base = 0.2;
        count = collisionCounter.enemyTime;
    } else if (kind == 2) {
        base = 0.2;
        count = collisionCounter.buffTime;
    } else if (kind == 3) {
        base = 0.2;
        count = collisionCounter.friendTime;
    }
    // At full speed, kinds 1 to 3 halve the stop with each contact of the shot: 0.2, 0.1, 0.05,
    // 0.025, and the fifth falls below the threshold. Below 400 the speed decides instead: 200
    // gives 0.2 * 200 / 400 / 4 = 0.025. Kind 4 ignores the count and never exceeds 0.1.
    double t = 0;
    if (kind == 4) {
        t = speed < 400 ? 0.1 * speed / 400 : 0.1;
    } else if (speed < 400) {
        t = base * speed / 400 / 4;
    } else {
        t = base / math::pow(2.0, count - 1);
    }
    // Looks up the record and the unit again when it runs, because it may run later from the
    // physics callback, when the unit could be gone.
    auto firePassive = [this, caster] {
        CombatRecord* now = record();
        if (!caster || now == nullptr) {
            return;
        }
        if (const CombatUnit* unit = now->unit(*caster)) {
            doSkill(*caster, unit->PassiveSkillId, 3);
        }
    };
    // Too short to stop for, so the passive fires at once. An unknown kind has a base of 0 and
    // also ends here. Below a speed of 160, kinds 1 to 3 do not stop play.
    if (t < 0.02) {
        firePassive();
        return;
    }
    // A contact count of 0 would double the base to 0.4, so the cap matters. The time is then cut
    // to whole milliseconds.
    t = std::min(t, 0.2);
    t = std::floor(t * 1000) / 1000;
    // In ticks: 60 a second per speed level (two at the base speed), so the stop lasts t seconds of
    // play at any frame rate.
    const int steps = static_cast<int>(std::ceil(t * rec->tempPhySpace->stepsPerFrame() * 60));
    (void)rec->tempPhySpace->hitStop(steps, caster ? host::physics::Callback(firePassive) : host::physics::Callback());
}

// Slot 1 has its effect at child 10, then 6, then 51 of the panel. A panel without that effect is
// left as it is.
void CombatProcedure::switchJuejiEffect(int slot, bool visible)
{
    host::Node* holder = childByTags(interfacePanel(), {slot + 9, 6});
    if (host::Node* effect = childByTags(holder, {50 + slot})) {
        effect->setVisible(visible);
    }
}

// Adds a gain or a loss to the team's HP, animates the bars and returns the stored value. The
// total is rounded up and kept between 0 and the maximum: 500 of 1000 with -200.5 becomes 300,
// which is 30 % and starts the blinking.
double CombatProcedure::addHp(double delta)
{
    auto [current, maximum] = getDecryptHP();
    const double oldPercent = current / maximum * 100;
    current = std::max(std::ceil(current + delta), 0.0);
    double newPercent = current / maximum * 100;
    if (current >= maximum) {
        current = maximum;
        newPercent = 99.9; // a full bar is drawn at 99.9 %
    }
    host::Node* panel = interfacePanel();
    for (int hidden : {21, 20}) {
        if (auto* bar = hpBar(panel, hidden)) {
            bar->setVisible(false);
        }
    }
    host::ProgressTimer* trail = hpBar(panel, 22);
    host::ProgressTimer* front = hpBar(panel, 23);
    // The trail bar grows together with the front bar on a gain. On a loss that leaves some HP it
    // is not moved here; at zero it follows 0.6 seconds later.
    if (trail != nullptr && newPercent > oldPercent) {
        trail->runAction(host::ProgressTo::create(0.5, newPercent));
    }
    if (newPercent <= 0) {
        if (trail != nullptr) {
            trail->runAction(
                host::Sequence::create(host::DelayTime::create(0.6), host::ProgressTo::create(0.5, newPercent)));
        }
    } else if (newPercent <= 30) {
        // Tested by tag, so repeated hits at low HP do not stack blinking actions.
        if (front != nullptr && front->getActionByTag(kLowHpBlinkTag) == nullptr) {
            CombatInit::runHPLowAct(*front);
        }
    } else if (front != nullptr) {
        // Back above 30 % the blinking stops. It may have stopped half faded, so full opacity is
        // restored by hand.
        front->stopActionByTag(kLowHpBlinkTag);
        front->setOpacity(255);
    }
    if (front != nullptr) {
        front->runAction(host::ProgressTo::create(0.5, newPercent));
    }
    const std::string text = data::formatNumber(current) + "/" + data::formatNumber(maximum);
    setLabelText(childByTags(panel, {24}), text);
    setLabelText(childByTags(panel, {25}), text);
    // Stored after the limits are applied, so the next call starts from a value within range.
    setEncryptHP(current);
    return current;
}

// Brings living player balls that left the 320 by 480 field back to its centre. The edges
// themselves count as inside: x = 320 stays, x = 321 is moved.
void CombatProcedure::checkOutSide()
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->gameLayer) {
        return;
    }
    const int last = CombatSlot::kFirstCard + ctx_.globals.counts.myCombatCards - 1;
    for (int slot = CombatSlot::kFirstCard; slot <= last; ++slot) {
        const CombatUnit* unit = rec->unit(slot);
        host::NodePtr ball = rec->gameLayer->getChildByTag(slot);
        if (unit == nullptr || !ctx_.globals.alive(slot) || !ball) {
            continue;
        }
        const host::Vec2 at = ball->getPosition();
        if (at.x < 0 || at.x > 320 || at.y < 0 || at.y > 480) {
            // The node and the physics body are moved together; otherwise the picture and the
            // collisions would be in different places.
            ball->setPosition(160, 240);
            if (rec->tempPhySpace) {
                (void)rec->tempPhySpace->setPosition(unit->body, {160, 240});
            }
        }
    }
}

// Adds a hit to the slot's rolling damage number. The first hit creates the label hidden, and
// later hits raise the total and make the same label pulse.
void CombatProcedure::DamageEfc(int slot, double amount)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr || !unit->rootNode || unit->rootNode->getParent() == nullptr) {
        return;
    }
    auto entry = damageLabelTable.find(slot);
    if (entry == damageLabelTable.end()) {
        auto label = host::LabelAtlas::create(ctx_.engine.textures, "0", "Num_red.png", 32, 48, '0');
        label->setVisible(false);
        label->setScale(0.3);
        label->setAnchorPoint({0.5, 0});
        unit->rootNode->getParent()->addChild(label, static_cast<int>(amount), 36);
        entry = damageLabelTable.emplace(slot, DamageLabel{label, 0, 0}).first;
        unit->curDamage = 0;
        std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
        // Runs on each update and finds its entry by slot, so it does nothing once closeDamegeFont
        // has cleared the table. The shown number moves by step and stops exactly at curDamage.
        label->scheduleUpdate([weakRecord, slot](double) {
            auto held = weakRecord.lock();
            if (!held || !held->Procedure) {
                return;
            }
            auto& table = held->Procedure->damageLabelTable;
            auto it = table.find(slot);
            const CombatUnit* owner = held->unit(slot);
            if (it == table.end() || owner == nullptr) {
                return;
            }
            it->second.shown = std::min(it->second.shown + it->second.step, owner->curDamage);
            setLabelText(it->second.label.get(), data::formatNumber(it->second.shown));
        });
    }
    DamageLabel& shown = entry->second;
    // Spreads what is still to be shown over about 60 updates, at least 1 each time: 600 open
    // damage gives steps of 10. It is computed before curDamage grows, which is why amount is
    // added here.
    shown.step = std::floor(std::max((unit->curDamage - shown.shown + amount) / 60, 1.0));
    unit->curDamage += amount;

    host::NodePtr label = shown.label;
    Point at = unit->pos;
    // For the player's side the place comes from the ball's holder, while other units use their
    // pos. It is taken at the moment of the hit.
    if (isFriend(ctx_.globals.counts, slot) == true) {
        const host::Vec2 ball = unit->rootNode->getParent()->getPosition();
        at = {ball.x, ball.y};
    }
    const double rise = unit->nKind == 1 ? 40 : 20;
    host::WeakNodePtr weakLabel = label;
    host::WeakNodePtr weakGame = rec->gameLayer;
    label->runAction(host::CallFunc::create([weakLabel, weakGame, at, rise] {
        auto held = weakLabel.lock();
        if (!held) {
            return;
        }
        host::ActionPtr move;
        // A label already on the game layer swells to 0.5 and shrinks back to its normal 0.3; one
        // hit for the first time goes on to the move below.
        if (held->getTag() == kRisenDamageTag) {
            move = host::Sequence::create(host::ScaleTo::create(0.3, 0.5), host::ScaleTo::create(0.3, 0.3));
        } else if (auto game = weakGame.lock()) {
            // The lock above keeps the label alive between the two parents. The new tag makes the
            // next hit take the pulse branch.
            held->removeFromParent(false);
            held->setPosition(at.x, at.y);
            game->addChild(held, 36, kRisenDamageTag);
            move = host::MoveBy::create(0.5, {0, rise});
        }
        held->setVisible(true);
        if (move) {
            held->runAction(move);
        }
    }));
}

// Sets the ready flag for one side's slots. Dead units are always set to false, whatever the value
// asked for.
void CombatProcedure::setAllReady(bool playerSide, bool value)
{
    CombatRecord* rec = record();
    const auto& counts = ctx_.globals.counts;
    const int first = playerSide ? CombatSlot::kFirstCard : CombatSlot::kFirstEnemy;
    const int count = playerSide ? counts.myCombatCards : counts.enemyCombatCards;
    for (int slot = first; slot < first + count; ++slot) {
        if (!ctx_.globals.alive(slot)) {
            cardReady[slot] = false;
            continue;
        }
        cardReady[slot] = value;
        const CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
        // The shape's collision type is its slot number, and it is set again here for each living
        // unit, whether value is true or false.
        if (unit != nullptr && unit->shape.valid() && rec->tempPhySpace) {
            (void)rec->tempPhySpace->setCollisionType(unit->shape, slot);
        }
    }
}

void CombatProcedure::closeDamegeFont()
{
    CombatRecord* rec = record();
    for (auto& [slot, entry] : damageLabelTable) {
        // The next label starts its total from 0: the faded one's is history no message carries,
        // so a phone that missed the hits would otherwise part from the others here.
        if (CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr) {
            unit->curDamage = 0;
        }
        if (entry.label) {
            entry.label->runAction(
                host::Sequence::create(host::Spawn::create(host::FadeOut::create(0.4), host::ScaleTo::create(0.4, 0.6)),
                                       host::RemoveSelf::create()));
        }
    }
    // The table is emptied at once while the old labels are still fading, so a hit in that time
    // gets a new label. Each faded label removes itself.
    damageLabelTable.clear();
}

// Frees the given shape, or the unit's own when none is given; the unit may be null. The space is
// asked first, so a shape it no longer holds is not freed twice. The unit's handle is cleared in
// any case.
void CombatProcedure::cleanUpShape(CombatUnit* unit, std::optional<host::physics::ShapeId> shape)
{
    CombatRecord* rec = record();
    const host::physics::ShapeId which = shape ? *shape : (unit != nullptr ? unit->shape : host::physics::ShapeId{});
    if (which.valid() && rec != nullptr && rec->tempPhySpace && rec->tempPhySpace->contains(which)) {
        (void)rec->tempPhySpace->freeShape(which);
    }
    if (unit != nullptr) {
        unit->shape = {};
    }
}

// Can be called twice: the shape handle and rootNode are both cleared, so a second call finds
// nothing to do.
void CombatProcedure::cleanUp2(CombatUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    if (unit->shape.valid()) {
        cleanUpShape(unit);
    }
    if (unit->rootNode) {
        // The holder, the parent of rootNode, is removed and not rootNode alone, so the whole
        // picture goes. Holding it by an owning pointer keeps it alive during the removal.
        if (host::NodePtr holder = unit->rootNode->parentPtr()) {
            holder->removeFromParent(true);
        }
        unit->rootNode.reset();
    }
}

} // namespace combat
