// Every id a row of the sample set refers to names a row that exists.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "data/data_files.h"
#include "data_test_support.h"

namespace data {
namespace {

// Loads the sample set once and lets the tests below walk its tables, looking up the ids found in
// one table among the rows of another. The loaded set is shared through a static pointer that is
// filled before the first test and freed after the last; the tests reach it through a const
// repository, so none depends on what another did. The static helpers split the work: some collect
// rows or column values, others decide whether an id stands for a pack, a mission or a typed
// reward.
class SampleReferencesTest : public ::testing::Test {
protected:
    // Runs once for the suite, not per test. The release() call hands ownership to the raw
    // pointer, so TearDownTestSuite has to delete it.
    static void SetUpTestSuite() { set_ = testing::loadSample().release(); }
    static void TearDownTestSuite()
    {
        delete set_;
        set_ = nullptr;
    }
    // Dereferences set_ without a check, so it may be called only between suite set-up and
    // tear-down.
    static const Repository& repo() { return *set_->repository; }

    // The pointers refer to records inside the loaded table and stay valid until tear-down. A
    // table the repository doesn't have gives an empty list, so a loop over it runs no checks.
    static std::vector<const Record*> rows(const std::string& table)
    {
        std::vector<const Record*> out;
        if (const Table* t = repo().table(table)) {
            for (const Record& row : t->records()) {
                out.push_back(&row);
            }
        }
        return out;
    }

    // The values a column takes over a table.
    static std::set<double> valuesOf(const std::string& table, const std::string& column)
    {
        std::set<double> values;
        for (const Record* row : rows(table)) {
            // A row without a number in the column adds -1 to the set; equal values collapse into
            // one entry.
            values.insert(row->numberOr(column, -1));
        }
        return values;
    }

    // A pack takes two things: an Item row of type 5 and at least one Item_Pack row pointing at
    // it. The null test comes first because the type is read through the pointer.
    static bool isPack(double id)
    {
        const Record* item = repo().find("Item", id);
        return item != nullptr && item->numberOr("type", 0) == 5 && packRows(id) > 0;
    }

    // Counts the Item_Pack rows whose reward is this id by scanning the whole table on each call.
    // A row without a reward reads as -1 and so matches no real id.
    static std::size_t packRows(double id)
    {
        std::size_t count = 0;
        for (const Record* row : rows("Item_Pack")) {
            count += row->numberOr("reward", -1) == id ? 1 : 0;
        }
        return count;
    }

    // Mission ids are spread over four tables and the id alone doesn't say which, so a hit in any
    // of them is enough.
    static bool isMission(double id)
    {
        for (const char* table : {"Mission", "Mission_activity", "Mission_essence", "Mission_group"}) {
            if (repo().find(table, id) != nullptr) {
                return true;
            }
        }
        return false;
    }

    // A reward entry by its type code: currencies need no row.
    static bool rewardExists(double type, double code)
    {
        // The codes pick the table: 4 and 5 both look in Item, while 1 or 12 pass whatever the
        // code is. A type not listed, such as 8, counts as a missing reward.
        switch (static_cast<int>(type)) {
        case 1:
        case 2:
        case 3:
        case 9:
        case 11:
        case 12:
            return true;
        case 4:
        case 5:
            return repo().find("Item", code) != nullptr;
        case 6:
            return repo().find("Card", code) != nullptr;
        case 7:
            return repo().find("Equipment", code) != nullptr;
        case 10:
            return repo().find("CardPiece", code) != nullptr;
        case 13:
            return repo().find("stone", code) != nullptr;
        default:
            return false;
        }
    }

    static testing::LoadedSet* set_;
};

testing::LoadedSet* SampleReferencesTest::set_ = nullptr;

// A JSON column by value (a range-for over a temporary result would dangle).
nlohmann::json jsonOf(const Record& row, const std::string& column)
{
    // A column that fails to decode is reported as a test failure and then read as an empty array,
    // so the caller's loop does nothing and the remaining rows are still checked.
    auto decoded = row.json(column);
    EXPECT_TRUE(decoded) << decoded.error();
    return decoded ? decoded.value() : nlohmann::json::array();
}

// One reference to check: the given column of table holds an ID of a row in target.
struct KeyRef {
    const char* table;
    const char* column;
    const char* target; // 0 in the column means "none"
};

TEST_F(SampleReferencesTest, KeyColumnsNameExistingRows)
{
    const std::vector<KeyRef> refs = {
        {"Card", "activeSkillCode", "Skill"},
        {"Card", "passiveSkillCode", "Skill"},
        {"Card", "leadSkillCode", "Skill"},
        {"Card", "commonSkillCode", "Skill"},
        {"Card", "advancedCode", "Card"},
        {"Card", "evolveItemCode1", "Item"},
        {"Card", "evolveItemCode2", "Item"},
        {"Card", "evolveItemCode3", "Item"},
        {"Card", "evolveItemCode4", "Item"},
        {"Card", "fateACode", "Fate"},
        {"Card", "fateBCode", "Fate"},
        {"Card", "fateCCode", "Fate"},
        {"Card", "fateDCode", "Fate"},
        {"Card", "fateECode", "Fate"},
        {"Card_soul", "soulskill", "Skill"},
        {"CardPiece", "cardCode", "Card"},
        {"Fate", "extendCode", "Fate_extend"},
        {"Equipment", "nextCode", "Equipment"},
        {"EquipCompound", "equipCode", "Equipment"},
        {"EquipCompound", "itemCode", "Item"},
        {"stoneCompose", "stoneCode", "stone"},
        {"stoneCompose", "costStoneCode", "stone"},
        {"stoneWear", "stoneCode", "stone"},
        {"stoneWear", "nextCode", "stone"},
        {"Skill", "TriggerA", "SkillEffect"},
        {"Skill", "TriggerB", "SkillEffect"},
        {"Skill", "TriggerC", "SkillEffect"},
        {"SkillEffect", "NextLevel", "SkillEffect"},
        {"Monster", "activeSkillCode", "Skill"},
        {"Monster", "passiveSkillCode", "Skill"},
        {"Monster", "leadSkillCode", "Skill"},
        {"Monster", "commonSkillCode", "Skill"},
        {"Monster", "defendmonster", "Monster"},
        {"Mission_activity", "needMissionCode", "Mission"},
        {"Mission_essence", "needMissionCode", "Mission"},
        {"Mission", "NextID", "Mission"},
        {"Goods", "itemCode", "Item"},
        {"Task", "nextid", "Task"},
        {"Task", "demandCode", "Task_demand"},
        {"TaskDaily", "demandCode", "Task_demand"},
        {"Activity_parkour", "demandCode", "Task_demand"},
        {"WorldBossReward", "rankReward1", "Item"},
        {"WorldBossReward", "rankReward2", "Item"},
        {"SpecialCard", "cardCode", "Card"},
        {"Item", "ndItemCode", "Item"},
    };
    for (const KeyRef& ref : refs) {
        for (const Record* row : rows(ref.table)) {
            // A missing value reads as 0 and is thus treated like "none".
            const double id = row->numberOr(ref.column, 0);
            if (id != 0) {
                // EXPECT rather than ASSERT lets one run list all the broken references instead of
                // stopping at the first.
                EXPECT_NE(repo().find(ref.target, id), nullptr)
                    << row->describe() << " " << ref.column << " names " << ref.target << " " << id;
            }
        }
    }
}

// The seven-day tasks: four a day for days 1 to 7, a task's ID is its demand code (one number
// names the task in the claim and the progress), no demand code twice, and each day's first task
// by turn names the day's reward pack.
TEST_F(SampleReferencesTest, SevenDayTasksAreFourADayKeyedByTheirDemand)
{
    std::map<double, std::vector<const Record*>> days;
    std::set<double> codes;
    for (const Record* row : rows("Activity_parkour")) {
        // The two defaults differ on purpose of the comparison: a row lacking both columns gives
        // -1 against -2 and fails, where equal defaults would let it pass.
        EXPECT_EQ(row->numberOr("ID", -1), row->numberOr("demandCode", -2)) << row->describe();
        // insert() returns false in second when the code is already in the set, which is how a
        // repeat shows up.
        EXPECT_TRUE(codes.insert(row->numberOr("demandCode", 0)).second) << row->describe() << ": demand code twice";
        // A row without a day is filed under 0, which the range check below rejects.
        days[row->numberOr("day", 0)].push_back(row);
    }
    ASSERT_EQ(days.size(), 7u);
    for (auto& [day, tasks] : days) {
        EXPECT_GE(day, 1);
        EXPECT_LE(day, 7);
        EXPECT_EQ(tasks.size(), 4u) << "day " << day;
        // The rows of a day may come in any order, so the first task is the one with the lowest
        // turn. The result can be dereferenced because a day enters the map only together with a
        // task.
        const auto first = std::min_element(tasks.begin(), tasks.end(), [](const Record* a, const Record* b) {
            return a->numberOr("turn", 0) < b->numberOr("turn", 0);
        });
        EXPECT_NE((*first)->numberOr("endBonus", 0), 0) << "day " << day << ": its first task names the day's pack";
    }
}

// Checks packs from both sides: first the columns that name a pack, then that Item and Item_Pack
// agree with each other.
TEST_F(SampleReferencesTest, PackColumnsNamePacks)
{
    const std::vector<std::pair<const char*, const char*>> refs = {
        {"Mission_starbonus", "packCode"},
        {"Activity_lvlUp", "bonusCode"},
        {"Total_login", "bonusCode"},
        {"Series_login", "bonusCode"},
        {"Invite", "packCode"},
        {"Activity_parkour", "bonusCode"},
        {"Activity_parkour", "endBonus"},
        {"Tower", "firstrewardid"},
        {"Tower", "dailyrewardid"},
        {"Charge_sum", "code"},
    };
    for (const auto& [table, column] : refs) {
        for (const Record* row : rows(table)) {
            const double id = row->numberOr(column, 0);
            if (id != 0) {
                EXPECT_TRUE(isPack(id)) << row->describe() << " " << column << " " << id << " is no pack";
            }
        }
    }
    // Every pack item has contents, and every pack row belongs to a pack item.
    for (const Record* item : rows("Item")) {
        if (item->numberOr("type", 0) == 5) {
            EXPECT_GT(packRows(item->number("ID").value()), 0u) << item->describe() << " is an empty pack";
        }
    }
    for (const Record* row : rows("Item_Pack")) {
        // This row itself counts as contents, so what is really tested here is that the Item row
        // exists and has type 5.
        EXPECT_TRUE(isPack(row->number("reward").value())) << row->describe();
        EXPECT_EQ(row->number("reward").value(), row->number("rewardid").value()) << row->describe();
        // The contents are typed rewards: itemType 6 with itemCode 1201 needs Card 1201, while
        // itemType 1 needs no row.
        EXPECT_TRUE(rewardExists(row->number("itemType").value(), row->number("itemCode").value())) << row->describe();
    }
}

TEST_F(SampleReferencesTest, TypedRewardsExist)
{
    for (const Record* row : rows("Secret_goods")) {
        EXPECT_TRUE(rewardExists(row->number("goodsType").value(), row->number("goodsCode").value()))
            << row->describe();
    }
    // A task's bonusCode names a row of the table its bonusType picks, not always a pack.
    for (const char* table : {"Task", "TaskDaily"}) {
        for (const Record* row : rows(table)) {
            EXPECT_TRUE(rewardExists(row->number("bonusType").value(), row->number("bonusCode").value()))
                << row->describe();
        }
    }
}

// Entry i of the id list belongs with entry i of the type list, and the type decides which table
// the id is looked up in.
TEST_F(SampleReferencesTest, DropListsAreParallelAndNameRows)
{
    const std::vector<std::tuple<const char*, const char*, const char*>> lists = {
        {"Mission_activity", "dropitem", "dropitemtype"},
        {"Mission_essence", "dropitem", "dropitemtype"},
        {"Mission_essence", "firstdropitem", "firstdropitemtype"},
        {"Mission_group", "dropitem", "dropitemtype"},
        {"Tower", "dropitem", "dropitemtype"},
        {"WorldBoss", "dropItem", "dropitemType"},
    };
    for (const auto& [table, idColumn, typeColumn] : lists) {
        for (const Record* row : rows(table)) {
            const auto ids = row->json(idColumn).value();
            const auto types = row->json(typeColumn).value();
            // ASSERT is needed since the loop indexes both lists with the same i; a shorter type
            // list would be read past its end. A failure ends the whole test, later tables
            // included.
            ASSERT_EQ(ids.size(), types.size()) << row->describe() << " " << idColumn;
            for (std::size_t i = 0; i < ids.size(); ++i) {
                const std::string_view target = dropTypeTable(types[i].get<int>());
                // An empty name means the type maps to no table, so the lookup below would have
                // nothing to search.
                ASSERT_FALSE(target.empty()) << row->describe() << " drop type " << types[i];
                EXPECT_NE(repo().find(target, ids[i].get<double>()), nullptr)
                    << row->describe() << " drops " << target << " " << ids[i];
            }
        }
    }
}

TEST_F(SampleReferencesTest, ListColumnsNameRows)
{
    // A partner group's row names its partner by card code, which the partners view shows.
    for (const Record* row : rows("Fate_extend")) {
        for (const auto& code : jsonOf(*row, "cardList")) {
            EXPECT_TRUE(repo().find("Card", code.get<double>())) << row->describe() << " card " << code;
        }
    }
    // An item of source kind 1 lists chapter groups (2000 + chapter; 0 for none), each chapter with a
    // first stage; every other source list, a fragment's of kind 1 too, names missions.
    for (const char* table : {"Item", "CardPiece"}) {
        for (const Record* row : rows(table)) {
            // The table name is part of the condition because CardPiece has a missiontype of 1
            // too, with a different meaning for its list.
            const bool chapters = std::string(table) == "Item" && row->numberOr("missiontype", 0) == 1;
            for (const auto& entry : jsonOf(*row, "missionid")) {
                const double id = entry.get<double>();
                if (chapters) {
                    // A chapter group becomes its first stage by appending 01: entry 2003 gives
                    // 2003 * 100 + 1 = 200301, which must be a Mission row.
                    EXPECT_TRUE(id == 0 || repo().find("Mission", id * 100 + 1) != nullptr)
                        << row->describe() << " chapter group " << entry;
                } else {
                    // Zero gets no exemption on this branch: an entry of 0 would need a mission
                    // row of its own.
                    EXPECT_TRUE(isMission(id)) << row->describe() << " mission " << entry;
                }
            }
        }
    }
    for (const Record* row : rows("AttackNature")) {
        for (const auto& card : jsonOf(*row, "recommendcard")) {
            EXPECT_NE(repo().find("Card", card.get<double>()), nullptr) << row->describe() << " " << card;
        }
    }
}

TEST_F(SampleReferencesTest, BattleRowsNameMonstersAndEffects)
{
    for (const char* table : {"Mission", "Mission_activity", "Mission_essence", "Mission_group"}) {
        for (const Record* row : rows(table)) {
            // A std::string is looped over because the bare literal is an array that includes its
            // terminating zero, which would add a seventh, bogus screen.
            for (const char letter : std::string("ABCDEF")) {
                const std::string screen = std::string("screen") + letter;
                for (int slot = 1; slot <= 9; ++slot) {
                    // Builds names such as screenAmonster1ID, 6 screens times 9 slots, so 54
                    // columns per row. A slot that is 0 or absent is empty.
                    const double id = row->numberOr(screen + "monster" + std::to_string(slot) + "ID", 0);
                    if (id != 0) {
                        EXPECT_NE(repo().find("Monster", id), nullptr) << row->describe() << " monster " << id;
                    }
                }
                for (const auto& effect : jsonOf(*row, screen + "BuffFresh")) {
                    EXPECT_NE(repo().find("SkillEffect", effect.get<double>()), nullptr)
                        << row->describe() << " pick-up " << effect;
                }
            }
        }
    }
    // Tower rows refer to monsterId, not to the ID of a TowerMonster row, so the values are
    // gathered into a set instead of using find().
    const auto towerMonsters = valuesOf("TowerMonster", "monsterId");
    for (const Record* row : rows("Tower")) {
        for (int i = 1; i <= 4; ++i) {
            const double id = row->numberOr("monster" + std::to_string(i), 0);
            if (id != 0) {
                EXPECT_TRUE(towerMonsters.count(id)) << row->describe() << " tower monster " << id;
            }
        }
        EXPECT_EQ(row->number("layer").value(), row->number("ID").value()) << row->describe();
    }
    const auto bossTypes = valuesOf("WorldBoss", "bossType");
    for (const double type : bossTypes) {
        for (const Record* row : rows("WorldBossReward")) {
            // The boss type is part of the column name, so type 1 needs a rankReward1 column in
            // the reward rows. The type is a double, which std::to_string would write as 1.000000.
            EXPECT_TRUE(row->has("rankReward" + formatNumber(type))) << row->describe() << " boss type " << type;
        }
    }
}

TEST_F(SampleReferencesTest, CardRulesHold)
{
    const auto soulLines = valuesOf("Card_soul", "soulCode");
    // The last CardExp row is the need past the top level (the old level-up reads it at the cap).
    const double topLevel = static_cast<double>(repo().table("CardExp")->countFromOne()) - 1;
    for (const Record* card : rows("Card")) {
        // Card IDs carry their family in the digits above the last two: 1203 belongs to family 12,
        // whose first form is 12 * 100 + 1 = 1201.
        const double id = card->number("ID").value();
        const double soul = card->numberOr("soulCode", 0);
        if (soul != 0) {
            EXPECT_TRUE(soulLines.count(soul)) << card->describe() << " soul line " << soul;
        }
        // The family's first form exists (it lends its description to later forms).
        EXPECT_NE(repo().find("Card", std::floor(id / 100) * 100 + 1), nullptr) << card->describe();
        const double star = card->number("star").value();
        EXPECT_GE(star, 1);
        EXPECT_LE(star, card->number("maxStar").value()) << card->describe();
        EXPECT_LE(card->number("minLvl").value(), card->number("maxLvl").value()) << card->describe();
        // With 101 CardExp rows counted, topLevel is 100, and a card's maxLvl may reach 100 but
        // not pass it.
        EXPECT_LE(card->number("maxLvl").value(), topLevel) << card->describe();
        const double next = card->numberOr("advancedCode", 0);
        if (next != 0) {
            // Evolving from 1203 to 1204 keeps family 12; 1301 would fail. That the next card
            // exists at all is checked in KeyColumnsNameExistingRows.
            EXPECT_EQ(std::floor(next / 100), std::floor(id / 100)) << card->describe() << " evolves out of its family";
        }
    }
    // Star bonus: three rows per chapter, chapters that exist.
    std::map<double, std::set<double>> turns;
    for (const Record* row : rows("Mission_starbonus")) {
        const double group = row->number("groupCode").value();
        // Rows are grouped by chapter and their turns kept as a set, so the comparison below
        // doesn't depend on row order.
        turns[group].insert(row->number("turns").value());
        EXPECT_NE(repo().find("Mission", group * 100 + 1), nullptr) << row->describe() << " chapter " << group;
    }
    for (const auto& [group, set] : turns) {
        EXPECT_EQ(set, (std::set<double>{1, 2, 3})) << group;
    }
    for (const Record* row : rows("Mission")) {
        const double code = row->number("ID").value();
        // The last two digits of a mission ID are its stage: 200315 is stage 15. An ID ending in
        // 00 gives stage 0 and is rejected.
        const double stage = std::fmod(code, 100);
        EXPECT_GE(stage, 1) << row->describe();
        // Stage 1 has no predecessor. Requiring code - 1 for the others, 200314 for 200315, makes
        // the stages of a chapter run from 1 without holes.
        if (stage > 1) {
            EXPECT_NE(repo().find("Mission", code - 1), nullptr) << row->describe() << " follows a gap";
        }
    }
    for (const Record* row : rows("Mission_essence")) {
        // An essence mission's group is a chapter group as well, resolved to its first stage in
        // the same way.
        EXPECT_NE(repo().find("Mission", row->number("group").value() * 100 + 1), nullptr) << row->describe();
    }
}

} // namespace
} // namespace data
