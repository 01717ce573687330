// The result reply of a won campaign fight (7001) on the headless client with a scripted server:
// the player's figures from before it, the merge, the end bonus in the fight's tally, the
// challenge pools, and the result screen the supporter decides.

#include <gtest/gtest.h>

#include "app/core_globals.h"
#include "app/data_modules.h"
#include "app/error_texts.h"
#include "app/request_test_support.h"
#include "app/win01b_data.h"
#include "host/engine/director.h"
#include "screens/campaign/fight_handover.h"
#include "screens/combat/combat_screen.h"
#include "screens/combat/result_failure.h"
#include "screens/login/game_start.h"
#include "screens/campaign/campaign_state.h"

namespace {

using nlohmann::json;

constexpr long long kMission = 200102;

struct ResultReply : apptest::RequestTest {
    ResultReply() : RequestTest(apptest::debugHarnessOptions()) {}

    void SetUp() override
    {
        RequestTest::SetUp();
        for (const char* module : {"utils", "combatProcedure", "gui07", "gui0701"}) {
            app().modules().exec(module);
        }
        auto& repo = app().state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(h.runUntil([&repo] { return repo.loadFinished(); }, 500));
        data::PlayerInfo p;
        p.level = 5;
        p.exp = 40;
        p.power = 20;
        p.powerMax = 60;
        app().state<app::Win01bData>().playerInfo = p;
        // As the line-up's launch leaves it: a campaign fight on the campaign's tally.
        auto& g = campaign::globals(app());
        g.activityAble = 0;
        g.curGkID = kMission;
        auto& tally = campaign::gui06Table(app());
        tally.fighterMoney = 30; // the waves' drops
        tally.combatStar = 2;
        auto& inputs = app().state<app::BattleInputs>();
        inputs.mission = {0, kMission};
        inputs.preparationRecord = &tally;
        showScreen("combatScene");
    }

    combat::CombatResult won() const
    {
        combat::CombatResult sent;
        sent.missionCode = kMission;
        sent.method = "finish";
        sent.rank = "a";
        sent.star = 2;
        sent.missionFightKey = "FIGHT-KEY";
        return sent;
    }

    std::vector<std::string> idsOf(int code)
    {
        std::vector<std::string> ids;
        for (const auto& post : h.http().posts()) {
            if (post.requestCode == std::to_string(code)) {
                ids.push_back(host::net::requestIdOf(post));
            }
        }
        return ids;
    }

    host::NodePtr failurePanel() { return running()->getChildByTag(app::kResultFailureTag); }
    std::shared_ptr<host::MenuItem> failureButton(int tag)
    {
        auto p = failurePanel();
        if (!p || p->getChildren().empty()) {
            return nullptr;
        }
        auto menu = p->getChildren().front()->getChildren().front()->getChildByTag(1);
        return std::dynamic_pointer_cast<host::MenuItem>(menu ? menu->getChildByTag(tag) : nullptr);
    }
    std::string failureText()
    {
        auto p = failurePanel();
        auto label = std::dynamic_pointer_cast<host::LabelTTF>(
            p->getChildren().front()->getChildren().front()->getChildByTag(app::kResultFailureTextTag));
        return label ? label->getString() : "(no label)";
    }
    const std::optional<app::KeptResult>& kept() { return app().state<app::KeptResultState>().kept; }
    std::string errorText(long long code) { return app().state<app::ErrorDara>().text(code).value_or("?"); }

    void finish(const json& result)
    {
        combat::CombatResult sent;
        sent.missionCode = kMission;
        sent.method = "finish";
        sent.rank = "a";
        sent.star = 2;
        app::send(app(), app::MissionFinish{sent});
        answer(7001, apptest::ok(result));
        h.frames(3);
    }
};

TEST_F(ResultReply, TheFiguresBeforeTheMergeTheEndBonusAndThePoolsAreKept)
{
    finish({{"playerInfo", {{"level", 6}, {"exp", 15}, {"power", 18}}},
            {"missionInfo", kMission},
            {"missionEndBonusInfo", {{{"type", 1}, {"code", 1}, {"num", 100}}, nullptr, {{"type", 8}, {"num", 7}}}},
            {"missionChapNum", {{"3", {{"sysNum", 2}, {"buyedAllNum", 1}}}}}});
    const auto& store = app().state<app::Win01bData>();
    const auto& progress = campaign::campaignProgress(app());
    EXPECT_EQ(progress.NowExp, 40);
    EXPECT_EQ(progress.NowLevel, 5);
    EXPECT_EQ(progress.NowPower, 20);
    EXPECT_EQ(store.playerInfo->level, 6);
    EXPECT_EQ(store.playerInfo->exp, 15);
    EXPECT_EQ(store.missionInfo, kMission);
    EXPECT_EQ(progress.missionEndBonusInfo.size(), 3u);
    ASSERT_EQ(progress.missionChapNum.count("3"), 1u) << "the pools of the reply";
    EXPECT_EQ(progress.missionChapNum.at("3").available(), 3);
    const auto& tally = campaign::gui06Table(app());
    EXPECT_EQ(tally.fighterMoney, 130);
    EXPECT_EQ(tally.fighterExp, 7);
    EXPECT_EQ(app().state<app::CoreGlobals>().freshData.info22010.at("2001").at(0).state, 2);
    // No supporter was offered: the reward screen comes first.
    ASSERT_TRUE(h.runUntil([this] { return running()->getName() == "rewardScene"; }, 60)) << running()->getName();
    EXPECT_TRUE(campaign::handover(app()).combatAlive);
}

// The battle's result still reaches its screens when the mission info or the end bonus comes in
// another shape: those fields are passed over, the rest is taken.
TEST_F(ResultReply, FieldsOfAnotherShapeArePassedOverNotTheResult)
{
    app().state<app::Win01bData>().missionInfo = 200101;
    finish({{"playerInfo", {{"level", 6}}}, {"missionInfo", "x"}, {"missionEndBonusInfo", "none"}});
    const auto& store = app().state<app::Win01bData>();
    EXPECT_EQ(store.missionInfo, 200101);
    EXPECT_EQ(store.playerInfo->level, 6);
    EXPECT_TRUE(campaign::campaignProgress(app()).missionEndBonusInfo.empty());
    EXPECT_EQ(campaign::gui06Table(app()).fighterMoney, 30) << "the waves' drops alone";
    EXPECT_TRUE(h.runUntil([this] { return running()->getName() == "rewardScene"; }, 60)) << running()->getName();
}

TEST_F(ResultReply, TheChosenSupporterDecidesTheFirstResultScreen)
{
    struct Case {
        const char* friendId;
        bool npcFlag;
        bool friendFlag;
        const char* screen;
    };
    for (const Case& c : {Case{"20001", false, true, "overScene"}, Case{"30003", false, false, "overfriendScene"},
                          Case{"npc1", true, false, "overfriendScene"}}) {
        SCOPED_TRACE(c.friendId);
        showScreen("combatScene");
        data::SupportCandidate offered;
        offered.friendId = c.friendId;
        offered.npcFlag = c.npcFlag;
        offered.friendFlag = c.friendFlag;
        campaign::campaignProgress(app()).missionFriendCardInfo = {offered};
        auto& pick = campaign::handover(app()).gui05Data;
        pick.friendId = c.friendId;
        pick.npcFlag = c.npcFlag;
        finish({{"missionInfo", kMission}, {"missionEndBonusInfo", json::array()}});
        EXPECT_TRUE(h.runUntil([this, &c] { return running()->getName() == c.screen; }, 60)) << running()->getName();
    }
}

// A refusal is the server's answer: its text over the finished battle and the way on, to the
// world map after a campaign fight; nothing is kept to post again.
TEST_F(ResultReply, ARefusedResultShowsItsTextAndTheWayToTheWorldMap)
{
    app::sendMissionResult(app(), won());
    answer(7001, apptest::failed(4001));
    ASSERT_TRUE(failurePanel()) << "the player was left on the finished battle";
    EXPECT_EQ(failureText(), errorText(4001));
    EXPECT_FALSE(failureButton(app::kResultPostAgainTag)->isVisible());
    EXPECT_FALSE(kept());
    EXPECT_EQ(campaign::gui06Table(app()).fighterMoney, 30);
    failureButton(app::kResultWayHomeTag)->activate();
    EXPECT_TRUE(h.runUntil([this] { return running()->getName() == "mapScene"; }, 120)) << running()->getName();
}

// A reply that cannot be read confirms nothing: the result is kept, and the panel posts it again
// under its first id, so that a server that applied it answers with its first reply. A reply
// without its result is one: it names none of the rewards the server applied.
TEST_F(ResultReply, AnUnreadableResultIsKeptAndPostedAgainUnderItsId)
{
    for (const json& unreadable : {apptest::ok(json::array()), json{{"errorCode", "x"}, {"result", json::object()}},
                                   json{{"errorCode", 0}}, apptest::ok(nullptr)}) {
        SCOPED_TRACE(unreadable.dump());
        showScreen("combatScene");
        app::sendMissionResult(app(), won());
        answer(7001, unreadable);
        ASSERT_TRUE(failurePanel());
        EXPECT_EQ(failureText(), errorText(100));
        ASSERT_TRUE(kept());
        auto again = failureButton(app::kResultPostAgainTag);
        ASSERT_TRUE(again && again->isVisible());
        again->activate();
        const auto ids = idsOf(7001);
        ASSERT_GE(ids.size(), 2u);
        EXPECT_EQ(ids[ids.size() - 1], ids[ids.size() - 2]);
        EXPECT_EQ(ids.back(), kept()->requestId);
        EXPECT_FALSE(failurePanel());
        const auto replies = app().state<app::BattleResults>().replies;
        answer(7001, apptest::ok({{"missionInfo", kMission}, {"missionEndBonusInfo", json::array()}}));
        EXPECT_EQ(app().state<app::BattleResults>().replies, replies + 1);
        EXPECT_FALSE(kept());
    }
}

// The reconnect panel posted the result again while the first attempt was under way: both
// replies come, the tally counts the end bonus once.
TEST_F(ResultReply, AResultAnsweredTwiceIsCountedOnce)
{
    app::sendMissionResult(app(), won());
    h.advance(app::kReplyWaitSeconds + 0.2);
    auto panel = running()->getChildByTag(app::kReconnectPanelTag);
    ASSERT_TRUE(panel);
    auto menu = panel->getChildByTag(app::kReconnectLayoutTag)->getChildren().front()->getChildByTag(1);
    std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(app::kPostAgainButtonTag))->activate();
    const json reply =
        apptest::ok({{"missionInfo", kMission}, {"missionEndBonusInfo", {{{"type", 1}, {"code", 1}, {"num", 100}}}}});
    answer(7001, reply);
    answer(7001, reply);
    EXPECT_EQ(campaign::gui06Table(app()).fighterMoney, 130);
    EXPECT_EQ(app().state<app::BattleResults>().replies, 1u);
}

// A dead session (1005) leads back to login; the result waits and goes again under its id once a
// new login has the player's information, merged without the result screens.
TEST_F(ResultReply, AResultOfADeadSessionGoesAgainAfterTheNextLogin)
{
    app::sendMissionResult(app(), won());
    const std::string id = idsOf(7001).back();
    answer(7001, apptest::failed(1005));
    ASSERT_TRUE(kept());
    EXPECT_FALSE(failurePanel());
    ASSERT_TRUE(h.runUntil([this] { return running()->getName() == "loadScene"; }, 120)) << running()->getName();

    app().state<app::Session>().playerKey = "NEW-KEY";
    data::PlayerInfo p;
    p.exp = 40;
    app().state<app::Win01bData>().playerInfo = p;
    const auto* again = app().entries().find<app::PostKeptResultAgain>();
    ASSERT_TRUE(again && *again);
    (*again)();
    ASSERT_EQ(idsOf(app::MissionFinishAgain::code.code()), std::vector<std::string>{id});
    EXPECT_NE(h.http().lastPost()->body.find("k=NEW-KEY"), std::string::npos);
    answer(app::MissionFinishAgain::code.code(), apptest::ok({{"playerInfo", {{"exp", 90}}}}));
    EXPECT_FALSE(kept());
    EXPECT_EQ(app().state<app::Win01bData>().playerInfo->exp, 90);
    EXPECT_EQ(running()->getName(), "loadScene");
}

} // namespace
