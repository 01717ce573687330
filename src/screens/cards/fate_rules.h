#pragma once
// The fate screen's rules that need no screen: a fate's partners, whether the line-up completes it,
// its bonus and effect text, the power the fates add, the slot grid's count, rows and cells, the
// candidates of the slot picker, the partner rows of the partners view, and the four requests of
// slot 25 with the line-up letter checked before it goes into a body.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "data/player_store.h"
#include "data/player_store_records.h"
#include "data/record.h"
#include "data/repository.h"

namespace cards {

inline constexpr int kFateSlot = 25;
inline constexpr int kGridColumns = 5;
inline constexpr int kGridPagesShown = 4; // positions 5 to 24
inline constexpr int kFatePlaces = 5;     // fateACode to fateECode

// A line-up letter "a" to "e", or nothing for anything else (the only form a letter takes into a
// request body or a page number).
std::optional<std::string> lineupLetter(std::string_view text);
// 1 for "a" .. 5 for "e".
int lineupPage(const std::string& letter);
std::string letterOfPage(int page);

// The partner codes of a fate's partner group: `Fate_extend` walked by ID from 1, each row of the
// group adding the first element of its `cardList` (read by the strict reader; a malformed cell
// adds nothing); the walk stops at the first row of a higher group.
std::vector<long long> partnerCodes(const data::Repository& repository, long long extendCode);

// The line-up `letter` of the placements: its cards by position (fighting 1 to 4, slots above).
struct LineupCards {
    std::map<long long, data::HeldCard> byPosition;
    std::vector<long long> codes() const;
};
LineupCards lineupCards(const data::Win01bData& store, const std::string& letter);

struct FateBonus {
    double attack = 0;
    double speed = 0;
    double hp = 0;
};

// One of a card's five fate places as the panes show it.
struct FatePlace {
    bool shown = false; // a `Fate` row whose `desc` is not "desc"
    bool active = false;
    std::string name;
    std::string effect;
    FateBonus bonus;
};

// The texts that go before an active fate's bonuses (texts 1 to 3 of the screen's section).
struct BonusWords {
    std::string attack;
    std::string speed;
    std::string hp;
};

// Active when every partner's family has a card in the line-up; no partners is active. The bonus
// sums the line-up records (`playerHoldEquipCardInfo` of the letter) of each partner's family,
// once per partner code matched.
FatePlace fatePlace(const data::Repository& repository, double fateCode, const std::vector<long long>& lineupCodes,
                    const std::map<long long, data::HeldCard>& lineupRecords, const BonusWords& words);
// A card's five places, `fateACode` to `fateECode`.
std::vector<FatePlace> fatePlaces(const data::Repository& repository, const data::Record* cardRow,
                                  const std::vector<long long>& lineupCodes,
                                  const std::map<long long, data::HeldCard>& lineupRecords, const BonusWords& words);
// The sum of `calBallet` over the active places.
long long fatePower(const std::vector<FatePlace>& places);
// A speed bonus in its shortest form (at most 14 significant digits): 2.5, not 2.500000.
std::string shortestNumber(double value);

// The level map: each `fateLimit` above the player's that a `Player` row gives, to the lowest level
// (row ID) that gives it.
std::map<long long, long long> levelMap(const data::Repository& repository, long long playerFateLimit);
// The grid's slot count in the slots view: the open slots plus the highest value of the level map
// (the value, not the number of entries, as the game has it).
long long slotCount(long long fateGridNum, const std::map<long long, long long>& levels);
// count / 5 + 1 for a multiple of 5 (0 too), otherwise rounded up: at least 1.
long long gridRows(long long count);
// The pages the grid shows.
long long pagesShown(long long rows);
// A slot's line-up position from the grid row (from 1) and column.
long long slotPosition(long long row, long long column);
// The row scrolled to the front after a purchase, counted from 0: floor(open / 5) − 1, not below 0
// (the game's choice: after the 6th slot the first row, after the 10th the second).
long long rowAfterPurchase(long long fateGridNum);

enum class CellKind {
    kCard,    // a card in the slot (or a partner in the partners view)
    kOpen,    // an open empty slot
    kNone,    // partners view: no partner here
    kByLevel, // opens at a higher player level
    kForSale, // bought for gold
};
struct GridCell {
    CellKind kind = CellKind::kOpen;
    long long level = 0;                // kByLevel: the level it opens at
    std::optional<long long> vipNeeded; // kForSale: the row's VIP level above the player's
    bool saleRowMissing = false;        // kForSale: no `Player_Fate` row for it
};
// Cell n (1 on) of the slots view without a card in it.
GridCell emptyCell(const data::Repository& repository, long long n, long long fateGridNum, long long playerFateLimit,
                   const std::map<long long, long long>& levels, long long vipLevel);

// The slot picker's candidates: every held card of a family that a fate of a fighting card names,
// standing nowhere in the line-up, once each, in the store's order.
std::vector<data::HeldCard> fateCandidates(const data::Repository& repository, const data::Win01bData& store,
                                           const LineupCards& lineup);

// One partner cell of the partners view: the card row shown (the line-up's own card of the
// family when present) and whether it stands in the line-up.
struct PartnerRow {
    long long cardCode = 0;
    bool present = false;
};
// Present partners first, in partner order, then the missing ones; a code without a `Card` row is
// left out; a code two fates share is listed twice.
std::vector<PartnerRow> partnerRows(const data::Repository& repository, const data::Record* cardRow,
                                    const std::vector<long long>& lineupCodes);

// --- the requests of slot 25 ---------------------------------------------------------------------

// `playerBuyFateInfo`: the `Player_Fate` row of the next purchase step.
struct FatePurchaseInfo {
    static constexpr std::string_view kJsonName = "buyFateInfo";
    std::optional<long long> playerBuyFateInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerBuyFateInfo", s.playerBuyFateInfo);
    }
};

// `Card.fate` and `Card.unFate` (25001): the slot's position, the card's id and the letter, which
// the caller has checked with `lineupLetter`.
struct PutFateCard {
    static constexpr app::RequestCode code{kFateSlot, 1};
    using Reply = data::StoreUpdate;
    bool remove = false;
    long long position = 0;
    long long viceCardId = 0;
    std::string rank;
    app::GameCall call() const;
};
struct AskFatePurchase {
    static constexpr app::RequestCode code{kFateSlot, 2};
    using Reply = FatePurchaseInfo;
    app::GameCall call() const;
};
struct BuyFateSlot {
    static constexpr app::RequestCode code{kFateSlot, 3};
    using Reply = data::StoreUpdate;
    long long configId = 0;
    app::GameCall call() const;
};

} // namespace cards
