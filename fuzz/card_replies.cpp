// libFuzzer target: the `result` of a card screen's reply, as the reply path reads it (nesting
// limited), through the records the card screens decode it into and on into a store: the partner
// hub's prompts (43001); the line-up change (9001), whose store part is merged and read back as the
// formation and the picker read it; the level-up feed (10001), merged into a store holding the
// target, whose new figures go through the exp bar's plan; the card list's sale, piece list and
// piece composition (8001 to 8003), the pieces into their views and order; the evolve step (11001),
// merged into a store holding the card, whose held counts are read; the fate slots' placement
// (25001), merged and read as the fate screen reads a line-up (its slots, fates and picker), and
// the purchase step (25002); the soul upgrade (33001), merged into a store holding the main card,
// which is read back and previewed. Nothing may crash whatever the fields hold. A new reply of the card
// screens adds its record to kReaders.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/json_record.h"
#include "data/player_store.h"
#include "data/repository.h"
#include "data/win01b_data.h"
#include "host/util/json_parse.h"
#include "screens/cards/card_growth_state.h"
#include "screens/cards/card_list_rules.h"
#include "screens/cards/evolve_rules.h"
#include "screens/cards/evolve_screen.h"
#include "screens/cards/fate_rules.h"
#include "screens/cards/soul_rules.h"
#include "screens/cards/formation.h"
#include "screens/cards/lineup_picker.h"
#include "screens/cards/partner_hub.h"

namespace {

using Reader = void (*)(const nlohmann::json& result);

void hubPrompts(const nlohmann::json& result)
{
    if (auto reply = data::fromJson<cards::HubPromptReply>(result)) {
        (void)reply->playerPromptInfo.has("1");
    }
}

void lineupChange(const nlohmann::json& result)
{
    auto update = data::StoreUpdate::fromJsonValue(result, "result");
    if (!update) {
        return;
    }
    data::Win01bData store;
    data::EquipsDataInDb equips;
    update->mergeInto(store, equips);
    for (const char* letter : {"a", "b", "c", "d", "e"}) {
        (void)cards::pageCards(store, letter);
    }
    for (const auto& e : store.playerHoldCardHsingInfo) {
        (void)cards::inLineup(store.playerHoldCardHsingInfo, e.rank, e.hid);
        (void)cards::familyRefusal(store.playerHoldCardHsingInfo, store.playerHoldCardInfo, e.rank, true, e.hid);
    }
}

void levelUpFeed(const nlohmann::json& result)
{
    auto feed = data::StoreUpdate::fromJsonValue(result, "result");
    if (!feed) {
        return;
    }
    data::Win01bData store;
    data::EquipsDataInDb equips;
    store.playerHoldCardInfo[5] = data::HeldCard{.id = 5, .cardCode = 4004301, .lvl = 5};
    feed->mergeInto(store, equips);
    if (auto it = store.playerHoldCardInfo.find(5); it != store.playerHoldCardInfo.end()) {
        cards::BarInput in{.oldLevel = 5,
                           .oldExp = 0,
                           .oldMaxExp = 100,
                           .newLevel = it->second.lvl,
                           .newExp = static_cast<double>(it->second.exp),
                           .newMaxExp = 100,
                           .nowLevel = 5,
                           .maxLevel = 40};
        (void)cards::planExpBar(in);
    }
}

void cardPieces(const nlohmann::json& result)
{
    if (auto pieces = data::fromJson<data::HeldCardPieceList>(result)) {
        const data::Repository repository;
        (void)cards::pieceViews(repository, *pieces, data::ViewTrace{});
    }
    (void)data::WithStore<data::HeldCardPieceList>::fromJsonValue(result, "result");
}

void evolveStep(const nlohmann::json& result)
{
    auto reply = data::WithStore<cards::EvolveResult>::fromJsonValue(result, "result");
    if (!reply) {
        return;
    }
    data::Win01bData store;
    data::EquipsDataInDb equips;
    store.playerHoldCardInfo[2] = data::HeldCard{.id = 2, .cardCode = 4004101, .lvl = 9};
    reply->update.mergeInto(store, equips);
    (void)store.playerHoldCardInfo.count(reply->fields.cardEvolveInfo);
    (void)cards::heldCounts(cards::EvolveRoute{.itemCode = {2, 4, 0, 0}}, store.playerHoldItemInfo);
}

void fatePlacement(const nlohmann::json& result)
{
    auto update = data::StoreUpdate::fromJsonValue(result, "result");
    if (!update) {
        return;
    }
    data::Win01bData store;
    data::EquipsDataInDb equips;
    update->mergeInto(store, equips);
    const data::Repository repository;
    for (const char* letter : {"a", "b", "c", "d", "e"}) {
        const auto lineup = cards::lineupCards(store, letter);
        const auto records = store.playerHoldEquipCardInfo[letter];
        for (const auto& [position, card] : lineup.byPosition) {
            (void)cards::fatePlaces(repository, nullptr, lineup.codes(), records, {});
            (void)cards::partnerRows(repository, nullptr, lineup.codes());
            (void)cards::slotPosition(position, 1);
        }
        (void)cards::fateCandidates(repository, store, lineup);
    }
    (void)data::fromJson<cards::FatePurchaseInfo>(result);
}

void soulUpgrade(const nlohmann::json& result)
{
    auto update = data::StoreUpdate::fromJsonValue(result, "result");
    if (!update) {
        return;
    }
    data::Win01bData store;
    data::EquipsDataInDb equips;
    store.playerHoldCardInfo[12] = data::HeldCard{.id = 12, .cardCode = 4004002, .lvl = 3};
    update->mergeInto(store, equips);
    const data::Repository repository;
    if (auto it = store.playerHoldCardInfo.find(12); it != store.playerHoldCardInfo.end()) {
        (void)cards::soulPreview(repository, 1, it->second.soulLvl, 5, {.item = false, .soulLvl = it->second.soulLvl});
    }
}

// The sale's and the purchase's replies are plain store parts, read as the feed's is.
constexpr Reader kReaders[] = {hubPrompts, lineupChange,  levelUpFeed, cardPieces,
                               evolveStep, fatePlacement, soulUpgrade};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    for (Reader read : kReaders) {
        read(result);
    }
    return 0;
}
