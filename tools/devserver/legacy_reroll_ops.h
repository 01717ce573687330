#pragma once
// The legacy peer's aptitude and skill re-rolls on one card's record of the role's cards. A card
// keeps its five aptitudes under "ziZhi" (HP, physical attack and defence, magic attack and
// defence; 50 each until a keep), its four re-rollable skills under "skills" (none until a keep:
// the client then takes the Card row's), and the pending result of the last roll. A locked
// aptitude keeps its value in every row; the others take the next values of the card's own
// sequence, from 30 to 89.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

using AptitudeRow = std::array<std::int32_t, 5>;

// `times` rows (1 or 5) with the flags of HP, attack and defence (1 re-rolled, 0 locked); none
// for another count or a flag that is neither 0 nor 1. The rows become the card's pending result.
std::optional<std::vector<AptitudeRow>> rollAptitudes(nlohmann::json& card, int times, int hp, int atk, int def);
// Choice 0 discards the pending result, n keeps its row n. False (nothing changes) without a
// pending result or for a choice outside its rows.
bool saveAptitudes(nlohmann::json& card, int choice);
// Four rolled skill ids, the card's pending skill result.
std::vector<std::int32_t> rollSkills(nlohmann::json& card);
// Choice 1 keeps the pending skills. False without a pending result or for another choice.
bool saveSkills(nlohmann::json& card, int choice);

} // namespace devserver
