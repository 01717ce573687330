// The team battle's aiming: only this member's ball takes touches, each drag is mirrored to the
// others as aim messages (at most one each 512 ms of the host's clock), another member's aim draws
// its arrow on the ball in play, and the card buttons arm an ultimate only on this member's turn.

#include <algorithm>
#include <cmath>

#include "combat/battle_math.h"
#include "combat/combat_record.h"
#include "combat/combat_skills.h"
#include "combat/net_cbt_procedure.h"
#include "data/record.h"
#include "data/repository.h"

namespace combat {

namespace {

constexpr long long kAimPaceMs = 512;
constexpr double kAimScale = 10;
// An aim offset lies within ten times the field.
constexpr double kAimReachX = 10 * kFieldWidth;
constexpr double kAimReachY = 10 * kFieldHeight;

} // namespace

bool NetCbtProcedure::touchAllowed()
{
    // An own ball that is shot automatically (this member is offline for the others) takes no
    // drag: every phone shoots it alike.
    return forcedTouch_ || (isMyTurn() && !shotAutomatically(nowAvailableTarget));
}

void NetCbtProcedure::aimed(Point offset)
{
    aimSender(offset.x, offset.y, false);
}

void NetCbtProcedure::aimSender(double x, double y, bool final)
{
    if (!isMyTurn()) {
        return;
    }
    const long long now = hostMillis ? hostMillis() : 0;
    if (!final && infoTime != 0 && now - infoTime < kAimPaceMs) {
        return;
    }
    infoTime = now;
    const auto seat = seats.find(nowAvailableTarget);
    if (sendAim && seat != seats.end()) {
        sendAim(seat->second.posNCB, static_cast<int>(x * kAimScale), static_cast<int>(y * kAimScale), final);
    }
}

void NetCbtProcedure::aimNotice(int x, int y, bool send, bool replay)
{
    if (!replay) {
        addQueue(QueueEntry{1, std::nullopt, [this, x, y, send] { aimNotice(x, y, send, true); }});
        return;
    }
    const Point offset{x / kAimScale, y / kAimScale};
    if (std::abs(offset.x) > kAimReachX || std::abs(offset.y) > kAimReachY) {
        ctx_.echo("team battle: aim (" + std::to_string(x) + ", " + std::to_string(y) + ") outside the field, ignored");
        return;
    }
    if (!remoteAim) {
        remoteAim = true;
        forcedTouch_ = true;
        touchBegan({0, 0});
        forcedTouch_ = false;
    }
    if (send) {
        remoteAim = false;
        return;
    }
    touchMoved(offset);
}

void NetCbtProcedure::juejiPressed(int slot)
{
    if (!isMyTurn() || shotAutomatically(nowAvailableTarget)) {
        return;
    }
    CombatProcedure::juejiPressed(slot);
}

double NetCbtProcedure::longestImpulse(int slot, bool ultimate)
{
    CombatRecord* rec = record();
    const CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    double strength = getDecryptSpeed(slot);
    const auto index = static_cast<std::size_t>(slot - 2);
    if (unit != nullptr && index < rec->selfarmy.size()) {
        auto [per, flat] = speedBonus(*unit);
        const data::Record* skill =
            ultimate ? ctx_.data.find("Skill", static_cast<double>(unit->activeSkillCode)) : nullptr;
        if (skill != nullptr) {
            // The launch's own buffs come on top of those the ball holds.
            const auto [launchPer, launchFlat] = launchSpeedBonus(ctx_.data, *skill);
            per += launchPer;
            flat += launchFlat;
        }
        strength = std::max(strength, shotStrength(rec->selfarmy[index].speed * (1 + per) + flat));
    }
    // Each component rounded up adds less than one: under 1.5 to the length.
    return strength * 28 + 1.5;
}

} // namespace combat
