#pragma once
// The shop (module `gui31`) on `shopScene` ("Gui31", slot 23): four tabs (draws, market, VIP
// packs, recharges) and the VIP screen's button; the draw tab's three recruit tiers with their
// free-draw countdowns and the tier pop-up ("Gui31.7"); the reveal of a draw's cards (the poster
// "wanted_icon_sub2", the scroll "WantedScroll" with its ten cards "wanted_icon_sub", the result
// buttons "WantedButton"). The market, VIP and recharge rows are the next screens' to draw: their
// lists are built empty here.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/market_records.h"
#include "data/pack_bonus.h"
#include "data/player_store.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/shop/market_rules.h"
#include "screens/shop/shop_rules.h"
#include "ui/shop_badge.h"

namespace app {
class App;
}
namespace host {
class Scene;
class MenuItem;
} // namespace host

namespace shop {

inline constexpr int kShopSlot = 23;
inline constexpr std::string_view kShopSceneKey = "shopScene";
inline constexpr std::string_view kShopLayout = "Gui31";
inline constexpr std::string_view kTierPopupLayout = "Gui31.7";
inline constexpr std::string_view kPosterLayout = "wanted_icon_sub2";
inline constexpr std::string_view kResultButtonsLayout = "WantedButton";
inline constexpr std::string_view kScrollLayout = "WantedScroll";
inline constexpr std::string_view kRingCardLayout = "wanted_icon_sub";

// Touch order (lower first): the shop's menus, the tier pop-up, the reveal.
inline constexpr int kShopMenuPriority = -128;
inline constexpr int kTierPopupPriority = -131;
inline constexpr int kTierPopupMenuPriority = -132;
inline constexpr int kRevealPriority = -133;
inline constexpr int kRevealButtonPriority = -134;

// "Gui31".
inline constexpr std::string_view kTabMenu = "tabMenu";
inline constexpr std::array<std::string_view, 4> kTabButtons = {"tabDraw", "tabMarket", "tabVip", "tabRecharge"};
inline constexpr std::array<std::string_view, 4> kTabMarks = {"tabMark1", "tabMark2", "tabMark3", "tabMark4"};
inline constexpr std::string_view kVipButton = "vipButton";
inline constexpr std::string_view kDrawPanel = "drawPanel";
inline constexpr std::string_view kDrawMenu = "drawMenu";
// Tier 3's button is the one the new player's guide points at.
inline constexpr std::array<std::string_view, 3> kTierButtons = {"tierOffer1", "tierOffer2", "recruitOffer"};
inline constexpr std::array<std::string_view, 3> kTierPrices = {"tierPrice1", "tierPrice2", "tierPrice3"};
inline constexpr std::array<std::string_view, 2> kTierClocks = {"tierClock2", "tierClock3"};
inline constexpr std::string_view kFirstPaidMark = "firstPaidMark";
inline constexpr std::string_view kListArea = "listArea";
inline constexpr std::string_view kShopSceneMembers[] = {
    kTabMenu,        kTabButtons[0],  kTabButtons[1],  kTabButtons[2], kTabButtons[3], kTabMarks[0],
    kTabMarks[1],    kTabMarks[2],    kTabMarks[3],    kVipButton,     kDrawPanel,     kDrawMenu,
    kTierButtons[0], kTierButtons[1], kTierButtons[2], kTierPrices[0], kTierPrices[1], kTierPrices[2],
    kTierClocks[0],  kTierClocks[1],  kFirstPaidMark,  kListArea};

// "Gui31.7".
inline constexpr std::string_view kTierBackground = "tierBackground";
inline constexpr std::string_view kTierTitle = "tierTitle";
inline constexpr std::string_view kTierCaption = "tierCaption";
inline constexpr std::string_view kTopTierCaption = "topTierCaption";
inline constexpr std::string_view kGoldLine = "goldLine";
inline constexpr std::string_view kPurseLine = "purseLine";
inline constexpr std::string_view kCloseButton = "closeButton";
inline constexpr std::string_view kFreeButton = "drawButton"; // the guide's hole falls on it
inline constexpr std::string_view kSingleButton = "singleButton";
inline constexpr std::string_view kTenButton = "tenButton";
inline constexpr std::string_view kSingleIcon = "singleIcon";
inline constexpr std::string_view kSinglePrice = "singlePrice";
inline constexpr std::string_view kTenIcon = "tenIcon";
inline constexpr std::string_view kTenPrice = "tenPrice";
inline constexpr std::string_view kFirstPaidBadge = "firstPaidBadge";
inline constexpr std::string_view kTierPopupMembers[] = {
    kTierBackground, kTierTitle, kTierCaption, kTopTierCaption, kGoldLine, kPurseLine, kCloseButton,   kFreeButton,
    kSingleButton,   kTenButton, kSingleIcon,  kSinglePrice,    kTenIcon,  kTenPrice,  kFirstPaidBadge};

// "wanted_icon_sub2": the poster of a single draw.
inline constexpr std::string_view kDrawnCard = "drawnCard"; // its button; the guide's last hole
inline constexpr std::string_view kPosterName = "posterName";
inline constexpr std::string_view kPosterAttribute = "posterAttribute";
inline constexpr std::string_view kPosterPicture = "posterPicture";
inline constexpr std::string_view kPosterGlow = "posterGlow";
inline constexpr std::string_view kPosterElement = "posterElement";
inline constexpr std::string_view kPosterMembers[] = {kDrawnCard,     kPosterName, kPosterAttribute,
                                                      kPosterPicture, kPosterGlow, kPosterElement};
// "WantedButton": 1 close (single), 2 one more, 3 close (ten), 4 ten more, 5 the bag's close.
inline constexpr std::array<std::string_view, 5> kResultButtons = {"closeOne", "drawOne", "closeTen", "drawTen",
                                                                   "closeBag"};
inline constexpr std::string_view kResultMenu = "resultMenu";
inline constexpr std::string_view kResultButtonMembers[] = {kResultMenu,       kResultButtons[0], kResultButtons[1],
                                                            kResultButtons[2], kResultButtons[3], kResultButtons[4]};
// "wanted_icon_sub": one variant by star count, the five-star group.
inline constexpr std::string_view kRingButton = "ringButton";
inline constexpr std::array<std::string_view, 5> kRingVariants = {"variant1", "variant2", "variant3", "variant4",
                                                                  "variant5"};
inline constexpr std::string_view kFiveStarGroup = "fiveStarGroup";
inline constexpr std::string_view kRingCardMembers[] = {kRingButton,      kRingVariants[0], kRingVariants[1],
                                                        kRingVariants[2], kRingVariants[3], kRingVariants[4],
                                                        kFiveStarGroup};
// Child tags inside a ring variant: the head icon, the name, the two picture sprites.
inline constexpr int kVariantIcon = 1;
inline constexpr int kVariantName = 2;
inline constexpr int kVariantPicture1 = 3;
inline constexpr int kVariantPicture2 = 4;

// --- requests and replies -----------------------------------------------------------------------

// "Canal.firstChargeInfo": whether the first recharge was made.
struct FirstChargeFields {
    static constexpr std::string_view kJsonName = "firstChargeInfo";
    std::optional<bool> canalFirstChargeInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalFirstChargeInfo", s.canalFirstChargeInfo);
    }
};
// The draw state as `Card.getDrawInfo` and the unsent 23008 give it.
struct DrawStateFields {
    static constexpr std::string_view kJsonName = "drawState";
    std::optional<std::vector<ui::CardDrawRecord>> cardDrawInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("cardDrawInfo", s.cardDrawInfo);
    }
};
// A draw's reply: the new draw state and the cards drawn (Card data ids, in draw order), beside
// the store part (balances, cards gained).
struct DrawResultFields {
    static constexpr std::string_view kJsonName = "drawResult";
    std::optional<std::vector<ui::CardDrawRecord>> cardDrawInfo;
    std::vector<long long> cardDrawResultInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("cardDrawInfo", s.cardDrawInfo);
        v("cardDrawResultInfo", s.cardDrawResultInfo);
    }
};
using DrawReply = data::WithStore<DrawResultFields>;
// "Canal.payRate": the rate map by package code, the recharge list's to read.
struct PayRateFields {
    static constexpr std::string_view kJsonName = "payRate";
    std::optional<PayRates> canalPayRateInfo; // the recharge list's
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalPayRateInfo", s.canalPayRateInfo);
    }
};
// `playeBuyPowerInfo` of the unsent 23009 and 23010: today's stamina purchases, as the campaign's
// `playerBuyPowerInfo` holds them.
struct BuyPowerFields {
    static constexpr std::string_view kJsonName = "buyPower";
    std::optional<std::vector<campaign::PowerPurchase>> playeBuyPowerInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playeBuyPowerInfo", s.playeBuyPowerInfo);
    }
};

#define SHOP_REQUEST(Name, n, controller, method, ReplyType)                                                           \
    struct Name {                                                                                                      \
        static constexpr app::RequestCode code{kShopSlot, n};                                                          \
        using Reply = ReplyType;                                                                                       \
        app::GameCall call() const { return app::GameCall::of(controller, method); }                                   \
    }

SHOP_REQUEST(GetShopFirstCharge, 14, "Canal", "firstChargeInfo", FirstChargeFields);
SHOP_REQUEST(GetShopDrawInfo, 5, "Card", "getDrawInfo", DrawStateFields);
SHOP_REQUEST(GetShopMarket, 12, "Market", "getInfo", data::MarketInfoReply);
SHOP_REQUEST(GetShopVipMarket, 13, "Market", "getInfo", data::MarketInfoReply);
SHOP_REQUEST(GetPayRate, 15, "Canal", "payRate", data::WithStore<PayRateFields>);
// Codes of the slot that no request of the client sends; their handlers stay registered.
SHOP_REQUEST(ShopMarketPushed, 1, "Market", "getInfo", data::MarketInfoReply);
SHOP_REQUEST(ShopStorePushed, 4, "Player", "getMiniInfo", data::StoreUpdate);
SHOP_REQUEST(ShopDrawStatePushed, 8, "Card", "getDrawInfo", DrawStateFields);
SHOP_REQUEST(ShopBuyPowerPushed, 9, "Player", "buyPowerInfo", data::WithStore<BuyPowerFields>);
SHOP_REQUEST(ShopBuyPowerReset, 10, "Player", "buyPowerInfo", data::WithStore<BuyPowerFields>);
SHOP_REQUEST(ShopPlayerPushed, 49, "Player", "getMiniInfo", data::StoreUpdate);
SHOP_REQUEST(ShopGuideStep, 50, "Player", "updateGuideStep", data::StoreUpdate);

#undef SHOP_REQUEST

// One granted reward of a purchase: its `Item_Pack` row.
using data::PackBonus;
// "Market.buy" (23002 from the shop, 59001 from the VIP screen): the market rows again and what
// the purchase granted, beside the store part (balances, goods added).
struct MarketBuyFields {
    static constexpr std::string_view kJsonName = "marketBuy";
    std::vector<data::MarketRow> marketInfo;
    std::optional<std::vector<PackBonus>> playerPackBonusInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("marketInfo", s.marketInfo);
        v("playerPackBonusInfo", s.playerPackBonusInfo);
    }
};
using MarketBuyReply = data::WithStore<MarketBuyFields>;
// "c=Market&m=buy&params={code:'ID',num:N}": the row id is a whole number written as text.
struct MarketBuy {
    static constexpr app::RequestCode code{kShopSlot, 2};
    using Reply = MarketBuyReply;
    long long id = 0;
    long long num = 1;
    app::GameCall call() const;
};
// "c=Player&m=buyLimit&params={type:T}": one bag five places wider, for 50 gold.
struct BuyBagRoom {
    static constexpr app::RequestCode code{kShopSlot, 3};
    using Reply = data::StoreUpdate;
    BagKind type = BagKind::Cards;
    app::GameCall call() const;
};

// "c=Card&m=draw&params={type:T,tenFlag:0}" (23006) and "{type:T,tenFlag:1}" (23007).
struct CardDraw {
    static constexpr app::RequestCode code{kShopSlot, 6};
    using Reply = DrawReply;
    long long type = 0;
    app::GameCall call() const;
};
struct CardTenDraw {
    static constexpr app::RequestCode code{kShopSlot, 7};
    using Reply = DrawReply;
    long long type = 0;
    app::GameCall call() const;
};

// --- state --------------------------------------------------------------------------------------

// `gui31Table`.
struct Gui31Table {
    long long BuyItemNuM = 1;
    std::optional<data::MarketRow> BuyItemData;
    int getcardNum = 0;
    bool musicFlag = false;
    bool pageIndex = false;
    int zhaomuItem = 0;
    host::WeakNodePtr lvcards1, lvcards2, lvcards3;
};

// `curItemIndexTag` and what the module holds for the run besides `gui31Table`.
struct ShopState {
    long long curItemIndexTag = 0;
    int tab = 1; // 1 draws, 2 market, 3 VIP, 4 recharges
    PayRates rateMap;
    int rechargeRows = 0;
    bool firstCharge = false;
    // The draw tab.
    int tier = 1;
    std::array<long long, 4> drawType = {0, 1, 3, 6}; // by tier 1 to 3
    std::array<Countdown, 2> clocks;                  // tiers 2 and 3
    host::WeakNodePtr popup;
    std::array<host::WeakNodePtr, 3> priceDigits;
    std::optional<host::TimerId> ticker;
    std::optional<std::vector<campaign::PowerPurchase>> playeBuyPowerInfo; // of the unsent 23009 and 23010
    // The reveal.
    std::vector<long long> cardDrawResultInfo;
    host::WeakNodePtr poster, scroll, resultButtons;
    std::array<host::WeakNodePtr, 10> ringCards;
    std::optional<host::TimerId> cardsStart;
    bool revealStepDone = false; // the poster's or the scroll's first sequence end was taken
    bool scrollOutDone = false;
};

void gui31Module(app::App& app);
// `gui31_init`: the registry's init of `shopScene`.
void gui31_init(app::App& app, host::Scene& scene);
// The running shop scene, else null.
host::Scene* runningShop(app::App& app);
// `shopInfoHandle`.
void shopInfoHandle(app::App& app, const data::MarketInfoReply& reply);
// Tabs 1 to 4 (`TTmenuhomepageSelector31_01`, `_02`, `_03`, `_12`); `sender` null when called
// directly.
void selectTab(app::App& app, int tab, host::MenuItem* sender);

// The market, VIP and recharge tabs (shop_market.cpp): their rows, the quantity and gold-shortage
// pop-ups, the purchases and their replies.
inline constexpr std::string_view kGoodsRowLayout = "Gui31.2";
inline constexpr std::string_view kRechargeRowLayout = "Gui31.9";
inline constexpr std::string_view kQuantityLayout = "Gui_BuyNum";
inline constexpr std::string_view kGoldShortLayout = "Gui31.1";
// "Gui31.2".
inline constexpr std::string_view kRowIcon = "rowIcon";
inline constexpr std::string_view kRowName = "rowName";
inline constexpr std::string_view kRowDesc = "rowDesc";
inline constexpr std::string_view kRowPrice = "rowPrice";
inline constexpr std::string_view kRowLeft = "rowLeft";
inline constexpr std::string_view kMoneyIcon = "moneyIcon";
inline constexpr std::string_view kGoldIcon = "goldIcon";
inline constexpr std::string_view kMoneyStrip = "moneyStrip";
inline constexpr std::string_view kGoldStrip = "goldStrip";
inline constexpr std::string_view kLimitBadge = "limitBadge";
inline constexpr std::string_view kVipBadge = "vipBadge";
inline constexpr std::string_view kInfoButton = "infoButton";
inline constexpr std::string_view kBuyGold = "buyGold";
inline constexpr std::string_view kBuyMoney = "buyMoney";
inline constexpr std::string_view kGoodsRowMembers[] = {kRowIcon,   kRowName,    kRowDesc,    kRowPrice,  kRowLeft,
                                                        kMoneyIcon, kGoldIcon,   kMoneyStrip, kGoldStrip, kLimitBadge,
                                                        kVipBadge,  kInfoButton, kBuyGold,    kBuyMoney};
// "Gui31.9".
inline constexpr std::string_view kChargeIcon = "chargeIcon";
inline constexpr std::string_view kGoldCaption = "goldCaption";
inline constexpr std::string_view kBonusCaption = "bonusCaption";
inline constexpr std::string_view kChargeGold = "chargeGold";
inline constexpr std::string_view kChargeBonus = "chargeBonus";
inline constexpr std::string_view kDoubleBadge = "doubleBadge";
inline constexpr std::string_view kChargePrice = "chargePrice";
inline constexpr std::string_view kChargeStrip = "chargeStrip";
inline constexpr std::string_view kChargeBuy = "chargeBuy";
inline constexpr std::string_view kMonthCardButton = "monthCardButton";
inline constexpr std::string_view kRechargeRowMembers[] = {kChargeIcon,  kGoldCaption,    kBonusCaption, kChargeGold,
                                                           kChargeBonus, kDoubleBadge,    kChargePrice,  kChargeStrip,
                                                           kChargeBuy,   kMonthCardButton};
// "Gui_BuyNum".
inline constexpr std::string_view kQuantityIcon = "quantityIcon";
inline constexpr std::string_view kQuantityName = "quantityName";
inline constexpr std::string_view kQuantityMoney = "quantityMoney";
inline constexpr std::string_view kQuantityGold = "quantityGold";
inline constexpr std::string_view kQuantityPrice = "quantityPrice";
inline constexpr std::string_view kQuantityCount = "quantityCount";
inline constexpr std::string_view kQuantityMembers[] = {kQuantityIcon, kQuantityName,  kQuantityMoney,
                                                        kQuantityGold, kQuantityPrice, kQuantityCount};
// "Gui31.1".
inline constexpr std::string_view kShortText = "shortText";
inline constexpr std::string_view kShortConfirm = "shortConfirm";
inline constexpr std::string_view kGoldShortMembers[] = {kShortText, kShortConfirm};

// The popped-up layers of the market: the quantity pop-up, the gold shortage.
struct MarketPopups {
    host::WeakNodePtr quantity, goldShort;
};

// The rows of a tab's list and the row builder (tabs 2 to 4).
std::size_t listRowCount(app::App& app, int tab);
host::NodePtr buildListRow(app::App& app, int tab, std::size_t index);
// The goods data of a market row; none when the table lacks it.
std::optional<GoodsRow> goodsOf(app::App& app, long long id);
std::vector<GoodsRow> allGoods(app::App& app);
std::optional<RechargeRow> rechargeOf(app::App& app, long long id);
// `TTmenuhomepageSelector31_04` for row n (1 based).
void buyRow(app::App& app, long long n, host::MenuItem* sender);
void stepQuantity(app::App& app, long long step);
void confirmQuantity(app::App& app);
void cancelQuantity(app::App& app);
void openGoldShortage(app::App& app);
void buyRecharge(app::App& app, long long n, host::MenuItem* sender);
// The market's split of a row list into the three market lists.
void takeMarketRows(app::App& app, const std::vector<data::MarketRow>& rows);
void marketModule(app::App& app);

// The pack-contents pop-up (module `gui3105`, pack_contents.cpp), opened from a market or VIP row's
// info button.
inline constexpr std::string_view kPackContentsLayout = "Gui31.5";
inline constexpr std::string_view kPackRowLayout = "Gui31.6";
inline constexpr std::string_view kPackList = "packList";
inline constexpr std::string_view kShopButtons = "shopButtons";
inline constexpr std::string_view kOpenButtons = "openButtons";
inline constexpr std::string_view kOpenButton = "openButton";
inline constexpr std::string_view kOpenPicture = "openPicture";
inline constexpr std::string_view kOpenClose = "openClose";
inline constexpr std::string_view kOpenClosePicture = "openClosePicture";
inline constexpr std::string_view kPackContentsMembers[] = {kPackList,    kShopButtons, kOpenButtons,     kOpenButton,
                                                            kOpenPicture, kOpenClose,   kOpenClosePicture};
// "Gui31.6": the frame (tag 1), the icon (tag 2), the name and the description.
inline constexpr std::string_view kPackRowFrame = "packRowFrame";
inline constexpr std::string_view kPackRowIcon = "packRowIcon";
inline constexpr std::string_view kPackRowName = "packRowName";
inline constexpr std::string_view kPackRowDesc = "packRowDesc";
inline constexpr std::string_view kPackRowMembers[] = {kPackRowFrame, kPackRowIcon, kPackRowName, kPackRowDesc};
// `gui3105Data` and `gui3105Table`.
struct Gui3105Data {
    std::vector<nlohmann::json> itemPackData; // the item-pack rows of the item shown, as found
};
struct Gui3105Table {
    host::WeakNodePtr lvcards;
    host::WeakNodePtr popup;
};
// The rows the pop-up lists for an item: a pack's item-pack rows, a single item's one row
// (nothing in `rows`), or none.
struct PackListing {
    std::size_t count = 0;
    std::vector<nlohmann::json> rows;
};
PackListing packListing(app::App& app, long long itemCode);
void openPackContents(app::App& app, long long n);
// `gui3105_init(mode)`: no mode (the shop's buttons), 4 (a pack from an item list), 0 (an item).
void gui3105_init(app::App& app, std::optional<int> mode);
void gui3105Module(app::App& app);

// The draw tab (shop_draws.cpp).
void refreshDrawTab(app::App& app);
void tickDrawCountdowns(app::App& app);
void startDrawTicker(app::App& app);
void stopDrawTicker(app::App& app);
void popSelect(app::App& app);
void closeTierPopup(app::App& app, host::MenuItem* sender);
void tapTier(app::App& app, int tier, host::MenuItem* sender);
void singleDraw(app::App& app, host::MenuItem* sender);
void tenDraw(app::App& app, host::MenuItem* sender);
void freeDraw(app::App& app, host::MenuItem* sender);
void prepareDrawPanel(app::App& app, host::Node& layer);
void storeDrawState(app::App& app, const std::vector<ui::CardDrawRecord>& records);
void drawModule(app::App& app);

// The reveal (shop_reveal.cpp).
void clearDrawReveal(app::App& app);
void onSingleDraw(app::App& app, const DrawReply& reply);
void onTenDraw(app::App& app, const DrawReply& reply);
void tapDrawnCard(app::App& app, int index, host::MenuItem* sender);
void revealModule(app::App& app);

} // namespace shop
