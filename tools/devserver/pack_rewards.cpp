/*
 * Pays rewards by type into a role's figures and holdings and collects what was given for the
 * reply. Paying a pack walks its table rows and hands each to the single-reward function, which
 * changes the progress at once except for equipment and gems. Those are only noted by code,
 * because they live in a separate equipment state. A caller therefore pays and reports within its
 * progress edit, and adds the equipment after that edit has ended.
 */
#include "devserver/pack_rewards.h"

#include <algorithm>
#include <array>
#include <utility>

#include "devserver/bag_ops.h"
#include "devserver/equip_ops.h"
#include "devserver/held_cards.h"
#include "devserver/held_items.h"
#include "devserver/json_util.h"

namespace devserver {

using nlohmann::json;

namespace {

// Keeps one stack per piece code. A new stack takes the highest id plus one, so ids 2 and 7 give 8
// and an empty list gives 1; it starts at zero so that the addition below serves both cases.
void addPieces(ServerContext& ctx, json& doc, long long code, long long num)
{
    json& pieces = heldPieces(ctx, doc);
    auto it = std::find_if(pieces.begin(), pieces.end(), [&](const json& p) { return whole(p, "pieceCode") == code; });
    if (it == pieces.end()) {
        long long next = 1;
        for (const auto& p : pieces) {
            next = std::max(next, whole(p, "id") + 1);
        }
        pieces.push_back({{"id", next}, {"pieceCode", code}, {"num", 0}});
        // Appending may move the array's storage, so the iterator is taken afresh.
        it = pieces.end() - 1;
    }
    (*it)["num"] = whole(*it, "num") + num;
}

} // namespace

// Leaves the bonus list alone, so a caller that pays a single entry reports that entry itself. An
// unlisted type changes nothing.
void payReward(ServerContext& ctx, const std::optional<Role>& role, json& figures, json& doc, long long type,
               long long code, long long num, PaidPack& paid)
{
    // The further currencies as the reward pop-up names them: 9 stamina, 11 soul, 12 honour.
    static constexpr std::array<std::pair<long long, const char*>, 6> kPurses{
        {{1, "money"}, {2, "gold"}, {3, "friendPoint"}, {9, "power"}, {11, "soul"}, {12, "honour"}}};
    const auto purse = std::find_if(kPurses.begin(), kPurses.end(), [&](const auto& p) { return p.first == type; });
    if (purse != kPurses.end()) {
        figures[purse->second] = whole(figures, purse->second) + num;
    } else if (type == 4 || type == 5) {
        paid.items.push_back(addHeldItem(heldItems(ctx.fixtures, doc), code, num));
    } else if (type == 6) {
        // With no card list to add to, no card is given or reported, though a pack row still
        // appears among the bonus rows.
        if (json* held = heldCards(ctx, role, doc)) {
            for (long long i = 0; i < num; ++i) {
                // The next id is worked out again for each copy, because the card just added has
                // taken the previous one.
                held->push_back(newHeldCard(ctx.gameTables(), nextHeldId(*held, kFirstGivenCardId), code));
                paid.cards.push_back(held->back());
            }
        }
    } else if (type == 10) {
        addPieces(ctx, doc, code, num);
        paid.pieces = true;
    } else if (type == 7 || type == 13) {
        auto& into = type == 7 ? paid.equipment : paid.gems;
        // A count of 3 notes the code three times. The clamp matters because a negative count
        // converted to an unsigned size would become enormous.
        into.insert(into.end(), static_cast<std::size_t>(std::max(0LL, num)), code);
    }
}

// A missing table, a code without rows or a count of zero or less gives an empty result, not an
// error.
PaidPack payPack(ServerContext& ctx, const std::optional<Role>& role, json& figures, json& doc, long long pack,
                 long long times)
{
    PaidPack paid;
    const data::Table* rows = ctx.gameTables().table("Item_Pack");
    if (rows == nullptr) {
        return paid;
    }
    for (long long n = 0; n < times; ++n) {
        for (const data::Record& row : rows->records()) {
            if (static_cast<long long>(row.numberOr("reward", 0)) != pack) {
                continue;
            }
            // Noted for each row on each round and before its type is looked at: two rows paid
            // three times give six entries.
            paid.bonus.push_back({{"id", static_cast<long long>(row.numberOr("ID", 0))}});
            payReward(ctx, role, figures, doc, static_cast<long long>(row.numberOr("itemType", 0)),
                      static_cast<long long>(row.numberOr("itemCode", 0)),
                      static_cast<long long>(row.numberOr("num", 0)), paid);
        }
    }
    return paid;
}

// The bonus list is always written, even when empty, while the others appear only if something was
// given. The pieces are the whole list read from the progress, so this has to run after paying.
void reportPaidPack(ServerContext& ctx, const PaidPack& paid, json& doc, json& result)
{
    result["playerPackBonusInfo"] = paid.bonus;
    if (!paid.items.empty()) {
        result["playerItemAddInfo"] = paid.items;
    }
    if (!paid.cards.empty()) {
        result["playerCardAddInfo"] = paid.cards;
    }
    if (paid.pieces) {
        result["playerHoldCardPieceInfo"] = heldPieces(ctx, doc);
    }
}

void addPackEquipment(ServerContext& ctx, std::int64_t userId, const PaidPack& paid, json& result)
{
    // Leaves the equipment state unopened when the pack held neither kind.
    if (paid.equipment.empty() && paid.gems.empty()) {
        return;
    }
    withEquipmentState(ctx, userId, [&](json& state, const EquipStanding&) {
        json added = json::array();
        for (long long code : paid.equipment) {
            // A code that yields no piece is skipped, so the reported list holds only what was
            // really added.
            if (auto piece = addLoosePiece(ctx, state, code)) {
                added.push_back(*piece);
            }
        }
        for (long long code : paid.gems) {
            addLooseGem(ctx, state, code);
        }
        if (!added.empty()) {
            result["playerEquipAddInfo"] = added;
        }
        if (!paid.gems.empty()) {
            // Read after the loop, so the full list includes the new gems; equipment, in contrast,
            // is reported as additions only.
            result["playerHoldStoneInfo"] = state.value("stones", json::array());
        }
        return json();
    });
}

} // namespace devserver
