#pragma once
// A role's level and exp after an exp gain, walked over the player-level table (`Player`'s
// `levelMaxExp`, the exp that fills each level), as the client's bars read the same rows.

#include "data/repository.h"

namespace devserver {

struct RoleLevel {
    long long level = 1;
    long long exp = 0; // within the level
    bool operator==(const RoleLevel&) const = default;
};

// Each filled level gives the next one and carries the rest over. The top level (a `levelMaxExp`
// of 0) keeps no exp; a last row with a fill stops at a full bar; a level the table lacks keeps
// what it has.
RoleLevel gainRoleExp(const data::Repository& tables, RoleLevel now, long long gained);

} // namespace devserver
