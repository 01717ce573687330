#include "ui/settings_screen.h"

#include "app/scene_switch.h"
#include "app/session.h"
#include "data/settings_keys.h"
#include "host/engine/menu.h"
#include "host/native/channel_bridge.h"
#include "host/native/native_services.h"
#include "host/store/settings_store.h"
#include "support/temp_dir.h"
#include "ui/cdkey_window.h"
#include "ui_fixture.h"

namespace {

// The settings screen of a running client: its list and rows.
struct SettingsScreen {
    apptest::AppHarness& h;

    host::TableView* open()
    {
        h.app().modules().exec("win02a"); // the start of play runs it: the bars' player panel
        h.app().modules().exec("gui35");
        app::switchScene(h.app(), "settingScene");
        h.advance(1.0); // the switch's touch lock
        host::TableView* list = nullptr;
        host::forEachDescendant(*h.director().runningScene(), [&list](host::Node& n) {
            if (auto* t = dynamic_cast<host::TableView*>(&n)) {
                list = t;
            }
        });
        return list;
    }
    // Row n (from 1), scrolled into view.
    host::NodePtr row(host::TableView& list, std::size_t n)
    {
        list.setContentOffset({0, -list.cellRect(n - 1).minY()});
        h.frames(1);
        auto cell = list.cellAtIndex(n - 1);
        return cell ? cell->getChildByTag(1) : nullptr;
    }
    static bool shows(host::Node& row, int mark) { return row.getChildByTag(1)->getChildByTag(mark)->isVisible(); }
    static bool on(host::Node& row) { return shows(row, 5) && !shows(row, 4); }
    static bool off(host::Node& row) { return shows(row, 4) && !shows(row, 5); }
    static host::MenuItem& go(host::Node& row, int n)
    {
        return *std::dynamic_pointer_cast<host::MenuItem>(row.getChildByTag(80)->getChildByTag(n));
    }
};

class SettingsScreenTest : public uitest::UiTest {
protected:
    SettingsScreenTest() : screen{harness} {}
    host::RecordingAudioEngine& audio() { return dynamic_cast<host::RecordingAudioEngine&>(app().audio()); }
    SettingsScreen screen;
};

TEST_F(SettingsScreenTest, FirstRunShowsBothSwitchesOn)
{
    auto* list = screen.open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->numberOfCells(), ui::kSettingsRows);
    EXPECT_TRUE(SettingsScreen::on(*screen.row(*list, 1)));
    EXPECT_TRUE(SettingsScreen::on(*screen.row(*list, 2)));
    EXPECT_EQ(SettingsScreen::go(*screen.row(*list, 3), 3).getTag(), 3);
}

TEST_F(SettingsScreenTest, MusicSwitchStoresAndSetsTheVolume)
{
    auto* list = screen.open();
    ASSERT_NE(list, nullptr);
    auto row = screen.row(*list, 1);
    ASSERT_TRUE(driver.tapNode(SettingsScreen::go(*row, 1)));
    EXPECT_TRUE(SettingsScreen::off(*row));
    EXPECT_EQ(app().settings().getString(data::kBackgroundMusicVolume.key), "false");
    EXPECT_DOUBLE_EQ(audio().backgroundMusicVolume(), 0);
    ASSERT_TRUE(driver.tapNode(SettingsScreen::go(*row, 1)));
    EXPECT_TRUE(SettingsScreen::on(*row));
    EXPECT_EQ(app().settings().getString(data::kBackgroundMusicVolume.key), "true");
    EXPECT_DOUBLE_EQ(audio().backgroundMusicVolume(), 0.9);
}

TEST_F(SettingsScreenTest, EffectsSwitchPlaysItsSoundBeforeTheVolumeChanges)
{
    app().settings().setString(data::kEffectsVolume.key, "false");
    auto* list = screen.open();
    ASSERT_NE(list, nullptr);
    auto row = screen.row(*list, 2);
    EXPECT_TRUE(SettingsScreen::off(*row));
    audio().clearCalls();
    ASSERT_TRUE(driver.tapNode(SettingsScreen::go(*row, 2)));
    EXPECT_TRUE(SettingsScreen::on(*row));
    EXPECT_EQ(app().settings().getString(data::kEffectsVolume.key), "true");
    const auto& calls = audio().calls();
    auto play = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.op == "playEffect"; });
    auto volume = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.op == "setEffectsVolume"; });
    ASSERT_NE(play, calls.end());
    ASSERT_NE(volume, calls.end());
    EXPECT_LT(play - calls.begin(), volume - calls.begin());
    EXPECT_DOUBLE_EQ(audio().effectsVolume(), 1);
}

TEST_F(SettingsScreenTest, ClosedRowsOnlyTipAndTheUserCentreGoesToTheChannel)
{
    auto* list = screen.open();
    ASSERT_NE(list, nullptr);
    const auto tipText = app().state<data::TranslateTable>().textOrEmpty("gui01", 2);
    for (int n : {4, 6, 7}) {
        ASSERT_TRUE(driver.tapNode(SettingsScreen::go(*screen.row(*list, static_cast<std::size_t>(n)), n)));
        EXPECT_TRUE(driver.showsText(tipText)) << n;
        harness.advance(2);
    }
    EXPECT_FALSE(app().settings().has(data::kBackgroundMusicVolume.key));
    ASSERT_TRUE(driver.tapNode(SettingsScreen::go(*screen.row(*list, 3), 3)));
    auto& channel = dynamic_cast<host::native::LocalChannelBridge&>(app().native().channel());
    ASSERT_FALSE(channel.calls().empty());
    EXPECT_EQ(channel.calls().back().kind, host::native::LocalChannelBridge::CallKind::showCenter);
}

TEST_F(SettingsScreenTest, GiftCodeRowOpensTheWindowOnTheScreen)
{
    auto* list = screen.open();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(driver.tapNode(SettingsScreen::go(*screen.row(*list, 5), 5)));
    harness.advance(0.3);
    EXPECT_TRUE(driver.showsText(app().state<data::TranslateTable>().textOrEmpty("gui26", 4)));
}

TEST(SettingsRestart, SwitchesSurviveARestartOfTheClient)
{
    testsupport::TempDir dir;
    apptest::HarnessOptions options;
    options.frameSize = {320, 480};
    options.dataDir = dir.path();
    {
        apptest::AppHarness h(options);
        ASSERT_FALSE(h.startUp().failedModule);
        SettingsScreen screen{h};
        host::TestDriver driver(h.backend());
        auto* list = screen.open();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(driver.tapNode(SettingsScreen::go(*screen.row(*list, 1), 1)));
        ASSERT_TRUE(driver.tapNode(SettingsScreen::go(*screen.row(*list, 2), 2)));
    }
    apptest::AppHarness h(options);
    ASSERT_FALSE(h.startUp().failedModule);
    // The login screen applies them at the start...
    EXPECT_DOUBLE_EQ(h.app().audio().backgroundMusicVolume(), 0);
    EXPECT_DOUBLE_EQ(h.app().audio().effectsVolume(), 0);
    // ... and the settings screen shows them.
    SettingsScreen screen{h};
    auto* list = screen.open();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(SettingsScreen::off(*screen.row(*list, 1)));
    EXPECT_TRUE(SettingsScreen::off(*screen.row(*list, 2)));
}

} // namespace
