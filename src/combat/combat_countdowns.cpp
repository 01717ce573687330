// Skill countdowns of cards and monsters, and the ultimate button's ready face.

#include "combat/combat_procedure.h"
#include "combat/net_cbt_procedure.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "data/repository.h"

namespace combat {

namespace {

// The cold time is cut to a whole number, and a missing row gives 0. A countdown restarted from 0
// stays there, because each further lowering takes it below zero and sets it back to 0.
int coldtimeOf(const CombatContext& ctx, long long skill)
{
    const data::Record* row = ctx.data.find("Skill", static_cast<double>(skill));
    return row != nullptr ? static_cast<int>(row->numberOr("Coldtime", 0)) : 0;
}

// Lowers a monster countdown; at 0 or below it starts again at the skill's cold time.
void lowerMonsterCountdown(const CombatContext& ctx, std::map<int, int>& table, int slot, int n, long long skill)
{
    auto it = table.find(slot);
    if (skill == 0 || it == table.end()) {
        return;
    }
    // The overshoot is not carried over: with a cold time of 3, a countdown at 1 lowered by 2
    // reaches -1 and restarts at 3, not at 2.
    it->second -= n;
    if (it->second <= 0) {
        it->second = coldtimeOf(ctx, skill);
    }
}

// A slot without an entry keeps whatever text its label already shows.
void showCount(host::Node* labels, int tag, const std::map<int, int>& table, int slot)
{
    auto it = table.find(slot);
    if (it != table.end()) {
        setLabelText(childByTags(labels, {tag}), std::to_string(it->second));
    }
}

} // namespace

// Only reads the countdown tables, so it can be called at any time to refresh a monster's labels;
// addJuejiPoint calls it once all four tables have been lowered. A skill code of 0 leaves that
// skill's label untouched.
void showMonsterCountdowns(CombatProcedure& procedure, int slot)
{
    CombatRecord* rec = procedure.record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr) {
        return;
    }
    host::Node* labels = childByTags(unit->rootNode.get(), {2});
    if (unit->activeSkillCode != 0) {
        showCount(labels, 6, procedure.juejiEnemyPoint, slot);
    }
    if (unit->leadSkillCode != 0) {
        showCount(labels, 7, procedure.juejiEnemyleadPoint, slot);
    }
    if (unit->commonSkillCode != 0) {
        showCount(labels, 5, procedure.juejiEnemycomPoint, slot);
    }
    if (unit->PassiveSkillId != 0) {
        showCount(labels, 4, procedure.juejiEnemypasPoint, slot);
        // Labels 3 and 4 both get the passive countdown because only one of them is visible: 3
        // when exactly 1 is left, 4 otherwise, also when the slot has no entry.
        showCount(labels, 3, procedure.juejiEnemypasPoint, slot);
        auto it = procedure.juejiEnemypasPoint.find(slot);
        const bool due = it != procedure.juejiEnemypasPoint.end() && it->second == 1;
        if (host::Node* three = childByTags(labels, {3})) {
            three->setVisible(due);
        }
        if (host::Node* four = childByTags(labels, {4})) {
            four->setVisible(!due);
        }
    }
    if (host::Node* lead = childByTags(labels, {7})) {
        lead->setVisible(false);
    }
}

// A positive n brings the skill nearer, since it is subtracted. Cards have just the active
// countdown and end in addJuejiEffect; monsters have three more and end in showMonsterCountdowns.
void addJuejiPoint(CombatProcedure& procedure, int n, int slot)
{
    CombatContext& ctx = procedure.context();
    CombatRecord* rec = procedure.record();
    const bool enemy = isEnemy(ctx.globals.counts, slot) == true;
    const bool player = isFriend(ctx.globals.counts, slot) == true;
    if (!enemy && !player) {
        ctx.echo("Error!Invalide pos!");
        return;
    }
    // Tests whether the optional holds a state, not its value, so card countdowns stand still in
    // every state of the first battle while monster countdowns go on.
    if (player && rec != nullptr && rec->isFirstYinDao) {
        return;
    }
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr) {
        return;
    }
    auto& active = enemy ? procedure.juejiEnemyPoint : procedure.juejiSelfPoint;
    if (auto it = active.find(slot); it != active.end() && unit->activeSkillCode != 0) {
        it->second -= n;
        if (it->second <= 0) {
            // A card at 2 lowered by 3 is held at 0, which addJuejiEffect reads as ready; a
            // monster starts again at its cold time.
            it->second = enemy ? coldtimeOf(ctx, unit->activeSkillCode) : 0;
        }
    } else {
        ctx.echo("addJuejiPoint: slot " + std::to_string(slot) + " has no active countdown");
    }
    if (player) {
        addJuejiEffect(procedure, procedure.juejiSelfPoint, slot);
        return;
    }
    lowerMonsterCountdown(ctx, procedure.juejiEnemypasPoint, slot, n, unit->PassiveSkillId);
    lowerMonsterCountdown(ctx, procedure.juejiEnemycomPoint, slot, n, unit->commonSkillCode);
    lowerMonsterCountdown(ctx, procedure.juejiEnemyleadPoint, slot, n, unit->leadSkillCode);

    showMonsterCountdowns(procedure, slot);
}

// Keeps no memory of an earlier ready state: every call that finds 0 plays the sound and switches
// the faces again. A slot missing from the table counts as 0, thus as ready.
void addJuejiEffect(CombatProcedure& procedure, const std::map<int, int>& countdowns, int slot)
{
    // The button's tag follows from the slot, so slot 2 has button 11.
    host::Node* button = childByTags(procedure.interfacePanel(), {slot + 9});
    if (button == nullptr) {
        return;
    }
    auto it = countdowns.find(slot);
    const int count = it != countdowns.end() ? it->second : 0;
    setLabelText(childByTags(button, {1, 2}), count == 0 ? "" : std::to_string(count));
    if (count != 0) {
        return;
    }
    procedure.context().playEffect("skill_fury_full.mp3");
    if (host::Node* normal = childByTags(button, {3})) {
        normal->setVisible(false);
    }
    if (host::Node* ready = childByTags(button, {2})) {
        ready->setVisible(true);
        button->reorderChild(ready, 1);
    }
    host::Node* holder = childByTags(button, {6});
    // The tag 50 + slot marks the effect as already added, so repeated calls at 0 do not stack
    // copies; slot 3 looks for child 53.
    if (holder != nullptr && holder->getChildByTag(50 + slot) == nullptr) {
        if (auto effect = getCCBINode(procedure.context(), std::string("Effect_025"), true, false)) {
            effect->setVisible(false);
            if (host::Node* mark = childByTags(button, {0})) {
                effect->setPosition(mark->getPosition());
            }
            holder->addChild(effect, 0, 50 + slot);
        }
    }
}

} // namespace combat
