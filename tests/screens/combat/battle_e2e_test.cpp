// Whole solo battles of the sample data in the application, headless, against the dev server:
// from the loading screen through automatic shots to the coin sweep, the result request and its
// reply in the player store; and a defeat, a paid revive and the fight going on.

#include "battle_run_support.h"

#include <algorithm>
#include <regex>

#include "app/core_globals.h"
#include "combat/combat_init.h"
#include "combat/combat_procedure.h"
#include "combat/node_helpers.h"
#include "host/engine/menu.h"

namespace combattest {
namespace {

constexpr long long kMission = 200102; // two waves

TEST_F(BattleLoopbackTest, AWonBattleFromLoadingToTheResultReply)
{
    prepare(kMission, {4004001, 4004101}, 5000, 100000);
    ASSERT_FALSE(HasFatalFailure());
    const std::string key = app->state<app::BattleInputs>().preparation.missionFightKey;
    app::switchScene(*app, "LoadFlashScene");
    ASSERT_TRUE(backend->runUntil([this] { return app->state<app::LoadFlashState>().handOvers == 1; }, 600)) << dump();
    ASSERT_TRUE(backend->runUntil([this] { return inState(1); }, 600)) << dump();
    // A debug run traces the state hash as each turn starts.
    const std::regex turnTrace("battle tick [0-9]+ player turn, state [0-9a-f]{16}");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&turnTrace](const std::string& line) {
        return std::regex_match(line, turnTrace);
    })) << dump();

    // The coins: a sweep over the burst collects some, the rest collect themselves.
    ASSERT_TRUE(backend->runUntil(
        [this] { return inState(7) && battle()->coinNode && battle()->coinNode->getChildrenCount() > 20; }, 20000))
        << dump();
    auto& touch = app->director().touchDispatcher();
    host::Node* money = combat::childByTags(battle()->rootLayer.get(), {3, 15, 4});
    ASSERT_NE(money, nullptr);
    const std::string before = combat::labelText(money);
    touch.touchBegan({320, 720});
    for (int i = 0; i < 60; ++i) {
        const double a = i * 0.35;
        touch.touchMoved({320 + 120 * std::cos(a) * i / 60.0, 720 + 120 * std::sin(a) * i / 60.0});
        backend->frame();
    }
    touch.touchEnded({320, 720});
    ASSERT_TRUE(backend->runUntil([this] { return app->state<app::BattleResults>().replies == 1; }, 3000)) << dump();

    const data::Record* row = app->state<app::RepositoryState>().repository.find("Mission", kMission);
    ASSERT_NE(row, nullptr);
    EXPECT_NE(combat::labelText(money), before);
    EXPECT_EQ(combat::labelText(money), data::formatNumber(row->numberOr("totalMoney", 0)));

    const nlohmann::json sent = sentParams("finish");
    EXPECT_EQ(sent.value("missionCode", 0LL), kMission);
    EXPECT_EQ(sent.value("friendId", -1LL), 0); // a computer supporter: a bare 0
    EXPECT_TRUE(sent["costTime"].is_number_integer());
    EXPECT_EQ(sent.value("rank", ""), "a");
    EXPECT_GE(sent.value("star", 0), 1);
    EXPECT_LE(sent.value("star", 0), 3);
    EXPECT_EQ(sent.value("star", 0), app->state<app::BattleInputs>().preparation.combatStar);
    // The key is masked in the server's log; the server answers only the key it issued.
    EXPECT_EQ(sent.value("missionFightKey", ""), "***");
    EXPECT_FALSE(key.empty());
    EXPECT_EQ(replyCode("finish"), 0);

    // The reply in the player store: the exp the server gave, the figures from before kept.
    const auto& results = app->state<app::BattleResults>();
    EXPECT_EQ(results.NowExp, 340);
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->exp, 470) << "the stage's 70 and its drops' 60";
    EXPECT_EQ(app->state<app::Win01bData>().missionInfo, 200202) << "the newest open stage, not the stage fought";
    EXPECT_EQ(results.missionEndBonusInfo.size(), 1u);
    const auto& stages = app->state<app::CoreGlobals>().freshData.info22010;
    ASSERT_EQ(stages.count("2001"), 1u);
    ASSERT_FALSE(stages.at("2001").empty());
    EXPECT_EQ(stages.at("2001")[0].missionCode, kMission);
    // The battle is released; the result screen comes a frame later.
    EXPECT_TRUE(battle()->army.empty());
    EXPECT_FALSE(battle()->Procedure->bCanSpeedUp);
    EXPECT_TRUE(backend->runUntil(
        [this] {
            const std::string running = app->director().runningScene()->getName();
            return running == "rewardScene" || running == "overScene" || running == "overfriendScene";
        },
        600))
        << app->director().runningScene()->getName();

    // The fight key is spent: the same result again is refused.
    app::send(*app, app::MissionFinish{battle()->Procedure->combatResult()});
    ASSERT_TRUE(backend->runUntil([this] { return replyCode("finish") != 0; }, 3000));
    EXPECT_EQ(replyCode("finish"), 7001);
}

// The loading road reached again while a battle runs (a stage entry's reply handled twice did
// so) makes a new battle context: the running battle's procedure and its timers keep the one
// they hold until the battle lets go of it.
TEST_F(BattleLoopbackTest, AContextReplacedDuringTheBattleLivesOnUnderIt)
{
    prepare(kMission, {4004001, 4004101}, 5000, 100000);
    ASSERT_FALSE(HasFatalFailure());
    app::switchScene(*app, "LoadFlashScene");
    ASSERT_TRUE(backend->runUntil([this] { return inState(1); }, 1200)) << dump();
    combat::CombatContext* held = &battle()->Procedure->context();
    auto& state = app->state<app::CombatAppState>();
    ASSERT_EQ(state.context.get(), held);

    combat::CombatContext& fresh = app::makeBattleContext(*app);
    EXPECT_NE(&fresh, held);
    ASSERT_EQ(state.retired.size(), 1u) << "the running battle's context was freed under it";
    EXPECT_EQ(state.retired[0].get(), held);
    // The automatic shots go on on the context they hold.
    ASSERT_TRUE(backend->runUntil([this] { return battle()->isFight; }, 600)) << dump();
    EXPECT_EQ(&battle()->Procedure->context(), held);

    // Once no battle holds it, the next context frees it.
    app->state<app::CombatAppState>().globals.releaseGcombat();
    app::makeBattleContext(*app);
    EXPECT_TRUE(state.retired.empty());
}

// The battle's gates (auto-fight from VIP 1, the speed-up cap) read the VIP level the store holds,
// the one the VIP screen shows; a battle that left it unknown refused auto-fight at any VIP level.
TEST_F(BattleLoopbackTest, TheBattleReadsTheStoredVipLevel)
{
    auto& info = *app->state<app::Win01bData>().playerInfo;
    for (const long long vip : {0LL, 1LL, 7LL}) {
        info.vipLevel = vip;
        const combat::CombatContext& ctx = app::makeBattleContext(*app);
        ASSERT_TRUE(ctx.player.vipLevel.has_value()) << "VIP " << vip;
        EXPECT_EQ(*ctx.player.vipLevel, vip);
    }
    EXPECT_EQ(combat::checkSUN(app::makeBattleContext(*app).player, 6), 6); // VIP 7 lifts the cap
}

TEST_F(BattleLoopbackTest, ADefeatIsRevivedForFiftyGoldAndTheFightGoesOn)
{
    prepare(kMission, {4004001}, 1, 1); // the first enemy turn ends the line-up
    ASSERT_FALSE(HasFatalFailure());
    app::switchScene(*app, "LoadFlashScene");
    auto reliveView = [this]() -> host::Node* {
        return battle() != nullptr && battle()->rootLayer ? battle()->rootLayer->getChildByTag(500).get() : nullptr;
    };
    ASSERT_TRUE(backend->runUntil([&] { return reliveView() != nullptr; }, 20000)) << dump();
    EXPECT_EQ(battle()->combatState, 11);
    EXPECT_TRUE(battle()->Procedure->deadModel);
    EXPECT_EQ(battle()->Procedure->juejiSelfPoint.at(2), 0); // every ultimate ready

    const long long gold = app->state<app::Win01bData>().playerInfo->gold;
    auto* revive = dynamic_cast<host::MenuItem*>(combat::childByTags(reliveView(), {0, 80, 1}));
    ASSERT_NE(revive, nullptr);
    ASSERT_TRUE(revive->activate());
    ASSERT_TRUE(backend->runUntil([&] { return !battle()->Procedure->deadModel; }, 3000)) << dump();
    EXPECT_EQ(reliveView(), nullptr);
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->gold, gold - 50);
    const auto hp = battle()->Procedure->getDecryptHP();
    EXPECT_EQ(hp.first, hp.second);
    EXPECT_EQ(battle()->combatState, 1);
    EXPECT_EQ(sentParams("revive").value("missionCode", ""), std::to_string(kMission)); // quoted

    // Give up from the next defeat: home, the battle released.
    ASSERT_TRUE(backend->runUntil([&] { return reliveView() != nullptr; }, 20000)) << dump();
    auto* giveUp = dynamic_cast<host::MenuItem*>(combat::childByTags(reliveView(), {0, 80, 2}));
    ASSERT_NE(giveUp, nullptr);
    // A later module that defines the global give-up name must not change the battle's button.
    app->handlers().set("menuhomepageSelector07_15", [](host::Node&) { FAIL() << "the team module's give-up"; });
    ASSERT_TRUE(giveUp->activate());
    EXPECT_TRUE(battle()->army.empty());
    EXPECT_TRUE(backend->runUntil([&] { return app->director().runningScene()->getName() == "homeScene"; }, 600))
        << dump();
}

} // namespace
} // namespace combattest
