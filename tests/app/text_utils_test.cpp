#include <gtest/gtest.h>

#include "app/module_registry.h"
#include "app/text_utils.h"

namespace {

TEST(TextUtils, CountStrCountsCharactersLatinAndOther)
{
    struct Case {
        std::string text;
        std::size_t all, latin, other;
    } cases[] = {
        {"a中b", 3, 2, 1},
        {"", 0, 0, 0},
        {"中文", 2, 0, 2},
        {"😀x", 2, 1, 1}, // four-byte character
        {"\x80\xC1"
         "a",
         1, 1, 0}, // stray continuation and unused lead bytes start nothing
    };
    for (const auto& c : cases) {
        const auto n = app::countStr(c.text);
        EXPECT_EQ(n.all, c.all) << c.text;
        EXPECT_EQ(n.latin, c.latin) << c.text;
        EXPECT_EQ(n.other, c.other) << c.text;
    }
}

TEST(TextUtils, Str2tabSplitsByCharacterAndLosesNoByte)
{
    EXPECT_EQ(app::str2tab("中a"), (std::vector<std::string>{"中", "a"}));
    EXPECT_EQ(app::str2tab("é😀"), (std::vector<std::string>{"é", "😀"}));
    EXPECT_TRUE(app::str2tab("").empty());
    const std::string broken = "a\x80\xFF"
                               "b";
    const auto parts = app::str2tab(broken);
    std::string joined;
    for (const auto& p : parts) {
        joined += p;
    }
    EXPECT_EQ(joined, broken);
}

TEST(TextUtils, Tab2StrBreaksLinesByEstimatedWidth)
{
    const std::vector<std::string> chars{"中", "a", "b", "文"};
    // Without width and size: plain join; with only one of them: empty.
    EXPECT_EQ(app::tab2Str(chars), "中ab文");
    EXPECT_EQ(app::tab2Str(chars, 100.0, std::nullopt), "");
    EXPECT_EQ(app::tab2Str(chars, std::nullopt, 18.0), "");
    // Font 18: Latin 10 wide, others 20. Width 35: 中(20) a(30) b(40 > 35, new line) 文(20).
    EXPECT_EQ(app::tab2Str(chars, 35.0, 18.0), "中a\nb文");
    // A first entry wider than the limit starts with a line break.
    EXPECT_EQ(app::tab2Str({"中", "a"}, 15.0, 18.0), "\n中a");
    // The scale widens every character: a 20, then b makes 40.
    EXPECT_EQ(app::tab2Str({"a", "b"}, 25.0, 18.0, 2), "a\nb");
}

TEST(TextUtils, ListHelpers)
{
    const std::vector<int> list{3, 1, 3, 2};
    EXPECT_EQ(app::DeletStr(list, 3), 2u);
    EXPECT_EQ(list, (std::vector<int>{3, 1, 3, 2}));
    std::vector<std::string> odd{"a", "m", "z"};
    app::reverse(odd);
    EXPECT_EQ(odd, (std::vector<std::string>{"z", "m", "a"}));
    EXPECT_THROW(app::LocalizedString("key"), app::ScriptError);
}

} // namespace
