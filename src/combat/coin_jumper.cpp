// The coin collection after the last wave: the mission's money bursts into coins and item bags
// that fly out from the upper middle of the field, the player sweeps them up (or they collect
// themselves), each counts into the money counter, and two seconds after the last spawn the
// battle goes on to its settlement.

#include <cmath>
#include <memory>
#include <numbers>

#include "combat/battle_math.h"
#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/value.h"
#include "host/engine/actions.h"
#include "host/engine/layout_animation.h"
#include "host/engine/particle_system.h"

namespace combat {

namespace {

// The kinds serve twice: as the entries of jumpTable and as the tags of the spawned nodes, by
// which the later steps tell coins from bags.
constexpr int kSmallCoin = 1;
constexpr int kBigCoin = 2;
constexpr int kBag = 0;
// Marks the turning move, so that the next turn can stop it and leave the outward move running.
constexpr int kTurnMoveTag = 31;
// The two keys hold state on each coin itself: how many of its timelines have ended, and its
// present heading in degrees.
constexpr const char* kTimelineEnds = "coinTimelineEnds";
constexpr const char* kHeading = "coinHeading";

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// Battle milliseconds, from the battle's ticks.
double nowMs(CombatProcedure& p)
{
    return static_cast<double>(p.clock().millis());
}

// The new seed is the battle time plus a draw from 1 to 10000, taken from the generator before it
// is seeded anew. If the shared generator is active it supplies that draw and the later ones, and
// the new seed does not affect it.
void reseed(CombatProcedure& p)
{
    CombatContext& ctx = p.context();
    ctx.random.reseed(static_cast<unsigned>(nowMs(p)) + static_cast<unsigned>(ctx.random.whole(10000).value_or(1)));
}

// Runs `step` on the running battle's instance, if there still is one.
template <class F>
auto onBattle(const std::weak_ptr<CombatRecord>& weakRecord, F step)
{
    // Timers and actions can outlast the battle, so the returned function holds the record weakly
    // and does nothing once the record or its procedure is gone. While the step runs, `held` keeps
    // the record alive.
    return [weakRecord, step] {
        if (auto held = weakRecord.lock(); held && held->procedure) {
            step(*held->procedure);
        }
    };
}

host::Node* sparkleOf(host::Node* coin)
{
    return childByTags(coin, {0, 0, 0});
}

// The money counter of the top bar (labels 4 and 3 of the interface's child 15).
host::Node* moneyPanel(const CombatRecord& rec)
{
    return childByTags(rec.rootLayer.get(), {3, 15});
}

// Tells whether more money may still come, from the queue or from nodes on the field. `counting`
// is left out because the coin being counted is still a child at that moment, its removal being
// the next action of its sequence. Bags on the field are ignored since they add nothing to the
// counter, but an entry of any kind in the queue counts as something left.
bool burstHasCoinsLeft(const CombatRecord& rec, const host::Node* counting)
{
    if (!rec.jumpCoinInfo.jumpTable.empty()) {
        return true;
    }
    if (!rec.coinNode) {
        return false;
    }
    for (const auto& child : rec.coinNode->getChildren()) {
        if (child.get() != counting && child->getTag() != kBag) {
            return true;
        }
    }
    return false;
}

// A collected coin's value into the counter. The counter never passes the target, and the last
// coin of the burst brings it to the target: the split into coins drops the units digit, and a
// big coin counted just below the target would overshoot it.
void countCoin(CombatProcedure& p, host::Node* coin)
{
    CombatRecord* rec = p.record();
    host::Node* panel = rec != nullptr ? moneyPanel(*rec) : nullptr;
    if (panel == nullptr) {
        return;
    }
    const double target = p.context().globals.coinTarget;
    const double value = coin->getTag() == kBigCoin ? 1000 : 10;
    // The label is the counter's only store: the sum so far is read back from its text, and text
    // that is no number counts as 0.
    const double shown = data::numberOf(labelText(panel->getChildByTag(4).get())).value_or(0);
    double next = shown < target ? std::min(shown + value, target) : target;
    // With a target of 1234 the split gives 123 small coins worth 1230; the last one finds nothing
    // left and sets the counter to 1234.
    if (!burstHasCoinsLeft(*rec, coin) && next < target) {
        next = target;
    }
    const std::string text = data::formatNumber(next);
    setLabelText(panel->getChildByTag(4).get(), text);
    setLabelText(panel->getChildByTag(3).get(), text);
}

// The flight to the bottom-left corner along a cubic curve, two control points a quarter of the
// distance out, 60 degrees off the straight line on either side.
host::BezierConfig flightTo(host::Vec2 from, host::Vec2 to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    double a = 0;
    // Guards the division. The arc tangent covers only the right half, so a target to the left
    // needs another 180 degrees: a step of (-100, -100) gives 45, then 225.
    if (dx != 0) {
        a = math::atan(dy / dx) * 180 / std::numbers::pi;
        if (dx < 0) {
            a += 180;
        }
    }
    // The cosine of 60 degrees is 0.5, so this is the distance over 4. From (300, 0) to (100, 0)
    // the heading is 180 and r is 50, which puts the control points near (275, -43) and (125, 43),
    // one on each side of the line.
    const double r = math::hypot(dx, dy) / 8 / math::cos(radians(60));
    return host::BezierConfig{{from.x + r * math::cos(radians(a + 60)), from.y + r * math::sin(radians(a + 60))},
                              {to.x + r * math::cos(radians(a + 240)), to.y + r * math::sin(radians(a + 240))},
                              to};
}

// Takes a coin out of play and sends it to the counter. A sweep, the third timeline end and the
// end of the outward move can each call it for the same coin. Whichever comes first sets the
// z-order to 0, the mark for "already taken", and the later calls return at once. Null is accepted
// because callers pass on weak references that may have expired.
void collectCoin(CombatProcedure& p, host::Node* coin)
{
    if (coin == nullptr || coin->getZOrder() == 0) {
        return;
    }
    coin->setZOrder(0);
    // Ends the outward and the turning move, so the coin stays in place while its collecting
    // timeline plays.
    coin->stopAllActions();
    if (host::Node* sparkle = sparkleOf(coin)) {
        sparkle->setVisible(true);
        if (auto* particles = dynamic_cast<host::ParticleSystem*>(sparkle)) {
            // spawnOne had stopped and hidden the particles, so they have to be started afresh
            // here.
            particles->resetSystem();
        }
    }
    std::weak_ptr<CombatRecord> weakRecord = p.context().globals.gCombat;
    host::WeakNodePtr weak = coin->weak_from_this();
    auto fly = [weakRecord, weak] {
        host::NodePtr held = weak.lock();
        if (!held) {
            return;
        }
        held->stopAllActions();
        const host::Vec2 from = held->getPosition();
        // Counting sits between the flight and the removal, so the counter changes on arrival and
        // the coin is still in the tree when countCoin looks for others.
        auto count = host::CallFunc::create(onBattle(weakRecord, [weak](CombatProcedure& p) {
            if (host::NodePtr c = weak.lock()) {
                countCoin(p, c.get());
            }
        }));
        held->runAction(
            host::Sequence::create(host::EaseIn::create(host::BezierTo::create(0.5, flightTo(from, {100, 0})), 2),
                                   count, host::RemoveSelf::create()));
    };
    host::LayoutAnimationManager* timelines = animationManagerOf(coin);
    // Without this timeline there would be no end to wait for and the coin would never fly, so it
    // leaves at once.
    if (timelines == nullptr || !timelines->hasSequence("1b")) {
        fly();
        return;
    }
    // Replaces the callback from spawnOne that turns the coin, and is set before the timeline
    // starts so that its end is not missed.
    timelines->setCompletedCallback([fly](const std::string& name) {
        if (name == "1b") {
            fly();
        }
    });
    timelines->runAnimationsForSequenceNamed("1b");
}

// A coin turns at the end of its first two timelines: a new heading, and a move that runs beside
// the outward one.
void turnCoin(CombatProcedure& p, host::Node& coin)
{
    const double r = p.context().random.real();
    const double* had = coin.attachment<double>(kHeading);
    const double before = had != nullptr ? *had : 0;
    // The turn lies between -135 and 134 degrees. A draw of 0.75 gives floor(67.5) = 67, and a
    // coin without a stored heading starts from 0. The remainder keeps its sign, so headings may
    // be negative, which sine and cosine accept.
    const double heading = std::fmod(before + std::floor((r - 0.5) * 270), 360);
    coin.setAttachment(kHeading, heading);
    coin.stopActionByTag(kTurnMoveTag);
    const double up = std::floor(160 * math::sin(radians(heading)));
    // Rising is slowed and falling is stretched: heading 67 gives 147 up and a move of 110.25,
    // heading -68 gives -149 and a move of -223.5.
    const double v = up > 0 ? up * 3 / 4 : up * 3 / 2;
    auto move = host::MoveBy::create(2, {std::floor(160 * math::cos(radians(heading))), v});
    move->setTag(kTurnMoveTag);
    coin.runAction(move);
}

// Opens a bag once, using the same z-order mark as the coins: it is lifted, plays its touch
// timeline, and 0.3 seconds later is replaced by an item. A sweep passes in the lift it has
// already worked out; otherwise it is worked out here by the same formula, 10 for a bag without an
// inner node.
void openBag(CombatProcedure& p, host::Node* bag, std::optional<double> lift)
{
    if (bag == nullptr || bag->getZOrder() == 0) {
        return;
    }
    const double raise = lift.value_or(([bag] {
        host::Node* inner = childByTags(bag, {0, 0});
        return ((inner != nullptr ? inner->getPositionY() : 0) + 20) / 2;
    })());
    bag->stopAllActions();
    bag->setZOrder(0);
    bag->setPositionY(bag->getPositionY() + raise);
    host::LayoutAnimationManager* timelines = animationManagerOf(bag);
    if (timelines != nullptr) {
        // Drops the callback of the falling timeline, so that it does not react to the timeline
        // started next.
        timelines->setCompletedCallback({});
        timelines->runAnimationsForSequenceNamed("onSceneTouch");
    }
    std::weak_ptr<CombatRecord> weakRecord = p.context().globals.gCombat;
    host::WeakNodePtr weak = bag->weak_from_this();
    bag->runAction(host::Sequence::create(
        host::DelayTime::create(0.3), host::CallFunc::create(onBattle(weakRecord, [weak](CombatProcedure& p) {
            host::NodePtr held = weak.lock();
            CombatContext& ctx = p.context();
            CombatRecord* rec = p.record();
            if (!held || rec == nullptr) {
                return;
            }
            reseed(p);
            if (ctx.preparation != nullptr) {
                const int wave = rec->currentWave();
                // The item lists are indexed by wave - 1, so a wave outside 1 to 6 has no list and
                // the bag just disappears.
                if (wave >= 1 && wave <= 6) {
                    auto& items = ctx.preparation->fighterItemShow[static_cast<std::size_t>(wave - 1)];
                    // The draw counts from 1, hence the - 1 below. An empty list yields no draw,
                    // and then no item drops.
                    if (auto pick = ctx.random.whole(static_cast<long long>(items.size()))) {
                        // Copied before the erase, which would invalidate a reference. Erasing the
                        // entry keeps a second bag from yielding it again.
                        const DropShow entry = items[static_cast<std::size_t>(*pick - 1)];
                        items.erase(items.begin() + (*pick - 1));
                        const host::Vec2 at = held->getPosition();
                        dropItem(p, entry, {at.x, at.y});
                    }
                }
            }
            held->removeFromParent(true);
        }))));
}

// Sends one object outwards and sets up what ends its flight: for a coin the third timeline end or
// the end of its move, for a bag the end of its drop timeline or of its move. Both endings may
// fire, and the z-order mark lets only the first take effect.
void spawnOne(CombatProcedure& p, int kind)
{
    CombatContext& ctx = p.context();
    CombatRecord* rec = p.record();
    reseed(p);
    JumpCoinInfo& info = rec->jumpCoinInfo;
    info.nowDegree -= 22.5;
    info.outCount += 1;
    // Sixteen steps of 22.5 degrees make a full turn, and each turn shifts the directions by 11
    // degrees so that objects do not follow the same rays. Starting from 90, the first goes out at
    // 67.5 and the sixteenth at -270 - 11 = -281.
    const int ring = info.outCount / 16;
    const double d = info.nowDegree - 11.0 * ring;
    const bool coin = kind != kBag;
    host::NodePtr node = getCCBINode(ctx, std::string(coin ? "Effect_014" : "Effect_024"), true, false);
    if (!node) {
        ctx.echo(coin ? "Error!No coin resource!" : "Error!No bag resource!");
        // The entry has already left the queue, so a missing resource costs this one object and
        // the burst goes on.
        return;
    }
    std::weak_ptr<CombatRecord> weakRecord = ctx.globals.gCombat;
    host::WeakNodePtr weak = node;
    host::LayoutAnimationManager* timelines = animationManagerOf(node.get());
    std::function<void(CombatProcedure&)> atMoveEnd;
    if (coin) {
        if (host::Node* sparkle = sparkleOf(node.get())) {
            if (auto* particles = dynamic_cast<host::ParticleSystem*>(sparkle)) {
                particles->stopSystem();
            }
            sparkle->setVisible(false);
        }
        const std::string timeline = kind == kSmallCoin ? "2" : "3";
        if (timelines != nullptr) {
            timelines->setCompletedCallback([weakRecord, weak, timeline](const std::string& name) {
                host::NodePtr held = weak.lock();
                auto rec = weakRecord.lock();
                // Ends of other timelines are ignored, and so is a coin already on its way to the
                // counter.
                if (!held || !rec || !rec->procedure || name != timeline || held->getZOrder() == 0) {
                    return;
                }
                const int* had = held->attachment<int>(kTimelineEnds);
                const int ends = (had != nullptr ? *had : 0) + 1;
                held->setAttachment(kTimelineEnds, ends);
                // The first two ends turn the coin and replay the timeline; the third collects it
                // without the player.
                if (ends >= 3) {
                    collectCoin(*rec->procedure, held.get());
                    return;
                }
                turnCoin(*rec->procedure, *held);
                if (auto* again = animationManagerOf(held.get())) {
                    again->runAnimationsForSequenceNamed(timeline);
                }
            });
            timelines->runAnimationsForSequenceNamed(timeline);
        }
        // The temporary shared pointer lives until the call returns, so the coin cannot vanish
        // while it is being collected.
        atMoveEnd = [weak](CombatProcedure& p) { collectCoin(p, weak.lock().get()); };
    } else {
        if (host::Node* inner = node->getChildByTag(0).get()) {
            inner->setScale(0.5);
        }
        ctx.playTableSound("equip", 9);
        if (timelines != nullptr && timelines->hasSequence("onSceneDrop")) {
            timelines->setCompletedCallback([weakRecord, weak](const std::string& name) {
                auto rec = weakRecord.lock();
                if (name == "onSceneDrop" && rec && rec->procedure) {
                    openBag(*rec->procedure, weak.lock().get(), std::nullopt);
                }
            });
            timelines->runAnimationsForSequenceNamed("onSceneDrop");
        }
        atMoveEnd = [weak](CombatProcedure& p) { openBag(p, weak.lock().get(), std::nullopt); };
    }
    // Starts on a circle of radius 15 around (160, 360) and moves 160 further the same way: at 0
    // degrees from (175, 360) to (335, 360) in two seconds.
    node->setPosition(160 + 15 * math::cos(radians(d)), 360 + 15 * math::sin(radians(d)));
    node->runAction(host::Sequence::create(
        host::MoveBy::create(2, {std::floor(160 * math::cos(radians(d))), std::floor(160 * math::sin(radians(d)))}),
        host::CallFunc::create(onBattle(weakRecord, atMoveEnd))));
    // The z-order must not be 0 here, since that would mark the new object as taken. The kind
    // becomes its tag.
    rec->coinNode->addChild(node, 2, kind);
}

// Spawns one queued object per tick. When the queue runs dry it stops its own timer and calls
// doEnd, which therefore is not scheduled again by further ticks.
void spawnTick(CombatProcedure& p)
{
    CombatRecord* rec = p.record();
    if (rec == nullptr || !rec->coinNode) {
        p.context().echo("Error! Unexpected jump!");
        return;
    }
    JumpCoinInfo& info = rec->jumpCoinInfo;
    if (!info.jumpTable.empty()) {
        const int kind = info.jumpTable.front();
        info.jumpTable.erase(info.jumpTable.begin());
        spawnOne(p, kind);
    }
    if (info.jumpTable.empty()) {
        if (info.normalHandle) {
            rec->coinNode->unschedule(*info.normalHandle);
            info.normalHandle.reset();
        }
        doEnd(p);
        return;
    }
    for (const auto& child : rec->coinNode->getChildren()) {
        if (child->getZOrder() != 0) {
            // Objects lower on the field are drawn in front: y 360 gives 1520, y 200 gives 3120.
            // Taken ones are skipped, as a new z-order would wipe out their mark.
            child->setZOrder(static_cast<int>(std::floor((512 - child->getPositionY()) * 10)));
        }
    }
}

// One sweep of the finger at (x, y) in field units: collects or opens at most one object.
void sweep(CombatProcedure& p, Point at)
{
    CombatRecord* rec = p.record();
    if (rec != nullptr && rec->rootLayer) {
        if (host::NodePtr hint = rec->rootLayer->getChildByTag(400); hint && hint->isVisible()) {
            hint->setVisible(false);
            hint->removeFromParent(true);
        }
    }
    if (rec == nullptr || !rec->coinNode) {
        p.context().echo("Error! Unexpected move!");
        return;
    }
    // A copy, so that changes to the node's children while one of them is handled do not disturb
    // the loop.
    const std::vector<host::NodePtr> children = rec->coinNode->getChildren();
    for (const auto& child : children) {
        if (child->getZOrder() == 0) {
            continue;
        }
        const host::Vec2 pos = child->getPosition();
        if (child->getTag() != kBag) {
            if (pos.x >= at.x - 25 && pos.x <= at.x + 25 && pos.y >= at.y - 25 && pos.y <= at.y + 25) {
                const double now = nowMs(p);
                // A negative time stands for no coin touched yet. The time below is updated even
                // when no sound plays, so coins swept at 1000, 1040 and 1080 ms sound at most
                // once, at the first.
                if (rec->jumpCoinInfo.lastTouchCoin < 0 || now - rec->jumpCoinInfo.lastTouchCoin >= 50) {
                    p.context().playTableSound("equip", 12);
                }
                rec->jumpCoinInfo.lastTouchCoin = now;
                collectCoin(p, child.get());
                return;
            }
        } else {
            host::Node* inner = childByTags(child.get(), {0, 0});
            const double lift = ((inner != nullptr ? inner->getPositionY() : 0) + 20) / 2;
            const double left = at.x - 31;
            const double bottom = at.y - 23 + lift;
            if (pos.x >= left && pos.x <= left + 62 && pos.y >= bottom && pos.y <= bottom + 46) {
                openBag(p, child.get(), lift);
                return;
            }
        }
    }
}

} // namespace

// Splits an amount into coins of 1000 and of 10. If the rest is below 500, one big coin is changed
// into 100 small ones, so any amount with a big coin to spare still makes a dense burst: 2700
// gives 2 big and 70 small, 2300 gives 1 and 130, 300 gives 0 and 30. Units are dropped, and
// countCoin makes up for them with the last coin.
std::pair<int, int> splitMoney(double total)
{
    const double rest = std::fmod(total, 1000);
    int big = static_cast<int>((total - rest) / 1000);
    double small = rest / 10;
    if (rest < 500 && big > 0) {
        big -= 1;
        small = 100 + rest / 10;
    }
    return {big, static_cast<int>(std::floor(small))};
}

host::Layer::TouchCallback jumpTouchInit(CombatProcedure& procedure)
{
    CombatRecord* rec = procedure.record();
    // An existing coin node is kept together with its burst, so a repeated call does not wipe a
    // queue in progress; it only returns another callback.
    if (rec != nullptr && !rec->coinNode && rec->gameLayer) {
        rec->coinNode = host::Node::create();
        rec->gameLayer->addChild(rec->coinNode, 128);
        rec->jumpCoinInfo = JumpCoinInfo{};
    }
    std::weak_ptr<CombatRecord> weakRecord = procedure.context().globals.gCombat;
    return [weakRecord](host::Layer::TouchEvent event, const host::Touch& touch) {
        auto held = weakRecord.lock();
        if (!held || !held->procedure) {
            return false;
        }
        // The battle scene is drawn at scale 2, so a touch at (320, 480) is (160, 240) on the
        // field.
        const Point at{touch.location.x / 2, touch.location.y / 2};
        if (event == host::Layer::TouchEvent::Began) {
            // A touch can begin only in state 7; the events after that are swept without asking
            // for the state again.
            if (held->combatState != 7) {
                return false;
            }
            sweep(*held->procedure, at);
            return true;
        }
        sweep(*held->procedure, at);
        return false;
    };
}

void jumpCoinForMoney(CombatProcedure& procedure, double total)
{
    CombatContext& ctx = procedure.context();
    CombatRecord* rec = procedure.record();
    if (rec == nullptr) {
        return;
    }
    ctx.globals.coinTarget = total;
    if (rec->isFirstYinDao) {
        total = 20000;
        // The target has to change with the amount, because the last coin sets the counter to the
        // target whatever the coins add up to.
        ctx.globals.coinTarget = total;
    }
    // Written as a negation so that a total that is not a number ends here too.
    if (!(total > 0)) {
        // Nothing to burst: the battle would wait for coins that never come.
        ctx.echo("jumpCoinForMoney: no money");
        procedure.doAutoCombat(3);
        return;
    }
    const auto [big, small] = splitMoney(total);
    jumpTouchCoin(procedure, 0, 0, big, small);
}

void jumpTouchCoin(CombatProcedure& procedure, int, int, int big, int small)
{
    CombatContext& ctx = procedure.context();
    CombatRecord* rec = procedure.record();
    if (rec == nullptr) {
        return;
    }
    // jumpTouchInit makes the node and a fresh burst state; the touch callback it returns is not
    // used on this path.
    if (!rec->coinNode) {
        (void)jumpTouchInit(procedure);
    }
    JumpCoinInfo& info = rec->jumpCoinInfo;
    // A negative count is raised to 0 first, as the cast to an unsigned size would turn it into a
    // huge one.
    info.jumpTable.assign(static_cast<std::size_t>(std::max(small, 0)), kSmallCoin);
    info.nowDegree = static_cast<double>(ctx.random.whole(0, 359).value_or(0));
    info.normalWaveCount = 0;
    info.waveCount = 0;
    auto insertAtRandom = [&](int kind) {
        // With n entries there are n + 1 places, from the front to behind the last, so even an
        // empty queue has one valid place.
        const auto at = ctx.random.whole(1, static_cast<long long>(info.jumpTable.size()) + 1).value_or(1);
        info.jumpTable.insert(info.jumpTable.begin() + (at - 1), kind);
    };
    if (!rec->isFirstYinDao && ctx.preparation != nullptr) {
        const int wave = rec->currentWave();
        if (wave >= 1 && wave <= 6) {
            const auto k = ctx.preparation->fighterItemShow[static_cast<std::size_t>(wave - 1)].size();
            for (std::size_t i = 1; i < k; ++i) {
                insertAtRandom(kBag);
            }
        }
    }
    for (int i = 0; i < big; ++i) {
        insertAtRandom(kBigCoin);
    }
    info.outCount = 0;
    if (info.jumpTable.empty() || !rec->coinNode) {
        // A total below one small coin: nothing flies, the battle settles at once.
        ctx.echo("jumpCoinForMoney: no coins to spawn");
        rec->coinNode.reset();
        procedure.doAutoCombat(3);
        return;
    }
    std::weak_ptr<CombatRecord> weakRecord = ctx.globals.gCombat;
    auto tick = onBattle(weakRecord, [](CombatProcedure& p) { spawnTick(p); });
    // The handle is kept so that spawnTick can stop the timer. At one object per tick of 0.01
    // seconds, 123 coins take at least about 1.2 seconds to come out.
    info.normalHandle = rec->coinNode->schedule([tick](double) { tick(); }, 0.01);
}

// Waits two seconds on the field's timer, then lets go of the coin node and hands the battle on.
// With the node gone from the record, later sweeps only report an unexpected move.
void doEnd(CombatProcedure& procedure)
{
    CombatRecord* rec = procedure.record();
    if (rec == nullptr || !rec->gameLayer) {
        return;
    }
    std::weak_ptr<CombatRecord> weakRecord = procedure.context().globals.gCombat;
    auto end = onBattle(weakRecord, [](CombatProcedure& p) {
        CombatRecord* now = p.record();
        if (now->rootLayer) {
            now->rootLayer->removeChildByTag(800, true);
        }
        now->coinNode.reset();
        p.doAutoCombat(3);
    });
    rec->gameLayer->scheduleOnce([end](double) { end(); }, 2);
}

} // namespace combat
