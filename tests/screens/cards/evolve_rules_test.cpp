// The evolution screen's rules: which tip wins for each button, the next form's star places, the
// change labels, the breakthrough's timelines, and the item-source rows against the top mission.

#include <gtest/gtest.h>

#include "data/item_icons.h"
#include "host/engine/engine_services.h"
#include "host/engine/sprites_test_support.h"
#include "screens/cards/evolve_rules.h"
#include "screens/cards/item_sources.h"
#include "support/temp_dir.h"

namespace {

using cards::StepInput;
using cards::StepRefusal;

// The baseline holds exactly what the step needs: 5000 against a cost of 3000, items 3 and 1
// against needs of 3 and 1, and level 20. The argument then decides the kind of card: 0 is
// accepted as an evolution, 20 as a breakthrough whose required level is just met. The gate keeps
// its default, which the accepted breakthrough case relies on being open.
StepInput ready(double advancedLevel)
{
    StepInput in;
    in.route.advancedCode = 4004002;
    in.route.advancedLevel = advancedLevel;
    // Two slots are in use and two stay at code 0 with a need of 0, so the unused ones pass until
    // a case raises their need.
    in.route.itemCode = {2, 3, 0, 0};
    in.route.itemNum = {3, 1, 0, 0};
    in.money = 5000;
    in.cost = 3000;
    in.held = {3, 1, 0, 0};
    in.level = 20;
    return in;
}

struct RefusalCase {
    const char* what;
    bool breakthrough;
    StepInput in;
    // An empty value means the step may go ahead.
    std::optional<StepRefusal> expected;
};

// The input is taken by value, so a change made for one row can't leak into another. The plain
// function pointer accepts lambdas without captures only.
StepInput with(StepInput in, void (*change)(StepInput&))
{
    change(in);
    return in;
}

TEST(EvolveRules, EachButtonChecksInItsOrderAndTheFirstRefusalWins)
{
    // Rows that break several conditions at once pin the order, since the refusal expected is the
    // one checked first. A row with a single fault shows that the check exists but says nothing
    // about its place. Keep both sorts when adding a condition.
    const RefusalCase cases[] = {
        {"evolution that suffices", false, ready(0), std::nullopt},
        {"no further step beats all", false,
         with(ready(0), [](StepInput& i) { i.route.advancedCode = 0, i.money = 0, i.held = {}; }),
         StepRefusal::kNoFurtherStep},
        {"evolution on a breakthrough card, money and items enough", false, ready(20), StepRefusal::kIsBreakthrough},
        {"short of money and items: money's tip only", false,
         with(ready(0),
              [](StepInput& i) {
                  // Both conditions fail here, money by just 1 (2999 against 3000), so getting
                  // kNoMoney proves that money is compared before items.
                  i.money = 2999, i.held = {0, 0, 0, 0};
              }),
         StepRefusal::kNoMoney},
        {"money exactly the cost passes", false, with(ready(0), [](StepInput& i) { i.money = 3000; }), std::nullopt},
        {"one item short", false, with(ready(0), [](StepInput& i) { i.held[1] = 0; }), StepRefusal::kNoItems},
        {"an unused slot's need of 0 against a count of 0 passes", false, ready(0), std::nullopt},
        {"an unused slot still compares its need", false, with(ready(0), [](StepInput& i) { i.route.itemNum[3] = 1; }),
         StepRefusal::kNoItems},
        {"breakthrough that suffices", true, ready(20), std::nullopt},
        {"breakthrough on an evolution card, money and items enough", true, ready(0), StepRefusal::kIsEvolution},
        {"one level below", true, with(ready(20), [](StepInput& i) { i.level = 19; }), StepRefusal::kLevelTooLow},
        {"level too low beats money", true, with(ready(20), [](StepInput& i) { i.level = 1, i.money = 0; }),
         StepRefusal::kLevelTooLow},
        {"closed gate: only the gate's tip", true,
         with(ready(0), [](StepInput& i) { i.gateOpen = false, i.level = 1; }), StepRefusal::kGateClosed},
        {"no further step comes before the gate", true,
         with(ready(20), [](StepInput& i) { i.gateOpen = false, i.route.advancedCode = 0; }),
         StepRefusal::kNoFurtherStep},
        {"breakthrough short of money", true, with(ready(20), [](StepInput& i) { i.money = 0; }),
         StepRefusal::kNoMoney},
        {"breakthrough short of items", true, with(ready(20), [](StepInput& i) { i.held[0] = 2; }),
         StepRefusal::kNoItems},
    };
    for (const auto& c : cases) {
        const auto got = c.breakthrough ? cards::breakthroughRefusal(c.in) : cards::evolveRefusal(c.in);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

// Code 2 stands in two slots while one entry of 4 is held. Slot 0 takes all 4 and slot 1 stays at
// 0; the count is neither shared nor repeated. Slot 3 gets the 1 of code 5.
TEST(EvolveRules, HeldCountsGoToTheFirstSlotOfTheirCode)
{
    cards::EvolveRoute route;
    route.itemCode = {2, 2, 0, 5};
    std::map<long long, data::HeldItem> items;
    items[1] = data::HeldItem{.id = 1, .itemCode = 2, .num = 4};
    items[2] = data::HeldItem{.id = 2, .itemCode = 5, .num = 1};
    items[3] = data::HeldItem{.id = 3, .itemCode = 0, .num = 9}; // an item of code 0 fills no unused slot
    const auto counts = cards::heldCounts(route, items);
    EXPECT_EQ(counts, (std::array<double, 4>{4, 0, 0, 1}));
}

// The six places fill from the end: 6 − maxStar empty ones come first, then the lit ones, then
// maxStar − star dim ones. For 4 and 3 that is 2 empty, 3 lit and 1 dim.
TEST(EvolveRules, StarPlacesEmptyThenLitThenDim)
{
    // A maxStar above 6 counts as 6; more stars than maxStar light all of its places.
    using P = cards::StarPlace;
    constexpr P E = P::kEmpty, L = P::kLit, D = P::kDim;
    struct Case {
        double maxStar, star;
        std::array<P, 6> places;
    } const cases[] = {
        {4, 3, {E, E, L, L, L, D}}, {6, 6, {L, L, L, L, L, L}}, {7, 5, {L, L, L, L, L, D}},
        {5, 0, {E, D, D, D, D, D}}, {3, 5, {E, E, E, L, L, L}}, {0, 0, {E, E, E, E, E, E}},
    };
    for (const auto& c : cases) {
        const auto places = cards::starPlaces(c.maxStar, c.star);
        EXPECT_EQ(places, c.places) << c.maxStar << "/" << c.star;
    }
}

// The second argument picks two decimals instead of a whole number. Whole figures round towards
// minus infinity, so −3.2 gives -4 where truncation would give -3. An empty result means there is
// no label to show.
TEST(EvolveRules, ChangesShowTheirSignRoundDownAndHideAtZero)
{
    EXPECT_EQ(cards::changeText(12.7, false), "+12");
    EXPECT_EQ(cards::changeText(-3.2, false), "-4");
    EXPECT_EQ(cards::changeText(0, false), std::nullopt);
    EXPECT_EQ(cards::changeText(0, true), std::nullopt);
    // 0.125 is exact in binary, so this is a true halfway value, and it must not come out as
    // +0.13.
    EXPECT_EQ(cards::changeText(0.125, true), "+0.12");
    EXPECT_EQ(cards::changeText(-1.5, true), "-1.50");
    // A figure at level L from the row: base + growth × (L − 1).
    EXPECT_EQ(cards::atLevel(100, 10, 1), 100);
    // Level 11 is ten steps above level 1: 100 + 10 × 10 = 200.
    EXPECT_EQ(cards::atLevel(100, 10, 11), 200);
}

TEST(EvolveRules, BreakthroughTimelineByStarAndElementFlashOnlyForOneToFive)
{
    // The names follow no single formula: 3, 4 and 5 map to one more than the star, while 1, 2 and
    // 6 share "6".
    const std::pair<double, const char*> timelines[] = {{1, "6"}, {2, "6"}, {3, "4"}, {4, "5"}, {5, "6"}, {6, "6"}};
    for (const auto& [star, name] : timelines) {
        EXPECT_EQ(cards::breakthroughTimeline(star), name) << star;
    }
    EXPECT_EQ(cards::elementTimeline(1), "1");
    EXPECT_EQ(cards::elementTimeline(5), "5");
    EXPECT_EQ(cards::elementTimeline(0), std::nullopt);
    EXPECT_EQ(cards::elementTimeline(6), std::nullopt);
    // 2.5 lies between 1 and 5 but is not whole, so a range check alone would not be enough.
    EXPECT_EQ(cards::elementTimeline(2.5), std::nullopt);
}

// An empty list and a list holding one empty text are different results, and the source rows
// depend on it: "[]" still yields one entry, while an absent value or a lone character yields
// none.
TEST(EvolveRules, SourceTextsDropTheBracketsAndSplitUntrimmed)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(cards::sourceTexts(std::string("[a, b,c]")), (V{"a", " b", "c"}));
    EXPECT_EQ(cards::sourceTexts(std::string("[]")), (V{""}));
    // The full-width brackets take several bytes each in UTF-8, so cutting one byte off either end
    // would damage the text.
    EXPECT_EQ(cards::sourceTexts(std::string("【第一章,第二章】")), (V{"第一章", "第二章"}));
    EXPECT_EQ(cards::sourceTexts(std::string("[a,]")), (V{"a", ""}));
    EXPECT_EQ(cards::sourceTexts(std::nullopt), V{});
    EXPECT_EQ(cards::sourceTexts(std::string("x")), V{});
}

struct RowsCase {
    const char* what;
    int kind;
    // This is the raw text of the id list, so a row can also pass a bare number or broken JSON.
    const char* ids;
    const char* texts;
    long long top;
    std::vector<std::pair<long long, std::string>> rows; // target, text
};

// For kind 1 a chapter id becomes its first stage, 2001 × 100 + 1 = 200101, and the top mission is
// reduced to its chapter, 200312 to 2003, so 2005 is dropped. Kind 2 pairs ids and texts by
// position. Kinds 3 and 4 take their rows from the texts alone, with target 0.
TEST(EvolveRules, SourceRowsByKindAgainstTheTopMission)
{
    const RowsCase cases[] = {
        {"chapters up to the current one",
         1,
         "[2001,2002,2003,2005]",
         "[c1,c2,c3,c5]",
         200312,
         {{200101, "c1"}, {200201, "c2"}, {200301, "c3"}}},
        {"a gap: chapters 1 and 3 before chapter 4",
         1,
         "[2001,2003,2005]",
         "[c1,c3,c5]",
         200407,
         {{200101, "c1"}, {200301, "c3"}}},
        {"missionid 0: no rows", 1, "0", "[c1]", 200312, {}},
        {"elite: every text with its own stage, whatever the progress",
         2,
         "[300101,300205,300301]",
         "[e1,e2,e3]",
         0,
         {{300101, "e1"}, {300205, "e2"}, {300301, "e3"}}},
        {"activity: one row per text", 3, "[]", "[a,b]", 0, {{0, "a"}, {0, "b"}}},
        {"team missions: the brackets alone give one empty row", 4, "[]", "[]", 0, {{0, ""}}},
        {"malformed missionid: no rows", 2, "[300101,", "[e1]", 0, {}},
        {"missionid not whole numbers: no rows", 1, "[\"2001\"]", "[c1]", 200312, {}},
        {"elite texts beyond the ids are left out", 2, "[300101]", "[e1,e2]", 0, {{300101, "e1"}}},
        {"kind 0 lists nothing", 0, "[2001]", "[c1]", 200312, {}},
        {"an unknown kind lists nothing", 7, "[2001]", "[c1]", 200312, {}},
    };
    for (const auto& c : cases) {
        const auto rows = cards::sourceRows(c.kind, c.ids, std::string(c.texts), c.top);
        // The sizes must match before the loop, because it indexes the expected rows by the
        // position of the actual ones.
        ASSERT_EQ(rows.size(), c.rows.size()) << c.what;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].kind, c.kind) << c.what;
            // Row numbers start at 1, not 0.
            EXPECT_EQ(rows[i].row, static_cast<int>(i) + 1) << c.what;
            EXPECT_EQ(rows[i].target, c.rows[i].first) << c.what;
            EXPECT_EQ(rows[i].text, c.rows[i].second) << c.what;
        }
    }
}

// Row 10 is the first with a two-digit number, so anything that reads just one digit of it would
// confuse it with row 1.
TEST(EvolveRules, ATenthRowKeepsItsKindAndTarget)
{
    // Twelve elite sources: the tenth and later rows lead where their own entries say.
    std::string ids = "[";
    std::string texts = "[";
    for (int i = 1; i <= 12; ++i) {
        ids += std::to_string(300100 + i) + (i < 12 ? "," : "]");
        texts += "e" + std::to_string(i) + (i < 12 ? "," : "]");
    }
    const auto rows = cards::sourceRows(2, ids, texts, 0);
    ASSERT_EQ(rows.size(), 12U);
    EXPECT_EQ(rows[9].kind, 2);
    EXPECT_EQ(rows[9].row, 10);
    // Index 9 was built with i = 10, hence 300100 + 10.
    EXPECT_EQ(rows[9].target, 300110);
    EXPECT_EQ(cards::sourceLink(rows[11].kind), 8);
}

// The link numbers can't be computed from the kind, and the values just outside 1 to 4 must give
// none.
TEST(EvolveRules, EachKindFollowsItsLink)
{
    EXPECT_EQ(cards::sourceLink(1), 7);
    EXPECT_EQ(cards::sourceLink(2), 8);
    EXPECT_EQ(cards::sourceLink(3), 15);
    EXPECT_EQ(cards::sourceLink(4), 25);
    EXPECT_EQ(cards::sourceLink(0), std::nullopt);
    EXPECT_EQ(cards::sourceLink(5), std::nullopt);
}

// The name becomes part of a file path, so separators, leading dots, spaces, an empty name and one
// of 65 characters must all end in the placeholder.
TEST(EvolveRules, ItemIconsFromTheTableAreAskedForOnlyByPlainFileNames)
{
    testsupport::TempDir dir;
    dir.write("ccb/ccbResources/itemicon/icon_2.png", sprites_test::pngHeader(8, 8));
    host::EngineServices engine(dir.path());
    std::vector<std::string> lines;
    const data::ViewTrace trace{[&](const std::string& line) { lines.push_back(line); }};
    const std::string good = "ccb/ccbResources/itemicon/icon_2.png";
    EXPECT_EQ(cards::itemIcon(engine.textures, "icon_2", trace)->key(), good);
    for (const std::string& bad :
         std::vector<std::string>{"../icon_2", "../../itemicon/icon_2", "icon/../../x", "a/b", "", ".icon_2", "icon 2",
                                  "icon_2\\x", std::string(65, 'a')}) {
        const auto texture = cards::itemIcon(engine.textures, bad, trace);
        ASSERT_TRUE(texture) << bad;
        EXPECT_EQ(texture->key(), data::kBallPlaceholder) << bad;
    }
    // A returned placeholder doesn't show by itself that a bad name never reached the texture
    // cache, so the cached keys are checked as well.
    for (const auto& key : engine.textures.cachedKeys()) {
        EXPECT_TRUE(key == good || key == data::kBallPlaceholder) << "asked for " << key;
    }
}

} // namespace
