// The bag's rules on hand-made records: the tab and sale orders, sale worth, picks and warnings,
// the pack count pop-up's clamps and cost test, the room purchase's bounds, the compose reveal's
// timeline and sound, and the bodies and replies of the bag's requests.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/request_builder.h"
#include "data/json_record.h"
#include "data/repository.h"
#include "screens/gear/bag_requests.h"
#include "screens/gear/bag_rules.h"

namespace gear {
namespace {

using data::CardView;

// Power and level default to 0 and 1, so a test that passes just line-up and stars gets cards tied
// on the rest. The fields not set here keep CardView's own defaults.
CardView card(long long uid, bool lineup, double stars, long long fc = 0, long long level = 1)
{
    CardView c;
    c.UID = uid;
    c.hsingFlag = lineup;
    c.NowQuality = stars;
    c.fc = fc;
    c.Level = level;
    return c;
}

// Takes the list by value, so the caller's records stay in their written order. The stable sort
// leaves records that tie under `less` in input order, which makes the result repeatable. The id
// is read through a member pointer because cards, items and pieces name that field differently.
template <class T, class Less>
std::vector<long long> orderOf(std::vector<T> list, Less less, long long T::*id)
{
    std::stable_sort(list.begin(), list.end(), less);
    std::vector<long long> ids;
    for (const auto& e : list) {
        ids.push_back(e.*id);
    }
    return ids;
}

// Card 4 leads on stars and 6 on power 200. Cards 3 and 2 tie on both, so level 20 goes before 10.
// Outside the line-up, 5 beats 1 on power 1000 against 900 although card 1 is level 50: level
// counts after power.
TEST(BagOrders, CardsLineupFirstThenStarsPowerLevel)
{
    const std::vector<CardView> cards = {
        card(1, false, 6, 900, 50), card(2, true, 3, 100, 10),  card(3, true, 3, 100, 20),
        card(4, true, 4, 50, 1),    card(5, false, 6, 1000, 1), card(6, true, 3, 200, 1),
    };
    EXPECT_EQ(orderOf(cards, cardComesFirst, &CardView::UID), (std::vector<long long>{4, 6, 3, 2, 5, 1}));
    // Equal in stars, power and level: neither comes first.
    EXPECT_FALSE(cardComesFirst(card(7, true, 3, 100, 10), card(8, true, 3, 100, 10)));
    // The pair is asked both ways round because a sort needs a strict order: two equal cards that
    // each came before the other would break std::stable_sort's precondition.
    EXPECT_FALSE(cardComesFirst(card(8, true, 3, 100, 10), card(7, true, 3, 100, 10)));
}

// Spare cards rise in stars (5 and 3 with one, then 2 with five), and line-up cards fall (4 with
// six, then 6 and 1 with two). Equal cards go higher id first: 5 precedes 3 and 6 precedes 1,
// against their input order, so the comparison itself must settle the tie.
TEST(BagOrders, CardSaleSpareCheapestFirstLineupMostStarsFirst)
{
    const std::vector<CardView> cards = {
        card(1, true, 2), card(2, false, 5), card(3, false, 1), card(4, true, 6), card(5, false, 1), card(6, true, 2),
    };
    EXPECT_EQ(orderOf(cards, cardSaleComesFirst, &CardView::UID), (std::vector<long long>{5, 3, 2, 4, 6, 1}));
    std::vector<CardView> sorted = cards;
    sortCardsForBag(sorted, PacketModel::kCardSell);
    EXPECT_EQ(sorted.front().UID, 5);
    // Sorts the list already in sale order again, so the normal order must not depend on how the
    // cards lay before.
    sortCardsForBag(sorted, PacketModel::kCardNormal);
    EXPECT_EQ(sorted.front().UID, 4);
}

BagEquip piece(long long id, bool worn, long long level, long long ability, double tone)
{
    BagEquip e;
    e.view.ID = id;
    e.view.Level = level;
    e.view.ability = ability;
    e.view.tone = tone;
    e.worn = worn;
    return e;
}

// Sorts a copy through the bag's own entry point, which takes the mode and the player's level; the
// level matters because normal mode groups the pieces around it.
std::vector<long long> equipOrder(std::vector<BagEquip> list, PacketModel mode, long long playerLevel)
{
    sortEquipForBag(list, mode, playerLevel);
    std::vector<long long> ids;
    for (const auto& e : list) {
        ids.push_back(e.view.ID);
    }
    return ids;
}

TEST(BagOrders, EquipmentWornFirstThenBelowThePlayerLevelThenLevelAbilityTone)
{
    const long long playerLevel = 20;
    const std::vector<BagEquip> list = {
        piece(1, false, 20, 999, 6), // at the player's level: after every piece below it
        piece(2, false, 5, 10, 1),   piece(3, false, 5, 30, 1), piece(4, false, 5, 30, 4),
        piece(5, true, 0, 1, 1),     piece(6, false, 19, 0, 1), piece(7, false, 25, 50, 2),
    };
    // Worn piece 5 leads at level 0. Below level 20 come 6 (level 19), then the level 5 pieces: 4
    // and 3 with ability 30, split by tone, and 2 with ability 10. Of those not below, 7 at level
    // 25 precedes 1 at level 20, whatever their ability. In the sale order, 6 goes first because
    // its ability is 0, despite its level.
    EXPECT_EQ(equipOrder(list, PacketModel::kEquipNormal, playerLevel), (std::vector<long long>{5, 6, 4, 3, 2, 7, 1}));
    // Sale: not worn first, then the weakest, then the lowest tone.
    EXPECT_EQ(equipOrder(list, PacketModel::kEquipSell, playerLevel), (std::vector<long long>{6, 2, 3, 4, 7, 1, 5}));
}

data::ItemView item(long long id, double type, double quality)
{
    data::ItemView v;
    v.Id = id;
    v.Type = type;
    v.quality = quality;
    return v;
}

// Type 5 leads, type 2 follows and type 13 is last, so item 30 of quality 6 still comes after item
// 40 of quality 1. Within a type the higher quality goes first, then the lower code: 45 before 50.
TEST(BagOrders, ItemsPacksFirstThenItemsBeforeGemsThenQualityAndCode)
{
    const std::vector<data::ItemView> items = {
        item(30, 13, 6), item(20, 5, 1), item(10, 5, 1),  item(40, 2, 1),
        item(50, 2, 3),  item(45, 2, 3), item(31, 13, 2),
    };
    EXPECT_EQ(orderOf(items, itemComesFirst, &data::ItemView::Id),
              (std::vector<long long>{10, 20, 45, 50, 40, 30, 31}));
}

// The held count sits on the view itself, while the needed count and both star values are read
// from the table record in localData, so both must be filled.
data::FragmentView fragment(long long id, long long held, double needed, double star, double maxStar)
{
    data::FragmentView f;
    f.ID = id;
    f.num = held;
    f.localData = data::Record({{"num", needed}, {"star", star}, {"maxStar", maxStar}});
    return f;
}

// Holding exactly the needed count is enough: 10 of 10 puts piece 2 first with one star, while 9
// of 10 leaves piece 1 behind it. Among the three-star pieces, 7 leads with 6 held, and 3, which
// needs 10, follows those that need 8.
TEST(BagOrders, PiecesComposableFirstThenStarHeldNeededMostStarId)
{
    const std::vector<data::FragmentView> pieces = {
        fragment(1, 9, 10, 5, 5),  // not composable, five stars
        fragment(2, 10, 10, 1, 5), // composable, one star
        fragment(3, 4, 10, 3, 5),  fragment(4, 4, 8, 3, 5),  fragment(5, 4, 8, 3, 6),
        fragment(6, 4, 8, 3, 6),   fragment(7, 6, 10, 3, 5),
    };
    EXPECT_EQ(orderOf(pieces, pieceComesFirst, &data::FragmentView::ID), (std::vector<long long>{2, 1, 7, 6, 5, 4, 3}));
}

CardView priced(long long uid, double price, long long soulLvl, double sellType, double stars = 3)
{
    CardView c = card(uid, false, stars);
    c.Money = price;
    c.soulLvl = soulLvl;
    c.sellType = sellType;
    return c;
}

// A card is worth its price times its soul level plus one: 100 at level 0 and 300 at level 2 make
// 400. Sell type 1 pays money and 11 pays soul, 40 at level 1 giving 80. Types 2 and 0 add to
// neither total.
TEST(BagSale, CardWorthBySoulLevelAndSellType)
{
    struct Case {
        std::vector<CardView> picked;
        double money;
        double soul;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{priced(1, 100, 0, 1), priced(2, 100, 2, 1)}, 400, 0},
        {{priced(1, 100, 0, 1)}, 100, 0}, // the second of the pair above unpicked
        {{priced(3, 40, 1, 11)}, 0, 80},
        {{priced(4, 500, 0, 2), priced(5, 500, 0, 0)}, 0, 0},
        {{priced(1, 10, 0, 1), priced(3, 7, 0, 11)}, 10, 7},
    };
    for (const auto& c : cases) {
        const auto totals = cardSaleTotals(c.picked);
        EXPECT_DOUBLE_EQ(totals.money, c.money);
        EXPECT_DOUBLE_EQ(totals.soul, c.soul);
    }
}

TEST(BagSale, EquipmentWorthAddsThreeTenthsOfTheTypesStrengthenCosts)
{
    data::Repository repo;
    for (int level = 1; level <= 4; ++level) {
        // The type picks the cost column: type 2 sums fistConCost, type 1 armConCost. The columns
        // differ widely, so reading the wrong one, or counting starRate, would change the result
        // plainly.
        repo.RepositoryInsertData("EquipIntensify", {{"ID", static_cast<double>(level)},
                                                     {"armConCost", 1000.0},
                                                     {"fistConCost", 10.0 * level},
                                                     {"starRate", 20000.0}});
    }
    auto make = [](long long level, double type) {
        data::EquipView e;
        e.Level = level;
        e.localData = data::Record({{"sellPrice", 100.0}, {"type", type}, {"tone", 3.0}});
        return e;
    };
    // Strengthen costs are summed from level 1 up to the piece's level: at level 3 that is 60,
    // three tenths of it 18, so the worth is 118. Level 0 has no costs to sum and leaves the
    // price.
    EXPECT_DOUBLE_EQ(equipWorth(repo, make(3, 2)), 100 + 0.3 * (10 + 20 + 30));
    EXPECT_DOUBLE_EQ(equipWorth(repo, make(0, 2)), 100);
    // A level without a row adds nothing; a type without a column only its price.
    EXPECT_DOUBLE_EQ(equipWorth(repo, make(6, 2)), 100 + 0.3 * 100);
    // A reply's level far past the table ends at its last row.
    EXPECT_DOUBLE_EQ(equipWorth(repo, make(data::kMaxWholeNumber, 2)), 100 + 0.3 * 100);
    EXPECT_DOUBLE_EQ(equipWorth(repo, make(3, 9)), 100);
    // The total values each piece by its own column: 100 + 300 for the first and 100 + 3 for the
    // second, 503 together.
    EXPECT_DOUBLE_EQ(equipSaleTotal(repo, {make(1, 1), make(1, 2)}), 200 + 0.3 * 1010);
}

// The second argument of toggle tells whether the entry may be picked at all. A full list refuses
// a new id without dropping an old one, but an id already in it can still be taken out, so the
// removal must be decided before the limit of 20. New picks go to the back.
TEST(BagSale, TwentyPicksAtMostUnpickingStaysPossible)
{
    SalePicks picks;
    for (long long id = 1; id <= 20; ++id) {
        ASSERT_EQ(picks.toggle(id, true), SalePicks::Outcome::Added);
    }
    EXPECT_EQ(pickCounter(picks.ids.size()), "(20/20)");
    EXPECT_EQ(picks.toggle(21, true), SalePicks::Outcome::Full);
    EXPECT_EQ(picks.ids.size(), 20U);
    EXPECT_EQ(picks.toggle(7, true), SalePicks::Outcome::Removed);
    EXPECT_FALSE(picks.has(7));
    EXPECT_EQ(picks.toggle(21, true), SalePicks::Outcome::Added);
    EXPECT_EQ(picks.ids.back(), 21);
    // A card in a line-up or a worn piece never changes the picks, picked or not.
    EXPECT_EQ(picks.toggle(21, false), SalePicks::Outcome::Unchanged);
    EXPECT_TRUE(picks.has(21));
    EXPECT_EQ(picks.toggle(99, false), SalePicks::Outcome::Unchanged);
    EXPECT_EQ(pickCounter(0), "(0/20)");
}

// The threshold includes five itself. Cards are judged by NowQuality, equipment by the tone in its
// table record.
TEST(BagSale, WarningFromFiveStarsOrToneFive)
{
    EXPECT_FALSE(needsSaleWarning(card(1, false, 4)));
    EXPECT_TRUE(needsSaleWarning(card(1, false, 5)));
    EXPECT_TRUE(needsSaleWarning(card(1, false, 6)));
    data::EquipView e;
    e.localData = data::Record({{"tone", 4.0}});
    EXPECT_FALSE(needsSaleWarning(e));
    e.localData = data::Record({{"tone", 5.0}});
    EXPECT_TRUE(needsSaleWarning(e));
}

// The two ends differ in when they give a tip. Adding gives tip 29 as soon as the sum reaches the
// most, so 2 + 1 with a most of 3 already does. Subtracting gives tip 28 when the result would
// fall below one: 2 - 1 lands on 1 silently, 1 - 1 does not.
TEST(BagPacks, CountButtonsClampAtTheMostAndAtOne)
{
    struct Case {
        int count;
        int by; // positive adds, negative subtracts
        int most;
        int expected;
        std::optional<int> tip;
    };
    const Case cases[] = {
        {1, 10, 3, 3, 29},
        {2, 1, 3, 3, 29},
        {1, 1, 3, 2, std::nullopt},
        {1, 10, 10, 10, 29},
        {5, 1, 10, 6, std::nullopt},
        {10, -10, 10, 1, 28},
        {2, -1, 10, 1, std::nullopt},
        {1, -1, 10, 1, 28},
        {9, -10, 10, 1, 28},
        {10, -1, 10, 9, std::nullopt},
    };
    for (const auto& c : cases) {
        // subtractPacks expects a positive step, hence the negation, and takes no upper limit
        // since it can't rise.
        const auto step = c.by > 0 ? addPacks(c.count, c.by, c.most) : subtractPacks(c.count, -c.by);
        EXPECT_EQ(step.count, c.expected) << c.count << " by " << c.by;
        EXPECT_EQ(step.tip, c.tip) << c.count << " by " << c.by;
    }
    // The smaller of the two numbers wins, with a ceiling of 10. An absent first number gives 1
    // whatever the second one is.
    EXPECT_EQ(mostPacks(3, 3), 3);
    EXPECT_EQ(mostPacks(25, 25), 10);
    EXPECT_EQ(mostPacks(std::nullopt, 4), 1);
    EXPECT_EQ(mostPacks(8, 5), 5);
}

// The cost is the price per pack times the count, and having exactly that much is enough: 3 x 100
// passes with 300 and fails with 299. Type 1 tests money, 2 gold and 4 the held item. An absent
// held count is a shortage even for one pack, and type 3 is not tested against any of them.
TEST(BagPacks, TheCostOfNPacksIsTestedAgainstMoneyGoldOrTheCostItem)
{
    struct Case {
        PackCost cost;
        int count;
        double money;
        double gold;
        std::optional<long long> held;
        PackShortage expected;
    };
    const Case cases[] = {
        {{1, 100, 0}, 3, 300, 0, std::nullopt, PackShortage::None},
        {{1, 100, 0}, 3, 299, 1000, std::nullopt, PackShortage::Money},
        {{2, 10, 0}, 2, 0, 20, std::nullopt, PackShortage::None},
        {{2, 10, 0}, 2, 1000, 19, std::nullopt, PackShortage::Gold},
        {{4, 2, 777}, 3, 0, 0, 6, PackShortage::None},
        {{4, 2, 777}, 3, 0, 0, 5, PackShortage::Item},
        {{4, 2, 777}, 1, 1000, 1000, std::nullopt, PackShortage::Item},
        {{3, 999, 0}, 10, 0, 0, std::nullopt, PackShortage::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(packShortage(c.cost, c.count, c.money, c.gold, c.held), c.expected) << c.cost.type << " x" << c.count;
    }
    const auto cost = packCostOf(data::Record({{"ndItemType", 4.0}, {"ndItemNum", 2.0}, {"ndItemCode", 777.0}}));
    EXPECT_EQ(cost.type, 4);
    EXPECT_DOUBLE_EQ(cost.perPack, 2);
    EXPECT_EQ(cost.itemCode, 777);
}

// Gold is tested before the card limit: page 1 with 49 gold and 300 cards reports Gold. The limit
// applies to page 1 alone, since pages 2 and 3 pass with 300 and 900. Gold isn't rounded up, so
// 49.5 falls short.
TEST(BagRoom, FiftyGoldOnEveryTabAndThreeHundredCardsAtMost)
{
    struct Case {
        int page;
        double gold;
        long long cardRoom;
        RoomRefusal expected;
    };
    const Case cases[] = {
        {1, 50, 299, RoomRefusal::None}, {1, 49, 100, RoomRefusal::Gold}, {1, 1000, 300, RoomRefusal::CardsFull},
        {1, 49, 300, RoomRefusal::Gold}, {2, 50, 300, RoomRefusal::None}, {2, 49, 0, RoomRefusal::Gold},
        {3, 50, 900, RoomRefusal::None}, {3, 49.5, 0, RoomRefusal::Gold},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roomRefusal(c.page, c.gold, c.cardRoom), c.expected) << c.page << " " << c.gold;
    }
    // Pages 2 and 3 cross over to types 3 and 2. BuyRoom's template argument is the type sent, not
    // the page, so a page must go through this mapping first or the other room is bought.
    EXPECT_EQ(roomType(1), 1);
    EXPECT_EQ(roomType(2), 3);
    EXPECT_EQ(roomType(3), 2);
    EXPECT_EQ(roomType(4), std::nullopt);
}

// The sound entry is 15 plus the stars and stays at 20 from five stars up; zero stars has no
// entry. The delay doesn't grow with the stars: four waits 0.7, while three and five both wait
// 0.5.
TEST(BagReveal, TimelineAndSoundByStars)
{
    EXPECT_EQ(revealTimeline(3, 5), "3-5");
    EXPECT_EQ(revealTimeline(4, 5), "4-5");
    EXPECT_DOUBLE_EQ(revealSoundDelay(4), 0.7);
    EXPECT_DOUBLE_EQ(revealSoundDelay(3), 0.5);
    EXPECT_DOUBLE_EQ(revealSoundDelay(5), 0.5);
    EXPECT_EQ(revealSoundEntry(1), 16);
    EXPECT_EQ(revealSoundEntry(5), 20);
    EXPECT_EQ(revealSoundEntry(6), 20);
    EXPECT_EQ(revealSoundEntry(0), std::nullopt);
}

// Builds the body with a fixed key, so the tests can compare the whole string, parameter order and
// quoting included.
template <class R>
std::string body(const R& request)
{
    return app::buildGameBody(request.call(), "KEY").text();
}

// Quoting differs by field: id lists are one quoted string even for a single id, and the pack code
// is quoted, but the piece's card code, the pack count and the room type go bare.
TEST(BagRequests, BodiesAndCodes)
{
    EXPECT_EQ(body(GetBagPieces{}), "c=Card&m=pieceInfo&params={}&k=KEY");
    EXPECT_EQ(body(SellBagCards{{3, 5, 8}}), "c=Card&m=sell&params={cardIdList:'3,5,8'}&k=KEY");
    EXPECT_EQ(body(SellBagEquips{{12}}), "c=Equip&m=sell&params={equipIdList:'12'}&k=KEY");
    EXPECT_EQ(body(OpenBagPack{5010001, 3}), "c=Player&m=openPack&params={code:'5010001',nums:3}&k=KEY");
    EXPECT_EQ(body(ComposeBagPiece{2011101}), "c=Card&m=pieceCompose&params={cardCode:2011101}&k=KEY");
    EXPECT_EQ(body(BuyRoom<1>{}), "c=Player&m=buyLimit&params={type:1}&k=KEY");
    EXPECT_EQ(body(BuyRoom<2>{}), "c=Player&m=buyLimit&params={type:2}&k=KEY");
    EXPECT_EQ(body(BuyRoom<3>{}), "c=Player&m=buyLimit&params={type:3}&k=KEY");
    EXPECT_EQ(ComposeBagPiece::code.code(), 54001);
    EXPECT_EQ(OpenBagPack::code.code(), 54003);
    EXPECT_EQ(BuyRoom<1>::code.code(), 54004);
    EXPECT_EQ(BuyRoom<2>::code.code(), 54005);
    EXPECT_EQ(SellBagCards::code.code(), 54006);
    EXPECT_EQ(SellBagEquips::code.code(), 54007);
    EXPECT_EQ(BuyRoom<3>::code.code(), 54008);
    EXPECT_EQ(GetBagPieces::code.code(), 54009);
}

// A reply that can't be read gives an empty result instead of a half-filled one, so the tests
// check it before looking inside.
TEST(BagRequests, RepliesReadTheirFieldsAndRefuseBrokenOnes)
{
    const auto compose = data::fromJson<PieceComposeFields>(nlohmann::json::parse(
        R"({"playerCardAddInfo":[{"id":88,"cardCode":2011101}],"playerHoldCardPieceInfo":[{"id":1,"pieceCode":9,"num":2}]})"));
    ASSERT_TRUE(compose);
    ASSERT_EQ(compose->playerCardAddInfo.size(), 1U);
    EXPECT_EQ(compose->playerCardAddInfo[0].id, 88);
    ASSERT_TRUE(compose->playerHoldCardPieceInfo);
    EXPECT_EQ((*compose->playerHoldCardPieceInfo)[0].num, 2);

    const auto sale = data::fromJson<SaleFields>(nlohmann::json::parse(R"({"playerMiniInfo":{"money":120}})"));
    ASSERT_TRUE(sale);
    ASSERT_TRUE(sale->playerMiniInfo);
    EXPECT_EQ(sale->playerMiniInfo->money, 120);
    // A field the reply leaves out stays empty and is not turned into 0, so a caller can tell "not
    // sent" from "none left".
    EXPECT_EQ(sale->playerMiniInfo->soul, std::nullopt);

    // The texts are matched by index to three different reply types below, so their order matters.
    // The first lacks the added card's id, and the second has text where the id's number belongs.
    const char* broken[] = {
        R"({"playerCardAddInfo":[{"cardCode":2011101}]})",
        R"({"playerHoldCardPieceInfo":[{"id":"x"}]})",
        R"({"playerPackBonusInfo":[{"num":1}]})",
    };
    EXPECT_FALSE(data::fromJson<PieceComposeFields>(nlohmann::json::parse(broken[0])));
    EXPECT_FALSE(data::fromJson<data::HeldCardPieceList>(nlohmann::json::parse(broken[1])));
    EXPECT_FALSE(data::fromJson<OpenPackFields>(nlohmann::json::parse(broken[2])));
}

} // namespace
} // namespace gear
