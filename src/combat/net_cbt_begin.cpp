// The team battle's start: the record and procedure of a team battle, the seats, the shared
// line-up the room filled, the balls with their owners' seat labels, team HP, and the first wave.

#include <cmath>
#include <limits>

#include "combat/ball_setup.h"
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

constexpr int kPhysicsLayerTag = 100;
constexpr int kComboTag = 50;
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

host::Status netCbtBegin(CombatContext& ctx, host::Node& scene, const TeamBattleStart& start)
{
    CombatGlobals& globals = ctx.globals;
    globals.gCombat = std::make_shared<CombatRecord>();
    CombatRecord& rec = *globals.gCombat;
    std::weak_ptr<CombatRecord> weakRecord = globals.gCombat;
    rec.combatType = 2;
    auto made = CombatProcedure::make<NetCbtProcedure>(ctx);
    NetCbtProcedure& p = *made;
    rec.Procedure = std::move(made);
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

    scene.setTag(0);
    if (scene.getChildren().empty()) {
        return host::fail("netCbtBegin: the battle scene has no battle layout");
    }
    rec.rootLayer = scene.getChildren().front();
    scene.setScale(2);
    scene.setPosition(160, 240);
    rec.gameLayer = rec.rootLayer->getChildByTag(2);
    rec.topLayer = rec.rootLayer->getChildByTag(1);
    if (!rec.gameLayer) {
        return host::fail("netCbtBegin: the battle layout has no field");
    }
    attachBattleClock(globals, scene);
    // Every member runs the ticks every member has confirmed: while another online member's ball
    // is in play and its shot is not known, the clock waits.
    p.clock().setGate([&p] { return p.awaitingMember() ? p.clock().ticks() : std::numeric_limits<long long>::max(); });
    // Leaving the battle scene stops the idle counter.
    scene.setOnExitCallback([&globals, weakRecord](host::Node&) {
        if (auto held = weakRecord.lock(); held && held == globals.gCombat) {
            if (auto* running = runningNetCbt(globals)) {
                running->checkAutoScrollHandle();
            }
        }
    });
    if (host::Node* panel = p.interfacePanel()) {
        if (host::NodePtr menu = panel->getChildByTag(33)) {
            menu->setVisible(false);
            if (auto* asMenu = dynamic_cast<host::Menu*>(menu.get());
                asMenu != nullptr && !asMenu->getChildren().empty()) {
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
    const std::vector<LineupCard> rankA = ctx.army != nullptr ? ctx.army->ranks[0] : std::vector<LineupCard>{};
    rec.selfarmy = rankA;
    if (ctx.hooks.playTableMusic) {
        ctx.hooks.playTableMusic("music", 3);
    }
    for (int slot = CombatSlot::kFirstCard; slot <= 5; ++slot) {
        const auto index = static_cast<std::size_t>(slot - 2);
        if (index < rankA.size() && rankA[index].cardCode != 0) {
            rec.army[slot] = CombatUnit{};
            rec.army[slot].CardID = rankA[index].cardCode;
        } else if (host::Node* panel = childByTags(p.interfacePanel(), {slot + 9})) {
            panel->setVisible(false);
        }
    }

    auto world = host::physics::PhysicsWorld::create(host::physics::WorldConfig{},
                                                     [&globals](double dt) { updatePhy(globals, dt); });
    if (!world) {
        return host::fail("netCbtBegin: " + world.error());
    }
    rec.tempPhySpace = std::move(world).value();
    rec.tempPhyLayer = host::Node::create();
    rec.gameLayer->addChild(rec.tempPhyLayer, 0, kPhysicsLayerTag);

    const data::Record* mission = p.missionRow();
    if (mission == nullptr) {
        ctx.echo("netCbtBegin: no mission row " + std::to_string(ctx.mission.curGkID));
    }
    const int fightNum = std::max(1, static_cast<int>(mission != nullptr ? mission->numberOr("fightNum", 1) : 1));
    rec.maxCombatTimes = fightNum;
    rec.lastCombatTimes = fightNum;
    if (start.rejoin) {
        rec.lastCombatTimes = p.linkResetScreen != 0 ? p.linkResetScreen : fightNum;
        p.scrollInfoDTO->screenNo = rec.lastCombatTimes;
    }
    p.setRoundTTF(1);
    p.createMap();
    rec.juejiAble = false;
    rec.skillNode = host::Node::create();
    auto shared = p.getSharedAM();
    rec.skillNode->setTimers(p.sharedScheduler(), shared);
    rec.gameLayer->addChild(rec.skillNode);

    CombatInit init(p);
    double teamHp = 0;
    for (int slot = CombatSlot::kFirstCard; slot <= 5; ++slot) {
        CombatUnit* unit = rec.unit(slot);
        if (unit == nullptr) {
            globals.cardLivable[slot] = false;
            continue;
        }
        const auto index = static_cast<std::size_t>(slot - 2);
        if (ctx.data.find("Card", static_cast<double>(unit->CardID)) == nullptr) {
            // Every member meets the same line-up, so the slot is empty on every phone alike.
            ctx.echo("Error! no cardData " + std::to_string(unit->CardID));
            rec.army.erase(slot);
            globals.cardLivable[slot] = false;
            if (host::Node* panel = childByTags(p.interfacePanel(), {slot + 9})) {
                panel->setVisible(false);
            }
            continue;
        }
        if (auto placed = placeBall(ctx, p, init, slot, &rankA[index], false, teamHp); !placed.ok()) {
            return placed;
        }
        const int memPos = ctx.army != nullptr ? ctx.army->memPos[index] : 0;
        const bool offline = ctx.army != nullptr && ctx.army->status[index] == kOffline;
        p.seats[slot] = BallSeat{rankA[index].position, memPos, offline};
        addSeatLabel(ctx, *rec.unit(slot), memPos);
    }
    teamHp = std::ceil(teamHp);
    p.setEncryptHP(teamHp, teamHp);
    for (int tag : {20, 21, 22, 23}) {
        p.MyHPbarScale(tag);
    }
    const std::string total = data::formatNumber(teamHp) + "/" + data::formatNumber(teamHp);
    setLabelText(childByTags(p.interfacePanel(), {24}), total);
    setLabelText(childByTags(p.interfacePanel(), {25}), total);
    if (auto combo = getCCBINode(ctx, std::string("Effect_030"), true, false)) {
        combo->setPosition(245, 410);
        combo->setVisible(false);
        rec.gameLayer->addChild(combo, 100, kComboTag);
    }
    registerContactHandlers(globals, *rec.tempPhySpace);
    rec.tempPhySpace->setReduceEnabled(true);
    p.setNumSUN(2);
    p.touchInit();
    p.nowAvailableTarget = 0;
    p.setAllReady(true, true);
    rec.rootLayer->runAction(host::CallFunc::create([&globals, weakRecord] {
        if (weakRecord.lock() == globals.gCombat) {
            combatBegin2(globals);
        }
    }));
    return {};
}

} // namespace combat
