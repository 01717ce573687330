/*
 * Fills the arena's bonus, record and ranking panels from server replies and drives the line-up
 * pop-up. An Init function finds the panel's members by layout name and writes reply data into
 * them, with the player's own rank read from `Gui37Table`. The ranking's entries are kept in
 * `Gui3705Data`, because list rows and taps read them after the Init has returned. Nodes made here
 * are held in `Gui3705Table` by weak pointers, so they are locked and tested before use. The
 * Module functions must run first, since they make the ranking's state and register the button and
 * reply handlers.
 */
#include "screens/arena/arena_panels.h"

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/server_time.h"
#include "data/card_images.h"
#include "data/item_icons.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "screens/arena/arena_screen.h"
#include "ui/button_guards.h"
#include "ui/icons.h"
#include "ui/reward_look.h"
#include "ui/ui_services.h"

namespace arena {

namespace {

using app::App;

// These tags let a later fill find the badge or figure made by an earlier one and update it, so a
// tag must stay unique among the children of one parent.
constexpr int kBadgeTag = 61;
constexpr int kPopFigureTag = 62;
constexpr int kCellFigureTag = 63;
constexpr int kRankDarkTag = 454;
constexpr int kRankPopTag = 455;
// How long a tap on a bonus panel button disables its menu, which keeps a quick second tap from
// claiming again.
constexpr double kPanelMenuLock = 0.7;

// One piece of a text that is split around changing figures, or "" when that piece does not exist.
// The callers count pieces from 1.
std::string part(App& app, std::size_t i, std::size_t p)
{
    return ui::texts(app).part("gui37", i, p).value_or("");
}

// Looks a member up by its layout name and type. The result can be null, so callers test it and
// leave out what a layout does not have.
template <class T = host::Node>
std::shared_ptr<T> in(App& app, const host::Node& owner, std::string_view name)
{
    return app::layoutMember<T>(app, owner, name);
}

void setText(App& app, const host::Node& owner, std::string_view name, const std::string& value)
{
    if (auto label = in<host::LabelTTF>(app, owner, name)) {
        label->setString(value);
    }
}

// Null when no child has the tag or the child is not a label, since dynamic_cast passes null
// through. The raw pointer is good only while the row holds the child.
host::LabelTTF* labelAt(host::Node& row, int tag)
{
    return dynamic_cast<host::LabelTTF*>(row.getChildByTag(tag).get());
}

// --- the rank bonus -------------------------------------------------------------------------

host::TexturePtr cellIcon(App& app, long long type)
{
    // Type 2 is gold and type 12 takes "icon_1404"; other types fall to "icon_797".
    auto& engine = ui::engine(app);
    if (type == 2) {
        return ui::goldIcon(engine);
    }
    return data::getItemSpriteFrame(engine.textures, type == 12 ? "icon_1404" : "icon_797", ui::viewTrace(app));
}

// Fills the two cells in order. With one amount the first cell is shown and the second hidden;
// with none both are hidden; amounts after the second are ignored.
void fillCells(App& app, const host::Node& panel, const std::string_view (&cells)[2],
               const std::vector<BonusCell>& amounts)
{
    for (std::size_t i = 0; i < 2; ++i) {
        auto cell = in<host::Sprite>(app, panel, cells[i]);
        if (!cell) {
            continue;
        }
        if (i >= amounts.size()) {
            cell->setVisible(false);
            continue;
        }
        cell->setTexture(
            ui::engine(app).textures.addImage(std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + "pnl_860.png"));
        if (auto* icon = dynamic_cast<host::Sprite*>(cell->getChildByTag(kCellIconTag).get())) {
            icon->setTexture(cellIcon(app, amounts[i].type));
        }
        if (auto* count = labelAt(*cell, kCellCountTag)) {
            count->setString(bonusCountText(amounts[i].amount));
        }
        // A previous fill may have hidden this cell, since the panel is filled again after a
        // claim.
        cell->setVisible(true);
    }
}

// Without a bonus row the text is empty, while a row that lacks the column counts as 0. A value
// formatted as 500 gives "500/2" followed by text 18.
std::string hourly(App& app, const data::Record* row, const char* column)
{
    if (row == nullptr) {
        return "";
    }
    return data::formatNumber(row->numberOr(column, 0)) + "/2" + gui37Text(app, 18);
}

// Only sends the request. The panel changes when the reply reaches the handler set in
// `gui3702Module`, which fills it again with what is left to claim.
void claimRankBonus(App& app, host::MenuItem* sender)
{
    // The sender is null when the tapped node is not a menu item; there is then no menu to lock,
    // but the request still goes out.
    if (sender != nullptr) {
        if (auto* menu = dynamic_cast<host::Menu*>(sender->getParent())) {
            ui::MenuDisableSec(*menu, kPanelMenuLock);
        }
    }
    app::menuItemScale(sender);
    app::send(app, RankBonus{});
}

// Locks the menu as a claim does, but only shows a tip and sends nothing to the server.
void inviteTip(App& app, host::MenuItem* sender)
{
    if (sender != nullptr) {
        if (auto* menu = dynamic_cast<host::Menu*>(sender->getParent())) {
            ui::MenuDisableSec(*menu, kPanelMenuLock);
        }
    }
    app::menuItemScale(sender);
    ui::tip(app, ui::texts(app).textOrEmpty("gui_invite", 4));
}

// --- the records ----------------------------------------------------------------------------

void fillRecordRow(App& app, host::Node& row, const std::vector<FightRecord>& sorted, std::size_t i)
{
    // A row holds the nodes for every outcome at once, such as success and failure or both arrows.
    // Hiding them first means that only those this record needs are turned on below.
    for (const auto& child : row.getChildren()) {
        child->setVisible(false);
    }
    const auto& r = sorted[i];
    // Turns a child on by tag and returns it for placing, or null when the row lacks it, hence the
    // tests before each `setPositionX`.
    const auto show = [&row](int tag) -> host::Node* {
        auto node = row.getChildByTag(tag);
        if (node) {
            node->setVisible(true);
        }
        return node.get();
    };
    show(kRowBackground);
    auto* first = show(kRowFirstName);
    auto* marker = show(kRowMarker);
    auto* second = show(kRowSecondName);
    // The player ("你") comes first when `positive` is set, otherwise the opponent does.
    if (auto* l = labelAt(row, kRowFirstName)) {
        l->setString(r.positive ? "你" : r.targetName);
    }
    if (auto* l = labelAt(row, kRowSecondName)) {
        l->setString(r.positive ? r.targetName : "你");
    }
    if (first != nullptr) {
        first->setPositionX(-140);
    }
    // The marker and second name move with the order of the names. After the short "你" at -140 the
    // marker stands at -125, while an opponent's name in the same place gets room up to -70.
    if (marker != nullptr) {
        marker->setPositionX(r.positive ? -125 : -70);
    }
    if (second != nullptr) {
        second->setPositionX(r.positive ? -90 : -35);
    }
    show(r.success ? kRowSuccess : kRowFailure);
    if (auto* time = show(kRowTime)) {
        time->setPositionX(140);
        if (auto* l = labelAt(row, kRowTime)) {
            l->setString(timeAgo(app::getServerTime(app), r.commitTime));
        }
    }
    // Takes the whole sorted list and an index, not the single record, so `i` must be the position
    // in that same list.
    const long long change = rankChange(sorted, i);
    // An unchanged rank shows only the "same" mark; caption, arrow and figure stay hidden from the
    // first loop.
    if (change == 0) {
        if (auto* same = show(kRowSame)) {
            same->setPositionX(45);
        }
        return;
    }
    if (auto* caption = show(kRowRankCaption)) {
        caption->setPositionX(30);
    }
    // Rank 1 is the best, so a negative change is a rise and gets the rise arrow and the green
    // figure.
    if (auto* arrow = show(change < 0 ? kRowRiseArrow : kRowFallArrow)) {
        arrow->setPositionX(48);
    }
    if (auto* figure = show(kRowRankFigure)) {
        figure->setPositionX(69);
        figure->setColor(change < 0 ? host::Color3B{102, 255, 0} : host::Color3B{252, 20, 20});
        if (auto* l = labelAt(row, kRowRankFigure)) {
            // The figure is the rank stored in the record, not the number of places moved.
            l->setString(std::to_string(r.rank));
        }
    }
}

void closeRecords(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    showMainView(app);
}

// --- the ranking ----------------------------------------------------------------------------

Gui3705Table& rankTable(App& app)
{
    return app.state<Gui3705Table>();
}

// Builds or reuses the list's row for one entry. Null means the index is past the stored entries
// or the row layout did not build.
host::NodePtr rankingRow(App& app, host::TableView& view, std::size_t index)
{
    const auto& entries = app.state<Gui3705Data>().arenaRank;
    if (index >= entries.size()) {
        return nullptr;
    }
    // A recycled cell still shows another entry's texts, so the level, name and rank below are
    // written for new and reused cells alike.
    host::NodePtr cell = view.dequeueCell();
    if (!cell) {
        auto built = ui::readLayout(app, std::string(kRankCellLayout));
        if (!built) {
            return nullptr;
        }
        cell = built->root;
    }
    const auto& entry = entries[index];
    if (const auto* leader = rankingLeaderOf(entry)) {
        if (auto head = in(app, *cell, kCellHead)) {
            fillCardHead(app, *head, leader->cardCode);
        }
    }
    setText(app, *cell, kCellLevel, "LV:" + std::to_string(entry.level));
    setText(app, *cell, kCellName, entry.nickname);
    setText(app, *cell, kCellRank, std::to_string(entry.index));
    if (auto power = in(app, *cell, kCellPower)) {
        // The figure is found again by its tag in a recycled cell, so its number changes and no
        // second figure is stacked on the first.
        drawFigure(app, *power, "number/font_1286.png", 21, 31, calTeamBallet(entry), 0, kCellFigureTag);
    }
    return cell;
}

} // namespace

// --- shared pieces --------------------------------------------------------------------------

std::string gui37Text(App& app, std::size_t i)
{
    return ui::texts(app).textOrEmpty("gui37", i);
}

// The alpha starts at 0, so the layer can exist unseen until `openRankingPopup` sets its opacity.
std::shared_ptr<host::LayerColor> makeDarkLayer(App&, host::Node& root, int tag)
{
    auto dark = host::LayerColor::create({0, 0, 0, 0}, {640, 960});
    // Converting the screen's origin into the root's space lets the layer start at the screen's
    // corner wherever the root stands.
    dark->setPosition(root.convertToNodeSpace({0, 0}));
    root.addChild(dark, 90, tag);
    return dark;
}

void swallowTouches(host::LayerColor& dark)
{
    // Answering true to Began claims the touch; the later phases need no handling.
    dark.enableTouch(kDarkLayerPriority, true,
                     [](host::Layer::TouchEvent e, const host::Touch&) { return e == host::Layer::TouchEvent::Began; });
}

host::NodePtr makeLineupPopup(App& app, host::Node& root, int tag)
{
    auto built = ui::readLayout(app, std::string(kLineupPopLayout));
    if (!built) {
        return nullptr;
    }
    auto popup = built->root;
    const auto size = app.director().getWinSize();
    popup->setPosition(root.convertToNodeSpace({size.width / 2, size.height / 2}));
    // Must start hidden: `openRankingPopup` takes a visible pop-up as already open and would not
    // fill it.
    popup->setVisible(false);
    // Order 91 puts it just above the dark layer, which is added at 90.
    root.addChild(popup, 91, tag);
    if (auto menu = in<host::Menu>(app, *popup, kPopMenu)) {
        menu->setTouchPriority(kPopMenuPriority);
    }
    return popup;
}

// Leaves the frame as it was when it is not a sprite or the "Card" table has no row for the code.
// A row without a star count is drawn as one star, and one without an attack nature takes nature
// 1.
void fillCardHead(App& app, host::Node& frame, long long cardCode)
{
    auto* sprite = dynamic_cast<host::Sprite*>(&frame);
    const auto* row = ui::repository(app).find("Card", static_cast<double>(cardCode));
    if (sprite == nullptr || row == nullptr) {
        return;
    }
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    if (auto bar = data::getBarSpriteFrame(textures, row->numberOr("star", 1), trace)) {
        sprite->setTexture(bar);
    }
    ui::makeIcon(*sprite, data::getCardSpriteFrame(textures, row->textOr("icon", ""), "icon", trace));
    auto badge = data::getAttackAttributeSpriteFrame(textures, data::attackNatureOf(*row).value_or(1));
    if (auto* made = dynamic_cast<host::Sprite*>(frame.getChildByTag(kBadgeTag).get())) {
        made->setTexture(badge);
    } else if (badge) {
        auto sprite2 = host::Sprite::createWithTexture(badge);
        sprite2->setScale(0.35);
        // The top left corner of the frame, as y grows upward.
        sprite2->setPosition({0, frame.getContentSize().height});
        frame.addChild(sprite2, 2, kBadgeTag);
    }
}

// The first call for a tag makes the figure; later calls change only its digits. Sheet, glyph
// size, anchor and position therefore count only the first time, and a placeholder moved
// afterwards does not take the figure with it.
void drawFigure(App& app, host::Node& placeholder, const std::string& sheet, double w, double h, long long value,
                double anchorX, int tag)
{
    host::Node* parent = placeholder.getParent();
    if (parent == nullptr) {
        return;
    }
    auto* atlas = dynamic_cast<host::LabelAtlas*>(parent->getChildByTag(tag).get());
    if (atlas == nullptr) {
        auto made = host::LabelAtlas::create(ui::engine(app).textures, "0", sheet, w, h, '0');
        made->setScale(0.5);
        made->setAnchorPoint({anchorX, 0.5});
        made->setPosition(placeholder.getPosition());
        parent->addChild(made, placeholder.getZOrder() + 1, tag);
        atlas = made.get();
    }
    atlas->setString(std::to_string(value));
    // The placeholder only lends its position and drawing order. Showing it again would put it on
    // screen together with the figure.
    placeholder.setVisible(false);
}

// Works on a pop-up that is kept between openings, so seats and levels are hidden first. Otherwise
// a line-up of two cards would still show the others of the one before.
void fillLineupPopup(App& app, host::Node& popup, const std::vector<ArenaCard>& cards, bool npc,
                     const std::string& nickname, long long power)
{
    for (auto seat : kPopSeats) {
        if (auto node = in(app, popup, seat)) {
            node->setVisible(false);
        }
    }
    for (auto level : kPopLevels) {
        if (auto node = in(app, popup, level)) {
            node->setVisible(false);
        }
    }
    for (const auto& card : cards) {
        // Seats count from 1 and the member arrays from 0, so seat 3 fills `kPopSeats[2]` and
        // `kPopLevels[2]`. A card without a seat gives 0 and is skipped, which also keeps the
        // index in range.
        const long long seat = seatOf(card, npc);
        if (seat < 1 || seat > 4) {
            continue;
        }
        const auto i = static_cast<std::size_t>(seat - 1);
        if (auto frame = in(app, popup, kPopSeats[i])) {
            fillCardHead(app, *frame, card.cardCode);
            frame->setVisible(true);
        }
        if (auto label = in<host::LabelTTF>(app, popup, kPopLevels[i])) {
            label->setString("LV:" + std::to_string(card.lvl));
            label->setVisible(true);
        }
    }
    setText(app, popup, kPopName, nickname);
    if (auto holder = in(app, popup, kPopPower)) {
        drawFigure(app, *holder, "number/font_1286.png", 21, 31, power, 0, kPopFigureTag);
    }
}

// Measures the labels first, so their texts must be set before the call; null entries and nodes
// that are not labels are skipped. Widths 40, 60 and 100 centred on 160 start at 160 - 100 = 60,
// and the labels stand at 60, 100 and 160, ending at 260.
void placeInRow(const std::vector<host::Node*>& labels, double centreX)
{
    double width = 0;
    for (auto* node : labels) {
        if (auto* label = dynamic_cast<host::LabelTTF*>(node)) {
            width += label->measuredWidth();
        }
    }
    double x = centreX - width / 2;
    for (auto* node : labels) {
        if (auto* label = dynamic_cast<host::LabelTTF*>(node)) {
            label->setAnchorPoint({0, 0.5});
            label->setPositionX(x);
            x += label->measuredWidth();
        }
    }
}

// Runs when the panel is to show bonus data and again after each claim reply, so it sets
// visibility, button state and texts afresh. The player's rank comes from `Gui37Table`, not from
// the reply, and counts as -1 while there is no own record.
void gui3702_Init(App& app, host::Node& panel, const RankBonusFields& reply)
{
    for (const char* sheet : {"ccbResources/common/common.plist", "ccbResources/common/common_new.plist"}) {
        ui::addPlist(app, sheet);
    }
    if (auto menu = in(app, panel, kBonusTopMenu)) {
        // `front()` on an empty list is undefined, hence the test.
        if (!menu->getChildren().empty()) {
            menu->getChildren().front()->setVisible(false);
        }
    }
    if (auto third = in(app, panel, kBonusThirdSection)) {
        third->setVisible(false);
    }
    const auto& t = app.state<Gui37Table>();
    const long long rank = t.myData ? t.myData->index : -1;
    const auto target = targetRank(rank);
    const auto& repo = ui::repository(app);
    const data::Record* now = repo.find("ArenaBonus", static_cast<double>(rank));
    // Without a target rank there is no row, so the target line and both target amounts are left
    // blank.
    const data::Record* then = target ? repo.find("ArenaBonus", static_cast<double>(*target)) : nullptr;
    setText(app, panel, kBonusTitles[0], gui37Text(app, 16));
    setText(app, panel, kTargetLine, target ? part(app, 17, 1) + std::to_string(*target) + part(app, 17, 2) : "");
    setText(app, panel, kMoneyNow, hourly(app, now, "moneyHour"));
    setText(app, panel, kHonourNow, hourly(app, now, "honourHour"));
    setText(app, panel, kMoneyTarget, hourly(app, then, "moneyHour"));
    setText(app, panel, kHonourTarget, hourly(app, then, "honourHour"));
    setText(app, panel, kBonusTitles[1], gui37Text(app, 19));
    setText(app, panel, kGatherFigure, "48");
    if (auto caption = in<host::LabelTTF>(app, panel, kGatherCaption)) {
        // The figure stands in the gap of five blanks after the caption's first piece (en spaces,
        // wide enough for it).
        caption->setString(gui37Text(app, 20));
        // The gap lies between the two measured widths and the figure goes to its middle. Widths
        // of 100 and 150 put it 125 to the right of the caption's x.
        const double before = caption->measuredWidth();
        const std::string blanks = "\u2002\u2002\u2002\u2002\u2002";
        caption->setString(gui37Text(app, 20) + blanks);
        const double after = caption->measuredWidth();
        caption->setString(gui37Text(app, 20) + blanks + gui37Text(app, 18));
        if (auto figure = in(app, panel, kGatherFigure)) {
            figure->setPositionX(caption->getPositionX() + (before + after) / 2);
        }
    }
    // One list decides the cells, the button and its colour, so an empty one hides both cells and
    // leaves a grey button that cannot be pressed.
    const auto claimable = claimableCells(reply.arenaRankBonusInfo);
    fillCells(app, panel, kClaimCells, claimable);
    if (auto claim = in<host::MenuItem>(app, panel, kClaimButton)) {
        claim->setEnabled(!claimable.empty());
        claim->setColor(claimable.empty() ? host::Color3B{90, 90, 90} : host::Color3B{255, 255, 255});
    }
    setText(app, panel, kBonusTitles[2], gui37Text(app, 21));
    // The pieces are not shown in number order: the third comes before the second, and the time
    // stands after the first.
    const std::string daily[] = {part(app, 22, 1), "21:00", part(app, 22, 3), part(app, 22, 2) + "，",
                                 part(app, 22, 4)};
    std::vector<host::Node*> row;
    for (std::size_t i = 0; i < std::size(daily); ++i) {
        setText(app, panel, kDailyTexts[i], daily[i]);
        row.push_back(in(app, panel, kDailyTexts[i]).get());
    }
    // Has to follow the loop, because the row is laid out from the widths of the final texts.
    placeInRow(row, 160);
    fillCells(app, panel, kDailyCells,
              dailyCells(now != nullptr ? now->numberOr("goldDay", 0) : 0,
                         now != nullptr ? now->numberOr("moneyDay", 0) : 0));
}

// A reply without records changes nothing. Otherwise at most `kRecordRows` rows are filled, and
// rows beyond the number of records are left as they are.
void gui3704_Init(App& app, host::Node& panel, const FightRecordReply& reply)
{
    if (!reply.arenaFightRecord) {
        return;
    }
    const auto sorted = sortedRecords(*reply.arenaFightRecord);
    for (std::size_t i = 0; i < kRecordRows && i < sorted.size(); ++i) {
        if (auto row = in(app, panel, kRecordRowMembers[i])) {
            fillRecordRow(app, *row, sorted, i);
        }
    }
}

void gui3705_Init(App& app, host::Node& panel, const ArenaRankReply& reply)
{
    auto& t = rankTable(app);
    // The table holds weak pointers, so this only forgets the nodes of an earlier opening; taking
    // them off the screen is the work of `closeRankingPanel`.
    t = Gui3705Table{};
    t.topNode = panel.shared_from_this();
    // Copied before the list is built, because the list's callbacks read the state and may run
    // when `reply` is gone.
    app.state<Gui3705Data>().arenaRank = reply.arenaRank;
    const auto& arena = app.state<Gui37Table>();
    const long long own = arena.myData ? arena.myData->index : -1;
    if (auto mark = in(app, panel, kUnrankedMark)) {
        // -1 means unranked and shows the mark. With a rank, `drawFigure` hides the mark and puts
        // the number in its place.
        if (own == -1) {
            mark->setVisible(true);
        } else {
            drawFigure(app, *mark, "number/font_1128.png", 31, 34, own, 0.5, kOwnRankFigureTag);
        }
    }
    auto section = in(app, panel, kRankSection);
    if (!section) {
        return;
    }
    App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [a](host::TableView&) { return a->state<Gui3705Data>().arenaRank.size(); };
    source.cellAtIndex = [a](host::TableView& view, std::size_t index) { return rankingRow(*a, view, index); };
    auto list = ui::createListView(app, {305, 326}, host::ScrollDirection::Vertical, source, {298, 76});
    list->setPosition({-155, -172});
    ui::addScrollIndicator(app, *list, {8, 30});
    list->setTapCallback([a](host::TableView&, std::size_t index, host::Node&) { openRankingPopup(*a, index); });
    section->addChild(list, 5);
    list->reloadData();
    t.rankChart = list;
}

// Opens the pop-up for one entry. Pop-up and dark layer are made on the first tap and reused while
// they live, and nothing happens when the index is out of range or the arena's root is gone.
void openRankingPopup(App& app, std::size_t i)
{
    const auto& entries = app.state<Gui3705Data>().arenaRank;
    auto& t = rankTable(app);
    auto root = app.state<Gui37Table>().root.lock();
    if (i >= entries.size() || !root) {
        return;
    }
    auto popup = t.popUp.lock();
    if (!popup) {
        popup = makeLineupPopup(app, *root, kRankPopTag);
        if (!popup) {
            return;
        }
        t.popUp = popup;
    }
    auto dark = std::dynamic_pointer_cast<host::LayerColor>(t.darkLayer.lock());
    if (!dark) {
        dark = makeDarkLayer(app, *root, kRankDarkTag);
        t.darkLayer = dark;
    }
    // Needed at every opening, not only the first, since `TTmenuClosePopWin` turns the layer's
    // touch off.
    swallowTouches(*dark);
    if (popup->isVisible()) {
        return;
    }
    popup->setVisible(true);
    dark->setOpacity(kDarkLayerOpacity);
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const auto& entry = entries[i];
    setText(app, *popup, kPopRank, std::to_string(entry.index));
    fillLineupPopup(app, *popup, entry.lineup(), entry.npcFlag, entry.nickname, calTeamBallet(entry));
}

void closeRankingPanel(App& app)
{
    auto& t = rankTable(app);
    // Pop-up and dark layer are children of the arena's root, not of the panel, so they have to be
    // removed one by one. Emptied slots make a second call do nothing.
    for (auto* slot : {&t.popUp, &t.darkLayer}) {
        if (auto node = slot->lock()) {
            node->removeFromParent();
        }
    }
    if (auto list = t.rankChart.lock()) {
        list->removeFromParent();
    }
    t.popUp.reset();
    t.darkLayer.reset();
    t.rankChart.reset();
}

// One close button handler serves both line-up pop-ups. The opponent's is tried first, and if that
// one was closed the ranking is left alone; the `findState` test covers a ranking module that has
// not made its table yet.
void TTmenuClosePopWin(App& app)
{
    if (closeOpponentLineup(app) || app.findState<Gui3705Table>() == nullptr) {
        return;
    }
    auto& t = rankTable(app);
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (auto popup = t.popUp.lock()) {
        // Only hidden, so the next tap in the list can reuse it.
        popup->setVisible(false);
    }
    if (auto dark = std::dynamic_pointer_cast<host::LayerColor>(t.darkLayer.lock())) {
        dark->setOpacity(0);
        // Without this the layer, though clear again, would go on taking the touches meant for the
        // screen below.
        dark->disableTouch();
    }
}

void gui3702Module(App& app)
{
    app.modules().need({"gui37"});
    auto& fuc = app.state<app::SceneFuc>();
    App* a = &app;
    fuc.on<RankBonus>([a](const RankBonusReply& r) {
        // The player's data is updated even when the panel has been closed before the reply came;
        // only the redraw depends on the panel.
        app::updatePlayerCache(*a, r.update);
        if (auto panel = a->state<Gui37Table>().bonusPanel.lock()) {
            showPanel(*a, *panel);
            gui3702_Init(*a, *panel, r.fields);
        }
    });
    // Gives null for a sender that is not a menu item, which both button functions allow for.
    const auto item = [](host::Node& sender) { return dynamic_cast<host::MenuItem*>(&sender); };
    ui::setHandler(app, "TTmenuhomepageSelector3702_01", [a, item](host::Node& s) { inviteTip(*a, item(s)); });
    ui::setHandler(app, "TTmenuhomepageSelector3702_02", [a, item](host::Node& s) { claimRankBonus(*a, item(s)); });
}

void gui3704Module(App& app)
{
    app.modules().need({"gui37"});
    App* a = &app;
    // Two handler names lead to the same close.
    for (const char* name : {"TTmenuSelectorConfirm3704", "TTmenuSelectorConfirm"}) {
        ui::setHandler(app, name, [a](host::Node&) { closeRecords(*a); });
    }
}

void gui3705Module(App& app)
{
    app.modules().need({"gui37"});
    // `gui3705_Init` and the tap handler use both states, so they must exist before the ranking is
    // opened.
    app.makeState<Gui3705Table>();
    app.makeState<Gui3705Data>();
}

} // namespace arena
