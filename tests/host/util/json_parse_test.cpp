/*
 * Checks that parseJsonLimited tells too deep nesting from malformed text and leaves the output
 * alone when it refuses. Two small builders make texts of an exact depth, which are tried on both
 * sides of the default limit; a limit passed by the caller is tried with short literals.
 */
#include "host/util/json_parse.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace host {
namespace {

using ::testing::HasSubstr;

std::string nested(int depth, char open, char close)
{
    return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
}

// Each level is an object holding the next, and the innermost value is a number, which adds no
// level: depth 2 gives {"k":{"k":1}}.
std::string nestedObjects(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "{\"k\":";
    }
    text += "1";
    text += std::string(static_cast<std::size_t>(depth), '}');
    return text;
}

TEST(JsonParseTest, DepthLimitIsExact)
{
    struct Case {
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {nested(kMaxJsonDepth, '[', ']'), true},
        {nested(kMaxJsonDepth + 1, '[', ']'), false},
        {nestedObjects(kMaxJsonDepth), true},
        {nestedObjects(kMaxJsonDepth + 1), false},
        {"[{\"a\":[{}]}]", true},
        {"42", true},
    };
    for (const auto& c : cases) {
        nlohmann::json out;
        const auto error = parseJsonLimited(c.text, out);
        EXPECT_EQ(!error.has_value(), c.accepted) << c.text.substr(0, 40);
        // A refusal here must be for depth; a malformed text from the builders would otherwise
        // pass as one.
        if (error) {
            EXPECT_THAT(*error, HasSubstr("nested deeper"));
        }
    }
}

TEST(JsonParseTest, HugeNestingIsRefusedWithoutCrashing)
{
    nlohmann::json out = "kept";
    // The brackets are never closed, so the text is malformed too; the depth error has to win.
    const auto error = parseJsonLimited(std::string(2'000'000, '['), out);
    ASSERT_TRUE(error.has_value());
    EXPECT_THAT(*error, HasSubstr("nested deeper"));
    EXPECT_EQ(out, "kept");
}

TEST(JsonParseTest, MalformedTextIsReportedAndOutputUntouched)
{
    for (const char* text : {"", "{", "{\"a\":}", "[1,]", "nul", "{} trailing", "\"\xff\""}) {
        nlohmann::json out = "kept";
        const auto error = parseJsonLimited(text, out);
        ASSERT_TRUE(error.has_value()) << text;
        EXPECT_THAT(*error, HasSubstr("malformed JSON")) << text;
        EXPECT_EQ(out, "kept");
    }
}

TEST(JsonParseTest, SmallerLimitApplies)
{
    struct Case {
        const char* text;
        bool accepted;
    };
    // Brackets in strings, escaped quotes among them, are text; siblings do not add up.
    const Case cases[] = {
        {"{\"a\":1}", true},    {"{\"a\":[]}", false},    {"[\"[[{{\"]", true},
        {"[\"\\\"[[\"]", true}, {"[\"\\\\\",[]]", false}, {"[1,2,3]", true},
    };
    // In ["\\",[]] the backslash is itself escaped, so the next quote ends the string and the
    // inner array counts as level 2. In ["\"[["] the escaped quote keeps the string open.
    for (const auto& c : cases) {
        nlohmann::json out;
        EXPECT_EQ(!parseJsonLimited(c.text, out, 1).has_value(), c.accepted) << c.text;
    }
    nlohmann::json out;
    // Four arrays, but never more than two open at once: closing one must lower the depth again.
    EXPECT_EQ(parseJsonLimited("[[],[],[]]", out, 2), std::nullopt);
}

} // namespace
} // namespace host
