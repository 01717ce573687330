/*
 * Builds the formation's five-page pager and fills each page's card faces from the player store.
 * gui12Module must run first, since it creates the shared state and registers the button handlers;
 * gui12_init then attaches the pager to an opened scene. When the pager rests on a page,
 * settleOnPage copies that line-up into Gui12Data and Gui12Table and makes it the current one. The
 * position, details, fate and arrow handlers read that settled state and not the pager itself, so
 * it has to be refreshed whenever the page changes.
 */
#include "screens/cards/formation.h"

#include "screens/cards/fate_screen.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/node_utils.h"
#include "app/open_screen.h"
#include "app/reply_router.h"
#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "data/card_images.h"
#include "data/card_view.h"
#include "data/item_icons.h"
#include "data/translate.h"
#include "data/value.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/sprite.h"
#include "screens/cards/card_faces.h"
#include "screens/cards/cards_entries.h"
#include "screens/cards/lineup_picker.h"
#include "screens/cards/page_view.h"
#include "ui/home_hub_entries.h"
#include "ui/button_guards.h"
#include "ui/card_badges.h"
#include "ui/formats.h"
#include "ui/link_screens.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"
#include "ui/unlock_module.h"

namespace cards {

namespace {

using app::App;

constexpr int kFormationButton = 2; // of the bottom menu
constexpr int kGuideMaskTag = 88;
// One below the menus' own priority: touches are offered to lower numbers first, so the arrows win
// where they overlap a face's menu.
constexpr int kArrowTouchPriority = host::kMenuTouchPriority - 1;
constexpr double kBarGuardSeconds = 0.2;
constexpr double kFateGuardSeconds = 1.0;
constexpr const char* kCardDetailLayout = "Gui18";
constexpr const char* kCardDetailKey = "liebiaoScene";

// Looked up by key on each call, so no root is kept past its scene. Null while the scene table has
// no formation, which callers have to check.
host::NodePtr formationRoot(App& app)
{
    auto scene = app.state<app::SceneTable>().scene(std::string(kFormationSceneKey));
    return scene ? app::rootLayerOf(*scene) : nullptr;
}

host::Node* face(host::Node& page, int position)
{
    return host::childByTags(&page, {kFacesTag, position});
}

// A null node, a missing child or one that is no label is skipped silently, so a layout lacking a
// field still fills the rest. Without a colour the label keeps the one it has.
void setText(host::Node* node, int tag, const std::string& text, std::optional<host::Color3B> color = std::nullopt)
{
    auto* label = node ? dynamic_cast<host::LabelTTF*>(node->getChildByTag(tag).get()) : nullptr;
    if (label == nullptr) {
        return;
    }
    label->setString(text);
    if (color) {
        label->setColor(*color);
    }
}

void setFrame(App& app, host::Node* node, int tag, const std::string& frameName)
{
    auto* sprite = node ? dynamic_cast<host::Sprite*>(node->getChildByTag(tag).get()) : nullptr;
    if (sprite == nullptr) {
        return;
    }
    // An unknown frame name leaves the sprite with the frame it already shows.
    if (auto frame = app::spriteFrameByName(app, frameName)) {
        sprite->setSpriteFrame(frame);
    }
}

void setPicture(host::Node* node, int tag, const host::TexturePtr& texture)
{
    auto* sprite = node ? dynamic_cast<host::Sprite*>(node->getChildByTag(tag).get()) : nullptr;
    // A null texture keeps the present picture, so a failed load does not blank the sprite.
    if (sprite != nullptr && texture) {
        sprite->setTexture(texture);
    }
}

// The card's picture through a window the frame's size less 10 by 20, from the row's crop origin.
void fillPicture(App& app, host::Node& cardFace, const data::Record& row)
{
    auto* picture = dynamic_cast<host::Sprite*>(cardFace.getChildByTag(kFacePicture).get());
    auto* frame = cardFace.getChildByTag(kFaceFrame).get();
    if (picture == nullptr || frame == nullptr) {
        return;
    }
    const std::string name = row.textOr("pic", "");
    auto& textures = ui::engine(app).textures;
    // A row without a usable picture name gets the placeholder, which then goes through the same
    // crop and scale as a real picture.
    host::TexturePtr texture = data::isPictureName(name)
                                   ? data::getCardSpriteFrame(textures, name, "pic", ui::viewTrace(app))
                                   : textures.addImage(std::string(data::kCharPlaceholder));
    if (!texture) {
        return;
    }
    // Set ahead of the size checks, so a picture still appears when the frame or texture has no
    // usable size; it is then neither cropped nor scaled here.
    picture->setTexture(texture);
    const host::Size window{frame->getContentSize().width * frame->getScaleX() - 10,
                            frame->getContentSize().height * frame->getScaleY() - 20};
    const host::Size full = texture->getContentSize();
    if (full.width <= 0 || window.width <= 0 || window.height <= 0) {
        return;
    }
    // The generated figures are larger than the window: they show whole, scaled to its width.
    const double scale = window.width / full.width;
    // The crop stays inside the picture: an origin off its edge moves in to the edge.
    const host::Vec2 wanted = cropOrigin(row).value_or(host::Vec2{});
    // Window size in texture pixels. In the example w is 300 and h is min(500, 120 / 0.3) = 400.
    // The min also keeps the upper bounds of the clamps below from going negative, which
    // std::clamp does not allow.
    const double w = std::min(full.width, window.width / scale);
    const double h = std::min(full.height, window.height / scale);
    // As w spans the full width, x ends at 0 apart from rounding and the crop origin really moves
    // the picture only vertically. In the example y may run from 0 to 100, so a wanted 250 becomes
    // 100.
    const host::Vec2 origin{std::clamp(wanted.x, 0.0, full.width - w), std::clamp(wanted.y, 0.0, full.height - h)};
    picture->setTextureRect({origin.x, origin.y, w, h});
    picture->setScale(scale);
}

void fillFace(App& app, host::Node& cardFace, const PageCard& card)
{
    const auto& repository = ui::repository(app);
    const data::Record* row = cardRow(repository, card.held.cardCode);
    // Without its row the face keeps whatever the layout shows; buildPage makes it visible all the
    // same, so the trace line is the sign of missing data.
    if (row == nullptr) {
        ui::viewTrace(app)("gui12: no card row " + std::to_string(card.held.cardCode));
        return;
    }
    const double star = numberOf(row, "star");
    showMarks(cardFace.getChildByTag(kFaceMaxStars).get(), numberOf(row, "maxStar"));
    showMarks(cardFace.getChildByTag(kFaceStars).get(), star);
    setFrame(app, &cardFace, kFaceFrame, faceFrameName(star));
    // 0 stands for no element: the head bar is skipped, and elementPanelName returns nothing, so
    // the layout's own panel stays.
    const double element = data::attackNatureOf(*row).value_or(0);
    if (auto* frame = cardFace.getChildByTag(kFaceFrame).get(); frame != nullptr && element > 0) {
        ui::setHeadAttackNatureByBar(ui::engine(app).textures, *frame, element, true, ui::viewTrace(app));
    }
    setPicture(&cardFace, kFaceAttackType,
               data::getAttackTypeSpriteFrame(ui::engine(app).textures, numberOf(row, "attackType")));
    if (auto panel = elementPanelName(element)) {
        setFrame(app, &cardFace, kFaceElementPanel, *panel);
    }
    fillPicture(app, cardFace, *row);
    // The label serves only as a place marker: it is hidden and the digit sprites are set at its
    // position. The power comes from the line-up's figures in PageCard, so one card can show
    // different powers on different pages.
    if (auto* label = cardFace.getChildByTag(kFacePowerLabel).get()) {
        label->setVisible(false);
        setPowerDigits(app, cardFace, label->getPosition(), kFaceDigitsTag, kFacePowerDigits, {18, 18},
                       data::cardPower(card.hp, card.attack, card.speed));
    }
    const auto color = data::qualityColor(static_cast<int>(star));
    const auto& texts = app.state<data::TranslateTable>();
    setText(&cardFace, kFaceName, textOf(row, "name"), color);
    setText(&cardFace, kFaceLevel,
            "LV: " + std::to_string(card.held.lvl) + "/" + data::formatNumber(numberOf(row, "maxLvl")));
    const data::Record* passive = skillRow(repository, static_cast<long long>(numberOf(row, "passiveSkillCode")));
    if (passive != nullptr) {
        auto& textures = ui::engine(app).textures;
        setPicture(&cardFace, kFacePassiveIcon,
                   textures.addImage(picturePath(data::COMMON_NOTPLIST_SOURCE_PATH,
                                                 textOf(passive, "Skillicon") + ".png", data::kHeadPlaceholder)));
    }
    // Set both ways: a card with no passive skill row must not show the layout's default icon.
    if (auto icon = cardFace.getChildByTag(kFacePassiveIcon)) {
        icon->setVisible(passive != nullptr);
    }
    setText(&cardFace, kFaceHp, texts.textOrEmpty("gui12", 16) + ui::wholeDown(card.hp), color);
    setText(&cardFace, kFaceAttack, texts.textOrEmpty("gui12", 17) + ui::wholeDown(card.attack), color);
    setText(&cardFace, kFaceSpeed, texts.textOrEmpty("gui12", 18) + ui::twoDecimals(card.speed), color);
}

// Updates the two rows of page marks and the arrows. Page 1 hides the left arrow and page 5 the
// right one, matching the range onArrow accepts.
void showPageMarks(App& app, int page)
{
    auto root = formationRoot(app);
    if (!root) {
        return;
    }
    for (auto* group : {host::childByTags(root.get(), {3, 1}), host::childByTags(root.get(), {1, 3})}) {
        // The null test sits in the loop condition, so a group the layout lacks is passed over
        // while the other is still updated.
        for (int i = 1; group != nullptr && i <= kLineups; ++i) {
            if (auto mark = group->getChildByTag(i)) {
                mark->setVisible(i == page);
            }
        }
    }
    if (auto* prev = host::childByTags(root.get(), {2, 1})) {
        prev->setVisible(page > 1);
    }
    if (auto* next = host::childByTags(root.get(), {2, 2})) {
        next->setVisible(page < kLineups);
    }
}

// Makes one pager cell from the store as it stands at that moment; later store changes show only
// after the cell is built again. The index counts from 0, pages and tags from 1, so index 2 is
// page 3, letter "c", layout tag 13.
host::NodePtr buildPage(App& app, std::size_t index)
{
    const int page = static_cast<int>(index) + 1;
    auto cell = host::Node::create();
    cell->setContentSize({kPageCellSize.width, 320});
    auto built = ui::readLayout(app, std::string(kFormationPageLayout));
    // An unreadable layout still yields a sized, empty cell, so the pager always gets a valid node
    // for its index.
    if (!built) {
        return cell;
    }
    auto layout = built->root;
    layout->setPosition(kPagePlace);
    cell->addChild(layout, 0, 10 + page);
    for (const PageCard& card : pageCards(ui::store(app), pageLetter(page))) {
        host::Node* cardFace = face(*layout, card.position);
        if (cardFace == nullptr) {
            continue;
        }
        fillFace(app, *cardFace, card);
        cardFace->setVisible(true);
        // Only the placeholder of a filled position is hidden; the others stay visible as empty
        // slots.
        if (auto* empty = host::childByTags(layout.get(), {kPlaceholdersTag, card.position})) {
            empty->setVisible(false);
        }
    }
    return cell;
}

host::MenuItem* itemOf(host::Node& sender)
{
    return dynamic_cast<host::MenuItem*>(&sender);
}

// The sender's tag is the position, 1 to 4, and indexes UID after subtracting 1, so it is
// range-checked first. Occupancy and letter are those of the last settled page.
void onPosition(App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const int position = sender.getTag();
    if (position < 1 || position > kPositions) {
        return;
    }
    // The fourth position has its own unlock gate; while that is closed the tap ends here and the
    // item stays enabled.
    if (position == kPositions && !data::firstOpenFormationFour(ui::gates(app))) {
        return;
    }
    const auto& data = app.state<Gui12Data>();
    const bool occupied = data.UID[static_cast<std::size_t>(position - 1)].has_value();
    auto running = app::currentScene(app);
    // While the guide's mask lies over the running scene, a tap on an occupied position is
    // reported as a tutorial failure and opens no picker.
    if (occupied && running && running->getChildByTag(kGuideMaskTag)) {
        onPickerTutorialFailure(app);
        return;
    }
    app::openScreen(
        app, kSureScene,
        {.occupied = occupied, .position = position, .rank = data.rank, .model = app.state<Gui12Table>().model});
    // Reached only after the picker was asked for, so a quick second tap on the same item does not
    // ask again. The refused taps above leave the item usable.
    if (auto* item = itemOf(sender)) {
        item->setEnabled(false);
    }
}

void onDetails(App& app, host::Node& sender)
{
    const int position = sender.getTag();
    if (position < 1 || position > kPositions) {
        return;
    }
    // Copied out of the state before the scene changes. An empty position has no card to show, so
    // the tap does nothing.
    const auto uid = app.state<Gui12Data>().UID[static_cast<std::size_t>(position - 1)];
    if (!uid) {
        return;
    }
    // The shared bars are taken off only once the new scene was pushed, so a failed push leaves
    // the formation with its bars. onFormationEnter puts them back on return.
    if (ui::pushLayoutScene(app, kCardDetailLayout, kCardDetailKey)) {
        auto& bars = app.state<ui::SharedBarsState>();
        app::removeTopDown(app, bars.DownMenuCCB, bars.TopTipsCCB);
    }
    if (!ui::openCardDetail(app, *uid, showdeatil, std::nullopt)) {
        ui::viewTrace(app)("gui12: card detail of " + std::to_string(*uid) + " (liebiaoScene)");
    }
}

void onFate(App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (!data::firstOpenFate(ui::gates(app))) {
        return;
    }
    // The module is run before its screen is opened, so its setup is done by the time the opening
    // needs it. The letter passed is that of the last settled page.
    app.modules().exec("gui33");
    app::openScreen(app, kFateScene, {.letter = app.state<Gui12Data>().rank});
    if (auto* item = itemOf(sender)) {
        app::menuItemScale(item);
        // Blocks the button for one second, so repeated taps do not stack several openings.
        ui::MenuItemDisableSec(item, kFateGuardSeconds);
    }
}

void onArrow(App& app, int step)
{
    auto pages = app.state<Gui12Table>().lvcards.lock();
    // Counts from the settled page, from 0: on page 5 a step right gives 4 + 1 = 5 and is refused.
    // nRow is left alone here; settleOnPage moves it, so a tap during a scroll still counts from
    // the old page.
    const int target = app.state<Gui12Data>().nRow + step;
    if (!pages || target < 0 || target >= kLineups) {
        return;
    }
    pages->scrollToPage(static_cast<std::size_t>(target), true);
}

void onFormationEnter(App& app, host::Scene& scene)
{
    auto root = app::rootLayerOf(scene);
    if (!root) {
        return;
    }
    // A child at this path means the bars are already in place. Entering again must not add a
    // second pair, yet a return from the card detail, which removed them, has to.
    const bool attached = host::childByTags(root.get(), {3, 0}) != nullptr;
    if (!attached) {
        ui::addTopAndDownCCB(app, *root);
        if (auto bar = app.state<ui::SharedBarsState>().DownMenuCCB) {
            for (const auto& child : bar->getChildren()) {
                if (auto* menu = dynamic_cast<host::Menu*>(child.get())) {
                    // Freshly attached bars ignore taps for 0.2 seconds, so the touch that led
                    // here does not also press a button below it.
                    ui::disableMenuFor(*menu, kBarGuardSeconds);
                }
            }
        }
    }
    // Runs on every entry, also with bars already attached, since the power may have changed while
    // another screen was on top.
    home::refreshTopBarPower(app);
    ui::RunButtonActCallBack(*root, kFormationButton);
}

} // namespace

std::vector<PageCard> pageCards(const data::Win01bData& store, const std::string& letter)
{
    std::vector<PageCard> out;
    // The line-up's own figures, if any, replace the held card's values card by card; a card
    // without an entry keeps its own.
    const auto figures = store.playerHoldFateCardInfo.find(letter);
    for (const auto& entry : store.playerHoldCardHsingInfo) {
        if (entry.rank != letter || entry.position < 1 || entry.position > kPositions) {
            continue;
        }
        const auto held = store.playerHoldCardInfo.find(entry.hid);
        // An entry can name a card that is no longer held. It is dropped, and its position then
        // counts as empty.
        if (held == store.playerHoldCardInfo.end()) {
            continue;
        }
        PageCard card{.position = static_cast<int>(entry.position), .hid = entry.hid, .held = held->second};
        card.hp = held->second.hp;
        card.attack = held->second.attack;
        card.speed = held->second.speed;
        if (figures != store.playerHoldFateCardInfo.end()) {
            if (auto f = figures->second.find(entry.hid); f != figures->second.end()) {
                card.hp = f->second.hp;
                card.attack = f->second.attack;
                card.speed = f->second.speed;
            }
        }
        // One card a position: a later entry for a position already taken is the server's mistake.
        if (std::none_of(out.begin(), out.end(), [&](const PageCard& c) { return c.position == card.position; })) {
            out.push_back(std::move(card));
        }
    }
    // The store's order is not by position: entries at 3, 1 and 3 come out as 1 and the first 3.
    std::sort(out.begin(), out.end(), [](const PageCard& a, const PageCard& b) { return a.position < b.position; });
    return out;
}

std::string pageLetter(int page)
{
    if (page < 1 || page > kLineups) {
        return "a";
    }
    // Page 3 gives 'a' + 2, so "c".
    return std::string(1, static_cast<char>('a' + page - 1));
}

bool isLineupLetter(std::string_view rank)
{
    return rank.size() == 1 && rank[0] >= 'a' && rank[0] <= 'e';
}

std::string faceFrameName(double star)
{
    // Clamped before the cast, as converting NaN or a value outside int's range is undefined. 4.7
    // stars become 4 and give "bg_3082.png"; NaN counts as 2.
    const int s = std::isfinite(star) ? static_cast<int>(std::clamp(star, 2.0, 6.0)) : 2;
    return "bg_" + std::to_string(3078 + s) + ".png";
}

std::optional<std::string> elementPanelName(double element)
{
    static constexpr const char* kPanels[] = {"bg_3087.png", "bg_3086.png", "bg_3085.png", "bg_3089.png",
                                              "bg_3088.png"};
    // Written as a negated range so that NaN fails it too; the floor test then refuses fractions
    // such as 2.5. Past this point the index is 0 to 4.
    if (!(element >= 1 && element <= 5) || element != std::floor(element)) {
        return std::nullopt;
    }
    return std::string(kPanels[static_cast<int>(element) - 1]);
}

// Brings the page state, home's current line-up, the marks and the top bar into step with one
// page. A page outside 1 to 5 changes nothing.
void settleOnPage(App& app, int page)
{
    if (page < 1 || page > kLineups) {
        return;
    }
    auto& data = app.state<Gui12Data>();
    data.nRow = page - 1;
    data.rank = pageLetter(page);
    // Cleared before filling, because pageCards returns only the occupied positions: an empty one
    // would otherwise keep the previous page's card and count as occupied in onPosition.
    data.UID.fill(std::nullopt);
    auto& table = app.state<Gui12Table>();
    table.index = page;
    table.attacknum.fill(0);
    table.speednum.fill(0);
    table.posHp.fill(0);
    for (const PageCard& card : pageCards(ui::store(app), data.rank)) {
        const auto i = static_cast<std::size_t>(card.position - 1);
        data.UID[i] = card.hid;
        table.attacknum[i] = card.attack;
        table.speednum[i] = card.speed;
        table.posHp[i] = card.hp;
    }
    // Points into home's own state, so this write is what makes the line-up current for other
    // screens. It is skipped when there is none.
    if (int* index = ui::currentLineupIndex(app)) {
        *index = page;
    }
    showPageMarks(app, page);
    auto root = formationRoot(app);
    // With no top bar attached yet there is nothing to refresh; onFormationEnter does it after
    // adding the bars.
    if (root && host::childByTags(root.get(), {1, 0}) != nullptr) {
        home::refreshTopBarPower(app);
    }
}

void gui12Module(App& app)
{
    // The current line-up and the formation's return scene are home's.
    app.modules().need({"win02a"});
    app.makeState<Gui12Data>();
    app.makeState<Gui12Table>();
    // The handlers outlive this call and capture the App by pointer, so the App has to outlive
    // them.
    App* a = &app;
    ui::setHandler(app, "TTmenuhomepageSelector11_07", [a](host::Node& sender) { onPosition(*a, sender); });
    ui::setHandler(app, "TT_show_hsingcard_details", [a](host::Node& sender) { onDetails(*a, sender); });
    ui::setHandler(app, "TTmenuhomepageSelector11_12", [a](host::Node& sender) { onFate(*a, sender); });
    ui::setHandler(app, "TTmenuCallBack_12_leftAllow", [a](host::Node&) { onArrow(*a, -1); });
    ui::setHandler(app, "TTmenuCallBack_12_rightAllow", [a](host::Node&) { onArrow(*a, 1); });
}

void gui12_init(App& app, host::Scene& scene)
{
    ui::addPlist(app, kFormationSheet);
    const auto args = app::takeScreenArguments(app, ui::kBuzhenScene);
    // Without arguments, as on a plain return, home's stored return scene stays and is mirrored
    // into the table below.
    if (args) {
        home::setFormationReturn(app, args->model);
    }
    auto& table = app.state<Gui12Table>();
    table.model = home::formationReturn(app);
    const int* current = ui::currentLineupIndex(app);
    table.index = current != nullptr ? std::clamp(*current, 1, kLineups) : 1;
    // A line-up named by the opening wins over the current one. It may be out of range here; the
    // clamp at the scroll below takes care of that.
    const int opening = args && args->lineup ? *args->lineup : table.index;
    App* a = &app;
    scene.setOnEnterCallback([a](host::Node& node) {
        if (auto* s = dynamic_cast<host::Scene*>(&node)) {
            onFormationEnter(*a, *s);
        }
    });
    scene.setOnExitCallback([](host::Node&) {});
    // No guide step reads as 0, which matches neither of the two steps handled here.
    const long long step = ui::store(app).guideStep().value_or(0);
    if (step == 3) {
        app.state<app::ReplyRouterState>().YDconnect = true;
        ui::freshGuider(app, "gongneng_yindao", "7", &scene);
    }
    auto root = app::rootLayerOf(scene);
    auto holder = root ? host::childByTags(root.get(), {2, 0}) : nullptr;
    if (holder == nullptr) {
        return;
    }
    host::TableView::DataSource source;
    source.numberOfCells = [](host::TableView&) { return static_cast<std::size_t>(kLineups); };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return buildPage(*a, i); };
    const host::Vec2 f = app::listViewFactors(app.state<app::ScreenAdaptTable>());
    // The screen factors stretch only the visible view; the cell size stays fixed.
    auto pages = PageView::create({kPagesSize.width * f.x, kPagesSize.height * f.y}, std::move(source), kPageCellSize);
    pages->setPosition(kPagesPosition);
    // Set before the reload and the first scroll, so a settling they cause also reaches
    // settleOnPage. The view counts pages from 0, settleOnPage from 1.
    pages->setSettledCallback([a](PageView&, std::size_t page) { settleOnPage(*a, static_cast<int>(page) + 1); });
    // Rebuilt on a formation still built (back from the card detail): its old pages go first.
    while (holder->getChildByTag(kPagesTag)) {
        holder->removeChildByTag(kPagesTag);
    }
    holder->addChild(pages, kPagesZ, kPagesTag);
    // Held weakly: the holder node owns the pager, and onArrow does nothing once it is gone.
    table.lvcards = pages;
    // The arrows stand over the outer positions' faces: they answer first.
    for (int arrow : {1, 2}) {
        if (auto* menu = dynamic_cast<host::Menu*>(host::childByTags(root.get(), {2, arrow}))) {
            menu->setTouchPriority(kArrowTouchPriority);
        }
    }
    pages->reloadData();
    // Needs the cells loaded by the line before. It jumps without animation; an opening of 9 is
    // clamped to 5 and lands on index 4.
    pages->scrollToPage(static_cast<std::size_t>(std::clamp(opening, 1, kLineups) - 1), false);
    // Unlike step 3, this guide starts after the pages are built and placed, and is not reached
    // when the holder is missing.
    if (step == 7) {
        app.state<app::ReplyRouterState>().YDconnect = true;
        ui::freshGuider(app, "gongneng_yindao2", "state3_4", &scene);
    }
}

} // namespace cards
