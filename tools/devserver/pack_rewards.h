#pragma once
// A pack's rewards paid into a role: the `Item_Pack` rows whose `reward` is the pack's code. The
// bag's pack opening, the market's packs and the seven-day claims pay through it, so that a pack gives the same
// wherever it is opened.

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/context.h"
#include "devserver/player_state.h"

namespace devserver {

// What a paid pack gave, for the reply.
struct PaidPack {
    nlohmann::json bonus = nlohmann::json::array(); // the rows paid, as `playerPackBonusInfo`
    nlohmann::json items = nlohmann::json::array(); // the stacks after, as `playerItemAddInfo`
    nlohmann::json cards = nlohmann::json::array(); // the new cards, as `playerCardAddInfo`
    bool pieces = false;                            // the card pieces changed
    std::vector<long long> equipment;               // one code per piece, for the equipment state
    std::vector<long long> gems;                    // one code per gem, likewise
};

// Pays one reward entry (a pack row, a goods entry) as `payPack` pays each row, into `paid`.
void payReward(ServerContext& ctx, const std::optional<Role>& role, nlohmann::json& figures, nlohmann::json& doc,
               long long type, long long code, long long num, PaidPack& paid);

// Pays a pack `times` over: money, gold, friend points, stamina, soul and honour (item types 1 to
// 3, 9, 11 and 12) into `figures`, the role's figures where they stand while the handler runs;
// items (4, 5), cards (6) and card pieces (10) into the role's holdings in `doc`; equipment (7) and
// gems (13) are handed back for `addPackEquipment`. Other types are only reported. Runs inside the
// role's progress edit.
PaidPack payPack(ServerContext& ctx, const std::optional<Role>& role, nlohmann::json& figures, nlohmann::json& doc,
                 long long pack, long long times = 1);

// The paid pack's add lists written into a reply's result (pieces from `doc`).
void reportPaidPack(ServerContext& ctx, const PaidPack& paid, nlohmann::json& doc, nlohmann::json& result);

// The paid pack's equipment and gems added to the role's equipment state, loose, and reported in
// `result`; opens the role's progress itself, so it runs after the handler's own edit.
void addPackEquipment(ServerContext& ctx, std::int64_t userId, const PaidPack& paid, nlohmann::json& result);

} // namespace devserver
