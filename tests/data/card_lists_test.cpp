// The picker lists over the sample tables: which held cards each mode offers, in which order.

#include <gtest/gtest.h>

#include "data/card_lists.h"
#include "host/native/data_file.h"
#include "view_test_support.h"

namespace data {
namespace {

using testing::heldCard;

std::vector<long long> uids(const CardViews& views)
{
    std::vector<long long> out;
    for (const auto& v : views) {
        out.push_back(v.UID);
    }
    return out;
}

class CardListsTest : public testing::SampleViewTest {
protected:
    // Ids in the order the store walks them.
    HeldCards held{
        {1, heldCard(1, 4004001)}, // evolves, sells, soul line 1
        {2, heldCard(2, 4022301)}, // level-up material
        {3, heldCard(3, 4022203)}, // material that cannot be sold
        {4, heldCard(4, 4004701)}, // evolves, no soul line
        {5, heldCard(5, 9999901)}, // no Card row
        {6, heldCard(6, 4004002)}, // family of 1, soul line 1
        {7, heldCard(7, 4003901)}, // the soul tutorial card
    };
};

TEST_F(CardListsTest, EachModeListsItsCards)
{
    struct Case {
        const char* mode;
        CardViews (*list)(const Repository&, const HeldCards&, const ViewTrace&);
        std::vector<long long> expected;
    };
    const Case cases[] = {
        {"all", getAllCardsWithCondictionFunc, {1, 2, 3, 4, 6, 7}},
        {"level-up target", getAllCardsLvlUpWithCondictionFunc, {1, 4, 6, 7}},
        {"line-up", getAllCardsWithbuzhenFunc, {1, 4, 6, 7}},
        {"sell", getAllCardsWithSellFunc, {1, 2, 4, 6, 7}},
        {"evolve", getAllCardsWithjinhuaFunc, {1, 4}},
    };
    for (const auto& c : cases) {
        lines.clear();
        EXPECT_EQ(uids(c.list(repo(), held, trace())), c.expected) << c.mode;
        EXPECT_TRUE(traced("9999901")) << c.mode << ": the card without a row is named";
    }
}

TEST_F(CardListsTest, TheFateChoiceListFollowsTheCandidateList)
{
    const std::vector<HeldCard> bagList{heldCard(6, 0), heldCard(42, 0), heldCard(1, 0), heldCard(5, 0)};
    EXPECT_EQ(uids(getAllCardsWithyuanfenxuanzeFunc(repo(), held, bagList, trace())), (std::vector<long long>{6, 1}));
}

TEST_F(CardListsTest, FateFilterComparesFamilies)
{
    const auto view = getCommonCardDataWithUId(repo(), 6, held, trace());
    ASSERT_TRUE(view);
    EXPECT_TRUE(fateFilter(*view, 4004001));
    EXPECT_TRUE(fateFilter(*view, 4004099));
    EXPECT_FALSE(fateFilter(*view, 4004101));
    EXPECT_FALSE(fateFilter(*view, std::nullopt));
}

TEST_F(CardListsTest, SoulCapsFollowTheStar)
{
    EXPECT_EQ(soulCap(repo(), 1, 3), 3);
    EXPECT_EQ(soulCap(repo(), 1, 4), 5);
    EXPECT_EQ(soulCap(repo(), 1, 2), 0);
    EXPECT_EQ(soulCap(repo(), 2, 3), 3);
    EXPECT_EQ(soulCap(repo(), 7, 7), 0);
}

// Ids 1, 2, 5 and 9: a walk from 1 stopped at the gap and lost the line's top levels.
TEST(SoulLineRows, EveryRowOfTheLineCountsPastAGapInTheIds)
{
    auto table = host::native::parseDataFile("ID\tsoulCode\tlevel\tneedStar\n"
                                             "1\t1\t1\t3\n2\t1\t2\t3\n5\t2\t1\t3\n9\t1\t3\t4\n",
                                             "data/config_card_soul.dat");
    ASSERT_TRUE(table) << table.error().text();
    Repository repository;
    repository.insertRows("Card_soul", std::move(table).value());
    std::vector<double> levels;
    for (const Record* row : soulLineRows(repository, 1)) {
        levels.push_back(row->numberOr("level", 0));
    }
    EXPECT_EQ(levels, (std::vector<double>{1, 2, 3})) << "in table order";
    EXPECT_EQ(soulLineRows(repository, 2).size(), 1u);
    EXPECT_TRUE(soulLineRows(repository, 3).empty());
    EXPECT_TRUE(soulLineRows(Repository(), 1).empty()) << "no table";
    EXPECT_EQ(soulCap(repository, 1, 4), 3);
    EXPECT_EQ(soulCap(repository, 2, 3), 1);
}

TEST_F(CardListsTest, TheSoulListPutsTheTutorialCardFirstDuringTheTutorial)
{
    EXPECT_EQ(uids(getAllCardsWithlinghunFunc(repo(), held, false, trace())), (std::vector<long long>{1, 6, 7}));
    EXPECT_EQ(uids(getAllCardsWithlinghunFunc(repo(), held, true, trace())), (std::vector<long long>{7, 1, 6}));
    // In a line-up it keeps its place.
    held[7].hsingFlag = true;
    EXPECT_EQ(uids(getAllCardsWithlinghunFunc(repo(), held, true, trace())), (std::vector<long long>{1, 6, 7}));
}

TEST_F(CardListsTest, TheSoulTutorialNeedsStepThirteenAndTwoDays)
{
    PlayerInfo player;
    player.guideStep = 13;
    player.cumulative = 2;
    EXPECT_TRUE(isSoulTutorial(player));
    player.cumulative = 1;
    EXPECT_FALSE(isSoulTutorial(player));
    player.cumulative = 5;
    player.guideStep = 14;
    EXPECT_FALSE(isSoulTutorial(player));
    EXPECT_FALSE(isSoulTutorial(std::nullopt));
}

TEST_F(CardListsTest, SoulMaterialsOfAFiveStarLine)
{
    HeldCards cards{
        {1, heldCard(1, 4004001, 10)},       {2, heldCard(2, 4004002, 5)},
        {3, heldCard(3, 4004001, 20, true)}, // in a line-up
        {4, heldCard(4, 4004101, 1)},        // another family
        {5, heldCard(5, 4004001, 30)},       // above the main card's level
    };
    std::map<long long, HeldItem> items;
    items[20] = HeldItem{20, 39, 4};
    items[21] = HeldItem{21, 1, 9};
    items[22] = HeldItem{22, 40, 1};

    // Outside the tutorial: the soul item for five stars first, then the family's free cards.
    auto materials = getSelectCardsWithlinghunFunc(repo(), cards, items, cards[1], false, trace());
    ASSERT_EQ(materials.size(), 3u);
    const auto* stack = std::get_if<SoulItemEntry>(&materials[0]);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->id, 20);
    EXPECT_EQ(stack->num, 4);
    EXPECT_EQ(stack->Level, 0);
    EXPECT_TRUE(stack->isItem);
    EXPECT_EQ(stack->row.textOr("name", ""), "五星灵魂石");
    EXPECT_EQ(std::get<CardView>(materials[1]).UID, 2);
    EXPECT_EQ(std::get<CardView>(materials[2]).UID, 5);

    // Soul level 4: no item entries.
    HeldCard main = cards[1];
    main.soulLvl = 4;
    materials = getSelectCardsWithlinghunFunc(repo(), cards, items, main, false, trace());
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<CardView>(materials[0]));

    // The tutorial: free family cards of at most the main card's star and level.
    materials = getSelectCardsWithlinghunFunc(repo(), cards, items, cards[1], true, trace());
    ASSERT_EQ(materials.size(), 0u); // 2 has four stars, 5 is above level 10
    cards[6] = heldCard(6, 4004001, 10);
    materials = getSelectCardsWithlinghunFunc(repo(), cards, items, cards[1], true, trace());
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_EQ(std::get<CardView>(materials[0]).UID, 6);
}

TEST_F(CardListsTest, TheOlderFateListClearsTheViceIdAndListsNothing)
{
    std::optional<long long> viceId = 5;
    EXPECT_TRUE(getAllCardsWithyuanfenFunc(viceId).empty());
    EXPECT_FALSE(viceId);
}

TEST(OlderFateCandidates, TheBondRowNamesTheFamilyOfTheFreeCards)
{
    Repository repo;
    const std::pair<long long, long long> rows[] = {{4004001, 1}, {4015801, 3}, {4015802, 0}, {4004701, 2}};
    for (const auto& [code, fate] : rows) {
        repo.RepositoryInsertData(
            "Card",
            {{"ID", static_cast<double>(code)}, {"name", std::string("c")}, {"fateACode", static_cast<double>(fate)}});
    }
    // Only the first five characters of the needed code count.
    repo.RepositoryInsertData("Union", {{"ID", 1.0}, {"needCardAcode", std::string("4015899")}});
    HeldCard inFate = testing::heldCard(4, 4015801);
    inFate.fateFlag = true;
    const HeldCards held{
        {1, testing::heldCard(1, 4004001)},          // the main card
        {2, testing::heldCard(2, 4015801)},          // free, of the family
        {3, testing::heldCard(3, 4015801, 1, true)}, // in a line-up
        {4, inFate},                                 // in a fate slot
        {5, testing::heldCard(5, 4015802)},          // of the family, but its own fate code is 0
        {6, testing::heldCard(6, 4004701)},          // another family
        {7, testing::heldCard(7, 4015801)},          // free, of the family
    };
    const ViewTrace quiet;
    auto main = cardViewOf(repo, held.at(1), quiet);
    ASSERT_TRUE(main);
    std::optional<long long> viceId = 9;
    EXPECT_EQ(uids(getAllCardsWithyuanfenFunc(repo, held, *main, viceId, quiet)), (std::vector<long long>{2, 7}));
    EXPECT_FALSE(viceId);
    // A main card whose fate code has no bond row has no candidates.
    main->FateACode = 2;
    EXPECT_TRUE(getAllCardsWithyuanfenFunc(repo, held, *main, viceId, quiet).empty());
}

} // namespace
} // namespace data
