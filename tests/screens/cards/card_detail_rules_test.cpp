// The card detail's rules that need no screen: stars, the panel's figures, the draw result's
// figures at the lowest level, fate partners and the line-up, soul rows and picture names.

#include <gtest/gtest.h>

#include <stdexcept>

#include "data/repository.h"
#include "host/native/data_file.h"
#include "screens/cards/card_detail_rules.h"
#include "ui/formats.h"

namespace cards {
namespace {

// Feeds the card detail's rules with literals and small tables and checks what they return. Rows
// written as tab-separated text go through parsed into a Repository, from which drawFigures and
// fatePartners read; the star, soul and line-up rules take plain values. Each test that needs rows
// fills a repository of its own, so no row carries over from one test to another. Text that does
// not parse throws, which ends the test before a rule can run on missing rows.
host::native::DataTable parsed(const std::string& bytes)
{
    auto table = host::native::parseDataFile(bytes, "data/t.dat");
    if (!table) {
        throw std::runtime_error(table.error().text());
    }
    return std::move(table).value();
}

TEST(CardDetailStars, LitUpToTheStarsDimUpToTheMostAndNothingPastSix)
{
    // One letter of look stands for one star position, so a case shows the whole row at once. For
    // 3 of 5, positions 0 to 2 are lit, 3 and 4 dim and 5 neither: "LLLdd.". A most of 7 is cut at
    // the sixth position.
    struct Case {
        double now, max;
        const char* look; // L lit, d dim, . neither
    } cases[] = {
        {3, 5, "LLLdd."}, {5, 5, "LLLLL."}, {3, 7, "LLLddd"},
        {7, 7, "LLLLLL"}, {0, 3, "ddd..."}, {4, 2, "LL...."}, // more stars than the most: only the most show
    };
    for (const auto& c : cases) {
        const StarLook look = starLook(c.now, c.max);
        std::string got;
        for (int i = 0; i < kStarPositions; ++i) {
            // Lit is asked first, so a position flagged both lit and dim reads as L.
            got += look.lit[i] ? 'L' : (look.dim[i] ? 'd' : '.');
        }
        EXPECT_EQ(got, c.look) << c.now << "/" << c.max;
    }
}

TEST(CardDetailFigures, TheLevelStandsAgainstItsCap)
{
    EXPECT_EQ(levelText(35, 60), "35/60");
}

TEST(CardDetailFigures, TheDrawResultStandsAtItsLowestLevelRoundedDown)
{
    data::Repository repo;
    // Level n stands n - 1 steps of the ado columns above the base columns. Row 4 differs from row
    // 2 in its blank baseAttack cell and in nothing else a figure is made from.
    repo.insertRows("Card", parsed("ID\tminLvl\tmaxLvl\tbaseHp\tadoHp\tbaseAttack\tadoAttack\tbaseSpeed\tadoSpeed\n"
                                   "1\t4\t40\t300\t12.5\t100\t3.7\t1.2\t0.05\n"
                                   "2\t1\t30\t800\t40\t150\t7\t1.5\t0.5\n"
                                   "3\t5\t40\t300\t12\t100\t3\t1.2\t0.05\n"
                                   "4\t1\t30\t800\t40\t\t7\t1.5\t0.5\n"));
    const auto four = drawFigures(*repo.find("Card", 1.0));
    ASSERT_TRUE(four);
    EXPECT_EQ(levelText(four->level, four->maxLevel), "4/40");
    // The half tells rounding down from rounding to the nearest, which could show 338.
    EXPECT_EQ(ui::wholeDown(four->hp), "337");     // 300 + 3 × 12.5 = 337.5
    EXPECT_EQ(ui::wholeDown(four->attack), "111"); // 100 + 3 × 3.7 = 111.1
    // A lowest level of 1 adds no step, so the base figures come out unchanged.
    const auto one = drawFigures(*repo.find("Card", 2.0));
    ASSERT_TRUE(one);
    EXPECT_EQ(ui::wholeDown(one->hp), "800");
    EXPECT_EQ(ui::twoDecimals(one->speed), "1.50");
    const auto five = drawFigures(*repo.find("Card", 3.0));
    ASSERT_TRUE(five);
    // Four steps from level 1 to 5: 1.2 + 4 × 0.05 = 1.40, with the last zero kept.
    EXPECT_EQ(ui::twoDecimals(five->speed), "1.40");
    EXPECT_FALSE(drawFigures(*repo.find("Card", 4.0))) << "a row without its attack shows no figures";
}

TEST(CardDetailFates, APartnerListCellIsReadStrictly)
{
    // A cell names a partner only as a well-formed array whose first element is a whole number
    // that is not negative; nullopt stands for nobody. The number comes back as text.
    struct Case {
        const char* cell;
        std::optional<std::string> partner;
    } cases[] = {
        {"[40041]", "40041"},          {"[40040,40041]", "40040"}, // one row names one partner: its first element
        {"[]", std::nullopt},          {"40041", std::nullopt},    // not an array
        {"[\"40041\"]", std::nullopt},                             // a text
        {"[40.5]", std::nullopt},      {"[-3]", std::nullopt},     {"[40041", std::nullopt}, {"", std::nullopt},
        {"{\"a\":1}", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstPartner(c.cell), c.partner) << c.cell;
    }
}

TEST(CardDetailFates, PartnersComeFromTheRowsOfTheCodeUpToTheFirstGap)
{
    data::Repository repo;
    // IDs 2 to 4 share code 2, and ID 6 is left out on purpose: the walk over the IDs ends there,
    // so row 7 with code 4 is out of reach.
    repo.insertRows("Fate_extend", parsed("ID\tcode\tcardList\n"
                                          "1\t1\t[40041]\n"
                                          "2\t2\t[40047]\n"
                                          "3\t2\t[4015801]\n"
                                          "4\t2\tnot json\n"
                                          "5\t3\t[40158]\n"
                                          "7\t4\t[40040]\n"));
    EXPECT_EQ(fatePartners(repo, 1), (std::vector<std::string>{"40041"}));
    // 4015801 is a full card code and is cut to its family 40158, while 40047 is a family already.
    // Row 4 adds nothing and leaves the other two standing.
    EXPECT_EQ(fatePartners(repo, 2), (std::vector<std::string>{"40047", "40158"})) << "a malformed cell names nobody";
    EXPECT_TRUE(fatePartners(repo, 4).empty()) << "the row after the gap is never reached";
    EXPECT_TRUE(fatePartners(repo, 9).empty());
}

TEST(CardDetailFates, TheLastPlacementOfTheCardNamesItsLineup)
{
    std::map<long long, data::HeldCard> cards;
    // A family is the card code without its last two digits: 4004102 belongs to 40041.
    for (auto [id, code] : {std::pair{1LL, 4004001LL}, {2, 4004102}, {3, 4004701}, {4, 4015801}}) {
        cards[id] = data::HeldCard{.id = id, .cardCode = code};
    }
    const std::vector<data::LineupPlacement> placements = {
        {.hid = 1, .rank = "a", .position = 1}, {.hid = 2, .rank = "a", .position = 6},
        {.hid = 1, .rank = "b", .position = 2}, {.hid = 3, .rank = "b", .position = 1},
        {.hid = 9, .rank = "b", .position = 3}, // a placement of a card not held
    };
    // Card 1 stands in a and later in b; the later entry of the list decides.
    EXPECT_EQ(lineupOf(placements, 1), "b");
    // Card 4 is held but has no placement.
    EXPECT_EQ(lineupOf(placements, 4), std::nullopt);
    const auto a = lineupFamilies(placements, cards, "a");
    EXPECT_EQ(a, (std::vector<std::string>{"40040", "40041"}));
    EXPECT_TRUE(fateLit({"40041"}, a)) << "the same character at another star counts";
    // One missing partner is enough to keep a fate dim: 40047 is not in a.
    EXPECT_FALSE(fateLit({"40041", "40047"}, a));
    // Line-up b gives 40040 and 40047, so the pair fails on 40041, while 40047 alone is lit on the
    // next line. The placement of card 9 has no held card to take a family from.
    EXPECT_TRUE(fateLit({"40041", "40047"}, lineupFamilies(placements, cards, "b")) == false);
    EXPECT_TRUE(fateLit({"40047"}, lineupFamilies(placements, cards, "b")));
    EXPECT_TRUE(fateLit({}, {})) << "no partners: lit";
    EXPECT_FALSE(fateLit({"40041"}, {})) << "no line-up: a fate with partners is dim";
}

TEST(CardDetailSoul, RowsShownByTheNumberOfSoulLevels)
{
    // The number of rows goes up at 1, 3, 6, 8 and 10 levels. The cases stand on both sides of the
    // later steps, and 14 shows that five rows are the most.
    const std::pair<std::size_t, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2},  {5, 2}, {6, 3},
                                                 {7, 3}, {8, 4}, {9, 4}, {10, 5}, {14, 5}};
    for (auto [n, rows] : cases) {
        EXPECT_EQ(soulRowsShown(n), rows) << n;
    }
    // Row indexes count from 0. A level that opens no row, such as 3, gives nullopt, and 2.5 is
    // not rounded to a level that does.
    EXPECT_EQ(soulRowOfLevel(2), 0);
    EXPECT_EQ(soulRowOfLevel(10), 4);
    EXPECT_EQ(soulRowOfLevel(9), 3);
    EXPECT_EQ(soulRowOfLevel(3), std::nullopt);
    EXPECT_EQ(soulRowOfLevel(2.5), std::nullopt);
}

} // namespace
} // namespace cards
