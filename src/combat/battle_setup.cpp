/*
 * Fills a battle record step by step and brings its field and HUD to the point where the first
 * wave can begin. The record lives in the globals, and later steps use the nodes and the physics
 * world that earlier ones stored in it without checking them again. So the layout must be taken
 * before anything is hung on the field, and the physics world must exist before balls are placed
 * or contacts armed. Steps that can fail return a status for the caller to stop on, while HUD
 * nodes that are looked up and not found are simply passed over.
 */
#include "combat/battle_setup.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "combat/battle_math.h"
#include "combat/combat_begin.h"
#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "data/repository.h"
#include "data/value.h"
#include "host/engine/actions.h"
#include "host/engine/layer.h"

namespace combat {

namespace {

constexpr int kPhysicsLayerTag = 100;
constexpr int kComboTag = 50;

} // namespace

CombatRecord& newBattleRecord(CombatGlobals& globals, int combatType)
{
    // Assigning here ends the globals' hold on the previous record. Callbacks still queued for
    // that battle kept only weak references, so they find it gone or no longer equal to this one.
    globals.gCombat = std::make_shared<CombatRecord>();
    globals.gCombat->combatType = combatType;
    return *globals.gCombat;
}

host::Status takeBattleLayout(CombatRecord& rec, host::Node& scene, const std::string& who)
{
    scene.setTag(0);
    scene.setScale(2);
    scene.setPosition(160, 240);
    // Checked before front() is called, which is undefined on an empty list.
    if (scene.getChildren().empty()) {
        return host::fail(who + ": the battle scene has no battle layout");
    }
    rec.rootLayer = scene.getChildren().front();
    rec.gameLayer = rec.rootLayer->getChildByTag(2);
    rec.topLayer = rec.rootLayer->getChildByTag(1);
    // Only the field is required. The top layer may stay null after a successful return, so users
    // of it must test it.
    if (!rec.gameLayer) {
        return host::fail(who + ": the battle layout has no field");
    }
    return {};
}

host::Status createPhysicsField(CombatGlobals& globals, CombatRecord& rec, const std::string& who)
{
    // The step callback keeps a reference to the globals, so they must outlive the physics world.
    auto world = host::physics::PhysicsWorld::create(host::physics::WorldConfig{},
                                                     [&globals](double dt) { updatePhy(globals, dt); });
    if (!world) {
        return host::fail(who + ": " + world.error());
    }
    rec.tempPhySpace = std::move(world).value();
    rec.tempPhyLayer = host::Node::create();
    rec.gameLayer->addChild(rec.tempPhyLayer, 0, kPhysicsLayerTag);
    return {};
}

void createSkillNode(CombatProcedure& p, CombatRecord& rec)
{
    rec.skillNode = host::Node::create();
    auto shared = p.getSharedAM();
    rec.skillNode->setTimers(p.sharedScheduler(), shared);
    rec.gameLayer->addChild(rec.skillNode);
}

int fightNumOf(const data::Record* mission)
{
    // The fraction is cut off before the lower bound applies: 2.9 gives 2 waves, while 0 or a
    // negative number gives 1.
    return std::max(1, static_cast<int>(mission != nullptr ? mission->numberOr("fightNum", 1) : 1));
}

void hideHeadPanel(CombatProcedure& p, int slot)
{
    // Head panels are tagged from 10 upwards, slot 1 being tag 10.
    if (host::Node* panel = childByTags(p.interfacePanel(), {slot + 9})) {
        panel->setVisible(false);
    }
}

// Copies the card's numbers first, then makes the ball, then runs the passive skill, which gets
// the slot and so needs the ball already stored in the unit. The unit is fetched again after
// addSelf and after doSkill, so nothing here relies on the old pointer surviving those calls.
host::Status placeBall(CombatContext& ctx, CombatProcedure& p, CombatInit& init, int slot, const LineupCard* lineupCard,
                       bool firstTutorial, double& teamHp)
{
    CombatRecord& rec = *ctx.globals.gCombat;
    CombatGlobals& globals = ctx.globals;
    CombatUnit* unit = rec.unit(slot);
    const data::Record* card = ctx.data.find("Card", static_cast<double>(unit->CardID));
    if (card == nullptr) {
        ctx.echo("Error! no cardData   " + std::to_string(unit->CardID));
        return host::fail("Error! no cardData   " + std::to_string(unit->CardID));
    }
    unit->AttackAttribute = static_cast<int>(card->numberOr("attackNature", 0));
    unit->attackType = static_cast<int>(card->numberOr("attackType", 1));
    unit->activeSkillCode = static_cast<long long>(card->numberOr("activeSkillCode", 0));
    unit->leadSkillCode = static_cast<long long>(card->numberOr("leadSkillCode", 0));
    unit->PassiveSkillId = static_cast<long long>(card->numberOr("passiveSkillCode", 0));
    unit->ballet = p.getBallet(slot - 1);
    auto ball =
        init.addSelf(slot, *rec.gameLayer, *rec.tempPhySpace, 60.0 * (slot - 1), 180, card->numberOr("heavy", 1));
    if (!ball) {
        return host::fail(ball.error());
    }
    unit = rec.unit(slot);
    unit->rootNode = ball->node;
    unit->body = ball->body;
    unit->shape = ball->shape;
    unit->ballRadius = ball->halfSide;
    unit->nowSkillNum = 3;
    p.doSkill(slot, unit->PassiveSkillId, 3, true);
    unit = rec.unit(slot);
    globals.cardLivable[slot] = true;
    unit->isDead = false;
    const data::Record* active = ctx.data.find("Skill", static_cast<double>(unit->activeSkillCode));
    // A card whose active skill has no row starts with a countdown of 0.
    p.juejiSelfPoint[slot] = active != nullptr ? static_cast<int>(active->numberOr("InitialColdtime", 0)) : 0;
    unit->touchedThisHit = false;
    unit->juejiThisHit = false;
    // These tables are emptied after the passive skill has run, so entries it put in them do not
    // stay.
    unit->buffTable.clear();
    unit->buffLayerTable.clear();
    unit->buffItemTable.clear();
    unit->invincible = {false, 0};
    unit->nothingNess.reset();
    if (!firstTutorial) {
        addJuejiEffect(p, p.juejiSelfPoint, slot);
        if (lineupCard != nullptr && lineupCard->soulLvl) {
            unit->soulLvl = lineupCard->soulLvl;
        }
    }
    p.addBalletEfc(slot, *card);
    (void)rec.tempPhySpace->setElasticity(unit->shape, (10000 - card->numberOr("naturalSpeeddown", 0)) / 10000);
    if (!firstTutorial && lineupCard != nullptr) {
        p.setEncryptAttack(slot, lineupCard->attack);
        // The speed grows less than in proportion and has a floor: 1024 gives 64 * 4.064 =
        // 260.096, while 32 gives 8 * 4.064 = 32.512 and is raised to 33.3.
        p.setEncryptSpeed(slot, std::max(math::pow(lineupCard->speed, 0.6) * 4.064, 33.3));
        // Adds to the caller's running sum, which therefore has to be initialised before the first
        // card.
        teamHp += lineupCard->hp;
    }
    if (host::Node* panel = childByTags(p.interfacePanel(), {slot + 9})) {
        dressHeadPanel(ctx, *panel, *card);
    }
    return {};
}

void showTeamHp(CombatProcedure& p, double teamHp)
{
    // Rounded once on the sum, not per card: two shares of 100.4 show 201, where rounding each
    // would show 202.
    teamHp = std::ceil(teamHp);
    // Stored before the bars are scaled, since MyHPbarScale is handed only a tag and no HP.
    p.setEncryptHP(teamHp, teamHp);
    for (int tag : {20, 21, 22, 23}) {
        p.MyHPbarScale(tag);
    }
    const std::string total = data::formatNumber(teamHp) + "/" + data::formatNumber(teamHp);
    setLabelText(childByTags(p.interfacePanel(), {24}), total);
    setLabelText(childByTags(p.interfacePanel(), {25}), total);
}

void addComboEffect(CombatContext& ctx, CombatRecord& rec, Point at)
{
    if (auto combo = getCCBINode(ctx, std::string("Effect_030"), true, false)) {
        combo->setPosition(at.x, at.y);
        combo->setVisible(false);
        rec.gameLayer->addChild(combo, 100, kComboTag);
    }
}

void showAutoFight(CombatContext& ctx, CombatRecord& rec, CombatProcedure& p, CombatInit& init)
{
    host::Node* hud = childByTags(rec.rootLayer.get(), {3});
    host::Node* holder = childByTags(hud, {0});
    // The badge gets tag 1 on its holder, so a second call finds it and does not stack another.
    if (holder != nullptr && holder->getChildByTag(1) == nullptr) {
        if (host::NodePtr badge = getCCBINode(ctx, std::string("UIZD01_autocombat"), false, false)) {
            badge->setPosition(160, 110);
            holder->addChild(badge, 10, 1);
        }
    }
    // The field is held as a plain node; its touch can be switched off only if it really is a
    // layer.
    if (auto* field = dynamic_cast<host::Layer*>(rec.gameLayer.get())) {
        field->disableTouch();
    }
    if (host::Node* off = childByTags(hud, {34})) {
        off->setVisible(false);
    }
    if (host::Node* on = childByTags(hud, {35})) {
        on->setVisible(true);
    }
    const int level = p.getNumSUN();
    if (level == 4 || level == 6) {
        p.realCS(level);
    }
    init.addSUSprite(level);
}

void armContacts(CombatGlobals& globals, CombatRecord& rec)
{
    registerContactHandlers(globals, *rec.tempPhySpace);
    rec.tempPhySpace->setReduceEnabled(true);
}

void readyToStart(CombatGlobals& globals, CombatRecord& rec, CombatProcedure& p)
{
    p.touchInit();
    p.nowAvailableTarget = 0;
    p.setAllReady(true, true);
    // The action belongs to a node the record owns, so capturing a shared pointer would make a
    // cycle that keeps the record alive.
    std::weak_ptr<CombatRecord> weakRecord = globals.gCombat;
    rec.rootLayer->runAction(host::CallFunc::create([&globals, weakRecord] {
        if (weakRecord.lock() == globals.gCombat) {
            combatBegin2(globals);
        }
    }));
}

} // namespace combat
