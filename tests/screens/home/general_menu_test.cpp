// The general menu on the partner hub: nothing in the game opens it, and the hub is its scene's
// screen, so the tests stand the menu's module and init in for the scene's.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "host/engine/director.h"
#include "host/engine/node_path.h"
#include "screens/home/general_menu.h"
#include "ui/ui_fixture.h"

namespace {

class GeneralMenuTest : public uitest::UiTest {
protected:
    // The picker's scene, so that the rows that go there have a layout to build.
    GeneralMenuTest() : UiTest({{"GUI13", apptest::plainLayout()}})
    {
        app().state<app::ScreenRegistry>().setInit("wujianScene", [](app::App& a, host::Scene& scene) {
            a.modules().exec("win02c");
            home::win02cInit(a, scene);
        });
    }

    // Switches to the partner hub and lets the switch's touch lock and the slide run out.
    host::TableView* open()
    {
        app::switchScene(app(), "wujianScene");
        harness.advance(1.0);
        auto running = harness.director().runningScene();
        auto root = running ? app::rootLayerOf(*running) : nullptr;
        auto panel = root && root->getChildByTag(2) ? root->getChildByTag(2)->getChildByTag(1) : nullptr;
        if (!panel || panel->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<host::TableView*>(panel->getChildren().back().get());
    }
    std::string running() { return harness.director().runningScene()->getName(); }
    long pickerLoads()
    {
        const auto& keys = app().modules().recordedKeys();
        return std::count(keys.begin(), keys.end(), "scripts/win07a");
    }
};

TEST_F(GeneralMenuTest, TheHubShowsSixRowsThatSlideIn)
{
    ASSERT_FALSE(app().modules().isLoaded("win02c"));
    auto* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(app().modules().isLoaded("win02c"));
    EXPECT_NE(app().findState<home::Win02cData>(), nullptr);
    ASSERT_EQ(list->numberOfCells(), 6u);
    EXPECT_EQ(list->getPosition(), (host::Vec2{0, 90}));
    EXPECT_NE(list->scrollIndicator(), nullptr);
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < list->numberOfCells(); ++i) {
        list->setContentOffset({0, -list->cellRect(i).minY()});
        harness.frames(1);
        auto cell = list->cellAtIndex(i);
        ASSERT_NE(cell, nullptr) << i;
        const auto texts = labelTexts(*cell);
        titles.push_back(texts.empty() ? "" : texts.front());
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"武将布阵", "武将升级", "武将进化", "武将出售", "武将列表", "进化材料"}));
}

TEST_F(GeneralMenuTest, TheContainerStartsAScreenToTheLeft)
{
    app::switchScene(app(), "wujianScene");
    harness.frames(2); // the scene in place, its init run
    auto running = harness.director().runningScene();
    host::TableView* list = nullptr;
    host::forEachDescendant(*running, [&list](host::Node& n) {
        if (auto* t = dynamic_cast<host::TableView*>(&n)) {
            list = t;
        }
    });
    ASSERT_NE(list, nullptr);
    EXPECT_LT(list->getContainer()->getPositionX(), -300);
    harness.advance(0.4);
    EXPECT_DOUBLE_EQ(list->getContainer()->getPositionX(), 0);
}

TEST_F(GeneralMenuTest, EveryRowLoadsThePickerAndTheSellAndListRowsOpenItsScene)
{
    struct Case {
        std::size_t row;
        const char* opens; // the picker's scene (the card list's now), or nothing: the menu stays
    };
    for (const Case c : {Case{1, nullptr}, Case{2, nullptr}, Case{3, nullptr}, Case{4, "bagScene"}, Case{5, "bagScene"},
                         Case{6, nullptr}}) {
        auto* list = open();
        ASSERT_NE(list, nullptr) << c.row;
        list->setContentOffset({0, -list->cellRect(c.row - 1).minY()});
        harness.frames(1);
        auto cell = list->cellAtIndex(c.row - 1);
        ASSERT_NE(cell, nullptr) << c.row;
        const long before = pickerLoads();
        auto& asked = app().state<app::SceneSwitchState>().unbuiltAsked;
        asked.clear();
        ASSERT_TRUE(driver.tapNode(*cell)) << c.row;
        harness.advance(1.0);
        EXPECT_EQ(pickerLoads(), before + 1) << c.row;
        EXPECT_TRUE(asked.empty()) << c.row;
        EXPECT_EQ(running(), c.opens ? c.opens : "wujianScene") << c.row;
    }
    // The picker's module is built and loads; the switch runs the card list's init, not the picker's.
    EXPECT_FALSE(traced("module win07a is not built; skipped"));
    EXPECT_FALSE(traced("module win07a is unknown"));
}

} // namespace
