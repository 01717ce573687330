/*
 * Checks whether a text is found to hold a listed word, what it becomes once the word is replaced,
 * and how the filter's table is filled. Most tests build a small table by hand, while others copy
 * it from a Repository. Entries are patterns tried in table order, so the order of rows decides
 * which replacement applies.
 */
#include "data/word_filter.h"

#include <gtest/gtest.h>

#include "data/repository.h"
#include "data_test_support.h"

namespace data {
namespace {

// Takes well-formed entries only: a reported problem fails the calling test, though the filter is
// still returned. Tests of malformed entries call append themselves.
WordFilter filterOf(std::initializer_list<WordfilterEntry> entries)
{
    WordFilter filter;
    for (const auto& entry : entries) {
        EXPECT_EQ(filter.append(entry), std::nullopt) << entry.bad;
    }
    return filter;
}

TEST(WordFilterTest, ReplacesOnlyTheFirstMatchingEntryEverywhere)
{
    // Overlapping words: the longer one is listed first and wins where it matches.
    const WordFilter filter = filterOf({{"管理员", "***"}, {"管理", "**"}, {"客服", "##"}});
    struct Case {
        std::string text;
        bool filtered;
        std::string replaced;
    };
    // One entry replaces all its matches, so the doubled word gives six stars. A text without the
    // longer word falls through to the second entry and gets two. A blank inside a word prevents
    // the match.
    const std::vector<Case> cases = {
        {"我是管理员也是客服", true, "我是***也是客服"}, // later entries are not applied
        {"管理员管理员", true, "******"},
        {"总管理者", true, "总**者"},
        {"客服小王和客服小李", true, "##小王和##小李"},
        {"管 理员", false, "管 理员"},
        {"炎之剑士", false, "炎之剑士"},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filter.checkFilterWord(c.text), c.filtered) << c.text;
        EXPECT_EQ(filter.replaceFilterWordToStar(c.text), c.replaced) << c.text;
    }
}

TEST(WordFilterTest, CheckLowersCapitalsReplaceKeepsThem)
{
    // Patterns are written in lower case because the check lowers the text before matching.
    // Replacement matches the text as it stands, so an unchanged result does not mean that the
    // check passed.
    const WordFilter filter = filterOf({{"fuck", "****"}, {"gm%d*", "**"}});
    EXPECT_TRUE(filter.checkFilterWord("FUCK"));
    EXPECT_EQ(filter.replaceFilterWordToStar("FUCK"), "FUCK");
    EXPECT_EQ(filter.replaceFilterWordToStar("fuck you"), "**** you");
    EXPECT_TRUE(filter.checkFilterWord("我是GM001"));
    EXPECT_EQ(filter.replaceFilterWordToStar("gm001号"), "**号");
    EXPECT_FALSE(filter.checkFilterWord("ＧＭ")) << "only ASCII capitals are lowered";
}

TEST(WordFilterTest, AnEmptyFirstMatchDoesNotCount)
{
    // The pattern can match nothing at all, which it does at the start of "ba", and the search
    // does not go on to the later letter. In "ab" the first match is the letter itself.
    const WordFilter filter = filterOf({{"a*", "#"}});
    EXPECT_FALSE(filter.checkFilterWord("ba")) << "the first match, at the start, is empty";
    EXPECT_EQ(filter.replaceFilterWordToStar("ba"), "ba");
    EXPECT_TRUE(filter.checkFilterWord("ab"));
}

TEST(WordFilterTest, MalformedEntryNeverMatchesAndIsReported)
{
    // append reports a problem but still keeps the entry, hence three rows after two reports.
    // Pattern and replacement are judged apart: an entry with only a bad replacement still flags a
    // text but leaves it unchanged.
    WordFilter filter;
    EXPECT_TRUE(filter.append({"[客服", "**"}).has_value());
    EXPECT_TRUE(filter.append({"坏", "%9"}).has_value()) << "bad replacement";
    EXPECT_EQ(filter.append({"外挂", "**"}), std::nullopt);
    EXPECT_EQ(filter.WordfilterTable().size(), 3u);
    EXPECT_FALSE(filter.checkFilterWord("[客服"));
    EXPECT_TRUE(filter.checkFilterWord("坏人")) << "its pattern still counts";
    EXPECT_EQ(filter.replaceFilterWordToStar("坏人"), "坏人");
    EXPECT_TRUE(filter.checkFilterWord("用外挂"));
}

TEST(WordFilterTest, APatternTooComplexForTheTextCountsAsNoMatch)
{
    // Twenty starred letters followed by a missing "b" can split a run of 1500 letters in a vast
    // number of ways. The matcher has to give up on such an entry without ending the scan of the
    // table.
    std::string heavy;
    for (int i = 0; i < 20; ++i) {
        heavy += "a*";
    }
    const WordFilter filter = filterOf({{heavy + "b", "**"}, {"c", "#"}});
    const std::string text = std::string(1500, 'a') + "c";
    EXPECT_TRUE(filter.checkFilterWord(text)) << "the next entry still counts";
    EXPECT_EQ(filter.replaceFilterWordToStar(text), std::string(1500, 'a') + "#");
    EXPECT_FALSE(filter.checkFilterWord(std::string(1500, 'a')));
}

TEST(WordFilterTest, CopiesTheTableUpToTheFirstGapAndKeepsItsCopy)
{
    Repository repository;
    const auto add = [&](double id, const char* bad) {
        repository.RepositoryInsertData("Wordfilter",
                                        Columns{{"ID", id}, {"bad", std::string(bad)}, {"good", std::string("**")}});
    };
    add(1, "客服");
    add(2, "[坏");
    add(3, "官方");
    add(5, "外挂"); // after the gap: never copied

    WordFilter filter;
    const auto report = filter.getWordfilterTable(repository);
    // The malformed row 2 counts as appended and also as a problem. Rows 1 to 3 are copied, and
    // the missing ID 4 ends the copy.
    EXPECT_EQ(report.appended, 3u);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("Wordfilter row ID 2"), std::string::npos) << report.problems[0];
    EXPECT_TRUE(filter.checkFilterWord("官方客服"));
    EXPECT_FALSE(filter.checkFilterWord("外挂"));

    // The nickname screen opens again: every entry repeats, the answers stay.
    EXPECT_EQ(filter.getWordfilterTable(repository).appended, 3u);
    // A second copy adds to the table instead of replacing it, so 3 and 3 make 6. The repeats sit
    // behind the first rows and change no answer.
    EXPECT_EQ(filter.WordfilterTable().size(), 6u);
    // Row 1 matches before row 3 is tried, so only the second half of the text is replaced.
    EXPECT_EQ(filter.replaceFilterWordToStar("官方客服"), "官方**");

    // The home screen drops the table; the copy keeps working, and nothing more is copied.
    repository.removeWordfilterTable();
    EXPECT_EQ(filter.getWordfilterTable(repository).appended, 0u);
    EXPECT_TRUE(filter.checkFilterWord("客服"));
}

TEST(WordFilterTest, SampleWords)
{
    const auto set = testing::loadSample();
    WordFilter filter;
    const auto report = filter.getWordfilterTable(*set->repository);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_GT(report.appended, 0u);
    EXPECT_TRUE(filter.checkFilterWord("我是管理员"));
    EXPECT_TRUE(filter.checkFilterWord("GM123"));
    EXPECT_FALSE(filter.checkFilterWord("炎之剑士"));
    EXPECT_EQ(filter.replaceFilterWordToStar("找客服"), "找**");
}

TEST(WordFilterTest, IllegalCharactersThroughTheHostFilter)
{
    // True means the text is refused. The literal with the control character is split because a
    // hex escape takes in each hex digit after it, and "b" is one.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"炎之剑士", false},
        {"Player 01", false},
        {"", false},
        {"a\x01"
         "b",
         true},
        {"名\xE2\x80\x8B字", true}, // zero-width space
        {"名\xE3\x80\x80字", true}, // ideographic space
        {"\xFF", true},
        {"\xF0\x9F\x98\x80", true}, // outside the Basic Multilingual Plane
    };
    for (const auto& [text, illegal] : cases) {
        EXPECT_EQ(WordFilter::checkIllegalCharactor(text), illegal) << text;
    }
}

} // namespace
} // namespace data
