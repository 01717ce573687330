#include "ui/small_services.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

using Pieces = std::vector<std::string>;

TEST(Split, PiecesBetweenMatches)
{
    struct Case {
        const char* text;
        const char* separator;
        Pieces pieces;
    };
    const Case cases[] = {
        {"a,,b", ",", {"a", "", "b"}},      {"", ",", {""}},           {"abc", ",", {"abc"}},
        {"1,2,", ",", {"1", "2", ""}},      {"a.b", "%.", {"a", "b"}}, // an escaped pattern character
        {"a12b3c", "%d+", {"a", "b", "c"}},                            // the separator is a pattern
        {"甲，乙", "，", {"甲", "乙"}},
    };
    for (const auto& c : cases) {
        auto pieces = Split(c.text, c.separator);
        ASSERT_TRUE(pieces.ok()) << c.text << ": " << pieces.error();
        EXPECT_EQ(pieces.value(), c.pieces) << c.text;
    }
}

TEST(Split, RefusesSeparatorsThatCannotSplit)
{
    for (const char* separator : {"", "x*", "[a"}) {
        EXPECT_FALSE(Split("abc", separator).ok()) << separator;
    }
}

TEST(CalBallet, RoundsUpAfterAddingAHalf)
{
    EXPECT_EQ(calBallet(100, 50, 3), 202); // 201.5
    EXPECT_EQ(calBallet(0, 0, 0), 1);      // 0.5
    EXPECT_EQ(calBallet(10, 0, 0), 16);    // 15.5
    EXPECT_EQ(calBallet(1000, 300, 15), 1831);
}

} // namespace
} // namespace ui
