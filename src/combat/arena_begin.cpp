// The arena battle's set-up: both sides on the field, their HP and counters, the contact
// handlers and the opening.

#include "combat/arena_procedure.h"

#include <algorithm>
#include <cmath>

#include "combat/arena_parts.h"
#include "combat/battle_math.h"
#include "combat/battle_setup.h"
#include "combat/combat_begin.h"
#include "combat/combat_init.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "data/repository.h"
#include "host/engine/actions.h"
#include "host/engine/layer.h"

namespace combat {

using namespace arena_parts;

// Seats the line-ups, builds the field, sets up the player's side and then, through sharedBegin,
// the opponent's, and last fades the screen in. A failed step returns its status at once and
// leaves the earlier steps as they are. The record must already exist, as arenaBegin sees to.
host::Status ArenaProcedure::begin(host::Node& scene, const ArenaSide& mineSide, const ArenaSide& enemySide)
{
    CombatRecord& rec = *record();
    CombatGlobals& globals = ctx_.globals;
    myCard = mineSide;
    enemyCard = enemySide;
    targetId = enemySide.id;
    CombatBeginTime = hostSeconds();
    damageLabelTable.clear();
    if (auto taken = takeBattleLayout(rec, scene, "arenaBegin"); !taken.ok()) {
        return taken;
    }
    attachBattleClock(globals, scene);
    globals.counts.myCombatCards = kSideCards;
    globals.counts.enemyCombatCards = kSideCards;
    const auto mySeats = seatsOf(mineSide.cards);
    // Clears the army and fills the seat list, so it has to run before enlistMyCards adds units.
    seatLineups(mySeats, seatsOf(enemySide.cards));
    rec.reduceHandle = -1;
    if (auto field = createPhysicsField(globals, rec, "arenaBegin"); !field.ok()) {
        return field;
    }
    // Only the player's units enter the army here; the opponent's follow in createMonster.
    enlistMyCards(mySeats);
    createMap();
    rec.juejiAble = false;
    startMusic();
    createSkillNode(*this, rec);

    setUpSide(true);
    // Setting up the cards runs their passive skills, and the battle can be gone afterwards. The
    // reference taken at the top would then point at nothing, so this check must come before its
    // next use.
    if (!record()) {
        return host::fail("arenaBegin: the battle was released during its set-up");
    }
    // A card that could not be set up has had its army entry erased, so its seat counts as empty
    // here too.
    for (int slot = kFirstMine; slot < kFirstMine + kSideCards; ++slot) {
        if (rec.army.count(slot) == 0) {
            globals.cardLivable[slot] = true; // an empty seat counts as alive for the victory
        }
    }
    initVSInfo();
    setNumSUN(2);
    addComboEffect(ctx_, rec, {250, 410});
    armContactHandlers();
    touchInit();
    sharedBegin();
    nowAvailableTarget = 0;
    setAllReady(true, true);
    doAutoCombat(8);
    // Starts from fully transparent, so the one-second fade shows the finished field.
    rec.rootLayer->setOpacity(0);
    rec.rootLayer->runAction(host::FadeIn::create(1));
    // The player's stored setting replaces the 2 set before the opening; without one it stays 2.
    setNumSUN(ctx_.player.speedUpNum.value_or(2));
    if (ctx_.player.level >= 6 && ctx_.player.isautoFight) {
        CombatInit init(*this);
        showAutoFight(ctx_, rec, *this, init);
    }
    return {};
}

// Puts both line-ups into one list of 13: seat p of the player at index p - 1, seat p of the
// opponent at 9 + p - 1, so the opponent's seat 1 is at index 9 and seat 4 at 12, the last place.
// Seats count from 1. Places without a card hold a default one, and the opponent's loops pass over
// a card code of 0.
void ArenaProcedure::seatLineups(const std::map<int, LineupCard>& mySeats, const std::map<int, LineupCard>& enemySeats)
{
    CombatRecord& rec = *record();
    rec.army.clear();
    rec.selfarmy.assign(13, LineupCard{});
    for (const auto& [seat, card] : mySeats) {
        rec.selfarmy[static_cast<std::size_t>(seat - 1)] = card;
    }
    for (const auto& [seat, card] : enemySeats) {
        rec.selfarmy[static_cast<std::size_t>(9 + seat - 1)] = card;
    }
    // Worked out now because the player's seat map is not kept; setUpSide(true) reads it.
    coefficientMine_ = arenaHpCoefficient(ctx_.data, mySeats);
}

// Seat, slot and button are numbered apart: seat 1 is slot 2, and its button has tag 11. An empty
// seat gets no unit, and its button is hidden.
void ArenaProcedure::enlistMyCards(const std::map<int, LineupCard>& mySeats)
{
    CombatRecord& rec = *record();
    for (int position = 1; position <= kSideCards; ++position) {
        const int slot = position + 1;
        if (auto it = mySeats.find(position); it != mySeats.end()) {
            rec.army[slot].CardID = it->second.cardCode;
        } else if (host::Node* button = childByTags(interfacePanel(), {slot + 9})) {
            button->setVisible(false);
        }
    }
}

// Entry 12 is the fallback for when entry 13 is not playing after the call. Without the hook that
// reports this, entry 13 is the only try.
void ArenaProcedure::startMusic()
{
    if (ctx_.hooks.playTableMusic) {
        ctx_.hooks.playTableMusic("music", 13);
        if (ctx_.hooks.isMusicPlaying && !ctx_.hooks.isMusicPlaying()) {
            ctx_.hooks.playTableMusic("music", 12);
        }
    }
}

void ArenaProcedure::armContactHandlers()
{
    CombatRecord& rec = *record();
    CombatGlobals* g = &ctx_.globals;
    // Finds the procedure anew at each contact instead of capturing this one. With no battle, or
    // one of another kind, the result is null, and the handlers answer without touching a
    // procedure.
    auto running = [g]() -> ArenaProcedure* {
        return g->gCombat ? dynamic_cast<ArenaProcedure*>(g->gCombat->Procedure.get()) : nullptr;
    };
    rec.tempPhySpace->registerScriptBeginHandler([running](const host::physics::Contact& c) {
        ArenaProcedure* p = running();
        return p != nullptr ? p->collisionCallBack1(c.typeA, c.typeB) : 1;
    });
    rec.tempPhySpace->registerScriptEndHandler([running](const host::physics::Contact& c) {
        if (ArenaProcedure* p = running()) {
            p->separateCallBack1(c.typeA, c.typeB);
        }
    });
    rec.tempPhySpace->setReduceEnabled(true);
    // A shot's slow-down from the start: a battle fought by automatic shots alone never has the
    // drag that sets it, and its balls would roll on for minutes.
    (void)rec.tempPhySpace->setReduceNum(ctx_.globals.tableTemp.entry(4));
    rec.tempPhySpace->start();
}

// Rebuilds the opponent's seat map from the list seatLineups filled, since setUpSide(false) runs
// without the original map. Empty places are left out, as they were there.
double ArenaProcedure::opponentCoefficient()
{
    const CombatRecord& rec = *record();
    std::map<int, LineupCard> seats;
    for (int p = 1; p <= kSideCards; ++p) {
        const LineupCard& card = rec.selfarmy[static_cast<std::size_t>(9 + p - 1)];
        if (card.cardCode != 0) {
            seats[p] = card;
        }
    }
    return arenaHpCoefficient(ctx_.data, seats);
}

// Works through one side's seats in order with one HP coefficient for them all. An empty seat of
// the opponent is marked as not living here, while the player's empty seats are marked the other
// way at the end of the player's set-up in begin.
void ArenaProcedure::setUpSide(bool side)
{
    CombatRecord& rec = *record();
    CombatInit init(*this);
    const int first = side ? kFirstMine : kFirstEnemy;
    const double coefficient = side ? coefficientMine_ : opponentCoefficient();
    for (int p = 1; p <= kSideCards; ++p) {
        const int slot = first + p - 1;
        if (rec.unit(slot) == nullptr) {
            if (!side) {
                ctx_.globals.cardLivable[slot] = false;
            }
            continue;
        }
        setUpCard(init, side, p, coefficient);
    }
}

// The order matters: readCardRow supplies the skill codes and addCard the radius that armCard
// uses, and sealCardFigures needs the shape from addCard. A card without a data row or a ball
// leaves the army and goes no further.
void ArenaProcedure::setUpCard(CombatInit& init, bool side, int position, double coefficient)
{
    CombatRecord& rec = *record();
    const int slot = (side ? kFirstMine : kFirstEnemy) + position - 1;
    CombatUnit* unit = rec.unit(slot);
    const data::Record* row = ctx_.data.find("Card", static_cast<double>(unit->CardID));
    if (row == nullptr) {
        ctx_.echo("Error! no cardData " + std::to_string(unit->CardID));
        rec.army.erase(slot);
        ctx_.globals.cardLivable[slot] = !side;
        return;
    }
    const LineupCard& card = rec.selfarmy[static_cast<std::size_t>((side ? 0 : 9) + position - 1)];
    readCardRow(*unit, *row, side, position);
    if (!addCard(init, slot, side, *row, getinitialPos(side)[static_cast<std::size_t>(position - 1)])) {
        return;
    }
    armCard(slot, side, position, *row, card);
    sealCardFigures(slot, side, *row, card, arenaHp(card.hp, coefficient));
}

// Missing columns become 0, except the attack type, which becomes 1, the type whose arrow picture
// is child 1 in choseEnemyTarget. Only the player's cards get a ballet, looked up by seat.
void ArenaProcedure::readCardRow(CombatUnit& unit, const data::Record& row, bool side, int position)
{
    unit.AttackAttribute = static_cast<int>(row.numberOr("attackNature", 0));
    unit.attackType = static_cast<int>(row.numberOr("attackType", 1));
    unit.activeSkillCode = static_cast<long long>(row.numberOr("activeSkillCode", 0));
    unit.leadSkillCode = static_cast<long long>(row.numberOr("leadSkillCode", 0));
    unit.PassiveSkillId = static_cast<long long>(row.numberOr("passiveSkillCode", 0));
    unit.commonSkillCode = static_cast<long long>(row.numberOr("commonSkillCode", 0));
    if (side) {
        unit.ballet = getBallet(position);
    }
    unit.scale = 1;
}

bool ArenaProcedure::addCard(CombatInit& init, int slot, bool side, const data::Record& row, Point at)
{
    CombatRecord& rec = *record();
    // A "heavy" of 0 counts like a missing one, and both become 3.
    auto ball = init.addSelf(slot, *rec.gameLayer, *rec.tempPhySpace, at.x, at.y,
                             row.numberOr("heavy", 0) != 0 ? row.numberOr("heavy", 0) : 3);
    if (!ball) {
        ctx_.echo(ball.error());
        // Erased so that later loops over the army do not meet a unit without a body.
        rec.army.erase(slot);
        return false;
    }
    CombatUnit* unit = rec.unit(slot);
    unit->rootNode = ball->node;
    unit->body = ball->body;
    unit->shape = ball->shape;
    unit->ballRadius = ball->halfSide;
    // Kept as the place to use when the physics space can give none for the body.
    unit->pos = at;
    if (ball->node) {
        // The opponent's balls start hidden.
        if (!side) {
            ball->node->setVisible(false);
        }
        dressBall(init, *ball->node);
        (void)runTimeline(ball->node.get(), "stand");
    }
    return true;
}

void ArenaProcedure::dressBall(CombatInit& init, host::Node& ball)
{
    std::weak_ptr<host::Node> weakInfo;
    // The info node goes on the picture once only: a child with tag 4 means it is already there.
    // If it is there, or there is no picture, the weak pointer below stays empty and the ripple's
    // callback changes nothing.
    if (host::Node* picture = ball.getChildByTag(0).get(); picture && !picture->getChildByTag(4)) {
        if (auto info = getCCBINode(ctx_, std::string("UI_ZD01.2_1"), true, false)) {
            info->setVisible(false);
            picture->addChild(info, 5, 4);
            weakInfo = info;
        }
    }
    // The ripple, then the info node's frame: the ring an opponent's ball wears with its
    // counters (only the opponent's info node is ever shown).
    host::TextureCache* textures = &ctx_.engine.textures;
    init.preLoadWaves(ball.getParent(), [weakInfo, textures] {
        if (auto info = weakInfo.lock()) {
            setSpriteFile(*textures, info->getChildByTag(1).get(), std::string(kCommon) + "font_976.png");
        }
    });
}

// Gives a placed card its outline, passive skill, countdown and fresh battle state. Runs after
// addCard, whose radius the outline needs.
void ArenaProcedure::armCard(int slot, bool side, int position, const data::Record& row, const LineupCard& card)
{
    CombatRecord& rec = *record();
    CombatGlobals& globals = ctx_.globals;
    CombatUnit* unit = rec.unit(slot);
    const double r = unit->ballRadius;
    // The corners of a square round the ball, taken clockwise: a radius of 20 gives (20, 20), (20,
    // -20), (-20, -20), (-20, 20). The same list is also stored in the globals under the row's ID,
    // or under the card's own ID when the row has none.
    unit->tempKindTable = {{r, r}, {r, -r}, {-r, -r}, {-r, r}};
    globals.tablePhyMod[static_cast<long long>(row.numberOr("ID", static_cast<double>(unit->CardID)))] =
        unit->tempKindTable;
    unit->nowSkillNum = 3;
    doSkill(slot, unit->PassiveSkillId, 3, true);
    // Looked up again, so that no pointer is carried across the skill call above.
    unit = rec.unit(slot);
    globals.cardLivable[slot] = true;
    unit->isDead = false;
    const data::Record* active = ctx_.data.find("Skill", static_cast<double>(unit->activeSkillCode));
    // Half the skill's InitialColdtime, rounded up: 5 gives 3 and 4 gives 2. A card without an
    // active skill row starts at 0.
    const int countdown =
        active != nullptr ? static_cast<int>(std::ceil(active->numberOr("InitialColdtime", 0) / 2)) : 0;
    if (side) {
        juejiSelfPoint[slot] = countdown;
        addJuejiEffect(*this, juejiSelfPoint, slot);
    } else {
        juejiEnemyPoint[slot] = countdown;
        attEnemyPoint[slot] = position;
    }
    unit->touchedThisHit = false;
    unit->juejiThisHit = false;
    unit->nothingNess.reset();
    unit->buffTable.clear();
    unit->buffLayerTable.clear();
    unit->buffItemTable.clear();
    unit->invincible = {false, 0};
    unit->soulLvl = card.soulLvl.value_or(0);
    if (side) {
        addBalletEfc(slot, row);
    }
}

// Writes the card's battle figures once its ball exists, then the display that reads them. The HP
// passed in already includes the side's coefficient.
void ArenaProcedure::sealCardFigures(int slot, bool side, const data::Record& row, const LineupCard& card, double hp)
{
    CombatRecord& rec = *record();
    const CombatUnit* unit = rec.unit(slot);
    (void)rec.tempPhySpace->setElasticity(unit->shape, (10000 - row.numberOr("naturalSpeeddown", 0)) / 10000);
    // The power flattens high speeds, and 33.3 is the floor: a speed of 32 gives 8 * 4.064 =
    // 32.512 and is raised to 33.3, while 1024 gives 64 * 4.064 = 260.096.
    setEncryptSpeed(slot, std::max(math::pow(card.speed, 0.6) * 4.064, 33.3));
    setEncryptAttack(slot, card.attack);
    setEncryptHP(slot, hp, hp);
    if (side) {
        if (host::Node* button = childByTags(interfacePanel(), {slot + 9})) {
            dressHeadPanel(ctx_, *button, row); // the star frame and icon on child 0, as in every battle
        }
        addMyHPBar(slot);
    } else {
        // Only cards that got this far add to the opponent's HP total and living count; one that
        // was dropped for want of a row or a ball adds nothing.
        totalHP += hp;
        addEnemyHPBar(slot);
        setEnemyRound(slot);
        liveAbleEnemy += 1;
    }
}

// Turns the opponent's seats into army units: seat 1 is read at index 9 and becomes slot 11. This
// has to match the slots setUpSide(false) counts through, and a seat without a card gets no unit
// there.
void ArenaProcedure::createMonster()
{
    CombatRecord& rec = *record();
    ctx_.globals.counts.enemyCombatCards = kSideCards;
    for (int p = 1; p <= kSideCards; ++p) {
        const LineupCard& card = rec.selfarmy[static_cast<std::size_t>(9 + p - 1)];
        if (card.cardCode != 0) {
            rec.army[10 + p].CardID = card.cardCode;
        }
    }
}

// Brings in the opponent and finishes the set-up. The units are created first, then the generator
// is reseeded, then the side is set up, and only then come the buffs, which need finished cards on
// both sides.
void ArenaProcedure::sharedBegin()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    for (int slot : existing(true)) {
        rec->unit(slot)->touchedThisHit = false;
    }
    createMonster();
    rec->isFight = false;
    rec->autoFightFlag = true;
    // Must be emptied before setUpSide(false), whose armCard enters each opponent's seat in it.
    attEnemyPoint.clear();
    // The battle's own generator takes a new seed from the clock's milliseconds and a draw: the
    // battle clock's, as every battle's, so that a run's seed repeats the battle on any host.
    const long long extra = ctx_.random.whole(1, 10000).value_or(1);
    // The extra number was drawn from the old generator, so it has to be taken before the
    // reseeding. The cast keeps the low 32 bits, so a large clock value wraps.
    ctx_.random.reseed(static_cast<std::uint32_t>(this->clock().millis() + extra));
    // Zeroed before the opponent's set-up, where each card adds its HP.
    totalHP = 0;
    rec->youbaoThisTurn = false;
    setUpSide(false);
    setAllReady(false, true);
    // Lead skill of the opponent's first card on the player's cards; the player's leader's not.
    if (CombatUnit* leader = rec->unit(kFirstEnemy); leader != nullptr && leader->leadSkillCode != 0) {
        if (const data::Record* skill = ctx_.data.find("Skill", static_cast<double>(leader->leadSkillCode))) {
            // A skill can name up to three effects; a code of 0, a missing column or an effect
            // without a row is passed over.
            for (const char* trigger : {"TriggerA", "TriggerB", "TriggerC"}) {
                const double code = skill->numberOr(trigger, 0);
                if (const data::Record* effect = code != 0 ? ctx_.data.find("SkillEffect", code) : nullptr) {
                    addBuff(4, static_cast<int>(leader->CardID), std::nullopt, effect, nullptr);
                }
            }
        }
    }
    addOpenGearsBuff();
    initDamage();
    setSkillCDTips();
    if (auto* field = dynamic_cast<host::Layer*>(rec->gameLayer.get())) {
        if (pOnAttackTouch) {
            field->enableTouch(-1, false, pOnAttackTouch);
        }
        // Comes after the enabling above, so automatic fighting wins and the field takes no
        // touches.
        if (ctx_.player.isautoFight) {
            field->disableTouch();
        }
    }
}

// One counter per seat on both sides: slot 2 of the player is paired with slot 11 of the opponent.
void ArenaProcedure::initDamage()
{
    damage.clear();
    for (int slot = kFirstMine; slot < kFirstMine + kSideCards; ++slot) {
        damage[slot] = 0;
        damage[slot + 9] = 0;
    }
    // The total starts 0.1 above the sum of the entries.
    totalDamage = 0.1;
}

// Creates the record and its procedure and runs the set-up. The procedure must be stored in the
// record before begin, because the contact handlers armed there reach it through the globals. A
// failed begin gives back its status and leaves the new record in place.
host::Status arenaBegin(CombatContext& ctx, host::Node& scene, const ArenaSide& mine, const ArenaSide& enemy,
                        std::function<void(ArenaProcedure&)> onReport)
{
    CombatGlobals& globals = ctx.globals;
    CombatRecord& rec = newBattleRecord(globals, 0);
    // Emptied so that no card of an earlier battle still counts as living; the set-up fills it
    // again slot by slot.
    globals.cardLivable.clear();
    rec.combatState = 0;
    auto made = CombatProcedure::make<ArenaProcedure>(ctx);
    // Taken before the move below hands the procedure to the record, after which the local pointer
    // can no longer be used.
    ArenaProcedure* p = made.get();
    p->onReport = std::move(onReport);
    rec.Procedure = std::move(made);
    return p->begin(scene, mine, enemy);
}

} // namespace combat
