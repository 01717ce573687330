// The single entry of every cast (`doSkill`), the enemy's attack, the turn's bullet check and the
// quick stop after a wave's last kill; the skill rows a caster uses and the opponent search.

#include "combat/battle_math.h"
#include "combat/combat_skills.h"

#include <cmath>
#include <numbers>

#include "data/record.h"
#include "data/repository.h"

namespace combat {

namespace {

constexpr double kDegrees = 180 / std::numbers::pi;

// doSkill matches rows by subType. A card uses cardFight only when cardSkill is 0, as for
// sub-types 10 and 11; a sub-type without a row, such as 8 or 12, plays nothing from this table.
struct SkillSound {
    int subType;
    int cardSkill; // entry of the "skill" list; 0 for a "fight" entry
    int cardFight;
    int enemyFight;
};
// Sounds of the casts by sub-type: a card's and an enemy's.
constexpr SkillSound kSounds[] = {
    {1, 2, 0, 6}, {2, 6, 0, 5}, {3, 5, 0, 9}, {4, 3, 0, 8}, {5, 4, 0, 7}, {10, 0, 26, 26}, {11, 0, 25, 25},
};

} // namespace

// The states set at the end, such as 11 on defeat, and state 0 both count as not running, as does
// a missing record.
bool battleRunning(const CombatProcedure& procedure)
{
    const CombatRecord* rec = procedure.record();
    return rec != nullptr && rec->combatState > 0 && rec->combatState < 7;
}

// A vertical line is handled first to avoid dividing by zero, and two equal points give 0.
double directionDeg(Point from, Point to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    if (dx == 0) {
        return dy > 0 ? 90 : (dy < 0 ? -90 : 0);
    }
    const double a = math::atan(dy / dx) * kDegrees;
    // The arctangent covers only the right half, so leftward directions are turned by 180. The
    // result lies between -90 and 270: from (0, 0) to (-1, -1) it is 225, not -135.
    return dx < 0 ? a + 180 : a;
}

std::pair<int, int> lineAngleRange(Point at)
{
    const double dx = at.x - 160;
    const double dy = at.y - 240;
    // At the centre's height the slope is infinite (or undefined at the centre itself): the
    // limit of the angle, and straight toward -y at the centre, on every phone alike.
    double a = 0;
    if (dy == 0) {
        a = dx > 0 ? 90 : (dx < 0 ? -90 : 0);
    } else {
        a = math::atan(dx / dy) * kDegrees;
    }
    // The pair counts 16-degree steps and is cut toward zero. At (260, 340) the angle is 45, so
    // -35 / 16 gives -2 and 125 / 16 gives 7; at the centre the pair is -5 and 5.
    return {static_cast<int>(std::trunc((a - 80) / 16)), static_cast<int>(std::trunc((a + 80) / 16))};
}

const data::Record* getSkillData(CombatProcedure& procedure, int slot)
{
    CombatRecord* rec = procedure.record();
    const CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr) {
        procedure.context().echo("code failed! tag: " + std::to_string(slot));
        return nullptr;
    }
    long long code = unit->PassiveSkillId;
    // The numbers follow the order of the skill list in doAttack: active, common, passive, lead.
    // Lead is 4 there and lands in the default branch, as would any other number, so change both
    // places together.
    if (slot >= combat_slot::kFirstEnemy) {
        switch (unit->nowSkillNum) {
        case 1:
            code = unit->activeSkillCode;
            break;
        case 2:
            code = unit->commonSkillCode;
            break;
        case 3:
            code = unit->PassiveSkillId;
            break;
        default:
            code = unit->leadSkillCode;
            break;
        }
    }
    const data::Record* row = procedure.context().data.find("Skill", static_cast<double>(code));
    if (row == nullptr) {
        procedure.context().echo("code failed! tag: " + std::to_string(slot));
    }
    return row;
}

std::optional<bool> checkOK(CombatProcedure& procedure, std::optional<int> slot)
{
    if (!slot) {
        procedure.context().echo("Error!No Num!");
        return std::nullopt;
    }
    return *slot >= combat_slot::kFirstCard && *slot <= 1 + procedure.context().globals.counts.myCombatCards;
}

// `mine` names the caster's side, so true searches the enemies. A caster without a node or a
// parent node gives the same answer as an empty search.
std::pair<std::optional<int>, double> getNearestBody(CombatProcedure& procedure, bool mine, int slot)
{
    CombatRecord* rec = procedure.record();
    CombatUnit* caster = rec != nullptr ? rec->unit(slot) : nullptr;
    if (caster == nullptr || !caster->rootNode || caster->rootNode->getParent() == nullptr) {
        return {std::nullopt, 400};
    }
    const CombatGlobals& globals = procedure.context().globals;
    const Point at = toPoint(caster->rootNode->getParent()->getPosition());
    const double x = std::ceil(at.x);
    const double y = std::ceil(at.y);
    const int first = mine ? combat_slot::kFirstEnemy : combat_slot::kFirstCard;
    const int count = mine ? globals.counts.enemyCombatCards : globals.counts.myCombatCards;
    std::optional<int> found;
    // Squared distances are compared, and 160000 is 400 squared. The strict comparison leaves out
    // an opponent at exactly 400 and keeps the lower slot on a tie. An offset of 30 and 40 gives
    // 2500, returned as 50.
    double best = 160000;
    for (int s = first; s < first + count; ++s) {
        const CombatUnit* unit = rec->unit(s);
        if (unit == nullptr || !globals.alive(s)) {
            continue;
        }
        Point p = unit->pos;
        // Enemies are measured by their stored position, player cards by where their parent node
        // is now; a card without one is passed over.
        if (!mine) {
            if (!unit->rootNode || unit->rootNode->getParent() == nullptr) {
                continue;
            }
            p = toPoint(unit->rootNode->getParent()->getPosition());
        }
        const double d = std::ceil((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y));
        if (d < best) {
            best = d;
            found = s;
        }
    }
    return {found, std::ceil(std::sqrt(best))};
}

// A missing or dead caster, or an unknown skill code, ends the cast with a debug line before any
// sound or effect.
void CombatProcedure::doSkill(int slot, long long skillCode, int skillNum, bool silent)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr || unit->isDead) {
        ctx_.echo("dead friends");
        return;
    }
    // Zero means keep the current number. The number has to be stored before the dispatch, because
    // getSkillData reads it to choose an enemy's row.
    if (skillNum != 0) {
        unit->nowSkillNum = skillNum;
    }
    const data::Record* skill = ctx_.data.find("Skill", static_cast<double>(skillCode));
    if (skill == nullptr) {
        ctx_.echo("Error!No skill" + std::to_string(skillCode));
        return;
    }
    const int subType = static_cast<int>(skill->numberOr("SkillSubType", 0));
    const bool enemy = slot >= combat_slot::kFirstEnemy;
    if (!silent) {
        for (const SkillSound& sound : kSounds) {
            if (sound.subType != subType) {
                continue;
            }
            if (enemy) {
                ctx_.playTableSound("fight", sound.enemyFight);
            } else if (sound.cardSkill != 0) {
                ctx_.playTableSound("skill", sound.cardSkill);
            } else {
                ctx_.playTableSound("fight", sound.cardFight);
            }
        }
    }
    const int n = unit->nowSkillNum;
    // Sub-types 1 to 5 are passed the skill number, the later ones the row itself. An unlisted
    // sub-type does nothing.
    switch (subType) {
    case 1:
        doLineStrike(*this, slot, n);
        break;
    case 2:
        doGroundStrike(*this, slot, n);
        break;
    case 3:
        doBezierStrike(*this, slot, n);
        break;
    case 4:
        do16BulletStrike(*this, slot, n);
        break;
    case 5:
        doCrossStrike(*this, slot, n);
        break;
    case 8:
        doFireWall(*this, slot, *skill);
        break;
    case 10:
        doTrap(*this, slot, *skill);
        break;
    case 11:
        doThunder(*this, slot, *skill);
        break;
    case 12:
        doAcidMist(*this, slot, *skill);
        break;
    case 13:
        doNothingNess(*this, slot, *skill);
        break;
    default:
        break;
    }
}

void CombatProcedure::doAttack(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (slot <= 10 || unit == nullptr || !cardReady[slot]) {
        return;
    }
    // The codes are copied before the first cast. Their order gives the skill numbers 1 to 4 that
    // getSkillData expects.
    const std::pair<std::map<int, int>*, long long> skills[] = {
        {&juejiEnemyPoint, unit->activeSkillCode},
        {&juejiEnemycomPoint, unit->commonSkillCode},
        {&juejiEnemypasPoint, unit->PassiveSkillId},
        {&juejiEnemyleadPoint, unit->leadSkillCode},
    };
    int number = 1;
    for (const auto& [countdowns, code] : skills) {
        auto it = countdowns->find(slot);
        // A countdown of exactly 1 fires, and several can fire in the same attack. Using find
        // keeps a missing slot from being added to the map.
        if (it != countdowns->end() && it->second == 1) {
            doSkill(slot, code, number);
        }
        ++number;
    }
    // Clearing the flag stops a second attack until the slot is made ready again; the point update
    // follows 0.3 seconds later.
    cardReady[slot] = false;
    if (rec->rootLayer) {
        rec->rootLayer->scheduleOnce([this, slot](double) { addJuejiPoint(*this, 1, slot); }, 0.3);
    }
}

// True means a bullet is still in flight. Only the first fired bullet is looked at in each call.
bool CombatProcedure::checkBullet()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return false;
    }
    for (auto& [index, bullet] : rec->bullet) {
        if (!bullet.fired) {
            continue;
        }
        // A sprite with no running action will not move on, so its bullet is removed here. The
        // call still returns true, and the loop is left at once, so removal cannot disturb the
        // iteration.
        if (bullet.sprite && bullet.sprite->numberOfRunningActions() == 0) {
            collideBulletDel(*this, nullptr, combat_slot::bulletSlot(index), true);
        }
        return true;
    }
    return false;
}

void CombatProcedure::speedEndUP3()
{
    CombatRecord* rec = record();
    if (rec == nullptr || !isEnemyAllDead()) {
        return;
    }
    clearEnemyBullet();
    // With the default fourth entry of 3.5 this passes 10.5.
    if (rec->tempPhySpace) {
        (void)rec->tempPhySpace->setReduceNum(3 * ctx_.globals.tableTemp.entry(4));
    }
    ctx_.echo("preload ready.mp3");
}

} // namespace combat
