/*
 * Drives the soul level-up screen from one `Gui34Table` that outlives the scene and is reset
 * whenever the screen opens. Opening fills in the main card, picking a deputy goes through the
 * pushed card list and comes back by an entry, and the upgrade button gathers the facts for
 * `soulCheck` and acts on its step. A reply is merged into the player store first; the table is
 * then read again from there and both halves are redrawn. `refreshMain` blanks the cost that
 * `refreshPreview` writes, so it has to run first.
 */
#include "screens/cards/soul_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/node_utils.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/shown_cards.h"
#include "app/win01b_data.h"
#include "data/card_images.h"
#include "data/card_view.h"
#include "data/json_record.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/particle_system.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "screens/cards/card_faces.h"
#include "screens/cards/card_growth_state.h"
#include "screens/cards/card_list.h"
#include "screens/cards/cards_entries.h"
#include "ui/card_badges.h"
#include "ui/icons.h"
#include "ui/link_entries.h"
#include "ui/link_screens.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace cards {

namespace {

constexpr int kUpSound = 4;
constexpr int kGuideLevel = 18;
// Marks the badge added by code, so that the next fill of the slot can find and replace it.
constexpr int kBadgeTag = 1703;
constexpr int kLevelDigitsTag = 8;
constexpr int kParticleTag = 64;
constexpr double kRowStep = 12;
constexpr host::Color3B kDim{110, 100, 110};
constexpr host::Color3B kLit{187, 80, 255};
constexpr const char* kGuide = "shengdang_yindao";

Gui34Table& table(app::App& app)
{
    return app.state<Gui34Table>();
}

// Follows child tags down from the root layer. The result is null once the screen is gone, and
// `setText` and `setShown` ignore null, so callers can pass it straight on.
host::Node* at(app::App& app, std::initializer_list<int> tags)
{
    auto* root = soulRoot(app);
    return root ? host::childByTags(root, tags) : nullptr;
}

void setText(host::Node* node, const std::string& text)
{
    if (auto* label = dynamic_cast<host::LabelTTF*>(node)) {
        label->setString(text);
    }
}

void setShown(host::Node* node, bool on)
{
    if (node != nullptr) {
        node->setVisible(on);
    }
}

std::string text(app::App& app, std::size_t index)
{
    return ui::texts(app).textOrEmpty(kSoulSection, index);
}

// Rounds down before printing, so 12.9 shows as "12" and a card never appears stronger than it is.
std::string whole(double v)
{
    return std::to_string(data::wholeNumberClamped(std::floor(v)));
}

std::string plain(double v)
{
    char out[48];
    std::snprintf(out, sizeof out, "%.14g", v);
    return out;
}

// Null both when no main card is set and when the table has no row for its code.
const data::Record* mainRow(app::App& app)
{
    const auto& main = table(app).mainCard;
    return main ? cardRow(ui::repository(app), main->cardCode) : nullptr;
}

// A main card without a row gets cap 0, which `soulCheck` and the deputy picker treat as already
// reached.
long long mainCap(app::App& app)
{
    const auto* row = mainRow(app);
    return row ? soulLevelCap(ui::repository(app), numberOf(row, "soulCode"), numberOf(row, "star")) : 0;
}

// A card slot (2/1/1 the main, 2/1/2 the preview): badges hidden, the frame by the main card's
// star, its icon and attribute badge.
void fillSlot(app::App& app, int slot)
{
    auto* holder = at(app, {2, 1, slot});
    const auto* row = mainRow(app);
    if (holder == nullptr || row == nullptr) {
        return;
    }
    for (int tag = 3; tag <= 6; ++tag) {
        setShown(holder->getChildByTag(tag).get(), false);
    }
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    if (auto* frame = dynamic_cast<host::Sprite*>(holder->getChildByTag(0).get())) {
        if (auto bar = data::getBarSpriteFrame(textures, numberOf(row, "star"), trace)) {
            frame->setTexture(bar);
        }
        ui::makeIcon(*frame, data::getCardSpriteFrame(textures, textOf(row, "icon"), "icon", trace));
        // Slots are filled again on every refresh, so the badge left by an earlier fill goes
        // before a new one is made.
        if (auto old = holder->getChildByTag(kBadgeTag)) {
            old->removeFromParent();
        }
        if (auto badge =
                ui::setHeadAttackNatureByBar(textures, *frame, data::attackNatureOf(*row).value_or(0), true, trace)) {
            badge->setTag(kBadgeTag);
        }
    }
}

// Needs a main card: the optional is dereferenced unchecked, and both callers return early without
// one. HP and attack are rounded down, while speed keeps its fraction.
void currentStats(app::App& app, std::initializer_list<int> hp, std::initializer_list<int> attack,
                  std::initializer_list<int> speed)
{
    const auto& main = *table(app).mainCard;
    setText(at(app, hp), "HP：" + whole(main.hp));
    setText(at(app, attack), text(app, 9) + whole(main.attack));
    setText(at(app, speed), text(app, 10) + plain(main.speed));
    app::noteCardFigure(app, at(app, hp), main.id, app::CardFigure::Hp);
    app::noteCardFigure(app, at(app, attack), main.id, app::CardFigure::Attack);
    app::noteCardFigure(app, at(app, speed), main.id, app::CardFigure::Speed);
}

void placeEffect(app::App& app, host::Node& row)
{
    auto built = ui::readLayout(app, std::string(kSoulEffectLayout));
    if (built) {
        row.addChild(built->root, 5);
    }
}

// Redraws the main card's half, with `upgradedTo` set only after an upgrade. Without a main card
// it returns before touching any node.
void refreshMain(app::App& app, std::optional<long long> upgradedTo)
{
    auto& t = table(app);
    if (!t.mainCard) {
        return;
    }
    fillSlot(app, 1);
    setText(at(app, {2, 1, 1, 2}), std::to_string(t.mainCard->soulLvl) + text(app, 11));
    currentStats(app, {2, 2, 1}, {2, 2, 2}, {2, 2, 3});
    // The gains and the cost belong to a chosen deputy. They are blanked here because
    // `refreshPreview` returns early when there is none and would leave the old texts standing.
    for (int tag : {4, 5, 6}) {
        setText(at(app, {2, 2, tag}), "");
    }
    setText(at(app, {2, 1, 7}), "");
    const auto* row = mainRow(app);
    const auto skills = soulSkills(ui::repository(app), numberOf(row, "soulCode"));
    const auto& repo = ui::repository(app);
    auto* view = dynamic_cast<host::ScrollView*>(at(app, {2, 4}));
    double widest = 0;
    // The layout has five skill places. A track with fewer skills gets empty texts in the rest,
    // and skills past the fifth are not shown.
    for (int i = 1; i <= 5; ++i) {
        const bool has = static_cast<std::size_t>(i) <= skills.size();
        // Places count from 1 and the skill list from 0: place 1 shows `skills[0]`, with its name
        // under tag 1 and its level under tag 6.
        const auto* skill = has ? skillRow(repo, skills[static_cast<std::size_t>(i - 1)].skill) : nullptr;
        const long long level = has ? skills[static_cast<std::size_t>(i - 1)].level : 0;
        // A skill lights up once the main card's soul level reaches the skill's own level; empty
        // places stay dim.
        const auto color = has && t.mainCard->soulLvl >= level ? kLit : kDim;
        auto* name = at(app, {2, 3, i});
        auto* lvl = at(app, {2, 3, i + 5});
        setText(name, has ? textOf(skill, "SkillName") : "");
        setText(lvl, has ? "+" + std::to_string(level) + text(app, 8) : "");
        for (auto* n : {name, lvl}) {
            if (n != nullptr) {
                n->setColor(color);
            }
        }
        if (view == nullptr) {
            continue;
        }
        // Description rows are built once per screen and reused by later refreshes. The weak
        // pointer leaves ownership with the scroll view, so a row that went with its screen locks
        // to null and is built anew.
        auto node = t.descList[i].lock();
        if (!node) {
            auto built = ui::readLayout(app, "Gui33.6");
            if (!built) {
                continue;
            }
            node = built->root;
            // Rows sit at the middle of 12-high bands counted down from 58: the first at 52, the
            // second at 40, the fifth at 4.
            node->setPosition(0, 58 - kRowStep / 2 - kRowStep * (i - 1));
            view->getContainer()->addChild(node);
            t.descList[i] = host::WeakNodePtr(node);
        }
        if (auto* label = dynamic_cast<host::LabelTTF*>(node->getChildByTag(1).get())) {
            label->setString(has ? textOf(skill, "SkillEsc") : "");
            label->setColor(color);
            widest = std::max(widest, label->getContentSize().width);
        }
        // The effect goes on the row whose level is exactly the one just reached, and it is
        // parented to that row so it scrolls along.
        if (upgradedTo && has && level == *upgradedTo) {
            placeEffect(app, *node);
        }
    }
    if (view != nullptr) {
        // The container is 200 wide or half the widest description, whichever is more: a label of
        // 500 makes it 250.
        view->setContainerSize({std::max(200.0, widest / 2), 58});
    }
}

// Redraws the deputy's half. A preview needs both cards; lacking either, it shows the prompt at
// 2/6, hides the preview nodes and stops there.
void refreshPreview(app::App& app)
{
    auto& t = table(app);
    const bool chosen = t.deputyCard.has_value() && t.mainCard.has_value();
    setShown(at(app, {2, 6}), !chosen);
    setShown(at(app, {2, 1, 2}), chosen);
    setShown(at(app, {2, 2, 7}), chosen);
    setShown(at(app, {2, 1, kLevelDigitsTag}), chosen);
    if (!chosen) {
        return;
    }
    auto* holder = at(app, {2, 1});
    // The digits are not part of the layout, so the first preview creates them and later ones find
    // them by tag. That is why the visibility call above may meet no node on the first pass.
    if (holder != nullptr && holder->getChildByTag(kLevelDigitsTag) == nullptr) {
        auto digits = host::LabelAtlas::create(ui::engine(app).textures, "0",
                                               std::string(data::NUM_SOURCE_PATH) + "font_632.png", 27, 34, '0');
        digits->setScale(0.5);
        digits->setAnchorPoint({0.5, 0.5});
        if (auto* preview = holder->getChildByTag(2).get()) {
            digits->setPosition(preview->getPositionX() + 28, preview->getPositionY() - 22);
        }
        holder->addChild(digits, 10, kLevelDigitsTag);
    }
    fillSlot(app, 2);
    // Reduces the choice to what the rules read: a card brings its soul levels, an item only its
    // flag.
    SoulDeputy deputy;
    if (const auto* card = std::get_if<data::HeldCard>(&*t.deputyCard)) {
        deputy.soulLvl = card->soulLvl;
    } else {
        deputy.item = true;
    }
    const auto* row = mainRow(app);
    const auto preview =
        soulPreview(ui::repository(app), numberOf(row, "soulCode"), t.mainCard->soulLvl, mainCap(app), deputy);
    // Kept for `soulUpgrade`, so the money check uses the same cost that the player sees here.
    t.needMoney = preview.needMoney;
    setText(at(app, {2, 1, 7}), whole(preview.needMoney));
    auto* digits = dynamic_cast<host::LabelAtlas*>(at(app, {2, 1, kLevelDigitsTag}));
    if (digits != nullptr) {
        digits->setString(preview.level == 0 ? "" : std::to_string(preview.level));
    }
    setText(at(app, {2, 1, 2, 2}), preview.level == 0 ? "" : std::to_string(preview.level) + text(app, 11));
    // The preview block repeats the main card's present figures; the gains stand in labels of
    // their own beside them, empty when 0.
    currentStats(app, {2, 2, 7, 7}, {2, 2, 7, 8}, {2, 2, 7, 9});
    setText(at(app, {2, 2, 7, 10}), preview.hp == 0 ? "" : "+" + plain(preview.hp));
    setText(at(app, {2, 2, 7, 11}), preview.attack == 0 ? "" : "+" + plain(preview.attack));
    setText(at(app, {2, 2, 7, 12}), preview.speed == 0 ? "" : "+" + plain(preview.speed));
}

// Copies the main card into the state shared with the card list. It is a copy, so it has to be
// handed over again after each change of `mainCard`.
void handOverMain(app::App& app)
{
    app.state<CardHandOvers>().soulMainCard = table(app).mainCard;
}

// Sends the table's cards as they are at the moment of the call. The over-cap confirmation calls
// this later than the check, hence the test for both cards here.
void sendUpgrade(app::App& app)
{
    auto& t = table(app);
    if (!t.mainCard || !t.deputyCard) {
        return;
    }
    UpShiftCard request{.masterCardId = t.mainCard->id};
    if (const auto* card = std::get_if<data::HeldCard>(&*t.deputyCard)) {
        request.deputyId = card->id;
    } else {
        // The variant holds just two kinds, so what is not a held card is a soul item. The flag
        // tells the server which kind of id it receives.
        request.deputyId = std::get<data::SoulItemEntry>(*t.deputyCard).id;
        request.item = true;
    }
    app::send(app, request);
}

// Asks before an upgrade that would waste levels over the cap. If the screen is gone or the layout
// can't be read, nothing opens and nothing is sent.
void openOverCapConfirm(app::App& app)
{
    auto top = table(app).topNode.lock();
    auto built = ui::readLayout(app, "Gui_reconnect");
    if (!top || !built) {
        return;
    }
    auto layer = host::Layer::create();
    // The handler answers true to each touch, so the layer claims it while the question is open.
    layer->enableTouch(-128, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    layer->addChild(built->root);
    layer->setTag(kSoulConfirmTag);
    top->addChild(layer, 200);
    // The reconnect layout holds its message and menu in its panel node (tag 10 in ours).
    host::Node* holder = host::childByTags(built->root.get(), {2});
    if (holder == nullptr) {
        holder = host::childByTags(built->root.get(), {10});
    }
    if (auto* label = dynamic_cast<host::LabelTTF*>(host::childByTags(holder, {2}))) {
        label->setString(text(app, 1));
        label->setDimensions({210, 100});
    }
    // Pictures 3 and 4 are the confirmation's own (the reconnect panel keeps them hidden): they lay
    // its button faces over the reconnect buttons.
    if (host::Node* picture = host::childByTags(holder, {3})) {
        picture->setVisible(true);
    }
    if (auto* picture = dynamic_cast<host::Sprite*>(host::childByTags(holder, {4}))) {
        picture->setTexture(
            ui::engine(app).textures.addImage(std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + "btn_1128.png"));
        picture->setVisible(true);
    }
    // The callbacks live in menu items below this layer. A strong pointer in them would form a
    // cycle and keep the layer alive after its removal.
    std::weak_ptr<host::Layer> weak = layer;
    app::App* a = &app;
    if (auto* ok = dynamic_cast<host::MenuItem*>(host::childByTags(holder, {1, 1}))) {
        ok->setCallback([a, weak](host::MenuItem&) {
            sendUpgrade(*a);
            // The locked pointer holds the layer until the removal has returned, although the
            // running callback belongs to one of its descendants.
            if (auto l = weak.lock()) {
                l->removeFromParent();
            }
        });
    }
    if (auto* no = dynamic_cast<host::MenuItem*>(host::childByTags(holder, {1, 2}))) {
        no->setCallback([weak](host::MenuItem&) {
            if (auto l = weak.lock()) {
                l->removeFromParent();
            }
        });
    }
}

// Handles the upgrade's reply. The merge comes first, because the main card, the hand-over copy
// and the top bar's refresh all follow the store's new state.
void onUpgraded(app::App& app, const data::StoreUpdate& update)
{
    auto& t = table(app);
    if (auto* root = soulRoot(app)) {
        if (auto manager = host::layoutAnimationManager(*root); manager && manager->hasSequence("update")) {
            manager->runAnimationsForSequenceNamed("update");
        }
    }
    app::updateDataCache(app, update);
    // The main card is read again from the merged store: a reply without it leaves no stale record.
    if (t.mainCard) {
        const auto& held = ui::store(app).playerHoldCardInfo;
        const auto it = held.find(t.mainCard->id);
        // If the merged store no longer holds the card, the screen is left without a main card.
        t.mainCard = it == held.end() ? std::nullopt : std::optional<data::HeldCard>(it->second);
    }
    // Runs after the re-read, so that the card list gets the new soul level and not the one from
    // before the upgrade.
    handOverMain(app);
    // The used deputy is dropped before the redraw, which makes `refreshPreview` fall back to the
    // prompt for choosing another.
    t.deputyCard.reset();
    refreshMain(app, t.mainCard ? std::optional<long long>(t.mainCard->soulLvl) : std::nullopt);
    refreshPreview(app);
    ui::playInterfaceSound(app, kUpSound);
    // The top bar is shared between screens and may not exist, in which case there is nothing to
    // refresh.
    auto& bars = app.state<ui::SharedBarsState>();
    if (bars.TopTipsCCB) {
        app::callEntry<ui::links::RefreshPlayerInfo>(app, *bars.TopTipsCCB);
    }
    if (auto* particle = at(app, {kParticleTag})) {
        particle->setVisible(true);
        // The burst has run out since the screen was built: each upgrade starts it again.
        if (auto* system = dynamic_cast<host::ParticleSystem*>(particle)) {
            system->resetSystem();
        }
    }
}

// Serves both the list button and the back button, which differ only in their sound.
void backToList(app::App& app, int sound)
{
    ui::playInterfaceSound(app, sound);
    app::openScreen(app, ui::kBagScene, {.cardListMode = ui::kCardlinghun});
}

} // namespace

host::Node* soulRoot(app::App& app)
{
    // The locked pointer is released on return, so the raw pointer is good only while the scene
    // holds the layer. Use it at once and do not store it.
    return table(app).topNode.lock().get();
}

void gui34_init(app::App& app, host::Scene& scene, long long uid)
{
    auto root = app::rootLayerOf(scene);
    auto& t = table(app);
    // Set before anything else because `at` finds its nodes through it. A scene without a root
    // layer leaves it empty, and the screen stays unfilled.
    t.topNode = host::WeakNodePtr(root);
    if (!root) {
        return;
    }
    app::App* a = &app;
    scene.setOnEnterCallback([a](host::Node& node) {
        const auto& info = ui::store(*a).playerInfo;
        const auto* step = ui::homeGuideStep(*a);
        // The tutorial starts only for a player at exactly level 18 who is on guide step 1. The
        // test runs on entering the scene, so it sees the store as it is then.
        if (info && info->level == kGuideLevel && step != nullptr && *step == 1) {
            ui::freshGuider(*a, kGuide, "SDYD_04", dynamic_cast<host::Scene*>(&node));
        }
    });
    ui::addTopAndDownCCB(app, *root);
    setShown(at(app, {2, 1, 1, 80}), false);
    setShown(at(app, {2, 1, 2, 80}), false);
    setText(at(app, {2, 5, 1}), text(app, 13));
    setText(at(app, {2, 6, 1}), text(app, 12));
    // The table still carries the previous visit's state. Old cards would show up on the new
    // screen, and old row entries refer to nodes of the former one.
    t.mainCard.reset();
    t.deputyCard.reset();
    t.descList.clear();
    const auto& held = ui::store(app).playerHoldCardInfo;
    // An id that is not held leaves the main card empty: the upgrade then answers `kNoMain` and
    // the picker does nothing.
    if (auto it = held.find(uid); it != held.end()) {
        t.mainCard = it->second;
    }
    handOverMain(app);
    refreshMain(app, std::nullopt);
    refreshPreview(app);
}

// Without arguments the id falls back to 0, which goes through the same lookup as any other.
void gui34Init(app::App& app, host::Scene& scene)
{
    const auto args = app::takeScreenArguments(app, kSoulScene);
    gui34_init(app, scene, args ? args->uid : 0);
}

void gui34_initP(app::App& app, const data::SoulMaterial& deputy)
{
    auto& t = table(app);
    // Cleared first, so that a card no longer held ends as no choice instead of leaving the
    // earlier deputy in place.
    t.deputyCard.reset();
    auto* root = soulRoot(app);
    if (root != nullptr) {
        ui::addTopAndDownCCB(app, *root);
    }
    if (const auto* item = std::get_if<data::SoulItemEntry>(&deputy)) {
        t.deputyCard = *item;
    } else {
        const auto& view = std::get<data::CardView>(deputy);
        // The list hands over only a view of the card. The full record is taken from the store by
        // its id, since the preview and the checks need its soul level, level and code.
        const auto& held = ui::store(app).playerHoldCardInfo;
        if (auto it = held.find(view.UID); it != held.end()) {
            t.deputyCard = it->second;
        }
    }
    refreshPreview(app);
}

// Gathers the facts without judging them: absent cards become flags, zeros or empty optionals, and
// `soulCheck` decides the order in which they matter.
void soulUpgrade(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& t = table(app);
    const auto* row = mainRow(app);
    SoulCheckInput in;
    in.hasMain = t.mainCard.has_value();
    const auto& info = ui::store(app).playerInfo;
    in.money = info ? static_cast<double>(info->money) : 0;
    in.needMoney = t.needMoney;
    in.mainStar = numberOf(row, "star");
    in.mainLevel = t.mainCard ? static_cast<double>(t.mainCard->lvl) : 0;
    in.mainSoul = t.mainCard ? t.mainCard->soulLvl : 0;
    in.cap = mainCap(app);
    if (t.deputyCard) {
        if (const auto* card = std::get_if<data::HeldCard>(&*t.deputyCard)) {
            in.deputy = SoulDeputy{.item = false, .soulLvl = card->soulLvl};
            // Only a card fills in star and level. For an item they stay empty, so those two
            // checks don't apply.
            in.deputyStar = numberOf(cardRow(ui::repository(app), card->cardCode), "star");
            in.deputyLevel = static_cast<double>(card->lvl);
        } else {
            in.deputy = SoulDeputy{.item = true};
        }
    }
    switch (const auto step = soulCheck(in)) {
    case SoulStep::kSend:
        sendUpgrade(app);
        return;
    case SoulStep::kConfirmOverCap:
        openOverCapConfirm(app);
        return;
    default:
        // A refusal's enum value is also its text index: `kNoMoney` is 14 and shows text 14. A new
        // refusal therefore needs a value that matches its text.
        ui::tip(app, text(app, static_cast<std::size_t>(step)));
        return;
    }
}

void pickSoulDeputy(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& t = table(app);
    if (!t.mainCard) {
        return;
    }
    // Refuses before the list opens, as no deputy could raise a card at its cap: with cap 5, a
    // main card at 5 stops here and one at 4 goes on.
    if (t.mainCard->soulLvl >= mainCap(app)) {
        ui::tip(app, text(app, 7));
        return;
    }
    // The list works from the handed-over main card, so the copy is renewed before the list is set
    // up. The module runs first too, ahead of the `gui13_init` call.
    handOverMain(app);
    app.modules().exec(kCardListModule);
    if (auto scene = ui::pushLayoutScene(app, "GUI13", kCardListKey)) {
        scene->setName(kCardListKey);
        gui13_init(app, *scene, Gui13Model::kCardlinghunSelect, std::nullopt, false, std::nullopt);
    }
}

void gui34Module(app::App& app)
{
    // The main card and the deputy pass through the card list's hand-over state.
    app.modules().need({kCardListModule});
    // The handlers below reach this state through `table`, so it is created once here and reused
    // by every opening of the screen.
    app.makeState<Gui34Table>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kSoulSlot);
    app::App* a = &app;
    fuc.on<UpShiftCard>([a](const data::StoreUpdate& update) { onUpgraded(*a, update); });
    fuc.on<SoulGuideStep>([a](const data::PlayerUpdate& update) {
        a->state<app::AnalyticsTracker>().MissionCompleted(*a);
        app::updatePlayerCache(*a, update);
    });
    ui::setHandler(app, std::string(kSoulUpgradeHandler), [a](host::Node&) { soulUpgrade(*a); });
    ui::setHandler(app, std::string(kSoulListHandler), [a](host::Node&) { backToList(*a, ui::kConfirmSound); });
    ui::setHandler(app, std::string(kSoulDeputyHandler), [a](host::Node&) { pickSoulDeputy(*a); });
    ui::setHandler(app, std::string(kSoulBackHandler), [a](host::Node&) { backToList(*a, ui::kCancelSound); });
    app.entries().define<Gui34InitP>([a](const data::SoulMaterial& deputy) { gui34_initP(*a, deputy); });
}

} // namespace cards
