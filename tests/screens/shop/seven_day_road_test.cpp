// The seven-day goals from home against the dev server on loopback: home's seven-day button asks
// for the progress and opens the pop-up on the day count's day, a day tap shows day 1, its
// claimable task is claimed (the selection moves on, the rewards show), then day 1's reward; home's
// marker is refreshed at closing. Every request body is checked where the dev server took it.

#include <gtest/gtest.h>

#include "app/win01b_data.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"
#include "screens/home/home_entries.h"
#include "screens/login/login_test_support.h"
#include "screens/shop/seven_day_popup.h"

namespace shop {
namespace {

namespace sd = sevenday;

struct SevenDayRoad : logintest::LoginLoopbackTest {
    bool settled()
    {
        return waitFor([this] { return app->http().pending() == 0; });
    }
    bool tap(const std::string& handler, int tag = -1)
    {
        backend->advance(0.9); // past the buttons' own locks
        auto found = driver->findAll([&](const host::Node& n) {
            const auto* item = dynamic_cast<const host::MenuItem*>(&n);
            return item != nullptr && item->handlerName() == handler && (tag < 0 || n.getTag() == tag) &&
                   n.isVisibleInTree() && item->isEnabled();
        });
        return !found.empty() && driver->tapNode(*found.front());
    }
    bool dismissAward()
    {
        backend->advance(0.5);
        auto found = driver->findAll([](const host::Node& n) {
            return dynamic_cast<const host::MenuItem*>(&n) != nullptr && n.getTag() == 1 && n.getParent() != nullptr &&
                   n.getParent()->getTag() == 22 && n.isVisibleInTree();
        });
        return !found.empty() && driver->tapNode(*found.front());
    }
    Gui38Table& popup() { return app->state<Gui38Table>(); }
    host::NodePtr panel()
    {
        auto layer = sevenDayLayer(*app);
        auto frame = layer ? layer->getChildByTag(sd::kFrame) : nullptr;
        return frame ? frame->getChildByTag(sd::kPanel) : nullptr;
    }
    // A widget of "Gui38" by its member name.
    host::NodePtr widget(std::string_view name)
    {
        auto layer = sevenDayLayer(*app);
        return layer ? layer->getMember(std::string(name)) : nullptr;
    }
    host::MenuItem* item(std::string_view name) { return dynamic_cast<host::MenuItem*>(widget(name).get()); }
    bool shown(std::string_view name) { return widget(name) && widget(name)->isVisible(); }
    std::string atlas(int tag)
    {
        auto* l = dynamic_cast<host::LabelAtlas*>(panel() ? panel()->getChildByTag(tag).get() : nullptr);
        return l ? l->getString() : "";
    }
};

TEST_F(SevenDayRoad, FromHomeSwitchDaysClaimATaskAndADay)
{
    startAtHome();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(settled()) << dump();
    auto& player = *app->state<app::Win01bData>().playerInfo;
    ASSERT_EQ(player.cumulative, 3) << "the dev server's day count";
    player.guideStep = 20; // past the tutorial's seven-day steps
    server.clearLog();

    ASSERT_TRUE(tap("newServerLogin15DaysCallback")) << driver->listNodes();
    ASSERT_TRUE(waitFor([this] { return sevenDayLayer(*app) != nullptr; })) << dump();
    ASSERT_TRUE(settled());
    backend->advance(0.5); // the opening animation, the strip and its refresh
    auto layer = sevenDayLayer(*app);
    EXPECT_EQ(layer->getTag(), kSevenDayTag);
    EXPECT_DOUBLE_EQ(layer->getScale(), 1);
    EXPECT_EQ(popup().shownDay, 3) << "the day count's day";
    EXPECT_EQ(popup().selectedRow, 1) << "day 3's claimable task 301";
    EXPECT_TRUE(item(kOneTaskDrawitem)->isVisible());
    auto strip = popup().activityList.lock();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->visibleCells().size(), 6u) << "five cells and a part of the sixth in view";

    // Day 1: tasks 101 (claimed), 102 (claimable), 103 and 104 (claimed).
    ASSERT_TRUE(tap("loginDayCallbackSelector", 1));
    EXPECT_EQ(popup().shownDay, 1);
    EXPECT_EQ(popup().selectedRow, 2);
    EXPECT_FALSE(item(kTaskItems[1])->isEnabled()) << "the selected row's button";
    EXPECT_TRUE(item(kTaskItems[0])->isEnabled());
    EXPECT_EQ(atlas(201), "4:4;") << "all four done, one reward not taken";
    EXPECT_TRUE(item(kAllTaskDrawitem)->isEnabled());
    EXPECT_TRUE(shown(kRowFlags[0])) << "row 1's claimed mark";
    EXPECT_FALSE(shown(kRowFlags[1]));
    auto* row2 = dynamic_cast<host::LabelTTF*>(widget(kRowDescribes[1]).get());
    ASSERT_NE(row2, nullptr);
    EXPECT_EQ(row2->getString(), "升到5级");
    EXPECT_EQ(widget(kOneTaskRewardNode)->getChildren().size(), 2u) << "pack 102's two rows";
    EXPECT_EQ(widget(kAllTaskRewardNode)->getChildren().size(), 4u) << "pack 10085's four rows";

    // Row 3 (claimed): the claim section in its claimed look; back to row 2.
    ASSERT_TRUE(tap("sevendayTaskCallbackSelector", 3));
    EXPECT_TRUE(shown(kOneTaskHasDraw));
    EXPECT_FALSE(item(kOneTaskDrawitem)->isVisible());
    ASSERT_TRUE(tap("sevendayTaskCallbackSelector", 2));
    EXPECT_TRUE(item(kOneTaskDrawitem)->isVisible());

    // The task claim: 4093 with code 102; the reward pop-up shows its pack.
    ASSERT_TRUE(tap("sevendayOneTaskRewardCallbackSelector"));
    ASSERT_TRUE(settled()) << dump();
    backend->frames(2);
    ASSERT_GT(home::heldParkour(*app).progress.size(), 1u);
    EXPECT_EQ(home::heldParkour(*app).progress[1].state, 2);
    EXPECT_EQ(app->state<app::Win01bData>().playerPackBonusInfo.size(), 2u);
    EXPECT_EQ(popup().selectedRow, 1) << "nothing left to claim or in progress: row 1";
    EXPECT_TRUE(shown(kOneTaskHasDraw));
    EXPECT_FALSE(shown(kOneTaskHasDrawBg));
    EXPECT_TRUE(shown(kRowFlags[1])) << "row 2 now claimed";
    ASSERT_TRUE(dismissAward());

    // The day claim: 4094 with day 1; the button goes, the day's claimed mark shows.
    ASSERT_TRUE(tap("sevendayAllTaskRewardCallbackSelector"));
    ASSERT_TRUE(settled()) << dump();
    backend->frames(2);
    EXPECT_FALSE(item(kAllTaskDrawitem)->isVisible());
    EXPECT_TRUE(shown(kAllTaskHasDraw));
    ASSERT_EQ(home::heldParkour(*app).endBonus.size(), 1u);
    EXPECT_EQ(home::heldParkour(*app).endBonus[0].day, 1);
    ASSERT_TRUE(dismissAward());
    auto cell1 = strip->cellAtIndex(0);
    ASSERT_TRUE(cell1);
    auto due = cell1->getChildByTag(1)->getChildByTag(sd::kCellDue);
    EXPECT_TRUE(!due || !due->isVisible()) << "day 1 is no longer due";

    // Home's marker: at closing it follows getTaskDrawState (day 3's task 301 is claimable).
    auto marker = home::sevenDayMarker(*app);
    ASSERT_TRUE(marker) << "the dev server's prompt QX0011 puts it up";
    marker->setVisible(false);
    ASSERT_TRUE(tap("sevendayCloseCallbackSelector"));
    EXPECT_TRUE(marker->isVisible()) << "a claimable task on a reached day";
    backend->advance(0.5);
    EXPECT_FALSE(sevenDayLayer(*app));
    EXPECT_TRUE(app->modules().isLoaded("gui3801"));

    std::vector<std::string> bodies;
    for (const auto& e : server.logEntries()) {
        if (e.server == "game" && e.c == "Canal") {
            bodies.push_back(e.body);
            EXPECT_EQ(e.code, 0) << e.body;
        }
    }
    const std::vector<std::string> expected = {
        "c=Canal&m=getParkourInfo&params={}&k=***",          // 4096, home's button
        "c=Canal&m=getParkourBonus&params={code:102}&k=***", // 4093
        "c=Canal&m=getParkourEndBonus&params={day:1}&k=***", // 4094
    };
    EXPECT_EQ(bodies, expected);
}

} // namespace
} // namespace shop
