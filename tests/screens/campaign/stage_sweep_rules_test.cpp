// The sweep buttons' rules: clearing and stars, the bags with the VIP extras, stamina for one and
// ten sweeps, the cost of missing free sweeps, and the recharge offer.

#include <gtest/gtest.h>

#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "screens/campaign/stage_sweep.h"
#include "campaign_test_support.h"
#include "screens/campaign/campaign_state.h"

namespace {

using campaigntest::CampaignLoopback;

// Checks when a sweep is refused, when it asks for gold first and when it is sent. The cost rule
// is tested alone as a plain function; the rest presses the sweep buttons' handlers on an open
// chapter. Each of those tests sets bag, stamina, gold or free sweeps in the shared state, sweeps,
// and then reads the tips, the cost pop-up and the sweep kind. A kind of 0 means that nothing is
// under way, so refusals and closed pop-ups have to leave it at 0.
TEST(SweepCost, TwoGoldForEachMissingFreeSweep)
{
    struct Case {
        int sweepNum;
        std::optional<long long> tickets;
        long long gold;
    };
    // Ten sweeps with 3 free ones miss 7 and cost 14. Spare free sweeps never make the cost
    // negative, and an absent or negative count is taken as 0: ten sweeps with -1 cost 20, not 22.
    for (const auto& c : {Case{1, 0, 2}, Case{10, 3, 14}, Case{10, 10, 0}, Case{10, 12, 0}, Case{1, std::nullopt, 2},
                          Case{1, -2, 2}, Case{10, -1, 20}}) {
        EXPECT_EQ(campaign::sweepCost(c.sweepNum, c.tickets), c.gold)
            << c.sweepNum << " sweeps, " << c.tickets.value_or(-99) << " tickets";
    }
}

// Opens chapter 1 for each test with a level that passes both sweep gates, so a refusal comes from
// the rule under test and not from the level.
class SweepRules : public CampaignLoopback {
protected:
    void SetUp() override
    {
        CampaignLoopback::SetUp();
        openChapter(1);
        player().level = 15; // both sweep gates open
    }
    // Gives a reference into the app's own state, so what a test writes here is what the rules
    // read.
    data::PlayerInfo& player() { return *app->state<app::Win01bData>().playerInfo; }
    // Runs a sweep button for a stage; what shows afterwards is the test's to read.
    void sweep(long long code, int times)
    {
        // The sweep handlers take no stage code, so the stage has to be set here, without going
        // through the panel.
        campaign::globals(*app).curGkID = code;
        if (times == 10) {
            campaign::TTmenuhomepageSelector03_013(*app, nullptr);
        } else {
            campaign::TTmenuhomepageSelector03_012(*app, nullptr);
        }
        backend->frames(2);
    }
    // Lets the tips fade and closes a pop-up that is open.
    void settle()
    {
        backend->advance(1.5);
        if (auto popup = app->state<campaign::SweepCostState>().popup.lock()) {
            popup->removeFromParent();
        }
        // Pop-ups in the running scene are removed by tag as well, since the handle above covers
        // only the cost pop-up. One left open would be mistaken for the next case's result.
        if (auto* running = app->director().runningScene().get()) {
            running->removeChildByTag(campaign::kPopupTag);
            running->removeChildByTag(campaign::kBuyPowerPopupTag);
        }
        lines.clear();
    }
    bool costPopupOpen() { return app->state<campaign::SweepCostState>().popup.lock() != nullptr; }
};

TEST_F(SweepRules, RefusalsComeInTheirOrderAndSendNothing)
{
    struct Case {
        const char* what;
        long long code;
        int times;
        long long itemsize;
        long long power;
        const char* tip; // a floating tip, else the stamina purchase
    };
    // The limits are hit exactly. A bag of 50 is already full for one sweep, and the VIP extra of
    // 5 moves that to 55 for ten. 200102 costs 6 stamina, so 5 is one short of a single sweep and
    // 59 one short of ten.
    const Case cases[] = {
        {"the top mission is not cleared", 200201, 1, 1, 48, "未通关，无法扫荡"},
        {"two stars", 200103, 1, 1, 48, "三星通关才能扫荡"},
        {"item bag at its limit: single", 200102, 1, 50, 48, "道具包裹已满"},
        {"item bag past limit and VIP extra: ten", 200102, 10, 55, 100, "道具包裹已满"},
        {"stamina below one cost", 200102, 1, 1, 5, nullptr},
        {"stamina below ten costs", 200102, 10, 1, 59, nullptr},
    };
    for (const auto& c : cases) {
        app->state<app::Win01bData>().itemsize = c.itemsize;
        player().power = c.power;
        sweep(c.code, c.times);
        if (c.tip != nullptr) {
            EXPECT_TRUE(showsText(c.tip)) << c.what;
            EXPECT_FALSE(staminaOffered()) << c.what;
        } else {
            EXPECT_TRUE(staminaOffered()) << c.what;
        }
        // Free sweeps and gold come after these rules, so a refused sweep must not get as far as
        // asking for payment.
        EXPECT_FALSE(costPopupOpen()) << c.what;
        EXPECT_EQ(campaign::globals(*app).curSweepType, 0) << c.what;
        settle();
    }
    backend->frames(5);
    EXPECT_FALSE(last("sweep")) << "no sweep was sent";
}

TEST_F(SweepRules, TheVipExtraLetsTheTenTimesSweepPastAFullBagOnly)
{
    app->state<app::Win01bData>().itemsize = 52; // above 50, below 50 + 5 (VIP 1)
    player().power = 100;
    sweep(200102, 1);
    EXPECT_TRUE(showsText("道具包裹已满"));
    settle();
    sweep(200102, 10);
    EXPECT_TRUE(costPopupOpen()) << "past the bag check: 5 free sweeps of 10";
    EXPECT_EQ(app->state<campaign::SweepCostState>().curNeedCost, 10);
}

TEST_F(SweepRules, ClosingTheCostPopUpLeavesNoSweepKind)
{
    // Without a free sweep even a single one costs 2, so the button asks first instead of sending.
    campaign::campaignProgress(*app).missionSweepNum = 0;
    sweep(200102, 1);
    ASSERT_TRUE(costPopupOpen());
    EXPECT_EQ(app->state<campaign::SweepCostState>().curNeedCost, 2);
    EXPECT_TRUE(showsText("免费扫荡次数不足，是否花费钻石x2完成本次扫荡？"));
    auto popup = app->state<campaign::SweepCostState>().popup.lock();
    app::layoutMember<host::MenuItem>(*app, *popup->getChildren().front(), campaign::kPopClose)->activate();
    // The test still holds the pop-up, so an empty handle here means that closing cleared it, not
    // just that the node was destroyed.
    EXPECT_FALSE(costPopupOpen());
    EXPECT_EQ(campaign::globals(*app).curSweepType, 0);
}

TEST_F(SweepRules, TooLittleGoldOffersTheRecharge)
{
    campaign::campaignProgress(*app).missionSweepNum = 0;
    // One less than the cost of 2. The pop-up still opens, as the gold is checked only on
    // confirming.
    player().gold = 1;
    sweep(200102, 1);
    auto popup = app->state<campaign::SweepCostState>().popup.lock();
    ASSERT_TRUE(popup);
    app::layoutMember<host::MenuItem>(*app, *popup->getChildren().front(), campaign::kPopConfirm)->activate();
    backend->frames(2);
    EXPECT_TRUE(showsText("啊哦！您的钻石数量不足了呦！"));
    EXPECT_EQ(campaign::globals(*app).curSweepType, 0);
    backend->frames(5);
    EXPECT_FALSE(last("sweep"));
}

TEST_F(SweepRules, ExactlyEnoughGoldSends)
{
    campaign::campaignProgress(*app).missionSweepNum = 0;
    player().gold = 2;
    sweep(200102, 1);
    auto popup = app->state<campaign::SweepCostState>().popup.lock();
    ASSERT_TRUE(popup);
    app::layoutMember<host::MenuItem>(*app, *popup->getChildren().front(), campaign::kPopConfirm)->activate();
    EXPECT_EQ(campaign::globals(*app).curSweepType, 1);
    ASSERT_TRUE(waitFor([this] { return last("sweep").has_value(); })) << dump();
    EXPECT_EQ(last("sweep")->params["tenFlag"], 0);
}

TEST_F(SweepRules, TheEliteSingleSweepCostsTheEliteRowsStamina)
{
    auto& progress = campaign::campaignProgress(*app);
    // Puts the sweep on the elite tab, so that stars and stamina are taken from the elite records
    // and rows.
    campaign::globals(*app).activityAble = 2;
    // Three stars, as a sweep with fewer would be refused before its stamina is looked at.
    progress.missionSpInfo = {data::StageRecord{300101, 3}};
    player().power = 9; // the elite row costs 10; there is no campaign row of this code
    sweep(300101, 1);
    EXPECT_TRUE(staminaOffered()) << dump();
    settle();
    // Exactly the cost is enough.
    player().power = 10;
    sweep(300101, 1);
    ASSERT_TRUE(waitFor([this] { return last("sweep").has_value(); })) << dump();
    EXPECT_EQ(last("sweep")->params["missionCode"], 300101);
    ASSERT_TRUE(waitFor([&progress] { return progress.missionSweepNum == 4; })) << dump();
    EXPECT_EQ(progress.missionEndBonusInfo.size(), 2u) << "the elite end bonus of handler 6";
}

TEST_F(SweepRules, ThePanelShowsTheFreeSweepsAndClosesOnASecondTap)
{
    campaign::TTmenuMissionIconSelecter(*app, 3, nullptr);
    // A negative count must show as 0 on the panel.
    campaign::campaignProgress(*app).missionSweepNum = -1;
    campaign::TTmenuhomepageSelector03_011(*app, 200102, nullptr);
    auto panel = campaign::mapTable(*app).buttonccb.lock();
    ASSERT_TRUE(panel);
    EXPECT_EQ(app::layoutMember<host::LabelTTF>(*app, *panel, campaign::kSweepCount)->getString(), "0");
    campaign::TTmenuhomepageSelector03_011(*app, 200102, nullptr);
    // The same button closes the panel. Since the test still holds it, both the cleared handle and
    // the missing parent can be checked.
    EXPECT_FALSE(campaign::mapTable(*app).buttonccb.lock());
    EXPECT_EQ(panel->getParent(), nullptr);
}

} // namespace
