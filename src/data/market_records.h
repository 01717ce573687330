#pragma once
// The market's reply records: the market rows of "Market.getInfo" and the secret market of
// "Market.getSecretInfo", "Market.refreshSecret" and "Market.buySecret". The home hub reads the
// rows' buy type and item code and the restock time; it keeps the goods lists and the refresh ladder
// steps of the secret market for the two shops that read them (screens/shop/secret_market.h).

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/card_piece_view.h"
#include "data/json_record.h"
#include "data/pack_bonus.h"
#include "data/player_store.h"

namespace data {

// One row of `marketInfo`: `itemBuyType` 0 is ordinary goods, 1 a VIP gift pack.
struct MarketRow {
    static constexpr std::string_view kJsonName = "marketRow";
    long long id = 0;
    long long itemCode = 0;
    long long itemBuyType = 0;
    bool buyLimit = false;
    long long buyNum = 0;
    long long vipLvlLimit = 0;
    long long moneyType = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("id", s.id);
        v("itemCode", s.itemCode);
        v("itemBuyType", s.itemBuyType);
        v("buyLimit", s.buyLimit);
        v("buyNum", s.buyNum, kCount);
        v("vipLvlLimit", s.vipLvlLimit);
        v("moneyType", s.moneyType);
    }
};
struct MarketInfoFields {
    static constexpr std::string_view kJsonName = "marketInfo";
    std::vector<MarketRow> marketInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("marketInfo", s.marketInfo);
    }
};
// "Market.getInfo" as the VIP button's request takes it: the rows and the player record.
using MarketInfoReply = WithStore<MarketInfoFields, PlayerUpdate>;

// One goods entry of a secret market list. A field the server left out reads 0/false; an entry
// that is no record, or a field of another type, makes the whole reply unreadable.
struct SecretGoods {
    static constexpr std::string_view kJsonName = "secretGoods";
    long long id = 0;
    long long goodsType = 0;
    long long goodsCode = 0;
    long long goodsNum = 0;
    bool buyFlag = false;
    long long vipLvl = 0;
    long long costType = 0;
    long long costNum = 0;
    nlohmann::json extra = nlohmann::json::object();
    bool operator==(const SecretGoods&) const = default;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("id", s.id);
        v("goodsType", s.goodsType);
        v("goodsCode", s.goodsCode);
        v("goodsNum", s.goodsNum);
        v("buyFlag", s.buyFlag);
        v("vipLvl", s.vipLvl);
        v("costType", s.costType);
        v("costNum", s.costNum);
    }
};
// The goods lists by market type ("1" to "4") and the ladder step (a `Secret_goods_refresh` id)
// by market type.
using SecretGoodsLists = std::map<std::string, std::vector<SecretGoods>>;
using SecretRefreshSteps = std::map<std::string, long long>;

// "Market.getSecretInfo" and "Market.refreshSecret": the next restock (server time in
// milliseconds, one for every market type), the ladder step of each market type and the goods
// lists by market type ("1" to "4"). What a reply does not carry stays as it was.
struct SecretMarket {
    static constexpr std::string_view kJsonName = "secretMarket";
    std::optional<double> marketSecretRefreshTimeInfo;
    std::optional<SecretRefreshSteps> marketSecretRefreshInfo;
    std::optional<SecretGoodsLists> marketSecretInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("marketSecretRefreshTimeInfo", s.marketSecretRefreshTimeInfo);
        v("marketSecretRefreshInfo", s.marketSecretRefreshInfo);
        v("marketSecretInfo", s.marketSecretInfo);
    }
};
using SecretInfoReply = SecretMarket;

// A restock time (server milliseconds) in whole seconds; nothing for one that is no time at all
// (not a number, before 1970 or beyond 2^53 ms), which the shops then leave out.
inline std::optional<long long> restockSeconds(double ms)
{
    return wholeNumberIn(std::floor(ms / 1000), Span{0, kMaxWholeNumber / 1000});
}
// The refresh: the secret market and the gold or item it cost.
using SecretRefreshReply = WithStore<SecretMarket>;

// "Market.buySecret": the restock time, the goods lists with the bought entry marked and the held
// card pieces, with the store part. It carries no ladder steps: a purchase leaves them.
struct SecretPurchase {
    static constexpr std::string_view kJsonName = "buySecret";
    std::optional<double> marketSecretRefreshTimeInfo;
    std::optional<SecretGoodsLists> marketSecretInfo;
    std::optional<std::vector<HeldCardPiece>> playerHoldCardPieceInfo;
    std::optional<std::vector<PackBonus>> playerPackBonusInfo; // the packs the goods opened, if any
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("marketSecretRefreshTimeInfo", s.marketSecretRefreshTimeInfo);
        v("marketSecretInfo", s.marketSecretInfo);
        v("playerHoldCardPieceInfo", s.playerHoldCardPieceInfo);
        v("playerPackBonusInfo", s.playerPackBonusInfo);
    }
};
using SecretBuyReply = WithStore<SecretPurchase>;

} // namespace data
