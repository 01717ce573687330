#pragma once
// The bag's rules that need no screen: the four tab orders and the two sale orders, the worth of a
// card or a piece of equipment on sale, the picks of a sale, the pack count pop-up's clamps and
// cost test, the room purchase's type and refusals, and the compose reveal's timeline and sound.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/card_piece_view.h"
#include "data/card_view.h"
#include "data/equipment_view.h"
#include "data/item_view.h"
#include "data/repository.h"

namespace gear {

// `guiPacketModel`; the bag uses 1, 5, 7 and 8.
enum class PacketModel : int {
    kLevelUpItemSelect = 0,
    kCardNormal = 1,
    kLevelUpMaterialsSelect = 2,
    kAdvanceMaterialsSelect = 3,
    kItemList = 4,
    kCardSell = 5,
    kCardFenjie = 6,
    kEquipSell = 7,
    kEquipNormal = 8,
};

inline constexpr std::size_t kMaxSalePicks = 20;
inline constexpr int kMostPacksAtOnce = 10;
inline constexpr long long kRoomPrice = 50;         // gold per purchase
inline constexpr long long kMostCardRoom = 300;     // the card bag grows no further
inline constexpr double kPackItemType = 5;          // `Type` of a pack among the items
inline constexpr double kStrengthenSaleShare = 0.3; // of the strengthen costs paid, on sale

// --- orders: strict comes-first tests ---------------------------------------------------------

// Tab 1: cards in a line-up first; then stars, power and level, all higher first.
bool cardComesFirst(const data::CardView& a, const data::CardView& b);
// Sale mode 5: cards in no line-up first, fewer stars first among them; cards in line-ups more
// stars first; then the higher held id.
bool cardSaleComesFirst(const data::CardView& a, const data::CardView& b);

// A piece of equipment with what its orders read: worn by a card of the current line-up, and its
// ability at its level.
struct BagEquip {
    data::EquipView view;
    bool worn = false;
};
// Tab 2: worn first; below the player's level first; then higher level, ability and tone.
bool equipComesFirst(const BagEquip& a, const BagEquip& b, long long playerLevel);
// Sale mode 7: not worn first; then lower ability, then lower tone.
bool equipSaleComesFirst(const BagEquip& a, const BagEquip& b);

// Tab 3: packs first (lower code first); then items before gems, higher quality, lower code.
bool itemComesFirst(const data::ItemView& a, const data::ItemView& b);
// Tab 4: composable first; then higher star, more held, fewer needed, higher most star, higher id.
bool pieceComesFirst(const data::FragmentView& a, const data::FragmentView& b);

void sortCardsForBag(std::vector<data::CardView>& cards, PacketModel mode);
void sortEquipForBag(std::vector<BagEquip>& pieces, PacketModel mode, long long playerLevel);
void sortItemsForBag(std::vector<data::ItemView>& items);
void sortPiecesForBag(std::vector<data::FragmentView>& pieces);

// --- selling ----------------------------------------------------------------------------------

// A card sells for its row's `sellPrice` × (soul level + 1).
double cardWorth(const data::CardView& card);
struct SaleTotals {
    double money = 0;
    double soul = 0;
};
// `sellType` 1 adds to the money, 11 to the soul, anything else to neither.
SaleTotals cardSaleTotals(const std::vector<data::CardView>& picked);
// `sellPrice` plus 0.3 × the type's strengthen cost column summed over levels 1 to the piece's
// level (no star rate); a level without an `EquipIntensify` row adds nothing.
double equipWorth(const data::Repository& repository, const data::EquipView& piece);
double equipSaleTotal(const data::Repository& repository, const std::vector<data::EquipView>& picked);
// The sell bar's counter: "(n/20)".
std::string pickCounter(std::size_t picked);

// The picks of one sale by id, in picking order.
struct SalePicks {
    enum class Outcome { Unchanged, Added, Removed, Full };
    std::vector<long long> ids;
    bool has(long long id) const;
    // A piece that cannot be picked (in a line-up, worn) leaves the picks as they are; a 21st pick
    // is refused with `Full`.
    Outcome toggle(long long id, bool pickable);
};

// Stars of 5 or more (cards) or tone 5 or more (equipment) ask before selling.
inline constexpr double kWarnFromStars = 5;
bool needsSaleWarning(const data::CardView& card);
bool needsSaleWarning(const data::EquipView& piece);

// --- opening packs ----------------------------------------------------------------------------

// The most packs at once: the held count (1 when the stack is not found), capped at 10 and at the
// listed count.
int mostPacks(std::optional<long long> heldCount, long long listedCount);
// A count button's result, with the `gui13` tip it shows (29 at the most, 28 at the least).
struct CountStep {
    int count = 1;
    std::optional<int> tip;
};
CountStep addPacks(int count, int by, int most);
CountStep subtractPacks(int count, int by);

// What opening n packs costs, from the pack's `Item` row.
struct PackCost {
    long long type = 0; // `ndItemType`: 1 money, 2 gold, 4 an item, else nothing
    double perPack = 0; // `ndItemNum`
    long long itemCode = 0;
};
PackCost packCostOf(const data::Record& itemRow);
enum class PackShortage { None, Money, Gold, Item };
// `itemHeld`: the held count of the cost item, nothing when it is not held at all.
PackShortage packShortage(const PackCost& cost, int count, double money, double gold,
                          std::optional<long long> itemHeld);

// --- room -------------------------------------------------------------------------------------

// The purchase type of a tab: cards 1, equipment 3, items and gems 2; nothing on the pieces tab.
std::optional<int> roomType(int pageIndex);
enum class RoomRefusal { None, Gold, CardsFull };
// Below 50 gold on any tab; the card bag at 300 or more. The item and equipment bags take no
// bound here: the server decides.
RoomRefusal roomRefusal(int pageIndex, double gold, long long cardRoom);

// --- the compose reveal -----------------------------------------------------------------------

// The reveal's timeline: star "-" most star ("4-5").
std::string revealTimeline(long long star, long long maxStar);
// The reveal sound waits 0.7 s for a 4-star card, 0.5 s otherwise.
double revealSoundDelay(long long star);
// Its entry of the `equip` sound list, 15 + star; a card above five stars plays the five-star
// sound, one without stars none.
std::optional<int> revealSoundEntry(long long star);

} // namespace gear
