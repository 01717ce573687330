#pragma once
// The figures of a role that several areas change (money, gold, exp, level, stamina, spirit,
// friend points, honour, soul): one set, kept at the top of the role's progress document, so that a change made
// by one area's handler is what every other area reads and reports.

#include <array>

#include <nlohmann/json.hpp>

#include "devserver/fixtures.h"
#include "devserver/player_state.h"

namespace devserver {

inline constexpr std::array<const char*, 9> kRoleFigures{"money",  "gold",        "exp",    "level", "power",
                                                         "spirit", "friendPoint", "honour", "soul"};

// Gives the document the figures it lacks: a seeded role's from its fixture's player record (at
// the level the role carries), a fresh role's the new role's (level 1, no exp). Runs under the
// player state's lock, so it reads only the fixtures.
void seedRoleFigures(const FixtureStore& fixtures, const Role& role, nlohmann::json& doc);

// An area's part works on the role's figures as its own fields: lifted into it before its handler
// runs, written back and taken out of it after, inside the same edit of the document.
void liftRoleFigures(const nlohmann::json& doc, nlohmann::json& part);
void storeRoleFigures(nlohmann::json& doc, nlohmann::json& part);

// A reply's player records made to report the role's figures: all of them in playerInfo, the
// ones it names in playerMiniInfo.
void reportRoleFigures(const nlohmann::json& doc, nlohmann::json& result);

} // namespace devserver
