#pragma once
// The figures of a role that several areas change (money, gold, exp, level, stamina, spirit,
// friend points, honour, soul, the VIP level and the gold recharged in all, the bags' bought room,
// the arena challenges left, the highest line-up power reached `fcEver`):
// one set, kept at the top of the role's
// progress document, so that a change made by one area's handler is what every other area reads and reports.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/repository.h"
#include "devserver/fixtures.h"
#include "devserver/player_state.h"

namespace devserver {

inline constexpr std::array<const char*, 16> kRoleFigures{
    "money", "gold",     "exp",       "level",         "power",        "spirit",        "friendPoint",  "honour",
    "soul",  "vipLevel", "totalGold", "cardsBuyLimit", "bagsBuyLimit", "equipBuyLimit", "arenaChapNum", "fcEver"};

// One stamina point rises this long after the last rise, up to the cap of the role's level.
inline constexpr std::int64_t kPowerRiseMs = 300 * 1000;

// Gives the document the figures it lacks: a seeded role's from its fixture's player record (at
// the level the role carries), a fresh role's the new role's (level 1, no exp). Runs under the
// player state's lock, so it reads only the fixtures.
void seedRoleFigures(const FixtureStore& fixtures, const Role& role, nlohmann::json& doc);

// The stamina as the clock has raised it since `recentRisePower` (kept beside the figures): a
// point every kPowerRiseMs up to `powerMax`; at the cap the time of the last rise is now, so the
// next point is due a full interval after a spend.
void refillPower(nlohmann::json& doc, std::int64_t nowMs, long long powerMax);

// The VIP level a recharge total reaches: the first level whose `needgold` (the total at which the
// level after it is reached) is above the total. `needGold` is indexed by level.
long long vipLevelOf(long long totalGold, const std::vector<long long>& needGold);

// From the game's tables: the stamina cap of a level (`Player.powerMax`; 0 without its row) and
// the recharge totals of the VIP levels (`Vip.needgold`, level 0 first).
long long powerMaxOf(const data::Repository& tables, long long level);
// The fate slots a level gives (`Player.fateLimit`); nothing without its row.
std::optional<long long> fateLimitOf(const data::Repository& tables, long long level);
std::vector<long long> vipNeedGold(const data::Repository& tables);

// An area's part works on the role's figures as its own fields: lifted into it before its handler
// runs, written back and taken out of it after, inside the same edit of the document.
void liftRoleFigures(const nlohmann::json& doc, nlohmann::json& part);
void storeRoleFigures(nlohmann::json& doc, nlohmann::json& part);

// A reply's player records made to report the role's figures: all of them in playerInfo (with the
// stamina's `recentRisePower` and, when given, its cap `powerMax`), the ones it names in
// playerMiniInfo.
void reportRoleFigures(const nlohmann::json& doc, nlohmann::json& result, long long powerMax = 0);

} // namespace devserver
