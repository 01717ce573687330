/*
 * Shows a ranking board as a list of two pages under three tabs, with a popup about the rival
 * whose row is tapped. A tab tap sends a request; its reply replaces the stored board, and the
 * list is built anew from it. The rows read that stored board and the page number when they are
 * made, so both must be set before a list is built or reloaded. The shared screen state tells the
 * tab asked for (pageIndex) from the board whose list is on screen (listBoard, 0 for none), which
 * lets a refused request fall back. guiRankModule creates that state and registers the handlers,
 * so it has to run before gui_rank_Init.
 */
#include "screens/social/rank_screen.h"

#include <algorithm>
#include <variant>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "host/engine/actions_composite.h"
#include "host/engine/actions_instant.h"
#include "host/engine/actions_interval.h"
#include "host/engine/director.h"
#include "app/screen_state.h"
#include "data/card_images.h"
#include "data/win01b_data.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "screens/social/social_popups.h"
#include "ui/button_guards.h"
#include "ui/icon_tips.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace social {

namespace {

constexpr const char* kTexts = "gui_rank";
constexpr int kNoNextPageTip = 3;
constexpr int kEmptyTowerTip = 4;
constexpr host::Size kRankCellSize{300, 36};
// With rows 36 high, a height of 221 shows about six at a time; the rest of the page scrolls.
constexpr host::Size kRankListSize{310, 221};
constexpr host::Vec2 kRankListPosition{5, 90};
constexpr double kSlideSeconds = 0.33;
constexpr int kDigitsTag = 900;
// Both arrays run in board order: element i belongs to board i + 1. markTabs depends on that, so a
// new order here needs the same order in the board numbers.
constexpr std::string_view kTabs[] = {kLvTab, kFcTab, kTowerTab};
constexpr std::string_view kTabMarks[] = {kLvTabMark, kFcTabMark, kTowerTabMark};

// A picture of digits and the size of one glyph in it. The labels are created with '0' as the
// first character, so the picture has to begin with 0 and go on in character order.
struct Digits {
    const char* image;
    int width;
    int height;
};
// The shop draws its limits with the same picture, so its glyphs are the shop's size.
constexpr Digits kValueDigits{"font_716.png", 16, 24};
constexpr Digits kRankDigits{"font_1782.png", 24, 27};
constexpr Digits kOwnDigits{"font_1128.png", 31, 34};

// Gives the stored board itself, not a copy. onBoard overwrites it, so a reference to an entry
// must not be kept until a later reply.
const RankBoard& board(app::App& app)
{
    return infoTables(app).rank;
}

// A digit label in place of a text, which hides.
std::shared_ptr<host::LabelAtlas> digitsOver(app::App& app, host::Node& text, const Digits& font, long long value,
                                             double scale)
{
    // The text hides before the parent is looked up: without a parent it is gone from view and the
    // caller gets null. Otherwise the label is centred on the text's position, which holds because
    // both are children of the same parent.
    text.setVisible(false);
    auto* parent = text.getParent();
    if (parent == nullptr) {
        return nullptr;
    }
    auto label =
        host::LabelAtlas::create(ui::engine(app).textures, std::to_string(value),
                                 std::string(data::NUM_SOURCE_PATH) + font.image, font.width, font.height, '0');
    label->setScale(scale);
    label->setAnchorPoint({0.5, 0.5});
    label->setPosition(text.getPosition());
    parent->addChild(label, 5, kDigitsTag);
    return label;
}

// Marks the tab of pageIndex and disables it, so the board being shown or asked for can't be
// requested again by its own tab. With pageIndex 2 the element i = 1 is disabled and marked, while
// tabs 1 and 3 can be tapped.
void markTabs(app::App& app)
{
    auto layer = rankTable(app).topNode.lock();
    if (!layer) {
        return;
    }
    const int shown = rankTable(app).pageIndex;
    for (int i = 0; i < 3; ++i) {
        if (auto tab = app::layoutMember<host::MenuItem>(app, *layer, kTabs[i])) {
            tab->setEnabled(i + 1 != shown);
        }
        if (auto mark = app::layoutMember<host::Node>(app, *layer, kTabMarks[i])) {
            mark->setVisible(i + 1 == shown);
        }
    }
}

void showOwnRank(app::App& app)
{
    auto& t = rankTable(app);
    auto layer = t.topNode.lock();
    if (!layer) {
        return;
    }
    // digitsOver adds a new label on each call, so the one before has to go first or the two
    // numbers would lie on top of each other.
    if (auto old = t.myRankAtlas.lock()) {
        old->removeFromParent(true);
    }
    auto text = app::layoutMember<host::Node>(app, *layer, kOwnRankText);
    if (!text) {
        return;
    }
    // A board without the player's own entry is drawn as rank 0.
    const long long rank = board(app).rankUserInfo ? board(app).rankUserInfo->rank : 0;
    t.myRankAtlas = digitsOver(app, *text, kOwnDigits, rank, ownRankScale(rank));
}

// Builds one row. row counts from 1 within the page, position from 1 over the whole board;
// boardIndex must be 1 to 3, as it picks the cell layout. A position outside the board or a layout
// that can't be read gives a blank cell of the normal size, so the list keeps its spacing.
host::NodePtr rankCell(app::App& app, int boardIndex, std::size_t row)
{
    auto cell = host::Node::create();
    cell->setContentSize(kRankCellSize);
    const auto& t = rankTable(app);
    const auto& entries = board(app).rankInfo;
    const std::size_t position = entryOfRow(row, t.pageNum);
    if (position < 1 || position > entries.size()) {
        return cell;
    }
    auto built = ui::readLayout(app, std::string(kRankCellLayouts[boardIndex - 1]));
    if (!built) {
        return cell;
    }
    auto root = built->root;
    cell->addChild(root);
    const auto& entry = entries[position - 1];
    if (auto nick = app::layoutMember<host::LabelTTF>(app, *root, kCellNick)) {
        nick->setString(entry.nickName);
    }
    if (auto vip = app::layoutMember<host::Sprite>(app, *root, kCellVip)) {
        const auto badge = vipBadge(entry.vipLvl);
        vip->setVisible(badge.has_value());
        if (badge) {
            vip->setTexture(ui::engine(app).textures.addImage(std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + *badge));
        }
    }
    if (auto value = app::layoutMember<host::Node>(app, *root, kCellValue)) {
        digitsOver(app, *value, kValueDigits, boardValue(entry, boardIndex), 0.5);
    }
    if (auto rank = app::layoutMember<host::Node>(app, *root, kCellRank)) {
        digitsOver(app, *rank, kRankDigits, entry.rank, rowRankScale(entry.rank));
    }
    // The medal follows the place in the list, while the number drawn above is the entry's own
    // rank field.
    const auto medal = medalOf(position);
    for (auto member : {kCellTop1, kCellTop2}) {
        if (auto node = app::layoutMember<host::Node>(app, *root, member)) {
            node->setVisible(medal.has_value());
        }
    }
    if (auto sprite = app::layoutMember<host::Sprite>(app, *root, kCellMedal)) {
        sprite->setVisible(medal.has_value());
        if (medal) {
            sprite->setTexture(
                ui::engine(app).textures.addImage(std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + *medal));
        }
    }
    return cell;
}

// The handle and listBoard are reset together: listBoard 0 tells paging, askRival and
// keepShownBoard that there is no list to follow.
void clearLists(app::App& app)
{
    auto& t = rankTable(app);
    if (auto list = t.list.lock()) {
        list->removeFromParent(true);
    }
    t.list.reset();
    t.listBoard = 0;
}

// Replaces the list with one for boardIndex, reading the entries from the stored board. The old
// list goes even when the layer is gone, in which case listBoard stays 0.
void buildList(app::App& app, int boardIndex)
{
    clearLists(app);
    auto& t = rankTable(app);
    auto layer = t.topNode.lock();
    if (!layer) {
        return;
    }
    app::App* a = &app;
    host::TableView::DataSource source;
    // pageNum is read at call time, so a page switch needs no new list, just a reload. The board
    // number is captured instead and stays fixed for the life of this list.
    source.numberOfCells = [a](host::TableView&) { return pageRows(board(*a).rankInfo.size(), rankTable(*a).pageNum); };
    source.cellAtIndex = [a, boardIndex](host::TableView&, std::size_t i) { return rankCell(*a, boardIndex, i + 1); };
    auto list =
        ui::createListView(app, kRankListSize, host::ScrollDirection::Vertical, std::move(source), kRankCellSize);
    list->setPosition(kRankListPosition);
    // The bar keeps its picture's 8 x 30: a bar as wide as the list (300 or 320) would cover the rows.
    ui::addScrollIndicator(app, *list, {8, 30});
    list->setTouchEnabled(false); // until the slide has ended
    list->setTapCallback([a](host::TableView&, std::size_t index, host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        // Table indexes start at 0 and rows at 1: a tap on index 0 asks for row 1.
        askRival(*a, index + 1);
    });
    layer->addChild(list, 10);
    list->reloadData();
    if (const auto& content = list->getContainer()) {
        // The content starts 100 to the left and moves 100 to the right in 0.33 seconds, so it
        // ends where reloadData left it.
        content->setPositionX(content->getPositionX() - 100);
        // The callback is held by an action on the list's own content. A strong pointer in it
        // would let the list keep itself alive during the slide, and clearLists may remove the
        // list before the slide ends.
        std::weak_ptr<host::TableView> weak = list;
        content->runAction(
            host::Sequence::create(host::MoveBy::create(kSlideSeconds, {100, 0}), host::CallFunc::create([weak] {
                                       if (auto l = weak.lock()) {
                                           l->setTouchEnabled(true);
                                       }
                                   })));
    } else {
        list->setTouchEnabled(true);
    }
    t.list = list;
    t.listBoard = boardIndex;
}

void reloadList(app::App& app)
{
    // The handle is kept as a plain node and cast back here. If the list has been removed, nothing
    // happens.
    if (auto list = std::dynamic_pointer_cast<host::TableView>(rankTable(app).list.lock())) {
        list->reloadData();
    }
}

// A refused or empty board leaves the list of the board before it: the tabs go back to that board
// (with no list yet they keep the board asked for).
void keepShownBoard(app::App& app)
{
    auto& t = rankTable(app);
    // askBoard has already moved pageIndex to the tab tapped. With the list of board 1 on screen
    // and tab 3 refused, pageIndex goes from 3 back to 1.
    if (t.listBoard != 0) {
        t.pageIndex = t.listBoard;
    }
    markTabs(app);
}

void onBoard(app::App& app, int boardIndex, const data::WithStore<RankBoard, data::PlayerUpdate>& reply)
{
    // Checked before anything of the reply is stored, because the list on screen still reads its
    // rows from the stored board. The other two boards are accepted when empty and give a list
    // without rows.
    if (boardIndex == 3 && reply.fields.rankInfo.empty()) {
        ui::tip(app, ui::texts(app).textOrEmpty(kTexts, kEmptyTowerTip));
        keepShownBoard(app);
        return;
    }
    app::updatePlayerCache(app, reply.update);
    infoTables(app).rank = reply.fields;
    // Set before buildList, whose row count depends on it: left at 2, a new board of at most
    // kRankPageRows entries would open with no rows.
    rankTable(app).pageNum = 1;
    buildList(app, boardIndex);
    showOwnRank(app);
    if (boardIndex == 3) {
        markTabs(app);
    }
}

void fillRival(app::App& app, host::Node& popup)
{
    const auto& rival = infoTables(app).rankTargetInfo;
    if (!rival) {
        return;
    }
    const auto& repo = ui::repository(app);
    auto& textures = ui::engine(app).textures;
    // The slots start hidden, so the ones no card claims stay out of view.
    for (const auto slot : kRivalSlots) {
        if (auto node = app::layoutMember<host::Node>(app, popup, slot)) {
            node->setVisible(false);
        }
    }
    app::App* a = &app;
    for (std::size_t i = 0; i < rival->cardList.size(); ++i) {
        const auto& card = rival->cardList[i];
        // position is used as an index into the four slots, so a value outside 1 to 4 is skipped.
        if (card.position < 1 || card.position > 4) {
            continue;
        }
        auto slot = app::layoutMember<host::Node>(app, popup, kRivalSlots[card.position - 1]);
        // The row may be missing from the card table. The slot then keeps the pictures of its
        // layout, but still gets its level and its tap.
        const auto* row = repo.find("Card", static_cast<double>(card.cardCode));
        if (!slot) {
            continue;
        }
        slot->setVisible(true);
        if (auto* frame = dynamic_cast<host::Sprite*>(slot->getChildByTag(1).get()); frame != nullptr && row) {
            if (auto t = data::getBarSpriteFrame(textures, row->numberOr("star", 1), ui::viewTrace(app))) {
                frame->setTexture(t);
            }
        }
        auto* icon = slot->getChildByTag(2).get();
        if (auto* sprite = dynamic_cast<host::Sprite*>(icon); sprite != nullptr && row) {
            if (auto t = data::getCardSpriteFrame(textures, row->textOr("icon", ""), "icon", ui::viewTrace(app))) {
                sprite->setTexture(t);
            }
        }
        if (auto* nature = dynamic_cast<host::Sprite*>(slot->getChildByTag(3).get()); nature != nullptr && row) {
            nature->setTexture(textures.addImage(std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + "UI2_" +
                                                 row->textOr("attackNature", "1") + ".png"));
        }
        if (auto* level = dynamic_cast<host::LabelTTF*>(slot->getChildByTag(4).get())) {
            level->setString("LV:" + std::to_string(card.lvl));
        }
        if (icon != nullptr) {
            // The tag is the card's number in cardList, not its slot, because openRivalCard looks
            // it up there. The first card of the list has tag 1 even when its position is 3.
            ui::addItemMenu(app, icon, static_cast<long long>(i + 1), 2,
                            [a](int tag, host::MenuItem&) { openRivalCard(*a, static_cast<std::size_t>(tag)); });
        }
    }
    if (auto name = app::layoutMember<host::LabelTTF>(app, popup, kRivalName)) {
        name->setString(rival->nickName);
    }
    // The rank shown is the place of the row that was tapped, as askRival noted it, and is not
    // taken from the reply.
    const auto position = static_cast<long long>(rankTable(app).RankIndex);
    if (auto rank = app::layoutMember<host::Node>(app, popup, kRivalRankText)) {
        digitsOver(app, *rank, kRankDigits, position, rowRankScale(position));
    }
    if (auto power = app::layoutMember<host::Node>(app, popup, kRivalPower)) {
        // Here the text stays visible, unlike with digitsOver: it shrinks to half, and the number
        // is added 25 to the right and 15 below it.
        power->setScale(0.5);
        if (auto* parent = power->getParent()) {
            auto label = host::LabelAtlas::create(textures, std::to_string(rival->fc),
                                                  std::string(data::NUM_SOURCE_PATH) + kValueDigits.image,
                                                  kValueDigits.width, kValueDigits.height, '0');
            label->setScale(0.6);
            label->setPosition(power->getPositionX() + 25, power->getPositionY() - 15);
            parent->addChild(label, 5);
        }
    }
}

void onRival(app::App& app, const RivalReply& reply)
{
    infoTables(app).rankTargetInfo = reply.rankTargetInfo;
    auto& t = rankTable(app);
    if (t.popUp.lock()) {
        return;
    }
    // The scene is looked up when the reply arrives, since the player may have left it in the
    // meantime; without it no popup opens.
    auto scene = app.state<app::SceneTable>().scene(std::string(kRankSceneKey));
    if (!scene) {
        return;
    }
    auto popup = openModalPopup(app, *scene, std::string(kRivalLayout), kRankPopupTag, kRankPopupTag);
    if (!popup) {
        return;
    }
    popup->setPosition(0, 0);
    t.popUp = popup;
    fillRival(app, *popup);
}

} // namespace

// --- rules -------------------------------------------------------------------------------------

std::size_t pageRows(std::size_t entries, int page)
{
    // Page 2 holds what is left after the first kRankPageRows entries, up to one full page: 7
    // entries more than a page give 7 rows. The sizes are unsigned, so a board with no second page
    // must yield 0 before the subtraction, which would wrap to a huge count.
    if (page == 2) {
        return entries >= 2 * kRankPageRows ? kRankPageRows : entries > kRankPageRows ? entries - kRankPageRows : 0;
    }
    return std::min(entries, kRankPageRows);
}

std::size_t entryOfRow(std::size_t row, int page)
{
    // Row 3 of page 2 is entry kRankPageRows + 3.
    return page == 2 ? row + kRankPageRows : row;
}

std::optional<std::string> vipBadge(long long vipLvl)
{
    // The picture numbers form two separate runs: levels 3 to 10 give pnl_361 to pnl_368, levels
    // 11 to 15 give pnl_1130 to pnl_1134. Other levels have no badge, and rankCell hides the
    // sprite.
    if (vipLvl >= 3 && vipLvl <= 10) {
        return "pnl_" + std::to_string(361 + vipLvl - 3) + ".png";
    }
    if (vipLvl >= 11 && vipLvl <= 15) {
        return "pnl_" + std::to_string(1130 + vipLvl - 11) + ".png";
    }
    return std::nullopt;
}

std::optional<std::string> medalOf(std::size_t position)
{
    // Places 1, 2 and 3 give icon_3024, icon_3025 and icon_3026.
    if (position >= 1 && position <= 3) {
        return "icon_" + std::to_string(3023 + position) + ".png";
    }
    return std::nullopt;
}

double ownRankScale(long long rank)
{
    // Each step is one more digit, to keep the number within about 80 units at 31 per glyph: five
    // digits at 0.5 are 77.5 wide, six at 0.43 about 80, nine at 0.24 about 67.
    if (rank >= 100000000) {
        return 0.24;
    }
    if (rank >= 10000000) {
        return 0.3;
    }
    if (rank >= 1000000) {
        return 0.36;
    }
    if (rank >= 100000) {
        return 0.43;
    }
    return 0.5;
}

double rowRankScale(long long rank)
{
    // With glyphs 24 wide, one digit takes 12 and two take about 19.
    return rank >= 10 ? 0.4 : 0.5;
}

long long boardValue(const RankEntry& entry, int boardIndex)
{
    // An index other than 2 or 3 reads the level.
    return boardIndex == 2 ? entry.fc : boardIndex == 3 ? entry.tower : entry.lvl;
}

// --- the screen --------------------------------------------------------------------------------

GuiRankTable& rankTable(app::App& app)
{
    return app.state<GuiRankTable>();
}

// pageIndex and the tabs change with the tap, before the reply; keepShownBoard takes that back on
// a refusal. The board number is a template argument of the request and so must be known when
// compiling, hence one case for each.
void askBoard(app::App& app, int boardIndex)
{
    rankTable(app).pageIndex = boardIndex;
    markTabs(app);
    switch (boardIndex) {
    case 1:
        app::send(app, GetBoard<1>{});
        break;
    case 2:
        app::send(app, GetBoard<2>{});
        break;
    default:
        app::send(app, GetBoard<3>{});
        break;
    }
}

// After a refused or empty board the tabs, the paging and the rows follow the list that is there.
void nextRankPage(app::App& app)
{
    auto& t = rankTable(app);
    // A board of exactly kRankPageRows entries still fits on page 1 and gives the tip. On page 2
    // of a longer board the button does nothing.
    if (board(app).rankInfo.size() <= kRankPageRows) {
        ui::tip(app, ui::texts(app).textOrEmpty(kTexts, kNoNextPageTip));
        return;
    }
    if (t.listBoard != 0 && t.pageNum == 1) {
        t.pageNum = 2;
        reloadList(app);
    }
}

// Goes back from page 2 to page 1. pageNum changes before the reload because the rows are chosen
// from it.
void lastRankPage(app::App& app)
{
    auto& t = rankTable(app);
    if (t.listBoard != 0 && t.pageNum == 2) {
        t.pageNum = 1;
        reloadList(app);
    }
}

void askRival(app::App& app, std::size_t row)
{
    auto& t = rankTable(app);
    const std::size_t position = entryOfRow(row, t.pageNum);
    const auto& entries = board(app).rankInfo;
    // The row comes from a tap on the list, while the entry is looked up in the board stored now,
    // so the position is checked again.
    if (position < 1 || position > entries.size()) {
        return;
    }
    t.RankIndex = position;
    const auto& entry = entries[position - 1];
    // The board the rows come from: the list's, which a refused tab leaves in place.
    const int index = t.listBoard != 0 ? t.listBoard : t.pageIndex;
    // An entry without an npcFlag is sent as true.
    app::send(app, GetTargetInfo{.targetId = entry.userId, .npcFlag = entry.npcFlag.value_or(true), .index = index});
}

void openRivalCard(app::App& app, std::size_t card)
{
    const auto& rival = infoTables(app).rankTargetInfo;
    if (!rival || card < 1 || card > rival->cardList.size()) {
        return;
    }
    // Cleared before the detail opens: if the layer exits because of it, the exit callback then
    // keeps the list, page and tab for the return.
    rankTable(app).needCon = false;
    const auto& c = rival->cardList[card - 1];
    ui::showCardDetail(app, c.cardCode, data::toJson(c));
}

void closeRival(app::App& app)
{
    auto& t = rankTable(app);
    if (auto popup = t.popUp.lock()) {
        popup->removeFromParent(true);
    }
    // onRival opens a popup just when this handle is empty.
    t.popUp.reset();
}

void gui_rank_Init(app::App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    ui::addPlist(app, "ccbResources/common/ranklist.plist");
    ui::addPlist(app, "ccbResources/activity/upgradePresent_font.plist");
    auto& t = rankTable(app);
    // Set first, as showOwnRank, markTabs and buildList take the layer from here and do nothing
    // without it.
    t.topNode = layer;
    t.pageIndex = 1;
    t.pageNum = 1;
    t.popUp.reset();
    if (auto own = app::layoutMember<host::Node>(app, *layer, kOwnLine)) {
        own->setVisible(true);
    }
    if (auto values = app::layoutMember<host::Node>(app, *layer, kOwnValues)) {
        values->setVisible(false);
    }
    showOwnRank(app);
    ui::addTopAndDownCCB(app, *layer);
    ui::RunButtonActCallBack(*layer, std::nullopt, false);
    ui::pauseBottomMenu(app, 0.2);
    markTabs(app);
    app::App* a = &app;
    // With needCon true, entering selects tab 1 and leaving drops the list and the page.
    // openRivalCard clears it for one exit and return, and this callback sets it again, so the
    // next exit cleans up as usual.
    layer->setOnEnterCallback([a](host::Node&) {
        auto& r = rankTable(*a);
        if (r.needCon) {
            r.pageIndex = 1;
        } else {
            r.needCon = true;
        }
    });
    layer->setOnExitCallback([a](host::Node&) {
        auto& r = rankTable(*a);
        if (r.needCon) {
            r.pageIndex = 1;
            r.pageNum = 1;
            clearLists(*a);
        }
    });
    // Shows the board already stored; no request is sent from here, so its data has to be in the
    // info tables before the scene opens.
    buildList(app, 1);
}

void guiRankModule(app::App& app)
{
    app.modules().exec("gui31");
    ensureInfoTables(app);
    app.makeState<GuiRankTable>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kRankSlot);
    // The handlers below keep this pointer, so the app must outlive them.
    app::App* a = &app;
    using BoardReply = data::WithStore<RankBoard, data::PlayerUpdate>;
    // A refusal: the router shows its tip, the tabs go back to the board the list shows.
    auto boardHandler = [a](int boardIndex) {
        // The three requests share one reply type, so each handler carries its board number.
        return [a, boardIndex](const std::variant<BoardReply, app::ErrorReply>& r) {
            if (const auto* ok = std::get_if<BoardReply>(&r)) {
                onBoard(*a, boardIndex, *ok);
            } else {
                keepShownBoard(*a);
            }
        };
    };
    fuc.on<GetBoard<1>>(boardHandler(1));
    fuc.on<GetBoard<2>>(boardHandler(2));
    fuc.on<GetBoard<3>>(boardHandler(3));
    fuc.on<GetTargetInfo>([a](const RivalReply& r) { onRival(*a, r); });
    auto tab = [a](int boardIndex) {
        return [a, boardIndex](host::Node& sender) {
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
                // Stops a second tap while the request is out. markTabs enables the tab again once
                // pageIndex is another board.
                item->setEnabled(false);
            }
            askBoard(*a, boardIndex);
        };
    };
    ui::setHandler(app, "TT_Lv_Rank", tab(1));
    ui::setHandler(app, "TT_Battle_Rank", tab(2));
    ui::setHandler(app, "TT_Tower_Rank", tab(3));
    ui::setHandler(app, "TT_Menu_NextPage", [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        nextRankPage(*a);
    });
    ui::setHandler(app, "TT_Menu_LastPage", [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        lastRankPage(*a);
    });
    ui::setHandler(app, "TTmenuCloseRankPopWin", [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kCancelSound);
        closeRival(*a);
    });
}

} // namespace social
