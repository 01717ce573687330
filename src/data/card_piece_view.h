#pragma once
// Fragment views: one kind of held card fragments joined with its `CardPiece` row and the `Card`
// row of the card the fragments make.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/record.h"
#include "data/repository.h"
#include "data/view_trace.h"

namespace data {

// A held fragment record as the replies carry it (`playerHoldCardPieceInfo` entries).
struct HeldCardPiece {
    static constexpr std::string_view kJsonName = "cardPiece";
    long long id = 0;
    long long pieceCode = 0;
    long long num = 0;
    nlohmann::json extra = nlohmann::json::object();
    bool operator==(const HeldCardPiece&) const = default;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("id");
        v("id", s.id);
        v("pieceCode", s.pieceCode);
        v("num", s.num);
    }
};

// The piece list of `Card.pieceInfo` and of the replies that change it.
struct HeldCardPieceList {
    static constexpr std::string_view kJsonName = "cardPieces";
    std::vector<HeldCardPiece> playerHoldCardPieceInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerHoldCardPieceInfo", s.playerHoldCardPieceInfo);
    }
};

struct FragmentView {
    long long ID = 0;  // the held entry's id
    long long num = 0; // the count held
    std::string Icon;  // of the card the fragments make
    std::string desc;  // that card's description
    double NowQuality = 0;
    double AttackAttribute = 0;
    Record localData; // the CardPiece row
};

// Nothing for no entry, for a missing CardPiece row (debug line "未找到该碎片 " and the code), for a
// row without `cardCode` and for a card without a Card row.
std::optional<FragmentView> getCardPieceData(const Repository& repository, const HeldCardPiece* entry,
                                             const ViewTrace& trace);
// The views of every entry in list order, without entries that have none or hold 0.
std::vector<FragmentView> getAllCardPieceData(const Repository& repository, const std::vector<HeldCardPiece>& list,
                                              const ViewTrace& trace);

} // namespace data
