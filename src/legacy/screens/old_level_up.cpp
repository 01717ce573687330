#include "legacy/screens/old_level_up.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/open_screen.h"
#include "app/scene_id_stack.h"
#include "app/scene_table.h"
#include "data/card_images.h"
#include "data/card_levels.h"
#include "host/engine/actions_composite.h"
#include "host/engine/actions_instant.h"
#include "host/engine/actions_interval.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/net/card_mgr.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_card.h"
#include "legacy/screens/card_detail_push.h"
#include "legacy/screens/old_growth.h"
#include "screens/cards/cards_entries.h"
#include "screens/cards/evolve_legacy.h"
#include "ui/icon_tips.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr host::Size kListSize{207, 310};
constexpr host::Size kRowSize{207, 55};
constexpr host::Vec2 kRowPlace{103.5, 27.5};
constexpr double kPanelShift = 230;
constexpr double kPanelSlide = 0.3;
constexpr double kCopyFlight = 0.5;
constexpr int kCoverPriority = -128;
constexpr int kEffectZ = 40;
constexpr host::Color3B kGreen{0, 255, 0};
constexpr host::Color3B kWhite{255, 255, 255};
constexpr std::string_view kGuideLevel5Open = "SceneTable.shengjiScene.level5_level1.gd";
constexpr std::string_view kGuideSlot = "SceneTable.shengjiScene.level5_level2.gd";
constexpr std::string_view kGuideToggle = "SceneTable.shengjiScene.level5_level3.gd";
constexpr std::string_view kGuidePanelClosed = "SceneTable.shengjiScene.level5_level4.gd";
constexpr std::string_view kGuideFinished = "SceneTable.zhenrongScene.levelUp_level5_finished.gd";

struct Win07dModuleState {
    OwnHandlers own;
    std::unique_ptr<OpenScreenHook<LevelupCardCallback>> hook;
};

host::Node* rootNode(app::App& app)
{
    return win07dTable(app).root.lock().get();
}

std::shared_ptr<host::Node> panel(app::App& app)
{
    return win07dTable(app).panel.lock();
}

template <class T>
std::shared_ptr<T> w(app::App& app, std::string_view name)
{
    host::Node* root = rootNode(app);
    return root != nullptr ? memberOf<T>(*root, name) : nullptr;
}

void setText(app::App& app, std::string_view member, const std::string& text, host::Color3B colour = kWhite)
{
    if (auto label = w<host::LabelTTF>(app, member)) {
        label->setString(text);
        label->setColor(colour);
    }
}

void guide(app::App& app, std::string_view step)
{
    if (legacyLevel(app) == 5) {
        ui::freshGuider(app, "", std::string(step), app.director().runningScene().get());
    }
}

double percentOf(double exp, double need)
{
    return need > 0 ? std::clamp(exp / need * 100, 0.0, 100.0) : 0;
}

void setBar(app::App& app, double percent)
{
    if (auto bar = win07dTable(app).bar.lock()) {
        bar->setPercentage(percent);
    }
}

double levelCap(const data::OlderCardRecord& card)
{
    return data::getCurrMaxLevel(card.quality.value_or(0));
}

// --- prediction --------------------------------------------------------------------------------

double gainedExp(const Win07dData& d, std::optional<std::size_t> without = std::nullopt)
{
    double sum = 0;
    for (const std::size_t i : d.selectedCards) {
        if (i != without && i < d.materialCards.size()) {
            sum += d.materialCards[i].offerExp;
        }
    }
    return std::floor(sum);
}

std::optional<data::LevelReached> reached(app::App& app, const data::OlderCardRecord& main, double gained)
{
    auto r = data::getLevelWithCardTotalExp(ui::repository(app), main.Exp.value_or(0) + gained, main.level.value_or(1),
                                            main.quality.value_or(0));
    if (!r) {
        // A table that lacks a level's row gives no prediction: the player is told, not left
        // with a selection that seems to do nothing.
        app.debug().echo("win07d: " + r.error());
        colouredTip(app, rootNode(app), "cr", kNoExpRowTip);
        return std::nullopt;
    }
    return *r;
}

void predict(app::App& app)
{
    auto& d = win07dData(app);
    d.getExpNum = gainedExp(d);
    if (!d.targetCard) {
        d.costGoldNum = 0;
        return;
    }
    const auto& main = *d.targetCard;
    data::OlderCardRecord p = main;
    if (auto r = reached(app, main, d.getExpNum)) {
        d.predictionCapped = r->capped;
        p.level = r->level.value_or(main.level.value_or(1));
        p.Level = p.level;
        p.Exp = r->rest.value_or(main.Exp.value_or(0));
        p.maxExp = r->next.value_or(main.maxExp.value_or(0));
        if (r->capped && !r->level) {
            p.level = levelCap(main);
            p.Exp = p.maxExp;
        }
    }
    if (p.ID && p.level != main.level) {
        data::CardOverrides at;
        at.lvl = static_cast<long long>(*p.level);
        if (auto view = data::getShowDataWithUId(ui::repository(app), *p.ID, at, ui::viewTrace(app))) {
            p.HP = view->HP;
            p.Attack = view->Attack;
            p.Speed = view->Speed;
        }
    }
    d.predictCard = p;
    d.costGoldNum = oldCardRules(app).getLevelUpMoney(main.level.value_or(1), static_cast<int>(d.selectedCards.size()));
}

// --- showing -----------------------------------------------------------------------------------

void showCard(app::App& app, const data::OlderCardRecord* card, bool predicted)
{
    auto& d = win07dData(app);
    const auto* main = d.targetCard ? &*d.targetCard : nullptr;
    for (const char* name : {"imgName", "imgAvatar"}) {
        if (auto pic = w<host::Sprite>(app, name)) {
            pic->setVisible(card != nullptr);
        }
    }
    if (card == nullptr) {
        for (const char* name : {"lblName", "lblLevel", "lblExp", "lblHp", "lblAtk", "lblDef"}) {
            setText(app, name, "");
        }
        setBar(app, 0);
        return;
    }
    const auto trace = ui::viewTrace(app);
    const std::string pic = card->avatarPic.value_or("");
    if (auto plate = w<host::Sprite>(app, "imgName")) {
        ui::makeIcon(*plate, data::getCardSpriteFrame(ui::engine(app).textures, pic, "name", trace));
    }
    if (auto avatar = w<host::Sprite>(app, "imgAvatar")) {
        // The picture kind "all" is none the lookup knows: the card's icon is shown.
        ui::makeIcon(*avatar, data::getCardSpriteFrame(ui::engine(app).textures, pic, "icon", trace));
    }
    setText(app, "lblName", card->Name.value_or(""));
    const bool higher = predicted && main && card->level.value_or(0) > main->level.value_or(0);
    const bool gained = predicted && d.addedExp != 0;
    setText(app, "lblLevel", wholeText(card->level.value_or(0)) + "/" + wholeText(levelCap(*card)),
            higher ? kGreen : kWhite);
    setText(app, "lblExp", wholeText(card->Exp.value_or(0)) + "/" + wholeText(card->maxExp.value_or(0)),
            gained ? kGreen : kWhite);
    const HpAtkDef f = finalHpAtkDef(*card);
    setText(app, "lblHp", wholeText(f.hp));
    setText(app, "lblAtk", wholeText(f.atk));
    setText(app, "lblDef", wholeText(f.def));
    setBar(app, percentOf(card->Exp.value_or(0), card->maxExp.value_or(0)));
}

void showGains(app::App& app, bool shown)
{
    auto& d = win07dData(app);
    const bool any = shown && d.addedHP != 0;
    setText(app, "lblAddedHp", any ? "+" + wholeText(d.addedHP) : "", kGreen);
    setText(app, "lblAddedAtk", any ? "+" + wholeText(d.addedPA) : "", kGreen);
    setText(app, "lblAddedDef", any ? "+" + wholeText(d.addedPD) : "", kGreen);
}

void showFigures(app::App& app)
{
    auto& d = win07dData(app);
    for (const char* name : {"lblGetExp", "lblPanelGetExp"}) {
        setText(app, name, wholeText(d.getExpNum));
    }
    for (const char* name : {"lblCost", "lblPanelCost"}) {
        setText(app, name, wholeText(d.costGoldNum));
    }
    d.haveMoney = legacyMoney(app);
    d.haveGold = legacyGold(app);
    setText(app, "lblHaveMoney", wholeText(d.haveMoney));
    setText(app, "lblHaveGold", wholeText(d.haveGold));
}

void drawSlots(app::App& app)
{
    auto& d = win07dData(app);
    const auto trace = ui::viewTrace(app);
    for (int s = 1; s <= win07dMaxMaterialCardsNum; ++s) {
        const std::size_t held = d.currMaterials[static_cast<std::size_t>(s - 1)];
        const auto n = std::to_string(s);
        auto empty = w<host::Sprite>(app, "imgSlotEmpty" + n);
        auto head = w<host::Sprite>(app, "imgSlotHead" + n);
        auto frame = w<host::Sprite>(app, "imgSlotFrame" + n);
        if (empty) {
            empty->setVisible(held == 0);
        }
        if (head) {
            head->setVisible(held != 0);
        }
        if (frame) {
            frame->setVisible(held != 0);
        }
        if (held == 0 || held > d.materialCards.size()) {
            continue;
        }
        const auto& card = d.materialCards[held - 1].card;
        if (head) {
            // The kind "head" is none the lookup knows: the card's icon is shown.
            ui::makeIcon(
                *head, data::getCardSpriteFrame(ui::engine(app).textures, card.avatarPic.value_or(""), "icon", trace));
        }
        if (frame) {
            // `getSmallQualitySpriteFrame`: the quality frame of the card table's sheet.
            if (auto q = data::getQualitySpriteFrame(ui::engine(app).spriteFrames, card.quality.value_or(0))) {
                frame->setSpriteFrame(q);
            }
        }
    }
}

void resync(app::App& app)
{
    auto& d = win07dData(app);
    for (auto& slot : d.currMaterials) {
        if (slot != 0 && std::find(d.selectedCards.begin(), d.selectedCards.end(), slot - 1) == d.selectedCards.end()) {
            slot = 0;
        }
    }
    for (const std::size_t i : d.selectedCards) {
        if (std::find(d.currMaterials.begin(), d.currMaterials.end(), i + 1) != d.currMaterials.end()) {
            continue;
        }
        if (auto free = std::find(d.currMaterials.begin(), d.currMaterials.end(), 0u); free != d.currMaterials.end()) {
            *free = i + 1;
        }
    }
}

void enableSlots(app::App& app, bool on)
{
    for (int s = 1; s <= win07dMaxMaterialCardsNum; ++s) {
        if (auto b = w<host::MenuItem>(app, "btnSlot" + std::to_string(s))) {
            b->setEnabled(on);
        }
    }
    if (auto b = w<host::MenuItem>(app, "btnLevelUp")) {
        b->setEnabled(on);
    }
}

void reloadList(app::App& app)
{
    if (auto list = win07dTable(app).list.lock()) {
        list->reloadData();
    }
    if (auto tip = w<host::LabelTTF>(app, "lblEmptyList")) {
        tip->setVisible(win07dData(app).materialCards.empty());
    }
}

void refresh(app::App& app)
{
    auto& d = win07dData(app);
    showCard(app, d.targetCard ? &*d.targetCard : nullptr, false);
    showFigures(app);
    reloadList(app);
    drawSlots(app);
    if (auto p = w<host::Node>(app, "pnlMainCard")) {
        p->setVisible(d.targetCard.has_value());
    }
    if (auto p = w<host::Node>(app, "pnlNoMainCard")) {
        p->setVisible(!d.targetCard);
    }
}

// --- preview blinking ---------------------------------------------------------------------------

void stopBlink(app::App& app)
{
    auto& d = win07dData(app);
    if (d.blink != 0) {
        app.director().scheduler().unschedule(d.blink);
        d.blink = 0;
    }
    d.isValueChange = false;
    showGains(app, false);
    if (d.targetCard) {
        showCard(app, &*d.targetCard, false);
    }
}

void togglePreview(app::App& app)
{
    auto& d = win07dData(app);
    d.isValueChange = !d.isValueChange;
    if (!d.isValueChange || !d.predictCard || !d.targetCard) {
        if (d.targetCard) {
            showCard(app, &*d.targetCard, false);
        }
        return;
    }
    const HpAtkDef now = finalHpAtkDef(*d.targetCard);
    const HpAtkDef then = finalHpAtkDef(*d.predictCard);
    d.addedExp = d.getExpNum;
    d.addedHP = then.hp - now.hp;
    d.addedPA = then.atk - now.atk;
    d.addedPD = then.def - now.def;
    showCard(app, &*d.predictCard, true);
    showGains(app, true);
}

void startOrStopBlink(app::App& app)
{
    auto& d = win07dData(app);
    if (d.selectedCards.empty()) {
        stopBlink(app);
        return;
    }
    if (d.blink == 0) {
        app::App* a = &app;
        d.blink = app.director().scheduler().schedule([a](double) { togglePreview(*a); }, 1.0);
    }
}

// --- the material list --------------------------------------------------------------------------

void resetSelection(app::App& app)
{
    auto& d = win07dData(app);
    d.addedExp = d.addedHP = d.addedPA = d.addedPD = 0;
    d.getExpNum = d.costGoldNum = 0;
    d.selectedCards.clear();
    d.currMaterials.fill(0);
    d.isUnenableCellSelect = false;
    d.materialCards.clear();
    if (!d.targetCard) {
        return;
    }
    auto cards = getAllCardsDataWithExceptedUids(app, d.targetCard->UID.value_or(0));
    removeLockedAndArmyCards(app, cards);
    for (auto& c : cards) {
        data::OfferCard offer{c.ID.value_or(0), c.level.value_or(1), c.quality.value_or(0), c.Exp.value_or(0)};
        auto exp = data::getCardOfferExp(ui::repository(app), offer);
        d.materialCards.push_back({std::move(c), exp ? *exp : 0});
    }
    sortMaterials(d.materialCards);
}

bool isSelected(const Win07dData& d, std::size_t i)
{
    return std::find(d.selectedCards.begin(), d.selectedCards.end(), i) != d.selectedCards.end();
}

host::NodePtr buildRow(app::App& app, std::size_t index)
{
    auto cell = host::Node::create();
    cell->setContentSize(kRowSize);
    auto& d = win07dData(app);
    auto built = ui::readLayout(app, std::string(kOldLevelUpRow));
    if (!built || index >= d.materialCards.size()) {
        return cell;
    }
    auto row = built->root;
    row->setPosition(kRowPlace);
    cell->addChild(row);
    const auto& m = d.materialCards[index];
    const bool selected = isSelected(d, index);
    if (auto name = memberOf<host::LabelTTF>(*row, "lblName")) {
        name->setString(m.card.Name.value_or(""));
    }
    if (auto level = memberOf<host::LabelTTF>(*row, "lblLevel")) {
        level->setString(wholeText(m.card.level.value_or(0)));
    }
    if (auto exp = memberOf<host::LabelTTF>(*row, "lblOfferExp")) {
        exp->setString(wholeText(m.offerExp));
    }
    if (auto check = memberOf<host::Sprite>(*row, "imgCheck")) {
        check->setVisible(selected);
    }
    if (auto frame = memberOf<host::Sprite>(*row, "imgFrame")) {
        if (auto q = data::getQualitySpriteFrame(ui::engine(app).spriteFrames, m.card.quality.value_or(0))) {
            frame->setSpriteFrame(q);
        }
    }
    app::App* a = &app;
    if (auto select = memberOf<host::MenuItem>(*row, "btnSelect")) {
        select->setEnabled(selected || d.selectedCards.size() < static_cast<std::size_t>(win07dMaxMaterialCardsNum));
        select->setCallback([a, index](host::MenuItem&) {
            auto& s = win07dData(*a);
            if (!isSelected(s, index) && s.isUnenableCellSelect) {
                return;
            }
            toggleMaterial(*a, index);
        });
    }
    if (auto head = memberOf<host::MenuItem>(*row, "btnHead")) {
        // `win08a_init(uid, kNoneHandle)`: the card detail only shows the card.
        const long long uid = m.card.UID.value_or(0);
        head->setCallback([a, uid](host::MenuItem&) { pushCardDetail(*a, uid, ui::kJustTose); });
    }
    return cell;
}

void buildList(app::App& app)
{
    auto holder = w<host::Node>(app, "materialList");
    if (!holder) {
        return;
    }
    holder->removeAllChildren();
    app::App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [a](host::TableView&) { return win07dData(*a).materialCards.size(); };
    source.cellAtIndex = [a](host::TableView&, std::size_t index) { return buildRow(*a, index); };
    auto list = ui::createListView(app, kListSize, host::ScrollDirection::Vertical, source, kRowSize);
    ui::addScrollIndicator(app, *list, {kListSize.width, 70});
    holder->addChild(list);
    win07dTable(app).list = list;
}

// --- the answer: effects and the exp-bar run ---------------------------------------------------

void removeCover(app::App& app)
{
    if (auto cover = win07dTable(app).cover.lock()) {
        cover->removeFromParent();
    }
}

void stopTicker(app::App& app)
{
    auto& d = win07dData(app);
    if (d.ticker != 0) {
        app.director().scheduler().unschedule(d.ticker);
        d.ticker = 0;
    }
}

void endRun(app::App& app)
{
    auto& d = win07dData(app);
    removeCover(app);
    stopTicker(app);
    d.elapsed = 0;
    d.levelsPassed = 0;
    d.running = false;
    resetSelection(app);
    if (auto fresh = oldCardRecord(app, d.answeredUid)) {
        if (!d.targetCard) {
            d.targetCard = *fresh;
        } else {
            data::copyCardData(*d.targetCard, *fresh);
            d.targetCard->ID = fresh->ID;
            d.targetCard->level = fresh->level;
        }
        d.predictCard = d.targetCard;
    }
    refresh(app);
    guide(app, kGuideFinished);
}

void tick(app::App& app, double dt, const std::vector<BarLeg>& legs, HpAtkDef from, HpAtkDef gain)
{
    auto& d = win07dData(app);
    d.elapsed = std::min(kExpBarSeconds, d.elapsed + dt);
    const BarPoint at = expBarAt(legs, d.elapsed);
    const auto& main = *d.targetCard;
    const double quality = main.quality.value_or(0);
    while (d.levelsPassed < at.levelsPassed) {
        ++d.levelsPassed;
        const double level = main.level.value_or(1) + d.levelsPassed;
        if (auto need = data::getExpWithLevel(ui::repository(app), level, quality)) {
            d.shownMax = *need;
        }
        setText(app, "lblLevel", wholeText(level) + "/" + wholeText(levelCap(main)));
    }
    setBar(app, at.percent);
    const double t = d.elapsed / kExpBarSeconds;
    setText(app, "lblHp", wholeText(from.hp + gain.hp * t));
    setText(app, "lblAtk", wholeText(from.atk + gain.atk * t));
    setText(app, "lblDef", wholeText(from.def + gain.def * t));
    setText(app, "lblExp", wholeText(d.shownMax * at.percent / 100) + "/" + wholeText(d.shownMax));
    if (d.elapsed >= kExpBarSeconds) {
        endRun(app);
    }
}

void startBarRun(app::App& app)
{
    auto& d = win07dData(app);
    if (!d.targetCard || !d.predictCard) {
        endRun(app);
        return;
    }
    const auto& main = *d.targetCard;
    const auto& p = *d.predictCard;
    const double s = percentOf(main.Exp.value_or(0), main.maxExp.value_or(0));
    const double e = percentOf(p.Exp.value_or(0), p.maxExp.value_or(0));
    const int n = static_cast<int>(p.level.value_or(0) - main.level.value_or(0));
    auto legs = expBarLegs(s, e, n);
    const HpAtkDef from = finalHpAtkDef(main);
    const HpAtkDef to = finalHpAtkDef(p);
    const HpAtkDef gain{to.hp - from.hp, to.atk - from.atk, to.def - from.def};
    d.elapsed = 0;
    d.levelsPassed = 0;
    auto need = data::getExpWithLevel(ui::repository(app), main.level.value_or(1), main.quality.value_or(0));
    d.shownMax = need ? *need : 0;
    app::App* a = &app;
    stopTicker(app);
    d.ticker =
        app.director().scheduler().schedule([a, legs, from, gain](double dt) { tick(*a, dt, legs, from, gain); }, 0.0);
}

// Plays a layout's "Default Timeline" at a place of the panel; `ended` runs once at its end.
host::NodePtr playEffect(app::App& app, std::string_view layout, host::Vec2 at, std::function<void()> ended)
{
    auto p = panel(app);
    auto built = ui::readLayout(app, std::string(layout));
    auto manager = built ? host::layoutAnimationManager(*built->root) : nullptr;
    if (!p || !manager || !manager->hasSequence("Default Timeline")) {
        if (ended) {
            ended();
        }
        return nullptr;
    }
    auto node = built->root;
    node->setPosition(at);
    p->addChild(node, kEffectZ);
    std::weak_ptr<host::Node> weak = node;
    manager->setCompletedCallback([weak, ended = std::move(ended)](const std::string&) {
        if (auto n = weak.lock()) {
            n->removeFromParent();
        }
        if (ended) {
            ended();
        }
    });
    manager->runAnimationsForSequenceNamed("Default Timeline");
    return node;
}

std::vector<host::Vec2> filledSlotPlaces(app::App& app)
{
    std::vector<host::Vec2> out;
    for (int s = 1; s <= win07dMaxMaterialCardsNum; ++s) {
        if (win07dData(app).currMaterials[static_cast<std::size_t>(s - 1)] == 0) {
            continue;
        }
        if (auto b = w<host::Node>(app, "btnSlot" + std::to_string(s))) {
            out.push_back(b->getPosition());
        }
    }
    return out;
}

host::Vec2 avatarPlace(app::App& app)
{
    auto avatar = w<host::Node>(app, "imgAvatar");
    return avatar ? avatar->getPosition() : host::Vec2{60, 318};
}

void glowThenRun(app::App& app)
{
    app::App* a = &app;
    playEffect(app, kOldLevelUpEffects[2], avatarPlace(app), [a] { startBarRun(*a); });
}

void flyCopies(app::App& app, const std::vector<host::Vec2>& places)
{
    auto p = panel(app);
    if (!p) {
        return;
    }
    app::App* a = &app;
    auto copies = std::make_shared<std::vector<std::weak_ptr<host::Node>>>();
    bool first = true;
    for (const auto& place : places) {
        auto built = ui::readLayout(app, std::string(kOldLevelUpEffects[1]));
        if (!built) {
            continue;
        }
        auto copy = built->root;
        copy->setPosition(place);
        p->addChild(copy, kEffectZ);
        copies->push_back(copy);
        std::vector<host::FiniteTimeActionPtr> steps{host::MoveTo::create(kCopyFlight, avatarPlace(app))};
        if (first) {
            steps.push_back(host::CallFunc::create([a, copies] {
                for (auto& c : *copies) {
                    if (auto n = c.lock()) {
                        n->removeFromParent();
                    }
                }
                glowThenRun(*a);
            }));
            first = false;
        }
        copy->runAction(host::Sequence::create(steps));
    }
    if (first) {
        glowThenRun(app);
    }
}

void coverScene(app::App& app)
{
    auto p = panel(app);
    if (!p) {
        return;
    }
    auto cover = host::Layer::create();
    cover->enableTouch(kCoverPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    p->addChild(cover, kEffectZ + 10);
    win07dTable(app).cover = cover;
}

// --- handlers ------------------------------------------------------------------------------------

void openPanel(app::App& app)
{
    auto& d = win07dData(app);
    auto p = w<host::Node>(app, "pnlMaterial");
    if (!p || d.isShowPanel) {
        return;
    }
    d.isShowPanel = true;
    p->runAction(host::MoveBy::create(kPanelSlide, {-kPanelShift, 0}));
    enableSlots(app, false);
    if (auto ok = w<host::MenuItem>(app, "btnOk")) {
        ok->setEnabled(true);
    }
}

void addTouchStrip(app::App& app)
{
    auto p = panel(app);
    if (!p) {
        return;
    }
    auto strip = host::Layer::create();
    app::App* a = &app;
    // A touch that starts in the strip left of the open panel closes it, as the OK button does.
    strip->enableTouch(kCoverPriority, false, [a](host::Layer::TouchEvent ev, const host::Touch& t) {
        if (ev != host::Layer::TouchEvent::Began || !win07dData(*a).isShowPanel) {
            return false;
        }
        const auto at = t.location;
        if (at.x >= 0 && at.x <= 110 && at.y >= 60 && at.y <= 400) {
            closeMaterialPanel(*a);
            return true;
        }
        return false;
    });
    p->addChild(strip);
}

void defineHandlers(app::App& app, OwnHandlers& own)
{
    app::App* a = &app;
    defineLevelUpHandlers(
        app, own,
        {.screen = std::string(kOldLevelUpModule),
         .exit = [a] { win07dExit(*a); },
         .mainUid = [a] { return win07dData(*a).targetCard ? win07dData(*a).targetCard->UID.value_or(0) : 0; },
         .levelUp = [a] { levelUpButton(*a); },
         .closePanel = [a] { closeMaterialPanel(*a); }});
}

Win07dModuleState& moduleState(app::App& app)
{
    return app.state<Win07dModuleState>();
}

} // namespace

void defineLevelUpHandlers(app::App& app, OwnHandlers& own, CarriedLevelUp screen)
{
    app::App* a = &app;
    auto shared = std::make_shared<CarriedLevelUp>(std::move(screen));
    own.set("menuhomepageSelector07_09", [a, shared](host::Node&) {
        shared->exit();
        openOldCardPicker(*a, shared->screen);
    });
    own.set("menuhomepageSelector07_13", [shared](host::Node&) { shared->levelUp(); });
    own.set("menuhomepageSelector07_14", [shared](host::Node&) { shared->closePanel(); });
    own.set("menuhomepageSelector07_27", [](host::Node&) {});
    own.set("menuhomepageSelector07_28", [a, shared](host::Node&) {
        auto running = a->director().runningScene();
        if (running && running->getName() == "advanceScene") {
            return;
        }
        a->modules().exec(cards::kEarlierEvolutionModule);
        app::callEntry<cards::Win07gOpen>(*a, shared->mainUid());
    });
    own.set("menuhomepageSelector07_29", [a, shared](host::Node&) { a->debug().echo(shared->screen + ": help"); });
    own.set("menuhomepageSelector07_110", [a, shared](host::Node&) { openOldCardPicker(*a, shared->screen); });
    own.set("menuhomepageSelector07_114", [a](host::Node&) {
        a->state<app::SceneIdStack>().popToHomeScene();
        app::openScreen(*a, "qujingScene");
    });
}

std::vector<BarLeg> expBarLegs(double s, double e, int n)
{
    if (n <= 0) {
        return {{s, e, kExpBarSeconds}};
    }
    const double span = (100 - s) + 100.0 * (n - 1) + e;
    const double u = span > 0 ? kExpBarSeconds / span : 0;
    std::vector<BarLeg> legs{{s, 100, u * (100 - s)}};
    for (int k = 1; k < n; ++k) {
        legs.push_back({0, 100, u * 100});
    }
    legs.push_back({0, e, u * e});
    return legs;
}

BarPoint expBarAt(const std::vector<BarLeg>& legs, double t)
{
    BarPoint at;
    double start = 0;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const auto& leg = legs[i];
        const double end = start + leg.seconds;
        const bool last = i + 1 == legs.size();
        if (t < end || last) {
            const double f = leg.seconds > 0 ? std::clamp((t - start) / leg.seconds, 0.0, 1.0) : 1.0;
            at.percent = leg.from + (leg.to - leg.from) * f;
            return at;
        }
        start = end;
        ++at.levelsPassed;
    }
    return at;
}

void sortMaterials(std::vector<OldMaterial>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const OldMaterial& a, const OldMaterial& b) {
        const double pa = a.card.prof.value_or(0);
        const double pb = b.card.prof.value_or(0);
        if ((pa == 4) != (pb == 4)) {
            return pa == 4;
        }
        if (pa == 4) {
            return a.offerExp > b.offerExp;
        }
        if (a.card.quality.value_or(0) != b.card.quality.value_or(0)) {
            return a.card.quality.value_or(0) < b.card.quality.value_or(0);
        }
        return a.card.level.value_or(0) < b.card.level.value_or(0);
    });
}

Win07dData& win07dData(app::App& app)
{
    return app.state<Win07dData>();
}

Win07dTable& win07dTable(app::App& app)
{
    return app.state<Win07dTable>();
}

void toggleMaterial(app::App& app, std::size_t index)
{
    auto& d = win07dData(app);
    if (index >= d.materialCards.size()) {
        return;
    }
    if (!isSelected(d, index)) {
        if (!d.targetCard) {
            return;
        }
        auto r = reached(app, *d.targetCard, gainedExp(d));
        if (!r) {
            return;
        }
        if (r->capped) {
            d.isUnenableCellSelect = true;
            if (auto* root = rootNode(app)) {
                richPopup(app, *root, "{cr/已达当前等级上限！}");
            }
            return;
        }
        if (d.selectedCards.size() >= static_cast<std::size_t>(win07dMaxMaterialCardsNum)) {
            return;
        }
        d.isUnenableCellSelect = false;
        d.selectedCards.push_back(index);
    } else {
        std::erase(d.selectedCards, index);
        d.isUnenableCellSelect = false;
    }
    predict(app);
    if (d.selectedCards.size() >= static_cast<std::size_t>(win07dMaxMaterialCardsNum)) {
        d.isUnenableCellSelect = true;
    }
    showFigures(app);
    reloadList(app);
    startOrStopBlink(app);
    guide(app, kGuideToggle);
}

void tapSlot(app::App& app, int slot)
{
    auto& d = win07dData(app);
    if (!d.targetCard) {
        colouredTip(app, rootNode(app), "cy", "请先选择主卡牌");
        return;
    }
    if (slot < 1 || slot > win07dMaxMaterialCardsNum) {
        return;
    }
    std::size_t& held = d.currMaterials[static_cast<std::size_t>(slot - 1)];
    if (held == 0) {
        openPanel(app);
    } else {
        const std::size_t index = held - 1;
        held = 0;
        toggleMaterial(app, index);
        resync(app);
        drawSlots(app);
    }
    startOrStopBlink(app);
    guide(app, kGuideSlot);
}

void closeMaterialPanel(app::App& app)
{
    auto& d = win07dData(app);
    auto p = w<host::Node>(app, "pnlMaterial");
    if (!d.isShowPanel || !p) {
        return;
    }
    d.isShowPanel = false;
    if (auto ok = w<host::MenuItem>(app, "btnOk")) {
        ok->setEnabled(false);
    }
    app::App* a = &app;
    p->runAction(host::Sequence::create(host::MoveBy::create(kPanelSlide, {kPanelShift, 0}),
                                        host::CallFunc::create([a] { enableSlots(*a, true); })));
    resync(app);
    drawSlots(app);
    guide(app, kGuidePanelClosed);
}

void levelUpButton(app::App& app)
{
    ui::freshGuider(app, "", "-1", app.director().runningScene().get());
    auto& d = win07dData(app);
    host::Node* scene = rootNode(app);
    if (!d.targetCard) {
        colouredTip(app, scene, "cy", "请先选择主卡牌");
        return;
    }
    if (d.selectedCards.empty()) {
        colouredTip(app, scene, "cy", "请选择材料卡牌");
        return;
    }
    std::vector<double> materials;
    for (const std::size_t i : d.selectedCards) {
        materials.push_back(static_cast<double>(d.materialCards[i].card.UID.value_or(0)));
    }
    if (legacyMoney(app) < d.costGoldNum) {
        colouredTip(app, scene, "cr", "银子不足");
        return;
    }
    switch (data::isCanLevelup(*d.targetCard)) {
    case 1:
        colouredTip(app, scene, "cy", "等级已达到当前品质的最高等级");
        return;
    case 2:
        colouredTip(app, scene, "cy", "已达到最高成长等级");
        return;
    default:
        sendCardLevelupRequest(app, static_cast<double>(d.targetCard->UID.value_or(0)), materials);
    }
}

void levelupCardCallback(app::App& app, long long uid)
{
    auto& d = win07dData(app);
    d.answeredUid = uid;
    d.running = true;
    stopBlink(app);
    coverScene(app);
    const auto places = filledSlotPlaces(app);
    if (places.empty()) {
        // No filled slot (emptied while the answer travelled): straight to the bar.
        glowThenRun(app);
        return;
    }
    app::App* a = &app;
    bool first = true;
    for (int s = 1; s <= win07dMaxMaterialCardsNum; ++s) {
        if (d.currMaterials[static_cast<std::size_t>(s - 1)] == 0) {
            continue;
        }
        for (const char* part : {"imgSlotHead", "imgSlotFrame"}) {
            if (auto n = w<host::Node>(app, part + std::to_string(s))) {
                n->runAction(host::ScaleTo::create(0.4, 0));
            }
        }
        auto at = w<host::Node>(app, "btnSlot" + std::to_string(s));
        playEffect(app, kOldLevelUpEffects[0], at ? at->getPosition() : host::Vec2{},
                   first ? std::function<void()>([a, places] { flyCopies(*a, places); }) : std::function<void()>{});
        first = false;
    }
}

void win07dExit(app::App& app)
{
    auto& d = win07dData(app);
    stopTicker(app);
    if (d.blink != 0) {
        app.director().scheduler().unschedule(d.blink);
        d.blink = 0;
    }
    if (d.running) {
        removeCover(app);
        d.running = false;
    }
}

void win07d_init(app::App& app, long long uid)
{
    auto scene = ui::sceneOrRunning(app, std::string(kOldLevelUpScene));
    host::NodePtr root = scene ? app::rootLayerOf(*scene) : nullptr;
    auto part = root ? memberOf<host::Node>(*root, kOldLevelUpPanel) : nullptr;
    if (!part) {
        traceStop(app, "win07d_init: the running scene holds no old level-up part; stopped");
        return;
    }
    auto& t = win07dTable(app);
    t = {};
    t.root = root;
    t.panel = part;
    part->setVisible(true);
    app::App* a = &app;
    part->setOnExitCallback([a](host::Node&) { win07dExit(*a); });
    addTouchStrip(app);
    moduleState(app).own.bind(*part);
    for (int s = 1; s <= win07dMaxMaterialCardsNum; ++s) {
        if (auto b = w<host::MenuItem>(app, "btnSlot" + std::to_string(s))) {
            b->setCallback([a, s](host::MenuItem&) { tapSlot(*a, s); });
        }
    }
    if (auto sprite = w<host::Sprite>(app, "imgExpBar"); sprite && sprite->getParent() != nullptr) {
        auto timer = host::ProgressTimer::create(host::Sprite::createWithTexture(sprite->getTexture()));
        timer->setMidpoint({0, 0.5});
        timer->setBarChangeRate({1, 0});
        timer->setPosition(sprite->getPosition());
        timer->setScaleX(sprite->getScaleX());
        timer->setScaleY(sprite->getScaleY());
        timer->setPercentage(0);
        sprite->getParent()->addChild(timer, sprite->getZOrder());
        sprite->setVisible(false);
        t.bar = timer;
    }
    showGains(app, false);
    auto& d = win07dData(app);
    d.isShowPanel = false;
    d.running = false;
    if (uid != 0) {
        d.targetCard = oldCardRecord(app, uid);
        d.predictCard = d.targetCard;
    }
    resetSelection(app);
    buildList(app);
    refresh(app);
    if (auto p = w<host::Node>(app, "pnlMaterial")) {
        p->setPosition(p->getPosition() + host::Vec2{kPanelShift, 0});
        p->setVisible(true);
    }
    if (auto ok = w<host::MenuItem>(app, "btnOk")) {
        ok->setEnabled(false);
    }
    guide(app, kGuideLevel5Open);
    moduleState(app).hook->install(app);
}

void win07dModule(app::App& app)
{
    app.makeState<Win07dData>();
    app.makeState<Win07dTable>();
    oldCardModule(app);
    auto& m = app.makeState<Win07dModuleState>();
    defineHandlers(app, m.own);
    m.own.defineMissing(app);
    app::App* a = &app;
    m.hook = std::make_unique<OpenScreenHook<LevelupCardCallback>>(
        [a] { return shownOnRunningScene(*a, win07dTable(*a).panel.lock()); },
        [a](long long uid) { levelupCardCallback(*a, uid); });
    m.hook->install(app);
    // The leftover of the current card list: without the legacy client it stops before any switch,
    // and the player stays where they were.
    app.entries().define<cards::Win07dInit>([a](long long uid, const std::vector<long long>&) {
        if (legacyPlayer(*a, "win07d_init") == nullptr) {
            traceStop(*a, "win07d_init: no legacy client; the old level-up screen stays closed");
            return;
        }
        if (ui::pushLayoutScene(*a, std::string(kOldLevelUpLayout), std::string(kOldLevelUpScene)) == nullptr) {
            traceStop(*a, "win07d_init: shengjiScene could not be built; stopped");
            return;
        }
        win07d_init(*a, uid);
    });
}

} // namespace legacy
