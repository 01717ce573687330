// What the arena shows of its cards: the HP bars, the opponent's attack and ultimate counters,
// the versus strip with the time limit, and the skill tip.

#include "combat/arena_procedure.h"

#include <algorithm>
#include <tuple>

#include "combat/arena_parts.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "host/engine/actions.h"
#include "host/engine/label.h"
#include "host/engine/progress_actions.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"

namespace combat {

using namespace arena_parts;

namespace {

// Draws and updates the arena's display from the battle's state, finding its nodes by fixed child
// tags. Each enemy has two HP bars over a background: addHp moves the front one at once, and
// changeHPbg later lets the rear one follow. The enemy counters are stored in maps by slot and
// written into labels whenever they change through updateAttPoint. timeTick also affects the
// battle itself, since it sends the time-up command when the clock runs out.
constexpr int kTipsTag = 107;
constexpr const char* kPowerDigits = "number/font_753.png";
constexpr host::Vec2 kEnemyHpBarAt{0, -27};
constexpr double kEnemyHpBarScale = 0.5;
constexpr double kPowerScale = 0.3;
// Distance from the strip's centre, used with a minus sign for the player's number and a plus sign
// for the opponent's.
constexpr double kPowerX = 110;
constexpr double kPowerY = -5;

// Makes a horizontal bar that shrinks towards its left end: the midpoint fixes the left edge, and
// the change rate lets only the width vary.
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
    // The background's tag 7 belongs to the set that switchEnemyHPState shows and hides together.
    unit->rootNode->addChild(back, 1, 7);
    for (const auto& [tag, picture] : {std::pair{5, "pnl_978.png"}, std::pair{6, "pnl_1006.png"}}) {
        host::NodePtr bar = hpBar(ctx_.engine.textures, picture, 99.9);
        bar->setPosition(kEnemyHpBarAt);
        bar->setScale(kEnemyHpBarScale);
        // Draw order follows the tag: 5 lands on level 2 and 6 on level 3, so the front bar covers
        // the rear one and both lie above the background.
        unit->rootNode->addChild(bar, 1 + tag - 4, tag);
    }
}

void ArenaProcedure::addMyHPBar(int slot)
{
    host::Node* holder = childByTags(interfacePanel(), {slot + 9, 4});
    if (holder == nullptr) {
        return;
    }
    // Any older bar is removed first, so a repeated call replaces it. Tag 0 is also where addHp
    // looks for the bar.
    holder->removeChildByTag(0);
    host::NodePtr bar = hpBar(ctx_.engine.textures, "pnl_979.png", 99.9);
    bar->setPosition(0, -30);
    bar->setScale(0.5);
    holder->addChild(bar, 5, 0);
}

// Writes both counters but leaves the ultimate one, tag 3, hidden. switchRound is what reveals it,
// and another call here hides it again.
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

// Depends on liveAbleEnemy being current, so a death has to be subtracted before this is called.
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
    // doDead hid the counter of a dead card, and this test keeps it from reappearing when the
    // sides change.
    if (ctx_.globals.alive(slot)) {
        if (host::Node* counter = childByTags(unit->rootNode.get(), {0, 4, 2})) {
            counter->setVisible(visible);
        }
    }
}

// Runs only in state 2 and brings the rear bar level with the stored HP.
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
            // The cap matches addHp's full bar: 150 of 600 HP moves it to 25 percent, and full HP
            // stops at 99.9.
            lagging->runAction(host::ProgressTo::create(0.3, std::min(hp / maxHp * 100, 99.9)));
        }
    }
}

void ArenaProcedure::addJuejiPoint1(int n, int slot)
{
    if (!mine(slot) && !theirs(slot)) {
        ctx_.echo("Error!Invalide pos!");
        return;
    }
    auto& countdowns = mine(slot) ? juejiSelfPoint : juejiEnemyPoint;
    // Looks the slot up instead of indexing, so an unknown slot is reported and not created with a
    // zero countdown.
    const auto it = countdowns.find(slot);
    if (it == countdowns.end()) {
        ctx_.echo("Error!no pos!");
        return;
    }
    // The countdown stops at zero: 2 lowered by 3 gives 0.
    it->second = std::max(it->second - n, 0);
    // Only the player's living cards get the effect; for enemies just the number changes, and
    // their label is not redrawn here.
    if (mine(slot) && ctx_.globals.alive(slot)) {
        addJuejiEffect(*this, juejiSelfPoint, slot);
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
            // Clears the old number, so calling this again doesn't draw one power value over
            // another.
            strip->removeChildByTag(tag);
            // The digit picture is cut into cells of 27 by 43, starting with the character 0.
            auto digits =
                host::LabelAtlas::create(ctx_.engine.textures, std::to_string(power), kPowerDigits, 27, 43, '0');
            digits->setScale(kPowerScale);
            digits->setAnchorPoint({0.5, 0.5});
            digits->setPosition(x, kPowerY);
            strip->addChild(digits, 0, tag);
        }
        // Starts the clock at the full limit; timeTick rewrites the same label.
        setLabelText(childByTags(strip, {15}), timeLeftText(kArenaSeconds));
    }
}

void ArenaProcedure::timeTick(long long now)
{
    CombatRecord* rec = record();
    if (rec == nullptr || endResult) {
        return;
    }
    // Works from the start time instead of counting down, so late or skipped ticks don't make the
    // clock drift. It never goes below zero.
    const long long left = std::max(CombatBeginTime + kArenaSeconds - now, 0LL);
    host::Node* strip = rec->topLayer ? rec->topLayer->getChildByTag(1).get() : nullptr;
    setLabelText(childByTags(strip, {15}), timeLeftText(left));
    // Sent on each tick at zero until endResult is set, which stops the method at its first test.
    if (left == 0) {
        command(BattleCommand::timeUp());
    }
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
        // The tip waits 5 seconds, fades for half a second and removes itself, so nobody has to
        // take it down.
        tips->runAction(
            host::Sequence::create(host::DelayTime::create(5), host::FadeOut::create(0.5), host::RemoveSelf::create()));
    }
}

} // namespace combat
