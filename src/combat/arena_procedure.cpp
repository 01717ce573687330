// The arena battle: set-up of both sides, the turn machine with the opponent's own play, the
// contacts and the damage of one HP per card, the end by a side destroyed, the time limit or the
// skip, and the report.

#include "combat/arena_procedure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <tuple>

#include "combat/battle_math.h"
#include "combat/combat_begin.h"
#include "combat/combat_init.h"
#include "combat/combat_skills.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "data/repository.h"
#include "host/engine/actions.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/particle_system.h"
#include "host/engine/progress_actions.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"

namespace combat {

namespace {

constexpr int kFirstMine = CombatSlot::kFirstCard;
constexpr int kFirstEnemy = CombatSlot::kFirstEnemy;
constexpr int kSideCards = 4;
constexpr double kPollSeconds = 0.3;
constexpr int kPhysicsLayerTag = 100;
constexpr int kComboTag = 50;
constexpr int kTurnGlowTag = 60;
constexpr int kButtonGlowTag = 70;
constexpr int kBannerTag = 106;
constexpr int kOpeningTag = 105;
constexpr int kTipsTag = 107;
constexpr int kTrailTags[] = {101, 102};
constexpr int kSoulBadgeTag = 205;
constexpr const char* kCommon = "ccb/ccbResources/common_notplist/";
constexpr const char* kPowerDigits = "number/font_753.png";
constexpr host::Vec2 kEnemyHpBarAt{0, -27};
constexpr double kEnemyHpBarScale = 0.5;
constexpr double kPowerScale = 0.3;
constexpr double kPowerX = 110;
constexpr double kPowerY = -5;

// Shows or hides the child reached by the tags, when there is one.
void setVisibleAt(host::Node* from, std::initializer_list<int> tags, bool visible)
{
    if (host::Node* node = childByTags(from, tags)) {
        node->setVisible(visible);
    }
}

bool mine(int slot)
{
    return slot >= kFirstMine && slot < kFirstMine + kSideCards;
}
bool theirs(int slot)
{
    return slot >= kFirstEnemy && slot < kFirstEnemy + kSideCards;
}
int sign(double x)
{
    return x >= 0 ? 1 : -1;
}

double speedOf(const host::physics::PhysicsWorld& space, const CombatUnit& unit)
{
    auto v = space.velocity(unit.body);
    return v ? std::sqrt(v->x * v->x + v->y * v->y) : 0;
}

// Runs `done` once the layout's timeline `name` ends, or on the next battle step without one.
void thenTimeline(ArenaProcedure& p, host::Node* node, const std::string& name, std::function<void()> done)
{
    auto* manager = animationManagerOf(node);
    if (manager != nullptr && manager->hasSequence(name) && manager->getSequenceDuration(name) > 0) {
        auto once = std::make_shared<std::function<void()>>(std::move(done));
        manager->setCompletedCallback([once](const std::string&) {
            if (*once) {
                auto step = std::move(*once);
                *once = nullptr;
                step();
            }
        });
        manager->runAnimationsForSequenceNamed(name);
        return;
    }
    p.battleScheduler().scheduleOnce([done = std::move(done)](double) { done(); }, 0);
}

host::NodePtr hpBar(host::TextureCache& textures, const std::string& picture, double percent)
{
    auto sprite = host::Sprite::create(textures, std::string(kCommon) + picture);
    auto bar = host::ProgressTimer::create(sprite);
    bar->setType(host::ProgressTimerType::Bar);
    bar->setMidpoint({0, 0.5});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(percent);
    return bar;
}

} // namespace

// --- rules ------------------------------------------------------------------------------------------

std::map<int, LineupCard> seatsOf(const std::vector<LineupCard>& cards)
{
    std::map<int, LineupCard> seats;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int given = cards[i].position;
        const int seat = given >= 1 && given <= kSideCards ? given : static_cast<int>(i) + 1;
        if (seat <= kSideCards && cards[i].cardCode != 0) {
            seats[seat] = cards[i];
        }
    }
    return seats;
}

double arenaHpCoefficient(const data::Repository& data, const std::map<int, LineupCard>& seats)
{
    int lowest = 1000;
    for (const auto& [seat, card] : seats) {
        (void)seat;
        lowest = std::min(lowest, card.lvl);
    }
    if (seats.empty()) {
        return 1;
    }
    const data::Record* row = data.find("ArenaHPCoe", static_cast<double>(lowest));
    return row != nullptr ? row->numberOr("hpCoe", 100) / 100 : 1;
}

double arenaHp(double hp, double coefficient)
{
    // A product such as 101 x 1.5 is not exact in binary; round it to a millionth before rounding up.
    return std::ceil(std::round(hp * coefficient * 1e6) / 1e6);
}

int pickShooter(std::map<int, bool>& ready, const std::set<int>& exists, int first)
{
    auto scan = [&]() -> int {
        for (int slot = first; slot < first + kSideCards; ++slot) {
            if (auto it = ready.find(slot); it != ready.end() && it->second) {
                return slot;
            }
        }
        return 0;
    };
    int slot = scan();
    if (slot == 0) {
        for (int s = first; s < first + kSideCards; ++s) {
            ready[s] = true;
        }
        slot = scan();
    }
    if (exists.count(slot) == 0) {
        ready[slot] = false;
        return 0;
    }
    return slot;
}

bool enemyCountdownStep(std::map<int, int>& countdowns, const std::map<int, bool>& ready, int shooter)
{
    bool ultimate = false;
    for (auto& [slot, left] : countdowns) {
        const auto r = ready.find(slot);
        if (r == ready.end() || !r->second) {
            continue;
        }
        if (left == 1) {
            ultimate = ultimate || slot == shooter;
            continue;
        }
        left = std::max(left - 1, 0);
    }
    return ultimate;
}

int nextAttackCounter(int counter, int living)
{
    const int next = counter - 1;
    return next <= 0 ? living : next;
}

DamageOutcome arenaDamage(const DamageInput& in)
{
    DamageOutcome out;
    double x = in.attack * (1 + in.buffPer) + in.buffFlat;
    for (const DamagePart& part : in.parts) {
        if (part.type == 1) {
            x = x * part.para1 / 10000 + part.para2;
        } else if (part.type == 2) {
            out.heal += x * part.para1 / 10000 + part.para2;
        }
    }
    if (in.passive) {
        x *= 1 + in.friendPer;
    }
    const double before = x;
    if (in.restrained) {
        x *= 1.3 - in.defence;
    }
    // The products are rounded to a millionth so that 100 x 1.3 stays 130.
    out.damage = std::floor(std::round(std::max(x, 0.1 * before) * 1e6) / 1e6);
    return out;
}

int allHpZero(int livingEnemies, const std::vector<double>& playerHp)
{
    if (livingEnemies <= 0) {
        return 2;
    }
    return std::any_of(playerHp.begin(), playerHp.end(), [](double hp) { return hp > 0; }) ? 0 : 1;
}

std::string timeLeftText(long long seconds)
{
    seconds = std::max(seconds, 0LL);
    seconds = std::min(seconds, 99LL * 60 + 59);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

std::map<int, double> skipDamages(const std::map<int, long long>& playerPower, const std::vector<int>& enemySlots,
                                  double totalHp, const std::function<double(double, double)>& draw)
{
    static constexpr std::array<std::pair<double, double>, 4> kMine{{{1, 1}, {0.6, 0.9}, {0.4, 0.7}, {0.1, 0.3}}};
    static constexpr std::array<std::pair<double, double>, 4> kTheirs{{{0.5, 0.7}, {0.3, 0.5}, {0.2, 0.4}, {0.1, 0.3}}};
    const double base = 0.6 * totalHp;
    std::vector<std::pair<int, long long>> ranked(playerPower.begin(), playerPower.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::map<int, double> out;
    for (std::size_t k = 0; k < ranked.size() && k < kMine.size(); ++k) {
        out[ranked[k].first] = std::floor(draw(kMine[k].first, kMine[k].second) * base);
    }
    for (std::size_t k = 0; k < enemySlots.size() && k < kTheirs.size(); ++k) {
        out[enemySlots[k]] = std::floor(draw(kTheirs[k].first, kTheirs[k].second) * base);
    }
    return out;
}

double damagePercent(double damage, double largest)
{
    return largest > 0 ? damage / largest * 100 : 0;
}

// --- protected HP ---------------------------------------------------------------------------------

std::pair<double, double> ArenaProcedure::getDecryptHP(int slot)
{
    auto read = [this](const std::map<int, ProtectedValue>& table, int s) -> double {
        auto it = table.find(s);
        if (it == table.end() || !it->second.holds()) {
            return 0;
        }
        auto value = it->second.open(key_);
        if (!value) {
            protectionBroken("HP");
            return 0;
        }
        return *value;
    };
    return {read(hp_, slot), read(maxHp_, slot)};
}

void ArenaProcedure::setEncryptHP(int slot, std::optional<double> hp, std::optional<double> maxHp)
{
    if (hp) {
        hp_[slot].seal(std::ceil(*hp), key_);
    }
    if (maxHp) {
        maxHp_[slot].seal(std::ceil(*maxHp), key_);
    }
}

std::pair<double, double> ArenaProcedure::getDecryptHP()
{
    return getDecryptHP(nowAvailableTarget);
}

void ArenaProcedure::setEncryptHP(std::optional<double> hp, std::optional<double> maxHp)
{
    setEncryptHP(nowAvailableTarget, hp, maxHp);
}

double ArenaProcedure::enemyHpForBuffs(int slot)
{
    return getDecryptHP(slot).first;
}

// --- the class ---------------------------------------------------------------------------------------

void ArenaProcedure::create()
{
    CombatProcedure::create();
}

std::set<int> ArenaProcedure::existing(bool side) const
{
    std::set<int> out;
    const CombatRecord* rec = ctx_.globals.gCombat.get();
    if (rec == nullptr) {
        return out;
    }
    const int first = side ? kFirstMine : kFirstEnemy;
    for (int slot = first; slot < first + kSideCards; ++slot) {
        if (rec->army.count(slot) != 0) {
            out.insert(slot);
        }
    }
    return out;
}

long long ArenaProcedure::hostSeconds() const
{
    return ctx_.hooks.hostSeconds ? static_cast<long long>(std::floor(ctx_.hooks.hostSeconds())) : 0;
}

std::vector<Point> ArenaProcedure::getinitialPos(bool side)
{
    if (side) {
        return {{60, 200}, {255, 200}, {120, 140}, {195, 140}};
    }
    return {{60, 320}, {255, 320}, {120, 380}, {195, 380}};
}

void ArenaProcedure::createMap()
{
    CombatRecord* rec = record();
    if (rec == nullptr || rec->Mapccb || !rec->gameLayer) {
        return;
    }
    rec->Mapccb = getCCBINode(ctx_, std::string("UI_ZD02.arena"), true, false);
    if (!rec->Mapccb) {
        return;
    }
    batchChildren(*rec->Mapccb, ctx_.engine.textures, "fightmap/fightmap07.png", kMapBatchCapacity);
    ctx_.playTableSound("fight", 23);
    (void)runTimeline(rec->Mapccb.get(), "go1");
    rec->gameLayer->addChild(rec->Mapccb, 1, 1);
}

void ArenaProcedure::allBallEfcPause(std::optional<bool> pause)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    for (int slot : existing(true)) {
        ballEFcPause(rec->unit(slot), pause);
    }
    for (int slot : existing(false)) {
        ballEFcPause(rec->unit(slot), pause);
    }
}

void ArenaProcedure::setAllReady(bool playerSide, bool value)
{
    const int first = playerSide ? kFirstMine : kFirstEnemy;
    for (int slot = first; slot < first + kSideCards; ++slot) {
        cardReady[slot] = value;
    }
}

void ArenaProcedure::addJuejiPoint1(int n, int slot)
{
    if (!mine(slot) && !theirs(slot)) {
        ctx_.echo("Error!Invalide pos!");
        return;
    }
    auto& countdowns = mine(slot) ? juejiSelfPoint : juejiEnemyPoint;
    const auto it = countdowns.find(slot);
    if (it == countdowns.end()) {
        ctx_.echo("Error!no pos!");
        return;
    }
    it->second = std::max(it->second - n, 0);
    if (mine(slot) && ctx_.globals.alive(slot)) {
        addJuejiEffect(*this, juejiSelfPoint, slot);
    }
}

void ArenaProcedure::addEnemyHPBar(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr || !unit->rootNode) {
        return;
    }
    auto back = host::Sprite::create(ctx_.engine.textures, std::string(kCommon) + "bg_964.png");
    back->setPosition(kEnemyHpBarAt);
    back->setScale(kEnemyHpBarScale);
    unit->rootNode->addChild(back, 1, 7);
    for (const auto& [tag, picture] : {std::pair{5, "pnl_978.png"}, std::pair{6, "pnl_1006.png"}}) {
        host::NodePtr bar = hpBar(ctx_.engine.textures, picture, 99.9);
        bar->setPosition(kEnemyHpBarAt);
        bar->setScale(kEnemyHpBarScale);
        unit->rootNode->addChild(bar, 1 + tag - 4, tag);
    }
}

void ArenaProcedure::addMyHPBar(int slot)
{
    host::Node* holder = childByTags(interfacePanel(), {slot + 9, 4});
    if (holder == nullptr) {
        return;
    }
    holder->removeChildByTag(0);
    host::NodePtr bar = hpBar(ctx_.engine.textures, "pnl_979.png", 99.9);
    bar->setPosition(0, -30);
    bar->setScale(0.5);
    holder->addChild(bar, 5, 0);
}

void ArenaProcedure::setEnemyRound(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    host::Node* info = unit != nullptr ? childByTags(unit->rootNode.get(), {0, 4}) : nullptr;
    if (info == nullptr) {
        return;
    }
    info->setVisible(true);
    setLabelText(info->getChildByTag(2).get(), std::to_string(attEnemyPoint[slot]));
    if (host::Node* label = info->getChildByTag(3).get()) {
        setLabelText(label, std::to_string(juejiEnemyPoint[slot]));
        label->setVisible(false);
    }
}

void ArenaProcedure::switchRound(bool visible)
{
    CombatRecord* rec = record();
    for (int slot : existing(false)) {
        if (host::Node* label = childByTags(rec->unit(slot)->rootNode.get(), {0, 4, 3})) {
            label->setVisible(visible);
        }
    }
}

void ArenaProcedure::updateAttPoint(int slot)
{
    attEnemyPoint[slot] = nextAttackCounter(attEnemyPoint[slot], liveAbleEnemy);
    setEnemyRound(slot);
}

void ArenaProcedure::switchEnemyHPState(int slot, bool visible)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr || !unit->rootNode) {
        return;
    }
    for (int tag : {5, 6, 7}) {
        if (host::NodePtr part = unit->rootNode->getChildByTag(tag)) {
            part->setVisible(visible);
        }
    }
    if (ctx_.globals.alive(slot)) {
        if (host::Node* counter = childByTags(unit->rootNode.get(), {0, 4, 2})) {
            counter->setVisible(visible);
        }
    }
}

void ArenaProcedure::addStaticShape(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr || !rec->tempPhySpace) {
        return;
    }
    auto& space = *rec->tempPhySpace;
    removeStaticShape(slot);
    if (auto at = space.position(unit->body); at.ok()) {
        unit->pos = at.value();
    }
    const double r = unit->ballRadius;
    const std::array<Point, 4> square{Point{r, r}, Point{r, -r}, Point{-r, -r}, Point{-r, r}};
    auto shape = space.createPolygon(space.staticBody(), square, unit->pos);
    if (!shape) {
        ctx_.echo("addStaticShape: " + shape.error());
        return;
    }
    (void)space.setCollisionType(*shape, slot);
    (void)space.setElasticity(*shape, ctx_.globals.tableTemp.entry(3));
    (void)space.setFriction(*shape, 0);
    (void)space.addStaticShape(*shape);
    standing_[slot] = {*shape};
}

void ArenaProcedure::removeStaticShape(int slot)
{
    CombatRecord* rec = record();
    auto it = standing_.find(slot);
    if (it == standing_.end() || rec == nullptr || !rec->tempPhySpace) {
        return;
    }
    auto& space = *rec->tempPhySpace;
    if (space.contains(it->second.shape)) {
        if (space.inSpace(it->second.shape)) {
            (void)space.removeShape(it->second.shape);
        }
        (void)space.freeShape(it->second.shape);
    }
    standing_.erase(it);
}

void ArenaProcedure::switchPhyState()
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->tempPhySpace) {
        return;
    }
    auto& space = *rec->tempPhySpace;
    const bool playerMoves = rec->combatState == 1;
    for (bool side : {true, false}) {
        const bool moving = side == playerMoves;
        for (int slot : existing(side)) {
            CombatUnit* unit = rec->unit(slot);
            if (moving) {
                removeStaticShape(slot);
                if (!space.inSpace(unit->body)) {
                    (void)space.addBody(unit->body);
                }
                if (!space.inSpace(unit->shape)) {
                    (void)space.addShape(unit->shape);
                }
                (void)space.setVelocity(unit->body, {0, 0});
                (void)space.resetForces(unit->body);
            } else {
                (void)space.setVelocity(unit->body, {0, 0});
                if (space.inSpace(unit->shape)) {
                    (void)space.removeShape(unit->shape);
                }
                if (space.inSpace(unit->body)) {
                    (void)space.removeBody(unit->body);
                }
                addStaticShape(slot);
            }
            if (!side) {
                switchEnemyHPState(slot, !moving);
            }
        }
    }
}

void ArenaProcedure::resetCls()
{
    clsSpeedArray[0] = 0;
    clsSpeedArray[1] = 0;
    firstCliEnemy = true;
}

void ArenaProcedure::addBallEffect(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    // Under the ball, on the node that carries it (as the other battles put it).
    host::Node* picture = unit != nullptr && unit->rootNode ? unit->rootNode->getParent() : nullptr;
    if (picture == nullptr || picture->getChildByTag(kTurnGlowTag)) {
        return;
    }
    if (auto glow = getCCBINode(ctx_, std::string("Effect_002"), true, false)) {
        picture->addChild(glow, -10, kTurnGlowTag);
        (void)runTimeline(glow.get(), "2");
    }
}

void ArenaProcedure::changeHPbg()
{
    CombatRecord* rec = record();
    if (rec == nullptr || rec->combatState != 2) {
        return;
    }
    for (int slot : existing(false)) {
        const auto [hp, maxHp] = getDecryptHP(slot);
        auto* lagging = dynamic_cast<host::ProgressTimer*>(rec->unit(slot)->rootNode->getChildByTag(5).get());
        if (lagging != nullptr && maxHp > 0) {
            lagging->runAction(host::ProgressTo::create(0.3, std::min(hp / maxHp * 100, 99.9)));
        }
    }
}

// --- set-up ------------------------------------------------------------------------------------------

host::Status ArenaProcedure::begin(host::Node& scene, const ArenaSide& mineSide, const ArenaSide& enemySide)
{
    CombatRecord& rec = *record();
    CombatGlobals& globals = ctx_.globals;
    myCard = mineSide;
    enemyCard = enemySide;
    targetId = enemySide.id;
    CombatBeginTime = hostSeconds();
    damageLabelTable.clear();
    scene.setTag(0);
    scene.setScale(2);
    scene.setPosition(160, 240);
    if (scene.getChildren().empty()) {
        return host::fail("arenaBegin: the arena battle screen has no layout");
    }
    rec.rootLayer = scene.getChildren().front();
    rec.gameLayer = rec.rootLayer->getChildByTag(2);
    rec.topLayer = rec.rootLayer->getChildByTag(1);
    if (!rec.gameLayer) {
        return host::fail("arenaBegin: the battle layout has no field");
    }
    attachBattleClock(globals, scene);
    globals.counts.myCombatCards = kSideCards;
    globals.counts.enemyCombatCards = kSideCards;

    const auto mySeats = seatsOf(mineSide.cards);
    const auto enemySeats = seatsOf(enemySide.cards);
    rec.army.clear();
    rec.selfarmy.assign(13, LineupCard{});
    for (const auto& [seat, card] : mySeats) {
        rec.selfarmy[static_cast<std::size_t>(seat - 1)] = card;
    }
    for (const auto& [seat, card] : enemySeats) {
        rec.selfarmy[static_cast<std::size_t>(9 + seat - 1)] = card;
    }
    coefficientMine_ = arenaHpCoefficient(ctx_.data, mySeats);
    rec.reduceHandle = -1;
    auto world = host::physics::PhysicsWorld::create(host::physics::WorldConfig{},
                                                     [&globals](double dt) { updatePhy(globals, dt); });
    if (!world) {
        return host::fail("arenaBegin: " + world.error());
    }
    rec.tempPhySpace = std::move(world).value();
    rec.tempPhyLayer = host::Node::create();
    rec.gameLayer->addChild(rec.tempPhyLayer, 0, kPhysicsLayerTag);
    for (int position = 1; position <= kSideCards; ++position) {
        const int slot = position + 1;
        if (auto it = mySeats.find(position); it != mySeats.end()) {
            rec.army[slot].CardID = it->second.cardCode;
        } else if (host::Node* button = childByTags(interfacePanel(), {slot + 9})) {
            button->setVisible(false);
        }
    }
    createMap();
    rec.juejiAble = false;
    if (ctx_.hooks.playTableMusic) {
        ctx_.hooks.playTableMusic("music", 13);
        if (ctx_.hooks.isMusicPlaying && !ctx_.hooks.isMusicPlaying()) {
            ctx_.hooks.playTableMusic("music", 12);
        }
    }
    rec.skillNode = host::Node::create();
    auto shared = getSharedAM();
    rec.skillNode->setTimers(sharedScheduler(), shared);
    rec.gameLayer->addChild(rec.skillNode);

    setUpSide(true);
    if (!record()) {
        return host::fail("arenaBegin: the battle was released during its set-up");
    }
    for (int slot = kFirstMine; slot < kFirstMine + kSideCards; ++slot) {
        if (rec.army.count(slot) == 0) {
            globals.cardLivable[slot] = true; // an empty seat counts as alive for the victory
        }
    }
    initVSInfo();
    setNumSUN(2);
    if (auto combo = getCCBINode(ctx_, std::string("Effect_030"), true, false)) {
        combo->setPosition(250, 410);
        combo->setVisible(false);
        rec.gameLayer->addChild(combo, 100, kComboTag);
    }
    CombatGlobals* g = &globals;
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
    (void)rec.tempPhySpace->setReduceNum(globals.tableTemp.entry(4));
    rec.tempPhySpace->start();
    touchInit();
    sharedBegin();
    nowAvailableTarget = 0;
    setAllReady(true, true);
    doAutoCombat(8);
    rec.rootLayer->setOpacity(0);
    rec.rootLayer->runAction(host::FadeIn::create(1));
    setNumSUN(ctx_.player.speedUpNum.value_or(2));
    if (ctx_.player.level >= 6 && ctx_.player.isautoFight) {
        host::Node* hud = interfacePanel();
        host::Node* holder = childByTags(hud, {0});
        if (holder != nullptr && holder->getChildByTag(1) == nullptr) {
            if (host::NodePtr badge = getCCBINode(ctx_, std::string("UIZD01_autocombat"), false, false)) {
                badge->setPosition(160, 110);
                holder->addChild(badge, 10, 1);
            }
        }
        if (auto* field = dynamic_cast<host::Layer*>(rec.gameLayer.get())) {
            field->disableTouch();
        }
        setVisibleAt(hud, {34}, false);
        setVisibleAt(hud, {35}, true);
        const int level = getNumSUN();
        if (level == 4 || level == 6) {
            realCS(level);
        }
        CombatInit(*this).addSUSprite(level);
    }
    return {};
}

void ArenaProcedure::setUpSide(bool side)
{
    CombatRecord& rec = *record();
    CombatGlobals& globals = ctx_.globals;
    CombatInit init(*this);
    const auto positions = getinitialPos(side);
    const int first = side ? kFirstMine : kFirstEnemy;
    const double coefficient = side ? coefficientMine_ : 1;
    double enemyCoefficient = 1;
    if (!side) {
        std::map<int, LineupCard> seats;
        for (int p = 1; p <= kSideCards; ++p) {
            const LineupCard& card = rec.selfarmy[static_cast<std::size_t>(9 + p - 1)];
            if (card.cardCode != 0) {
                seats[p] = card;
            }
        }
        enemyCoefficient = arenaHpCoefficient(ctx_.data, seats);
    }
    for (int p = 1; p <= kSideCards; ++p) {
        const int slot = first + p - 1;
        CombatUnit* unit = rec.unit(slot);
        if (unit == nullptr) {
            if (!side) {
                globals.cardLivable[slot] = false;
            }
            continue;
        }
        const data::Record* row = ctx_.data.find("Card", static_cast<double>(unit->CardID));
        if (row == nullptr) {
            ctx_.echo("Error! no cardData " + std::to_string(unit->CardID));
            rec.army.erase(slot);
            globals.cardLivable[slot] = !side;
            continue;
        }
        const LineupCard& card = rec.selfarmy[static_cast<std::size_t>((side ? 0 : 9) + p - 1)];
        unit->AttackAttribute = static_cast<int>(row->numberOr("attackNature", 0));
        unit->attackType = static_cast<int>(row->numberOr("attackType", 1));
        unit->activeSkillCode = static_cast<long long>(row->numberOr("activeSkillCode", 0));
        unit->leadSkillCode = static_cast<long long>(row->numberOr("leadSkillCode", 0));
        unit->PassiveSkillId = static_cast<long long>(row->numberOr("passiveSkillCode", 0));
        unit->commonSkillCode = static_cast<long long>(row->numberOr("commonSkillCode", 0));
        if (side) {
            unit->ballet = getBallet(p);
        }
        unit->scale = 1;
        const Point at = positions[static_cast<std::size_t>(p - 1)];
        auto ball = init.addSelf(slot, *rec.gameLayer, *rec.tempPhySpace, at.x, at.y,
                                 row->numberOr("heavy", 0) != 0 ? row->numberOr("heavy", 0) : 3);
        if (!ball) {
            ctx_.echo(ball.error());
            rec.army.erase(slot);
            continue;
        }
        unit = rec.unit(slot);
        unit->rootNode = ball->node;
        unit->body = ball->body;
        unit->shape = ball->shape;
        unit->ballRadius = ball->halfSide;
        unit->pos = at;
        if (ball->node) {
            if (!side) {
                ball->node->setVisible(false);
            }
            std::weak_ptr<host::Node> weakInfo;
            if (host::Node* picture = ball->node->getChildByTag(0).get(); picture && !picture->getChildByTag(4)) {
                if (auto info = getCCBINode(ctx_, std::string("UI_ZD01.2_1"), true, false)) {
                    info->setVisible(false);
                    picture->addChild(info, 5, 4);
                    weakInfo = info;
                }
            }
            // The ripple, then the info node's frame: the ring an opponent's ball wears with its
            // counters (only the opponent's info node is ever shown).
            host::TextureCache* textures = &ctx_.engine.textures;
            init.preLoadWaves(ball->node->getParent(), [weakInfo, textures] {
                if (auto info = weakInfo.lock()) {
                    setSpriteFile(*textures, info->getChildByTag(1).get(), std::string(kCommon) + "font_976.png");
                }
            });
            (void)runTimeline(ball->node.get(), "stand");
        }
        const double r = unit->ballRadius;
        unit->tempKindTable = {{r, r}, {r, -r}, {-r, -r}, {-r, r}};
        globals.tablePhyMod[static_cast<long long>(row->numberOr("ID", static_cast<double>(unit->CardID)))] =
            unit->tempKindTable;
        unit->nowSkillNum = 3;
        doSkill(slot, unit->PassiveSkillId, 3, true);
        unit = rec.unit(slot);
        globals.cardLivable[slot] = true;
        unit->isDead = false;
        const data::Record* active = ctx_.data.find("Skill", static_cast<double>(unit->activeSkillCode));
        const int countdown =
            active != nullptr ? static_cast<int>(std::ceil(active->numberOr("InitialColdtime", 0) / 2)) : 0;
        if (side) {
            juejiSelfPoint[slot] = countdown;
            addJuejiEffect(*this, juejiSelfPoint, slot);
        } else {
            juejiEnemyPoint[slot] = countdown;
            attEnemyPoint[slot] = p;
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
            addBalletEfc(slot, *row);
        }
        (void)rec.tempPhySpace->setElasticity(unit->shape, (10000 - row->numberOr("naturalSpeeddown", 0)) / 10000);
        setEncryptSpeed(slot, std::max(math::pow(card.speed, 0.6) * 4.064, 33.3));
        setEncryptAttack(slot, card.attack);
        const double hp = arenaHp(card.hp, side ? coefficient : enemyCoefficient);
        setEncryptHP(slot, hp, hp);
        if (side) {
            if (host::Node* button = childByTags(interfacePanel(), {slot + 9})) {
                dressHeadPanel(ctx_, *button, *row); // the star frame and icon on child 0, as in every battle
            }
            addMyHPBar(slot);
        } else {
            totalHP += hp;
            addEnemyHPBar(slot);
            setEnemyRound(slot);
            liveAbleEnemy += 1;
        }
    }
}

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
    attEnemyPoint.clear();
    // The battle's own generator takes a new seed from the clock's milliseconds and a draw: the
    // battle clock's, as every battle's, so that a run's seed repeats the battle on any host.
    const long long extra = ctx_.random.whole(1, 10000).value_or(1);
    ctx_.random.reseed(static_cast<std::uint32_t>(this->clock().millis() + extra));
    totalHP = 0;
    rec->youbaoThisTurn = false;
    setUpSide(false);
    setAllReady(false, true);
    // Lead skill of the opponent's first card on the player's cards; the player's leader's not.
    if (CombatUnit* leader = rec->unit(kFirstEnemy); leader != nullptr && leader->leadSkillCode != 0) {
        if (const data::Record* skill = ctx_.data.find("Skill", static_cast<double>(leader->leadSkillCode))) {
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
        if (ctx_.player.isautoFight) {
            field->disableTouch();
        }
    }
}

void ArenaProcedure::initDamage()
{
    damage.clear();
    for (int slot = kFirstMine; slot < kFirstMine + kSideCards; ++slot) {
        damage[slot] = 0;
        damage[slot + 9] = 0;
    }
    totalDamage = 0.1;
}

void ArenaProcedure::setSkillCDTips()
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->gameLayer) {
        return;
    }
    if (auto tips = getCCBINode(ctx_, std::string("Gui37.5"), true, false)) {
        tips->setPosition(160, 80);
        rec->gameLayer->addChild(tips, 20, kTipsTag);
        tips->runAction(
            host::Sequence::create(host::DelayTime::create(5), host::FadeOut::create(0.5), host::RemoveSelf::create()));
    }
}

void ArenaProcedure::initVSInfo()
{
    CombatRecord* rec = record();
    host::Node* strip = rec != nullptr && rec->topLayer ? rec->topLayer->getChildByTag(1).get() : nullptr;
    if (strip != nullptr) {
        setLabelText(strip->getChildByTag(1).get(), ctx_.player.nickname);
        setLabelText(strip->getChildByTag(2).get(), enemyCard.nickname);
        for (const auto& [tag, x, power] :
             {std::tuple{3, -kPowerX, myCard.ballet}, std::tuple{4, kPowerX, enemyCard.ballet}}) {
            strip->removeChildByTag(tag);
            auto digits =
                host::LabelAtlas::create(ctx_.engine.textures, std::to_string(power), kPowerDigits, 27, 43, '0');
            digits->setScale(kPowerScale);
            digits->setAnchorPoint({0.5, 0.5});
            digits->setPosition(x, kPowerY);
            strip->addChild(digits, 0, tag);
        }
        setLabelText(childByTags(strip, {15}), timeLeftText(kArenaSeconds));
    }
}

void ArenaProcedure::timeTick(long long now)
{
    CombatRecord* rec = record();
    if (rec == nullptr || endResult) {
        return;
    }
    const long long left = std::max(CombatBeginTime + kArenaSeconds - now, 0LL);
    host::Node* strip = rec->topLayer ? rec->topLayer->getChildByTag(1).get() : nullptr;
    setLabelText(childByTags(strip, {15}), timeLeftText(left));
    if (left == 0) {
        command(BattleCommand::timeUp());
    }
}

// --- turns -------------------------------------------------------------------------------------------

void ArenaProcedure::doAutoCombat(int state)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    if (state < 0 || state > 11 || state == 9 || state == 10) {
        ctx_.echo("Error!Unknown state!");
        return;
    }
    if (endResult && state != 3) {
        return; // the first end wins: nothing starts another turn
    }
    // The cut-in of an opponent's ultimate ends in the opponent's hand-over.
    if (state == 2 && theirs(nowAvailableTarget)) {
        state = 5;
    }
    rec->combatState = state;
    doACStop();
    switch (state) {
    case 1:
        playerTurn();
        break;
    case 2:
        startHandOverPoll(4);
        break;
    case 4:
        enemyTurn();
        break;
    case 5:
        startHandOverPoll(1);
        break;
    case 7:
        if (rec->tempPhySpace) {
            rec->tempPhySpace->stop();
        }
        reduceBuff(true);
        battleScheduler().scheduleOnce(
            [this](double) {
                if (CombatRecord* r = record()) {
                    r->rootLayer->removeChildByTag(800);
                    doAutoCombat(3);
                }
            },
            1);
        break;
    case 8:
        opening();
        break;
    case 11:
        if (auto* field = dynamic_cast<host::Layer*>(rec->gameLayer.get())) {
            field->disableTouch();
        }
        break;
    default: // 0 the start, 3 the end, 6 the player's cut-in
        break;
    }
}

void ArenaProcedure::opening()
{
    CombatRecord* rec = record();
    std::weak_ptr<CombatRecord> weak = ctx_.globals.gCombat;
    auto showBanner = [this, weak] {
        auto held = weak.lock();
        if (!held || held->Procedure.get() != this) {
            return;
        }
        host::NodePtr banner = getCCBINode(ctx_, std::string("Effect_016"), true, false);
        if (!banner) {
            doAutoCombat(1);
            return;
        }
        banner->setPosition(160, 240);
        held->gameLayer->addChild(banner, 10, kOpeningTag);
        std::weak_ptr<host::Node> weakBanner = banner;
        thenTimeline(*this, banner.get(), "Default Timeline", [this, weak, weakBanner] {
            if (auto b = weakBanner.lock()) {
                b->removeFromParent(true);
            }
            if (auto h = weak.lock(); h && h->Procedure.get() == this) {
                doAutoCombat(1);
            }
        });
    };
    auto debut = [this, weak, showBanner] {
        auto held = weak.lock();
        if (!held || held->Procedure.get() != this) {
            return;
        }
        if (held->tempPhySpace) {
            held->tempPhySpace->start();
        }
        const std::set<int> enemies = existing(false);
        if (enemies.empty()) {
            showBanner();
            return;
        }
        const int last = *enemies.rbegin();
        for (int slot : enemies) {
            if (CombatUnit* unit = held->unit(slot); unit != nullptr && unit->rootNode) {
                unit->rootNode->setVisible(true);
            }
            playDebut(slot, slot == last ? std::function<void()>(showBanner) : std::function<void()>());
        }
    };
    thenTimeline(*this, rec->rootLayer.get(), "go",
                 [this, debut] { thenTimeline(*this, record()->rootLayer.get(), "boss", debut); });
}

void ArenaProcedure::playerTurn()
{
    CombatRecord* rec = record();
    resetCls();
    switchPhyState();
    const int slot = pickShooter(cardReady, existing(true), kFirstMine);
    for (int other : existing(true)) {
        const CombatUnit* unit = rec->unit(other);
        setVisibleAt(unit->rootNode.get(), {0, 2}, other != slot && unit->ballLight);
    }
    if (slot == 0) {
        nowAvailableTarget = 6;
        passTurn(4);
        return;
    }
    CombatUnit& shooter = *rec->unit(slot);
    nowAvailableTarget = slot;
    if (!ctx_.globals.alive(slot) || shooter.nothingNess) {
        cardReady[slot] = false;
        passTurn(4);
        return;
    }
    if (host::NodePtr holder = shooter.rootNode ? shooter.rootNode->parentPtr() : nullptr) {
        holder->setZOrder(4);
    }
    rec->youbaoThisTurn = false;
    if (ctx_.player.isautoFight) {
        if (auto* field = dynamic_cast<host::Layer*>(rec->gameLayer.get())) {
            field->disableTouch();
        }
        doShootAttack(true);
    }
    switchJuejiEffect(slot, true);
    if (host::Node* button = childByTags(interfacePanel(), {slot + 9})) {
        if (!button->hasAttachment("restY")) {
            button->setAttachment("restY", button->getPositionY());
            button->runAction(host::MoveBy::create(0.1, {0, 5}));
        }
        for (int tag : {1, 2, 3}) {
            if (host::NodePtr part = button->getChildByTag(tag)) {
                button->reorderChild(part.get(), 1);
            }
        }
        if (!button->getChildByTag(kButtonGlowTag)) {
            if (auto glow = getCCBINode(ctx_, std::string("Effect_031"), true, false)) {
                if (host::NodePtr icon = button->getChildByTag(0)) {
                    glow->setPosition(icon->getPosition());
                }
                button->addChild(glow, 0, kButtonGlowTag);
                (void)runTimeline(glow.get(), "4");
            }
        }
    }
    addBallEffect(slot);
}

void ArenaProcedure::enemyTurn()
{
    CombatRecord* rec = record();
    if (rec->tempPhySpace) {
        rec->tempPhySpace->start();
    }
    resetCls();
    switchPhyState();
    const int slot = pickShooter(cardReady, existing(false), kFirstEnemy);
    if (slot == 0) {
        nowAvailableTarget = 6;
        passTurn(1);
        return;
    }
    CombatUnit& shooter = *rec->unit(slot);
    nowAvailableTarget = slot;
    if (!ctx_.globals.alive(slot) || shooter.nothingNess) {
        cardReady[slot] = false;
        passTurn(1);
        return;
    }
    switchEnemyHPState(slot, false);
    addBallEffect(slot);
    rec->youbaoThisTurn = false;
    autoHandle = static_cast<long long>(battleScheduler().scheduleOnce(
        [this](double) {
            autoHandle = -1;
            doEnemyShootAttack();
        },
        1));
}

void ArenaProcedure::passTurn(int next)
{
    // The hand-over test runs at once and then every 0.3 s while the field is busy.
    CombatRecord* rec = record();
    rec->combatState = next == 4 ? 2 : 5;
    startHandOverPoll(next);
    handOver(next);
}

void ArenaProcedure::startHandOverPoll(int next)
{
    std::weak_ptr<CombatRecord> weak = ctx_.globals.gCombat;
    autoHandle = static_cast<long long>(battleScheduler().schedule(
        [this, weak, next](double) {
            if (auto held = weak.lock(); held && held->Procedure.get() == this) {
                handOver(next);
            }
        },
        kPollSeconds, host::kRepeatForever, kPollSeconds));
}

std::optional<std::pair<Point, Point>> ArenaProcedure::choseEnemyTarget()
{
    CombatRecord* rec = record();
    std::vector<int> living;
    for (int slot : existing(true)) {
        if (ctx_.globals.alive(slot)) {
            living.push_back(slot);
        }
    }
    CombatUnit* shooter = rec->unit(nowAvailableTarget);
    if (living.empty() || shooter == nullptr) {
        return std::nullopt;
    }
    const auto pick = ctx_.random.whole(1, static_cast<long long>(living.size())).value_or(1);
    enemyTarget_ = living[static_cast<std::size_t>(pick - 1)];
    auto position = [&](int slot) {
        const CombatUnit* unit = rec->unit(slot);
        auto at = rec->tempPhySpace->position(unit->body);
        return at ? at.value() : unit->pos;
    };
    const Point own = position(nowAvailableTarget);
    const Point target = position(enemyTarget_);
    if (arrowNode) {
        arrowNode->setPosition(own.x, own.y);
        setVisibleAt(arrowNode.get(), {1}, shooter->attackType == 1);
        setVisibleAt(arrowNode.get(), {2}, shooter->attackType != 1);
        const double dx = own.x - target.x;
        const double dy = own.y - target.y;
        double rotation = math::atan(-dy / dx) * 180 / std::numbers::pi;
        if (dx > 0) {
            rotation += 180;
        }
        if (std::isfinite(rotation)) {
            arrowNode->setRotation(rotation);
        }
        arrowNode->setVisible(true);
    }
    return std::pair<Point, Point>{target, own};
}

void ArenaProcedure::doEnemyShootAttack()
{
    CombatRecord* rec = record();
    if (rec == nullptr || endResult) {
        return;
    }
    const int slot = nowAvailableTarget;
    enemyUltimate_ = enemyCountdownStep(juejiEnemyPoint, cardReady, slot);
    for (int other : existing(false)) {
        setEnemyRound(other);
    }
    const auto points = choseEnemyTarget();
    std::optional<Point> impulse;
    if (points) {
        impulse = autoImpulse(points->first, points->second, getDecryptSpeed(slot));
    }
    autoHandle = static_cast<long long>(battleScheduler().scheduleOnce(
        [this, slot, impulse](double) {
            autoHandle = -1;
            command(BattleCommand::shoot(slot, impulse, true));
        },
        0.8));
}

void ArenaProcedure::applyCommand(const BattleCommand& c)
{
    if (c.kind == BattleCommand::Kind::Shoot && theirs(c.slot)) {
        applyEnemyShot(c);
        return;
    }
    CombatProcedure::applyCommand(c);
}

void ArenaProcedure::timeUp()
{
    combatEnd(1);
}

void ArenaProcedure::applyEnemyShot(const BattleCommand& c)
{
    CombatRecord* rec = record();
    CombatUnit* shooter = rec != nullptr && c.slot == nowAvailableTarget ? rec->unit(c.slot) : nullptr;
    if (arrowNode) {
        arrowNode->setVisible(false);
    }
    if (shooter == nullptr || endResult) {
        return;
    }
    cardReady[c.slot] = false;
    if (shooter->rootNode) {
        shooter->rootNode->stopAllActions();
        if (host::Node* picture = childByTags(shooter->rootNode.get(), {0, 1})) {
            picture->setPositionX(0);
        }
    }
    if (!c.impulse) {
        doAutoCombat(5);
        return;
    }
    if (enemyUltimate_) {
        enemyUltimate_ = false;
        dojuejiHandler(c.slot, *c.impulse);
        return;
    }
    rec->tempPhySpace->start();
    (void)rec->tempPhySpace->applyImpulse(shooter->body, *c.impulse);
    if (host::NodePtr effect = getCCBINode(ctx_, std::string("EffectC_01"), true, true); effect && arrowNode) {
        effect->setPosition(arrowNode->getPosition());
        if (host::NodePtr turned = effect->getChildByTag(0)) {
            turned->setRotation(math::atan2(c.impulse->x, c.impulse->y) * 180 / std::numbers::pi);
        }
        rec->rootLayer->addChild(effect);
    }
    doAutoCombat(5);
}

void ArenaProcedure::dojuejiHandler(int slot, Point impulse)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr) {
        return;
    }
    // The trail follows the shot of either side, from the ball's place now.
    addUltimateTrail(*unit, false, true);
    if (auto at = rec->tempPhySpace->position(unit->body); at.ok()) {
        for (int tag : kTrailTags) {
            if (host::NodePtr trail = rec->gameLayer->getChildByTag(tag)) {
                trail->setPosition(at->x, at->y);
            }
        }
    }
    unit->juejiThisHit = false;
    rec->juejiAble = true;
    resetCollisionFlag(mine(slot));
    ultimateLaunchBuffs(slot);
    // Speed buffs: the card's own speed raised by them gives the launch's strength, same direction.
    const auto [per, flat] = speedBonus(*unit);
    if (const auto index = static_cast<std::size_t>(slot - 2);
        (per != 0 || flat != 0) && index < rec->selfarmy.size()) {
        const double speed = rec->selfarmy[index].speed;
        if (auto boosted = dragImpulse(impulse, {0, 0}, shotStrength(speed + speed * per + flat))) {
            impulse = *boosted;
        }
    }
    if (rec->rootLayer) {
        rec->rootLayer->stopAllActions();
    }
    ultimateImpulse = impulse;
    showScaledAvatar(slot);
    const data::Record* skill = ctx_.data.find("Skill", static_cast<double>(unit->activeSkillCode));
    const int restart = skill != nullptr ? static_cast<int>(skill->numberOr("Coldtime", 0)) : 0;
    if (mine(slot)) {
        ultimateCountdownRestart(slot);
    } else {
        juejiEnemyPoint[slot] = restart;
        setEnemyRound(slot);
    }
}

void ArenaProcedure::showScaledAvatar(int slot)
{
    CombatProcedure::showScaledAvatar(slot);
}

void ArenaProcedure::touchInit()
{
    CombatProcedure::touchInit();
}

bool ArenaProcedure::checkOverReturn()
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->tempPhySpace) {
        return false;
    }
    const int slot = nowAvailableTarget;
    CombatUnit* ball = rec->unit(slot);
    if (ball == nullptr) {
        return false;
    }
    if (rec->tempPhySpace->inSpace(ball->body) &&
        speedOf(*rec->tempPhySpace, *ball) * speedOf(*rec->tempPhySpace, *ball) >= 16) {
        return true;
    }
    setVisibleAt(ball->rootNode.get(), {205}, true);
    if (checkRoundDamage(mine(slot))) {
        startRoundDamage();
    }
    if (rec->roundWait || checkBullet()) {
        return true;
    }
    if (!ctx_.globals.alive(slot)) {
        return false;
    }
    if (host::NodePtr holder = ball->rootNode ? ball->rootNode->parentPtr() : nullptr) {
        holder->setZOrder(3);
        holder->unscheduleAllCallbacks(); // the trail's follower
    }
    // The trail stays on the field until the next drag begins; it only stops emitting here.
    for (int tag : kTrailTags) {
        if (auto* trail = dynamic_cast<host::ParticleSystem*>(rec->gameLayer->getChildByTag(tag).get())) {
            trail->stopSystem();
        }
    }
    switchJuejiEffect(slot, false);
    (void)runTimeline(ball->rootNode.get(), "stand");
    if (mine(slot)) {
        if (host::Node* button = childByTags(interfacePanel(), {slot + 9})) {
            button->removeChildByTag(kButtonGlowTag);
        }
        if (collisionCounter.enemyTime > 0) {
            collisionCounter.reset();
            if (host::NodePtr combo = rec->gameLayer->getChildByTag(kComboTag)) {
                (void)runTimeline(combo.get(), "close");
            }
        }
    }
    return false;
}

void ArenaProcedure::handOver(int next)
{
    CombatRecord* rec = record();
    if (rec == nullptr || endResult) {
        return;
    }
    if (nowAvailableTarget != 6 && rec->unit(nowAvailableTarget) != nullptr && checkOverReturn()) {
        return;
    }
    doACStop();
    if (CombatUnit* shooter = rec->unit(nowAvailableTarget); shooter != nullptr && shooter->rootNode) {
        if (host::Node* holder = shooter->rootNode->getParent()) {
            holder->removeChildByTag(kTurnGlowTag);
        }
    }
    closeDamegeFont();
    changeHPbg();
    resetMist();
    rec->juejiAble = false;
    if (const int r = isAllHPZero(); r > 0) {
        combatEnd(r);
        return;
    }
    allBallEfcPause(false);
    std::string bannerName;
    if (next == 1) {
        bannerName = "Effect_017";
        nowAvailableTarget = 0;
        for (int slot : existing(true)) {
            addJuejiPoint1(1, slot);
            rec->unit(slot)->touchedThisHit = false;
        }
        for (int slot : existing(false)) {
            CombatUnit* unit = rec->unit(slot);
            if (auto at = rec->tempPhySpace->position(unit->body); at.ok()) {
                unit->pos = at.value();
            }
            updateAttPoint(slot);
        }
        rec->isFight = false;
        rec->autoFightFlag = true;
        reduceBuff(false);
    } else {
        bannerName = "Effect_018";
        nowAvailableTarget = 0;
        for (int slot : existing(true)) {
            CombatUnit* unit = rec->unit(slot);
            if (auto at = rec->tempPhySpace->position(unit->body); at.ok()) {
                unit->pos = at.value();
            }
        }
        for (int slot : existing(false)) {
            rec->unit(slot)->touchedThisHit = false;
        }
    }
    if (rec->tempPhySpace) {
        rec->tempPhySpace->stop();
    }
    host::NodePtr banner = getCCBINode(ctx_, bannerName, true, false);
    std::weak_ptr<CombatRecord> weak = ctx_.globals.gCombat;
    std::weak_ptr<host::Node> weakBanner = banner;
    auto enter = [this, weak, weakBanner, next] {
        if (auto b = weakBanner.lock()) {
            b->removeFromParent(true);
        }
        if (auto held = weak.lock(); held && held->Procedure.get() == this) {
            doAutoCombat(next);
        }
    };
    if (banner) {
        banner->setPosition(160, 240);
        rec->gameLayer->removeChildByTag(kBannerTag);
        rec->gameLayer->addChild(banner, 10, kBannerTag);
    }
    thenTimeline(*this, banner.get(), "Default Timeline", enter);
}

void ArenaProcedure::doAttack(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit != nullptr && cardReady[slot]) {
        doSkill(slot, unit->activeSkillCode, 1);
        cardReady[slot] = false;
    }
}

// --- contacts -------------------------------------------------------------------------------------

bool ArenaProcedure::isSameTeam(int a, int b)
{
    return (a < 10 && b < 10) || (a >= 11 && a <= 19 && b >= 11 && b <= 19);
}

bool ArenaProcedure::isCurArmyFix(int a, int b) const
{
    const CombatRecord* rec = ctx_.globals.gCombat.get();
    if (rec == nullptr) {
        return false;
    }
    const int s = nowAvailableTarget;
    if (a != s && b != s) {
        return false;
    }
    const int other = a == s ? b : a;
    if (mine(s)) {
        return rec->combatState == 2 && theirs(other);
    }
    return theirs(s) && (rec->combatState == 4 || rec->combatState == 5) && mine(other);
}

int ArenaProcedure::collisionCallBack1(int a, int b)
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->tempPhySpace) {
        return 1;
    }
    auto& space = *rec->tempPhySpace;
    const int s = nowAvailableTarget;
    const TableTemp& t = ctx_.globals.tableTemp;
    if ((a == s || b == s) && isSameTeam(a, b) && space.getReduceNum() > t.entry(9)) {
        if (const CombatUnit* shooter = rec->unit(s)) {
            const double v = speedOf(space, *shooter);
            if (v < t.entry(6)) {
                (void)space.setReduceNum(v > t.entry(8) ? t.entry(7) : t.entry(9));
            }
        }
    }
    if (a <= CombatSlot::kFieldWall || b <= CombatSlot::kFieldWall) {
        const int other = a <= CombatSlot::kFieldWall ? b : a;
        if (other >= CombatSlot::kFirstBullet) {
            collideBulletDel(*this, nullptr, other, true);
            return 0;
        }
        if (const CombatUnit* unit = rec->unit(other); unit != nullptr && rec->gameLayer) {
            if (auto effect = getCCBINode(ctx_, std::string("Effect_005"), true, true)) {
                auto at = space.position(unit->body);
                const Point p = at ? at.value() : unit->pos;
                effect->setPosition(p.x, p.y);
                rec->gameLayer->addChild(effect, 3);
            }
        }
        return 1;
    }
    if (a + b > 128) {
        bulletContact(*this, a, b);
        return 0;
    }
    if (a > 70 || b > 70) {
        trapContact(a > 70 ? a : b, a > 70 ? b : a);
        return 0;
    }
    if (a != s && b != s) {
        return 1;
    }
    const int other = a == s ? b : a;
    if ((s - 10) * (other - 10) > 0) {
        return collisionFriend(s, other).value_or(1);
    }
    dealSpeedF(1, other);
    return collisionEnemy(s, other);
}

void ArenaProcedure::separateCallBack1(int a, int b)
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->tempPhySpace || !isCurArmyFix(a, b)) {
        return;
    }
    if (collisionCounter.enemyTime == 0 && firstCliEnemy) {
        (void)collisionCallBack1(a, b);
        return;
    }
    CombatUnit* shooter = rec->unit(nowAvailableTarget);
    if (shooter != nullptr && shooter->attackType == 2) {
        if (auto v = rec->tempPhySpace->velocity(shooter->body)) {
            const double keep = ctx_.globals.tableTemp.entry(5);
            (void)rec->tempPhySpace->setVelocity(shooter->body, {v->x * keep, v->y * keep});
        }
    }
}

void ArenaProcedure::kick(int shooter, int partner)
{
    CombatRecord* rec = record();
    CombatUnit* s = rec->unit(shooter);
    CombatUnit* p = rec->unit(partner);
    auto& space = *rec->tempPhySpace;
    const auto vs = space.velocity(s->body);
    const auto ps = space.position(s->body);
    const auto pp = space.position(p->body);
    if (!vs || !ps || !pp) {
        return;
    }
    const double vx = vs->x;
    const double vy = vs->y;
    const double dx = pp->x - ps->x;
    const double dy = pp->y - ps->y;
    const double v = std::sqrt(vx * vx + vy * vy);
    Point impulse;
    if (vy == 0) {
        impulse = {0, -100.0 * sign(dy)};
    } else if (vx == 0) {
        impulse = {100.0 * sign(dx), 0};
    } else {
        double h = 0;
        if (dx != 0) {
            const double m = vy / vx;
            const double k = dy / dx;
            if (m * k > 0) {
                h = m - k;
                if (vy * dy < 0 && vx * dx < 0) {
                    h = -h;
                }
            } else {
                h = sign(vx) * sign(dx) * m;
            }
        }
        const int side = sign(h);
        impulse = {100.0 * side * vy / v, -100.0 * side * vx / v};
    }
    (void)space.setVelocity(p->body, {0, 0});
    (void)space.resetForces(p->body);
    (void)space.applyImpulse(p->body, impulse);
}

std::optional<int> ArenaProcedure::collisionFriend(int shooter, int partner)
{
    CombatRecord* rec = record();
    ctx_.playTableSound("fight", 16);
    if (rec->combatState != 2 && rec->combatState != 5) {
        ctx_.echo("Warning!Illegal-friend-collision! " + std::to_string(rec->combatState));
        return 1;
    }
    CombatUnit* s = rec->unit(shooter);
    CombatUnit* p = rec->unit(partner);
    ultimateFriendEffects(shooter, partner);
    soulContact(shooter, partner, 6);
    collisionCounter.friendTime += 1;
    if (p == nullptr || !p->body.valid() || !rec->tempPhySpace->inSpace(p->body)) {
        ctx_.echo("Warning!No tempBody!");
        return 1;
    }
    if (s == nullptr || !s->body.valid()) {
        ctx_.echo("Error!No nowBody!");
        return 1;
    }
    if (speedOf(*rec->tempPhySpace, *s) == 0) {
        return 1;
    }
    kick(shooter, partner);
    if (!p->touchedThisHit) {
        p->touchedThisHit = true;
        if (p->nothingNess) {
            return 0;
        }
        hitAutoPause(3, false, std::nullopt);
        doSkill(partner, p->PassiveSkillId, 3);
    }
    return 0;
}

int ArenaProcedure::collisionEnemy(int shooter, int struck)
{
    CombatRecord* rec = record();
    CombatUnit* s = rec->unit(shooter);
    CombatUnit* e = rec->unit(struck);
    if (s == nullptr || e == nullptr) {
        return 1;
    }
    const auto v = rec->tempPhySpace->velocity(s->body);
    const double vx = v ? v->x : 0;
    const double vy = v ? v->y : 0;
    if (vx * vx + vy * vy <= 16) {
        return 0;
    }
    if (rec->juejiAble) {
        if (const data::Record* skill = ctx_.data.find("Skill", static_cast<double>(s->activeSkillCode))) {
            for (const char* trigger : {"TriggerATarget", "TriggerBTarget", "TriggerCTarget"}) {
                if (skill->numberOr(trigger, 0) > 0 && skill->numberOr(trigger, 0) < 3) {
                    addBuff(1, shooter, struck, nullptr, skill);
                    addBuff(2, shooter, struck, nullptr, skill);
                    break;
                }
            }
        }
    }
    soulContact(shooter, struck, 5);
    const bool beats = s->AttackAttribute == restrainOf(e->AttackAttribute);
    int result = 1;
    const char* effect = "EffectB_01";
    const char* echo = nullptr;
    const double u = ctx_.random.real();
    const auto echoIndex = static_cast<std::size_t>(std::clamp(static_cast<int>(std::ceil(3 * u + 1)), 1, 4) - 1);
    const auto position = rec->tempPhySpace->position(s->body);
    const Point at = position ? position.value() : s->pos;
    if (s->attackType == 2) {
        ctx_.playTableSound("fight", beats ? 15 : 14);
        effect = tableStab[0];
        echo = tableStabEchoism[echoIndex];
        result = 0;
        if (vx * vx + vy * vy < 40000) {
            // A slow pierce shot goes through: first beside the card, then out at its far edge.
            placeBall(shooter, {e->pos.x + 25, e->pos.y + 25});
            (void)pierceJump(shooter, {at.x - e->pos.x, at.y - e->pos.y}, e->pos, {vx, vy}, e->CardID, e->ballRadius);
        }
        if (ctx_.globals.alive(struck)) {
            (void)runTimeline(e->rootNode.get(), "hurt2");
        }
    } else {
        ctx_.playTableSound("fight", beats ? 13 : 12);
        effect = tableCollision[0];
        echo = tableCollisionEchoism[echoIndex];
        host::Node* holder = e->rootNode ? e->rootNode->getParent() : nullptr;
        if (ctx_.globals.alive(struck) && holder != nullptr) {
            setVisibleAt(e->rootNode.get(), {kSoulBadgeTag}, false);
            std::weak_ptr<host::Node> badgeOwner = e->rootNode;
            struckWave(*holder, {vx, vy}, [badgeOwner] {
                if (auto owner = badgeOwner.lock()) {
                    setVisibleAt(owner.get(), {kSoulBadgeTag}, true);
                }
            });
        }
    }
    const auto after = rec->tempPhySpace->position(s->body); // a pierce jump moved the shooter
    const Point shown = after ? after.value() : at;
    if (rec->gameLayer) {
        if (auto hit = getCCBINode(ctx_, std::string(effect), true, true)) {
            hit->setPosition(shown.x, shown.y);
            rec->gameLayer->addChild(hit, 1);
        }
        if (auto word = getCCBINode(ctx_, std::string(echo), true, true)) {
            word->setPosition(shown.x, shown.y);
            rec->gameLayer->addChild(word, 10);
        }
    }
    doDamage(shooter, struck, false);
    return result;
}

// --- damage ---------------------------------------------------------------------------------------------

std::optional<double> ArenaProcedure::getDamage(int caster, int target, bool bySkill, bool)
{
    CombatRecord* rec = record();
    if (!mine(caster) && !theirs(caster)) {
        ctx_.echo("Error!Invalide caster!");
        return std::nullopt;
    }
    if (!mine(target) && !theirs(target)) {
        ctx_.echo("Error!Invalide suffer!");
        return std::nullopt;
    }
    CombatUnit* c = rec->unit(caster);
    CombatUnit* v = rec->unit(target);
    if (c == nullptr || v == nullptr) {
        return std::nullopt;
    }
    DamageInput in;
    in.attack = getDecryptAttack(caster);
    const int element = c->AttackAttribute;
    static constexpr std::array<std::pair<const char*, const char*>, 5> kAttack{{{"FireAttPer", "FireAtt"},
                                                                                 {"WaterAttPer", "WaterAtt"},
                                                                                 {"WoodAttPer", "WoodAtt"},
                                                                                 {"LightAttPer", "LightAtt"},
                                                                                 {"DarkAttPer", "DarkAtt"}}};
    static constexpr std::array<const char*, 5> kDefend{"FireDefend", "WaterDefend", "WoodDefend", "LightDefend",
                                                        "DarkDefend"};
    if (element >= 1 && element <= 5) {
        const auto& [per, flat] = kAttack[static_cast<std::size_t>(element - 1)];
        for (const ActiveBuff& buff : c->buffTable) {
            if (buff.effect != nullptr) {
                in.buffPer += buff.effect->numberOr(per, 0) / 10000;
                in.buffFlat += buff.effect->numberOr(flat, 0);
            }
        }
    }
    if (!c->buffTable.empty() && c->buffTable.back().effect != nullptr) {
        in.friendPer = c->buffTable.back().effect->numberOr("FriendPer", 0) / 10000;
    }
    in.passive = bySkill;
    const long long skillCode = bySkill ? c->PassiveSkillId : rec->juejiAble ? c->activeSkillCode : c->commonSkillCode;
    const data::Record* skill = ctx_.data.find("Skill", static_cast<double>(skillCode));
    const data::Record* row =
        skill != nullptr ? ctx_.data.find("SkillEffect", skill->numberOr("DamageEffect", 0)) : nullptr;
    if (row != nullptr) {
        for (const auto& [type, p1, p2] :
             {std::tuple{"DamageTypeA", "paraA1", "paraA2"}, std::tuple{"DamageTypeB", "paraB1", "paraB2"},
              std::tuple{"DamageTypeC", "paraC1", "paraC2"}}) {
            in.parts.push_back({static_cast<int>(row->numberOr(type, 0)), row->numberOr(p1, 0), row->numberOr(p2, 0)});
        }
    }
    in.restrained = element != 0 && element == restrainOf(v->AttackAttribute);
    if (in.restrained && element >= 1 && element <= 5) {
        for (const ActiveBuff& buff : v->buffTable) {
            if (buff.effect != nullptr) {
                in.defence += buff.effect->numberOr(kDefend[static_cast<std::size_t>(element - 1)], 0) / 10000;
            }
        }
    }
    const DamageOutcome out = arenaDamage(in);
    if (out.heal != 0) {
        (void)addHp(out.heal, caster);
    }
    return out.damage;
}

void ArenaProcedure::doDamage(std::optional<int> caster, int target, bool byEffect, const FireWall*, bool)
{
    CombatRecord* rec = record();
    CombatUnit* v = rec != nullptr ? rec->unit(target) : nullptr;
    if (v == nullptr || !caster || !ctx_.globals.alive(target) || v->invincible.first || v->nothingNess) {
        return;
    }
    const auto d = getDamage(*caster, target, byEffect, false);
    if (!d) {
        return;
    }
    DamageEfc(target, *d);
    if (theirs(target)) {
        testCollsion(10);
    }
    if (getDecryptHP(target).first <= 0) {
        return;
    }
    const double left = addHp(-*d, target);
    calDamage(*caster, *d);
    if (left > 0) {
        return;
    }
    if (mine(target)) {
        setVisibleAt(childByTags(interfacePanel(), {target + 9, 4}), {2}, true);
    } else {
        liveAbleEnemy -= 1;
        const int dead = attEnemyPoint[target];
        for (int slot : existing(false)) {
            if (attEnemyPoint[slot] > dead) {
                updateAttPoint(slot);
            }
        }
    }
    doDead(target);
}

void ArenaProcedure::calDamage(int caster, double amount)
{
    damage[caster] += amount;
    totalDamage += amount;
}

double ArenaProcedure::addHp(double amount, int slot)
{
    CombatRecord* rec = record();
    const auto [hp, maxHp] = getDecryptHP(slot);
    double now = std::max(std::ceil(hp + amount), 0.0);
    double percent = maxHp > 0 ? now / maxHp * 100 : 0;
    if (now >= maxHp) {
        now = maxHp;
        percent = 99.9;
    }
    host::ProgressTimer* bar = nullptr;
    if (CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr; unit != nullptr && theirs(slot)) {
        bar = dynamic_cast<host::ProgressTimer*>(unit->rootNode ? unit->rootNode->getChildByTag(6).get() : nullptr);
    } else if (mine(slot)) {
        bar = dynamic_cast<host::ProgressTimer*>(childByTags(interfacePanel(), {slot + 9, 4, 0}));
    }
    if (bar != nullptr) {
        bar->stopAllActions();
        bar->runAction(host::ProgressTo::create(0.5, percent));
    }
    setEncryptHP(slot, now, std::nullopt);
    return now;
}

void ArenaProcedure::doDead(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec->unit(slot);
    (void)runTimeline(unit->rootNode.get(), "dead");
    ctx_.globals.cardLivable[slot] = false;
    setEncryptHP(slot, 0, std::nullopt);
    if (host::Node* picture = childByTags(unit->rootNode.get(), {0, 1})) {
        picture->setColor({95, 95, 95});
    }
    setVisibleAt(childByTags(unit->rootNode.get(), {0, 4}), {2}, false);
    setVisibleAt(childByTags(unit->rootNode.get(), {0, 4}), {3}, false);
    if (mine(slot)) {
        host::Node* button = childByTags(interfacePanel(), {slot + 9});
        for (int tag : {1, 2, 3}) {
            setVisibleAt(button, {tag}, false);
        }
        if (host::Node* glow = childByTags(button, {6, 50 + slot})) {
            glow->removeFromParent(true);
        }
    }
}

void ArenaProcedure::DamageEfc(int slot, double amount)
{
    CombatProcedure::DamageEfc(slot, amount);
}

void ArenaProcedure::addBuffItemToCard(const data::Record* effect, bool playSound, std::optional<int> target,
                                       std::optional<int> effectSlot)
{
    if (effect == nullptr) {
        return;
    }
    const int card = target.value_or(nowAvailableTarget);
    if (effect->numberOr("BloodAddPer", 0) != 0 || effect->numberOr("BloodAdd", 0) != 0) {
        if (playSound) {
            ctx_.playTableSound("equip", 11);
        }
        const double amount =
            getDecryptHP(card).second * effect->numberOr("BloodAddPer", 0) / 10000 + effect->numberOr("BloodAdd", 0);
        (void)addHp(amount, card);
        addBuffItemEfc(effectSlot.has_value(), target, amount, 6);
        return;
    }
    if (effect->numberOr("SpeedPer", 0) != 0 || effect->numberOr("Speed", 0) != 0) {
        if (playSound) {
            ctx_.playEffect("52.mp3");
        }
        std::optional<double> strength = 0;
        if (target) {
            addBuff(1, nowAvailableTarget, target, effect, nullptr);
        } else {
            strength = speedItemBoost(nowAvailableTarget, *effect); // only while the shooter moves
        }
        addBuffItemEfc(effectSlot.has_value(), target, strength, 4);
        return;
    }
    if (playSound) {
        ctx_.playTableSound("equip", 10);
    }
    if (target) {
        addBuff(1, nowAvailableTarget, target, effect, nullptr);
    } else {
        addBuff(3, nowAvailableTarget, std::nullopt, effect, nullptr);
    }
    const CombatUnit* unit = record() != nullptr ? record()->unit(card) : nullptr;
    const auto [per, flat] = getBuffDamage(unit != nullptr ? unit->AttackAttribute : 0, effect);
    const double amount = getDecryptAttack(card) * (1 + per) + flat;
    addBuffItemEfc(effectSlot.has_value(), target, amount, 5);
}

// --- end ---------------------------------------------------------------------------------------------------

int ArenaProcedure::isAllHPZero()
{
    std::vector<double> hps;
    for (int slot : existing(true)) {
        hps.push_back(getDecryptHP(slot).first);
    }
    return allHpZero(liveAbleEnemy, hps);
}

void ArenaProcedure::combatEnd(bool victory)
{
    combatEnd(victory ? 2 : 1);
}

void ArenaProcedure::combatEnd(int result)
{
    CombatRecord* rec = record();
    if (ctx_.hooks.pauseMusic) {
        ctx_.hooks.pauseMusic();
    }
    if (!CombatEndTime) {
        CombatEndTime = hostSeconds(); // the first end's time is the one reported
    }
    if (rec == nullptr || endResult) {
        return;
    }
    endResult = result;
    doACStop();
    closeDamegeFont();
    rec->combatState = 3;
    if (ctx_.hooks.keepSpeedUp) {
        ctx_.hooks.keepSpeedUp(getNumSUN());
    }
    realCS(2);
    bCanSpeedUp = false;
    std::weak_ptr<CombatRecord> weak = ctx_.globals.gCombat;
    host::Node* scene = rec->rootLayer ? rec->rootLayer->getParent() : nullptr;
    auto finish = [this, weak](std::weak_ptr<host::Node> shown) {
        return [this, weak, shown] {
            if (auto node = shown.lock()) {
                node->removeFromParent(true);
            }
            if (auto held = weak.lock(); held && held->Procedure.get() == this) {
                report();
            }
        };
    };
    if (result == 1) {
        ctx_.playTableSound("music", 5);
        host::NodePtr lost = getCCBINode(ctx_, std::string("Effect_019_2"), true, false);
        if (lost && scene != nullptr) {
            lost->setPosition(160, 240);
            scene->addChild(lost, 50);
        }
        thenTimeline(*this, lost.get(), "Default Timeline", finish(lost));
        return;
    }
    ctx_.playTableSound("music", 11);
    bool anyAlive = false;
    for (int slot = kFirstMine; slot < kFirstMine + kSideCards; ++slot) {
        anyAlive = anyAlive || ctx_.globals.alive(slot);
    }
    host::NodePtr won;
    if (anyAlive) {
        for (int slot : existing(true)) {
            setVisibleAt(rec->unit(slot)->rootNode.get(), {205}, false);
            (void)runTimeline(rec->unit(slot)->rootNode.get(), "victory");
        }
        if (auto flash = getCCBINode(ctx_, std::string("Effect_019_1"), true, true); flash && scene != nullptr) {
            flash->setPosition(160, 240);
            scene->addChild(flash, 50);
        }
        won = getCCBINode(ctx_, std::string("Effect_028"), true, false);
        if (won) {
            won->setPosition(160, 240);
            rec->gameLayer->addChild(won, 50);
        }
    }
    // Without a card left to show the victory on, the report goes at once.
    thenTimeline(*this, won.get(), "Default Timeline", finish(won));
}

void ArenaProcedure::report()
{
    fightParam = endResult == 1 ? 0 : 1;
    CostTime = std::max(CombatEndTime.value_or(CombatBeginTime) - CombatBeginTime, 0LL);
    if (onReport) {
        onReport(*this);
    }
}

void ArenaProcedure::skipToWin()
{
    CombatRecord* rec = record();
    if (rec == nullptr || endResult) {
        return;
    }
    totalDamage = totalHP;
    std::map<int, long long> power;
    for (int slot : existing(true)) {
        power[slot] = rec->unit(slot)->ballet;
    }
    const std::set<int> enemies = existing(false);
    const std::vector<int> enemySlots(enemies.begin(), enemies.end());
    BattleRandom& random = ctx_.random;
    const auto made = skipDamages(power, enemySlots, totalHP,
                                  [&random](double lo, double hi) { return lo + (hi - lo) * random.real(); });
    for (const auto& [slot, amount] : made) {
        damage[slot] = amount;
    }
    for (const std::set<int>& side : {existing(true), enemies}) {
        for (int slot : side) {
            if (host::Node* holder = rec->unit(slot)->rootNode ? rec->unit(slot)->rootNode->getParent() : nullptr) {
                holder->removeChildByTag(kTurnGlowTag);
            }
        }
    }
    combatEnd(2);
}

std::uint64_t ArenaProcedure::stateHash()
{
    std::uint64_t h = CombatProcedure::stateHash();
    auto mix = [&h](double v) {
        std::uint64_t bits = 0;
        static_assert(sizeof bits == sizeof v);
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ULL;
    };
    for (int slot = kFirstMine; slot < kFirstEnemy + kSideCards; ++slot) {
        const auto [hp, maxHp] = getDecryptHP(slot);
        mix(hp);
        mix(maxHp);
        mix(damage.count(slot) != 0 ? damage[slot] : -1);
        mix(attEnemyPoint.count(slot) != 0 ? attEnemyPoint[slot] : -1);
    }
    mix(liveAbleEnemy);
    mix(endResult.value_or(0));
    return h;
}

host::Status arenaBegin(CombatContext& ctx, host::Node& scene, const ArenaSide& mine, const ArenaSide& enemy,
                        std::function<void(ArenaProcedure&)> onReport)
{
    CombatGlobals& globals = ctx.globals;
    globals.gCombat = std::make_shared<CombatRecord>();
    globals.cardLivable.clear();
    CombatRecord& rec = *globals.gCombat;
    rec.combatType = 0;
    rec.combatState = 0;
    auto made = CombatProcedure::make<ArenaProcedure>(ctx);
    ArenaProcedure* p = made.get();
    p->onReport = std::move(onReport);
    rec.Procedure = std::move(made);
    return p->begin(scene, mine, enemy);
}

} // namespace combat
