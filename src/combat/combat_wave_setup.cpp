// The staged set-up of a wave: one unit of work per frame (an enemy made, a gravity field, one
// skill pooled), then the drops shared out, the per-wave effects cleared or applied anew, and the
// wave intro. Also the start of the next wave and the two small operations on enemies.

#include <cmath>

#include "combat/combat_init.h"
#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "data/repository.h"
#include "data/win01b_data.h"
#include "host/engine/actions.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/particle_system.h"
#include "host/engine/progress_timer.h"

namespace combat {

namespace {

constexpr int kGravityEffectTag = 120;

// One kind of skill an enemy pools: its code, its mark, its countdown table and its label.
struct SkillKind {
    // Pointers to members let the single loop in setupEnemyWork serve all four kinds:
    // `unit.*kind.code` reads that kind's skill code, and the mark and the countdown table are
    // reached the same way.
    long long CombatUnit::*code;
    bool CombatUnit::WaveMarks::*mark;
    std::map<int, int> CombatProcedure::*countdown;
    // The number given to doSkill and kept in `nowSkillNum`. It is not the position in the table
    // below: the active skill is number 1 but is pooled last.
    int number;
    // The tag of the countdown's label, looked up under child 2 of the enemy's root node.
    int label;
};
// In the order the set-up pools them: common, passive, leader, active.
constexpr std::array<SkillKind, 4> kSkillKinds{{
    {&CombatUnit::commonSkillCode, &CombatUnit::WaveMarks::skill2ed, &CombatProcedure::juejiEnemycomPoint, 2, 5},
    {&CombatUnit::PassiveSkillId, &CombatUnit::WaveMarks::skill3ed, &CombatProcedure::juejiEnemypasPoint, 3, 4},
    {&CombatUnit::leadSkillCode, &CombatUnit::WaveMarks::skill4ed, &CombatProcedure::juejiEnemyleadPoint, 4, 7},
    {&CombatUnit::activeSkillCode, &CombatUnit::WaveMarks::skill1ed, &CombatProcedure::juejiEnemyPoint, 1, 6},
}};

} // namespace

// Empties the enemy slots and schedules setupStep; the enemies themselves are made in later ticks,
// after this has returned. Calling it during a set-up drops that run and begins again.
void CombatProcedure::sharedBegin()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    ctx_.echo("sharedBegin: wave " + std::to_string(rec->currentWave()));
    ctx_.globals.counts.enemyCombatCards = 12;
    rec->autoFightFlag = true;
    rec->isFight = false;
    for (int slot = CombatSlot::kFirstEnemy; slot < CombatSlot::kFirstEnemy + 12; ++slot) {
        // cleanUp2 needs the unit, so it comes before the erase that destroys it.
        cleanUp2(rec->unit(slot));
        rec->army.erase(slot);
    }
    host::Scheduler& scheduler = battleScheduler();
    // A run still scheduled is cancelled first, or two tasks would step through the same `setup_`.
    if (setupHandle >= 0) {
        scheduler.unschedule(static_cast<host::TimerId>(setupHandle));
    }
    // A fresh object also drops the last wave's weights and its last boss and normal slots, which
    // shareDrops would otherwise use again.
    setup_ = WaveSetup{};
    setup_.t0 = static_cast<double>(clock_.millis());
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    CombatProcedure* self = this;
    // One unit of work each 1/60 s of battle time: a frame's worth at the base speed, as ever.
    setupHandle = static_cast<long long>(scheduler.schedule(
        [weakRecord, self](double) {
            // The raw `self` is used only after the live record proves that it still owns this
            // very procedure. A task left over from a replaced procedure does nothing.
            if (auto held = weakRecord.lock(); held && held->Procedure.get() == self) {
                self->setupStep();
            }
        },
        2 * kTickSeconds));
}

// Does the work of one tick. A stage normally takes one tick and moves on; stage 2 returns before
// the increment for as long as setupEnemies finds work. Five enemies with two skills to pool and
// no gravity field take 5 + 10 ticks, and the sixteenth finds nothing and moves on. The order
// matters: stage 0 places the units that stage 2 builds, and stage 3 shares drops by the weights
// drawn in stage 2.
void CombatProcedure::setupStep()
{
    CombatRecord* rec = record();
    const int k = rec->maxCombatTimes - rec->lastCombatTimes;
    // It matters only that the optional is set; a stored 0 would count as the tutorial too.
    const bool firstTutorial = rec->isFirstYinDao.has_value();
    switch (setup_.stage) {
    case 0:
        createMonster();
        break;
    case 1:
        if (!firstTutorial && k > 0) {
            healBetweenWaves();
        }
        // createDefendMonster numbers its slots from this count, so it starts again from zero with
        // the wave.
        ctx_.globals.enemyDefendCards = 0;
        break;
    case 2:
        if (setupEnemies()) {
            return; // one unit of work per frame
        }
        break;
    case 3:
        clearEnemyMarks();
        if (firstTutorial) {
            setupTutorialWave(k);
        } else {
            shareDrops(k);
        }
        break;
    case 4:
        // The tutorial keeps its pick-ups through its first two waves and clears them for the
        // third.
        if (!firstTutorial || k == 2) {
            clearPickUps();
        }
        break;
    case 5:
        checkFireWallCD(true);
        // Comes before stages 6 and 7, so the leader's and the gears' buffs added there are not
        // touched by this call.
        reduceBuff(true);
        break;
    case 6:
        if (!firstTutorial) {
            applyLeaderSkill();
        }
        break;
    case 7:
        if (!firstTutorial) {
            addOpenGearsBuff();
        }
        openFieldForShots();
        break;
    default:
        // The task is taken off and its handle cleared before doAutoCombat(8), so a set-up begun
        // from within that call finds no stale handle.
        battleScheduler().unschedule(static_cast<host::TimerId>(setupHandle));
        setupHandle = -1;
        doAutoCombat(8);
        return;
    }
    setup_.stage += 1;
}

// Half the lost HP back after a wave, with the note that says so.
void CombatProcedure::healBetweenWaves()
{
    CombatRecord* rec = record();
    const auto [hp, maxHp] = getDecryptHP();
    // With 400 of 1000 HP left, 600 are lost and 300 come back, which makes 700.
    addHp((maxHp - hp) * 0.5);
    // The note is only for show: the HP has been added already, whether or not the node can be
    // made.
    if (auto note = getCCBINode(ctx_, std::string("Bufferdescription"), true, true); note && rec->gameLayer) {
        if (host::Node* picture = note->getChildByTag(1).get()) {
            setSpriteFile(ctx_.engine.textures, picture, std::string(data::IMAGE_SOURCE_PATH) + "Description_HP_1.png");
        }
        note->setPosition(220, 120);
        rec->gameLayer->addChild(note, 7);
    }
}

// The enemies' slots in order, each given its next piece of work; true when one was done (the
// stage goes on next frame), false once every enemy is ready.
bool CombatProcedure::setupEnemies()
{
    CombatRecord* rec = record();
    // Except in combat type 2, the generator is reseeded from the set-up's start time and a drawn
    // salt. This happens on every call, so on each tick of stage 2 and not once per wave.
    if (rec->combatType != 2) {
        const auto salt = ctx_.random.whole(1, 10000).value_or(0);
        ctx_.random.reseed(static_cast<unsigned>(setup_.t0) + static_cast<unsigned>(salt));
    }
    rec->youbaoThisTurn = false;
    const int first = CombatSlot::kFirstEnemy;
    const int last = first + ctx_.globals.counts.enemyCombatCards - 1;
    for (int slot = first; slot <= last; ++slot) {
        CombatUnit* unit = rec->unit(slot);
        // A slot without a unit or with a zero id is emptied and marked as not livable, and the
        // search goes on within the same tick.
        if (unit == nullptr || unit->CardID == 0) {
            rec->army.erase(slot);
            ctx_.globals.cardLivable[slot] = false;
            continue;
        }
        // The search starts from the first slot on each call, so an enemy is finished before the
        // next is begun. The return must follow at once: createEnemy may have erased the unit, and
        // the reference would then be dead.
        if (setupEnemyWork(slot, *unit)) {
            return true;
        }
    }
    return false;
}

// Resets the marks once stage 2 is over. They keep setupEnemyWork from repeating a piece of work,
// so clearing them during that stage would have the enemies made again.
void CombatProcedure::clearEnemyMarks()
{
    CombatRecord* rec = record();
    const int first = CombatSlot::kFirstEnemy;
    const int last = first + ctx_.globals.counts.enemyCombatCards - 1;
    for (int slot = first; slot <= last; ++slot) {
        if (CombatUnit* unit = rec->unit(slot)) {
            unit->marks = {};
        }
    }
}

// The first tutorial's waves are fixed: the boss's attribute, ultimate count and HP, no slot 15,
// and on wave 2 the other enemies' HP.
void CombatProcedure::setupTutorialWave(int k)
{
    // Runs after stage 2 because createEnemy fills HP and attribute from the monster row and would
    // overwrite the values set here.
    CombatRecord* rec = record();
    if (CombatUnit* boss = rec->unit(12)) {
        boss->AttackAttribute = 2;
        // The countdown and its label are separate, so both are set to 3.
        juejiEnemyPoint[12] = 3;
        setLabelText(childByTags(boss->rootNode.get(), {2, 6}), "3");
        // `k` counts from 0: the third wave's boss gets 2500 HP, the earlier ones 600.
        boss->HP = boss->MaxHP = k == 2 ? 2500 : 600;
    }
    cleanUp2(rec->unit(15));
    rec->army.erase(15);
    if (k == 2) {
        for (int slot : {11, 13, 14}) {
            if (CombatUnit* unit = rec->unit(slot)) {
                unit->HP = unit->MaxHP = 1000;
            }
        }
    }
}

// The leader's skill: each of its trigger effects on every card of the player's side.
void CombatProcedure::applyLeaderSkill()
{
    CombatRecord* rec = record();
    const CombatUnit* lead = rec->unit(2);
    if (lead == nullptr) {
        return;
    }
    const data::Record* skill = ctx_.data.find("Skill", static_cast<double>(lead->leadSkillCode));
    for (const char* trigger : {"TriggerA", "TriggerB", "TriggerC"}) {
        // A missing skill row or a zero trigger leaves `effect` null. The slot loop tests for that
        // in its condition, so such a trigger adds nothing and the next one is tried.
        const double effectId = skill != nullptr ? skill->numberOr(trigger, 0) : 0;
        const data::Record* effect = effectId != 0 ? ctx_.data.find("SkillEffect", effectId) : nullptr;
        for (int slot = CombatSlot::kFirstCard; effect != nullptr && slot <= 5; ++slot) {
            if (rec->unit(slot) != nullptr) {
                addBuff(1, 2, slot, effect);
            }
        }
    }
}

// The field takes the player's touches, and the physics its damping.
void CombatProcedure::openFieldForShots()
{
    CombatRecord* rec = record();
    // Without a touch handler the layer's touch state is left as it was; the damping below is set
    // regardless.
    if (auto* field = dynamic_cast<host::Layer*>(rec->gameLayer.get()); field != nullptr && pOnAttackTouch) {
        field->enableTouch(-1, false, pOnAttackTouch);
        field->setTouchEnabled(true);
    }
    if (rec->tempPhySpace) {
        (void)rec->tempPhySpace->setReduceNum(ctx_.globals.tableTemp.entry(4));
    }
}

// The first piece of set-up work the enemy still needs, done now; false when it needs none.
bool CombatProcedure::setupEnemyWork(int slot, CombatUnit& unit)
{
    CombatRecord* rec = record();
    // Creation has to come first: it supplies the root node, the skill codes and the shape that
    // the later pieces use.
    if (!unit.marks.created) {
        createEnemy(slot, unit);
        return true;
    }
    const data::Record* monster = ctx_.data.find("Monster", static_cast<double>(unit.CardID));
    const double field = monster != nullptr ? monster->numberOr("gravityfieldr", 0) : 0;
    // One update serves the whole field. Only an enemy that finds no update running starts it and
    // enters `gravityTabel`; a later one with a field goes straight on to its skills.
    if (field > 0 && !unit.marks.gravitied && gravityHandle < 0) {
        unit.marks.gravitied = true;
        std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
        CombatProcedure* self = this;
        gravityHandle = static_cast<long long>(battleScheduler().scheduleUpdate([weakRecord, self](double dt) {
            if (auto held = weakRecord.lock(); held && held->Procedure.get() == self) {
                self->checkGravityHandler(dt);
            }
        }));
        rec->gravityTabel.push_back(slot);
        if (auto effect = getCCBINode(ctx_, std::string("Effect_boss_telsa"), true, false); effect && unit.rootNode) {
            // The effect is scaled by the field's size: a field of 50 gives a scale of 2.
            if (host::NodePtr inner = effect->getChildByTag(1)) {
                inner->setScale(field / 25);
            }
            unit.rootNode->addChild(effect, 0, kGravityEffectTag);
        }
        unit.gravityHit = false;
        return true;
    }
    host::Node* labels = childByTags(unit.rootNode.get(), {2});
    for (const SkillKind& kind : kSkillKinds) {
        const long long code = unit.*kind.code;
        // An absent skill only has its label hidden. That does not count as a piece of work, so
        // the loop goes on to the next kind in the same tick.
        if (code == 0) {
            if (host::Node* label = childByTags(labels, {kind.label})) {
                label->setVisible(false);
            }
            continue;
        }
        const data::Record* skill = ctx_.data.find("Skill", static_cast<double>(code));
        // A code without a skill row is passed over, as is a kind already pooled on an earlier
        // tick.
        if (skill == nullptr || unit.marks.*kind.mark) {
            continue;
        }
        unit.marks.*kind.mark = true;
        unit.nowSkillNum = kind.number;
        doSkill(slot, code, kind.number, true);
        // The starting countdown goes to the kind's table under the slot and to the label. An
        // `InitialColdtime` of 3 stores 3 and shows "3"; a row without the column gives 0.
        const int countdown = static_cast<int>(skill->numberOr("InitialColdtime", 0));
        (this->*kind.countdown)[slot] = countdown;
        if (host::Node* label = childByTags(labels, {kind.label})) {
            setLabelText(label, std::to_string(countdown));
            // The active skill's label gets its text, but its visibility is left as it was.
            if (kind.number != 1) {
                label->setVisible(true);
            }
        }
        return true;
    }
    return false;
}

// Makes the enemy's unit from its monster row; a code without a row empties the slot.
void CombatProcedure::createEnemy(int slot, CombatUnit& unit)
{
    CombatRecord* rec = record();
    unit.marks.created = true;
    // The weight decides this enemy's share in shareDrops. It is added to the sum before the row
    // is looked up, so an enemy dropped below still counts there, and its share ends up in the
    // remainder.
    const double weight = static_cast<double>(ctx_.random.whole(0, 100).value_or(0));
    setup_.weights[slot] = weight;
    setup_.weightSum += weight;
    const data::Record* monster = ctx_.data.find("Monster", static_cast<double>(unit.CardID));
    // The erase destroys the unit that `unit` refers to, so whoever calls this must return without
    // touching it again. cleanUp2 runs first, while the unit still exists.
    auto drop = [&](const std::string& why) {
        ctx_.echo("sharedBegin: slot " + std::to_string(slot) + " " + why);
        cleanUp2(&unit);
        rec->army.erase(slot);
        ctx_.globals.cardLivable[slot] = false;
    };
    if (monster == nullptr) {
        drop("has no monster row " + std::to_string(unit.CardID));
        return;
    }
    const double type = monster->numberOr("type", 0);
    unit.nType.reset();
    unit.weakPointNum.reset();
    // Types below 3 are normal enemies. Types 3 and 4 become bosses with `nType` 3, and from 5 up
    // `nType` is 5. The weak point further down has its own limit: type 4 has one, type 3 has
    // none.
    if (type < 3) {
        unit.nKind = 0;
        setup_.lastNormal = slot;
    } else {
        unit.nKind = 1;
        unit.nType = type < 5 ? 3 : 5;
        // The last boss made wins, and shareDrops gives it the items left over from rounding.
        setup_.lastBoss = slot;
        if (type >= 5) {
            setLabelText(childByTags(interfacePanel(), {15, 11}),
                         std::to_string(type5BossRound) + ctx_.text("combat", 9));
        }
    }
    unit.activeSkillCode = static_cast<long long>(monster->numberOr("activeSkillCode", 0));
    unit.AttackAttribute = static_cast<int>(monster->numberOr("attackNature", 0));
    unit.PassiveSkillId = static_cast<long long>(monster->numberOr("passiveSkillCode", 0));
    unit.commonSkillCode = static_cast<long long>(monster->numberOr("commonSkillCode", 0));
    unit.leadSkillCode = static_cast<long long>(monster->numberOr("leadSkillCode", 0));
    unit.pronhp = static_cast<int>(monster->numberOr("pronhp", 1));
    unit.MaxHP = monster->numberOr("baseHp", 0);
    unit.HP = unit.MaxHP;
    unit.buffTable.clear();
    unit.buffLayerTable.clear();
    unit.invincible = {false, 0};
    if (unit.nKind == 1) {
        // `MaxHP` stays whole: a boss with 1000 HP and 300 carried over starts at 700 of 1000.
        unit.HP = unit.MaxHP - rec->bossOverHP; // what an escape carried over
        if (type > 3) {
            unit.weakPointNum = 1;
        }
        rec->bossHpPer = 99.9;
    }
    unit.isDead = false;
    unit.angry = false;
    // The column is a percentage: 120 gives 1.2, and a row without it gives 1.
    unit.scale = monster->numberOr("ModelStyle", 100) / 100;
    // addEnemy takes the layer and the space by reference, so both must exist before they are
    // dereferenced.
    if (!rec->gameLayer || !rec->tempPhySpace) {
        drop("has no field");
        return;
    }
    auto parts = CombatInit(*this).addEnemy(slot, *rec->gameLayer, *rec->tempPhySpace, unit.pos.x, unit.pos.y,
                                            unit.nKind, unit.weakPointNum);
    if (!parts) {
        drop(parts.error());
        return;
    }
    // The unit keeps the handles made for it: introEnd puts the shape into the space, playDebut
    // shows the weak point, and removeEnemy takes the node and the shape away.
    unit.rootNode = parts->node;
    unit.shape = parts->shape;
    unit.body = parts->body;
    unit.tempNodeWP = parts->weakPoint;
    unit.tempKindTable = parts->outline;
    unit.touchedThisHit = false;
    // The holder on the layer carries the slot number as its tag; playDebut and removeEnemy find
    // it in the same way.
    if (host::NodePtr holder = rec->gameLayer->getChildByTag(slot)) {
        unit.remPos = {holder->getPositionX(), holder->getPositionY()};
    }
    if (unit.nKind == 0) {
        for (int bar : {1, 29}) {
            if (auto* timer = dynamic_cast<host::ProgressTimer*>(childByTags(unit.rootNode.get(), {2, bar}))) {
                timer->setPercentage(99.9);
            }
        }
    }
    // Set only once everything has been made; the failing paths above leave the slot marked false.
    ctx_.globals.cardLivable[slot] = true;
}

// Shares the wave's items in proportion to the weights, rounding down, and gives the rest to one
// enemy. With 5 items and weights 50, 30 and 20 the shares are 2, 1 and 1, and the fifth item is
// the remainder. Without a preparation, or with an index outside its list, nothing is shared.
void CombatProcedure::shareDrops(int waveIndex)
{
    CombatRecord* rec = record();
    BattlePreparation* prep = ctx_.preparation;
    if (prep == nullptr || waveIndex < 0 || waveIndex >= static_cast<int>(prep->fighterItemShow.size())) {
        return;
    }
    if (waveIndex > 0) {
        prep->fighterItemShow[static_cast<std::size_t>(waveIndex - 1)].clear();
    }
    const auto n = static_cast<int>(prep->fighterItemShow[static_cast<std::size_t>(waveIndex)].size());
    int given = 0;
    for (const auto& [slot, weight] : setup_.weights) {
        CombatUnit* unit = rec->unit(slot);
        if (unit == nullptr) {
            continue;
        }
        // If every weight drawn was 0 the division is avoided, each share is 0 and all the items
        // fall to the remainder.
        unit->dropNum = setup_.weightSum > 0 ? static_cast<int>(std::floor(weight * n / setup_.weightSum)) : 0;
        given += unit->dropNum;
    }
    int to = setup_.lastBoss;
    // 0 stands for no boss. One of the twelve slots is then drawn, and if the draw fails or hits
    // an empty slot the last normal enemy made takes the rest.
    if (to == 0) {
        const auto drawn = ctx_.random.whole(CombatSlot::kFirstEnemy, CombatSlot::kFirstEnemy + 11);
        to = drawn && rec->unit(static_cast<int>(*drawn)) != nullptr ? static_cast<int>(*drawn) : setup_.lastNormal;
    }
    if (CombatUnit* unit = rec->unit(to)) {
        // Added on top of the enemy's own share, so that the shares sum to `n`.
        unit->dropNum += n - given;
    }
}

void CombatProcedure::clearPickUps()
{
    CombatRecord* rec = record();
    for (auto it = rec->buffItem.rbegin(); it != rec->buffItem.rend();) {
        // An entry without a pick-up is stepped over and stays in the table.
        if (!it->second) {
            ++it;
            continue;
        }
        // A copy, because the table's entry is erased at the end of this pass.
        BuffPickUp pickUp = *it->second;
        if (rec->tempPhySpace && pickUp.shape.valid()) {
            (void)rec->tempPhySpace->setCollisionType(pickUp.shape, 0);
        }
        if (pickUp.node) {
            for (const auto& child : pickUp.node->getChildren()) {
                if (auto* particles = dynamic_cast<host::ParticleSystem*>(child.get())) {
                    particles->resetSystem();
                }
            }
            // The picture stays for its fade while the shape is freed below in the same pass, so a
            // fading item no longer takes part in collisions.
            runTimelineThenRemove(pickUp.node, "fade");
        }
        if (rec->tempPhySpace && pickUp.shape.valid() && rec->tempPhySpace->contains(pickUp.shape)) {
            (void)rec->tempPhySpace->freeShape(pickUp.shape);
        }
        // A reverse iterator's base lies one past its element, so `std::next(it).base()` points at
        // the element itself. From entries 1, 2, 3 the first pass erases 3; erase returns the end,
        // and the reverse iterator built from it stands on 2.
        it = decltype(it)(rec->buffItem.erase(std::next(it).base()));
    }
}

// Without a mission row or the column the result is the bare music path, not an empty string.
std::string CombatProcedure::getReBginMusicName()
{
    const data::Record* mission = missionRow();
    return std::string(data::MUSIC_SOURCE_PATH) + (mission != nullptr ? mission->textOr("bossmusic", "") : "");
}

// Starts the wave after waveCleared has lowered the counter. The countdown tables are emptied
// before the set-up fills them again, so a slot that stays empty this time keeps no old number.
void CombatProcedure::combatReBegin()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    // A counter of 1 means that the last wave is about to begin, which is when the boss music is
    // due.
    if (rec->lastCombatTimes == 1 && !rec->isFirstYinDao && ctx_.hooks.playMusic) {
        ctx_.hooks.playMusic(getReBginMusicName());
    }
    if (rec->isFirstYinDao && ctx_.hooks.missionBegin && ctx_.hooks.compose &&
        (rec->lastCombatTimes == 2 || rec->lastCombatTimes == 1)) {
        // Two waves left make this the second wave and one left the third, hence "2" and "3".
        ctx_.hooks.missionBegin(ctx_.hooks.compose("freshGuider", 48, {rec->lastCombatTimes == 2 ? "2" : "3"}));
    }
    juejiEnemyPoint.clear();
    juejiEnemycomPoint.clear();
    juejiEnemypasPoint.clear();
    juejiEnemyleadPoint.clear();
    // This only schedules the work, so the two calls after it run before the first enemy is made.
    sharedBegin();
    nowAvailableTarget = 0;
    setAllReady(false, true);
}

// Takes the enemy's node and shape off the field but leaves the unit in the army; waveCleared
// erases that itself.
void CombatProcedure::removeEnemy(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr) {
        return;
    }
    if (rec->gameLayer) {
        rec->gameLayer->removeChildByTag(slot, true);
    }
    cleanUpShape(unit);
    unit->rootNode.reset();
}

// Passes an empty continuation. playDebut tests `done` before calling it, since calling an empty
// std::function throws.
void CombatProcedure::showEnemyDebut(int slot)
{
    playDebut(slot, {});
}

// Shows the enemy and plays its "Debut", then runs `done`. If the unit, its holder or the timeline
// is missing, `done` runs at once, which introEnd's count of pending debuts depends on.
void CombatProcedure::playDebut(int slot, std::function<void()> done)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    host::NodePtr holder = unit != nullptr && rec->gameLayer ? rec->gameLayer->getChildByTag(slot) : nullptr;
    if (unit == nullptr || !holder) {
        if (done) {
            done();
        }
        return;
    }
    holder->setVisible(true);
    if (unit->tempNodeWP) {
        unit->tempNodeWP->setVisible(true);
    }
    // One appearance effect at a time: tag 106 may still belong to the one waveIntro added or to
    // another boss's.
    if (unit->nKind == 1 && unit->nType == 5 && !rec->gameLayer->getChildByTag(106)) {
        if (auto appear = getCCBINode(ctx_, std::string("BossApear1"), true, true)) {
            appear->setPosition(holder->getPosition());
            rec->gameLayer->addChild(appear, 11, 106);
        }
    }
    host::LayoutAnimationManager* timelines = animationManagerOf(unit->rootNode.get());
    if (timelines == nullptr || !timelines->hasSequence("Debut")) {
        if (done) {
            done();
        }
        return;
    }
    timelines->setCompletedCallback([done = std::move(done)](const std::string& name) {
        // The callback stays on the manager after the debut, so the name check keeps the end of a
        // later sequence from running `done`.
        if (name == "Debut" && done) {
            done();
        }
    });
    timelines->runAnimationsForSequenceNamed("Debut");
}

} // namespace combat
