#pragma once
// The bag's requests (slot 54) and their reply records: the piece list, the two sales, opening
// packs, composing a piece and the three room purchases. The strengthen from the bag is
// `StrengthenEquip<kBagSlot>` (equipment_intensify.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/card_piece_view.h"
#include "data/player_store.h"
#include "screens/gear/gear_entries.h"

namespace gear {

inline constexpr int kPacketSlot = 54;

// 54009: every held piece.
struct GetBagPieces {
    static constexpr app::RequestCode code{kPacketSlot, 9};
    using Reply = data::HeldCardPieceList;
    app::GameCall call() const { return app::GameCall::of("Card", "pieceInfo"); }
};

// The player's money and soul after a sale; either may be absent.
struct SaleMiniInfo {
    static constexpr std::string_view kJsonName = "saleMiniInfo";
    std::optional<long long> money;
    std::optional<long long> soul;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("money", s.money, data::kCount);
        v("soul", s.soul, data::kCount);
    }
};
struct SaleFields {
    static constexpr std::string_view kJsonName = "sale";
    std::optional<SaleMiniInfo> playerMiniInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerMiniInfo", s.playerMiniInfo);
    }
};

// 54006 and 54007: the picked cards or equipment, sold in one request.
struct SellBagCards {
    static constexpr app::RequestCode code{kPacketSlot, 6};
    using Reply = data::WithStore<SaleFields>;
    std::vector<long long> cards;
    app::GameCall call() const { return app::GameCall::of("Card", "sell", app::Params().idList("cardIdList", cards)); }
};
struct SellBagEquips {
    static constexpr app::RequestCode code{kPacketSlot, 7};
    using Reply = data::WithStore<SaleFields>;
    std::vector<long long> equips;
    app::GameCall call() const
    {
        return app::GameCall::of("Equip", "sell", app::Params().idList("equipIdList", equips));
    }
};

struct OpenPackFields {
    static constexpr std::string_view kJsonName = "openPack";
    std::optional<std::vector<data::HeldCardPiece>> playerHoldCardPieceInfo;
    std::vector<PackBonus> playerPackBonusInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerHoldCardPieceInfo", s.playerHoldCardPieceInfo);
        v("playerPackBonusInfo", s.playerPackBonusInfo);
    }
};

// 54003: n packs of one code; the code travels quoted, as the server reads it.
struct OpenBagPack {
    static constexpr app::RequestCode code{kPacketSlot, 3};
    using Reply = data::WithStore<OpenPackFields>;
    long long itemCode = 0;
    long long nums = 1;
    app::GameCall call() const
    {
        return app::GameCall::of("Player", "openPack",
                                 app::Params().text("code", std::to_string(itemCode)).number("nums", nums));
    }
};

// A card the compose added.
struct AddedCard {
    static constexpr std::string_view kJsonName = "addedCard";
    long long id = 0;
    long long cardCode = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("id");
        v("id", s.id);
        v("cardCode", s.cardCode);
    }
};
struct PieceComposeFields {
    static constexpr std::string_view kJsonName = "pieceCompose";
    std::vector<AddedCard> playerCardAddInfo;
    std::optional<std::vector<data::HeldCardPiece>> playerHoldCardPieceInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerCardAddInfo", s.playerCardAddInfo);
        v("playerHoldCardPieceInfo", s.playerHoldCardPieceInfo);
    }
};

// 54001: the card of a piece row, by its code (not quoted).
struct ComposeBagPiece {
    static constexpr app::RequestCode code{kPacketSlot, 1};
    using Reply = data::WithStore<PieceComposeFields>;
    long long cardCode = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Card", "pieceCompose", app::Params().number("cardCode", cardCode));
    }
};

// `buyLimit` of `Player`: type 1 cards (54004), 2 items and gems (54005), 3 equipment (54008).
template <int Type>
struct BuyRoom {
    static_assert(Type >= 1 && Type <= 3);
    static constexpr app::RequestCode code{kPacketSlot, Type == 1 ? 4 : Type == 2 ? 5 : 8};
    using Reply = data::StoreUpdate;
    app::GameCall call() const
    {
        return app::GameCall::of("Player", "buyLimit", app::Params().number("type", static_cast<long long>(Type)));
    }
};

} // namespace gear
