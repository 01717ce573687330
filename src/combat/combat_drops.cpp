// A drop of a fallen enemy: its picture appears where the enemy stood and flies on a curve to its
// counter at the top of the screen, which counts it.

#include <cmath>
#include <numbers>

#include "combat/battle_math.h"
#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "data/repository.h"
#include "data/value.h"
#include "data/win01b_data.h"
#include "host/engine/actions.h"
#include "host/engine/layout_animation.h"
#include "host/engine/sprite.h"

namespace combat {

namespace {

// What lookOf picks for one drop. If frame is set, dropItem uses it and ignores texture, and a
// null sound makes the drop appear silently. counterTag finds the counter label in the top panel
// and also sets the drawing order.
struct DropLook {
    int counterTag = 0;
    host::TexturePtr texture;
    host::SpriteFramePtr frame;
    double scale = 1;
    const char* sound = nullptr; // an entry of the "equip" list when it appears
    int soundIndex = 0;
};

// Joins without adding a separator, so the folder must end with its own. The view is turned into a
// string first because the two types have no common + before C++26.
std::string path(std::string_view folder, const std::string& file)
{
    return std::string(folder) + file;
}

// Chooses by the entry's type. An empty result makes dropItem return before it creates a node, so
// such a drop is neither shown nor counted.
std::optional<DropLook> lookOf(CombatContext& ctx, const DropShow& entry)
{
    auto& textures = ctx.engine.textures;
    DropLook look;
    switch (entry.type) {
    case 1:
        look.counterTag = 4;
        look.texture = textures.addImage(path(data::COMMON_NOTPLIST_SOURCE_PATH, "icon_549.png"));
        look.sound = "equip";
        look.soundIndex = 1;
        return look;
    case 4: {
        look.counterTag = 6;
        look.scale = 0.3;
        const data::Record* item = ctx.data.find("Item", static_cast<double>(entry.code));
        const std::string icon = item != nullptr ? item->textOr("icon", "") : "";
        if (icon.empty()) {
            ctx.echo("Warming!May no icon!");
            look.texture = textures.addImage(path(data::COMMON_NOTPLIST_SOURCE_PATH, "icon_778.png"));
        } else {
            look.texture = textures.addImage(path(data::ITEMICON_SOURCE_PATH, icon + ".png"));
        }
        look.sound = "equip";
        look.soundIndex = 7;
        return look;
    }
    case 6:
        // The row is only checked for existence: each known card shows the same picture, and an
        // unknown code shows nothing.
        if (ctx.data.find("Card", static_cast<double>(entry.code)) == nullptr) {
            return std::nullopt;
        }
        look.counterTag = 8;
        look.texture = textures.addImage(path(data::IMAGE_SOURCE_PATH, "wantedWhole.png"));
        return look;
    case 7: {
        look.counterTag = 14;
        look.scale = 0.3;
        const data::Record* equipment = ctx.data.find("Equipment", static_cast<double>(entry.code));
        if (equipment != nullptr && ctx.hooks.getEquipSpriteFrame) {
            look.frame = ctx.hooks.getEquipSpriteFrame(equipment->textOr("icon", ""));
        }
        // Reached with an empty frame when the row is missing, the hook is not set or the hook
        // gave nothing. The warning below is only for the missing row.
        if (!look.frame) {
            if (equipment == nullptr) {
                ctx.echo("Warming!Maybe no icon!");
            }
            look.texture = textures.addImage(path(data::IMAGE_SOURCE_PATH, "equip.png"));
        }
        return look;
    }
    case 10:
        look.counterTag = 10;
        look.scale = 0.162;
        look.texture = textures.addImage(path(data::IMAGE_SOURCE_PATH, "Wanted_drop_shard.png"));
        return look;
    default:
        return std::nullopt;
    }
}

// Runs when a drop reaches its counter. The number on screen is itself the running total: it is
// read back from the label, raised and written again.
void countDrop(CombatProcedure& procedure, int counterTag)
{
    CombatContext& ctx = procedure.context();
    CombatRecord* rec = procedure.record();
    host::Node* panel = rec != nullptr ? childByTags(rec->rootLayer.get(), {3, 15}) : nullptr;
    host::Node* counter = childByTags(panel, {counterTag});
    if (counter == nullptr) {
        return;
    }
    double increment = 1;
    // Only the counter with tag 4 can grow by more than one: it takes the sum held for the current
    // wave. With 350 held, a label of 1000 becomes 1350.
    if (counterTag == 4 && ctx.preparation != nullptr) {
        auto& money = ctx.preparation->fighterMoneyShow;
        if (auto it = money.find(rec->currentWave()); it != money.end()) {
            increment = it->second;
            // Erased so that the wave's sum is added once, however many drops of this kind land.
            // The amount is copied first because erasing invalidates the iterator.
            money.erase(it);
            ctx.playTableSound("equip", 9);
        }
    }
    // A label that does not read as a number counts as 0. The label at counterTag - 1 gets the
    // same text, so the pair must be written together.
    const std::string text = data::formatNumber(data::numberOf(labelText(counter)).value_or(0) + increment);
    setLabelText(counter, text);
    setLabelText(childByTags(panel, {counterTag - 1}), text);
}

// The curve from `start` to the counter: two control points a quarter of the way out, 60° off the
// straight line on either side.
host::BezierConfig flightOf(const CombatContext& ctx, host::Vec2 start, host::Vec2 end)
{
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    double a = 0;
    if (dx == 0) {
        ctx.echo("warming! posX!  ");
    } else {
        a = math::atan(dy / dx) * 180 / std::numbers::pi;
        // The arctangent of dy / dx covers only the right half-plane, so a flight to the left
        // needs half a turn more. For dx = -100 and dy = 0 it gives 0, and the angle becomes 180.
        if (dx < 0) {
            a += 180;
        }
    }
    // The cosine of 60° is 0.5, so dividing by 8 and then by it gives a quarter of the distance:
    // 100 apart gives 25.
    const double length = std::sqrt(dx * dx + dy * dy) / 8 / math::cos(60 * std::numbers::pi / 180);
    auto out = [length](host::Vec2 from, double degrees) {
        const double r = degrees * std::numbers::pi / 180;
        return host::Vec2{from.x + length * math::cos(r), from.y + length * math::sin(r)};
    };
    // 240 is 60 plus a half turn, so the second point lies back from the end and on the other side
    // of the line. From (0, 0) to (100, 0) the points are about (12.5, 21.7) and (87.5, -21.7),
    // which gives an S-shaped path.
    return host::BezierConfig{out(start, a + 60), out(end, a + 240), end};
}

} // namespace

void dropItem(CombatProcedure& procedure, const DropShow& entry, Point start)
{
    CombatContext& ctx = procedure.context();
    CombatRecord* rec = procedure.record();
    const auto look = lookOf(ctx, entry);
    // Checked before the effect node is created, so a drop that cannot be shown leaves nothing
    // behind.
    if (!look || rec == nullptr || !rec->rootLayer) {
        return;
    }
    host::NodePtr node = getCCBINode(ctx, std::string("Effect_015"), true, false);
    if (!node) {
        return;
    }
    // The effect holds two sprites for the picture, and both must get the same look and scale.
    for (int tag : {1, 2}) {
        if (auto* sprite = dynamic_cast<host::Sprite*>(childByTags(node.get(), {1, tag}))) {
            if (look->frame) {
                sprite->setSpriteFrame(look->frame);
            } else if (look->texture) {
                sprite->setTexture(look->texture);
            }
            sprite->setScale(look->scale);
        }
    }
    if (look->sound != nullptr) {
        ctx.playTableSound(look->sound, look->soundIndex);
    }
    node->setPosition(start.x, start.y);
    rec->rootLayer->addChild(node, 10 + look->counterTag);
    host::LayoutAnimationManager* timelines = animationManagerOf(node.get());
    host::WeakNodePtr weak = node;
    const int counterTag = look->counterTag;
    // The flight outlives this call, so it holds the battle and the node weakly. If either is gone
    // when a step runs, that step does nothing, and a drop from an ended battle does not count in
    // the next one.
    std::weak_ptr<CombatRecord> weakRecord = ctx.globals.gCombat;
    auto fly = [weakRecord, weak, counterTag] {
        auto held = weak.lock();
        auto now = weakRecord.lock();
        if (!held || !now || !now->procedure) {
            return;
        }
        CombatProcedure& procedure = *now->procedure;
        if (auto* manager = animationManagerOf(held.get())) {
            // The FlyOut timeline started below runs on the same node. With the callback still
            // set, its end would call fly again.
            manager->setCompletedCallback({});
        }
        host::Node* counter = childByTags(now->rootLayer.get(), {3, 15, counterTag});
        host::Vec2 end = held->getPosition();
        if (counter != nullptr && held->getParent() != nullptr) {
            // The counter and the drop have different parents, so the target goes through world
            // space into the space the drop moves in. Without a counter the end stays at the
            // drop's own place.
            end = held->getParent()->convertToNodeSpace(
                counter->getParent()->convertToWorldSpace(counter->getPosition()));
        }
        const host::BezierConfig curve = flightOf(procedure.context(), held->getPosition(), end);
        // The count changes 2 seconds after this starts: 1 of waiting, 0.3 of FlyOut, then 0.7 of
        // flight that speeds up towards the end. The node removes itself last.
        held->runAction(host::Sequence::create(host::DelayTime::create(1), host::CallFunc::create([weak] {
                                                   if (auto node = weak.lock()) {
                                                       runTimeline(node.get(), "FlyOut");
                                                   }
                                               }),
                                               host::DelayTime::create(0.3),
                                               host::EaseIn::create(host::BezierTo::create(0.7, curve), 2),
                                               host::CallFunc::create([weakRecord, counterTag] {
                                                   if (auto rec = weakRecord.lock(); rec && rec->procedure) {
                                                       countDrop(*rec->procedure, counterTag);
                                                   }
                                               }),
                                               host::RemoveSelf::create()));
    };
    // Normally the flight waits for the appearing timeline to end. If that timeline cannot be
    // started no callback would come, so the drop flies at once.
    if (timelines != nullptr && timelines->runAnimationsForSequenceNamed("Apear")) {
        timelines->setCompletedCallback([fly](const std::string&) { fly(); });
    } else {
        fly();
    }
}

} // namespace combat
