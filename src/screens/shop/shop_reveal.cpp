// The reveal of a draw's cards: the poster of a single draw, the scroll and ring of a ten-draw,
// the result buttons and the card tap.

#include <string>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/entry_points.h"
#include "app/node_utils.h"
#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "data/card_images.h"
#include "data/repository.h"
#include "data/translate.h"
#include "data/value.h"
#include "host/engine/actions_composite.h"
#include "host/engine/actions_interval.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "screens/cards/cards_entries.h"
#include "screens/shop/shop_entries.h"
#include "screens/shop/shop_screen.h"
#include "screens/tutorial/tutorial_entries.h"
#include "ui/button_guards.h"
#include "ui/link_entries.h"
#include "ui/shared_bars.h"
#include "ui/ui_services.h"

namespace shop {

namespace {

using app::App;

// Base depth of the reveal in the shop scene. The poster and the scroll sit at 40, the ring cards
// at 41 to 50 and the result buttons at 60, so the buttons stay on top.
constexpr int kRevealZ = 40;
// Tag of the scene child that onSingleDraw hides when a poster opens at guide step 3.
constexpr int kGuideMaskTag = 88;
constexpr double kCardsDelay = 0.4;
constexpr double kFlySeconds = 1.0 / 6;
constexpr double kCardLock = 0.2;
constexpr double kSingleButtonsDrop = 20;
constexpr host::Vec2 kCentre{160, 240};
// Position in the `interface` sound list, played once the scroll's "in" timeline has ended.
constexpr std::size_t kScrollSound = 12;

ShopState& state(App& app)
{
    return app.state<ShopState>();
}
Gui31Table& table(App& app)
{
    return app.state<Gui31Table>();
}
// A store without a guide step reads as 0, which matches none of the steps tested here.
long long guideStep(App& app)
{
    return ui::store(app).guideStep().value_or(0);
}

// A position for which the sound table gives no path plays nothing, so callers need no check of
// their own.
void playEquipSound(App& app, int position)
{
    if (auto path = ui::store(app).Music_Table.path("equip", static_cast<std::size_t>(position))) {
        app.audio().playEffect(*path);
    }
}

const data::Record* cardRow(App& app, long long id)
{
    return ui::repository(app).find("Card", static_cast<double>(id));
}

// The defaults stand for a card id without a row: star 1 of 1, element 0 and empty names. The
// reveal then still has a timeline name, "1-1", to ask for.
struct CardLook {
    std::string name, pic, icon;
    long long star = 1;
    long long maxStar = 1;
    double element = 0;
};
CardLook lookOf(App& app, long long id)
{
    CardLook look;
    if (const data::Record* row = cardRow(app, id)) {
        look.name = row->textOr("name", "");
        look.pic = row->textOr("pic", "");
        look.icon = row->textOr("icon", "");
        look.star = static_cast<long long>(row->numberOr("star", 1));
        // A row without `maxStar` takes its own star as the maximum: star 3 alone gives the look
        // "3-3".
        look.maxStar = static_cast<long long>(row->numberOr("maxStar", static_cast<double>(look.star)));
        look.element = data::attackNatureOf(*row).value_or(0);
    }
    return look;
}

host::TexturePtr cardPicture(App& app, const std::string& name, const char* kind)
{
    return data::getCardSpriteFrame(ui::engine(app).textures, name, kind, ui::viewTrace(app));
}

// A missing sprite or a null texture changes nothing, so the layout's own picture stays in place.
void setSpriteTexture(App& app, host::Node& root, std::string_view name, const host::TexturePtr& texture)
{
    if (auto sprite = app::layoutMember<host::Sprite>(app, root, name); sprite && texture) {
        sprite->setTexture(texture);
    }
}

// The handler answers true to every touch, so a root that is a layer claims what reaches it at
// kRevealPriority. A root of another kind is left as it is.
void swallow(host::Node& node)
{
    if (auto* layer = dynamic_cast<host::Layer*>(&node)) {
        layer->enableTouch(kRevealPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
}

// Gives the menus below `root` one touch priority. The reveal uses it to hold a layer's buttons at
// one level while it is being set up and to raise them once they may be tapped.
void setMenus(host::Node& root, int priority)
{
    host::forEachDescendant(root, [priority](host::Node& n) {
        if (auto* menu = dynamic_cast<host::Menu*>(&n)) {
            menu->setTouchPriority(priority);
        }
    });
}

// Null is accepted because clearDrawReveal passes whatever its weak pointers still lock. Touch is
// switched off before the node leaves its parent.
void removeLayer(const host::NodePtr& node)
{
    if (!node) {
        return;
    }
    if (auto* layer = dynamic_cast<host::Layer*>(node.get())) {
        layer->disableTouch();
    }
    node->removeFromParent(true);
}

// Runs a timeline and calls `then` when it ends; at once (next frame) for a timeline the layout
// lacks, so that the reveal never stops half-way.
void runThen(App& app, const host::NodePtr& root, const std::string& sequence, std::function<void()> then)
{
    auto manager = root ? host::layoutAnimationManager(*root) : nullptr;
    if (manager && manager->hasSequence(sequence)) {
        // The flag is shared by the copies of the callback. With the name check it lets `then` run
        // once, though the manager may report other timelines or the same one again.
        auto done = std::make_shared<bool>(false);
        manager->setCompletedCallback([done, sequence, then](const std::string& name) {
            if (name == sequence && !*done) {
                *done = true;
                then();
            }
        });
        // The callback is set before the timeline starts, so that an end reported early is not
        // lost. A later runThen on the same root sets its own callback in place of this one.
        manager->runAnimationsForSequenceNamed(sequence);
        return;
    }
    app.director().scheduler().scheduleOnce([then](double) { then(); }, 0, root.get());
}

// Star and maximum star joined as the layouts name their timelines: star 3 of 5 gives "3-5". The
// poster plays that name itself; a ring card puts "in", "out" or "delay" before it, as in "in3-5".
std::string starName(const CardLook& look)
{
    return std::to_string(look.star) + "-" + std::to_string(look.maxStar);
}

// Called when a reveal has ended: from posterEnded with `single` true, from scrollOutEnded with
// false. If the shop is no longer running or the layout can't be read, no buttons appear.
void buildResultButtons(App& app, bool single)
{
    host::Scene* scene = runningShop(app);
    if (scene == nullptr) {
        return;
    }
    auto built = ui::readLayout(app, std::string(kResultButtonsLayout));
    if (!built) {
        return;
    }
    auto root = built->root;
    if (single) {
        root->setPosition(root->getPosition().x, root->getPosition().y - kSingleButtonsDrop);
    }
    // In the order of kResultButtons: the first two belong to a single draw, the next two to a
    // ten-draw, and the fifth is hidden in both cases. kResultButtons must hold at least as many
    // names as this array.
    const std::array<bool, 5> shown = {single, single, !single, !single, false};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (auto item = app::layoutMember<host::MenuItem>(app, *root, kResultButtons[i])) {
            item->setVisible(shown[i]);
            // Visibility and enabling change together, so a hidden button is also a disabled one.
            item->setEnabled(shown[i]);
        }
    }
    scene->addChild(root, kRevealZ + 20);
    setMenus(*root, kRevealButtonPriority);
    // Kept so that clearDrawReveal can remove the buttons and a refused ten-draw can show its tip
    // on them.
    state(app).resultButtons = root;
    if (built->animationManager && built->animationManager->hasSequence("out")) {
        built->animationManager->runAnimationsForSequenceNamed("out");
    }
}

// Ends the single draw. Outside guide step 3 it shows the result buttons; at step 3 the tutorial's
// next pointer takes their place. Both ways set `getcardNum` to 10, the value tapDrawnCard waits
// for.
void posterEnded(App& app)
{
    auto& s = state(app);
    // One pass for each reply: storeReply lowers the flag again when the next draw arrives.
    if (s.revealStepDone) {
        return;
    }
    s.revealStepDone = true;
    if (guideStep(app) != 3) {
        buildResultButtons(app, true);
        table(app).getcardNum = 10;
        return;
    }
    auto& analytics = app.state<app::AnalyticsTracker>();
    analytics.MissionBegin(app, ui::texts(app).textOrEmpty("freshGuider", 46) + "10");
    if (host::Scene* scene = runningShop(app)) {
        tutorial::freshGuider(app, std::string("3.5"), scene, std::string("gongneng_yindao"));
    }
    table(app).getcardNum = 10;
    analytics.MissionCompleted(app);
}

// Common first half of both draw replies. It clears the old reveal, closes the card tap, takes
// over the store data and lowers the two step flags. The callers build their layers afterwards,
// since anything built earlier would be removed here.
void storeReply(App& app, const DrawReply& reply)
{
    // The old cards go before their result list is replaced, because arriveCard looks its card up
    // in that list by index.
    clearDrawReveal(app);
    table(app).getcardNum = 0;
    // The cache is updated before the top bar is refreshed, so that the bar can show the new
    // balances.
    app::updateDataCache(app, reply.update);
    // The balances the reply brought (a paid draw spends gold) show on the top bar at once.
    if (auto bar = app.state<ui::SharedBarsState>().TopTipsCCB) {
        app::callEntry<ui::links::RefreshPlayerInfo>(app, *bar);
    }
    // A reply without draw state leaves the stored one untouched.
    if (reply.fields.cardDrawInfo) {
        storeDrawState(app, *reply.fields.cardDrawInfo);
    }
    state(app).cardDrawResultInfo = reply.fields.cardDrawResultInfo;
    state(app).revealStepDone = false;
    state(app).scrollOutDone = false;
}

// Fills one ring card. The layout holds a node for each star variant; the one that fits is shown
// and the others are hidden. Its children are found by tag, and a child of another type is passed
// over.
void fillRingCard(App& app, host::Node& root, const CardLook& look, int index)
{
    // Stars above 5 share the fifth variant and stars below 1 the first: star 6 gives variant 5,
    // at position 4 of kRingVariants.
    const long long variant = std::clamp(look.star, 1LL, 5LL);
    for (std::size_t v = 0; v < kRingVariants.size(); ++v) {
        if (auto node = app::layoutMember<host::Node>(app, root, kRingVariants[v])) {
            node->setVisible(static_cast<long long>(v + 1) == variant);
        }
    }
    auto group = app::layoutMember<host::Node>(app, root, kFiveStarGroup);
    if (group) {
        group->setVisible(variant == 5);
    }
    if (auto node = app::layoutMember<host::Node>(app, root, kRingVariants[static_cast<std::size_t>(variant - 1)])) {
        const auto icon = cardPicture(app, look.icon, "icon");
        const auto pic = cardPicture(app, look.pic, "pic");
        auto sprite = [&](int tag) { return std::dynamic_pointer_cast<host::Sprite>(node->getChildByTag(tag)); };
        if (auto head = sprite(kVariantIcon); head && icon) {
            head->setTexture(icon);
        }
        if (auto name = std::dynamic_pointer_cast<host::LabelTTF>(node->getChildByTag(kVariantName))) {
            name->setString(look.name);
        }
        // Variant 4 shows the large picture in both of its picture sprites. Variant 5 puts the
        // icon in the second one and the large picture in the sprites of the five-star group.
        if (variant == 4) {
            for (int tag : {kVariantPicture1, kVariantPicture2}) {
                if (auto p = sprite(tag); p && pic) {
                    p->setTexture(pic);
                }
            }
        } else if (variant == 5) {
            if (auto p = sprite(kVariantPicture2); p && icon) {
                p->setTexture(icon);
            }
            if (group) {
                for (const auto& child : group->getChildren()) {
                    if (auto p = std::dynamic_pointer_cast<host::Sprite>(child); p && pic) {
                        p->setTexture(pic);
                    }
                }
            }
        }
    }
    if (auto button = app::layoutMember<host::MenuItem>(app, root, kRingButton)) {
        // The tag carries the card's number from 1. The tap handler reads it back as the index
        // into the drawn cards.
        button->setTag(index);
    }
}

// Declared ahead because startCards schedules it, while its definition needs scrollOutEnded, which
// follows.
void arriveCard(App& app, int index);

// Builds the ring cards hidden at the centre and gives each its own start time. The cards are all
// made at once; arriveCard shows them one after another.
void startCards(App& app)
{
    auto& s = state(app);
    // The one-shot timer has fired, so its handle is dropped and clearDrawReveal won't unschedule
    // a spent one.
    s.cardsStart.reset();
    host::Scene* scene = runningShop(app);
    if (scene == nullptr) {
        return;
    }
    std::vector<long long> stars;
    // At most ten cards, the number of places in kRingSlots.
    const std::size_t n = std::min<std::size_t>(s.cardDrawResultInfo.size(), 10);
    for (std::size_t i = 0; i < n; ++i) {
        stars.push_back(lookOf(app, s.cardDrawResultInfo[i]).star);
    }
    // Each card waits for the full time of those before it. Stars 1, 3 and 5 start at 0, 0.5 and
    // about 1.67 seconds, since star 1 takes 0.5 and star 3 takes 7/6.
    const auto starts = arrivalStarts(stars);
    App* a = &app;
    for (std::size_t i = 0; i < n; ++i) {
        auto built = ui::readLayout(app, std::string(kRingCardLayout));
        if (!built) {
            // A card whose layout can't be read is left out; the others keep their numbers and
            // start times.
            continue;
        }
        auto root = built->root;
        fillRingCard(app, *root, lookOf(app, s.cardDrawResultInfo[i]), static_cast<int>(i + 1));
        root->setPosition(kCentre);
        root->setVisible(false);
        // A later card lies above the earlier ones, which matters while they share the centre.
        scene->addChild(root, kRevealZ + 1 + static_cast<int>(i));
        // The scene holds the card and `ringCards` only watches it, so a card that is gone simply
        // fails to lock.
        s.ringCards[i] = root;
        const int index = static_cast<int>(i + 1);
        app.director().scheduler().scheduleOnce([a, index](double) { arriveCard(*a, index); }, starts[i], root.get());
    }
}

// The ten-draw's counterpart of posterEnded. It needs a flag of its own because the scroll's "in"
// step has already raised `revealStepDone`.
void scrollOutEnded(App& app)
{
    auto& s = state(app);
    if (s.scrollOutDone) {
        return;
    }
    s.scrollOutDone = true;
    table(app).getcardNum = 10;
    buildResultButtons(app, false);
}

// Plays one card's arrival as a chain: "in" at the centre, then "out" while it flies to its slot,
// then "delay", after which its button can be tapped. `index` counts from 1, so both arrays are
// read at index - 1.
void arriveCard(App& app, int index)
{
    auto& s = state(app);
    auto root = s.ringCards[static_cast<std::size_t>(index - 1)].lock();
    if (!root) {
        return;
    }
    const CardLook look = lookOf(app, s.cardDrawResultInfo[static_cast<std::size_t>(index - 1)]);
    const std::string suffix = starName(look);
    root->setVisible(true);
    playEquipSound(app, arrivalSound(look.maxStar));
    App* a = &app;
    // The steps hold the card weakly. A callback that outlives a cleared reveal finds nothing to
    // lock and ends the chain there.
    host::WeakNodePtr weak = root;
    runThen(app, root, "in" + suffix, [a, weak, index, suffix] {
        auto r = weak.lock();
        if (!r) {
            return;
        }
        // The flight of a sixth of a second starts together with the "out" timeline. Card 1 goes
        // to (120, 420), card 4 to (280, 240).
        r->runAction(host::MoveTo::create(kFlySeconds, kRingSlots[static_cast<std::size_t>(index - 1)]));
        runThen(*a, r, "out" + suffix, [a, weak, index, suffix] {
            auto r2 = weak.lock();
            if (!r2) {
                return;
            }
            runThen(*a, r2, "delay" + suffix, [a, weak, index] {
                auto r3 = weak.lock();
                if (!r3) {
                    return;
                }
                // The card's menus are raised to the button priority at the end of the chain, so
                // the ring opens to taps card by card.
                setMenus(*r3, kRevealButtonPriority);
                // The tenth card is the last to start, so the end of its chain sends the scroll
                // out, and scrollOutEnded then brings the buttons.
                if (index == 10) {
                    if (auto scroll = state(*a).scroll.lock()) {
                        runThen(*a, scroll, "out", [a] { scrollOutEnded(*a); });
                    }
                }
            });
        });
    });
}

} // namespace

// Takes down whatever part of a reveal exists. It runs before each new draw, on a card tap, on the
// close buttons and when the shop is left, so it must also work with nothing shown or after a
// second call.
void clearDrawReveal(App& app)
{
    auto& s = state(app);
    // This timer has no node as its target, so removing the scroll would not stop it. Left
    // running, it would add ring cards to a reveal that is already gone.
    if (s.cardsStart) {
        app.director().scheduler().unschedule(*s.cardsStart);
        s.cardsStart.reset();
    }
    for (auto& card : s.ringCards) {
        if (auto node = card.lock()) {
            setMenus(*node, kShopMenuPriority);
            removeLayer(node);
        }
        card.reset();
    }
    removeLayer(s.poster.lock());
    removeLayer(s.scroll.lock());
    removeLayer(s.resultButtons.lock());
    s.poster.reset();
    s.scroll.reset();
    s.resultButtons.reset();
}

// The poster's card: its name, the element timeline, the picture with its additive glow and the
// element icon.
void fillPoster(App& app, host::Node& poster, const CardLook& look)
{
    if (auto name = app::layoutMember<host::LabelTTF>(app, poster, kPosterName)) {
        name->setString(look.name);
    }
    // The element's number, written as text, is the name of the timeline that shows its mark.
    if (auto attribute = app::layoutMember<host::Node>(app, poster, kPosterAttribute)) {
        if (auto manager = host::layoutAnimationManager(*attribute)) {
            manager->runAnimationsForSequenceNamed(data::formatNumber(look.element));
        }
    }
    // One texture serves both the picture and the glow laid over it.
    const auto picture = cardPicture(app, look.pic, "pic");
    setSpriteTexture(app, poster, kPosterPicture, picture);
    setSpriteTexture(app, poster, kPosterGlow, picture);
    if (auto glow = app::layoutMember<host::Sprite>(app, poster, kPosterGlow)) {
        glow->setBlendMode(host::BlendMode::Additive);
    }
    setSpriteTexture(app, poster, kPosterElement,
                     data::getAttackAttributeSpriteFrame(ui::engine(app).textures, look.element));
}

// Shows the poster of a single draw. The reply is stored first, so its data is kept even when the
// shop is no longer running or no card came. The poster's timeline then leads to posterEnded.
void onSingleDraw(App& app, const DrawReply& reply)
{
    storeReply(app, reply);
    // Reset for every reply, before the checks below can return.
    table(app).zhaomuItem = 0;
    host::Scene* scene = runningShop(app);
    auto& s = state(app);
    if (scene == nullptr || s.cardDrawResultInfo.empty()) {
        app.debug().echo("Card.draw: no card to show");
        return;
    }
    auto built = ui::readLayout(app, std::string(kPosterLayout));
    if (!built) {
        return;
    }
    auto poster = built->root;
    swallow(*poster);
    // The poster's menus start at the layer's own priority. The callback scheduled below raises
    // them and enables the card button on the next scheduler pass.
    setMenus(*poster, kRevealPriority);
    scene->addChild(poster, kRevealZ);
    s.poster = poster;
    if (guideStep(app) == 3) {
        if (auto mask = scene->getChildByTag(kGuideMaskTag)) {
            mask->setVisible(false);
        }
    }
    App* a = &app;
    // The scheduled step holds the poster weakly, so a poster removed before then is not touched.
    host::WeakNodePtr weak = poster;
    app.director().scheduler().scheduleOnce(
        [a, weak](double) {
            if (auto p = weak.lock()) {
                setMenus(*p, kRevealButtonPriority);
                if (auto button = app::layoutMember<host::MenuItem>(*a, *p, kDrawnCard)) {
                    button->setEnabled(true);
                }
            }
        },
        0, poster.get());
    const CardLook look = lookOf(app, s.cardDrawResultInfo.front());
    fillPoster(app, *poster, look);
    runThen(app, poster, starName(look), [a] { posterEnded(*a); });
    // Star 3 gives sound 18 after 0.5 seconds; star 4 gives 19 after 0.7. The poster is the
    // timer's target.
    const int sound = posterSound(look.star);
    app.director().scheduler().scheduleOnce([a, sound](double) { playEquipSound(*a, sound); },
                                            posterSoundDelay(look.star), poster.get());
    app.state<app::AnalyticsTracker>().CardDrawSuc(app);
}

// Opens the scroll for a ten-draw. When its "in" timeline ends, a sound plays, "open common"
// starts and the ring cards follow 0.4 seconds later.
void onTenDraw(App& app, const DrawReply& reply)
{
    storeReply(app, reply);
    host::Scene* scene = runningShop(app);
    auto& s = state(app);
    if (scene == nullptr || s.cardDrawResultInfo.empty()) {
        app.debug().echo("Card.draw: no card to show");
        return;
    }
    auto built = ui::readLayout(app, std::string(kScrollLayout));
    if (!built) {
        return;
    }
    auto scroll = built->root;
    swallow(*scroll);
    scene->addChild(scroll, kRevealZ);
    s.scroll = scroll;
    app.state<app::AnalyticsTracker>().CardDrawSuc(app);
    App* a = &app;
    host::WeakNodePtr weak = scroll;
    runThen(app, scroll, "in", [a, weak] {
        auto sc = weak.lock();
        auto& st = state(*a);
        // Stops if the scroll is gone or this reply's step has already been taken.
        if (!sc || st.revealStepDone) {
            return;
        }
        st.revealStepDone = true;
        if (auto path = ui::store(*a).Music_Table.path("interface", kScrollSound)) {
            a->audio().playEffect(*path);
        }
        if (auto manager = host::layoutAnimationManager(*sc)) {
            // The finished step's callback is taken off the manager before the next timeline runs,
            // so the end of "open common" triggers nothing.
            manager->setCompletedCallback(nullptr);
            manager->runAnimationsForSequenceNamed("open common");
        }
        // The handle is kept so that clearDrawReveal can cancel the start during the 0.4 seconds.
        st.cardsStart = a->director().scheduler().scheduleOnce([a](double) { startCards(*a); }, kCardsDelay);
    });
}

// Opens the detail of a tapped card. The button lock and the sound come before any check, so a tap
// that leads nowhere is still answered.
void tapDrawnCard(App& app, int index, host::MenuItem* sender)
{
    ui::MenuItemDisableSec(sender, kCardLock);
    ui::playInterfaceSound(app, ui::kConfirmSound);
    // storeReply sets this to 0 and the end of a reveal sets it to 10; taps in between stop here.
    if (table(app).getcardNum != 10) {
        return;
    }
    std::optional<long long> composed;
    if (const auto* bag = app.entries().find<PacketCardShow>()) {
        composed = (*bag)();
    }
    // A card offered by the PacketCardShow entry goes first. It opens in piece mode and leaves the
    // draw's own layers and results alone.
    if (composed) {
        if (const auto* close = app.entries().find<PacketRevealClose>()) {
            (*close)();
        }
        app::openScreen(app, cards::kCardDetailScene, {.id = *composed, .mode = cards::kPieceinfo});
        return;
    }
    const auto& drawn = state(app).cardDrawResultInfo;
    // The index comes from a node tag, so it is checked against the results before use: ten cards
    // allow 1 to 10.
    if (index < 1 || static_cast<std::size_t>(index) > drawn.size()) {
        return;
    }
    const long long card = drawn[static_cast<std::size_t>(index - 1)];
    // The reveal and the tier pop-up are taken down before the detail scene opens.
    clearDrawReveal(app);
    closeTierPopup(app, nullptr);
    app::openScreen(app, cards::kCardDetailScene, {.id = card, .mode = cards::kChoukainfo, .drawResult = true});
}

// Connects the reveal to the rest of the app: the two draw replies, the card tap, the entries
// other modules call and the four result buttons that have handlers here.
void revealModule(App& app)
{
    App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.on<CardDraw>([a](const DrawReply& r) { onSingleDraw(*a, r); });
    fuc.on<CardTenDraw>([a](const DrawReply& r) { onTenDraw(*a, r); });
    auto item = [](host::Node& n) { return dynamic_cast<host::MenuItem*>(&n); };
    ui::setHandler(app, "TTmenuhomepageSelector31_99",
                   [a, item](host::Node& n) { tapDrawnCard(*a, n.getTag(), item(n)); });
    // Lets another module set the step that tapDrawnCard tests; passing 10 opens the tap.
    app.entries().define<DrawRevealStep>([a](int step) { table(*a).getcardNum = step; });
    app.entries().define<FillCardPoster>(
        [a](host::Node& poster, long long cardCode) { fillPoster(*a, poster, lookOf(*a, cardCode)); });
    // Shared by the two close buttons. It clears the reveal and the pop-up, then redraws the draw
    // tab, which may have changed with the draw.
    auto close = [a, item](host::Node& n) {
        auto* button = item(n);
        if (button != nullptr) {
            app::pressPulse(button, 1.2);
        }
        clearDrawReveal(*a);
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        closeTierPopup(*a, nullptr);
        refreshDrawTab(*a);
    };
    ui::setHandler(app, "TTmenuhomepageSelector31_111", close);
    ui::setHandler(app, "TTmenuhomepageSelector31_113", close);
    ui::setHandler(app, "TTmenuhomepageSelector31_112", [a, item](host::Node& n) {
        if (auto* button = item(n)) {
            app::pressPulse(button, 1.2);
        }
        auto& s = state(*a);
        // Drawing again moves the tier to its paid type before the request: tier 3, for example,
        // goes to type 9, whatever type the first draw had.
        s.drawType[static_cast<std::size_t>(s.tier)] = tierPrices(s.tier).ordinary;
        singleDraw(*a, nullptr);
    });
    ui::setHandler(app, "TTmenuhomepageSelector31_114", [a, item](host::Node& n) {
        if (auto* button = item(n)) {
            app::pressPulse(button, 1.2);
        }
        auto& s = state(*a);
        const auto& player = ui::store(*a).playerInfo;
        // Without player data both balances count as 0, so the draw is refused. The ticket field
        // is left out because checkTenDraw doesn't read it.
        const Refusal refusal =
            checkTenDraw(s.tier, {.friendPoints = player ? player->friendPoint : 0, .gold = player ? player->gold : 0});
        if (refusal != Refusal::None) {
            // Text 3 is for missing friend points and text 4 for missing gold. A refusal returns
            // here with the reveal still in place.
            app::showTips(*a, state(*a).resultButtons.lock().get(),
                          ui::texts(*a).textOrEmpty("gui31", refusal == Refusal::FriendPoints ? 3 : 4));
            return;
        }
        tenDraw(*a, nullptr);
    });
}

} // namespace shop
