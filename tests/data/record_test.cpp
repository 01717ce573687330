/*
 * Checks how a single row answers typed reads and how its errors read. One Equipment row with nine
 * columns serves the first four tests; the last builds small rows of its own. The plain reads give
 * back either a value or an error text, while the Or forms swap any failure for the caller's
 * fallback.
 */
#include "data/record.h"

#include <gtest/gtest.h>

namespace data {
namespace {

// Holds a column for each kind of content the tests read, down to an empty string and 200 nested
// arrays. The table name is passed beside the columns and reappears in the error texts.
Record equipmentRow()
{
    return Record(Columns{{"ID", 8101.0},
                          {"name", std::string("铁剑")},
                          {"baseAttack", std::string("20")}, // a number held as text
                          {"baseHp", 0.0},
                          {"note", std::string("锋利")},
                          {"touchRange", std::string("[[30,30],[30,-30],[-30,-30],[-30,30]]")},
                          {"broken", std::string("[1,2")},
                          {"deep", std::string(200, '[') + std::string(200, ']')},
                          {"empty", std::string("")}},
                  std::make_shared<const std::string>("Equipment"));
}

TEST(RecordTest, NumbersInEitherForm)
{
    const Record row = equipmentRow();
    EXPECT_EQ(row.number("ID").value(), 8101.0);
    EXPECT_EQ(row.number("baseAttack").value(), 20.0);
    EXPECT_EQ(row.numberOr("baseAttack", -1), 20.0);
    EXPECT_EQ(row.numberOr("missing", -1), -1.0);
    // Text that is present but empty takes the fallback, just as a missing column does.
    EXPECT_EQ(row.numberOr("empty", -1), -1.0);
    EXPECT_EQ(row.optionalNumber("note"), std::nullopt);
}

TEST(RecordTest, TextOfNumberAndText)
{
    const Record row = equipmentRow();
    EXPECT_EQ(row.text("name").value(), "铁剑");
    // The ID is held as the double 8101.0, yet its text has no decimal part; the error texts below
    // rely on the same form.
    EXPECT_EQ(row.text("ID").value(), "8101");
    EXPECT_EQ(row.textOr("missing", "-"), "-");
}

TEST(RecordTest, JsonColumns)
{
    const Record row = equipmentRow();
    const auto outline = row.json("touchRange");
    ASSERT_TRUE(outline) << outline.error();
    ASSERT_EQ(outline->size(), 4u);
    EXPECT_EQ((*outline)[1][1], -30);
    EXPECT_EQ(row.json("baseHp").value(), 0) << "a number field decodes to that number";
}

TEST(RecordTest, ErrorsNameTableRowAndColumn)
{
    const Record row = equipmentRow();
    const auto missing = row.number("baseSpeed");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "Equipment row ID 8101: no column \"baseSpeed\"");

    const auto notNumber = row.number("note");
    ASSERT_FALSE(notNumber);
    EXPECT_EQ(notNumber.error(), "Equipment row ID 8101: column \"note\" holds \"锋利\", not a number");

    EXPECT_EQ(row.text("baseSpeed").error(), "Equipment row ID 8101: no column \"baseSpeed\"");
    EXPECT_EQ(row.json("baseSpeed").error(), "Equipment row ID 8101: no column \"baseSpeed\"");

    const auto broken = row.json("broken");
    ASSERT_FALSE(broken);
    // The message is searched rather than compared whole, so further detail may follow this part.
    EXPECT_NE(broken.error().find("Equipment row ID 8101: column \"broken\" is not JSON"), std::string::npos)
        << broken.error();
    EXPECT_FALSE(row.json("deep")) << "nesting beyond the limit is refused, not decoded";
    EXPECT_FALSE(row.json("note"));
}

TEST(RecordTest, DescribesRowsWithoutTableOrKey)
{
    // Without an ID the Level names the row; with neither of them and no table name, just the word
    // row is left.
    EXPECT_EQ(Record(Columns{{"Level", 3.0}}, std::make_shared<const std::string>("CardExp")).describe(),
              "CardExp row Level 3");
    EXPECT_EQ(Record(Columns{{"x", 1.0}}).describe(), "row");
}

} // namespace
} // namespace data
