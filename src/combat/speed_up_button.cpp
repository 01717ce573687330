// The speed-up button of auto fight, and its level change.

#include "combat/combat_init.h"
#include "combat/node_helpers.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/engine/sprite_batch_node.h"

namespace combat {

namespace {

// speedUpTapped finds the digit again by these tags: container 256 under the root layer, batch 0
// in it, then sprite 0. Changing a tag here or in addSUSprite means changing that path too.
constexpr int kSpeedUpTag = 256;
constexpr int kSpeedUpMenuTag = 1008;

host::SpritePtr frameSprite(host::SpriteFrameCache& frames, const std::string& name)
{
    auto sprite = host::Sprite::createWithSpriteFrameName(frames, name);
    return sprite ? sprite : host::Sprite::create();
}

} // namespace

void CombatInit::addSUSprite(int level)
{
    CombatRecord* record = proc_.record();
    if (record == nullptr || !record->rootLayer) {
        return;
    }
    auto container = host::Node::create();
    container->setPosition(20, record->combatType == 1 ? 112 : 82);
    container->setScale(0.45);
    record->rootLayer->addChild(container, 34, kSpeedUpTag);

    auto& frames = ctx_.engine.spriteFrames;
    (void)frames.addSpriteFramesWithFile("ccb/ccbResources/arena/speed_up.plist");
    auto batch = host::SpriteBatchNode::create(ctx_.engine.textures, "ccb/ccbResources/arena/speed_up.png", 4);
    batch->setScale(0.75);
    container->addChild(batch, 0, 0);
    auto word = frameSprite(frames, "font_1787.png");
    word->setPositionX(-5);
    batch->addChild(word, 0, 2);
    auto times = frameSprite(frames, "font_1727.png");
    times->setPositionX(50);
    batch->addChild(times, 0, 1);
    // Positions nest through both scales: x 96 in the batch is 96 * 0.75 * 0.45 = 32.4 units right
    // of the container in the root layer. Tag 0 marks this sprite as the one a tap changes.
    auto digit = frameSprite(frames, proc_.getFrameBySUN(level));
    digit->setPositionX(96);
    batch->addChild(digit, 0, 0);

    auto button = host::MenuItemImage::create(ctx_.engine.textures, "stringRes/masmOne.png", "stringRes/masmOne.png");
    button->setScale(150, 114);
    button->setPosition(0, 0);
    // The set-up module that built the button is gone by the tap: reach the battle anew.
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    button->setCallback([weakRecord](host::MenuItem&) {
        if (auto rec = weakRecord.lock(); rec && rec->procedure) {
            CombatInit(*rec->procedure).speedUpTapped();
        }
    });
    auto menu = host::Menu::create({button});
    menu->setTouchPriority(-256);
    menu->setPosition(15, 0);
    container->addChild(menu, 0, kSpeedUpMenuTag);
}

// Steps the speed level by two up to a cap set by the player's level and VIP level, then redraws
// the digit on the button.
void CombatInit::speedUpTapped()
{
    const PlayerFacts& player = ctx_.player;
    int cap = 2;
    // The highest tier is tested first, so a level 30 player with VIP 7 gets 6, not 4. An absent
    // VIP level fails both VIP tests and leaves the player's level to decide.
    if (player.vipLevel && *player.vipLevel >= 7) {
        cap = 6;
    } else if (player.level >= 10 || (player.vipLevel && *player.vipLevel >= 4)) {
        cap = 4;
    } else {
        // Players below both tiers get a tip, when the hooks for it exist, and the speed stays as
        // it is.
        if (ctx_.hooks.showTips && ctx_.hooks.translate) {
            ctx_.hooks.showTips(ctx_.hooks.translate("combat", 18));
        }
        return;
    }
    // With a cap of 4, a getNumSUN of 2 gives 4; a getNumSUN of 4 gives 6, which is over the cap
    // and wraps to 2.
    int level = proc_.getNumSUN() + 2;
    if (level > cap) {
        level = 2;
    }
    proc_.command(BattleCommand::speedUp(level));
    CombatRecord* record = proc_.record();
    // The command has already been given here, so a missing record, container or digit costs just
    // the redraw. The frame comes from the local `level`, not from a second getNumSUN call, so it
    // does not depend on when the command takes effect.
    host::Node* batch = record != nullptr ? childByTags(record->rootLayer.get(), {kSpeedUpTag, 0}) : nullptr;
    if (auto* digit = dynamic_cast<host::Sprite*>(batch != nullptr ? batch->getChildByTag(0).get() : nullptr)) {
        (void)digit->setSpriteFrame(ctx_.engine.spriteFrames, proc_.getFrameBySUN(level));
    }
}

} // namespace combat
