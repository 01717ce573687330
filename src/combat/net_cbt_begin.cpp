// The team battle's start: the record and procedure of a team battle, the seats, the shared
// line-up the room filled, the balls with their owners' seat labels, team HP, and the first wave.

#include <cmath>
#include <limits>

#include "combat/battle_setup.h"
#include "combat/combat_begin.h"
#include "combat/combat_init.h"
#include "combat/combat_record.h"
#include "combat/combat_slot.h"
#include "combat/net_cbt_procedure.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "data/repository.h"
#include "data/value.h"
#include "data/win01b_data.h"
#include "host/engine/actions.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"

namespace combat {

namespace {

constexpr int kSeatLabelTag = 1214;
constexpr int kOffline = 2;

// The owner's seat number before the ball's picture: memPos - 1 and ":" in the seat digit font.
void addSeatLabel(CombatContext& ctx, CombatUnit& unit, int memPos)
{
    // The ball's picture (the layout's child 0, its child 1); a child's origin is the picture's
    // lower left corner.
    host::Node* picture = childByTags(unit.rootNode.get(), {0, 1});
    if (picture == nullptr) {
        return;
    }
    // Read from "/", as the room's seat badges: it draws the seat's own number.
    auto label = host::LabelAtlas::create(ctx.engine.textures, std::to_string(memPos - 1) + ":",
                                          std::string(data::NUM_SOURCE_PATH) + "font_1214.png", 27, 34, '/');
    if (!label) {
        return;
    }
    label->setScale(0.7);
    label->setAnchorPoint({0, 0});
    label->setPosition(0, 0);
    picture->addChild(label, 10, kSeatLabelTag);
}

} // namespace

NetCbtProcedure* runningNetCbt(CombatGlobals& globals)
{
    CombatRecord* rec = globals.gCombat.get();
    return rec != nullptr && rec->combatType == 2 ? dynamic_cast<NetCbtProcedure*>(rec->Procedure.get()) : nullptr;
}

namespace {

// The team battle's own fields: the shared generator, the rejoin's snapshot, the rewards by
// wave and this member's seats.
void setUpTeamProcedure(NetCbtProcedure& p, CombatRecord& rec, const TeamBattleStart& start)
{
    p.netCRD = start.netCRD;
    if (start.rejoin) {
        p.scrollInfoDTO = start.rejoin;
        p.linkReset = true;
        p.linkResetScreen = start.rejoin->screenNo;
    }
    p.createDropItemData(start.bonuses);
    p.combatEndState = false;
    p.scrollTimstamp = 0;
    p.netCbtHandle = -1;
    if (start.myPos1) {
        if (*start.myPos1 != 0) {
            p.myPos1 = *start.myPos1;
            if (start.myPos2 && *start.myPos2 != 0) {
                p.myPos2 = *start.myPos2;
            }
        }
        p.myIDPos = start.myIDPos.value_or(0);
    }
    p.isWin = -1;
    rec.combatState = -1;
    rec.bossHpPer = 100;
    p.damageLabelTable.clear();
}

// Every member runs the ticks every member has confirmed: while another online member's ball is
// in play and its shot is not known, the clock waits. Leaving the battle scene stops the idle
// counter.
void waitForMembers(CombatGlobals& globals, NetCbtProcedure& p, host::Node& scene)
{
    p.clock().setGate([&p] { return p.awaitingMember() ? p.clock().ticks() : std::numeric_limits<long long>::max(); });
    std::weak_ptr<CombatRecord> weakRecord = globals.gCombat;
    scene.setOnExitCallback([&globals, weakRecord](host::Node&) {
        if (auto held = weakRecord.lock(); held && held == globals.gCombat) {
            if (auto* running = runningNetCbt(globals)) {
                running->checkAutoScrollHandle();
            }
        }
    });
}

// A team battle has no automatic fighter: its menu and switches are hidden.
void hideAutoFight(NetCbtProcedure& p)
{
    host::Node* panel = p.interfacePanel();
    if (panel == nullptr) {
        return;
    }
    if (host::NodePtr menu = panel->getChildByTag(33)) {
        menu->setVisible(false);
        if (auto* asMenu = dynamic_cast<host::Menu*>(menu.get()); asMenu != nullptr && !asMenu->getChildren().empty()) {
            if (auto* item = dynamic_cast<host::MenuItem*>(asMenu->getChildren().front().get())) {
                item->setEnabled(false);
            }
        }
    }
    for (int tag : {34, 35}) {
        if (host::NodePtr face = panel->getChildByTag(tag)) {
            face->setVisible(false);
        }
    }
}

// The shared line-up as the room filled it: index slot - 2, no support card bonus.
std::vector<LineupCard> fillTeamArmy(CombatContext& ctx, CombatRecord& rec, NetCbtProcedure& p)
{
    std::vector<LineupCard> rankA = ctx.army != nullptr ? ctx.army->ranks[0] : std::vector<LineupCard>{};
    rec.selfarmy = rankA;
    if (ctx.hooks.playTableMusic) {
        ctx.hooks.playTableMusic("music", 3);
    }
    for (int slot = CombatSlot::kFirstCard; slot <= 5; ++slot) {
        const auto index = static_cast<std::size_t>(slot - 2);
        if (index < rankA.size() && rankA[index].cardCode != 0) {
            rec.army[slot] = CombatUnit{};
            rec.army[slot].CardID = rankA[index].cardCode;
        } else {
            hideHeadPanel(p, slot);
        }
    }
    return rankA;
}

// The mission's waves; a rejoin goes on at the wave of its snapshot.
void setTeamWaves(CombatContext& ctx, CombatRecord& rec, NetCbtProcedure& p, const TeamBattleStart& start)
{
    const data::Record* mission = p.missionRow();
    if (mission == nullptr) {
        ctx.echo("netCbtBegin: no mission row " + std::to_string(ctx.mission.curGkID));
    }
    const int fightNum = fightNumOf(mission);
    rec.maxCombatTimes = fightNum;
    rec.lastCombatTimes = fightNum;
    if (start.rejoin) {
        rec.lastCombatTimes = p.linkResetScreen != 0 ? p.linkResetScreen : fightNum;
        p.scrollInfoDTO->screenNo = rec.lastCombatTimes;
    }
}

// A ball for each card of the line-up, with its owner's seat and seat label; the team HP they
// add up to.
host::Result<double> placeTeamBalls(CombatContext& ctx, CombatRecord& rec, NetCbtProcedure& p, CombatInit& init,
                                    const std::vector<LineupCard>& rankA)
{
    double teamHp = 0;
    for (int slot = CombatSlot::kFirstCard; slot <= 5; ++slot) {
        CombatUnit* unit = rec.unit(slot);
        if (unit == nullptr) {
            ctx.globals.cardLivable[slot] = false;
            continue;
        }
        const auto index = static_cast<std::size_t>(slot - 2);
        if (ctx.data.find("Card", static_cast<double>(unit->CardID)) == nullptr) {
            // Every member meets the same line-up, so the slot is empty on every phone alike.
            ctx.echo("Error! no cardData " + std::to_string(unit->CardID));
            rec.army.erase(slot);
            ctx.globals.cardLivable[slot] = false;
            hideHeadPanel(p, slot);
            continue;
        }
        if (auto placed = placeBall(ctx, p, init, slot, &rankA[index], false, teamHp); !placed.ok()) {
            return host::fail(placed.error());
        }
        const int memPos = ctx.army != nullptr ? ctx.army->memPos[index] : 0;
        const bool offline = ctx.army != nullptr && ctx.army->status[index] == kOffline;
        p.seats[slot] = BallSeat{rankA[index].position, memPos, offline};
        addSeatLabel(ctx, *rec.unit(slot), memPos);
    }
    return teamHp;
}

} // namespace

host::Status netCbtBegin(CombatContext& ctx, host::Node& scene, const TeamBattleStart& start)
{
    CombatGlobals& globals = ctx.globals;
    CombatRecord& rec = newBattleRecord(globals, 2);
    auto made = CombatProcedure::make<NetCbtProcedure>(ctx);
    NetCbtProcedure& p = *made;
    rec.Procedure = std::move(made);
    setUpTeamProcedure(p, rec, start);
    if (auto taken = takeBattleLayout(rec, scene, "netCbtBegin"); !taken.ok()) {
        return taken;
    }
    attachBattleClock(globals, scene);
    waitForMembers(globals, p, scene);
    hideAutoFight(p);
    const std::vector<LineupCard> rankA = fillTeamArmy(ctx, rec, p);
    if (auto field = createPhysicsField(globals, rec, "netCbtBegin"); !field.ok()) {
        return field;
    }
    setTeamWaves(ctx, rec, p, start);
    p.setRoundTTF(1);
    p.createMap();
    rec.juejiAble = false;
    createSkillNode(p, rec);

    CombatInit init(p);
    auto teamHp = placeTeamBalls(ctx, rec, p, init, rankA);
    if (!teamHp) {
        return host::fail(teamHp.error());
    }
    showTeamHp(p, *teamHp);
    addComboEffect(ctx, rec);
    armContacts(globals, rec);
    p.setNumSUN(2);
    readyToStart(globals, rec, p);
    return {};
}

} // namespace combat
