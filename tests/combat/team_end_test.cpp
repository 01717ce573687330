// The team battle's damage, drops and end on one phone of a room of two: the room's rewards by
// wave, sorted by type and dropped from the end of each list; the team HP reaching 0 with and
// without a queued end notice; the ends by notice into the reward screen or home; the protection
// of an invincible enemy and not of the void state; one end per battle; the ways back of a phone
// that was away.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/combat_slot.h"
#include "host/engine/node.h"
#include "team_battle_run.h"

namespace combat::test {
namespace {

TeamBonus wave(int type, std::vector<long long> codes)
{
    TeamBonus b;
    b.type = type;
    for (long long code : codes) {
        b.rewards.push_back({code, 4});
    }
    return b;
}

class TeamEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Out of order: the list of type 1 is wave 1's whatever its place.
        ASSERT_TRUE(run.begin(std::nullopt, {wave(2, {21, 22}), wave(1, {11, 12, 13}), wave(3, {31})}));
        NetCbtProcedure& p = run.procedure();
        p.saveEnded = [this] { ++saves; };
        p.toReward = [this] { ++rewards; };
        p.dropTeamInfo = [this] { ++dropsOfRoom; };
        p.leaveBattle = [this] { ++homes; };
        p.sendShot = [this](const ShotSnapshot& s) { sent.push_back(s); };
        p.battleSceneRunning = [this] { return sceneRuns; };
        run.toTeamTurn();
        ASSERT_EQ(run.state(), 1);
    }

    void frames(const std::function<bool()>& done, int limit = 6000)
    {
        for (int i = 0; i < limit && !done(); ++i) {
            run.frame();
        }
    }

    int firstEnemy()
    {
        for (const auto& [slot, unit] : run.record().army) {
            if (slot >= CombatSlot::kFirstEnemy && !unit.isDead) {
                return slot;
            }
        }
        return 0;
    }

    TeamBattleRun run{1, 4242};
    int saves = 0;
    int rewards = 0;
    int dropsOfRoom = 0;
    int homes = 0;
    bool sceneRuns = true;
    std::vector<ShotSnapshot> sent;
};

TEST_F(TeamEndTest, EachDeathDropsTheNextRewardOfItsWaveFromTheEndOfTheSortedList)
{
    NetCbtProcedure& p = run.procedure();
    EXPECT_EQ(p.dropCountTable, (std::vector<int>{3, 2, 1}));
    const int enemy = firstEnemy();
    ASSERT_NE(enemy, 0);
    // Five deaths in wave 1 with three rewards: 13, 12, 11, then nothing.
    for (int i = 0; i < 5; ++i) {
        p.dropFightItem(enemy);
    }
    ASSERT_EQ(p.dropped.size(), 3u);
    EXPECT_EQ(p.dropped[0].code, 13);
    EXPECT_EQ(p.dropped[1].code, 12);
    EXPECT_EQ(p.dropped[2].code, 11);
    EXPECT_EQ(p.dropCountTable[0], 0);
    // The next wave draws from the list of type 2; a wave without an entry drops nothing.
    CombatRecord& rec = run.record();
    const int last = rec.lastCombatTimes;
    rec.lastCombatTimes = rec.maxCombatTimes - 1; // wave 2
    p.dropFightItem(enemy);
    EXPECT_EQ(p.dropped.back().code, 22);
    rec.lastCombatTimes = rec.maxCombatTimes - 4; // wave 5: no entry
    p.dropFightItem(enemy);
    EXPECT_EQ(p.dropped.size(), 4u);
    rec.lastCombatTimes = last;
}

TEST_F(TeamEndTest, AnEscapingBossTakesItsGuardWithItsOwnDropAndCarriesTheOverflow)
{
    NetCbtProcedure& p = run.procedure();
    CombatRecord& rec = run.record();
    std::vector<int> enemies;
    for (const auto& [slot, unit] : rec.army) {
        if (slot >= CombatSlot::kFirstEnemy && !unit.isDead) {
            enemies.push_back(slot);
        }
    }
    ASSERT_GE(enemies.size(), 2u);
    // Wave 1: a boss of two HP layers with a guard escapes, 50 beyond its HP carried over; the
    // guard dies in its own death step with its own drop, and the boss (not on the last wave)
    // drops too.
    CombatUnit& boss = *rec.unit(enemies[0]);
    boss.nKind = 1;
    boss.pronhp = 2;
    boss.defMon = {enemies[1]};
    p.makeDamage(enemies[0], boss.HP + 50);
    EXPECT_EQ(rec.bossOverHP, 50);
    EXPECT_EQ(rec.unit(enemies[1])->HP, 0);
    frames([&] { return p.dropped.size() >= 2; }, 600);
    for (int i = 0; i < 300; ++i) {
        run.frame();
    }
    ASSERT_EQ(p.dropped.size(), 2u) << "one drop each, none twice";
    EXPECT_EQ(p.dropCountTable[0], 1);
    EXPECT_TRUE(rec.unit(enemies[1])->isDead);
}

TEST_F(TeamEndTest, OnTheLastWaveADyingBossDropsNothingWhileItsGuardDropsItsWavesReward)
{
    // The sample mission's first wave taken for its last (one wave left): the rewards are the
    // last wave's (type 2), dropped from the end of its list.
    NetCbtProcedure& p = run.procedure();
    CombatRecord& rec = run.record();
    rec.lastCombatTimes = 1;
    std::vector<int> enemies;
    for (const auto& [slot, unit] : rec.army) {
        if (slot >= CombatSlot::kFirstEnemy && !unit.isDead) {
            enemies.push_back(slot);
        }
    }
    ASSERT_GE(enemies.size(), 2u);
    const auto wave = static_cast<std::size_t>(rec.maxCombatTimes - 1);
    ASSERT_LT(wave, p.dropCountTable.size());
    ASSERT_EQ(p.dropCountTable[wave], 2);
    CombatUnit& boss = *rec.unit(enemies[0]);
    boss.nKind = 1;
    boss.pronhp = 1; // dies, no escape
    boss.defMon = {enemies[1]};
    p.makeDamage(enemies[0], boss.HP + 10);
    frames([&] { return rec.unit(enemies[0])->isDead && !p.dropped.empty(); }, 600);
    for (int i = 0; i < 300; ++i) {
        run.frame();
    }
    ASSERT_EQ(p.dropped.size(), 1u) << "the guard's drop only";
    EXPECT_EQ(p.dropped[0].code, 22);
    EXPECT_EQ(p.dropCountTable[wave], 1);
    EXPECT_EQ(rec.bossOverHP, 0) << "a boss that dies carries nothing over";
    EXPECT_TRUE(rec.unit(enemies[1])->isDead);
}

TEST_F(TeamEndTest, TeamHpAtZeroSendsTheZeroSyncOrEndsAtOnceWithAQueuedEnd)
{
    NetCbtProcedure& p = run.procedure();
    const auto seed = seededState(run.netCRD());
    p.makeDamage(2, 1e9);
    EXPECT_EQ(p.getDecryptHP().first, 0);
    ASSERT_EQ(sent.size(), 1u) << "the zero-impulse Scroll";
    EXPECT_EQ(sent[0].x, 0);
    EXPECT_EQ(sent[0].y, 0);
    EXPECT_EQ(sent[0].ourHp, 0);
    EXPECT_EQ(seededState(run.netCRD()), seed) << "the shared generator goes on untouched";
    EXPECT_FALSE(p.combatEndState) << "the battle waits for the end notice";
    p.makeDamage(3, 10);
    EXPECT_EQ(sent.size(), 1u) << "nothing more at 0";

    // Again at full HP, with the end notice queued: the defeat at once, the room record dropped
    // after its effect and home 2 s later; a second end does nothing.
    p.setEncryptHP(p.getDecryptHP().second);
    p.addQueue(QueueEntry{4, std::nullopt, [] {}});
    p.makeDamage(2, 1e9);
    EXPECT_TRUE(p.combatEndState);
    EXPECT_EQ(run.state(), 11);
    EXPECT_EQ(saves, 1);
    p.combatEnd(true);
    EXPECT_EQ(saves, 1) << "one end per battle";
    frames([this] { return homes > 0; });
    EXPECT_EQ(dropsOfRoom, 1);
    EXPECT_EQ(homes, 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(saves, 2) << "doEnd saves 0 again";
}

TEST_F(TeamEndTest, TheLastWavesFinalSyncsLeaveTheSharedGeneratorAsItWas)
{
    // A phone that finds the end notice already queued at the wave end sends one final sync,
    // one that waits for it sends two (at the wave end and when the notice is played): neither
    // may move the shared generator, or the phones draw the coins and drops apart.
    NetCbtProcedure& p = run.procedure();
    CombatRecord& rec = run.record();
    rec.lastCombatTimes = 1;
    for (auto& [slot, unit] : rec.army) {
        if (slot >= CombatSlot::kFirstEnemy) {
            unit.isDead = true;
            unit.HP = 0;
        }
    }
    const auto seed = seededState(run.netCRD());
    p.doAutoCombat(7);
    ASSERT_EQ(sent.size(), 1u) << "the final sync";
    EXPECT_EQ(sent[0].x, 0);
    EXPECT_EQ(sent[0].y, 0);
    EXPECT_EQ(seededState(run.netCRD()), seed);
    p.endNotice(true, false);
    ASSERT_EQ(sent.size(), 2u) << "the sync again when the won end is played";
    EXPECT_EQ(sent[1].random, sent[0].random) << "both drawn from the same generator state";
}

struct EndCase {
    const char* name;
    bool win;
    bool teamHpZero; // the team HP is 0 when the notice is played
    int rewards;
    int homes;
    int roomDropped;
};

TEST_F(TeamEndTest, TheEndNoticeLeadsToTheRewardScreenOrHome)
{
    // A fresh battle per case: the cases run one after another on new phones.
    const EndCase cases[] = {
        {"won", true, false, 1, 0, 0},
        {"won with team HP 0 (no coins to collect)", true, true, 1, 0, 0},
        {"lost", false, false, 0, 1, 1},
    };
    for (const EndCase& c : cases) {
        TeamBattleRun phone{1, 99};
        ASSERT_TRUE(phone.begin());
        int rewardsHere = 0;
        int homesHere = 0;
        int dropped = 0;
        NetCbtProcedure* p = &phone.procedure();
        p->toReward = [&] { ++rewardsHere; };
        p->leaveBattle = [&] { ++homesHere; };
        p->dropTeamInfo = [&] { ++dropped; };
        p->battleSceneRunning = [] { return true; };
        phone.toTeamTurn();
        ASSERT_EQ(phone.state(), 1) << c.name;
        if (c.teamHpZero) {
            p->setEncryptHP(0.0);
        }
        p->endNotice(c.win, false);
        EXPECT_EQ(p->isWin, c.win ? 1 : 0) << c.name;
        for (int i = 0; i < 3000 && rewardsHere == 0 && homesHere == 0; ++i) {
            phone.frame();
        }
        EXPECT_EQ(rewardsHere, c.rewards) << c.name;
        EXPECT_EQ(homesHere, c.homes) << c.name;
        EXPECT_EQ(dropped, c.roomDropped) << c.name;
        if (c.win && !c.teamHpZero) {
            EXPECT_NE(p->missionDataInfo, nullptr) << "the row whose money the coins burst";
        }
    }
}

TEST_F(TeamEndTest, AMemberNoLongerInATeamLeavesThirteenSecondsLaterUnlessTheEndCame)
{
    NetCbtProcedure& p = run.procedure();
    std::vector<std::string> tips;
    p.showTip = [&tips](const std::string& t) { tips.push_back(t); };
    p.scrollReply(1004);
    ASSERT_EQ(tips.size(), 1u);
    run.runLink(9.9);
    EXPECT_EQ(tips.size(), 1u);
    run.runLink(0.2);
    EXPECT_EQ(tips.size(), 2u) << "the second tip 10 s later";
    EXPECT_EQ(homes, 0);
    run.runLink(3);
    EXPECT_EQ(homes, 1) << "doEnd 3 s after it";
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(p.combatEndState);

    // The end notice played meanwhile: the delayed end does nothing.
    TeamBattleRun phone{1, 99};
    ASSERT_TRUE(phone.begin());
    int left = 0;
    phone.procedure().leaveBattle = [&left] { ++left; };
    EXPECT_TRUE(phone.procedure().checkNoticEnd(1004));
    phone.procedure().isWin = 1;
    phone.runLink(14);
    EXPECT_EQ(left, 0);
}

// A phone the team server holds for gone closes its long connection as it leaves, so that its
// next room or its re-entry logs in again; the offline tip also ends the saved team state.
TEST_F(TeamEndTest, APhoneTheTeamServerDroppedClosesItsConnectionAsItLeaves)
{
    struct Case {
        const char* name;
        bool tip;      // the offline tip, else an offline notice
        bool mine;     // the notice names this phone
        int leaves;    // home, the connection closed
        int saved;     // MModelState 0
        int forgotten; // the room record dropped
    };
    const Case cases[] = {
        {"offline notice of this phone", false, true, 1, 0, 0},
        {"offline notice of the mate", false, false, 0, 0, 0},
        {"offline tip", true, false, 1, 1, 1},
    };
    for (const Case& c : cases) {
        TeamBattleRun phone{2, 77};
        ASSERT_TRUE(phone.begin()) << c.name;
        NetCbtProcedure& p = phone.procedure();
        int homesHere = 0;
        int closed = 0;
        int savedHere = 0;
        int forgot = 0;
        p.leaveBattle = [&] { ++homesHere; };
        p.disconnect = [&] { ++closed; };
        p.saveEnded = [&] { ++savedHere; };
        p.dropTeamInfo = [&] { ++forgot; };
        phone.toTeamTurn();
        ASSERT_EQ(phone.state(), 1) << c.name;
        if (c.tip) {
            p.offlineTip();
        } else {
            p.offlineNotice(c.mine ? p.myIDPos : p.myIDPos % 2 + 1, "mate");
        }
        EXPECT_EQ(homesHere, c.leaves) << c.name;
        EXPECT_EQ(closed, c.leaves) << c.name;
        EXPECT_EQ(savedHere, c.saved) << c.name;
        EXPECT_EQ(forgot, c.forgotten) << c.name;
    }
}

TEST_F(TeamEndTest, AnInvincibleEnemyTakesNoDamageAndTheVoidStateGivesNoProtection)
{
    NetCbtProcedure& p = run.procedure();
    const int enemy = firstEnemy();
    ASSERT_NE(enemy, 0);
    CombatUnit& unit = *run.record().unit(enemy);
    const double hp = unit.HP;
    unit.invincible.first = true;
    p.doDamage(2, enemy, false);
    EXPECT_EQ(unit.HP, hp);
    unit.invincible.first = false;
    unit.nothingNess = true;
    p.doDamage(2, enemy, false);
    EXPECT_LT(unit.HP, hp);
}

TEST_F(TeamEndTest, TheWaysBackOfAPhoneThatWasAway)
{
    NetCbtProcedure& p = run.procedure();
    // The battle found over: the tip and the silent player request.
    std::vector<std::string> tips;
    int requests = 0;
    p.showTip = [&tips](const std::string& t) { tips.push_back(t); };
    p.requestPlayerInfo = [&requests] { ++requests; };
    p.reEnterLoginGame();
    EXPECT_EQ(tips, std::vector<std::string>{"战斗已经结束，如果胜利奖励已至包裹。"});
    EXPECT_EQ(requests, 1);

    // A snapshot in a wave intro: applied at the intro's end for the same wave only.
    CombatRecord& rec = run.record();
    ShotSnapshot shot;
    shot.memberPosition = 1;
    shot.cardPosition = 1;
    shot.screenNo = rec.lastCombatTimes + 1;
    rec.combatState = 8;
    p.reEnterScrollInfo(shot);
    EXPECT_FALSE(p.screenReset);
    EXPECT_EQ(rec.combatState, 8);
    shot.screenNo = rec.lastCombatTimes;
    p.reEnterScrollInfo(shot);
    EXPECT_TRUE(p.screenReset);
    EXPECT_EQ(rec.combatState, 8);
    ASSERT_TRUE(p.scrollInfoDTO.has_value());

    // The room as the team server holds it lists this member offline (dropped while away): its
    // balls are marked so before the resynchronisation, shot automatically as on the other phones.
    for (const auto& [slot, seat] : p.seats) {
        ASSERT_FALSE(seat.isOffline) << slot;
    }
    p.reEnterScrollInfo(shot, {1});
    for (const auto& [slot, seat] : p.seats) {
        EXPECT_EQ(seat.isOffline, seat.memPos == 1) << slot;
        EXPECT_EQ(p.shotAutomatically(slot), seat.memPos == 1) << slot;
    }

    // The ultimate's particles and hint go when the phone comes back.
    for (int tag : {1023, 101, 102}) {
        rec.gameLayer->addChild(host::Node::create(), 0, tag);
    }
    p.nowAvailableTarget = 2;
    p.dealJueji();
    for (int tag : {1023, 101, 102}) {
        EXPECT_EQ(rec.gameLayer->getChildByTag(tag), nullptr) << tag;
    }

    // doEnd once the battle scene runs no more: a line and nothing else.
    sceneRuns = false;
    p.doEnd();
    EXPECT_EQ(homes, 0);
    EXPECT_FALSE(p.combatEndState);
    EXPECT_EQ(run.echoed().back(), "Warning!no resp");
    sceneRuns = true;
    p.doEnd();
    EXPECT_EQ(homes, 1);
    EXPECT_TRUE(p.combatEndState);
}

} // namespace
} // namespace combat::test
