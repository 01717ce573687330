#pragma once
// The line-up change (controller Card, method hsing) and the fate slots (Card fate and unFate,
// Player buyFateInfo and buyFate) answered from the role's progress: the line-up entries and the
// slot counts, gold and VIP level start as game/Player.getInfo.json gives them and each accepted
// change is kept there. A slot is bought one step of config_player_fate.dat at a time.

#include <nlohmann/json.hpp>

#include "devserver/handlers.h"

namespace devserver {

void registerCardOperations(HandlerRegistry& handlers);

// The held cards with each one's `rankMap` written from the line-up entries
// (`playerHoldCardHsingInfo`).
nlohmann::json cardsWithRanks(const nlohmann::json& cards, const nlohmann::json& entries);
// Each line-up's cards with the figures it gives them (the fate slots' bonus), per letter.
nlohmann::json lineupFigures(const nlohmann::json& cards, const nlohmann::json& entries);
// The highest power of the line-ups `lineupFigures` gives, as the client sums a line-up: its
// places 1 to 4, each card's figures with the speed to two decimals.
long long highestLineupPower(const nlohmann::json& lineups);

} // namespace devserver
