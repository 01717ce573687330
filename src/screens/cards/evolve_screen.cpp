/*
 * Shows a held card beside the form it advances into, checks and sends the step, then plays its
 * result. `gui15Module` makes the shared states and registers the handlers, so it must run before
 * the rest. `gui15_init` stores the root and target card and fills the screen. Filling also leaves
 * the cost and held item counts in the states, and `evolveAction` judges the next press by those.
 * The reply handler copies the rows it needs, merges the store, then plays the evolution or
 * breakthrough result, whose finish handler refills the screen, opens the final-form pop-up or
 * waits for a touch.
 */
#include "screens/cards/evolve_screen.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "app/application.h"
#include "app/http_request.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/shown_cards.h"
#include "app/win01b_data.h"
#include "data/card_images.h"
#include "data/item_icons.h"
#include "data/json_record.h"
#include "data/unlock_gates.h"
#include "host/engine/actions.h"
#include "host/engine/audio.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/sprite.h"
#include "screens/cards/card_faces.h"
#include "screens/cards/cards_entries.h"
#include "screens/cards/evolve_legacy.h"
#include "screens/cards/evolve_rules.h"
#include "screens/cards/item_sources.h"
#include "ui/home_hub_entries.h"
#include "ui/button_guards.h"
#include "ui/card_badges.h"
#include "ui/icons.h"
#include "ui/link_entries.h"
#include "ui/link_screens.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"
#include "ui/unlock_module.h"

namespace cards {

namespace {

// The time of one fade; a full blink is a fade in and a fade out, so it takes one second.
constexpr double kBlinkSeconds = 0.5;
constexpr int kBlinkTag = 4243;
constexpr int kGuideLevel = 13;
constexpr int kPromotionSound = 3;
constexpr int kBreakthroughSound = 2;
constexpr int kResultMusic = 8;
constexpr int kResultLayerTag = 1500;
constexpr int kFinalFormTag = 1501;
constexpr int kAfterBreakthroughTag = 1502;
constexpr int kBadgeTag = 1503;
constexpr const char* kGuide = "jinhua_yindao";
// A held count below the slot's need is drawn in this red, and one that meets it in the white
// below.
constexpr host::Color3B kShort{255, 0, 0};
constexpr host::Color3B kEnough{255, 255, 255};

Gui15Data& data15(app::App& app)
{
    return app.state<Gui15Data>();
}

// Looks the member up under the current root at every call, so no node is kept between fillings.
// It gives null once the root is gone, which is why the helpers below test the result before using
// it.
template <class T = host::Node>
std::shared_ptr<T> member(app::App& app, std::string_view name)
{
    auto* root = evolveRoot(app);
    return root ? app::layoutMember<T>(app, *root, name) : nullptr;
}

void setText(app::App& app, std::string_view name, const std::string& text)
{
    if (auto label = member<host::LabelTTF>(app, name)) {
        label->setString(text);
    }
}

void show(app::App& app, std::string_view name, bool on)
{
    if (auto node = member(app, name)) {
        node->setVisible(on);
    }
}

// Rounds down before the clamped conversion, so 12.9 gives "12" and -0.5 gives "-1".
std::string whole(double v)
{
    return std::to_string(data::wholeNumberClamped(std::floor(v)));
}

std::string plusStep(const data::Record* row)
{
    return "+" + whole(numberOf(row, "levelstar"));
}

// Found by the view's `Id`, the key of the card table, while `viewOf` goes by `UID`, the held
// card. It is looked up afresh each time, so replacing `targetCard` changes what this and
// `nextRow` return.
const data::Record* targetRow(app::App& app)
{
    const auto& t = data15(app).targetCard;
    return t ? cardRow(ui::repository(app), t->Id) : nullptr;
}

const data::Record* nextRow(app::App& app)
{
    const auto* row = targetRow(app);
    return row ? cardRow(ui::repository(app), static_cast<long long>(numberOf(row, "advancedCode"))) : nullptr;
}

// The guide shows only when both hold: player level 13 and home guide step 1. A missing player or
// step counts as no.
bool guideLevel(app::App& app)
{
    const auto& player = ui::store(app).playerInfo;
    const auto* step = ui::homeGuideStep(app);
    return player && player->level == kGuideLevel && step != nullptr && *step == 1;
}

// Each filling calls this again on the same labels. Stopping the tagged action first keeps one
// loop per label; otherwise several would run at once and pull the opacity in different
// directions.
void blink(host::Node& node)
{
    node.stopActionByTag(kBlinkTag);
    auto forever = host::RepeatForever::create(
        host::Sequence::create(host::FadeIn::create(kBlinkSeconds), host::FadeOut::create(kBlinkSeconds)));
    forever->setTag(kBlinkTag);
    node.runAction(forever);
}

// A card frame for a star with the icon made on it and the element badge.
void drawFace(app::App& app, std::string_view frameName, std::string_view iconName, double star,
              const std::string& icon, double element)
{
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    auto frame = member<host::Sprite>(app, frameName);
    if (!frame) {
        return;
    }
    if (auto bar = data::getBarSpriteFrame(textures, star, trace)) {
        frame->setTexture(bar);
    }
    // The layout's own icon sprite is hidden because `makeIcon` puts the card's picture on the
    // frame instead.
    show(app, iconName, false);
    ui::makeIcon(*frame, data::getCardSpriteFrame(textures, icon, "icon", trace));
    // The badge goes beside the frame, on its parent: the one of an earlier filling goes first.
    if (auto* parent = frame->getParent()) {
        if (auto old = parent->getChildByTag(kBadgeTag)) {
            old->removeFromParent();
        }
    }
    // The badge can be null. When there is one, the tag is what lets the next filling find and
    // remove it.
    if (auto badge = ui::setHeadAttackNatureByBar(textures, *frame, element, true, trace)) {
        badge->setTag(kBadgeTag);
    }
}

// Reads `targetCard` without a test, so the caller must have checked that it is set, as
// `fillEvolveScreen` does.
void fillComparison(app::App& app)
{
    const auto& card = *data15(app).targetCard;
    const auto* row = targetRow(app);
    const auto* next = nextRow(app);
    setText(app, kHpNum, whole(card.HP));
    setText(app, kPaNum, whole(card.Attack));
    char speed[48];
    std::snprintf(speed, sizeof speed, "%.2f", card.Speed);
    setText(app, kPdNum, speed);
    for (const auto& [name, figure] :
         {std::pair{kHpNum, app::CardFigure::Hp}, std::pair{kPaNum, app::CardFigure::Attack},
          std::pair{kPdNum, app::CardFigure::Speed}}) {
        app::noteCardFigure(app, member(app, name), card.UID, figure);
    }
    struct Change {
        std::string_view label, base, growth;
        bool decimals;
    };
    for (const Change& c : {Change{kAddHp, "baseHp", "adoHp", false}, Change{kAddPa, "baseAttack", "adoAttack", false},
                            Change{kAddPd, "baseSpeed", "adoSpeed", true}}) {
        // Both forms are measured at the card's present level, and from the table rows, not from
        // the held card's own HP, attack and speed. With base 100 and growth 10 now, base 150 and
        // growth 12 next, and level 11, that is 200 against 270, so the label reads "+70".
        const double now = atLevel(numberOf(row, c.base), numberOf(row, c.growth), card.Level);
        const double then = atLevel(numberOf(next, c.base), numberOf(next, c.growth), card.Level);
        const auto text = next ? changeText(then - now, c.decimals) : std::nullopt;
        if (auto label = member<host::LabelTTF>(app, c.label)) {
            // No next form or no change leaves no text, so the label is hidden and emptied.
            // Blinking is started either way; the visible flag decides whether it is seen.
            label->setVisible(text.has_value());
            label->setString(text.value_or(""));
            blink(*label);
        }
    }
    drawFace(app, kBarSprite, kImgSprite, card.NowQuality, card.Icon, card.AttackAttribute);
    setText(app, kCardLvl1, plusStep(row));
    show(app, kCardLvlMark, true);
    show(app, kCardMaxLvl1, false);
    show(app, kCardMaxLvl2, false);
    // A card without a next row gets only its own half filled; everything below describes the next
    // form.
    if (next == nullptr) {
        return;
    }
    drawFace(app, kNextBar, kNextImg, numberOf(next, "star"), textOf(next, "icon"),
             data::attackNatureOf(*next).value_or(0));
    setText(app, kCardLvl2, plusStep(next));
    setText(app, kNextStar, whole(numberOf(next, "star")));
    setText(app, kCurName, textOf(next, "name"));
    if (auto type = member<host::Sprite>(app, kAttackTypeIcon)) {
        if (auto t = data::getAttackTypeSpriteFrame(ui::engine(app).textures, numberOf(next, "attackType"))) {
            type->setTexture(t);
        }
        type->setScale(0.8);
    }
    const auto& repo = ui::repository(app);
    const auto* active = skillRow(repo, static_cast<long long>(numberOf(next, "activeSkillCode")));
    const auto* passive = skillRow(repo, static_cast<long long>(numberOf(next, "passiveSkillCode")));
    setText(app, kActSkill, textOf(active, "SkillName"));
    setText(app, kPassSkill, textOf(passive, "SkillName"));
    setText(app, kAoyiDec, textOf(active, "SkillEsc"));
    setText(app, kPriendDec, textOf(passive, "SkillEsc"));
    const auto& texts = ui::texts(app);
    // Text 14 comes in two parts with the active skill's `Coldtime` set between them; a missing
    // part counts as empty.
    setText(app, kSkillRound,
            texts.part(kEvolveSection, 14, 1).value_or("") + whole(numberOf(active, "Coldtime")) +
                texts.part(kEvolveSection, 14, 2).value_or(""));
    const auto places = starPlaces(numberOf(next, "maxStar"), numberOf(next, "star"));
    // Each place has a lit and a dim sprite, and an empty place hides both. With `maxStar` 5 and
    // `star` 3, place 0 is empty, places 1 to 3 are lit, and 4 and 5 are dim.
    for (std::size_t i = 0; i < places.size(); ++i) {
        show(app, kEvolveStarLight[i], places[i] == StarPlace::kLit);
        show(app, kEvolveStarDim[i], places[i] == StarPlace::kDim);
    }
}

// The button is the menu's child tagged 1. The pointer returned is not an owner: it lasts as long
// as the menu keeps that child. Null if the menu is absent or the child is no menu item.
host::MenuItem* slotButton(app::App& app, std::size_t slot)
{
    auto menu = member(app, kSlotMenus[slot]);
    return menu ? dynamic_cast<host::MenuItem*>(menu->getChildByTag(1).get()) : nullptr;
}

void fillItems(app::App& app)
{
    auto& table = app.state<Gui15Table>();
    const auto* row = targetRow(app);
    const auto route = row ? routeOf(*row) : EvolveRoute{};
    auto& textures = ui::engine(app).textures;
    // The layout has five slots but a route names four items, so the fifth has code 0 every time
    // and is disabled and hidden like an unused one.
    for (std::size_t k = 0; k < 5; ++k) {
        const long long code = k < 4 ? route.itemCode[k] : 0;
        if (k < 4) {
            table.itemnum[k] = 0;
        }
        if (auto* button = slotButton(app, k)) {
            button->setEnabled(code != 0);
        }
        show(app, kSlotIcons[k], code != 0);
        show(app, kSlotHeld[k], code != 0);
        show(app, kSlotNeed[k], code != 0);
        if (code == 0) {
            continue;
        }
        const auto* item = ui::repository(app).find("Item", static_cast<double>(code));
        if (auto icon = member<host::Sprite>(app, kSlotIcons[k])) {
            icon->setTexture(itemIcon(textures, textOf(item, "icon"), ui::viewTrace(app)));
        }
        // Starts each used slot at a red "0". The second loop overwrites it only for items the
        // player holds, so an item not held keeps this look.
        if (auto held = member<host::LabelTTF>(app, kSlotHeld[k])) {
            held->setString("0");
            held->setColor(kShort);
        }
        setText(app, kSlotNeed[k], "/" + whole(route.itemNum[k]));
    }
    const auto counts = heldCounts(route, ui::store(app).playerHoldItemInfo);
    for (std::size_t k = 0; k < 4; ++k) {
        if (route.itemCode[k] == 0 || counts[k] == 0) {
            continue;
        }
        // `evolveAction` passes these counts to the refusal checks, so a press is judged by the
        // same numbers the slots show.
        table.itemnum[k] = counts[k];
        if (auto held = member<host::LabelTTF>(app, kSlotHeld[k])) {
            held->setString(whole(counts[k]));
            // With a need of 5, a held count of 4 is red and 5 is white.
            held->setColor(counts[k] < route.itemNum[k] ? kShort : kEnough);
        }
    }
}

// Runs at every filling, even when there is no target card. The materials are zeroed in place, so
// the vector keeps its length of six.
void resetLegacyFields(Gui15Data& d)
{
    d.selectedCards.clear();
    d.deletedCardUIDs.clear();
    std::fill(d.currMaterials.begin(), d.currMaterials.end(), 0);
    d.getExpNum = d.addedExp = d.addedHP = d.addedMD = d.addedPA = d.addedPD = 0;
    d.isSelectBelowGreen = false;
}

// Builds the view from the store's held cards as they are at the call, so a call after the reply
// has been merged shows the card's new state.
std::optional<data::CardView> viewOf(app::App& app, long long uid)
{
    return data::getCommonCardDataWithUId(ui::repository(app), uid, ui::store(app).playerHoldCardInfo,
                                          ui::viewTrace(app));
}

void refreshTopBar(app::App& app)
{
    auto& bars = app.state<ui::SharedBarsState>();
    if (bars.TopTipsCCB) {
        app::callEntry<ui::links::RefreshPlayerInfo>(app, *bars.TopTipsCCB);
    }
}

// Both results pause the background music before their timeline, and their finish handlers call
// this to bring music back.
void restartMusic(app::App& app)
{
    if (auto path = app.state<app::Win01bData>().Music_Table.path("music", kResultMusic)) {
        app.audio().playBackgroundMusic(*path, true);
    }
}

// A layer over the screen that takes every touch at `priority`, holding `content`.
std::shared_ptr<host::Layer> claimingLayer(const host::NodePtr& content, int priority)
{
    auto layer = host::Layer::create();
    // Returning true for every event is what claims the touch, so the screen beneath does not
    // react while the layer is up.
    layer->enableTouch(priority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    if (content) {
        layer->addChild(content);
    }
    return layer;
}

// `path` leads to the container, whose holders are tagged from `first` upward. A `childTag` of 0
// or more names the sprite inside each holder; a negative one means the holder is the sprite. With
// `first` 3 and `childTag` 2, the second item is child 2 of holder 4. The fifth holder has no item
// in the route and is hidden.
void showItemIcons(app::App& app, host::Node* root, std::initializer_list<int> path, int first, int childTag,
                   const EvolveRoute& route)
{
    auto& textures = ui::engine(app).textures;
    for (int k = 0; k < 5; ++k) {
        auto* holder = host::childByTags(host::childByTags(root, path), {first + k});
        auto* icon = childTag >= 0 ? host::childByTags(holder, {childTag}) : holder;
        auto* sprite = dynamic_cast<host::Sprite*>(icon);
        if (sprite == nullptr) {
            continue;
        }
        const long long code = k < 4 ? route.itemCode[static_cast<std::size_t>(k)] : 0;
        sprite->setVisible(code != 0);
        if (code != 0) {
            const auto* item = ui::repository(app).find("Item", static_cast<double>(code));
            sprite->setTexture(itemIcon(textures, textOf(item, "icon"), ui::viewTrace(app)));
        }
    }
}

void openFinalFormPopup(app::App& app)
{
    auto* scene = ui::runningScene(app);
    auto built = ui::readLayout(app, std::string(kFinalFormLayout));
    if (scene == nullptr || !built) {
        return;
    }
    auto layer = claimingLayer(built->root, kResultPriority);
    layer->setTag(kFinalFormTag);
    if (auto* label = dynamic_cast<host::LabelTTF*>(host::childByTags(built->root.get(), {0, 1}))) {
        label->setString(ui::texts(app).textOrEmpty(kEvolveSection, 17));
    }
    // Goes on the running scene instead of the evolution root, so it does not depend on that
    // root's children.
    scene->addChild(layer, 200);
    // The callback is stored on a button inside this layer. A strong pointer there would make the
    // layer own itself and never be freed.
    std::weak_ptr<host::Layer> weak = layer;
    if (auto* button = dynamic_cast<host::MenuItem*>(host::childByTags(built->root.get(), {0, 2, 2}))) {
        app::App* a = &app;
        button->setCallback([a, weak](host::Node&) {
            ui::playInterfaceSound(*a, ui::kCancelSound);
            if (auto l = weak.lock()) {
                l->removeFromParent();
            }
            app::openScreen(*a, ui::kBagScene, {.cardListMode = ui::kJinhuacard});
        });
    }
}

// `consumed` is the route of the row before the step, so the icons show what was spent.
// `targetCard` is replaced only in `finish`, so `nextRow` here is still the form just reached.
void playEvolutionResult(app::App& app, const EvolveRoute& consumed)
{
    auto* root = evolveRoot(app);
    auto built = ui::readLayout(app, std::string(kResultLayout));
    const auto* next = nextRow(app);
    if (root == nullptr || !built) {
        return;
    }
    auto* block = host::childByTags(built->root.get(), {100, 1, 1});
    if (auto* frame = dynamic_cast<host::Sprite*>(host::childByTags(block, {4})); frame != nullptr && next != nullptr) {
        auto& textures = ui::engine(app).textures;
        const auto trace = ui::viewTrace(app);
        if (auto bar = data::getBarSpriteFrame(textures, numberOf(next, "star"), trace)) {
            frame->setTexture(bar);
        }
        ui::setHeadAttackNatureByBar(textures, *frame, data::attackNatureOf(*next).value_or(0), true, trace);
        ui::makeIcon(*frame, data::getCardSpriteFrame(textures, textOf(next, "icon"), "icon", trace));
    }
    for (int tag : {3, 5}) {
        if (auto* n = host::childByTags(block, {tag})) {
            n->setVisible(false);
        }
    }
    if (auto* label = dynamic_cast<host::LabelTTF*>(host::childByTags(block, {7}))) {
        label->setString(plusStep(next));
    }
    showItemIcons(app, built->root.get(), {100, 2, 1}, 3, 2, consumed);
    auto layer = claimingLayer(built->root, kResultPriority);
    layer->setTag(kResultLayerTag);
    root->addChild(layer, 100);
    app.audio().pauseBackgroundMusic();
    ui::playInterfaceSound(app, kPromotionSound);
    std::weak_ptr<host::Layer> weak = layer;
    app::App* a = &app;
    // The order matters. `targetCard` must take the merged card before the row is looked up,
    // because that row's `advancedCode` decides what follows: 0, or no row, opens the final-form
    // pop-up, and another code refills the screen with the following step.
    auto finish = [a, weak](const std::string&) {
        if (auto l = weak.lock()) {
            l->removeFromParent();
        }
        restartMusic(*a);
        refreshTopBar(*a);
        auto& flow = a->state<EvolveFlow>();
        // An id of 0 names no card, so the target already set is kept.
        if (flow.cardToShow != 0) {
            data15(*a).targetCard = viewOf(*a, flow.cardToShow);
        }
        if (auto button = member<host::MenuItem>(*a, kEvolveButton)) {
            button->setEnabled(true);
        }
        const auto* row = targetRow(*a);
        if (row == nullptr || numberOf(row, "advancedCode") == 0) {
            openFinalFormPopup(*a);
            return;
        }
        fillEvolveScreen(*a);
    };
    auto manager = host::layoutAnimationManager(*built->root);
    if (manager && manager->hasSequence(kPromotionTimeline)) {
        manager->setCompletedCallback(finish);
        manager->runAnimationsForSequenceNamed(kPromotionTimeline);
    } else {
        // Without the timeline the finish handler runs at once. Otherwise the claiming layer would
        // stay up and the music would stay paused.
        finish(kPromotionTimeline);
    }
}

void afterBreakthrough(app::App& app)
{
    auto* root = evolveRoot(app);
    if (root == nullptr) {
        return;
    }
    auto layer = host::Layer::create();
    layer->setTag(kAfterBreakthroughTag);
    app::App* a = &app;
    auto opened = std::make_shared<bool>(false); // one switch, however many touches follow
    // Only the end of a touch opens the card detail, but every event is claimed, so nothing
    // beneath reacts to the same touch.
    layer->enableTouch(kAfterBreakthroughPriority, true, [a, opened](host::Layer::TouchEvent e, const host::Touch&) {
        if (e == host::Layer::TouchEvent::Ended && !*opened) {
            *opened = true;
            a->modules().exec("win08a");
            // Shows the card named by the reply, since `cardEvolveInfo` was stored before the
            // result began.
            app::openScreen(*a, kCardDetailScene, {.id = data15(*a).cardEvolveInfo, .mode = kjinhuainfo});
        }
        return true;
    });
    root->addChild(layer, 300);
}

// `row` and `next` are the caller's copies and last only until this returns. The finish handler
// runs later, so it must not refer to them.
void playBreakthroughResult(app::App& app, const data::Record& row, const data::Record* next)
{
    auto* root = evolveRoot(app);
    auto built = ui::readLayout(app, std::string(kBreakthroughLayout));
    if (root == nullptr || !built) {
        return;
    }
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    auto* top = built->root.get();
    const double element = data::attackNatureOf(row).value_or(0);
    // The picture is chosen by element number: element 3 loads "UI2_3.png" from the common path.
    if (auto* image = dynamic_cast<host::Sprite*>(host::childByTags(top, {1, 2}))) {
        image->setTexture(data::loadedTexture(textures, std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + "UI2_" +
                                                            whole(element) + ".png"));
    }
    auto& flashNode = app.state<EvolveFlashState>().NatureflashNode;
    // Cleared first, so a layout without a flash node does not leave the one from an earlier
    // result here.
    flashNode = host::WeakNodePtr();
    if (auto* flash = host::childByTags(top, {1, 1, 0, 1})) {
        flashNode = host::WeakNodePtr(flash->shared_from_this());
        // An element without a timeline name leaves the flash node in place but plays nothing on
        // it.
        if (auto timeline = elementTimeline(element)) {
            if (auto m = host::layoutAnimationManager(*flash)) {
                m->runAnimationsForSequenceNamed(*timeline);
            }
        }
    }
    const auto nowPicture = data::getCardSpriteFrame(textures, textOf(&row, "pic"), "pic", trace);
    // The copies tagged 1 to 4 all carry the current form's picture; 11 and 12 below carry the
    // next form's.
    for (int k = 1; k <= 4; ++k) {
        if (auto* copy = dynamic_cast<host::Sprite*>(host::childByTags(top, {1, 1, 1, k}))) {
            copy->setTexture(nowPicture);
            if (k == 2) {
                // Premultiplied alpha (one, one minus source alpha): our renderer's normal mode.
                copy->setBlendMode(host::BlendMode::Normal);
            }
        }
    }
    const auto nextPicture = data::getCardSpriteFrame(textures, textOf(next, "pic"), "pic", trace);
    for (int tag : {11, 12}) {
        if (auto* copy = dynamic_cast<host::Sprite*>(host::childByTags(top, {1, 1, tag}))) {
            copy->setTexture(nextPicture);
            if (tag == 12) {
                // Additive blending adds this copy's colour to what lies under it, so it brightens
                // instead of covering.
                copy->setBlendMode(host::BlendMode::Additive);
            }
        }
    }
    auto* name = dynamic_cast<host::LabelTTF*>(host::childByTags(top, {1, 1, 13, 4}));
    if (name != nullptr) {
        name->setString(textOf(&row, "name"));
    }
    // Here the holders tagged 1 to 5 are the sprites themselves, hence the -1.
    showItemIcons(app, top, {1, 1, 8}, 1, -1, routeOf(row));
    auto layer = claimingLayer(built->root, kResultPriority);
    layer->setTag(kResultLayerTag);
    root->addChild(layer, 100);
    app.audio().pauseBackgroundMusic();
    ui::playInterfaceSound(app, kBreakthroughSound);
    app::App* a = &app;
    std::weak_ptr<host::Node> weakName =
        name ? std::static_pointer_cast<host::Node>(name->shared_from_this()) : std::shared_ptr<host::Node>();
    // Copied as a string because the handler needs the name after `next` is gone. The label shows
    // the old name until the timeline ends.
    const std::string nextName = textOf(next, "name");
    // Unlike the evolution's handler, this one leaves the result layer standing;
    // `afterBreakthrough` puts a touch layer over it that leads on to the card detail.
    auto finish = [a, weakName, nextName](const std::string&) {
        refreshTopBar(*a);
        restartMusic(*a);
        if (auto* label = dynamic_cast<host::LabelTTF*>(weakName.lock().get())) {
            label->setString(nextName);
        }
        afterBreakthrough(*a);
    };
    // Named by the star before the step, so a three-star card plays "4".
    const auto timeline = breakthroughTimeline(numberOf(&row, "star"));
    auto manager = host::layoutAnimationManager(*built->root);
    if (manager && manager->hasSequence(timeline)) {
        manager->setCompletedCallback(finish);
        manager->runAnimationsForSequenceNamed(timeline);
    } else {
        finish(timeline);
    }
}

void onEvolveReply(app::App& app, const data::WithStore<EvolveResult>& reply)
{
    auto& flow = app.state<EvolveFlow>();
    // The rows before the merge: the results show the step just taken.
    const auto* rowBefore = targetRow(app);
    // Holds a copy, not a pointer into the repository, so the result has the old row whatever the
    // steps between do.
    std::optional<data::Record> row = rowBefore ? std::optional<data::Record>(*rowBefore) : std::nullopt;
    const auto* next = nextRow(app);
    std::optional<data::Record> nextCopy = next ? std::optional<data::Record>(*next) : std::nullopt;
    data15(app).cardEvolveInfo = reply.fields.cardEvolveInfo;
    flow.cardToShow = reply.fields.cardEvolveInfo;
    app::updateDataCache(app, reply.update);
    // Has to follow the merge so that the list is rebuilt from the updated store.
    home::rebuildEvolvableCards(app);
    const int step = flow.pendingStep;
    // Both steps share one reply, and this number alone tells them apart. Clearing it means a
    // later reply with no step recorded plays nothing.
    flow.pendingStep = 0;
    if (step == 1) {
        playEvolutionResult(app, row ? routeOf(*row) : EvolveRoute{});
    } else if (step == 2 && row) {
        playBreakthroughResult(app, *row, nextCopy ? &*nextCopy : nullptr);
    }
}

void itemSource(app::App& app, host::Node& button)
{
    button.runAction(host::Sequence::create(host::ScaleTo::create(0.1, 0.8), host::ScaleTo::create(0.1, 0.75)));
    app.modules().exec(kItemSourceModule);
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto* menu = button.getParent();
    // The button sits in a menu and the menu in a slot node, so the slot's tag is two parents up.
    auto* slot = menu ? menu->getParent() : nullptr;
    const int tag = slot ? slot->getTag() : 0;
    const auto* row = targetRow(app);
    if (tag < 3 || tag > 6 || row == nullptr) {
        return;
    }
    // Slot tags 3 to 6 stand for item indexes 0 to 3: tag 5 reads `itemCode[2]`. The range test
    // above keeps the index inside the array.
    gui1501_msg_send(app, routeOf(*row).itemCode[static_cast<std::size_t>(tag - 3)]);
}

void enterGuide(app::App& app, host::Scene& scene)
{
    if (guideLevel(app)) {
        ui::freshGuider(app, kGuide, "JHYD_04", &scene);
    }
}

} // namespace

host::Node* evolveRoot(app::App& app)
{
    // The state holds the root weakly, so the pointer is null after the scene lets it go. Use it
    // at once and do not store it.
    auto root = app.state<Gui15Table>().root.lock();
    return root.get();
}

void fillEvolveScreen(app::App& app)
{
    auto& d = data15(app);
    resetLegacyFields(d);
    if (!d.targetCard) {
        return;
    }
    fillComparison(app);
    fillItems(app);
    // The cost comes from the card view, not from the route's `evolveMoney`. `evolveAction`
    // compares the player's money with this stored figure.
    d.costGoldNum = d.targetCard->EvolveMoney;
    setText(app, kCostGold, whole(d.costGoldNum));
    setText(app, kMiddleLabel, ui::texts(app).textOrEmpty(kEvolveSection, 16));
}

void gui15_init(app::App& app, host::Scene& scene, long long uid)
{
    app.state<EvolveFlow>().cardToShow = uid;
    auto root = app::rootLayerOf(scene);
    // Must be stored before any filling, because every member is found through this root.
    app.state<Gui15Table>().root = host::WeakNodePtr(root);
    if (!root) {
        return;
    }
    app::App* a = &app;
    // The guide waits for the scene's enter event instead of starting here, before the screen has
    // been filled.
    scene.setOnEnterCallback([a](host::Node& node) {
        if (auto* s = dynamic_cast<host::Scene*>(&node)) {
            enterGuide(*a, *s);
        }
    });
    ui::addTopAndDownCCB(app, *root);
    // An opening without a card id keeps the target from before, and the screen is filled for that
    // one.
    if (uid != 0) {
        data15(app).targetCard = viewOf(app, uid);
    }
    fillEvolveScreen(app);
}

void gui15Init(app::App& app, host::Scene& scene)
{
    auto args = app::takeScreenArguments(app, kEvolveScene);
    gui15_init(app, scene, args ? args->uid : 0);
}

void evolveAction(app::App& app, int tag, host::Node* button)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (guideLevel(app)) {
        ui::freshGuider(app, kGuide, "JHYD_05", ui::runningScene(app));
    }
    if (button != nullptr) {
        // Pops up to 0.6 and settles at 0.5, the button's resting scale.
        button->runAction(host::Sequence::create(host::ScaleTo::create(0.1, 0.6), host::ScaleTo::create(0.1, 0.5)));
    }
    auto& d = data15(app);
    const auto* row = targetRow(app);
    if (tag != 1 && tag != 2) {
        // The fourth common step holds for every tag: a card with no further step gets its tip.
        if (row == nullptr || numberOf(row, "advancedCode") == 0) {
            ui::tip(app,
                    ui::texts(app).textOrEmpty(kEvolveSection, static_cast<std::size_t>(StepRefusal::kNoFurtherStep)));
        }
        return;
    }
    StepInput in;
    // Without a row the route stays empty with `advancedCode` 0, which both checks refuse first as
    // no further step.
    in.route = row ? routeOf(*row) : EvolveRoute{};
    const auto& player = ui::store(app).playerInfo;
    in.money = player ? static_cast<double>(player->money) : 0;
    in.cost = d.costGoldNum;
    in.held = app.state<Gui15Table>().itemnum;
    in.level = d.targetCard ? d.targetCard->Level : 0;
    // The gate is asked only for a breakthrough that has a further step. In other cases `gateOpen`
    // keeps its default of true and cannot cause the refusal.
    if (tag == 2 && in.route.advancedCode != 0) {
        in.gateOpen = data::firstOpenStrengthen(ui::gates(app));
    }
    const auto refusal = tag == 1 ? evolveRefusal(in) : breakthroughRefusal(in);
    if (refusal) {
        // A closed gate shows its own tip, and its value of -1 is no text index, so it must not
        // reach the lookup.
        if (*refusal != StepRefusal::kGateClosed) {
            ui::tip(app, ui::texts(app).textOrEmpty(kEvolveSection, static_cast<std::size_t>(*refusal)));
        }
        return;
    }
    // Recorded before sending, since the request carries only the card's id and the reply handler
    // relies on this to pick the result.
    app.state<EvolveFlow>().pendingStep = tag;
    app::send(app, EvolveCard{.masterCardId = d.targetCard ? d.targetCard->UID : 0});
}

void gui15Module(app::App& app)
{
    // The states come first because the handlers registered below read them when they run.
    app.makeState<Gui15Data>();
    app.makeState<Gui15Table>();
    app.makeState<EvolveFlow>();
    app.makeState<EvolveFlashState>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kEvolveSlot);
    // The handlers outlive this call, so they capture a pointer to the app, which must live as
    // long as they do.
    app::App* a = &app;
    fuc.on<EvolveCard>([a](const data::WithStore<EvolveResult>& reply) { onEvolveReply(*a, reply); });
    ui::setHandler(app, std::string(kActionHandler),
                   [a](host::Node& sender) { evolveAction(*a, sender.getTag(), &sender); });
    ui::setHandler(app, std::string(kItemSourceHandler), [a](host::Node& sender) { itemSource(*a, sender); });
    evolveLegacyHandlers(app);
}

} // namespace cards
