// The recent-area memory, the list order and a tap on a row of the area list.

#include "screens/login/area_list.h"

#include "app/win01b_data.h"
#include "data/settings_keys.h"
#include "login_test_support.h"

namespace {

// Records made here share one loopback host and port, so the areas of a test differ by id and name
// alone. The port is a number in an AreaRecord but text in a RecentArea.
data::AreaRecord named(long long id, const std::string& name)
{
    data::AreaRecord a;
    a.areaId = id;
    a.areaName = name;
    a.areaHost = "127.0.0.1";
    a.areaPort = 9000;
    return a;
}

std::vector<std::string> names(const std::vector<app::RecentArea>& recent)
{
    std::vector<std::string> out;
    for (const auto& r : recent) {
        out.push_back(r.name);
    }
    return out;
}

// Ids follow the position, counted from 1, with the oldest area first: in recentOf({"a", "b",
// "c"}) the entry c has id "3". So named(3, "c") stands for an area already in the list, and
// named(5, "e") for a new one.
std::vector<app::RecentArea> recentOf(std::initializer_list<const char*> list)
{
    std::vector<app::RecentArea> out;
    long long id = 1;
    for (const char* n : list) {
        out.push_back({n, "127.0.0.1", "9000", std::to_string(id++), "0"});
    }
    return out;
}

TEST(RecentAreas, TakingAnAreaMovesOrAddsItAtTheEnd)
{
    using V = std::vector<std::string>;
    // The oldest of three taken again: it moves to the end.
    EXPECT_EQ(names(app::takeRecentArea(recentOf({"a", "b", "c"}), named(1, "a"))), (V{"b", "c", "a"}));
    // Already the most recent: unchanged.
    EXPECT_EQ(names(app::takeRecentArea(recentOf({"a", "b", "c"}), named(3, "c"))), (V{"a", "b", "c"}));
    // A fifth area: the oldest goes.
    EXPECT_EQ(names(app::takeRecentArea(recentOf({"a", "b", "c", "d"}), named(5, "e"))), (V{"b", "c", "d", "e"}));
    // Below four: added.
    EXPECT_EQ(names(app::takeRecentArea(recentOf({"a"}), named(5, "e"))), (V{"a", "e"}));
}

TEST(RecentAreas, SettingsRoundTripAndBadCountsAreClamped)
{
    host::store::SettingsStore settings;
    app::writeRecentAreas(settings, recentOf({"a", "b"}));
    EXPECT_EQ(data::readInteger(settings, data::kLastServerCount), 2);
    EXPECT_EQ(names(app::readRecentAreas(settings)), (std::vector<std::string>{"a", "b"}));
    // Only the stored count is overwritten. 99 reads back as four entries although two areas were
    // written, and -3 as none.
    settings.setInteger(data::kLastServerCount.key, 99);
    EXPECT_EQ(app::readRecentAreas(settings).size(), 4u);
    settings.setInteger(data::kLastServerCount.key, -3);
    EXPECT_TRUE(app::readRecentAreas(settings).empty());
}

TEST(AreaListOrder, RecentAreasFirstNewestFirstThenByDescendingId)
{
    std::vector<data::AreaRecord> areas;
    for (long long id : {3, 1, 5, 2, 4}) {
        areas.push_back(named(id, "x"));
    }
    // The recent ids go in oldest first and come out reversed at the head, 4 then 2. The remaining
    // 3, 1, 5 follow as 5, 3, 1.
    app::orderAreaList(areas, {2, 4}); // 2 the older, 4 the most recent
    std::vector<long long> ids;
    for (const auto& a : areas) {
        ids.push_back(a.areaId);
    }
    EXPECT_EQ(ids, (std::vector<long long>{4, 2, 5, 3, 1}));
}

TEST(AreaLook, ColoursByState)
{
    EXPECT_EQ(app::areaLook(1)->color.g, 228);
    EXPECT_EQ(app::areaLook(3)->badge, "pnl_1101.png");
    // State 4 has no look, so the result is empty and a caller must test it before reading a
    // colour or badge.
    EXPECT_FALSE(app::areaLook(4));
}

using AreaListScreen = logintest::LoginLoopbackTest;

TEST_F(AreaListScreen, TapOnAnOpenRowTakesItAClosedRowDoesNothing)
{
    start(1, "tester", "1");
    ASSERT_TRUE(driver->tapHandler(std::string(app::kStartHandler))); // logs in to the platform
    ASSERT_TRUE(waitFor([this] { return app->native().channel().PIsLogin(); })) << dump();
    ASSERT_TRUE(driver->tapHandler(std::string(app::kAreaHandler)));
    backend->frames(2);
    // Searches the tree anew on each call and needs the whole text to match. Null means that no
    // such row is shown, which is how the end of the test tells that the list has closed.
    auto row = [this](const std::string& text) {
        auto found = driver->findAll([&](const host::Node& n) { return host::shownText(n) == text; });
        return found.empty() ? nullptr : found.front();
    };
    ASSERT_TRUE(row("三区 维护中"));
    ASSERT_TRUE(driver->tapNode(*row("三区 维护中")));
    backend->frames(2);
    EXPECT_EQ(data::readText(app->settings(), data::kServerId1), "2") << "a closed area is not taken";
    ASSERT_TRUE(driver->tapNode(*row("一区 晨曦")));
    backend->frames(2);
    EXPECT_EQ(data::readText(app->settings(), data::kServerId1), "1");
    EXPECT_FALSE(row("三区 维护中")) << "the list closed";
    // One entry only: the earlier tap on the closed row left nothing in the recent areas either.
    EXPECT_EQ(names(app::readRecentAreas(app->settings())), (std::vector<std::string>{"一区 晨曦"}));
    EXPECT_TRUE(driver->showsText("一区 晨曦")) << "the area label";
}

} // namespace
