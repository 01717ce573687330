/*
 * Shows a tabbed list of players who asked for friendship or are recommended, sends accept, refuse
 * and search packets, and takes in the replies. win03cModule makes the state and ties packets and
 * buttons to functions; win03c_init then builds the screen and hands over to showAddFriendTab.
 * That function sets `shown`, and addFriendShownList turns it into the vector that the table, the
 * row buttons and the counts work on, so `shown` must be set before a reload. Widgets are held as
 * weak references and locked at each use, so a reply that comes after the screen has gone changes
 * the state only. Row numbers from buttons start at 1, table indexes at 0.
 */
#include "legacy/screens/add_friend.h"

#include <algorithm>
#include <charconv>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "data/card_images.h"
#include "data/card_legacy.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "host/engine/text_field.h"
#include "legacy/net/body_reader.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/net/screen_stops.h"
#include "legacy/screens/layout_text.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

// Only the size the list is created with; showAddFriendTab sets one of the next two sizes before
// win03c_init returns.
constexpr host::Size kListSize{320, 255};
constexpr host::Size kListSizeWithSearch{320, 250};
// 110 higher than the size with the search area, which is the height of one more player row.
constexpr host::Size kListSizeWithoutSearch{320, 360};
constexpr host::Vec2 kListPlace{0, 30};
constexpr host::Size kRowSize{300, 110};
constexpr host::Size kMoreSize{300, 50};
constexpr host::Vec2 kRowPlace{160, 50};
constexpr host::Size kFieldSize{170, 12};
constexpr host::Vec2 kIdFieldPlace{117, 365};
constexpr host::Vec2 kNameFieldPlace{117, 333};
constexpr double kFieldFontSize = 12;
constexpr double kOwnTipSeconds = 1.0;
// The bound itself is refused: acceptedPlayerId asks for a value above it, so 50000001 is the
// lowest id that can pass.
constexpr std::int64_t kLowestId = 50000000;
constexpr const char* kNotFoundText = "没有找到该玩家";

AddFriendState& st(app::App& app)
{
    return addFriendState(app);
}

EarlierFriendsState& social(app::App& app)
{
    return earlierFriendsState(app);
}

void showRequestCount(app::App& app, std::size_t count)
{
    if (auto layer = st(app).gameLayer.lock()) {
        setLabel(app, *layer, "resquestNum", std::to_string(count));
    }
}

// Builds a fresh copy with the pending requests first and the recommended players after them. The
// number shown as the request count therefore covers both, and erasing from the copy leaves
// RecommendPlayers as it is.
std::vector<SocialPlayer> requestList(app::App& app)
{
    auto list = makeShowInfo(social(app).g_socialInfo, kSocialTemp);
    const auto& recommended = social(app).RecommendPlayers;
    list.insert(list.end(), recommended.begin(), recommended.end());
    return list;
}

// Counts player rows only, without the row that opens more. If a page held 10 players, 25 players
// with two pages open would give 20, and with three pages 25.
std::size_t shownRows(app::App& app)
{
    return std::min(addFriendShownList(app).size(), kFriendPageSize * st(app).pages);
}

void fillRow(app::App& app, host::Node& row, const SocialPlayer& p, bool recommendRow)
{
    setLabel(app, row, "name", p.playerName);
    setLabel(app, row, "attack", "总战斗力：" + std::to_string(p.TotalCP));
    setLabel(app, row, "level", std::to_string(p.Level));
    // An id of 0 or less is not looked up; then, as when the lookup finds no card, the layout's
    // own picture stays.
    if (auto card =
            p.cardDataId > 0 ? data::getBaseCardDataWithDataId(ui::repository(app), p.cardDataId) : std::nullopt) {
        if (auto img = app::layoutMember<host::Sprite>(app, row, "cardImg")) {
            // The kind "head" is none the lookup knows: the card's icon is shown. The square quality
            // frame is no lookup of this client: the layout's frame stays.
            ui::makeIcon(*img, data::getCardSpriteFrame(ui::engine(app).textures, card->avatarPic.value_or(""), "icon",
                                                        ui::viewTrace(app)));
        }
    }
    if (recommendRow) {
        for (const char* member : {"addressLab1", "addressLab2"}) {
            if (auto label = app::layoutMember<host::LabelTTF>(app, row, member)) {
                label->setString("12333");
                label->setVisible(st(app).newTag != 2);
            }
        }
    }
}

void showMore(app::App& app)
{
    auto& s = st(app);
    // Taken before the page count grows, so it still tells where the old rows ended. With pages of
    // 10 and one page open it is 10, and the list scrolls to index 9, the last row seen before,
    // with the new rows following it.
    const std::size_t lastShown = kFriendPageSize * s.pages;
    ++s.pages;
    if (auto list = s.listView.lock()) {
        list->reloadData();
        scrollRowToFront(*list, lastShown - 1);
    }
}

// Builds the cell for one table index. The test against shownRows must come first: it picks out
// the row that opens more and also keeps the unchecked list access further down in range.
host::NodePtr buildCell(app::App& app, std::size_t index)
{
    app::App* a = &app;
    if (index >= shownRows(app)) {
        return showMoreCell([a] { showMore(*a); });
    }
    auto cell = host::Node::create();
    cell->setContentSize(kRowSize);
    // The open tab picks the layout, not the player: recommended players appended to the requests
    // on tab 1 get the request row too.
    const bool recommendRow = st(app).newTag != 1;
    auto built = ui::readLayout(app, std::string(recommendRow ? kRecommendRowLayout : kRequestRowLayout));
    if (!built) {
        // The table still gets a cell of the right size when the layout cannot be read; the row is
        // just blank.
        return cell;
    }
    built->root->setPosition(kRowPlace);
    // The tag carries the row number counted from 1 on top of kFriendRowTagBase, so index 0 gets
    // the base plus 1.
    cell->addChild(built->root, 0, static_cast<int>(index + 1) + kFriendRowTagBase);
    fillRow(app, *built->root, addFriendShownList(app)[index], recommendRow);
    return cell;
}

void reloadAt(app::App& app, host::Size size)
{
    if (auto list = st(app).listView.lock()) {
        list->setViewSize(size);
        // A tab change swaps both the list and the view height, so a scroll offset from the former
        // tab would not fit; the new list starts from offset zero.
        list->setContentOffset({0, 0});
        list->reloadData();
    }
}

// Ends text input before each field leaves the tree, then empties both references. The emptied
// references make showAddFriendTab build a new pair on the next visit to tab 1; text typed earlier
// is gone by then.
void removeFields(app::App& app)
{
    for (auto* field : {&st(app).idField, &st(app).nameField}) {
        if (auto f = field->lock()) {
            f->detachWithIME();
            f->removeFromParent(true);
        }
        field->reset();
    }
}

// Puts the two input fields into the search node, so they are shown and hidden with it. The state
// keeps only weak references; the node holds the fields. Without a search node nothing is made,
// and the next switch to tab 1 tries again.
void createFields(app::App& app)
{
    auto node = st(app).searchNode.lock();
    if (!node) {
        return;
    }
    auto make = [&](const char* placeholder, host::Vec2 place, std::size_t length) {
        host::TextFieldConfig config;
        config.placeholder = placeholder;
        config.fontName = "Arial";
        config.fontSize = kFieldFontSize;
        config.size = kFieldSize;
        config.maxLength = length;
        auto field = host::CursorTextField::create(config);
        field->setPosition(place);
        node->addChild(field);
        return field;
    };
    st(app).idField = make("输入玩家id", kIdFieldPlace, kIdFieldLength);
    st(app).nameField = make("输入玩家名字", kNameFieldPlace, kNameFieldLength);
}

// Gives null when the screen is gone, the tab menu is not found or the child is no menu item. The
// raw pointer does not keep the button alive, so use it at once and do not store it.
host::MenuItem* tabButton(app::App& app, int tab)
{
    auto layer = st(app).gameLayer.lock();
    host::Node* menu = layer ? host::childByTags(layer.get(), kAddFriendTabsPath) : nullptr;
    return menu != nullptr ? dynamic_cast<host::MenuItem*>(menu->getChildByTag(tab).get()) : nullptr;
}

// Removes the player of row `row` from the shown list and from the pending requests; false when
// the row is none of the list's.
std::optional<SocialPlayer> takeRow(app::App& app, std::size_t row)
{
    auto& list = addFriendShownList(app);
    if (row == 0 || row > list.size()) {
        return std::nullopt;
    }
    // Copied first, because the erase destroys the list's element and the id is still needed after
    // it.
    SocialPlayer p = list[row - 1];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(row - 1));
    // requestList builds from this store, so a request left here would come back with the next
    // refresh.
    social(app).g_socialInfo[kSocialTemp].erase(p.playerId);
    return p;
}

// Reloads, then scrolls to the index or to the last row if the index is past the end. After row 5
// of 5 is taken, answerRequest passes 4, the list holds 4 and the scroll goes to index 3. The test
// for an empty list keeps the unsigned size minus 1 from wrapping round.
void reloadAndScroll(app::App& app, std::size_t index)
{
    auto list = st(app).listView.lock();
    if (!list) {
        return;
    }
    list->reloadData();
    if (!addFriendShownList(app).empty()) {
        scrollRowToFront(*list, std::min(index, addFriendShownList(app).size() - 1));
    }
}

std::optional<std::int64_t> ownId(app::App& app)
{
    LegacyPlayer* player = legacyPlayer(app, "win03c search");
    return player != nullptr ? std::optional(player->playerId()) : std::nullopt;
}

void ownTip(app::App& app)
{
    auto layer = st(app).gameLayer.lock();
    app::showTips(app, layer.get(), "不能添加自己", kOwnTipSeconds);
}

// Our choice: the layout's two hidden labels under the list show the last search's answer on
// every tab: the player found (name and level, then id), or that none was found.
void showSearchResult(app::App& app, const std::optional<SocialPlayer>& found)
{
    auto layer = st(app).gameLayer.lock();
    if (!layer) {
        return;
    }
    setLabel(app, *layer, "nameLab",
             found ? "找到：" + found->playerName + "  等级" + std::to_string(found->Level) : kNotFoundText);
    setLabel(app, *layer, "idLab", found ? "ID：" + std::to_string(found->playerId) : "");
    for (const char* member : {"nameLab", "idLab"}) {
        if (auto label = app::layoutMember<host::Node>(app, *layer, member)) {
            // The first label is shown for both answers, since it also carries the not-found text;
            // the id label only when a player was found.
            label->setVisible(found.has_value() || std::string_view(member) == "nameLab");
        }
    }
}

// Reads the reply in the fixed order of its fields; a read left out or moved would shift
// everything after it. A reply without a match ends at the found flag, and it also clears
// lastFound so that an earlier result does not linger.
void onSearch(app::App& app, host::net::ByteStream& stream)
{
    BodyReader in(stream);
    const int kind = static_cast<int>(in.int8("the search kind"));
    // The reply repeats what was searched, a number or a text depending on the kind. The value is
    // dropped, but it must be read to reach the found flag.
    if (kind == kSearchById) {
        in.int32("the id searched");
    } else {
        in.text("the name searched");
    }
    if (!in.flag("the found flag")) {
        st(app).lastFound.reset();
        showSearchResult(app, std::nullopt);
        return;
    }
    SocialPlayer p;
    p.playerId = in.int32("the player id");
    p.playerName = in.text("the player name");
    p.Level = in.int16("the level");
    p.onlineFlag = in.flag("the online flag");
    p.cardDataId = in.int32("the card data id");
    p.cardLevel = in.int8("the card level");
    p.TotalCP = in.int32("the total strength");
    p.CaptainCP = in.int32("the captain strength");
    st(app).lastFound = p;
    showSearchResult(app, p);
}

} // namespace

AddFriendState& addFriendState(app::App& app)
{
    return app.state<AddFriendState>();
}

// Returns the live vector, not a copy, so takeRow erases straight from it: from this screen's own
// copy for requests, from the shared social state for recommended players. The empty case hands
// out one static vector, cleared on each call, so nothing put into it lasts.
std::vector<SocialPlayer>& addFriendShownList(app::App& app)
{
    static std::vector<SocialPlayer> none;
    switch (st(app).shown) {
    case AddFriendShown::Requests:
        return st(app).tmpFriendList;
    case AddFriendShown::Recommended:
        return social(app).RecommendPlayers;
    case AddFriendShown::Empty:
        break;
    }
    none.clear();
    return none;
}

// Takes exactly kIdFieldLength digits with a value above kLowestId. The result of from_chars needs
// no check: on empty or overflowing text the value stays 0 and fails the bound. Text that passes
// can therefore go through std::stoll in searchById without an exception.
bool acceptedPlayerId(std::string_view text)
{
    if (text.size() != kIdFieldLength ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value > kLowestId;
}

// Rebuilds the request list from the social state and switches the shown list to it. With the
// screen closed only the state changes.
void refreshRemindList(app::App& app)
{
    auto& s = st(app);
    s.tmpFriendList = requestList(app);
    s.shown = AddFriendShown::Requests;
    showRequestCount(app, s.tmpFriendList.size());
    if (auto list = s.listView.lock()) {
        list->reloadData();
    }
}

// Tab 1 shows the requests with the search area, tab 2 the recommended players, and other tabs an
// empty list; without the search area the list gets the taller view.
void showAddFriendTab(app::App& app, int tab)
{
    auto& s = st(app);
    s.oldTag = s.newTag;
    s.newTag = tab;
    // The old button is released before the new one is selected. When the same tab is tapped again
    // both are one button, and the reverse order would leave it unselected.
    if (host::MenuItem* before = s.oldTag != 0 ? tabButton(app, s.oldTag) : nullptr) {
        before->unselected();
    }
    if (host::MenuItem* now = tabButton(app, tab)) {
        now->selected();
    }
    auto node = s.searchNode.lock();
    if (tab != 1) {
        s.shown = tab == 2 ? AddFriendShown::Recommended : AddFriendShown::Empty;
        reloadAt(app, kListSizeWithoutSearch);
        if (node) {
            node->setVisible(false);
        }
        removeFields(app);
        return;
    }
    // Still alive when tab 1 is tapped twice or when win03c_init has just made the fields; a
    // second pair would lie on top of the first.
    if (s.idField.expired()) {
        createFields(app);
    }
    s.shown = AddFriendShown::Requests;
    reloadAt(app, kListSizeWithSearch);
    if (node) {
        node->setVisible(true);
    }
}

void win03c_init(app::App& app, int tab)
{
    auto& s = st(app);
    auto scene = ui::pushLayoutScene(app, std::string(kAddFriendLayout), std::string(kAddFriendScene));
    host::NodePtr layer = scene ? app::rootLayerOf(*scene) : nullptr;
    if (!layer) {
        app.debug().echo("win03c_init: the layout GUIWindow03c cannot be built; stopped");
        return;
    }
    s.gameLayer = layer;
    s.tmpFriendList = requestList(app);
    s.shown = AddFriendShown::Requests;
    // Zero stands for no tab yet: showAddFriendTab copies it to oldTag and then looks for no
    // button to release.
    s.newTag = 0;
    s.oldTag = 0;
    app::App* a = &app;
    // The callbacks read the shown list and the page count each time they are called, so code that
    // changes either needs only a reloadData afterwards. They capture the App pointer by value and
    // no local of this function.
    host::TableView::DataSource source;
    source.numberOfCells = [a](host::TableView&) {
        return friendRowCount(addFriendShownList(*a).size(), st(*a).pages);
    };
    source.cellSize = [a](host::TableView&, std::size_t index) { return index < shownRows(*a) ? kRowSize : kMoreSize; };
    source.cellAtIndex = [a](host::TableView&, std::size_t index) { return buildCell(*a, index); };
    auto list = ui::createListView(app, kListSize, host::ScrollDirection::Vertical, source, kRowSize);
    list->setPosition(kListPlace);
    ui::addScrollIndicator(app, *list, {8, 30});
    auto holder = layer->getChildByTag(kAddFriendListLayerTag);
    (holder ? holder : layer)->addChild(list);
    s.listView = list;
    s.searchNode = app::layoutMember<host::Node>(app, *layer, "searchNode");
    for (const char* hidden : {"nameLab", "idLab"}) {
        if (auto n = app::layoutMember<host::Node>(app, *layer, hidden)) {
            n->setVisible(false);
        }
    }
    setLabel(app, *layer, "friendNum", std::to_string(social(app).socialCount[kSocialFriend]));
    showRequestCount(app, s.tmpFriendList.size());
    // The references may still point at fields of a screen opened earlier; they are dropped before
    // the new pair takes their place.
    removeFields(app);
    createFields(app);
    // A tab outside 1 to 4 opens the requests. This call also sets the final list size and, for
    // tabs 2 to 4, removes the fields made just above.
    showAddFriendTab(app, tab >= 1 && tab <= 4 ? tab : 1);
    // Without the client object the own id is unknown (the lookup traces it).
    if (auto id = ownId(app)) {
        setLabel(app, *layer, "playerIdLab", "我的ID：" + std::to_string(*id));
    }
}

void answerRequest(app::App& app, std::size_t row, bool accept)
{
    const auto& list = addFriendShownList(app);
    if (row == 0 || row > list.size()) {
        return;
    }
    // Sent before takeRow, because the id is read from the row that takeRow erases. The row goes
    // at once, without waiting for the reply or looking at the result of the send.
    dealFriendApply(app, list[row - 1].playerId, accept);
    takeRow(app, row);
    showRequestCount(app, addFriendShownList(app).size());
    // The row number less 1 is the index of the player who moved up into the gap: after row 3 of 5
    // is answered, index 2 holds the former row 4.
    reloadAndScroll(app, row - 1);
}

// Takes the player off the list and searches for that id; the answer arrives in onSearch and
// appears in the labels under the list.
void lookUpRow(app::App& app, std::size_t row)
{
    auto p = takeRow(app, row);
    if (!p) {
        return;
    }
    // Scrolls to index 1 for rows 1 to 3 and to the row less 2 after that, so row 5 gives index 3.
    // Raising the row to at least 3 also keeps the unsigned subtraction from wrapping for row 1.
    reloadAndScroll(app, std::max<std::size_t>(row, 3) - 2);
    searchFriend(app, kSearchById, p->playerId, "");
}

void searchById(app::App& app)
{
    auto field = st(app).idField.lock();
    // Without a field the text is empty, which acceptedPlayerId refuses, so the player gets the
    // format tip and nothing is sent.
    const std::string text = field ? field->getString() : "";
    if (!acceptedPlayerId(text)) {
        legacyTip(app, "ID格式不对");
        return;
    }
    const std::int64_t id = std::stoll(text);
    const auto own = ownId(app);
    if (!own) {
        return;
    }
    if (id == *own) {
        ownTip(app);
        return;
    }
    searchFriend(app, kSearchById, id, "");
}

void searchByName(app::App& app)
{
    auto field = st(app).nameField.lock();
    const std::string text = field ? field->getString() : "";
    LegacyPlayer* player = legacyPlayer(app, "win03c search");
    if (player == nullptr) {
        return;
    }
    // The player's own name: the basic record's `playerName`.
    if (text == player->basicInfo().unit().text("playerName").value_or("")) {
        ownTip(app);
        return;
    }
    // The 0 is only a filler: searchFriend writes no id for a search by name.
    searchFriend(app, kSearchByName, 0, text);
}

// Writes the id as 32 bits and then the accept flag into the cleared send packet. Keep the clear,
// the writes and the send together, with no other packet begun in between.
bool dealFriendApply(app::App& app, std::int64_t playerId, bool accept)
{
    auto& out = clearedSendPacket(app);
    out.writeInt32(static_cast<std::int32_t>(playerId));
    out.writeFlag(accept);
    return worldSend(app, "dealFriendApply", kSocialApplyRequest);
}

// The kind byte goes first because it decides whether a 32-bit id or a text follows; onSearch
// reads the same pair back from the reply.
bool searchFriend(app::App& app, int kind, std::int64_t id, const std::string& name)
{
    auto& out = clearedSendPacket(app);
    out.writeInt8(static_cast<std::int8_t>(kind));
    if (kind == kSearchById) {
        out.writeInt32(static_cast<std::int32_t>(id));
    } else {
        out.writeText(name);
    }
    return worldSend(app, "searchFriend", kSocialSearchRequest);
}

void win03cModule(app::App& app)
{
    app.modules().need({"NetAbstract", "utils", std::string_view(kEarlierFriendsModule)});
    app.makeState<AddFriendState>();
    app::App* a = &app;
    // The packet and its function are joined by the handler name alone, so the name must be the
    // same in both calls.
    recvPacket(app, kSocialApplyResp, "dealFriendApplyResp");
    defineHandler(app, "dealFriendApplyResp", [a](int result, host::net::ByteStream& stream) {
        if (refusedByWorld(*a, "dealFriendApplyResp", result)) {
            return;
        }
        BodyReader in(stream);
        const std::int64_t id = in.int32("the player id");
        in.flag("the accept flag");
        // Only the id is kept; the list needs no change here, as answerRequest took the row out
        // when it sent the answer.
        st(*a).answered.push_back(id);
    });
    recvPacket(app, kSocialSearchResp, "searchFriendResp");
    defineHandler(app, "searchFriendResp", [a](int result, host::net::ByteStream& stream) {
        if (!refusedByWorld(*a, "searchFriendResp", result)) {
            onSearch(*a, stream);
        }
    });
    for (std::size_t i = 0; i < std::size(kAddFriendTabHandlers); ++i) {
        // One function serves all the tab buttons and the button's tag picks the tab. A tag
        // outside the range goes to the nearest end, so 7 opens tab 4, whereas win03c_init falls
        // back to tab 1.
        ui::setHandler(app, std::string(kAddFriendTabHandlers[i]),
                       [a](host::Node& button) { showAddFriendTab(*a, std::clamp(button.getTag(), 1, 4)); });
    }
    // Row 0 or a row past the end of the list is turned away inside answerRequest and takeRow, so
    // the button handlers pass the number on unchecked.
    ui::setHandler(app, std::string(kAddFriendAcceptHandler),
                   [a](host::Node& button) { answerRequest(*a, friendRowOfButton(button), true); });
    ui::setHandler(app, std::string(kAddFriendRefuseHandler),
                   [a](host::Node& button) { answerRequest(*a, friendRowOfButton(button), false); });
    ui::setHandler(app, std::string(kAddFriendLookHandler),
                   [a](host::Node& button) { lookUpRow(*a, friendRowOfButton(button)); });
    ui::setHandler(app, std::string(kAddFriendSearchIdHandler), [a](host::Node&) { searchById(*a); });
    ui::setHandler(app, std::string(kAddFriendSearchNameHandler), [a](host::Node&) { searchByName(*a); });
}

} // namespace legacy
