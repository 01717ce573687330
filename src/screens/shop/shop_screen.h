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
#include "data/player_store.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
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
    std::optional<nlohmann::json> canalPayRateInfo; // the recharge list's
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalPayRateInfo", s.canalPayRateInfo);
    }
};
// `playeBuyPowerInfo` of the unsent 23009 and 23010, kept whole for the screens that read it.
struct BuyPowerFields {
    static constexpr std::string_view kJsonName = "buyPower";
    std::optional<nlohmann::json> playeBuyPowerInfo;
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
    nlohmann::json rateMap = nlohmann::json::object();
    int rechargeRows = 0;
    bool firstCharge = false;
    // The draw tab.
    int tier = 1;
    std::array<long long, 4> drawType = {0, 1, 3, 6}; // by tier 1 to 3
    std::array<Countdown, 2> clocks;                  // tiers 2 and 3
    host::WeakNodePtr popup;
    std::array<host::WeakNodePtr, 3> priceDigits;
    std::optional<host::TimerId> ticker;
    std::optional<nlohmann::json> playeBuyPowerInfo; // of the unsent 23009 and 23010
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
