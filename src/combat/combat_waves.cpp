// The enemies of a wave: which monsters stand where, from the mission row or the first tutorial
// battle's script, with the guards some monsters bring.

#include <cmath>
#include <numbers>

#include "combat/battle_math.h"
#include "combat/combat_procedure.h"
#include "data/record.h"
#include "data/repository.h"

namespace combat {

namespace {

// Index 0 gives "A" and 5 gives "F"; anything outside that range falls back to "A". Index 2 thus
// leads to columns such as "screenCmonster1ID".
std::string waveLetter(int waveIndex)
{
    static constexpr const char* kLetters = "ABCDEF";
    return waveIndex >= 0 && waveIndex <= 5 ? std::string(1, kLetters[waveIndex]) : std::string("A");
}

// A boss in the middle of the field. Kind and type are set already, but createEnemy resets them
// from the monster row during the set-up.
CombatUnit tutorialBoss(long long monster)
{
    CombatUnit unit;
    unit.cardId = monster;
    unit.pos = {160, 340};
    unit.nKind = 1;
    unit.nType = 5;
    unit.weakPointNum = 1;
    return unit;
}

CombatUnit tutorialEscort(double x)
{
    CombatUnit unit;
    unit.cardId = 5001061;
    unit.pos = {x, 240};
    unit.nKind = 0;
    return unit;
}

// A slot of the wave that no unit holds, from the last down; nothing when all are taken.
std::optional<int> freeEnemySlot(const CombatRecord& rec, const SlotCounts& counts)
{
    for (int slot = combat_slot::kFirstEnemy + counts.enemyCombatCards - 1; slot >= combat_slot::kFirstEnemy; --slot) {
        if (rec.army.count(slot) == 0) {
            return slot;
        }
    }
    return std::nullopt;
}

} // namespace

// Decides only who stands where; HP, skills and nodes come later from createEnemy. The first
// tutorial uses fixed units for its three waves, other battles read the mission row and then add
// the guards.
void CombatProcedure::createMonster()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    const int wave = rec->maxCombatTimes - rec->lastCombatTimes;
    if (rec->isFirstYinDao) {
        for (int slot = 11; slot <= 15; ++slot) {
            rec->army.erase(slot);
        }
        if (wave == 0) {
            rec->army[12] = tutorialBoss(5000002);
        } else if (wave == 1) {
            rec->army[12] = tutorialBoss(5000006);
            rec->wall = {{33, 5000004}, {34, 5000005}, {35, 5000005}};
        } else if (wave == 2) {
            rec->army[11] = tutorialEscort(80);
            rec->army[12] = tutorialBoss(5000007);
            rec->army[13] = tutorialEscort(160);
            rec->army[14] = tutorialEscort(240);
        }
        return;
    }
    const data::Record* mission = missionRow();
    if (mission == nullptr) {
        ctx_.echo("createMonster: no mission row " + std::to_string(ctx_.mission.curGkID));
        return;
    }
    const std::string prefix = "screen" + waveLetter(wave) + "monster";
    for (int i = 1; i <= 9; ++i) {
        const std::string column = prefix + std::to_string(i);
        const double id = mission->numberOr(column + "ID", 0);
        // The nine column sets fill slots 11 to 19.
        const int slot = 10 + i;
        // An id of 0 or a missing column means nobody stands there, so the slot is emptied.
        if (id == 0) {
            rec->army.erase(slot);
            continue;
        }
        CombatUnit& unit = rec->army[slot];
        unit.cardId = static_cast<long long>(id);
        unit.pos = {mission->numberOr(column + "posx", 0), mission->numberOr(column + "posy", 0)};
        const data::Record* monster = ctx_.data.find("Monster", id);
        const double guard = monster != nullptr ? monster->numberOr("defendmonster", 0) : 0;
        if (guard != 0) {
            unit.defMonData =
                std::pair{static_cast<long long>(guard), static_cast<int>(monster->numberOr("defendmonsternum", 0))};
            // The guards' slots are appended below, so the list has to start empty.
            unit.defMon.clear();
        }
    }
    const SlotCounts& counts = ctx_.globals.counts;
    // Guards are placed after all the row's monsters, so none can take a slot that a later column
    // would fill. The guards themselves are passed over by this loop, as they carry no
    // `defMonData`.
    for (int parent = combat_slot::kFirstEnemy; parent < combat_slot::kFirstEnemy + counts.enemyCombatCards; ++parent) {
        CombatUnit* guarded = rec->unit(parent);
        if (guarded == nullptr || !guarded->defMonData) {
            continue;
        }
        const auto [guardId, guardCount] = *guarded->defMonData;
        const Point centre = guarded->pos;
        for (int n = 0; n < guardCount; ++n) {
            // Every guard gets a slot of its own, so that each one stands and dies with its parent.
            const auto slot = freeEnemySlot(*rec, counts);
            if (!slot) {
                ctx_.echo("createMonster: no free enemy slot for a guard of slot " + std::to_string(parent));
                // With no slot left, this parent goes without its remaining guards.
                break;
            }
            // One of eight directions, 45 degrees apart, at a distance of 50. A draw of 2 is 90
            // degrees and puts the guard at the centre's x and y + 50; a failed draw counts as 8,
            // a full turn, which is x + 50.
            const int r = static_cast<int>(ctx_.random.whole(1, 8).value_or(8));
            const double radians = 45.0 * r * std::numbers::pi / 180.0;
            CombatUnit guard;
            guard.cardId = guardId;
            guard.pos = {centre.x + 50 * math::cos(radians), centre.y + 50 * math::sin(radians)};
            rec->army[*slot] = std::move(guard);
            // The parent remembers which slots its guards hold.
            guarded->defMon.push_back(*slot);
        }
    }
}

void CombatProcedure::createDefendMonster(long long monsterId, int count, std::optional<double>)
{
    CombatRecord* rec = record();
    const data::Record* monster = ctx_.data.find("Monster", static_cast<double>(monsterId));
    // For an id without a monster row nothing is added and the count stays as it was.
    if (rec == nullptr || monster == nullptr) {
        return;
    }
    for (int j = 1; j <= count; ++j) {
        CombatUnit unit;
        unit.cardId = monsterId;
        unit.MaxHP = monster->numberOr("baseHp", 0);
        unit.HP = unit.MaxHP;
        unit.scale = monster->numberOr("ModelStyle", 100) / 100;
        // Slots run on from the guards made before: with a count of 0, two guards take 21 and 22,
        // and the next call starts at 23. setupStep sets the count back to 0 for each wave.
        rec->army[ctx_.globals.enemyDefendCards + 20 + j] = std::move(unit);
    }
    ctx_.globals.enemyDefendCards += count;
}

} // namespace combat
