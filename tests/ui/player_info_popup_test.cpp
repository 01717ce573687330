/*
 * Opens the player info popup from a stored player and a chosen server time, then reads its labels
 * by tag path. The fixture fills the store and serverAt sets the clock state; both have to happen
 * before gui36_init, which takes its figures from them. Time then moves through harness.advance,
 * so the stamina and meal countdowns can be followed to the second. The timers and the label
 * reference live in the app's Gui36Table state, where the tests see whether closing or leaving for
 * an activity has stopped them. ActivityButtonsTest adds recorded entry points for the buttons
 * that lead to other screens.
 */
#include "ui/player_info_popup.h"

#include "app/server_time.h"
#include "ui/link_entries.h"
#include "ui/ui_entries.h"
#include "ui_fixture.h"

namespace {

class PlayerInfoPopupTest : public uitest::UiTest {
protected:
    PlayerInfoPopupTest()
    {
        // The amounts sit on the edges of the currency text: 10001 is shortened to 1W, 10000 is
        // written out, and 99999 is cut to 9W. Power is two points short of its maximum, so the
        // stamina countdown runs by default.
        data::PlayerInfo p;
        p.nickName = "船长";
        p.inviteCode = "AB12CD";
        p.level = 1;
        p.exp = 60;
        p.vipLevel = 3;
        p.money = 10001;
        p.gold = 10000;
        p.soul = 99999;
        p.power = 48;
        p.powerMax = 50;
        store().playerInfo = p;
    }
    // A server time whose local time of day (on the device's clock) is the one given.
    void serverAt(int hour, int minute, int second)
    {
        const long long base = 1798416000; // a day's start in UTC
        const auto local = app().native().clock().localTimeAt(base * 1000);
        ASSERT_TRUE(local);
        // Taking off the local seconds of the day gives local midnight in any time zone. On a
        // device at UTC+8 the local time at base is 08:00, so midnight lies 28800 s earlier.
        const long long midnight = base - local->secondsOfDay();
        app().state<app::ServerClock>().replySeconds = midnight + hour * 3600 + minute * 60 + second;
    }
    std::string text(int block, int tag)
    {
        auto node = driver.findByTagPath("998/2/" + std::to_string(block) + "/" + std::to_string(tag));
        auto label = std::dynamic_pointer_cast<host::LabelTTF>(node);
        // The marker keeps a missing node, or one that is no label, apart from a label whose text
        // is empty.
        return label ? label->getString() : "<none>";
    }
};

TEST_F(PlayerInfoPopupTest, ShowsTheFigures)
{
    serverAt(12, 30, 0);
    ASSERT_TRUE(ui::gui36_init(app()));
    harness.frames(1);
    EXPECT_EQ(text(3, 2), "船长");
    EXPECT_EQ(text(3, 4), "AB12CD");
    EXPECT_EQ(text(3, 6), "1");
    EXPECT_EQ(text(3, 10), "60/100");
    // Tags 7, 8 and 18 hold soul, gold and money in that order, so swapped fields would show up as
    // wrong texts.
    EXPECT_EQ(text(4, 7), "9W");
    EXPECT_EQ(text(4, 8), "10000");
    EXPECT_EQ(text(4, 18), "1W");
    EXPECT_EQ(text(4, 19), "48/50");
    EXPECT_EQ(text(3, 1), app().state<data::TranslateTable>().textOrEmpty("gui36", 1));
    EXPECT_TRUE(driver.findByTagPath("998/2/3/20")); // the experience bar
    EXPECT_FALSE(driver.findByTagPath("998/2/3/9")); // in place of its picture
    // Inside a meal window the meal countdown shows zero and never runs.
    EXPECT_EQ(text(5, 8), "00:00:00");
    EXPECT_FALSE(app().state<ui::Gui36Table>().mealTimer);
}

TEST_F(PlayerInfoPopupTest, CountdownsTickOnTheVirtualClock)
{
    serverAt(10, 0, 0);
    // The last point came 100 s ago: the next is due in 200 s, full stamina 300 s later.
    store().playerInfo->recentRisePower = (app().state<app::ServerClock>().replySeconds - 100) * 1000;
    ASSERT_TRUE(ui::gui36_init(app()));
    harness.frames(1);
    // Until the first tick the labels keep the layout's text.
    EXPECT_EQ(text(5, 8), "00:00:00");
    harness.advance(1.0);
    // One second has gone from 200, 500 and 3600 seconds: 199 s is 3:19, 499 s is 8:19 and 3599 s
    // is 59:59.
    EXPECT_EQ(text(5, 5), "00:03:19");
    EXPECT_EQ(text(5, 6), "00:08:19");
    EXPECT_EQ(text(5, 8), "00:59:59");
    harness.advance(199.0);
    EXPECT_EQ(text(5, 5), "00:00:00");
    harness.advance(1.0);
    EXPECT_EQ(text(5, 5), "00:00:00"); // ran out: shows zero and restarts at 300
    harness.advance(1.0);
    EXPECT_EQ(text(5, 5), "00:04:59");
    // The steps so far add up to 202 s, so this lands exactly 3600 s after opening, when the meal
    // window starts. Stamina was due to be full at 500 s, so its timer has long stopped.
    harness.advance(3600 - 202.0);
    EXPECT_EQ(text(5, 8), "00:00:00");
    EXPECT_EQ(text(5, 6), "00:00:00");
    EXPECT_FALSE(app().state<ui::Gui36Table>().staminaTimer);
}

TEST_F(PlayerInfoPopupTest, CloseStopsTheTimersAndRemovesThePopup)
{
    // 20:00 is outside the meal windows, so a meal timer is running and its absence after the tap
    // means something.
    serverAt(20, 0, 0);
    auto popup = ui::gui36_init(app());
    ASSERT_TRUE(popup);
    harness.frames(1);
    EXPECT_FALSE(app().state<ui::Gui36Table>().tiliLabel.expired());
    auto close = driver.findByTagPath("998/2/6/80/4");
    ASSERT_TRUE(close);
    ASSERT_TRUE(driver.tapNode(*close));
    // The shared state has let go of the label and the timer as soon as the tap is handled, before
    // the popup itself has left the scene.
    EXPECT_TRUE(app().state<ui::Gui36Table>().tiliLabel.expired());
    EXPECT_FALSE(app().state<ui::Gui36Table>().mealTimer);
    harness.advance(0.3);
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(PlayerInfoPopupTest, FullStaminaShowsZerosAndSwallowsTouches)
{
    // Power equal to the maximum leaves nothing to count, so the stamina labels stay at zero while
    // the meal countdown runs from 15 h down to 14:59:57.
    store().playerInfo->power = 50;
    serverAt(20, 0, 0);
    int& below = touchesBelow();
    ASSERT_TRUE(ui::gui36_init(app()));
    harness.frames(1);
    harness.advance(3);
    EXPECT_EQ(text(5, 5), "00:00:00");
    EXPECT_EQ(text(5, 6), "00:00:00");
    EXPECT_FALSE(app().state<ui::Gui36Table>().staminaTimer);
    EXPECT_EQ(text(5, 8), "14:59:57");
    driver.tapAt({5, 5});
    EXPECT_EQ(below, 0);
}

// The activity buttons at 20:00 with the activities screen recorded; the activity list holds the
// invitation when `listed`.
class ActivityButtonsTest : public PlayerInfoPopupTest {
protected:
    host::NodePtr openWithActivities(bool listed)
    {
        // The recorder stands in for the activities screen. A call without a tab is noted as 0, so
        // it cannot pass for tab 10 or 20.
        app().entries().define<ui::links::OpenActivityView>(
            [this](std::optional<int> tab) { tabs.push_back(tab.value_or(0)); });
        // The player of these tests is below the activities' levels: the gates stand open here.
        app().entries().define<ui::FirstOpenActivity>([] { return true; });
        app().entries().define<ui::FirstOpenInviteFriend>([] { return true; });
        if (listed) {
            // One listed code is enough for the invitation. Whether the button then leads anywhere
            // is decided by that code's row in the Activity table.
            app().entries().define<ui::ActivityCodes>([] { return std::vector<std::string>{"QX0003"}; });
        }
        serverAt(20, 0, 0);
        auto popup = ui::gui36_init(app());
        harness.frames(1);
        return popup;
    }
    bool tapButton(int tag)
    {
        auto button = driver.findByTagPath("998/2/6/80/" + std::to_string(tag));
        return button && driver.tapNode(*button);
    }
    std::vector<int> tabs;
};

TEST_F(ActivityButtonsTest, FreeMealStopsTheCountdownsAndLeavesThePopup)
{
    auto popup = openWithActivities(false);
    ASSERT_TRUE(tapButton(3));
    EXPECT_EQ(tabs, std::vector<int>{20});
    EXPECT_FALSE(app().state<ui::Gui36Table>().mealTimer);
    // Two seconds pass without a tick, so the meal label keeps the layout's zeros. Had the timer
    // lived on, it would read 14:59:58.
    harness.advance(2);
    EXPECT_TRUE(popup->getParent());
    EXPECT_EQ(text(5, 8), "00:00:00");
}

TEST_F(ActivityButtonsTest, InvitationShownByItsRowOpensTabTen)
{
    ASSERT_TRUE(openWithActivities(true));
    ASSERT_TRUE(tapButton(2));
    EXPECT_EQ(tabs, std::vector<int>{10});
    EXPECT_FALSE(app().state<ui::Gui36Table>().mealTimer);
}

TEST_F(ActivityButtonsTest, InvitationHiddenByItsRowOnlyTips)
{
    // The row has to be in the repository before the popup opens and the button is tapped. The
    // code is still listed, so ifShow at 0 is what closes the way.
    app().state<app::RepositoryState>().repository.RepositoryInsertData(
        "Activity", {{"ID", data::Value(std::string("QX0003"))}, {"ifShow", data::Value(0.0)}});
    ASSERT_TRUE(openWithActivities(true));
    ASSERT_TRUE(tapButton(2));
    EXPECT_TRUE(tabs.empty());
    EXPECT_TRUE(driver.showsText(app().state<data::TranslateTable>().textOrEmpty("gui01", 2)));
    EXPECT_TRUE(app().state<ui::Gui36Table>().mealTimer); // the countdowns run on
    harness.advance(1);
    EXPECT_EQ(text(5, 8), "14:59:59");
}

} // namespace
