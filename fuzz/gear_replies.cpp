// libFuzzer target: the `result` of the equipment replies (the equipment list 4022, the strengthen
// 37002, the wear 37004 and the one-tap wear 37005, and the compose's id), read as the reply path
// reads them (nesting limited) and decoded into their records; the store parts are merged into a
// store, and the equipment rules then read what the merge left: the line-up's cards and their
// order, wearers, the best pieces, the better-piece and can-wear queries, compose materials and the
// next level's cost; the gem replies (the wear 60001, the compose 60002 and 60003) are merged too,
// and the gem rules read the gems they leave: counts, sockets, bonus sums, panels and recipes; the
// bag's replies (54001 to 54009: the pieces, both sales, the pack, the compose and the room
// purchases) are merged as well, and the bag's orders, sale worths and warnings read the result.
// Nothing may crash whatever the fields hold.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/equipment_view.h"
#include "data/player_store.h"
#include "data/repository.h"
#include "host/util/json_parse.h"
#include "screens/gear/bag_requests.h"
#include "screens/gear/bag_rules.h"
#include "screens/gear/equipment_intensify.h"
#include "screens/gear/equipment_rules.h"
#include "screens/gear/equipment_screen.h"
#include "screens/gear/stone_common.h"

namespace {

// A few rows of each table the rules read, so that the merged pieces meet real rows.
void fillTables(data::Repository& r)
{
    // The modulo gives openlv values from 0 to 6: ids 7 and 14 get 0, and id 8 starts again at 1,
    // so the levels do not rise with the ids.
    for (int id = 1; id <= 15; ++id) {
        r.RepositoryInsertData("Openlv", {{"ID", static_cast<double>(id)},
                                          {"openid", static_cast<double>(id)},
                                          {"openlv", static_cast<double>(id % 7)}});
    }
    for (int type = 1; type <= 6; ++type) {
        // Each code packs tone and type: tone 2 with type 3 gives 8203, and the whole grid runs
        // from 8101 to 8606. A merged piece has to carry one of these codes to meet an Equipment
        // row.
        for (int tone = 1; tone <= 6; ++tone) {
            // nextCode is the same type one tone up, so 8101 leads to 8201. At tone 6 it leads to
            // 8701 to 8706, which have no row, so a lookup of the next piece can also come back
            // empty.
            const double code = 8000 + 100 * tone + type;
            r.RepositoryInsertData("Equipment", {{"ID", code},
                                                 {"type", static_cast<double>(type)},
                                                 {"tone", static_cast<double>(tone)},
                                                 {"qualification", static_cast<double>(10 * tone + type)},
                                                 {"baseAttack", 20.0 * tone},
                                                 {"baseSpeed", 3.0},
                                                 {"nextCode", code + 100}});
        }
    }
    // The cost 1e300 is a finite double far outside the range of long long, where an unchecked
    // cast would be undefined. Only starRate1 and starRate6 are set, so a reader of the rates
    // between them meets an absent field.
    for (int level = 1; level <= 20; ++level) {
        r.RepositoryInsertData("EquipIntensify", {{"ID", static_cast<double>(level)},
                                                  {"StatsRate", 500.0 * level},
                                                  {"armConCost", 100.0 * level},
                                                  {"shoesConCost", 1e300},
                                                  {"starRate1", 10000.0},
                                                  {"starRate6", 0.5}});
    }
    // Three linked steps with codes 7001, 7002 and 7003, shared by the stone, stoneWear and
    // stoneCompose rows. A code changed in one table must change in the others, or the lookups
    // between them stop matching.
    for (int step = 1; step <= 3; ++step) {
        const double code = 7000 + step;
        r.RepositoryInsertData("stone", {{"ID", code}, {"type", 1.0}, {"stoneLvl", 1.0 * step}, {"baseAttack", 1e300}});
        // The chain runs 7001 to 7002 to 7003 and ends with nextCode 0. costMoneyType takes 1, 2
        // and 0 in turn, so each remainder, zero included, occurs once.
        r.RepositoryInsertData("stoneWear", {{"ID", 1.0 * step},
                                             {"equipType", 1.0},
                                             {"stoneSubType", 1.0},
                                             {"turn", 1.0 * step},
                                             {"stoneType", 1.0},
                                             {"stoneCode", code},
                                             {"nextCode", step < 3 ? code + 1 : 0.0},
                                             {"costMoneyType", 1.0 * (step % 3)},
                                             {"costMoneyNum", 500.0 * step},
                                             {"needLvl", 5.0 * step}});
        // costStoneCode is the code one below, so the first recipe asks for 7000, which has no
        // stone row. The negative item count and the 1e300 price are deliberate extremes for the
        // compose arithmetic.
        r.RepositoryInsertData("stoneCompose", {{"ID", 1.0 * step},
                                                {"stoneCode", code},
                                                {"stoneType", 1.0},
                                                {"stoneSubType", 1.0 * step},
                                                {"costStoneCode", code - 1},
                                                {"costStoneNum", 3.0},
                                                {"costItemCode", 3.0},
                                                {"costItemNum", -1.0},
                                                {"costMoneyType", 2.0},
                                                {"costMoneyNum", 1e300}});
    }
    // 8201 is the nextCode of piece 8101, so a merged 8101 leads readRules to this recipe. It is
    // the only row, and other codes find none.
    r.RepositoryInsertData("EquipCompound", {{"ID", 1.0}, {"equipCode", 8201.0}, {"itemCode", 3.0}, {"itemNum", 2.0}});
}

// Gives every rule reader the same filled repository. The reference is const, so one input cannot
// alter the rows that the next one reads.
const data::Repository& tables()
{
    // The static is initialised on the first call only, so the rows are built once and not for
    // each input.
    static const data::Repository* repository = [] {
        // The static pointer keeps the object reachable, so a leak checker does not report it, and
        // no destructor runs at exit.
        auto* r = new data::Repository; // lives for the whole run
        fillTables(*r);
        return r;
    }();
    return *repository;
}

// Runs the equipment rules over whatever the merges left, and changes neither argument. The
// results are dropped, because the calls themselves are the test.
void readRules(const data::Win01bData& store, const data::EquipsDataInDb& equips)
{
    const auto& repository = tables();
    const data::ViewTrace trace;
    // The list is wrapped in an optional because the rules below are handed one. It always holds a
    // value here, so dereferencing it further down needs no test.
    const auto all = std::optional(data::getAllEquipmentData(repository, equips.list, trace));
    for (long long index = 0; index <= 6; ++index) {
        // An index without a letter falls back to "a", so the rules still run for it instead of
        // being skipped.
        const auto letter = gear::letterOf(index).value_or("a");
        auto cards = gear::getCurrChuZhenCards(repository, store, index, trace);
        // The cards are ordered before the rules walk them, using the same letter that the rules
        // are given.
        gear::sortByPosition(cards, letter);
        const gear::CardRules rules{repository, equips.list, all, 12, letter, trace};
        for (const auto& card : cards) {
            (void)gear::checkEquipmentIdentifer(rules, card);
            (void)gear::cardCanWear(rules, card);
            (void)gear::oneTapList(rules, gear::positionIn(card, letter).value_or(0));
        }
        for (const auto& piece : *all) {
            (void)gear::isEquipWeared(piece.position, cards, letter);
        }
    }
    // The Equipment rows have types 1 to 6, so 0 and 7 try the values just outside on both sides.
    for (int type = 0; type <= 7; ++type) {
        (void)gear::haveEquipmentCanWear(repository, 12, all, type);
    }
    // A piece without a nextCode asks about code 0, which the compose table does not hold.
    for (const auto& piece : *all) {
        (void)gear::isEquipmentCanCompound(repository, store,
                                           static_cast<long long>(piece.localData.numberOr("nextCode", 0)));
        // The cost is optional, and its text is made only when there is one.
        if (const auto cost = gear::nextLevelCost(repository, piece)) {
            (void)gear::costText(*cost);
        }
    }
}

// Reads the gem rules twice over: by the codes of the held gems, then by a grid of positions and
// slots that does not depend on what was merged.
void readStoneRules(const data::Win01bData& store, const data::EquipsDataInDb& equips)
{
    const auto& repository = tables();
    // No texts are loaded, so composeView has to manage without them.
    const data::TranslateTable texts;
    // The codes come from the input, so they may match no gem row at all.
    for (const auto& [id, stone] : store.playerHoldStoneInfo) {
        (void)gear::stoneCommon::getStoneCount(store, stone.code);
        (void)gear::stoneCommon::getUnequipStoneId(store, stone.code);
        (void)gear::composeView(repository, texts, store, stone.code);
    }
    for (long long position = 0; position <= 5; ++position) {
        const auto stones = gear::stoneCommon::getCardPositionStoneData(store, position);
        (void)gear::stoneCommon::getBuffData(repository, store, position);
        for (long long slot = 0; slot <= 7; ++slot) {
            const auto bySocket = gear::stoneCommon::getStonePositionStoneData(stones, slot);
            const auto tone = gear::getEquipmentQuality(repository, store, equips, "a", position, slot);
            (void)gear::activationCount(tone);
            for (const auto& [socket, stone] : bySocket) {
                // A null pointer means no wear row fits this gem, slot and socket. levelupPanel
                // takes the row itself, so the test must come first.
                if (const auto* row = gear::wearRowOf(repository, stone.code, slot, socket)) {
                    (void)gear::levelupPanel(repository, store, gear::PanelMode::LevelUp, *row, slot, socket);
                }
            }
            // This panel needs no held gem, so it is reached even when the store is empty.
            if (const auto* first = gear::firstWearRow(repository, slot, 1)) {
                (void)gear::levelupPanel(repository, store, gear::PanelMode::Inlay, *first, slot, 1);
            }
        }
    }
    (void)gear::recipePage(repository, 1);
}

// The bag's orders and sale figures over what the merges left.
void readBagRules(const data::EquipsDataInDb& equips)
{
    const auto& repository = tables();
    const data::ViewTrace trace;
    std::vector<gear::BagEquip> pieces;
    std::vector<data::EquipView> views;
    for (const auto& view : data::getAllEquipmentData(repository, equips.list, trace)) {
        (void)gear::equipWorth(repository, view);
        (void)gear::needsSaleWarning(view);
        // The second value is true for a piece whose position is not 0.
        pieces.push_back({view, view.position != 0});
        // The views are kept in a second list because the sale total takes plain views, while the
        // sort takes the pieces with their flag.
        views.push_back(view);
    }
    (void)gear::equipSaleTotal(repository, views);
    // Both sorts work on the same list, so the second starts from the order the first left, not
    // from the merged order.
    gear::sortEquipForBag(pieces, gear::PacketModel::kEquipNormal, 12);
    gear::sortEquipForBag(pieces, gear::PacketModel::kEquipSell, 12);
}

// The bag's replies, decoded and their store parts merged.
void mergeBagReplies(const nlohmann::json& result, data::Win01bData& store, data::EquipsDataInDb& equips)
{
    if (auto pieces = data::fromJson<gear::GetBagPieces::Reply>(result, "result")) {
        (void)pieces.value().playerHoldCardPieceInfo.size();
    }
    // Serves the two sale replies, which carry their store part in update. A reply that did not
    // decode is passed over and leaves the store as it was.
    const auto merge = [&](auto reply) {
        if (reply) {
            reply.value().update.mergeInto(store, equips);
        }
    };
    merge(gear::SellBagCards::Reply::fromJsonValue(result, "result"));
    merge(gear::SellBagEquips::Reply::fromJsonValue(result, "result"));
    // Besides the store part, this reply has fields of its own, and the piece list among them may
    // be absent, so it is tested before its size is read.
    if (auto opened = gear::OpenBagPack::Reply::fromJsonValue(result, "result")) {
        opened.value().update.mergeInto(store, equips);
        if (opened.value().fields.playerHoldCardPieceInfo) {
            (void)opened.value().fields.playerHoldCardPieceInfo->size();
        }
    }
    if (auto composed = gear::ComposeBagPiece::Reply::fromJsonValue(result, "result")) {
        composed.value().update.mergeInto(store, equips);
        if (composed.value().fields.playerHoldCardPieceInfo) {
            (void)composed.value().fields.playerHoldCardPieceInfo->size();
        }
    }
    // This reply is itself the store part, with no update inside, so the merge helper above does
    // not fit it.
    if (auto room = gear::BuyRoom<1>::Reply::fromJsonValue(result, "result")) {
        room.value().mergeInto(store, equips);
    }
}

} // namespace

// Offers one parsed document to each reply record in turn, merges those that decode, then runs the
// rules on the result. The merges must come first, or the rules would see an empty store.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    // A true result means the text was refused, so there is no document to decode.
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    // Both stores are new for each input, so a failure does not depend on the pieces or gems of
    // earlier inputs.
    data::Win01bData store;
    data::EquipsDataInDb equips;
    // The records are not alternatives: several may accept the same document, and each then merges
    // over what the earlier ones left.
    if (auto list = data::EquipUpdate::fromJsonValue(result, "result")) {
        list.value().mergeInto(store, equips);
    }
    if (auto strengthened = gear::StrengthenEquip<gear::kEquipmentSlot>::Reply::fromJsonValue(result, "result")) {
        strengthened.value().mergeInto(store, equips);
    }
    if (auto worn = gear::WearEquip::Reply::fromJsonValue(result, "result")) {
        worn.value().mergeInto(store, equips);
    }
    if (auto oneTap = gear::OcWearEquip::Reply::fromJsonValue(result, "result")) {
        oneTap.value().mergeInto(store, equips);
    }
    (void)gear::ComposeEquip::Reply::fromJsonValue(result, "result");
    if (auto worn = gear::StoneWear::Reply::fromJsonValue(result, "result")) {
        worn.value().mergeInto(store, equips);
    }
    if (auto composed = gear::StoneCompose::Reply::fromJsonValue(result, "result")) {
        composed.value().mergeInto(store, equips);
    }
    if (auto all = gear::StoneOcCompose::Reply::fromJsonValue(result, "result")) {
        all.value().mergeInto(store, equips);
    }
    // The bag replies merge last, so a sale or purchase acts on pieces that the replies above may
    // already have added.
    mergeBagReplies(result, store, equips);
    readRules(store, equips);
    readStoneRules(store, equips);
    readBagRules(equips);
    return 0;
}
