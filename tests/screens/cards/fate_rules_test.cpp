// The fate screen's rules: the grid's count, rows and cells by the level rows and limits, the
// fate bonus and power figures with their number form, the picker's candidates, the partner rows,
// the line-up letter check and the three fate request bodies.

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "app/request_builder.h"
#include "data/repository.h"
#include "host/native/data_file.h"
#include "screens/cards/fate_rules.h"

namespace cards {
namespace {

host::native::DataTable parsed(const std::string& bytes)
{
    auto table = host::native::parseDataFile(bytes, "data/t.dat");
    if (!table) {
        throw std::runtime_error(table.error().text());
    }
    return std::move(table).value();
}

// `Player` rows 1 to `top`, each level giving the limit of the last step at or below it; the price
// ladder's VIP levels 0, 0, 1, 2, 3, 4.
void playerTables(data::Repository& repo, const std::map<int, int>& steps, int top)
{
    std::string rows = "ID\tfateLimit\n";
    int limit = 0;
    for (int level = 1; level <= top; ++level) {
        if (auto it = steps.find(level); it != steps.end()) {
            limit = it->second;
        }
        rows += std::to_string(level) + "\t" + std::to_string(limit) + "\n";
    }
    repo.insertRows("Player", parsed(rows));
    repo.insertRows("Player_Fate", parsed("ID\tinvestGold\tvipLvlLimit\n"
                                          "1\t50\t0\n2\t100\t0\n3\t150\t1\n4\t200\t2\n5\t250\t3\n6\t300\t4\n"));
}

std::string cellText(const GridCell& c)
{
    switch (c.kind) {
    case CellKind::kOpen:
        return "open";
    case CellKind::kByLevel:
        return "L" + std::to_string(c.level);
    case CellKind::kForSale:
        return c.saleRowMissing ? "sale?" : (c.vipNeeded ? "vip" + std::to_string(*c.vipNeeded) : "sale");
    default:
        return "other";
    }
}

TEST(FateGrid, CountRowsAndCellsFollowTheLevelRowsAndLimits)
{
    struct Case {
        const char* name;
        std::map<int, int> steps;
        int top;
        long long fateLimit, bought, vip;
        long long count, rows;
        std::vector<std::string> cells; // cells 1, 2, ...
    } cases[] = {
        // 3 slots at level 20, 4 at 30: the count is 2 + 4 (the highest value, not two entries).
        {"levels give more",
         {{1, 2}, {20, 3}, {30, 4}},
         30,
         2,
         0,
         0,
         6,
         2,
         {"open", "open", "L20", "L30", "sale", "sale", "vip1", "vip2", "vip3", "vip4"}},
        // At the highest level with one bought: 5, a multiple of 5, so 2 rows.
        {"top level, one bought",
         {{1, 2}, {20, 3}, {30, 4}},
         30,
         4,
         1,
         4,
         5,
         2,
         {"open", "open", "open", "open", "open", "sale", "sale", "sale", "sale", "sale"}},
        // A map that skips a value: 4 is for sale, 5 opens by level.
        // (Cell 3 would read ladder row −1: none, the server's step decides.)
        {"a skipped value", {{1, 2}, {10, 4}}, 12, 2, 0, 0, 6, 2, {"open", "open", "sale?", "L10", "sale", "sale"}},
        {"nothing at all", {{1, 0}}, 1, 0, 0, 0, 0, 1, {"sale?", "sale?"}},
    };
    for (const auto& c : cases) {
        data::Repository repo;
        playerTables(repo, c.steps, c.top);
        const auto levels = levelMap(repo, c.fateLimit);
        const long long open = c.fateLimit + c.bought;
        EXPECT_EQ(slotCount(open, levels), c.count) << c.name;
        EXPECT_EQ(gridRows(slotCount(open, levels)), c.rows) << c.name;
        for (std::size_t n = 1; n <= c.cells.size(); ++n) {
            EXPECT_EQ(cellText(emptyCell(repo, static_cast<long long>(n), open, c.fateLimit, levels, c.vip)),
                      c.cells[n - 1])
                << c.name << " cell " << n;
        }
    }
}

TEST(FateGrid, RowsPagesPositionsAndTheRowAfterAPurchase)
{
    struct Rows {
        long long count, rows, pages;
    } rows[] = {{0, 1, 1}, {1, 1, 1}, {5, 2, 2}, {6, 2, 2}, {10, 3, 3}, {19, 4, 4}, {20, 5, 4}, {31, 7, 4}};
    for (const auto& r : rows) {
        EXPECT_EQ(gridRows(r.count), r.rows) << r.count;
        EXPECT_EQ(pagesShown(gridRows(r.count)), r.pages) << r.count;
    }
    EXPECT_EQ(slotPosition(1, 1), 5);
    EXPECT_EQ(slotPosition(2, 3), 12) << "row 2, column 3";
    EXPECT_EQ(slotPosition(4, 5), 24);
    struct After {
        long long open, row;
    } after[] = {{3, 0}, {5, 0}, {6, 0}, {9, 0}, {10, 1}, {15, 2}};
    for (const auto& a : after) {
        EXPECT_EQ(rowAfterPurchase(a.open), a.row) << a.open;
    }
}

// Card 1 has fates 1 (partner family 40041) and 2 (partners 40047 and 40158); fate 3 has no
// partner group rows and counts as active; fate 4 is the placeholder "desc".
struct FateTables : testing::Test {
    data::Repository repo;
    void SetUp() override
    {
        repo.insertRows("Card", parsed("ID\tname\tstar\tfateACode\tfateBCode\tfateCCode\tfateDCode\tfateECode\n"
                                       "4004001\tA\t3\t1\t2\t3\t4\t0\n"
                                       "4004101\tB\t3\t0\t0\t0\t0\t0\n"
                                       "4004102\tB2\t4\t0\t0\t0\t0\t0\n"
                                       "4004701\tC\t3\t0\t0\t0\t0\t0\n"
                                       "4015801\tD\t5\t0\t0\t0\t0\t0\n"));
        repo.insertRows("Fate", parsed("ID\tdesc\tSkillDesc\tSkillDesc2\textendCode\tbaseHp\tbaseAttack\tbaseSpeed\t"
                                       "perHp\tperAttack\tperSpeed\n"
                                       "1\tF1\toff1\ton1\t1\t0\t20\t0\t0\t1000\t0\n"
                                       "2\tF2\toff2\ton2\t2\t100\t0\t2.5\t1000\t0\t333\n"
                                       "3\tF3\toff3\ton3\t9\t50\t10\t1\t0\t0\t0\n"
                                       "4\tdesc\tx\ty\t1\t0\t0\t0\t0\t0\t0\n"));
        repo.insertRows("Fate_extend", parsed("ID\tcode\tcardList\n"
                                              "1\t1\t[4004101]\n"
                                              "2\t2\t[4004701]\n"
                                              "3\t2\t[4015801]\n"
                                              "4\t2\t{bad\n"
                                              "5\t3\t[]\n"));
    }
    static data::HeldCard held(long long id, long long code, double hp, double attack, double speed)
    {
        data::HeldCard c;
        c.id = id;
        c.cardCode = code;
        c.hp = hp;
        c.attack = attack;
        c.speed = speed;
        return c;
    }
};

TEST_F(FateTables, BonusesSumTheLineupRecordsOfThePartnersFamiliesAndTheTextsCarryThem)
{
    const BonusWords words{"攻击+", "速度+", "生命+"};
    // The evolved partner (4004102) completes fate 1; 4004701 alone leaves fate 2 inactive.
    const std::vector<long long> lineup = {4004001, 4004102, 4004701};
    const std::map<long long, data::HeldCard> records = {{1, held(1, 4004001, 800, 160, 100)},
                                                         {2, held(2, 4004102, 700, 190, 98.456)},
                                                         {3, held(3, 4004701, 640, 175, 112)}};
    const auto places = fatePlaces(repo, repo.find("Card", 4004001.0), lineup, records, words);
    ASSERT_EQ(places.size(), 5U);
    EXPECT_TRUE(places[0].active);
    EXPECT_EQ(places[0].bonus.attack, 39) << "floor(20 + 190 × 0.1)";
    EXPECT_EQ(places[0].effect, "on1攻击+39");
    EXPECT_FALSE(places[1].active);
    EXPECT_EQ(places[1].effect, "off2");
    EXPECT_TRUE(places[2].active) << "no partner rows: active, base bonuses";
    EXPECT_EQ(places[2].effect, "on3攻击+10速度+1生命+50");
    EXPECT_FALSE(places[3].shown) << "a \"desc\" row shows nothing";
    EXPECT_FALSE(places[4].shown);
    // Power: calBallet of each active place's bonuses (hp 0, attack 39, speed 0 → 40; 50, 10, 1 → 86).
    EXPECT_EQ(fatePower(places), 40 + 86);

    // With the queen in a slot fate 2 is active: hp floor(100 + 1340 × 0.1), speed 2.5 + 210.0 × 0.0333.
    const std::vector<long long> full = {4004001, 4004102, 4004701, 4015801};
    auto withQueen = records;
    withQueen[9] = held(9, 4015801, 700, 100, 98);
    const auto second = fatePlace(repo, 2, full, withQueen, words);
    EXPECT_TRUE(second.active);
    EXPECT_EQ(second.bonus.hp, 234);
    EXPECT_DOUBLE_EQ(second.bonus.speed, 2.5 + 210.0 * 333 / 10000);
    EXPECT_EQ(second.effect, "on2速度+" + shortestNumber(2.5 + 210.0 * 333 / 10000) + "生命+234");
    // No line-up records: an active fate gives its base values only.
    EXPECT_EQ(fatePlace(repo, 2, full, {}, words).effect, "on2速度+2.5生命+100");
}

TEST_F(FateTables, ShortestNumbersHaveNoTrailingZeros)
{
    EXPECT_EQ(shortestNumber(2.5), "2.5");
    EXPECT_EQ(shortestNumber(3), "3");
    EXPECT_EQ(shortestNumber(0.1 + 0.2), "0.3");
    EXPECT_EQ(shortestNumber(1.0 / 3), "0.33333333333333");
}

TEST_F(FateTables, PartnerCodesComeFromTheGroupsRowsAndAMalformedCellGivesNone)
{
    EXPECT_EQ(partnerCodes(repo, 1), (std::vector<long long>{4004101}));
    EXPECT_EQ(partnerCodes(repo, 2), (std::vector<long long>{4004701, 4015801}));
    EXPECT_TRUE(partnerCodes(repo, 3).empty()) << "an empty list names nobody";
    EXPECT_TRUE(partnerCodes(repo, 7).empty());
}

TEST_F(FateTables, PartnerRowsPutThePresentFirstShowingTheLineupsOwnCard)
{
    const auto rows = partnerRows(repo, repo.find("Card", 4004001.0), {4004001, 4015801, 4004102});
    // Fate 1: 4004101 present as the line-up's 4004102; fate 2: 4004701 missing, 4015801 present;
    // fate 4 (a "desc" row, shown nowhere) still names 4004101, listed twice.
    std::vector<std::pair<long long, bool>> got;
    for (const auto& r : rows) {
        got.emplace_back(r.cardCode, r.present);
    }
    EXPECT_EQ(got, (std::vector<std::pair<long long, bool>>{
                       {4004102, true}, {4015801, true}, {4004102, true}, {4004701, false}}));
    EXPECT_TRUE(partnerRows(repo, repo.find("Card", 4004101.0), {}).empty()) << "a card without fates";
}

TEST_F(FateTables, ThePickerOffersHeldCardsOfNamedFamiliesStandingNowhereInTheLineup)
{
    data::Win01bData store;
    for (const auto& c : {held(1, 4004001, 1, 1, 1), held(2, 4004102, 1, 1, 1), held(5, 4004701, 1, 1, 1),
                          held(6, 4004701, 1, 1, 1), held(9, 4015801, 1, 1, 1), held(10, 4005001, 1, 1, 1)}) {
        store.playerHoldCardInfo[c.id] = c;
    }
    store.playerHoldCardHsingInfo = {{.hid = 1, .rank = "a", .position = 1},
                                     {.hid = 6, .rank = "a", .position = 5},
                                     {.hid = 9, .rank = "c", .position = 1}};
    const auto offered = fateCandidates(repo, store, lineupCards(store, "a"));
    std::vector<long long> ids;
    for (const auto& c : offered) {
        ids.push_back(c.id);
    }
    // 2 (family 40041), 5 (40047; its twin 6 sits in a slot), 9 (in line-up c only).
    EXPECT_EQ(ids, (std::vector<long long>{2, 5, 9}));
}

TEST(FateRequests, BodiesTakeCheckedLettersAndWholeNumbers)
{
    EXPECT_EQ(lineupLetter("c"), "c");
    for (const char* bad : {"", "f", "A", "ab", "a'", "'"}) {
        EXPECT_FALSE(lineupLetter(bad)) << bad;
    }
    EXPECT_EQ(lineupPage("e"), 5);
    EXPECT_EQ(letterOfPage(3), "c");
    const auto body = [](const app::GameCall& call) { return app::buildGameBody(call, "KEY").text(); };
    EXPECT_EQ(body(PutFateCard{.position = 12, .viceCardId = 9, .rank = "a"}.call()),
              "c=Card&m=fate&params={position:12,viceCardId:9,rank:'a'}&k=KEY");
    EXPECT_EQ(body(PutFateCard{.remove = true, .position = 10, .viceCardId = 7, .rank = "e"}.call()),
              "c=Card&m=unFate&params={position:10,viceCardId:7,rank:'e'}&k=KEY");
    EXPECT_EQ(body(AskFatePurchase{}.call()), "c=Player&m=buyFateInfo&params={}&k=KEY");
    EXPECT_EQ(body(BuyFateSlot{.configId = 3}.call()), "c=Player&m=buyFate&params={configId:3}&k=KEY");
}

} // namespace
} // namespace cards
