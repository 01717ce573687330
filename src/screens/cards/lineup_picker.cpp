/*
 * Lets the player pick a card for one line-up position, compare it with the card standing there
 * and send the change. Opening the scene stores the position and the line-up letter, then fills
 * `allCards`, from which the list builds its rows; row numbers start at 1 and serve both as tags
 * and as places in that vector. A tap is checked against the family rules, then `showgui1203` sets
 * `targetCard` and shows the compare panel. Confirming sends that card, and the reply updates the
 * stored cards and either moves the tutorial on or opens the formation screen.
 */
#include "screens/cards/lineup_picker.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "data/card_images.h"
#include "ui/card_badges.h"
#include "data/card_lists.h"
#include "data/item_icons.h"
#include "data/translate.h"
#include "host/engine/actions.h"
#include "host/engine/actions_composite.h"
#include "host/engine/actions_instant.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/sprite.h"
#include "screens/cards/card_faces.h"
#include "screens/cards/cards_entries.h"
#include "screens/cards/formation.h"
#include "screens/cards/cards_entries.h"
#include "ui/home_hub_entries.h"
#include "screens/tutorial/tutorial_entries.h"
#include "ui/formats.h"
#include "ui/icons.h"
#include "ui/link_screens.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace cards {

namespace {

using app::App;

// Looked up on the running scene when a change is sent, to tell whether it was made under the
// tutorial's mask.
constexpr int kGuideMaskTag = 88;
constexpr int kPanelTouchPriority = -131;
// One lower than the guard layer's priority, so that the compare panel's buttons are asked before
// the guard, which accepts every touch.
constexpr int kPanelMenuPriority = -132;
constexpr double kSortGuardSeconds = 0.5;
constexpr double kGuideDelay = 0.3;
// The cards whose rows the tutorial points at in steps 3 and 7; `buildRow` compares them with the
// card's code, not with its UID.
constexpr long long kGuideCardStep3 = 4004411;
constexpr long long kGuideCardStep7 = 4015801;
constexpr host::Color3B kGrey{90, 90, 90};
constexpr host::Color3B kGreen{0, 255, 0};
constexpr host::Color3B kRed{255, 0, 0};

host::NodePtr pickerRoot(App& app)
{
    auto scene = app.state<app::SceneTable>().scene(std::string(kPickerSceneKey));
    return scene ? app::rootLayerOf(*scene) : nullptr;
}

long long guideStep(App& app)
{
    return ui::store(app).guideStep().value_or(0);
}

template <class T>
std::shared_ptr<T> member(App& app, const host::Node& owner, std::string_view name)
{
    return app::layoutMember<T>(app, owner, name);
}

void setLabel(App& app, const host::Node& owner, std::string_view name, const std::string& text)
{
    if (auto label = member<host::LabelTTF>(app, owner, name)) {
        label->setString(text);
    }
}

host::TexturePtr skillIcon(App& app, const data::Record* skill)
{
    // A card without this skill yields no texture, and `setSprite` then hides the icon.
    if (skill == nullptr) {
        return nullptr;
    }
    return ui::engine(app).textures.addImage(
        picturePath(data::COMMON_NOTPLIST_SOURCE_PATH, textOf(skill, "Skillicon") + ".png", data::kHeadPlaceholder));
}

void setSprite(App& app, const host::Node& owner, std::string_view name, const host::TexturePtr& texture)
{
    auto sprite = member<host::Sprite>(app, owner, name);
    if (sprite && texture) {
        sprite->setTexture(texture);
    }
    // A missing texture hides the sprite, so the picture from the layout or from an earlier card
    // doesn't stay on show. A later call with a texture makes it visible again.
    if (sprite) {
        sprite->setVisible(texture != nullptr);
    }
}

// The bar with the card's icon and its small element badge.
void fillBar(App& app, host::Sprite& bar, double star, const std::string& icon, double element)
{
    auto& textures = ui::engine(app).textures;
    if (auto frame = data::getBarSpriteFrame(textures, star, ui::viewTrace(app))) {
        bar.setTexture(frame);
    }
    if (data::isPictureName(icon)) {
        ui::makeIcon(bar, data::getCardSpriteFrame(textures, icon, "icon", ui::viewTrace(app)));
    } else {
        ui::makeIcon(bar, textures.addImage(std::string(data::kHeadPlaceholder)));
    }
    // Zero stands for a card without an attack nature, as `fillCardPanel` passes it, and such a
    // bar gets no badge.
    if (element > 0) {
        ui::setHeadAttackNatureByBar(textures, bar, element, false, ui::viewTrace(app));
    }
}

// The figures and skills of a card on a panel of named members (the occupant's, the compare panel's).
struct PanelNames {
    // The two constants below are filled by position, so their order must follow this one. All the
    // members have the same type: two swapped names would still compile and put, say, the attack
    // figure on the speed label.
    std::string_view bar, attackType, passiveIcon, name, level, stars, maxStars, hp, attack, speed, activeName,
        cooldown, passiveName;
};
constexpr PanelNames kOccupantNames{kOccupantBar,        kOccupantAttackType, kOccupantPassiveIcon, kOccupantName,
                                    kOccupantLevel,      kOccupantStars,      kOccupantMaxStars,    kOccupantHp,
                                    kOccupantAttack,     kOccupantSpeed,      kOccupantActiveName,  kOccupantCooldown,
                                    kOccupantPassiveName};
constexpr PanelNames kCompareNames{kCompareBar,        kCompareAttackType, kComparePassiveIcon, kCompareName,
                                   kCompareLevel,      kCompareStars,      kCompareMaxStars,    kCompareHp,
                                   kCompareAttack,     kCompareSpeed,      kCompareActiveName,  kCompareCooldown,
                                   kComparePassiveName};

void fillCardPanel(App& app, const host::Node& owner, const PanelNames& n, long long cardCode, long long level,
                   double hp, double attack, double speed)
{
    // Name, icon, stars and skills come from the card table by code, while level and figures are
    // passed in because they belong to the single held card. A code without a table row leaves the
    // panel as it was laid out.
    const auto& repository = ui::repository(app);
    const data::Record* row = cardRow(repository, cardCode);
    if (row == nullptr) {
        return;
    }
    const auto& texts = app.state<data::TranslateTable>();
    const double star = numberOf(row, "star");
    if (auto bar = member<host::Sprite>(app, owner, n.bar)) {
        fillBar(app, *bar, star, textOf(row, "icon"), data::attackNatureOf(*row).value_or(0));
    }
    setSprite(app, owner, n.attackType,
              data::getAttackTypeSpriteFrame(ui::engine(app).textures, numberOf(row, "attackType")));
    const data::Record* active = skillRow(repository, static_cast<long long>(numberOf(row, "activeSkillCode")));
    const data::Record* passive = skillRow(repository, static_cast<long long>(numberOf(row, "passiveSkillCode")));
    setSprite(app, owner, n.passiveIcon, skillIcon(app, passive));
    setLabel(app, owner, n.name, textOf(row, "name"));
    setLabel(app, owner, n.level, "LV." + std::to_string(level));
    if (auto marks = member<host::Node>(app, owner, n.maxStars)) {
        showMarks(marks.get(), numberOf(row, "maxStar"));
    }
    if (auto marks = member<host::Node>(app, owner, n.stars)) {
        showMarks(marks.get(), star);
    }
    setLabel(app, owner, n.hp, ui::wholeDown(hp));
    setLabel(app, owner, n.attack, ui::wholeDown(attack));
    setLabel(app, owner, n.speed, ui::tenthDown(speed));
    setLabel(app, owner, n.activeName, textOf(active, "SkillName"));
    setLabel(app, owner, n.passiveName, textOf(passive, "SkillName"));
    setLabel(app, owner, n.cooldown, ui::wholeDown(numberOf(active, "Coldtime")) + texts.textOrEmpty("gui12", 8));
}

std::optional<long long> occupantUid(App& app)
{
    const auto& t = app.state<Gui1201Table>();
    // Nothing stands at an empty position, and the range check keeps the index below inside the
    // array: `cardTag` 3 reads `UID[2]`, and 0 would otherwise wrap round to a huge index.
    if (!t.toshow || t.cardTag < 1 || t.cardTag > kPositions) {
        return std::nullopt;
    }
    return app.state<Gui12Data>().UID[static_cast<std::size_t>(t.cardTag - 1)];
}

void fillOccupant(App& app, const host::Node& root)
{
    const auto uid = occupantUid(app);
    if (!uid) {
        return;
    }
    const auto& held = ui::store(app).playerHoldCardInfo;
    const auto it = held.find(*uid);
    // A UID that is no longer among the held cards leaves the panel's texts untouched.
    if (it == held.end()) {
        return;
    }
    const auto& c = it->second;
    fillCardPanel(app, root, kOccupantNames, c.cardCode, c.lvl, c.hp, c.attack, c.speed);
}

void writeSortLabel(App& app)
{
    auto root = pickerRoot(app);
    if (root) {
        // The names of the orders start at text 2, hence the added 1: order 3 shows text 4, and
        // order 6 shows text 7.
        setLabel(app, *root, kPickSortLabel,
                 app.state<data::TranslateTable>().textOrEmpty("gui12", app.state<Gui1201Data>().sortCdt + 1));
    }
}

void loadCandidates(App& app)
{
    auto& d = app.state<Gui1201Data>();
    // The selection is dropped for every model, before the check below; only the normal model goes
    // on to load cards.
    d.selectedCardUIDs.clear();
    d.selectedNum = 0;
    d.getMoney = 0;
    if (d.model != kNormal) {
        return;
    }
    const auto& store = ui::store(app);
    d.allCards = data::getAllCardsWithbuzhenFunc(ui::repository(app), store.playerHoldCardInfo, ui::viewTrace(app));
    d.cardMaxNum = store.playerHoldCardInfo.size();
    // Cards come back in the order of the query, so the order the player chose last has to be
    // applied again after each load.
    sortCandidates(d.allCards, d.sortCdt, app.state<Gui1201Table>().rank);
    writeSortLabel(app);
    // While the scene is opening there is no list yet and this does nothing; after a sale it
    // redraws the list that is showing.
    if (auto list = app.state<Gui1201Table>().lvCards.lock()) {
        list->reloadData();
    }
}

void onRowDetails(App& app, host::MenuItem& sender)
{
    const auto& d = app.state<Gui1201Data>();
    // A negative tag becomes 0 and fails the check below, where a plain cast would turn it into a
    // very large number.
    const auto row = static_cast<std::size_t>(std::max(0, sender.getTag()));
    if (row < 1 || row > d.allCards.size()) {
        return;
    }
    // The row's buttons go still, so that a second tap pushes no second detail; the picker comes
    // back rebuilt.
    if (auto* menu = dynamic_cast<host::Menu*>(sender.getParent())) {
        menu->setEnabled(false);
    }
    sender.setEnabled(false);
    const long long uid = d.allCards[row - 1].UID;
    if (ui::pushLayoutScene(app, "Gui18", "liebiaoScene")) {
        auto& bars = app.state<ui::SharedBarsState>();
        // Taken off only after the push has succeeded, and only when both bars exist; a failed
        // push leaves them where they are.
        if (bars.TopTipsCCB && bars.DownMenuCCB) {
            app::removeTopDown(app, bars.DownMenuCCB, bars.TopTipsCCB);
        }
    }
    if (!ui::openCardDetail(app, uid, kReplace, std::nullopt)) {
        ui::viewTrace(app)("gui1201: card detail of " + std::to_string(uid) + " (liebiaoScene)");
    }
}

host::NodePtr buildRow(App& app, std::size_t index)
{
    // The table gets a cell whatever happens: an index past the end or an unreadable layout gives
    // back an empty one of the usual size.
    auto cell = host::Node::create();
    cell->setContentSize(kPickerRowSize);
    const auto& d = app.state<Gui1201Data>();
    if (index >= d.allCards.size()) {
        return cell;
    }
    const data::CardView& x = d.allCards[index];
    const std::size_t row = index + 1;
    cell->setTag(static_cast<int>(row));
    auto built = ui::readLayout(app, std::string(kPickerRowLayout));
    if (!built) {
        return cell;
    }
    auto layout = built->root;
    layout->setPosition(kPickerRowPlace);
    cell->addChild(layout, 0, 2);
    auto* frame = dynamic_cast<host::Sprite*>(layout->getChildByTag(kPickRowFrame).get());
    if (frame != nullptr) {
        fillBar(app, *frame, x.NowQuality, x.Icon, x.AttackAttribute);
    }
    if (auto* level = dynamic_cast<host::LabelTTF*>(layout->getChildByTag(kPickRowLevel).get())) {
        level->setString("Lv " + std::to_string(x.Level));
    }
    showMarks(layout->getChildByTag(kPickRowStars).get(), x.NowQuality);
    if (auto* name = dynamic_cast<host::LabelTTF*>(layout->getChildByTag(kPickRowName).get())) {
        name->setString(x.Name);
    }
    if (auto* holder = layout->getChildByTag(kPickRowPowerHolder).get()) {
        if (auto label = holder->getChildByTag(kPickRowPowerLabel)) {
            // The label only marks a place. It is hidden, and the power is drawn as digits at its
            // position.
            label->setVisible(false);
            setPowerDigits(app, *holder, label->getPosition(), kPickRowPowerLabel + 10, kPickRowPowerDigits, {22, 26},
                           data::cardPower(x.HP, x.Attack, x.Speed));
        }
    }
    if (auto mark = layout->getChildByTag(kPickRowSelected)) {
        mark->setVisible(x.IsSelected);
    }
    const auto& t = app.state<Gui1201Table>();
    // Only the line-up being edited counts, so a card used under another letter keeps its normal
    // colours.
    if (inLineup(ui::store(app).playerHoldCardHsingInfo, t.rank, x.UID)) {
        if (auto mark = layout->getChildByTag(kPickRowInLineup)) {
            mark->setVisible(true);
        }
        if (frame != nullptr) {
            frame->setColor(kGrey);
            // The children are coloured one by one as well. This has to come after `fillBar`, so
            // that it also reaches what that call has put under the frame.
            for (const auto& child : frame->getChildren()) {
                child->setColor(kGrey);
            }
        }
    }
    if (auto* details = dynamic_cast<host::MenuItem*>(host::childByTags(layout.get(), {kPickRowDetails, 1, 1}))) {
        // `onRowDetails` gets nothing but the button, so the button must carry the row number. The
        // path above goes by tag and has to be followed before this change.
        details->setTag(static_cast<int>(row));
        App* a = &app;
        details->setCallback([a](host::MenuItem& sender) { onRowDetails(*a, sender); });
    }
    if (x.Id == kGuideCardStep3 || x.Id == kGuideCardStep7) {
        // The anchor is recorded whenever one of the two cards gets a row, whatever the step; the
        // guide itself starts only when card and step belong together.
        app.state<Gui1201Data>().buzhenYDPos = kBuzhenAnchor;
        if (auto* guide = app.findState<tutorial::FreshGuiderState>()) {
            guide->anchors["buzhenYDPos"] = kBuzhenAnchor;
        }
        const long long step = guideStep(app);
        if ((step == 3 && x.Id == kGuideCardStep3) || (step == 7 && x.Id == kGuideCardStep7)) {
            // The mask goes up at once and the pointer follows 0.3 seconds later. The step is
            // captured as it is now, so a change in between doesn't alter which pointer appears.
            ui::freshGuider(app, "zhezhao", "", nullptr);
            const bool first = step == 3;
            App* a = &app;
            cell->scheduleOnce(
                [a, first](double) {
                    ui::freshGuider(*a, first ? "gongneng_yindao" : "gongneng_yindao2", first ? "8" : "state3_5",
                                    nullptr);
                },
                kGuideDelay);
        }
    }
    return cell;
}

void onRowTap(App& app, std::size_t row)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& d = app.state<Gui1201Data>();
    if (row < 1 || row > d.allCards.size()) {
        return;
    }
    const data::CardView& x = d.allCards[row - 1];
    // Set before the checks, so a refused tap still changes the current card, while `targetCard`,
    // the one a confirmation sends, stays as it was.
    d.currCardData = x;
    const auto& t = app.state<Gui1201Table>();
    const auto& store = ui::store(app);
    // The occupant is passed along because a card of its family may take its place.
    const Refusal refusal =
        rowRefusal(store.playerHoldCardHsingInfo, store.playerHoldCardInfo, t.rank, occupantUid(app), x.UID, x.Id);
    if (refusal == Refusal::AlreadyHere) {
        ui::tip(app, app.state<data::TranslateTable>().textOrEmpty("gui12", 19));
        return;
    }
    if (refusal == Refusal::SameFamily) {
        ui::tip(app, app.state<data::TranslateTable>().textOrEmpty("gui12", 9));
        return;
    }
    showgui1203(app, row);
}

void onSecondSelection(App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& d = app.state<Gui1201Data>();
    const auto row = static_cast<std::size_t>(std::max(0, sender.getTag()));
    if (row < 1 || row > d.allCards.size()) {
        return;
    }
    const data::CardView& x = d.allCards[row - 1];
    d.currCardData = x;
    const auto& t = app.state<Gui1201Table>();
    const auto& store = ui::store(app);
    // Stricter than a tap on the row: there is no exception for the occupant's family, so a card
    // that a tap would let replace its relative is refused here.
    if (familyRefusal(store.playerHoldCardHsingInfo, store.playerHoldCardInfo, t.rank, t.toshow, x.Id) ==
        Refusal::SameFamily) {
        ui::tip(app, app.state<data::TranslateTable>().textOrEmpty("gui12", 9));
        return;
    }
    showgui1203(app, row);
}

void onSort(App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& d = app.state<Gui1201Data>();
    // Steps through 1 to 6 and round again: 5 gives 6, and 6 gives 6 % 6 + 1 = 1.
    d.sortCdt = d.sortCdt % 6 + 1;
    sortCandidates(d.allCards, d.sortCdt, app.state<Gui1201Table>().rank);
    writeSortLabel(app);
    if (auto list = app.state<Gui1201Table>().lvCards.lock()) {
        list->reloadData();
    }
    // The whole menu rests for half a second, so quick taps don't sort and reload the list over
    // and over.
    if (auto* menu = dynamic_cast<host::Menu*>(sender.getParent())) {
        ui::disableMenuFor(*menu, kSortGuardSeconds);
    }
}

host::NodePtr comparePanel(App& app)
{
    // Looked up by tag each time instead of being kept, so a panel already removed, or a scene
    // already gone, simply gives null.
    auto cards = app.state<Gui1201Table>().pnlCards.lock();
    return cards ? cards->getChildByTag(kComparePanelTag) : nullptr;
}

void setDifference(App& app, const host::Node& panel, std::string_view name, std::optional<std::string> text)
{
    auto label = member<host::LabelTTF>(app, panel, name);
    if (!label) {
        return;
    }
    // No text means no difference to show, and hiding the label also clears what the layout had in
    // it.
    label->setVisible(text.has_value());
    if (text) {
        label->setString(*text);
        // The sign alone picks the colour: "+20" turns green, anything else red. The text must not
        // be empty, since its first character is read.
        label->setColor(text->front() == '+' ? kGreen : kRed);
    }
}

void onConfirm(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const auto& d = app.state<Gui1201Data>();
    const auto& t = app.state<Gui1201Table>();
    // Set only by `showgui1203`, so nothing can be sent before a card has been put up for
    // comparison.
    if (!d.targetCard) {
        return;
    }
    const ChangeLineup change{.position = t.cardTag, .masterCardId = d.targetCard->UID, .rank = t.rank};
    if (!change.valid()) {
        ui::viewTrace(app)("gui1201: refused to send a change of position " + std::to_string(t.cardTag));
        return;
    }
    app::send(app, change);
    auto running = app::currentScene(app);
    // Under the tutorial's mask the router is told that a guided change is on its way; `onChanged`
    // takes the flag down again when the reply arrives.
    if (running && running->getChildByTag(kGuideMaskTag)) {
        app.state<app::ReplyRouterState>().YDconnect = true;
    }
}

void onCancel(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (auto panel = comparePanel(app)) {
        panel->removeFromParent();
    }
    if (auto root = pickerRoot(app)) {
        // `showgui1203` made the occupant's panel visible for the comparison, so it has to go
        // together with the compare panel.
        if (auto occupant = member<host::Node>(app, *root, kOccupantPanel)) {
            occupant->setVisible(false);
        }
    }
}

void onChanged(App& app, const data::StoreUpdate& update)
{
    app.state<app::ReplyRouterState>().YDconnect = false;
    // The store takes in the reply first, since the evolvable cards and the guide step below are
    // worked out afterwards and should see the new state.
    app::updateDataCache(app, update);
    home::rebuildEvolvableCards(app);
    const long long step = guideStep(app);
    auto& analytics = app.state<app::AnalyticsTracker>();
    const std::string prefix = app.state<data::TranslateTable>().textOrEmpty("freshGuider", 46);
    // In the tutorial, step 3 moves to 4 and step 7 to 8, and the formation screen isn't opened
    // from here: `onGuideStepDone` goes on from steps 4 and 8 and leads home.
    if (step == 3 || step == 7) {
        ui::updateGuideStep(app, step == 3 ? 4 : 8, std::string(kPickerSceneKey));
        analytics.MissionBegin(app, prefix + (step == 3 ? "12" : "19"));
        return;
    }
    app::openScreen(app, ui::kBuzhenScene, {.model = app.state<Gui1201Table>().model});
}

void onGuideStepDone(App& app, const data::PlayerUpdate& update)
{
    // Closes the analytics mission that `onChanged` began when it moved the step on.
    app.state<app::AnalyticsTracker>().MissionCompleted(app);
    app::updatePlayerCache(app, update);
    // Read after the update above, so that a step the reply brings is the one tested.
    const long long step = guideStep(app);
    if (step == 4 || step == 8) {
        // After a refused change the failure handler has opened home already: not a second time.
        const auto current = app::currentScene(app);
        if (!current || current->getName() != "homeScene") {
            app::openScreen(app, "homeScene");
        }
        home::refreshTopBarPower(app);
    }
}

std::string familyOf(const data::HeldCards& held, long long uid)
{
    const auto it = held.find(uid);
    // A card that isn't held has the empty family, which can't equal the family of a target whose
    // code yields one.
    return it == held.end() ? std::string() : data::cardFamily(it->second.cardCode);
}

} // namespace

// --- the rules ---------------------------------------------------------------------------------

bool inLineup(const std::vector<data::LineupPlacement>& entries, const std::string& letter, long long uid)
{
    // Letter and UID must match in the same entry: a card placed under "b" is not in line-up "a".
    return std::any_of(entries.begin(), entries.end(),
                       [&](const data::LineupPlacement& e) { return e.rank == letter && e.hid == uid; });
}

namespace {

bool familyInLineup(const std::vector<data::LineupPlacement>& entries, const data::HeldCards& held,
                    const std::string& letter, const std::string& family)
{
    return std::any_of(entries.begin(), entries.end(), [&](const data::LineupPlacement& e) {
        return e.rank == letter && familyOf(held, e.hid) == family;
    });
}

} // namespace

Refusal rowRefusal(const std::vector<data::LineupPlacement>& entries, const data::HeldCards& held,
                   const std::string& letter, std::optional<long long> occupant, long long targetUid,
                   long long targetCode)
{
    // The exact card is tested first, because it also matches its own family and would otherwise
    // get the wrong message or, for the occupant itself, no refusal at all.
    if (inLineup(entries, letter, targetUid)) {
        return Refusal::AlreadyHere;
    }
    const std::string family = data::cardFamily(targetCode);
    // This has to come before the search of the whole line-up, which would find the occupant
    // itself. With a card of family F standing here, another F passes; with the F standing at a
    // different position, the search below refuses it.
    if (occupant && familyOf(held, *occupant) == family) {
        return Refusal::None; // a card may replace one of its own family
    }
    return familyInLineup(entries, held, letter, family) ? Refusal::SameFamily : Refusal::None;
}

Refusal familyRefusal(const std::vector<data::LineupPlacement>& entries, const data::HeldCards& held,
                      const std::string& letter, bool occupied, long long targetCode)
{
    (void)occupied; // empty or not, any card of the family in this line-up stops it
    return familyInLineup(entries, held, letter, data::cardFamily(targetCode)) ? Refusal::SameFamily : Refusal::None;
}

void sortCandidates(std::vector<data::CardView>& cards, int order, const std::string& letter)
{
    // A card with no rank map at all counts as outside the line-up too.
    auto outside = [&letter](const data::CardView& c) { return !c.rankMap || !c.rankMap->contains(letter); };
    // Every case must return the same tuple type for the lambda to compile, so shorter keys are
    // padded with 0.0, which never decides between two cards. An order with no case of its own, 1
    // included, gets the default key.
    auto keys = [&](const data::CardView& c) {
        switch (order) {
        case 2:
            return std::make_tuple(c.AttackAttribute, c.NowQuality, 0.0, 0.0);
        case 3:
            return std::make_tuple(c.NowQuality, static_cast<double>(c.Level), 0.0, 0.0);
        case 4:
            return std::make_tuple(c.HP, c.NowQuality, 0.0, 0.0);
        case 5:
            return std::make_tuple(c.Attack, c.NowQuality, 0.0, 0.0);
        case 6:
            return std::make_tuple(c.Speed, c.NowQuality, 0.0, 0.0);
        default:
            // Keys sort from high to low, so the 1.0 puts cards outside the line-up first: one of
            // quality 3 outside comes before one of quality 5 inside. Quality, `fc` and level then
            // decide in that order.
            return std::make_tuple(outside(c) ? 1.0 : 0.0, c.NowQuality, static_cast<double>(c.fc),
                                   static_cast<double>(c.Level));
        }
    };
    // Stable, so cards with equal keys keep the order they had, which after a change of order is
    // that of the previous sort.
    std::stable_sort(cards.begin(), cards.end(),
                     [&](const data::CardView& a, const data::CardView& b) { return keys(a) > keys(b); });
}

std::optional<std::string> differenceText(double target, double occupant, bool tenths)
{
    const double diff = target - occupant;
    // An infinite or undefined difference is never formatted; its label is hidden like that of an
    // equal figure.
    if (!std::isfinite(diff)) {
        return std::nullopt;
    }
    const std::string text = tenths ? ui::tenthDown(diff) : ui::wholeDown(diff);
    // Tested on the formatted text, so a difference that is shown as "0" counts as none.
    if (text == "0") {
        return std::nullopt;
    }
    // Only a gain needs its sign added: 120 against 100 gives "+20".
    return diff > 0 ? "+" + text : text;
}

bool ChangeLineup::valid() const
{
    // `onConfirm` asks this before sending, so a position outside the line-up, a missing card or
    // an unknown letter never leaves that way.
    return position >= 1 && position <= kPositions && masterCardId > 0 && isLineupLetter(rank);
}

app::GameCall ChangeLineup::call() const
{
    // The letter falls back to "a" here, which matters only to a caller that hasn't asked
    // `valid()`.
    return app::GameCall::of("Card", "hsing",
                             app::Params()
                                 .number("position", static_cast<long long>(position))
                                 .number("masterCardId", masterCardId)
                                 .text("rank", isLineupLetter(rank) ? rank : "a"));
}

// --- the screen ------------------------------------------------------------------------------

void showgui1203(App& app, std::size_t row)
{
    auto& d = app.state<Gui1201Data>();
    // The panel is hung on the scene's card node, held weakly; once the scene is gone there is
    // nowhere to show it and the call ends.
    auto cards = app.state<Gui1201Table>().pnlCards.lock();
    if (row < 1 || row > d.allCards.size() || !cards) {
        return;
    }
    d.currCardData = d.allCards[row - 1];
    // Built afresh from the held cards by UID, so the panel and the request rest on the store as
    // it is now, not on the list's copy.
    d.targetCard = data::getCommonCardDataWithUId(ui::repository(app), d.currCardData->UID,
                                                  ui::store(app).playerHoldCardInfo, ui::viewTrace(app));
    if (!d.targetCard) {
        return;
    }
    // Only one compare panel may exist, since it is found by its tag. The old one goes before the
    // new layout is read, so a layout that can't be read leaves none.
    if (auto old = cards->getChildByTag(kComparePanelTag)) {
        old->removeFromParent();
    }
    auto built = ui::readLayout(app, std::string(kComparePanelLayout));
    if (!built) {
        return;
    }
    auto panel = built->root;
    const data::CardView& target = *d.targetCard;
    fillCardPanel(app, *panel, kCompareNames, target.Id, target.Level, target.HP, target.Attack, target.Speed);
    const auto& repository = ui::repository(app);
    setLabel(app, *panel, kCompareActiveDesc, textOf(skillRow(repository, target.ActiveSkillId), "SkillEsc"));
    setLabel(app, *panel, kComparePassiveDesc, textOf(skillRow(repository, target.PassiveSkillId), "SkillEsc"));
    // This is the place beside the occupant; it is changed below when there is no occupant to
    // compare with.
    panel->setPosition(kComparePlace);
    cards->addChild(panel, 100, kComparePanelTag);
    auto root = pickerRoot(app);
    const auto occupant = occupantUid(app);
    if (occupant && root) {
        if (auto occ = member<host::Node>(app, *root, kOccupantPanel)) {
            occ->setVisible(true);
        }
        const auto& held = ui::store(app).playerHoldCardInfo;
        // The differences need the occupant's own figures; if the card isn't held any more, the
        // three labels are left as laid out. For attack 500 against 450 the label reads "+50", in
        // green.
        if (auto it = held.find(*occupant); it != held.end()) {
            const auto& c = it->second;
            setDifference(app, *panel, kCompareHpDiff, differenceText(target.HP, c.hp, false));
            setDifference(app, *panel, kCompareAttackDiff, differenceText(target.Attack, c.attack, false));
            setDifference(app, *panel, kCompareSpeedDiff, differenceText(target.Speed, c.speed, true));
        }
    } else {
        // With nothing standing at the position, the panel moves to the place meant for it alone,
        // and no differences are written.
        panel->setPosition(kCompareEmptyPlace);
    }
    // The panel takes every touch below it; its own buttons answer above it from the next frame.
    auto guard = host::Layer::create();
    // Returning true claims each touch, so the list underneath can't be tapped while a card is
    // being compared.
    guard->enableTouch(kPanelTouchPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    panel->addChild(guard, -1);
    auto& scheduler = app.director().scheduler();
    // A panel opened before the last one's job has run cancels that job, so at most one is
    // pending.
    if (d.tickNum) {
        scheduler.unschedule(*d.tickNum);
    }
    // The panel may be cancelled before the next frame; a weak pointer lets it go, and the job
    // then finds nothing to do.
    std::weak_ptr<host::Node> weak = panel;
    App* a = &app;
    d.tickNum = scheduler.scheduleOnce(
        [a, weak](double) {
            // Forgotten first, even when the panel is gone, so that no later call tries to cancel
            // a job that has already run.
            a->state<Gui1201Data>().tickNum.reset();
            auto p = weak.lock();
            if (auto* menu = p ? dynamic_cast<host::Menu*>(host::childByTags(p.get(), {1, 4})) : nullptr) {
                menu->setTouchPriority(kPanelMenuPriority);
            }
        },
        0);
    const long long step = guideStep(app);
    if (step == 3 || step == 7) {
        ui::freshGuider(app, "zhezhao", "", nullptr);
        // The pointer waits 0.3 seconds behind the mask, as for the rows, and is scheduled on the
        // panel it points into.
        panel->scheduleOnce(
            [a, step](double) {
                ui::freshGuider(*a, step == 3 ? "gongneng_yindao1" : "gongneng_yindao2",
                                step == 3 ? "bagview_1" : "state3_6", nullptr);
            },
            kGuideDelay);
    }
}

void onPickerTutorialFailure(App& app)
{
    // A refused change still moves the tutorial on, 3 to 4 and 7 to 8, just as a successful one
    // does, and then opens home; otherwise the player would be held at this step. At other steps
    // nothing happens here.
    const long long step = guideStep(app);
    if (step == 3) {
        ui::updateGuideStep(app, 4, std::string(kPickerSceneKey));
        app::openScreen(app, "homeScene");
    } else if (step == 7) {
        ui::updateGuideStep(app, 8, std::string(kPickerSceneKey));
        home::refreshTopBarPower(app);
        app::openScreen(app, "homeScene");
    }
}

void sellCardCallback(App& app)
{
    // Loads the held cards again, so that the sold ones leave the list, and drops the selection
    // made for the sale.
    loadCandidates(app);
}

void gui1201Module(App& app)
{
    app.modules().need({"win02a", "gui12"});
    app.makeState<Gui1201Table>();
    // Made with the module and not on opening the scene, so the chosen sort order lasts from one
    // opening to the next.
    app.makeState<Gui1201Data>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kPickerSlot);
    // The handlers keep this pointer, so the application must outlive them.
    App* a = &app;
    fuc.on<ChangeLineup>([a](const data::StoreUpdate& r) { onChanged(*a, r); });
    fuc.on<PickerGuideStep>([a](const data::PlayerUpdate& r) { onGuideStepDone(*a, r); });
    fuc.onTutorialFailure(kPickerSlot, [a](const app::ErrorReply&) { onPickerTutorialFailure(*a); });
    ui::setHandler(app, "TTmenuhomepageSelector1201_10", [a](host::Node& sender) { onSort(*a, sender); });
    ui::setHandler(app, "TTmenuhomepageSelector11_011", [a](host::Node& sender) { onSecondSelection(*a, sender); });
    ui::setHandler(app, "TTmenuhomepageSelector126_08", [a](host::Node&) { onConfirm(*a); });
    ui::setHandler(app, "TTmenuhomepageSelector126_09", [a](host::Node&) { onCancel(*a); });
    // The after-sale refresh: the card module loaded last holds the name (this one or the card list).
    app.entries().define<SellCardCallback>([a] { sellCardCallback(*a); });
}

void gui1201_init(App& app, host::Scene& scene)
{
    auto& t = app.state<Gui1201Table>();
    // Without arguments, position, letter and occupancy keep their values from the last opening,
    // which is how a return from the card detail finds the same place again.
    if (auto args = app::takeScreenArguments(app, kSureScene)) {
        t.toshow = args->occupied;
        // Clamped so that later uses of the position stay within the line-up: 0 becomes 1, and
        // anything too large becomes the last position.
        t.cardTag = std::clamp(args->position, 1, kPositions);
        t.rank = isLineupLetter(args->rank) ? args->rank : "a";
        t.model = args->model;
    } else {
        // Reopened from the card detail: no return scene, so the formation reached from here goes
        // back to the partner hub.
        t.model.reset();
        home::setFormationReturn(app, std::nullopt);
    }
    auto root = app::rootLayerOf(scene);
    if (!root) {
        return;
    }
    if (auto* layer = dynamic_cast<host::Layer*>(root.get())) {
        layer->setTouchEnabled(true);
    }
    if (auto manager = host::layoutAnimationManager(*root)) {
        manager->runAnimationsForSequenceNamed("open");
    }
    if (t.toshow) {
        fillOccupant(app, *root);
    }
    t.pnlCards = root->getChildByTag(2);
    // Forgotten before the cards are loaded, so that loading doesn't redraw a list that is about
    // to be replaced.
    t.lvCards.reset();
    loadCandidates(app);
    App* a = &app;
    host::TableView::DataSource source;
    // Asks the state on each call instead of keeping a copy, so after a sort or a sale
    // `reloadData` is enough to show the new contents.
    source.numberOfCells = [a](host::TableView&) { return a->state<Gui1201Data>().allCards.size(); };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return buildRow(*a, i); };
    auto list =
        ui::createListView(app, kPickerListSize, host::ScrollDirection::Vertical, std::move(source), kPickerRowSize);
    list->setPosition(kPickerListPosition);
    list->setAnchorPoint({0, 0});
    // The table counts cells from 0 while rows count from 1, so cell 0 is row 1.
    list->setTapCallback([a](host::TableView&, std::size_t i, host::Node&) { onRowTap(*a, i + 1); });
    ui::addScrollIndicator(app, *list, {8, 30});
    if (auto cards = t.pnlCards.lock()) {
        // Rebuilt on a picker still built (back from the card detail): its old list goes first.
        while (cards->getChildByTag(kPickerListTag)) {
            cards->removeChildByTag(kPickerListTag);
        }
        cards->addChild(list, 10, kPickerListTag);
    }
    list->reloadData();
    // No taps while the list slides in; the end of the sequence below turns them on again.
    list->setTouchEnabled(false);
    if (const auto& content = list->getContainer()) {
        // The content is set back by the same distance that the move then covers, so it ends
        // exactly where the list had laid it out.
        content->setPositionX(content->getPositionX() - kPickerSlide);
        // The list's own content runs this action; a strong pointer in it would keep the list
        // alive through itself until the slide is over.
        std::weak_ptr<host::TableView> weak = list;
        content->runAction(host::Sequence::create(host::MoveBy::create(kPickerSlideSeconds, {kPickerSlide, 0}),
                                                  host::CallFunc::create([weak] {
                                                      if (auto l = weak.lock()) {
                                                          l->setTouchEnabled(true);
                                                      }
                                                  })));
    }
    t.lvCards = list;
    scene.setOnEnterCallback([a](host::Node& node) {
        // Done on entering, not while building, so the bars are added each time the scene comes to
        // the front.
        if (auto r = app::rootLayerOf(node)) {
            ui::addTopAndDownCCB(*a, *r);
        }
    });
    // From here on a sort or an after-sale refresh finds no list and changes only the data.
    scene.setOnExitCallback([a](host::Node&) { a->state<Gui1201Table>().lvCards.reset(); });
}

} // namespace cards
