// Wave pick-ups: spawned at the field's edges at the start of player turns, grown a level a turn,
// and the effect a ball takes from one (a heal, a speed push or an attack buff), which the
// ultimate's and the soul skills' friend contacts apply too.

#include <cmath>

#include "combat/battle_math.h"
#include "combat/combat_skills.h"
#include "combat/node_cache.h"
#include "data/record.h"
#include "data/repository.h"
#include "data/win01b_data.h"
#include "host/engine/label.h"
#include "host/engine/particle_system.h"
#include "host/engine/sprite.h"

namespace combat {

namespace {

// The last pick-up type below the bullets' contact sums: a pick-up touched by the ball in slot 5
// must stay at or under 128 together with it.
constexpr int kLastPickUpType = 123;

// Reads a JSON list column. A failed read or a value that is not a list gives an empty vector, and
// entries that are not numbers drop out, so those after them move up a place.
std::vector<double> numbers(const data::Record& row, const std::string& column)
{
    std::vector<double> out;
    auto list = row.json(column);
    if (list.ok() && list->is_array()) {
        for (const auto& v : *list) {
            if (v.is_number()) {
                out.push_back(v.get<double>());
            }
        }
    }
    return out;
}

// Rounds downward for both signs: 1.27 becomes 1.2 and -1.21 becomes -1.3.
double floorTenth(double v)
{
    return std::floor(v * 10) / 10;
}

} // namespace

std::optional<WaveBuffData> CombatProcedure::getBuffData()
{
    CombatRecord* rec = record();
    const data::Record* row = missionRow();
    if (rec == nullptr || row == nullptr || rec->isFirstYinDao) {
        return std::nullopt;
    }
    // The column letter follows the waves already gone: with maxCombatTimes 3 and lastCombatTimes
    // 1, k is 2 and the columns are screenCBuffFresh, screenCBuffFreshNum and
    // screenCBuffFreshRate. The range check keeps the letter within A to F.
    const int k = rec->maxCombatTimes - rec->lastCombatTimes;
    if (k < 0 || k > 5) {
        return std::nullopt;
    }
    const std::string prefix = std::string("screen") + static_cast<char>('A' + k) + "BuffFresh";
    WaveBuffData wave;
    wave.codes = numbers(*row, prefix);
    wave.attempts = static_cast<int>(row->numberOr(prefix + "Num", 0));
    wave.thresholds = numbers(*row, prefix + "Rate");
    return wave;
}

// Grows the standing pick-ups before spawning, so a new one does not grow in the turn it appears.
// A given effectId replaces the drawn code and fixes the roll at 0, but the wave's attempts and
// thresholds still decide how many appear.
void CombatProcedure::addBuffItem(std::optional<long long> effectId)
{
    CombatRecord* rec = record();
    if (rec == nullptr || rec->isFirstYinDao || !rec->tempPhySpace || !rec->gameLayer) {
        return;
    }
    int standing = 0;
    for (auto& [index, item] : rec->buffItem) {
        if (!item) {
            continue;
        }
        const double next = item->effect != nullptr ? item->effect->numberOr("NextLevel", 0) : 0;
        if (next != 0) {
            if (const data::Record* grown = ctx_.data.find("SkillEffect", next)) {
                item->effect = grown;
                runTimeline(item->node.get(), "i" + grown->textOr("TypeLevel", ""));
            }
        }
        // Three standing pick-ups stop the turn's spawning. The count is taken before the attempts
        // below, so a turn that starts with two can end with more than three.
        if (++standing == 3) {
            return;
        }
    }
    const std::optional<WaveBuffData> wave = getBuffData();
    if (!wave) {
        return;
    }
    BattleRandom& random = ctx_.random;
    for (int attempt = 0; attempt < wave->attempts; ++attempt) {
        // Rolls run from 0 to 10000 in steps of 1000, and the first threshold at or above the roll
        // wins. With thresholds 3000 and 6000, a roll of 4000 takes the second code, while 7000
        // matches none and the attempt is spent.
        const double roll = effectId ? 0 : 1000.0 * static_cast<double>(random.whole(0, 10).value_or(0));
        const data::Record* effect = nullptr;
        for (std::size_t j = 0; j < wave->thresholds.size(); ++j) {
            if (wave->thresholds[j] >= roll) {
                const double code =
                    effectId ? static_cast<double>(*effectId) : (j < wave->codes.size() ? wave->codes[j] : 0);
                effect = ctx_.data.find("SkillEffect", code);
                break;
            }
        }
        if (effect == nullptr) {
            continue;
        }
        // Sides 1 and 2 are the left and right edges, 3 the edge at y 440 and 4 the one at y 130.
        // A draw of 0.3 gives 2; a draw of exactly 0 gives side 0, which lands at y 130 like side
        // 4.
        const int side = static_cast<int>(std::ceil(random.real() * 4));
        Point at;
        if (side == 1 || side == 2) {
            at = {side == 1 ? 20.0 : 300.0, static_cast<double>(random.whole(130, 440).value_or(130))};
        } else {
            at = {static_cast<double>(random.whole(20, 300).value_or(20)), side == 3 ? 440.0 : 130.0};
        }
        // Numbers come from the map's size, so a spent pick-up has to stay as an empty entry;
        // erasing it would let a later one reuse a number and its collision type.
        const int index = static_cast<int>(rec->buffItem.size()) + 1;
        const int type = CombatSlot::kFirstPickUp + index - 1;
        // Later attempts would get the same number, so the whole spawn ends here instead of
        // skipping one attempt.
        if (type > kLastPickUpType) {
            ctx_.echo("no pick-up type left in this wave");
            return;
        }
        host::physics::PhysicsWorld& space = *rec->tempPhySpace;
        auto shape = space.createCircle(space.staticBody(), 28, at);
        if (!shape.ok()) {
            continue;
        }
        (void)space.setCollisionType(*shape, type);
        (void)space.setElasticity(*shape, 1);
        (void)space.setFriction(*shape, 0);
        (void)space.addStaticShape(*shape);
        // The node's tag equals the shape's collision type, which ties a contact to its picture.
        // Without a layout the pick-up still exists as a shape and is recorded with a null node.
        host::NodePtr node = getCCBINode(ctx_, effect->textOr("BuffEffect", ""));
        if (node) {
            node->setPosition(toVec(at));
            rec->gameLayer->addChild(node, 6, type);
            runTimeline(node.get(), "1");
            if (auto* particles = dynamic_cast<host::ParticleSystem*>(
                    node->getChildren().empty() ? nullptr : node->getChildren().front()->getChildByTag(1).get())) {
                particles->stopSystem();
            }
        }
        ctx_.playTableSound("equip", 6);
        rec->buffItem[index] = BuffPickUp{node, *shape, effect};
    }
}

// Applies just one kind of effect, tested in the order heal, speed, attack: a row with both blood
// and speed columns only heals. Without a target the acting card receives it.
void CombatProcedure::addBuffItemToCard(const data::Record* effect, bool playSound, std::optional<int> target,
                                        std::optional<int> effectSlot)
{
    CombatRecord* rec = record();
    if (effect == nullptr || rec == nullptr) {
        return;
    }
    const int now = nowAvailableTarget;
    const int receiving = target.value_or(now);
    std::optional<double> amount;
    int icon = 0;
    if (effect->numberOr("BloodAddPer", 0) != 0 || effect->numberOr("BloodAdd", 0) != 0) {
        if (playSound) {
            ctx_.playTableSound("equip", 11);
        }
        // BloodAddPer is in ten-thousandths of the second value of getDecryptHP: 500 on 20000
        // gives 1000, plus the flat BloodAdd.
        amount = getDecryptHP().second * effect->numberOr("BloodAddPer", 0) / 10000 + effect->numberOr("BloodAdd", 0);
        addHp(*amount);
        icon = 6;
    } else if (effect->numberOr("SpeedPer", 0) != 0 || effect->numberOr("Speed", 0) != 0) {
        if (playSound) {
            ctx_.playEffect("pickup_time.mp3");
        }
        icon = 4;
        // A targeted speed effect becomes a buff, and its amount of 0 suppresses the floating
        // number. Without a target the ball is pushed at once, and a standing ball leaves the
        // amount empty, which also shows nothing.
        if (target) {
            addBuff(1, now, target, effect);
            amount = 0;
        } else if (const auto strength = speedItemBoost(now, *effect)) {
            amount = strength;
        }
    } else {
        if (playSound) {
            ctx_.playTableSound("equip", 10);
        }
        if (target) {
            addBuff(1, now, target, effect);
        } else {
            addBuff(3, now, std::nullopt, effect);
        }
        const CombatUnit* unit = rec->unit(receiving);
        const auto [d, f] = getBuffDamage(unit != nullptr ? unit->AttackAttribute : 0, effect);
        // The number shown is the attack with the effect included, not the gain: attack 1000 with
        // d 0.2 and f 50 shows 1250.
        amount = getDecryptAttack(receiving) * (1 + d) + f;
        icon = 5;
    }
    addBuffItemEfc(effectSlot.has_value(), target, amount, icon);
    const std::string iconLayout = effect->textOr("bufficon", "0");
    CombatUnit* current = rec->unit(now);
    host::NodePtr holder = current != nullptr && current->rootNode ? current->rootNode->parentPtr() : nullptr;
    if (iconLayout == "0" || !holder) {
        return;
    }
    // The count of icons sets both place and tag: the third one has n 2, so x is -60 and the tag
    // 52. The tag is stored beside CdNum so that the node can be found again.
    const int n = static_cast<int>(current->buffItemTable.size());
    if (host::NodePtr node = getCCBINode(ctx_, iconLayout)) {
        node->setScale(0.7);
        node->setPosition(-100 + 20.0 * n, -150);
        holder->addChild(node, 10, 50 + n);
        current->buffItemTable.push_back({static_cast<int>(effect->numberOr("CdNum", 0)), 50 + n});
    }
}

// Turns the ball's present speed back into a speed figure, raises that, and pushes the ball along
// its motion with the resulting strength, added to the speed it already has.
std::optional<double> CombatProcedure::speedItemBoost(int slot, const data::Record& effect)
{
    CombatRecord* rec = record();
    CombatUnit* ball = rec != nullptr ? rec->unit(slot) : nullptr;
    if (ball == nullptr || !rec->tempPhySpace) {
        return std::nullopt;
    }
    const auto v = rec->tempPhySpace->velocity(ball->body);
    const double length = v.ok() ? math::hypot(v->x, v->y) : 0;
    // A failed velocity read counts as length 0 too, so this exit guards both the use of v and the
    // divisions by length below.
    if (length <= 0) {
        return std::nullopt;
    }
    // The speed figure the shot strength was made from, raised, and back to a strength.
    double s = math::pow(length / 28 / 4.064, 5.0 / 3.0);
    // SpeedPer is in ten-thousandths: 2000 lifts a figure of 100 to 120, which gives a strength of
    // about 2012. Below, a negative figure is raised to 0 because its fractional power would not
    // be a number, and the strength is at least 33.3 * 28.
    s = s + s * effect.numberOr("SpeedPer", 0) / 10000 + effect.numberOr("Speed", 0);
    const double strength = std::max(math::pow(std::max(s, 0.0), 0.6) * 4.064, 33.3) * 28;
    (void)rec->tempPhySpace->applyImpulse(ball->body,
                                          {floorTenth(strength * v->x / length), floorTenth(strength * v->y / length)});
    return strength;
}

void CombatProcedure::addBuffItemEfc(bool show, std::optional<int> target, std::optional<double> amount, int icon)
{
    CombatRecord* rec = record();
    if (!show || !amount || *amount == 0 || rec == nullptr) {
        return;
    }
    std::string kind = "add";
    // A loss uses the picture three numbers lower: 4, 5 and 6 become 1, 2 and 3.
    if (*amount < 0) {
        icon -= 3;
        kind = "reduce";
    }
    // Rounding up comes before the sign is dropped, so 12.3 shows 13 but -12.7 shows 12. The
    // digits carry no sign; the chosen pictures tell gain from loss.
    const long long shown = std::llabs(static_cast<long long>(std::ceil(*amount)));
    CombatUnit* unit = rec->unit(target.value_or(nowAvailableTarget));
    host::Node* ball = unit != nullptr && unit->rootNode ? unit->rootNode->getParent() : nullptr;
    host::NodePtr number = getCCBINode(ctx_, std::string("Effect_048"), true, true);
    if (!number || ball == nullptr || !rec->gameLayer) {
        return;
    }
    const std::string frame = "ccb/ccbResources/image/Effect_048_0" + std::to_string(icon) + ".png";
    for (int tag : {1, 2}) {
        if (auto* sprite = dynamic_cast<host::Sprite*>(number->getChildByTag(tag).get())) {
            sprite->setTexture(ctx_.engine.textures.addImage(frame));
        }
    }
    if (host::NodePtr holder = number->getChildByTag(3)) {
        auto digits =
            host::LabelAtlas::create(ctx_.engine.textures, std::to_string(shown),
                                     std::string(data::NUM_SOURCE_PATH) + "buff_" + kind + ".png", 26, 26, '0');
        digits->setPosition(-45, -12);
        holder->addChild(digits);
    }
    number->setPosition(ball->getPosition());
    rec->gameLayer->addChild(number, 100);
}

} // namespace combat
