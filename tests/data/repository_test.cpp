/*
 * Puts records straight into a repository, without files or a loader, and checks where each one
 * ends up. The fixture gives each test an empty repository and collects the lines it echoes, so
 * dropped records can be told from stored ones. Most tests insert first and then look up, group,
 * walk or remove; the GetData registration also follows the inserts, since it needs the tables to
 * exist. The remaining tests pin the fixed list of data files and the lookup from drop type to
 * table.
 */
#include "data/repository.h"

#include <set>

#include <gtest/gtest.h>

namespace data {
namespace {

// The pair has a const key, as the elements of a map do, so a braced list turns into Columns
// directly.
Columns row(std::initializer_list<std::pair<const std::string, Value>> columns)
{
    return Columns(columns);
}

// GoogleTest builds a new fixture object for each test, so neither records nor echoed lines carry
// over from one test to the next.
class RepositoryTest : public ::testing::Test {
protected:
    RepositoryTest()
    {
        repository.hooks().echo = [this](const std::string& line) { echoed.push_back(line); };
    }

    Repository repository;
    std::vector<std::string> echoed;
};

// All cases share one repository, so the checks after the loop see their combined effect: two
// dropped Item rows, two echoed lines and a drop count of 2.
TEST_F(RepositoryTest, KeyRules)
{
    struct Case {
        const char* table;
        Columns record;
        Value key; // where the record must be found; a text key for a dropped record
        bool stored;
    };
    const std::vector<Case> cases = {
        {"Card", row({{"ID", 4004001.0}, {"name", std::string("炎之剑士")}}), 4004001.0, true},
        {"Activity", row({{"ID", std::string("QX0001")}, {"ifShow", 1.0}}), std::string("QX0001"), true},
        {"CardExp", row({{"Level", 3.0}, {"oneStarLvlExp", 70.0}}), 3.0, true},
        // a CardExp row that carries an ID is stored under its ID, not its Level
        {"CardExp", row({{"ID", 90.0}, {"Level", 4.0}}), 90.0, true},
        // a row without ID elsewhere is dropped, Level or not
        {"Item", row({{"Level", 5.0}, {"name", std::string("药水")}}), 5.0, false},
        // an empty ID is no key
        {"Item", row({{"ID", std::string("")}, {"name", std::string("空")}}), std::string(""), false},
    };
    for (const Case& c : cases) {
        repository.RepositoryInsertData(c.table, c.record);
        const Record* found = repository.find(c.table, c.key);
        if (c.stored) {
            ASSERT_NE(found, nullptr) << c.table << " " << textOf(c.key);
            // The record must come back with the columns it went in with; finding a key does not
            // add or change one.
            EXPECT_EQ(found->columns(), c.record);
            EXPECT_EQ(found->tableName(), c.table);
        } else {
            EXPECT_EQ(found, nullptr) << c.table << " " << textOf(c.key);
        }
    }
    // The row with ID 90 and Level 4 must not be reachable under its Level as well.
    EXPECT_EQ(repository.find("CardExp", 4.0), nullptr);
    EXPECT_EQ(echoed, (std::vector<std::string>{"invalid data, repName:Item", "invalid data, repName:Item"}));
    EXPECT_EQ(repository.droppedRecords(), 2u);
    ASSERT_NE(repository.table("Item"), nullptr) << "the table exists from its first record, even a dropped one";
    EXPECT_TRUE(repository.table("Item")->empty());
}

TEST_F(RepositoryTest, LaterRecordWithSameIdReplacesEarlier)
{
    repository.RepositoryInsertData("Item", row({{"ID", 1.0}, {"name", std::string("旧")}}));
    repository.RepositoryInsertData("Item", row({{"ID", std::string("1")}, {"name", std::string("新")}}));
    ASSERT_EQ(repository.table("Item")->size(), 1u) << "\"1\" and 1 are one key";
    EXPECT_EQ(repository.find("Item", 1.0)->text("name").value(), "新");
    // Lookups treat the key as inserts do, so the number and the text form both reach the newer
    // record.
    EXPECT_EQ(repository.find("Item", "1")->text("name").value(), "新");
}

// Traces the sum for ID 7: 30 from a number, 20 from text and nothing from the row without a rate
// make 50 over three records. The row for ID 8 keeps a total of its own.
TEST_F(RepositoryTest, ItemPkgGroupsRowsWithTotalRate)
{
    repository.RepositoryInsertData("ItemPkg", row({{"ID", 7.0}, {"ItemRate", 30.0}, {"itemCode", 1.0}}));
    repository.RepositoryInsertData("ItemPkg", row({{"ID", 8.0}, {"ItemRate", 5.0}, {"itemCode", 3.0}}));
    repository.RepositoryInsertData("ItemPkg", row({{"ID", 7.0}, {"ItemRate", std::string("20")}, {"itemCode", 2.0}}));
    repository.RepositoryInsertData("ItemPkg", row({{"ID", 7.0}, {"itemCode", 4.0}})); // no rate: adds nothing
    repository.RepositoryInsertData("ItemPkg", row({{"ItemRate", 9.0}}));              // no ID: dropped

    const Table* table = repository.table("ItemPkg");
    ASSERT_NE(table, nullptr);
    const RecordGroup* seven = table->group(7.0);
    ASSERT_NE(seven, nullptr);
    EXPECT_DOUBLE_EQ(seven->totalRate, 50.0);
    ASSERT_EQ(seven->records.size(), 3u);
    EXPECT_EQ(seven->records[0].number("itemCode").value(), 1.0) << "rows keep their file order";
    EXPECT_EQ(seven->records[2].number("itemCode").value(), 4.0);
    EXPECT_DOUBLE_EQ(table->group(8.0)->totalRate, 5.0);
    EXPECT_EQ(table->get(7.0), nullptr) << "a grouped table holds groups, not single rows";
    // Size counts groups: five inserts, one of them dropped, leave the two IDs 7 and 8.
    EXPECT_EQ(table->size(), 2u);
    EXPECT_EQ(echoed, (std::vector<std::string>{"invalid data, repName:ItemPkg"}));
}

TEST_F(RepositoryTest, NumbersHeldAsTextReadAsNumbers)
{
    // The columns that some files hold as text: readers must get the same number from either form.
    const std::vector<std::pair<const char*, const char*>> columns = {
        {"Item_Pack", "reward"}, {"Tower", "layer"},          {"Tower", "firstrewardid"}, {"Tower", "dailyrewardid"},
        {"Equipment", "baseHp"}, {"Equipment", "baseAttack"}, {"Equipment", "baseSpeed"}, {"Card", "adoHp"},
        {"Card", "adoAttack"},   {"Card", "adoSpeed"},        {"Skill", "FireInterval"},  {"Openlv", "openlv"},
    };
    // Tower, Equipment and Card come up several times, and each round reuses IDs 1 and 2, so its
    // rows replace those of the round before. The value 12.5 is exact in binary, which lets the
    // doubles be compared with plain equality.
    for (const auto& [table, column] : columns) {
        repository.RepositoryInsertData(table, row({{"ID", 1.0}, {column, 12.5}}));
        repository.RepositoryInsertData(table, row({{"ID", 2.0}, {column, std::string("12.5")}}));
        const auto asNumber = repository.find(table, 1.0)->number(column);
        const auto asText = repository.find(table, 2.0)->number(column);
        ASSERT_TRUE(asNumber && asText) << table << "." << column;
        EXPECT_EQ(*asNumber, 12.5);
        EXPECT_EQ(*asText, 12.5) << table << "." << column;
    }
}

TEST_F(RepositoryTest, WalkFromOneStopsAtTheFirstGap)
{
    for (double key : {1.0, 2.0, 3.0, 5.0, 6.0}) {
        repository.RepositoryInsertData("Name", row({{"ID", key}, {"firstname", std::string("白")}}));
    }
    // This table has a row but none under key 1, so it separates a walk that finds no start from a
    // table that is absent.
    repository.RepositoryInsertData("Playerpower", row({{"ID", 2.0}, {"power", 60.0}}));

    const auto walked = repository.walkFromOne("Name");
    ASSERT_EQ(walked.size(), 3u) << "rows 5 and 6 stand after the gap";
    EXPECT_EQ(walked[2]->number("ID").value(), 3.0);
    EXPECT_EQ(repository.table("Name")->countFromOne(), 3u);
    EXPECT_EQ(repository.table("Name")->size(), 5u) << "the rows after the gap are still stored";
    EXPECT_TRUE(repository.walkFromOne("Playerpower").empty()) << "no key 1: nothing walks";
    // A table that does not exist walks as an empty list and is not an error.
    EXPECT_TRUE(repository.walkFromOne("Absent").empty());
}

TEST_F(RepositoryTest, DataCountIsFixed)
{
    // The count can be read without an object, and it is 61 on a repository that holds no tables:
    // it does not follow what was loaded.
    EXPECT_EQ(Repository::getDataCount(), 61u);
    EXPECT_EQ(repository.getDataCount(), 61u);
}

TEST_F(RepositoryTest, TheDataFilesInOrder)
{
    ASSERT_EQ(kDataFiles.size(), 61u);
    EXPECT_EQ(kDataFiles.front().path, "data/config_card_exp.dat");
    EXPECT_EQ(kDataFiles.front().table, "CardExp");
    // Positions matter because files load in this order. The two ends and two inner places are
    // pinned, so a file added or moved ahead of them shows up here.
    EXPECT_EQ(kDataFiles[25].table, "Card");
    EXPECT_EQ(kDataFiles[35].table, "Wordfilter");
    EXPECT_EQ(kDataFiles.back().path, "data/config_player_vip_right.dat");
    EXPECT_EQ(kDataFiles.back().table, "Playervip_right");
    std::set<std::string_view> tables;
    for (const DataFile& file : kDataFiles) {
        // The second member of the result is false when the name was already in the set. Two files
        // sharing a table would leave fewer than 61 tables.
        EXPECT_TRUE(tables.insert(file.table).second) << file.table << " twice";
    }
}

TEST_F(RepositoryTest, RemovingTheWordfilterTable)
{
    repository.RepositoryInsertData("Wordfilter", row({{"ID", 1.0}, {"bad", std::string("客服")}}));
    repository.RepositoryInsertData("Name", row({{"ID", 1.0}}));
    repository.removeWordfilterTable();
    EXPECT_EQ(repository.table("Wordfilter"), nullptr);
    EXPECT_NE(repository.table("Name"), nullptr);
    repository.removeWordfilterTable(); // again: nothing to remove
    EXPECT_EQ(repository.tableCount(), 1u);
}

TEST_F(RepositoryTest, GetDataOnlyAfterRegistration)
{
    repository.RepositoryInsertData("Card", row({{"ID", 4004001.0}}));
    repository.RepositoryInsertData("Name", row({{"ID", 1.0}}));
    repository.RepositoryInsertData("Challengenum", row({{"ID", 1.0}}));
    EXPECT_FALSE(repository.table("Card")->GetData(4004001.0)) << "nothing registers GetData at start-up";
    EXPECT_FALSE(repository.RegisterDataFunction("Item")) << "absent table";

    repository.registerDataFunctions();
    // The answer has two levels: the outer result tells whether GetData is registered for the
    // table, the inner pointer whether the key was found. The outer one must be checked before it
    // is dereferenced.
    const auto card = repository.table("Card")->GetData(4004001.0);
    ASSERT_TRUE(card);
    EXPECT_NE(*card, nullptr);
    EXPECT_EQ(*repository.table("Card")->GetData(1.0), nullptr) << "registered, but no such key";
    EXPECT_FALSE(repository.table("Name")->hasGetData()) << "Name is not among the registrations";
    EXPECT_TRUE(repository.table("Challengenum")->hasGetData());
}

TEST_F(RepositoryTest, LoadNeedsALoader)
{
    // Without a loader, load returns the reason as text, and the load flag stays unset.
    EXPECT_EQ(repository.load(), "the repository has no data loader");
    EXPECT_FALSE(repository.loadFlag());
    EXPECT_EQ(repository.DataLoader(), nullptr);
}

TEST(DropTypeTest, TablesOfDropTypes)
{
    EXPECT_EQ(dropTypeTable(4), "Item");
    EXPECT_EQ(dropTypeTable(6), "Card");
    EXPECT_EQ(dropTypeTable(7), "Equipment");
    EXPECT_EQ(dropTypeTable(10), "CardPiece");
    // An empty name is the answer for a drop type that has no table, as for 13 and 1 here.
    EXPECT_EQ(dropTypeTable(13), "");
    EXPECT_EQ(dropTypeTable(1), "");
}

} // namespace
} // namespace data
