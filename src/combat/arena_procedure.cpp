// The arena battle's class: its sides' slots, the host seconds, the start positions, the
// readiness of a side, the state hash, and the wait for a layout's timeline to end.

#include "combat/arena_procedure.h"

#include <cmath>
#include <cstring>

#include "combat/arena_parts.h"
#include "combat/node_cache.h"
#include "host/engine/layout_animation.h"

namespace combat {

using namespace arena_parts;

namespace arena_parts {

// The callback must be set before the run starts. A timeline that is missing or has no length
// takes the scheduler path at the bottom, so `done` still runs.
void thenTimeline(ArenaProcedure& p, host::Node* node, const std::string& name, std::function<void()> done)
{
    auto* manager = animationManagerOf(node);
    if (manager != nullptr && manager->hasSequence(name) && manager->getSequenceDuration(name) > 0) {
        // All copies of the callback share this one holder, so a timeline that completes twice
        // still runs the step once.
        auto once = std::make_shared<std::function<void()>>(std::move(done));
        manager->setCompletedCallback([once](const std::string&) {
            if (*once) {
                // The step is moved into a local and the holder emptied before the call, so a
                // completion raised from within the step finds nothing left to run.
                auto step = std::move(*once);
                *once = nullptr;
                step();
            }
        });
        manager->runAnimationsForSequenceNamed(name);
        return;
    }
    p.battleScheduler().scheduleOnce([done = std::move(done)](double) { done(); }, 0);
}

} // namespace arena_parts

void ArenaProcedure::create()
{
    CombatProcedure::create();
}

std::set<int> ArenaProcedure::existing(bool side) const
{
    // Stays empty without a battle record; otherwise holds the occupied slots in ascending order,
    // with gaps for empty seats.
    std::set<int> out;
    const CombatRecord* rec = ctx_.globals.gCombat.get();
    if (rec == nullptr) {
        return out;
    }
    const int first = side ? kFirstMine : kFirstEnemy;
    for (int slot = first; slot < first + kSideCards; ++slot) {
        if (rec->army.count(slot) != 0) {
            out.insert(slot);
        }
    }
    return out;
}

long long ArenaProcedure::hostSeconds() const
{
    return ctx_.hooks.hostSeconds ? static_cast<long long>(std::floor(ctx_.hooks.hostSeconds())) : 0;
}

std::vector<Point> ArenaProcedure::getinitialPos(bool side)
{
    // The two sides mirror each other about y = 260: 200 pairs with 320, and 140 with 380.
    if (side) {
        return {{60, 200}, {255, 200}, {120, 140}, {195, 140}};
    }
    return {{60, 320}, {255, 320}, {120, 380}, {195, 380}};
}

void ArenaProcedure::setAllReady(bool playerSide, bool value)
{
    const int first = playerSide ? kFirstMine : kFirstEnemy;
    for (int slot = first; slot < first + kSideCards; ++slot) {
        // Empty seats get an entry too, so a slot marked ready need not hold a card.
        cardReady[slot] = value;
    }
}

std::uint64_t ArenaProcedure::stateHash()
{
    std::uint64_t h = CombatProcedure::stateHash();
    // Takes the exact bit pattern, and each step depends on the one before, so the order of the
    // calls below is part of the hash.
    auto mix = [&h](double v) {
        std::uint64_t bits = 0;
        static_assert(sizeof bits == sizeof v);
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ULL;
    };
    for (int slot = kFirstMine; slot < kFirstEnemy + kSideCards; ++slot) {
        const auto [hp, maxHp] = getDecryptHP(slot);
        mix(hp);
        mix(maxHp);
        // The count comes first because operator[] would insert an entry and change the state
        // being hashed; -1 keeps a missing entry apart from a stored 0.
        mix(damage.count(slot) != 0 ? damage[slot] : -1);
        mix(attEnemyPoint.count(slot) != 0 ? attEnemyPoint[slot] : -1);
    }
    mix(liveAbleEnemy);
    mix(endResult.value_or(0));
    return h;
}

} // namespace combat
