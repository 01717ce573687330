#pragma once
// The battle class. Every battle (campaign, activity, elite and team missions, the arena) runs
// one instance of it, or of a class derived from it, over one battle record. The operations keep
// the order in which the battle class has always defined them; those the arena and team battles
// replace are virtual.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "combat/battle_clock.h"
#include "combat/battle_command.h"
#include "combat/combat_context.h"
#include "combat/protected_value.h"
#include "host/engine/action.h"
#include "host/engine/layer.h"
#include "host/engine/layout.h"
#include "host/engine/scheduler.h"

namespace data {
class Record;
}

namespace combat {

// The per-shot hit counters.
struct CollisionCounter {
    int enemyTime = 0;
    int buffTime = 0;
    int friendTime = 0;

    void reset() { *this = {}; }
};

// Marks an enemy's node whose "dead" or "escape" timeline still has its end callback.
inline constexpr const char* kFadingMark = "fadeOutPending";

// A wave's pick-up data: effect codes, spawn attempts per turn, cumulative thresholds.
struct WaveBuffData {
    std::vector<double> codes;
    int attempts = 0;
    std::vector<double> thresholds;
};

// The rolling damage number over a unit.
struct DamageLabel {
    host::NodePtr label;
    double step = 0;
    double shown = 0;
};

class CombatProcedure {
public:
    // Hit effect layouts of a piercing ball, of a bouncing ball and of a weak-point hit.
    static constexpr std::array<const char*, 1> tableStab{"EffectA_01"};
    static constexpr std::array<const char*, 1> tableCollision{"EffectB_01"};
    static constexpr std::array<const char*, 1> tableCollisionWP{"EffectB_03"};
    // Hit words of the arena battle.
    static constexpr std::array<const char*, 4> tableStabEchoism{"Hit01", "Hit02", "Hit03", "Hit04"};
    static constexpr std::array<const char*, 4> tableCollisionEchoism{"Shout01", "Shout02", "Shout03", "Shout04"};

    // A new instance of the battle class T (this class or a derived one), set up by its create().
    template <class T = CombatProcedure>
    static std::unique_ptr<T> make(CombatContext& ctx)
    {
        auto made = std::unique_ptr<T>(new T(ctx));
        made->create();
        return made;
    }

    virtual ~CombatProcedure();
    CombatProcedure(const CombatProcedure&) = delete;
    CombatProcedure& operator=(const CombatProcedure&) = delete;

    CombatContext& context() { return ctx_; }
    // The running battle's record (null when the battle was released).
    CombatRecord* record() const { return ctx_.globals.gCombat.get(); }

    // --- instance state ---------------------------------------------------------------------
    int nowAvailableTarget = 0; // slot of the unit acting now; 0 = none
    std::map<int, bool> cardReady;
    std::map<int, int> juejiSelfPoint; // player slot -> ultimate countdown; 0 = ready
    std::map<int, int> juejiEnemyPoint;
    std::map<int, int> juejiEnemycomPoint;
    std::map<int, int> juejiEnemypasPoint;
    std::map<int, int> juejiEnemyleadPoint;
    int type5BossRound = 1;
    bool deadModel = false;
    bool firstCliEnemy = true;
    bool juejiautoThisHit = false;
    long long autoHandle = -1;
    long long beganActionTime = -1;
    long long blastHandler = -1;
    int NowNum = 1;
    std::map<int, DamageLabel> damageLabelTable;
    std::array<double, 4> clsSpeedArray{0, 0, 0, 0};
    CollisionCounter collisionCounter;
    host::NodePtr arrowNode; // the aim arrow
    // The drag handler built by touchInit; the wave set-up registers it on the game layer.
    host::Layer::TouchCallback pOnAttackTouch;
    bool bCanSpeedUp = true;
    // The impulse an ultimate launch takes once its cut-in has played.
    std::optional<Point> ultimateImpulse;

    // --- 1..7 -------------------------------------------------------------------------------
    virtual void create();
    void ballEFcPause(CombatUnit* unit, std::optional<bool> pause = std::nullopt);
    virtual void allBallEfcPause(std::optional<bool> pause = std::nullopt);
    void destorySharedAM();
    std::shared_ptr<host::ActionManager> getSharedAM();
    void createHPandSPbar();
    // The target's and the own ball's positions; nothing when no enemy of the wave lives.
    std::optional<std::pair<Point, Point>> choseTarget(std::optional<bool> autoShot = std::nullopt);

    // --- 8..14: map, hit-stop, countdown effects, bullets, team HP, rescue -----------------
    virtual void createMap();
    void hitAutoPause(int kind, bool flag = false, std::optional<int> caster = std::nullopt);
    void switchJuejiEffect(int slot, bool visible);
    void forceFalseTdelMyBullet();
    void forceFalseTdelBullet();
    virtual double addHp(double delta);
    void checkOutSide();

    // --- 15..22 -----------------------------------------------------------------------------
    void selfKicked();
    virtual void DamageEfc(int slot, double amount);
    virtual void setAllReady(bool playerSide, bool value);
    void closeDamegeFont();
    void createReliveView();
    void cleanUpShape(CombatUnit* unit, std::optional<host::physics::ShapeId> shape = std::nullopt);
    void cleanUp2(CombatUnit* unit);
    virtual void clearEnemyBullet();
    // Steps of the bullet destruction: one unit's pools; the first player card that has any.
    void clearBullet(int slot);
    void clearMyBullet();

    // --- 23..34: settlement, damage, death ----------------------------------------------------
    void combatEndRelease();
    // True once combatEndRelease ran: the battle's units and timers are gone, and nothing may
    // act on it any more.
    bool released() const { return released_; }
    std::string getCombatStr();
    virtual void combatEnd(bool victory);
    void checkOpponent(int slotA, int slotB);
    // The attack fraction and flat attack an effect row gives a caster of `element`.
    std::pair<double, double> getBuffDamage(int element, const data::Record* effect) const;
    // Nothing for a caster or victim outside the card and enemy slots.
    virtual std::optional<double> getDamage(int caster, int target, bool bySkill, bool weakPointHit);
    double getFireWallDamage(int slot, const FireWall& wall);
    virtual void dropFightItem(int slot);
    void doAllDead();
    void bossHPChange(double percent);
    void enemyHPChange(int slot, double percent);
    virtual void doDamage(std::optional<int> caster, int target, bool byEffect, const FireWall* wall = nullptr,
                          bool weakPointHit = false);

    // --- 35..45: skills, turn checks, monsters --------------------------------------------------
    void doSkill(int slot, long long skillCode, int skillNum, bool silent = false);
    virtual void doAttack(int slot);
    bool checkBullet();
    bool checkenemyDie();
    bool isEnemyAllDead();
    virtual void speedEndUP3();
    bool checkEnemyOverReturn();
    virtual bool checkOverReturn();
    void addPushWaitAct(std::function<void()> step);
    void createDefendMonster(long long monsterId, int count, std::optional<double> unused = std::nullopt);
    virtual void createMonster();

    // --- 46..51: buffs and field effects ----------------------------------------------------------
    bool checkBuffLayer(int slot, const data::Record& effect);
    // With an effect row, routes it by `kind`; without, routes each of the skill row's triggers
    // whose target kind is `kind`.
    void addBuff(int kind, int caster, std::optional<int> target, const data::Record* effect,
                 const data::Record* skill = nullptr);
    void addOpenGearsBuff();
    void checkFireWallCD(bool reset = false);
    void reduceBuff(bool waveStart = false);
    void checkGravityHandler(double dt);

    // --- 52..72: waves, pick-ups, turns ------------------------------------------------------------
    virtual void sharedBegin();
    std::string getReBginMusicName();
    void combatReBegin();
    void removeEnemy(int slot);
    void closeDamegeSpr();
    // The current wave's pick-up codes, attempts and thresholds; nothing in the first tutorial
    // or past the sixth wave.
    std::optional<WaveBuffData> getBuffData();
    void addBuffItemYindao();
    virtual void addBuffItem(std::optional<long long> effectId = std::nullopt);
    // The floating number of an applied effect (icon 4 speed, 5 attack, 6 heal).
    void addBuffItemEfc(bool show, std::optional<int> target, std::optional<double> amount, int icon);
    // Applies an effect for the card whose turn it is, or for `target`; the number shows when
    // `effectSlot` is given.
    virtual void addBuffItemToCard(const data::Record* effect, bool playSound, std::optional<int> target,
                                   std::optional<int> effectSlot);
    void setRoundTTF(int wave);
    CombatUnit* checkMyTurn();
    void resetWeakPoint();
    void setAngry(int slot, bool on);
    void checkAngry();
    void showEnemyDebut(int slot);
    void fixPos();
    void doACStop();
    void startRoundDamage();
    // The mist's end-of-side damage when it is due for this side (the player's shot, or the
    // enemies' turn); true when it struck.
    bool checkRoundDamage(bool playerSide);
    void resetMist();

    // --- 73..91: the state machine, ultimates, aiming, speed -----------------------------------
    virtual void doAutoCombat(int state);
    // Clears the friend-contact flags of the player cards (mine) or of the enemies.
    void resetCollisionFlag(bool mine = true);
    void scaledAvatarPartClean(int slot);
    virtual void showScaledAvatar(int slot);
    // The steps of the ultimate's cut-in: the caster raised above the field, the skill's banner on
    // the black curtain, the curtain drawn, and the cut-in over (the ball launched).
    void raiseUltimateCaster(CombatRecord& rec, host::Node& ball, host::Node* portrait, host::Node* root);
    void playSkillBanner(host::Node& black, const CombatUnit& unit, const data::Record* card);
    void ultimateCurtainDrawn(int slot);
    void ultimateCutInDone(int slot, host::Vec2 home, const std::weak_ptr<host::Node>& ball);
    void dojuejicombatHandler();
    void pushStopCallBack();
    void pauseScene();
    void resumeScene();
    void showGo();
    void doShootAttack(bool go);
    virtual void touchInit();
    void showJuejiPressed(int slot);
    virtual void juejiPressed(int slot);
    virtual int getNumSUN();
    virtual void setNumSUN(int level);
    // The physics steps a frame (the team battle: its own catch-up pace; the field stays at two).
    virtual void setPhySpeed(int steps);
    void realCS(int level);
    virtual void realCS2();
    std::string getFrameBySUN(int level) const;

    // --- 92..100: contacts, power figures -------------------------------------------------------
    // The contact answers: 0 ignore, 1 resolve; collisionFriend gives nothing when the ball in
    // play has no body.
    virtual std::optional<int> collisionFriend(int slotA, int slotB);
    void testCollsion(int kind);
    virtual int collisionEnemy(int ballSlot, int enemySlot);
    void checkFireWallDamage(int slot);
    void dealSpeedF(std::optional<int> result, std::optional<int> enemyType);
    bool isCurArmy(int typeA, int typeB);
    void MyHPbarScale(int tag);
    long long getBallet(int position);
    void addBalletEfc(int slot, const data::Record& cardRow);

    // --- 101..106: protected battle values ----------------------------------------------------
    virtual std::pair<double, double> getDecryptHP();
    virtual void setEncryptHP(std::optional<double> hp, std::optional<double> maxHp = std::nullopt);
    double getDecryptSpeed(int slot);
    void setEncryptSpeed(int slot, double value);
    double getDecryptAttack(int slot);
    void setEncryptAttack(int slot, double value);

    // --- the battle clock and the commands -----------------------------------------------------
    // The one clock of the battle; its scheduler runs every timed step of the battle's rules.
    BattleClock& clock() { return clock_; }
    host::Scheduler& battleScheduler() { return *clock_.scheduler(); }
    // One frame of the host: the ticks its time covers (the team battle also runs its link timers
    // and holds the clock while it waits for a member).
    virtual void advanceFrame(double seconds) { clock_.advanceFrame(seconds); }
    // The entry every command goes through: stamped with the tick, logged, applied. The arena and
    // team battles override it (relay a shot first, or hold it for the peers) and call it on.
    virtual void command(const BattleCommand& given);
    // A command stamped elsewhere (a peer's, a replay's): applied before the tick after its stamp.
    void queueCommand(const BattleCommand& stamped);
    // Commands as they took effect, in order.
    const std::vector<BattleCommand>& commandLog() const { return commandLog_; }
    // A replay: the commands come from queueCommand only; touches and buttons are ignored (the
    // automatic fighter still shoots, as it is a rule of the battle).
    void setReplay(bool on) { replay_ = on; }
    // One tick: due commands, one physics step, one step of the battle's scheduler.
    void battleTick();
    // After every tick (tests and the headless driver watch the state with it).
    std::function<void(long long tick)> afterTick;
    // The bits of everything the rules decide: units' places and speeds, HP, buffs, countdowns,
    // team HP, round and wave counters and the random generator's state.
    virtual std::uint64_t stateHash();

    // --- helpers of this class ---------------------------------------------------------------
    // The result request's record (sets combatStar of the preparation, as getCombatStr does).
    CombatResult combatResult();
    // The stars of the boss turn count by the mission row's rule (3 without a rule).
    static int starsFor(const data::Record* mission, int bossRounds);
    // The victory effect tapped through: the result request, or the first tutorial's board.
    void resultStep();
    // The revive was paid (the reply of 7002): view gone, full HP, every ultimate kept ready,
    // the player's turn.
    void reviveSucceeded();
    // The relive view's give-up button.
    void giveUp();
    // The relive view's link buttons, by the tag linkId x 1000.
    void reliveLink(int tag);
    // The finished shot goes into the record's list and the shot's counters start again.
    void resetVerify();
    // The enemy's debut; `done` runs at the end of its "Debut" timeline (at once without one).
    void playDebut(int slot, std::function<void()> done);
    // The wave set-up's per-frame task and the gravity check (timer ids; -1 when none).
    long long setupHandle = -1;
    long long gravityHandle = -1;
    // The mission row the battle fights (by family and code); null when missing.
    const data::Record* missionRow() const;
    // The interface panel (root child 3) and the node of a card's button.
    host::Node* interfacePanel() const;
    // The shared scheduler, made with the action manager (null before getSharedAM).
    const std::shared_ptr<host::Scheduler>& sharedScheduler() const { return sharedScheduler_; }
    // The aim in progress: the touch's start, whether the arrow is up, where the aim sound last
    // played.
    struct AimState {
        Point start;
        bool aiming = false;
        Point lastSound;
    };
    // The touch handler's steps, in field coordinates.
    bool touchBegan(Point at);
    void touchMoved(Point at);
    void touchEnded(Point at);
    // Whether the tutorial still ignores aiming moves, for a few seconds after its aiming hint.
    bool hintHoldsAim() const;
    // Whether a touch on the field is taken at all (the team battle: only on this member's ball),
    // and the aim each touch-down (0, 0) and move (the offset from the start, rounded up) makes.
    virtual bool touchAllowed() { return true; }
    virtual void aimed(Point) {}
    // The shot impulse of a drag released at `at` from `start` with the shooter's shot speed:
    // components floored to 0.1; nothing for a release at the start point.
    static std::optional<Point> dragImpulse(Point start, Point at, double shotSpeed);
    // The automatic shot's impulse toward `target` from `own`, not rounded.
    static std::optional<Point> autoImpulse(Point target, Point own, double shotSpeed);
    // Fires the shooter's ball with `impulse`: shot effect along it and the move to state 2.
    void launchBall(Point impulse);
    // The protected values, as memory holds them (for the integrity check).
    ProtectedValue& protectedHp() { return hp_; }
    ProtectedValue& protectedAttack(int slot) { return attack_[slot]; }
    // The end of an enemy: slot freed, its timeline and shape removal, the final blast, drops.
    void deathCallBack(host::Node* node);
    // The post-contact speed fix of a reflecting ball.
    void dealSpeedAfterContact();
    // The pick-up and trap contacts of the dispatch.
    void pickUpContact(int pickUp, int other);
    void trapContact(int trap, int other);
    // The HP by which an enemy's buffs age (the arena battle reads its protected value).
    virtual double enemyHpForBuffs(int slot);
    // The ultimate's launch: trail, launch buffs, speed bonus from the card's line-up speed, cut-in
    // and the restarted countdown.
    void manualUltimateLaunch(int slot, Point start, Point release, Point impulse);
    void ultimateLaunchBuffs(int slot);
    void ultimateCountdownRestart(int slot);
    // A trap spent or expired: no more contacts, node and shape gone.
    void releaseTrap(Trap& trap);

    // --- contact and ultimate pieces every battle shares ---------------------------------------
    // The ultimate's two trail particle systems (game-layer tags 101 and 102), moved to the
    // shooter's body on every frame of its ball while the state is 2, or also 5 when
    // `alsoInState5`; an automatic ultimate's trail holds the automatic fight's flag off.
    void addUltimateTrail(CombatUnit& shooter, bool automatic, bool alsoInState5);
    // The soul effects of trigger kind `trigger` between two cards in contact: a's go to b, then
    // b's to a (none in the first tutorial battle).
    void soulContact(int a, int b, int trigger);
    // An ultimate's friend effects of the shooter's active skill (sub-type 9), once per partner
    // and ultimate: target 3 to the shooter, target 6 to the partner.
    void ultimateFriendEffects(int shooter, int partner);
    // Puts a ball's body and its sprite at `at`.
    void placeBall(int slot, Point at);
    // A slow pierce ball at `local` (relative to `centre`) moving along `velocity` jumps onto
    // the far edge of the outline `tablePhyMod[outlineId]` it struck; false when no edge point
    // lies more than 1.1 `radius` away.
    bool pierceJump(int ballSlot, Point local, Point centre, Point velocity, long long outlineId, double radius);
    // The 1 s wave (action tag 4) on a struck node, nudged along `velocity`; `atEnd` runs once the
    // grid is off again.
    void struckWave(host::Node& holder, Point velocity, std::function<void()> atEnd = {});
    // An effect item's speed change for a moving ball without a target: the impulse along its
    // motion; the strength, or nothing when the ball stands.
    std::optional<double> speedItemBoost(int slot, const data::Record& effect);

protected:
    explicit CombatProcedure(CombatContext& ctx);
    // A debug line for an operation that is not built yet.
    void notBuiltYet(const char* operation) const;
    // A protected value failed its check: the battle ends through the hook.
    void protectionBroken(const char* value);
    std::optional<double> openValue(const ProtectedValue& value, const char* name);

    CombatContext& ctx_;
    // What a command does; the entry above decides when. The arena battle applies the opponent's
    // shots itself.
    virtual void applyCommand(const BattleCommand& c);
    // The time limit ran out (the arena battle's; nothing for the others).
    virtual void timeUp() {}
    // The state machine's steps (the team battle's loop runs them in its own order).
    void playerTurn();
    void enemyTurn();
    void waveCleared();
    void waveIntro();
    void introEnd();
    void changeCallBack();
    void waitForNextRound(int next, bool playerSide);
    void doAutoAttack(bool playerSide);
    // Repeats `tick` every 0.3 s as the state's poll, in autoHandle.
    void startPoll(std::function<void(CombatProcedure&)> tick);
    // An enemy at 0 HP: the kill, or a boss's escape with its guards.
    void deathSequence(int slot, CombatUnit& enemy);
    // An enemy's HP falls by `amount`: the hit counted, its bars moved, or its death at 0.
    void damageEnemy(int slot, CombatUnit& victim, double amount);
    // Every boss's kill stops the field a moment (the team battle), not only the last boss's.
    bool everyBossKillStops_ = false;
    // The defeat's look: touches off, the timers stopped, the defeat sound and "Effect_019_2" on
    // the battle scene; at the end of its timeline the effect goes and `after` runs.
    void showDefeat(std::function<void(CombatProcedure&)> after);
    // The victory's look: the victory music, each card's "victory", "Effect_019_1" and the
    // tap-through "Effect_028"; `after` runs at the end of the tap-through's timeline.
    void showVictory(std::function<void(CombatProcedure&)> after);

private:
    void applyShot(const BattleCommand& c);
    void applyAutoShot(const BattleCommand& c);
    void applyAutoFight(bool on);

    BattleClock clock_;
    std::deque<BattleCommand> pendingCommands_;
    std::vector<BattleCommand> commandLog_;
    bool released_ = false;
    bool replay_ = false;
    bool inTick_ = false;
    std::shared_ptr<host::Scheduler> sharedScheduler_;
    std::shared_ptr<host::ActionManager> sharedActions_;
    BattleKey key_ = BattleKey::draw();
    ProtectedValue hp_;
    ProtectedValue maxHp_;
    ProtectedValue speedUpNum_; // empty: the class default 2
    std::map<int, ProtectedValue> attack_;
    std::map<int, ProtectedValue> speed_;
    bool broken_ = false;
    AimState aim_;
    // The wave set-up task's state for the length of one sharedBegin.
    struct WaveSetup {
        int stage = 0;
        double t0 = 0; // milliseconds
        std::map<int, double> weights;
        double weightSum = 0;
        int lastBoss = 0;
        int lastNormal = 0;
    };
    WaveSetup setup_;
    bool changeCallBackTutorial();
    // The wave set-up's stages.
    void setupStep();
    void healBetweenWaves();
    bool setupEnemies();
    void clearEnemyMarks();
    void setupTutorialWave(int k);
    void applyLeaderSkill();
    void openFieldForShots();
    bool setupEnemyWork(int slot, CombatUnit& unit);
    void createEnemy(int slot, CombatUnit& unit);
    void shareDrops(int waveIndex);
    void clearPickUps();
};

// The physics step callback: moves the balls' nodes with their bodies and advances the shared
// scheduler (and so the bullets and skill effects) by one physics step of 0.032 s.
void updatePhy(CombatGlobals& globals, double dt);

// The contact handlers of the physics field: the begin handler answers 0 (ignore) or 1 (resolve).
// Both work on the running battle's instance; nothing happens without one.
int collisionCallBack(CombatGlobals& globals, int typeA, int typeB);
void separateCallBack(CombatGlobals& globals, int typeA, int typeB);
// Registers both on the battle's physics field.
void registerContactHandlers(CombatGlobals& globals, host::physics::PhysicsWorld& space);
// The end of a hit effect's timeline: the next effect of its chain, then its removal.
void collisionEffectCallBack(CombatProcedure& procedure, host::Node* node);

// Fires the pending automatic shot from tableTemp's startPos and endPos.
void shootHandler(CombatGlobals& globals);
// The auto-combat button.
void TT_Test05(CombatGlobals& globals, host::Node* sender);

// A card's ultimate button (1..4 for slots 2..5); the arena's version has no auto-combat and no
// tutorial guard. registerUltimateButtons binds "TT_Test01".."TT_Test04" to them.
void ultimateButton(CombatGlobals& globals, int button, bool arenaVersion);
void registerUltimateButtons(host::HandlerRegistry& handlers, CombatGlobals& globals, bool arenaVersion);

// A skill bullet touching a unit (typeA + typeB above 128).
void bulletContact(CombatProcedure& procedure, int typeA, int typeB);

// Shows one drop at `start` and flies it to its counter.
void dropItem(CombatProcedure& procedure, const DropShow& entry, Point start);

// Takes one pooled bullet out of play, named by its node or by its collision type; retired for
// reuse, or with `destroy` freed and its pool entry deleted.
// `wallHit` is empty when the caller cannot say (the end of a flight).
void collideBulletDel(CombatProcedure& procedure, host::Node* node, std::optional<int> collisionType,
                      std::optional<bool> wallHit, bool destroy = false);

// The coin collection (built with the settlement): the touch handler that sweeps the coins, and
// the burst of a money total, which enters state 3 two seconds after its last coin.
host::Layer::TouchCallback jumpTouchInit(CombatProcedure& procedure);
void jumpCoinForMoney(CombatProcedure& procedure, double total);
// The burst of `big` big and `small` small coins, with a bag for every item of the last wave's
// list after its first; the ring arguments are never read.
void jumpTouchCoin(CombatProcedure& procedure, int rings, int unused, int big, int small);
// Two seconds later: the coin layer dropped and the settlement (state 3).
void doEnd(CombatProcedure& procedure);
// A money total as (big coins, small coins): one big coin becomes small ones when the rest is
// below 500.
std::pair<int, int> splitMoney(double total);

// The picture of a mission's field layout ("UI_ZD02.1".."UI_ZD02.9"); null for any other.
const char* mapImageOf(const std::string& layout);

// Lowers the slot's skill countdowns by n and shows them.
void addJuejiPoint(CombatProcedure& procedure, int n, int slot);
// Shows a player card's ultimate countdown from `countdowns` on its button.
void addJuejiEffect(CombatProcedure& procedure, const std::map<int, int>& countdowns, int slot);

} // namespace combat
