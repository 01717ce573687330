// The team reward screen with the request stand-in: without a room record it fills nothing; seven
// distinct rewards give six icons in the kinds' order; leaving during the count-up stops it and the
// next opening starts from 0; a second tap while 53001 is pending sends nothing more.

#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/data_modules.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "app/team_mode_state.h"
#include "app/win01b_data.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/team/team_reward.h"

namespace {

using namespace team;
namespace pb = com::vekt::velin::network::proto;

class RewardScreen : public ::testing::Test {
protected:
    RewardScreen() : h(apptest::debugHarnessOptions()) {}

    void SetUp() override
    {
        for (const char* module : {"translate", "httpPost", "connection", "Error", "utils", "unlock", "win02a"}) {
            app().modules().exec(module);
        }
        auto& session = app().state<app::Session>();
        session.otherSeverIp = "game.test:1";
        session.playerKey = "KEY";
        auto& repo = app().state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        // load() only starts the reading, so frames are run until the repository reports the end.
        // A fatal failure here keeps the test body from running on half-filled tables.
        ASSERT_TRUE(h.runUntil([&repo] { return repo.loadFinished(); }, 500));
        data::PlayerInfo p;
        p.userId = 10001;
        p.level = 30;
        app().state<app::Win01bData>().playerInfo = p;
        // An empty scene under the home name gives the director something to run before the first
        // switch; layer() dereferences the running scene.
        auto home = host::Scene::create();
        home->setName("homeScene");
        h.director().runWithScene(home);
        h.frames(1);
    }

    // Each tuple is type, code, amount, in that order, and all of them go into a single wave.
    void room(const std::vector<std::tuple<int, int, int>>& bonuses)
    {
        pb::TeamDTO team;
        team.set_serverid(1);
        team.set_host("127.0.0.1");
        team.set_port(1);
        team.set_id(1001);
        team.set_instanceid(500011);
        auto* wave = team.add_teambonusdto();
        for (const auto& [type, code, num] : bonuses) {
            auto* b = wave->add_missionbonusdto();
            b->set_type(type);
            b->set_code(code);
            b->set_num(num);
        }
        app().state<app::TeamModeState>().TeamInfo = team;
    }

    void open()
    {
        app::switchScene(app(), "multiModelRewardScene");
        h.frames(2);
    }

    // Looked up afresh on every call, because a switch replaces the running scene and a kept layer
    // would belong to the old one.
    host::NodePtr layer() { return app::rootLayerOf(*h.director().runningScene()); }
    std::string label(std::string_view member)
    {
        auto l = std::dynamic_pointer_cast<host::LabelTTF>(layer()->getMember(std::string(member)));
        // A missing member or one that is no label gives a text no figure equals, so a comparison
        // fails instead of dereferencing null.
        return l ? l->getString() : "<none>";
    }
    // Counts every post since the test began, answered or not.
    int posted(int code) const
    {
        int n = 0;
        for (const auto& r : h.http().posts()) {
            n += r.requestCode == std::to_string(code) ? 1 : 0;
        }
        return n;
    }

    app::App& app() { return h.app(); }
    apptest::AppHarness h;
};

TEST_F(RewardScreen, WithoutARoomRecordNothingIsFilledAndTheReturnStillWorks)
{
    open();
    h.advance(3.0);
    EXPECT_FALSE(rewardScreen(app()).coinTimer);
    EXPECT_FALSE(rewardScreen(app()).iconsShown);
    EXPECT_EQ(label(kCoinLabel), "0"); // as the layout has it
    rewardReturn(app());
    EXPECT_EQ(posted(53001), 1);
}

TEST_F(RewardScreen, SevenRewardsGiveSixIconsCardsFirst)
{
    room({{4, 1, 1}, {4, 2, 1}, {4, 3, 1}, {7, 8101, 1}, {7, 8102, 1}, {10, 9001, 1}, {6, 4004001, 1}});
    open();
    // A value other than 0, so that the reset checked below can be seen.
    campaign::globals(app()).curSweepType = 2;
    h.advance(6.0);
    ASSERT_TRUE(rewardScreen(app()).iconsShown);
    EXPECT_EQ(campaign::globals(app()).curSweepType, 0) << "reset at the end of the experience count-up";
    const auto& icons = rewardScreen(app()).summary.icons;
    // The summary keeps all seven; only the display stops at the six slots.
    ASSERT_EQ(icons.size(), 7U);
    // Kind 6 was put in last and kind 10 just before it, yet they come out first and second, ahead
    // of the 4s and 7s.
    EXPECT_EQ(icons[0].kind, 6);
    EXPECT_EQ(icons[1].kind, 10);
    for (std::size_t i = 0; i < kRewardSlots; ++i) {
        EXPECT_TRUE(layer()->getMember(std::string(kRewardIcon[i]))->isVisible()) << i;
        EXPECT_TRUE(layer()->getChildByTag(kRewardLabelTag + static_cast<int>(i))) << i;
    }
    // Label tags count from 0, so the six slots use offsets 0 to 5 and offset 6 would be a
    // seventh.
    EXPECT_FALSE(layer()->getChildByTag(kRewardLabelTag + 6)) << "the seventh is not shown";
}

TEST_F(RewardScreen, LeavingStopsTheCountAndTheNextOpeningStartsFromZero)
{
    room({{1, 0, 10000}});
    open();
    campaign::globals(app()).curSweepType = 1;
    h.advance(0.5);
    const auto midway = std::stoll(label(kCoinLabel));
    // Strictly between the bounds: the count has begun but not ended, without which the exit below
    // would have nothing to interrupt.
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 10800);
    app::switchScene(app(), "homeScene");
    h.advance(1.0);
    EXPECT_FALSE(rewardScreen(app()).coinTimer) << "the exit stopped it";
    EXPECT_EQ(campaign::globals(app()).curSweepType, 1) << "a count-up cut short resets nothing";
    open();
    // open() runs just two frames, so a restarted count is still below the half-second figure,
    // while a resumed one would not be.
    EXPECT_LT(rewardScreen(app()).coinCounter, midway) << "from 0 again";
    // The return while 53001 is pending: the mask holds the second tap.
    rewardReturn(app());
    rewardReturn(app());
    EXPECT_EQ(posted(53001), 1);
}

} // namespace
