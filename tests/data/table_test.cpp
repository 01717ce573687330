// Tables filled from parsed files: the key index, rows read in place, and records that outlive
// their table.

#include "data/repository.h"

#include <gtest/gtest.h>

#include "host/native/data_file.h"

namespace data {
namespace {

// Turns literal file bytes into a table through the real parser. A parse failure is thrown with
// the parser's own text, so a badly written literal ends the test before any row reaches the
// repository.
host::native::DataTable parsed(std::string_view bytes)
{
    auto table = host::native::parseDataFile(std::string(bytes), "data/t.dat");
    if (!table) {
        throw std::runtime_error(table.error().text());
    }
    return std::move(table).value();
}

// GoogleTest builds a new fixture for each test, so the repository and the echoed lines start
// empty every time. The echo hook captures `this` and writes into `echoed`, which lets a test
// check what the repository reports about rows it refuses.
class TableTest : public ::testing::Test {
protected:
    TableTest()
    {
        repository.hooks().echo = [this](const std::string& line) { echoed.push_back(line); };
    }

    // Lists the keys in the order `records()` holds them, so comparing the result also checks the
    // sorting of the index. A row whose ID does not read as a number shows up as -1. The table
    // must already exist, because the pointer from `table()` is used directly.
    std::vector<double> keysOf(const char* name) const
    {
        std::vector<double> keys;
        for (const Record& row : repository.table(name)->records()) {
            keys.push_back(row.numberOr("ID", -1));
        }
        return keys;
    }

    Repository repository;
    std::vector<std::string> echoed;
};

TEST_F(TableTest, RowsOutOfOrderAreIndexedAndTheLastOfAKeyWins)
{
    // The keys arrive as 30, 10, 20, 10. The index sorts them and keeps one row per key, so the
    // second row 10 replaces "a" with "a2" and three rows remain.
    repository.insertRows("Item", parsed("ID\tname\n30\tc\n10\ta\n20\tb\n10\ta2\n"));
    EXPECT_EQ(keysOf("Item"), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(repository.find("Item", 10.0)->text("name").value(), "a2");
    EXPECT_EQ(repository.find("Item", "20")->text("name").value(), "b") << "numeric text finds the number";

    // A second block joins the same index; its rows win over the first block's.
    repository.insertRows("Item", parsed("ID\tname\n5\te\n30\tc2\n"));
    // Key 5 is new and goes to the front, while 30 takes the place of the earlier row, so five
    // different inserts of 5, 10, 20 and 30 still give four keys.
    EXPECT_EQ(keysOf("Item"), (std::vector<double>{5, 10, 20, 30}));
    EXPECT_EQ(repository.find("Item", 30.0)->text("name").value(), "c2");
    // The keys are 5, 10, 20 and 30; with no key 1 to start from, the count is 0 although the
    // table has four rows.
    EXPECT_EQ(repository.table("Item")->countFromOne(), 0u);
}

TEST_F(TableTest, TextKeysFollowNumbersAndEmptyKeysAreDropped)
{
    // The file order is QX0002, an empty ID, QX0001, 7. Number 7 sorts before the text keys, the
    // text keys sort among themselves, and the row without an ID is left out, which makes three.
    repository.insertRows("Activity", parsed("ID\tifShow\nQX0002\t1\n\t0\nQX0001\t0\n7\t1\n"));
    const Table* table = repository.table("Activity");
    ASSERT_EQ(table->size(), 3u);
    // The key is a number here, yet its text form is "7", without a decimal part.
    EXPECT_EQ(table->records()[0].text("ID").value(), "7");
    EXPECT_EQ(table->records()[1].text("ID").value(), "QX0001");
    EXPECT_EQ(table->records()[2].text("ID").value(), "QX0002");
    EXPECT_EQ(repository.find("Activity", "QX0002")->number("ifShow").value(), 1.0);
    // One refused row leaves one echoed line naming the table and adds one to the dropped count;
    // the rows around it are still stored.
    EXPECT_EQ(echoed, (std::vector<std::string>{"invalid data, repName:Activity"}));
    EXPECT_EQ(repository.droppedRecords(), 1u);
}

TEST_F(TableTest, LevelKeysAndHeaderOnlyFiles)
{
    // Row one has an empty ID and is stored under its Level, 1. Row two has both, so it is stored
    // under 90 and a lookup by its Level, 2, finds nothing.
    repository.insertRows("CardExp", parsed("Level\tID\toneStarLvlExp\n1\t\t10\n2\t90\t25\n"));
    EXPECT_EQ(repository.find("CardExp", 1.0)->number("oneStarLvlExp").value(), 10.0) << "no ID: under its Level";
    EXPECT_EQ(repository.find("CardExp", 90.0)->number("Level").value(), 2.0) << "an ID wins over the Level";
    EXPECT_EQ(repository.find("CardExp", 2.0), nullptr);

    repository.insertRows("Item", parsed("ID\tname\n"));
    EXPECT_EQ(repository.table("Item"), nullptr) << "a file without rows makes no table";
}

TEST_F(TableTest, ReadersSeeCellsAsTheFileHoldsThem)
{
    // In the file the note cell holds a backslash followed by an n, which the reader turns into a
    // line break. The baseAttack cell keeps its surrounding spaces as text.
    repository.insertRows("Equipment", parsed("ID\tname\tbaseAttack\tnote\tempty\ttouchRange\n"
                                              "8101\t铁剑\t 20 \tline\\none\t\t[[30,30],[30,-30]]\n"));
    const Record& row = *repository.find("Equipment", 8101.0);
    EXPECT_EQ(row.size(), 6u);
    EXPECT_EQ(row.number("baseAttack").value(), 20.0) << "numeric text is read as its number";
    EXPECT_EQ(row.text("note").value(), "line\none");
    // An empty cell still counts as a column: `has` is true and its text is "". It is no number,
    // however, so `numberOr` returns the fallback.
    EXPECT_TRUE(row.has("empty"));
    EXPECT_EQ(row.text("empty").value(), "");
    EXPECT_EQ(row.numberOr("empty", -1), -1.0);
    // The cell's text is parsed as JSON, with indexes from zero: [1] is the pair [30,-30] and
    // [1][1] its second figure.
    EXPECT_EQ(row.json("touchRange").value()[1][1], -30);
    // The messages are compared whole: table, row key, column and, where the column exists, the
    // text it holds. Changing the wording means changing these lines too.
    EXPECT_EQ(row.number("empty").error(), "Equipment row ID 8101: column \"empty\" holds \"\", not a number");
    EXPECT_EQ(row.number("name").error(), "Equipment row ID 8101: column \"name\" holds \"铁剑\", not a number");
    EXPECT_EQ(row.text("speed").error(), "Equipment row ID 8101: no column \"speed\"");
    // Export keeps the stored form: the ID is a number, but " 20 " and the touchRange list stay
    // strings even though the readers above can convert them.
    EXPECT_EQ(row.toJson(), nlohmann::json::parse(R"({"ID":8101,"name":"铁剑","baseAttack":" 20 ","note":"line\none",
                                                      "empty":"","touchRange":"[[30,30],[30,-30]]"})"));
}

TEST_F(TableTest, CopiedRecordsOutliveTheirTable)
{
    repository.insertRows("Wordfilter", parsed("ID\tbad\tgood\n1\t客服\t**\n2\tGM\t**\n"));
    // Both records are taken by value while the table exists. Everything checked after
    // `removeWordfilterTable` must therefore come from the copies themselves, including the table
    // name and the row key used by `describe`.
    const Record copy = *repository.find("Wordfilter", 2.0);
    Record changed = *repository.find("Wordfilter", 1.0);
    // `set` replaces a column that exists and adds one that does not. The untouched column "bad"
    // must stay readable beside them after the table is gone.
    changed.set("good", std::string("##"));
    changed.set("extra", 3.0);
    repository.removeWordfilterTable();

    EXPECT_EQ(copy.text("bad").value(), "GM");
    EXPECT_EQ(copy.describe(), "Wordfilter row ID 2");
    EXPECT_EQ(changed.text("good").value(), "##");
    EXPECT_EQ(changed.number("extra").value(), 3.0);
    EXPECT_EQ(changed.text("bad").value(), "客服");
    EXPECT_EQ(changed.tableName(), "Wordfilter");
    EXPECT_EQ(copy.columns(), (Columns{{"ID", 2.0}, {"bad", std::string("GM")}, {"good", std::string("**")}}));
}

TEST_F(TableTest, GroupedRowsFromAFile)
{
    // Rows sharing an ID are gathered into a group here instead of the last one winning. Group 7
    // gets rates 30, 20 and an empty one, so its total is 50 over three records.
    repository.insertRows("ItemPkg", parsed("ID\tItemRate\titemCode\n7\t30\t1\n8\t5\t3\n7\t20\t2\n7\t\t4\n\t9\t5\n"));
    const Table* table = repository.table("ItemPkg");
    const RecordGroup* seven = table->group(7.0);
    ASSERT_NE(seven, nullptr);
    EXPECT_DOUBLE_EQ(seven->totalRate, 50.0) << "an empty rate adds nothing";
    ASSERT_EQ(seven->records.size(), 3u);
    // Records keep file order within the group: item codes 1, 2, 4, so index 2 is the row with the
    // empty rate.
    EXPECT_EQ(seven->records[2].number("itemCode").value(), 4.0);
    // Size counts groups, 7 and 8, not the four stored rows. The fifth row has no ID and accounts
    // for the one echoed line.
    EXPECT_EQ(table->size(), 2u);
    EXPECT_EQ(echoed.size(), 1u);
}

} // namespace
} // namespace data
