/*
 * Pins how a Value turns into a number, into display text and into JSON. Tables of cases go
 * through numberOf, textOf and formatNumber, so a new edge case is usually one more row. The tests
 * share no state and can run in any order.
 */
#include "data/value.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace data {
namespace {

struct NumberCase {
    Value value;
    std::optional<double> expected;
};

TEST(ValueTest, NumberOfAcceptsNumbersAndNumericText)
{
    // Blanks around the number and one leading sign are accepted, but the rest must be a decimal
    // number to its very end, so "12abc" and "1 2" give no value. "1e999" reads as a number yet
    // exceeds a double's range, and gives none either.
    const std::vector<NumberCase> cases = {
        {12.0, 12.0},
        {-0.5, -0.5},
        {std::string("12"), 12.0},
        {std::string(" 12\t"), 12.0},
        {std::string("+5"), 5.0},
        {std::string("-3.25"), -3.25},
        {std::string("1e3"), 1000.0},
        {std::string("007"), 7.0},
        {std::string(""), std::nullopt},
        {std::string("  "), std::nullopt},
        {std::string("abc"), std::nullopt},
        {std::string("12abc"), std::nullopt},
        {std::string("1 2"), std::nullopt},
        {std::string("+-5"), std::nullopt},
        {std::string("0x10"), std::nullopt},
        {std::string("1e999"), std::nullopt},
        {std::string("１２"), std::nullopt}, // full-width digits are not numbers
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberOf(c.value), c.expected) << textOf(c.value);
    }
}

TEST(ValueTest, NumberOfJson)
{
    // A JSON string follows the same rule as plain text. Null, booleans and arrays hold no number,
    // so true does not count as 1.
    EXPECT_EQ(numberOf(nlohmann::json(7)), 7.0);
    EXPECT_EQ(numberOf(nlohmann::json(2.5)), 2.5);
    EXPECT_EQ(numberOf(nlohmann::json("42")), 42.0);
    EXPECT_EQ(numberOf(nlohmann::json("x42")), std::nullopt);
    EXPECT_EQ(numberOf(nlohmann::json(nullptr)), std::nullopt);
    EXPECT_EQ(numberOf(nlohmann::json(true)), std::nullopt);
    EXPECT_EQ(numberOf(nlohmann::json::array({1})), std::nullopt);
    EXPECT_EQ(numberOr(nlohmann::json("oops"), -1.0), -1.0);
}

TEST(ValueTest, TextAndJsonForms)
{
    EXPECT_EQ(textOf(Value(1000101.0)), "1000101");
    EXPECT_EQ(textOf(Value(0.5)), "0.5");
    EXPECT_EQ(textOf(Value(-2.0)), "-2");
    EXPECT_EQ(textOf(Value(std::string("炎之剑士"))), "炎之剑士");
    // A double in nlohmann::json dumps as 4004001.0, so toJson has to store a whole number as an
    // integer.
    EXPECT_EQ(toJson(Value(4004001.0)).dump(), "4004001");
    EXPECT_EQ(toJson(Value(100.5)).dump(), "100.5");
    EXPECT_EQ(toJson(Value(std::string("QX0001"))).dump(), "\"QX0001\"");
}

TEST(ValueTest, WholeNumbersKeepTheirDigitsAsText)
{
    // Six significant digits, the default of C++ streams, would print 1000000 as 1e+06 and lose
    // digits of longer ids.
    const std::vector<std::pair<double, std::string>> cases = {
        {100000.0, "100000"},
        {1000000.0, "1000000"},
        {-2000000.0, "-2000000"},
        {12000000.0, "12000000"},
        {1e15, "1000000000000000"},
        {9007199254740992.0, "9007199254740992"},
        {1e21, "1e+21"},
        {0.5, "0.5"},
        {1.25e-7, "1.25e-07"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(formatNumber(number), text);
        EXPECT_EQ(textOf(Value(number)), text);
    }
}

} // namespace
} // namespace data
