// The seeded player against the dev server: from home the bottom bar's partner button opens the
// hub, its first row the formation; a swipe moves to line-up b, whose empty third position opens
// the slot picker; a card picked and confirmed changes the line-up at the server, and the
// formation comes back showing it.

#include <gtest/gtest.h>

#include "host/engine/node_path.h"
#include "screens/cards/formation.h"
#include "screens/cards/lineup_picker.h"
#include "screens/cards/partner_hub.h"
#include "screens/cards/page_view.h"
#include "screens/login/login_test_support.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace cards {
namespace {

struct LineupRoad : logintest::LoginLoopbackTest {
    std::shared_ptr<PageView> pages() { return app->state<Gui12Table>().lvcards.lock(); }
    std::shared_ptr<host::TableView> candidates() { return app->state<Gui1201Table>().lvCards.lock(); }
    // The visible cell of a list's index, scrolled into view first.
    host::NodePtr cellOf(host::TableView& list, std::size_t index)
    {
        list.setContentOffset({0, -list.cellRect(index).minY()});
        backend->frames(1);
        return list.cellAtIndex(index);
    }
};

TEST_F(LineupRoad, FromHomeTheHubTheFormationAndAChangedLineup)
{
    startAtHome();
    ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
    backend->advance(1.0);

    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_02")) << "the bottom bar's partner button";
    ASSERT_TRUE(waitFor([this] { return sceneRunning("wujianScene"); })) << dump();
    ASSERT_TRUE(waitFor([this] { return requests("getPrompt") >= 2; })) << dump();
    EXPECT_NE(lastBody("getPrompt").find("params={rank:'a'}"), std::string::npos) << lastBody("getPrompt");
    backend->advance(1.0);

    auto hub = app->state<Gui11Table>().list.lock();
    ASSERT_TRUE(hub);
    auto formationRow = cellOf(*hub, 0);
    ASSERT_TRUE(formationRow);
    ASSERT_TRUE(driver->tapNode(*formationRow));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("buzhenScene"); })) << dump();
    backend->advance(1.0);
    EXPECT_EQ(app->state<Gui12Data>().rank, "a");

    // A swipe to the left turns to line-up b, which becomes the current line-up.
    driver->drag({240, 230}, {100, 230}, 6);
    ASSERT_TRUE(waitFor([this] { return app->state<Gui12Data>().rank == "b"; }, 200)) << dump();
    EXPECT_EQ(*ui::currentLineupIndex(*app), 2);
    EXPECT_FALSE(app->state<Gui12Data>().UID[2]) << "position 3 of b is empty";

    auto page = pages()->cellAtIndex(1);
    ASSERT_TRUE(page);
    auto* empty = host::childByTags(page.get(), {12, kPlaceholdersTag, 3});
    ASSERT_TRUE(empty);
    ASSERT_TRUE(driver->tapNode(*empty));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("sureScene"); })) << dump();
    backend->advance(1.0);
    EXPECT_EQ(app->state<Gui1201Table>().rank, "b");
    EXPECT_EQ(app->state<Gui1201Table>().cardTag, 3);

    // Card 10 (灵魂歌者) is of a family line-up b does not hold.
    auto list = candidates();
    ASSERT_TRUE(list);
    const auto& all = app->state<Gui1201Data>().allCards;
    std::size_t row = all.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
        row = all[i].UID == 10 ? i : row;
    }
    ASSERT_LT(row, all.size());
    auto cell = cellOf(*list, row);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(driver->tapNode(*cell));
    backend->frames(2);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector126_08")) << "the compare panel's confirm";
    ASSERT_TRUE(waitFor([this] { return requests("hsing") == 1 && sceneRunning("buzhenScene"); })) << dump();
    EXPECT_NE(lastBody("hsing").find("params={position:3,masterCardId:10,rank:'b'}"), std::string::npos)
        << lastBody("hsing");
    backend->advance(1.0);

    // The formation reopens on b with the new card in position 3.
    EXPECT_EQ(app->state<Gui12Data>().rank, "b");
    EXPECT_EQ(app->state<Gui12Data>().UID[2], 10);
    EXPECT_TRUE(driver->showsText("灵魂歌者")) << apptest::joinLines(driver->visibleTexts());
}

} // namespace
} // namespace cards
