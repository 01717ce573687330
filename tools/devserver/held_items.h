#pragma once
// The role's one holding of items: `items` of its progress document, stacks of {id, itemCode, num}.
// The bag, the shop's purchases and draw tickets, the card growth, the gems' compositions, the
// secret market and the team tickets all read and change this one list.

#include <nlohmann/json.hpp>

#include "devserver/fixtures.h"
#include "devserver/player_state.h"

namespace devserver {

// The holding, seeded the first time from the player fixture's `playerHoldItemInfo`; a list an
// area kept of its own before (`shop.items`, `equipment.itemStacks`) is taken over instead when
// the role has none yet, and dropped from the area. Runs under the player state's lock.
nlohmann::json& heldItems(const FixtureStore& fixtures, nlohmann::json& doc);

// A new role holds no items and no card pieces until something gives it some: the fixture's stacks
// and pieces are the shipped accounts' alone.
void startFreshHoldings(const Role& role, nlohmann::json& doc);

// A seeded role's extra stacks (`Role::items`) added to its first holding, before any area reads it.
void seedHeldItems(const FixtureStore& fixtures, const Role& role, nlohmann::json& doc);

// Adds `num` of an item to its stack, or to a new stack under the next free id; the stack after.
nlohmann::json addHeldItem(nlohmann::json& items, long long itemCode, long long num);

} // namespace devserver
