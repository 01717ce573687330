/*
 * Answers the gear screens' questions about equipment: which slot is open, who wears a piece,
 * which cards a line-up offers, and whether a card has something to put on or change. The upper
 * functions work from the data passed to them; the App overloads collect that data from app state
 * and forward it. `slotLockedAt` sits under the wear, better-piece and one-tap queries, so a
 * change to it reaches them together. Free-piece queries read the `currAllEquips` snapshot while
 * better-piece queries read the held list, so the snapshot has to be rebuilt after that list
 * changes.
 */
#include "screens/gear/equipment_rules.h"

#include <algorithm>

#include "app/application.h"
#include "app/tips.h"
#include "app/error_hook.h"
#include "data/value.h"
#include "data/player_store.h"
#include "screens/gear/equipment_screen.h"
#include "ui/ui_services.h"

namespace gear {

// Nothing means open, and an out-of-range slot also gives nothing, so a caller that takes a slot
// from a widget checks the range itself. Slot 2 maps to unlock id 14: with an `openlv` of 30, a
// level 29 player gets 30 back and a level 30 player gets nothing.
std::optional<long long> slotLockedAt(const data::Repository& repository, int slot, long long playerLevel)
{
    if (slot < 1 || slot > kSlotCount) {
        return std::nullopt;
    }
    const int unlockId = kSlotUnlockIds[static_cast<std::size_t>(slot - 1)];
    for (const data::Record* row : repository.walkFromOne("Openlv")) {
        const double level = row->numberOr("openlv", 0);
        // A matching row at or below the player's level does not end the walk, so a later row with
        // the same id can still lock the slot. A row without `openlv` counts as level 0.
        if (row->numberOr("openid", 0) == unlockId && level > static_cast<double>(playerLevel)) {
            return static_cast<long long>(level);
        }
    }
    return std::nullopt;
}

std::optional<long long> positionIn(const data::CardView& card, std::string_view letter)
{
    if (!card.rankMap) {
        return std::nullopt;
    }
    const auto it = card.rankMap->find(std::string(letter));
    if (it == card.rankMap->end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<std::string> isEquipWeared(long long position, const std::vector<data::CardView>& cards,
                                         std::string_view letter)
{
    if (position == 0) {
        return std::nullopt;
    }
    for (const auto& card : cards) {
        if (positionIn(card, letter) == position) {
            return card.Name;
        }
    }
    return std::nullopt;
}

std::vector<data::CardView> getCurrChuZhenCards(const data::Repository& repository, const data::Win01bData& store,
                                                std::optional<long long> index, const data::ViewTrace& trace)
{
    std::vector<data::CardView> out;
    const auto letter = index ? letterOf(*index) : std::nullopt;
    if (!letter) {
        return out;
    }
    const auto line = store.playerHoldEquipCardInfo.find(*letter);
    if (line == store.playerHoldEquipCardInfo.end()) {
        return out;
    }
    const auto fighting = store.playerHoldFateCardInfo.find(*letter);
    for (const auto& [id, card] : line->second) {
        const auto rank = card.rankMap.find(*letter);
        // A card at position 3 is read from the fate records; one at position 7, or with no
        // position in this line-up, is read from the equipment records.
        const bool fights = rank != card.rankMap.end() && rank->second <= 4;
        std::optional<data::CardView> view;
        if (fights) {
            // A fighting card without a fate record is left out of the result; it does not fall
            // back to its equipment figures.
            if (fighting == store.playerHoldFateCardInfo.end()) {
                continue;
            }
            const auto it = fighting->second.find(id);
            if (it == fighting->second.end()) {
                continue;
            }
            view = data::cardViewOf(repository, it->second, trace);
        } else {
            view = data::cardViewOf(repository, card, trace);
        }
        if (view) {
            out.push_back(std::move(*view));
        }
    }
    return out;
}

void sortByPosition(std::vector<data::CardView>& cards, std::string_view letter)
{
    const std::string l(letter);
    // Two cards without a position compare false both ways, which makes them equal and keeps the
    // ordering strict, as `std::stable_sort` requires. Positions none, 3, none, 1 come out as 1,
    // 3, none, none, the last two in their former order.
    std::stable_sort(cards.begin(), cards.end(), [&l](const data::CardView& a, const data::CardView& b) {
        const auto pa = positionIn(a, l);
        const auto pb = positionIn(b, l);
        if (!pa || !pb) {
            return pa.has_value() && !pb.has_value();
        }
        return *pa < *pb;
    });
}

bool haveEquipmentCanWear(const data::Repository& repository, long long playerLevel,
                          const std::optional<std::vector<data::EquipView>>& currAllEquips, int type)
{
    if (slotLockedAt(repository, type, playerLevel) || !currAllEquips) {
        return false;
    }
    return std::any_of(currAllEquips->begin(), currAllEquips->end(), [type](const data::EquipView& v) {
        return v.position == 0 && v.localData.numberOr("type", 0) == type;
    });
}

bool isEquipmentCanCompound(const data::Repository& repository, const data::Win01bData& store,
                            std::optional<long long> code)
{
    if (!code) {
        return false;
    }
    const auto* table = repository.table("EquipCompound");
    if (table == nullptr) {
        return true;
    }
    // Rows for the same code add up as conditions: the first one short of items ends with false,
    // and a code that no row mentions falls through to true.
    for (const data::Record& row : table->records()) {
        if (row.numberOr("equipCode", -1) != static_cast<double>(*code)) {
            continue;
        }
        const double itemCode = row.numberOr("itemCode", -1);
        long long held = 0;
        for (const auto& [id, item] : store.playerHoldItemInfo) {
            if (item.num > 0 && static_cast<double>(item.itemCode) == itemCode) {
                held = item.num; // the last stack walked
            }
        }
        if (static_cast<double>(held) < row.numberOr("itemNum", 0)) {
            return false;
        }
    }
    return true;
}

// Covers the slots that hold a piece and leaves empty ones to `cardCanWear`. The best piece is
// compared by id, not by figures, and a card without a position asks for the best at position 0.
bool checkEquipmentIdentifer(const CardRules& rules, const data::CardView& card)
{
    if (!card.equipMap) {
        return false;
    }
    const auto worn = card.equipMap->find(rules.letter);
    if (worn == card.equipMap->end()) {
        return false;
    }
    const auto position = positionIn(card, rules.letter);
    for (const auto& [slotLetter, id] : worn->second) {
        const auto slot = numberOfLetter(slotLetter);
        if (!slot || slotLockedAt(rules.repository, *slot, rules.playerLevel)) {
            continue;
        }
        const auto best =
            data::getAutoEquipmentData(rules.repository, rules.held, position.value_or(0), *slot, rules.trace);
        if (best && best->ID != id) {
            return true;
        }
    }
    return false;
}

bool cardCanWear(const CardRules& rules, const data::CardView& card)
{
    const std::map<std::string, long long>* worn = nullptr;
    if (card.equipMap) {
        const auto it = card.equipMap->find(rules.letter);
        if (it != card.equipMap->end()) {
            worn = &it->second;
        }
    }
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const std::string l(euipTypeChangTable[static_cast<std::size_t>(slot - 1)]);
        if ((worn == nullptr || worn->count(l) == 0) &&
            haveEquipmentCanWear(rules.repository, rules.playerLevel, rules.currAllEquips, slot)) {
            return true;
        }
    }
    return false;
}

std::vector<long long> oneTapList(const CardRules& rules, long long position)
{
    // A locked slot or one without a candidate adds no id, so an index in this list does not tell
    // the slot. With candidates for slots 1 and 3 alone it holds two ids.
    std::vector<long long> ids;
    for (int type = 1; type <= kSlotCount; ++type) {
        if (slotLockedAt(rules.repository, type, rules.playerLevel)) {
            continue;
        }
        if (auto best = data::getAutoEquipmentData(rules.repository, rules.held, position, type, rules.trace)) {
            ids.push_back(best->ID);
        }
    }
    return ids;
}

std::string currentLetter(app::App& app)
{
    return ui::currentLineupLetter(app);
}

long long playerLevel(app::App& app)
{
    const auto& player = ui::store(app).playerInfo;
    return player ? player->level : 0;
}

// The result refers to the App's repository, held list and snapshot but carries its own level and
// letter. Use it at once: kept across a player update, it would pair live lists with an old level.
CardRules rulesOf(app::App& app, std::string letter)
{
    return CardRules{ui::repository(app),
                     app.state<data::EquipsDataInDb>().list,
                     app.state<EquipsData>().currAllEquips,
                     playerLevel(app),
                     std::move(letter),
                     ui::viewTrace(app)};
}

void rebuildCurrAllEquips(app::App& app)
{
    app.state<EquipsData>().currAllEquips =
        data::getAllEquipmentData(ui::repository(app), app.state<data::EquipsDataInDb>().list, ui::viewTrace(app));
}

bool haveEquipmentCanWear(app::App& app, int type)
{
    return haveEquipmentCanWear(ui::repository(app), playerLevel(app), app.state<EquipsData>().currAllEquips, type);
}

bool isEquipmentCanCompound(app::App& app, std::optional<long long> code)
{
    return isEquipmentCanCompound(ui::repository(app), ui::store(app), code);
}

std::vector<data::CardView> getCurrChuZhenCards(app::App& app, std::optional<long long> index)
{
    return getCurrChuZhenCards(ui::repository(app), ui::store(app), index, ui::viewTrace(app));
}

bool cardCanWearOrCompound(app::App& app, const data::CardView& card)
{
    return cardCanWearOrCompound(app, card, currentLetter(app));
}

bool cardCanWearOrCompound(app::App& app, const data::CardView& card, std::string letter)
{
    const auto rules = rulesOf(app, std::move(letter));
    if (cardCanWear(rules, card)) {
        return true;
    }
    // An empty slot with a piece for it has already answered true above, without touching the
    // badge. From here the call has a side effect: it shows the screen's badge, and it does not
    // hide it when a card has nothing better.
    auto& table = app.state<GuiEquipmentTable>();
    if (!table.topNode.lock() || !checkEquipmentIdentifer(rules, card)) {
        return false;
    }
    if (auto badge = table.identifer.lock()) {
        badge->setVisible(true);
    }
    return true;
}

bool checkSlotUnlocked(app::App& app, int slot)
{
    const auto level = slotLockedAt(ui::repository(app), slot, playerLevel(app));
    if (!level) {
        return true;
    }
    const auto& texts = ui::texts(app);
    app::showTips(app, nullptr,
                  texts.textOrEmpty("gui_equipment", 1) + data::formatNumber(static_cast<double>(*level)) +
                      texts.part("gui_equipment", 2, 2).value_or(""));
    return false;
}

void updateFateCardInfo(app::App& app, const nlohmann::json& result)
{
    if (!result.is_object() || !result.contains("playerHoldFateCardInfo")) {
        return;
    }
    // The reply may carry other parts; copying just this key keeps them out of the merge. A merge
    // fault is logged as a warning and does not stop the caller.
    nlohmann::json only = {{"playerHoldFateCardInfo", result["playerHoldFateCardInfo"]}};
    if (auto fault = data::updateCardCache(ui::store(app), app.state<data::EquipsDataInDb>(), only)) {
        app::warning(app, "updateFateCardInfo: " + *fault);
    }
}

} // namespace gear
