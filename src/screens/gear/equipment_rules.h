#pragma once
// The equipment rules the gear screens, the bag and home share: the six slots and the levels
// they open at, the wearer of a piece in the current line-up, the cards a line-up offers for
// equipment, and whether a card can wear or change something. The module `gui_equipment` holds
// their caches (`equipsData`, `cardsData`).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/card_view.h"
#include "data/equipment_view.h"
#include "data/player_store_records.h"
#include "data/repository.h"
#include "data/view_trace.h"
#include "data/win01b_data.h"
#include "host/engine/node.h"
#include "screens/gear/gear_entries.h"

namespace app {
class App;
}

namespace gear {

// The `Openlv` unlock id of each slot 1 to 6.
inline constexpr std::array<int, kSlotCount> kSlotUnlockIds = {10, 14, 15, 11, 12, 13};

// `equipsData`: `currAllEquips`, the views of the whole held list, a snapshot between rebuilds.
struct EquipsData {
    std::optional<std::vector<data::EquipView>> currAllEquips; // nothing until first built
};
// `cardsData`: `currChuZhenCards`, the equipment screen's card row.
struct CardsData {
    std::vector<data::CardView> currChuZhenCards;
};
// `materialCardTable`: scratch space while one card icon is built; nothing lives in it between
// uses.
struct MaterialCardTable {
    std::vector<host::WeakNodePtr> widgets;
};

// The slot's unlock level when the player's level is below it (walking `Openlv` from ID 1 to the
// first gap), else nothing: the slot is open.
std::optional<long long> slotLockedAt(const data::Repository& repository, int slot, long long playerLevel);

// `isEquipWeared`: the Name of the first card whose position in the line-up `letter` is the
// piece's `position`; nothing for a free piece or no such card.
std::optional<std::string> isEquipWeared(long long position, const std::vector<data::CardView>& cards,
                                         std::string_view letter);

// `getCurrChuZhenCards`: the views of the line-up's equipment cards, unsorted; fighting cards
// (position 4 or less) take their line-up figures.
std::vector<data::CardView> getCurrChuZhenCards(const data::Repository& repository, const data::Win01bData& store,
                                                std::optional<long long> index, const data::ViewTrace& trace);
// The line-up position of a card in `letter`, or nothing.
std::optional<long long> positionIn(const data::CardView& card, std::string_view letter);
// The card row: sorted by position, stable, cards without a position last.
void sortByPosition(std::vector<data::CardView>& cards, std::string_view letter);

// `haveEquipmentCanWear`: the slot is open and the snapshot holds a free piece of that type.
bool haveEquipmentCanWear(const data::Repository& repository, long long playerLevel,
                          const std::optional<std::vector<data::EquipView>>& currAllEquips, int type);
// `isEquipmentCanCompound`: every EquipCompound row of the form is covered by the held items;
// false for no code, true for a form without rows.
bool isEquipmentCanCompound(const data::Repository& repository, const data::Win01bData& store,
                            std::optional<long long> code);

// What the better-piece and attention queries read.
struct CardRules {
    const data::Repository& repository;
    const std::vector<data::HeldEquip>& held;
    const std::optional<std::vector<data::EquipView>>& currAllEquips;
    long long playerLevel = 0;
    std::string letter;
    data::ViewTrace trace;
};
// `checkEquipmentIdentifer`: an open worn slot whose best piece at the card's position is
// another piece.
bool checkEquipmentIdentifer(const CardRules& rules, const data::CardView& card);
// The first part of `cardCanWearOrCompound`: an empty slot that has a free piece to wear.
bool cardCanWear(const CardRules& rules, const data::CardView& card);

// The six best pieces' ids for one-tap wear, in slot order (open slots only).
std::vector<long long> oneTapList(const CardRules& rules, long long position);

// The App's side: the current letter, the held list, the player's level.
std::string currentLetter(app::App& app);
long long playerLevel(app::App& app);
CardRules rulesOf(app::App& app, std::string letter);
// Rebuilds `currAllEquips` from `equipsDataInDb`.
void rebuildCurrAllEquips(app::App& app);
bool haveEquipmentCanWear(app::App& app, int type);
bool isEquipmentCanCompound(app::App& app, std::optional<long long> code);
std::vector<data::CardView> getCurrChuZhenCards(app::App& app, std::optional<long long> index);
// `cardCanWearOrCompound`: while the equipment screen is shown a better piece counts too, and
// shows that screen's badge.
bool cardCanWearOrCompound(app::App& app, const data::CardView& card);
// The same in a given line-up letter (the equipment screen's, which the gem guide fixes to "a").
bool cardCanWearOrCompound(app::App& app, const data::CardView& card, std::string letter);
// The slot unlock check: the locked tip (text 1, the level, the second part of text 2).
bool checkSlotUnlocked(app::App& app, int slot);
// `updateFateCardInfo`: the line-up figures of a reply, merged as the store merge does.
void updateFateCardInfo(app::App& app, const nlohmann::json& result);

} // namespace gear
