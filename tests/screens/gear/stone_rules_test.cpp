// The gem rules on hand-made rows: sockets by equipment tone and socket types, loose counts beside
// inlaid gems, the bonus sums and the power figure, the inlay panel's lacks and faces, the compose
// pop-up's places, shortage order and cost text, and the recipe pages' rows.

#include <cmath>

#include <gtest/gtest.h>

#include "data/repository.h"
#include "data/table_utils.h"
#include "data/translate.h"
#include "screens/gear/stone_common.h"

namespace gear {
namespace {

using data::HeldStone;

// Checks the gem rules against small tables and player stores built by hand, so that each expected
// number can be traced to a row in the test or its fixture. The builders write table rows under
// the column names the rules read, and put gems into the store under their ids. A test then passes
// the repository, the store or both to a rule and compares what comes back. Repositories and
// stores are built anew for each test, so no row or count carries over from one to the next.
void addStone(data::Repository& repo, double code, double type, double attack, double hp)
{
    // The level is the last two digits of the code: 7102 gives 7102 - 71 * 100 = 2. Picking a code
    // therefore also picks the level that decides about the badge in the compose view.
    repo.RepositoryInsertData("stone", {{"ID", code},
                                        {"name", std::string("gem")},
                                        {"type", type},
                                        {"stoneLvl", code - std::floor(code / 100) * 100},
                                        {"baseAttack", attack},
                                        {"baseHp", hp}});
}

// Rows are written as bare lists in this field order, and all fields are doubles, so two swapped
// values still compile. {2, 1, 1, 2, 1, 7002, 7003, 1, 1000, 10} is row 2: slot 1, socket 1, turn
// 2, attack type, gem 7002 followed by 7003, for 1000 of currency 1 at level 10.
struct WearRow {
    double id, slot, socket, turn, type, code, next, costType, cost, level;
};

void addWear(data::Repository& repo, const WearRow& w)
{
    // Two columns go by other names than the fields: the slot is stored as equipType and the
    // socket as stoneSubType. A misspelt column here would show up as a rule finding no row.
    repo.RepositoryInsertData("stoneWear", {{"ID", w.id},
                                            {"equipType", w.slot},
                                            {"stoneSubType", w.socket},
                                            {"turn", w.turn},
                                            {"stoneType", w.type},
                                            {"stoneCode", w.code},
                                            {"nextCode", w.next},
                                            {"costMoneyType", w.costType},
                                            {"costMoneyNum", w.cost},
                                            {"needLvl", w.level}});
}

// One recipe may span several rows with the same code, whose costs are added up. A zero stone,
// item or currency means that the row asks for nothing of that kind, so a row can carry a gem, an
// item, money or a mix.
struct ComposeRow {
    double id, code, page, row, stone, stoneNum, item, itemNum, moneyType, money;
};

void addCompose(data::Repository& repo, const ComposeRow& c)
{
    repo.RepositoryInsertData("stoneCompose", {{"ID", c.id},
                                               {"stoneCode", c.code},
                                               {"stoneType", c.page},
                                               {"stoneSubType", c.row},
                                               {"costStoneCode", c.stone},
                                               {"costStoneNum", c.stoneNum},
                                               {"costItemCode", c.item},
                                               {"costItemNum", c.itemNum},
                                               {"costMoneyType", c.moneyType},
                                               {"costMoneyNum", c.money}});
}

// Left at their defaults, the last three arguments make a loose gem. The slot alone decides that:
// a gem with a position but slot 0 still counts as loose.
HeldStone gem(long long id, long long code, long long position = 0, long long slot = 0, long long socket = 0)
{
    HeldStone s;
    s.id = id;
    s.code = code;
    s.position = position;
    s.equipType = slot;
    s.stonePosition = socket;
    return s;
}

data::Win01bData storeWith(std::initializer_list<HeldStone> stones, long long money = 0, long long gold = 0,
                           long long level = 0)
{
    data::Win01bData store;
    for (const auto& s : stones) {
        // The map is keyed by gem id, so gems in one list need different ids; a repeated id would
        // replace the earlier gem and lower the counts.
        store.playerHoldStoneInfo[s.id] = s;
    }
    data::PlayerInfo info;
    info.money = money;
    info.gold = gold;
    info.level = level;
    // Player info is set even when money, gold and level are all zero, so a rule that reads it
    // finds a poor player and not a missing one.
    store.playerInfo = info;
    return store;
}

// A three-step attack chain for socket 1 of slot 1, an HP socket 2 with a gold step, nothing for
// the other sockets.
void fillChain(data::Repository& repo)
{
    addStone(repo, 7001, 1, 15, 0);
    addStone(repo, 7002, 1, 30, 0);
    addStone(repo, 7003, 1, 45, 0);
    addStone(repo, 7101, 2, 0, 80);
    addStone(repo, 7102, 2, 0, 160);
    // A row prices the inlaying of its own gem and names the following one. Going from 7001 to
    // 7002 is thus priced by the 7002 row, 1000 at level 10, and not by the 500 written here.
    addWear(repo, {1, 1, 1, 1, 1, 7001, 7002, 1, 500, 5});
    addWear(repo, {2, 1, 1, 2, 1, 7002, 7003, 1, 1000, 10});
    // Next code 0 ends the chain. The currency also changes to 2, which is gold, so this last step
    // asks for 30 gold at level 15.
    addWear(repo, {3, 1, 1, 3, 1, 7003, 0, 2, 30, 15});
    addWear(repo, {4, 1, 2, 1, 2, 7101, 7102, 1, 600, 6});
    addWear(repo, {5, 1, 2, 2, 2, 7102, 0, 2, 40, 12});
    // The same code in another slot, at its own price: lookups stay in their socket.
    addWear(repo, {6, 2, 1, 1, 1, 7001, 7002, 1, 9999, 1});
    addWear(repo, {7, 2, 1, 2, 1, 7002, 7003, 1, 8888, 1});
}

TEST(StoneRules, SocketsOpenByTone)
{
    // Tones 3 to 6 open tone - 2 sockets, so 5 opens 3. A missing tone, one below 3 and one past
    // the end, such as 7, open none; the count does not stay at 4 above the range.
    const std::pair<std::optional<long long>, int> cases[] = {
        {std::nullopt, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 0}, {-3, 0}};
    for (const auto& [tone, open] : cases) {
        // The -99 is only for the failure message, where it tells a missing tone from tone 0.
        EXPECT_EQ(activationCount(tone), open) << "tone " << tone.value_or(-99);
    }
}

TEST(StoneRules, SocketTypeIsTheFirstRowsAndAttackWithout)
{
    data::Repository repo;
    fillChain(repo);
    // Socket 1 has three rows in slot 1, all of type 1, and socket 2 has two of type 2. The type
    // comes from these rows and needs no gem in the socket.
    EXPECT_EQ(stoneCommon::getStonePositionType(repo, 1, 1), kAttackStone);
    EXPECT_EQ(stoneCommon::getStonePositionType(repo, 1, 2), kHpStone);
    EXPECT_EQ(stoneCommon::getStonePositionType(repo, 1, 3), kAttackStone); // no row at all
    EXPECT_EQ(stoneCommon::getStonePositionType(repo, 6, 2), kAttackStone);
    data::Repository none;
    // With no stoneWear table at all the answer is still the attack type, so callers need not
    // check that the table is there.
    EXPECT_EQ(stoneCommon::getStonePositionType(none, 1, 2), kAttackStone);
}

TEST(StoneRules, LooseGemsAreCountedAndPickedBesideInlaidOnes)
{
    // Two of 7001 sit in sockets, one is loose; a gem with a position but no slot still counts as
    // loose by its slot.
    const auto store = storeWith({gem(5, 7001, 1, 1, 1), gem(7, 7001, 2, 3, 2), gem(9, 7001), gem(11, 7002, 3, 0, 0)});
    EXPECT_EQ(stoneCommon::getStoneCount(store, 7001), 1);
    // The id must be that of the loose gem. Gem 5 comes first and has the same code, but it sits
    // in slot 1; taking it would pull an inlaid gem out of its socket.
    EXPECT_EQ(stoneCommon::getUnequipStoneId(store, 7001), 9);
    EXPECT_EQ(stoneCommon::getStoneCount(store, 7002), 1);
    EXPECT_EQ(stoneCommon::getStoneCount(store, 7003), 0);
    // Having no loose gem is told by an empty optional, not by an id of 0.
    EXPECT_EQ(stoneCommon::getUnequipStoneId(store, 7003), std::nullopt);
}

TEST(StoneRules, PositionAndSlotGemsBySocketTheLaterStanding)
{
    // Gems 1 and 2 claim the same position, slot and socket on purpose. Gem 4 differs from gem 1
    // in the slot and gem 5 in the position, so each filter has something to drop.
    const auto store = storeWith({gem(1, 7001, 2, 1, 1), gem(2, 7002, 2, 1, 1), gem(3, 7101, 2, 1, 2),
                                  gem(4, 7001, 2, 4, 1), gem(5, 7003, 3, 1, 1)});
    const auto atTwo = stoneCommon::getCardPositionStoneData(store, 2);
    // The first filter looks at the position only: gem 5 at position 3 goes, and both gems of the
    // doubled socket are still there.
    ASSERT_EQ(atTwo.size(), 4u);
    const auto slotOne = stoneCommon::getStonePositionStoneData(atTwo, 1);
    // The second filter keys by socket, which is where the doubled gems become one. Gem 2 replaces
    // gem 1 in socket 1, gem 3 takes socket 2, and gem 4 belongs to slot 4.
    ASSERT_EQ(slotOne.size(), 2u);
    EXPECT_EQ(slotOne.at(1).id, 2);
    EXPECT_EQ(slotOne.at(2).code, 7101);
    EXPECT_TRUE(stoneCommon::getStonePositionStoneData(atTwo, 5).empty());
}

TEST(StoneRules, BonusSumsEveryGemOfThePositionAndThePowerRoundsUp)
{
    data::Repository repo;
    fillChain(repo);
    // Socket 4 of slot 6 is open under no equipment of this fixture; it still counts.
    const auto store = storeWith({gem(1, 7001, 1, 1, 1), gem(2, 7003, 1, 6, 4), gem(3, 7101, 1, 4, 1),
                                  gem(4, 7102, 2, 4, 1), gem(5, 7002), gem(6, 4242, 1, 2, 1)});
    // Attack is 15 from gem 1 plus 45 from gem 2, HP is 80 from gem 3. Gem 6 is in the position
    // too, but its code 4242 has no stone row and adds nothing; gem 5 is loose and gem 4 belongs
    // to position 2.
    EXPECT_EQ(stoneCommon::getBuffData(repo, store, 1), (StoneBuff{60, 80}));
    EXPECT_EQ(stoneCommon::getBuffData(repo, store, 2), (StoneBuff{0, 160}));
    EXPECT_EQ(stoneCommon::getBuffData(repo, store, 3), (StoneBuff{0, 0}));

    // The figures agree with (attack + 1.25 * HP) * (1 + speed / 150), rounded up: (100 + 250) *
    // 1.2 = 420.
    EXPECT_EQ(stonePower({100, 200}, 30), 420);
    EXPECT_EQ(stonePower({0, 0}, 100), 0);
    // 1 attack at speed 1: 1 + 1/150 rounds up to 2.
    EXPECT_EQ(stonePower({1, 0}, 1), 2);
    // HP weighs more than attack: 1 HP at speed 0 comes to 1.25 and rounds up to 2, where 1 attack
    // at speed 0 would stay 1.
    EXPECT_EQ(stonePower({0, 1}, 0), 2);
}

TEST(StoneRules, BuffTextByType)
{
    auto read = data::TranslateTable::fromJson({{"stone", {"攻击+", "生命+"}}}, "test");
    ASSERT_TRUE(read);
    const auto& texts = *read;
    data::Repository repo;
    // The 99 is a decoy. An attack gem must show its attack of 15 even though its row has an HP
    // value too, and the next gem has the decoy the other way round.
    addStone(repo, 7001, 1, 15, 99);
    addStone(repo, 7101, 2, 99, 80);
    addStone(repo, 7201, 3, 5, 5);
    EXPECT_EQ(stoneCommon::getStoneBuffInfo(texts, *repo.find("stone", 7001)), "攻击+15");
    EXPECT_EQ(stoneCommon::getStoneBuffInfo(texts, *repo.find("stone", 7101)), "生命+80");
    EXPECT_EQ(stoneCommon::getStoneBuffInfo(texts, *repo.find("stone", 7201)), "");
}

TEST(StoneRules, ChainRowsStayInTheirSocket)
{
    data::Repository repo;
    fillChain(repo);
    const auto* first = firstWearRow(repo, 1, 1);
    // A fatal check, because the next line reads through the pointer.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->numberOr("stoneCode", 0), 7001);
    EXPECT_EQ(firstWearRow(repo, 1, 3), nullptr);
    // The same code has one row in slot 1 and another in slot 2. A search by code alone would give
    // one price for both; slot and socket make it 8888 here and 1000 on the next line.
    EXPECT_EQ(wearRowOf(repo, 7002, 2, 1)->numberOr("costMoneyNum", 0), 8888);
    EXPECT_EQ(wearRowOf(repo, 7002, 1, 1)->numberOr("costMoneyNum", 0), 1000);
    // A socket without a row of the code falls back to the first row met.
    EXPECT_EQ(wearRowOf(repo, 7002, 5, 3)->numberOr("costMoneyNum", 0), 1000);
    // The fallback needs at least one row of the code somewhere. For a code the table lacks the
    // result is null, so callers must check it before reading.
    EXPECT_EQ(wearRowOf(repo, 4242, 1, 1), nullptr);
}

TEST(StoneRules, InlayPanelLacksAndFaces)
{
    data::Repository repo;
    fillChain(repo);
    const auto& turnOne = *firstWearRow(repo, 1, 1);
    // This is the same row as turnOne, since 7001 is the first step. The mode alone makes the
    // difference: inlay charges this row's 500, level-up goes on to its next code and charges that
    // row's 1000.
    const auto& inlaid = *wearRowOf(repo, 7001, 1, 1);
    struct Case {
        const char* what;
        PanelMode mode;
        const data::Record* row;
        data::Win01bData store;
        bool enabled, shortcut, costShort, levelShort;
        int face;
        long long cost;
    };
    // The first case holds exactly what the row asks, 500 money and level 5, so both limits are
    // inclusive. The later inlay cases each take away one thing, the gem, one coin or one level,
    // so that only the matching flag can turn.
    const Case cases[] = {
        {"inlay, all there", PanelMode::Inlay, &turnOne, storeWith({gem(1, 7001)}, 500, 0, 5), true, false, false,
         false, kInlayFace, 500},
        {"inlay without the gem: no shortcut", PanelMode::Inlay, &turnOne, storeWith({}, 500, 0, 5), false, false,
         false, false, kInlayDisabledFace, 500},
        {"inlay short of money", PanelMode::Inlay, &turnOne, storeWith({gem(1, 7001)}, 499, 0, 5), false, false, true,
         false, kInlayDisabledFace, 500},
        {"inlay below the level", PanelMode::Inlay, &turnOne, storeWith({gem(1, 7001)}, 500, 0, 4), false, false, false,
         true, kInlayDisabledFace, 500},
        {"level-up takes the next gem's row", PanelMode::LevelUp, &inlaid,
         storeWith({gem(1, 7001, 1, 1, 1), gem(2, 7002)}, 1000, 0, 10), true, false, false, false, kLevelUpFace, 1000},
        {"level-up without the next gem: shortcut", PanelMode::LevelUp, &inlaid,
         storeWith({gem(1, 7001, 1, 1, 1)}, 1000, 0, 10), false, true, false, false, kLevelUpDisabledFace, 1000},
        // The inlaid gem itself is no loose next gem.
        {"an inlaid next gem is not held", PanelMode::LevelUp, &inlaid,
         storeWith({gem(1, 7001, 1, 1, 1), gem(2, 7002, 1, 2, 1)}, 1000, 0, 10), false, true, false, false,
         kLevelUpDisabledFace, 1000},
    };
    for (const auto& c : cases) {
        const auto panel = levelupPanel(repo, c.store, c.mode, *c.row, 1, 1);
        EXPECT_FALSE(panel.topOfChain) << c.what;
        EXPECT_EQ(panel.enabled, c.enabled) << c.what;
        // Only level-up offers the shortcut, and it does so when the next gem is not held loose;
        // an inlay without its gem is just disabled.
        EXPECT_EQ(panel.shortcut, c.shortcut) << c.what;
        EXPECT_EQ(panel.costShort, c.costShort) << c.what;
        EXPECT_EQ(panel.levelShort, c.levelShort) << c.what;
        EXPECT_EQ(panel.face, c.face) << c.what;
        // The cost is filled in for disabled panels as well, so the price can be shown while
        // something is lacking.
        EXPECT_EQ(panel.cost, c.cost) << c.what;
    }
}

TEST(StoneRules, GoldStepTestsGoldAloneAndTheTopOfChainEnds)
{
    data::Repository repo;
    fillChain(repo);
    // 7102's own step costs 40 gold at level 12: money is plenty, gold is not.
    const auto store = storeWith({gem(1, 7101, 1, 1, 2), gem(2, 7102)}, 100000, 39, 12);
    // The row passed is 7101's, but the price is that of its next gem 7102. The store has 39 gold
    // against 40, one short, and level 12, just enough, so the cost flag must be the only lack.
    const auto panel = levelupPanel(repo, store, PanelMode::LevelUp, *wearRowOf(repo, 7101, 1, 2), 1, 2);
    EXPECT_EQ(panel.costType, kGold);
    EXPECT_TRUE(panel.costShort);
    EXPECT_FALSE(panel.levelShort);
    EXPECT_EQ(panel.face, kLevelUpDisabledFace);

    // 7003 has next code 0, so there is no further row to price. The panel still reports the
    // current gem, which lets the caller show it without a next one.
    const auto top = levelupPanel(repo, store, PanelMode::LevelUp, *wearRowOf(repo, 7003, 1, 1), 1, 1);
    EXPECT_TRUE(top.topOfChain);
    EXPECT_FALSE(top.enabled);
    EXPECT_EQ(top.currentCode, 7003);
}

TEST(StoneRules, DistinctRecipeGemsAscending)
{
    data::Repository repo;
    addCompose(repo, {1, 7103, 2, 1, 7102, 3, 0, 0, 0, 0});
    addCompose(repo, {2, 7002, 1, 1, 7001, 3, 0, 0, 1, 100});
    addCompose(repo, {3, 7103, 2, 1, 0, 0, 4, 1, 0, 0});
    addCompose(repo, {4, 7003, 1, 1, 7002, 3, 0, 0, 0, 0});
    addCompose(repo, {5, 7002, 1, 1, 0, 0, 4, 2, 0, 0});
    const auto* table = repo.table("stoneCompose");
    // The pointers refer to the records inside the repository's table, so the repository must
    // outlive the list and must not get new rows while it is used.
    std::vector<const data::Record*> rows;
    for (const auto& r : table->records()) {
        rows.insert(rows.begin(), &r); // descending IDs: an order the rule must not keep
    }
    std::vector<double> codes;
    for (const auto* r : stoneCommon::filterStoneData(rows)) {
        codes.push_back(r->numberOr("stoneCode", 0));
    }
    // Five rows shrink to three gems: 7103 and 7002 have two rows each and appear once, and the
    // order follows the code whatever order the rows came in.
    EXPECT_EQ(codes, (std::vector<double>{7002, 7003, 7103}));
    EXPECT_TRUE(stoneCommon::filterStoneData(std::nullopt).empty());
}

TEST(StoneRules, RecipePagesSplitByRowInAscendingCode)
{
    data::Repository repo;
    addCompose(repo, {1, 7003, 1, 1, 0, 0, 0, 0, 0, 0});
    addCompose(repo, {2, 7002, 1, 1, 0, 0, 0, 0, 0, 0});
    addCompose(repo, {3, 7003, 1, 1, 0, 0, 0, 0, 0, 0});
    addCompose(repo, {4, 7202, 1, 3, 0, 0, 0, 0, 0, 0});
    addCompose(repo, {5, 7102, 2, 1, 0, 0, 0, 0, 0, 0});
    addCompose(repo, {6, 7999, 1, 4, 0, 0, 0, 0, 0, 0}); // a row 4 has no list
    const auto one = recipePage(repo, 1);
    // List 0 holds row 1 of the page. Code 7003 has two recipe rows but is listed once, and 7002
    // comes first although its row was added later.
    EXPECT_EQ(one[0], (std::vector<long long>{7002, 7003}));
    EXPECT_TRUE(one[1].empty());
    EXPECT_EQ(one[2], (std::vector<long long>{7202}));
    const auto two = recipePage(repo, 2);
    EXPECT_EQ(two[0], (std::vector<long long>{7102}));
    // A page without recipes still gives its lists, all there to be indexed but empty.
    EXPECT_TRUE(recipePage(repo, 3)[0].empty());
}

// Shares three recipes among the compose tests: 7003 needs gems, an item and money, 7002 asks for
// both currencies, and 7101 needs items only. 7001 has no recipe, for the case with nothing to
// show. GoogleTest makes a new fixture object for each test, so a test may change the tables
// freely.
struct ComposeFixture : testing::Test {
    data::Repository repo;
    data::TranslateTable texts;
    void SetUp() override
    {
        // Texts are found by their place in the list, money's label at index 6 and gold's at index
        // 7, so the entries before them must stay even though no test reads them.
        auto read =
            data::TranslateTable::fromJson({{"stoneMerge", {"", "", "", "", "", "", "银币:", "金币:"}}}, "test");
        ASSERT_TRUE(read);
        texts = *read;
        addStone(repo, 7001, 1, 15, 0);
        addStone(repo, 7002, 1, 30, 0);
        addStone(repo, 7003, 1, 45, 0);
        addStone(repo, 7101, 2, 0, 80);
        repo.RepositoryInsertData("Item", {{"ID", 4.0}, {"name", std::string("crystal")}, {"quality", 4.0}});
        // 7003: two rows share the material 7002, with an item and a 500 money cost.
        addCompose(repo, {1, 7003, 1, 1, 7002, 2, 0, 0, 1, 500});
        addCompose(repo, {2, 7003, 1, 1, 7002, 1, 4, 1, 0, 0});
        addCompose(repo, {3, 7003, 1, 1, 7001, 1, 0, 0, 0, 0});
        // 7002: both currencies; 7101: an item only, and an item without a row.
        addCompose(repo, {4, 7002, 1, 1, 7001, 3, 0, 0, 1, 100});
        addCompose(repo, {5, 7002, 1, 1, 0, 0, 0, 0, 2, 5});
        addCompose(repo, {6, 7101, 2, 1, 0, 0, 4, 2, 0, 0});
        addCompose(repo, {7, 7101, 2, 1, 0, 0, 99, 1, 0, 0});
    }
    // Ids run on through both loops, so no gem overwrites another: one 7001 and three 7002 take
    // ids 1 to 4, and the inlaid gem gets 5.
    data::Win01bData held(long long loose7001, long long loose7002, long long items, long long money, long long gold)
    {
        data::Win01bData store = storeWith({}, money, gold);
        long long id = 1;
        for (long long i = 0; i < loose7001; ++i, ++id) {
            store.playerHoldStoneInfo[id] = gem(id, 7001);
        }
        for (long long i = 0; i < loose7002; ++i, ++id) {
            store.playerHoldStoneInfo[id] = gem(id, 7002);
        }
        store.playerHoldStoneInfo[id] = gem(id, 7002, 1, 1, 1); // inlaid: never a material
        data::HeldItem item;
        item.id = 1;
        item.itemCode = 4;
        // With 0 items the stack is still in the store, with a count of 0. The shortage test thus
        // covers an empty stack, not a missing one.
        item.num = items;
        store.playerHoldItemInfo[1] = item;
        return store;
    }
};

TEST_F(ComposeFixture, MaterialsSummedGemsBeforeItemsWithBadges)
{
    // The three rows of 7003 are added up per code: 7002 is needed 2 + 1 = 3 times, 7001 and item
    // 4 once. Zero codes leave no entry in the maps, and money is keyed by its currency type.
    const auto sums = stoneCommon::mergeStoneMaterial(
        data::getRepositoryData(repo, "stoneCompose", "stoneCode", data::Value(7003.0)));
    EXPECT_EQ(sums.costStone, (std::map<long long, long long>{{7001, 1}, {7002, 3}}));
    EXPECT_EQ(sums.costItem, (std::map<long long, long long>{{4, 1}}));
    EXPECT_EQ(sums.costMoney, (std::map<long long, long long>{{1, 500}}));

    const auto view = composeView(repo, texts, held(1, 3, 1, 500, 0), 7003);
    // Places follow the summed maps, gems by ascending code and then items, so the two 7002 rows
    // share one place and the item comes last.
    ASSERT_EQ(view.places.size(), 3u);
    EXPECT_TRUE(view.places[0].stone);
    EXPECT_TRUE(view.places[1].stone);
    EXPECT_FALSE(view.places[2].stone);
    EXPECT_EQ(view.places[0].code, 7001);
    EXPECT_FALSE(view.places[0].badge); // level 01
    EXPECT_EQ(view.places[1].code, 7002);
    EXPECT_TRUE(view.places[1].badge);
    // The store has four gems of 7002, but one is inlaid, so three are counted, just enough for
    // the need of 3.
    EXPECT_EQ(view.places[1].held, 3);
    EXPECT_EQ(view.places[1].need, 3);
    EXPECT_EQ(view.shortage, kShortNone);
    EXPECT_EQ(view.costText, "银币:500");
}

TEST_F(ComposeFixture, ShortageOrderMaterialsOverCurrency)
{
    struct Case {
        const char* what;
        long long loose7001, loose7002, items, money, gold, code;
        int shortage;
    };
    // Each row changes the amounts of one fully supplied recipe. In the third both money (400 of
    // 500) and a gem (2 of 3) are short, and the materials win, so a player is told of the gem
    // before the money.
    const Case cases[] = {
        {"all held", 1, 3, 1, 500, 0, 7003, kShortNone},
        {"money short", 1, 3, 1, 400, 0, 7003, kShortMoney},
        {"money and a gem short", 1, 2, 1, 400, 0, 7003, kShortMaterials},
        {"the item short", 1, 3, 0, 500, 0, 7003, kShortMaterials},
        // Both currencies: only money is tested, the gold shortage goes unseen.
        {"gold short beside money", 3, 0, 0, 100, 0, 7002, kShortNone},
        {"money short beside gold", 3, 0, 0, 99, 100, 7002, kShortMoney},
    };
    for (const auto& c : cases) {
        const auto view = composeView(repo, texts, held(c.loose7001, c.loose7002, c.items, c.money, c.gold), c.code);
        EXPECT_EQ(view.shortage, c.shortage) << c.what;
    }
    // The text states what the recipe costs, not what is held: with no money at all it still says
    // 100.
    EXPECT_EQ(composeView(repo, texts, held(3, 0, 0, 0, 0), 7002).costText, "银币:100");
}

TEST_F(ComposeFixture, NoCurrencyClearsTheCostAndUnknownItemsTakeNoPlace)
{
    const auto view = composeView(repo, texts, held(0, 0, 2, 0, 0), 7101);
    EXPECT_EQ(view.costText, "");
    // The recipe asks for items 4 and 99, but only 4 has an Item row. The other gets no place and,
    // as the shortage below shows, is not counted as lacking either.
    ASSERT_EQ(view.places.size(), 1u);
    EXPECT_EQ(view.places[0].code, 4);
    EXPECT_EQ(view.places[0].held, 2);
    EXPECT_EQ(view.shortage, kShortNone);
    // A gem without any recipe row: nothing to show, nothing short.
    const auto none = composeView(repo, texts, held(0, 0, 0, 0, 0), 7001);
    EXPECT_TRUE(none.places.empty());
    EXPECT_EQ(none.costText, "");
}

TEST(StoneRules, ItemCountsSumStacksOfTheCode)
{
    data::Win01bData store;
    EXPECT_EQ(stoneCommon::getHoldItemCount(store, 4), 0);
    data::HeldItem a;
    a.id = 1;
    a.itemCode = 4;
    a.num = 3;
    data::HeldItem b = a;
    b.id = 2;
    b.num = 5;
    data::HeldItem c = a;
    c.id = 3;
    c.itemCode = 5;
    store.playerHoldItemInfo = {{1, a}, {2, b}, {3, c}};
    // The stacks of 3 and 5 add up to 8. The third is a copy of the first with another code, and
    // its 3 must stay out of the sum.
    EXPECT_EQ(stoneCommon::getHoldItemCount(store, 4), 8);
}

TEST(StoneRules, RequestsWriteTheirParamsAsNumbers)
{
    const auto wear = StoneWear{.position = 3, .equipType = 2, .stoneId = 905, .stonePosition = 1}.call();
    EXPECT_EQ(wear.c, "Stone");
    EXPECT_EQ(wear.m, "wear");
    // std::get throws if the call holds its parameters in another form, so this also checks the
    // kind. Field names and numbers are both written without quotes, in the order the fields are
    // declared.
    EXPECT_EQ(std::get<app::Params>(wear.params).literal(), "{position:3,equipType:2,stoneId:905,stonePosition:1}");
    EXPECT_EQ(std::get<app::Params>(StoneCompose{7002}.call().params).literal(), "{code:7002}");
    // Both compose requests are built from the gem code alone; the method name is what tells this
    // one apart.
    EXPECT_EQ(StoneOcCompose{7002}.call().m, "ocCompose");
    EXPECT_EQ(StoneOcCompose::code.code(), 60003);
}

} // namespace
} // namespace gear
