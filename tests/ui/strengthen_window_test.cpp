#include "ui/strengthen_window.h"

#include "data/card_view.h"
#include "host/engine/label.h"
#include "ui/ui_entries.h"
#include "ui_fixture.h"

namespace {

class StrengthenWindowTest : public uitest::UiTest {
protected:
    host::NodePtr open()
    {
        auto window = ui::popStrengthenWindow(app());
        EXPECT_TRUE(window);
        harness.frames(1);
        return window;
    }
    ui::StrengthenState& state(host::Node& window)
    {
        return **window.attachment<std::shared_ptr<ui::StrengthenState>>("strengthen");
    }
    // The texts of the rows a list shows.
    std::vector<std::string> rowTexts(const std::weak_ptr<host::TableView>& list)
    {
        std::vector<std::string> out;
        for (const auto& [i, cell] : list.lock()->visibleCells()) {
            auto texts = labelTexts(*cell);
            out.insert(out.end(), texts.begin(), texts.end());
        }
        return out;
    }
    host::MenuItem& button(host::Node& window, int tag)
    {
        return *std::dynamic_pointer_cast<host::MenuItem>(
            window.getChildByTag(0)->getChildByTag(80)->getChildByTag(tag));
    }
    static data::LineupCard card(long long id, double hp, double attack, double speed, long long position)
    {
        data::LineupCard c;
        c.id = id;
        c.hp = hp;
        c.attack = attack;
        c.speed = speed;
        c.rankMap["a"] = position;
        return c;
    }
};

TEST_F(StrengthenWindowTest, PowerSumsTheFightingPositionsOfTheLineup)
{
    auto& lineup = store().playerHoldFateCardInfo["a"];
    lineup[11] = card(11, 800, 150, 100.5, 1);
    lineup[12] = card(12, 1000, 200, 120.004, 3);
    lineup[13] = card(13, 5000, 900, 100, 5); // a fate slot: not counted
    const long long expected = data::cardPower(800, 150, 100.5) + data::cardPower(1000, 200, 120);
    EXPECT_EQ(ui::lineupPower(app()), expected);
    auto window = open();
    auto label =
        std::dynamic_pointer_cast<host::LabelAtlas>(window->getChildByTag(0)->getChildByTag(ui::kStrengthenPowerTag));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), std::to_string(expected));
}

TEST_F(StrengthenWindowTest, OpensOnTheCardsTabWithItsRowsAndStars)
{
    auto window = open();
    auto& s = state(*window);
    EXPECT_EQ(window->getTag(), ui::kStrengthenTag);
    EXPECT_EQ(s.tab, 1);
    EXPECT_FALSE(s.cardStrengthItem.lock()->isEnabled());
    EXPECT_TRUE(s.quickStrengthItem.lock()->isEnabled());
    EXPECT_FALSE(s.quickNode.lock()->isVisible());
    EXPECT_TRUE(s.cardFlag.lock()->isVisible());
    EXPECT_FALSE(s.equipmentFlag.lock()->isVisible());
    const auto upper = rowTexts(s.listView_1);
    ASSERT_EQ(upper.size(), 2u);
    EXPECT_EQ(upper[0], "升级伙伴可以大幅提升战力"); // ID 1 before ID 2
    EXPECT_EQ(rowTexts(s.listView_2).size(), 2u);
    // Row ID 1 has five stars of six.
    auto cell = s.listView_1.lock()->cellAtIndex(0);
    auto stars = cell->getChildByTag(10)->getChildByTag(1)->getChildByTag(5);
    int shown = 0;
    for (const auto& star : stars->getChildren()) {
        shown += star->isVisible();
    }
    EXPECT_EQ(shown, 5);
}

TEST_F(StrengthenWindowTest, TabsSwitchListsAndPanels)
{
    auto window = open();
    auto& s = state(*window);
    ASSERT_TRUE(driver.tapNode(button(*window, 3)));
    harness.frames(1);
    EXPECT_EQ(rowTexts(s.listView_1), std::vector<std::string>{"镶嵌宝石提升属性"});
    EXPECT_TRUE(rowTexts(s.listView_2).empty());
    EXPECT_TRUE(s.equipmentFlag.lock()->isVisible());

    ASSERT_TRUE(driver.tapNode(button(*window, 4)));
    harness.frames(1);
    EXPECT_FALSE(s.cardNode.lock()->isVisible());
    EXPECT_FALSE(s.equipmentNode.lock()->isVisible());
    EXPECT_TRUE(s.quickNode.lock()->isVisible());

    ASSERT_TRUE(driver.tapNode(button(*window, 2)));
    harness.frames(1);
    EXPECT_TRUE(s.cardNode.lock()->isVisible());
    EXPECT_EQ(rowTexts(s.listView_1).size(), 2u);
    EXPECT_EQ(rowTexts(s.listView_2).size(), 2u);
}

TEST_F(StrengthenWindowTest, TheCloseAndTabButtonsGoByTheirNames)
{
    auto window = open();
    const std::pair<const char*, int> named[] = {
        {"comfirmItem", 1}, {"cardStrengthItem", 2}, {"equipmentStrengthItem", 3}, {"quickStrengthItem", 4}};
    for (const auto& [name, tag] : named) {
        EXPECT_EQ(window->getMember(name).get(), &button(*window, tag)) << name;
    }
    auto close = window->getMember("comfirmItem");
    ASSERT_TRUE(close);
    ASSERT_TRUE(driver.tapNode(*close));
    EXPECT_FALSE(window->getParent());
}

TEST_F(StrengthenWindowTest, GoFollowsTheLinkAndCloseRemovesTheWindow)
{
    std::vector<long long> links;
    app().entries().define<ui::LinkToPage>([&links](long long id) { links.push_back(id); });
    auto window = open();
    auto& s = state(*window);
    auto cell = s.listView_1.lock()->cellAtIndex(0);
    // The go button carries the link id × 1000 as its tag.
    auto go =
        std::dynamic_pointer_cast<host::MenuItem>(cell->getChildByTag(10)->getChildByTag(80)->getChildByTag(9000));
    ASSERT_TRUE(go);
    ASSERT_TRUE(driver.tapNode(*go));
    EXPECT_EQ(links, std::vector<long long>{9});
    EXPECT_FALSE(go->isEnabled());
    harness.advance(0.3);
    EXPECT_TRUE(go->isEnabled());
    EXPECT_TRUE(window->getParent());

    int& below = touchesBelow();
    driver.tapAt({5, 5});
    EXPECT_EQ(below, 0);
    ASSERT_TRUE(driver.tapNode(button(*window, 1)));
    EXPECT_FALSE(window->getParent());
    driver.tapAt({5, 5});
    EXPECT_EQ(below, 1);
}

} // namespace
