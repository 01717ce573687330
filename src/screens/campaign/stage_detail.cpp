/*
 * Builds the stage detail card from a mission row and handles the taps made on it.
 * `createStageCard` looks up an entry of the shown stages, sets up what depends on the stage
 * family and hands over to `fillStageCard`, which writes the texts and rebuilds the drop cells
 * through `stageDrops` and `fillDropCell`. A difficulty tap goes through
 * `TTmenuActivityDifficultySelecter` to `switchActivityDifficulty`, which refills the same card
 * instead of building a new one. The chosen stage ID travels in the tags of the enter and sweep
 * buttons, and `stageRows` is kept in step with it.
 */
#include "screens/campaign/stage_detail.h"

#include <cmath>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/win01b_data.h"
#include "data/card_images.h"
#include "data/data_files.h"
#include "data/item_icons.h"
#include "data/json_record.h"
#include "data/translate.h"
#include "data/win01b_data.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "screens/campaign/stage_list.h"
#include "ui/equipment_images.h"
#include "ui/icon_tips.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace campaign {

namespace {

using app::App;

constexpr double kTapLock = 1.0;
constexpr int kDropTapPriority = 100;
constexpr double kDropScale = 0.9;
// Common resting place of the three difficulty buttons, in the coordinates of the difficulty menu.
// Opening the menu stacks them here before they fan out.
constexpr host::Vec2 kDifficultyHome{-32, 61};

// A member that the layout lacks, or that is no label, is skipped silently, so one filler can
// serve cards that carry different members.
void setText(App& app, const host::Node& card, std::string_view member, const std::string& text)
{
    if (auto label = app::layoutMember<host::LabelTTF>(app, card, member)) {
        label->setString(text);
    }
}

void show(App& app, const host::Node& card, std::string_view member, bool visible)
{
    if (auto node = app::layoutMember<host::Node>(app, card, member)) {
        node->setVisible(visible);
    }
}

std::string activityText(App& app, std::size_t index)
{
    return app.state<data::TranslateTable>().textOrEmpty("gui_mission_activity", index);
}

// Rounds to the nearest whole number before the conversion, halves away from zero: 12.5 gives
// "13".
std::string numberText(double value)
{
    return std::to_string(data::wholeNumberClamped(std::round(value)));
}

// Both tables are indexed by difficulty minus one and must stay in the same order, since a button
// and its label are shown, hidden and moved as a pair.
constexpr std::string_view kDifficultyButtons[] = {kDifficulty1, kDifficulty2, kDifficulty3};
constexpr std::string_view kDifficultyLabels[] = {kDifficultyLabel1, kDifficultyLabel2, kDifficultyLabel3};

// A card or card-piece drop's tap: the card detail, unless a scene change runs or the row just
// scrolled.
void onCardDropTap(App& app, int cardCode, host::MenuItem& target)
{
    if (ui::sceneChanging(app)) {
        return;
    }
    // The lock is set before the scroll check, so a tap that is then ignored as part of a scroll
    // locks the item too.
    ui::disableItemFor(target, kTapLock);
    const double scrolled = globals(app).scrollTime;
    const double nowMs = app.director().totalTime() * 1000;
    // Both times are in milliseconds of the director's clock; zero means no scroll was recorded.
    // With a scroll at 5000, a tap at 5150 is dropped (150 < 200) and one at 5200 goes through.
    if (scrolled > 0 && nowMs - scrolled < kDropScrollGuard * 1000) {
        app.debug().echo("time wrong");
        return;
    }
    // Cleared before the detail is opened, so that the flag is already down if opening it makes
    // the stage list leave. It is raised again below when no scene change started.
    globals(app).needCon = false;
    ui::doSCD(app, cardCode, target);
    if (!ui::sceneChanging(app)) {
        // Nothing was pushed over the stage list: its next leave must release as usual.
        globals(app).needCon = true;
    }
}

// `drop.row` must not be null, because it is dereferenced below; `fillDrops` filters out the drops
// without a row.
void addDropCell(App& app, host::Node& content, const StageDrop& drop)
{
    auto cell = ui::readLayout(app, std::string(kDropLayout));
    if (!cell) {
        return;
    }
    auto root = cell->root;
    root->setScale(kDropScale);
    root->setPosition(dropCellPosition(drop.position));
    content.addChild(root);
    fillDropCell(app, *root, drop.type, drop.id, *drop.row);
}

void fillDrops(App& app, host::Node& card, const data::Record& row)
{
    auto view = app::layoutMember<host::ScrollView>(app, card, kCardDrops);
    if (!view) {
        return;
    }
    view->setViewSize({170, 55});
    // The same card is filled again when the difficulty changes, so the cells of the previous
    // stage have to go first.
    view->getContainer()->removeAllChildren();
    App* a = &app;
    // Stamps every reported scroll in milliseconds, the unit `onCardDropTap` compares against.
    // Without this stamp, the end of a drag over a card drop could open its detail.
    view->setScrollCallback([a](host::ScrollView&) { globals(*a).scrollTime = a->director().totalTime() * 1000; });
    const auto drops = stageDrops(ui::repository(app), row);
    for (const auto& drop : drops) {
        if (drop.row != nullptr) {
            addDropCell(app, *view->getContainer(), drop);
        }
    }
    // The width counts every drop, including those that got no cell, because the others keep their
    // places. Four drops give 200, and the fourth cell sits at x = 169.
    view->setContainerSize({50.0 * static_cast<double>(drops.size()), 55});
}

} // namespace

// The type decides which column gives the rarity (star, tone or quality), and that one value picks
// both the frame and the name's colour. Missing columns fall back to 1 for the rarity and to an
// empty icon name. Call it once per freshly read cell, since the name label is moved relative to
// where it stands.
void fillDropCell(App& app, host::Node& root, long long type, long long id, const data::Record& row)
{
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    host::TexturePtr frame;
    host::TexturePtr icon;
    std::optional<host::Color3B> colour;
    App* a = &app;
    ui::TipHandler tap;
    if (type == 6 || type == 10) {
        const double star = row.numberOr("star", 1);
        frame = data::getBarSpriteFrame(textures, star, trace);
        icon = data::getCardSpriteFrame(textures, row.textOr("icon", ""), "icon", trace);
        colour = data::qualityColor(static_cast<int>(star));
        // For type 6 the row's own `ID` is the card code; a row of type 10 names its card in
        // `cardCode`.
        const auto cardCode = static_cast<int>(type == 6 ? row.numberOr("ID", 0) : row.numberOr("cardCode", 0));
        tap = [a, cardCode](int, host::MenuItem& target) { onCardDropTap(*a, cardCode, target); };
    } else if (type == 7) {
        // This branch leaves `tap` empty, so the icon gets no menu further down and does not react
        // to touches.
        const double tone = row.numberOr("tone", 1);
        frame = ui::getEquipBorder(textures, tone);
        icon = data::getItemSpriteFrame(textures, row.textOr("icon", ""), trace);
        colour = data::qualityColor(static_cast<int>(tone));
    } else {
        const double quality = row.numberOr("quality", 1);
        frame = ui::getEquipBorder(textures, quality);
        icon = data::getItemSpriteFrame(textures, row.textOr("icon", ""), trace);
        colour = data::qualityColor(static_cast<int>(quality));
        // Hides the parameter of the same name: the item detail opens for the ID in the row, while
        // the menu below is created with the drop's id from the caller.
        const auto id = static_cast<long long>(row.numberOr("ID", 0));
        tap = [a, id](int, host::MenuItem&) { ui::showItemDetail(*a, id); };
    }
    auto frameSprite = app::layoutMember<host::Sprite>(app, root, kDropFrame);
    // Without a texture the frame keeps the picture from its layout.
    if (frameSprite && frame) {
        frameSprite->setTexture(frame);
    }
    // The frame holds the icon, so the two scale and move as one.
    if (auto iconSprite = frameSprite ? ui::makeIcon(*frameSprite, icon) : nullptr) {
        if (tap) {
            if (auto menu = ui::addItemMenu(app, iconSprite.get(), id, 1, tap)) {
                menu->setTouchPriority(kDropTapPriority);
            }
        }
    }
    if (auto name = app::layoutMember<host::LabelTTF>(app, root, kDropName)) {
        name->setString(row.textOr("name", ""));
        name->setPositionY(name->getPositionY() - 3);
        if (colour) {
            name->setColor(*colour);
        }
    }
}

// Pairs the two columns by index. Types [6, 7] with ids [101, 205] give place 1 as type 6, id 101
// and place 2 as type 7, id 205. Columns of unequal length are read up to the shorter one.
std::vector<StageDrop> stageDrops(const data::Repository& repository, const data::Record& row,
                                  std::string_view idsColumn, std::string_view typesColumn)
{
    std::vector<StageDrop> out;
    auto types = row.json(typesColumn);
    auto ids = row.json(idsColumn);
    if (!types || !ids || !types->is_array() || !ids->is_array()) {
        return out;
    }
    for (std::size_t i = 0; i < types->size() && i < ids->size(); ++i) {
        StageDrop drop;
        drop.position = static_cast<int>(i) + 1;
        const auto& t = (*types)[i];
        const auto& id = (*ids)[i];
        // An entry that is no number, or has no whole value, becomes 0 instead of ending the loop,
        // so the drops after it keep their positions.
        drop.type = t.is_number() ? data::detail::wholeNumberOf(t).value_or(0) : 0;
        drop.id = id.is_number() ? data::detail::wholeNumberOf(id).value_or(0) : 0;
        // `row` stays null when the type has no table or the id is not found. The drop is still
        // returned, and callers have to test `row` before using it.
        if (const auto table = data::dropTypeTable(static_cast<int>(drop.type)); !table.empty()) {
            drop.row = repository.find(table, static_cast<double>(drop.id));
        }
        out.push_back(drop);
    }
    return out;
}

// Places are 48 apart: place 1 sits at x = 25, place 2 at 73, place 3 at 121.
host::Vec2 dropCellPosition(int position)
{
    return {(position - 1) * 48.0 + 25, 31};
}

// Types 1, 2 and 3 mean a limit per day, per week and for a lifetime; type 1 with limit 3 gives
// "日限定3次". Any other type gives an empty text.
std::string challengeLimitText(long long challengeType, long long challengeLimit)
{
    const std::string n = std::to_string(challengeLimit);
    switch (challengeType) {
    case 1:
        return "日限定" + n + "次";
    case 2:
        return "周限定" + n + "次";
    case 3:
        return "终身限定" + n + "次";
    default:
        return "";
    }
}

// Can run repeatedly on one card: texts are overwritten and the drop row is rebuilt. A picture
// whose texture is not found stays as it was, so after a refill it may still be the previous
// stage's.
void fillStageCard(App& app, host::Node& card, const data::Record& row)
{
    const int family = globals(app).activityAble;
    const auto trace = ui::viewTrace(app);
    if (auto pic = app::layoutMember<host::Sprite>(app, card, kCardNpcPic)) {
        if (auto texture =
                data::getCardSpriteFrame(ui::engine(app).textures, row.textOr("npcmodelid", ""), "pic", trace)) {
            pic->setTexture(texture);
        }
    }
    if (auto word = app::layoutMember<host::LabelTTF>(app, card, kCardNpcWord)) {
        word->setDimensions({260, 100});
        word->setString(row.textOr("npcword", ""));
    }
    setText(app, card, kCardStageName, row.textOr("subName", ""));
    setText(app, card, kCardStamina, "-" + numberText(row.numberOr("powerCost", 0)));
    setText(app, card, kCardCaption1, activityText(app, 2));
    setText(app, card, kCardCaption2, activityText(app, 3));
    setText(app, card, kCardCaption3, activityText(app, 8));
    setText(app, card, kCardCaption4, numberText(row.numberOr("threestarrequireturn", 0)) + activityText(app, 9));
    if (family == 1 || family == 2) {
        setText(app, card, kCardLimit,
                challengeLimitText(static_cast<long long>(row.numberOr("challengeType", 0)),
                                   static_cast<long long>(row.numberOr("challengeLimit", 0))));
        show(app, card, kCardLimit, false);
        setText(app, card, kCardRecommend, numberText(row.numberOr("recommendPower", 0)));
        if (auto attr = app::layoutMember<host::Sprite>(app, card, kCardAttr)) {
            if (auto texture = data::getAttackAttributeSpriteFrame(ui::engine(app).textures,
                                                                   row.numberOr("recommendAttType", 1))) {
                attr->setTexture(texture);
            }
        }
    } else {
        // These members are only hidden here; the other branch does not show them again. A card
        // filled for a stage outside families 1 and 2 therefore cannot be reused for one of them,
        // and a new card is needed.
        for (auto member : {kCardLimit, kCardCaption1, kCardCaption2, kCardRecommend, kCardAttr}) {
            show(app, card, member, false);
        }
    }
    fillDrops(app, card, row);
}

host::NodePtr createStageCard(App& app, int index)
{
    const auto& rows = app.state<StageListState>().stageRows;
    // `index` counts from 1, so 0 and anything past the end of the list give no card.
    if (index < 1 || index > static_cast<int>(rows.size())) {
        return nullptr;
    }
    const int family = globals(app).activityAble;
    const auto* row = stageRow(app, rows[static_cast<std::size_t>(index - 1)].id);
    if (row == nullptr) {
        return nullptr;
    }
    auto built = ui::readLayout(app, std::string(kCardLayout));
    if (!built) {
        return nullptr;
    }
    auto card = built->root;
    const auto id = static_cast<long long>(row->numberOr("ID", 0));
    show(app, *card, kCardNormalBadge, family == 0);
    show(app, *card, kCardEliteBadge, family == 2);
    if (family == 1) {
        // All three difficulties are hidden first, so that only the current one shows while the
        // menu is closed.
        showOrHideAllMenuItem(app, card.get(), false);
        // The last digit of an activity stage's ID is its difficulty: 1013 gives 3. The clamp
        // keeps the array index valid for other digits, so 1010 shows difficulty 1 and 1017 shows
        // difficulty 3.
        const auto k = static_cast<std::size_t>(std::clamp<long long>(id % 10, 1, 3));
        show(app, *card, kDifficultyButtons[k - 1], true);
        show(app, *card, kDifficultyLabels[k - 1], true);
        for (auto member : {kCardExtra1, kCardExtra2, kCardSweep, kCardSweepSprite}) {
            show(app, *card, member, false);
        }
    } else {
        // The labels are positioned beside the menu rather than inside it, so hiding the menu does
        // not cover them and they are hidden one by one.
        show(app, *card, kDifficultyMenu, false);
        for (auto member : kDifficultyLabels) {
            show(app, *card, member, false);
        }
    }
    fillStageCard(app, *card, *row);
    App* a = &app;
    if (auto enter = app::layoutMember<host::MenuItem>(app, *card, kCardEnter)) {
        enter->setTag(static_cast<int>(id));
        // The stage is read from the tag at the moment of the tap and not captured here. That lets
        // a difficulty switch redirect the button by changing its tag alone.
        enter->setCallback([a](host::MenuItem& sender) { enterStage(*a, sender.getTag(), &sender); });
        const auto& missID = mapData(app).missID;
        // The pointing hand appears only on the card of the stage that `missID` names. Its
        // position is computed from the enter button's, so it has to be added to that button's
        // parent to share its coordinates.
        if (missID && *missID == id) {
            if (auto hand = ui::readLayout(app, std::string(kGuideHandLayout))) {
                hand->root->setScale(0.25);
                hand->root->setPosition(enter->getPositionX() - 190, enter->getPositionY() - 150);
                if (enter->getParent() != nullptr) {
                    enter->getParent()->addChild(hand->root);
                }
            }
        }
    }
    if (auto sweep = app::layoutMember<host::MenuItem>(app, *card, kCardSweep)) {
        sweep->setTag(static_cast<int>(id));
    }
    return card;
}

// Shows or hides the three difficulty buttons with their labels. Showing also stacks them all at
// the home place and enables the buttons, which gives the fan-out a known start; hiding leaves
// positions alone. A null card or an unset flag is only logged.
void showOrHideAllMenuItem(App& app, host::Node* card, std::optional<bool> flag)
{
    if (card == nullptr || !flag) {
        app.debug().echo("showOrHideAllMenuItem arg error");
        return;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (auto button = app::layoutMember<host::MenuItem>(app, *card, kDifficultyButtons[i])) {
            button->setVisible(*flag);
            if (*flag) {
                button->setPosition(kDifficultyHome);
                button->setEnabled(true);
            }
        }
        if (auto label = app::layoutMember<host::Node>(app, *card, kDifficultyLabels[i])) {
            label->setVisible(*flag);
            if (auto menu = app::layoutMember<host::Node>(app, *card, kDifficultyMenu); menu && *flag) {
                // The button's home is relative to the menu, the label's position is not, so the
                // menu's own position is added to bring the label onto its button.
                label->setPosition(menu->getPositionX() + kDifficultyHome.x, menu->getPositionY() + kDifficultyHome.y);
            }
        }
    }
}

void switchActivityDifficulty(App& app, host::Node& card, long long oldCode, long long newCode)
{
    auto& rows = app.state<StageListState>().stageRows;
    const auto* row = stageRow(app, 1, newCode);
    int index = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == oldCode) {
            // The list entry takes the new ID, so that a card built later for this entry opens
            // with the chosen difficulty.
            rows[i].id = newCode;
            // Kept 1-based, with 0 meaning that the old code is not in the list; the card is then
            // refilled but no icon is touched.
            index = static_cast<int>(i) + 1;
        }
    }
    if (row == nullptr) {
        app.debug().echo("switchActivityDifficulty: no row " + std::to_string(newCode));
        return;
    }
    fillStageCard(app, card, *row);
    auto* visit = stageVisit(app);
    if (visit == nullptr || index < 1 || index > static_cast<int>(visit->iconButtons.size())) {
        return;
    }
    // The visit holds its icon buttons weakly, so a button that is already gone is skipped. The
    // icon to restyle is the button's grandparent.
    if (auto button = visit->iconButtons[static_cast<std::size_t>(index - 1)].lock()) {
        if (auto* icon = button->getParent() != nullptr ? button->getParent()->getParent() : nullptr) {
            styleStageIcon(app, *icon, *row);
            show(app, *icon, kSelectMark, true);
        }
    }
}

// Works in two taps. The first opens the menu and changes no stage; the second takes the tapped
// difficulty, switches the card and closes the menu. Nothing happens without a living card that
// has an enter button.
void TTmenuActivityDifficultySelecter(App& app, int difficulty, host::MenuItem* button)
{
    if (button != nullptr) {
        ui::disableItemFor(*button, kTapLock);
    }
    auto* visit = stageVisit(app);
    auto card = visit != nullptr ? visit->card.lock() : nullptr;
    if (!card) {
        return;
    }
    auto enter = app::layoutMember<host::MenuItem>(app, *card, kCardEnter);
    auto sweep = app::layoutMember<host::MenuItem>(app, *card, kCardSweep);
    if (!enter) {
        return;
    }
    auto& s = app.state<StageListState>();
    if (!s.difficultyMenuOpen) {
        showOrHideAllMenuItem(app, card.get(), true);
        // The tapped button stays in place while the others rise to separate heights. Tapping 2
        // moves 1 up by 25 in 0.075 s and 3 up by 50 in 0.15 s, so both travel at the same speed.
        double rise = 25;
        double seconds = 0.075;
        for (int k = 1; k <= 3; ++k) {
            if (k == difficulty) {
                continue;
            }
            const auto i = static_cast<std::size_t>(k - 1);
            for (auto member : {kDifficultyButtons[i], kDifficultyLabels[i]}) {
                if (auto node = app::layoutMember<host::Node>(app, *card, member)) {
                    node->runAction(host::MoveBy::create(seconds, {0, rise}));
                }
            }
            rise += 25;
            seconds += 0.075;
        }
        s.difficultyMenuOpen = true;
        return;
    }
    // The enter button's tag holds the current stage and must be read before it is overwritten,
    // since the list entry is found by the old code. The integer division drops the last digit:
    // 1012 with difficulty 3 becomes 1010 + 3 = 1013.
    const long long code = enter->getTag();
    const long long newCode = code / 10 * 10 + difficulty;
    enter->setTag(static_cast<int>(newCode));
    if (sweep) {
        sweep->setTag(static_cast<int>(newCode));
    }
    switchActivityDifficulty(app, *card, code, newCode);
    showOrHideAllMenuItem(app, card.get(), false);
    const auto k = static_cast<std::size_t>(std::clamp(difficulty, 1, 3));
    show(app, *card, kDifficultyButtons[k - 1], true);
    show(app, *card, kDifficultyLabels[k - 1], true);
    s.difficultyMenuOpen = false;
}

void stageDetailModule(App& app)
{
    App* a = &app;
    ui::setHandler(app, "TTmenuActivityDifficultySelecter", [a](host::Node& sender) {
        // The sender's tag is the difficulty, so the layout's buttons have to carry 1 to 3. A
        // sender that is no menu item arrives as null, which merely skips the tap lock.
        TTmenuActivityDifficultySelecter(*a, sender.getTag(), dynamic_cast<host::MenuItem*>(&sender));
    });
}

} // namespace campaign
