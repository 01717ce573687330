/*
 * Joins held fragment entries to two tables: the entry's piece code finds a CardPiece row, whose
 * cardCode then finds the Card row that supplies icon, description, star and attack nature. The
 * list function runs the single join per entry and moves the finished views out.
 */
#include "data/card_piece_view.h"

#include "data/win01b_data_utils.h"

namespace data {

std::optional<FragmentView> getCardPieceData(const Repository& repository, const HeldCardPiece* entry,
                                             const ViewTrace& trace)
{
    if (entry == nullptr) {
        return std::nullopt;
    }
    const Record* piece = repository.find("CardPiece", static_cast<double>(entry->pieceCode));
    if (piece == nullptr) {
        trace("未找到该碎片 " + std::to_string(entry->pieceCode));
        return std::nullopt;
    }
    // A row without a card code ends here with no trace line, unlike the two failed row lookups.
    const auto cardCode = piece->optionalNumber("cardCode");
    if (!cardCode) {
        return std::nullopt;
    }
    const Record* card = repository.find("Card", *cardCode);
    if (card == nullptr) {
        trace("fragment view: no Card row for code " + formatNumber(*cardCode));
        return std::nullopt;
    }
    FragmentView v;
    v.ID = entry->id;
    v.num = entry->num;
    v.Icon = card->textOr("icon", "");
    v.desc = getCardDesc(repository, *card);
    v.NowQuality = card->numberOr("star", 0);
    v.AttackAttribute = card->numberOr("attackNature", 0);
    v.localData = *piece;
    return v;
}

std::vector<FragmentView> getAllCardPieceData(const Repository& repository, const std::vector<HeldCardPiece>& list,
                                              const ViewTrace& trace)
{
    std::vector<FragmentView> out;
    for (const HeldCardPiece& entry : list) {
        // The count is tested after the join, so an entry holding 0 is still looked up and can
        // still write a trace line.
        if (auto view = getCardPieceData(repository, &entry, trace); view && view->num != 0) {
            out.push_back(std::move(*view));
        }
    }
    return out;
}

} // namespace data
