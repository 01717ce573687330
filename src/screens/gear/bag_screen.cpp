/*
 * Builds and runs the bag screen: tabs of cards, equipment, items with gems, and card pieces, with
 * selling, pack opening, composing, room purchases and strengthening. A tab handler sets mode and
 * page, builds and sorts that tab's vector and recreates the list, whose callbacks read the page
 * when called. Buttons send requests, and the reply handlers merge the update into the store
 * before they rebuild rows from it. Handlers and popups share one table state and reach the nodes
 * through a weak root, so a reply that comes after the bag is gone finds no root and skips the
 * rows.
 */
#include "screens/gear/bag_screen.h"

#include <algorithm>
#include <utility>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/open_screen.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "data/card_images.h"
#include "ui/card_badges.h"
#include "ui/equipment_images.h"
#include "data/item_icons.h"
#include "data/picture_name.h"
#include "data/player_store.h"
#include "host/engine/actions.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "screens/gear/equipment_intensify.h"
#include "screens/gear/equipment_rules.h"
#include "screens/gear/equipment_screen.h"
#include "screens/cards/cards_entries.h"
#include "screens/combat/combat_entries.h"
#include "screens/login/login_entries.h"
#include "screens/shop/shop_entries.h"
#include "ui/button_guards.h"
#include "ui/icon_tips.h"
#include "ui/icons.h"
#include "ui/link_entries.h"
#include "ui/link_screens.h"
#include "ui/pop_award.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"
#include "ui/warning_strip.h"

namespace gear {

namespace {

// The list shows a little under three rows at once: 210 / 73 is about 2.9. createList gives the
// row size to the list and buildRow gives it to the cell, so both must use this one value.
constexpr host::Size kRowSize{300, 73};
constexpr host::Size kListSize{315, 210};
constexpr int kTopHolderTag = 1;
constexpr int kBodyTag = 2;
constexpr int kSellBarPriority = -129; // the bottom menu has it too
constexpr double kEntryMenuPause = 0.2;
// A lower number gets a touch earlier: rows at -128, the sell bar at -129, popups at -130 with
// their menus at -131, the compose reveal at -133 with its menus at -134. A popup's menu must stay
// below its guard's number, or the guard would take the touches and leave the buttons dead.
constexpr int kPopupPriority = -130;
constexpr int kPopupMenuPriority = -131;
constexpr int kRevealPriority = -133;
constexpr int kRevealMenuPriority = -134;
// The guide runs at exactly this level, not from it on; see strengthenGuideRuns.
constexpr int kStrengthenGuideLevel = 9;
constexpr int kStrengthenSound = 13;
constexpr double kButtonLock = 0.2;
constexpr int kRowMenuPriority = -128;
constexpr long long kPieceItemType = 10; // the piece mark's kind on a frame
// Home's way to the secret shop, which the explain panel's shop button takes.
constexpr const char* kExplainToShopHandler = "TTmenuhomepageSelectorExplainToShop";

// Hands out the shared state by reference, so callers change it in place; guiPacketModule makes
// that state before it registers the handlers.
GuiPacketTable& table(app::App& app)
{
    return app.state<GuiPacketTable>();
}

// The mode is assigned through this reference. It says which sort order, row marks and sell button
// role apply, while the page index says which list shows; the item and piece tabs also run under
// kCardNormal.
PacketModel& mode(app::App& app)
{
    return app.state<GuiPacketModel>().mode;
}

std::string text(app::App& app, std::string_view section, std::size_t index)
{
    return ui::texts(app).textOrEmpty(section, index);
}

// An absent part becomes an empty string, so a missing text shows as nothing and callers need no
// test.
std::string textPart(app::App& app, std::string_view section, std::size_t index, std::size_t part)
{
    return ui::texts(app).part(section, index, part).value_or("");
}

host::TextureCache& textures(app::App& app)
{
    return ui::engine(app).textures;
}

// While the store has no player info, this returns one shared empty record, so callers can read
// level, gold and limits without a test. Otherwise the reference is to the store's own record, not
// a copy.
const data::PlayerInfo& player(app::App& app)
{
    static const data::PlayerInfo none;
    const auto& info = ui::store(app).playerInfo;
    return info ? *info : none;
}

// Null once the bag's root is destroyed or onExit has let go of it. Callers must allow for that,
// since a reply can arrive later.
host::NodePtr root(app::App& app)
{
    return table(app).topNode.lock();
}

// A living root is not enough: another scene may be running over the bag, so the root must also
// hang directly on the running scene.
bool bagRunning(app::App& app)
{
    auto r = root(app);
    return r && r->getParent() != nullptr && ui::runningScene(app) == r->getParent();
}

// Follows child tags down from a node, for example {2, 4, 4} from the root to the count label. A
// missing node or one of another type gives null, which the setters below accept, so a layout
// without that node is simply left alone.
template <class T>
std::shared_ptr<T> at(const host::NodePtr& from, std::initializer_list<int> tags)
{
    if (!from) {
        return nullptr;
    }
    host::Node* node = host::childByTags(from.get(), tags);
    return node != nullptr ? std::dynamic_pointer_cast<T>(node->shared_from_this()) : nullptr;
}

template <class T>
std::shared_ptr<T> member(app::App& app, const host::NodePtr& from, std::string_view name)
{
    return from ? app::layoutMember<T>(app, *from, name) : nullptr;
}

// A figure may sit in either label type, so both are tried; another kind of node, or null, is left
// as it is.
void setText(const host::NodePtr& node, const std::string& value)
{
    if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(node)) {
        label->setString(value);
    } else if (auto atlas = std::dynamic_pointer_cast<host::LabelAtlas>(node)) {
        atlas->setString(value);
    }
}

void setVisible(const host::NodePtr& node, bool shown)
{
    if (node) {
        node->setVisible(shown);
    }
}

// A null texture leaves the sprite with the picture it had, so a failed lookup does not blank it.
void setTexture(const host::NodePtr& node, const host::TexturePtr& texture)
{
    if (auto sprite = std::dynamic_pointer_cast<host::Sprite>(node); sprite && texture) {
        sprite->setTexture(texture);
    }
}

// The stars are the children tagged 1 to 6: a count of 4 shows 1 to 4 and hides 5 and 6. The
// hidden ones are set too, so a smaller count also takes effect on a row that showed more.
void showStars(const host::NodePtr& row, std::initializer_list<int> path, int count)
{
    auto stars = at<host::Node>(row, path);
    if (!stars) {
        return;
    }
    for (int i = 1; i <= 6; ++i) {
        setVisible(stars->getChildByTag(i), i <= count);
    }
}

void playSound(app::App& app, int position)
{
    ui::playInterfaceSound(app, position);
}

// An entry without a path in the music table plays nothing.
void playEquipSound(app::App& app, int entry)
{
    if (auto path = ui::store(app).Music_Table.path("equip", entry)) {
        app.audio().playEffect(std::string(data::MUSIC_SOURCE_PATH) + *path);
    }
}

long long guideFlag(app::App& app)
{
    const long long* flag = ui::homeGuideStep(app);
    return flag != nullptr ? *flag : 0;
}

// Both tests must hold: the player is at level 9 and home's guide step is 1. equipStrengthen and
// onExit set the step back to 0, which makes this false.
bool strengthenGuideRuns(app::App& app)
{
    return player(app).level == kStrengthenGuideLevel && guideFlag(app) == 1;
}

// The shared bar is child 0 of the top holder. Without the bar, or without a registered refresh
// entry, the figures stay as they are.
void refreshTopBar(app::App& app)
{
    auto r = root(app);
    auto* holder = r ? r->getChildByTag(kTopHolderTag).get() : nullptr;
    auto bar = holder != nullptr ? holder->getChildByTag(0) : nullptr;
    if (!bar) {
        return;
    }
    if (const auto* refresh = app.entries().find<ui::links::RefreshPlayerInfo>()) {
        (*refresh)(*bar);
    }
}

// --- lists ------------------------------------------------------------------------------------

std::size_t rowCount(app::App& app)
{
    // The count follows the page index, not the list that is on screen, so the page's vector has
    // to be built before the list reloads.
    auto& t = table(app);
    switch (t.pageIndex) {
    case 1:
        return t.cards.size();
    case 2:
        return t.equips.size();
    case 3:
        return t.items.size();
    default:
        return t.pieces.size();
    }
}

// Starts from the store each time; a held card for which no view can be made is left out. The
// order depends on the mode at this moment, so callers set the mode first.
void buildCardList(app::App& app)
{
    auto& t = table(app);
    t.cards.clear();
    const auto& store = ui::store(app);
    for (const auto& [uid, held] : store.playerHoldCardInfo) {
        if (auto view = data::getCommonCardDataWithUId(ui::repository(app), uid, store.playerHoldCardInfo,
                                                       ui::viewTrace(app))) {
            t.cards.push_back(std::move(*view));
        }
    }
    sortCardsForBag(t.cards, mode(app));
}

void buildEquipList(app::App& app)
{
    auto& t = table(app);
    t.equips.clear();
    const int* index = ui::currentLineupIndex(app);
    const auto lineup = getCurrChuZhenCards(app, index != nullptr ? std::optional<long long>(*index) : std::nullopt);
    const std::string letter = ui::currentLineupLetter(app);
    for (auto& view :
         data::getAllEquipmentData(ui::repository(app), app.state<data::EquipsDataInDb>().list, ui::viewTrace(app))) {
        // Worn means worn within the current line-up. A piece with a position that isEquipWeared
        // does not find there gets false, yet onRowTap still refuses it for sale because its
        // position is not 0. The flag is worked out before the view is moved into the list.
        const bool worn = view.position != 0 && isEquipWeared(view.position, lineup, letter).has_value();
        t.equips.push_back({std::move(view), worn});
    }
    sortEquipForBag(t.equips, mode(app), player(app).level);
}

void buildItemList(app::App& app)
{
    auto& t = table(app);
    const auto& store = ui::store(app);
    // This assignment replaces the whole list, so it runs before the stones call, which is handed
    // the same list; the sort comes last to cover the result of both.
    t.items = data::getAllItemsDataWithExceptedUids(ui::repository(app), store.playerHoldItemInfo, ui::viewTrace(app));
    data::getAllStonesDataWithExceptedUids(ui::repository(app), store.playerHoldStoneInfo, t.stones, t.items,
                                           ui::viewTrace(app));
    sortItemsForBag(t.items);
}

// The held pieces as a reply last gave them. storePieces fills this copy from the piece list, pack
// and compose replies, and buildPieceList reads it.
struct BagPieces {
    std::vector<data::HeldCardPiece> held;
};

// Works from the kept copy and asks the server nothing; pieceTab decides whether a fetch must come
// first.
void buildPieceList(app::App& app)
{
    auto& t = table(app);
    t.pieces = data::getAllCardPieceData(ui::repository(app), app.state<BagPieces>().held, ui::viewTrace(app));
    sortPiecesForBag(t.pieces);
}

void setCount(app::App& app)
{
    if (auto label = at<host::LabelTTF>(root(app), {kBodyTag, 4, 4})) {
        label->setString(countLabel(app));
    }
}

host::NodePtr sellBar(app::App& app)
{
    return at<host::Node>(root(app), {kBodyTag, 5});
}

// Money and soul come as ready text, so that callers can pass an empty string where there is no
// amount to show.
void setSellFigures(app::App& app, std::size_t picked, const std::string& money, const std::string& soul)
{
    auto bar = sellBar(app);
    setText(at<host::Node>(bar, {1, 1}), pickCounter(picked));
    setText(at<host::Node>(bar, {2, 1}), money);
    setText(at<host::Node>(bar, {2, 2}), soul);
}

// Zero becomes an empty label, so a sale without money or without soul shows no figure for it.
std::string figure(double value)
{
    return value == 0 ? std::string() : costText(value);
}

// Looks the picked ids up in the current list, because the picks hold ids and a sort moves the
// rows. An id that is no longer in the list is skipped, and the counter shows the picks found, not
// the ids kept.
void refreshSaleTotals(app::App& app)
{
    auto& t = table(app);
    if (mode(app) == PacketModel::kCardSell) {
        std::vector<data::CardView> picked;
        for (long long uid : t.CardSellList.ids) {
            const auto it = std::find_if(t.cards.begin(), t.cards.end(), [uid](const auto& c) { return c.UID == uid; });
            if (it != t.cards.end()) {
                picked.push_back(*it);
            }
        }
        const auto totals = cardSaleTotals(picked);
        setSellFigures(app, picked.size(), figure(totals.money), figure(totals.soul));
    } else {
        std::vector<data::EquipView> picked;
        for (long long id : t.EquipSellList.ids) {
            const auto it =
                std::find_if(t.equips.begin(), t.equips.end(), [id](const auto& e) { return e.view.ID == id; });
            if (it != t.equips.end()) {
                picked.push_back(it->view);
            }
        }
        // Equipment pays money alone, so the soul figure stays empty.
        setSellFigures(app, picked.size(), figure(equipSaleTotal(ui::repository(app), picked)), "");
    }
}

// The sell bar's buttons take touches before the list once the bag runs.
void startSellBarFix(app::App& app)
{
    auto bar = sellBar(app);
    auto menu = at<host::Menu>(bar, {0});
    if (!menu) {
        return;
    }
    menu->setTouchPriority(kSellBarPriority);
}

// The open tab's button is disabled and the others enabled, which also undoes the lock that
// tabSound puts on a tapped tab. A tab has two nodes, tagged with its number and its number + 10:
// on page 2, nodes 2, 11, 13 and 14 show.
void refreshTabButtons(app::App& app)
{
    auto r = root(app);
    const int page = table(app).pageIndex;
    for (int tab = 1; tab <= 4; ++tab) {
        if (auto button = at<host::MenuItem>(r, {kBodyTag, 4, 1, tab})) {
            button->setEnabled(tab != page);
        }
        setVisible(at<host::Node>(r, {kBodyTag, 4, 2, tab}), tab == page);
        setVisible(at<host::Node>(r, {kBodyTag, 4, 2, tab + 10}), tab != page);
    }
    // Child 5 is hidden on page 4, the pieces tab, for which roomType gives no purchase.
    setVisible(at<host::Node>(r, {kBodyTag, 4, 1, 5}), page != 4);
}

// Declared ahead because the list callbacks in createList use both.
host::NodePtr buildRow(app::App& app, std::size_t index);
void onRowTap(app::App& app, std::size_t index);

void removeList(app::App& app)
{
    if (auto frame = at<host::Node>(root(app), {kBodyTag, 6})) {
        if (auto old = frame->getChildByTag(kListTag)) {
            old->removeFromParent();
        }
    }
}

// Replaces the list node, so a newly opened tab does not inherit the old list's state. The old one
// must go first: both carry kListTag, and bagList finds the list by that tag.
void createList(app::App& app)
{
    removeList(app);
    auto frame = at<host::Node>(root(app), {kBodyTag, 6});
    if (!frame) {
        return;
    }
    app::App* a = &app;
    host::TableView::DataSource source;
    // The callbacks hold the App pointer and look up the page and its vector when called, so they
    // stay right after a vector is rebuilt and the list reloaded.
    source.numberOfCells = [a](host::TableView&) { return rowCount(*a); };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return buildRow(*a, i); };
    auto list = ui::createListView(app, kListSize, host::ScrollDirection::Vertical, std::move(source), kRowSize);
    list->setTapCallback([a](host::TableView&, std::size_t i, host::Node&) { onRowTap(*a, i); });
    ui::addScrollIndicator(app, *list, {8, 30});
    frame->addChild(list, 1, kListTag);
    list->reloadData();
}

// Keeps the list node and has it ask for its rows again, for when the vector changed but the tab
// did not.
void reloadList(app::App& app)
{
    if (auto list = bagList(app)) {
        list->reloadData();
    }
}

// Expects the page's vector to be built already, since the count label and the list read it. The
// page index is set first because the tab buttons, the count and the rows all follow it.
void showTab(app::App& app, int page)
{
    auto& t = table(app);
    t.pageIndex = page;
    refreshTabButtons(app);
    setText(at<host::Node>(root(app), {kBodyTag, 4, 3}), text(app, "gui01", 13));
    setCount(app);
    auto bar = sellBar(app);
    // The bar shows on the card and equipment tabs, but its totals part stays hidden until
    // sellButton opens a sale. Node 3 in that part shows for cards, the one sale here that can pay
    // soul.
    const bool selling = page == 1 || page == 2;
    setVisible(bar, selling);
    if (selling) {
        setVisible(at<host::Node>(bar, {2}), false);
        setVisible(at<host::Node>(bar, {2, 3}), page == 1);
        setSellFigures(app, 0, "", "");
        startSellBarFix(app);
    }
    // Leaving the card tab drops the card picks; the equipment picks are cleared when an equipment
    // sale opens.
    if (page != 1) {
        t.CardSellList.ids.clear();
    }
    createList(app);
}

// --- rows -------------------------------------------------------------------------------------

void tagButton(const std::shared_ptr<host::MenuItem>& button, std::size_t index)
{
    // Tags start at 1, so row 0 gets tag 1 and the button handlers read the row back as tag - 1.
    // They refuse a tag below 1 as no row.
    if (button) {
        button->setTag(static_cast<int>(index) + 1);
    }
}

// The star frames are drawn larger than a row's frame box: keep them to the box, so the element
// badge on the corner stays inside the row and the list.
void setBarFrame(app::App& app, host::Sprite& frame, double star, const data::ViewTrace& trace)
{
    // The box width must be read before the new texture changes the content size. A box of 60 and
    // a texture 75 wide give a scale of 0.8; a zero width leaves the scale alone.
    const double box = frame.getContentSize().width;
    auto texture = data::getBarSpriteFrame(textures(app), star, trace);
    if (!texture) {
        return;
    }
    frame.setTexture(texture);
    if (const double drawn = frame.getContentSize().width; drawn > 0 && box > 0) {
        frame.setScale(box / drawn);
    }
}

void fillCardRow(app::App& app, const host::NodePtr& row, const data::CardView& c)
{
    auto trace = ui::viewTrace(app);
    if (auto frame = at<host::Sprite>(row, {1, 1})) {
        setBarFrame(app, *frame, c.NowQuality, trace);
        ui::setHeadAttackNatureByBar(textures(app), *frame, c.AttackAttribute, false, trace);
        ui::makeIcon(*frame, data::getCardSpriteFrame(textures(app), c.Icon, "icon", trace));
    }
    showStars(row, {2}, static_cast<int>(c.NowQuality));
    setTexture(at<host::Node>(row, {3}), data::getAttackTypeSpriteFrame(textures(app), c.AttackType));
    setTexture(at<host::Node>(row, {11}),
               data::getSkillIconSpriteFrame(
                   textures(app), ui::repository(app).find("Skill", static_cast<double>(c.PassiveSkillId)), trace));
    setText(at<host::Node>(row, {4}), std::to_string(data::cardPower(c.HP, c.Attack, c.Speed)));
    setVisible(at<host::Node>(row, {5}), c.hsingFlag);
    auto soul = at<host::Node>(row, {6});
    setVisible(soul, c.soulLvl != 0);
    setText(soul, std::to_string(c.soulLvl) + " " + textPart(app, "gui13", 13, 2));
    setText(at<host::Node>(row, {7}), "Lv" + std::to_string(c.Level));
    setText(at<host::Node>(row, {8}), c.Name);
    // In a sale a free card loses its detail button and gets a mark once picked; a line-up card
    // keeps the button, as it cannot be picked.
    const bool picking = mode(app) == PacketModel::kCardSell && !c.hsingFlag;
    auto detail = app::layoutMember<host::MenuItem>(app, *row, kDetailButton);
    setVisible(detail, !picking);
    setVisible(at<host::Node>(row, {10}), picking && table(app).CardSellList.has(c.UID));
}

void fillEquipRow(app::App& app, const host::NodePtr& row, const BagEquip& e)
{
    auto trace = ui::viewTrace(app);
    setTexture(at<host::Node>(row, {1, 1}), ui::getEquipBorder(textures(app), e.view.tone));
    if (auto icon = at<host::Sprite>(row, {1, 2})) {
        setTexture(icon, ui::getEquipSpriteFrame(textures(app), e.view.localData.textOr("icon", ""), trace));
    }
    showStars(row, {2}, static_cast<int>(e.view.tone));
    setText(at<host::Node>(row, {8}), e.view.localData.textOr("name", ""));
    setText(at<host::Node>(row, {4}), std::to_string(e.view.ability));
    auto level = at<host::Node>(row, {3});
    setVisible(level, e.view.Level != 0);
    setText(level, ":" + std::to_string(e.view.Level));
    setVisible(at<host::Node>(row, {5}), e.view.position > 0);
    // The wearer is looked up again here because BagEquip keeps just a flag, while the row also
    // shows the text that isEquipWeared returns.
    const int* index = ui::currentLineupIndex(app);
    const auto lineup = getCurrChuZhenCards(app, index != nullptr ? std::optional<long long>(*index) : std::nullopt);
    const auto wearer = isEquipWeared(e.view.position, lineup, ui::currentLineupLetter(app));
    setVisible(at<host::Node>(row, {6}), wearer.has_value());
    setText(at<host::Node>(row, {6, 1}), wearer.value_or(""));
    const bool selling = mode(app) == PacketModel::kEquipSell;
    // During a sale node 9 stays on worn pieces alone, and node 10 marks the picked ones.
    setVisible(at<host::Node>(row, {9}), !selling || e.worn);
    setVisible(at<host::Node>(row, {10}), selling && table(app).EquipSellList.has(e.view.ID));
}

void fillItemRow(app::App& app, const host::NodePtr& row, const data::ItemView& item)
{
    if (auto frame = at<host::Sprite>(row, {1, 1})) {
        setTexture(frame, ui::getEquipBorder(textures(app), item.quality));
        ui::makeIcon(*frame, bagItemIcon(textures(app), item.Icon, ui::viewTrace(app)));
    }
    setVisible(at<host::Node>(row, {1, 2}), false);
    setVisible(at<host::Node>(row, {3}), false);
    setText(at<host::Node>(row, {2}), item.desc);
    setText(at<host::Node>(row, {4}), item.Name + "     x " + std::to_string(item.Num));
    // Items and pieces share one row layout, so both fillers set the nodes under 10 explicitly: a
    // pack shows 0 and 1, another item none of the three, a piece 0 and 2.
    const bool pack = item.Type == kPackItemType;
    setVisible(at<host::Node>(row, {5}), pack);
    setVisible(at<host::Node>(row, {10, 0}), pack);
    setVisible(at<host::Node>(row, {10, 1}), pack);
    setVisible(at<host::Node>(row, {10, 2}), false);
}

// checkFlag is set before the card detail opens, so that onExit keeps the page and the list, and
// onEnter does not start the guide on the way back.
void openPieceCard(app::App& app, int cardCode, host::MenuItem& sender)
{
    playSound(app, ui::kConfirmSound);
    table(app).checkFlag = true;
    ui::doSCD(app, cardCode, sender);
}

void fillPieceRow(app::App& app, const host::NodePtr& row, const data::FragmentView& p)
{
    const auto trace = ui::viewTrace(app);
    // With 12 held and 30 needed the marks turn grey and the title ends in (12/30). A held count
    // equal to the need is enough, as in composeButton.
    const auto needed = static_cast<long long>(p.localData.numberOr("num", 0));
    const bool piecesShort = p.num < needed;
    setText(at<host::Node>(row, {2}), p.desc);
    setVisible(at<host::Node>(row, {1, 2}), false);
    setVisible(at<host::Node>(row, {3}), false);
    for (int tag : {0, 2}) {
        if (auto mark = at<host::Sprite>(row, {10, tag})) {
            mark->setVisible(true);
            mark->setGrey(piecesShort);
        }
    }
    setVisible(at<host::Node>(row, {10, 1}), false);
    if (auto frame = at<host::Sprite>(row, {1, 1})) {
        setBarFrame(app, *frame, p.localData.numberOr("star", 1), trace);
        ui::setHeadAttackNatureByBar(textures(app), *frame, p.AttackAttribute, false, trace);
        ui::setItemTypeFlagByBar(textures(app), *frame, kPieceItemType, 0);
        ui::makeIcon(*frame, data::getCardSpriteFrame(textures(app), p.localData.textOr("icon", ""), "icon", trace));
        const auto code = static_cast<long long>(p.localData.numberOr("cardCode", 0));
        app::App* a = &app;
        // The card code travels as the menu's tag, and the callback takes that tag as the code to
        // open. The last number before the callback fits the tap target to the frame: its width
        // over kTapTargetSide.
        if (auto menu = ui::addItemMenu(app, frame.get(), code, frame->getContentSize().width / ui::kTapTargetSide,
                                        [a](int tag, host::MenuItem& sender) { openPieceCard(*a, tag, sender); })) {
            menu->setTouchPriority(kRowMenuPriority);
        }
    }
    setText(at<host::Node>(row, {4}),
            p.localData.textOr("name", "") + "     (" + std::to_string(p.num) + "/" + std::to_string(needed) + ")");
    setVisible(at<host::Node>(row, {5}), true);
}

host::NodePtr buildRow(app::App& app, std::size_t index)
{
    auto cell = host::Node::create();
    cell->setContentSize(kRowSize);
    auto& t = table(app);
    std::string_view layout = t.pageIndex == 1 ? kCardRowLayout : t.pageIndex == 2 ? kEquipRowLayout : kItemRowLayout;
    // An index past the end gives an empty cell instead of a read beyond the vector. Page and list
    // can differ for a while: pieceTab switches the page before its list is replaced.
    if (index >= rowCount(app)) {
        return cell;
    }
    host::NodePtr row = ui::callEntryOr<app::CachedLayoutNode>(app, host::NodePtr{}, std::string(layout));
    if (!row) {
        return cell;
    }
    cell->addChild(row, 0, 1);
    switch (t.pageIndex) {
    case 1:
        fillCardRow(app, row, t.cards[index]);
        tagButton(app::layoutMember<host::MenuItem>(app, *row, kDetailButton), index);
        break;
    case 2:
        fillEquipRow(app, row, t.equips[index]);
        tagButton(app::layoutMember<host::MenuItem>(app, *row, kStrengthenButton), index);
        break;
    case 3:
        fillItemRow(app, row, t.items[index]);
        tagButton(app::layoutMember<host::MenuItem>(app, *row, kItemRowButton), index);
        break;
    default:
        fillPieceRow(app, row, t.pieces[index]);
        tagButton(app::layoutMember<host::MenuItem>(app, *row, kItemRowButton), index);
        break;
    }
    // Every menu inside the row gets the row priority, so that the sell bar, popups and reveal are
    // asked before a row's button.
    host::forEachDescendant(*row, [](host::Node& n) {
        if (auto* menu = dynamic_cast<host::Menu*>(&n)) {
            menu->setTouchPriority(kRowMenuPriority);
        }
    });
    return cell;
}

// A tap picks something only in a sale mode on its own tab; otherwise it just plays the sound. A
// refused 21st pick ends with a tip and leaves the figures and the row as they were.
void onRowTap(app::App& app, std::size_t index)
{
    playSound(app, ui::kConfirmSound);
    auto& t = table(app);
    SalePicks::Outcome outcome = SalePicks::Outcome::Unchanged;
    if (mode(app) == PacketModel::kCardSell && t.pageIndex == 1 && index < t.cards.size()) {
        const auto& c = t.cards[index];
        outcome = t.CardSellList.toggle(c.UID, !c.hsingFlag);
        if (outcome == SalePicks::Outcome::Full) {
            ui::tip(app, text(app, "gui13", 22));
            return;
        }
    } else if (mode(app) == PacketModel::kEquipSell && t.pageIndex == 2 && index < t.equips.size()) {
        const auto& e = t.equips[index];
        outcome = t.EquipSellList.toggle(e.view.ID, e.view.position == 0);
        if (outcome == SalePicks::Outcome::Full) {
            ui::tip(app, text(app, "gui13", 23));
            return;
        }
    } else {
        return;
    }
    refreshSaleTotals(app);
    // Redraws the tapped row alone: a pick changes neither the order nor another row's mark.
    if (auto list = bagList(app)) {
        list->updateCellAtIndex(index);
    }
}

// --- tabs -------------------------------------------------------------------------------------

void tabSound(app::App& app, host::Node& sender)
{
    playSound(app, ui::kConfirmSound);
    // Locks the tapped tab at once against a second tap. refreshTabButtons sets the final state
    // when the tab shows, which for a piece fetch is with the reply.
    if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
        item->setEnabled(false);
    }
}

// The mode goes first because buildCardList sorts by it, and setting it to normal also ends a sale
// that was open. The other tabs follow the same order: mode, vector, then showTab.
void cardTab(app::App& app)
{
    mode(app) = PacketModel::kCardNormal;
    table(app).pageIndex = 1;
    buildCardList(app);
    showTab(app, 1);
}

void equipTab(app::App& app)
{
    mode(app) = PacketModel::kEquipNormal;
    table(app).pageIndex = 2;
    buildEquipList(app);
    showTab(app, 2);
}

// There is no mode for items: kCardNormal with page 3 stands for it, which is why sellButton tests
// the page too.
void itemTab(app::App& app)
{
    mode(app) = PacketModel::kCardNormal;
    table(app).pageIndex = 3;
    buildItemList(app);
    showTab(app, 3);
}

void showPieceTab(app::App& app)
{
    mode(app) = PacketModel::kCardNormal;
    buildPieceList(app);
    showTab(app, 4);
}

// The page changes at once, but a due fetch puts off the list until the reply calls showPieceTab.
// Later visits to the tab build from the kept copy, until a normal entry to the bag makes a fetch
// due again.
void pieceTab(app::App& app)
{
    table(app).pageIndex = 4;
    if (table(app).piecesFetchDue) {
        app::send(app, GetBagPieces{});
        return;
    }
    showPieceTab(app);
}

// --- selling ----------------------------------------------------------------------------------

host::NodePtr popupGuard(app::App& app, const host::NodePtr& content, int tag)
{
    // Wraps a popup in a layer that takes the touches, so the bag below does not react while it is
    // open. The tag is what closePopup finds it by; without a root the guard is returned
    // unattached.
    auto guard = host::Layer::create();
    guard->enableTouch(kPopupPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    guard->addChild(content);
    host::forEachDescendant(*content, [](host::Node& n) {
        if (auto* menu = dynamic_cast<host::Menu*>(&n)) {
            menu->setTouchPriority(kPopupMenuPriority);
        }
    });
    if (auto r = root(app)) {
        content->setPosition(160, 240);
        r->addChild(guard, 200, tag);
    }
    return guard;
}

void closePopup(app::App& app, int tag)
{
    if (auto r = root(app)) {
        if (auto p = r->getChildByTag(tag)) {
            p->removeFromParent();
        }
    }
}

// Sends the picks but does not clear them. onSaleReply does that and closes the warning, so both
// are still there while the request is under way.
void sendSale(app::App& app)
{
    auto& t = table(app);
    if (mode(app) == PacketModel::kCardSell) {
        app::send(app, SellBagCards{t.CardSellList.ids});
    } else {
        app::send(app, SellBagEquips{t.EquipSellList.ids});
    }
}

// Stands between the sell button and the request when valuable pieces are picked. The sale goes
// out from the confirm button, so if the layout cannot be read nothing is sent.
void showSaleWarning(app::App& app, const std::vector<ui::WarningStripCell>& cells)
{
    auto built = ui::readLayout(app, std::string(kSaleWarningLayout));
    if (!built) {
        return;
    }
    auto content = built->root;
    setText(member<host::Node>(app, content, "tipsLabel"), text(app, "gui13", 15));
    if (auto holder = member<host::Node>(app, content, "cardsHolder")) {
        ui::addWarningStrip(app, *holder, cells);
    }
    app::App* a = &app;
    if (auto confirm = member<host::MenuItem>(app, content, "okButton")) {
        confirm->setCallback([a](host::MenuItem&) { sendSale(*a); });
    }
    if (auto cancel = member<host::MenuItem>(app, content, "cancelButton")) {
        // Cancelling drops the lists of valuable ids but keeps the picks, so the player can change
        // the sale and try again.
        cancel->setCallback([a](host::MenuItem&) {
            playSound(*a, ui::kCancelSound);
            closePopup(*a, kSaleWarningTag);
            table(*a).select5starCard.clear();
            table(*a).select5starEquip.clear();
        });
    }
    popupGuard(app, content, kSaleWarningTag);
}

// One button does two jobs: in a normal mode it opens a sale, in a sale mode it sells the picks.
// The lock of 0.2 s keeps a quick double tap from doing both at once.
void sellButton(app::App& app, host::Node& sender)
{
    playSound(app, ui::kConfirmSound);
    if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
        ui::disableItemFor(*item, kButtonLock);
    }
    auto& t = table(app);
    auto bar = sellBar(app);
    switch (mode(app)) {
    case PacketModel::kCardNormal:
        // Items and pieces run in kCardNormal as well, so the page test stops a card sale from
        // opening there.
        if (t.pageIndex != 1) {
            return;
        }
        mode(app) = PacketModel::kCardSell;
        t.CardSellList.ids.clear();
        setVisible(at<host::Node>(bar, {2}), true);
        setSellFigures(app, 0, "", "");
        // The same vector is put into sale order and reloaded, without a new read of the store.
        // The mode must be set by now, since both the sort and the row marks depend on it.
        sortCardsForBag(t.cards, mode(app));
        reloadList(app);
        return;
    case PacketModel::kEquipNormal:
        mode(app) = PacketModel::kEquipSell;
        t.EquipSellList.ids.clear();
        setVisible(at<host::Node>(bar, {2}), true);
        setSellFigures(app, 0, "", "");
        sortEquipForBag(t.equips, mode(app), player(app).level);
        reloadList(app);
        return;
    case PacketModel::kCardSell: {
        if (t.CardSellList.ids.empty()) {
            ui::tip(app, text(app, "gui13", 10));
            return;
        }
        t.select5starCard.clear();
        std::vector<ui::WarningStripCell> cells;
        const auto trace = ui::viewTrace(app);
        // Gathers the picks that need a warning. With none the sale goes straight out; with one or
        // more the popup shows just those, while its confirm button still sends the whole pick
        // list.
        for (long long uid : t.CardSellList.ids) {
            const auto it = std::find_if(t.cards.begin(), t.cards.end(), [uid](const auto& c) { return c.UID == uid; });
            if (it != t.cards.end() && needsSaleWarning(*it)) {
                t.select5starCard.push_back(uid);
                // The warning test reads the card's NowQuality, but the frame in the strip takes
                // the star of the card's table row, or 1 when there is none.
                const auto* row = ui::repository(app).find("Card", static_cast<double>(it->Id));
                cells.push_back({data::getBarSpriteFrame(textures(app), row ? row->numberOr("star", 1) : 1, trace),
                                 data::getCardSpriteFrame(textures(app), it->Icon, "icon", trace), it->Level});
            }
        }
        if (cells.empty()) {
            sendSale(app);
        } else {
            showSaleWarning(app, cells);
        }
        return;
    }
    case PacketModel::kEquipSell: {
        if (t.EquipSellList.ids.empty()) {
            ui::tip(app, text(app, "gui13", 24));
            return;
        }
        t.select5starEquip.clear();
        std::vector<ui::WarningStripCell> cells;
        const auto trace = ui::viewTrace(app);
        // Works as the card case does, by held id, but the frame and icon come from the view and
        // its own row, so no second table lookup is needed.
        for (long long id : t.EquipSellList.ids) {
            const auto it =
                std::find_if(t.equips.begin(), t.equips.end(), [id](const auto& e) { return e.view.ID == id; });
            if (it != t.equips.end() && needsSaleWarning(it->view)) {
                t.select5starEquip.push_back(id);
                cells.push_back({data::getBarSpriteFrame(textures(app), it->view.tone, trace),
                                 ui::getEquipSpriteFrame(textures(app), it->view.localData.textOr("icon", ""), trace),
                                 static_cast<long long>(it->view.Level)});
            }
        }
        if (cells.empty()) {
            sendSale(app);
        } else {
            showSaleWarning(app, cells);
        }
        return;
    }
    default:
        return;
    }
}

// Makes a copy of the player info with the sale's money and soul put in; the store is not changed.
// An amount the reply leaves out keeps its old value, and the result is empty when the store has
// no player info.
std::optional<data::PlayerInfo> afterSale(app::App& app, const SaleFields& fields)
{
    auto after = ui::store(app).playerInfo;
    if (after && fields.playerMiniInfo) {
        if (fields.playerMiniInfo->money) {
            after->money = *fields.playerMiniInfo->money;
        }
        if (fields.playerMiniInfo->soul) {
            after->soul = *fields.playerMiniInfo->soul;
        }
    }
    return after;
}

void onSaleReply(app::App& app, const data::WithStore<SaleFields>& reply, bool cards)
{
    // Both copies are taken before the merge below, so they differ in nothing but money and soul.
    // With 1000 money in the store and 1300 in the reply, the popup gets 1000 as before and 1300
    // as after.
    const auto before = ui::store(app).playerInfo;
    ui::sellCardPopGoodsByTable(app, before, afterSale(app, reply.fields));
    app::updateDataCache(app, reply.update);
    // The picks are cleared even when the bag has been left, so that no sold id stays behind; the
    // root test further down covers just the work on nodes.
    auto& t = table(app);
    t.select5starCard.clear();
    t.select5starEquip.clear();
    t.CardSellList.ids.clear();
    t.EquipSellList.ids.clear();
    closePopup(app, kSaleWarningTag);
    if (!root(app)) {
        return;
    }
    // Unless a tab was tapped meanwhile, the mode is still the sale mode, so the new list keeps
    // the sale order and the player can go on picking.
    if (cards) {
        buildCardList(app);
    } else {
        buildEquipList(app);
    }
    setCount(app);
    setVisible(sellBar(app), true);
    setSellFigures(app, 0, "", "");
    setText(at<host::Node>(sellBar(app), {1, 1}), "0/20");
    reloadList(app);
    refreshTopBar(app);
}

// --- row buttons ------------------------------------------------------------------------------

void cardDetail(app::App& app, host::Node& sender)
{
    auto& t = table(app);
    // The tag is the row + 1 from tagButton; outside 1 to the list's size it is ignored, so the
    // vector is not read past its end. checkFlag then keeps the card tab for the return from the
    // detail.
    const int n = sender.getTag();
    if (n < 1 || static_cast<std::size_t>(n) > t.cards.size()) {
        return;
    }
    t.checkFlag = true;
    ui::showCardDetail(app, t.cards[static_cast<std::size_t>(n - 1)].UID);
}

void equipStrengthen(app::App& app, host::Node& sender)
{
    auto& t = table(app);
    const int n = sender.getTag();
    if (n < 1 || static_cast<std::size_t>(n) > t.equips.size()) {
        return;
    }
    // Keeps a copy, not a reference into t.equips, because the strengthen reply rebuilds that
    // vector while the target is still needed.
    t.strengthenTarget = t.equips[static_cast<std::size_t>(n - 1)].view;
    auto layer = showIntensifyLayer(app, t.strengthenTarget);
    if (layer) {
        if (auto r = root(app)) {
            r->addChild(layer, kIntensifyZ, kIntensifyTag);
        }
    }
    // The guide leads to this tap, so it ends here: the step goes to 0 and strengthenGuideRuns
    // turns false.
    if (strengthenGuideRuns(app)) {
        ui::freshGuider(app, "", "-1", nullptr);
        if (long long* flag = ui::homeGuideStep(app)) {
            *flag = 0;
        }
    }
}

// The merge must come before the target is read again, or the rise would be worked out from the
// old level. If the piece can no longer be found, the target keeps its former values.
void onStrengthenReply(app::App& app, const data::StoreUpdate& update)
{
    intensifyAnswered(app);
    app::updateDataCache(app, update);
    auto& t = table(app);
    if (t.strengthenTarget) {
        if (auto fresh = data::getEquipmentDataWithID(ui::repository(app), app.state<data::EquipsDataInDb>().list,
                                                      t.strengthenTarget->ID, ui::viewTrace(app))) {
            t.strengthenTarget = std::move(*fresh);
        }
        // The rise is the new level minus the one noted in lastEqLv: 12 noted and 15 now gives 3.
        // riseTip may return no text, and then no tip shows.
        const long long rise = t.strengthenTarget->Level - app.state<GuiEquipmentTable>().lastEqLv;
        if (auto tipText = riseTip(ui::texts(app), rise, isAutoIntensify(app))) {
            ui::tip(app, *tipText);
        }
    }
    rebuildCurrAllEquips(app);
    if (t.strengthenTarget) {
        updateEquipsIntensifyLayer(app, *t.strengthenTarget);
    }
    // The rows are rebuilt when the bag is the running scene with its equipment tab open.
    // Otherwise that can wait, as equipTab builds the list anew when it is tapped.
    if (bagRunning(app) && t.pageIndex == 2) {
        buildEquipList(app);
        reloadList(app);
        refreshTopBar(app);
    }
    playEquipSound(app, kStrengthenSound);
    // Comes after the merge and the refreshed target, so that what it does next works from the new
    // level.
    nextAutoIntensify(app);
}

// --- packs ------------------------------------------------------------------------------------

std::optional<long long> heldCount(app::App& app, long long uid)
{
    // No such stack gives an empty value, which mostPacks reads as a single pack.
    const auto& items = ui::store(app).playerHoldItemInfo;
    const auto it = items.find(uid);
    return it != items.end() ? std::optional<long long>(it->second.num) : std::nullopt;
}

// Does nothing when the popup or its label is not there, so callers can change the count without a
// test.
void showOpenCount(app::App& app)
{
    if (auto r = root(app)) {
        if (auto popup = r->getChildByTag(kOpenCountTag)) {
            if (auto label = app::layoutMember<host::LabelTTF>(app, *popup, kOpenCount)) {
                label->setString(std::to_string(table(app).openItemNum));
            }
        }
    }
}

void openPackButton(app::App& app, host::Node& sender)
{
    auto& t = table(app);
    const int n = sender.getTag();
    // The item row layout also serves the pieces, so the page is tested as well as the tag. The
    // test after it allows one count popup at a time.
    if (t.pageIndex != 3 || n < 1 || static_cast<std::size_t>(n) > t.items.size()) {
        return;
    }
    if (auto r = root(app); !r || r->getChildByTag(kOpenCountTag)) {
        return;
    }
    const auto& entry = t.items[static_cast<std::size_t>(n - 1)];
    // A copy taken at the tap: mostOfCurrent and sureOpen work from it, so a list rebuilt under
    // the popup cannot change which pack is opened. The shop's state gets the same code, and
    // leftoverOpen sends the code found there.
    t.currItemData = entry;
    if (auto* shop = app.findState<app::Gui31Data>()) {
        shop->TagitemCode = entry.Id;
    }
    t.targetItem = data::getCommonItemDataWithUId(ui::repository(app), entry.UID, ui::store(app).playerHoldItemInfo,
                                                  ui::viewTrace(app));
    // A new popup starts at one pack, whatever count the last one ended with.
    t.openItemNum = 1;
    auto built = ui::readLayout(app, std::string(kOpenCountLayout));
    if (!built) {
        return;
    }
    auto content = built->root;
    setTexture(at<host::Node>(content, {1, 0, 0}), ui::getEquipBorder(textures(app), entry.quality));
    setTexture(at<host::Node>(content, {1, 0, 1}), bagItemIcon(textures(app), entry.Icon, ui::viewTrace(app)));
    setText(at<host::Node>(content, {1, 1}), entry.Name);
    setText(at<host::Node>(content, {1, 2}), entry.desc);
    auto guard = popupGuard(app, content, kOpenCountTag);
    (void)guard;
    showOpenCount(app);
}

int mostOfCurrent(app::App& app)
{
    // The held count is read from the store when called, while the listed count is the one copied
    // at the tap; the smaller of them limits the choice.
    const auto& t = table(app);
    if (!t.currItemData) {
        return 1;
    }
    return mostPacks(heldCount(app, t.currItemData->UID), t.currItemData->Num);
}

void countButton(app::App& app, int by)
{
    playSound(app, ui::kConfirmSound);
    auto& t = table(app);
    // The sign picks the direction, and subtractPacks wants a positive step, hence -by. With 10 or
    // more to open, +10 from 1 stops at 10 with tip 29, and -10 from there stops at 1 with tip 28.
    const auto step = by > 0 ? addPacks(t.openItemNum, by, mostOfCurrent(app)) : subtractPacks(t.openItemNum, -by);
    t.openItemNum = step.count;
    if (step.tip) {
        ui::tip(app, text(app, "gui13", static_cast<std::size_t>(*step.tip)));
    }
    showOpenCount(app);
}

void cancelOpen(app::App& app)
{
    playSound(app, ui::kCancelSound);
    closePopup(app, kOpenCountTag);
    table(app).openItemNum = 1;
}

void sureOpen(app::App& app)
{
    playSound(app, ui::kConfirmSound);
    auto& t = table(app);
    if (!t.currItemData) {
        return;
    }
    // A pack without an Item row gets a default cost of type 0, which packShortage lets through,
    // so the request is still sent.
    const auto* row = ui::repository(app).find("Item", static_cast<double>(t.currItemData->Id));
    const PackCost cost = row != nullptr ? packCostOf(*row) : PackCost{};
    std::optional<long long> costHeld;
    std::string costName;
    // Held items are keyed by uid, so finding the cost item by its code takes a walk, and the
    // first match gives the held count. No match leaves it empty, which packShortage takes as a
    // shortage; the name is needed for that tip.
    if (cost.type == 4) {
        for (const auto& [uid, held] : ui::store(app).playerHoldItemInfo) {
            if (held.itemCode == cost.itemCode) {
                costHeld = held.num;
                break;
            }
        }
        t.haveItem = costHeld.has_value();
        if (const auto* costRow = ui::repository(app).find("Item", static_cast<double>(cost.itemCode))) {
            costName = costRow->textOr("name", "");
        }
    }
    const auto& p = player(app);
    switch (packShortage(cost, t.openItemNum, static_cast<double>(p.money), static_cast<double>(p.gold), costHeld)) {
    case PackShortage::Money:
        ui::tip(app, text(app, "gui13", 25));
        return;
    case PackShortage::Gold:
        ui::tip(app, text(app, "gui13", 26));
        return;
    case PackShortage::Item:
        ui::tip(app, costName + textPart(app, "gui13", 27, 2));
        return;
    case PackShortage::None:
        break;
    }
    // The request copies openItemNum, so it must be built before the count goes back to 1.
    app::send(app, OpenBagPack{t.currItemData->Id, t.openItemNum});
    closePopup(app, kOpenCountTag);
    t.openItemNum = 1;
}

void storePieces(app::App& app, const std::vector<data::HeldCardPiece>& pieces)
{
    app.state<BagPieces>().held = pieces;
}

void onOpenReply(app::App& app, const data::WithStore<OpenPackFields>& reply)
{
    app::updateDataCache(app, reply.update);
    // A reply without the list leaves the kept pieces alone, while an empty list means that none
    // are held now.
    if (reply.fields.playerHoldCardPieceInfo) {
        storePieces(app, *reply.fields.playerHoldCardPieceInfo);
    }
    table(app).haveItem = false;
    // Opening changes the held counts, so the item tab is built again from the store; this has to
    // follow the merge.
    if (root(app)) {
        itemTab(app);
    }
    if (!reply.fields.playerPackBonusInfo.empty()) {
        // The award popup is given JSON records, so the bonuses are packed into an array of
        // objects that hold just the id.
        nlohmann::json records = nlohmann::json::array();
        for (const auto& b : reply.fields.playerPackBonusInfo) {
            records.push_back({{"id", b.id}});
        }
        ui::showPopAwardByPackIds(app, records, true);
    }
    refreshTopBar(app);
}

// --- compose ----------------------------------------------------------------------------------

void composeButton(app::App& app, host::Node& sender)
{
    playSound(app, ui::kConfirmSound);
    auto& t = table(app);
    const int n = sender.getTag();
    if (t.pageIndex != 4 || n < 1 || static_cast<std::size_t>(n) > t.pieces.size()) {
        return;
    }
    const auto& p = t.pieces[static_cast<std::size_t>(n - 1)];
    // Too few pieces end in a tip without a request; 30 held of 30 needed goes through. The
    // request then takes the card code from the piece's table row.
    if (static_cast<double>(p.num) < p.localData.numberOr("num", 0)) {
        ui::tip(app, text(app, "gui_cardpiece", 1));
        return;
    }
    app::send(app, ComposeBagPiece{static_cast<long long>(p.localData.numberOr("cardCode", 0))});
}

// The reveal that is open now. The layer is held weakly because the scene owns it; step 0 means
// that the first tap is still awaited.
struct RevealState {
    host::WeakNodePtr layer;
    int step = 0; // 10 once the button bar shows
};

// May be called with no reveal open: the weak pointer is then empty and nothing changes. The close
// button and the shop's PacketRevealClose entry both end here.
void closeReveal(app::App& app)
{
    if (auto layer = app.state<RevealState>().layer.lock()) {
        layer->removeFromParent();
    }
    app.state<RevealState>().layer.reset();
}

// The first tap adds the button bar, and step 10 keeps later taps from adding a second one. If the
// layout cannot be read the step stays 0, so the next tap tries again.
void revealTapped(app::App& app)
{
    auto& reveal = app.state<RevealState>();
    auto layer = reveal.layer.lock();
    if (!layer || reveal.step == 10) {
        return;
    }
    auto built = ui::readLayout(app, std::string(kRevealButtonsLayout));
    if (!built) {
        return;
    }
    auto bar = built->root;
    bar->setPosition(0, -20);
    // Of the five named buttons the bag uses closeBag; the others are disabled as well as hidden,
    // so that they take no tap.
    for (const char* name : {"closeOne", "drawOne", "closeTen", "drawTen", "closeBag"}) {
        if (auto item = member<host::MenuItem>(app, bar, name)) {
            const bool shown = std::string_view(name) == "closeBag";
            item->setVisible(shown);
            item->setEnabled(shown);
        }
    }
    host::forEachDescendant(*bar, [](host::Node& n) {
        if (auto* menu = dynamic_cast<host::Menu*>(&n)) {
            menu->setTouchPriority(kRevealMenuPriority);
        }
    });
    layer->addChild(bar, 20);
    if (built->animationManager && built->animationManager->hasSequence("out")) {
        built->animationManager->runAnimationsForSequenceNamed("out");
    }
    reveal.step = 10;
    app::callEntry<shop::DrawRevealStep>(app, 10);
}

// Shows the first card the compose reply added, so onComposeReply must fill pieceTable before it
// calls this. An empty list opens no reveal.
void showReveal(app::App& app)
{
    auto& t = table(app);
    if (t.pieceTable.empty()) {
        return;
    }
    const auto* cardRow = ui::repository(app).find("Card", static_cast<double>(t.pieceTable.front().cardCode));
    // The reveal's card button is the shop's draw-result button, bound by name as the layout builds.
    app.modules().exec(std::string(shop::DrawRevealStep::module));
    app::callEntry<shop::DrawRevealStep>(app, 0);
    auto built = ui::readLayout(app, std::string(kRevealLayout));
    host::Scene* scene = ui::runningScene(app);
    if (!built || scene == nullptr) {
        return;
    }
    auto content = built->root;
    // Without a card row both values are 0: the poster is not filled, the timeline asked for is
    // 0-0, and revealSoundEntry gives no sound.
    const long long star = cardRow != nullptr ? static_cast<long long>(cardRow->numberOr("star", 0)) : 0;
    const long long maxStar = cardRow != nullptr ? static_cast<long long>(cardRow->numberOr("maxStar", 0)) : 0;
    if (cardRow != nullptr) {
        app::callEntry<shop::FillCardPoster>(app, *content, t.pieceTable.front().cardCode);
    }
    auto guard = host::Layer::create();
    app::App* a = &app;
    guard->enableTouch(kRevealPriority, true, [a](host::Layer::TouchEvent event, const host::Touch&) {
        if (event == host::Layer::TouchEvent::Began) {
            revealTapped(*a);
        }
        return true;
    });
    guard->addChild(content);
    host::forEachDescendant(*content, [](host::Node& n) {
        if (auto* menu = dynamic_cast<host::Menu*>(&n)) {
            menu->setTouchPriority(kRevealMenuPriority);
        }
    });
    // The reveal hangs on the running scene, not on the bag's root, so closePopup cannot reach it;
    // RevealState keeps the way back to it.
    scene->addChild(guard, 300, kRevealTag);
    app.state<RevealState>() = {guard, 0};
    if (built->animationManager) {
        built->animationManager->runAnimationsForSequenceNamed(revealTimeline(star, maxStar));
    }
    if (const auto entry = revealSoundEntry(star)) {
        const int e = *entry;
        app.director().scheduler().scheduleOnce([a, e](double) { playEquipSound(*a, e); }, revealSoundDelay(star),
                                                guard.get());
    }
}

void onComposeReply(app::App& app, const data::WithStore<PieceComposeFields>& reply)
{
    app::updateDataCache(app, reply.update);
    auto& t = table(app);
    t.pieceTable = reply.fields.playerCardAddInfo;
    // The new pieces are stored before the rows are rebuilt, because buildPieceList reads the
    // stored copy. The rows need the pieces tab, but the reveal below is shown whichever tab is
    // open.
    if (reply.fields.playerHoldCardPieceInfo) {
        storePieces(app, *reply.fields.playerHoldCardPieceInfo);
    }
    if (root(app) && t.pageIndex == 4) {
        buildPieceList(app);
        setCount(app);
        reloadList(app);
    }
    // Lets the PacketCardShow entry hand out the new card's id; onExit takes this back.
    t.cardshow = true;
    showReveal(app);
}

// --- room -------------------------------------------------------------------------------------

void openRecharge(app::App& app)
{
    // confirmRoom has closed the cost popup before it calls this, so both popups can use
    // kRoomPopupTag.
    auto built = ui::readLayout(app, std::string(kRoomRechargeLayout));
    if (!built) {
        return;
    }
    auto content = built->root;
    setText(member<host::Node>(app, content, "textLabel"), text(app, "gui31", 28));
    app::App* a = &app;
    if (auto cancel = member<host::MenuItem>(app, content, "firstButton")) {
        cancel->setCallback([a](host::MenuItem&) {
            playSound(*a, ui::kConfirmSound);
            closePopup(*a, kRoomPopupTag);
        });
    }
    if (auto go = member<host::MenuItem>(app, content, "secondButton")) {
        go->setCallback([a](host::MenuItem&) {
            // The popup goes before the shop opens, so that it is not left standing on the bag.
            closePopup(*a, kRoomPopupTag);
            playSound(*a, ui::kConfirmSound);
            ui::openShopRecharge(*a);
        });
    }
    popupGuard(app, content, kRoomPopupTag);
}

void confirmRoom(app::App& app)
{
    playSound(app, ui::kCancelSound);
    closePopup(app, kRoomPopupTag);
    auto& t = table(app);
    t.roomPopupShown = false;
    const auto& p = player(app);
    // The refusals are tested at confirm time, with the gold and the limits of that moment. Card
    // room is base plus bought room: 250 + 50 reaches 300 and is refused with a tip, while too
    // little gold leads to the recharge popup.
    switch (roomRefusal(t.pageIndex, static_cast<double>(p.gold), p.cardsLimit + p.cardsBuyLimit)) {
    case RoomRefusal::Gold:
        openRecharge(app);
        return;
    case RoomRefusal::CardsFull:
        ui::tip(app, text(app, "gui31", 35));
        return;
    case RoomRefusal::None:
        break;
    }
    auto& analytics = app.state<app::AnalyticsTracker>();
    // The type is a template argument of BuyRoom, so a switch turns the run-time value into one of
    // three requests. Page and type differ: page 2, equipment, buys type 3, and page 3 buys type
    // 2. Page 4 gives 0 and sends nothing.
    switch (roomType(t.pageIndex).value_or(0)) {
    case 1:
        app::send(app, BuyRoom<1>{});
        analytics.ItemReq(text(app, "gui31", 14), 5, 6);
        return;
    case 2:
        app::send(app, BuyRoom<2>{});
        analytics.ItemReq(text(app, "gui31", 15), 5, 6);
        return;
    case 3:
        app::send(app, BuyRoom<3>{});
        analytics.ItemReq(text(app, "gui31", 42), 5, 6);
        return;
    default:
        return;
    }
}

void roomButton(app::App& app)
{
    auto& t = table(app);
    // The flag alone does not block the button: the popup must also still be on the root. If it
    // went some other way, the button opens a new one.
    if (t.roomPopupShown && root(app) && root(app)->getChildByTag(kRoomPopupTag)) {
        return;
    }
    playSound(app, ui::kCancelSound);
    auto built = ui::readLayout(app, std::string(kRoomCostLayout));
    if (!built) {
        return;
    }
    auto content = built->root;
    setText(member<host::Node>(app, content, "textLabel"), text(app, "gui31", 37));
    app::App* a = &app;
    if (auto close = member<host::MenuItem>(app, content, "firstButton")) {
        close->setCallback([a](host::MenuItem&) {
            playSound(*a, ui::kCancelSound);
            closePopup(*a, kRoomPopupTag);
            table(*a).roomPopupShown = false;
        });
    }
    if (auto confirm = member<host::MenuItem>(app, content, "secondButton")) {
        confirm->setCallback([a](host::MenuItem&) { confirmRoom(*a); });
    }
    popupGuard(app, content, kRoomPopupTag);
    t.roomPopupShown = true;
}

void onRoomReply(app::App& app, const data::StoreUpdate& update)
{
    // The merge comes first because the count label and the top bar read their figures from the
    // store. The purchase is reported to analytics even when the bag no longer runs.
    app::updateDataCache(app, update);
    if (bagRunning(app)) {
        setCount(app);
        refreshTopBar(app);
    }
    app.state<app::AnalyticsTracker>().ItemSuc(app);
}

// --- explain panel ----------------------------------------------------------------------------

void closeExplain(app::App& app)
{
    // The panel hangs on the scene and not on the bag's root, so it is kept by a weak pointer of
    // its own and onExit has to close it explicitly.
    if (auto panel = table(app).explainAlert.lock()) {
        panel->removeFromParent();
    }
    table(app).explainAlert.reset();
}

void openExplain(app::App& app)
{
    host::Scene* scene = ui::runningScene(app);
    // The tag test keeps a second panel from opening over the first.
    if (scene == nullptr || scene->getChildByTag(kExplainTag)) {
        return;
    }
    auto built = ui::readLayout(app, std::string(kExplainLayout));
    if (!built) {
        return;
    }
    auto content = built->root;
    setText(at<host::Node>(content, {1}), text(app, "packet", 1));
    setText(at<host::Node>(content, {2}), text(app, "packet", 2) + std::to_string(player(app).soul));
    setText(at<host::Node>(content, {3}), text(app, "packet", 3));
    auto guard = host::Layer::create();
    // This guard shares the sell bar's priority, -129, and its menu takes -130, one lower, so that
    // the panel's buttons get their touches before the guard does.
    guard->enableTouch(kSellBarPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    guard->addChild(content);
    content->setPosition(160, 220);
    if (auto menu = at<host::Menu>(content, {10})) {
        menu->setTouchPriority(kSellBarPriority - 1);
    }
    scene->addChild(guard, 500, kExplainTag);
    table(app).explainAlert = guard;
}

// --- entering and leaving ---------------------------------------------------------------------

void onEnter(app::App& app)
{
    auto& t = table(app);
    // checkFlag means that the player comes back from a card detail: it is used up here and the
    // guide does not start again. On a plain entry the guide starts if it is due, unless the bag
    // was opened for pieces.
    if (t.checkFlag) {
        t.checkFlag = false;
        return;
    }
    if (!t.Modeflag && strengthenGuideRuns(app)) {
        ui::freshGuider(app, "qianghua_yindao", "QHYD_02", nullptr);
    }
}

void onExit(app::App& app, const host::WeakNodePtr& weakRoot)
{
    auto& t = table(app);
    closeExplain(app);
    (void)ui::callEntryOr<app::ClearNodeDataTable>(app, std::size_t{0});
    t.cardshow = false;
    if (long long* flag = ui::homeGuideStep(app); flag != nullptr && *flag == 1) {
        *flag = 0;
    }
    t.roomPopupShown = false;
    // With checkFlag set, a card detail was opened and the page, list and root are kept for the
    // return; otherwise the bag is given up and they are reset. The steps above this test are done
    // in both cases.
    if (t.checkFlag) {
        return;
    }
    t.pageIndex = 1;
    removeList(app);
    // The shared root is dropped if it still belongs to the bag that exits; a newly built bag may
    // have put its own there already.
    if (t.topNode.lock() == weakRoot.lock()) {
        t.topNode.reset();
    }
}

} // namespace

// Cards are counted from the store, not from the built list, so a card without a view still
// counts. The limit is base plus bought room: 57 cards with 100 + 20 give 57/120. Pieces have no
// limit and show the plain count.
std::string countLabel(app::App& app)
{
    const auto& t = table(app);
    const auto& p = player(app);
    switch (t.pageIndex) {
    case 1:
        return std::to_string(ui::store(app).playerHoldCardInfo.size()) + "/" +
               std::to_string(p.cardsLimit + p.cardsBuyLimit);
    case 2:
        return std::to_string(t.equips.size()) + "/" + std::to_string(p.equipLimit + p.equipBuyLimit);
    case 3:
        return std::to_string(t.items.size()) + "/" + std::to_string(p.bagsLimit + p.bagsBuyLimit);
    default:
        return std::to_string(t.pieces.size());
    }
}

// Null while the bag has no root or its frame holds no list, so callers test the result.
std::shared_ptr<host::TableView> bagList(app::App& app)
{
    auto frame = at<host::Node>(root(app), {kBodyTag, 6});
    return frame ? std::dynamic_pointer_cast<host::TableView>(frame->getChildByTag(kListTag)) : nullptr;
}

// A name that is not a picture name does not reach the item lookup: it is traced, and the
// placeholder ball stands in so that the row still gets an icon.
host::TexturePtr bagItemIcon(host::TextureCache& textures, std::string_view name, const data::ViewTrace& trace)
{
    if (!data::isPictureName(name)) {
        trace("error!No spriteFrame  :" + std::string(name));
        return textures.addImage(std::string(data::kBallPlaceholder));
    }
    return data::getItemSpriteFrame(textures, name, trace);
}

void gui_Packet_Init(app::App& app, host::Scene& scene)
{
    auto r = app::rootLayerOf(scene);
    if (!r) {
        return;
    }
    // This state outlives the scene, so page, mode and card picks of an earlier visit are reset
    // here. The root must be set before a tab is opened, because the tab functions find their
    // nodes through it.
    auto& t = table(app);
    const auto args = app::takeScreenArguments(app, ui::kPacketScene);
    const bool pieces = args && args->pieces;
    t.checkFlag = false;
    t.pageIndex = 1;
    t.topNode = r;
    mode(app) = PacketModel::kCardNormal;
    t.CardSellList.ids.clear();
    t.select5starCard.clear();
    ui::addTopAndDownCCB(app, *r);
    ui::pauseBottomMenu(app, kEntryMenuPause, kSellBarPriority);
    ui::RunButtonActCallBack(*r, 4);
    t.Modeflag = pieces;
    app::App* a = &app;
    // The exit callback holds the root weakly, so that a callback stored on the scene does not
    // keep the root alive.
    host::WeakNodePtr weakRoot = r;
    scene.setOnEnterCallback([a](host::Node&) { onEnter(*a); });
    scene.setOnExitCallback([a, weakRoot](host::Node&) { onExit(*a, weakRoot); });
    // Opened for pieces, the bag goes straight to that tab and leaves the fetch flag as it was. A
    // normal entry makes a fetch due, so the first visit to the pieces tab asks the server.
    if (pieces) {
        pieceTab(app);
        return;
    }
    t.piecesFetchDue = true;
    cardTab(app);
    // The strengthen guide plays on the equipment tab, so that tab takes the place of the card tab
    // just built.
    if (strengthenGuideRuns(app)) {
        equipTab(app);
    }
}

namespace {

void explainToShop(app::App& app, host::Node& sender)
{
    playSound(app, ui::kConfirmSound);
    closeExplain(app);
    if (auto toShop = app.handlers().get(kExplainToShopHandler)) {
        toShop(sender);
    }
}

// The leftover pack screen's back: the shop's pack rows go (none to empty while the shop never
// loaded them); the screen pushed over the bag goes, when there is one, and the bars move back
// onto the bag.
void leftoverBack(app::App& app)
{
    playSound(app, ui::kCancelSound);
    if (const auto* clear = app.entries().find<shop::ClearPackContents>()) {
        (*clear)();
    }
    if (app.director().sceneStackSize() > 1) {
        app.director().popScene();
    }
    auto& bars = app.state<ui::SharedBarsState>();
    // The bars must come off the screen they hang on before they are put on the bag; with either
    // one missing this step is skipped.
    if (bars.TopTipsCCB && bars.DownMenuCCB) {
        app::removeTopDown(app, bars.DownMenuCCB, bars.TopTipsCCB);
    }
    if (auto r = root(app)) {
        ui::addTopAndDownCCB(app, *r);
    }
    reloadList(app);
}

void leftoverOpen(app::App& app)
{
    playSound(app, ui::kConfirmSound);
    const auto* shop = app.findState<app::Gui31Data>();
    // openPackButton writes this code when a count popup opens. Without the shop's state or a code
    // nothing is sent.
    if (shop != nullptr && shop->TagitemCode) {
        app::send(app, OpenOnePack{*shop->TagitemCode});
    }
}

// The bag's replies.
void registerBagReplies(app::App& app)
{
    app::App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kPacketSlot);
    fuc.on<GetBagPieces>([a](const data::HeldCardPieceList& list) {
        // The flag and the kept pieces are updated in any case; the tab is shown just while the
        // bag's root is alive.
        table(*a).piecesFetchDue = false;
        storePieces(*a, list.playerHoldCardPieceInfo);
        if (root(*a)) {
            showPieceTab(*a);
        }
    });
    fuc.on<SellBagCards>([a](const data::WithStore<SaleFields>& r) { onSaleReply(*a, r, true); });
    fuc.on<SellBagEquips>([a](const data::WithStore<SaleFields>& r) { onSaleReply(*a, r, false); });
    fuc.on<OpenBagPack>([a](const data::WithStore<OpenPackFields>& r) { onOpenReply(*a, r); });
    // The leftover open's reply merges the store; the old item bag's handler, when its module
    // loaded first, stays in place (it merges too and shows the reward).
    if (fuc.get(OpenOnePack::code) == nullptr) {
        fuc.on<OpenOnePack>([a](const data::WithStore<OpenOnePackFields>& r) { app::updateDataCache(*a, r.update); });
    }
    fuc.on<ComposeBagPiece>([a](const data::WithStore<PieceComposeFields>& r) { onComposeReply(*a, r); });
    // The three purchases share one handler: the merge stores what the reply brings, and
    // countLabel picks the limit that belongs to the open page.
    fuc.on<BuyRoom<1>>([a](const data::StoreUpdate& u) { onRoomReply(*a, u); });
    fuc.on<BuyRoom<2>>([a](const data::StoreUpdate& u) { onRoomReply(*a, u); });
    fuc.on<BuyRoom<3>>([a](const data::StoreUpdate& u) { onRoomReply(*a, u); });
    fuc.on<StrengthenEquip<kBagSlot>>([a](const data::StoreUpdate& u) { onStrengthenReply(*a, u); });
}

// The bag's buttons, one row a handler.
void registerBagButtons(app::App& app)
{
    app::App* a = &app;
    // Wraps a tab function so that the sound and the button lock come first, and refreshTabButtons
    // settles the buttons once the tab shows. fn is captured by value because the inner lambda
    // outlives this call.
    auto tab = [a](void (*fn)(app::App&)) {
        return [a, fn](host::Node& sender) {
            tabSound(*a, sender);
            fn(*a);
        };
    };
    ui::setHandler(app, kCardTabHandler, tab(cardTab));
    ui::setHandler(app, kEquipTabHandler, tab(equipTab));
    ui::setHandler(app, kItemTabHandler, tab(itemTab));
    ui::setHandler(app, kPieceTabHandler, tab(pieceTab));
    ui::setHandler(app, kSellHandler, [a](host::Node& sender) { sellButton(*a, sender); });
    ui::setHandler(app, kRoomHandler, [a](host::Node&) { roomButton(*a); });
    ui::setHandler(app, kCardDetailHandler, [a](host::Node& sender) { cardDetail(*a, sender); });
    ui::setHandler(app, kEquipStrengthenHandler, [a](host::Node& sender) { equipStrengthen(*a, sender); });
    ui::setHandler(app, kOpenPackHandler, [a](host::Node& sender) { openPackButton(*a, sender); });
    ui::setHandler(app, kComposeHandler, [a](host::Node& sender) {
        // Item and piece rows share one layout and so this button; the open page tells composing
        // from opening a pack.
        if (table(*a).pageIndex == 4) {
            composeButton(*a, sender);
        } else {
            openPackButton(*a, sender);
        }
    });
    ui::setHandler(app, kAdd1Handler, [a](host::Node&) { countButton(*a, 1); });
    ui::setHandler(app, kAdd10Handler, [a](host::Node&) { countButton(*a, 10); });
    ui::setHandler(app, kSub1Handler, [a](host::Node&) { countButton(*a, -1); });
    ui::setHandler(app, kSub10Handler, [a](host::Node&) { countButton(*a, -10); });
    ui::setHandler(app, kCancelOpenHandler, [a](host::Node&) { cancelOpen(*a); });
    ui::setHandler(app, kSureOpenHandler, [a](host::Node&) { sureOpen(*a); });
    ui::setHandler(app, kExplainHandler, [a](host::Node&) { openExplain(*a); });
    ui::setHandler(app, kExplainCloseHandler, [a](host::Node&) {
        playSound(*a, ui::kConfirmSound);
        closeExplain(*a);
    });
    ui::setHandler(app, kExplainShopHandler, [a](host::Node& sender) { explainToShop(*a, sender); });
    ui::setHandler(app, kRevealCloseHandler, [a](host::Node&) { closeReveal(*a); });
    ui::setHandler(app, kLeftoverBackHandler, [a](host::Node&) { leftoverBack(*a); });
    ui::setHandler(app, kLeftoverOpenHandler, [a](host::Node&) { leftoverOpen(*a); });
}

// What the shop's pack screens reach of the bag.
void defineBagEntries(app::App& app)
{
    app::App* a = &app;
    app.entries().define<shop::PacketRevealClose>([a] { closeReveal(*a); });
    // Gives the id of the card just composed, or nothing before a compose and after the bag was
    // left. onExit clears cardshow but not pieceTable, so the flag has to be tested as well as the
    // list.
    app.entries().define<shop::PacketCardShow>([a]() -> std::optional<long long> {
        const auto& t = table(*a);
        if (!t.cardshow || t.pieceTable.empty()) {
            return std::nullopt;
        }
        return t.pieceTable.front().id;
    });
}

} // namespace

void guiPacketModule(app::App& app)
{
    // The rows are built through the battle's layout cache.
    app.modules().need({"gui_equipment", "gui31", app::CachedLayoutNode::module});
    // The states are made before the replies, buttons and entries that use them are registered.
    app.makeState<GuiPacketTable>();
    app.makeState<GuiPacketModel>();
    app.makeState<BagPieces>();
    app.makeState<RevealState>();
    registerBagReplies(app);
    registerBagButtons(app);
    defineBagEntries(app);
}

} // namespace gear
