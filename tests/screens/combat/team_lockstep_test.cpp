// The lockstep of a whole team battle: two and four headless phones against the dev server's team
// server join one room, are seated and play the battle to its end with scripted drags by the
// balls' owners. At the start of every turn all phones hold the same battle state; every Scroll
// the phones sent is in the dev server's relay log with its body; a fresh phone without a seat
// fed the dev server's notice log in order plays the same battle turn by turn. The four-phone run
// loses a member in the first turn (its ball is shot automatically everywhere) and has a phone
// that stops taking frames for a while and catches up through its queue.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <thread>

#include "team_drag.h"
#include "team_loopback.h"

namespace {

using team_test::Member;
namespace pb = team_test::pb;

// What one phone saw: the state hash at the start of every team turn (by turn number, counted
// from the battle's start), the Scrolls it sent, the longest queue it had.
struct Watch {
    std::vector<std::uint64_t> turnHashes;
    std::vector<combat::ShotSnapshot> sent;
    std::size_t longestQueue = 0;
    long long lastTurnStart = -1;
    bool shotThisTurn = false;
};

std::string hexDecode(const std::string& hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return out;
}

class TeamLockstep : public ::testing::Test {
protected:
    void SetUp() override
    {
        devserver::Options so;
        so.fixtureDir = std::string(BALL_SOURCE_DIR) + "/res/devserver";
        auto started = server.start(so);
        ASSERT_TRUE(started) << started.error();
        ports = *started;
    }
    void TearDown() override
    {
        members.clear();
        server.stop();
    }

    // Logs in `n` phones, makes one room, starts it and starts the battle on every phone.
    // `cardHp`: the cards' HP (0: the usual).
    void startRoom(int n, double cardHp = 0)
    {
        const long long cards[] = {4004001, 4004201, 4004001, 4004201};
        for (int i = 0; i < n; ++i) {
            members.push_back(std::make_unique<Member>(server, ports, "p" + std::to_string(i + 1), cards[i], cardHp));
            members.back()->backend->setFrameSeconds(1.0 / 30);
        }
        watches.assign(members.size(), Watch{});
        silent.assign(members.size(), false);
        for (auto& m : members) {
            auto& connection = m->app->longConnection();
            connection.LongConLogin(connection.dictionaries().c2s(app::kLoginGameName), false);
        }
        ASSERT_TRUE(frames([&] {
            return std::all_of(members.begin(), members.end(),
                               [](const auto& m) { return m->app->longConnection().g_isAccountConnect(); });
        }));
        app::onLongConCreateTeamCallBack(*members[0]->app, team_test::kTeamMission, std::nullopt);
        ASSERT_TRUE(frames([&] { return members[0]->created.has_value(); }));
        for (std::size_t i = 1; i < members.size(); ++i) {
            app::onLongConJoinTeamCallBack(*members[i]->app, members[0]->created->teamdto().id());
            ASSERT_TRUE(frames([&] { return members[i]->joined.has_value(); }));
            ASSERT_EQ(members[i]->joined->retcode(), 1);
        }
        app::onLongConStartGameCallBack(*members[0]->app);
        ASSERT_TRUE(frames([&] {
            return std::all_of(members.begin(), members.end(), [](const auto& m) { return m->start.has_value(); });
        }));
        for (std::size_t i = 0; i < members.size(); ++i) {
            members[i]->startBattle();
            ASSERT_NE(members[i]->battle(), nullptr) << members[i]->dump();
            watch(*members[i], watches[i]);
        }
    }

    // Records the turn hashes and the Scrolls sent of one phone.
    static void watch(Member& m, Watch& w)
    {
        combat::NetCbtProcedure& p = *m.battle();
        auto send = p.sendShot;
        p.sendShot = [send, &w](const combat::ShotSnapshot& shot) {
            w.sent.push_back(shot);
            if (send) {
                send(shot);
            }
        };
        p.afterTick = [&p, &w](long long) {
            w.longestQueue = std::max(w.longestQueue, p.infoQueue.size());
            const combat::CombatRecord* rec = p.record();
            if (rec != nullptr && rec->combatState == 1 && p.turnStartTick != w.lastTurnStart) {
                w.lastTurnStart = p.turnStartTick;
                w.shotThisTurn = false;
                w.turnHashes.push_back(p.teamStateHash(false));
            }
        };
    }

    // The owner's drag on its ball in play.
    static void dragOwnBall(Member& m, Watch& w, int turn)
    {
        w.shotThisTurn = true;
        team_test::dragOwnBall(*m.battle(), turn);
    }

    // One frame on every phone that takes frames, and the owners' drags: an owner shoots a while
    // after its turn began (a different while each turn, so that shots come at many ticks).
    void step(const std::vector<bool>& paused)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (!members[i] || paused[i]) {
                continue;
            }
            members[i]->backend->frame();
            combat::NetCbtProcedure* p = members[i]->battle();
            Watch& w = watches[i];
            const int turn = static_cast<int>(w.turnHashes.size());
            if (p != nullptr && !silent[i] && team_test::dueToShoot(*p, turn, w.shotThisTurn)) {
                dragOwnBall(*members[i], w, turn);
            }
        }
    }

    bool frames(const std::function<bool()>& done, int limit = 3000)
    {
        const std::vector<bool> none(members.size(), false);
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            step(none);
        }
        return done();
    }

    bool ended(std::size_t i)
    {
        combat::NetCbtProcedure* p = members[i] ? members[i]->battle() : nullptr;
        return members[i] == nullptr || p == nullptr || p->released() || p->isWin != -1;
    }

    // Plays until every phone still present has taken the end notice; `during` runs before each
    // frame with the frame's number and may pause phones or drop one.
    void playToTheEnd(const std::function<void(int, std::vector<bool>&)>& during, int limit = 40000)
    {
        std::vector<bool> paused(members.size(), false);
        for (int f = 0; f < limit; ++f) {
            bool all = true;
            for (std::size_t i = 0; i < members.size(); ++i) {
                all = all && ended(i);
            }
            if (all) {
                return;
            }
            during(f, paused);
            step(paused);
        }
        std::string states;
        for (auto& m : members) {
            states += m ? std::to_string(m->state()) + " " : "gone ";
        }
        FAIL() << "the battle did not end: " << states << "\n" << (members[0] ? members[0]->dump() : "");
    }

    // The turn hashes of every phone in `which` agree turn by turn; gives the number of turns.
    std::size_t expectSameTurns(const std::vector<std::size_t>& which)
    {
        const auto& first = watches[which[0]].turnHashes;
        for (std::size_t k : which) {
            const auto& other = watches[k].turnHashes;
            EXPECT_EQ(other.size(), first.size()) << "phone " << k;
            for (std::size_t t = 0; t < std::min(first.size(), other.size()); ++t) {
                EXPECT_EQ(other[t], first[t]) << "phone " << k << " turn " << t;
                if (other[t] != first[t]) {
                    break;
                }
            }
        }
        return first.size();
    }

    // Every Scroll with an impulse that a phone sent is in the dev server's relay log, in order,
    // with its member, card, impulse and seed.
    void expectRelayLogHoldsTheScrolls()
    {
        std::vector<std::string> relayed;
        for (const auto& e : server.logEntries()) {
            if (e.server == "team" && e.path == "relay") {
                relayed.push_back(e.body);
            }
        }
        std::vector<combat::ShotSnapshot> sent;
        for (const Watch& w : watches) {
            for (const combat::ShotSnapshot& s : w.sent) {
                if (s.x != 0 || s.y != 0) {
                    sent.push_back(s);
                }
            }
        }
        ASSERT_EQ(relayed.size(), sent.size());
        for (const combat::ShotSnapshot& s : sent) {
            const std::string body = "member " + std::to_string(s.memberPosition) + " card " +
                                     std::to_string(s.cardPosition) + " x " + std::to_string(s.x) + " y " +
                                     std::to_string(s.y) + " random " + std::to_string(s.random) + " timstamp ";
            EXPECT_TRUE(std::any_of(relayed.begin(), relayed.end(), [&body](const std::string& r) {
                return r.find(body) != std::string::npos;
            })) << body;
        }
    }

    // A fresh phone without a seat, started from the same start notice and fed the dev server's
    // notice log in order, one notice whenever its battle waits for one; gives its turn hashes.
    std::vector<std::uint64_t> replayTheLog()
    {
        auto replay = std::make_unique<Member>(server, ports, "replay", 4004001);
        replay->start = startNotice;
        replay->startBattle(false);
        EXPECT_NE(replay->battle(), nullptr);
        Watch w;
        watch(*replay, w);
        std::vector<std::pair<std::string, std::string>> notices;
        for (const auto& e : server.logEntries()) {
            if (e.server == "team" && e.path == "notice") {
                const auto space = e.body.find(' ');
                notices.emplace_back(e.body.substr(0, space), hexDecode(e.body.substr(space + 1)));
            }
        }
        std::size_t next = 0;
        for (int f = 0; f < 40000 && replay->battle() != nullptr && replay->battle()->isWin == -1; ++f) {
            combat::NetCbtProcedure& p = *replay->battle();
            // A member's loss is taken once the shot before it has been played and its turn left
            // (the live phones took it in that turn); the other notices when the battle waits.
            const bool loss = next < notices.size() && notices[next].first == "OfflineNotice" && p.infoQueue.empty() &&
                              p.tickShots.empty() && p.record()->combatState != 1;
            if (next < notices.size() && (loss || (p.awaitingMember() && p.infoQueue.empty()))) {
                const auto& [name, bytes] = notices[next++];
                if (name == "ScrollNotice") {
                    pb::ScrollNotice_S2C_Msg m;
                    m.ParseFromString(bytes);
                    p.scrollNotice(app::shotOf(m.scrollinfodto()), false);
                } else if (name == "PushScreenNotice") {
                    pb::PushScreenNotice_S2C_Msg m;
                    m.ParseFromString(bytes);
                    p.pushScreenNotice(m.sreenno(), false);
                } else if (name == "EndNotice") {
                    pb::EndNotice_S2C_Msg m;
                    m.ParseFromString(bytes);
                    p.endNotice(m.win(), false);
                } else if (name == "AimNotice") {
                    pb::AimNotice_S2C_Msg m;
                    m.ParseFromString(bytes);
                    p.aimNotice(m.x(), m.y(), m.send(), false);
                } else if (name == "OfflineNotice") {
                    pb::OfflineNotice_S2C_Msg m;
                    m.ParseFromString(bytes);
                    p.offlineNotice(m.memberdto().position(), m.memberdto().name());
                }
            }
            replay->backend->frame();
        }
        EXPECT_EQ(next, notices.size()) << "every notice was taken";
        EXPECT_TRUE(w.sent.empty() || std::all_of(w.sent.begin(), w.sent.end(),
                                                  [](const combat::ShotSnapshot& s) { return s.x == 0 && s.y == 0; }))
            << "a phone without a seat shoots nothing";
        return w.turnHashes;
    }

    // Four phones, the fourth paused for a while; the second member's phone is dropped once
    // `lose` holds. The other three keep equal turn hashes to the won end, every relayed shot is
    // in the relay log, the notice log replays to the same hashes, and the lost member's ball is
    // shot automatically on every phone after the loss. `shotBefore`: the member's own shot was
    // played by every phone (from its relay, not automatically).
    void playFourAndLoseTheSecond(const std::function<bool()>& lose, bool shotBefore = false)
    {
        ASSERT_NO_FATAL_FAILURE(startRoom(4));
        startNotice = members[0]->start;
        bool dropped = false;
        ASSERT_NO_FATAL_FAILURE(playToTheEnd([&](int f, std::vector<bool>& paused) {
            // The fourth phone takes no frames for a while: the others' shots wait in its queue.
            paused[3] = f >= 150 && f < 450;
            if (!dropped && lose()) {
                members[1].reset();
                dropped = true;
            }
        }));
        ASSERT_TRUE(dropped);
        const std::size_t turns = expectSameTurns({0, 2, 3});
        EXPECT_GE(turns, 6u);
        EXPECT_GE(watches[3].longestQueue, 2u) << "the phone behind caught up through its queue";
        // The lost member's ball (slot 3) was shot automatically on every phone after the loss.
        for (std::size_t i : {0u, 2u, 3u}) {
            const auto& log = members[i]->battle()->commandLog();
            const auto automatic = [](const combat::BattleCommand& c) {
                return c.kind == combat::BattleCommand::Kind::Shoot && c.automatic && c.slot == 3;
            };
            const auto firstAutomatic = std::find_if(log.begin(), log.end(), automatic);
            EXPECT_NE(firstAutomatic, log.end()) << "phone " << i;
            if (shotBefore) {
                EXPECT_TRUE(std::any_of(log.begin(), firstAutomatic,
                                        [](const combat::BattleCommand& c) {
                                            return c.kind == combat::BattleCommand::Kind::Shoot && c.relayed != 0 &&
                                                   c.slot == 3;
                                        }))
                    << "phone " << i << ": the member's own shot before the automatic ones";
            }
            EXPECT_EQ(members[i]->battle()->isWin, members[0]->battle()->isWin) << i;
        }
        expectRelayLogHoldsTheScrolls();
        const std::vector<std::uint64_t> replayed = replayTheLog();
        EXPECT_EQ(replayed, watches[0].turnHashes) << "the replay of the notice log";
    }

    devserver::DevServer server;
    devserver::Ports ports;
    std::vector<std::unique_ptr<Member>> members;
    std::vector<Watch> watches;
    std::vector<bool> silent; // phones whose owner never drags
    std::optional<pb::StartNotice_S2C_Msg> startNotice;
};

TEST_F(TeamLockstep, TwoPhonesPlayTheBattleToItsEndInStepAndTheLogReplaysIt)
{
    ASSERT_NO_FATAL_FAILURE(startRoom(2));
    startNotice = members[0]->start;
    ASSERT_NO_FATAL_FAILURE(playToTheEnd([](int, std::vector<bool>&) {}));
    const std::size_t turns = expectSameTurns({0, 1});
    EXPECT_GE(turns, 4u);
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i]->battle()->isWin, members[0]->battle()->isWin) << i;
    }
    expectRelayLogHoldsTheScrolls();
    const std::vector<std::uint64_t> replayed = replayTheLog();
    EXPECT_EQ(replayed, watches[0].turnHashes) << "the replay of the notice log";
}

TEST_F(TeamLockstep, FourPhonesWithALostMemberAndOneBehindStayInStep)
{
    // The second member leaves in the first turn, before its ball's turn comes.
    ASSERT_NO_FATAL_FAILURE(
        playFourAndLoseTheSecond([this] { return watches[0].turnHashes.size() == 1 && members[0]->state() == 1; }));
}

// The team server relays the member's shot before it tells of the loss. A phone that has not
// played that shot yet when it learns of the loss still plays it (not an automatic shot); the
// automatic shots come from the ball's next turn on, on every phone at the same tick.
struct LossMoment {
    const char* name;
    bool inEnemyPhase; // else in the frame the member's shot goes out
    friend void PrintTo(const LossMoment& m, std::ostream* os) { *os << m.name; }
};

class TeamLockstepLoss : public TeamLockstep, public ::testing::WithParamInterface<LossMoment> {};

TEST_P(TeamLockstepLoss, FourPhonesStayInStepWhenAMemberIsLostAfterItsBallsShot)
{
    const bool inEnemyPhase = GetParam().inEnemyPhase;
    ASSERT_NO_FATAL_FAILURE(playFourAndLoseTheSecond(
        [this, inEnemyPhase] {
            const auto& sent = watches[1].sent;
            const bool shot = std::any_of(sent.begin(), sent.end(),
                                          [](const combat::ShotSnapshot& s) { return s.x != 0 || s.y != 0; });
            return shot && (!inEnemyPhase || members[0]->state() == 4);
        },
        true));
}

INSTANTIATE_TEST_SUITE_P(Moments, TeamLockstepLoss,
                         ::testing::Values(LossMoment{"ShotGoesOut", false}, LossMoment{"EnemyPhase", true}),
                         [](const ::testing::TestParamInfo<LossMoment>& info) { return info.param.name; });

TEST_F(TeamLockstep, AMemberWhoLetsItsTurnStallIsDroppedAndTheOthersPlayOnInStep)
{
    // The third member never shoots. About 16 s into its first turn the waiting phones send the
    // idle sync; the team server finds the ball in play after the second member's shot (named by
    // its owner and its place in that owner's line-up), shoots it itself (by angle, at the turn's
    // start), tells the others its owner is lost and tells the owner that it was dropped: its
    // phone goes home, the others shoot its ball themselves from then on and stay in step to the
    // won end.
    ASSERT_NO_FATAL_FAILURE(startRoom(4));
    startNotice = members[0]->start;
    for (auto& m : members) {
        m->app->state<app::ScreenRegistry>().setInit("homeScene", [](app::App&, host::Scene&) {});
    }
    silent[2] = true;
    // Once it has left, the dropped phone's battle takes no notice and sends nothing.
    combat::NetCbtProcedure& gone = *members[2]->battle();
    int sentAfterLeaving = 0;
    gone.sendPushScreenMessage = [send = gone.sendPushScreenMessage, &gone, &sentAfterLeaving](int wave) {
        sentAfterLeaving += gone.released() ? 1 : 0;
        send(wave);
    };
    ASSERT_NO_FATAL_FAILURE(playToTheEnd([&](int f, std::vector<bool>& paused) {
        // The fourth phone takes no frames for a while: the others' shots wait in its queue.
        paused[3] = f >= 150 && f < 450;
    }));
    app::App& dropped = *members[2]->app;
    const auto home = dropped.state<app::SceneTable>().scene("homeScene");
    EXPECT_TRUE(home && dropped.director().runningScene() == home) << "the dropped member's phone went home";
    EXPECT_EQ(dropped.settings().getInteger("MModelState" + std::to_string(members[2]->userId)), 0);
    EXPECT_TRUE(gone.released());
    EXPECT_EQ(sentAfterLeaving, 0);
    const std::size_t turns = expectSameTurns({0, 1, 3});
    EXPECT_GE(turns, 6u);
    std::vector<std::string> names;
    bool automatic = false;
    for (const auto& e : server.logEntries()) {
        if (e.server == "team" && e.path == "notice") {
            names.push_back(e.body.substr(0, e.body.find(' ')));
            if (names.back() == "ScrollNotice") {
                pb::ScrollNotice_S2C_Msg m;
                ASSERT_TRUE(m.ParseFromString(hexDecode(e.body.substr(e.body.find(' ') + 1))));
                automatic = automatic || (m.scrollinfodto().auto_() && m.scrollinfodto().memberposition() == 3);
            }
        }
    }
    EXPECT_TRUE(automatic) << "the team server's own shot for the stalled ball";
    const auto offline = std::find(names.begin(), names.end(), "OfflineNotice");
    EXPECT_NE(offline, names.end());
    EXPECT_EQ(std::count(names.begin(), names.end(), "OfflineNotice"), 1);
    std::vector<std::string> stalled;
    for (const auto& e : server.logEntries()) {
        if (e.server == "team" && e.path == "stalled") {
            stalled.push_back(e.body);
        }
    }
    ASSERT_EQ(stalled.size(), 1u);
    EXPECT_NE(stalled[0].find(" member 3 card 1 "), std::string::npos) << stalled[0];
    for (std::size_t i : {0u, 1u, 3u}) {
        const auto& log = members[i]->battle()->commandLog();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                                [](const combat::BattleCommand& c) {
                                    return c.kind == combat::BattleCommand::Kind::Shoot && c.automatic && c.slot == 4;
                                }))
            << "phone " << i << " shot the dropped member's ball itself later";
        EXPECT_EQ(members[i]->battle()->isWin, 1) << i;
    }
    expectRelayLogHoldsTheScrolls();
    const std::vector<std::uint64_t> replayed = replayTheLog();
    EXPECT_EQ(replayed, watches[0].turnHashes) << "the replay of the notice log";
}

TEST_F(TeamLockstep, TwoPhonesLoseTheBattleAndBothReturnHomeWithTheTeamStateCleared)
{
    // Cards of 1 HP: the first enemy hit ends the team HP; the team server hears it from the
    // zero-impulse Scroll and sends the lost end notice.
    ASSERT_NO_FATAL_FAILURE(startRoom(2, 1));
    for (auto& m : members) {
        // The home screen's own modules are not loaded here: a plain scene stands in for it.
        m->app->state<app::ScreenRegistry>().setInit("homeScene", [](app::App&, host::Scene&) {});
    }
    auto home = [this](std::size_t i) {
        app::App& a = *members[i]->app;
        auto scene = a.state<app::SceneTable>().scene("homeScene");
        return scene && a.director().runningScene() == scene;
    };
    int rewards = 0;
    for (auto& m : members) {
        m->battle()->toReward = [&rewards] { ++rewards; };
    }
    const std::vector<bool> none(members.size(), false);
    for (int f = 0; f < 40000 && !(home(0) && home(1)); ++f) {
        step(none);
    }
    ASSERT_TRUE(home(0) && home(1)) << members[0]->dump();
    EXPECT_EQ(rewards, 0);
    // Up to the end, which each phone meets in its own turn (the notice played, or the team HP
    // found at 0 with the notice waiting in its queue).
    const auto& a = watches[0].turnHashes;
    const auto& b = watches[1].turnHashes;
    ASSERT_FALSE(a.empty());
    for (std::size_t t = 0; t < std::min(a.size(), b.size()); ++t) {
        EXPECT_EQ(a[t], b[t]) << "turn " << t;
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        app::App& client = *members[i]->app;
        EXPECT_TRUE(members[i]->battle()->combatEndState) << i;
        EXPECT_NE(members[i]->battle()->isWin, 1) << i;
        EXPECT_EQ(client.settings().getInteger("MModelState" + std::to_string(members[i]->userId)), 0) << i;
        EXPECT_FALSE(client.state<app::TeamModeState>().TeamInfo.has_value()) << "the room record goes with a defeat";
        EXPECT_FALSE(client.state<app::TeamModeState>().netCRD) << "the battle released";
        EXPECT_FALSE(client.tcp().isConnected()) << "the long connection closed";
    }
    // The team server's log: the zero-impulse Scrolls with team HP 0, then the lost end notice.
    bool zeroSync = false;
    bool lost = false;
    for (const auto& e : server.logEntries()) {
        if (e.server != "team" || e.path != "notice" || e.body.rfind("EndNotice ", 0) != 0) {
            continue;
        }
        pb::EndNotice_S2C_Msg m;
        ASSERT_TRUE(m.ParseFromString(hexDecode(e.body.substr(e.body.find(' ') + 1))));
        lost = lost || !m.win();
    }
    for (const Watch& w : watches) {
        for (const combat::ShotSnapshot& s : w.sent) {
            zeroSync = zeroSync || (s.x == 0 && s.y == 0 && s.ourHp == 0);
        }
    }
    EXPECT_TRUE(zeroSync);
    EXPECT_TRUE(lost);
}

} // namespace
