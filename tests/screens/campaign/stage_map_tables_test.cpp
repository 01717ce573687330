// The stage map's run-long tables: declared once with their initial values; the current screens
// read `mapsTable` only in their own shape.

#include "screens/campaign/stage_map_tables.h"

#include <gtest/gtest.h>

#include "app/app_fixture.h"

namespace app {
namespace {

TEST(StageMapTables, TheStartUpModuleDeclaresBothWithTheirInitialValues)
{
    apptest::AppHarness h;
    h.app().modules().exec("win04b");
    const auto& data = h.app().state<Win04bData>();
    EXPECT_EQ(data.mapType, 2);
    EXPECT_EQ(data.currID, 0);
    EXPECT_FALSE(data.isCombatBack);
    EXPECT_TRUE(data.currScenes.empty());
    const auto& table = h.app().state<Win04bTable>();
    EXPECT_TRUE(std::holds_alternative<std::monostate>(table.mapsTable));
    EXPECT_FALSE(table.mapPositionY);
    EXPECT_FALSE(table.tempGroup);
}

TEST(StageMapTables, TheEarlierMapsListIsNeverReadAsTheCurrentScreensNode)
{
    Win04bTable table;
    auto a = host::Node::create();
    table.mapsTable = std::vector<host::WeakNodePtr>{a, a, a};
    EXPECT_EQ(singleMapNode(table), nullptr);
    auto area = host::Node::create();
    table.mapsTable = host::WeakNodePtr(area);
    EXPECT_EQ(singleMapNode(table), area);
    area.reset();
    EXPECT_EQ(singleMapNode(table), nullptr); // the screen's node went with its screen
}

} // namespace
} // namespace app
