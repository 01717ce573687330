// The earlier defeat screen (`win06b`): loading its module with the test's legacy client installed
// opens it over the running scene; it sends nothing to the dev server's legacy peer.

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/progress_timer.h"
#include "legacy/net/combat_mgr.h"
#include "legacy/screens/defeat.h"
#include "screens/campaign/fight_handover.h"
#include "ui/ui_services.h"
#include "world_peer_fixture.h"

namespace {

// Runs the defeat screen against the dev server's legacy peer, with a plain scene pushed first so
// that the screen has something to lie over. Tests that need a player call loggedIn(); leaving it
// out gives the case without a client.
class Defeat : public legacytest::WorldPeer {
protected:
    void SetUp() override
    {
        WorldPeer::SetUp();
        h.app().modules().exec("campaignState");
        auto& repo = h.app().state<app::RepositoryState>().repository;
        repo.RepositoryInsertData("Mission", {{"ID", 200103.0}, {"MapName", "落日荒原"}});
        // The bar looks up the entry of the next level: a level 5 player is measured against row
        // 6, so 250 experience is 25 percent of 1000.
        repo.RepositoryInsertData("LevelUpExp", {{"ID", 6.0}, {"Exp", 1000.0}});
        below = ui::pushLayoutScene(h.app(), "GUI13", "bagScene");
        h.frames(2);
    }
    // Logged in at level 5 with 250 experience, on the act 200103, in a battle of `mode`.
    legacy::WorldPeerClient& loggedIn(legacy::CombatMode mode)
    {
        auto& client = install();
        // Waits until the login data has arrived before the figures below are overwritten; data
        // arriving later could replace them. It is an EXPECT because gtest's ASSERT macros cannot
        // be used in a function that returns a value.
        EXPECT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().getUnit(1.0) != nullptr; }));
        auto& basic = client.player()->basicInfo().unit();
        basic.set("Level", 5);
        basic.set("Exp", 250);
        client.player()->mapMgr()->unit()->mapId = 200103;
        client.player()->combatMgr().combatMode = mode;
        // Set to true so that a test can see the screen clear it.
        campaign::handover(h.app()).combatAlive = true;
        return client;
    }
    // Null once the screen has gone, as the state holds it weakly. text() dereferences the result,
    // so it may be called only while the screen is open.
    host::NodePtr root() { return legacy::defeatState(h.app()).root.lock(); }
    std::string text(std::string_view member)
    {
        auto label = std::dynamic_pointer_cast<host::LabelTTF>(root()->getMember(std::string(member)));
        return label ? label->getString() : "<none>";
    }
    host::ScenePtr below;
};

TEST_F(Defeat, LoadingOpensItOverTheBattleWithTheLevelBarAndTitle)
{
    auto& client = loggedIn(legacy::CombatMode::Normal);
    // Taken after the login traffic, so growth beyond this count would come from the screen.
    const std::size_t logged = legacyLog().size();
    h.app().modules().exec("win06b");
    h.frames(2);
    ASSERT_TRUE(root());
    EXPECT_EQ(root()->getParent(), below.get()) << "laid over the running scene, no switch";
    EXPECT_EQ(h.app().director().runningScene(), below);
    EXPECT_EQ(text("titleLabel1"), "落日荒原- 第3幕");
    EXPECT_EQ(text("titleLabel2"), "落日荒原- 第3幕");
    EXPECT_EQ(text("levelLabel"), "5");
    EXPECT_EQ(text("moneyLabel"), "0");
    EXPECT_EQ(text("expLabel"), "0");
    EXPECT_EQ(text("fourthLabel"), "0");
    // 250 of the 1000 that the entry for level + 1 needs.
    EXPECT_EQ(text("percentLabel"), "(25%)");
    auto bar = legacy::defeatState(h.app()).bar.lock();
    ASSERT_TRUE(bar);
    EXPECT_DOUBLE_EQ(bar->getPercentage(), 25);
    EXPECT_DOUBLE_EQ(bar->getScaleX(), legacy::kDefeatBarScale);
    auto image = root()->getMember("expBarImage");
    EXPECT_FALSE(image->isVisible());
    // The layout's image stays as a hidden anchor: the progress bar takes its place, shifted left
    // by the constant.
    EXPECT_DOUBLE_EQ(bar->getPositionX(), image->getPositionX() - legacy::kDefeatBarShift);
    EXPECT_EQ(client.warBalance()->Level, 5);
    EXPECT_FALSE(campaign::handover(h.app()).combatAlive) << "the battle state ends";
    // Polls for at least 50 milliseconds, so that a message the screen had queued would reach the
    // peer's log before the sizes are compared.
    for (int i = 0; i < 50; ++i) {
        client.tcp().poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(legacyLog().size(), logged) << "it sends nothing";
}

TEST_F(Defeat, AHeroBattleOrAnActWithoutARowShowsNoTitleAndAMissingTableNoBar)
{
    loggedIn(legacy::CombatMode::Hero);
    h.app().modules().exec("win06b");
    h.frames(1);
    // In hero mode the title is left alone, so this is the layout's own text and serves as the
    // baseline for the second opening.
    const std::string layoutTitle = text("titleLabel1");
    EXPECT_NE(layoutTitle, "落日荒原- 第3幕");
    // Opened again on an act without a row, and with no table entry for the level.
    auto* player = legacy::legacyPlayer(h.app(), "test");
    player->combatMgr().combatMode = legacy::CombatMode::Normal;
    player->mapMgr()->unit()->mapId = 200104;
    player->basicInfo().unit().set("Level", 9);
    // The module is already loaded, so the screen is opened again through its function. Level 9
    // needs the entry for level 10, which the table lacks, and the percentage falls back to 0; act
    // 200104 has no Mission row, so the title stays as it was.
    legacy::win06bInit(h.app());
    h.frames(1);
    EXPECT_EQ(text("titleLabel1"), layoutTitle);
    EXPECT_EQ(text("percentLabel"), "(0%)");
    EXPECT_EQ(text("levelLabel"), "9");
    std::size_t screens = 0;
    for (const auto& child : below->getChildren()) {
        screens += child->getMember("losePanel") ? 1 : 0;
    }
    EXPECT_EQ(screens, 1u) << "a second opening replaces the first";
}

TEST_F(Defeat, WithoutAClientItStopsAfterTheFiguresAndTheButtonsLeave)
{
    h.app().modules().exec("win06b");
    h.frames(1);
    ASSERT_TRUE(root());
    EXPECT_EQ(text("moneyLabel"), "0");
    // No client was installed, so opening fills in the zero figures, logs this line and goes no
    // further. The screen itself stays open and its buttons work.
    EXPECT_EQ(h.countLines("win06bInit: g_client does not exist in this client; stopped"), 1u);
    // The line-up button goes to the old line-up screen.
    auto menu = root()->getMember("lineupButton");
    std::dynamic_pointer_cast<host::MenuItem>(menu)->activate();
    h.frames(2);
    EXPECT_FALSE(root());
    EXPECT_TRUE(h.app().modules().isLoaded("win07b"));
    // The screen goes at once, but the scene change needs time to finish, so the clock is advanced
    // before the running scene is compared.
    h.advance(1.0);
    EXPECT_EQ(h.app().director().runningScene(), h.app().state<app::SceneTable>().scene("zhengrongScene"));
    // Opened again, the home button leaves for the home screen.
    legacy::win06bInit(h.app());
    std::dynamic_pointer_cast<host::MenuItem>(root()->getMember("homeButton"))->activate();
    // Checked without a frame in between: the home button removes the screen during its own
    // callback.
    EXPECT_FALSE(root());
    h.advance(1.0);
    EXPECT_EQ(h.app().director().runningScene(), h.app().state<app::SceneTable>().scene("homeScene"));
}

} // namespace
