#pragma once
// The role's own held cards in its progress ("cards"), which every card handler reads and writes:
// a seeded role starts from game/Player.getInfo.json's cards, a fresh role from the cards it was
// given (its starter and the exp card the level-up lesson feeds), never the seeded account's.

#include <optional>

#include <nlohmann/json.hpp>

#include "data/repository.h"
#include "devserver/context.h"
#include "devserver/player_state.h"

namespace devserver {

// The exp card a fresh role holds beside its starter, the one the level-up lesson feeds.
inline constexpr long long kLessonExpCard = 4022301;

// Where the ids of cards given later (draws, rewards) start.
inline constexpr long long kFirstGivenCardId = 1000;

// A fresh role's first cards once it chose its starter (id 1, in line-up a at 1), else none.
nlohmann::json freshStarterCards(const data::Repository& tables, const Role& role);

// A fresh role's line-up entries before any change: its starter in line-up a at 1, else none.
nlohmann::json freshLineups(const Role& role);

// A newly given card's record: its `Card` row's level and figures at its first level (what the
// client shows for a card it is given), zeros for a code without a row.
nlohmann::json newHeldCard(const data::Repository& tables, long long id, long long cardCode);

// The first id at or above `floor` that no held card carries.
long long nextHeldId(const nlohmann::json& cards, long long floor);

// The role's held cards in `doc`, seeded on first use (a fresh role's starter cards are added once
// it has chosen); nullptr when the seed cannot be read. Call inside editProgress with the role read
// before.
nlohmann::json* heldCards(ServerContext& ctx, const std::optional<Role>& role, nlohmann::json& doc);

} // namespace devserver
