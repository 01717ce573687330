/*
 * Runs the screen that feeds held cards to a target card and animates the levels it gains. The
 * target and its preview live in Gui14Data, while the chosen materials are held ids in Gui13Data,
 * shared with the card list, so a choice survives the trip to the pick screen and back. A feed
 * sends the request and plays an effect; the reply waits for that effect, refreshes the stored
 * cards and then rolls the exp bar from the old view (predictCard) to the new one (targetCard).
 * The bar's own action, the per-frame ticker and a dismissal can all end the roll, and the
 * animation's running flag lets just the first of them do the work.
 */
#include "screens/cards/card_level_up.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/extra_resources.h"
#include "app/http_request.h"
#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "app/screen_state.h"
#include "app/shown_cards.h"
#include "data/card_images.h"
#include "data/json_record.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/progress_actions.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "screens/cards/card_list.h"
#include "screens/cards/cards_entries.h"
#include "ui/home_hub_entries.h"
#include "ui/button_guards.h"
#include "ui/card_badges.h"
#include "ui/guide_step.h"
#include "ui/icons.h"
#include "ui/link_screens.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace cards {

namespace {

constexpr host::Size kStripCellSize{59, 55};
constexpr double kStripY = 115;
constexpr double kStripX = 12;
constexpr int kStripCells = 10;
constexpr double kBlinkSeconds = 0.5;
// Marks the blink loop so that it can be stopped by tag without disturbing other actions on the
// same node.
constexpr int kBlinkTag = 4242;
constexpr int kTapPriority = -127; // below the buttons' menus, so OK still gets its taps
constexpr int kInertPriority = -100;
constexpr host::Vec2 kCardEffectPosition{40, 320};
constexpr host::Vec2 kBadgePosition{160, 190};
constexpr host::Color3B kAddedColour{0, 255, 0};

Gui14Data& data14(app::App& app)
{
    return app.state<Gui14Data>();
}

host::ScenePtr levelUpScene(app::App& app)
{
    return app.state<app::SceneTable>().scene(kLevelUpKey);
}

// Looks a node up by its layout name each time instead of keeping a pointer. With no level-up
// scene it gives null, so setText and show quietly do nothing when a late reply or timer arrives
// after the screen has gone.
template <class T>
std::shared_ptr<T> member(app::App& app, std::string_view name)
{
    auto* root = levelUpRoot(app);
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
    if (auto node = member<host::Node>(app, name)) {
        node->setVisible(on);
    }
}

std::string twoDecimals(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

std::string whole(double v)
{
    // Floored before the conversion, so a figure is not rounded up: 12.9 shows as 12.
    return std::to_string(data::wholeNumberClamped(std::floor(v)));
}

long long guideStep(app::App& app)
{
    // No stored step reads as 0, which matches neither of the steps tested here, 4 and 5.
    return ui::store(app).guideStep().value_or(0);
}

std::optional<data::CardView> viewOf(app::App& app, long long uid)
{
    return data::getCommonCardDataWithUId(ui::repository(app), uid, ui::store(app).playerHoldCardInfo,
                                          ui::viewTrace(app));
}

double levelRequirement(app::App& app, long long level, double star)
{
    // A level and star with no figure in the tables give 0, so callers must accept a requirement
    // of zero.
    return data::cardLevelExp(ui::repository(app), static_cast<double>(level), star).value_or(0);
}

void rebuildMaterials(app::App& app)
{
    auto& d = data14(app);
    // Built afresh from the player store, so cards that were fed away drop out and changed figures
    // are picked up. The selection marks are lost with the old views and are set again below from
    // the shared ids.
    d.currAllCards =
        data::getAllCardsWithCondictionFunc(ui::repository(app), ui::store(app).playerHoldCardInfo, ui::viewTrace(app));
    sortCards(d.currAllCards, 10);
    const auto& chosen = app.state<Gui13Data>().selected;
    for (auto& c : d.currAllCards) {
        c.IsSelected = chosen.has(c.UID);
    }
}

// The older screen's reset, run on every entry and refresh.
void resetLegacyFields(app::App& app)
{
    auto& d = data14(app);
    // These are the older screen's totals. The exp figure that previewDisplay shows is Gui13Data's
    // getExp, which is left alone, so autoFillMaterials can run this reset between computing that
    // total and showing it.
    d.addedExp = d.addedHP = d.addedPA = d.addedPD = d.addedMD = d.costGoldNum = d.getExpNum = 0;
    d.isSelectBelowGreen = false;
    d.selectedCards.clear();
    d.deletedCardUIDs.clear();
    // Zeroed in place rather than cleared, so the vector keeps its six entries.
    std::fill(d.currMaterials.begin(), d.currMaterials.end(), 0);
    std::stable_sort(d.materialCards.begin(), d.materialCards.end(), [](const auto& a, const auto& b) {
        // rfind with position 0 tests just the first character, so this asks whether the family
        // starts with 4. Such cards go first, then lower NowQuality, then lower Level; a stable
        // sort leaves full ties in their earlier order.
        const bool fa = data::cardFamily(a.Id).rfind('4', 0) == 0;
        const bool fb = data::cardFamily(b.Id).rfind('4', 0) == 0;
        if (fa != fb) {
            return fa;
        }
        if (a.NowQuality != b.NowQuality) {
            return a.NowQuality < b.NowQuality;
        }
        return a.Level < b.Level;
    });
}

std::vector<data::CardView> chosenViews(app::App& app)
{
    std::vector<data::CardView> out;
    // Follows the order of choosing. An id that no longer yields a view is skipped, so the result
    // can be shorter than the choice itself.
    for (long long uid : app.state<Gui13Data>().selected.uids) {
        if (auto v = viewOf(app, uid)) {
            out.push_back(*v);
        }
    }
    return out;
}

// --- the blink rule -------------------------------------------------------------------------

void blink(host::Node& node, bool on)
{
    // An earlier loop is removed first, so repeated calls do not stack fades on one node.
    // Switching off also restores full opacity, because the loop may be stopped halfway through a
    // fade.
    node.stopActionByTag(kBlinkTag);
    if (!on) {
        node.setOpacity(255);
        return;
    }
    // One cycle lasts a second: half a second in, half a second out.
    auto forever = host::RepeatForever::create(
        host::Sequence::create(host::FadeIn::create(kBlinkSeconds), host::FadeOut::create(kBlinkSeconds)));
    forever->setTag(kBlinkTag);
    node.runAction(forever);
}

void blinkRule(app::App& app)
{
    // The upgrade level blinks just while the added HP label is visible and has text. The rule
    // reads the label as it stands, so it has to be called after whatever changes that label; this
    // is why code that calls panelReset calls it again.
    auto added = member<host::LabelTTF>(app, kAddedHp);
    const bool on = added && added->isVisible() && !added->getString().empty();
    if (auto level = member<host::Node>(app, kUpgradeLevel)) {
        blink(*level, on);
    }
}

void showAdded(app::App& app, long long steps, bool visible)
{
    const auto& d = data14(app);
    // There is something to add when the previewed level is set and differs from the target's own
    // level. Otherwise the three texts are emptied, which also makes blinkRule stop the level
    // label.
    const bool any = d.targetCard && d.nextLevel != 0 && d.nextLevel != d.targetCard->Level;
    const double n = static_cast<double>(steps);
    // The gain is the number of levels times the card's growth per level, floored: 3 levels at
    // 12.5 HP show "+37".
    setText(app, kAddedHp, any ? "+" + whole(n * d.targetCard->adoHp) : "");
    setText(app, kAddedAttack, any ? "+" + whole(n * d.targetCard->adoAttack) : "");
    // Speed growth is held in hundredths: 2 levels at 150 give 300 / 100, shown as "+3.00".
    setText(app, kAddedSpeed, any ? "+" + twoDecimals(n * d.targetCard->clientadoSpeed / 100) : "");
    for (auto name : {kAddedHp, kAddedAttack, kAddedSpeed}) {
        if (auto label = member<host::LabelTTF>(app, name)) {
            label->setColor(kAddedColour);
            // A false flag leaves the label's visibility as it is; it does not hide it. Hiding is
            // done by panelReset.
            if (visible) {
                label->setVisible(true);
            }
            blink(*label, true);
        }
    }
}

// --- the card panel -------------------------------------------------------------------------

void setBar(app::App& app, double percent)
{
    if (auto bar = app.state<Gui14Table>().bar.lock()) {
        if (auto* timer = dynamic_cast<host::ProgressTimer*>(bar.get())) {
            // Running fills are stopped first, as they would overwrite the percentage on their
            // next step. This also discards the rest of a result sequence, including the call at
            // its end.
            timer->stopAllActions();
            timer->setPercentage(percent);
        }
    }
}

host::ProgressTimer* progressBar(app::App& app)
{
    auto bar = app.state<Gui14Table>().bar.lock();
    return bar ? dynamic_cast<host::ProgressTimer*>(bar.get()) : nullptr;
}

void buildExpBar(app::App& app)
{
    // The layout supplies a plain sprite, which cannot be partly filled. A progress timer with the
    // same texture, place, scale and z order is put beside it and the sprite is hidden. Without
    // the sprite no bar exists, and setBar and the result animation skip it.
    auto sprite = member<host::Sprite>(app, kExpBar);
    if (!sprite || sprite->getParent() == nullptr) {
        return;
    }
    auto copy = host::Sprite::createWithTexture(sprite->getTexture());
    auto timer = host::ProgressTimer::create(copy);
    // A midpoint on the left edge and change along x alone make the bar grow from left to right.
    timer->setMidpoint({0, 0.5});
    timer->setBarChangeRate({1, 0});
    timer->setPosition(sprite->getPosition());
    timer->setScaleX(sprite->getScaleX());
    timer->setScaleY(sprite->getScaleY());
    sprite->getParent()->addChild(timer, sprite->getZOrder());
    sprite->setVisible(false);
    // The table keeps a weak pointer; the sprite's parent owns the timer.
    app.state<Gui14Table>().bar = timer;
}

void buildCardPanel(app::App& app)
{
    auto& d = data14(app);
    if (!d.targetCard) {
        return;
    }
    const auto& card = *d.targetCard;
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    setText(app, kNameLabel, card.Name);
    setText(app, kCardLevel, "LV." + std::to_string(card.Level));
    if (auto frame = member<host::Sprite>(app, kCardFrame)) {
        if (auto bar = data::getBarSpriteFrame(textures, card.NowQuality, trace)) {
            frame->setTexture(bar);
        }
        ui::makeIcon(*frame, data::getCardSpriteFrame(textures, card.Icon, "icon", trace));
        ui::setHeadAttackNatureByBar(textures, *frame, card.AttackAttribute, true, trace);
    }
    if (auto type = member<host::Sprite>(app, kAttackType)) {
        if (auto t = data::getAttackTypeSpriteFrame(textures, card.AttackType)) {
            type->setTexture(t);
        }
    }
    // Stars come in three states. With NowQuality 4 and MaxStar 5, stars 1 to 4 are lit, star 5 is
    // dim and star 6 shows neither picture.
    const int lit = static_cast<int>(card.NowQuality);
    const int dim = std::min(static_cast<int>(card.MaxStar), 6);
    for (int i = 1; i <= 6; ++i) {
        show(app, "starLight" + std::to_string(i), i <= lit);
        show(app, "starDim" + std::to_string(i), i > lit && i <= dim);
    }
    // Besides the labels this sets needExp, which gui14_init uses for the bar once the panel is
    // built.
    refreshcardsetExp(app);
    setText(app, kUpgradeLevel, std::to_string(card.Level));
    setText(app, kUpgradeMaxLevel, "/" + std::to_string(static_cast<long long>(card.MAXLv)));
    for (auto name : {kAddedHp, kAddedAttack, kAddedSpeed}) {
        setText(app, name, "");
    }
    // The bar is built when there is none or when it has been detached from its parent, so
    // building the panel again on the same scene does not add a second one.
    if (!app.state<Gui14Table>().bar.lock() || !progressBar(app) || progressBar(app)->getParent() == nullptr) {
        buildExpBar(app);
    }
    for (const auto& [name, figure] :
         {std::pair{kCardLevel, app::CardFigure::Level}, std::pair{kHpLabel, app::CardFigure::Hp},
          std::pair{kAttackLabel, app::CardFigure::Attack}, std::pair{kSpeedLabel, app::CardFigure::Speed}}) {
        app::noteCardFigure(app, member<host::Node>(app, name), card.UID, figure);
    }
}

// The preview labels after a choice came back or the auto-fill ran.
void previewDisplay(app::App& app, bool addedVisible)
{
    auto& d = data14(app);
    const auto& d13 = app.state<Gui13Data>();
    if (!d.targetCard) {
        return;
    }
    const auto& card = *d.targetCard;
    const auto cap = static_cast<long long>(card.MAXLv);
    // With no materials chosen the preview falls back to the current level, so the number of added
    // levels is zero. Otherwise the previewed level is shown but held at the cap: with a cap of
    // 60, 45 shows as 45 and 63 as 60. A level of 0 leaves the label unchanged.
    if (d13.selected.uids.empty()) {
        d.nextLevel = d.nowLevel;
        setText(app, kUpgradeLevel, std::to_string(card.Level));
    } else if (d.nextLevel > 0 && d.nextLevel < cap) {
        setText(app, kUpgradeLevel, std::to_string(d.nextLevel));
    } else if (d.nextLevel >= cap) {
        setText(app, kUpgradeLevel, std::to_string(cap));
    }
    setText(app, kUpgradeMaxLevel, "/" + std::to_string(cap));
    // Needs nowLevel to be current, because the gains are multiplied by this difference. Callers
    // set it before they come here.
    showAdded(app, d.nextLevel - d.nowLevel, addedVisible);
    setText(app, kGainedExp,
            d13.selected.uids.empty() ? "" : std::to_string(data::wholeNumberClamped(std::floor(d13.getExp))));
    show(app, kGainedNode, true);
    // Runs last, once the added HP label has its final text and visibility.
    blinkRule(app);
}

// --- the material strip -----------------------------------------------------------------------

void openMaterialPick(app::App& app)
{
    // No ids are passed along: the pick works on the shared choice in Gui13Data, and gui14_init
    // reads it from there when it is opened without a target id.
    app::openScreen(app, ui::kBagScene, {.cardListMode = std::string(modelName(Gui13Model::kCardwujiangxuanze))});
}

host::NodePtr stripCell(app::App& app, std::size_t r)
{
    auto cell = host::Node::create();
    cell->setContentSize(kStripCellSize);
    auto built = ui::readLayout(app, std::string(kStripCellLayout));
    if (!built) {
        return cell;
    }
    built->root->setPosition(30, 32);
    cell->addChild(built->root);
    const auto& cost = data14(app).costCardIcon;
    // Here r counts from 1. With three materials, cells 1 to 3 get a picture and cells 4 to 10
    // show the bare layout. The list is read when the cell is made, so emptying costCardIcon and
    // reloading the strip blanks it.
    if (r <= cost.size()) {
        const auto& m = cost[r - 1];
        if (auto frame = app::layoutMember<host::Sprite>(app, *built->root, kStripFrame)) {
            auto& textures = ui::engine(app).textures;
            const auto trace = ui::viewTrace(app);
            if (auto bar = data::getBarSpriteFrame(textures, m.NowQuality, trace)) {
                frame->setTexture(bar);
            }
            ui::makeIcon(*frame, data::getCardSpriteFrame(textures, m.Icon, "icon", trace));
            ui::setHeadAttackNatureByBar(textures, *frame, m.AttackAttribute, false, trace);
        }
    }
    return cell;
}

void buildStrip(app::App& app, double width)
{
    auto* root = levelUpRoot(app);
    auto panel = member<host::Node>(app, kSelectionPanel);
    if (root == nullptr) {
        return;
    }
    // The strip is rebuilt after each auto-fill, so the old one has to leave the scene before its
    // successor is added at the same place.
    if (auto old = app.state<Gui14Table>().ListView.lock()) {
        old->removeFromParent();
    }
    // The views are fixed here, before reloadData asks for cells. Materials chosen later do not
    // appear until the strip is built again.
    data14(app).costCardIcon = chosenViews(app);
    // The callbacks keep this plain pointer, so the App has to outlive the strip.
    app::App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [](host::TableView&) { return static_cast<std::size_t>(kStripCells); };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return stripCell(*a, i + 1); };
    auto strip =
        ui::createListView(app, {width, 60}, host::ScrollDirection::Horizontal, std::move(source), kStripCellSize);
    strip->setAnchorPoint({0, 0});
    strip->setPosition(kStripX, kStripY);
    strip->setTapCallback([a](host::TableView&, std::size_t, host::Node&) {
        // The tapped cell does not matter: a tap anywhere on the strip opens the same pick. The
        // flag records that the choice was not empty at that moment.
        if (!a->state<Gui13Data>().selected.uids.empty()) {
            a->state<Gui14Table>().isQuickInsert = true;
        }
        openMaterialPick(*a);
    });
    (panel ? *panel : *root).addChild(strip, 5);
    strip->reloadData();
    app.state<Gui14Table>().ListView = strip;
}

host::TableView* strip(app::App& app)
{
    auto node = app.state<Gui14Table>().ListView.lock();
    return node ? dynamic_cast<host::TableView*>(node.get()) : nullptr;
}

// --- the result animation ---------------------------------------------------------------------

LevelUpAnimation& animation(app::App& app)
{
    return app.state<LevelUpAnimation>();
}

void stopTimers(app::App& app)
{
    auto& anim = animation(app);
    // Timers can be unscheduled just while their owner node still exists. The ids are dropped in
    // either case, since startTicker refuses to start while a ticker id is set.
    auto owner = anim.owner.lock();
    if (owner) {
        if (anim.ticker) {
            owner->unschedule(*anim.ticker);
        }
        if (anim.pause) {
            owner->unschedule(*anim.pause);
        }
    }
    anim.ticker.reset();
    anim.pause.reset();
}

void panelReset(app::App& app)
{
    for (auto name : {kGainedNode, kAddedHp, kAddedAttack, kAddedSpeed}) {
        show(app, name, false);
    }
    const auto& d = data14(app);
    if (!d.targetCard) {
        return;
    }
    // The figures are read from the player store rather than from the target view, so after a feed
    // they show what the reply brought. A card that is no longer held leaves the labels as they
    // were.
    const auto& held = ui::store(app).playerHoldCardInfo;
    if (auto it = held.find(d.targetCard->UID); it != held.end()) {
        setText(app, kHpLabel, whole(it->second.hp));
        setText(app, kAttackLabel, whole(it->second.attack));
        setText(app, kSpeedLabel, twoDecimals(it->second.speed));
    }
}

void finish(app::App& app)
{
    auto& anim = animation(app);
    auto& d = data14(app);
    // Put back before the running test, so the next feed starts from half a second even when this
    // call finds nothing to finish.
    anim.duration = 0.5;
    stopTimers(app);
    // Makes repeated calls harmless: the first one clears running and settles the panel, and a
    // later one just stops timers and leaves.
    if (!anim.running || !d.targetCard) {
        anim.running = false;
        return;
    }
    anim.running = false;
    const auto& card = *d.targetCard;
    setText(app, kExpNumber, whole(card.Exp));
    setText(app, kNeedExp, "/" + whole(card.maxExp.value_or(0)));
    // The card as it now stands becomes the starting point for the next feed's animation.
    d.predictCard = d.targetCard;
    setText(app, kUpgradeLevel, std::to_string(card.Level));
    setText(app, kUpgradeMaxLevel, "/" + std::to_string(static_cast<long long>(card.MAXLv)));
    setText(app, kCardLevel, "LV." + std::to_string(card.Level));
    blinkRule(app);
    // At the cap the bar stands full rather than at the 1 % the old screen left.
    const bool capped = static_cast<double>(card.Level) >= card.MAXLv;
    setBar(app, capped ? 100 : barPercent(card.Exp, card.maxExp));
    // Zero means no preview, so showAdded would write empty texts until a new choice sets the
    // level again.
    d.nextLevel = 0;
    home::refreshTopBarPower(app);
}

void showSelection(app::App& app)
{
    show(app, kSelectionPanel, true);
    show(app, kResultPanel, false);
    // The strip is switched separately because showResultPanel hides the strip node itself, and
    // showing its panel again would not bring it back.
    if (auto s = app.state<Gui14Table>().ListView.lock()) {
        s->setVisible(true);
    }
    panelReset(app);
    blinkRule(app);
}

// Declared ahead because the two depend on each other: tick calls roll on a full bar, and roll
// later restarts the ticker that calls tick.
void roll(app::App& app);

void tick(app::App& app)
{
    auto& anim = animation(app);
    auto scene = levelUpScene(app);
    // Nothing is counted while another scene is in front; the ticker stays scheduled and goes on
    // when this scene is current again.
    if (!anim.running || !scene || app::currentScene(app) != scene) {
        return;
    }
    auto* bar = progressBar(app);
    const auto& d = data14(app);
    if (bar == nullptr || !d.targetCard) {
        return;
    }
    const double fill = bar->getPercentage() / 100;
    // The number follows the bar instead of having its own clock: with a requirement of 200 and
    // the bar at 40 percent it reads 80.
    setText(app, kExpNumber, whole(anim.countBase * fill));
    if (anim.shownLevel >= d.targetCard->Level) {
        // On the last level the roll ends when both percentages share the same whole part, so a
        // bar at 37.2 is enough for a goal of 37.6. finish then writes the exact values, and the
        // two calls after it hide the gains and stop the level's blinking.
        if (std::floor(fill * 100) == std::floor(anim.endPercent)) {
            finish(app);
            panelReset(app);
            blinkRule(app);
        }
        return;
    }
    // A full bar below the target's level means one more level has been passed.
    if (fill == 1) {
        roll(app);
    }
}

void startTicker(app::App& app)
{
    auto& anim = animation(app);
    auto owner = anim.owner.lock();
    // Allows one ticker at a time and needs an owner, so resultStart sets the owner before it
    // calls this.
    if (!owner || anim.ticker) {
        return;
    }
    app::App* a = &app;
    anim.ticker = owner->scheduleUpdate([a](double) { tick(*a); });
}

void roll(app::App& app)
{
    auto& anim = animation(app);
    ui::playInterfaceSound(app, kRollSound);
    // Raised at once, though the labels follow half a second later, when the pause below ends.
    anim.shownLevel += 1;
    if (auto scene = levelUpScene(app)) {
        if (auto badge = ui::readLayout(app, std::string(kLevelBadgeLayout))) {
            auto node = badge->root;
            node->setPosition(kBadgePosition);
            scene->addChild(node, 50);
            // Held weakly, so the callback does not keep the badge alive once the scene has let it
            // go.
            std::weak_ptr<host::Node> weak = node;
            if (auto manager = host::layoutAnimationManager(*node)) {
                manager->setCompletedCallback([weak](const std::string&) {
                    if (auto n = weak.lock()) {
                        n->removeFromParent();
                    }
                });
                manager->runAnimationsForSequenceNamed("1");
            }
        }
    }
    // The ticker is taken off while the bar stands full; otherwise the next frame would see the
    // same full bar and count another level.
    auto owner = anim.owner.lock();
    if (owner && anim.ticker) {
        owner->unschedule(*anim.ticker);
    }
    anim.ticker.reset();
    if (!owner) {
        return;
    }
    app::App* a = &app;
    anim.pause = owner->scheduleOnce(
        [a](double) {
            auto& an = animation(*a);
            // This timer has fired, so its id is forgotten and stopTimers will not try to
            // unschedule it.
            an.pause.reset();
            const auto& d = data14(*a);
            if (!an.running || !d.targetCard) {
                return;
            }
            // From here the counter runs against the requirement of the level just reached. After
            // rolling from 12 to 13, the exp number is a share of what level 13 needs.
            an.countBase = levelRequirement(*a, an.shownLevel, d.targetCard->NowQuality);
            setText(*a, kNeedExp, "/" + whole(an.countBase));
            show(*a, kLevelArrow, false);
            setText(*a, kCardLevel, "LV." + std::to_string(an.shownLevel));
            setText(*a, kUpgradeLevel, std::to_string(an.shownLevel));
            setText(*a, kUpgradeMaxLevel, "/" + std::to_string(static_cast<long long>(d.targetCard->MAXLv)));
            blinkRule(*a);
            startTicker(*a);
        },
        0.5);
}

void resultStart(app::App& app)
{
    auto& d = data14(app);
    auto& anim = animation(app);
    // The materials are spent, so the shared choice is emptied. The strip draws from costCardIcon,
    // which is why that is cleared too before the reload.
    app.state<Gui13Data>().selected.uids.clear();
    d.costCardIcon.clear();
    if (auto* s = strip(app)) {
        s->reloadData();
    }
    if (!d.targetCard || !d.predictCard) {
        return;
    }
    // The target view was already refreshed from the store by onFeedReply, while predictCard still
    // holds the card from before the feed. The animation covers the difference between the two, so
    // it cannot run without both.
    const auto& now = *d.targetCard;
    const auto& before = *d.predictCard;
    BarInput in;
    in.oldLevel = before.Level;
    in.oldExp = before.Exp;
    in.oldMaxExp = before.maxExp;
    in.newLevel = now.Level;
    in.newExp = now.Exp;
    in.newMaxExp = now.maxExp;
    in.nowLevel = d.nowLevel;
    in.maxLevel = static_cast<long long>(now.MAXLv);
    in.duration = anim.duration;
    const auto plan = planExpBar(in);
    // The plan was made with the unscaled duration. Going from level 12 to 15 at 0.5 stores 4
    // times 0.5, or 2.0, until finish sets it back to 0.5.
    anim.duration = in.duration * static_cast<double>(now.Level - before.Level + 1);
    anim.shownLevel = before.Level;
    anim.countBase = before.maxExp.value_or(0);
    anim.endPercent = plan.endPercent;
    anim.running = true;
    setText(app, kUpgradeLevel, std::to_string(before.Level));
    setText(app, kUpgradeMaxLevel, "/" + std::to_string(static_cast<long long>(now.MAXLv)));
    if (d.nextLevel != before.Level) {
        showAdded(app, d.nextLevel - d.nowLevel, false);
    }
    blinkRule(app);
    auto* bar = progressBar(app);
    if (bar != nullptr) {
        bar->stopAllActions();
        std::vector<host::FiniteTimeActionPtr> steps;
        for (const auto& f : plan.fills) {
            steps.push_back(host::ProgressFromTo::create(f.seconds, f.from, f.to));
            if (f.pauseAfter > 0) {
                steps.push_back(host::DelayTime::create(f.pauseAfter));
            }
        }
        app::App* a = &app;
        // The animation ends with the fill, wherever the finish test stands.
        steps.push_back(host::CallFunc::create([a] {
            // The ticker or a tap may have ended the roll already; running is then false and
            // nothing is settled twice.
            if (animation(*a).running) {
                finish(*a);
                panelReset(*a);
                blinkRule(*a);
            }
        }));
        bar->runAction(host::Sequence::create(std::move(steps)));
        // The ticker and the pause are scheduled on the bar, so this has to be set before
        // startTicker below. The pointer is weak and does not prolong the bar's life.
        anim.owner = bar->shared_from_this();
    }
    startTicker(app);
    if (guideStep(app) == 5) {
        ui::freshGuider(app, "gongneng_yindao1", "bagview_2.36", levelUpScene(app).get());
    }
}

void showResultPanel(app::App& app)
{
    show(app, kSelectionPanel, false);
    show(app, kResultPanel, true);
    if (auto s = app.state<Gui14Table>().ListView.lock()) {
        s->setVisible(false);
    }
    setText(app, kGainedExp, "");
    // dismissResult disables this button when it is pressed, so it is enabled again for each new
    // result.
    if (auto done = member<host::MenuItem>(app, kDoneButton)) {
        done->setEnabled(true);
    }
}

void enableFeed(app::App& app, bool on)
{
    if (auto button = member<host::MenuItem>(app, kFeedButton)) {
        // The whole menu is switched rather than the button, so other items in the same menu are
        // blocked along with it.
        if (auto* menu = dynamic_cast<host::Menu*>(button->getParent())) {
            menu->setEnabled(on);
        }
    }
}

// --- the feed effect --------------------------------------------------------------------------

// Plays a layout's default timeline at a place on the level-up scene; `ended` runs once at its end.
void playEffect(app::App& app, std::string_view layout, host::Vec2 at, int tag, std::function<void()> ended)
{
    auto scene = levelUpScene(app);
    auto built = ui::readLayout(app, std::string(layout));
    // Without a scene or a layout there is nothing to wait for, so the continuation runs at once.
    // The same holds below when the timeline is missing. feedEffect relies on this, since its
    // continuation restores the mask and handles a waiting reply.
    if (!scene || !built) {
        if (ended) {
            ended();
        }
        return;
    }
    auto node = built->root;
    node->setPosition(at);
    scene->addChild(node, 40, tag);
    std::weak_ptr<host::Node> weak = node;
    auto manager = host::layoutAnimationManager(*node);
    if (!manager || !manager->hasSequence("Default Timeline")) {
        node->removeFromParent();
        if (ended) {
            ended();
        }
        return;
    }
    manager->setCompletedCallback([weak, ended = std::move(ended)](const std::string&) {
        if (auto n = weak.lock()) {
            n->removeFromParent();
        }
        if (ended) {
            ended();
        }
    });
    manager->runAnimationsForSequenceNamed("Default Timeline");
    // Just the effect on the card itself is remembered. onFeedReply takes a live objEffect as the
    // sign to wait, so the effects over the materials do not hold the reply back.
    if (tag == kCardEffectTag) {
        app.state<Gui14Table>().objEffect = node;
    }
}

void materialEffects(app::App& app)
{
    auto* s = strip(app);
    // Has to run while the choice is still filled, which means before resultStart clears it. Each
    // effect sits over the centre of its strip cell, and a position for which the strip returns no
    // cell is skipped.
    const auto count = app.state<Gui13Data>().selected.uids.size();
    for (std::size_t r = 1; s != nullptr && r <= count; ++r) {
        auto cell = s->cellAtIndex(r - 1);
        if (!cell) {
            continue;
        }
        const auto size = cell->getContentSize();
        const auto at = cell->convertToWorldSpace({size.width / 2, size.height / 2});
        playEffect(app, kMaterialEffectLayout, at, kMaterialEffectTag + static_cast<int>(r), {});
    }
}

host::Node* runningConnectionMask(app::App& app)
{
    auto running = app::currentScene(app);
    auto mask = running ? running->getChildByTag(app::kConnectionMaskTag) : nullptr;
    // A plain pointer to a node that its scene keeps alive. Use it at once and do not store it; it
    // is null when the running scene has no mask.
    return mask.get();
}

void onFeedReply(app::App& app, const data::StoreUpdate& update);

void feedEffect(app::App& app)
{
    if (auto* mask = runningConnectionMask(app)) {
        mask->setVisible(false); // hidden only: it still swallows the touches
    }
    materialEffects(app);
    ui::playInterfaceSound(app, kReadySound);
    app::App* a = &app;
    playEffect(app, kCardEffectLayout, kCardEffectPosition, kCardEffectTag, [a] {
        // Cleared before the reply is handled, because onFeedReply would otherwise still see an
        // effect and put the update aside again.
        a->state<Gui14Table>().objEffect.reset();
        if (auto* mask = runningConnectionMask(*a)) {
            // If the answer is still on its way, the mask is there and becomes visible again now
            // that the effect is over.
            mask->setVisible(true);
        }
        auto& d = data14(*a);
        if (d.receive10001) {
            // Moved out and reset first, so the same update cannot be applied a second time.
            auto held = std::move(*d.receive10001);
            d.receive10001.reset();
            onFeedReply(*a, held);
        }
    });
}

void onFeedReply(app::App& app, const data::StoreUpdate& update)
{
    auto& d = data14(app);
    auto& table = app.state<Gui14Table>();
    // The answer came before the effect ended. A copy is kept, and the end of the effect calls
    // this function again with it.
    if (table.objEffect.lock()) {
        d.receive10001 = update;
        return;
    }
    const long long step = guideStep(app);
    if (step == 4) {
        ui::freshGuider(app, "zhezhao", "", levelUpScene(app).get());
    }
    app.state<app::ReplyRouterState>().YDconnect = false;
    // The store has to be updated before viewOf below, which reads the target from it. predictCard
    // is deliberately untouched here, as it is the start of the animation. If no view comes back,
    // the old target view stays.
    app::updateDataCache(app, update);
    if (d.targetCard) {
        if (auto fresh = viewOf(app, d.targetCard->UID)) {
            d.targetCard = fresh;
        }
    }
    auto& d13 = app.state<Gui13Data>();
    d13.currAllCards.clear();
    for (const auto& v : data::getAllCardsWithCondictionFunc(ui::repository(app), ui::store(app).playerHoldCardInfo,
                                                             ui::viewTrace(app))) {
        d13.currAllCards.emplace_back(v);
    }
    d13.cardMaxSelect = 5;
    // A negative size is raised to 0 first, since converting it to an unsigned type would give a
    // huge number.
    d13.cardMaxNum = static_cast<std::size_t>(std::max<long long>(ui::store(app).cardsize, 0));
    d13.selectIndex.clear();
    d13.selectedNum = 0;
    d13.getMoney = 0;
    d13.select5starCard.clear();
    rebuildMaterials(app);
    // Outside guide step 4 the result is shown straight away. In step 4 the feed menu stays
    // disabled and the choice stays filled, because onGuideStepReply still needs it for the
    // effects and shows the result itself.
    if (step != 4) {
        enableFeed(app, true);
        resultStart(app);
        refreshcardsetExp(app);
        showResultPanel(app);
        return;
    }
    ui::updateGuideStep(app, 5, kLevelUpKey);
    app.state<app::AnalyticsTracker>().MissionBegin(app, ui::texts(app).textOrEmpty("freshGuider", 46) + "13");
}

void onGuideStepReply(app::App& app, const data::PlayerUpdate& update)
{
    app.state<app::AnalyticsTracker>().MissionCompleted(app);
    app::updatePlayerCache(app, update);
    // The choice has not been cleared yet on this path, so the strip still has its cells to play
    // over.
    materialEffects(app);
    ui::playInterfaceSound(app, kReadySound);
    app::App* a = &app;
    auto scene = levelUpScene(app);
    auto built = ui::readLayout(app, std::string(kCardEffectLayout));
    // The same closing steps as an unguided feed, in the same order: resultStart must come while
    // predictCard still holds the old card. They run after the card effect, or at once when it
    // cannot be shown.
    const auto afterwards = [a] {
        enableFeed(*a, true);
        resultStart(*a);
        refreshcardsetExp(*a);
        showResultPanel(*a);
    };
    if (!scene || !built) {
        afterwards();
        return;
    }
    auto node = built->root;
    node->setPosition(kCardEffectPosition);
    scene->addChild(node, 40, kCardEffectTag);
    std::weak_ptr<host::Node> weak = node;
    if (auto manager = host::layoutAnimationManager(*node)) {
        manager->setCompletedCallback([weak, afterwards](const std::string&) {
            if (auto n = weak.lock()) {
                n->removeFromParent();
            }
            afterwards();
        });
        manager->runAnimationsForSequenceNamed("Default Timeline");
    } else {
        node->removeFromParent();
        afterwards();
    }
}

void onGuideFailure(app::App& app)
{
    // Reached from a failed tutorial request and from a guided feed whose target is already at its
    // cap. Step 4 is passed over to step 5 and the player goes home, so the guide does not stay
    // stuck here; at other steps nothing happens.
    if (guideStep(app) == 4) {
        ui::updateGuideStep(app, 5, kLevelUpKey);
        app::openScreen(app, "homeScene");
    }
}

// --- scene events -----------------------------------------------------------------------------

void onLevelUpEnter(app::App& app)
{
    if (auto* root = levelUpRoot(app)) {
        ui::addTopAndDownCCB(app, *root);
    }
    rebuildMaterials(app);
    // The flag counts for one visit and starts cleared on each entry.
    app.state<Gui14Table>().isQuickInsert = false;
}

void onLevelUpExit(app::App& app)
{
    // gui14_init sets this again from the target when the screen is reopened, so the zero does not
    // reach the next preview.
    data14(app).nowLevel = 0;
    if (auto s = app.state<Gui14Table>().ListView.lock()) {
        s->removeFromParent();
    }
    app.state<Gui14Table>().ListView.reset();
    stopTimers(app);
    // With running off, a tick or the bar's closing call that still arrives does nothing.
    animation(app).running = false;
}

void addInertLayer(app::App& app, host::Scene& scene)
{
    // The older side panel's touch layer: it would claim a touch on the left strip while that panel
    // shows, and the panel never shows.
    auto layer = host::Layer::create();
    app::App* a = &app;
    layer->enableTouch(kInertPriority, false, [a](host::Layer::TouchEvent event, const host::Touch& touch) {
        const auto& p = touch.location;
        if (event == host::Layer::TouchEvent::Began && data14(*a).isShowPanel && p.x >= 0 && p.x <= 110 && p.y >= 60 &&
            p.y <= 400) {
            a->debug().echo("gui14: the side panel's touch (menuhomepageSelector07_14) is not built");
            return true;
        }
        return false;
    });
    scene.addChild(layer, -1);
}

void addTapAnywhere(app::App& app, host::Node& root)
{
    auto* layer = dynamic_cast<host::Layer*>(&root);
    if (layer == nullptr) {
        return;
    }
    app::App* a = &app;
    layer->enableTouch(kTapPriority, true, [a](host::Layer::TouchEvent event, const host::Touch&) {
        if (event != host::Layer::TouchEvent::Began) {
            return false;
        }
        auto panel = member<host::Node>(*a, kResultPanel);
        // A touch is claimed just while the result panel is showing; at other times it is left to
        // the rest of the screen.
        if (!panel || !panel->isVisible()) {
            return false;
        }
        // Fills are stopped before finish, which puts the bar at its final place if the roll was
        // still going and leaves it alone if it had ended.
        if (auto* bar = progressBar(*a)) {
            bar->stopAllActions();
        }
        finish(*a);
        showSelection(*a);
        return true;
    });
}

void changeTarget(app::App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
        // Disabled on the first tap, so a second one cannot open the list again.
        item->setEnabled(false);
    }
    app.state<Gui14Table>().isQuickInsert = false;
    auto& d13 = app.state<Gui13Data>();
    // The materials were picked for the old target, and the new one may itself be among them, so
    // the choice and its row numbers are dropped.
    d13.selected.uids.clear();
    d13.selectIndex.clear();
    app::openScreen(app, ui::kBagScene, {.cardListMode = std::string(modelName(Gui13Model::kCardlevelup))});
}

void pickMaterials(app::App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (auto* menu = dynamic_cast<host::Menu*>(sender.getParent())) {
        // Half a second without input keeps a double tap from opening the pick twice. The choice
        // is kept, so the pick starts from it.
        ui::MenuDisableSec(*menu, 0.5);
    }
    openMaterialPick(app);
}

} // namespace

host::Node* levelUpRoot(app::App& app)
{
    auto scene = levelUpScene(app);
    auto root = scene ? app::rootLayerOf(*scene) : nullptr;
    return root.get();
}

void refreshGetExpBar(app::App& app)
{
    const auto& d = data14(app);
    if (!d.targetCard) {
        return;
    }
    const auto& card = *d.targetCard;
    const double requirement = levelRequirement(app, card.Level, card.NowQuality);
    // Unlike the bar set in autoFillMaterials, this one adds the exp of the chosen materials to
    // what the target already has.
    setBar(app, barPercentWithChoice(card.Exp, app.state<Gui13Data>().getExp, requirement));
}

void refreshcardsetExp(app::App& app)
{
    auto& d = data14(app);
    if (!d.targetCard) {
        return;
    }
    const auto& card = *d.targetCard;
    // Kept for the callers: autoFillMaterials and gui14_init divide by it when they place the bar,
    // so this has to run before their setBar.
    d.needExp = levelRequirement(app, card.Level, card.NowQuality);
    const auto& held = ui::store(app).playerHoldCardInfo;
    if (auto it = held.find(card.UID); it != held.end()) {
        setText(app, kHpLabel, whole(it->second.hp));
        setText(app, kAttackLabel, whole(it->second.attack));
        setText(app, kSpeedLabel, twoDecimals(it->second.speed));
    }
    setText(app, kExpNumber, whole(card.Exp));
    setText(app, kNeedExp, "/" + whole(d.needExp));
}

void feed(app::App& app, host::Node* sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    // Switched off first against a second request. Every early return below has to switch it on
    // again; after a successful send it stays off until the reply has been handled.
    enableFeed(app, false);
    (void)sender;
    auto& d = data14(app);
    const auto& chosen = app.state<Gui13Data>().selected.uids;
    const auto& texts = ui::texts(app);
    if (chosen.empty()) {
        ui::tip(app, texts.textOrEmpty("gui14", 2));
        enableFeed(app, true);
        return;
    }
    auto running = app::currentScene(app);
    // A guide layer on the running scene marks this as a guided feed. The flag set here decides
    // between the guide's way out and a plain tip below, and onFeedReply clears it.
    const bool guided = running && running->getChildByTag(app::kGuideLayerTag);
    if (guided) {
        app.state<app::ReplyRouterState>().YDconnect = true;
    }
    if (!d.targetCard) {
        enableFeed(app, true);
        return;
    }
    // A target at its cap is not sent. Outside the guide a tip explains it, with one text for a
    // card that has an AdvanceCardID and another for one that has none.
    if (static_cast<double>(d.targetCard->Level) == d.targetCard->MAXLv) {
        if (app.state<app::ReplyRouterState>().YDconnect) {
            onGuideFailure(app);
        } else {
            ui::tip(app, texts.textOrEmpty("gui14", d.targetCard->AdvanceCardID != 0 ? 9 : 3));
        }
        enableFeed(app, true);
        return;
    }
    // The ids go as validated integers through the request builder.
    app::send(app, StrengthenCard{.materials = chosen, .target = d.targetCard->UID});
    // An update left from an earlier feed is dropped, so the end of the new effect cannot apply it
    // again.
    d.receive10001.reset();
    feedEffect(app);
}

void autoFillMaterials(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& d = data14(app);
    auto& d13 = app.state<Gui13Data>();
    if (!d.targetCard) {
        return;
    }
    // The existing choice is handed in and the result holds the additions, which are appended so
    // that earlier picks keep their places.
    const auto fill = autoFill(ui::repository(app), d.currAllCards, *d.targetCard, d13.selected);
    for (long long uid : fill.taken) {
        d13.selected.uids.push_back(uid);
    }
    if (!fill.taken.empty()) {
        app.state<Gui14Table>().isQuickInsert = true;
    }
    if (fill.tip != 0) {
        ui::tip(app, ui::texts(app).textOrEmpty("gui14", static_cast<std::size_t>(fill.tip)));
    }
    // The screen's own total: the plain sum of the shares.
    d13.getExp = 0;
    for (const auto& m : chosenViews(app)) {
        d13.getExp += materialExp(ui::repository(app), m, std::nullopt);
    }
    // With nothing chosen the preview is simply the current level; otherwise it follows from the
    // total just summed.
    d.nextLevel =
        d13.selected.uids.empty() ? d.targetCard->Level : previewLevel(ui::repository(app), *d.targetCard, d13.getExp);
    // Row numbers are derived from the ids against the list's present order, so they hold until
    // that list is sorted or rebuilt.
    d13.selectIndex = positionsOf(d13.selected, d.currAllCards);
    for (auto& c : d.currAllCards) {
        c.IsSelected = d13.selected.has(c.UID);
    }
    resetLegacyFields(app);
    // Rebuilt after the new ids are in place, since the strip takes its pictures from the choice
    // at this moment.
    buildStrip(app, 295);
    // Set before previewDisplay, which shows the gains for nextLevel minus nowLevel. From 12 to 15
    // that is three levels' growth.
    d.nowLevel = d.targetCard->Level;
    refreshcardsetExp(app);
    previewDisplay(app, true);
    animation(app).duration = 0.5;
    // The bar shows the target's present exp alone; the gain from the choice appears in the
    // labels.
    setBar(app, barPercent(d.targetCard->Exp, d.needExp));
}

void dismissResult(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (auto done = member<host::MenuItem>(app, kDoneButton)) {
        done->setEnabled(false);
    }
    if (auto* bar = progressBar(app)) {
        bar->stopAllActions();
    }
    finish(app);
    showSelection(app);
    const long long step = guideStep(app);
    // In these guide steps closing the result also leaves the screen for the home scene.
    if (step == 4 || step == 5) {
        app::openScreen(app, "homeScene");
    }
}

void gui14_init(app::App& app, host::Scene& scene, long long uid)
{
    auto root = app::rootLayerOf(scene);
    if (!root) {
        return;
    }
    auto& d = data14(app);
    auto& d13 = app.state<Gui13Data>();
    addInertLayer(app, scene);
    // The nodes of an earlier visit belong to another scene. Forgetting them makes buildCardPanel
    // create a bar for this one.
    app.state<Gui14Table>().bar.reset();
    app.state<Gui14Table>().ListView.reset();
    resetLegacyFields(app);
    if (uid != 0) {
        d.targetCard = viewOf(app, uid);
        if (!d.targetCard) {
            app.debug().echo("gui14: no held card " + std::to_string(uid));
        }
    }
    rebuildMaterials(app);
    const long long step = guideStep(app);
    // A known id starts afresh: new target, empty choice, no gain shown. With id 0 the other
    // branch keeps the target and the materials already chosen and shows their preview. An id that
    // is not held also lands there, but with no target the panel and preview are left undrawn.
    if (uid != 0 && d.targetCard) {
        d.predictCard = d.targetCard;
        buildCardPanel(app);
        d.nowLevel = d.targetCard->Level;
        show(app, kGainedNode, false);
        d13.selectedNum = 0;
        d13.getMoney = 0;
        d13.getExp = 0;
        d13.selected.uids.clear();
        d13.select5starCard.clear();
        d13.selectIndex.clear();
        d.nextLevel = d.targetCard->Level;
        buildStrip(app, 295);
        if (step == 4) {
            ui::freshGuider(app, "zhezhao", "", &scene);
            app::App* a = &app;
            scene.scheduleOnce(
                [a](double) {
                    // The scene is looked up again after the delay instead of being captured, as
                    // it may be gone by then.
                    if (auto s = levelUpScene(*a)) {
                        ui::freshGuider(*a, "gongneng_yindao1", "bagview_2.32", s.get());
                    }
                },
                0.2);
        }
    } else {
        buildStrip(app, 300);
        if (d.targetCard) {
            // Leaving the screen set this to 0, so it is restored before previewDisplay subtracts
            // it.
            d.nowLevel = d.targetCard->Level;
        }
        buildCardPanel(app);
        previewDisplay(app, true);
        if (step == 4) {
            ui::freshGuider(app, "gongneng_yindao1", "bagview_2.35", &scene);
        }
    }
    app::App* a = &app;
    scene.setOnEnterCallback([a](host::Node&) { onLevelUpEnter(*a); });
    scene.setOnExitCallback([a](host::Node&) { onLevelUpExit(*a); });
    // Clears whatever a previous visit left, such as timer ids that would keep startTicker from
    // starting.
    animation(app) = LevelUpAnimation{};
    if (d.targetCard) {
        setBar(app, barPercent(d.targetCard->Exp, d.needExp));
    }
    // In guide steps 4 and 5 a tap elsewhere must not close the result: dismissResult has to be
    // used, because it is what moves on to the home scene.
    if (step != 4 && step != 5) {
        addTapAnywhere(app, *root);
    }
}

void gui14Init(app::App& app, host::Scene& scene)
{
    auto args = app::takeScreenArguments(app, kLevelUpScene);
    // Opened without arguments, the id is 0, which gui14_init reads as a return with the target
    // kept.
    gui14_init(app, scene, args ? args->uid : 0);
}

void gui14Module(app::App& app)
{
    // The states are made before any handler is registered, because the handlers look them up when
    // they run.
    app.makeState<Gui14Data>();
    app.makeState<Gui14Table>();
    app::App* a = &app;
    app.makeState<Gui14Globals>().refreshGetExpBar = [a] { refreshGetExpBar(*a); };
    app.makeState<LevelUpAnimation>();
    auto& fuc = app.state<app::SceneFuc>();
    // The slot has to exist before replies are bound to it.
    fuc.ensureSlot(kLevelUpSlot);
    fuc.on<StrengthenCard>([a](const data::StoreUpdate& update) { onFeedReply(*a, update); });
    fuc.on<ui::UpdateGuideStep<kLevelUpSlot>>([a](const data::PlayerUpdate& update) { onGuideStepReply(*a, update); });
    fuc.onTutorialFailure(kLevelUpSlot, [a](const app::ErrorReply&) { onGuideFailure(*a); });
    ui::setHandler(app, "TTmenuhomepageSelector11_17", [a](host::Node& sender) { feed(*a, &sender); });
    ui::setHandler(app, "TTmenuhomepageSelector11_18", [a](host::Node&) { autoFillMaterials(*a); });
    // The evolve screen's module, loaded later, takes this name over with its own material button.
    ui::setHandler(app, kMaterialPickHandler, [a](host::Node& sender) { pickMaterials(*a, sender); });
    ui::setHandler(app, "TTmenuhomepageSelector14_01", [a](host::Node& sender) { changeTarget(*a, sender); });
    ui::setHandler(app, "TTmenuhomepageSelector11_30", [a](host::Node&) { dismissResult(*a); });
    // Replaces the card module's empty definition; the evolve screen's module replaces it later.
    app.entries().define<LevelupCardCallback>([](long long) {});
    app.entries().define<PushLevelUpScene>([a] {
        if (auto scene = ui::pushLayoutScene(*a, "Gui14", kLevelUpKey)) {
            scene->setName(kLevelUpKey);
            // Passing 0 keeps the current target and choice, as when returning from the material
            // pick.
            gui14_init(*a, *scene, 0);
        }
    });
}

} // namespace cards
