/*
 * Follows rewards from their sources to the pop-up that shows them: ready entries, a JSON array,
 * pack ids, or the difference between two player states. The first three end in a TableView of
 * cells, while a sale fills labels of the panel without a list. The helpers find the list, the
 * arrows and the OK button inside an opened pop-up. The scroll flag is shared through
 * PopAwardState, which OK resets before the guide may go on. Further tests cover how OK is reached
 * by tap and by handler name, and that touches do not pass through.
 */
#include "ui/pop_award.h"

#include "host/engine/table_view.h"
#include "ui/reward_look.h"
#include "ui/ui_entries.h"
#include "ui_fixture.h"

namespace {

using nlohmann::json;
using ui::RewardEntry;

class PopAwardTest : public uitest::UiTest {
protected:
    host::TableView* listOf(host::Node& popup)
    {
        // Stays null when the pop-up has no table, which several tests take as the sign of an
        // empty panel or a sale. With more than one table the last one visited would be returned.
        host::TableView* found = nullptr;
        host::forEachDescendant(popup, [&found](host::Node& n) {
            if (auto* t = dynamic_cast<host::TableView*>(&n)) {
                found = t;
            }
        });
        return found;
    }
    // Tag 1 is the panel, with the arrows as its children 8 and 9. Neither lookup is checked, so
    // the pop-up must have its full layout.
    bool arrowShown(host::Node& popup, int tag) { return popup.getChildByTag(1)->getChildByTag(tag)->isVisible(); }
    static std::vector<RewardEntry> entries(std::size_t n)
    {
        // The same entry n times: these tests care about the number of cells and not what is in
        // them.
        return std::vector<RewardEntry>(n, RewardEntry{ui::kRewardMoney, 200001, 10});
    }
    host::MenuItem& okButton(host::Node& popup)
    {
        // The path 1, 22, 1 leads through the panel and its menu to the item. The result is a
        // reference into the pop-up, which must therefore outlive it.
        return *std::dynamic_pointer_cast<host::MenuItem>(popup.getChildByTag(1)->getChildByTag(22)->getChildByTag(1));
    }
};

TEST(RewardCount, TextByCount)
{
    // Zero and negative counts give no text at all. From 100000 on the count is in ten thousands,
    // rounded up and ended with a semicolon: 100001 / 10000 is just over 10 and gives 11.
    const std::vector<std::pair<double, std::optional<std::string>>> cases = {
        {0, std::nullopt}, {-3, std::nullopt}, {1, ":1"},          {99999, ":99999"},
        {100000, ":10;"},  {100001, ":11;"},   {2500000, ":250;"},
    };
    for (const auto& [num, text] : cases) {
        EXPECT_EQ(ui::rewardCountText(num), text) << num;
    }
}

TEST(RewardEntry, TypeAndCodeBeyondAWholeNumberReadAsNone)
{
    // Both numbers are beyond a signed 64-bit integer, whose largest value is about 9.22e18.
    // Converting them would be undefined, so the type falls back to 0 and the code to none, while
    // the count is kept.
    const auto entry = ui::rewardEntryOf(json::parse(R"({"itemType":1e300,"itemCode":9.3e18,"num":2})"));
    EXPECT_EQ(entry.itemType, 0);
    EXPECT_EQ(entry.itemCode, std::nullopt);
    EXPECT_EQ(entry.num, 2);
    // A type given as a numeric string is accepted.
    const auto read = ui::rewardEntryOf(json::parse(R"({"itemType":"3","itemCode":200001})"));
    EXPECT_EQ(read.itemType, 3);
    EXPECT_EQ(read.itemCode, 200001);
}

TEST_F(PopAwardTest, FourEntriesDoNotScrollFiveDo)
{
    for (const std::size_t n : {4u, 5u}) {
        auto popup = ui::showPopAward(app(), std::optional(entries(n)));
        ASSERT_TRUE(popup);
        auto* list = listOf(*popup);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->numberOfCells(), n);
        // Five is the first count that scrolls, and touch and both arrows switch together at that
        // point.
        EXPECT_EQ(list->isTouchEnabled(), n >= 5) << n;
        EXPECT_EQ(arrowShown(*popup, 8), n >= 5) << n;
        EXPECT_EQ(arrowShown(*popup, 9), n >= 5) << n;
        EXPECT_EQ(list->touchPriority(), ui::kPopAwardPriority);
        popup->removeFromParent();
    }
}

TEST_F(PopAwardTest, ScrollFlagWithFiveEntriesLowersThePriority)
{
    json ids = json::array();
    for (int id : {1, 2, 4, 8, 10}) {
        ids.push_back({{"id", id}});
    }
    auto popup = ui::showPopAwardByPackIds(app(), ids, true);
    ASSERT_TRUE(popup);
    // The flag takes effect together with a scrolling list: five entries get the scroll priority,
    // and the same call with four does not.
    EXPECT_EQ(listOf(*popup)->touchPriority(), ui::kPopAwardScrollPriority);
    EXPECT_TRUE(app().state<ui::PopAwardState>().scroll);
    // Four entries with the flag: the ordinary priority.
    ids.erase(ids.begin());
    auto second = ui::showPopAwardByPackIds(app(), ids, true);
    EXPECT_EQ(listOf(*second)->touchPriority(), ui::kPopAwardPriority);
}

TEST_F(PopAwardTest, PackIdsWithoutARowAreSkipped)
{
    // Id 99999 has no row and is dropped without stopping the rest, and the id given as a string
    // is still found, which leaves two cells.
    auto popup = ui::showPopAwardByPackIds(app(), json::array({{{"id", 9}}, {{"id", 99999}}, {{"id", "17"}}}));
    ASSERT_TRUE(popup);
    auto* list = listOf(*popup);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->numberOfCells(), 2u);
    harness.frames(1);
    // Pack 9 is the card 4022301 (经验精灵), pack 17 the equipment 8101 (铁剑).
    const auto texts = labelTexts(*popup);
    EXPECT_TRUE(has(texts, "经验精灵"));
    EXPECT_TRUE(has(texts, "铁剑"));
    EXPECT_TRUE(has(texts, ":1"));
}

TEST_F(PopAwardTest, EachKindShowsItsNameAndCount)
{
    const auto& t = app().state<data::TranslateTable>();
    struct Case {
        RewardEntry entry;
        std::string name;
        std::string count;
    };
    // Kinds with a fixed name take it from the translation table, so their code may be 0. For the
    // others the code has to name a row. The count 250000 checks the shortened form inside a cell:
    // 25 ten thousands.
    const std::vector<Case> cases = {
        {{ui::kRewardMoney, 200001, 5000}, t.textOrEmpty("popAward", 1), ":5000"},
        {{ui::kRewardGold, 0, 50}, t.textOrEmpty("popAward", 2), ":50"},
        {{ui::kRewardFriendship, 0, 100}, t.textOrEmpty("popAward", 3), ":100"},
        {{ui::kRewardCard, 4004001, 1}, "炎之剑士", ":1"},
        {{ui::kRewardEquipment, 8101, 1}, "铁剑", ":1"},
        {{ui::kReward9, 0, 10}, t.textOrEmpty("popAward", 4), ":10"},
        {{ui::kRewardFragment, 9001, 5}, "炎之剑士碎片", ":5"},
        {{ui::kReward11, 0, 250000}, t.textOrEmpty("popAward", 5), ":25;"},
        {{ui::kReward12, 0, 20}, t.textOrEmpty("popAward", 6), ":20"},
        {{ui::kRewardGem, 7001, 1}, "1级红宝石", ":1"},
        {{4, 1, 2}, "体力药水", ":2"},
    };
    for (const auto& c : cases) {
        auto popup = ui::showPopAward(app(), std::optional(std::vector<RewardEntry>{c.entry}));
        ASSERT_TRUE(popup);
        harness.frames(1);
        const auto texts = labelTexts(*popup);
        EXPECT_TRUE(has(texts, c.name)) << c.entry.itemType << " " << c.name;
        EXPECT_TRUE(has(texts, c.count)) << c.entry.itemType << " " << c.count;
        popup->removeFromParent();
    }
}

TEST_F(PopAwardTest, EntriesWithoutCodeLeaveTheEmptyPanel)
{
    // Neither entry has an itemCode, so both are dropped. The panel still opens with its OK
    // button, so that the player can leave it.
    auto popup = ui::showPopAward(app(), json::array({{{"itemType", 1}, {"num", 5}}, {{"itemType", 2}}}));
    ASSERT_TRUE(popup);
    EXPECT_EQ(listOf(*popup), nullptr);
    EXPECT_TRUE(okButton(*popup).isVisibleInTree());
    // No entries at all is another case than an empty result: an absent vector, or JSON that is no
    // array, opens nothing.
    EXPECT_FALSE(ui::showPopAward(app(), std::optional<std::vector<RewardEntry>>()));
    EXPECT_FALSE(ui::showPopAward(app(), json::object()));
}

TEST_F(PopAwardTest, SaleShowsOnlyWhatWasGained)
{
    data::PlayerInfo before;
    before.money = 1000;
    before.soul = 7;
    // Starting from a copy leaves money as the single difference, 1500 - 1000 = 500. Soul is
    // unchanged and must not produce a line.
    data::PlayerInfo after = before;
    after.money = 1500;
    auto popup = ui::sellCardPopGoodsByTable(app(), before, after);
    ASSERT_TRUE(popup);
    EXPECT_EQ(listOf(*popup), nullptr);
    const auto texts = labelTexts(*popup);
    EXPECT_TRUE(has(texts, ":500"));
    EXPECT_FALSE(arrowShown(*popup, 8));
    popup->removeFromParent();

    // Without a gain, or without a state to compare with, there is nothing to show and no pop-up
    // is returned.
    EXPECT_FALSE(ui::sellCardPopGoodsByTable(app(), before, before));
    EXPECT_FALSE(ui::sellCardPopGoodsByTable(app(), std::nullopt, after));
    // Now money and soul have both grown, and soul adds its own difference of 9 - 7 = 2.
    after.soul = 9;
    auto both = ui::sellCardPopGoodsByTable(app(), before, after);
    ASSERT_TRUE(both);
    EXPECT_TRUE(has(labelTexts(*both), ":2"));
}

TEST_F(PopAwardTest, OkClosesAndResumesTheGuideAtItsSteps)
{
    std::vector<std::string> shown;
    app().modules().exec("freshGuider"); // the guide module's own entry first; the stand-in wins
    app().entries().define<ui::FreshGuider>(
        [&shown](const std::string& guide, const std::string& step, host::Node* on) {
            shown.push_back(guide + " " + step + (on != nullptr ? " on a scene" : ""));
        });
    struct Case {
        long long step;
        std::string shown; // the guide step shown, or empty
    };
    // Steps 6 and 7 resume one guide and steps 9 and 10 another. Step 8 lies between them and must
    // show nothing.
    for (const auto& c : std::vector<Case>{{6, "gongneng_yindao2 state3_3 on a scene"},
                                           {7, "gongneng_yindao2 state3_3 on a scene"},
                                           {8, ""},
                                           {9, "gongneng_yindao4 YDfour_1.1 on a scene"},
                                           {10, "gongneng_yindao4 YDfour_1.1 on a scene"}}) {
        shown.clear();
        // A fresh player for each step keeps anything the last round changed from reaching the
        // next.
        store().playerInfo = data::PlayerInfo{};
        store().playerInfo->guideStep = c.step;
        auto popup = ui::showPopAwardByPackIds(app(), json::array({{{"id", 1}}}), true);
        ASSERT_TRUE(popup);
        harness.frames(1);
        ASSERT_TRUE(driver.tapNode(okButton(*popup)));
        harness.frames(2);
        EXPECT_EQ(popup->getParent(), nullptr) << c.step;
        // OK has to leave the flag down. It is shared state, and a later pop-up would otherwise
        // meet the value of this one.
        EXPECT_FALSE(app().state<ui::PopAwardState>().scroll);
        EXPECT_EQ(shown, c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown}) << c.step;
    }
}

TEST_F(PopAwardTest, OkStaysTheRewardPopUpsOwnWhenAnotherModuleNamesTheHandler)
{
    // Another module (the world boss drop pop-up) publishing a handler of the same name later does
    // not change what the reward pop-up's OK does.
    app().handlers().set(ui::kPopAwardOkHandler, [](host::Node&) {});
    auto popup = ui::showPopAward(app(), std::optional(entries(1)));
    harness.frames(1);
    ASSERT_TRUE(driver.tapNode(okButton(*popup)));
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(PopAwardTest, AScriptReachesOkByItsHandlerName)
{
    auto popup = ui::showPopAward(app(), std::optional(entries(1)));
    harness.frames(1);
    EXPECT_EQ(okButton(*popup).handlerName(), ui::kPopAwardOkHandler);
    ASSERT_TRUE(driver.tapHandler(ui::kPopAwardOkHandler));
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(PopAwardTest, PopUpSwallowsTouchesBelowIt)
{
    int& below = touchesBelow();
    // A first tap without the pop-up proves that the layer below counts at this point. The
    // unchanged 1 after the second tap is then due to the pop-up.
    driver.tapAt({20, 20});
    EXPECT_EQ(below, 1);
    auto popup = ui::showPopAward(app(), std::optional(entries(2)));
    harness.frames(1);
    driver.tapAt({20, 20});
    EXPECT_EQ(below, 1);
}

} // namespace
