// What the ball in play does to what it touches: an enemy (bounce or pierce, weak point, sounds,
// hit effects and words, damage), a partner ball (the kick and its passive skill), and the
// shot's combo count.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "combat/battle_math.h"
#include "combat/combat_init.h"
#include "combat/combat_procedure.h"
#include "combat/contact_geometry.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "data/repository.h"
#include "data/win01b_data.h"
#include "host/engine/actions.h"
#include "host/engine/actions_grid.h"
#include "host/engine/layout_animation.h"

namespace combat {

namespace {

// The keys under which an effect node carries its chain of layout names and the number of the
// entry to play next. placeHitEffect writes them and collisionEffectCallBack reads them.
constexpr const char* kChain = "tableEfc";
constexpr const char* kNext = "lastEfc";
constexpr int kGridWaveTag = 4;

// Where a ball's holder stands (its body's place when it has no holder).
Point ballPosition(CombatRecord& rec, int slot)
{
    // Holders are children of the game layer tagged with their slot number.
    if (host::NodePtr holder = rec.gameLayer ? rec.gameLayer->getChildByTag(slot) : nullptr) {
        return {holder->getPositionX(), holder->getPositionY()};
    }
    const CombatUnit* unit = rec.unit(slot);
    if (unit != nullptr && rec.tempPhySpace) {
        if (auto at = rec.tempPhySpace->position(unit->body)) {
            return at.value();
        }
    }
    return {};
}

// Gives zero when there is no space or the query fails. collisionEnemy then treats the ball as too
// slow to hit.
Point velocityOf(CombatRecord& rec, const CombatUnit& unit)
{
    if (!rec.tempPhySpace) {
        return {};
    }
    auto v = rec.tempPhySpace->velocity(unit.body);
    return v ? v.value() : Point{};
}

// A hit effect node of a chain, its next entry to play, its end handler; added to the game layer.
void placeHitEffect(CombatProcedure& procedure, host::NodePtr node, std::vector<std::string> chain, int next, Point at)
{
    CombatRecord* rec = procedure.record();
    if (!node || rec == nullptr || !rec->gameLayer) {
        return;
    }
    // Set before the node enters the scene, because the end handler needs both values. Without a
    // game layer nothing is placed.
    node->setAttachment(kChain, std::move(chain));
    node->setAttachment(kNext, next);
    node->setPosition(at.x, at.y);
    if (auto* timelines = animationManagerOf(node.get())) {
        std::weak_ptr<CombatRecord> weakRecord = procedure.context().globals.gCombat;
        host::WeakNodePtr weak = node;
        // The node owns the timelines that keep this callback, so an owning reference to the node
        // here would keep it alive forever. The lock inside holds the node while the handler
        // removes it.
        timelines->setCompletedCallback([weakRecord, weak](const std::string&) {
            auto held = weakRecord.lock();
            auto self = weak.lock();
            if (held && held->Procedure && self) {
                collisionEffectCallBack(*held->Procedure, self.get());
            }
        });
    }
    rec->gameLayer->addChild(node, 1);
}

template <std::size_t N>
std::vector<std::string> chainOf(const std::array<const char*, N>& names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

// The trigger effects (TriggerA..C with their targets) of a skill row.
struct Trigger {
    double effect = 0;
    double target = 0;
};
std::vector<Trigger> triggersOf(const data::Record& skill)
{
    std::vector<Trigger> triggers;
    for (const char* letter : {"A", "B", "C"}) {
        const std::string column = std::string("Trigger") + letter;
        const double effect = skill.numberOr(column, 0);
        // An effect of 0 means the column is unused and is skipped. A trigger without a target is
        // kept with target 0, which collisionEnemy counts as below 3.
        if (effect != 0) {
            triggers.push_back({effect, skill.numberOr(column + "Target", 0)});
        }
    }
    return triggers;
}

} // namespace

// Runs at the end of each effect animation and moves the chain on by one entry. For the names X,
// empty, Y: X starts with next = 2, turns and replays with next = 3, then Y replaces it with next
// = 4, which is past the end, so Y is only removed.
void collisionEffectCallBack(CombatProcedure& procedure, host::Node* node)
{
    if (node == nullptr) {
        return;
    }
    auto* chain = node->attachment<std::vector<std::string>>(kChain);
    auto* next = node->attachment<int>(kNext);
    // next counts from 1, so it is lowered by one for the index.
    if (chain != nullptr && next != nullptr && *next >= 1 && *next <= static_cast<int>(chain->size())) {
        const std::string name = (*chain)[static_cast<std::size_t>(*next - 1)];
        // An empty name means the same node plays again, turned by another 90 degrees. It keeps
        // its attachments and must not be removed, hence the early return.
        if (name.empty()) {
            *next += 1;
            if (host::NodePtr turned = node->getChildByTag(1)) {
                turned->setRotation(turned->getRotation() + 90);
            }
            runTimeline(node, "Default Timeline");
            return;
        }
        // If the next layout cannot be loaded, the chain simply ends with the removal below.
        if (host::NodePtr following = getCCBINode(procedure.context(), name, true, false)) {
            placeHitEffect(procedure, following, *chain, *next + 1, {node->getPositionX(), node->getPositionY()});
        }
    }
    node->removeAttachment(kChain);
    node->removeAttachment(kNext);
    node->removeFromParent(true);
}

// Handles one contact of a ball with an enemy and answers 1 for a ball that bounces and 0 for one
// that goes through. Contacts with dead enemies or by nearly still balls answer 0 and do no
// damage.
int CombatProcedure::collisionEnemy(int ballSlot, int enemySlot)
{
    CombatRecord* rec = record();
    CombatUnit* ball = rec != nullptr ? rec->unit(ballSlot) : nullptr;
    if (ball == nullptr) {
        return 1;
    }
    // Tutorial walls are not units, so they are handled before the lookup: a piercing ball passes
    // and other balls bounce.
    if (enemySlot >= CombatSlot::kFirstTutorialWall && enemySlot <= CombatSlot::kLastTutorialWall) {
        return ball->attackType == 2 ? 0 : 1;
    }
    CombatUnit* enemy = rec->unit(enemySlot);
    if (!ctx_.globals.alive(enemySlot) || enemy == nullptr) {
        return 0;
    }
    const Point v = velocityOf(*rec, *ball);
    // Compares squares to avoid a root: 16 means a speed of 4 or less.
    if (v.x * v.x + v.y * v.y <= 16) {
        return 0;
    }
    if (rec->juejiAble) {
        const data::Record* skill = ctx_.data.find("Skill", static_cast<double>(ball->activeSkillCode));
        bool applies = false;
        for (const Trigger& t : skill != nullptr ? triggersOf(*skill) : std::vector<Trigger>{}) {
            applies = applies || t.target < 3;
        }
        // The whole skill goes to addBuff once for each of the two kinds, even if several of its
        // triggers have a target below 3.
        if (applies) {
            addBuff(1, ballSlot, enemySlot, nullptr, skill);
            addBuff(2, ballSlot, enemySlot, nullptr, skill);
        }
    }
    soulContact(ballSlot, enemySlot, 5);
    const bool pierce = ball->attackType == 2;
    const bool boss = enemy->nKind == 1;
    const int strongAgainst = restrainOf(enemy->AttackAttribute);
    // An attribute with no counterpart gives 0, which must not match a ball whose own attribute is
    // 0.
    const bool restrains = strongAgainst != 0 && ball->AttackAttribute == strongAgainst;
    const Point at = ballPosition(*rec, ballSlot);
    host::Node* holder = enemy->rootNode ? enemy->rootNode->getParent() : nullptr;
    bool wpHit = false;
    if (enemy->weakPointNum && *enemy->weakPointNum != 0) {
        if (v.x == 0) {
            return 0;
        }
        host::Node* inner = childByTags(enemy->rootNode.get(), {0});
        host::Node* marker = childByTags(inner, {8});
        if (marker != nullptr) {
            const auto test =
                weakPointTest(at, v, enemy->pos, {marker->getPositionX(), marker->getPositionY()}, inner->getScaleX(),
                              holder != nullptr ? holder->getScaleX() : 1, ball->ballRadius, pierce);
            wpHit = test.hit;
            // A contact that qualifies for the weak point test has its own sound, even when the
            // test then misses.
            if (test.candidate) {
                ctx_.playTableSound("fight", wpHit || boss || restrains ? 15 : 14);
            }
        }
    }
    std::vector<std::string> chain;
    double stab = 0;
    int answer = 1;
    if (pierce) {
        ctx_.playTableSound("fight", boss || restrains ? 15 : 14);
        if (v.x == 0) {
            stab = v.y > 0 ? -90 : 90;
        } else {
            // The sign is turned because the node's rotation runs the other way from the angle. A
            // velocity of (100, 100) gives -45, and (-100, 100) gives -(-45 + 180) = -135.
            stab = -(math::atan(v.y / v.x) * 180 / std::numbers::pi + (v.x < 0 ? 180 : 0));
        }
        // Only a piercing ball slower than 200 is moved: (120, 150) gives 36900, below 40000. The
        // ball's place is passed relative to the enemy's centre. If no placement is found, the
        // ball goes on from where it is.
        if (v.x * v.x + v.y * v.y < 40000 && rec->tempPhySpace) {
            (void)pierceJump(ballSlot, {at.x - enemy->pos.x, at.y - enemy->pos.y}, enemy->pos, v, enemy->CardID,
                             ball->ballRadius);
        }
        chain = wpHit ? chainOf(tableCollisionWP) : chainOf(tableStab);
        hitAutoPause(1, false);
        answer = 0;
    } else {
        ctx_.playTableSound("fight", boss || restrains ? 13 : 12);
        if (!enemy->isDead && holder != nullptr) {
            struckWave(*holder, v);
        }
        chain = wpHit ? chainOf(tableCollisionWP) : chainOf(tableCollision);
    }
    if (host::NodePtr effect = getCCBINode(ctx_, chain.front(), true, false)) {
        // Only the plain stab effect is turned along the flight; the weak point effect keeps its
        // own direction.
        if (pierce && !wpHit) {
            if (host::NodePtr turned = effect->getChildByTag(1)) {
                turned->setRotation(stab);
            }
        }
        // Entry 1 of the chain is this node itself, so the next one to play is 2.
        placeHitEffect(*this, effect, chain, 2, at);
    } else {
        ctx_.echo("collisionEnemy: no hit effect " + chain.front());
    }
    const double r = ctx_.random.real();
    // The random number picks the word: 0.5 gives ceil(2.5) = 3.
    if (host::NodePtr word = CombatInit(*this).getEchoism(static_cast<int>(std::ceil(3 * r + 1)), ball->attackType)) {
        word->setPosition(at.x, at.y);
        rec->gameLayer->addChild(word, 10);
    }
    // The damage comes last, after the sounds, the effect and the word have used the enemy's state
    // and place.
    doDamage(ballSlot, enemySlot, false, nullptr, wpHit);
    return answer;
}

// Handles two partner balls touching. It answers 0 when it has kicked the other ball itself, 1
// when the contact is left alone, and nothing when the body of the ball in play is gone.
std::optional<int> CombatProcedure::collisionFriend(int slotA, int slotB)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return 1;
    }
    if (rec->isYindao) {
        if (*rec->isYindao == 3) {
            rec->isYindao = 4;
        }
        if (host::NodePtr third = rec->gameLayer ? rec->gameLayer->getChildByTag(3) : nullptr) {
            third->removeChildByTag(888);
        }
    }
    ctx_.playTableSound("fight", 16);
    if (rec->combatState != 2) {
        return 1;
    }
    const int now = nowAvailableTarget;
    // One of the two must be the ball in play. Slot 0 stands for no partner, so a touch between
    // two other balls goes no further than the sound.
    const int partner = slotA == now ? slotB : slotB == now ? slotA : 0;
    CombatUnit* ball = rec->unit(now);
    CombatUnit* other = partner != 0 ? rec->unit(partner) : nullptr;
    if (partner == 0 || ball == nullptr || other == nullptr) {
        return 1;
    }
    ultimateFriendEffects(now, partner);
    soulContact(slotA, slotB, 6);
    // Raised before hitAutoPause below, which reads it: the first contact counts as 1 and gives
    // the full stop.
    collisionCounter.friendTime += 1;
    auto& space = *rec->tempPhySpace;
    if (!space.contains(ball->body)) {
        return std::nullopt;
    }
    if (!space.contains(other->body)) {
        return 1;
    }
    const Point v = velocityOf(*rec, *ball);
    // Without an impulse from the two places and the velocity, the contact gets the ordinary
    // answer and the partner is not touched.
    const auto impulse = kickImpulse(v, space.position(ball->body).value(), space.position(other->body).value());
    if (!impulse) {
        return 1;
    }
    (void)space.setVelocity(other->body, {0, 0});
    (void)space.resetForces(other->body);
    (void)space.applyImpulse(other->body, *impulse);
    // Only the first touch can stop play and fire the partner's passive skill, while the kick
    // above happens on each one. The flag is set even when nothingNess holds the stop back.
    if (!other->touchedThisHit) {
        other->touchedThisHit = true;
        if (!other->nothingNess) {
            hitAutoPause(3, false, partner);
        }
    }
    return 0;
}

// Passes on the gear effects that two touching units carry for each other. Callers give trigger 5
// for an enemy contact and 6 for a partner contact, and only entries of that kind are used.
void CombatProcedure::soulContact(int a, int b, int trigger)
{
    CombatRecord* rec = record();
    if (rec == nullptr || rec->isFirstYinDao) {
        return;
    }
    // Both directions are run, so the effects of a go to b and those of b go to a.
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        for (const data::Record* entry : rec->gearsBuff[from]) {
            if (entry != nullptr && rec->gearsKind[entry] == trigger) {
                addBuffItemToCard(entry, false, to, std::nullopt);
            }
        }
    }
}

// Applies the shooter's active skill to a partner contact, at most once per partner while
// friendCollisionFlag stays set.
void CombatProcedure::ultimateFriendEffects(int shooter, int partner)
{
    CombatRecord* rec = record();
    const CombatUnit* ball = rec != nullptr ? rec->unit(shooter) : nullptr;
    if (ball == nullptr || !rec->juejiAble || rec->friendCollisionFlag[partner]) {
        return;
    }
    const data::Record* skill = ctx_.data.find("Skill", static_cast<double>(ball->activeSkillCode));
    // Returning here leaves the flag unset, so only a skill of subtype 9 uses up the partner's
    // turn.
    if (skill == nullptr || skill->numberOr("SkillSubType", 0) != 9) {
        return;
    }
    for (const Trigger& t : triggersOf(*skill)) {
        const data::Record* effect = ctx_.data.find("SkillEffect", t.effect);
        // Target 3 passes the shooter and no receiving slot; target 6 passes the partner as both.
        // Triggers with other targets have no effect here.
        if (t.target == 3) {
            addBuffItemToCard(effect, false, std::nullopt, shooter);
        } else if (t.target == 6) {
            addBuffItemToCard(effect, false, partner, partner);
        }
    }
    rec->friendCollisionFlag[partner] = true;
}

// Moves body and sprite together so that they do not part. Without a physics space neither is
// moved.
void CombatProcedure::placeBall(int slot, Point at)
{
    CombatRecord* rec = record();
    const CombatUnit* ball = rec != nullptr ? rec->unit(slot) : nullptr;
    if (ball == nullptr || !rec->tempPhySpace) {
        return;
    }
    (void)rec->tempPhySpace->setPosition(ball->body, at);
    if (host::NodePtr sprite = rec->gameLayer ? rec->gameLayer->getChildByTag(slot) : nullptr) {
        sprite->setPosition(at.x, at.y);
    }
}

bool CombatProcedure::pierceJump(int ballSlot, Point local, Point centre, Point velocity, long long outlineId,
                                 double radius)
{
    // Outlines are stored by card, and collisionEnemy passes the enemy's CardID. Without one the
    // ball is not moved and the answer is false.
    const auto outline = ctx_.globals.tablePhyMod.find(outlineId);
    if (outline == ctx_.globals.tablePhyMod.end()) {
        return false;
    }
    const auto place = pierceEdgePlacement(local, velocity, outline->second, radius);
    if (!place) {
        return false;
    }
    // The place found is relative to the enemy's centre, so the centre is added back: (10, -20)
    // around (200, 300) becomes (210, 280).
    placeBall(ballSlot, {centre.x + place->x, centre.y + place->y});
    return true;
}

// Shakes a struck unit's holder for one second. atEnd may be empty, and it is not called if the
// battle or the holder is gone by then.
void CombatProcedure::struckWave(host::Node& holder, Point velocity, std::function<void()> atEnd)
{
    // The grid must be prepared before the wave starts. disActiveGrid undoes it after the wave, as
    // the second step of the sequence.
    CombatInit(*this).gridPrepared(&holder, velocity);
    host::WeakNodePtr weakHolder = holder.weak_from_this();
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    auto shake = host::Sequence::create(host::Waves3D::create(1, {64, 64}, 8, 8),
                                        host::CallFunc::create([weakRecord, weakHolder, atEnd = std::move(atEnd)] {
                                            auto held = weakHolder.lock();
                                            auto now = weakRecord.lock();
                                            if (held && now && now->Procedure) {
                                                CombatInit(*now->Procedure).disActiveGrid(held.get());
                                                if (atEnd) {
                                                    atEnd();
                                                }
                                            }
                                        }));
    shake->setTag(kGridWaveTag);
    holder.runAction(shake);
}

// Counts an enemy contact for the shot. The counters rise for any kind, but the combo display
// changes only for kind 10.
void CombatProcedure::testCollsion(int kind)
{
    CombatRecord* rec = record();
    collisionCounter.enemyTime += 1;
    if (rec != nullptr) {
        rec->verifyCollision += 1;
    }
    // The display works with the count before this contact, so the first contact passes 0 to
    // comboDigits.
    const int before = collisionCounter.enemyTime - 1;
    if (kind != 10 || rec == nullptr || !rec->gameLayer) {
        return;
    }
    host::NodePtr display = rec->gameLayer->getChildByTag(50);
    if (!display) {
        return;
    }
    const ComboDigits digits = comboDigits(before);
    // A missing digit hides its sprite. With keep set, the sprite stays as it was: shown if it was
    // already visible, hidden if not.
    auto show = [this, &display](std::initializer_list<int> path, std::optional<int> digit, bool keep = false) {
        host::Node* sprite = childByTags(display.get(), path);
        if (sprite == nullptr) {
            return;
        }
        if (!digit) {
            sprite->setVisible(keep && sprite->isVisible());
            return;
        }
        setSpriteFile(ctx_.engine.textures, sprite,
                      std::string(data::IMAGE_SOURCE_PATH) + "NumA_" + std::to_string(*digit) + ".png");
        sprite->setVisible(true);
    };
    show({0, 2, 1}, digits.unitsBefore, true);
    show({0, 2, 2}, digits.unitsAfter);
    show({0, 1, 3}, digits.tensBefore);
    show({0, 1, 4}, digits.tensAfter);
    runTimeline(display.get(), digits.timeline);
    display->setVisible(true);
    // These numbers are compared with the earlier count, so the first flourish comes with the
    // sixth contact.
    const char* milestone = before == 5    ? "Effect_030_1"
                            : before == 10 ? "Effect_030_2"
                            : before == 25 ? "Effect_030_3"
                                           : nullptr;
    if (milestone != nullptr) {
        // Taken away first, so that a new flourish replaces one that is still playing and tag 51
        // stays unique.
        rec->gameLayer->removeChildByTag(51);
        if (host::NodePtr flourish = getCCBINode(ctx_, std::string(milestone), true, true)) {
            flourish->setPosition(200, 440);
            rec->gameLayer->addChild(flourish, 7, 51);
        }
    }
}

} // namespace combat
