/*
 * Runs the card list, one scene that serves as the bag and as the picker for level-up, evolution,
 * fate and soul screens. `gui13Init` turns the opening's arguments into a `Gui13Model`, and
 * `gui13_init` resets the choice, builds the filtered list and shows it in a table view whose rows
 * `buildRow` fills. A press on a row reaches `onCardSelected`, which opens the next screen, hands
 * the card over or toggles it as a material. `Gui13Data` holds the mode, list and choice between
 * these steps, and `Gui14Data` the level-up target that the choice is measured against. Rows are
 * numbered from 1 here, while the table view counts from 0.
 */
#include "screens/cards/card_list.h"

#include "screens/cards/soul_screen.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/open_screen.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "app/shown_cards.h"
#include "data/card_images.h"
#include "data/item_icons.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "screens/cards/card_level_up.h"
#include "screens/cards/card_list_parts.h"
#include "screens/cards/cards_entries.h"
#include "screens/cards/evolve_screen.h"
#include "ui/home_hub_entries.h"
#include "screens/tutorial/tutorial_entries.h"
#include "ui/button_guards.h"
#include "ui/card_badges.h"
#include "ui/equipment_images.h"
#include "ui/icons.h"
#include "ui/link_screens.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace cards {

namespace {

// `buildListView` finds the list of an earlier opening by this tag and removes it before adding
// the new one.
constexpr int kListTag = 10;
// The tag of the row's layout inside its cell; `refreshCheckMark` uses it to reach a row that is
// already built.
constexpr int kRowNodeTag = 1;
constexpr int kNewMarkZ = 100;
constexpr double kSlideSeconds = 0.33;
constexpr double kSlideDistance = 100;
constexpr host::Color3B kDimmed{100, 100, 100};
constexpr host::Color3B kNormalColour{255, 255, 255};
// Ids of the cards whose rows place the guide's anchor in the level-up target list;
// `kMaterialAnchorCode` does the same in the material list.
constexpr long long kLevelUpAnchorCodes[] = {4004001, 4004101, 4004701};
constexpr long long kMaterialAnchorCode = 4022301;

// The list's visit: the ids a quick insert keeps for the re-apply, and the guide's anchor shown.
struct CardListVisit {
    // Filled by `gui13_init` before it clears the choice and emptied by `reapplyChoice`, so one
    // opening applies them once.
    std::vector<long long> kept;
    // Rows are built again on every reload; this keeps `placeAnchor` from starting the guide a
    // second time in one visit.
    bool anchorShown = false;
};

Gui13Data& data13(app::App& app)
{
    return app.state<Gui13Data>();
}

// Null while the scene table has no scene under the list's key. The pointer owns nothing, so
// callbacks that run later look the scene up again instead of keeping it.
host::Scene* listScene(app::App& app)
{
    auto scene = app.state<app::SceneTable>().scene(kCardListKey);
    return scene.get();
}

host::Node* listRoot(app::App& app)
{
    auto* scene = listScene(app);
    auto root = scene ? app::rootLayerOf(*scene) : nullptr;
    return root.get();
}

template <class T>
std::shared_ptr<T> member(app::App& app, std::string_view name)
{
    auto* root = listRoot(app);
    return root ? app::layoutMember<T>(app, *root, name) : nullptr;
}

void setText(app::App& app, const host::Node& owner, std::string_view name, const std::string& text)
{
    if (auto label = app::layoutMember<host::LabelTTF>(app, owner, name)) {
        label->setString(text);
    }
}

void show(app::App& app, const host::Node& owner, std::string_view name, bool on)
{
    if (auto node = app::layoutMember<host::Node>(app, owner, name)) {
        node->setVisible(on);
    }
}

// Whole numbers print without a fraction, others with at most two decimals and no trailing zeros:
// 12 gives "12", 12.5 goes through "12.50" to "12.5", and 3.999 goes through "4.00" to "4". The
// 1e15 bound keeps the cast to `long long` within range.
std::string number(double v)
{
    if (v == std::floor(v) && std::abs(v) < 1e15) {
        return std::to_string(static_cast<long long>(v));
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') {
        s.pop_back();
    }
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    return s;
}

// Hands the mode's name and the number of chosen cards to home's entry. It has to run after each
// change of either, which is why `gui13_init` and `toggleMaterial` both end with it.
void writeBackModes(app::App& app)
{
    const auto& d = data13(app);
    // Home's back rule reads them; before home's module ran there is no back button to read them.
    if (const auto* fn = app.entries().find<home::CardListBackModes>()) {
        (*fn)(std::string(modelName(d.model)), d.selected.uids.size());
    }
}

// Builds the view from the store at the time of the call, so it can differ from the record in
// `currAllCards`, which dates from the last rebuild.
std::optional<data::CardView> viewOf(app::App& app, long long uid)
{
    return data::getCommonCardDataWithUId(ui::repository(app), uid, ui::store(app).playerHoldCardInfo,
                                          ui::viewTrace(app));
}

bool heldInLineup(app::App& app, long long uid)
{
    const auto& held = ui::store(app).playerHoldCardInfo;
    auto it = held.find(uid);
    return it != held.end() && it->second.hsingFlag;
}

// Picks the records for the current mode, so `d.model` must be set before the call. Most filters
// yield cards alone and are wrapped into `ListRecord`; the soul materials can mix cards and items
// and come back as records already.
std::vector<ListRecord> listFor(app::App& app, Gui13Data& d)
{
    const auto& repo = ui::repository(app);
    const auto& held = ui::store(app).playerHoldCardInfo;
    const auto trace = ui::viewTrace(app);
    const auto wrap = [](const data::CardViews& views) { return std::vector<ListRecord>(views.begin(), views.end()); };
    switch (modeRow(d.model).filter) {
    case ListFilter::All:
        return wrap(data::getAllCardsWithCondictionFunc(repo, held, trace));
    case ListFilter::LevelUpTargets:
        return wrap(data::getAllCardsLvlUpWithCondictionFunc(repo, held, trace));
    case ListFilter::Evolvable:
        return wrap(data::getAllCardsWithjinhuaFunc(repo, held, trace));
    case ListFilter::Sellable:
        return wrap(data::getAllCardsWithSellFunc(repo, held, trace));
    case ListFilter::FateCandidates:
        return wrap(data::getAllCardsWithyuanfenxuanzeFunc(repo, held, app.state<CardHandOvers>().fateBagList, trace));
    case ListFilter::Soul:
        return wrap(
            data::getAllCardsWithlinghunFunc(repo, held, data::isSoulTutorial(ui::store(app).playerInfo), trace));
    case ListFilter::SoulMaterials: {
        const auto& main = app.state<CardHandOvers>().soulMainCard;
        // Soul materials are judged against the main card, so without one the list is empty.
        if (!main) {
            return {};
        }
        return data::getSelectCardsWithlinghunFunc(repo, held, ui::store(app).playerHoldItemInfo, *main,
                                                   data::isSoulTutorial(ui::store(app).playerInfo), trace);
    }
    case ListFilter::None:
    case ListFilter::Pieces:
        break;
    }
    return d.currAllCards; // a mode without a filter keeps the list built last
}

// Filters first, then sorts by `sortCdt`; both the mode and the sort key must be settled before
// this runs. Row numbers taken before a rebuild may name other cards afterwards, which is why the
// choice is held by card id.
void rebuildList(app::App& app)
{
    auto& d = data13(app);
    d.currAllCards = listFor(app, d);
    sortCardList(d.currAllCards, d.sortCdt);
}

// --- the material panel -------------------------------------------------------------------------

void setClearButton(app::App& app, bool on)
{
    if (auto clear = member<host::MenuItem>(app, kClearButton)) {
        clear->setEnabled(on);
        clear->setColor(on ? kNormalColour : kDimmed);
    }
    if (auto picture = member<host::Sprite>(app, kClearPicture)) {
        picture->setGrey(!on);
        picture->setColor(on ? kNormalColour : kDimmed);
    }
}

// Shows the count, the exp and the level the target would reach. It computes nothing itself:
// `recomputeChoice` must have run first, or `getExp` and `nextLevel` still belong to the previous
// choice.
void showMaterialFigures(app::App& app)
{
    auto* root = listRoot(app);
    if (root == nullptr) {
        return;
    }
    const auto& d = data13(app);
    const auto& d14 = app.state<Gui14Data>();
    const auto count = d.selected.uids.size();
    setText(app, *root, kCountLabel, std::to_string(count) + "/10");
    setText(app, *root, kExpLabel, number(d.getExp));
    if (d14.targetCard) {
        // The preview is cut at the target's top level: level 38 with `nextLevel` 45 and `MAXLv`
        // 40 reads "38 →40".
        const auto cap = static_cast<long long>(d14.targetCard->MAXLv);
        setText(app, *root, kLevelLabel,
                std::to_string(d14.targetCard->Level) + " →" + std::to_string(std::min(d14.nextLevel, cap)));
    } else {
        setText(app, *root, kLevelLabel, "");
    }
    setClearButton(app, count > 0);
}

// Sets the captions and the state of an empty choice. The exp and level stay blank until the first
// toggle calls `showMaterialFigures`.
void prepareMaterialPanel(app::App& app, host::Node& root)
{
    const auto& texts = ui::texts(app);
    show(app, root, kBottomPanel, true);
    setText(app, root, kExpCaption, texts.textOrEmpty("gui13", 20));
    setText(app, root, kLevelCaption, texts.textOrEmpty("gui13", 21));
    setText(app, root, kCountCaption, texts.textOrEmpty("gui13", 17));
    setText(app, root, kExpLabel, "");
    setText(app, root, kLevelLabel, "");
    setText(app, root, kCountLabel, "0/10");
    setClearButton(app, false);
}

// --- rows -----------------------------------------------------------------------------------------

void grey(const std::shared_ptr<host::Sprite>& bar)
{
    if (!bar) {
        return;
    }
    bar->setGrey(true);
    for (const auto& child : bar->getChildren()) {
        if (auto* s = dynamic_cast<host::Sprite*>(child.get())) {
            s->setGrey(true);
        }
    }
}

// A negative soul level is shown as 0, followed by the second part of the "gui13" text 13, or by
// nothing if that part is absent.
std::string soulLevelText(app::App& app, const data::CardView& card)
{
    return std::to_string(card.soulLvl > 0 ? card.soulLvl : 0) + ui::texts(app).part("gui13", 13, 2).value_or("");
}

// Prefers the `levelstar` of the card's table row and falls back on the view when there is no row.
// Below 9 the result is the stage, as in "+5". From 9 on, a card with an `advancedCode` that has
// reached `advancedLevel` gets the "gui13" text 12 instead; otherwise it still reads "+9".
std::string evolutionStageText(app::App& app, const data::CardView& card)
{
    const auto* row = ui::repository(app).find("Card", static_cast<double>(card.Id));
    const double stage = row ? row->numberOr("levelstar", 0) : card.LevelStar;
    if (stage < 9) {
        return "+" + number(stage);
    }
    if (row && row->numberOr("advancedCode", 0) > 0 &&
        static_cast<double>(card.Level) >= row->numberOr("advancedLevel", 0)) {
        return ui::texts(app).textOrEmpty("gui13", 12);
    }
    return "+" + number(stage);
}

// Soul material marks: 3 in a line-up, then 1 above the main card's star, 2 above its level.
int soulRefusal(app::App& app, const data::CardView& card)
{
    if (card.hsingFlag) {
        return 3;
    }
    const auto& main = app.state<CardHandOvers>().soulMainCard;
    if (!main) {
        return 0;
    }
    const auto* row = ui::repository(app).find("Card", static_cast<double>(main->cardCode));
    if (row && card.NowQuality > row->numberOr("star", 0)) {
        return 1;
    }
    if (card.Level > main->lvl) {
        return 2;
    }
    return 0;
}

// Records where the guide points for this row and, at guide step 4, starts the guide once per
// visit. Rows are 60 high and counted from 1, so with base 55 row 1 lands at 55 + 258 - 60 = 253
// and row 3 at 133.
void placeAnchor(app::App& app, std::size_t row, double base, const char* step)
{
    auto& d = data13(app);
    d.shengjiYDPos = host::Vec2{130, base + 60 * 4.3 - static_cast<double>(row) * 60};
    tutorial::setHoleAnchor(app, tutorial::kShengjiYDPos, *d.shengjiYDPos);
    auto* scene = listScene(app);
    auto* visit = app::visitState<CardListVisit>(scene);
    if (visit == nullptr || visit->anchorShown || ui::store(app).guideStep().value_or(0) != 4) {
        return;
    }
    visit->anchorShown = true;
    ui::freshGuider(app, "zhezhao", "", scene);
    app::App* a = &app;
    std::string name = step;
    // The first guide call is made at once and the step itself 0.3 seconds later. The callback
    // looks the scene up again, as the list may be gone by then.
    scene->scheduleOnce(
        [a, name](double) {
            if (auto* s = listScene(*a)) {
                ui::freshGuider(*a, "gongneng_yindao1", name, s);
            }
        },
        0.3);
}

// What a card row's marks work on: its quality bar, its icon, its select button and whether the
// card stands in a line-up.
struct CardRowParts {
    std::shared_ptr<host::Sprite> bar;
    host::SpritePtr icon;
    std::shared_ptr<host::MenuItem> select;
    bool inLineup = false;

    // Greys the bar and the icon: a card the mode cannot take.
    void greyOut() const
    {
        grey(bar);
        if (icon) {
            icon->setGrey(true);
        }
    }
};

// The card's face on its row: stars, name, quality bar, power, level and icon.
CardRowParts fillCardFace(app::App& app, host::Node& row, const data::CardView& card, MaterialCardTable& nodes)
{
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    CardRowParts parts;
    for (int i = 1; i <= 6; ++i) {
        // Quality 4 shows star1 to star4 and hides star5 and star6.
        show(app, row, "star" + std::to_string(i), static_cast<double>(i) <= card.NowQuality);
    }
    setText(app, row, kRowName, card.Name);
    parts.bar = app::layoutMember<host::Sprite>(app, row, kRowQualityBar);
    nodes.bar = parts.bar;
    if (parts.bar) {
        ui::setHeadAttackNatureByBar(textures, *parts.bar, card.AttackAttribute, false, trace);
        if (auto frame = data::getBarSpriteFrame(textures, card.NowQuality, trace)) {
            parts.bar->setTexture(frame);
        }
    }
    // The power label only supplies the position: it is hidden and an image-digit label is put in
    // its place, under the same parent so that the coordinates match. At scale 0.5 each 22 by 26
    // digit takes 11 by 13.
    if (auto power = app::layoutMember<host::LabelTTF>(app, row, kRowPower)) {
        auto digits = host::LabelAtlas::create(textures, std::to_string(card.fc), "number/font_669.png", 22, 26, '0');
        digits->setScale(0.5);
        digits->setAnchorPoint({0.5, 0.5});
        digits->setPosition(power->getPosition());
        if (auto* parent = power->getParent()) {
            parent->addChild(digits);
        }
        power->setVisible(false);
        if (card.Id != 0) {
            // Ties the label to the card's id as its power figure, and the level label below gets
            // the same. A mode that writes other text into the level label must call
            // `forgetCardFigure` on it.
            app::noteCardFigure(app, digits, card.UID, app::CardFigure::Power);
        }
    }
    setText(app, row, kRowLevel, "Lv " + std::to_string(card.Level));
    if (auto level = app::layoutMember<host::Node>(app, row, kRowLevel); level && card.Id != 0) {
        app::noteCardFigure(app, level, card.UID, app::CardFigure::Level);
    }
    setText(app, row, kRowStarCount, number(card.NowQuality));
    show(app, row, kRowIcon, false);
    if (parts.bar) {
        parts.icon = ui::makeIcon(*parts.bar, data::getCardSpriteFrame(textures, card.Icon, "icon", trace));
    }
    nodes.icon = parts.icon;
    return parts;
}

// The row's detail button (the card's detail) and select button, both tagged with the row.
void bindCardButtons(app::App& app, host::Node& row, std::size_t n, MaterialCardTable& nodes, CardRowParts& parts)
{
    app::App* a = &app;
    auto detail = app::layoutMember<host::MenuItem>(app, row, kRowDetail);
    nodes.detail = detail;
    if (detail) {
        detail->setTag(static_cast<int>(n));
        detail->setCallback([a, n](host::MenuItem& item) {
            if (auto* menu = dynamic_cast<host::Menu*>(item.getParent())) {
                // The whole menu is disabled for half a second, so a quick second press does not
                // open the detail twice.
                ui::MenuDisableSec(*menu, 0.5);
            }
            openCardDetail(*a, n);
        });
    }
    parts.select = app::layoutMember<host::MenuItem>(app, row, kRowSelect);
    nodes.select = parts.select;
    if (parts.select) {
        parts.select->setTag(static_cast<int>(n));
    }
}

// The material choice of a level-up: the target card is marked and, like a card in a line-up,
// cannot be chosen.
void markMaterialChoice(app::App& app, host::Node& row, const data::CardView& card, std::size_t n,
                        const CardRowParts& parts)
{
    const auto& target = app.state<Gui14Data>().targetCard;
    if (target && target->UID == card.UID) {
        show(app, row, kRowTargetMark, true);
        show(app, row, kRowCheck, false);
        if (parts.select) {
            parts.select->setEnabled(false);
        }
        parts.greyOut();
    } else if (parts.inLineup) {
        if (parts.select) {
            parts.select->setEnabled(false);
        }
        parts.greyOut();
    }
    if (card.Id == kMaterialAnchorCode) {
        placeAnchor(app, n, 75, "bagview_2.33");
    }
}

// The evolution list: a card that cannot evolve is greyed, one home marks as ready gets the new
// mark, and the level shows the evolution stage.
void markEvolution(app::App& app, host::Node& row, const data::CardView& card, const CardRowParts& parts)
{
    const auto& ready = data13(app).allHasAdcanceCardList;
    if (std::none_of(ready.begin(), ready.end(), [&](const EvolveReady& e) { return e.id == card.UID; })) {
        parts.greyOut();
    }
    if (parts.select && card.AdvanceCardID == 0) {
        parts.select->setEnabled(false);
    }
    const auto marked = home::evolvableCardIds(app);
    const auto& bar = parts.bar;
    if (bar && std::find(marked.begin(), marked.end(), card.UID) != marked.end()) {
        if (auto built = ui::readLayout(app, std::string(kNewMarkLayout))) {
            // The mark is added to the bar's parent, so its place is given in the bar's own
            // coordinates, 20 left and 20 up, and `kNewMarkZ` draws it above the row's other
            // parts.
            built->root->setPosition(bar->getPositionX() - 20, bar->getPositionY() + 20);
            if (auto* parent = bar->getParent()) {
                parent->addChild(built->root, kNewMarkZ);
            }
            if (auto manager = host::layoutAnimationManager(*built->root)) {
                manager->runAnimationsForSequenceNamed("Default Timeline");
            }
        }
    }
    setText(app, row, kRowLevel, evolutionStageText(app, card));
    // The label now shows the evolution stage, so the note that `fillCardFace` made of it as the
    // card's level is withdrawn.
    app::forgetCardFigure(app, app::layoutMember<host::Node>(app, row, kRowLevel));
}

// The marks of the list's mode on a card row.
void markForMode(app::App& app, host::Node& row, const data::CardView& card, std::size_t n, const CardRowParts& parts)
{
    switch (data13(app).model) {
    case Gui13Model::kCardlevelup:
        if (static_cast<double>(card.Level) == card.MAXLv) {
            parts.greyOut();
        }
        show(app, row, kRowCheck, false);
        if (std::find(std::begin(kLevelUpAnchorCodes), std::end(kLevelUpAnchorCodes), card.Id) !=
            std::end(kLevelUpAnchorCodes)) {
            placeAnchor(app, n, 55, "bagview_2.3");
        }
        break;
    case Gui13Model::kCardwujiangxuanze:
        markMaterialChoice(app, row, card, n, parts);
        break;
    case Gui13Model::jinhuacard:
        markEvolution(app, row, card, parts);
        break;
    case Gui13Model::kCardyuanfen: {
        const auto& fate = app.state<CardHandOvers>();
        const auto family = data::cardFamily(card.Id);
        const bool clash = std::any_of(fate.totalFateList.begin(), fate.totalFateList.end(),
                                       [&](long long code) { return data::cardFamily(code) == family; });
        // A card of the same family as one already in the fate list is greyed unless `fateFilter`
        // accepts it for the card being changed.
        if (clash && !data::fateFilter(card, fate.changeDataId)) {
            parts.greyOut();
        }
        break;
    }
    case Gui13Model::kCardlinghun: {
        setText(app, row, kRowLevel, soulLevelText(app, card));
        app::forgetCardFigure(app, app::layoutMember<host::Node>(app, row, kRowLevel));
        // A card at its soul cap has nothing to gain: with cap 5, level 5 is greyed and level 4 is
        // not.
        if (data::soulCap(ui::repository(app), card.soulCode, card.NowQuality) <= card.soulLvl) {
            parts.greyOut();
        }
        break;
    }
    case Gui13Model::kCardlinghunSelect:
        if (soulRefusal(app, card) != 0) {
            parts.greyOut();
        }
        setText(app, row, kRowLevel, soulLevelText(app, card));
        app::forgetCardFigure(app, app::layoutMember<host::Node>(app, row, kRowLevel));
        break;
    default:
        break;
    }
}

// The record must hold a card, as `std::get` throws for an item; `buildRow` checks this first. It
// is taken by reference because the chosen flag is written back into the list.
void fillCardRow(app::App& app, host::Node& row, ListRecord& record, std::size_t n)
{
    auto& card = std::get<data::CardView>(record);
    auto& d = data13(app);
    auto& nodes = app.state<MaterialCardTable>();
    // `MaterialCardTable` is shared by all rows and describes the one built last. Resetting it
    // first keeps nodes of the previous row from staying in it.
    nodes = MaterialCardTable{};
    nodes.row = row.shared_from_this();
    auto parts = fillCardFace(app, row, card, nodes);
    nodes.check = app::layoutMember<host::Node>(app, row, kRowCheck);
    for (auto name : {kRowLineupMark, kRowNewMark, kRowTargetMark, kRowStarCount, kRowStarPicture}) {
        show(app, row, name, false);
    }
    show(app, row, kRowLevel, true);
    // `d.selected` is the authority and the record's flag a copy of it, so a row that scrolls back
    // into view or survives a rebuild shows the right check mark.
    card.IsSelected = d.selected.has(card.UID);
    show(app, row, kRowCheck, card.IsSelected);
    setText(app, row, kRowBadge, "");
    bindCardButtons(app, row, n, nodes, parts);
    parts.inLineup = heldInLineup(app, card.UID);
    show(app, row, kRowLineupMark, parts.inLineup);
    markForMode(app, row, card, n, parts);
    if ((d.sortCdt == 1 || d.sortCdt == 2 || d.sortCdt == 9) && static_cast<double>(card.Level) == card.MAXLv) {
        show(app, row, kRowLevel, true);
        show(app, row, kRowMaxMark, false);
    }
}

// Items are drawn from their table row, with quality 1 as the fallback for the border, and the
// held number goes after the name, as in "x 3".
void fillItemRow(app::App& app, host::Node& row, const data::SoulItemEntry& item)
{
    auto& textures = ui::engine(app).textures;
    setText(app, row, kRowName, item.row.textOr("name", "") + "   x " + std::to_string(item.num));
    setText(app, row, kItemDesc, item.row.textOr("desc", ""));
    if (auto frame = app::layoutMember<host::Sprite>(app, row, kItemFrame)) {
        if (auto border = ui::getEquipBorder(textures, item.row.numberOr("quality", 1))) {
            frame->setTexture(border);
        }
        show(app, row, kItemIcon, false);
        ui::makeIcon(*frame, data::getItemSpriteFrame(textures, item.row.textOr("icon", ""), ui::viewTrace(app)));
    }
    show(app, row, kRowLevel, false);
    // An item row has no select button; it is chosen through the list's tap callback in
    // `buildListView`.
    show(app, row, kRowSelect, false);
}

// Builds the cell for row `n`, counted from 1. A number outside the list or a layout that cannot
// be read still gives an empty cell of the right size, so the table view does not receive null.
host::NodePtr buildRow(app::App& app, std::size_t n)
{
    auto& d = data13(app);
    d.listIndex = n;
    auto cell = host::Node::create();
    cell->setContentSize(kRowSize);
    cell->setAnchorPoint({0, 0});
    cell->setTag(static_cast<int>(n));
    if (d.model == Gui13Model::kCardPieceList) {
        if (n >= 1 && n <= d.allCardPieces.size()) {
            if (auto built = ui::readLayout(app, std::string(kCardRowLayout))) {
                built->root->setPosition(160, 35);
                cell->addChild(built->root, 0, kRowNodeTag);
                fillPieceRow(app, *built->root, d.allCardPieces[n - 1], n);
            }
        }
        return cell;
    }
    if (n < 1 || n > d.currAllCards.size()) {
        return cell;
    }
    auto& record = d.currAllCards[n - 1];
    // `cardOf` gives null for a record that is an item, and that decides both the layout and the
    // fill function.
    const bool item = cardOf(record) == nullptr;
    auto built = ui::readLayout(app, std::string(item ? kItemRowLayout : kCardRowLayout));
    if (!built) {
        return cell;
    }
    built->root->setPosition(160, 35);
    cell->addChild(built->root, 0, kRowNodeTag);
    if (item) {
        fillItemRow(app, *built->root, std::get<data::SoulItemEntry>(record));
    } else {
        fillCardRow(app, *built->root, record, n);
    }
    return cell;
}

// Updates one visible row without reloading the table. A row that has no cell now needs nothing,
// because `fillCardRow` reads the choice when it is built.
void refreshCheckMark(app::App& app, std::size_t n)
{
    auto* view = cardListView(app);
    auto& d = data13(app);
    if (view == nullptr || n < 1 || n > d.currAllCards.size()) {
        return;
    }
    auto cell = view->cellAtIndex(n - 1);
    auto row = cell ? cell->getChildByTag(kRowNodeTag) : nullptr;
    if (row) {
        if (const auto* card = cardOf(d.currAllCards[n - 1])) {
            show(app, *row, kRowCheck, card->IsSelected);
        }
    }
}

// Reached through the `refreshLockFunc` member of `Gui13Data`, which `gui13Module` sets. It
// changes the list's own copy of the card and stops at the first match; the level-up target list
// is left alone.
void refreshLockFunc(app::App& app, long long uid, bool locked)
{
    auto& d = data13(app);
    if (d.model == Gui13Model::kCardlevelup) {
        return;
    }
    for (std::size_t i = 0; i < d.currAllCards.size(); ++i) {
        if (auto* card = cardOf(d.currAllCards[i]); card != nullptr && card->UID == uid) {
            card->IsLocked = locked;
            refreshCheckMark(app, i + 1);
            return;
        }
    }
}

// --- opening ----------------------------------------------------------------------------------

void onListEnter(app::App& app)
{
    // The bars come to the list whenever it shows, also after a pushed screen over it leaves.
    if (auto* root = listRoot(app)) {
        ui::addTopAndDownCCB(app, *root);
        ui::RunButtonActCallBack(*root, std::nullopt, false);
    }
    reloadCardList(app);
    app::App* a = &app;
    if (auto* scene = listScene(app)) {
        // Delayed until the list is on show. On later entries of the same visit it finds the kept
        // ids used up and changes nothing.
        scene->scheduleOnce([a](double) { reapplyChoice(*a); }, kReapplyDelay);
        const auto& player = ui::store(app).playerInfo;
        const long long* homeStep = ui::homeGuideStep(app);
        if (player && homeStep != nullptr && *homeStep == 1) {
            if (player->level == 13) {
                ui::freshGuider(app, "jinhua_yindao", "JHYD_03", scene);
            } else if (player->level == 18) {
                ui::freshGuider(app, "shengdang_yindao", "SDYD_03", scene);
            }
        }
    }
}

// The soul lists can bring their own sort key; going back to 1 on leaving keeps it from carrying
// over to a mode that sets none.
void onListExit(app::App& app)
{
    auto& d = data13(app);
    if (d.model == Gui13Model::kCardlinghun || d.model == Gui13Model::kCardlinghunSelect) {
        d.sortCdt = 1;
    }
}

// The callbacks hold only the app and read the mode and list when called, so a `reloadData` is
// enough to show a changed list. `rebuildList` must have run before, because this function loads
// the rows at once.
void buildListView(app::App& app, host::Node& panel)
{
    auto& d = data13(app);
    const auto& row = modeRow(d.model);
    app::App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [a](host::TableView&) -> std::size_t {
        auto& dd = data13(*a);
        if (dd.model == Gui13Model::kCardPieceList) {
            return dd.allCardPieces.size();
        }
        dd.allCardPieces.clear();
        return dd.currAllCards.size();
    };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return buildRow(*a, i + 1); };
    const host::Size size{kListWidth, row.listHeight};
    auto list = ui::createListView(app, size, host::ScrollDirection::Vertical, std::move(source), kRowSize);
    list->setAnchorPoint({0, 0});
    list->setPosition(0, row.listY);
    // A tap anywhere on a row counts only for soul materials, where items have no select button.
    // The index goes up by one to match the row numbers used here.
    list->setTapCallback([a](host::TableView&, std::size_t i, host::Node&) {
        if (data13(*a).model == Gui13Model::kCardlinghunSelect) {
            onCardSelected(*a, i + 1);
        }
    });
    ui::addScrollIndicator(app, *list, {8, 30});
    // A reopening on the same scene (back from a card detail) replaces the list view shown.
    if (auto old = panel.getChildByTag(kListTag)) {
        old->removeFromParent();
    }
    panel.addChild(list, 0, kListTag);
    list->reloadData();
    if (const auto& content = list->getContainer()) {
        list->setTouchEnabled(false);
        // The content starts 100 to the left and slides back by the same distance in 0.33 seconds.
        // Touch stays off meanwhile, so a drag cannot move the content while the action does.
        content->setPositionX(content->getPositionX() - kSlideDistance);
        // The action belongs to the list's own content, so a strong pointer in the callback would
        // form a cycle for as long as the action lives.
        std::weak_ptr<host::TableView> weak = list;
        content->runAction(host::Sequence::create(
            {host::MoveBy::create(kSlideSeconds, {kSlideDistance, 0}), host::CallFunc::create([weak] {
                 if (auto l = weak.lock()) {
                     l->setTouchEnabled(true);
                 }
             })}));
    }
    app.state<Gui13Table>().lvCards = list;
}

} // namespace

host::TableView* cardListView(app::App& app)
{
    auto list = app.state<Gui13Table>().lvCards.lock();
    auto* scene = listScene(app);
    if (!list || scene == nullptr || app::currentScene(app).get() != scene) {
        return list ? dynamic_cast<host::TableView*>(list.get()) : nullptr;
    }
    return dynamic_cast<host::TableView*>(list.get());
}

void reloadCardList(app::App& app)
{
    if (auto* view = cardListView(app)) {
        view->reloadData();
    }
}

// Derives exp, level preview and row positions anew from the chosen ids instead of adding and
// subtracting per toggle, so nothing can drift. An id whose card no longer has a view adds no exp,
// and with no choice the preview is the target's present level.
void recomputeChoice(app::App& app)
{
    auto& d = data13(app);
    auto& d14 = app.state<Gui14Data>();
    d.getExp = 0;
    for (long long uid : d.selected.uids) {
        if (auto view = viewOf(app, uid)) {
            d.getExp += materialExp(ui::repository(app), *view, d14.targetCard);
        }
    }
    if (d14.targetCard) {
        d14.nextLevel = d.selected.uids.empty() ? d14.targetCard->Level
                                                : previewLevel(ui::repository(app), *d14.targetCard, d.getExp);
    }
    d.selectIndex = positionsOf(d.selected, d.currAllCards);
}

// Adds or removes row `n` from the choice; items and numbers outside the list are ignored. The
// limit is `cardMaxSelect`, or 10 when that is not set. A refusal shows a tip and leaves the
// choice, the figures and the check mark as they were.
void toggleMaterial(app::App& app, std::size_t n)
{
    auto& d = data13(app);
    if (n < 1 || n > d.currAllCards.size()) {
        return;
    }
    auto* card = cardOf(d.currAllCards[n - 1]);
    if (card == nullptr) {
        return;
    }
    const std::size_t limit = d.cardMaxSelect > 0 ? d.cardMaxSelect : 10;
    bool refused = false;
    const bool chosen = d.selected.toggle(card->UID, limit, refused);
    if (refused) {
        ui::tip(app, ui::texts(app).textOrEmpty("gui13", 2));
        return;
    }
    card->IsSelected = chosen;
    d.selectIndex = positionsOf(d.selected, d.currAllCards);
    // Only the material mode has a target and an exp panel to update; elsewhere the clear button
    // is all that depends on the choice.
    if (d.model == Gui13Model::kCardwujiangxuanze) {
        recomputeChoice(app);
        showMaterialFigures(app);
    } else {
        setClearButton(app, !d.selected.uids.empty());
    }
    refreshCheckMark(app, n);
    writeBackModes(app);
}

// Restores the kept choice after a quick insert by toggling each card, so the limit, figures and
// check marks follow the same path as a press. Cards no longer in the list are dropped.
void reapplyChoice(app::App& app)
{
    if (!app.state<Gui14Table>().isQuickInsert) {
        return;
    }
    auto* visit = app::visitState<CardListVisit>(listScene(app));
    if (visit == nullptr) {
        return;
    }
    // By held id: a re-sort or a changed store must not make the choice name other cards.
    auto kept = std::move(visit->kept);
    visit->kept.clear();
    auto& d = data13(app);
    for (long long uid : kept) {
        for (std::size_t i = 0; i < d.currAllCards.size(); ++i) {
            const auto* card = cardOf(d.currAllCards[i]);
            // The test for `has` matters because toggling a card that is already chosen would
            // remove it.
            if (card != nullptr && card->UID == uid && !d.selected.has(uid)) {
                toggleMaterial(app, i + 1);
                break;
            }
        }
    }
}

// Entry for every press on a row, from the select button's tag or the soul list's tap. Row 0 is
// out of range and does nothing, which is what a negative tag is turned into.
void onCardSelected(app::App& app, std::size_t n)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& d = data13(app);
    if (d.model == Gui13Model::kCardPieceList) {
        if (n >= 1 && n <= d.allCardPieces.size()) {
            // The module is loaded first, so that its entry is defined.
            app.modules().exec(std::string(CardPieceRequest::module));
            app::callEntry<CardPieceRequest>(app, d.allCardPieces[n - 1]);
        }
        return;
    }
    if (n < 1 || n > d.currAllCards.size()) {
        return;
    }
    const auto& texts = ui::texts(app);
    auto& record = d.currAllCards[n - 1];
    const auto* card = cardOf(record);
    switch (d.model) {
    case Gui13Model::kCardlevelup: {
        d.currCardData = record;
        // The level is tested on a view read from the store now, not on the record, so a card that
        // has reached its top level since the list was built is refused too.
        auto view = card ? viewOf(app, card->UID) : std::nullopt;
        if (!view) {
            return;
        }
        if (static_cast<double>(view->Level) == view->MAXLv) {
            ui::tip(app, texts.textOrEmpty("gui13", 4));
            return;
        }
        // The module is loaded before its scene is opened, as with the soul screen below.
        app.modules().exec(kLevelUpModule);
        app::openScreen(app, kLevelUpScene, {.uid = view->UID});
        return;
    }
    case Gui13Model::jinhuacard:
        if (card != nullptr) {
            app::openScreen(app, kEvolveScene, {.uid = card->UID});
        }
        return;
    case Gui13Model::kCardyuanfen: {
        d.currCardData = record;
        const auto& fate = app.state<CardHandOvers>();
        const auto family = card ? data::cardFamily(card->Id) : std::string();
        const bool clash = std::any_of(fate.totalFateList.begin(), fate.totalFateList.end(),
                                       [&](long long code) { return data::cardFamily(code) == family; });
        // The same test that greys the row in `markForMode`; here it stops the press, and the two
        // must be changed together.
        if (card && clash && !data::fateFilter(*card, fate.changeDataId)) {
            ui::tip(app, texts.textOrEmpty("gui13", 5));
            return;
        }
        app.state<CardHandOvers>().selectedFateCard = card ? card->UID : 0;
        app::callEntry<AddFadeCard>(app);
        return;
    }
    case Gui13Model::kCardlinghun:
        d.currCardData = record;
        if (card && data::soulCap(ui::repository(app), card->soulCode, card->NowQuality) <= card->soulLvl) {
            ui::tip(app, texts.textOrEmpty("gui13", 6));
            return;
        }
        app.modules().exec(kSoulModule);
        app::openScreen(app, kSoulScene, {.uid = card != nullptr ? card->UID : 0});
        return;
    case Gui13Model::kCardlinghunSelect: {
        d.currCardData = record;
        // An item has no level, quality or line-up to refuse, so it goes straight through.
        if (card) {
            if (const int reason = soulRefusal(app, *card); reason != 0) {
                ui::tip(app, texts.textOrEmpty("gui13", static_cast<std::size_t>(6 + reason)));
                return;
            }
        }
        auto& bars = app.state<ui::SharedBarsState>();
        // The shared bars are taken off before the scene that shows them is popped, and the soul
        // screen is told last. `record` stays usable after the pop because it lives in
        // `Gui13Data`, not in the scene.
        app::removeTopDown(app, bars.DownMenuCCB, bars.TopTipsCCB);
        app.director().popScene();
        app::callEntry<Gui34InitP>(app, record);
        return;
    }
    case Gui13Model::kCardwujiangxuanze:
        if (ui::store(app).guideStep().value_or(0) == 4) {
            ui::freshGuider(app, "gongneng_yindao1", "bagview_2.34", listScene(app));
        }
        toggleMaterial(app, n);
        return;
    default:
        otherModeSelected(app, n);
        return;
    }
}

// Sets the list up for a mode. The order counts: the mode comes first because the filter and row
// tables depend on it, then the sort key, then the clearing of the choice, and only then the list
// and its view. An absent `quickInsert` leaves the flag from an earlier opening in force.
void gui13_init(app::App& app, host::Scene& scene, Gui13Model mode, std::optional<nlohmann::json> modelData,
                bool /*reopen*/, std::optional<bool> quickInsert)
{
    auto& d = data13(app);
    auto& table14 = app.state<Gui14Table>();
    if (quickInsert) {
        table14.isQuickInsert = *quickInsert;
    }
    auto root = app::rootLayerOf(scene);
    if (!root) {
        return;
    }
    // Starts the visit with fresh state, so the anchor can be shown again and no ids kept for an
    // earlier opening remain.
    auto& visit = app::startVisit<CardListVisit>(scene);
    if (auto* layer = dynamic_cast<host::Layer*>(root.get())) {
        layer->setTouchEnabled(true);
    }
    if (auto manager = host::layoutAnimationManager(*root)) {
        manager->runAnimationsForSequenceNamed("open");
    }
    d.model = mode;
    d.modelData = std::move(modelData);
    const auto& store = ui::store(app);
    // Worked out once per opening from the cards, items and money held now; without player data
    // the money counts as 0.
    d.allHasAdcanceCardList = evolveReadyCards(ui::repository(app), store.playerHoldCardInfo, store.playerHoldItemInfo,
                                               store.playerInfo ? store.playerInfo->money : 0);
    auto& table = app.state<Gui13Table>();
    table.pnl1 = app::layoutMember<host::Node>(app, *root, kBottomPanel);
    table.pnlCards = app::layoutMember<host::Node>(app, *root, kCardsPanel);
    show(app, *root, kBottomPanel, false);
    show(app, *root, kQuantityLabel, false);
    if (mode == Gui13Model::kCardwujiangxuanze) {
        prepareMaterialPanel(app, *root);
    }
    if (mode == Gui13Model::kCardList) {
        const long long limit = store.playerInfo ? store.playerInfo->cardsLimit + store.playerInfo->cardsBuyLimit : 0;
        setText(app, *root, kQuantityLabel, std::to_string(store.cardsize) + "/" + std::to_string(limit));
        show(app, *root, kQuantityLabel, true);
    }
    const auto& row = modeRow(mode);
    if (!row.title.empty()) {
        if (auto title = app::layoutMember<host::Sprite>(app, *root, kTitleSprite)) {
            if (auto frame = ui::engine(app).spriteFrames.spriteFrameByName(std::string(row.title))) {
                title->setSpriteFrame(frame);
            }
        }
    }
    show(app, *root, kSortGroup, mode != Gui13Model::kCardPieceList);
    for (auto name : {kSortButton, kSortLabel, kSortPicture}) {
        show(app, *root, name, row.sortButton);
    }
    if (mode == Gui13Model::jinhuacard) {
        show(app, *root, kBottomPanel, false);
    }
    // Soul materials take the mode's own sort key only in the soul tutorial, or 8 if the mode has
    // none; outside it they keep the key already in force. Other modes apply their key if they
    // have one.
    if (row.sortKey && (mode != Gui13Model::kCardlinghunSelect || data::isSoulTutorial(store.playerInfo))) {
        d.sortCdt = *row.sortKey;
    } else if (mode == Gui13Model::kCardlinghunSelect && data::isSoulTutorial(store.playerInfo)) {
        d.sortCdt = 8;
    }
    // The choice: a quick insert keeps its ids for the re-apply after the list is shown.
    if (table14.isQuickInsert) {
        visit.kept = d.selected.uids;
    }
    // Cleared after the copy into `visit.kept` and before the rows are built, since `fillCardRow`
    // takes its check marks from here.
    d.selected.uids.clear();
    d.selectIndex.clear();
    d.selectedNum = 0;
    d.getMoney = 0;
    d.getExp = 0;
    d.select5starCard.clear();
    if (mode == Gui13Model::kCardwujiangxuanze) {
        d.cardMaxSelect = 10;
    } else if (row.maxSelect > 0) {
        // A mode without a limit of its own keeps the one set before.
        d.cardMaxSelect = row.maxSelect;
    }
    rebuildList(app);
    if (auto panel = table.pnlCards.lock()) {
        buildListView(app, *panel);
    }
    app::App* a = &app;
    scene.setOnEnterCallback([a](host::Node&) { onListEnter(*a); });
    scene.setOnExitCallback([a](host::Node&) { onListExit(*a); });
    d.allCardPieces.clear();
    if (mode == Gui13Model::kCardPieceList) {
        // The pieces were emptied just above, so the rows of this mode depend on what this request
        // brings.
        app::send(app, GetCardPieces{});
    }
    writeBackModes(app);
}

// Without arguments the list opens in the normal mode. An unknown mode name does the same but is
// also echoed to the debug output, while an empty name is accepted silently.
void gui13Init(app::App& app, host::Scene& scene)
{
    auto args = app::takeScreenArguments(app, ui::kBagScene);
    Gui13Model mode = Gui13Model::kNormal;
    std::optional<bool> quickInsert;
    if (args) {
        if (auto named = modelNamed(args->cardListMode)) {
            mode = *named;
        } else if (!args->cardListMode.empty()) {
            app.debug().echo("gui13: no card list mode " + args->cardListMode);
        }
        // Every opener of the level-up target pick gives the quick-insert flag false.
        if (mode == Gui13Model::kCardlevelup) {
            quickInsert = false;
        }
    }
    gui13_init(app, scene, mode, std::nullopt, false, quickInsert);
}

void gui13Module(app::App& app)
{
    // The level-up module first: the list reads and writes its state.
    app.modules().need({kLevelUpModule});
    app::App* a = &app;
    app.makeState<Gui13Data>().refreshLockFunc = [a](long long uid, bool locked) { refreshLockFunc(*a, uid, locked); };
    app.makeState<Gui13Table>();
    app.makeState<MaterialCardTable>();
    app.makeState<CardHandOvers>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kCardListSlot);
    // Loaded after the line-up slot picker's module, so the list's select handler is the one in force.
    ui::setHandler(app, kSelectHandler, [a](host::Node& sender) {
        // Clamped before the cast, since a negative tag would become a huge `size_t`; 0 is then
        // turned away by the range checks.
        onCardSelected(*a, static_cast<std::size_t>(std::max(sender.getTag(), 0)));
    });
    ui::setHandler(app, "TTmenuhomepageSelector13_10", [a](host::Node& sender) { sortButton(*a, sender); });
    ui::setHandler(app, "TTmenuhomepageSelector11_15", [a](host::Node& sender) { clearMaterials(*a, sender); });
    ui::setHandler(app, "TTmenuhomepageSelector11_16", [a](host::Node& sender) { confirmMaterials(*a, sender); });
    cardListLeftovers(app);
}

} // namespace cards
