// libFuzzer target: the `result` of the old item bag's and the card-piece pop-up's replies, read as
// the reply path reads them (nesting limited) and decoded into their records: the held items
// (44001) and one opened pack (29001) are merged into a store, whose items the bag then shows
// (views, both orders, the rows of five); the pop-up's progress replies (8004, 8005, 8006, with the
// activity rows grouped) and the composition's piece list (8003), whose pieces the pop-up then
// reads (views, where each is won, the count label). Nothing may crash whatever the fields hold.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/card_piece_view.h"
#include "data/item_view.h"
#include "data/player_store.h"
#include "data/repository.h"
#include "host/util/json_parse.h"
#include "legacy/screens/card_piece_popup.h"
#include "legacy/screens/old_item_bag.h"
#include "screens/gear/gear_entries.h"

namespace {

// A few rows of each table the screens read, so that decoded codes meet real rows.
void fillTables(data::Repository& repo)
{
    for (int id = 1; id <= 6; ++id) {
        repo.RepositoryInsertData("Item", {{"ID", static_cast<double>(id)},
                                           {"type", static_cast<double>(id % 6)},
                                           {"subType", 1.0},
                                           {"quality", static_cast<double>(id)},
                                           {"icon", "icon_" + std::to_string(id)}});
    }
    const char* escs[] = {"[a,b]", "[]", "x", "[第一关，第二关]"};
    const char* ids[] = {"[1,2,3]", "[]", "not json", "[1e300,-5]"};
    for (int id = 1; id <= 4; ++id) {
        repo.RepositoryInsertData("CardPiece", {{"ID", static_cast<double>(id)},
                                                {"cardCode", static_cast<double>(100 + id)},
                                                {"num", static_cast<double>(id * 10)},
                                                {"missiontype", static_cast<double>(id - 1)},
                                                {"missionesc", escs[id - 1]},
                                                {"missionid", ids[id - 1]}});
        repo.RepositoryInsertData("Card", {{"ID", static_cast<double>(100 + id)},
                                           {"star", static_cast<double>(id)},
                                           {"icon", "card_" + std::to_string(id)}});
    }
    repo.RepositoryInsertData("Mission_activity", {{"ID", 50101.0}, {"desc", "d"}});
}

void readItems(const data::Repository& tables, const data::Win01bData& store)
{
    auto items = data::getAllItemsDataWithExceptedUids(tables, store.playerHoldItemInfo, data::ViewTrace{});
    for (int order : {1, 2, 3}) {
        legacy::sortItems(items, order);
    }
    const auto rows = legacy::itemRowCount(items.size());
    for (std::size_t r = 0; r <= rows + 1; ++r) {
        for (auto place : legacy::itemRow(r, items.size())) {
            (void)items.at(place);
        }
    }
}

void readPieces(const data::Repository& tables, const data::HeldCardPieceList& list)
{
    for (const auto& view : data::getAllCardPieceData(tables, list.playerHoldCardPieceInfo, data::ViewTrace{})) {
        (void)legacy::pieceStages(view.localData);
        (void)legacy::pieceCountText(view.num, static_cast<long long>(view.localData.numberOr("num", 0)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    data::Repository tables;
    fillTables(tables);
    data::Win01bData store;
    data::EquipsDataInDb equips;
    if (auto held = legacy::GetHeldItems::Reply::fromJsonValue(result, "result")) {
        held.value().mergeInto(store, equips);
    }
    if (auto opened = gear::OpenOnePack::Reply::fromJsonValue(result, "result")) {
        opened.value().update.mergeInto(store, equips);
        for (const auto& bonus : opened.value().fields.playerPackBonusInfo) {
            (void)tables.find("Item_Pack", static_cast<double>(bonus.id));
        }
    }
    readItems(tables, store);
    (void)data::fromJson<legacy::GetPieceMissionInfo::Reply>(result, "result");
    (void)data::fromJson<legacy::GetPieceEssenceInfo::Reply>(result, "result");
    if (auto activity = data::fromJson<legacy::GetPieceActivityInfo::Reply>(result, "result")) {
        (void)legacy::groupActivityStages(tables, activity.value().missionActivityInfo);
    }
    if (auto composed = legacy::ComposePieceByCard::Reply::fromJsonValue(result, "result")) {
        composed.value().update.mergeInto(store, equips);
        readPieces(tables, composed.value().fields);
    }
    return 0;
}
