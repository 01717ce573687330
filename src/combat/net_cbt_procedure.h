#pragma once
// The team battle's procedure: the solo battle's rules, with the seats of the local player, the
// shot snapshot every shot carries (ball positions and countdowns, enemy HP and countdowns), the
// check a relayed snapshot passes before it is applied, and its application (forceChange), so
// that every member's phone starts a relayed shot from the same state with the same seed.
//
// The snapshot here is plain data; the long connection's messages carry it field for field.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "combat/battle_inputs.h"
#include "combat/combat_procedure.h"

namespace combat {

// The slots of a team battle: the four team balls and the enemies.
inline constexpr int kFirstTeamSlot = 2;
inline constexpr int kLastTeamSlot = 5;
inline constexpr int kFirstEnemySlot = 11;
inline constexpr int kLastEnemySlot = 22;

// One team ball of a snapshot (`PostionDTO`).
struct SnapshotBall {
    int memberPosition = 0;
    int cardPosition = 0;
    int x = 0;
    int y = 0;
    int playerSkillPoint = 0;
    bool operator==(const SnapshotBall&) const = default;
};

// One enemy of a snapshot (`MonsterDTO`): its slot, HP and the countdown text.
struct SnapshotMonster {
    int n = 0;
    int hp = 0;
    std::string monsterSkillPoint;
    bool operator==(const SnapshotMonster&) const = default;
};

// One shot (`Scroll` as sent, `ScrollInfoDTO` as relayed).
struct ShotSnapshot {
    int memberPosition = 0;
    int cardPosition = 0;
    int x = 0;
    int y = 0;
    int ourHp = 0;
    int random = 0;
    int screenNo = 0;
    int bossRound = 0;
    long long timstamp = 0;
    std::optional<bool> bigSkill;
    // Ticks of the battle clock from the start of the shooter's turn to the shot: every member
    // fires it at that tick of the same turn. Absent: played when it is taken.
    std::optional<long long> tick;
    // A shot the team server made for the member (played at once, by angle).
    bool automatic = false;
    int angle = 0;
    std::vector<SnapshotBall> balls;
    std::vector<SnapshotMonster> monsters;
};

// Who owns a team ball: its card's place in the owner's line-up and the owner's member position.
struct BallSeat {
    int posNCB = 0;
    int memPos = 0;
    bool isOffline = false;
};

// The field a snapshot's positions must lie in.
inline constexpr double kFieldWidth = 320;
inline constexpr double kFieldHeight = 480;

// "Rounded up": the ceiling, negatives included (-2.5 -> -2).
int roundUp(double value);
// The countdown text "[active,passive,common,lead]"; a missing value is written 0.
std::string countdownText(const std::array<std::optional<int>, 4>& countdowns);
// The four whole numbers of a countdown text; nothing unless it is a JSON array of exactly four
// whole numbers, none below 0.
std::optional<std::array<int, 4>> parseCountdowns(const std::string& text);

// One entry of the replay queue: its kind (0 a relayed shot, 1 an aim, 2 a push to a wave, 4 the
// end, 5 the answer to this phone's push), the relayed shot of kind 0, and what plays it.
struct QueueEntry {
    int kind = 0;
    std::optional<ShotSnapshot> shot;
    std::function<void()> play;
};

// What a relayed snapshot is checked against: the balls of the battle (member position, card
// position), each enemy slot's maximum HP, and the team HP with its maximum.
struct SnapshotLimits {
    std::vector<std::pair<int, int>> balls;
    std::map<int, double> enemyMaxHp;
    double teamHp = 0;
    double teamMaxHp = 0;
};
// Drops every entry that fails the checks (a ball or enemy not in the battle, an HP outside
// 0..its maximum, a position outside the field, a countdown below 0, a countdown text that is not
// four whole numbers), with a line for each to `report`; a team HP outside 0..the maximum becomes
// the present one. Gives the entries dropped.
int checkShot(ShotSnapshot& shot, const SnapshotLimits& limits, const std::function<void(const std::string&)>& report);

// One wave's rewards in the room record (`TeamBonusDTO`): its type and its rewards as listed.
// Sorted by type, entry w (from 1) holds what wave w drops.
struct TeamBonus {
    int type = 0;
    std::vector<DropShow> rewards;
};

class NetCbtProcedure : public CombatProcedure {
public:
    // Instance fields of the team battle.
    int myIDPos = 0;
    int myPos1 = 0;
    int myPos2 = 0;
    std::map<int, BallSeat> seats; // team slot 2..5 -> its owner
    int isWin = -1;                // -1 undecided, 0 lost, 1 won
    int speedUpNum3 = 0;
    int addPoint = 1;
    bool PSSwitch = false;
    bool combatEndState = false;
    long long scrollTimstamp = 0;
    bool screenReset = false;
    std::optional<ShotSnapshot> scrollInfoDTO;
    long long netCbtHandle = -1; // the replay pump's timer; -1 = none
    bool linkReset = false;      // a rejoin: resynchronise when the first wave intro ends
    int linkResetScreen = 0;     // the rejoin snapshot's screenNo
    // The shared generator's slot: reseeded with each shot's seed.
    SharedDraw* netCRD = nullptr;
    // Sends the snapshot of an own shot ("Scroll"); set by the application. The other messages
    // of the battle: "AutoScrollEnd" (member position, card position), "PushScreen" (the wave),
    // "SynAutoScroll" (a snapshot without seed or impulse).
    std::function<void(const ShotSnapshot&)> sendShot;
    std::function<void(int memberPosition, int cardPosition)> sendAutoScrollEnd;
    std::function<void(int wave)> sendPushScreenMessage;
    std::function<void(const ShotSnapshot&)> sendSynAutoScroll;
    int autoScrollCount = 0;
    long long autoScrollHandle = -1; // the idle counter's timer; -1 = none
    // The replay queue and the catch-up speed: 2 + 2 x the entries waiting.
    std::vector<QueueEntry> infoQueue;
    int speedUpNum = 2;

    // The tick at which the present team turn began (the base of a shot's `tick`).
    long long turnStartTick = 0;
    // Relayed shots handed to the battle's command path, by timstamp, until their tick comes.
    std::map<long long, ShotSnapshot> tickShots;

    void create() override;
    // The wave end's flags: the end was taken, the push was answered, the next wave may start.
    bool receiveEND = false;
    bool receivePS = false;
    // The wave end waits for the team server (a push answer or notice, the end notice).
    bool waitingServer = false;
    // What the battle shows and where it leaves to, set by the application.
    std::function<void(const std::string&)> showTip;
    std::function<void()> leaveBattle; // `selfKicked`: back to the home screen
    // This member was dropped from the room (`OfflineTip`): the room is forgotten and the battle left.
    void offlineTip();

    // The team battle's turn loop (states -1 and 0..11).
    void doAutoCombat(int state) override;
    // The slot after `slot` in the shooting order (after 5 comes 2).
    static int nextSlot(int slot);
    // `getNextSpeedUP`: two more steps a frame when the next ball is this member's.
    void getNextSpeedUP();
    int getNumSUN() override { return speedUpNum; }
    void setNumSUN(int level) override { speedUpNum = level; }
    void realCS2() override;
    // The catch-up pace: how many steps a frame this phone runs the battle at. The field itself
    // stays at two steps a frame on every phone (its hit-stops count in them).
    void setPhySpeed(int steps) override { framePace = std::max(steps, 1); }
    int framePace = 2;
    // The target of an offline ball's automatic shot: the nearest living enemy within 400 units,
    // else the nearest living one (lowest slot on ties); none when every enemy is dead.
    std::optional<Point> offlineTarget(int slot);
    // Whether the ball in `slot` is shot automatically: its owner is known to be offline and no
    // shot the owner made before it was lost still waits here (the team server relays those
    // before the loss, so every phone plays them first, whenever it learnt of the loss).
    bool shotAutomatically(int slot) const;
    // A zero-impulse "Scroll": the state and the turn without a shot.
    void sendZeroSync();

    // Aiming: the aim sender ("Aim": card position, offset x 10, final), paced by the host's
    // millisecond clock (512 ms between two; the first always goes).
    std::function<void(int cardPosition, int x, int y, bool final)> sendAim;
    std::function<long long()> hostMillis;
    long long infoTime = 0;
    bool remoteAim = false; // another member's touch-down was replayed for this shot
    bool touchAllowed() override;
    void aimed(Point offset) override;
    void aimSender(double x, double y, bool final);
    // Another member's aim: queued; played, it draws that member's arrow on the ball in play.
    void aimNotice(int x, int y, bool send, bool replay);
    // The card buttons arm an ultimate only on this member's turn.
    void juejiPressed(int slot) override;
    // The longest impulse the ball in `slot` can be given: its shot speed with its present speed
    // buffs (and, for an `ultimate`, those its launch adds), x 28, and the rounding up of both
    // components.
    double longestImpulse(int slot, bool ultimate = false);

    // The inbound notices (each taken live, or again from the queue with `replay`).
    // A relayed shot notice: an automatic one is played at once, any other is queued.
    void scrollNotice(const ShotSnapshot& shot, bool replay);
    // True when the member is no longer in a team (1004 while undecided): the delayed leave.
    bool checkNoticEnd(int retCode);
    void scrollReply(int retCode);
    void nextMemberNotice(int memberPosition, int cardPosition);
    void offlineNotice(int position, const std::string& name);
    // Marks the balls of the member at `position` offline (shot automatically from now on);
    // whether any was not yet.
    bool markOffline(int position);
    void endNotice(std::optional<bool> win, bool replay);
    void pushScreenReply(int retCode, bool replay);
    void pushScreenNotice(int screen, bool replay);
    // The current ball's turn ends for an offline member (after a refused shot, a next-member
    // notice on the last wave).
    void finishOfflineTurn();
    bool battleFinishedHere();
    // The link timers (the replay pump and the idle counter) run on frame time, also while the
    // clock waits; a relayed shot whose tick lies ahead runs the turn's idle ticks up to it at once;
    // the clock then takes the frame at the catch-up speed (speedUpNum + speedUpNum3 steps a frame).
    void advanceFrame(double seconds) override;
    // The clock waits: the ball in play is another online member's and its shot is not known yet.
    bool awaitingMember() const;
    // The scheduler of the link timers (frame time).
    host::Scheduler& linkScheduler() { return *link_; }
    void clearEnemyBullet() override;
    // A team battle places no pick-ups on the field.
    void addBuffItem(std::optional<long long> effectId = std::nullopt) override;

    bool isMyTurn() const;

    // Damage, drops and the end. Every phone applies the same hits to the same state, so the
    // deaths and drops come out alike without a message of their own.
    // The room's rewards sorted by type, and per wave the number not yet dropped.
    std::vector<TeamBonus> teamBonus;
    std::vector<int> dropCountTable;
    // The mission's row, kept when the battle is won (its money).
    const data::Record* missionDataInfo = nullptr;
    // The rewards dropped so far, in order.
    std::vector<DropShow> dropped;
    void createDropItemData(std::vector<TeamBonus> bonuses);
    // The next reward of the current wave, from the end of its list; nothing once it is used up.
    void dropFightItem(int slot) override;
    // A hit: nothing on a dead or invincible target (the void state gives no protection here).
    void doDamage(std::optional<int> caster, int target, bool byEffect, const FireWall* wall = nullptr,
                  bool weakPointHit = false) override;
    // Applies a damage value to a team slot (team HP) or an enemy slot.
    void makeDamage(int slot, double damage);
    void speedEndUP3() override;
    // At a wave end: true when the battle is decided (lost: state 3; won: the coin collection,
    // then state 3; won with team HP 0 or no money to burst: state 3 at once).
    bool checkCombatEnd();
    // Once per battle: MModelState 0, then the victory (whenever the end notice said won) into
    // the reward screen, or the defeat and, 2 s after its effect, doEnd.
    void combatEnd(bool victory) override;
    // Leaves the battle for the home screen; nothing (a line) when the battle scene runs no more.
    void doEnd();
    // An interrupted ultimate leaves no effect behind when the phone comes back.
    void dealJueji();
    // Re-entry: the server's latest snapshot (applied at the wave intro's end for the same wave,
    // else at once through state 10), the battle found over (tip, 34001), the home's rejoin.
    void reEnterScrollInfo(const ShotSnapshot& shot);
    // The same with the room as the team server holds it now: the members it lists offline
    // (this one too, when it was dropped while away) lost their balls to the automatic shot on
    // the other phones meanwhile, so they are marked here before the resynchronisation.
    void reEnterScrollInfo(const ShotSnapshot& shot, const std::vector<int>& offlineMembers);
    void reEnterLoginGame();
    void reEnterHomePageScrollInfo(const ShotSnapshot&) {}
    // The application's side of the end.
    std::function<void()> saveEnded;         // MModelState 0
    std::function<void()> toReward;          // the reward screen, after a victory
    std::function<void()> dropTeamInfo;      // the room record goes (a defeat)
    std::function<void()> disconnect;        // the long connection is closed
    std::function<void()> requestPlayerInfo; // 34001, silent
    std::function<bool()> battleSceneRunning;

    // An own drag's shot (a touch, not the automatic fighter) is relayed first: its snapshot and
    // seed go out and the ball fires with the impulse rounded up. A touch on a ball that is not
    // this member's does nothing.
    void command(const BattleCommand& given) override;
    // A relayed shot as the team server hands it on: dropped when it is not newer than the last
    // one played or names no ball of this battle; played at once in the player's turn (state 1)
    // while the ball is not this member's, else queued. True when it was played or queued.
    bool takeRelayedShot(const ShotSnapshot& shot);
    // Plays a relayed shot now: checked, seed, team HP, positions and enemy HP taken, forceChange,
    // and the ball fired with the relayed impulse.
    bool playRelayedShot(ShotSnapshot shot);

    // The replay queue (`addQueue`, `startNcbtHandle`, `dealQueue`, `bQueueEnd`,
    // `checkQueueScrollInfo`). The pump is a one-shot timer on the battle's own scheduler.
    void addQueue(QueueEntry entry);
    void startNcbtHandle();
    void stopNcbtHandle();
    // `mode`: absent when the pump's timer runs it; true at a team turn begun with team HP 0,
    // false at a wave end. True when an entry was played with a mode.
    bool dealQueue(std::optional<bool> mode = std::nullopt);
    bool bQueueEnd() const;
    const ShotSnapshot& checkQueueScrollInfo(const ShotSnapshot& shot) const;

    // The snapshot of the state now; moves each ball to its rounded position and raises an enemy
    // below 0 HP to 0, so that the sender goes on from what it sends.
    void fillShotSnapshot(ShotSnapshot& shot);
    // `sendTongBu` up to the send: the seed drawn and put in place, the wave and round, the
    // snapshot, the impulse rounded up; nothing when the current ball has no seat.
    std::optional<ShotSnapshot> prepareShot(double x, double y);

    // `sendAutoTongBu`: reports the automatic shot of an offline member's ball in `slot`;
    // nothing for a ball without a seat.
    void sendAutoTongBu(int slot);
    // `sendPushScreen`: asks to move to wave `wave` (callers pass the next wave's number).
    void sendPushScreen(int wave);
    // The idle counter: a timer on the battle's clock running autoScrollTick every second; the
    // sixteenth tick stops it and sends "SynAutoScroll" with the snapshot.
    void startAutoScroll();
    void autoScrollTick();
    void checkAutoScrollHandle();

    // checkShot against this battle.
    void checkSnapshot(ShotSnapshot& shot);
    std::optional<int> seatOf(int memberPosition, int cardPosition);
    // The slot, or the unit, of the ball of that member and card; nothing for none, which is an
    // impossible state between the phones of one team: "find seq error  " or "find Army error  "
    // goes to the error hook and the caller drops what named it.
    std::optional<int> findSeq(int memberPosition, int cardPosition);
    CombatUnit* findSeqArmy(int memberPosition, int cardPosition);
    // Applies a relayed snapshot at once and makes its shooter the current ball.
    void forceChange(const ShotSnapshot& shot, bool realign);
    // The enemy countdowns of a monster list (the last entry of each slot counts).
    void applyEnemyCountdowns(const std::vector<SnapshotMonster>& monsters);
    // What a receiver takes from the shooter before it fires: the seed, team HP, ball positions
    // and enemy HP (enemies live or die to match).
    void applyShotState(const ShotSnapshot& shot);

    // stateHash with the team battle's own state: the shared generator, the seats and the round
    // counter (not what each phone learns at its own time: the newest shot taken, the queue, which
    // members are known to be offline, the records of the shots it played; a difference there
    // shows in the state once it matters).
    std::uint64_t teamStateHash(bool withTicks = true);
    // What no message carries of the state a shot starts from and the battle reads on: the buffs
    // with their turns and layers, the pick-up icons, the angry, invincible and void states, the
    // weak points, the balls' turn and spin, the bullets, the traps, the turn counter and the
    // fight, ultimate and boss share. Two phones that start one shot with the same carried state
    // and these the same reach the same state.
    std::uint64_t unsharedStateHash();
    // The same in groups, each hashed on its own: the buffs, the angry, invincible and void
    // states with the turn's flags, the weak points, the balls' turn and spin, the bullets and
    // traps, the counters.
    static constexpr std::size_t kUnsharedGroups = 6;
    std::array<std::uint64_t, kUnsharedGroups> unsharedStateGroups();
    std::string unsharedStateParts();
    // Runs as a shot fires with its snapshot in place: an own relayed shot after its snapshot is
    // taken, a relayed one after it is applied.
    std::function<void()> onShotFired;
    // The parts of that state, each hashed on its own, for a debug trace that tells which part two
    // phones disagree on.
    std::string teamStateParts();

protected:
    using CombatProcedure::CombatProcedure;
    friend class CombatProcedure;

protected:
    void applyCommand(const BattleCommand& c) override;

private:
    void teamTurn(int previous);
    void teamWaveEnd();
    void resynchronise();
    // A snapshot's HP for an enemy, its bar moved to it when it changes.
    void takeEnemyHp(int slot, CombatUnit& unit, double hp);
    // `selfKicked` for a phone the team server no longer counts in the battle.
    void leaveDropped();
    void offlineShot(int slot);
    void setCatchUpSpeed();
    // Applies a relayed shot's snapshot and fires it now (`direct`: through command(), else on
    // the command path's tick).
    bool playShotNow(ShotSnapshot shot, bool direct);
    bool relaying_ = false;
    bool forcedTouch_ = false;
    std::shared_ptr<host::Scheduler> link_ = std::make_shared<host::Scheduler>();
};

// What the room hands the battle start besides the line-up (the context's army: `ranks[0]` one
// card per ball, index 0..3 = slot 2..5, with `memPos` and `status` by the same index) and the
// mission (the context's, family 3 with the room's mission code).
struct TeamBattleStart {
    std::optional<int> myPos1; // the local player's seats (playerInfo); absent: no ball of its own
    std::optional<int> myPos2;
    std::optional<int> myIDPos;
    std::optional<ShotSnapshot> rejoin; // the snapshot of a rejoin; absent at a normal start
    std::vector<TeamBonus> bonuses;     // the room record's rewards, by wave
    SharedDraw* netCRD = nullptr;       // the shared generator's slot, seeded by the room
};

// `netCbtBegin`: starts a team battle on `scene`, whose first child is the battle layout, and
// queues the first wave's set-up one action step later. A line-up card without its Card row is
// logged ("Error! no cardData " and the code) and leaves its slot empty.
host::Status netCbtBegin(CombatContext& ctx, host::Node& scene, const TeamBattleStart& start);
// The running team battle's procedure; null outside one.
NetCbtProcedure* runningNetCbt(CombatGlobals& globals);

// stateHash without the ticks run: two phones that played one shot at different ticks of their
// own clocks compare the rest.
std::uint64_t stateHashAtAnyTick(CombatProcedure& p);
// stateHash without the number of shot records: what each phone played, not the battle's state.
std::uint64_t stateHashOfTheBattle(CombatProcedure& p, bool withTicks);

// An enemy's countdown labels from the four countdown tables (the passive value on the label for
// 1 or on the other; the lead label hidden).
void showMonsterCountdowns(CombatProcedure& procedure, int slot);

// `setJuejiPoint`: sets the countdowns of one slot and shows them. A team slot takes `values[0]`
// as its ultimate countdown; an enemy slot its active, passive, common and lead countdowns.
void setJuejiPoint(CombatProcedure& procedure, const std::array<int, 4>& values, int slot);

} // namespace combat
