// Timed changes of units (buffs, invincibility, freezes), traps and mist ageing, fire walls and
// the gravity fields that brake the shot ball.

#include <cmath>

#include "combat/battle_math.h"
#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "data/card_lists.h"
#include "data/record.h"
#include "data/repository.h"

namespace combat {

namespace {

// addBuff hangs the shield on the unit's holder under this tag, and reduceBuff finds it there
// again when the invincibility ends.
constexpr int kShieldTag = 47;
constexpr int kIceTag = 206;

// Ages a buff list by one turn; a leaving entry clears its effect's layer count.
void ageBuffs(CombatUnit& unit)
{
    // An entry with 2 turns left stays at 1 after this call and leaves on the next. Survivors are
    // copied to a new list, so nothing is erased while the loop runs.
    std::vector<ActiveBuff> kept;
    for (ActiveBuff& buff : unit.buffTable) {
        buff.turnsLeft -= 1;
        if (buff.turnsLeft <= 0) {
            if (buff.effect != nullptr) {
                unit.buffLayerTable[static_cast<long long>(buff.effect->numberOr("ID", 0))] = 0;
            }
        } else {
            kept.push_back(buff);
        }
    }
    unit.buffTable = std::move(kept);
}

// Accepts a null parent and a tag that is not there, so callers need no checks of their own.
void removeChild(const host::NodePtr& parent, int tag)
{
    if (parent) {
        if (host::NodePtr child = parent->getChildByTag(tag)) {
            child->removeFromParent(true);
        }
    }
}

// The parent of the unit's layout, where the shield and the item icons hang; null when the unit
// has no node or the node is detached.
host::NodePtr holderOf(const CombatUnit& unit)
{
    return unit.rootNode ? unit.rootNode->parentPtr() : nullptr;
}

} // namespace

// An effect not seen before gets a count of 0 from the lookup itself. With MaxNum 2 the counts 0
// and 1 pass and 2 is refused; a row without MaxNum counts as 0 and is refused from the start.
bool CombatProcedure::checkBuffLayer(int slot, const data::Record& effect)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr) {
        return false;
    }
    int& layers = unit->buffLayerTable[static_cast<long long>(effect.numberOr("ID", 0))];
    return layers < effect.numberOr("MaxNum", 0);
}

// The kind picks the receivers: 1 the given target, 2 the caster's side, 3 the caster, 4 the other
// side; other values do nothing. A given effect is routed by itself and the skill is then not
// looked at. Without one, the skill's trigger columns whose target equals the kind are used.
void CombatProcedure::addBuff(int kind, int caster, std::optional<int> target, const data::Record* effect,
                              const data::Record* skill)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    const auto apply = [this, rec](int slot, const data::Record& row) {
        CombatUnit* unit = rec->unit(slot);
        if (unit == nullptr || !checkBuffLayer(slot, row)) {
            return;
        }
        const int turns = static_cast<int>(row.numberOr("CdNum", 0));
        // This special effect is invincibility. It is kept in its own pair outside buffTable, so
        // it adds no layer, and a repeat restarts the turns without hanging up a second shield.
        if (row.textOr("SpecialEffectId", "") == "1") {
            host::NodePtr holder = holderOf(*unit);
            if (!unit->invincible.first && holder) {
                if (host::NodePtr shield = getCCBINode(ctx_, std::string("Effect_47"))) {
                    holder->addChild(shield, 10, kShieldTag);
                }
            }
            unit->invincible = {true, turns};
            return;
        }
        // The entry keeps the row's address, not a copy, so the row has to outlive the buff.
        unit->buffTable.push_back({&row, turns});
        unit->buffLayerTable[static_cast<long long>(row.numberOr("ID", 0))] += 1;
    };
    const SlotCounts& counts = ctx_.globals.counts;
    // With 3 player cards the limit is 1 + 3 = 4, so a caster in slot 4 is still on the player's
    // side.
    const bool playerSide = caster <= 1 + counts.myCombatCards;
    const auto side = [&counts](bool player) {
        // The slots come from the counts alone and may include one whose unit is gone; apply skips
        // those.
        std::vector<int> slots;
        const int first = player ? CombatSlot::kFirstCard : CombatSlot::kFirstEnemy;
        const int count = player ? counts.myCombatCards : counts.enemyCombatCards;
        for (int slot = first; slot < first + count; ++slot) {
            slots.push_back(slot);
        }
        return slots;
    };
    const auto route = [&](const data::Record& row) {
        switch (kind) {
        case 1:
            if (target) {
                apply(*target, row);
            }
            break;
        case 2:
            for (int slot : side(playerSide)) {
                apply(slot, row);
            }
            break;
        case 3:
            apply(caster, row);
            break;
        case 4:
            for (int slot : side(!playerSide)) {
                apply(slot, row);
            }
            break;
        default:
            break;
        }
    };
    if (effect != nullptr) {
        route(*effect);
        return;
    }
    if (skill == nullptr) {
        return;
    }
    for (const char* letter : {"A", "B", "C"}) {
        const std::string column = std::string("Trigger") + letter;
        const double code = skill->numberOr(column, 0);
        // A code of 0 means the column is unused. The three columns are tested separately, so one
        // call can apply several effects that share a target kind.
        if (code == 0 || skill->numberOr(column + "Target", 0) != kind) {
            continue;
        }
        if (const data::Record* row = ctx_.data.find("SkillEffect", code)) {
            route(*row);
        }
    }
}

// Takes one turn off the timed state of the units, the traps and the mist. At a wave start the
// player's buffs, item icons and freezes, the traps and the mist end whatever turns they have
// left, while invincibility still runs by its own count and the enemy loop is skipped.
void CombatProcedure::reduceBuff(bool waveStart)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    const SlotCounts& counts = ctx_.globals.counts;
    // An empty nothingNess means the unit is not frozen, so the end of a freeze resets it and does
    // not leave a 0 behind.
    const auto endFreeze = [rec](CombatUnit& unit, bool clearAll) {
        if (!unit.nothingNess) {
            return;
        }
        *unit.nothingNess -= 1;
        if (*unit.nothingNess <= 0 || clearAll) {
            unit.nothingNess.reset();
            // The ice picture sits on the unit's layout.
            removeChild(unit.rootNode, kIceTag);
            removeChild(rec->rootLayer, kIceTag);
        }
    };
    for (int slot = CombatSlot::kFirstCard; slot < CombatSlot::kFirstCard + counts.myCombatCards; ++slot) {
        CombatUnit* unit = rec->unit(slot);
        if (unit == nullptr) {
            continue;
        }
        host::NodePtr holder = holderOf(*unit);
        // Goes from the back, because erasing an entry moves the later ones down and a forward
        // index would then skip one.
        for (auto it = unit->buffItemTable.size(); it-- > 0;) {
            BuffItemIcon& icon = unit->buffItemTable[it];
            icon.turnsLeft -= 1;
            if (icon.turnsLeft <= 0 || waveStart) {
                removeChild(holder, icon.iconTag);
                unit->buffItemTable.erase(unit->buffItemTable.begin() + static_cast<std::ptrdiff_t>(it));
            }
        }
        if (!unit->buffTable.empty()) {
            if (waveStart) {
                // The layer counts have to go together with the buffs; left behind, they could
                // make checkBuffLayer refuse the same effect in the new wave.
                unit->buffTable.clear();
                unit->buffLayerTable.clear();
            } else {
                ageBuffs(*unit);
            }
        }
        if (unit->invincible.first) {
            unit->invincible.second -= 1;
            if (unit->invincible.second <= 0) {
                unit->invincible = {false, 0};
                removeChild(holder, kShieldTag);
            }
        }
        endFreeze(*unit, waveStart);
    }
    if (!waveStart) {
        for (int slot = CombatSlot::kFirstEnemy; slot < CombatSlot::kFirstEnemy + counts.enemyCombatCards; ++slot) {
            CombatUnit* unit = rec->unit(slot);
            if (unit == nullptr) {
                continue;
            }
            if (!unit->buffTable.empty()) {
                // An enemy with no HP left loses its buffs and layers at once and is not aged any
                // further.
                if (enemyHpForBuffs(slot) > 0) {
                    ageBuffs(*unit);
                } else {
                    unit->buffTable.clear();
                    unit->buffLayerTable.clear();
                }
            }
            endFreeze(*unit, false);
        }
    }
    // A trap's turns run only while it is armed, and a released one stays in the map but is passed
    // over.
    for (auto& [index, trap] : rec->trap) {
        if (trap.release || !trap.armed) {
            continue;
        }
        trap.CdNum -= 1;
        if (trap.CdNum <= 0 || waveStart) {
            releaseTrap(trap);
        }
    }
    // The loop above skipped the traps that were not armed yet; a new wave clears those as well.
    if (waveStart) {
        for (auto& [index, trap] : rec->trap) {
            if (!trap.release) {
                releaseTrap(trap);
            }
        }
    }
    if (rec->mist) {
        rec->mist->CdNum -= 1;
        if (rec->mist->CdNum <= 0 || waveStart) {
            // The node is taken off its parent first, since the parent would go on showing it
            // after the record has forgotten the mist.
            if (rec->mist->rootNode) {
                rec->mist->rootNode->removeFromParent(true);
            }
            rec->mist.reset();
        }
    }
}

// A missing unit counts as 0 HP, which reduceBuff treats like a dead one.
double CombatProcedure::enemyHpForBuffs(int slot)
{
    CombatRecord* rec = record();
    const CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    return unit != nullptr ? unit->HP : 0;
}

// The entry itself stays in the record, and the release mark keeps reduceBuff from handling it
// again. The shape loses its collision type before it is cleaned up, and the handle is emptied at
// the end so that nothing refers to the old shape.
void CombatProcedure::releaseTrap(Trap& trap)
{
    trap.release = true;
    CombatRecord* rec = record();
    if (rec != nullptr && rec->tempPhySpace && trap.shape.valid() && rec->tempPhySpace->contains(trap.shape)) {
        (void)rec->tempPhySpace->setCollisionType(trap.shape, 0);
    }
    if (trap.node) {
        trap.node->removeFromParent(true);
        trap.node.reset();
    }
    cleanUpShape(nullptr, trap.shape);
    trap.shape = {};
}

// A finished wall is a run of children of the game layer, tagged firstTag to lastTag, so tags 300
// to 304 would be five nodes to remove. Emptying the optional frees the side. A reset ends
// finished walls early but still passes over one being built.
void CombatProcedure::checkFireWallCD(bool reset)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    for (auto& [side, wall] : rec->fireWall) {
        if (!wall || wall->lastTag == 0) {
            continue; // free, or still being built
        }
        wall->turnsLeft -= 1;
        if (wall->turnsLeft <= 0 || reset) {
            for (int tag = wall->firstTag; tag <= wall->lastTag; ++tag) {
                removeChild(rec->gameLayer, tag);
            }
            wall.reset();
        }
    }
}

// Works on the ball in play alone: nowAvailableTarget has to be a player slot, otherwise there is
// no ball and the call ends. A ball that was found also proves the record exists, which the next
// test relies on.
void CombatProcedure::checkGravityHandler(double)
{
    CombatRecord* rec = record();
    CombatUnit* ball = rec != nullptr && nowAvailableTarget >= CombatSlot::kFirstCard &&
                               nowAvailableTarget <= 1 + ctx_.globals.counts.myCombatCards
                           ? rec->unit(nowAvailableTarget)
                           : nullptr;
    if (ball == nullptr || !rec->tempPhySpace) {
        return;
    }
    auto velocity = rec->tempPhySpace->velocity(ball->body);
    auto position = rec->tempPhySpace->position(ball->body);
    if (!velocity.ok() || !position.ok() || (velocity->x == 0 && velocity->y == 0)) {
        return;
    }
    for (int slot : rec->gravityTabel) {
        const CombatUnit* monster = rec->unit(slot);
        const data::Record* row =
            monster != nullptr ? ctx_.data.find("Monster", static_cast<double>(monster->CardID)) : nullptr;
        if (row == nullptr) {
            continue;
        }
        // A field radius of 60 gives a reach of 85, and a ball at exactly 85 still counts as
        // inside.
        const double reach = row->numberOr("gravityfieldr", 0) + 25;
        const double dist = math::hypot(monster->pos.x - position->x, monster->pos.y - position->y);
        if (dist <= reach) {
            // The flag keeps the brake from acting again on each call while the ball stays inside:
            // a velocity of (200, -100) drops to (100, -50) once. Finding the ball out of a listed
            // monster's reach clears the flag, so a later entry brakes again.
            if (!ball->gravityHit) {
                (void)rec->tempPhySpace->setVelocity(ball->body, {velocity->x / 2, velocity->y / 2});
                hitAutoPause(4);
                ball->gravityHit = true;
            }
        } else {
            ball->gravityHit = false;
        }
    }
}

} // namespace combat

namespace combat {

// Rebuilds the gear effects from the soul lines of the player's cards. A skill whose SkillSubType
// is not 6 has its effects noted in gearsBuff with their kind in gearsKind, for later use. Effects
// of subtype 6 act right away, either on the slot's jueji points or as a buff from addBuff.
void CombatProcedure::addOpenGearsBuff()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    rec->gearsBuff.clear();
    const int last = CombatSlot::kFirstCard + ctx_.globals.counts.myCombatCards - 1;
    for (int slot = CombatSlot::kFirstCard; slot <= last; ++slot) {
        CombatUnit* unit = rec->unit(slot);
        const data::Record* card =
            unit != nullptr ? ctx_.data.find("Card", static_cast<double>(unit->CardID)) : nullptr;
        const double soulCode = card != nullptr ? card->numberOr("soulCode", 0) : 0;
        // A soul code other than 0 proves that the unit was found, so the second test may read it.
        // Past this line soulLvl holds a value above 0, which the comparison below depends on.
        if (soulCode == 0 || unit->soulLvl.value_or(0) <= 0) {
            continue;
        }
        std::vector<const data::Record*>& list = rec->gearsBuff[slot];
        for (const data::Record* soul : data::soulLineRows(ctx_.data, soulCode)) {
            // Rows up to the unit's level all contribute: at soul level 3 the rows of levels 1, 2
            // and 3 are taken and level 4 is skipped.
            if (soul->numberOr("level", 0) > *unit->soulLvl) {
                continue;
            }
            const data::Record* skill = ctx_.data.find("Skill", soul->numberOr("soulskill", 0));
            if (skill == nullptr) {
                continue;
            }
            for (const char* letter : {"A", "B", "C"}) {
                const std::string column = std::string("Trigger") + letter;
                const data::Record* effect = ctx_.data.find("SkillEffect", skill->numberOr(column, 0));
                if (effect == nullptr) {
                    continue;
                }
                const int kind = static_cast<int>(skill->numberOr(column + "Target", 0));
                if (skill->numberOr("SkillSubType", 0) != 6) {
                    rec->gearsKind[effect] = kind;
                    list.push_back(effect);
                } else if (const double to = effect->numberOr("AttactCdTo", 0); to != 100) {
                    // The difference is what gets passed on: 80 points held and an AttactCdTo of
                    // 60 give 20.
                    const int now = juejiSelfPoint[slot];
                    addJuejiPoint(*this, now - static_cast<int>(to), slot);
                } else {
                    addBuff(kind, slot, std::nullopt, effect);
                }
            }
        }
    }
}

} // namespace combat
