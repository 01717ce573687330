/*
 * Checks the shipped text table and loading tips against what screens read from them, and checks
 * the loaders with small malformed inputs. A section is a list numbered from 1 whose entries are a
 * text, a list of parts or a gap. The two tables below say which entries must exist and which of
 * them must be lists; the suite walks both over one loaded table. Lookups answer a missing entry
 * with an empty result, while loading answers a malformed file with an error that names the place.
 */
#include "data/translate.h"

#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "data_test_support.h"

namespace data {
namespace {

using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

// The sections and the entries that screens read.
const std::vector<std::pair<std::string, Spans>> kReadEntries = {
    {"login", {{1, 6}, {8, 10}, {12, 24}}},
    {"gui01", {{1, 3}, {6, 6}, {8, 8}, {10, 11}, {13, 13}, {15, 20}}},
    {"gui03", {{1, 7}, {9, 9}}},
    {"gui04", {{2, 2}, {4, 9}, {11, 14}, {16, 23}}},
    {"gui05", {{1, 7}, {9, 9}}},
    {"gui06", {{1, 6}}},
    {"gui07", {{1, 6}}},
    {"gui11", {{1, 1}}},
    {"gui12", {{2, 14}, {16, 19}}},
    {"gui13", {{1, 13}, {15, 15}, {17, 17}, {20, 29}}},
    {"gui14", {{1, 4}, {6, 9}}},
    {"gui15", {{1, 2}, {4, 17}}},
    {"gui17", {{1, 2}}},
    {"gui18", {{1, 3}}},
    {"gui20", {{1, 17}}},
    {"gui23", {{1, 5}}},
    {"gui25", {{1, 6}, {8, 9}}},
    {"gui26", {{2, 2}, {4, 6}}},
    {"gui31", {{1, 4}, {7, 7}, {9, 11}, {14, 16}, {19, 22}, {24, 28}, {31, 32}, {35, 35}, {37, 38}, {41, 55}}},
    {"gui32", {{1, 3}, {6, 7}, {9, 13}, {19, 22}, {24, 24}, {31, 33}, {36, 37}, {42, 44}, {51, 54}, {57, 70}}},
    {"gui33", {{1, 6}, {8, 13}}},
    {"gui34", {{1, 14}}},
    {"gui36", {{1, 7}, {9, 9}, {12, 16}}},
    {"gui37", {{1, 11}, {13, 14}, {16, 23}}},
    {"gui38", {{1, 1}, {6, 6}}},
    {"gui_Vip", {{1, 1}, {3, 5}}},
    {"gui_cardpiece", {{1, 3}}},
    {"gui_equipment", {{1, 15}, {17, 26}}},
    {"gui_invite", {{1, 6}, {10, 13}, {16, 16}}},
    {"gui_mission_activity", {{1, 10}, {12, 17}}},
    {"gui_rank", {{3, 4}}},
    {"gui_unlock", {{1, 5}}},
    {"invite", {{1, 2}, {14, 15}}},
    {"multiModelList", {{1, 5}}},
    {"multiModelRoom", {{1, 1}}},
    {"packet", {{1, 3}}},
    {"popAward", {{1, 6}}},
    {"room", {{1, 1}, {3, 4}, {7, 11}}},
    {"stone", {{1, 2}}},
    {"stoneMain", {{1, 13}}},
    {"stoneMerge", {{1, 8}}},
    {"stoneRecipe", {{1, 12}}},
    {"tower", {{1, 2}, {4, 4}, {6, 14}}},
    {"worldBoss", {{1, 13}}},
    {"combat", {{1, 3}, {5, 6}, {9, 9}, {11, 18}}},
    {"connection", {{1, 1}, {4, 5}, {8, 12}}},
    {"appPay", {{1, 8}}},
    {"freshGuider", {{1, 4}, {9, 35}, {38, 65}}},
};

// Entries read as lists of parts, with the number of parts where it is fixed (0: two or more).
const std::vector<std::tuple<std::string, std::size_t, std::size_t>> kPartEntries = {
    {"gui01", 3, 2},         {"gui01", 17, 3},
    {"gui04", 2, 2},         {"gui04", 4, 2},
    {"gui04", 5, 2},         {"gui04", 9, 2},
    {"gui04", 19, 2},        {"gui04", 20, 2},
    {"gui05", 1, 0},         {"gui05", 2, 0},
    {"gui05", 3, 0},         {"gui05", 4, 0},
    {"gui05", 5, 0},         {"gui07", 1, 2},
    {"gui13", 13, 2},        {"gui13", 27, 2},
    {"gui15", 14, 2},        {"gui18", 3, 2},
    {"gui32", 13, 4},        {"gui32", 33, 2},
    {"gui32", 36, 6},        {"gui32", 37, 4},
    {"gui32", 60, 2},        {"gui32", 61, 2},
    {"gui33", 6, 2},         {"gui37", 10, 2},
    {"gui37", 17, 2},        {"gui37", 22, 4},
    {"gui_Vip", 1, 2},       {"gui_Vip", 4, 2},
    {"gui_equipment", 2, 2}, {"gui_invite", 6, 2},
    {"gui_invite", 10, 2},   {"gui_mission_activity", 14, 2},
    {"tower", 2, 2},         {"tower", 6, 2},
    {"tower", 10, 2},        {"freshGuider", 41, 5},
    {"freshGuider", 42, 2},  {"freshGuider", 43, 0},
    {"freshGuider", 44, 7},  {"freshGuider", 45, 2},
    {"freshGuider", 48, 2},
};

// Loads the shipped table once for the whole suite, as the tests only read it. It is reached
// through `table()`, which hands out a const reference so that no test can change what the next
// one sees.
class TranslateTableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // These tests run on the real resource file, so editing a text there can fail them without
        // any change in code.
        auto loaded = TranslateTable::loadFile(testing::resDir() / "texts" / "translate.json");
        ASSERT_TRUE(loaded) << loaded.error();
        table_ = new TranslateTable(std::move(loaded).value());
    }
    static void TearDownTestSuite()
    {
        delete table_;
        // Cleared after the delete so no stale pointer remains; GoogleTest runs the suite setup
        // again when tests are repeated, and that stores a new table here.
        table_ = nullptr;
    }
    static const TranslateTable& table() { return *table_; }
    static TranslateTable* table_;
};

TranslateTable* TranslateTableTest::table_ = nullptr;

TEST_F(TranslateTableTest, EveryReadEntryIsThere)
{
    // Spans include both ends and count from 1. For "login" the entries 1 to 6, 8 to 10 and 12 to
    // 24 are checked, while 7 and 11 are passed over.
    for (const auto& [section, spans] : kReadEntries) {
        ASSERT_TRUE(table().hasSection(section)) << section;
        for (const auto& [first, last] : spans) {
            for (std::size_t i = first; i <= last; ++i) {
                EXPECT_NE(table().entry(section, i), nullptr) << section << " " << i;
            }
        }
    }
    // An empty section differs from an absent one: `hasSection` is true though the size is 0.
    EXPECT_TRUE(table().hasSection("gui02"));
    EXPECT_EQ(table().size("gui02"), 0u) << "an empty section";
}

TEST_F(TranslateTableTest, PartEntriesAreListsAndTheRestTexts)
{
    // Collects the entries checked as lists, so the second loop can demand a plain text of all the
    // other read entries. An entry that changes its form in the file must therefore also move in
    // or out of `kPartEntries`.
    std::set<std::pair<std::string, std::size_t>> parts;
    for (const auto& [section, index, count] : kPartEntries) {
        parts.insert({section, index});
        const TranslateEntry* entry = table().entry(section, index);
        ASSERT_NE(entry, nullptr) << section << " " << index;
        // An entry is a variant, and `get_if` gives null when it holds a text. The check must stop
        // here, because the size is read through this pointer.
        const auto* list = std::get_if<std::vector<std::string>>(entry);
        ASSERT_NE(list, nullptr) << section << " " << index << " must be in parts";
        // With count 0 there is no number to compare, and the lower bound of two is already kept
        // by the loader, which refuses shorter lists.
        if (count != 0) {
            EXPECT_EQ(list->size(), count) << section << " " << index;
        }
    }
    for (const auto& [section, spans] : kReadEntries) {
        for (const auto& [first, last] : spans) {
            for (std::size_t i = first; i <= last; ++i) {
                // For example, the span 1 to 3 of "gui01" contains entry 3, which is in parts and
                // skipped here; 1 and 2 must be texts. `text` gives no value for a list, so a
                // wrong form fails as well as a gap.
                if (!parts.count({section, i})) {
                    EXPECT_TRUE(table().text(section, i).has_value()) << section << " " << i << " must be a text";
                }
            }
        }
    }
}

TEST_F(TranslateTableTest, TheGivenTextsStandAsWritten)
{
    // Texts are compared exactly, including trailing spaces as in "今日免费次数: " and the choice
    // between wide and plain punctuation. Entry 14 of "gui01" is an empty text, which still counts
    // as a value, unlike a gap.
    const std::vector<std::tuple<std::string, std::size_t, std::string>> texts = {
        {"login", 1, "网络无法连接，请检查网络"},
        {"login", 7, "潮寇团名称不能为空"},
        {"login", 8, "潮寇团名称不能与用户名相同"},
        {"login", 9, "请输入潮寇团名称"},
        {"login", 12, "版本号 v"},
        {"login", 17, "<长度8个字以内>"},
        {"login", 23, "世界BOSS将在5分钟后开始，大家抢铜珀啊！"},
        {"login", 25, "同意隐私条例"},
        {"gui01", 1, "功能暂未开启"},
        {"gui01", 2, "此功能暂未开放"},
        {"gui01", 13, "关卡和招募是伙伴获得的主要途径"},
        {"gui01", 14, ""},
        {"gui01", 15, "（剩余购买次数："},
        {"gui03", 10, "今日剩余挑战次数："},
        {"gui04", 1, "体力-"},
        {"gui04", 14, "今日免费次数: "},
        {"gui04", 23, "可以通过以下方式扩充空间"},
    };
    for (const auto& [section, index, text] : texts) {
        EXPECT_EQ(table().text(section, index), text) << section << " " << index;
    }
    // Parts are numbered from 1 as well. The leading space of the first part belongs to the text,
    // since the figure is set between the parts without any spacing added.
    EXPECT_EQ(table().part("gui01", 3, 1), " 第");
    EXPECT_EQ(table().part("gui01", 3, 2), "幕的冒险未完成，您是否继续完成冒险。");
    EXPECT_EQ(table().part("gui04", 20, 2), "伙伴包裹已满，建议”升级“伙伴");
    // Gaps count towards the size: "gui04" has nothing at 3 and 10, yet its size is 23 and its
    // last text is entry 23. Dropping a gap from the file would shift every later number.
    EXPECT_EQ(table().size("login"), 25u);
    EXPECT_EQ(table().size("gui01"), 20u);
    EXPECT_EQ(table().size("gui03"), 10u);
    EXPECT_EQ(table().size("gui04"), 23u);
}

// The first battle has one ball on the field: its bubbles and hints speak of aiming, walls and
// enemies, never of a companion to knock into or its friendship skill.
TEST_F(TranslateTableTest, TheFirstBattlesGuideNeverAsksForACompanion)
{
    std::vector<std::string> shown;
    for (std::size_t index : {10U, 11U, 12U, 13U, 14U, 15U, 16U, 38U, 39U, 40U}) {
        // An entry that is missing or in parts becomes "" here and then fails the check for
        // emptiness. Without that check it would pass, because an empty text contains none of the
        // forbidden words.
        shown.push_back(table().text("freshGuider", index).value_or(""));
    }
    // Entry 45 is a list of two parts, so each part is fetched by itself; `text` would give
    // nothing for it.
    shown.push_back(table().part("freshGuider", 45, 1).value_or(""));
    shown.push_back(table().part("freshGuider", 45, 2).value_or(""));
    for (const std::string& text : shown) {
        EXPECT_FALSE(text.empty());
        for (const char* word : {"同伴", "伙伴之间", "友情"}) {
            EXPECT_EQ(text.find(word), std::string::npos) << text;
        }
    }
}

TEST_F(TranslateTableTest, GapsAndOutOfRangeReadAsNothing)
{
    // Entries 3 and 10 are gaps inside the list, 0 and 24 lie outside its range of 1 to 23, and
    // "nosuch" is no section. All of them read as null, so callers have a single case to handle.
    EXPECT_EQ(table().entry("gui04", 3), nullptr);
    EXPECT_EQ(table().entry("gui04", 10), nullptr);
    EXPECT_EQ(table().text("gui04", 3), std::nullopt);
    // For callers that just want something to show: the gap turns into "" and can no longer be
    // told from an entry that is really empty.
    EXPECT_EQ(table().textOrEmpty("gui04", 3), "");
    EXPECT_EQ(table().entry("gui04", 0), nullptr);
    EXPECT_EQ(table().entry("gui04", 24), nullptr);
    EXPECT_EQ(table().entry("nosuch", 1), nullptr);
    EXPECT_EQ(table().text("gui04", 2), std::nullopt) << "a list of parts is not a text";
    EXPECT_EQ(table().part("gui04", 2, 3), std::nullopt);
    EXPECT_EQ(table().part("gui04", 1, 1), std::nullopt) << "a text has no parts";
}

TEST_F(TranslateTableTest, ComposeJoinsPartsAroundFigures)
{
    // Figures go between the parts in order, so two parts take one figure and three parts take
    // two: entry 17 of "gui01" puts 50 after its first part and 10 after its second. A plain text
    // is returned as it is when no figures are given, and a gap gives no value whatever the
    // figures.
    EXPECT_EQ(table().compose("gui04", 9, {"6"}), "需要消耗6点体力，您当前体力不足");
    EXPECT_EQ(table().compose("gui01", 17, {"50", "10"}), "花费钻石x50恢复体力x10是否确认");
    EXPECT_EQ(table().compose("gui01", 1, {}), "功能暂未开启");
    EXPECT_EQ(table().compose("gui04", 3, {"1"}), std::nullopt);
}

TEST(TranslateTableLoadTest, MalformedTablesNameTheFault)
{
    // Messages start with the source name passed to `fromJson` and number entries from 1. The last
    // case calls `json::array` explicitly, because nlohmann would read nested braces holding a
    // text and a second value as an object with a key, not as a list.
    const std::vector<std::pair<nlohmann::json, std::string>> cases = {
        {nlohmann::json::array(), "t.json: the text table must be an object of sections"},
        {{{"login", "x"}}, "t.json: section login must be a list of entries"},
        {{{"login", {1}}}, "t.json: section login entry 1: must be a text, a list of texts or null"},
        {{{"gui04", {"a", {"only"}}}}, "t.json: section gui04 entry 2: a list of parts needs at least two parts"},
        {{{"gui04", nlohmann::json::array({nlohmann::json::array({"a", 2})})}},
         "t.json: section gui04 entry 1: every part must be a text"},
    };
    for (const auto& [json, message] : cases) {
        const auto loaded = TranslateTable::fromJson(json, "t.json");
        ASSERT_FALSE(loaded) << json.dump();
        EXPECT_EQ(loaded.error(), message);
    }
    // The file breaks off in the middle of the list, so it fails as JSON before any section is
    // looked at. Just the file name is required in that message, as the rest depends on the
    // parser.
    testing::ScratchDir dir;
    dir.write("bad.json", "{\"login\": [\"a\",");
    const auto broken = TranslateTable::loadFile(dir.path() / "bad.json");
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().find("bad.json"), std::string::npos) << broken.error();
    // A file that is not there comes back as a failed result too, the same way as a malformed one.
    EXPECT_FALSE(TranslateTable::loadFile(dir.path() / "missing.json"));
}

TEST(LoadingTipsTest, ThirtyThreeTips)
{
    const auto tips = LoadingTips::loadFile(testing::resDir() / "texts" / "loading_tips.json");
    ASSERT_TRUE(tips) << tips.error();
    EXPECT_EQ(tips->size(), 33u);
    // Tips are numbered from 1 to 33; the numbers on either side, 0 and 34, give no value.
    EXPECT_TRUE(tips->tip(1).has_value());
    EXPECT_TRUE(tips->tip(33).has_value());
    EXPECT_EQ(tips->tip(0), std::nullopt);
    EXPECT_EQ(tips->tip(34), std::nullopt);
    // A set drops repeated texts, so a size of 33 proves that no tip occurs twice.
    std::set<std::string> distinct(tips->all().begin(), tips->all().end());
    EXPECT_EQ(distinct.size(), 33u);

    // A list with a single valid tip is refused because of its length.
    EXPECT_FALSE(LoadingTips::fromJson(nlohmann::json::array({"一"}), "x"));
    nlohmann::json withEmpty = nlohmann::json::array();
    // The list has the required 33 items, so the empty one is the sole reason for refusal. Index 7
    // counts from zero, which makes it tip 8 in the message.
    for (int i = 0; i < 33; ++i) {
        withEmpty.push_back(i == 7 ? "" : "提示");
    }
    const auto refused = LoadingTips::fromJson(withEmpty, "x");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "x: loading tip 8 must be a non-empty text");
}

} // namespace
} // namespace data
