/*
 * Builds a solo battle in one pass and stores it in the record held by the globals: layout,
 * procedure, waves, line-up, physics field, balls and, towards the end, the HUD figures. The steps
 * work on that shared record, so their order counts, and a later one relies on what an earlier one
 * has put there. The army map decides which slots get a ball, and the balls in turn give the team
 * HP shown. A failing step ends the start at once and its error goes to the caller. The second
 * stage comes later with nothing but the globals to find the battle by.
 */
#include "combat/combat_begin.h"
#include "combat/battle_setup.h"

#include <algorithm>
#include <cmath>

#include "combat/battle_math.h"
#include "combat/combat_init.h"
#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/card_images.h"
#include "data/record.h"
#include "data/repository.h"
#include "data/value.h"
#include "data/win01b_data.h"
#include "host/engine/actions.h"
#include "host/engine/layer.h"
#include "host/engine/sprite.h"

namespace combat {

namespace {

constexpr long long kTutorialWallMonster = 5000004;

// The scene keeps the frame feed under this tag, so that attaching a clock again can find the
// earlier feed and replace it.
constexpr int kFrameFeedTag = 0x0c10c;

// Every node of the subtree takes the battle's scheduler and action manager from now on.
void adoptTimers(host::Node& node, const BattleClock& clock)
{
    // The walk covers the nodes present at the time of the call, parent before children.
    node.setTimers(clock.scheduler(), clock.actions());
    for (const host::NodePtr& child : node.getChildren()) {
        adoptTimers(*child, clock);
    }
}

// The tutorial branch returns before the mission's own track is considered. Otherwise that track
// is requested first, and the table track is the fallback when the player then reports silence,
// for example because there was no mission row. The hooks are tested before use because the
// application may leave them unset.
void startMusic(CombatContext& ctx, CombatRecord& rec, const data::Record* mission)
{
    const CombatHooks& hooks = ctx.hooks;
    if (rec.isFirstYinDao) {
        if (hooks.playTableMusic) {
            hooks.playTableMusic("music", 12);
        }
        if (hooks.missionBegin && hooks.compose) {
            hooks.missionBegin(hooks.compose("freshGuider", 48, {"1"}));
        }
        return;
    }
    if (mission != nullptr && hooks.playMusic) {
        hooks.playMusic(std::string(data::MUSIC_SOURCE_PATH) + mission->textOr("music", ""));
    }
    if (hooks.isMusicPlaying && !hooks.isMusicPlaying() && hooks.playTableMusic) {
        hooks.playTableMusic("music", 12);
    }
}

// The position of a line-up card, 1..4 (its place in the list when it gives none).
int positionOf(const std::vector<LineupCard>& lineup, std::size_t index)
{
    // A given position outside 1..4 counts as none: the card at index 2 with position 0 or 7 gets
    // 2 + 1 = 3.
    const int given = lineup[index].position;
    return given >= 1 && given <= 4 ? given : static_cast<int>(index) + 1;
}

} // namespace

// The parts are independent: a missing holder, frame or picture skips that part alone, and the
// panel is made visible in either case. Tag 0 has to be a sprite, otherwise the cast gives null
// and frame, icon and badge are left out together.
void dressHeadPanel(CombatContext& ctx, host::Node& panel, const data::Record& card)
{
    for (const auto& [holderTag, layout] : {std::pair{2, "UI_ZD01.4"}, std::pair{3, "UI_ZD01.5"}}) {
        host::NodePtr holder = panel.getChildByTag(holderTag);
        // Filling just an empty holder keeps a second dressing of the same panel from stacking
        // another face.
        if (holder && holder->getChildren().empty()) {
            if (auto face = getCCBINode(ctx, std::string(layout), true, false)) {
                holder->addChild(face);
            }
        }
    }
    data::ViewTrace trace{[&ctx](const std::string& line) { ctx.echo(line); }};
    auto frame = std::dynamic_pointer_cast<host::Sprite>(panel.getChildByTag(0));
    if (frame) {
        if (auto texture = data::getBarSpriteFrame(ctx.engine.textures, card.numberOr("star", 1), trace)) {
            frame->setTexture(texture);
        }
        const std::string icon = card.textOr("icon", "");
        host::TexturePtr picture = ctx.hooks.getCardSpriteFrame
                                       ? ctx.hooks.getCardSpriteFrame(icon, "icon")
                                       : data::getCardSpriteFrame(ctx.engine.textures, icon, "icon", trace);
        // Tag 1 marks the icon as present, so it is added once. It is centred by the frame's
        // content size: a 60 by 80 frame puts it at (30, 40).
        if (picture && !frame->getChildByTag(1)) {
            auto sprite = host::Sprite::createWithTexture(picture);
            const host::Size size = frame->getContentSize();
            sprite->setPosition(size.width / 2, size.height / 2);
            frame->addChild(sprite, -1, 1);
        }
        // The element badge at the frame's lower right, over the frame.
        const double element = card.numberOr("attackNature", 0);
        if (auto texture = data::getAttackAttributeSpriteFrame(ctx.engine.textures, element)) {
            auto badge = host::Sprite::createWithTexture(texture);
            badge->setScale(0.27);
            // The badge is a child of the panel, not of the frame, so its place is worked out from
            // the frame's position: a frame at (40, 50) gives (58, 32).
            badge->setPosition(frame->getPositionX() + 18, frame->getPositionY() - 18);
            panel.addChild(badge, 20);
        } else {
            trace("dressHeadPanel: no element picture for " + data::formatNumber(element));
        }
    }
    panel.setVisible(true);
}

// Returns without effect until the record has both its procedure, which supplies the clock, and
// its root layer, so it has to be called after both are set.
void attachBattleClock(CombatGlobals& globals, host::Node& scene)
{
    CombatRecord* rec = globals.gCombat.get();
    if (rec == nullptr || !rec->Procedure || !rec->rootLayer) {
        return;
    }
    adoptTimers(*rec->rootLayer, rec->Procedure->clock());
    // The earlier feed goes first, since two feeds on one scene would advance the battle twice per
    // frame.
    scene.removeChildByTag(kFrameFeedTag);
    auto feed = host::Node::create();
    // A weak reference, so the feed on the scene does not keep a finished battle alive; once the
    // record is gone the update does nothing.
    std::weak_ptr<CombatRecord> weakRecord = globals.gCombat;
    feed->scheduleUpdate([weakRecord](double dt) {
        // Held for the ticks: a rule may release the battle from inside one.
        if (auto held = weakRecord.lock(); held && held->Procedure) {
            held->Procedure->advanceFrame(dt);
        }
    });
    scene.addChild(feed, 10000, kFrameFeedTag);
}

void addFriendCardAddition(const CombatContext& ctx, std::vector<LineupCard>& lineup)
{
    // The bonus belongs to a solo battle with a support card, whichever screen the engine still
    // reports as running while the switch to the battle is under way.
    const CombatRecord* rec = ctx.globals.gCombat.get();
    // An element of -1 on the support card switches the bonus off.
    if (rec == nullptr || rec->combatType != 1 || ctx.support == nullptr || ctx.support->friendCardAttackNature == -1) {
        return;
    }
    for (LineupCard& card : lineup) {
        const data::Record* row = ctx.data.find("Card", static_cast<double>(card.cardCode));
        if (row != nullptr && row->numberOr("attackNature", 0) == ctx.support->friendCardAttackNature) {
            // A support attack of 400 adds 400 * 0.05 = 20. It is added to the stored value, so a
            // second call on the same list would add it again.
            card.attack += ctx.support->friendCardAttack * 0.05;
        }
    }
}

namespace {

// The fight clock's time so far goes to the end time; the new fight starts from it.
void restartFightClock(CombatContext& ctx)
{
    // With an end time of 30 and a begin time of 100, both become 130.
    if (ctx.fightClock != nullptr) {
        ctx.fightClock->CombatEndTime += ctx.fightClock->CombatBeginTime;
        ctx.fightClock->CombatBeginTime = ctx.fightClock->CombatEndTime;
    }
}

// The mission's waves (three in the first tutorial) and its music.
void setMissionWaves(CombatContext& ctx, CombatRecord& rec, CombatProcedure& p, bool firstTutorial)
{
    // The first tutorial does without a mission row. In other battles a missing row is reported
    // and passed on as null, which startMusic accepts.
    const data::Record* mission = firstTutorial ? nullptr : p.missionRow();
    if (!firstTutorial && mission == nullptr) {
        ctx.echo("combatBegin: no mission row " + std::to_string(ctx.mission.curGkID));
    }
    rec.maxCombatTimes = firstTutorial ? 3 : fightNumOf(mission);
    rec.lastCombatTimes = rec.maxCombatTimes;
    startMusic(ctx, rec, mission);
}

// The tutorial fights of the first levels, and their walls.
void setGuidedFight(CombatContext& ctx, CombatRecord& rec, bool guided)
{
    // Level and guide step must both match, otherwise isYindao keeps its value; while that is 0,
    // the wall slots below are left alone.
    if (guided && ctx.player.level == 1 && ctx.player.guideStep == 5) {
        rec.isYindao = 1;
    } else if (guided && ctx.player.level == 2 && ctx.player.guideStep == 8) {
        rec.isYindao = 11;
        rec.isYindaoItem.clear();
    }
    if (rec.isYindao) {
        for (int slot = CombatSlot::kFirstTutorialWall; slot <= CombatSlot::kLastTutorialWall; ++slot) {
            rec.wall[slot] = kTutorialWallMonster;
            rec.isYindaoarmy[slot] = TutorialWall{};
        }
    }
}

// The battle's copy of the chosen line-up (with the support card's bonus), and a unit for each
// card at its position; the first tutorial fields the login card alone.
void fillSoloArmy(CombatContext& ctx, CombatRecord& rec, CombatProcedure& p, bool guided, bool firstTutorial)
{
    if (!firstTutorial && ctx.army != nullptr) {
        // Without a choice the line-up "a" is taken, and an unknown letter leaves selfarmy as it
        // was. The bonus is then added to the record's copy, so the player's stored line-up keeps
        // its attack values.
        const std::string letter = ctx.lineupChoice != nullptr ? ctx.lineupChoice->rank : std::string("a");
        if (const auto* lineup = ctx.army->rank(letter)) {
            rec.selfarmy = *lineup;
        }
        addFriendCardAddition(ctx, rec.selfarmy);
    }
    // All four slots start with an empty unit and those without a card are erased again, so
    // afterwards a unit in the map means a fielded card.
    for (int slot = CombatSlot::kFirstCard; slot <= 5; ++slot) {
        rec.army[slot] = CombatUnit{};
    }
    if (firstTutorial) {
        rec.army[2].CardID = ctx.player.loginCardCode;
        for (int slot = 3; slot <= 5; ++slot) {
            rec.army.erase(slot);
        }
        return;
    }
    setGuidedFight(ctx, rec, guided);
    // Position 1 is array index 0 and slot 2, position 4 is index 3 and slot 5. When two cards
    // claim the same position, the later one in the list takes it.
    std::array<const LineupCard*, 4> byPosition{};
    for (std::size_t i = 0; i < rec.selfarmy.size(); ++i) {
        byPosition[static_cast<std::size_t>(positionOf(rec.selfarmy, i) - 1)] = &rec.selfarmy[i];
    }
    for (int slot = CombatSlot::kFirstCard; slot <= 5; ++slot) {
        const LineupCard* card = byPosition[static_cast<std::size_t>(slot - 2)];
        // A card code of 0 counts as an empty position, and the slot's head panel is hidden along
        // with the unit.
        if (card != nullptr && card->cardCode != 0) {
            rec.army[slot].CardID = card->cardCode;
        } else {
            rec.army.erase(slot);
            hideHeadPanel(p, slot);
        }
    }
}

// A ball for each unit of the army; the team HP they add up to.
host::Result<double> placeSoloBalls(CombatContext& ctx, CombatRecord& rec, CombatProcedure& p, CombatInit& init,
                                    bool firstTutorial)
{
    double teamHp = 0;
    for (int slot = CombatSlot::kFirstCard; slot <= 5; ++slot) {
        if (rec.unit(slot) == nullptr) {
            // This flag lives in the globals, not in the new record, so it is written for empty
            // slots too.
            ctx.globals.cardLivable[slot] = false;
            continue;
        }
        const LineupCard* lineupCard = nullptr;
        // The loop runs on after a match so that the last card wins, the same choice fillSoloArmy
        // makes; stopping at the first could pair a unit with another card's values.
        for (std::size_t i = 0; i < rec.selfarmy.size(); ++i) {
            if (positionOf(rec.selfarmy, i) == slot - 1) {
                lineupCard = &rec.selfarmy[i];
            }
        }
        if (auto placed = placeBall(ctx, p, init, slot, lineupCard, firstTutorial, teamHp); !placed.ok()) {
            return host::fail(placed.error());
        }
    }
    return teamHp;
}

// The first tutorial's HUD: one head panel, no countdown; its ball's speed and team HP are set.
double setUpFirstTutorial(CombatProcedure& p)
{
    if (host::Node* countdown = childByTags(p.interfacePanel(), {11, 1})) {
        countdown->setVisible(false);
    }
    p.setEncryptSpeed(2, 88);
    // fillSoloArmy erased these units in its tutorial branch but returned before hiding their
    // panels, so that is done here.
    for (int slot = 3; slot <= 5; ++slot) {
        hideHeadPanel(p, slot);
    }
    // Shown in place of the sum that placeSoloBalls worked out.
    return 2500;
}

} // namespace

host::Status combatBegin(CombatContext& ctx, host::Node& combatScene, const std::string&, bool account, bool guided,
                         bool firstTutorial)
{
    restartFightClock(ctx);
    CombatGlobals& globals = ctx.globals;
    CombatRecord& rec = newBattleRecord(globals, 1);
    rec.isAccount = account;
    // Has to be set before setMissionWaves, because startMusic reads it from the record.
    if (firstTutorial) {
        rec.isFirstYinDao = 1;
    }
    if (auto taken = takeBattleLayout(rec, combatScene, "combatBegin"); !taken.ok()) {
        return taken;
    }
    rec.Procedure = CombatProcedure::make(ctx);
    CombatProcedure& p = *rec.Procedure;
    // Comes after the layout and the procedure are in the record; without either one the call
    // would return and no feed would drive the battle.
    attachBattleClock(globals, combatScene);
    setMissionWaves(ctx, rec, p, firstTutorial);
    p.createMap();
    p.damageLabelTable.clear();
    fillSoloArmy(ctx, rec, p, guided, firstTutorial);
    p.setRoundTTF(1);
    rec.juejiAble = false;
    if (auto field = createPhysicsField(globals, rec, "combatBegin"); !field.ok()) {
        return field;
    }
    p.setNumSUN(ctx.player.speedUpNum.value_or(2));
    createSkillNode(p, rec);

    CombatInit init(p);
    // Walks the army map, so it needs the line-up that fillSoloArmy has settled.
    auto teamHp = placeSoloBalls(ctx, rec, p, init, firstTutorial);
    if (!teamHp) {
        return host::fail(teamHp.error());
    }
    showTeamHp(p, firstTutorial ? setUpFirstTutorial(p) : *teamHp);
    addComboEffect(ctx, rec);
    armContacts(globals, rec);
    readyToStart(globals, rec, p);
    if (ctx.player.level >= 6 && ctx.player.isautoFight) {
        showAutoFight(ctx, rec, p, init);
    }
    return {};
}

// Time has passed since the first stage, so the record is looked up again, and a battle dropped in
// the meantime ends the call quietly.
void combatBegin2(CombatGlobals& globals)
{
    CombatRecord* rec = globals.gCombat.get();
    if (rec == nullptr || !rec->Procedure) {
        return;
    }
    rec->Procedure->sharedBegin();
    if (rec->gameLayer) {
        // The fade raises the opacity from 0, so the field is made transparent first; otherwise it
        // would show at full strength before the two-second fade.
        rec->gameLayer->setOpacity(0);
        rec->gameLayer->runAction(host::FadeIn::create(2));
    }
    // The home screen's retained bars and map are the application's to release.
}

} // namespace combat
