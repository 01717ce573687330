/*
 * Builds card records for the old growth screens by joining a legacy client unit with its card
 * table row, and supplies the costs and raised figures for them. Single and list lookups both go
 * through recordOf, so a card reads the same either way. The app's OldCardState holds the
 * replaceable rules and the strengthen and refine levels by card id. recordOf copies those levels
 * into the record, so a change made through oldCardGrowth shows only in records read afterwards.
 * Without a client or player the lookups give nothing, an empty list or 0.
 */
#include "legacy/screens/old_card.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "data/card_levels.h"
#include "data/card_view.h"
#include "legacy/net/legacy_client.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr int kLineupSlots = 5;

// Made on first use, so the accessors below work even if oldCardModule has not run yet.
OldCardState& cardState(app::App& app)
{
    if (auto* s = app.findState<OldCardState>()) {
        return *s;
    }
    return app.makeState<OldCardState>();
}

// Applies the percentage to the final figures and rounds each one down: 105 HP at 0.05 and 2
// levels is 115.5, which becomes 115.
HpAtkDef raised(const data::OlderCardRecord& card, double per, double levels)
{
    const HpAtkDef base = finalHpAtkDef(card);
    const double f = 1 + per * levels;
    return {std::floor(base.hp * f), std::floor(base.atk * f), std::floor(base.def * f)};
}

std::optional<data::OlderCardRecord> recordOf(app::App& app, const Unit& unit)
{
    const auto uid = unit.real("UId");
    const auto code = unit.integer("DataId");
    // Without both ids there is neither an identity nor a table row to read; other fields of the
    // unit have defaults (level 1, no experience, unlocked).
    if (!uid || !code) {
        return std::nullopt;
    }
    const auto& repository = ui::repository(app);
    auto card = data::getBaseCardDataWithDataId(repository, *code);
    if (!card) {
        return std::nullopt;
    }
    const auto id = static_cast<long long>(*uid);
    const double level = static_cast<double>(unit.integer("Level").value_or(1));
    card->UID = id;
    card->Id = id;
    card->level = level;
    card->Level = level;
    card->Exp = static_cast<double>(unit.integer("Exp").value_or(0));
    card->IsLocked = unit.integer("IsLocked").value_or(0) != 0;
    card->isSelected = false;
    const double quality = card->quality.value_or(0);
    // When no figure is found for this level and quality, maxExp stays as the base record had it.
    if (auto need = data::getExpWithLevel(repository, level, quality)) {
        card->maxExp = *need;
    }
    data::CardOverrides at;
    at.lvl = static_cast<long long>(level);
    // Replaces the row's own figures with those at the unit's level; if no view comes back, the
    // row's figures stay.
    if (auto view = data::getShowDataWithUId(repository, *code, at, ui::viewTrace(app))) {
        card->HP = view->HP;
        card->Attack = view->Attack;
        card->Speed = view->Speed;
    }
    const auto& growth = cardState(app).growth;
    // Looked up with find, because indexing the map would add an empty entry for each card merely
    // read.
    const auto g = growth.find(id);
    card->strength = g != growth.end() ? g->second.strength : 0;
    card->better = g != growth.end() ? g->second.better : 0;
    return card;
}

double basicInfo(app::App& app, std::string_view field)
{
    LegacyClient* client = legacyClient(app);
    LegacyPlayer* player = client != nullptr ? client->player() : nullptr;
    return player != nullptr ? player->basicInfo().unit().real(field).value_or(0) : 0;
}

} // namespace

double OldCardRules::getLevelUpMoney(double level, int count) const
{
    return 100 * level * count;
}

double OldCardRules::getStrengthMoney(double level) const
{
    return 500 * level;
}

HpAtkDef OldCardRules::getStrengthHpAtkDef(const data::OlderCardRecord& card) const
{
    return raised(card, 0.02, card.strength.value_or(0));
}

std::pair<std::string, int> OldCardRules::getStrengthTitleAndColorWithLevel(double strength) const
{
    const auto n = static_cast<long long>(strength);
    // The strength is cut to a whole number, then divided as integers: 19 gives colour 1, 20 gives
    // 2, and from 80 on it stays at 5.
    return {"强化+" + std::to_string(n), static_cast<int>(std::min<long long>(5, 1 + n / 20))};
}

double OldCardRules::getBetterMoneyOrGold(bool money, double better) const
{
    return (money ? 10000 : 20) * (better + 1);
}

HpAtkDef OldCardRules::getBetterHpAtkDef(const data::OlderCardRecord& card) const
{
    return raised(card, 0.05, card.better.value_or(0));
}

double OldCardRules::getAdvanceMoney(double quality) const
{
    return 20000 * (quality + 1);
}

const OldCardRules& oldCardRules(app::App& app)
{
    auto& s = cardState(app);
    if (!s.rules) {
        s.rules = std::make_unique<OldCardRules>();
    }
    return *s.rules;
}

// Destroys the former rules, so a reference taken earlier from oldCardRules must not be used
// afterwards. A null pointer brings the defaults back at the next oldCardRules call.
void setOldCardRules(app::App& app, std::unique_ptr<OldCardRules> rules)
{
    cardState(app).rules = std::move(rules);
}

void oldCardModule(app::App& app)
{
    cardState(app);
}

// Adds a zero entry when the uid is new. The reference stays valid while other cards are added,
// since map entries do not move.
OldCardGrowth& oldCardGrowth(app::App& app, long long uid)
{
    return cardState(app).growth[uid];
}

std::optional<data::OlderCardRecord> oldCardRecord(app::App& app, long long uid)
{
    LegacyPlayer* player = legacyPlayer(app, "getCommonCardDataWithUId");
    if (player == nullptr || uid == 0) {
        return std::nullopt;
    }
    const Unit* unit = player->cardMgr().getUnit(static_cast<double>(uid));
    return unit != nullptr ? recordOf(app, *unit) : std::nullopt;
}

std::vector<data::OlderCardRecord> getAllCardsDataWithExceptedUids(app::App& app, long long exceptUid)
{
    std::vector<data::OlderCardRecord> out;
    LegacyPlayer* player = legacyPlayer(app, "getAllCardsDataWithExceptedUids");
    if (player == nullptr) {
        return out;
    }
    for (const auto& [key, unit] : player->cardMgr().units()) {
        // A unit that gives no record is skipped, so the list can be shorter than the units.
        if (auto card = recordOf(app, unit); card && card->UID != exceptUid) {
            out.push_back(std::move(*card));
        }
    }
    return out;
}

void removeLockedAndArmyCards(app::App& app, std::vector<data::OlderCardRecord>& list)
{
    std::vector<long long> inLineup;
    LegacyClient* client = legacyClient(app);
    LegacyPlayer* player = client != nullptr ? client->player() : nullptr;
    // Without an army manager the line-up counts as empty and only locked cards are dropped.
    if (LegacyArmyMgr* army = player != nullptr ? player->armyMgr() : nullptr) {
        for (int slot = 1; slot <= kLineupSlots; ++slot) {
            if (auto uid = army->getCardUIdByPos("default", slot)) {
                inLineup.push_back(static_cast<long long>(*uid));
            }
        }
    }
    std::erase_if(list, [&](const data::OlderCardRecord& c) {
        return c.IsLocked.value_or(false) ||
               std::find(inLineup.begin(), inLineup.end(), c.UID.value_or(0)) != inLineup.end();
    });
}

HpAtkDef finalHpAtkDef(const data::OlderCardRecord& card)
{
    data::LevelFigures f{card.level, card.HP.value_or(0), card.Attack.value_or(0), card.Speed.value_or(0)};
    const auto v = data::getFinalHpAtkDef(f);
    // A result with fewer than three figures reads as zeros, so no index goes past its end.
    return v.size() >= 3 ? HpAtkDef{v[0], v[1], v[2]} : HpAtkDef{};
}

double legacyMoney(app::App& app)
{
    return basicInfo(app, "Money");
}

double legacyGold(app::App& app)
{
    return basicInfo(app, "Gold");
}

double legacyLevel(app::App& app)
{
    return basicInfo(app, "Level");
}

} // namespace legacy
