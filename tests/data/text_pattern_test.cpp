/*
 * Exercises a small pattern language with character classes, repeats, captures and anchors,
 * applied to UTF-8 text. A pattern is compiled first, and the compiled object then serves both
 * `find` and `replaceAll`; compiling, searching and replacing can each fail with an error text.
 * The tables of cases fix which text is matched, in byte offsets, and what a replacement yields.
 * Further tests cover patterns that would take too long, which must end in an error and not in a
 * wrong answer.
 */
#include "data/text_pattern.h"

#include <gtest/gtest.h>

namespace data {
namespace {

struct FindCase {
    std::string text;
    std::string pattern;
    // Begin is inclusive and end exclusive, so {4, 7} covers three bytes and {0, 0} is an empty
    // match at the start. `nullopt` means the pattern must not match at all.
    std::optional<std::pair<std::size_t, std::size_t>> match; // byte offsets
    std::vector<std::string> captures = {};
};

TEST(TextPatternTest, FindsTheFirstMatch)
{
    // Offsets count bytes although matching goes by characters: in "价格100元" the two leading
    // characters take three bytes each, so the digits span 6 to 9. Repeats may match nothing, as
    // "x*" does at 0. The lazy "a-" stops at once when it stands alone, but in "a-b" it grows over
    // "aaa" until the b fits, giving {0, 4}.
    const std::vector<FindCase> cases = {
        {"hello world", "o w", {{4, 7}}},
        {"hello", "l+", {{2, 4}}},
        {"hello", "x*", {{0, 0}}},
        {"hello", "^h", {{0, 1}}},
        {"ahello", "^h", std::nullopt},
        {"hello", "o$", {{4, 5}}},
        {"hello", "l$", std::nullopt},
        {"a$b", "$b", {{1, 3}}}, // '$' not at the end is itself
        {"a^b", "a^", {{0, 2}}}, // '^' not at the start is itself
        {"abc123", "%d+", {{3, 6}}},
        {"abc123", "%D+", {{0, 3}}},
        {"Hello World", "%u%l+", {{0, 5}}},
        {"a b", "%s", {{1, 2}}},
        {"a.b", "%.", {{1, 2}}},
        {"%a", "%%a", {{0, 2}}},
        {"x]y", "[]]", {{1, 2}}},
        {"a-b", "[a%-]+", {{0, 2}}},
        {"abc", "[^a]", {{1, 2}}},
        {"f9", "[a-f][0-9]", {{0, 2}}},
        {"aaa", "a-", {{0, 0}}},
        {"aaab", "a-b", {{0, 4}}},
        {"colour", "colou?r", {{0, 6}}},
        {"color", "colou?r", {{0, 5}}},
        {"key=val", "(%w+)=(%w+)", {{0, 7}}, {"key", "val"}},
        // whole characters, not bytes
        {"价格100元", "%d+", {{6, 9}}},
        {"管理员你好", "管.员", {{0, 9}}},
        {"总管理员", "[管客]理", {{3, 9}}},
        {"客服", "[^管]", {{0, 3}}},
        {"café", "caf.$", {{0, 5}}},
        {"価格", "%a", std::nullopt}, // the classes hold ASCII characters only
        {"价格", "%W%W", {{0, 6}}},
        {"a\xff"
         "b",
         "a.b",
         {{0, 3}}}, // a malformed byte is one character
    };
    for (const auto& c : cases) {
        auto pattern = TextPattern::compile(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern << ": " << pattern.error();
        // The result has two layers: the outer one fails when the search could not be finished,
        // the inner one is empty when the text holds no match. Both have to be checked before the
        // match is read.
        auto found = pattern->find(c.text);
        ASSERT_TRUE(found) << found.error();
        if (!c.match) {
            EXPECT_FALSE(found->has_value()) << c.pattern << " in " << c.text;
            continue;
        }
        ASSERT_TRUE(found->has_value()) << c.pattern << " in " << c.text;
        EXPECT_EQ((*found)->begin, c.match->first) << c.pattern << " in " << c.text;
        EXPECT_EQ((*found)->end, c.match->second) << c.pattern << " in " << c.text;
        std::vector<std::string> captures;
        for (const auto& capture : (*found)->captures) {
            captures.push_back(capture.text);
        }
        EXPECT_EQ(captures, c.captures) << c.pattern;
    }
}

TEST(TextPatternTest, PositionCapturesCountCharacters)
{
    // An empty pair of parentheses captures a position, counted in characters from 1. In "管理员" the
    // places before and after "理" are 2 and 3, whereas byte offsets would be 3 and 6.
    auto pattern = TextPattern::compile("()理()");
    ASSERT_TRUE(pattern);
    auto found = pattern->find("管理员");
    ASSERT_TRUE(found && found->has_value());
    ASSERT_EQ((*found)->captures.size(), 2u);
    EXPECT_EQ((*found)->captures[0].position, 2u);
    EXPECT_EQ((*found)->captures[1].position, 3u);
}

TEST(TextPatternTest, FindFromAnOffset)
{
    auto pattern = TextPattern::compile("员");
    ASSERT_TRUE(pattern);
    // Starting at byte 3 skips the first "员". The reported 9 is still measured from the beginning
    // of the whole text, not from the starting offset.
    auto found = pattern->find("员工和员", 3);
    ASSERT_TRUE(found && found->has_value());
    EXPECT_EQ((*found)->begin, 9u);
    // A start far past the end of a three-byte text gives no match, not an error.
    EXPECT_FALSE(pattern->find("员", 99).value().has_value());
}

TEST(TextPatternTest, MalformedPatternsAreRefused)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[abc", "missing ']'"},        {"[a%", "missing ']'"},    {"abc%", "pattern ends with '%'"},
        {"(abc", "unfinished capture"}, {"abc)", "unmatched ')'"},
    };
    // Looks for the reason inside the error text, so the words around it may change freely while
    // the reason may not.
    for (const auto& [source, reason] : cases) {
        auto pattern = TextPattern::compile(source);
        ASSERT_FALSE(pattern) << source;
        EXPECT_NE(pattern.error().find(reason), std::string::npos) << pattern.error();
    }
}

TEST(TextPatternTest, PathologicalPatternIsStoppedNotOverflowed)
{
    // Three hundred optional items meet three hundred letters. Compiling succeeds, so the refusal
    // has to come from `find`, and as an error: reporting "no match" would be false, since the
    // pattern does fit.
    std::string source;
    for (int i = 0; i < 300; ++i) {
        source += "a?";
    }
    auto pattern = TextPattern::compile(source);
    ASSERT_TRUE(pattern);
    const auto found = pattern->find(std::string(300, 'a'));
    ASSERT_FALSE(found);
    EXPECT_NE(found.error().find("too complex"), std::string::npos);
}

std::string repeated(std::string_view piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// Chains of quantified items over a text they almost match: plain backtracking tries every way of
// sharing the text out among the items (the first took 24 s in one find). Each is answered, and
// by the same answer from find and replaceAll.
TEST(TextPatternTest, ChainsOfQuantifiedItemsAreAnsweredExactly)
{
    const std::string as(60, 'a');
    // The forty "a?" followed by forty plain letters match only when every optional item gives up
    // its letter, hence {0, 40}. In the last case the first capture is greedy and takes all sixty
    // letters, leaving the other two empty.
    const std::vector<FindCase> cases = {
        {as, "a+a+a+a+a+a+a+b", std::nullopt},
        {as, "a*a*a*a*a*a*a*a*b", std::nullopt},
        {as, "a-a-a-a-a-a-a-a-b", std::nullopt},
        {as, "[%a]+%l*.-%w+[a-z]*[^b]+x", std::nullopt},
        {as, "(a*)(a*)(a*)(a*)(a*)(a*)(a*)c", std::nullopt},
        {std::string(40, 'a'), repeated("a?", 40) + std::string(40, 'a'), {{0, 40}}},
        {as + "b", "a+a+a+a+a+a+a+b", {{0, 61}}},
        {as + "c", "(a*)(a*)(a*)c", {{0, 61}}, {as, "", ""}},
    };
    for (const auto& c : cases) {
        auto pattern = TextPattern::compile(c.pattern);
        ASSERT_TRUE(pattern) << pattern.error();
        const auto found = pattern->find(c.text);
        ASSERT_TRUE(found) << c.pattern << ": " << found.error();
        // Compares presence first, so the match is read below only where both the case and the
        // result have one.
        ASSERT_EQ(found->has_value(), c.match.has_value()) << c.pattern;
        if (c.match) {
            EXPECT_EQ((*found)->begin, c.match->first) << c.pattern;
            EXPECT_EQ((*found)->end, c.match->second) << c.pattern;
            std::vector<std::string> captures;
            for (const auto& capture : (*found)->captures) {
                captures.push_back(capture.text);
            }
            EXPECT_EQ(captures, c.captures) << c.pattern;
        }
        const auto replaced = pattern->replaceAll(c.text, "#");
        ASSERT_TRUE(replaced) << c.pattern << ": " << replaced.error();
        // "#" occurs in none of the texts, so the output equals the input exactly when nothing was
        // replaced. That ties the answer of `replaceAll` to the one expected from `find`.
        EXPECT_EQ(*replaced == c.text, !c.match.has_value()) << c.pattern;
    }
}

TEST(TextPatternTest, WorkBeyondTheBudgetIsTooComplex)
{
    // Even with no position tried twice, twenty greedy items over 1500 characters is far more
    // work than the text warrants.
    auto pattern = TextPattern::compile(repeated("a*", 20) + "b");
    ASSERT_TRUE(pattern);
    const std::string text(1500, 'a');
    const auto found = pattern->find(text);
    ASSERT_FALSE(found);
    EXPECT_NE(found.error().find("too complex"), std::string::npos) << found.error();
    // The limit applies to replacing as well, and the caller gets the error instead of a partly
    // replaced text.
    const auto replaced = pattern->replaceAll(text, "#");
    ASSERT_FALSE(replaced);
    EXPECT_NE(replaced.error().find("too complex"), std::string::npos) << replaced.error();
}

struct ReplaceCase {
    std::string text;
    std::string pattern;
    std::string replacement;
    std::string expected;
};

TEST(TextPatternTest, ReplacesEveryMatch)
{
    // An empty match counts at each gap, so "abc" gets four dashes. It does not count directly
    // after another match: with ",*" on "a,b,,c" the comma gives one bar and the gap before b
    // gives no second one. In replacements %0 is the whole match, %1 the first capture and %% a
    // percent sign; "^a" replaces just the first letter of "aaa".
    const std::vector<ReplaceCase> cases = {
        {"hello world", "o", "0", "hell0 w0rld"},
        {"abc", "", "-", "-a-b-c-"},
        {"abc", "x*", "-", "-a-b-c-"},
        {"a,b,,c", ",*", "|", "|a|b|c|"},
        {"hello world", "(o)", "[%1]", "hell[o] w[o]rld"},
        {"hello", "l+", "%0%0", "hellllo"},
        {"abc", "b", "%%", "a%c"},
        {"abc", "b", "%1", "abc"}, // %1 is the whole match without captures
        {"aaa", "^a", "b", "baa"},
        {"管理员和管理员", "管理员", "***", "***和***"},
        {"100元和20元", "(%d+)元", "%1块", "100块和20块"},
        {"管理员", "()理", "%1", "管2员"},
        {"x\xff"
         "y",
         "x.", "z", "zy"},
    };
    for (const auto& c : cases) {
        auto pattern = TextPattern::compile(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern;
        auto replaced = pattern->replaceAll(c.text, c.replacement);
        ASSERT_TRUE(replaced) << replaced.error();
        EXPECT_EQ(*replaced, c.expected) << c.pattern << " in " << c.text;
    }
}

TEST(TextPatternTest, BadReplacementsAreRefused)
{
    auto pattern = TextPattern::compile("b");
    ASSERT_TRUE(pattern);
    // The pattern has no captures. %1 would still stand for the whole match, but %2 refers to
    // nothing, %x is no reference, and the last replacement ends in a lone percent sign.
    EXPECT_FALSE(pattern->replaceAll("abc", "%2"));
    EXPECT_FALSE(pattern->replaceAll("abc", "%x"));
    EXPECT_FALSE(pattern->replaceAll("abc", "50%"));
    EXPECT_FALSE(pattern->replaceAll("xyz", "%2")) << "refused even where nothing matches";
}

} // namespace
} // namespace data
