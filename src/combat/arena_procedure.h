#pragma once
// The arena battle: four of the player's cards against another player's stored line-up, shot in
// turns, one card of each side at a time. A class derived from the battle class; it keeps one HP
// per card (in the protected form), plays the opponent's cards by itself, and ends by a side
// destroyed, by the time limit or by the skip. Like every battle it reads no clock of its own:
// the opponent's shots, the player's shots and the time-out come in as commands.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "combat/combat_procedure.h"

namespace data {
class Record;
class Repository;
} // namespace data

namespace combat {

class CombatInit;

// One side of an arena battle as the arena screen hands it over.
struct ArenaSide {
    std::vector<LineupCard> cards; // seats in `position` (1..4); 0 for none
    std::string id;                // the participant's id (the opponent's goes to the report)
    std::string nickname;
    long long ballet = 0; // team power
    long long index = -1; // arena rank
};

// The seats of a side: a card's seat, or its place in the list when it has none (a computer-made
// line-up lists its cards in seat order).
std::map<int, LineupCard> seatsOf(const std::vector<LineupCard>& cards);

// --- rules without nodes ------------------------------------------------------------------------

// The HP coefficient of a side: the `hpCoe` of the ArenaHPCoe row of its lowest card level, in
// percent; 1 without cards or without a row.
double arenaHpCoefficient(const data::Repository& data, const std::map<int, LineupCard>& seats);
// A stored HP: rounded up.
double arenaHp(double hp, double coefficient);

// The shooter of a side's turn over its four slots from `first`: the first ready slot in order;
// an empty ready slot gives the turn up (it is cleared and 0 comes back); a side with no slot
// ready starts a new cycle first. `exists` names the slots that hold a card.
int pickShooter(std::map<int, bool>& ready, const std::set<int>& exists, int first);

// The opponent's ultimate countdowns at its shot by `shooter`: the cards still ready count down
// (not below 0), a card at 1 holds unless it shoots; true when this shot is the shooter's
// ultimate.
bool enemyCountdownStep(std::map<int, int>& countdowns, const std::map<int, bool>& ready, int shooter);

// An attack counter one step on: down by 1, from 0 again at the number of living cards.
int nextAttackCounter(int counter, int living);

// The damage rule of the arena: `attack` raised by the caster's buffs (fraction `buffPer`, flat
// `buffFlat`), through the parts of the skill's damage row, the passive friend bonus, the element
// factor against the victim's defence fraction `defence`, never below 0.1 of the value before the
// element factor; whole. `heal` collects what a part of type 2 heals the caster.
struct DamagePart {
    int type = 0;
    double para1 = 0;
    double para2 = 0;
};
struct DamageInput {
    double attack = 0;
    double buffPer = 0;
    double buffFlat = 0;
    double friendPer = 0;
    bool passive = false;
    std::vector<DamagePart> parts;
    bool restrained = false; // the caster's element beats the victim's
    double defence = 0;
};
struct DamageOutcome {
    double damage = 0;
    double heal = 0;
};
DamageOutcome arenaDamage(const DamageInput& in);

// The end test: 2 when no opponent card lives, else 1 when no existing card of the player has HP
// above 0, else 0.
int allHpZero(int livingEnemies, const std::vector<double>& playerHp);

// The time limit's label: minutes and seconds of what is left, "mm:ss".
std::string timeLeftText(long long seconds);
inline constexpr long long kArenaSeconds = 904;

// The skip's damage figures for the result screen: the player's cards ranked by power take
// bands of 0.6 of the opponent's total HP, the opponent's cards in slot order theirs; `draw`
// gives a uniform number between two bounds.
std::map<int, double> skipDamages(const std::map<int, long long>& playerPower, const std::vector<int>& enemySlots,
                                  double totalHp, const std::function<double(double, double)>& draw);

// A bar's percent of the largest damage; 0 when nothing was dealt.
double damagePercent(double damage, double largest);

// --- the class ------------------------------------------------------------------------------------

class ArenaProcedure : public CombatProcedure {
public:
    // The battle's figures the result screen and the report read.
    std::map<int, int> attEnemyPoint;
    std::map<int, double> damage; // slot -> damage dealt
    double totalDamage = 0.1;
    double totalHP = 0;
    int liveAbleEnemy = 0;
    int fightParam = 0; // 0 lost, 1 won
    long long CostTime = 0;
    // Whole seconds of the host clock at set-up and at the (first) end.
    long long CombatBeginTime = 0;
    std::optional<long long> CombatEndTime;
    ArenaSide myCard;
    ArenaSide enemyCard;
    std::string targetId;
    // The end's result (1 lost, 2 won), once ended.
    std::optional<int> endResult;

    // The set-up (`arenaBegin`): both sides on the field and the opening. Fails for a card without
    // its row.
    host::Status begin(host::Node& scene, const ArenaSide& mine, const ArenaSide& enemy);

    // --- operations of the battle class the arena replaces -------------------------------------
    void create() override;
    void createMap() override;
    void allBallEfcPause(std::optional<bool> pause = std::nullopt) override;
    void DamageEfc(int slot, double amount) override;
    void setAllReady(bool playerSide, bool value) override;
    void combatEnd(bool victory) override;
    std::optional<double> getDamage(int caster, int target, bool bySkill, bool weakPointHit) override;
    void doDamage(std::optional<int> caster, int target, bool byEffect, const FireWall* wall = nullptr,
                  bool weakPointHit = false) override;
    void doAttack(int slot) override;
    bool checkOverReturn() override;
    void addBuffItemToCard(const data::Record* effect, bool playSound, std::optional<int> target,
                           std::optional<int> effectSlot) override;
    void doAutoCombat(int state) override;
    void showScaledAvatar(int slot) override;
    void touchInit() override;
    std::optional<int> collisionFriend(int shooter, int partner) override;
    int collisionEnemy(int shooter, int struck) override;
    void createMonster() override;
    void sharedBegin() override;
    std::pair<double, double> getDecryptHP() override;
    void setEncryptHP(std::optional<double> hp, std::optional<double> maxHp = std::nullopt) override;
    double enemyHpForBuffs(int slot) override;
    std::uint64_t stateHash() override;

    // --- the arena's own -------------------------------------------------------------------------
    std::pair<double, double> getDecryptHP(int slot);
    void setEncryptHP(int slot, std::optional<double> hp, std::optional<double> maxHp = std::nullopt);
    // One card's HP (the battle class's team-HP form stays for the solo battles).
    using CombatProcedure::addHp;
    double addHp(double amount, int slot);
    void combatEnd(int result);
    void updateAttPoint(int slot);
    void doDead(int slot);
    void calDamage(int caster, double amount);
    // Lowers the slot's ultimate countdown by n (not below 0) and redraws a living player card's
    // button; a slot of neither side, or one without a countdown, only logs.
    void addJuejiPoint1(int n, int slot);
    void addEnemyHPBar(int slot);
    void addMyHPBar(int slot);
    void addStaticShape(int slot);
    void removeStaticShape(int slot);
    void switchEnemyHPState(int slot, bool visible);
    void switchPhyState();
    // The target's and the shooter's positions; nothing when no card of the player lives.
    std::optional<std::pair<Point, Point>> choseEnemyTarget();
    void addBallEffect(int slot);
    int isAllHPZero();
    void changeHPbg();
    void resetCls();
    void dojuejiHandler(int slot, Point impulse);
    void doEnemyShootAttack();
    static bool isSameTeam(int a, int b);
    bool isCurArmyFix(int a, int b) const;
    void switchRound(bool visible);
    void setEnemyRound(int slot);
    void initVSInfo();
    void initDamage();
    static std::vector<Point> getinitialPos(bool mine);
    void setSkillCDTips();
    // The opponent's and the player's contact handlers on the physics field.
    int collisionCallBack1(int a, int b);
    void separateCallBack1(int a, int b);
    // The skip (`TT_Test06`) once its checks passed: the made-up damage figures and a win.
    void skipToWin();
    // One tick of the time limit at host second `now`: the label, and the time-out as a command.
    void timeTick(long long now);
    // The whole seconds of the host clock (0 without the hook).
    long long hostSeconds() const;
    // Called once the end's animation finished: the report is due.
    std::function<void(ArenaProcedure&)> onReport;
    // The slots of a side that hold a card.
    std::set<int> existing(bool mine) const;

protected:
    using CombatProcedure::CombatProcedure;
    friend class CombatProcedure;

protected:
    void applyCommand(const BattleCommand& c) override;
    void timeUp() override;

private:
    void playerTurn();
    void enemyTurn();
    // The shooter of a side's turn; 0 when the side gives the turn up (an empty seat, or a card
    // dead or under nothing-ness), which then passes to the other side.
    int turnShooter(bool mine);
    void handOver(int next);
    void passTurn(int next);
    void opening();
    void report();
    void applyEnemyShot(const BattleCommand& c);
    // The set-up's steps.
    void seatLineups(const std::map<int, LineupCard>& mySeats, const std::map<int, LineupCard>& enemySeats);
    void enlistMyCards(const std::map<int, LineupCard>& mySeats);
    void startMusic();
    void armContactHandlers();
    double opponentCoefficient();
    // Every card of a side on the field; a card without its row or ball is left out.
    void setUpSide(bool mine);
    void setUpCard(CombatInit& init, bool mine, int position, double coefficient);
    void readCardRow(CombatUnit& unit, const data::Record& row, bool mine, int position);
    bool addCard(CombatInit& init, int slot, bool mine, const data::Record& row, Point at);
    void dressBall(CombatInit& init, host::Node& ball);
    void armCard(int slot, bool mine, int position, const data::Record& row, const LineupCard& card);
    void sealCardFigures(int slot, bool mine, const data::Record& row, const LineupCard& card, double hp);
    void kick(int shooter, int partner);
    void startHandOverPoll(int next);

    BattleKey key_ = BattleKey::draw();
    std::map<int, ProtectedValue> hp_;
    std::map<int, ProtectedValue> maxHp_;
    std::map<int, host::NodePtr> staticMarks_;
    struct StandingShape {
        host::physics::ShapeId shape;
    };
    std::map<int, StandingShape> standing_;
    std::optional<Point> enemyImpulse_;
    int enemyTarget_ = 0;
    bool enemyUltimate_ = false;
    double coefficientMine_ = 1;
};

// Starts an arena battle on `scene`, whose first child is the battle layout: a new battle record
// with an arena procedure, both sides and the opening. `onReport` runs when the end's animation
// has finished and the result is due.
host::Status arenaBegin(CombatContext& ctx, host::Node& scene, const ArenaSide& mine, const ArenaSide& enemy,
                        std::function<void(ArenaProcedure&)> onReport);

} // namespace combat
