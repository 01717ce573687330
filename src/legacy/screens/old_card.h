#pragma once
// The first-design card record of the old growth screens, read from the legacy client's card
// units and the card table, and the cost and stat rules those screens call and no module defines.
//
// Binding of the record (`data::OlderCardRecord`) to a card unit of `cardMgr` and its Card row:
//   UID, Id   <- the unit's `UId`          ID          <- the unit's `DataId`
//   level, Level <- `Level`                Exp (exp)   <- `Exp`
//   IsLocked  <- `IsLocked`                maxExp      <- getExpWithLevel(level, quality)
//   Name, avatarPic, quality, maxLevel, advanceID, prof <- the Card row (getBaseCardDataWithDataId)
//   HP, Attack, Speed (hp, atk, def) <- the Card row's figures at the unit's level
//   strength, better <- what this client last set for the card (the units carry neither), else 0
// A unit whose Card row is missing gives no record.

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/card_legacy.h"

namespace app {
class App;
}

namespace legacy {

// A figure from a packet or the peer's records read as a whole number: its whole part, held within
// ±2^53 (not-a-number reads 0), so no id or count converts out of range.
inline long long wholeFigure(double v)
{
    constexpr double kMost = 9007199254740992.0;
    return std::isnan(v) ? 0 : static_cast<long long>(std::clamp(v, -kMost, kMost));
}

// HP, attack and defence of a card record.
struct HpAtkDef {
    double hp = 0;
    double atk = 0;
    double def = 0;
    bool operator==(const HpAtkDef&) const = default;
};

// The rules the old growth screens call by name. The defaults below are this client's values;
// tests put fixed stubs in their place with setOldCardRules.
class OldCardRules {
public:
    virtual ~OldCardRules() = default;
    // `getLevelUpMoney(level, count)`: 100 x level x count.
    virtual double getLevelUpMoney(double level, int count) const;
    // `getStrengthMoney(level)`: 500 x level.
    virtual double getStrengthMoney(double level) const;
    // `getStrengthHpAtkDef(card)`: the card's figures raised by 2 % per strengthen level.
    virtual HpAtkDef getStrengthHpAtkDef(const data::OlderCardRecord& card) const;
    // `getStrengthTitleAndColorWithLevel(strength)`: "强化+n" and the quality colour index
    // 1 + n / 20 (at most 5).
    virtual std::pair<std::string, int> getStrengthTitleAndColorWithLevel(double strength) const;
    // `getBetterMoneyOrGold(money, better)`: money 10000 x (better + 1), gold 20 x (better + 1).
    virtual double getBetterMoneyOrGold(bool money, double better) const;
    // `getBetterHpAtkDef(card)`: the card's figures raised by 5 % per refine level.
    virtual HpAtkDef getBetterHpAtkDef(const data::OlderCardRecord& card) const;
    // `getAdvanceMoney(quality)`: 20000 x (quality + 1).
    virtual double getAdvanceMoney(double quality) const;
};

const OldCardRules& oldCardRules(app::App& app);
void setOldCardRules(app::App& app, std::unique_ptr<OldCardRules> rules);

// What the client set for a card that its unit does not carry (strengthen and refine levels).
struct OldCardGrowth {
    double strength = 0;
    double better = 0;
};
struct OldCardState {
    std::unique_ptr<OldCardRules> rules;
    std::map<long long, OldCardGrowth> growth;
};
void oldCardModule(app::App& app);
OldCardGrowth& oldCardGrowth(app::App& app, long long uid);

// The record of the legacy player's card `uid` (`getCommonCardDataWithUId`), or nothing.
std::optional<data::OlderCardRecord> oldCardRecord(app::App& app, long long uid);
// `getAllCardsDataWithExceptedUids`: every other card of the legacy player, in unit order,
// `isSelected` false.
std::vector<data::OlderCardRecord> getAllCardsDataWithExceptedUids(app::App& app, long long exceptUid);
// Drops locked cards and the cards standing in the line-up "default" (its five slots).
void removeLockedAndArmyCards(app::App& app, std::vector<data::OlderCardRecord>& list);
// The record's HP, Attack and Speed as hp, atk, def (`getFinalHpAtkDef`: zeros at level 0).
HpAtkDef finalHpAtkDef(const data::OlderCardRecord& card);
// The money and gold of the legacy player's basic-info unit (0 without one).
double legacyMoney(app::App& app);
double legacyGold(app::App& app);
double legacyLevel(app::App& app);

} // namespace legacy
