// The card list's and the level-up screen's rules: the mode table, the sorts with their ties, the
// exp shares and the level preview up to the cap, the auto-fill, the choice kept by id across a
// re-sort, and the exp bar's fills after a feed.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/native/data_file.h"
#include "screens/cards/card_list_rules.h"
#include "source_dir.h"

namespace {

using cards::Gui13Model;

data::Repository& cardExpTables()
{
    static data::Repository repo;
    static bool loaded = false;
    if (!loaded) {
        std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/data/config_card_exp.dat", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        auto table = host::native::parseDataFile(bytes.str(), "config_card_exp.dat");
        EXPECT_TRUE(table);
        repo.insertRows("CardExp", std::move(table).value());
        loaded = true;
    }
    return repo;
}

data::CardView card(long long uid, long long code, long long level, double star)
{
    data::CardView c;
    c.UID = uid;
    c.Id = code;
    c.Level = level;
    c.NowQuality = star;
    c.MAXLv = 30;
    c.conExpPara = 1;
    c.AttackAttribute = 1;
    return c;
}

std::vector<long long> uids(const std::vector<data::CardView>& list)
{
    std::vector<long long> out;
    for (const auto& c : list) {
        out.push_back(c.UID);
    }
    return out;
}

TEST(CardListModes, TheTableGivesEachModeItsFilterSortAndListPlace)
{
    struct Case {
        Gui13Model mode;
        const char* name;
        bool live;
        std::optional<int> key;
        double height;
        double y;
        bool sortButton;
    };
    const Case cases[] = {
        {Gui13Model::kCardlevelup, "kCardlevelup", true, 9, 303, 60, false},
        {Gui13Model::kCardwujiangxuanze, "kCardwujiangxuanze", true, 10, 223, 140, true},
        {Gui13Model::jinhuacard, "jinhuacard", true, 7, 303, 60, false},
        {Gui13Model::kCardyuanfen, "kCardyuanfen", true, std::nullopt, 290, 60, true},
        {Gui13Model::kCardlinghun, "kCardlinghun", true, 8, 303, 60, false},
        {Gui13Model::kCardlinghunSelect, "kCardlinghunSelect", true, std::nullopt, 303, 60, true},
        {Gui13Model::kCardsell, "kCardsell", false, std::nullopt, 223, 140, true},
        {Gui13Model::kCardList, "kCardList", false, std::nullopt, 303, 60, true},
        {Gui13Model::kNormal, "kNormal", false, std::nullopt, 223, 140, true},
    };
    for (const auto& c : cases) {
        const auto& row = cards::modeRow(c.mode);
        EXPECT_EQ(row.name, c.name);
        EXPECT_EQ(row.live, c.live) << c.name;
        EXPECT_EQ(row.sortKey, c.key) << c.name;
        EXPECT_EQ(row.listHeight, c.height) << c.name;
        EXPECT_EQ(row.listY, c.y) << c.name;
        EXPECT_EQ(row.sortButton, c.sortButton) << c.name;
        EXPECT_EQ(cards::modelNamed(c.name), c.mode);
    }
    EXPECT_EQ(cards::modeTable().size(), 13U);
    EXPECT_EQ(cards::modeRow(Gui13Model::kCardwujiangxuanze).maxSelect, 10U);
    EXPECT_FALSE(cards::modelNamed("kCardlevelUp"));
}

TEST(CardListSorts, KeysOrderByTheirCriteriaAndTiesFallBackToTheHeldId)
{
    // Equal on every criterion of key 3: the higher held id first, whatever the input order.
    std::vector<data::CardView> list = {card(3, 4004001, 5, 3), card(9, 4004001, 5, 3), card(5, 4004001, 5, 3)};
    cards::sortCards(list, 3);
    EXPECT_EQ(uids(list), (std::vector<long long>{9, 5, 3}));
    // Key 9: a card at its cap after every card below it, even of a lower star.
    auto capped = card(1, 4005001, 30, 5);
    auto low = card(2, 4004401, 4, 2);
    list = {capped, low};
    cards::sortCards(list, 9);
    EXPECT_EQ(uids(list), (std::vector<long long>{2, 1}));
    // Key 10: exp cards first even in a line-up, then not in a line-up, then the lower star.
    auto expInLineup = card(10, 4022301, 1, 1);
    expInLineup.hsingFlag = true;
    auto threeStar = card(11, 4004001, 1, 3);
    auto oneStar = card(12, 4004401, 1, 1);
    auto inLineup = card(13, 4004101, 1, 1);
    inLineup.hsingFlag = true;
    list = {inLineup, threeStar, oneStar, expInLineup};
    cards::sortCards(list, 10);
    EXPECT_EQ(uids(list), (std::vector<long long>{10, 12, 11, 13}));
    // Key 1: level, then star, then the lower code.
    list = {card(1, 4004101, 5, 3), card(2, 4004001, 5, 3), card(3, 4004001, 7, 2)};
    cards::sortCards(list, 1);
    EXPECT_EQ(uids(list), (std::vector<long long>{3, 2, 1}));
    // Item records follow the cards under every key.
    std::vector<cards::ListRecord> records = {data::SoulItemEntry{.id = 7}, card(1, 4004001, 1, 1)};
    cards::sortCardList(records, 4);
    EXPECT_NE(cards::cardOf(records[0]), nullptr);
}

TEST(CardListSorts, TheSortButtonCyclesThroughTheFirstSix)
{
    const std::pair<int, int> steps[] = {{1, 2}, {6, 1}, {7, 2}, {9, 4}, {10, 5}};
    for (const auto& [from, to] : steps) {
        EXPECT_EQ(cards::nextSortKey(from), to) << from;
    }
}

TEST(MaterialExp, TheSameElementRoundsDownEachShare)
{
    auto& repo = cardExpTables();
    auto target = card(1, 4004001, 5, 3);
    // Level 1 gives 50 (one star), level 2 gives 100 (two stars): × 0.21 and × 0.075.
    auto first = card(2, 4022301, 1, 1);
    first.conExpPara = 0.21;
    auto second = card(3, 4022302, 2, 2);
    second.conExpPara = 0.075;
    EXPECT_DOUBLE_EQ(cards::materialExp(repo, first, target) + cards::materialExp(repo, second, target), 17);
    first.AttackAttribute = 2;
    second.AttackAttribute = 2;
    EXPECT_DOUBLE_EQ(cards::materialExp(repo, first, target) + cards::materialExp(repo, second, target), 18);
    EXPECT_DOUBLE_EQ(cards::materialExp(repo, first, std::nullopt), 10.5);
    auto unknown = card(4, 4022301, 99, 1);
    EXPECT_DOUBLE_EQ(cards::materialExp(repo, unknown, target), 0);
}

TEST(LevelPreview, TheWalkStopsAtTheLevelTheGainReachesAndNeverPassesTheCap)
{
    auto& repo = cardExpTables();
    // Three stars: level 1 needs 90, level 2 150, level 3 210.
    auto target = card(1, 4004001, 1, 3);
    target.MAXLv = 3;
    const std::pair<double, long long> cases[] = {
        {0, 1}, {89, 1}, {90, 2}, {91, 2}, {239, 2}, {240, 3}, {450, 3}, {10000, 3},
    };
    for (const auto& [gain, level] : cases) {
        EXPECT_EQ(cards::previewLevel(repo, target, gain), level) << gain;
    }
    target.Exp = 40; // what the level already holds counts
    EXPECT_EQ(cards::previewLevel(repo, target, 50), 2);
}

TEST(AutoFill, TakesLowStarsThenExpCardsAndStopsAtTheCap)
{
    auto& repo = cardExpTables();
    auto target = card(1, 4004001, 1, 3);
    target.MAXLv = 30;
    auto exp1 = card(2, 4022301, 1, 1);
    auto two = card(3, 4004401, 1, 2);
    auto expFour = card(4, 4024401, 1, 4);
    auto lineup = card(5, 4004601, 1, 1);
    lineup.hsingFlag = true;
    auto three = card(6, 4004101, 1, 3);
    std::vector<data::CardView> materials = {exp1, two, expFour, lineup, three, target};
    cards::sortCards(materials, 10);
    const auto fill = cards::autoFill(repo, materials, target, {});
    EXPECT_EQ(fill.taken, (std::vector<long long>{2, 3, 4}));
    // Nine chosen: at most one more.
    cards::MaterialChoice nine;
    for (long long id = 100; id < 109; ++id) {
        nine.uids.push_back(id);
    }
    EXPECT_EQ(cards::autoFill(repo, materials, target, nine).taken.size(), 1U);
    nine.uids.push_back(109);
    const auto full = cards::autoFill(repo, materials, target, nine);
    EXPECT_TRUE(full.taken.empty());
    EXPECT_EQ(full.tip, 6);
    // A target one exp card from its cap stops right after it.
    auto nearCap = card(1, 4004001, 1, 3);
    nearCap.MAXLv = 2;
    auto big = card(7, 4022301, 1, 1);
    big.conExpPara = 10;
    std::vector<data::CardView> two2 = {big, card(8, 4022302, 1, 2)};
    const auto capped = cards::autoFill(repo, two2, nearCap, {});
    EXPECT_EQ(capped.taken, (std::vector<long long>{7}));
    EXPECT_EQ(capped.tip, 8);
    // Nothing to take below the cap.
    const auto none = cards::autoFill(repo, {lineup}, target, {});
    EXPECT_EQ(none.tip, 7);
}

TEST(MaterialChoice, KeptByIdItNamesTheSameCardsAfterAReSortAndDropsCardsGone)
{
    std::vector<cards::ListRecord> list = {card(1, 4004001, 9, 3), card(2, 4004101, 3, 3), card(3, 4004701, 6, 3)};
    cards::MaterialChoice choice;
    bool refused = false;
    EXPECT_TRUE(choice.toggle(2, 10, refused));
    EXPECT_TRUE(choice.toggle(3, 10, refused));
    cards::sortCardList(list, 1); // by level: 1, 3, 2
    EXPECT_EQ(cards::positionsOf(choice, list), (std::vector<std::size_t>{3, 2}));
    cards::sortCardList(list, 3); // star equal, then level; same order: positions follow the ids
    list.erase(list.begin() + 1); // card 3 is no longer held
    EXPECT_EQ(cards::positionsOf(choice, list), (std::vector<std::size_t>{2}));
    EXPECT_EQ(choice.uids, (std::vector<long long>{2}));
    // The limit refuses an eleventh and leaves the choice; a second tap unchooses.
    cards::MaterialChoice ten;
    for (long long id = 1; id <= 10; ++id) {
        ten.toggle(id, 10, refused);
    }
    EXPECT_FALSE(ten.toggle(11, 10, refused));
    EXPECT_TRUE(refused);
    EXPECT_EQ(ten.uids.size(), 10U);
    EXPECT_FALSE(ten.toggle(4, 10, refused));
    EXPECT_FALSE(refused);
    EXPECT_FALSE(ten.has(4));
}

TEST(ExpBar, FillsRollOverOncePerLevelAtOneSpeedAndEndFullAtTheCap)
{
    // No level: one fill in 0.5 s.
    cards::BarInput none{.oldLevel = 5,
                         .oldExp = 10,
                         .oldMaxExp = 100,
                         .newLevel = 5,
                         .newExp = 60,
                         .newMaxExp = 100,
                         .nowLevel = 5,
                         .maxLevel = 30};
    auto plan = cards::planExpBar(none);
    ASSERT_EQ(plan.fills.size(), 1U);
    EXPECT_DOUBLE_EQ(plan.fills[0].from, 10);
    EXPECT_DOUBLE_EQ(plan.fills[0].to, 60);
    EXPECT_DOUBLE_EQ(plan.fills[0].seconds, 0.5);
    // One level: to 100, a pause, from 0; 1 s of filling in all.
    cards::BarInput one = none;
    one.newLevel = 6;
    one.newExp = 50;
    one.newMaxExp = 200;
    plan = cards::planExpBar(one);
    ASSERT_EQ(plan.fills.size(), 2U);
    EXPECT_DOUBLE_EQ(plan.fills[0].pauseAfter, 0.5);
    EXPECT_DOUBLE_EQ(plan.fills[0].seconds + plan.fills[1].seconds, 1.0);
    EXPECT_DOUBLE_EQ(plan.fills[1].to, 25);
    // Three levels: 2 s at one speed, three full bars each followed by a pause.
    cards::BarInput three = none;
    three.newLevel = 8;
    three.newExp = 0;
    plan = cards::planExpBar(three);
    ASSERT_EQ(plan.fills.size(), 4U);
    double total = 0;
    int pauses = 0;
    for (const auto& f : plan.fills) {
        total += f.seconds;
        pauses += f.pauseAfter > 0 ? 1 : 0;
        if (f.to > f.from) {
            EXPECT_NEAR((f.to - f.from) / f.seconds, 290 / 2.0, 1e-9); // 90 + 100 + 100 + 0 over 2 s
        }
    }
    EXPECT_DOUBLE_EQ(total, 2.0);
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(plan.levelsGained, 3);
    // At the cap the bar ends full, and a missing or zero requirement reads as full.
    cards::BarInput cap = none;
    cap.newLevel = 30;
    cap.maxLevel = 30;
    cap.newMaxExp = 0;
    EXPECT_DOUBLE_EQ(cards::planExpBar(cap).endPercent, 100);
    EXPECT_DOUBLE_EQ(cards::barPercent(5, std::nullopt), 100);
    EXPECT_DOUBLE_EQ(cards::barPercent(5, 0.0), 100);
    // With a choice's exp added: the sum's share, full once the held exp alone reaches it.
    struct WithChoice {
        double exp, chosen;
        std::optional<double> requirement;
        double percent;
    };
    for (const WithChoice& c :
         {WithChoice{50, 30, 100.0, 80}, WithChoice{100, 30, 100.0, 100}, WithChoice{50, 80, 100.0, 100},
          WithChoice{0, 10, 0.0, 100}, WithChoice{0, 10, std::nullopt, 100}}) {
        EXPECT_DOUBLE_EQ(cards::barPercentWithChoice(c.exp, c.chosen, c.requirement), c.percent)
            << c.exp << "+" << c.chosen;
    }
}

TEST(CardLists, EvolveReadyNeedsTheMoneyAndEveryItem)
{
    data::Repository repo;
    auto row = host::native::parseDataFile(
        "ID\tadvancedCode\tevolveMoney\tevolveItemCode1\tevolveItemCode2\tevolveItemCode3\tevolveItemCode4\t"
        "evolveItemNum1\tevolveItemNum2\tevolveItemNum3\tevolveItemNum4\n"
        "4004001\t4004002\t3000\t2\t3\t0\t0\t3\t1\t0\t0\n",
        "config_card.dat");
    ASSERT_TRUE(row);
    repo.insertRows("Card", std::move(row).value());
    data::HeldCards held;
    held[1] = data::HeldCard{.id = 1, .cardCode = 4004001};
    std::map<long long, data::HeldItem> items;
    items[10] = data::HeldItem{.id = 10, .itemCode = 2, .num = 3};
    items[11] = data::HeldItem{.id = 11, .itemCode = 3, .num = 1};
    EXPECT_EQ(cards::evolveReadyCards(repo, held, items, 3000).size(), 1U);
    EXPECT_TRUE(cards::evolveReadyCards(repo, held, items, 2999).empty());
    items[11].num = 0;
    EXPECT_TRUE(cards::evolveReadyCards(repo, held, items, 3000).empty());
}

} // namespace
