/*
 * Decides whether features are open by comparing the player's level or VIP level with a threshold,
 * and sends a tip when a gate is closed. Level gates go through levelGate(), which takes its
 * threshold from the repository; VIP gates go through vipGate(), with thresholds written here. The
 * context is only read, and nothing is cached, so each call reflects the player record and table
 * as they stand. Missing data opens a level gate, but leaves a VIP gate closed.
 */
#include "data/unlock_gates.h"

#include <string_view>

namespace data {

namespace {

constexpr std::string_view kTexts = "gui_unlock";

// The callback is optional, and calling an empty std::function would throw, so without one the tip
// is dropped.
void tip(const GateContext& context, const std::string& text)
{
    if (context.showTip) {
        context.showTip(text);
    }
}

// Without a text table the wording is empty, but the gate's answer stays the same: a tip for VIP 6
// would then read just "VIP6".
std::string unlockText(const GateContext& context, std::size_t index)
{
    return context.texts != nullptr ? context.texts->textOrEmpty(kTexts, index) : std::string();
}

bool vipGate(const GateContext& context, long long vipLevel)
{
    const long long held = context.player != nullptr ? context.player->vipLevel : 0;
    if (held >= vipLevel) {
        return true;
    }
    tip(context, "VIP" + std::to_string(vipLevel) + unlockText(context, 3));
    return false;
}

} // namespace

std::optional<double> unlockLevel(const Repository& repository, Gate gate)
{
    // The gate's enum value is the row key, passed as a double: Gate::Tower looks up row 28.
    const Record* row = repository.find("Openlv", static_cast<double>(gate));
    if (row == nullptr) {
        return std::nullopt;
    }
    return row->optionalNumber("openlv");
}

bool isGateLocked(const GateContext& context, Gate gate)
{
    // False means "not locked", so a missing player or repository lets levelGate() return true
    // without a tip.
    if (context.player == nullptr || context.repository == nullptr) {
        return false;
    }
    const auto level = unlockLevel(*context.repository, gate);
    // The comparison is strict: with a row value of 10, level 9 is locked and level 10 is open. A
    // missing level gives false before it is dereferenced.
    return level && static_cast<double>(context.player->level) < *level;
}

bool levelGate(const GateContext& context, Gate gate, bool silent)
{
    if (!isGateLocked(context, gate)) {
        return true;
    }
    if (!silent) {
        // The dereferences rely on isGateLocked() having returned true, which requires a
        // repository and a level for this gate. Moving this above that check would break them.
        const double level = *unlockLevel(*context.repository, gate);
        tip(context, unlockText(context, 1) + formatNumber(level) + unlockText(context, 2));
    }
    return false;
}

// clang-format off
bool firstOpenActivity(const GateContext& c) { return levelGate(c, Gate::Activity); }
bool firstOpenEquipIntensify(const GateContext& c, bool silent) { return levelGate(c, Gate::EquipIntensify, silent); }
bool firstOpenEquipment(const GateContext& c, bool silent) { return levelGate(c, Gate::Equipment, silent); }
bool firstOpenEssenceMission(const GateContext& c) { return levelGate(c, Gate::EssenceMission); }
bool firstOpenSweepOnce(const GateContext& c) { return levelGate(c, Gate::SweepOnce); }
bool firstOpenActivityMission(const GateContext& c) { return levelGate(c, Gate::ActivityMission); }
bool firstOpenEvolution(const GateContext& c, bool silent) { return levelGate(c, Gate::Evolution, silent); }
bool firstOpenStrengthen(const GateContext& c) { return levelGate(c, Gate::Strengthen); }
bool firstOpenSweepTentimes(const GateContext& c) { return levelGate(c, Gate::SweepTentimes); }
bool firstOpenFate(const GateContext& c, bool silent) { return levelGate(c, Gate::Fate, silent); }
bool firstOpenUpgrade(const GateContext& c, bool silent) { return levelGate(c, Gate::Upgrade, silent); }
bool firstOpenArena(const GateContext& c) { return levelGate(c, Gate::Arena); }
bool firstOpenGetMoney(const GateContext& c) { return levelGate(c, Gate::GetMoney); }
bool firstOpenGroupMission(const GateContext& c) { return levelGate(c, Gate::GroupMission); }
bool firstOpenRandomStore(const GateContext& c) { return levelGate(c, Gate::RandomStore); }
bool firstOpenFormationFour(const GateContext& c, bool silent) { return levelGate(c, Gate::FormationFour, silent); }
bool firstOpenUpshift(const GateContext& c, bool silent) { return levelGate(c, Gate::Upshift, silent); }
bool firstOpenDailyTask(const GateContext& c, bool silent) { return levelGate(c, Gate::DailyTask, silent); }
bool firstOpenInviteFriend(const GateContext& c) { return levelGate(c, Gate::InviteFriend); }
bool firstOpenWorldBoss(const GateContext& c, bool silent) { return levelGate(c, Gate::WorldBoss, silent); }
bool firstOpenInlayStone(const GateContext& c, bool silent) { return levelGate(c, Gate::InlayStone, silent); }
bool firstOpenTower(const GateContext& c, bool silent) { return levelGate(c, Gate::Tower, silent); }

bool arenaSkipFightByVIP(const GateContext& c) { return vipGate(c, 6); }
bool firstOpenWorldBOSSAutofight(const GateContext& c) { return vipGate(c, 3); }
bool firstOpenWorldBOSSRelive(const GateContext& c) { return vipGate(c, 8); }
// clang-format on

bool firstOpenTollgateAutofight(const GateContext& context)
{
    const long long vip = context.player != nullptr ? context.player->vipLevel : 0;
    const long long level = context.player != nullptr ? context.player->level : 0;
    // VIP is tested first and each failure returns, so one tip at most is shown: VIP 0 at level 3
    // gets text 4, VIP 1 at level 3 gets text 5.
    if (vip < 1) {
        tip(context, unlockText(context, 4));
        return false;
    }
    if (level < 5) {
        tip(context, unlockText(context, 5));
        return false;
    }
    return true;
}

bool haveOpenTypeOfAllParter(const GateContext& context)
{
    // Missing data counts as not open here, the reverse of levelGate(), so calling levelGate() in
    // the loop instead would turn the result true for a missing row.
    if (context.player == nullptr || context.repository == nullptr) {
        return false;
    }
    for (Gate gate : {Gate::FormationFour, Gate::Upgrade, Gate::Evolution, Gate::Fate, Gate::Upshift}) {
        const auto level = unlockLevel(*context.repository, gate);
        // One reached gate is enough. With rows of 30, 12, 20, 25 and 40, a player at level 12
        // gets true from the second gate, and one at level 11 gets false.
        if (level && static_cast<double>(context.player->level) >= *level) {
            return true;
        }
    }
    return false;
}

} // namespace data
