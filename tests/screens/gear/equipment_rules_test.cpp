// The equipment rules on hand-made rows: slots opening at their levels, the wearer of a piece,
// the card row's order, the best piece and the one-tap list, the better-piece query, composing,
// and the strengthen pop-up's cost, refusals and rise tips.

#include <gtest/gtest.h>

#include "data/repository.h"
#include "data/translate.h"
#include "screens/gear/equipment_intensify.h"
#include "screens/gear/equipment_rules.h"

namespace gear {
namespace {

using data::CardView;
using data::HeldEquip;

// Openlv rows 1 to 15 as the sample data has them for the slots: a 6, b 8, c 12, d 10, e 14, f 18.
void addSlotRows(data::Repository& repo)
{
    // Keyed by row ID, not by slot. The cases further down tie slots 1 to 6 to rows 10, 14, 15,
    // 11, 12 and 13, so slot 3 opens at the 12 of row 15 and slot 4 at the 10 of row 11.
    const std::map<int, double> levels = {{10, 6}, {14, 8}, {15, 12}, {11, 10}, {12, 14}, {13, 18}};
    // The IDs must run from 1 without a hole, since the lookup gives up at the first one missing;
    // the rows no slot uses are filled with level 1.
    for (int id = 1; id <= 15; ++id) {
        const auto it = levels.find(id);
        repo.RepositoryInsertData("Openlv", {{"ID", static_cast<double>(id)},
                                             {"openid", static_cast<double>(id)},
                                             {"openlv", it != levels.end() ? it->second : 1.0}});
    }
}

// The type is the number of the slot the piece goes in, and the code is what a held piece refers
// to.
void addEquipment(data::Repository& repo, double code, double type, double tone, double qualification, double attack)
{
    repo.RepositoryInsertData("Equipment", {{"ID", code},
                                            {"type", type},
                                            {"tone", tone},
                                            {"qualification", qualification},
                                            {"baseAttack", attack},
                                            {"nextCode", 0.0}});
}

// Positions go under line-up "a" alone, so a query for another letter finds nobody. Without a
// position the card still has a rankMap, only an empty one.
CardView cardAt(long long uid, std::optional<long long> position, std::string name = "")
{
    CardView c;
    c.UID = uid;
    c.Name = std::move(name);
    // The map has to exist before the position is written through it below.
    c.rankMap = std::map<std::string, long long>{};
    if (position) {
        (*c.rankMap)["a"] = *position;
    }
    return c;
}

// The id names this one piece, while the code names its Equipment row, so several pieces can share
// a code. Position 0 means that nobody wears it.
HeldEquip held(long long id, long long code, long long type, long long position = 0, long long level = 0)
{
    HeldEquip h;
    h.id = id;
    h.code = code;
    h.type = type;
    h.position = position;
    h.level = level;
    return h;
}

TEST(EquipmentRules, SlotsOpenAtTheirLevels)
{
    data::Repository repo;
    addSlotRows(repo);
    struct Case {
        int slot;
        long long level;
        std::optional<long long> lockedAt;
    };
    // Slots 1, 2, 3 and 6 are tried one level below their opening and exactly at it: slot 1
    // reports 6 at level 5 and nothing at level 6, so reaching the level is enough. Slot 0 is no
    // slot and reports no lock.
    const Case cases[] = {{1, 5, 6},   {1, 6, std::nullopt},  {2, 7, 8},           {2, 8, std::nullopt},
                          {3, 11, 12}, {3, 12, std::nullopt}, {4, 9, 10},          {5, 13, 14},
                          {6, 17, 18}, {6, 18, std::nullopt}, {0, 1, std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(slotLockedAt(repo, c.slot, c.level), c.lockedAt) << "slot " << c.slot << " level " << c.level;
    }
    // The walk stops at the first missing ID: a slot whose row lies beyond the gap is open.
    data::Repository gap;
    gap.RepositoryInsertData("Openlv", {{"ID", 1.0}, {"openid", 1.0}, {"openlv", 1.0}});
    // Level 1 is far below this 50, so an answer of 50 would mean that the walk had jumped from ID
    // 1 over the missing ID 2.
    gap.RepositoryInsertData("Openlv", {{"ID", 10.0}, {"openid", 10.0}, {"openlv", 50.0}});
    EXPECT_EQ(slotLockedAt(gap, 1, 1), std::nullopt);
}

TEST(EquipmentRules, WearerIsTheCardAtThePiecesPositionInTheLetter)
{
    const std::vector<CardView> cards = {cardAt(1, 1, "甲"), cardAt(2, 2, "乙"), cardAt(3, std::nullopt, "丙")};
    EXPECT_EQ(isEquipWeared(2, cards, "a"), std::optional<std::string>("乙"));
    EXPECT_EQ(isEquipWeared(0, cards, "a"), std::nullopt) << "position 0 is free";
    EXPECT_EQ(isEquipWeared(3, cards, "a"), std::nullopt) << "nobody stands at 3";
    EXPECT_EQ(isEquipWeared(1, cards, "b"), std::nullopt) << "another line-up";
}

TEST(EquipmentRules, CardRowIsOrderedByPositionStablyWithoutPositionLast)
{
    // Positions 1, 3 and 7 put UIDs 4, 5 and 6 first; 7 and 9 have none and follow in the order
    // they came in.
    std::vector<CardView> cards = {cardAt(7, std::nullopt), cardAt(5, 3), cardAt(9, std::nullopt), cardAt(4, 1),
                                   cardAt(6, 7)};
    sortByPosition(cards, "a");
    std::vector<long long> order;
    for (const auto& c : cards) {
        order.push_back(c.UID);
    }
    EXPECT_EQ(order, (std::vector<long long>{4, 5, 6, 7, 9}));
}

// Each test fills the pieces first and then asks for the rules, which are built from the pieces as
// they stand at that moment.
struct BestPiece : ::testing::Test {
    data::Repository repo;
    std::vector<HeldEquip> pieces;
    std::optional<std::vector<data::EquipView>> all;

    void SetUp() override
    {
        addSlotRows(repo);
        addEquipment(repo, 1, 1, 1, 11, 20); // a plain sword
        addEquipment(repo, 2, 1, 2, 21, 30); // a better sword
        addEquipment(repo, 3, 2, 1, 12, 20); // gloves
        addEquipment(repo, 4, 3, 1, 13, 20); // a ring
        addEquipment(repo, 5, 5, 1, 15, 20); // a pendant (slot e, locked below 14)
    }

    CardRules rules(long long level)
    {
        // Computed afresh on each call, so a test that moves or adds a piece must call rules()
        // again to have the change seen.
        all = data::getAllEquipmentData(repo, pieces, {});
        return CardRules{repo, pieces, all, level, "a", {}};
    }
};

TEST_F(BestPiece, OneTapTakesTheBestOfEveryOpenSlotInSlotOrder)
{
    pieces = {held(10, 1, 1, 1), held(11, 2, 1), held(12, 3, 2, 2), held(13, 4, 3), held(14, 5, 5)};
    // Position 1 wears the plain sword: the free better sword wins; the gloves worn at 2 are no
    // candidate; the ring is free; the pendant's slot is locked at level 12.
    EXPECT_EQ(oneTapList(rules(12), 1), (std::vector<long long>{11, 13}));
    EXPECT_EQ(oneTapList(rules(14), 1), (std::vector<long long>{11, 13, 14}));
    // Level 5 is one below the lowest opening level, the 6 of slot a.
    EXPECT_EQ(oneTapList(rules(5), 1), std::vector<long long>{}) << "every slot locked";
    // Position 2 keeps its own gloves as the best (they count in the list).
    EXPECT_EQ(oneTapList(rules(12), 2), (std::vector<long long>{11, 12, 13}));
}

TEST_F(BestPiece, EqualQualificationAndAbilityFallToTheHigherId)
{
    // Three free copies of one sword tie on everything but the id. The highest id stands in the
    // middle, so taking simply the first or the last piece would fail.
    pieces = {held(20, 1, 1), held(21, 1, 1), held(19, 1, 1)};
    EXPECT_EQ(oneTapList(rules(12), 1), std::vector<long long>{21});
}

TEST_F(BestPiece, BetterPieceAndCanWear)
{
    pieces = {held(10, 1, 1, 1), held(11, 2, 1), held(13, 4, 3, 3)};
    auto card = cardAt(1, 1);
    // The outer key is the line-up, the inner key the slot letter, and the value the id of the
    // worn piece, here the plain sword 10.
    card.equipMap = std::map<std::string, std::map<std::string, long long>>{{"a", {{"a", 10}}}};
    EXPECT_TRUE(checkEquipmentIdentifer(rules(12), card)) << "a better free sword";
    pieces[1].position = 4; // the better sword is worn elsewhere now
    EXPECT_FALSE(checkEquipmentIdentifer(rules(12), card)) << "the worn piece is the best";
    // Empty slots: only a free piece of an open slot's type counts; the ring worn at 3 is not free.
    EXPECT_FALSE(cardCanWear(rules(12), card));
    // Free gloves for the empty slot b, which is open at level 12. At level 7 only slot a is open,
    // and the sword already fills it.
    pieces.push_back(held(15, 3, 2));
    EXPECT_TRUE(cardCanWear(rules(12), card));
    EXPECT_FALSE(cardCanWear(rules(7), card)) << "slot b opens at 8";
    auto none = card;
    // With no equipMap at all the answer is false, although free gloves are held.
    none.equipMap.reset();
    EXPECT_FALSE(checkEquipmentIdentifer(rules(12), none));
}

TEST(EquipmentRules, ComposeNeedsEveryMaterial)
{
    data::Repository repo;
    // A recipe is spread over several rows with the same equipCode, one material in each: 8201
    // takes three of item 30 and one of item 31.
    repo.RepositoryInsertData("EquipCompound",
                              {{"ID", 1.0}, {"equipCode", 8201.0}, {"itemCode", 30.0}, {"itemNum", 3.0}});
    repo.RepositoryInsertData("EquipCompound",
                              {{"ID", 2.0}, {"equipCode", 8201.0}, {"itemCode", 31.0}, {"itemNum", 1.0}});
    data::Win01bData store;
    auto item = [](long long id, long long code, long long num) {
        data::HeldItem i;
        i.id = id;
        i.itemCode = code;
        i.num = num;
        return i;
    };
    store.playerHoldItemInfo[1] = item(1, 30, 3);
    EXPECT_FALSE(isEquipmentCanCompound(repo, store, 8201)) << "item 31 missing";
    store.playerHoldItemInfo[2] = item(2, 31, 1);
    EXPECT_TRUE(isEquipmentCanCompound(repo, store, 8201)) << "exactly enough";
    // One short of the three needed, while item 31 is still covered: a single lacking material is
    // enough to refuse.
    store.playerHoldItemInfo[1].num = 2;
    EXPECT_FALSE(isEquipmentCanCompound(repo, store, 8201));
    EXPECT_TRUE(isEquipmentCanCompound(repo, store, 9999)) << "a form without rows";
    // No code at all is refused, unlike a code that has no rows, where no material can be lacking.
    EXPECT_FALSE(isEquipmentCanCompound(repo, store, std::nullopt));
}

TEST(EquipmentStrengthen, CostIsUnroundedAndShownShortest)
{
    data::Repository repo;
    // The type picks the cost column and the tone picks the rate, counted in ten-thousandths.
    repo.RepositoryInsertData("EquipIntensify", {{"ID", 1.0},
                                                 {"armConCost", 101.0},
                                                 {"shoesConCost", 200.0},
                                                 {"starRate1", 10000.0},
                                                 {"starRate3", 15000.0},
                                                 {"starRate6", 22500.0}});
    addEquipment(repo, 1, 1, 3, 11, 20);
    addEquipment(repo, 2, 6, 6, 11, 20);
    addEquipment(repo, 3, 1, 2, 11, 20); // no starRate2 column: no cost
    const auto* sword = repo.find("Equipment", 1.0);
    const auto* boots = repo.find("Equipment", 2.0);
    const auto* row = repo.find("EquipIntensify", 1.0);
    // 101 * 15000 / 10000 = 151.5, with the half kept.
    EXPECT_DOUBLE_EQ(*getCost(*row, *sword), 151.5);
    // Type 6 reads shoesConCost and tone 6 reads starRate6: 200 * 22500 / 10000 = 450.
    EXPECT_DOUBLE_EQ(*getCost(*row, *boots), 450);
    EXPECT_EQ(getCost(*row, *repo.find("Equipment", 3.0)), std::nullopt);
    EXPECT_EQ(costText(151.5), "151.5");
    EXPECT_EQ(costText(450), "450");
    // At most 14 significant digits are written, and trailing zeros are dropped. The 15-digit
    // number below no longer fits and turns to exponent form.
    EXPECT_EQ(costText(1.0 / 3), "0.33333333333333");
    EXPECT_EQ(costText(123456789012345.0), "1.2345678901234e+14");
}

TEST(EquipmentStrengthen, RefusalsAtTheLevelAndTheMoney)
{
    // Texts are found by their place in the array, so the blanks must stay: counted from one, the
    // level text is 14th, the money text 15th, the success text 17th and the critical text 18th.
    const nlohmann::json section = {"", "", "", "", "",         "",         "", "",         "",
                                    "", "", "", "", "等级上限", "金币不足", "", "强化成功", "暴击"};
    auto read = data::TranslateTable::fromJson({{"gui_equipment", section}}, "test");
    ASSERT_TRUE(read);
    const auto& texts = *read;
    data::EquipView piece;
    piece.Level = 5;
    // Money is ample here, so the level alone refuses: a piece at 5 needs a limit above 5, and 6
    // lets it pass.
    EXPECT_EQ(refusal(texts, piece, 5, 1000, 10.0), std::optional<std::string>("等级上限"));
    // The money is compared with its fraction; 9.99 does not round up to 10.
    EXPECT_EQ(refusal(texts, piece, 6, 9.99, 10.0), std::optional<std::string>("金币不足"));
    EXPECT_EQ(refusal(texts, piece, 6, 10, 10.0), std::nullopt) << "money equal to the cost is enough";
    // A missing cost gives the level text, even though level and money would both do.
    EXPECT_EQ(refusal(texts, piece, 6, 1000, std::nullopt), std::optional<std::string>("等级上限"))
        << "no row for the next level";

    struct Rise {
        long long rise;
        bool automatic;
        std::optional<std::string> tip;
    };
    // A rise of 1 is announced only when strengthening by hand. Larger rises show the critical
    // text with the number joined on, automatic or not, and a rise of 0 shows nothing.
    const Rise rises[] = {{1, false, "强化成功"},
                          {1, true, std::nullopt},
                          {3, true, "暴击3"},
                          {2, false, "暴击2"},
                          {0, false, std::nullopt}};
    for (const auto& r : rises) {
        EXPECT_EQ(riseTip(texts, r.rise, r.automatic), r.tip) << r.rise << " " << r.automatic;
    }
}

} // namespace
} // namespace gear
