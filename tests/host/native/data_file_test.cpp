#include "host/native/data_file.h"

#include <cmath>

#include <gtest/gtest.h>

namespace host::native {
namespace {

TEST(DataFile, NumberOrTextAsTheFieldIsWritten)
{
    struct Case {
        std::string field;
        std::optional<double> number; // nothing: text
    };
    const Case cases[] = {
        {"0", 0.0},
        {"42", 42.0},
        {"-7", -7.0},
        {"2.5", 2.5},
        {"-0.125", -0.125},
        {"1e3", 1000.0},
        {"2.5E-1", 0.25},
        {"007", 7.0},
        {"1234567", 1234567.0},
        {"12345678", 12345678.0},
        {"-1234567", -1234567.0},
        {"123456789012345", 123456789012345.0},
        {"1234567890123456", 1234567890123456.0},
        {"-0", -0.0},
        {"00000000000000000001", 1.0},
        {"-", std::nullopt},
        {"12a", std::nullopt},
        {"1-2", std::nullopt},
        {"--1", std::nullopt},
        {"", std::nullopt},
        {"QX0001", std::nullopt},
        {"+5", std::nullopt},
        {".5", std::nullopt},
        {"5.", std::nullopt},
        {"1e", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1,5", std::nullopt},
        {"1e999", std::nullopt}, // beyond a double: kept as written
        {"[1,2]", std::nullopt},
    };
    // The field last in the file, before a CRLF, and amid a row with more of the file after it:
    // numbers are read a word at a time where the bytes after the field allow it.
    const std::pair<const char*, const char*> placements[] = {
        {"ID\tvalue\n1\t", "\n"},
        {"ID\tvalue\r\n1\t", "\r\n"},
        {"ID\tvalue\tnext\n1\t", "\t9\n2\t3\tlonger text to follow\n"},
    };
    for (const Case& c : cases) {
        for (const auto& [before, after] : placements) {
            SCOPED_TRACE("field \"" + c.field + "\" before \"" + after + "\"");
            const auto table = parseDataFile(before + c.field + after, "t.dat");
            ASSERT_TRUE(table) << table.error().text();
            const DataValue value = table->record(0).at("value");
            if (c.number) {
                ASSERT_TRUE(std::holds_alternative<double>(value));
                EXPECT_DOUBLE_EQ(std::get<double>(value), *c.number);
                EXPECT_EQ(std::signbit(std::get<double>(value)), std::signbit(*c.number));
            } else {
                ASSERT_TRUE(std::holds_alternative<std::string>(value));
                EXPECT_EQ(std::get<std::string>(value), c.field);
            }
        }
    }
}

TEST(DataFile, ReadsRowsWithEscapesBomCrlfAndBlankLines)
{
    const std::string bytes = "\xEF\xBB\xBF"
                              "ID\tname\tdesc\r\n"
                              "\r\n"
                              "1\t火球\tline one\\nline two\r\n"
                              "\n"
                              "2\ttab\\there\tback\\\\slash\n"
                              "3\t[1,2]\t";
    const auto table = parseDataFile(bytes, "cards.dat");
    ASSERT_TRUE(table) << table.error().text();
    EXPECT_EQ(table->columns(), (std::vector<std::string>{"ID", "name", "desc"}));
    ASSERT_EQ(table->rowCount(), 3u);
    EXPECT_EQ(std::get<double>(table->value(0, 0)), 1.0);
    EXPECT_EQ(std::get<std::string_view>(table->value(0, 1)), "火球");
    EXPECT_EQ(std::get<std::string_view>(table->value(0, 2)), "line one\nline two");
    EXPECT_EQ(std::get<std::string_view>(table->value(1, 1)), "tab\there");
    EXPECT_EQ(std::get<std::string_view>(table->value(1, 2)), "back\\slash");
    EXPECT_EQ(std::get<std::string_view>(table->value(2, 1)), "[1,2]");
    EXPECT_EQ(std::get<std::string_view>(table->value(2, 2)), "");
}

TEST(DataFile, HeaderOnlyFileHasNoRecords)
{
    const auto table = parseDataFile("ID\tname\n", "empty.dat");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->columns().size(), 2u);
    EXPECT_EQ(table->rowCount(), 0u);
}

TEST(DataFile, BadInputNamesFileLineAndColumn)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t line;
        std::size_t column; // in characters
        std::string messagePart;
    };
    const Case cases[] = {
        {"too many fields", "ID\tname\n1\ta\n2\tb\tc\n", 3, 5, "3 fields, the header has 2"},
        {"too few fields", "ID\tname\n1\n", 2, 2, "1 fields, the header has 2"},
        {"bad escape", "ID\tname\n1\tab\\qc\n", 2, 5, "bad escape in field 2 (name)"},
        {"trailing backslash", "ID\tname\n1\tab\\\n", 2, 5, "bad escape"},
        {"columns counted in characters", "ID\tname\n1\t火球\\x\n", 2, 5, "bad escape"},
        {"invalid UTF-8", "ID\tname\n1\t\xE4\xB8\n", 2, 3, "invalid UTF-8"},
        {"overlong UTF-8", "ID\tname\n1\tok\xC0\xAF\n", 2, 5, "invalid UTF-8"},
        {"UTF-16 surrogate", "ID\tname\n1\t\xED\xA0\x80\n", 2, 3, "invalid UTF-8"},
        {"line numbers count blank lines", "ID\tname\n\n\n1\n", 4, 2, "fields"},
        {"line numbers count the BOM line", "\xEF\xBB\xBFID\n1\t2\n", 2, 3, "fields"},
        {"duplicate column", "ID\tname\tname\n", 1, 9, "duplicate column name name"},
        {"empty column name", "ID\t\tname\n", 1, 4, "empty column name"},
        {"no header", "\n\n", 0, 0, "no header row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = parseDataFile(c.bytes, "data/config_x.dat");
        ASSERT_FALSE(table);
        const DataFileError& error = table.error();
        EXPECT_EQ(error.file, "data/config_x.dat");
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
        EXPECT_NE(error.message.find(c.messagePart), std::string::npos) << error.message;
    }
}

TEST(DataFile, AWideHeaderOverShortLinesNeedsNoRoomBeyondTheFile)
{
    // Room for one cell per column on every line would be 10^10 cells here; the room is bounded
    // by the bytes that follow the header, so the short rows are refused, not the allocation.
    std::string bytes;
    for (int i = 0; i < 200000; ++i) {
        bytes += (i ? "\t" : "") + std::to_string(i);
    }
    bytes += '\n';
    for (int i = 0; i < 50000; ++i) {
        bytes += "x\n";
    }
    const auto table = parseDataFile(bytes, "data/wide.dat");
    ASSERT_FALSE(table);
    EXPECT_EQ(table.error().line, 2u);
    EXPECT_NE(table.error().message.find("row has 1 fields, the header has 200000"), std::string::npos);
}

TEST(DataFile, ErrorTextShowsThePlace)
{
    EXPECT_EQ((DataFileError{"data/a.dat", 12, 7, "bad escape"}).text(), "data/a.dat:12:7: bad escape");
    EXPECT_EQ((DataFileError{"data/a.dat", 0, 0, "missing data file"}).text(), "data/a.dat: missing data file");
}

} // namespace
} // namespace host::native
